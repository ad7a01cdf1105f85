// The vehicle band of the document editor, its proposals and search, the
// vehicles dialog, on real widgets over a copy of the model; a repair order
// typed, saved and opened again; another workstation saving meanwhile.
#include "data/documents/Sections.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/BoiteVehicules.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <map>

using namespace zov;
using namespace zov::test;

namespace {

// Holds what the vehicle tests share: a second customer, dialogs answered by their title, and
// short builders for vehicles and repair orders. It is mixed in beside the gtest base, so the
// plain fixture and the parameterised one both reuse it. Nothing in it is usable before
// PreparerVehicules has run.
class DossierVehicules : protected DossierEditeur {
protected:
    // Dialogs answered by their title; the others as the editor's tests do.
    std::map<QString, std::function<int(QDialog*)>> FDialogues;
    // Id of the customer MARTIN, read back from the base by PreparerVehicules; 0 until then. Tests
    // use it wherever a vehicle must belong to someone other than FClient.
    int32_t FAutreClient = 0;

    // Preparer goes first: the insert needs its connection, and the modal handler saved below must
    // be the one in place once it has run. The parts particular to vehicles are then added on top.
    void PreparerVehicules(ModeBase mode)
    {
        Preparer(mode);
        InstallerFiltreParcVO();
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        FAutreClient = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"), {}, 0);
        // The previous handler is copied before SurMontrerModal is replaced, and the new one
        // captures that copy by value. Calling SurMontrerModal from inside the new handler instead
        // would make it call itself without end.
        auto general = SurMontrerModal;
        SurMontrerModal = [this, general](QDialog* d) {
            // The map is read when a dialog shows, not when the handler is installed, so a test
            // can change an answer between two steps. find is used rather than the [] operator,
            // which would insert an empty function for an unknown title, and calling that throws.
            const auto i = FDialogues.find(d->windowTitle());
            if (i != FDialogues.end())
                return i->second(d);
            return general(d);
        };
    }
    // Saves a vehicle and returns the id that the tests compare with IdVehicule. With idClient at
    // 0 it has no customer and counts as the garage's own. The default make and model matter:
    // several expected labels, such as "Renault Clio, MARTIN", rest on them.
    int32_t Vehicule(const char* immat, int32_t idClient, int32_t km = 0, double heures = 0, bool actif = true,
                     const char* marque = "Renault", const char* modele = "Clio")
    {
        TxVehicule v = idClient > 0 ? TxVehicules::NouveauPourClient(idClient) : TxVehicules::Nouveau();
        v.Immatriculation = QLatin1String(immat);
        v.IdMarque = TxMarquesVehicule::Trouver(QLatin1String(marque), true);
        // The model is looked up under its make, so IdMarque must be set by the line before.
        v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, QLatin1String(modele), true);
        v.Kilometrage = km;
        v.Heures = heures;
        v.Actif = actif;
        return TxVehicules::Enregistrer(v);
    }
    // Builds a vehicle in memory only, with no record behind it and no IdVehicule set, which the
    // band shows as "de passage". Counters stay at their defaults; a test that needs one sets it
    // afterwards.
    static TxVehiculeDePiece Passage(const char* immat, const char* marque = "", const char* modele = "")
    {
        TxVehiculeDePiece v;
        v.Immatriculation = QLatin1String(immat);
        v.Marque = QLatin1String(marque);
        v.Modele = QLatin1String(modele);
        return v;
    }
    // Opens an unsaved repair order: the piece is left among the pending ones, and the key
    // returned by DeposerPieceEnAttente is the argument that opens the view on it. A client of 0
    // gives an order with no customer. Saved documents are opened with their id instead.
    TxVueFicheDevis* OrdreNeuf(int32_t client)
    {
        TxPieceVente p = client > 0 ? PourClient("ORCLI") : TxPiecesVente::Nouvelle(QStringLiteral("ORCLI"));
        return Ouvrir(QStringLiteral("VENTES.OR.FICHE"), DeposerPieceEnAttente(p));
    }
    // Flattens proposals to "code|label" strings, with "---" for a separator, so one list
    // comparison checks content, order and the separator's place together, and a failure prints
    // readable text.
    static QStringList Libelles(const QVector<TxCodeLibelle>& l)
    {
        QStringList r;
        for (const TxCodeLibelle& e : l)
            r << (EstSeparateur(e) ? QStringLiteral("---") : e.Code + u'|' + e.Libelle);
        return r;
    }
};

class BandeVehicules : public ::testing::Test, protected DossierVehicules {
protected:
    void SetUp() override { PreparerVehicules(ModeBase::Embarque); }
    // The window is released before Finir, so the document's widgets are gone when the shared
    // clean-up starts. VehiculesBoutEnBout keeps the same order.
    void TearDown() override
    {
        FFenetre.reset();
        Finir();
    }
};

// Goes through the band's states in turn: no vehicle, a counter in hours, a passing vehicle with
// neither reading, then several vehicles. Montrer replaces the whole content each time, so the
// states don't add up.
TEST_F(BandeVehicules, SansVehiculeEnHeuresDePassageEtPlusieurs)
{
    TxVueFicheDevis* f = OrdreNeuf(0);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    ASSERT_TRUE(b->Visible());
    EXPECT_EQ(b->LsVehicule->Indication(), QStringLiteral("Aucun véhicule"));
    EXPECT_TRUE(b->LsVehicule->Valeur().isEmpty());
    EXPECT_FALSE(b->NbCompteur->isEnabled());
    EXPECT_EQ(b->NbCompteur->Valeur(), 0.0);
    EXPECT_EQ(b->LnAutres->Texte(), QStringLiteral("Autres véhicules…"));
    EXPECT_TRUE(b->LnTravaux->isHidden());
    EXPECT_TRUE(b->EtAtelier->isHidden());

    // 0 km and 1250.5 h: the counter in hours; typing stores hours only.
    TxVehiculeDePiece h = Passage("AA-100-AA");
    h.Heures = 1250.5;
    b->Montrer({h}, 0, {});
    EXPECT_TRUE(b->EnHeures());
    EXPECT_EQ(b->NbCompteur->Decimales(), 1);
    EXPECT_EQ(b->NbCompteur->Unite(), QStringLiteral("h"));
    EXPECT_DOUBLE_EQ(b->NbCompteur->Valeur(), 1250.5);
    // Here and below, SetValeur followed by a direct call to CompteurChange plays the user's edit
    // of the counter. Lire then shows what the handler stored: 1300.5 goes to Heures and
    // Kilometrage stays 0, since the band was showing hours.
    b->NbCompteur->SetValeur(1300.5);
    b->CompteurChange();
    EXPECT_DOUBLE_EQ(b->Lire()[0].Heures, 1300.5);
    EXPECT_EQ(b->Lire()[0].Kilometrage, 0);
    EXPECT_TRUE(f->Modifiee());

    // With kilometres and hours both at 0, the counter falls back to km; hours are shown above
    // because only Heures had a value.
    b->Montrer({Passage("CL-123-IO", "Renault", "Clio")}, 0, {});
    EXPECT_EQ(b->LsVehicule->Libelle(), QStringLiteral("Renault Clio (de passage)"));
    EXPECT_EQ(b->NbCompteur->Unite(), QStringLiteral("km"));
    EXPECT_TRUE(b->LnTravaux->isHidden());

    b->Montrer({Passage("AA-001-AA"), Passage("AA-002-AA"), Passage("AA-003-AA")}, 0, {});
    // The count in the link takes in the main vehicle too: three given, three announced. The key
    // lookup is tried on the second one, so it must search beyond the vehicle shown in the box,
    // and an empty key gives an empty registration.
    EXPECT_EQ(b->LnAutres->Texte(), QStringLiteral("3 véhicules sur ce document…"));
    EXPECT_EQ(b->ImmatriculationDeCle(Passage("AA-002-AA").Cle()), QStringLiteral("AA-002-AA"));
    EXPECT_TRUE(b->ImmatriculationDeCle(QString()).isEmpty());
}

// A repair order's band, its extension before it: the links and the
// workshop's label that pass the row's end go on to a second line under
// the vehicle, each whole, and the rows below make room for it.
TEST_F(BandeVehicules, LesLiensQuiNeTiennentPasPassentALaLigne)
{
    const int32_t v = Vehicule("AB-111-CD", FClient);
    EcrireSql(QStringLiteral("INSERT INTO TARIFS_PEINTURE (CODE, LIBELLE) VALUES ('OV369-GRIS-TITANE', 'Gris titane')"));
    EcrireSql(QStringLiteral("UPDATE VEHICULES SET ID_TARIF_PEINTURE = (SELECT ID_TARIF_PEINTURE FROM TARIFS_PEINTURE "
                             "WHERE CODE = 'OV369-GRIS-TITANE') WHERE ID_VEHICULE = ?"),
              {v});
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    TxTravailDePiece t;
    t.IdVehicule = v;
    t.Libelle = QStringLiteral("Pneus avant");
    b->Montrer({VehiculeDePiece(v)}, FClient, {t});
    // Pending events are run before any geometry is read, here and after the resize, so that the
    // positions checked are those of the finished layout.
    QCoreApplication::processEvents();
    ASSERT_FALSE(b->LnTravaux->isHidden());
    ASSERT_FALSE(b->EtAtelier->isHidden());
    const QVector<QWidget*> liens{b->LnAutres, b->LnTravaux, b->EtAtelier};
    // Run again at each window size, and the viewport's width is read anew each time. It checks
    // that each item ends at least 20 units before the right edge, that none overlap, that the
    // label is as wide as its text needs, and that the entry date's row starts below it. EXPECT is
    // used throughout, so one bad item doesn't hide the others.
    const auto entiers = [&] {
        const int fin = f->PageGeneral->viewport()->width() - 20;
        for (QWidget* w : liens)
            EXPECT_LE(w->geometry().right(), fin) << w->objectName().toStdString();
        EXPECT_TRUE(SansChevauchement(liens));
        EXPECT_GE(b->EtAtelier->width(), b->EtAtelier->LargeurPour(b->EtAtelier->Texte()));
        EXPECT_GT(f->DtEntree->y(), b->EtAtelier->geometry().bottom());
    };
    entiers();
    // At the opening width the label still shares the first line with the links. At 1000 wide,
    // below, it must have dropped under the vehicle box, so both layouts are covered.
    EXPECT_EQ(b->EtAtelier->y(), b->LnAutres->y());
    f->window()->resize(1000, 760);
    QCoreApplication::processEvents();
    entiers();
    EXPECT_GT(b->EtAtelier->y(), b->LsVehicule->geometry().bottom());
}

// Two vehicles with one planned work each show whose work goes with a removal. The link first
// counts both works; once the first vehicle is removed, "Pneus avant" leaves with v1 while
// "Courroie" stays with v2, which moves up to first place.
TEST_F(BandeVehicules, EntreeVideRetireLePremierEtSesTravaux)
{
    const int32_t v1 = Vehicule("AB-111-CD", FClient), v2 = Vehicule("AB-222-CD", FClient);
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    TxTravailDePiece t1, t2;
    t1.IdVehicule = v1;
    t1.Libelle = QStringLiteral("Pneus avant");
    t2.IdVehicule = v2;
    t2.Libelle = QStringLiteral("Courroie");
    b->Montrer({VehiculeDePiece(v1), VehiculeDePiece(v2)}, FClient, {t1, t2});
    EXPECT_EQ(b->LsVehicule->DonneeCourante(), v1);
    EXPECT_FALSE(b->LnTravaux->isHidden());
    EXPECT_EQ(b->LnTravaux->Texte(), QStringLiteral("Travaux à prévoir (2)…"));
    // 0 is the data of the box's empty entry. ChoisirDonnee makes the choice and
    // VehiculeSelectionne, called by hand, applies it to the band.
    b->LsVehicule->ChoisirDonnee(0);
    b->VehiculeSelectionne();
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].IdVehicule, v2);
    ASSERT_EQ(b->LireTravaux().size(), 1);
    EXPECT_EQ(b->LireTravaux()[0].Libelle, QStringLiteral("Courroie"));
    EXPECT_EQ(f->Piece().Vehicules.size(), 1); // the document follows the band

    // The second vehicle chosen in the box: main, its duplicate gone.
    b->Montrer({VehiculeDePiece(v1), VehiculeDePiece(v2)}, FClient, {});
    ASSERT_TRUE(b->LsVehicule->ChoisirDonnee(v2));
    b->VehiculeSelectionne();
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].IdVehicule, v2);
}

// A vehicle is placed by itself only when the choice is certain. FClient has two vehicles, one of
// them inactive, so the active one is placed; FAutreClient has two active ones, so none is. The
// band and the document's own list must agree in both cases.
TEST_F(BandeVehicules, LeSeulVehiculeActifDuClientEstPose)
{
    const int32_t seul = Vehicule("SE-001-UL", FClient);
    Vehicule("IN-001-AC", FClient, 0, 0, false);
    Vehicule("DE-001-UX", FAutreClient);
    Vehicule("DE-002-UX", FAutreClient);
    struct Cas {
        int32_t Client;
        int32_t Attendu;
    };
    for (const Cas& c : {Cas{FClient, seul}, Cas{FAutreClient, 0}}) {
        TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"),
                                    DeposerPieceEnAttente(TxPiecesVente::NouvellePourClient(c.Client, QStringLiteral("ORCLI"))));
        const QVector<TxVehiculeDePiece> v = f->BandeVehicules()->Lire();
        // The empty list is tested first because v[0] on an empty QVector is out of range; 0
        // stands for "no vehicle placed".
        EXPECT_EQ(v.isEmpty() ? 0 : v[0].IdVehicule, c.Attendu) << c.Client;
        EXPECT_EQ(f->Piece().Vehicules.size(), c.Attendu ? 1 : 0);
    }
}

TEST_F(BandeVehicules, DispositionDeLaBande)
{
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    // The view is laid out at a fixed size because the positions below are exact; changing this
    // size or a row's height means working them out again.
    f->DisposerSur(1200, 760);
    // Band and repair-order row: 60 units above the state lines.
    EXPECT_EQ(f->EtiEtat->y(), 132);
    EXPECT_EQ(f->FeLignes->y(), 172);
    EXPECT_EQ(b->LsVehicule->geometry(), QRect(76, 72, 270, 24));
    EXPECT_EQ(b->NbCompteur->geometry(), QRect(437, 72, 118, 24));
    EXPECT_EQ(b->LnAutres->x(), 570);
    // Disposer takes the top and the available width and returns the height used: 30 while the
    // band shows, 0 once it is hidden, so the rows below can close up. The top of 72 is the one
    // the vehicle box has above, and 72 + 60 gives the 132 of the state lines.
    EXPECT_EQ(b->Disposer(72, 1200), 30);
    b->SetVisible(false);
    EXPECT_EQ(b->Disposer(72, 1200), 0);
    EXPECT_TRUE(b->LnAutres->isHidden());

    // A purchase document carries no vehicle.
    TxVueFicheDevis* a = Ouvrir(QStringLiteral("ACHATS.FACTURES.FICHE"), QStringLiteral("0"));
    EXPECT_FALSE(a->BandeVehicules()->Visible());
}

TEST_F(BandeVehicules, Propositions)
{
    // An opener that does nothing, so no vehicle card can open during this test.
    SurOuvrirFiche = [](const QString&, const QString&, const QString&) {};
    const int32_t exact = Vehicule("AB-123-CD", FAutreClient);
    Vehicule("AB123CDZ", FClient);
    Vehicule("AB-123-CE", FAutreClient, 0, 0, true, "Peugeot", "208");
    Vehicule("GA-001-RA", 0, 0, 0, true, "Iveco", "Daily");
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    struct Cas {
        const char* Texte;
        QStringList Attendu; // %R: the typed text normalised
    };
    // One letter proposes nothing. "ab-123 cd" matches AB-123-CD whole, so the passing and
    // creation entries are left out, and AB-123-CE doesn't match at all. "ab123" is only a
    // beginning: the customer's own vehicle comes first, then the others, then a separator and the
    // two extra entries. "zz999zz" finds nothing, so those two stand alone with no separator.
    const Cas cas[] = {
        {"a", {}},
        // The exact key first, though the customer's own comes first otherwise.
        {"ab-123 cd", {"AB-123-CD|Renault Clio, MARTIN", "AB123CDZ|Renault Clio, LENOIR"}},
        {"ab123", {"AB123CDZ|Renault Clio, LENOIR", "AB-123-CD|Renault Clio, MARTIN", "AB-123-CE|Peugeot 208, MARTIN",
                   "---", "%R|Véhicule de passage, sans fiche", "%R|Créer le véhicule…"}},
        {"zz999zz", {"%R|Véhicule de passage, sans fiche", "%R|Créer le véhicule…"}},
        {"ga-001-ra", {"GA-001-RA|Iveco Daily, véhicule du garage"}},
    };
    for (const Cas& c : cas) {
        QStringList attendu = c.Attendu;
        // The placeholder is filled by the same formatter that the application uses, so the
        // expected rows don't fix the layout of a registration by hand.
        attendu.replaceInStrings(QStringLiteral("%R"), FormaterImmatriculation(QLatin1String(c.Texte)));
        EXPECT_EQ(Libelles(b->Proposer(QLatin1String(c.Texte))), attendu) << c.Texte;
    }
    // Donnee tells the entries apart: the vehicle's id for a vehicle on file, one of two constants
    // for the passing and creation entries. PropositionChoisie decides what to do from this value.
    EXPECT_EQ(b->Proposer(QStringLiteral("ab-123-cd"))[0].Donnee, exact);
    const QVector<TxCodeLibelle> r = b->Proposer(QStringLiteral("zz999zz"));
    EXPECT_EQ(r[0].Donnee, TxBandeVehiculesDocument::PropositionPassage);
    EXPECT_EQ(r[1].Donnee, TxBandeVehiculesDocument::PropositionCreation);

    // Without the create right, no creation entry.
    SessionAvec(false, {});
    EXPECT_EQ(Libelles(b->Proposer(QStringLiteral("zz999zz"))),
              (QStringList{FormaterImmatriculation(QStringLiteral("zz999zz")) + QStringLiteral("|Véhicule de passage, sans fiche")}));
}

TEST_F(BandeVehicules, CessionNeProposeQueLesVehiculesDuGarage)
{
    Vehicule("GA-100-AA", FClient);
    // Makes 32 garage vehicles, GA-100-RA to GA-131-RA, enough to reach the limit on proposals.
    // The temporary byte array behind constData lives until the end of the full expression, so the
    // pointer stays valid during the call.
    for (int i = 0; i < 32; ++i)
        Vehicule(QStringLiteral("GA-%1-RA").arg(100 + i, 3, 10, QLatin1Char('0')).toLatin1().constData(), 0);
    TxVueFicheDevis* f = OrdreNeuf(0);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    b->SetRivuraSeul(true);
    b->Montrer({}, 0, {});
    EXPECT_TRUE(b->LnAutres->isHidden());
    const QVector<TxCodeLibelle> r = b->Proposer(QStringLiteral("ga100"));
    ASSERT_EQ(r.size(), 1); // the customer's GA-100-AA is not the garage's
    EXPECT_EQ(r[0].Code, QStringLiteral("GA-100-RA"));
    const QVector<TxCodeLibelle> g = b->Proposer(QStringLiteral("garage"));
    EXPECT_EQ(g.size(), TxBandeVehiculesDocument::MaxPropositions);
    // A positive Donnee means a real record: in this mode neither a separator nor the passing or
    // creation entry may slip into the list.
    for (const TxCodeLibelle& e : g)
        EXPECT_GT(e.Donnee, 0) << e.Libelle.toStdString();
}

// Choosing a vehicle may fill in the customer but never replaces one. On an order without a
// customer, MARTIN's vehicle brings MARTIN into both the document and the band; on FClient's order
// the same vehicle is taken and FClient remains.
TEST_F(BandeVehicules, VehiculeDUnAutreClientDonneSonClient)
{
    const int32_t v = Vehicule("MA-001-RT", FAutreClient);
    TxVueFicheDevis* f = OrdreNeuf(0);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    b->PropositionChoisie({QStringLiteral("MA-001-RT"), QString(), v, {}});
    EXPECT_EQ(b->Lire()[0].IdVehicule, v);
    EXPECT_EQ(f->LsClient->DonneeCourante(), FAutreClient);
    EXPECT_EQ(b->IdClient(), FAutreClient);

    // A customer already set stays.
    TxVueFicheDevis* g = OrdreNeuf(FClient);
    g->BandeVehicules()->PropositionChoisie({QStringLiteral("MA-001-RT"), QString(), v, {}});
    EXPECT_EQ(g->LsClient->DonneeCourante(), FClient);

    // The passing entry: the normalised registration, nothing else.
    g->BandeVehicules()->PropositionChoisie(
        {QStringLiteral("ZZ-999-ZZ"), QString(), TxBandeVehiculesDocument::PropositionPassage, {}});
    const TxVehiculeDePiece p = g->BandeVehicules()->Lire()[0];
    EXPECT_TRUE(p.DePassage());
    EXPECT_EQ(p.Immatriculation, QStringLiteral("ZZ-999-ZZ"));
    EXPECT_TRUE(p.Marque.isEmpty());
}

TEST_F(BandeVehicules, VehiculeIllisibleLaisseLeDocument)
{
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    b->Montrer({Passage("AA-100-AA")}, FClient, {});
    // Emptied so that the count below covers only the failed choice. The id 987654 belongs to no
    // vehicle made here; the band must warn once and keep the vehicle it already showed.
    FMessages.clear();
    b->PropositionChoisie({QStringLiteral("XX"), QString(), 987654, {}});
    EXPECT_EQ(FMessages.size(), 1); // the warning box
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].Immatriculation, QStringLiteral("AA-100-AA"));
}

// Creation takes two steps. Choosing the entry opens a vehicle card with the customer and plate in
// its argument, and the band keeps the plate it waits for, without dashes (NE001UF). At each
// notice that a card was saved, it looks for that plate: saving NE-002-UF changes nothing, saving
// NE-001-UF places the vehicle and ends the wait.
TEST_F(BandeVehicules, CreationDuVehiculeDepuisLaBande)
{
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& v, const QString& c, const QString& d) { ouvertes << v + u' ' + c + u' ' + d; };
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    b->PropositionChoisie({QStringLiteral("NE-001-UF"), QString(), TxBandeVehiculesDocument::PropositionCreation, {}});
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes[0], QStringLiteral("VEHICULES.FICHIER.FICHE NOUVEAU:CLIENT=%1|IMMAT=NE-001-UF VEHICULES.FICHIER")
                               .arg(FClient));
    // Saved with another registration: the band keeps waiting.
    Vehicule("NE-002-UF", FClient);
    f->FicheEnregistreeVehicules(QStringLiteral("VEHICULES.FICHIER.FICHE"));
    EXPECT_TRUE(b->Lire().isEmpty());
    EXPECT_EQ(b->ImmatAttendue(), QStringLiteral("NE001UF"));
    const int32_t id = Vehicule("NE-001-UF", FClient);
    // The view's name is given in lower case this time: the comparison must ignore case, or the
    // band would go on waiting.
    f->FicheEnregistreeVehicules(QStringLiteral("vehicules.fichier.fiche"));
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].IdVehicule, id);
    EXPECT_TRUE(b->ImmatAttendue().isEmpty());
}

TEST_F(BandeVehicules, RechercheAvecChoixLibre)
{
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    QString filtre;
    // The handler copies the dialog's first text field, which shows that the text typed in the
    // band is carried over as the search filter. Returning mrYes picks the free choice, which
    // becomes a passing vehicle with the formatted plate.
    FDialogues[QStringLiteral("Véhicule du document")] = [&](QDialog* d) {
        filtre = d->findChild<TZov_Champ*>()->Texte();
        return mrYes; // "Véhicule de passage, sans fiche" with the typed text
    };
    b->LsVehicule->Focaliser();
    QTest::keyClicks(b->LsVehicule->Edit(), QStringLiteral("zz 999 zz"));
    b->Rechercher();
    EXPECT_EQ(filtre, QStringLiteral("zz 999 zz"));
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_TRUE(b->Lire()[0].DePassage());
    EXPECT_EQ(b->Lire()[0].Immatriculation, FormaterImmatriculation(QStringLiteral("zz 999 zz")));

    // A read-only document: no search.
    f->PasserEnConsultation();
    // Cleared first because the handler is still installed: if the search opened its dialog, it
    // would fill filtre again.
    filtre.clear();
    b->Rechercher();
    EXPECT_TRUE(filtre.isEmpty());
}

TEST(ArgumentNouveauVehicule, Parties)
{
    // Parts are trimmed and left out when empty, and with none left the whole argument is empty
    // rather than a bare "NOUVEAU:". As | separates parts and = ends a name, both become spaces
    // inside a plate; otherwise "a|b=c" would be read as a further part.
    EXPECT_EQ(ArgumentNouveauVehicule(12, QStringLiteral("  ab-123-cd ")), QStringLiteral("NOUVEAU:CLIENT=12|IMMAT=ab-123-cd"));
    EXPECT_EQ(ArgumentNouveauVehicule(0, QStringLiteral("   ")), QString());
    EXPECT_EQ(ArgumentNouveauVehicule(0, QStringLiteral("a|b=c")), QStringLiteral("NOUVEAU:IMMAT=a b c"));
    EXPECT_EQ(ArgumentNouveauVehicule(7, QString()), QStringLiteral("NOUVEAU:CLIENT=7"));
}

TEST(SqlVehiculesSelon, SeulEntierEcrit)
{
    // The customer's id is the one value written into the SQL text. A negative id is brought to 0,
    // as -5 shows, and true as second argument keeps only active vehicles without a customer.
    const QString s = xSqlVehiculesSelon(42, false);
    EXPECT_TRUE(s.contains(QStringLiteral("CASE WHEN V.ID_CLIENT = 42 THEN 0")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("V.IMMATRICULATION FETCH FIRST 200 ROWS ONLY")));
    EXPECT_TRUE(xSqlVehiculesSelon(0, true).contains(QStringLiteral(" WHERE V.ACTIF AND V.ID_CLIENT IS NULL   AND (")));
    EXPECT_TRUE(xSqlVehiculesSelon(-5, false).contains(QStringLiteral("V.ID_CLIENT = 0 THEN")));
}

// The test above looks at the SQL as text; this one runs it on the base. A search reaches the
// plate with or without dashes (AB-, ab123), a former plate kept in the history (old77), the model
// (clio) and the customer's code (martin).
TEST_F(BandeVehicules, LaRequeteDuChoixTourneSurLaBase)
{
    const int32_t v = Vehicule("AB-123-CD", FClient);
    EcrireSql(QStringLiteral("INSERT INTO VEHICULES_HISTORIQUE (ID_VEHICULE, IMMATRICULATION, JUSQU_AU) VALUES (?, 'OLD-77-XY', CURRENT_DATE)"), {v});
    Vehicule("AB-999-CD", FAutreClient);
    struct Cas {
        const char* Texte;
        int Nombre;
    };
    for (const Cas& c : {Cas{"ab123", 1}, Cas{"AB-", 2}, Cas{"old77", 1}, Cas{"clio", 2}, Cas{"martin", 1}, Cas{"zzz", 0}}) {
        const QVector<TxLigneChoix> l = xLignesChoix(xSqlVehiculesSelon(FAutreClient, false), {}, QLatin1String(c.Texte));
        EXPECT_EQ(l.size(), c.Nombre) << c.Texte;
        if (QLatin1String(c.Texte) == QLatin1String("AB-")) {
            // By registration alone AB-123-CD would come first; AB-999-CD precedes it because the
            // query was built for FAutreClient, its owner.
            EXPECT_EQ(l[0].Code, QStringLiteral("AB-999-CD")); // the customer's own first
        }
    }
}

// ----- The vehicles dialog ------------------------------------------------------------------

TEST_F(BandeVehicules, DialogueDejaSurLeDocumentEtPassage)
{
    const int32_t v = Vehicule("AB-123-CD", FClient, 12000);
    TxBoiteVehicules boite({VehiculeDePiece(v)}, FClient, DateHeure::Aujourdhui());
    boite.Creer();
    // A formatted number may hold a no-break space or a narrow one as its thousands separator, so
    // both are turned into plain spaces before comparing.
    EXPECT_EQ(boite.Cellule(0, 3).replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' '), QStringLiteral("12 000 km"));
    FDialogues[QStringLiteral("Véhicule du document")] = [](QDialog*) { return mrOk; }; // the first row: the customer's
    boite.Ajouter();
    EXPECT_TRUE(Vu(QStringLiteral("Ce véhicule est déjà sur le document."))) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(boite.Vehicules.size(), 1);

    FDialogues[QStringLiteral("Véhicule de passage")] = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("ChImmatriculation"))->SetTexte(QStringLiteral("ab 123 cd"));
        return mrOk;
    };
    // The passing vehicle bears the same plate as the one on file and is still accepted: the
    // refusal above concerns choosing the same record twice. The new row becomes the current one.
    boite.Passage();
    ASSERT_EQ(boite.Vehicules.size(), 2);
    EXPECT_EQ(boite.Vehicules[1].Immatriculation, FormaterImmatriculation(QStringLiteral("ab 123 cd")));
    EXPECT_EQ(boite.Ligne, 1);
    EXPECT_EQ(boite.Cellule(1, 6), QStringLiteral("De passage"));
    EXPECT_TRUE(boite.Cellule(1, 4).isEmpty());
    EXPECT_TRUE(boite.Cellule(1, 5).isEmpty());
    EXPECT_TRUE(boite.BtRetirer->isEnabled());
    // The first removal takes the passing row and the second the last vehicle. With the list
    // empty, Ligne must be -1 and the reading button disabled, as there is no row left to act on.
    boite.Retirer();
    boite.Retirer();
    EXPECT_EQ(boite.Ligne, -1);
    EXPECT_FALSE(boite.BtReleve->isEnabled());
}

// Renamings are merged by vehicle. AA-111-AA becomes BB-222-BB, then CC-333-CC, and a single entry
// from the first key to the last remains; the step in between was never on the document, so
// nothing there could match it.
TEST_F(BandeVehicules, DeuxChangementsDImmatriculationUnRenommage)
{
    TxBoiteVehicules boite({Passage("AA-111-AA")}, 0, DateHeure::Aujourdhui());
    boite.Creer();
    boite.Ligne = 0;
    QStringList immats{QStringLiteral("BB-222-BB"), QStringLiteral("CC-333-CC")};
    FDialogues[QStringLiteral("Véhicule de passage")] = [&](QDialog* d) {
        // takeFirst gives a different plate at each opening: BB-222-BB the first time, CC-333-CC
        // the second. A third opening would call it on an empty list, which Qt forbids.
        d->findChild<TZov_Champ*>(QStringLiteral("ChImmatriculation"))->SetTexte(immats.takeFirst());
        return mrOk;
    };
    boite.Releve();
    boite.Releve();
    ASSERT_EQ(boite.Renommages.size(), 1);
    EXPECT_EQ(boite.Renommages[0].Avant, Passage("AA-111-AA").Cle());
    EXPECT_EQ(boite.Renommages[0].Apres, Passage("CC-333-CC").Cle());

    // A reading of a vehicle on file: no renaming.
    const int32_t v = Vehicule("FI-001-CH", FClient);
    TxBoiteVehicules autre({VehiculeDePiece(v)}, FClient, DateHeure::Aujourdhui());
    autre.Creer();
    autre.Ligne = 0;
    FDialogues[QStringLiteral("Relevé du véhicule ") + VehiculeDePiece(v).Designation()] = [](QDialog* d) {
        EXPECT_TRUE(d->findChild<TZov_Champ*>(QStringLiteral("ChImmatriculation"))->LectureSeule());
        d->findChild<TZov_Nombre*>(QStringLiteral("NbKilometrage"))->SetValeur(51000);
        return mrOk;
    };
    autre.Releve();
    EXPECT_TRUE(autre.Renommages.isEmpty());
    EXPECT_EQ(autre.Vehicules[0].Kilometrage, 51000);
}

TEST_F(BandeVehicules, SansImmatriculationNiVinRefuse)
{
    QStringList messages;
    // This handler is called twice. The first time it types only a make and accepts; the entry is
    // refused and the dialog comes back with the plate field in error, where the handler notes the
    // message and cancels. Accepting each time would go round without end.
    FDialogues[QStringLiteral("Véhicule de passage")] = [&](QDialog* d) {
        auto* immat = d->findChild<TZov_Champ*>(QStringLiteral("ChImmatriculation"));
        if (immat->EnErreur()) {
            messages << immat->Message();
            return mrCancel;
        }
        d->findChild<TZov_Champ*>(QStringLiteral("ChMarque"))->SetTexte(QStringLiteral("Renault"));
        return mrOk;
    };
    TxVehiculeDePiece v;
    EXPECT_FALSE(xSaisirVehiculeDePiece(v, QStringLiteral("Véhicule de passage")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Indiquez l'immatriculation, ou à défaut le VIN")});
    // The make typed in the dialog must not reach v: the caller's vehicle is left as it was when
    // the entry is cancelled.
    EXPECT_TRUE(v.Marque.isEmpty());
}

TEST_F(BandeVehicules, DialogueValideRenommeEtRevientDansLaBande)
{
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    QStringList renommees;
    b->OnCleRenommee = [&](const QString& a, const QString& c) { renommees << a + u'>' + c; };
    b->Montrer({Passage("AA-111-AA")}, FClient, {});
    // Two dialogs are nested here: double-clicking the only row of the list opens the passing
    // vehicle's dialog, which the next handler answers with the new plate before this one returns
    // mrOk.
    FDialogues[QStringLiteral("Véhicules du document")] = [](QDialog* d) {
        auto* tab = d->findChild<TZov_Tableau*>(QStringLiteral("TabVehicules"));
        EXPECT_EQ(tab->NbLignes(), 1);
        tab->AllerA(0, 0, false);
        tab->OnDoubleClic(tab);
        return mrOk;
    };
    FDialogues[QStringLiteral("Véhicule de passage")] = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("ChImmatriculation"))->SetTexte(QStringLiteral("bb-222-bb"));
        return mrOk;
    };
    // The changes made so far are forgotten, so that Modifiee being true afterwards can only come
    // from the dialog.
    f->OublierModifications();
    b->OuvrirVehicules();
    // A passing vehicle's key is P followed by the plate in capitals without dashes; the renaming
    // is announced with the old and the new key, once the dialog is accepted.
    EXPECT_EQ(renommees, QStringList{QStringLiteral("PAA111AA>PBB222BB")});
    EXPECT_EQ(b->LsVehicule->Valeur(), QStringLiteral("BB-222-BB"));
    EXPECT_TRUE(f->Modifiee());

    // Cancelled: nothing changes.
    FDialogues[QStringLiteral("Véhicules du document")] = [](QDialog*) { return mrCancel; };
    b->OuvrirVehicules();
    EXPECT_EQ(b->Lire()[0].Immatriculation, QStringLiteral("BB-222-BB"));
}

// ----- End to end --------------------------------------------------------------------------

class VehiculesBoutEnBout : public ::testing::TestWithParam<ModeBase>, protected DossierVehicules {
protected:
    void SetUp() override
    {
        // In server mode the test is skipped when no server answers, and PreparerVehicules is then
        // not run.
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        PreparerVehicules(GetParam());
    }
    void TearDown() override
    {
        FFenetre.reset();
        // gtest still calls TearDown after a skip in SetUp, so FBase may be null and there is then
        // nothing for Finir to close.
        if (FBase)
            Finir();
    }
};

TEST_P(VehiculesBoutEnBout, OrdreDeReparationTapeEnregistreRouvert)
{
    const int32_t v = Vehicule("AB-123-CD", FClient, 48000);
    Vehicule("AB-123-CE", FClient);
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    ASSERT_TRUE(b->Lire().isEmpty()); // two vehicles: none placed
    b->LsVehicule->Focaliser();
    // The whole plate, typed without its dashes, names its vehicle among
    // the two that begin alike.
    QTest::keyClicks(b->LsVehicule->Edit(), QStringLiteral("ab123cd"));
    ASSERT_FALSE(b->LsVehicule->Propositions().isEmpty());
    QTest::keyClick(b->LsVehicule->Edit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].IdVehicule, v);
    EXPECT_EQ(b->LsVehicule->Valeur(), QStringLiteral("AB-123-CD"));
    // Once a vehicle is chosen the focus goes on to the counter. It may rest on the control or on
    // a widget inside it, so both are accepted; the events run just before let the move take
    // place.
    EXPECT_TRUE(b->NbCompteur->AFocus() || b->NbCompteur->isAncestorOf(QApplication::focusWidget()));
    b->NbCompteur->SetValeur(51000);
    b->CompteurChange();
    f->DtEntree->SetValeur(DateHeure::Depuis(2025, 3, 12));
    f->ChEntreeHeure->SetTexte(QStringLiteral("8h30"));
    f->LsEtatAtelier->ChoisirCode(QStringLiteral("EN_COURS"));
    // The first vehicle opens its titled section: the article goes below it.
    QString titre;
    // Row 0 is the vehicle's title, so the article goes on row 1 and belongs to AB-123-CD through
    // the title above it.
    ASSERT_TRUE(f->TitreVehiculeDeLigne(0, titre));
    ASSERT_TRUE(f->SaisirCellule(1, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, 6, QStringLiteral("1")));
    EXPECT_EQ(f->VehiculeDeLigne(1), QStringLiteral("AB-123-CD"));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(u'/').toStdString();
    const qint64 id = f->Piece().Id;
    ASSERT_GT(id, 0);

    // A second view opened by id reads what was really saved. The hour typed as "8h30" comes back
    // as "08:30", and the reading of 51000 has also replaced the 48000 of the vehicle's own
    // record.
    TxVueFicheDevis* g = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString::number(id));
    ASSERT_EQ(g->BandeVehicules()->Lire().size(), 1);
    EXPECT_EQ(g->BandeVehicules()->Lire()[0].IdVehicule, v);
    EXPECT_EQ(g->BandeVehicules()->NbCompteur->Valeur(), 51000.0);
    EXPECT_EQ(g->BandeVehicules()->LsVehicule->Valeur(), QStringLiteral("AB-123-CD"));
    EXPECT_EQ(g->ChEntreeHeure->Texte(), QStringLiteral("08:30"));
    EXPECT_EQ(g->DtEntree->Valeur(), DateHeure::Depuis(2025, 3, 12));
    EXPECT_EQ(g->LsEtatAtelier->Valeur(), QStringLiteral("EN_COURS"));
    EXPECT_EQ(TxVehicules::Lire(v).Kilometrage, 51000);
}

TEST_P(VehiculesBoutEnBout, AutrePosteEnregistreEntreTemps)
{
    const int32_t v = Vehicule("AB-123-CD", FClient, 48000);
    TxPieceVente p = PourClient("ORCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    p.Vehicules = {VehiculeDePiece(v)};
    const qint64 id = Brouillon(p);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString::number(id));
    TxBandeVehiculesDocument* b = f->BandeVehicules();
    ASSERT_EQ(b->Lire().size(), 1);
    b->NbCompteur->SetValeur(52000);
    b->CompteurChange();
    auto autre = AutrePoste();
    // The same document is changed through a second connection after the view has read it, which
    // makes the view's copy out of date.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Autre poste' WHERE ID_PIECE = ?"), {id});
    });
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié par un autre poste depuis son ouverture.")))
        << FMessages.join(u'/').toStdString();
    // A refused save loses nothing and writes nothing: the band still shows the vehicle and the
    // 52000 typed, while the vehicle's record stays at 48000.
    ASSERT_EQ(b->Lire().size(), 1);
    EXPECT_EQ(b->Lire()[0].IdVehicule, v);
    EXPECT_EQ(b->NbCompteur->Valeur(), 52000.0);
    EXPECT_EQ(TxVehicules::Lire(v).Kilometrage, 48000);
    autre->Fermer();
}

ZOV_INSTANCIER_MODES(VehiculesBoutEnBout);

} // namespace

namespace zov::test {

// A package article made for another make asks before the save; Non saves nothing.
TEST_F(BandeVehicules, ForfaitDUneAutreMarqueDemandeAvantDEnregistrer)
{
    Vehicule("AB-123-CD", FClient, 48000);
    const int32_t art = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'ART1'"), {}, 0);
    ASSERT_GT(art, 0);
    // Works whether or not the article already has a technical row: MATCHING updates the one with
    // this ID_ARTICLE, or inserts it. The make Peugeot conflicts with the Renault that Vehicule
    // gives by default.
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_TECHNIQUE (ID_ARTICLE, FORFAIT_MARQUES) VALUES (%1, 'Peugeot') "
                             "MATCHING (ID_ARTICLE)")
                  .arg(art));
    TxVueFicheDevis* f = OrdreNeuf(FClient);
    ASSERT_EQ(f->BandeVehicules()->Lire().size(), 1); // the customer's only vehicle
    ASSERT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("1")));
    FMessages.clear();
    // The first save is answered Non and must leave the document without a record. The second, on
    // the same view with nothing typed again, is answered Oui and goes through, so the refusal has
    // not spoiled the entry.
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Le forfait ART1 est fait pour Peugeot ; le véhicule du document : Renault Clio.")))
        << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(Vu(QStringLiteral("Enregistrer quand même ?")));
    EXPECT_FALSE(f->Piece().Existant);
    FReponses = {QStringLiteral("Oui")};
    EXPECT_TRUE(f->Enregistrer()) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(f->Piece().Existant);
}

} // namespace zov::test
