// The saves whose answer was lost, at the level of the session: the one
// question of the ways out that end it while a save may have landed, and
// the line that says, in the main window's strip, what a save whose window
// closed turned out to be (core/SuiviEnregistrements.h).
#include "core/Format.h"
#include "core/Langue.h"
#include "core/SuiviEnregistrements.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Shell.h"

#include <QApplication>

namespace zov {

bool TfrmShell::DemanderSortieSession(const QString& quandMeme)
{
    // Each window's wait asks the server once: what is known now is shown
    // by its window, and only what is still not known is asked about.
    for (TxAttenteEnregistrement* a : TxAttenteEnregistrement::Actives())
        a->Resoudre();
    TxSuiviEnregistrements::Verifier();
    // Each named: « L'enregistrement de la facture (DUPONT Jean, 120,00 €) ».
    QStringList noms;
    const auto nommer = [](TxVerbeEnregistrement verbe, const TxObjet& objet) {
        return TxRechercheEnregistrement::Acte(verbe).EnTete() + u' ' + ObjetNumerote(objet, QString()).ApresDe();
    };
    for (TxAttenteEnregistrement* a : TxAttenteEnregistrement::Actives())
        noms << nommer(a->VerbeCourant(), a->ObjetCourant());
    for (const TxEnregistrementConfie& e : TxSuiviEnregistrements::EnAttente())
        noms << nommer(e.Verbe, e.Objet);
    const int n = int(noms.size());
    if (n == 0)
        return true;
    const QString question =
        (n == 1 ? Format(Traduire("%s a peut-être abouti : le serveur ne l'a pas encore dit, et le programme le vérifie dès qu'il "
                                  "répond. Attendre sa réponse ?"),
                         {noms[0]})
                : Format(Traduire("%d enregistrements ont peut-être abouti : le serveur ne l'a pas encore dit, et le programme "
                                  "les vérifie dès qu'il répond. Attendre sa réponse ?"),
                         {n})
                      + QStringLiteral("\r\n- ") + noms.join(QStringLiteral("\r\n- ")))
        + QStringLiteral("\r\n\r\n")
        + Traduire("Sinon, le programme le dira à la prochaine ouverture de ce dossier sur ce poste.");
    if (ChoisirParmi(TxPhrase::DuProgramme(question), {Traduire("Attendre"), quandMeme}, TxGenreDialogue::gdQuestion, {}, 0) != 1)
        return false;
    // Kept in the user's file: the next session on this dossier looks them up.
    TxAttenteEnregistrement::ConfierToutes();
    return true;
}

void TfrmShell::MontrerIssueConfiee(const TxIssueConfiee& issue)
{
    const TxEnregistrementConfie& e = issue.Enregistrement;
    // Several said while the strip still shows the earlier ones: the last in
    // the strip, all of them in the journal it opens.
    static QString derniere;
    static int enVue = 0;
    if (bandeauConnexion->isHidden() || bandeauConnexion->Texte() != derniere)
        enVue = 0;
    ++enVue;
    derniere = issue.Texte;
    QString lien;
    std::function<void()> ouvrir;
    // What landed opens on its row (an id, or a code); a deletion has none.
    const QString id = issue.Ligne.isEmpty() && issue.Id > 0 ? QString::number(issue.Id) : issue.Ligne;
    const bool fiche = e.CleVue.endsWith(QLatin1String(".FICHE"), Qt::CaseInsensitive);
    if (enVue > 1) {
        lien = Format(Traduire("Journal (%d)"), {enVue});
        const int n = enVue;
        ouvrir = [n] {
            const QStringList& journal = TxSuiviEnregistrements::Journal();
            Informer(TxPhrase::DuProgramme(journal.mid(std::max(0, int(journal.size()) - n)).join(u'\n')));
        };
    } else if (issue.Abouti && !e.CleVue.isEmpty() && e.Verbe != TxVerbeEnregistrement::veSupprime && (!fiche || !id.isEmpty())) {
        lien = Traduire("Ouvrir");
        const QString vue = e.CleVue, droit = e.CleDroit;
        QPointer<TfrmShell> soi(this);
        ouvrir = [soi, vue, droit, id, fiche] {
            if (!soi)
                return;
            if (fiche)
                soi->OuvrirFiche(vue, id, droit);
            else
                soi->Ouvrir(vue);
        };
    }
    bandeauConnexion->MontrerIssue(issue.Texte, !issue.Abouti, lien, ouvrir);
    // What it changed shows at once: the home's figures, the lists.
    if (issue.Abouti)
        NotifierDonneesChangees(e.CleVue);
    // A record window of its own hides the main window: said there too.
    if (TxFenetreFiche* f = qobject_cast<TxFenetreFiche*>(QApplication::activeWindow()))
        if (TxVueFiche* v = f->Fiche())
            v->MontrerIssueEnregistrement(issue.Texte, !issue.Abouti);
}

} // namespace zov
