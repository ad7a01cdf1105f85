#pragma once
// How a screen shows a failure it caught: the text a person reads, never
// the engine's or a library's own English. Database and network failures
// are translated by TxConnexion::TraduireErreurOuMessage, the program's own
// exceptions keep their French message, anything else becomes a French
// sentence; whenever the text shown is not the raw one, the raw text goes
// to the error log (platform/rtl/JournalErreurs.h).
#include <QString>

#include <exception>

namespace zov {

QString TexteException(const std::exception& e);
// TexteException in an error box (AfficherErreur); prefixe, when given,
// comes first on its own line ("Suppression impossible :").
int MontrerException(const std::exception& e, const QString& titre = {}, const QString& prefixe = {});

} // namespace zov
