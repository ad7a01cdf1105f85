#pragma once
// The few controls every administration screen builds the same way: a
// button bound to its click, a multi-line label of a role, and the journal
// memo's lines.
#include "ui/foundation/Controles.h"

#include <QStringList>

#include <functional>

namespace zov {

class TZov_Memo;

TZov_Bouton* BoutonAdministration(QWidget* parent, const QString& libelle, int glyphe, TxGenreBouton genre,
                                  std::function<void()> clic);
TZov_Etiquette* EtiquetteAdministration(QWidget* parent, TxRoleTexte role, const QString& texte = {});
// The read-only journal titled "Journal".
TZov_Memo* JournalAdministration(QWidget* parent);
// Appends a line and shows it; the lines as the memo holds them.
void AjouterAuJournal(TZov_Memo* journal, const QString& ligne);
QStringList LignesDuJournal(const TZov_Memo* journal);

} // namespace zov
