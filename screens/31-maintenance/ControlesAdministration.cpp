/*
 * Creates a titled read-only memo and appends lines to it, repainting between the steps of long
 * work, and switches the wait cursor and buttons around that work.
 */
#include "screens/31-maintenance/ControlesAdministration.h"

#include "core/Langue.h"
#include "screens/31-maintenance/Maintenance.h"
#include "ui/foundation/Memo.h"

#include <QApplication>
#include <QScrollBar>

namespace zov {

TZov_Memo* JournalAdministration(QWidget* parent)
{
    auto* j = new TZov_Memo(parent);
    j->SetTitre(Traduire("Journal"));
    j->SetLectureSeule(true);
    j->SetAvecDefilement(true);
    return j;
}

void AjouterAuJournal(TZov_Memo* journal, const QString& ligne)
{
    journal->Memo()->append(ligne);
    // Scrolls to the end even if the user had moved up, so the new line is in view.
    if (QScrollBar* b = journal->Memo()->verticalScrollBar())
        b->setValue(b->maximum());
}

QStringList LignesDuJournal(const TZov_Memo* journal)
{
    const QString t = journal->Memo()->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo returns no lines.
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

void NoterAuJournal(TZov_Memo* journal, const QString& texte)
{
    AjouterAuJournal(journal, LigneJournalAdministration(texte));
    LaisserPeindre();
}

void OccuperAdministration(bool oui, std::initializer_list<TZov_Bouton*> boutons)
{
    // Qt stacks override cursors: each call with true needs its own call with false.
    if (oui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    for (TZov_Bouton* b : boutons)
        b->setEnabled(!oui);
}

} // namespace zov
