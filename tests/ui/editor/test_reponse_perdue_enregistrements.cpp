// Every save that numbers or moves something, on its real window, against
// the test server through a relay that drops the answer once the commit has
// reached the server: the box says it may have landed (never « réessayez »),
// the window keeps what was typed, frozen; the save is pressed again once the
// server answers. One row in all, the stock moved once, and the window says
// « … a été enregistré avant la coupure du serveur », by its number. A
// table: kind × its window.
#include "core/EnregistrementIncertain.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/Stocks.h"
#include "data/lists/LectureFond.h"
#include "data/payments/Remises.h"
#include "data/vehicles/VO.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/editor/SortiesDeTest.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/lists/Fichier.h"

#include <QCoreApplication>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// « … a été enregistrée avant la coupure du serveur ».
const QString Abouti = QStringLiteral(" a été enregistr");

// Declared ahead because the functions of TxGenreEssai take the fixture by reference, and the
// table that fills them comes after the class.
class ReponsePerdueEnregistrementsServeur;

// One kind: its data and its window opened (Ouvrir), its save pressed
// (Presser: a form's button, a dialog's), the rows it makes (Compter), the
// stock it moves (Stock, none: 0), whether the window shows its typing
// frozen (Fige) and what it said at the return (Dit).
struct TxGenreEssai {
    // Traces failures and also gives the test its name once accents, spaces and signs are removed,
    // so two kinds must still differ after that.
    const char* Nom;
    std::function<void(ReponsePerdueEnregistrementsServeur&)> Ouvrir;
    // Run once with the link set to be cut, then a second time by the test for windows it presses
    // itself. For a dialog run by its loop one call covers both presses.
    std::function<void(ReponsePerdueEnregistrementsServeur&)> Presser;
    std::function<int()> Compter;
    // When null, the stock checks are skipped. The value is compared before and after the save, so
    // it may be a quantity on hand or a reserved one.
    std::function<double(ReponsePerdueEnregistrementsServeur&)> Stock;
    // Null for the dialogs run by their loop: they are closed when Presser returns, so ParLaBoucle
    // checks the freeze while they are shown.
    std::function<bool(ReponsePerdueEnregistrementsServeur&)> Fige;
    std::function<QString(ReponsePerdueEnregistrementsServeur&)> Dit;
    // What names the saved row (its number, the vehicle's registration),
    // which the return's sentence says.
    const char* NomEnregistre = nullptr;
};

// The parameter is an index into Genres. The members inherited from DossierEditeur are made public
// because the lambdas of the table stand outside the class.
class ReponsePerdueEnregistrementsServeur : public ::testing::TestWithParam<int>, public DossierEditeur {
public:
    using DossierEditeur::FClient;
    using DossierEditeur::FFournisseur;
    using DossierEditeur::FMessages;
    using DossierEditeur::FReponses;
    // Stays null when the test is skipped, which TearDown uses to know there is nothing to undo.
    std::unique_ptr<TxRelaisServeur> FRelais;
    // A QPointer falls back to null if the form is destroyed, so Bandeau and FicheFigee can test
    // it at any moment.
    QPointer<TxVueFiche> FFiche;
    std::unique_ptr<TxFenetreDialogue> FDialogue;
    // Filled along with FDialogue by the function that creates the dialog, and never deleted here.
    // It must not be used once FDialogue is reset.
    TxDialogueRemise* FRemise = nullptr;
    TxDialoguePointage* FPointage = nullptr;
    int32_t FStocke = 0;  // an article followed in stock, 20 in the central depot
    int32_t FDepot = 0;
    int32_t FBanque = 0;
    // Still 0 after Presser when no loop was involved, which tells the test that it has to press a
    // second time itself.
    int FAppels = 0;      // the shows of a dialog run by its loop

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        // The relay comes before Preparer, and a relay that is not ready ends SetUp there.
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        Preparer(ModeBase::Serveur);
        LectureFondActive = false;
        // A fixed work area keeps the window sizes independent of the machine's screen. TearDown
        // gives it back with an empty rectangle.
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // The form has to remain after its save, because the test then reads its strip and presses
        // it again.
        TxPreferences::Ecrire(QStringLiteral("STOCK.APRES_VALIDATION"), QStringLiteral("RESTER"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("NON"));
        FDepot = TxDepots::Principal();
        // These 20 units are the base that the stock functions of the table subtract.
        FStocke = HuileEnStock(FDepot, 20, DateHeure::Maintenant());
        FBanque = BanqueDuGarage();
    }
    void TearDown() override
    {
        // Cleared before the early return, since a hook left in place would run at the commit of a
        // later test.
        SurAvantValidation = nullptr;
        // TearDown runs even when SetUp has skipped, and then no base or window was prepared.
        if (!FRelais)
            return;
        // The cleanup below needs a working link, so the reconnection gets up to 30 seconds. The
        // result is not checked: the cleanup goes on either way.
        Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
        // Windows go first, then the hooks and the base in Finir, and the relay last, so the link
        // is still carried while the rest is closed.
        FDialogue.reset();
        FFenetre.reset();
        SurChoisirArticle = nullptr;
        SurDemanderFichierExport = nullptr;
        ForcerZoneDeTravail(QRect());
        Finir();
        FRelais.reset();
    }

    // A form in a window of its own, opened on a record key.
    template <class T> T* Fiche(const QString& cle, const QString& enreg)
    {
        auto* f = new T;
        f->SetCle(cle);
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 800);
        FFenetre->Montrer(f);
        // The form has its key and its window before it opens the record. The record key is an id,
        // an empty string, or a form such as TYPE:ENTSTK that says what to create.
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        // Kept under the base type; the kinds that need a method of their own form cast it back to
        // the class they opened.
        FFiche = f;
        return f;
    }
    static double Physique(int32_t article, int32_t depot)
    {
        // An article without a stock row sums to 0 through COALESCE, so the fallback of -1 cannot
        // be mistaken for an empty depot.
        return Connexion().ScalaireReel(
            QStringLiteral("SELECT COALESCE(SUM(STOCK_PHYSIQUE), 0) FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"),
            {article, depot}, -1);
    }
    QString Bandeau() const
    {
        TxBandeauConnexion* b = FFiche ? FFiche->BandeauConnexion() : nullptr;
        // isHidden looks at the strip's own state, whereas isVisible would also depend on the
        // windows around it. No form, no strip and a hidden strip all give an empty text.
        return b && !b->isHidden() ? b->Texte() : QString();
    }
    // What the boxes and the form's strip said.
    QString Tout() const { return (FMessages + QStringList{Bandeau()}).join(QStringLiteral(" / ")); }
    bool FicheFigee() const
    {
        // Looks at the first table of the form and answers false without one. The kinds with no
        // table to look at check their date field instead.
        const auto* t = FFiche ? FFiche->findChild<TZov_Tableau*>() : nullptr;
        return t && t->LectureSeule();
    }
    // A dialog run by its loop: pressed the first time; shown again after
    // the box, pressed again once the server answers.
    void ParLaBoucle(const QString& titre, const std::function<void(QDialog*)>& cocher)
    {
        // Captured by value because the handler runs after this method has returned. Dialogs with
        // another title get mrNone.
        FSurDialogue = [this, titre, cocher](QDialog* d) {
            if (d->windowTitle() != titre)
                return int(mrNone);
            // The first showing ticks what is needed and accepts, which starts the save whose
            // answer is lost.
            if (++FAppels == 1) {
                if (cocher)
                    cocher(d);
                return int(mrOk);
            }
            // What was typed, frozen.
            if (auto* t = d->findChild<TZov_Tableau*>())
                EXPECT_TRUE(t->LectureSeule()) << titre.toStdString();
            // Waits for the link, then lets the pending events run so that the dialog learns of
            // the return before it is accepted again.
            EXPECT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
            QCoreApplication::processEvents();
            // Showings 1 to 3 accept and the fourth cancels, so a save that never succeeds ends in
            // a failed check and not in an endless loop.
            return FAppels < 4 ? int(mrOk) : int(mrCancel);
        };
    }
    // A numbered invoice of one line on those terms.
    qint64 Facture(int32_t tiers, const char* type, const char* mode)
    {
        // Only a type that starts with FAC and ends with FOU takes the supplier's path: FACFOU
        // does, FACCLI goes to the client's.
        TxPieceVente p = QLatin1String(type).startsWith(QLatin1String("FAC")) && QLatin1String(type).endsWith(QLatin1String("FOU"))
                             ? TxPiecesVente::NouvellePourFournisseur(tiers, QLatin1String(type))
                             : TxPiecesVente::NouvellePourClient(tiers, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage");
        p.ReferenceFournisseur = QStringLiteral("F-77");
        p.ModeReglement = QLatin1String(mode);
        p.Lignes = {Ligne("A", 1, "100")};
        return TxPiecesVente::EnregistrerValide(p);
    }
    static int32_t Client(const char* code)
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {QString::fromLatin1(code)});
        // The id is read back by code, so each code may be used once in a test.
        const int32_t id = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
               {id, QStringLiteral("Garage ") + QString::fromLatin1(code)});
        return id;
    }
};

// The test tells two kinds by their position, 0 for the stock document and 3 for the inventory
// validation. A new kind goes at the end, or those two numbers must follow.
const TxGenreEssai Genres[] = {
    {"document de stock",
     [](ReponsePerdueEnregistrementsServeur& t) {
         auto* f = t.Fiche<TxVueFichePieceStock>(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"));
         QString m;
         // An ASSERT inside a lambda leaves only that lambda. The test looks at HasFatalFailure
         // after Ouvrir to stop there.
         ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
         // The entry of 5 is what the test later expects as the exact stock move.
         ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("5"), m)) << m.toStdString();
     },
     [](ReponsePerdueEnregistrementsServeur& t) { t.FFiche->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Physique(t.FStocke, t.FDepot) - 20; },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FicheFigee(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Bandeau(); },
     "SELECT FIRST 1 NUMERO FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'"},
    {"ordre de fabrication",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The stocked article becomes the component of the kit, so the order's need can be read
         // on FStocke.
         KitAFabriquer(t.FStocke);
         auto* f = t.Fiche<TxVueFicheFabrication>(QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QStringLiteral("ORDFAB"));
         f->AjouterNomenclature();
         ASSERT_EQ(f->Piece().Lignes.size(), 1);
     },
     [](ReponsePerdueEnregistrementsServeur& t) { t.FFiche->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ORDFAB'")); },
     // The order's needs: its component's reserved quantity.
     [](ReponsePerdueEnregistrementsServeur& t) {
         // Summed over all depots, unlike Physique: saving the order reserves the component, and
         // the quantity on hand is not what is watched.
         return Connexion().ScalaireReel(QStringLiteral("SELECT COALESCE(SUM(RELIQUAT_CLIENT), 0) FROM STOCK WHERE ID_ARTICLE = ?"),
                                           {t.FStocke}, -1);
     },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FicheFigee(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Bandeau(); },
     "SELECT FIRST 1 NUMERO FROM PIECES_STOCK WHERE TYPE_PIECE = 'ORDFAB'"},
    {"inventaire",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // An empty record key opens a new inventory, which has no counted line yet; its freeze is
         // read on the date field.
         t.Fiche<TxVueFicheInventaire>(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString());
     },
     [](ReponsePerdueEnregistrementsServeur& t) { t.FFiche->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")); }, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FFiche->findChild<TZov_Date*>()->LectureSeule(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Bandeau(); },
     "SELECT FIRST 1 NUMERO FROM INVENTAIRES"},
    {"validation d'inventaire",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The inventory is saved and counted before the link is cut, so its row exists already.
         // That is why the count below keeps only those in state VALIDE.
         const int64_t id = InventaireCompte(t.FDepot, t.FStocke);
         t.Fiche<TxVueFicheInventaire>(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString::number(id));
     },
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The answer to the confirmation is set at each press, so the second press finds one too.
         t.FReponses = {QStringLiteral("Oui")};
         static_cast<TxVueFicheInventaire*>(t.FFiche.data())->ValiderInventaire();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES WHERE ETAT = 'VALIDE'")); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Physique(t.FStocke, t.FDepot) - 20; },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FicheFigee(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Bandeau(); },
     "SELECT FIRST 1 NUMERO FROM INVENTAIRES"},
    {"remise de chèques",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The cheque must be in the base before the dialog is created, since the dialog receives
         // the list of cheques read at that moment.
         Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                               "REFERENCE) VALUES ('RC-000001', 'ENCAISSEMENT', ?, CURRENT_DATE, 100, '20', '0001')"),
                {t.FClient});
         t.FDialogue.reset(CreerDialogueRemise(TxRemises::ChequesARemettre(), t.FRemise));
     },
     [](ReponsePerdueEnregistrementsServeur& t) { t.FRemise->Remettre(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE")); }, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FRemise->FTab->LectureSeule(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FMessages.join(QStringLiteral(" / ")); },
     "SELECT FIRST 1 NUMERO FROM REMISES_BANQUE"},
    {"facture reçue pointée",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The received invoice is saved first, then read again by its id for the dialog.
         const TxFactureRecue f = FactureRecueEnregistree(t.FFournisseur);
         t.FDialogue.reset(CreerDialoguePointage(TxFacturesRecues::Lire(f.Id), t.FPointage));
         t.FPointage->AjouterTexte();
         // The lines must match the received invoice before Creer is pressed; otherwise the save
         // under test might not start.
         ASSERT_TRUE(t.FPointage->SansEcart()) << t.FPointage->Resume().toStdString();
     },
     [](ReponsePerdueEnregistrementsServeur& t) { t.FPointage->Creer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU'")); }, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FPointage->FTab->LectureSeule(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FMessages.join(QStringLiteral(" / ")); },
     "SELECT FIRST 1 NUMERO FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU'"},
    {"sortie du parc VO/VN",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The counter is set before the vehicle enters the park, because the entry is what gives
         // it the police number checked below.
         CompteurPolice(QString(), 5, 6);
         const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
         ASSERT_FALSE(TxParcVO::Lire(id).NumeroPolice.isEmpty());
         t.Fiche<TxVueFicheVO>(QStringLiteral("VOVN.PARC.FICHE"), QString::number(id));
     },
     [](ReponsePerdueEnregistrementsServeur& t) {
         t.FReponses = {QStringLiteral("Oui")};
         static_cast<TxVueFicheVO*>(t.FFiche.data())->SortirDuParc();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE STATUT = 'SORTI'")); }, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FFiche->findChild<TZov_Date*>()->LectureSeule(); },
     [](ReponsePerdueEnregistrementsServeur& t) { return t.Tout(); },
     "SELECT FIRST 1 V.IMMATRICULATION FROM VOVN_VEHICULES P JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE"},
    {"entrée au parc VO/VN",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The vehicle is known to the garage but not yet in the park, which makes it a choice the
         // dialog can offer.
         TxVehicule v = TxVehicules::Nouveau();
         v.Immatriculation = QStringLiteral("GA-777-GA");
         TxVehicules::Enregistrer(v);
         // The title goes through Traduire, as ParLaBoucle compares it with the title the window
         // really shows.
         t.ParLaBoucle(Traduire("Ajouter un véhicule du garage au parc VO/VN"), [](QDialog* d) {
             auto* tab = d->findChild<TZov_Tableau*>();
             QString m;
             // Calls the table's own write handler to tick the first row, as typing in the cell
             // would. The table is tested first, so a dialog without one fails here and does not
             // crash.
             ASSERT_TRUE(tab && tab->OnEcrireCellule(tab, 0, 0, QStringLiteral("1"), m)) << m.toStdString();
         });
     },
     [](ReponsePerdueEnregistrementsServeur&) { xBasculerDansLeParc(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES")); }, nullptr, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FMessages.join(QStringLiteral(" / ")); },
     "SELECT FIRST 1 V.IMMATRICULATION FROM VOVN_VEHICULES P JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE"},
    {"lot de prélèvements",
     [](ReponsePerdueEnregistrementsServeur& t) {
         // The order counts: the bank's settings, the client with its account and mandate, then
         // the invoice to collect, all in the base before the batch dialog looks for them.
         PreparerSepa(t.FBanque);
         const int32_t c = ReponsePerdueEnregistrementsServeur::Client("DURAND");
         Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, MANDAT_SEPA, DATE_MANDAT) VALUES (?, "
                               "'FR7630006000011234567890189', 'SOGEFRPP', 'RUM-A-01', '2025-01-10')"),
                {c});
         t.Facture(c, "FACCLI", "PRLV");
         // No row has to be ticked here, so the first showing is accepted as it opens.
         t.ParLaBoucle(Traduire("Nouveau lot de prélèvements"), nullptr);
     },
     [](ReponsePerdueEnregistrementsServeur&) { xNouveauLotPrelevements(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM LOTS_PRELEVEMENT")); }, nullptr, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FMessages.join(QStringLiteral(" / ")); },
     "SELECT FIRST 1 NUMERO FROM LOTS_PRELEVEMENT"},
    {"lot de virements",
     [](ReponsePerdueEnregistrementsServeur& t) {
         PreparerSepa(t.FBanque);
         // Client writes a billing address for the party it creates, but this supplier comes from
         // the fixture and gets one here.
         Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Pièces Auto', TRUE)"),
                {t.FFournisseur});
         Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC) VALUES (?, 'DE89370400440532013000', 'COBADEFFXXX')"),
                {t.FFournisseur});
         // FACFOU takes the supplier's path in Facture, and VIR marks the invoice as payable by
         // transfer.
         t.Facture(t.FFournisseur, "FACFOU", "VIR");
         t.ParLaBoucle(Traduire("Nouveau lot de virements"), nullptr);
     },
     [](ReponsePerdueEnregistrementsServeur&) { xNouveauLotVirements(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM LOTS_VIREMENT")); }, nullptr, nullptr,
     [](ReponsePerdueEnregistrementsServeur& t) { return t.FMessages.join(QStringLiteral(" / ")); },
     "SELECT FIRST 1 NUMERO FROM LOTS_VIREMENT"},
};

TEST_P(ReponsePerdueEnregistrementsServeur, UneSeuleFoisEtDitAuRetour)
{
    const TxGenreEssai& g = Genres[GetParam()];
    SCOPED_TRACE(g.Nom);
    g.Ouvrir(*this);
    if (HasFatalFailure())
        return;
    // Taken after Ouvrir, which may itself save records, so the later comparison counts only what
    // the press added.
    const int avant = g.Compter();
    const double stockAvant = g.Stock ? g.Stock(*this) : 0;
    // Drops whatever was said while the window was prepared, so the boxes checked below come from
    // the save.
    FMessages.clear();
    // Armed only now: the commits made by Ouvrir would otherwise meet the cut in place of the save
    // under test.
    CouperALaValidation(*FRelais, true);
    g.Presser(*this);
    // After the window's own question, when it asks one.
    EXPECT_TRUE(FMessages.contains(TexteValidationIncertaine(true))) << Tout().toStdString();
    // Bytes dropped by the relay prove that the server had answered, which sets this apart from a
    // commit that never left.
    EXPECT_GT((*FRelais)->OctetsPerdus(), 0) << "the server answered the commit; the program never heard it";
    if (g.Fige)
        EXPECT_TRUE(g.Fige(*this)) << "what is typed stays, frozen";
    // The server answers again; the window is told, and pressed again.
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    // The sentence arrives through events after the reconnection, so it is awaited and not read
    // once. Abouti stops before the ending, which lets it match both "enregistré" and
    // "enregistrée".
    EXPECT_TRUE(Attendre([&] { return g.Dit(*this).contains(Abouti); }, 30000, 20)) << Tout().toStdString();
    // The return names what was saved by its number.
    const QString nom = Connexion().ScalaireChaine(QString::fromLatin1(g.NomEnregistre), {}, QString()).trimmed();
    // Every string contains the empty one, so the check on the name proves something only if the
    // name is not empty.
    EXPECT_FALSE(nom.isEmpty());
    EXPECT_TRUE(g.Dit(*this).contains(QStringLiteral("Connexion rétablie : ")) && g.Dit(*this).contains(nom))
        << g.Dit(*this).toStdString() << " / " << nom.toStdString();
    // A dialog run by its loop was already accepted again inside Presser, and FAppels is then
    // above 0. The other windows get their second press here.
    if (g.Presser && FAppels == 0) {
        g.Presser(*this);
        QCoreApplication::processEvents();
    }
    // Exactly one more row after two presses: none would mean the save was lost, two that the
    // second press saved again.
    EXPECT_EQ(g.Compter(), avant + 1) << Tout().toStdString();

    // The manufacturing order is held only to a change in the reserved quantity. The two kinds
    // below have an exact figure.
    if (g.Stock)
        EXPECT_NE(g.Stock(*this), stockAvant);
    if (g.Stock && GetParam() == 0)
        EXPECT_DOUBLE_EQ(g.Stock(*this), 5) << "the entry moved the stock once";
    // The prepared count finds 17 where the stock held 20, so a single validation gives -3 and a
    // second one must not add to it.
    if (g.Stock && GetParam() == 3)
        EXPECT_DOUBLE_EQ(g.Stock(*this), -3) << "the count moved the stock once";
    EXPECT_FALSE(Tout().contains(QStringLiteral("réessayez"))) << Tout().toStdString();
}

// The end of Range is excluded and follows the size of the table, so a kind added to Genres runs
// without a change here.
INSTANTIATE_TEST_SUITE_P(Genres, ReponsePerdueEnregistrementsServeur, ::testing::Range(0, int(std::size(Genres))),
                         [](const ::testing::TestParamInfo<int>& i) {
                             QString n = QString::fromUtf8(Genres[i.param].Nom);
                             QString r;
                             // A test name takes only ASCII letters, digits and underscores. Form
                             // D splits an accented letter into its base and its accent, and the
                             // filter drops the accent: "remise de chèques" becomes
                             // "remisedecheques".
                             for (const QChar c : n.normalized(QString::NormalizationForm_D))
                                 if (c.isLetterOrNumber() && c.unicode() < 128)
                                     r += c;
                             return r.toStdString();
                         });

} // namespace
