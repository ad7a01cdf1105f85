// From the running main window: a customer saved through its record, then
// Paramètres ▸ Journal des événements lists its creation first and Enter
// shows its box; Statistiques ▸ Liste avancée (SQL) runs a query by F9 and
// sorts it by a header click; reopened, it starts from the default query.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Infobulle.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Rail.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class OutilsBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        PreparerEcranShell();
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        TxReferences::Vider();
        InstallerEcransTiers();
        InstallerEcransParametres();
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << d->windowTitle() + u'|' + textes.join(u'|');
            return int(mrNo);
        };
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        AttendreLecturesFond(10000);
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        RetirerEcransTiers();
        FSession.reset();
        FEnv.reset();
        SurMontrerModal = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        SurCheminEcran = nullptr;
        SurCheminsEcrans = nullptr;
        SurGererParametragesEditions = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    template <class V> V* Vue(const QString& cle)
    {
        FShell->Ouvrir(cle);
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
    TxVueFicheClient* FicheOuverte()
    {
        if (auto* f = qobject_cast<TxVueFicheClient*>(FShell->VueActive()))
            return f;
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheClient*>(fenetres.last()->Fiche());
    }
    std::string Boites() const { return FBoites.join(u'\n').toStdString(); }
};

TEST_F(OutilsBoutEnBout, UnClientAuJournalPuisUneListeAvancee)
{
    QApplication::setActiveWindow(FShell.get());
    auto* clients = Vue<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    ASSERT_TRUE(clients);
    clients->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheClient* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    fiche->ChNom()->SetTexte(QStringLiteral("Garage Kervella"));
    fiche->BtnEnregistrer()->Cliquer();
    const qint64 id = Connexion().ScalaireEntier(
        QStringLiteral("SELECT MAX(ID_TIERS) FROM V_CLIENTS WHERE NOM = 'Garage Kervella'"), {}, 0);
    ASSERT_GT(id, 0) << Boites();

    auto* journal = Vue<TxVueJournal>(QStringLiteral("ADMIN.JOURNAL"));
    ASSERT_TRUE(journal);
    ASSERT_GT(journal->Source()->NbLignes(), 0);
    // The save's rows come first, newest first: the customer's creation
    // among them, before anything older.
    int ligne = -1;
    for (int i = 0; i < journal->Source()->NbLignes() && ligne < 0; ++i)
        if (journal->Source()->Valeur(i, QStringLiteral("TABLE_CIBLE")) == u"TIERS"
            && journal->Source()->Valeur(i, QStringLiteral("ACTION_LIB")) == u"Création")
            ligne = i;
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(journal->Source()->Valeur(ligne, QStringLiteral("ID_CIBLE")), QString::number(id));
    for (int i = 0; i < ligne; ++i)
        EXPECT_TRUE(journal->Source()->Valeur(i, QStringLiteral("TABLE_CIBLE")).startsWith(QLatin1String("TIERS"))) << i;
    journal->Grille()->setFocus();
    journal->Grille()->AllerA(ligne);
    FBoites.clear();
    QTest::keyClick(journal->Grille(), Qt::Key_Return);
    ASSERT_EQ(FBoites.size(), 1) << Boites();
    EXPECT_TRUE(FBoites[0].startsWith(QStringLiteral("Détail de l'événement|"))) << Boites();
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Création  TIERS  #") + QString::number(id))) << Boites();

    auto* liste = Vue<TxVueListeAvancee>(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    ASSERT_TRUE(liste);
    QPlainTextEdit* e = liste->Editeur();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("SELECT ID_TIERS, NOM FROM V_CLIENTS"));
    QTest::keyClick(e, Qt::Key_F9);
    EXPECT_FALSE(liste->EtatEnErreur()) << liste->Etat()->Texte().toStdString();
    ASSERT_GE(liste->Source()->NbLignes(), 1);
    TxGrilleListe* g = liste->Grille();
    const QPoint tete(g->GaucheColonne(1) + g->LargeurColonne(1) / 2, g->ZoneEnTete().center().y());
    QTest::mouseClick(g, Qt::LeftButton, {}, tete);
    ASSERT_EQ(liste->Source()->NbTris(), 1);
    EXPECT_EQ(liste->Source()->Tris()[0].Colonne, QStringLiteral("NOM"));
    // The sort and its page come off the main thread.
    ASSERT_TRUE(Attendre([&] {
        TxSourceListe* s = liste->Source();
        return !liste->LectureEnCours() && !s->LectureEnCours() && !s->PageEnCours() && !s->PageEnAttente(0);
    }));
    QStringList noms;
    for (int i = 0; i < liste->Source()->NbLignes(); ++i)
        noms << liste->Source()->Valeur(i, QStringLiteral("NOM"));
    QStringList tries = noms;
    std::sort(tries.begin(), tries.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    EXPECT_EQ(noms, tries);
    EXPECT_TRUE(noms.contains(QStringLiteral("Garage Kervella")));

    // The editor's hint shows in the themed window, whole, on four lines.
    InstallerInfobulles();
    QHelpEvent aide(QEvent::ToolTip, QPoint(8, 8), e->mapToGlobal(QPoint(8, 8)));
    QApplication::sendEvent(e, &aide);
    EXPECT_TRUE(TxInfobulle::Instance()->isVisible());
    EXPECT_EQ(TxInfobulle::Instance()->Texte().split(u'\n').size(), 4);
    RetirerInfobulles();

    // Closed and reopened: the default query again.
    FShell->FermerVue(liste);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    liste = Vue<TxVueListeAvancee>(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->Editeur()->toPlainText(), QStringLiteral("SELECT * FROM V_CLIENTS"));
    EXPECT_TRUE(liste->SqlCourant().isEmpty());
}

// In the running main window: a query that would hold the program for
// minutes stops within two seconds of « Arrêter », the window answers
// meanwhile, and the next query runs.
TEST_F(OutilsBoutEnBout, UneRequeteSansFinSArreteSansFigerLaFenetre)
{
    QApplication::setActiveWindow(FShell.get());
    auto* liste = Vue<TxVueListeAvancee>(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    ASSERT_TRUE(liste);
    QPlainTextEdit* e = liste->Editeur();
    e->setFocus();
    e->setPlainText(QStringLiteral(
        "SELECT COUNT(*) AS ID FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C"));
    int tours = 0;
    QElapsedTimer depuisClic;
    QTimer clic;
    clic.setInterval(50);
    QObject::connect(&clic, &QTimer::timeout, [&] {
        if (!liste->LectureEnCours() || depuisClic.isValid())
            return;
        // The window answers while the query runs: its timers keep coming.
        if (++tours < 10)
            return;
        depuisClic.start();
        QTest::mouseClick(liste->BtArreter(), Qt::LeftButton);
    });
    clic.start();
    QTest::keyClick(e, Qt::Key_F9);
    clic.stop();
    ASSERT_TRUE(depuisClic.isValid()) << liste->Etat()->Texte().toStdString();
    // A guard: ten times what a cancel takes, where the statement runs for minutes.
    EXPECT_LT(depuisClic.elapsed(), 20000);
    EXPECT_EQ(liste->Etat()->Texte(), QStringLiteral("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la."));
    EXPECT_TRUE(AttendreLecturesFond(5000));
    e->setPlainText(QStringLiteral("SELECT ID_TIERS, CODE FROM TIERS"));
    QTest::mouseClick(liste->BtExecuter(), Qt::LeftButton);
    EXPECT_FALSE(liste->EtatEnErreur()) << liste->Etat()->Texte().toStdString();
    EXPECT_TRUE(Boites().empty()) << Boites();
}

// F9 runs the query from the key column's field as from the editor, in the
// main window where F9 otherwise folds the rail.
TEST_F(OutilsBoutEnBout, F9ExecuteDepuisLaColonneCle)
{
    QApplication::setActiveWindow(FShell.get());
    auto* liste = Vue<TxVueListeAvancee>(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    ASSERT_TRUE(liste);
    const bool reduit = FShell->railNav->Reduit();
    const struct {
        const char* Sql;
        bool DepuisCle;
    } cas[] = {
        {"SELECT ID_TIERS, CODE FROM TIERS", false},
        {"SELECT ID_TIERS, CODE, TYPE_TIERS FROM TIERS", true},
        {"SELECT ID_TIERS FROM TIERS", true},
    };
    for (const auto& c : cas) {
        liste->Editeur()->setPlainText(QString::fromLatin1(c.Sql));
        // The key goes where the keyboard sends it: the field's editor.
        QWidget* cible = liste->Editeur();
        if (c.DepuisCle) {
            liste->ListeCle()->Focaliser();
            cible = liste->ListeCle()->Edit() ? static_cast<QWidget*>(liste->ListeCle()->Edit()) : liste->ListeCle();
        } else {
            cible->setFocus();
        }
        QTest::keyClick(cible, Qt::Key_F9);
        EXPECT_EQ(liste->SqlCourant(), QString::fromLatin1(c.Sql)) << liste->Etat()->Texte().toStdString();
        EXPECT_FALSE(liste->EtatEnErreur()) << liste->Etat()->Texte().toStdString();
        EXPECT_EQ(FShell->railNav->Reduit(), reduit) << c.Sql;
    }
    EXPECT_TRUE(Boites().empty()) << Boites();
}

TEST_F(OutilsBoutEnBout, LesCrochetsDuProgramme)
{
    // The program's own wiring: the shared layouts name their screen by its
    // path in the tree, the print settings open the manager.
    InstallerEcransDuProgramme();
    ASSERT_TRUE(SurCheminEcran);
    EXPECT_EQ(SurCheminEcran(QStringLiteral("TIERS.CLIENTS")), QStringLiteral("Tiers  /  Clients"));
    EXPECT_EQ(SurCheminEcran(QStringLiteral("ZZ.INCONNU")), QString());
    EXPECT_TRUE(SurGererParametragesEditions);
    // The event log names a right by the same path, headings included.
    ASSERT_TRUE(SurCheminsEcrans);
    QHash<QString, QString> chemins;
    for (const TxCodeLibelle& c : SurCheminsEcrans())
        chemins.insert(c.Code, c.Libelle);
    EXPECT_EQ(chemins.value(QStringLiteral("TIERS.CLIENTS")), QStringLiteral("Tiers  /  Clients"));
    EXPECT_EQ(chemins.value(QStringLiteral("TIERS")), QStringLiteral("Tiers"));
}

} // namespace
