// A customer from the running main window: Ctrl+1, Nouveau, the name,
// "37000" and its town from the proposals, a family, Enregistrer; the open
// list shows it, the row opens it again, "Rendre inactif" hides it and the
// view "Inactifs" shows it.
#include "core/Connexion.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Tiers.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Rail.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Takes a customer through the running main window with key presses and clicks, from a new form to
// the inactive view, then opens the third-party lists from the rail. SetUp works in a set order:
// the database, the town file, the reference rows and the screens are ready before the shell
// starts. TearDown destroys the shell first, while the screens and session it uses still exist.
// Closing a window or rereading a list may finish after the call that asks for it, so the cases
// wait for the result instead of testing it at once.
class ClientsBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    // QTemporaryDir deletes its folder with the fixture, so the town file stays readable for the
    // whole case, and TearDown clears the path that points to it.
    QTemporaryDir FDossier;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two codes share one town: the town's name could not tell the lines apart, but the five
        // digits of 37000 match the first line alone.
        f.write("37000;TOURS;FR\n37100;TOURS;FR\n");
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
        TxVilles::OublierCacheDossier();
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
            Connexion().Executer(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
        });
        TxFamilleClient fam = TxFamillesClient::Nouveau();
        fam.Code = QStringLiteral("GAR");
        fam.Libelle = QStringLiteral("Garages");
        fam.TypeTarif = QStringLiteral("PRO");
        TxFamillesClient::Enregistrer(fam);
        // The reference lists are emptied after the rows are written and before the shell starts,
        // so no list read earlier hides the new family or tariff.
        TxReferences::Vider();
        InstallerEcransTiers();
        FSession = std::make_unique<TxSessionEssai>();
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        FShell.reset();
        // Widgets released with deleteLater die only when their DeferredDelete event is delivered;
        // sending those events here ends them before the screens and the session go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RetirerEcransTiers();
        FSession.reset();
        // Readings still running are given up to 20 seconds to end before the base class takes the
        // database down.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Takes the last of the open form windows, so it is called right after an opening. Null when
    // no window is open or when the last one holds another kind of form.
    TxVueFicheClient* FicheOuverte()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheClient*>(fenetres.last()->Fiche());
    }
};

TEST_F(ClientsBoutEnBout, NouveauClientPuisInactif)
{
    QApplication::setActiveWindow(FShell.get());
    QTest::keyClick(FShell.get(), Qt::Key_1, Qt::ControlModifier);
    auto* liste = qobject_cast<TxVueClients*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->Cle(), QStringLiteral("TIERS.CLIENTS"));
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheClient* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(TxFenetreFiche::De(fiche)->windowTitle(), QStringLiteral("Nouveau client"));
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    fiche->ChNom()->Focaliser();
    Taper(fiche->ChNom()->Edit(), QStringLiteral("Garage Martin"));
    fiche->ChCp()->Focaliser();
    ASSERT_TRUE(Attendre([&] { return fiche->ChCp()->Edit()->hasFocus(); }));
    Taper(fiche->ChCp()->Edit(), QStringLiteral("37000"));
    ASSERT_TRUE(fiche->Liaison()->ListeOuverte());
    QTest::keyClick(fiche->ChCp()->Edit(), Qt::Key_Down);
    QTest::keyClick(fiche->ChCp()->Edit(), Qt::Key_Return);
    EXPECT_EQ(fiche->ChVille()->Texte(), QStringLiteral("TOURS"));
    ASSERT_TRUE(fiche->LsFamille()->ChoisirCode(QStringLiteral("GAR")));
    // Nobody typed the tariff: it comes from the family GAR, seeded with PRO.
    EXPECT_EQ(fiche->LsTypeTarif()->Valeur(), QStringLiteral("PRO"));
    SurMontrerModal = [](QDialog*) { return mrNo; };
    // The save closes and destroys the window. QPointer turns null at that moment, which is what
    // the wait tests; the plain pointer in fiche must not be used again until it is assigned anew.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));

    // The open list hears of the save by itself.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("Garage Martin"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("VILLE")), QStringLiteral("TOURS"));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->Bandeau()->Titre(), QStringLiteral("Garage Martin"));
    EXPECT_EQ(fiche->ChCp()->Texte(), QStringLiteral("37000"));
    EXPECT_EQ(fiche->LsFamille()->Valeur(), QStringLiteral("GAR"));
    fenetre = TxFenetreFiche::De(fiche);
    fiche->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));

    // "Rendre inactif" from the row menu: gone from the active rows.
    SurMontrerModal = [](QDialog*) { return mrYes; };
    QAction* inactif = nullptr;
    for (QAction* a : liste->Grille()->MenuDeCellule(0, 1)->actions())
        if (a->text() == QStringLiteral("Rendre inactif"))
            inactif = a;
    ASSERT_TRUE(inactif);
    inactif->trigger();
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 0; }));

    // The view "Inactifs" shows it.
    ASSERT_TRUE(TxDispositions::ChargerNommee(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Inactifs"), *liste->Disposition()));
    // The named view was only loaded into the layout: it still has to be put on the source, and
    // the list reread, before the rows can change.
    liste->Disposition()->Appliquer(*liste->Source(), true);
    liste->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("Garage Martin"));
}

// Each third-party list from its rail entry (or, under a folded heading,
// the command the rail gives): the real screen, not the placeholder.
TEST_F(ClientsBoutEnBout, ListesDesTiersDepuisLeRail)
{
    for (const QString& cle : {QStringLiteral("TIERS.CLIENTS"), QStringLiteral("TIERS.FOURNISSEURS"),
                               QStringLiteral("TIERS.REPRESENTANTS"), QStringLiteral("TIERS.TRANSPORTEURS")}) {
        const QRect zone = FShell->railNav->ZoneDe(cle);
        // An entry under a folded heading has no valid zone, or one whose centre lies outside the
        // rail; a click there would miss, so the list is opened by its key.
        if (zone.isValid() && FShell->railNav->rect().contains(zone.center()))
            QTest::mouseClick(FShell->railNav, Qt::LeftButton, {}, zone.center());
        else
            FShell->Ouvrir(cle);
        TxVue* v = FShell->VueActive();
        ASSERT_TRUE(v) << cle.toStdString();
        EXPECT_EQ(v->Cle(), cle);
        EXPECT_TRUE(qobject_cast<TxVueListeTiers*>(v)) << cle.toStdString();
    }
}

} // namespace
