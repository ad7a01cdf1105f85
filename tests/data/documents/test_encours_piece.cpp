/*
 * Checks which part of a document's total is passed on as new customer outstanding, and which
 * documents skip the check entirely. The fixture installs a check that records the customer, id
 * and amount it receives, so the tests read the computed share from there instead of from a
 * message. Documents are built in memory; the database holds only the customer and the origin
 * lines whose type decides whether an amount already counts.
 */
#include "data/documents/EncoursPiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class EncoursPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        // Rates as the lines carry them.
        P::DefinirAppuisTotaux({});
        // The function captures this, so TearDown must remove it before the fixture object goes
        // away. It answers AVERTIR on purpose: a result of RIEN can then come only from a path
        // that never called it.
        P::DefinirControleEncours([this](int32_t client, qint64 id, Monnaie part) {
            ++FAppels;
            FClientVu = client;
            FIdVu = id;
            FPart = part;
            TxReponseEncours r;
            r.Autorise = M("1000");
            r.Apres = part;
            r.Action = QStringLiteral("AVERTIR");
            return r;
        });
    }
    void TearDown() override
    {
        P::DefinirControleEncours({});
        DossierPieces::TearDown();
    }
    // Quantity and VAT rate keep their defaults, and the expected amounts show each line counting
    // for its unit price.
    static TxLigneVente Ligne(const char* prix, qint64 origine = 0, const char* reference = "ART")
    {
        TxLigneVente l;
        l.IdArticle = 1;
        l.Reference = QString::fromLatin1(reference);
        l.PrixUnitaireHt = M(prix);
        l.IdLigneOrigine = origine;
        return l;
    }
    // Writes just enough for an origin line to exist under a header of the given type; the amounts
    // of the origin play no part.
    qint64 LigneDe(const char* type)
    {
        const qint64 id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES (?) RETURNING ID_PIECE"),
                                  {QString::fromLatin1(type)});
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE) VALUES (?, 1) RETURNING ID_LIGNE"),
                       {id});
    }
    TxPieceVente Piece(const char* type, const QVector<TxLigneVente>& lignes)
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QString::fromLatin1(type);
        p.IdTiers = FClient;
        p.Lignes = lignes;
        return p;
    }
    int FAppels = 0;
    int32_t FClientVu = 0;
    // Starts at -1 because 0 is a meaningful value: it is what a document not yet stored passes as
    // its id.
    qint64 FIdVu = -1;
    Monnaie FPart;
};

} // namespace

TEST_F(EncoursPiece, PartNouvelleDuDocument)
{
    const qint64 bl = LigneDe("BLCLI");
    const qint64 cde = LigneDe("ORCLI");
    const qint64 devis = LigneDe("DEVCLI");

    TxPieceVente f = Piece("FACCLI", {Ligne("1000")});
    f.Acompte = M("300");
    const TxReponseEncours r = P::ControlerEncours(f);
    // 1000 less the deposit of 300. The result stays under the 1000 allowed, so the limit is not
    // exceeded.
    EXPECT_EQ(FPart, M("700"));
    EXPECT_EQ(FClientVu, FClient);
    EXPECT_EQ(FIdVu, 0);
    EXPECT_TRUE(r.Depasse() == false);
    EXPECT_TRUE(f.TotalTtc.EstNul()); // the caller's record is not recomputed

    // The delivery note behind this line already counts in the outstanding, so invoicing it adds
    // nothing.
    P::ControlerEncours(Piece("FACCLI", {Ligne("1000", bl)}));
    EXPECT_EQ(FPart, M("0"));
    // The 600 from the order are counted already; a quote commits nothing, so only its 400 are
    // new.
    P::ControlerEncours(Piece("FACCLI", {Ligne("600", cde), Ligne("400", devis)}));
    EXPECT_EQ(FPart, M("400"));
    // The recovery indemnity does not raise the outstanding.
    TxLigneVente indemnite = Ligne("40", 0, "indemnite-recouvrement");
    indemnite.IdArticle = 0;
    P::ControlerEncours(Piece("FACCLI", {Ligne("100"), indemnite}));
    EXPECT_EQ(FPart, M("100"));
    // Lines totalling 0: the whole base.
    TxPieceVente zero = Piece("BLCLI", {Ligne("0")});
    zero.PortHt = M("50");
    P::ControlerEncours(zero);
    EXPECT_EQ(FPart, M("50"));
    // A stored document leaves itself out.
    TxPieceVente stockee = Piece("CDECLI", {Ligne("10")});
    stockee.Id = 42;
    stockee.Existant = true;
    P::ControlerEncours(stockee);
    EXPECT_EQ(FIdVu, 42);

    // The recorded fields keep their last values, so only the call count can show that the check
    // was skipped for these types and for a document without a customer.
    const int appels = FAppels;
    for (const char* type : {"DEVCLI", "BRCLI", "AVOCLI", "ACOCLI", "FACFOU", "CDEFOU"}) {
        const TxReponseEncours n = P::ControlerEncours(Piece(type, {Ligne("100")}));
        EXPECT_EQ(n.Action, QStringLiteral("RIEN")) << type;
    }
    TxPieceVente sansClient = Piece("FACCLI", {Ligne("100")});
    sansClient.IdTiers = 0;
    P::ControlerEncours(sansClient);
    EXPECT_EQ(FAppels, appels);
    // Without an installed check, everything passes.
    P::DefinirControleEncours({});
    EXPECT_EQ(P::ControlerEncours(Piece("FACCLI", {Ligne("100")})).Action, QStringLiteral("RIEN"));
}
