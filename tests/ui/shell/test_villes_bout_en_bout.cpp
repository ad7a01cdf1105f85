// The dossier's towns from the running main window: the list opened, a new
// town typed in its record window and saved (by the button, or by Ctrl+S and
// F2 typed in a field), the list showing it, the row opening it again.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/forms/Villes.h"
#include "ui/shell/Fiche.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture on the embedded test database: SetUp builds everything the main window reads before
// starting it, and TearDown undoes it in reverse, the shell before the session.
class VillesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QTemporaryDir FDossier;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // A fixed 1920 by 1040 area is put in place before the shell starts, so window placement
        // does not depend on the machine running the tests.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        // The towns file holds one line, 54000 NANCY. The tests type 54035 or 1000, codes that are
        // not in it.
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("54000;NANCY;FR\n");
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
        Connexion().DansTransaction([] {
            // MATCHING (CODE) updates a FR row that is already there instead of failing on a
            // duplicate key. The country is written before the company that refers to it.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
        });
        TxReferences::Vider();
        InstallerEcransVilles();
        FSession = std::make_unique<TxSessionEssai>();
        // If this assertion fails, the test body is skipped but TearDown still runs, with FShell
        // possibly null; reset() accepts that.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // The hook is global and would answer the dialogs of the next test if it stayed set.
        SurMontrerModal = nullptr;
        FShell.reset();
        // No event loop runs here, so the objects given to deleteLater() are destroyed by hand,
        // while the session still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        // Background reads must be over before the base class takes the database down.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // The towns list from the main window, then its Nouveau button.
    TxVueVilles* ListeEtNouvelle()
    {
        FShell->Ouvrir(QStringLiteral("PARAM.VILLES"));
        auto* liste = qobject_cast<TxVueVilles*>(FShell->VueActive());
        // If the active view is not the towns list, nothing is clicked and the null result fails
        // the caller's ASSERT_TRUE instead of crashing.
        if (liste)
            liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
        return liste;
    }
    TxVueFicheVille* FicheOuverte()
    {
        // Takes the last window of the list as the one just opened. The result is null when there
        // is none, or when it shows another kind of record.
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheVille*>(fenetres.last()->Fiche());
    }
};

// Types at the cursor without clearing the field first: " 9" typed after "NANCY CEDEX" gives
// "NANCY CEDEX 9".
void Saisir(TZov_Champ* champ, const QString& texte)
{
    champ->Focaliser();
    Taper(champ->Edit(), texte);
}

TEST_F(VillesBoutEnBout, NouvelleVilleEnregistreePuisRouverte)
{
    TxVueVilles* liste = ListeEtNouvelle();
    ASSERT_TRUE(liste);
    TxVueFicheVille* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(TxFenetreFiche::De(fiche)->windowTitle(), QStringLiteral("Nouvelle ville"));
    // Nothing has been typed yet: the country is expected to be preset, here to that of the
    // fixture's company.
    EXPECT_EQ(fiche->LsPays()->Valeur(), QStringLiteral("FR"));
    // The spaces and the lower case are deliberate: the saved record must read 54035 and NANCY
    // CEDEX.
    Saisir(fiche->ChCodePostal(), QStringLiteral(" 54035 "));
    Saisir(fiche->ChVille(), QStringLiteral("nancy cedex"));
    // QPointer turns null when the window is destroyed, which is what the wait below watches. From
    // then on `fiche` dangles until it is assigned again.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    // No after-save choice: the window closes.
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VILLE FROM VILLES"), {}, QString()), QStringLiteral("NANCY CEDEX"));

    liste->Activer();
    // The rows may arrive after Activer() returns, hence the wait rather than a direct check.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("CODE_POSTAL")), QStringLiteral("54035"));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->Bandeau()->Titre(), QStringLiteral("54035  NANCY CEDEX"));
    // A record opened from the list must hold its lock while its window is open.
    EXPECT_TRUE(fiche->TientVerrou());
    // The same record again: its window comes forward, no second one.
    liste->OuvrirLigne(0);
    EXPECT_EQ(TxFenetreFiche::Toutes().size(), 1);
    EXPECT_TRUE(TxFenetreFiche::Trouver(QStringLiteral("PARAM.VILLES.FICHE#") + fiche->CleEnreg()));
}

// The keys go through the record window's key preview, as typed on a keyboard.
TEST_F(VillesBoutEnBout, CtrlSEtF2TapesDansUnChampEnregistrent)
{
    // With RESTER the window stays open after saving, so `fiche` can still be read and typed into
    // below.
    TxPreferences::Ecrire(QStringLiteral("FICHES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
    ASSERT_TRUE(ListeEtNouvelle());
    TxVueFicheVille* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    Saisir(fiche->ChCodePostal(), QStringLiteral("54035"));
    Saisir(fiche->ChVille(), QStringLiteral("nancy cedex"));
    // keyClick delivers the key before it returns, so the results are checked without waiting.
    QTest::keyClick(fiche->ChVille()->Edit(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(fiche->Ville().Existant());
    EXPECT_FALSE(fiche->Modifiee());
    EXPECT_EQ(fiche->ChVille()->Texte(), QStringLiteral("NANCY CEDEX"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VILLE FROM VILLES"), {}, QString()), QStringLiteral("NANCY CEDEX"));

    Saisir(fiche->ChVille(), QStringLiteral(" 9"));
    ASSERT_TRUE(fiche->Modifiee());
    QTest::keyClick(fiche->ChVille()->Edit(), Qt::Key_F2);
    EXPECT_FALSE(fiche->Modifiee());
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VILLE FROM VILLES"), {}, QString()), QStringLiteral("NANCY CEDEX 9"));
    // Ctrl+S with nothing to save writes nothing and types no "s".
    QTest::keyClick(fiche->ChVille()->Edit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fiche->ChVille()->Texte(), QStringLiteral("NANCY CEDEX 9"));
    // Still one row: the save by F2 updated the town that Ctrl+S had inserted.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VILLES"), {}, 0), 1);
}

TEST_F(VillesBoutEnBout, FenetreRetrouveeApresEnregistrementEtToutFermer)
{
    TxPreferences::Ecrire(QStringLiteral("FICHES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
    TxVueVilles* liste = ListeEtNouvelle();
    ASSERT_TRUE(liste);
    TxVueFicheVille* premiere = FicheOuverte();
    ASSERT_TRUE(premiere);
    Saisir(premiere->ChCodePostal(), QStringLiteral("1000"));
    Saisir(premiere->ChVille(), QStringLiteral("bruxelles"));
    premiere->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(premiere->Ville().Existant());
    // Saved, the new record's window answers to view key "#" id.
    EXPECT_EQ(TxFenetreFiche::Trouver(QStringLiteral("PARAM.VILLES.FICHE#") + premiere->CleEnreg()), TxFenetreFiche::De(premiere));
    EXPECT_EQ(TxFenetreFiche::De(premiere)->windowTitle(), QStringLiteral("1000  BRUXELLES"));

    // Two modified forms: the first answered Annuler stops the closing.
    premiere->MarquerModifiee();
    // The first window stays open and marked as modified, so the new one comes in addition to it.
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheVille* seconde = FicheOuverte();
    ASSERT_TRUE(seconde && seconde != premiere);
    QStringList questions;
    // Stands in for the user: notes the label texts of each dialog, then answers Annuler. It
    // captures `questions` by reference, so it must be replaced or cleared before the test ends.
    SurMontrerModal = [&](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        questions << textes.join(u'|');
        return mrCancel;
    };
    // One Annuler ends the whole closing: a single question was asked and both windows are still
    // there.
    EXPECT_FALSE(TxFenetreFiche::ToutFermer());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.value(0).contains(QStringLiteral("La ville a été modifiée. Enregistrer avant de fermer ?")));
    EXPECT_EQ(TxFenetreFiche::Toutes().size(), 2);
    // Answering No drops the changes, so nothing holds the windows back any more.
    SurMontrerModal = [](QDialog*) { return mrNo; };
    EXPECT_TRUE(TxFenetreFiche::ToutFermer());
}

} // namespace
