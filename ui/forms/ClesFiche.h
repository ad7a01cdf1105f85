#pragma once
// The record keys a list hands to a form (`TxVueFiche::Charger`): "<id>",
// "COPIER:<id>", "NOUVEAU:NOM=valeur|NOM=valeur…" and the editor's
// "ATTENTE:<n>:<ticks>". Written and read here only.
#include <QString>

#include <initializer_list>
#include <utility>

namespace zov {

QString CleCopie(const QString& id);
QString CleCopie(qint64 id);
// "NOUVEAU:" then the names and values, in order, joined by '|'.
QString CleNouveau(std::initializer_list<std::pair<QString, QString>> valeurs = {});
QString CleAttente(qint64 numero, qint64 ticks);

// The prefix, case ignored unless told.
bool EstCleCopie(const QString& cle, Qt::CaseSensitivity casse = Qt::CaseInsensitive);
bool EstCleNouveau(const QString& cle, Qt::CaseSensitivity casse = Qt::CaseInsensitive);
bool EstCleEnAttente(const QString& cle);

// The id after "COPIER:", trimmed; 0 when it is not a number.
qint64 IdDeCleCopie(const QString& cle);
// The trimmed value of `nom` in a "NOUVEAU:" key (names compared without
// case); empty when the key is not a new one or has no such name.
QString ValeurCleNouveau(const QString& cle, const QString& nom);

} // namespace zov
