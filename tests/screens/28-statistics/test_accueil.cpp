// The home view on a copy of the model holding fixture F: the five parts
// loaded in the background and shown one by one, the 10-minute cache, the
// indicator cards, the layout, the view choice, the to-do list and the
// entry animation.
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fenetre.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

#include <cmath>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the home view against an embedded test base with time, screen, session and dialogs under
// the test's control. SetUp fixes these process-wide settings, Ouvrir builds the view in a test
// window, and the test then calls Activer itself, so it can add data or inspect the loading state
// in between. Fini pumps events until both background readings have ended, after which figures,
// charts and the to-do list can be compared. Hooks record dialogs, record sheets and screens
// instead of opening them. TearDown must undo every global change, since the next test shares the
// process.
class Accueil : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FReglages;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Belongs to the window, not to the fixture: resetting FFenetre destroys the view and leaves
    // this pointer dangling until the next Ouvrir.
    TxVueAccueil* FVue = nullptr;
    TxDossierF F;
    // Titles of the modal dialogs that were asked for; an empty list at the end of a test proves
    // that the view raised no message.
    QStringList FBoites;
    struct Fiche {
        QString Vue, Enreg, Droit;
    };
    QVector<Fiche> FFiches;
    QStringList FEcrans;
    // Ouvrir reads this flag, so a test that wants an empty base, or that opens the view several
    // times without filling the base again, must clear it before the first call.
    bool FAvecDonnees = true;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
        // Each test gets its own temporary program folder with an empty ini file, so a setting
        // stored by one test cannot decide which view another one opens on.
        TxConnexion::DefinirDossierProgramme(FReglages.path());
        QFile ini(FReglages.path() + QStringLiteral("/ZovRivura.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.close();
        // With animations on, the figures are still at their starting value when the readings end.
        // Off, they are final as soon as Fini returns, which the comparisons below rely on.
        Affichage().Animations = false;
        // A user of the dossier: the home period is saved for them.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (1, 'CM', 'Camille Martin')"));
        });
        TxUtilisateur u;
        u.Id = 1;
        u.Nom = QStringLiteral("Camille Martin");
        // An administrator, so that rights do not restrict the view; the assistant test drops this
        // flag to make them count.
        u.EstAdmin = true;
        Session().Ouvrir(u);
        TxSociete s;
        s.Id = 1;
        s.Code = QStringLiteral("DEMO");
        s.RaisonSociale = QStringLiteral("Garage de démonstration");
        s.Devise = QStringLiteral("€");
        Session().DefinirSociete(s);
        // The home clock stands still at 10:00, so a cache entry ages only when a test moves the
        // clock. The day remains the real one, which keeps it in step with rows dated CURRENT_DATE
        // by the base.
        DefinirHorlogeAccueil(DateHeure::Depuis(QDateTime(QDate::currentDate(), QTime(10, 0))));
        // Answers OK without showing anything, so an unexpected message is recorded rather than
        // waiting for a user.
        SurMontrerModal = [this](QDialog* d) {
            FBoites << d->windowTitle();
            return mrOk;
        };
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FFiches.append({v, e, d}); };
        SurOuvrirEcran = [this](const QString& c) { FEcrans << c; };
    }
    void TearDown() override
    {
        // The window goes first, then the objects Qt has queued for deletion, so that no widget is
        // left when the hooks, the session and the base are taken away.
        FFenetre.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Background tasks can outlive the view. They must all have ended before the hooks they
        // call are replaced and the base is closed.
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        // Empty functions remove the hooks. Several of them capture the fixture or a test's local
        // variables by reference, and so must not survive the test.
        TxVueAccueil::DefinirAvantTravail({});
        TxVueAccueil::DefinirHorlogeAnimation({});
        Affichage().Animations = true;
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurOuvrirEcran = nullptr;
        SurCreerPanneauAssistant = nullptr;
        DefinirHorlogeAccueil({});
        DefinirHorlogePeriode({});
        Session().Fermer();
        Session().DefinirSociete({});
        TxConnexion::DefinirDossierProgramme({});
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
        TestBaseEmbarquee::TearDown();
    }
    // Fills the base before the view exists but does not activate it: no reading has started yet
    // when this returns.
    void Ouvrir(int largeur = 1300, int hauteur = 900)
    {
        if (FAvecDonnees)
            F.Construire();
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        FVue = static_cast<TxVueAccueil*>(FFenetre->Montrer(new TxVueAccueil));
    }
    // The figures and the to-do list are read separately and can end in either order, so both must
    // be over. Callers assert the result, because after a wait that gave up the later comparisons
    // would mean nothing.
    bool Fini() { return Attendre([this] { return !FVue->Chargement() && !FVue->LectureATraiter(); }); }
    // Finds the row holding a document id by comparing keys as text, since OuvrirDocument takes a
    // row index. Returns -1 when the id is not in the list.
    int LigneDe(qint64 id)
    {
        TxSourceListe* s = FVue->SourceATraiter();
        for (int i = 0; i < s->NbLignes(); ++i)
            if (s->Cle(i) == QString::number(id))
                return i;
        return -1;
    }
};

TEST_F(Accueil, LesPartiesArriventUneAUneSurLeursPropresConnexions)
{
    std::mutex verrou;
    QSet<const TxConnexion*> connexions;
    int taches = 0;
    std::condition_variable tous;
    // Each task waits for the four others: they run at once, each on the
    // attachment it opened, none on the main thread's.
    TxVueAccueil::DefinirAvantTravail([&](int) {
        std::unique_lock<std::mutex> garde(verrou);
        // Addresses are enough to tell the connections apart: each task is held here until the
        // others arrive, so the five connections exist at the same time and no address can be
        // reused.
        connexions.insert(&ConnexionCourante());
        ++taches;
        tous.notify_all();
        // Waiting releases the mutex, which lets the other tasks come in and count themselves. The
        // predicate tests the count, so a notification sent early is not lost, and the 10-second
        // limit stops tasks run one after the other from blocking for ever.
        tous.wait_for(garde, std::chrono::seconds(10), [&] { return taches >= 5; });
    });
    Ouvrir();
    FVue->Activer();
    // Reading 0 still running: no figure and no « none » (never « -- » nor
    // « Base fermée ou documents absents »), the wait indicators.
    ASSERT_TRUE(FVue->Chargement());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FVue->Kpi(i)->Valeur(), QString());
        EXPECT_EQ(FVue->Kpi(i)->Detail(), QStringLiteral("Lecture en cours…"));
    }
    EXPECT_EQ(FVue->Barres()->Vide, QStringLiteral("Lecture en cours…"));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(FVue->Anneau(i)->Vide, QStringLiteral("Lecture en cours…")) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(FVue->CarteDe(i)->Attente()) << i;
    EXPECT_FALSE(FVue->LienActualiser()->isVisible());
    EXPECT_EQ(FVue->Barres()->NbValeurs(), 0);
    ASSERT_TRUE(Fini());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(FVue->CarteDe(i)->Attente()) << i;
    const TxIndicateurs& r = FVue->Indicateurs();
    ASSERT_TRUE(r.Disponible);
    EXPECT_EQ(FVue->Kpi(0)->Valeur(), TxVueAccueil::MontantAffiche(r.CaMois));
    EXPECT_TRUE(FVue->Kpi(0)->Valeur().endsWith(QStringLiteral(" €")));
    EXPECT_EQ(FVue->Kpi(2)->Valeur(), QStringLiteral("1"));
    EXPECT_EQ(FVue->Barres()->NbValeurs(), r.CaParMois.size());
    EXPECT_FALSE(FVue->Anneau(1)->Parts().isEmpty());
    EXPECT_FALSE(FVue->Anneau(2)->Parts().isEmpty());
    // Read: each chart says « none » again when it has nothing.
    // Whatever the period (the subtitle names it), never « douze mois ».
    EXPECT_EQ(FVue->Barres()->Vide, QStringLiteral("Aucune facture sur la période"));
    EXPECT_EQ(FVue->Anneau(2)->Vide, QStringLiteral("Aucun devis"));
    EXPECT_TRUE(FVue->ActualiserPret());
    EXPECT_TRUE(FVue->LienActualiser()->isVisible());
    EXPECT_TRUE(FBoites.isEmpty());
    // The tasks wrote the counter and the set under this mutex, so they are read under it as well.
    std::lock_guard<std::mutex> garde(verrou);
    EXPECT_EQ(taches, 5);
    EXPECT_EQ(connexions.size(), 5);
    EXPECT_FALSE(connexions.contains(&Connexion()));
}

// The month's turnover counts a provisional invoice, which the statistics
// leave out by default: the card says what it counts.
TEST_F(Accueil, FactureCeMoisDitQuIlCompteLesFacturesProvisoires)
{
    Ouvrir();
    // Inserted between Ouvrir and Activer: the invoice of 200 is already there at the first
    // reading, and no cached figure from before it can be shown.
    Piece({.Date = F.M1, .Tiers = F.C002, .Net = 200, .Validee = false, .Numero = QStringLiteral("FA-PROV")});
    FVue->Activer();
    ASSERT_TRUE(Fini());
    // The same month is computed directly by the statistics, once with the default options and
    // once with provisional invoices.
    TxDemandeStat d;
    d.Periode = TxPeriode::Par(cpMois);
    d.Axe = asTiers;
    d.ComparerP1 = false;
    const Monnaie sans = TxStatistiques::Calculer(d).TotalCa;
    d.AvecProvisoires = true;
    EXPECT_EQ(FVue->Indicateurs().CaMois, TxStatistiques::Calculer(d).TotalCa);
    // Guards the check above: if the option had no effect, both computations would agree and the
    // card would still match. The gap of exactly 200 proves that the provisional invoice is what
    // it adds.
    EXPECT_EQ(FVue->Indicateurs().CaMois, sans + Monnaie::DepuisDouble(200));
    const QString bulle = FVue->Kpi(0)->toolTip();
    for (const char* mot : {"Hors taxes", "factures provisoires comprises", "« Avec les factures provisoires »"})
        EXPECT_TRUE(bulle.contains(QString::fromUtf8(mot))) << mot << " : " << bulle.toStdString();
}

TEST_F(Accueil, UnePeriodeChangeeEnCoursNeMontreJamaisLAncienResultat)
{
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(FVue->Chargement());
    // The old parts end while the new ones run: their results are dropped.
    FVue->ChoixPeriode()->Liste()->ChoisirCode(QStringLiteral("MOIS"));
    // Two generations of tasks are in flight here; the wait ends only when the one for the new
    // period has delivered.
    ASSERT_TRUE(Fini());
    EXPECT_EQ(FVue->Periode().Code, cpMois);
    EXPECT_EQ(FVue->Indicateurs().Periode.Code, cpMois);
    // A period of one month gives exactly one bar, so a late result covering several months would
    // show up in the count.
    EXPECT_EQ(FVue->Barres()->NbValeurs(), 1);
    EXPECT_EQ(FVue->Indicateurs().CaParMois.size(), 1);
    EXPECT_EQ(FVue->CarteDe(1)->SousTitre(), TxPeriode::Par(cpMois).Libelle());
}

TEST_F(Accueil, UneTacheEnEchecLaisseSonGraphiqueVideSansMessageNiCache)
{
    TxVueAccueil::DefinirAvantTravail([](int partie) {
        // The hook receives the part number and runs inside the task, so throwing here makes part
        // 3 fail while the four others load normally.
        if (partie == 3)
            throw EZov(QStringLiteral("échec voulu"));
    });
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    EXPECT_TRUE(FVue->Anneau(3)->Parts().isEmpty());
    EXPECT_FALSE(FVue->CarteDe(3)->Attente());
    EXPECT_FALSE(FVue->Anneau(1)->Parts().isEmpty());
    EXPECT_TRUE(FVue->ActualiserPret());
    EXPECT_TRUE(FBoites.isEmpty());
    // Not cached: the next activation reads again.
    TxVueAccueil::DefinirAvantTravail({});
    // One failed part is enough to keep the whole load out of the cache. Without that rule, the
    // empty ring would come back at each activation until the entry expired.
    FVue->Activer();
    EXPECT_TRUE(FVue->Chargement());
    ASSERT_TRUE(Fini());
    EXPECT_FALSE(FVue->Anneau(3)->Parts().isEmpty());
}

TEST_F(Accueil, CacheDeDixMinutesEtActualiserQuiRelitToujours)
{
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    const Monnaie ca = FVue->Indicateurs().CaMois;
    // Brings the global task counter down to zero, so that the single task counted after the next
    // activation can only be the to-do reading.
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }));
    // Within 10 minutes: no figure read, only the to-do list; the link at once.
    DefinirHorlogeAccueil(MaintenantAccueil() + 9.0 / (24 * 60));
    // The clock counts in days: 9.0 / (24 * 60) = 0.00625 day, or nine minutes, just under the
    // limit.
    FVue->Activer();
    EXPECT_FALSE(FVue->Chargement());
    EXPECT_EQ(TxTacheFond::EnCours(), 1);
    EXPECT_TRUE(FVue->LectureATraiter());
    EXPECT_TRUE(FVue->ActualiserPret());
    EXPECT_TRUE(FVue->LienActualiser()->isVisible());
    EXPECT_EQ(FVue->Indicateurs().CaMois, ca);
    ASSERT_TRUE(Fini());
    // A forced load that fails keeps the entry.
    TxVueAccueil::DefinirAvantTravail([](int partie) {
        if (partie == 1)
            throw EZov(QStringLiteral("échec voulu"));
    });
    // Calls the click handler directly with the link as sender. The entry is still fresh at this
    // point, so the load that starts shows that the link bypasses the cache.
    FVue->LienActualiser()->OnClick(FVue->LienActualiser());
    EXPECT_TRUE(FVue->Chargement());
    ASSERT_TRUE(Fini());
    TxVueAccueil::DefinirAvantTravail({});
    // Nothing is loaded and ring 1, whose last reading failed, is filled again: the figures come
    // from the first successful load, which the failed one did not replace.
    FVue->Activer();
    EXPECT_FALSE(FVue->Chargement());
    EXPECT_FALSE(FVue->Anneau(1)->Parts().isEmpty());
    // Past 10 minutes: read again.
    DefinirHorlogeAccueil(MaintenantAccueil() + 11.0 / (24 * 60));
    // The eleven minutes are added to a clock already nine minutes ahead, so it now stands twenty
    // minutes after the first load.
    FVue->Activer();
    EXPECT_TRUE(FVue->Chargement());
    ASSERT_TRUE(Fini());
}

// « Actualiser » computes the period typed in « Du … au … », never the one
// before it; a date that does not read, or none, is refused under the
// dates with the keyboard on it, and nothing is computed.
TEST_F(Accueil, ActualiserCalculeLaPeriodeTapee)
{
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    ASSERT_TRUE(FVue->ChoixPeriode()->Liste()->ChoisirCode(QStringLiteral("LIBRE")));
    // Choosing the free period can leave work in the event queue; it is run, and any load it
    // started is awaited, so that the refusals below begin from a quiet view.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Fini());
    TZov_ChoixPeriode* choix = FVue->ChoixPeriode();
    // A copy, kept to show that a refused date leaves the displayed figures on the period they
    // were computed for.
    const TxPeriode avant = FVue->Indicateurs().Periode;
    FBoites.clear();
    // A day that does not exist in its month, a month 13, plain letters and an empty field: all
    // four must take the same path and give the same message.
    for (const char* faux : {"31/02/2026", "12/13/26", "abc", ""}) {
        SCOPED_TRACE(faux);
        choix->Du()->Edit()->setText(QString::fromLatin1(faux));
        FVue->LienActualiser()->OnClick(FVue->LienActualiser());
        EXPECT_FALSE(FVue->Chargement()) << "calculé sur la période d'avant";
        // isVisibleTo asks whether the message would show inside the view, whatever the state of
        // the window around it.
        EXPECT_TRUE(FVue->RefusPeriode()->isVisibleTo(FVue));
        EXPECT_EQ(FVue->RefusPeriode()->Texte(), QStringLiteral("Du : date attendue."));
        EXPECT_TRUE(choix->Du()->Edit()->hasFocus() || QApplication::focusWidget() == choix->Du()->Edit());
        EXPECT_EQ(FVue->Indicateurs().Periode.Du.Jours(), avant.Du.Jours());
    }
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'/').toStdString();
    // Under the dates, the cards below it: nothing overlaps.
    EXPECT_TRUE(SansChevauchement({FVue->RefusPeriode(), FVue->PanneauIndicateurs()}));
    // A date retyped: « Actualiser » computes it.
    choix->Du()->Edit()->setText(QStringLiteral("01/01/2025"));
    choix->Au()->Edit()->setText(QStringLiteral("31/03/2025"));
    FVue->LienActualiser()->OnClick(FVue->LienActualiser());
    ASSERT_TRUE(Fini());
    // An accepted period also withdraws the refusal left by the last bad date.
    EXPECT_FALSE(FVue->RefusPeriode()->isVisibleTo(FVue));
    EXPECT_EQ(FVue->Indicateurs().Periode.Du.VersDate(), QDate(2025, 1, 1));
    EXPECT_EQ(FVue->Indicateurs().Periode.Au.VersDate(), QDate(2025, 3, 31));
}

TEST_F(Accueil, TextesDesCartesIndicateurs)
{
    FAvecDonnees = false;
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    // A writable reference to the indicators held by the view: the test sets the figures itself
    // and has the cards redrawn, without going through the base.
    TxIndicateurs& r = FVue->IndicateursEssai();
    struct Cas {
        double Mois, Avant;
        QString Detail;
        TxTonKpi Ton;
    };
    // A month at zero on either side gets a sentence instead of a percentage, which avoids
    // dividing by zero. Otherwise the change is relative to the previous month: (875 - 1000) /
    // 1000 gives -12,5 %. No change counts as positive. Amounts are rounded to the euro with a
    // no-break space between thousands, so 1234.4 reads 1 234.
    const Cas cas[] = {
        {0, 0, QStringLiteral("Rien facturé ce mois ni le mois précédent"), TxTonKpi::tkNeutre},
        {0, 1234.4, QStringLiteral("Rien facturé ce mois ; 1\u00A0234 € le mois précédent"), TxTonKpi::tkNeutre},
        {500, 0, QStringLiteral("Rien de facturé le mois précédent"), TxTonKpi::tkNeutre},
        {1000, 1000, QStringLiteral("+0,0 % par rapport au mois précédent"), TxTonKpi::tkPositif},
        {875, 1000, QStringLiteral("-12,5 % par rapport au mois précédent"), TxTonKpi::tkNegatif},
        {1100, 1000, QStringLiteral("+10,0 % par rapport au mois précédent"), TxTonKpi::tkPositif},
    };
    for (const Cas& k : cas) {
        r.Disponible = true;
        r.CaMois = Monnaie::DepuisDouble(k.Mois);
        r.CaMoisPrecedent = Monnaie::DepuisDouble(k.Avant);
        // The argument is the progress of the count-up; 1 shows the final values.
        FVue->PoserIndicateurs(1);
        EXPECT_EQ(FVue->Kpi(0)->Detail(), k.Detail);
        EXPECT_EQ(FVue->Kpi(0)->Ton(), k.Ton) << qPrintable(k.Detail);
    }
    // The amounts of the last case are still in place, so this checks that an unavailable base
    // takes precedence over any figure present.
    r.Disponible = false;
    FVue->PoserIndicateurs(1);
    EXPECT_EQ(FVue->Kpi(0)->Detail(), QStringLiteral("Base fermée ou documents absents"));
    // Repair orders: waiting ones make the card an alert.
    r.Disponible = true;
    r.OrEnCours = 3;
    r.MontantOr = Monnaie::DepuisDouble(12345.6);
    r.OrEnAttente = 2;
    r.OrTermines = 1;
    FVue->PoserIndicateurs(1);
    EXPECT_EQ(FVue->Kpi(2)->Detail(), QStringLiteral("12\u00A0346 € de travaux · 2 en attente · 1 à rendre"));
    EXPECT_EQ(FVue->Kpi(2)->Ton(), TxTonKpi::tkAlerte);
    // Counts at zero drop out of the sentence with their separator, and the card goes back to
    // neutral.
    r.OrEnAttente = 0;
    r.OrTermines = 0;
    FVue->PoserIndicateurs(1);
    EXPECT_EQ(FVue->Kpi(2)->Detail(), QStringLiteral("12\u00A0346 € de travaux"));
    EXPECT_EQ(FVue->Kpi(2)->Ton(), TxTonKpi::tkNeutre);
    // Counts and amounts count up with the animation.
    r.FacturesEchues = 10;
    r.MontantEchu = Monnaie::DepuisDouble(900);
    // Halfway, 10 overdue invoices show as 5 and 3 repair orders as 1.5, rounded to 2. The amount
    // in the detail line is not scaled: it reads 900 at once.
    FVue->PoserIndicateurs(0.5);
    EXPECT_EQ(FVue->Kpi(3)->Valeur(), QStringLiteral("5"));
    EXPECT_EQ(FVue->Kpi(3)->Detail(), QStringLiteral("900 € en retard de paiement"));
    EXPECT_EQ(FVue->Kpi(3)->Ton(), TxTonKpi::tkAlerte);
    EXPECT_EQ(FVue->Kpi(2)->Valeur(), QStringLiteral("2"));
}

TEST_F(Accueil, DispositionEtroiteOuLarge)
{
    FAvecDonnees = false;
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    // The view keeps 24 pixels on each side, so the widths below are those of the content, with
    // the margins added to size the window.
    const int marges = 2 * 24;
    // W = 879: three rows of 150 under the indicator cards.
    FFenetre->resize(879 + marges, 900);
    QCoreApplication::processEvents();
    // Stops here if the window did not take the requested size, since every measure that follows
    // depends on it.
    ASSERT_EQ(FVue->width(), 879 + marges);
    EXPECT_TRUE(FVue->Etroite());
    EXPECT_EQ(FVue->PanneauGraphiques()->height(), 3 * 150 + 2 * 12);
    EXPECT_GT(FVue->PanneauGraphiques()->y(), FVue->PanneauIndicateurs()->geometry().bottom());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FVue->CarteDe(i)->height(), 150);
    EXPECT_EQ(FVue->CarteDe(0)->width(), 879);
    // Integer division: (879 - 12) / 2 = 433, the odd pixel being left over.
    EXPECT_EQ(FVue->CarteDe(1)->width(), (879 - 12) / 2);
    // W = 880: two columns; on a low view (a 1360 x 768 screen) the cards
    // end above the « Créer » heading (24 high, 8 over the buttons, 16 under
    // the cards), at least 2 x 150 + g high.
    FFenetre->resize(880 + marges, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FVue->Etroite());
    EXPECT_EQ(FVue->PanneauGraphiques()->y(), FVue->PanneauIndicateurs()->y());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge. The
    // same correction applies to right() below.
    EXPECT_EQ(FVue->PanneauGraphiques()->geometry().bottom() + 1, FVue->PanneauActions()->y() - 8 - 24 - 16);
    EXPECT_GE(FVue->PanneauGraphiques()->height(), 2 * 150 + 12);
    // K = (880 - 12) / 2 = 434 is the width of one column. The indicator cards share a column two
    // by two, each (434 - 12) / 2 = 211 wide.
    const int K = (880 - 12) / 2;
    EXPECT_EQ(FVue->CarteDe(0)->width(), K);
    EXPECT_EQ(FVue->CarteDe(1)->x(), K + 12);
    EXPECT_EQ(FVue->CarteDe(3)->y(), FVue->CarteDe(1)->height() + 12);
    // « Ordres de réparation en cours » takes two lines there: every card
    // is one line taller.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(FVue->Kpi(i)->height(), 104);
        // The card with the longest title sets the height of all four, so the rows stay aligned.
        EXPECT_EQ(FVue->Kpi(i)->height(), FVue->Kpi(2)->HauteurPour((K - 12) / 2));
        EXPECT_EQ(FVue->Kpi(i)->width(), (K - 12) / 2);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(FVue->BoutonVue(i)->isVisible());
        EXPECT_GE(FVue->BoutonVue(i)->width(), 120);
        EXPECT_EQ(FVue->BoutonVue(i)->y(), FVue->Salutation()->y());
    }
    EXPECT_EQ(FVue->BoutonVue(1)->geometry().right() + 1, FVue->width() - 24);
    EXPECT_EQ(FVue->BoutonVue(0)->geometry().right() + 1 + 8, FVue->BoutonVue(1)->x());
    EXPECT_FALSE(FVue->BoutonVue(2)->isVisible());
    // Wide, every title holds on one line.
    FFenetre->resize(1400 + marges, 900);
    QCoreApplication::processEvents();
    // At a content width of 1400 a column is 694 and a card 341 wide, enough for the base height
    // of 104.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FVue->Kpi(i)->height(), 104);
    // Quick buttons wrap in a narrow view, each row 8 under the last.
    FFenetre->resize(420, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(FVue->BoutonAction(5)->y(), FVue->BoutonAction(0)->y());
    EXPECT_EQ(FVue->BoutonAction(0)->x(), 0);
    // A button wider than the whole panel may stick out on its own row; otherwise none passes the
    // right edge.
    EXPECT_LE(FVue->BoutonAction(5)->geometry().right(), std::max(FVue->PanneauActions()->width(), FVue->BoutonAction(5)->width()));
    EXPECT_EQ(FVue->PanneauActions()->height(), FVue->BoutonAction(5)->geometry().bottom() + 1);
}

TEST_F(Accueil, ChoixDeLaVueLuEtEcritSeulementAuClic)
{
    FAvecDonnees = false;
    struct Cas {
        const char* Reglage;
        int Vue;
    };
    // Text that is not a number falls back to the dashboard. "2" and "7" both lead to the
    // assistant view, but no panel factory is set here, so they end on the dashboard too.
    for (const Cas k : {Cas{"abc", 0}, Cas{"1", 1}, Cas{"7", 0}, Cas{"2", 0}}) {
        TxConnexion::EcrireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue"), QString::fromLatin1(k.Reglage));
        Ouvrir();
        FVue->Activer();
        EXPECT_EQ(FVue->Vue(), k.Vue) << k.Reglage;
        EXPECT_EQ(FVue->CarteATraiter()->isVisible(), k.Vue == 1);
        EXPECT_EQ(FVue->PanneauGraphiques()->isVisible(), k.Vue == 0);
        EXPECT_EQ(FVue->BoutonVue(k.Vue)->Genre(), TxGenreBouton::gbPrimaire);
        ASSERT_TRUE(Fini());
        // The stored value stays until a view button is clicked.
        EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue")), QString::fromLatin1(k.Reglage));
        // The end of the reading shows the refresh link, but only on the dashboard, the one view
        // it serves.
        EXPECT_EQ(FVue->LienActualiser()->isVisible(), k.Vue == 0);
        // The view is destroyed before the next setting is written, so each case starts from a new
        // one.
        FFenetre.reset();
    }
    Ouvrir();
    FVue->Activer();
    FVue->BoutonVue(1)->Cliquer();
    EXPECT_EQ(FVue->Vue(), 1);
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue")), QStringLiteral("1"));
    EXPECT_FALSE(FVue->LienActualiser()->isVisible());
    ASSERT_TRUE(Fini());
    // Checked again after the reading, because its end is the moment when the link would otherwise
    // appear.
    EXPECT_FALSE(FVue->LienActualiser()->isVisible());
}

// An assistant panel that only records what the view asks of it: compact mode and the number of
// activations.
class PanneauEssai : public TxPanneauAssistantHote {
public:
    using TxPanneauAssistantHote::TxPanneauAssistantHote;
    void SetCompact(bool c) override { Compact = c; }
    void Activer() override { ++Activations; }
    void MajTheme() override {}
    bool Compact = false;
    int Activations = 0;
};

TEST_F(Accueil, VueAssistantAvecSonPanneauEtLeDroit)
{
    FAvecDonnees = false;
    PanneauEssai* panneau = nullptr;
    // The view passes the parent, so the panel dies with the window; the captured pointer must not
    // be used after FFenetre is reset.
    SurCreerPanneauAssistant = [&panneau](QWidget* parent) { return panneau = new PanneauEssai(parent); };
    TxConnexion::EcrireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue"), QStringLiteral("7"));
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(panneau);
    EXPECT_TRUE(panneau->Compact);
    // The stored 7 is beyond the last view and is brought back to 2, which is available now that a
    // panel can be created.
    EXPECT_EQ(FVue->Vue(), 2);
    EXPECT_TRUE(FVue->CarteAssistant()->isVisible());
    EXPECT_TRUE(FVue->BoutonVue(2)->isVisible());
    EXPECT_FALSE(FVue->PanneauGraphiques()->isVisible());
    EXPECT_EQ(panneau->Activations, 1);
    FVue->BoutonVue(0)->Cliquer();
    EXPECT_EQ(FVue->Vue(), 0);
    EXPECT_FALSE(FVue->CarteAssistant()->isVisible());
    ASSERT_TRUE(Fini());
    FFenetre.reset();
    // Without the right: the dashboard, the button hidden, the setting kept.
    TxUtilisateur u = Session().Utilisateur();
    // The user is changed on a copy and the session opened again with it. As an administrator, the
    // empty right defined next would not be enough to hide the view.
    u.EstAdmin = false;
    Session().Ouvrir(u);
    Session().DefinirDroits({{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits()}});
    TxConnexion::EcrireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue"), QStringLiteral("2"));
    Ouvrir();
    FVue->Activer();
    EXPECT_EQ(FVue->Vue(), 0);
    EXPECT_FALSE(FVue->BoutonVue(2)->isVisible());
    EXPECT_FALSE(FVue->CarteAssistant()->isVisible());
    ASSERT_TRUE(Fini());
    // Falling back to the dashboard is not a choice made by the user, so it does not overwrite the
    // stored one; the assistant would return with the right.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue")), QStringLiteral("2"));
    Session().DefinirDroits({});
    FFenetre.reset();
    SurCreerPanneauAssistant = nullptr;
}

TEST_F(Accueil, ATraiterColonnesGroupesEtOuverture)
{
    // Inserted before the view opens, so that the list also holds a purchase document, which must
    // open under a different module and right from the sales ones.
    const qint64 cdefou = Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, FACT_NOM, TOTAL_HT_NET) "
                                                 "VALUES ('CDEFOU', 'VALIDE', 'CF1', CURRENT_DATE, 'Fournisseur Un', 120) RETURNING ID_PIECE"));
    // An id this large does not fit in 32 bits, so finding and opening the row also exercises the
    // full 64-bit key.
    ASSERT_GE(cdefou, 1000000000000LL);
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    TxSourceListe* s = FVue->SourceATraiter();
    QStringList colonnes;
    QVector<int> largeurs;
    for (TxColonneListe* c : s->ColonnesVisibles()) {
        colonnes << c->Titre;
        largeurs << c->Largeur;
    }
    EXPECT_EQ(colonnes, (QStringList{"Nature", "Document", "Tiers", "Date limite", "Montant", "Détail"}));
    EXPECT_EQ(largeurs, (QVector<int>{150, 110, 240, 100, 110, 220}));
    EXPECT_TRUE(s->Colonne(QStringLiteral("GENRE"))->Protegee);
    EXPECT_TRUE(s->EstRegroupee(QStringLiteral("GENRE")));
    ASSERT_GT(s->NbLignes(), 0);
    // GENRE descending, then the limit date.
    for (int i = 1; i < s->NbLignes(); ++i) {
        const QString a = s->Valeur(i - 1, QStringLiteral("GENRE")), b = s->Valeur(i, QStringLiteral("GENRE"));
        // Descending order means that each group compares equal to or greater than the next one,
        // in the language's alphabetical order.
        EXPECT_GE(a.localeAwareCompare(b), 0) << qPrintable(a) << " / " << qPrintable(b);
    }
    const int n = s->NbLignes();
    EXPECT_EQ(FVue->BoutonVue(1)->Libelle(), QStringLiteral("À traiter (%1)").arg(n));
    EXPECT_TRUE(FVue->CarteATraiter()->SousTitre().startsWith(QStringLiteral("%1 documents en attente").arg(n)));
    EXPECT_TRUE(FVue->GrilleATraiter()->isVisibleTo(FVue->CarteATraiter()));
    EXPECT_FALSE(FVue->Info()->isVisibleTo(FVue->CarteATraiter()));
    struct Cas {
        qint64 Id;
        const char *Vue, *Droit;
    };
    // The nature of the document decides both the sheet to open and the right to check, while the
    // id is passed on as text.
    for (const Cas k : {Cas{F.FA1, "VENTES.FACTURES.FICHE", "VENTES.FACTURES"}, Cas{F.Or, "VENTES.OR.FICHE", "VENTES.OR"},
                        Cas{F.D1, "VENTES.DEVIS.FICHE", "VENTES.DEVIS"}, Cas{F.Cde, "VENTES.COMMANDES.FICHE", "VENTES.COMMANDES"},
                        Cas{cdefou, "ACHATS.COMMANDES.FICHE", "ACHATS.COMMANDES"}}) {
        FFiches.clear();
        const int ligne = LigneDe(k.Id);
        ASSERT_GE(ligne, 0) << k.Vue;
        FVue->OuvrirDocument(ligne);
        ASSERT_EQ(FFiches.size(), 1) << k.Vue;
        EXPECT_EQ(FFiches[0].Vue, QString::fromLatin1(k.Vue));
        EXPECT_EQ(FFiches[0].Enreg, QString::number(k.Id));
        EXPECT_EQ(FFiches[0].Droit, QString::fromLatin1(k.Droit));
    }
    FFiches.clear();
    // The two indexes just outside the valid range 0 to n - 1 are ignored without opening
    // anything.
    FVue->OuvrirDocument(-1);
    FVue->OuvrirDocument(n);
    EXPECT_TRUE(FFiches.isEmpty());
    // Three asks during a reading: one more reading.
    const int lectures = FVue->NbLecturesATraiter();
    FVue->PoserATraiter();
    ASSERT_TRUE(FVue->LectureATraiter());
    EXPECT_FALSE(FVue->GrilleATraiter()->isVisibleTo(FVue->CarteATraiter()));
    EXPECT_TRUE(FVue->CarteATraiter()->Attente());
    FVue->PoserATraiter();
    FVue->PoserATraiter();
    FVue->PoserATraiter();
    // The view stays in its reading state between the first reading and the queued one, so this
    // single wait covers both.
    ASSERT_TRUE(Attendre([this] { return !FVue->LectureATraiter(); }));
    EXPECT_EQ(FVue->NbLecturesATraiter(), lectures + 2); // the one re-read, started at the end
    EXPECT_EQ(FVue->SourceATraiter()->NbLignes(), n);
    EXPECT_TRUE(FVue->GrilleATraiter()->isVisibleTo(FVue->CarteATraiter()));
}

TEST_F(Accueil, BoutonsCartesEtPartsOuvrentLeursEcrans)
{
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    FVue->BoutonAction(0)->Cliquer();
    FVue->BoutonAction(4)->Cliquer();
    FVue->Kpi(2)->OnClick(FVue->Kpi(2));
    EXPECT_EQ(FEcrans, (QStringList{"VENTES.DEVIS", "TIERS.CLIENTS", "VENTES.OR"}));
    // A quotes slice opens its drill-down in a window of its own, filtered on its follow-up.
    PoserCrochetsFenetres();
    ASSERT_FALSE(FVue->Anneau(2)->Parts().isEmpty());
    // The first slice stands for accepted quotes, which is the filter expected in the window it
    // opens; the period is carried over from the home view.
    FVue->Anneau(2)->OnPartClic(FVue->Anneau(2), 0);
    TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("ACCUEIL.DEVIS"));
    ASSERT_TRUE(f);
    auto* devis = qobject_cast<TxVueDetailDevis*>(f->Vue());
    ASSERT_TRUE(devis);
    EXPECT_EQ(devis->Suivi(), QStringLiteral("ACCEPTE"));
    EXPECT_EQ(devis->Periode().Du, FVue->Periode().Du);
    // A slice index outside the ring opens nothing.
    FVue->Anneau(2)->OnPartClic(FVue->Anneau(2), 9);
    FVue->Anneau(4)->OnPartClic(FVue->Anneau(4), -1);
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 1);
    EXPECT_TRUE(FBoites.isEmpty());
    // This window does not belong to FFenetre and has to be deleted here. Tasks it may have
    // started are awaited before the two window hooks, which TearDown does not reset, are cleared.
    delete f;
    Attendre([] { return TxTacheFond::EnCours() == 0; });
    SurFenetreOuverte = nullptr;
    SurOuvrirEnFenetre = nullptr;
}

TEST_F(Accueil, VueDetruitePendantLesLectures)
{
    Ouvrir();
    FVue->Activer();
    // Both readings must still be running at this point, or destroying the view would prove
    // nothing.
    ASSERT_TRUE(FVue->LectureATraiter());
    ASSERT_TRUE(FVue->Chargement());
    // The readings end after the view: nothing of it is touched.
    FFenetre.reset();
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }));
    // Delivers what the tasks posted when they ended. Deferred deletions are then sent explicitly,
    // since processEvents does not run them by itself here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FBoites.isEmpty());
}

TEST_F(Accueil, RienATraiterEtDossierFerme)
{
    FAvecDonnees = false;
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    EXPECT_EQ(FVue->Info()->Texte(),
              QStringLiteral("Rien à traiter : aucune facture échue, aucun devis à relancer, aucune commande à livrer ni à recevoir."));
    EXPECT_EQ(FVue->CarteATraiter()->SousTitre(), QStringLiteral("Documents en attente d'une action de votre part"));
    EXPECT_EQ(FVue->BoutonVue(1)->Libelle(), QStringLiteral("À traiter"));
    FFenetre.reset();
    // Closed before the second view is created: that view never has a base to read, yet its
    // loading must still come to an end.
    Connexion().Fermer();
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    EXPECT_EQ(FVue->Info()->Texte(), QStringLiteral("Les indicateurs se liront dès qu'un dossier sera ouvert."));
    EXPECT_EQ(FVue->Kpi(0)->Valeur(), QStringLiteral("--"));
    EXPECT_EQ(FVue->Kpi(0)->Detail(), QStringLiteral("Base fermée ou documents absents"));
    EXPECT_TRUE(FBoites.isEmpty());
}

TEST_F(Accueil, AnimationsCoupeesOuEnCubiqueSur550Ms)
{
    Ouvrir();
    FVue->Activer();
    ASSERT_TRUE(Fini());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FVue->ProgressionParts(i), 1);
    EXPECT_FALSE(FVue->AnimationActive());
    qint64 maintenant = 1000;
    // Captures the variable by reference, so adding to it moves the animation's time, in
    // milliseconds. The steps are then called by hand and do not depend on real delays.
    TxVueAccueil::DefinirHorlogeAnimation([&maintenant] { return maintenant; });
    Affichage().Animations = true;
    FVue->LienActualiser()->OnClick(FVue->LienActualiser());
    ASSERT_TRUE(Fini());
    EXPECT_TRUE(FVue->AnimationActive());
    EXPECT_EQ(FVue->ProgressionParts(0), 0);
    // The cards wait 24 px low and slide up one after the other.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FVue->Kpi(i)->y(), (i / 2) * (104 + 12) + 24) << i;
    EXPECT_EQ(FVue->Barres()->Progression(), 0);
    EXPECT_EQ(FVue->Kpi(0)->Valeur(), TxVueAccueil::MontantAffiche(Monnaie()));
    maintenant += 275;
    FVue->PasAnimation();
    // 275 of 550 ms is half the time, and the cubic curve slows towards the end: 1 - (1 - 0.5)^3 =
    // 0.875.
    EXPECT_DOUBLE_EQ(FVue->ProgressionParts(0), 1 - 0.125);
    // c = (0.875 - 0.08 i) / 0.76: the first two at rest, the last ones not yet.
    EXPECT_EQ(FVue->Kpi(0)->y(), 0);
    // For the last card, (0.875 - 0.24) / 0.76 is about 0.836; the remaining 0.164 of 24 pixels
    // rounds to 4, so it stands at 120, four pixels below its place.
    EXPECT_EQ(FVue->Kpi(3)->y(), 104 + 12 + int(std::lround((1 - (0.875 - 0.24) / 0.76) * 24)));
    EXPECT_DOUBLE_EQ(FVue->Barres()->Progression(), 1 - 0.125);
    maintenant += 275;
    FVue->PasAnimation();
    // Compared exactly: the last step must land on 1, not near it, for the cards to show the true
    // amounts.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FVue->ProgressionParts(i), 1);
    EXPECT_FALSE(FVue->AnimationActive());
    EXPECT_EQ(FVue->Kpi(3)->y(), 104 + 12);
    EXPECT_EQ(FVue->Kpi(0)->Valeur(), TxVueAccueil::MontantAffiche(FVue->Indicateurs().CaMois));
}

TEST(SalutationAccueil, SelonLHeureEtLePrenom)
{
    struct Cas {
        const char* Nom;
        int Heure, Minute;
        const char* Attendu;
    };
    // The evening greeting starts at 18:00 sharp, so 17:59 and 18:00 fall on either side. Only the
    // first word of the name is used, and an empty name leaves no trailing space.
    const Cas cas[] = {{"Camille Martin", 17, 59, "Bonjour Camille"},
                       {"Camille Martin", 18, 0, "Bonsoir Camille"},
                       {"Dominique", 9, 0, "Bonjour Dominique"},
                       {"", 20, 0, "Bonsoir"}};
    for (const Cas& k : cas)
        EXPECT_EQ(SalutationAccueil(QString::fromUtf8(k.Nom), DateHeure::Depuis(2026, 5, 14, k.Heure, k.Minute)),
                  QString::fromUtf8(k.Attendu));
}

} // namespace
