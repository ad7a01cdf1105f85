// Invoice and credit-note numbers follow the order of their dates on every
// path that numbers them: the save itself (the editor's, the command-line
// post's, the vehicle sale's...), a deposit invoice with its payment,
// periodic invoicing and batch transfer. A document dated before the last
// numbered one of its series is refused, or, in a batch, dated today with a
// word in its result; none is numbered while the last one is dated after today.
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FacturationPeriodique.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/OrdreNumeros.h"
#include "data/documents/TransfertLot.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Compteurs.h"
#include "data/reference/Periodicites.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

DateHeure JOrdreNumeros(int annee, int mois, int jour) { return DateHeure::Depuis(annee, mois, jour); }

// Where the document to number comes from.
enum class Chemin { Enregistrement, Periodique, PeriodiqueDateSaisie, Transfert };

// One row drives one run of the test: Derniere plants the previous number, Date goes to the
// document by the path Par, then Attendue and Message say what must come out. In a refused row
// Message is the error; in the others it is the notice that goes with the numbered document.
struct Cas {
    // Doubles as the suffix of gtest's test name, so it must be unique in the table and hold
    // letters, digits or underscores alone.
    const char* Nom;
    Chemin Par;
    const char* Type;     // kind of the document numbered
    // Dates as yyyymmdd: no DateHeure is built before main() sets the clock up.
    int Derniere;         // date of the last numbered one of its series, 0 = none
    // The transfer path does not read it: that batch is dated Aujourdhui, which its rows repeat.
    int Date;             // the date it has (the quote's due date for periodic invoicing)
    // The refused rows write it as an empty initialiser, which gives 0 and which D() turns into an
    // empty date.
    int Attendue;         // the date it is numbered at, 0 = refused
    // Compared as a whole, so one changed word fails the row. FA-000001 and AV-000001 rest on the
    // planted document taking the first number of its series.
    const char* Message;  // the refusal, or the result's word; "" = none
};

// The case's name in gtest's messages.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.Nom; }

// "Today" for every case.
constexpr int Aujourdhui = 20261220;

// Splits the digits: 20261110 / 10000 = 2026, 202611 % 100 = 11 and 20261110 % 100 = 10. Zero is
// caught first, as it means no date.
DateHeure D(int date) { return date == 0 ? DateHeure() : JOrdreNumeros(date / 10000, date / 100 % 100, date % 100); }

// With the last number at 18/12, a date of 18/12 or 19/12 passes. At 10/11 a direct save refuses,
// while periodic invoicing moves the invoice to 20/12 and says so. With the last number at 28/12
// even today's date comes too early, so the save, periodic invoicing and transfer refuse alike.
// BLCLI keeps its early date.
const Cas LesCas[] = {
    {"FactureApresLaDerniere", Chemin::Enregistrement, "FACCLI", 20261218, 20261219, 20261219, ""},
    {"FactureLeJourDeLaDerniere", Chemin::Enregistrement, "FACCLI", 20261218, 20261218, 20261218, ""},
    {"FactureAvantLaDerniere", Chemin::Enregistrement, "FACCLI", 20261218, 20261110, {},
     "La facture est datée du 10/11/2026, avant FA-000001, déjà numérotée au 18/12/2026 : les numéros suivent l'ordre "
     "des dates."},
    {"AvoirAvantLeDernier", Chemin::Enregistrement, "AVOCLI", 20261218, 20261110, {},
     "L'avoir est daté du 10/11/2026, avant AV-000001, déjà numéroté au 18/12/2026 : les numéros suivent l'ordre des "
     "dates."},
    {"DerniereApresAujourdhui", Chemin::Enregistrement, "FACCLI", 20261228, 20261220, {},
     "La facture ne se numérote pas encore : FA-000001, numérotée avant elle, est datée du 28/12/2026, après "
     "aujourd'hui. Les numéros suivent l'ordre des dates : gardez-la en brouillon jusque-là."},
    {"BonDeLivraisonHorsDeLaRegle", Chemin::Enregistrement, "BLCLI", 20261218, 20261110, 20261110, ""},
    {"PeriodiqueAvantLaDerniere", Chemin::Periodique, "FACCLI", 20261218, 20261110, Aujourdhui,
     "datée du jour, le 20/12/2026, et non du 10/11/2026 : FA-000001 est déjà numérotée au 18/12/2026, les numéros "
     "suivent l'ordre des dates."},
    {"PeriodiqueApresLaDerniere", Chemin::Periodique, "FACCLI", 20261218, 20261219, 20261219, ""},
    {"PeriodiqueSansDerniere", Chemin::Periodique, "FACCLI", 0, 20261110, 20261110, ""},
    {"PeriodiqueDerniereApresAujourdhui", Chemin::Periodique, "FACCLI", 20261228, 20261110, {},
     "La facture ne se numérote pas encore : FA-000001, numérotée avant elle, est datée du 28/12/2026, après "
     "aujourd'hui. Les numéros suivent l'ordre des dates : gardez-la en brouillon jusque-là."},
    {"PeriodiqueDateSaisieAvantLaDerniere", Chemin::PeriodiqueDateSaisie, "FACCLI", 20261218, 20261201,
     Aujourdhui,
     "datée du jour, le 20/12/2026, et non du 01/12/2026 : FA-000001 est déjà numérotée au 18/12/2026, les numéros "
     "suivent l'ordre des dates."},
    {"TransfertApresLaDerniere", Chemin::Transfert, "FACCLI", 20261218, Aujourdhui, Aujourdhui, ""},
    {"TransfertDerniereApresAujourdhui", Chemin::Transfert, "FACCLI", 20261228, Aujourdhui, {},
     "La facture ne se numérote pas encore : FA-000001, numérotée avant elle, est datée du 28/12/2026, après "
     "aujourd'hui. Les numéros suivent l'ordre des dates : gardez-la en brouillon jusque-là."},
};

// Adds the payment supports and the MENS periodicity that Devis() names by its code, and undoes
// the process-wide settings after each row.
class OrdreNumeros : public DossierPieces, public ::testing::WithParamInterface<Cas> {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        InstallerAppuisPaiements();
        TxPeriodicite m = TxPeriodicites::Nouveau();
        m.Code = QStringLiteral("MENS");
        m.Libelle = QStringLiteral("Chaque mois");
        m.Famille = QStringLiteral("MOIS");
        m.JourMois = 10;
        TxPeriodicites::Enregistrer(m);
    }
    void TearDown() override
    {
        // The clock and the hook outlive the fixture: left as they are, the next test would run on
        // this row's date.
        P::DefinirMaintenant({});
        xModuleEffets = nullptr;
        RetirerAppuisPaiements();
        DossierPieces::TearDown();
    }

    TxPieceVente Piece(const char* type, DateHeure date) const
    {
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(type));
        p.IdTiers = FClient;
        p.DatePiece = date;
        p.DateValidite = DateHeure();
        p.DateLivraison = DateHeure();
        if (p.EstAvoir())
            p.NatureAvoir = QStringLiteral("FINANCIER");
        TxLigneVente l;
        l.Reference = QStringLiteral("REF");
        l.Libelle = QStringLiteral("Prestation");
        l.Quantite = 1;
        l.PrixUnitaireHt = M("10.00");
        p.Lignes << l;
        return p;
    }
    // A quote, billed monthly from `echeance` when it is given.
    qint64 Devis(DateHeure echeance)
    {
        // Dated before the due dates of the table, and of another kind than the documents counted,
        // so the quote does not disturb the series under test.
        TxPieceVente p = Piece("DEVCLI", JOrdreNumeros(2026, 1, 2));
        if (!echeance.EstVide()) {
            p.Periodicite = QStringLiteral("MENS");
            p.PeriodeProchaine = echeance;
        }
        return P::EnregistrerValide(p);
    }
    // Drafts have no number and are left out, so a document merely saved as a draft does not move
    // the count.
    static int Numerotes(const char* type)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = ? AND NUMERO IS NOT NULL"),
                      {QString::fromLatin1(type)});
    }
};

// Plants the last numbered document, sets the clock to Aujourdhui, then numbers a second document
// by the row's path. Each branch reduces its outcome to an id, 0 when refused, and a message, so
// the checks after the switch serve the four paths.
TEST_P(OrdreNumeros, LaDateDuDocumentSuitLaDerniereNumerotee)
{
    const Cas& c = GetParam();
    const DateHeure derniere = D(c.Derniere), date = D(c.Date), attendue = D(c.Attendue), aujourdhui = D(Aujourdhui);
    // The last numbered one of the series, numbered on its own day.
    if (!derniere.EstVide()) {
        // The clock stands on the document's own day for this save, 0.4 of a day being 09:36. For
        // a last date of 28/12 it then goes back to 20/12, which is how a last document dated
        // after today comes about.
        P::DefinirMaintenant(derniere + 0.4);
        TxPieceVente d = Piece(c.Type, derniere);
        P::EnregistrerValide(d);
    }
    P::DefinirMaintenant(aujourdhui + 0.4);
    const int avant = Numerotes(c.Type);

    QString message;
    qint64 id = 0;
    qint64 idDevis = 0;
    switch (c.Par) {
    case Chemin::Enregistrement: {
        TxPieceVente p = Piece(c.Type, date);
        try {
            id = P::EnregistrerValide(p);
        } catch (const std::exception& e) {
            message = TxConnexion::TraduireErreurOuMessage(e);
        }
        // Refused: the caller's record is as it was.
        if (!message.isEmpty())
            EXPECT_EQ(p.DatePiece, date);
        break;
    }
    case Chemin::Periodique:
    case Chemin::PeriodiqueDateSaisie: {
        idDevis = Devis(date);
        // An empty date leaves the choice to the quote's due date; the entered-date path gives
        // that same day explicitly, and both must end up moved to today in the same way.
        const DateHeure datePiece = c.Par == Chemin::PeriodiqueDateSaisie ? date : DateHeure();
        const QVector<TxResultatPeriodique> r = P::FacturerPeriodiques({idDevis}, aujourdhui, false, {}, datePiece);
        ASSERT_EQ(r.size(), 1);
        id = r[0].IdPiece;
        // A batch reports instead of throwing: Erreur for a refusal, Avis for an invoice numbered
        // at another date than its own.
        message = r[0].Erreur.isEmpty() ? r[0].Avis : r[0].Erreur;
        if (id > 0) {
            EXPECT_TRUE(r[0].Erreur.isEmpty());
            // For a due date of 10/11 the invoice is numbered at 20/12, yet PeriodeDu must still
            // read 10/11.
            EXPECT_EQ(P::Charger(id).PeriodeDu, date) << "the period billed stays the quote's";
        }
        break;
    }
    case Chemin::Transfert: {
        idDevis = Devis({});
        TxDemandeTransfert d;
        d.IdOrigine = idDevis;
        // The batch carries today's date, which cannot fall before a last number of 18/12; the
        // refusal left to test is a last document dated after today.
        const QVector<TxResultatTransfert> r =
            P::Transferer({d}, QString::fromLatin1(c.Type), aujourdhui, false, false, {}, false, false);
        ASSERT_EQ(r.size(), 1);
        id = r[0].IdPiece;
        message = r[0].Erreur.isEmpty() ? r[0].Avis : r[0].Erreur;
        break;
    }
    }

    EXPECT_EQ(message, QString::fromUtf8(c.Message));
    if (attendue.EstVide()) {
        EXPECT_EQ(id, 0);
        EXPECT_EQ(Numerotes(c.Type), avant) << "nothing numbered";
        // A due date that moved on a refusal would skip the period without an invoice.
        if (c.Par == Chemin::Periodique)
            EXPECT_EQ(P::Charger(idDevis).PeriodeProchaine, date) << "the quote does not move";
        return;
    }
    ASSERT_GT(id, 0);
    const TxPieceVente f = P::Charger(id);
    EXPECT_EQ(f.Etat, u"VALIDE");
    EXPECT_FALSE(f.Numero.isEmpty());
    EXPECT_EQ(f.DatePiece, attendue);
    EXPECT_EQ(Numerotes(c.Type), avant + 1);
    // No invoice of the series is numbered after one dated later.
    if (P::NumerosChronologiques(QString::fromLatin1(c.Type)))
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE A JOIN PIECES_VENTE B ON B.TYPE_PIECE = "
                                        "A.TYPE_PIECE AND B.NUMERO > A.NUMERO AND B.DATE_PIECE < A.DATE_PIECE "
                                        "WHERE A.TYPE_PIECE = ? AND A.NUMERO IS NOT NULL"),
                          {QString::fromLatin1(c.Type)}),
                  0);
}

INSTANTIATE_TEST_SUITE_P(Chemins, OrdreNumeros, ::testing::ValuesIn(LesCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.Nom); });

// A deposit invoice obeys the same rule.
TEST_F(DossierPieces, AcompteNumeroteAvecSonPaiementDansLOrdreDesDates)
{
    InstallerAppuisPaiements();
    P::DefinirMaintenant(JOrdreNumeros(2026, 12, 18) + 0.4);
    // No date is set on this one: it takes the 18th from the clock, so the clock must be set
    // before Nouvelle() is called.
    TxPieceVente premier = P::Nouvelle(QStringLiteral("ACOCLI"));
    premier.IdTiers = FClient;
    TxLigneVente l;
    l.Libelle = QStringLiteral("Acompte");
    l.Quantite = 1;
    l.PrixUnitaireHt = M("10.00");
    premier.Lignes << l;
    P::EnregistrerValide(premier);
    P::DefinirMaintenant(JOrdreNumeros(2026, 12, 20) + 0.4);
    TxPieceVente p = P::Nouvelle(QStringLiteral("ACOCLI"));
    p.IdTiers = FClient;
    p.DatePiece = JOrdreNumeros(2026, 12, 1);
    p.Lignes << l;
    // The number is read from premier, which its save filled in, so the check does not depend on
    // the format of the ACOCLI series.
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }),
              QStringLiteral("La facture d'acompte est datée du 01/12/2026, avant %1, déjà numérotée au 18/12/2026 : "
                             "les numéros suivent l'ordre des dates.")
                  .arg(premier.Numero));
    P::DefinirMaintenant({});
    RetirerAppuisPaiements();
}

// The command-line post numbers by the program's own save: while the last
// invoice of the series is dated after today, it numbers none and says why.
class OrdreNumerosPoste : public TestBaseVentes {
protected:
    void SetUp() override
    {
        TestBaseVentes::SetUp();
        // A skip in the base set-up returns from that function alone; without this check the
        // insert below would still run.
        if (IsSkipped())
            return;
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    }
    void TearDown() override
    {
        TestBaseVentes::TearDown();
    }
    int32_t FClient = 0;
};

TEST_P(OrdreNumerosPoste, LePosteEnLigneDeCommandeNeNumeroteRienAvantLaDerniere)
{
    // The real date is used and not DefinirMaintenant(), since the other process reads its own
    // clock. Eight days leave room for midnight to pass during the test.
    const DateHeure plusTard = DateHeure::Aujourdhui() + 8;
    TxPieceVente d = P::Nouvelle(QStringLiteral("FACCLI"));
    d.IdTiers = FClient;
    // The first of its series, so it is numbered although dated ahead; from then on it blocks the
    // series until that day.
    d.DatePiece = plusTard;
    TxLigneVente l;
    l.Libelle = QStringLiteral("Prestation");
    l.Quantite = 1;
    l.PrixUnitaireHt = M("10.00");
    d.Lignes << l;
    P::EnregistrerValide(d);

    PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    // Asks for 2 documents and both must be counted as refused: the first refusal does not end the
    // run.
    const QString reponse =
        autre.Commande(QStringLiteral("valider-pieces FACCLI %1 2 1 %2").arg(FClient).arg(FBase->Chemin()));
    // "OK <numbered> <refused> <ms> <first refusal>"
    EXPECT_TRUE(reponse.startsWith(u"OK 0 2 ")) << reponse.toStdString();
    // The end of the reply is compared apart from its start, because the duration between them
    // varies.
    EXPECT_TRUE(reponse.endsWith(QStringLiteral(" La facture ne se numérote pas encore : %1, numérotée avant elle, est "
                                                "datée du %2, après aujourd'hui. Les numéros suivent l'ordre des dates : "
                                                "gardez-la en brouillon jusque-là.")
                                     .arg(d.Numero, plusTard.VersDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << reponse.toStdString();
    // The one row is d itself: the refused attempts leave no document behind, not even a draft.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), 1);
}

INSTANTIATE_TEST_SUITE_P(Serveur, OrdreNumerosPoste, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
