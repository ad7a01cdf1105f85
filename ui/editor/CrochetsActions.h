#pragma once
// What the document actions ask of screens above or beside the editor.
#include <QString>

#include <functional>

namespace zov {

// A document of another kind made from a stored one (the id, the target
// kind, the rights key), opened in the editor; true when it was made.
// Installed with the transfer menu; absent, the choice says it is not plugged in.
inline std::function<bool(qint64 id, const QString& cible, const QString& cleDroit)> SurTransfererVers;
// The e-invoice window of a stored document (id, view key); true when it
// changed the document. Installed by the e-invoicing screens; absent, the
// action says it is not plugged in.
inline std::function<bool(qint64 id, const QString& cleVue)> SurFactureElectroniqueDePiece;

} // namespace zov
