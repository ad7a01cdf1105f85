/*
 * Checks the instalments a document gets: computed from its type, net amount, date and payment
 * mode, or read back from stored rows. The fixture installs the payment functions in
 * TxPiecesVente, then stores two payment modes for the tests to name by code. The calculation
 * cases work on pieces built in memory and never saved; the last test inserts its own rows. The
 * functions have to be installed before an instalment is asked for, and they are taken out again
 * at teardown.
 */
#include "data/documents/EcheancesPiece.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Fields are filled by position, so the order Numero, DateEcheance, Montant, Regle must match the
// declaration of TxEcheancePiece.
QVector<TxEcheancePiece> VersPiece(const QVector<TxEcheance>& l)
{
    QVector<TxEcheancePiece> r;
    for (const auto& e : l)
        r << TxEcheancePiece{e.Numero, e.DateEcheance, e.Montant, e.Regle};
    return r;
}

// The payments' own reads, as the program installs them.
class EcheancesPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        // The base fixture goes first because Mode() below already saves through the program's own
        // operations.
        DossierPieces::SetUp();
        TxAppuisEcheances a;
        a.LignesDuMode = &TxEcheancier::LignesDuMode;
        a.DateDeLigne = &TxEcheancier::DateDeLigne;
        a.RepartirMontant = &TxEcheancier::RepartirMontant;
        a.AjusterEcheancesSaisies = &AjusterEcheancesSaisies;
        a.EcheancesStockees = [](bool achat, qint64 id) {
            return VersPiece(achat ? TxEcheancierFournisseurs::DuDocument(id) : TxEcheancier::DuDocument(id));
        };
        P::DefinirAppuisEcheances(a);
        Mode("TROIS", {{30, 30}, {30, 60}, {40, 90}});
        Mode("UN", {{100, 30}});
    }
    void TearDown() override
    {
        // The functions are set on TxPiecesVente, not on the fixture, so they would outlive this
        // test if they were not replaced by an empty set.
        P::DefinirAppuisEcheances({});
        DossierPieces::TearDown();
    }
    static void Mode(const char* code, const QVector<std::pair<double, int>>& lignes)
    {
        TxModeReglement m = TxModesReglement::Nouveau();
        m.Code = QString::fromLatin1(code);
        m.Libelle = m.Code;
        // The header takes the delay of the first line, so the list must not be empty: TROIS gets
        // 30 here, while its lines keep 30, 60 and 90.
        m.NbJours = lignes.first().second;
        int ordre = 0;
        for (const auto& [pct, jours] : lignes) {
            TxLigneMode l;
            l.Ordre = ++ordre;
            l.Pourcentage = pct;
            l.NbJours = jours;
            m.Lignes << l;
        }
        TxModesReglement::Enregistrer(m);
    }
    static TxPieceVente Piece(const char* type, const char* net, const char* mode = "")
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QString::fromLatin1(type);
        p.DatePiece = DateHeure::Depuis(2026, 3, 10);
        p.NetAPayer = M(net);
        p.ModeReglement = QString::fromLatin1(mode);
        return p;
    }
};

QVector<Monnaie> Montants(const QVector<TxEcheancePiece>& l)
{
    QVector<Monnaie> r;
    for (const auto& e : l)
        r << e.Montant;
    return r;
}

} // namespace

TEST_F(EcheancesPiece, CalculeesDepuisLeDocument)
{
    const DateHeure d10 = DateHeure::Depuis(2026, 3, 10);
    const auto trois = P::Echeances(Piece("FACCLI", "100.01", "TROIS"));
    // The last instalment absorbs the rounding: 30 % of 100.01 gives 30.00 twice, and the third
    // takes the remaining 40.01 rather than 40 % rounded to 40.00.
    EXPECT_EQ(Montants(trois), (QVector<Monnaie>{M("30"), M("30"), M("40.01")}));
    ASSERT_EQ(trois.size(), 3);
    EXPECT_EQ(trois[2].Numero, 3);
    EXPECT_EQ(trois[0].DateEcheance, d10 + 30);

    // The three-line mode is ignored for this type: one negative amount, due on the document's own
    // date.
    const auto avoir = P::Echeances(Piece("AVOCLI", "120", "TROIS"));
    ASSERT_EQ(avoir.size(), 1);
    EXPECT_EQ(avoir[0].Montant, M("-120"));
    EXPECT_EQ(avoir[0].DateEcheance, d10);

    TxPieceVente saisies = Piece("FACCLI", "100", "TROIS");
    // Typed instalments replace the mode's, but their total must reach the net: 40 + 50 leaves 10
    // missing, which is added to the last one, hence 60.
    saisies.EcheancesSaisies = {TxEcheanceSaisie::De(d10 + 5, M("40")), TxEcheanceSaisie::De(d10 + 9, M("50"))};
    EXPECT_EQ(Montants(P::Echeances(saisies)), (QVector<Monnaie>{M("40"), M("60")}));
    // A single typed instalment does not count as a schedule, so the mode's three come back.
    saisies.EcheancesSaisies.resize(1);
    EXPECT_EQ(P::Echeances(saisies).size(), 3);

    EXPECT_TRUE(P::Echeances(Piece("FACCLI", "0", "TROIS")).isEmpty());
    TxPieceVente annulee = Piece("FACCLI", "50");
    // The spaces are deliberate: the cancelled state has to be recognised after trimming.
    annulee.Suivi = QStringLiteral(" annule ");
    EXPECT_TRUE(P::Echeances(annulee).isEmpty());
    EXPECT_TRUE(P::Echeances(Piece("CDECLI", "50")).isEmpty());

    const auto un = P::Echeances(Piece("FACCLI", "50", "UN"));
    ASSERT_EQ(un.size(), 1);
    EXPECT_EQ(un[0].DateEcheance, d10 + 30);

    // A purchase invoice counts from its supplier's document.
    TxPieceVente achat = Piece("FACFOU", "100", "UN");
    achat.DateDocumentFournisseur = DateHeure::Depuis(2026, 3, 5);
    EXPECT_EQ(P::DateBaseEcheances(achat), DateHeure::Depuis(2026, 3, 5));
    EXPECT_EQ(P::EcheanceCalculee(achat), DateHeure::Depuis(2026, 3, 5) + 30);
    TxPieceVente vente = Piece("FACCLI", "100");
    // The supplier's date is filled in on a sale to show that it is ignored there; without a mode
    // the due date is then the document's own, 10 March.
    vente.DateDocumentFournisseur = DateHeure::Depuis(2026, 3, 5);
    EXPECT_EQ(P::EcheanceCalculee(vente), d10);
    EXPECT_TRUE(P::EcheanceCalculee(Piece("CDECLI", "100", "UN")).EstVide());

    // No mode at all counts as a single instalment, and codes are trimmed before the lookup.
    EXPECT_TRUE(P::ModeAEcheanceUnique(QStringLiteral("")));
    EXPECT_TRUE(P::ModeAEcheanceUnique(QStringLiteral(" UN ")));
    EXPECT_FALSE(P::ModeAEcheanceUnique(QStringLiteral("TROIS")));
    EXPECT_TRUE(P::PremiereEcheanceDuMode(QStringLiteral("UN"), DateHeure()).EstVide());
}

TEST_F(EcheancesPiece, EnregistreesDUnBrouillonVides)
{
    const qint64 id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, ID_TIERS) VALUES "
                                             "('FACCLI', 'BROUILLON', ?) RETURNING ID_PIECE"),
                              {FClient});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                          "VALUES (?, 1, ?, '2026-04-10', 100)"),
           {id, FClient});
    TxPieceVente p = Piece("FACCLI", "100");
    p.Id = id;
    p.Existant = true;
    EXPECT_TRUE(P::EcheancesEnregistrees(p).isEmpty());
    // Only the state in memory changes; the database row still says BROUILLON. The same stored
    // instalment now comes back, with its own date of 10 April, which no calculation from 10 March
    // without a mode would give.
    p.Etat = QStringLiteral("VALIDE");
    const auto l = P::EcheancesEnregistrees(p);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Montant, M("100"));
    EXPECT_EQ(l[0].DateEcheance, DateHeure::Depuis(2026, 4, 10));
}
