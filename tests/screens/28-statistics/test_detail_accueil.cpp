// The home drill-downs in the shell's separate windows, on a copy of the
// model holding fixture F: one window per key, the frame's layout and its
// two background reads, the ring-slice filter, the row keys, the texts of the
// four views and the overdue view's "Règlement…".
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/Graphiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/ReglesPied.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSet>
#include <QTest>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Holds the background works until it is opened.
struct TxBarriere {
    std::mutex Verrou;
    std::condition_variable Cv;
    // Read and written under Verrou. It never goes back to false, so works arriving after the
    // opening pass straight through.
    bool Ouverte = false;
    void Attendre()
    {
        std::unique_lock<std::mutex> g(Verrou);
        // The flag is tested before sleeping, so an opening that came first is not lost. The 20
        // second limit keeps a test that stops early from blocking a background thread for good.
        Cv.wait_for(g, std::chrono::seconds(20), [this] { return Ouverte; });
    }
    void Ouvrir()
    {
        {
            // The flag changes under the lock, so a thread between its test and its sleep cannot
            // miss the notification. The lock is released before waking the threads, which need it
            // in turn.
            std::lock_guard<std::mutex> g(Verrou);
            Ouverte = true;
        }
        Cv.notify_all();
    }
};

// Opens the drill-down windows without a shell: the hooks the views call to open a form, a screen
// or a message box only record their arguments in FFiches, FEcrans and FBoites, which the tests
// then read. A test opens a window through the static methods of TxVueDetailAccueil, finds its
// view by key with Vue(), waits with Fini() and compares the rows with Cles().
class DetailAccueil : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxDossierF F;
    QStringList FBoites;
    // One recorded request to open a form: the key of the form, the key of the record and the key
    // of the right.
    struct Fiche {
        QString Vue, Enreg, Droit;
    };
    QVector<Fiche> FFiches;
    QStringList FEcrans;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // A fixed pixel density and a work area larger than any size used here, because one test
        // checks widths and heights to the pixel.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
        Affichage().Animations = false;
        Ouvrir(true);
        TxSociete s;
        s.Id = 1;
        s.Code = QStringLiteral("DEMO");
        s.Devise = QStringLiteral("€");
        Session().DefinirSociete(s);
        // Replaces the modal display: the box is noted as "title|texts" and answered with mrOk at
        // once, so no test waits for a user. An empty FBoites then proves that nothing was said.
        SurMontrerModal = [this](QDialog* d) {
            FBoites << d->windowTitle() + u'|' + MessageDe(d);
            return mrOk;
        };
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FFiches.append({v, e, d}); };
        SurOuvrirEcran = [this](const QString& c) { FEcrans << c; };
        PoserCrochetsFenetres();
        F.Construire();
    }
    void TearDown() override
    {
        for (TxFenetreEcran* f : TxFenetreEcran::Toutes())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Background works may still be reading the database, even for windows already deleted;
        // they must end before the hook is removed, the session closed and the base fixture taken
        // down.
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        TxVueDetailAccueil::DefinirAvantTravail({});
        Affichage().Animations = true;
        // The hooks set by SetUp capture this fixture, and one test's hook captures its local
        // variables: left in place, they would point to destroyed objects in the next test.
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurOuvrirEcran = nullptr;
        SurFenetreOuverte = nullptr;
        SurOuvrirEnFenetre = nullptr;
        SurReglerEcheances = nullptr;
        SurDonneesChangees = nullptr;
        DefinirHorlogePeriode({});
        Session().Fermer();
        Session().DefinirSociete({});
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
        TestBaseEmbarquee::TearDown();
    }
    // Joins the texts of all the labels of the dialog, whatever their role, which is why the tests
    // look for a sentence inside the result and do not compare the whole.
    static QString MessageDe(QDialog* d)
    {
        QStringList textes;
        for (auto* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        return textes.join(u' ');
    }
    // Closes the current session first, so a test can call it again midway to change user. With
    // admin false the user is given no right at all.
    void Ouvrir(bool admin)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Nom = QStringLiteral("Camille Martin");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
    }
    template <class V = TxVueDetailAccueil>
    V* Vue(const QString& cle)
    {
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
    // Waits for the view's background reads to end. Rows, texts and slices are to be checked only
    // after it returns true.
    static bool Fini(TxVueDetailAccueil* v)
    {
        return Attendre([v] { return !v->Occupee(); });
    }
    static QStringList Cles(TxVueDetailAccueil* v)
    {
        QStringList r;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            r << v->Source()->Cle(i);
        // Sorted as text, so that comparisons do not depend on the order of the list.
        r.sort();
        return r;
    }
};

TEST_F(DetailAccueil, UneFenetreParCleQuiGardeSaPeriodeEtSesExclusions)
{
    const TxPeriode p = F.P();
    TxVueDetailAccueil::OuvrirClient(F.C001, p);
    // The second request for the same customer comes back to the open window: the twelve months
    // asked for are ignored and the first period stays.
    TxVueDetailAccueil::OuvrirClient(F.C001, TxPeriode::DouzeMois());
    // The key is written in lower case here and in capitals in the other tests: the search for a
    // window ignores case.
    auto* v = Vue<TxVueDetailTiers>(QStringLiteral("accueil.client#") + QString::number(F.C001));
    ASSERT_TRUE(v);
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 1);
    EXPECT_EQ(v->Periode().Du, p.Du);
    EXPECT_EQ(v->Periode().Au, p.Au);
    EXPECT_EQ(TxFenetreEcran::Trouver(v->Cle())->windowTitle(), U("Garage Martin"));

    TxVueDetailAccueil::OuvrirClientsAutres({F.C001}, p);
    // The key of the "others" windows does not contain the excluded ids, so excluding C002 finds
    // the window already opened for C001, which keeps its own exclusion.
    TxVueDetailAccueil::OuvrirClientsAutres({F.C002}, TxPeriode::DouzeMois());
    auto* a = Vue<TxVueDetailTiers>(QStringLiteral("ACCUEIL.CLIENT#AUTRES"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Exclus(), QVector<int32_t>{F.C001});
    EXPECT_EQ(a->Periode().Du, p.Du);

    TxVueDetailAccueil::OuvrirArticlesAutres({F.X}, p);
    TxVueDetailAccueil::OuvrirArticlesAutres({F.Y}, p);
    auto* aa = Vue<TxVueDetailArticle>(QStringLiteral("ACCUEIL.ARTICLE#AUTRES"));
    ASSERT_TRUE(aa);
    EXPECT_EQ(aa->Exclus(), QVector<int32_t>{F.X});
    // One customer, the other customers and the other articles: six requests, three windows.
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 3);
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'/').toStdString();
}

// Unlike the customer and article windows, these two take the filter of a new request although the
// window is already open.
TEST_F(DetailAccueil, RetardsEtDevisOuvertsSeFiltrentSurLaNouvelleDemande)
{
    TxVueDetailAccueil::OuvrirRetards(0);
    auto* r = Vue<TxVueDetailRetards>(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Filtre()->Valeur(), U("0"));
    TxVueDetailAccueil::OuvrirRetards(2);
    // The same view object, with its filter moved from bucket 0 to bucket 2.
    EXPECT_EQ(Vue<TxVueDetailRetards>(QStringLiteral("ACCUEIL.RETARDS")), r);
    EXPECT_EQ(r->Tranche(), 2);
    EXPECT_EQ(r->Filtre()->Libelle(), U("61 à 90 jours"));

    const TxPeriode p = F.P();
    // The status is cleaned before use: the spaces are removed and the letters put in capitals,
    // which gives ACCEPTE.
    TxVueDetailAccueil::OuvrirDevis(QStringLiteral("  accepte "), p);
    auto* d = Vue<TxVueDetailDevis>(QStringLiteral("ACCUEIL.DEVIS"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Suivi(), U("ACCEPTE"));
    EXPECT_EQ(d->Filtre()->Libelle(), U("Acceptés"));
    TxVueDetailAccueil::OuvrirDevis(QStringLiteral("REFUSE"), TxPeriode::DouzeMois());
    EXPECT_EQ(d->Suivi(), U("REFUSE"));
    // Only the status follows the second request; the period remains that of the first opening.
    EXPECT_EQ(d->Periode().Du, p.Du);
    ASSERT_TRUE(Fini(d));
    EXPECT_EQ(Cles(d), QStringList{QStringLiteral("D%1").arg(F.D2)});
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 2);
}

TEST_F(DetailAccueil, SansIdNiDroitRienNeSOuvreNiNeSeDit)
{
    // Zero and negative ids are refused even for an administrator, without a message.
    TxVueDetailAccueil::OuvrirClient(0, F.P());
    TxVueDetailAccueil::OuvrirArticle(-3, F.P());
    EXPECT_TRUE(TxFenetreEcran::Toutes().isEmpty());
    // From here the user has no rights: each of the five kinds of window stays closed, again
    // without a message.
    Ouvrir(false);
    TxVueDetailAccueil::OuvrirClient(F.C001, F.P());
    TxVueDetailAccueil::OuvrirClientsAutres({}, F.P());
    TxVueDetailAccueil::OuvrirArticle(F.X, F.P());
    TxVueDetailAccueil::OuvrirRetards(-1);
    TxVueDetailAccueil::OuvrirDevis({}, F.P());
    EXPECT_TRUE(TxFenetreEcran::Toutes().isEmpty());
    EXPECT_TRUE(FBoites.isEmpty());
}

TEST_F(DetailAccueil, CartesEmpileesSousLaLargeurDeContenu760)
{
    TxVueDetailAccueil::OuvrirClient(F.C001, F.P());
    auto* v = Vue(QStringLiteral("ACCUEIL.CLIENT#") + QString::number(F.C001));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    const int m = Mesures().MargeCarte;
    struct Cas {
        int Largeur, Hauteur;
        bool Etroite;
        int LargeurCarte;
    };
    // Two widths on either side of the limit. With a margin of 12, a width of 783 leaves 783 - 24
    // = 759, under 760, and the cards are stacked at full width; 784 leaves exactly 760, and they
    // stand side by side, the bars taking (760 - 12) / 2 = 374.
    for (const Cas& c : {Cas{783, 900, true, 783 - 2 * m}, Cas{784, 900, false, (760 - m) / 2}}) {
        v->resize(c.Largeur + 2 * m - 24, c.Hauteur);
        v->resize(c.Largeur, c.Hauteur);
        EXPECT_EQ(v->Etroite(), c.Etroite) << c.Largeur;
        EXPECT_EQ(v->CarteBarres()->width(), c.LargeurCarte) << c.Largeur;
        EXPECT_EQ(v->CarteBarres()->height(), 230);
        EXPECT_EQ(v->CarteAnneau()->height(), 230);
        if (c.Etroite)
            EXPECT_GT(v->CarteAnneau()->y(), v->CarteBarres()->geometry().bottom());
        else
            EXPECT_EQ(v->CarteAnneau()->width(), 760 - (760 - m) / 2 - m);
    }
    // A height of 300 leaves little room below the two chart cards; the list card still keeps 140.
    v->resize(900, 300);
    EXPECT_EQ(v->CarteListe()->height(), 140);
}

TEST_F(DetailAccueil, LectureEnCoursPuisFenetreFermeeSansRienMontrer)
{
    // Shared with the hook, which runs in background works: the barrier lives as long as one of
    // them may still hold it.
    auto barriere = std::make_shared<TxBarriere>();
    TxVueDetailAccueil::DefinirAvantTravail([barriere](int) { barriere->Attendre(); });
    TxVueDetailAccueil::OuvrirClient(F.C001, F.P());
    // A QPointer becomes null when the view is destroyed, which lets the test check the deletion
    // below without touching a dead object.
    QPointer<TxVueDetailAccueil> v = Vue(QStringLiteral("ACCUEIL.CLIENT#") + QString::number(F.C001));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Resume()->Texte(), U("Lecture en cours…"));
    EXPECT_TRUE(v->CarteBarres()->Attente());
    EXPECT_TRUE(v->CarteListe()->Attente());
    // The window is deleted while its reads are still held at the barrier. They finish afterwards
    // and must find no view to fill and show no error.
    delete TxFenetreEcran::Trouver(v->Cle());
    EXPECT_FALSE(v);
    barriere->Ouvrir();
    EXPECT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }));
    // Delivers what the finished works may have posted to this thread, so that a late message box
    // would be seen by the next check.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FBoites.isEmpty());
}

TEST_F(DetailAccueil, TroisActualisationsPendantUneLectureEnDonnentUneDePlus)
{
    TxVueDetailAccueil::OuvrirRetards(-1);
    auto* v = Vue(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    auto barriere = std::make_shared<TxBarriere>();
    // Set only after the first read has ended, so that the barrier holds the refreshes and not the
    // opening.
    TxVueDetailAccueil::DefinirAvantTravail([barriere](int) { barriere->Attendre(); });
    const int avant = v->NbLecturesListe();
    // The first call starts a read that stays blocked; the three others merge into a single
    // request, served when that read ends. The counter therefore goes from avant to avant + 1,
    // then to avant + 2 once the barrier is open.
    v->Rafraichir();
    v->Rafraichir();
    v->Rafraichir();
    v->Rafraichir();
    EXPECT_EQ(v->NbLecturesListe(), avant + 1);
    barriere->Ouvrir();
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->NbLecturesListe(), avant + 2);
    EXPECT_EQ(Cles(v), QStringList{QString::number(F.FA1)});
}

TEST_F(DetailAccueil, LaMemePartDeuxFoisRendTouteLaListe)
{
    // An article sold on one invoice only, so that filtering on its slice must leave exactly one
    // row.
    const int32_t z = Article(QStringLiteral("Z"));
    const qint64 fa = Piece({.Date = F.M1, .Tiers = F.C001, .Net = 80, .Numero = QStringLiteral("FA9")});
    Ligne(fa, {.Article = z, .Quantite = 1, .Montant = 80});
    TxVueDetailAccueil::OuvrirClient(F.C001, F.P());
    auto* v = Vue<TxVueDetailTiers>(QStringLiteral("ACCUEIL.CLIENT#") + QString::number(F.C001));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    const QStringList toutes = Cles(v);
    const QString sousTitre = v->CarteListe()->SousTitre();
    // The slice is found by the article's id, as its rank in the ring is not assumed.
    int ix = -1;
    for (int i = 0; i < v->Detail().Repartition.size(); ++i)
        if (v->Detail().Repartition[i].Id == z)
            ix = i;
    ASSERT_GE(ix, 0);
    v->ClicAnneau(ix);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(Cles(v), QStringList{QStringLiteral("F%1").arg(fa)});
    EXPECT_EQ(v->CarteListe()->SousTitre(),
              QStringLiteral("Seulement %1 - la même part encore, et tout revient").arg(v->Detail().Repartition[ix].Libelle));
    // The same slice again removes the filter: the rows and the subtitle return to those noted
    // before the first click.
    v->ClicAnneau(ix);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(Cles(v), toutes);
    EXPECT_EQ(v->CarteListe()->SousTitre(), sousTitre);
    v->ClicAnneau(ix);
    ASSERT_TRUE(Fini(v));
    // A refresh also drops the slice, since the new read may order the slices differently; the
    // index goes back to -1.
    v->Rafraichir();
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->IndexFiltrePart(), -1);
    EXPECT_EQ(Cles(v), toutes);
    EXPECT_EQ(v->CarteListe()->SousTitre(), sousTitre);
}

TEST_F(DetailAccueil, UneActualisationOteLaPartMaisGardeLaTranche)
{
    const int32_t c3 = TiersNomme(QStringLiteral("C003"), QStringLiteral("Transports Morel"));
    const qint64 fa = Piece({.Date = F.M0, .Tiers = c3, .Net = 100, .Numero = QStringLiteral("FA8")});
    // Due 50 days ago, which falls in bucket 1, just before the "61 à 90 jours" of bucket 2. The
    // fixture's own overdue invoice is in the same bucket, hence two rows.
    Echeance(fa, c3, F.T.addDays(-50), 120);
    TxVueDetailAccueil::OuvrirRetards(1);
    auto* v = Vue<TxVueDetailRetards>(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(Cles(v).size(), 2);
    int ix = -1;
    for (int i = 0; i < v->Detail().ParClient.size(); ++i)
        if (v->Detail().ParClient[i].Id == c3)
            ix = i;
    ASSERT_GE(ix, 0);
    v->ClicAnneau(ix);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(Cles(v), QStringList{QString::number(fa)});
    // Two filters are combined here, the bucket and the customer's slice. The refresh removes only
    // the slice, so both rows of bucket 1 come back.
    v->Rafraichir();
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->Tranche(), 1);
    EXPECT_EQ(v->Filtre()->Valeur(), U("1"));
    EXPECT_EQ(Cles(v).size(), 2);
}

// Needs neither database nor window: xCibleDocument only cuts a row key into the form, the record
// and the right to use.
TEST(CibleDocument, LaLettreChoisitLaFicheEtLeDroit)
{
    struct Cas {
        const char *Cle, *Fiche, *Enreg, *Droit;
    };
    // The letter chooses the document type and the digits up to a hyphen are the record: "L6-2-3"
    // gives delivery note 6. Any other letter leads to the invoices, and case counts: "d12" is
    // invoice 12, not quote 12.
    const Cas cas[] = {{"D123", "VENTES.DEVIS.FICHE", "123", "VENTES.DEVIS"},
                       {"A45-7", "VENTES.AVOIRS.FICHE", "45", "VENTES.AVOIRS"},
                       {"C5", "VENTES.COMMANDES.FICHE", "5", "VENTES.COMMANDES"},
                       {"L6-2-3", "VENTES.BL.FICHE", "6", "VENTES.BL"},
                       {"O7", "VENTES.OR.FICHE", "7", "VENTES.OR"},
                       {"P8", "ACHATS.COMMANDES.FICHE", "8", "ACHATS.COMMANDES"},
                       {"R9", "VENTES.RETOURS.FICHE", "9", "VENTES.RETOURS"},
                       {"F88", "VENTES.FACTURES.FICHE", "88", "VENTES.FACTURES"},
                       {"X88", "VENTES.FACTURES.FICHE", "88", "VENTES.FACTURES"},
                       {"d12", "VENTES.FACTURES.FICHE", "12", "VENTES.FACTURES"}};
    for (const Cas& c : cas) {
        TxCibleDocument t;
        ASSERT_TRUE(xCibleDocument(QString::fromLatin1(c.Cle), t)) << c.Cle;
        EXPECT_EQ(t.CleFiche, QString::fromLatin1(c.Fiche)) << c.Cle;
        EXPECT_EQ(t.CleEnreg, QString::fromLatin1(c.Enreg)) << c.Cle;
        EXPECT_EQ(t.CleDroit, QString::fromLatin1(c.Droit)) << c.Cle;
    }
    TxCibleDocument t;
    // A letter without a number, or an empty key, names no document and is refused.
    EXPECT_FALSE(xCibleDocument(QStringLiteral("D"), t));
    EXPECT_FALSE(xCibleDocument(QString(), t));
}

TEST_F(DetailAccueil, UneLigneOuvreSonDocumentParLaCleDeSaTable)
{
    TxVueDetailAccueil::OuvrirArticle(F.X, F.P());
    auto* v = Vue(QStringLiteral("ACCUEIL.ARTICLE#") + QString::number(F.X));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    // An article's rows have keys that go on after the document's id. The hyphen in the prefix
    // matters: without it, document 4 would also match a key starting with A45.
    int ligne = -1;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Cle(i).startsWith(QStringLiteral("A%1-").arg(F.AV1)))
            ligne = i;
    ASSERT_GE(ligne, 0);
    v->Grille()->OnActiverLigne(v->Grille(), ligne);
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, U("VENTES.AVOIRS.FICHE"));
    EXPECT_EQ(FFiches[0].Enreg, QString::number(F.AV1));
    EXPECT_EQ(FFiches[0].Droit, U("VENTES.AVOIRS"));

    TxVueDetailAccueil::OuvrirRetards(-1);
    auto* r = Vue(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(Fini(r));
    // The overdue list has bare ids as keys, without a letter, yet the row must open the invoice
    // form.
    r->Grille()->OnActiverLigne(r->Grille(), 0);
    ASSERT_EQ(FFiches.size(), 2);
    EXPECT_EQ(FFiches[1].Vue, U("VENTES.FACTURES.FICHE"));
    EXPECT_EQ(FFiches[1].Enreg, QString::number(F.FA1));
}

TEST_F(DetailAccueil, ClientSansDocumentEtAutresClients)
{
    const int32_t c3 = TiersNomme(QStringLiteral("C003"), QStringLiteral("Transports Morel"));
    TxVueDetailAccueil::OuvrirClient(c3, F.P());
    auto* v = Vue<TxVueDetailTiers>(QStringLiteral("ACCUEIL.CLIENT#") + QString::number(c3));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->Nom()->Texte(), U("Transports Morel"));
    EXPECT_EQ(v->Resume()->Texte(), F.P().Libelle() + U(" : 0 € HT facturés, 0 facture ou avoir"));
    EXPECT_EQ(v->Barres()->Vide, U("Aucune facture sur la période"));
    EXPECT_EQ(v->Anneau()->Vide, U("Aucune vente"));
    // Visibility is asked relative to the view, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_TRUE(v->Vide()->isVisibleTo(v));
    EXPECT_EQ(v->Vide()->Texte(), U("Aucun document sur la période."));
    EXPECT_EQ(v->Source()->Colonne(QStringLiteral("NATURE"))->Protegee, true);
    ASSERT_TRUE(v->BoutonAction()->isVisibleTo(v));
    EXPECT_EQ(v->BoutonAction()->Libelle(), U("Fiche du client"));
    v->ClicAction();
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, U("TIERS.CLIENTS.FICHE"));
    EXPECT_EQ(FFiches[0].Enreg, QString::number(c3));
    EXPECT_EQ(FFiches[0].Droit, U("TIERS.CLIENTS"));

    TxVueDetailAccueil::OuvrirClientsAutres({F.C001}, F.P());
    auto* a = Vue<TxVueDetailTiers>(QStringLiteral("ACCUEIL.CLIENT#AUTRES"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(Fini(a));
    EXPECT_EQ(a->Nom()->Texte(), U("Autres clients"));
    // The view stands for several customers, so there is no single form for the button to open.
    EXPECT_FALSE(a->BoutonAction()->isVisibleTo(a));
    // FA2 and the deposit invoice AC1: C001's invoice and credit note are left out.
    EXPECT_EQ(a->Detail().Total, Monnaie(700));
    // Removing the letter leaves the id of the document, to be compared with each document that
    // must not appear.
    for (const QString& c : Cles(a))
        for (qint64 id : {F.FA1, F.AV1, F.D1, F.D2, F.Or})
            EXPECT_NE(c.mid(1), QString::number(id));
    // Without this check, an empty list would pass the loop above without proving anything.
    EXPECT_FALSE(Cles(a).isEmpty());
}

TEST_F(DetailAccueil, RetardsTextesBarresEtReglement)
{
    const qint64 fa = Piece({.Date = F.M0, .Tiers = F.C001, .Net = 100, .Numero = QStringLiteral("FA7")});
    // An invoice of 120 in two instalments of 60, both overdue, the first of them then paid in
    // full: only e2 is still owed.
    const qint64 e1 = Echeance(fa, F.C001, F.T.addDays(-5), 60);
    const qint64 e2 = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                             "VALUES (?, 2, ?, ?, 60) RETURNING ID_ECHEANCE"),
                              {QVariant::fromValue<qlonglong>(fa), F.C001, F.T.addDays(-3)});
    Payer(e1, F.C001, 60);
    TxVueDetailAccueil::OuvrirRetards(-1);
    auto* v = Vue<TxVueDetailRetards>(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    // The 60 left on this invoice plus 600 for the fixture's overdue invoice; the instalment
    // already paid is not counted.
    EXPECT_EQ(v->Resume()->Texte(), U("2 factures échues, 660 € TTC à encaisser"));
    EXPECT_EQ(v->Filtre()->Libelle(), U("Toutes les tranches"));
    EXPECT_FALSE(v->Choix()->isVisibleTo(v));
    EXPECT_EQ(v->BoutonAction()->Libelle(), U("Règlement…"));

    QVector<qint64> payees;
    QString droit;
    // Notes the instalments and the right received, and returns false. The lambda refers to local
    // variables, so it must not be called once the test has ended.
    SurReglerEcheances = [&](const QVector<qint64>& e, const QString& d) {
        payees = e;
        droit = d;
        return false;
    };
    // Nothing current, nothing chosen.
    v->Grille()->AllerA(-1);
    // The message is checked only if the grid really accepts having no current row; otherwise the
    // action would apply to that row.
    if (v->Grille()->CleCourante().isEmpty()) {
        v->ClicAction();
        ASSERT_EQ(FBoites.size(), 1);
        EXPECT_TRUE(FBoites[0].contains(U("Choisissez d'abord une facture dans la liste."))) << FBoites[0].toStdString();
        EXPECT_TRUE(payees.isEmpty());
    }
    // The current row: only its instalment still owed.
    int ligne = -1;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Cle(i) == QString::number(fa))
            ligne = i;
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    v->ClicAction();
    // The view turns the invoice of the current row into its unpaid instalments: e1 is left out.
    EXPECT_EQ(payees, QVector<qint64>{e2});
    EXPECT_EQ(droit, U("FINANCIER.REGLEMENTS_CLIENTS"));
}

// SurReglerEcheances is left unset here: the action then says so in a box and does nothing else.
TEST_F(DetailAccueil, ReglementSansSaisieDesReglementsResteABrancher)
{
    TxVueDetailAccueil::OuvrirRetards(-1);
    auto* v = Vue<TxVueDetailRetards>(QStringLiteral("ACCUEIL.RETARDS"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    v->Grille()->AllerA(0);
    v->ClicAction();
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(U("Action « Règlement » à brancher."))) << FBoites[0].toStdString();
}

TEST_F(DetailAccueil, DevisPartsSelonLeurCompteEtFiltreDeuxFois)
{
    TxVueDetailAccueil::OuvrirDevis({}, F.P());
    auto* v = Vue<TxVueDetailDevis>(QStringLiteral("ACCUEIL.DEVIS"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->Filtre()->Libelle(), U("Tous les suivis"));
    // The order of the slices gives meaning to the index clicked next: 1 is ATTENTE.
    EXPECT_EQ(v->CodesParts(), (QStringList{QStringLiteral("ACCEPTE"), QStringLiteral("ATTENTE"), QStringLiteral("REFUSE")}));
    EXPECT_EQ(v->Resume()->Texte(), F.P().Libelle() + U(" : 3 devis, 800 € HT"));
    EXPECT_EQ(Cles(v).size(), 3);
    v->ClicAnneau(1);
    ASSERT_TRUE(Fini(v));
    // In this view a click on a slice sets the drop-down filter itself, and the same slice again
    // returns it to all statuses.
    EXPECT_EQ(v->Filtre()->Valeur(), U("ATTENTE"));
    EXPECT_EQ(Cles(v), QStringList{QStringLiteral("D%1").arg(F.D1)});
    v->ClicAnneau(1);
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->Filtre()->Libelle(), U("Tous les suivis"));
    EXPECT_EQ(Cles(v).size(), 3);
    v->ClicAction();
    // The action opens the list screen of the quotes, not a form, so the request is found in
    // FEcrans.
    EXPECT_EQ(FEcrans, QStringList{QStringLiteral("VENTES.DEVIS")});

    // None refused: two slices only.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = %1").arg(F.D2)); });
    v->Rafraichir();
    ASSERT_TRUE(Fini(v));
    EXPECT_EQ(v->CodesParts(), (QStringList{QStringLiteral("ACCEPTE"), QStringLiteral("ATTENTE")}));
}

} // namespace
