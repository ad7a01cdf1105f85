#pragma once
// The few controls every administration screen builds the same way: a
// button bound to its click, a multi-line label of a role, and the journal
// memo's lines.
#include "ui/foundation/Controles.h"

#include <QStringList>

#include <functional>
#include <initializer_list>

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
// Appends the line at the journal clock and lets it paint before the work goes on.
void NoterAuJournal(TZov_Memo* journal, const QString& texte);
// The hourglass while a screen works, its buttons off; all back after.
void OccuperAdministration(bool oui, std::initializer_list<TZov_Bouton*> boutons);

} // namespace zov
