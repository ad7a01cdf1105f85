/*
 * Checks which documents are offered for transfer, which received lines are still open, and which
 * drafts already come from a given document. Each test inserts headers, adds lines to the ids
 * returned, then compares the lists in order, so sorting is checked along with filtering. Most
 * rows are there to be left out, usually for a single reason, which makes a failure point at one
 * rule. Quantities already transformed are written straight into the lines; no transfer is run.
 */
#include "data/documents/ATransferer.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class ATransferer : public DossierPieces {
protected:
    // The billing name is the same for every third party, so tests tell customers apart by code or
    // document number. The last argument is the follow-up status, which can keep a document out
    // even when its state would let it in.
    static qint64 Piece(const char* type, const char* numero, const char* etat, int32_t tiers,
                        QDate date = QDate(2025, 3, 12), const char* suivi = "ATTENTE")
    {
        const QString table = P::TableDuType(QString::fromLatin1(type));
        return Inserer(QStringLiteral("INSERT INTO %1 (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, SUIVI, FACT_NOM) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 'Dupont SA') RETURNING ID_PIECE")
                           .arg(table),
                       {QString::fromLatin1(type), QString::fromLatin1(numero), QString::fromLatin1(etat), tiers, date,
                        QString::fromLatin1(suivi)});
    }
    // Reference and label are stored with a stray space, so a query that does not trim them fails
    // the comparison with REF and Pneu further down. Lines share order 1 unless told otherwise,
    // and a parent of 0 is stored as NULL.
    static qint64 Ligne(qint64 piece, double quantite, double transformee, bool solde = false,
                        const char* type = "ARTICLE", int32_t parent = 0, bool nonCompris = false, int32_t ordre = 1)
    {
        return Inserer(QStringLiteral("INSERT INTO %1 (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, "
                                      "QUANTITE_TRANSFORMEE, SOLDE, ORDRE_PARENT, NON_COMPRIS, PRIX_UNITAIRE_HT) "
                                      "VALUES (?, ?, ?, 'REF ', ' Pneu', ?, ?, ?, ?, ?, 12.5) RETURNING ID_LIGNE")
                           .arg(P::TableLignesDeId(piece)),
                       {piece, ordre, QString::fromLatin1(type), quantite, transformee, solde,
                        parent > 0 ? QVariant(parent) : QVariant(), nonCompris});
    }
    // Keeps the order of the result, so comparing with a list also checks the sort.
    static QStringList Numeros(const QVector<TxPieceATransferer>& l)
    {
        QStringList r;
        for (const auto& p : l)
            r << p.Numero;
        return r;
    }
};

} // namespace

TEST_F(ATransferer, CommandesAvecUnResteSeulement)
{
    // A document already marked TRANSFORME stays on offer while something is left on it. Only the
    // first line counts here, for 10 - 4 = 6; counting the settled line as well would give 11.
    const qint64 c1 = Piece("CDECLI", "CC0001", "TRANSFORME", FClient);
    Ligne(c1, 10, 4);
    Ligne(c1, 5, 0, true);                     // settled: counts 0
    Ligne(c1, 7, 0, false, "ARTICLE", 1);      // component
    Ligne(c1, 3, 0, false, "ARTICLE", 0, true); // excluded
    Ligne(c1, 2, 0, false, "TEXTE");
    const qint64 c2 = Piece("CDECLI", "CC0002", "TRANSFORME", FClient);
    // Transformed in full: 10 - 10 leaves nothing, so this order drops out although its state is
    // the same as the first one's.
    Ligne(c2, 10, 10);
    // A draft is left out even with an untouched quantity, and so is the next order, valid but
    // with the follow-up status ANNULE.
    Ligne(Piece("CDECLI", "CC0003", "BROUILLON", FClient), 1, 0);
    Ligne(Piece("CDECLI", "CC0004", "VALIDE", FClient, QDate(2025, 3, 12), "ANNULE"), 1, 0);
    const qint64 c5 = Piece("CDECLI", "CC0005", "VALIDE", FClient, QDate(2025, 4, 2));
    Ligne(c5, 2, 0);
    // The index shows up as a suffix on the number, CC0005 becoming CC0005.02, and the origin link
    // supplies NumeroOrigine.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET INDICE = 2, ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {c1, c5});

    const auto l = P::PiecesATransferer(QStringLiteral("CDECLI"), {}, {}, {}, false, {});
    ASSERT_EQ(Numeros(l), (QStringList{"CC0001", "CC0005.02"}));
    EXPECT_DOUBLE_EQ(l[0].Reste, 6);
    EXPECT_EQ(l[0].Etat, QStringLiteral("TRANSFORME"));
    EXPECT_EQ(l[0].CodeClient, QStringLiteral("DUPONT"));
    EXPECT_EQ(l[0].NomClient, QStringLiteral("Dupont SA"));
    EXPECT_EQ(l[0].DatePiece, DateHeure::Depuis(2025, 3, 12));
    EXPECT_EQ(l[1].NumeroOrigine, QStringLiteral("CC0001"));

    // The lower date bound keeps the order of 2 April and drops the one of 12 March; the upper
    // bound of 31 March below does the reverse.
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("CDECLI"), DateHeure::Depuis(2025, 4, 1), {}, {}, false, {})),
              QStringList{"CC0005.02"});
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("CDECLI"), {}, DateHeure::Depuis(2025, 3, 31), {}, false, {})),
              QStringList{"CC0001"});
}

TEST_F(ATransferer, DevisTransfereOffertSaufDemande)
{
    const qint64 d1 = Piece("DEVCLI", "DV0001", "TRANSFORME", FClient);
    // Both lines are fully transformed, which would remove an order from the list. The quote
    // stays, and its remainder is the whole quantity, 2 + 3 = 5.
    Ligne(d1, 2, 2);
    Ligne(d1, 3, 3);
    Ligne(Piece("DEVCLI", "DV0002", "VALIDE", FClient), 1, 0);
    Ecrire(QStringLiteral("INSERT INTO PERIODICITES (CODE, LIBELLE) VALUES ('MENS', 'Mensuelle')"));
    // Only DV0001 gets a periodicity. Its label is expected in the result, and the filter on the
    // code must then leave DV0002 out.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET PERIODICITE = 'MENS' WHERE ID_PIECE = ?"), {d1});

    const auto tous = P::PiecesATransferer(QStringLiteral("DEVCLI"), {}, {}, {}, false, {});
    ASSERT_EQ(Numeros(tous), (QStringList{"DV0001", "DV0002"}));
    EXPECT_DOUBLE_EQ(tous[0].Reste, 5); // a quote goes whole
    EXPECT_EQ(tous[0].LibellePeriodicite, QStringLiteral("Mensuelle"));
    // With the flag set to true, the quote already transformed goes away and only the untouched
    // one remains.
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("DEVCLI"), {}, {}, {}, true, {})), QStringList{"DV0002"});
    // The spaces around the periodicity code are ignored.
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("DEVCLI"), {}, {}, {}, false, QStringLiteral(" MENS "))),
              QStringList{"DV0001"});
}

TEST_F(ATransferer, CodeClientSansCasse)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
    const int32_t martin = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"));
    // Two notes that differ by customer, so the filter has something to exclude. The code is typed
    // in lower case with spaces and must still find DUPONT; without a code both notes come back.
    Ligne(Piece("BLCLI", "BL000045", "VALIDE", FClient), 1, 0);
    Ligne(Piece("BLCLI", "BL000046", "VALIDE", martin), 1, 0);
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("BLCLI"), {}, {}, QStringLiteral(" dupont "), false, {})),
              QStringList{"BL000045"});
    EXPECT_EQ(Numeros(P::PiecesATransferer(QStringLiteral("BLCLI"), {}, {}, {}, false, {})),
              (QStringList{"BL000045", "BL000046"}));
}

TEST_F(ATransferer, LignesRecuesOuvertes)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN', 'FOURNISSEUR')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('AUTRE', 'FOURNISSEUR')"));
    // The follow-up status itself carries the blocking flag; BR0003 below uses it and is left out
    // although valid.
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('LITIGE', 'Litige', TRUE)"));
    const int32_t f = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'FOURN'"));
    const int32_t autre = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'AUTRE'"));
    const qint64 r1 = Piece("BRFOU", "BR0001", "VALIDE", f);
    // Inserted first but given order 2, while the line of order 1 comes later. The result must
    // follow the line order, not the order of insertion.
    const qint64 ouverte = Ligne(r1, 10, 6, false, "ARTICLE", 0, false, 2);
    // Nothing is left on this line, and the next one is settled with its 10 untouched; neither may
    // appear.
    Ligne(r1, 10, 10);
    Ligne(r1, 10, 0, true);
    const qint64 premiere = Ligne(r1, 1, 0, false, "ARTICLE", 0, false, 1);
    // This receipt and the next three each miss one condition: a draft, a blocking status, another
    // supplier, and a date of 1 May, past the upper bound of 31 March.
    Ligne(Piece("BRFOU", "BR0002", "BROUILLON", f), 1, 0);
    Ligne(Piece("BRFOU", "BR0003", "VALIDE", f, QDate(2025, 3, 12), "LITIGE"), 1, 0);
    Ligne(Piece("BRFOU", "BR0004", "VALIDE", autre), 1, 0);
    Ligne(Piece("BRFOU", "BR0005", "VALIDE", f, QDate(2025, 5, 1)), 1, 0);

    const auto l = P::LignesRecues(f, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].IdLigne, premiere);
    EXPECT_EQ(l[1].IdLigne, ouverte);
    EXPECT_EQ(l[1].IdPiece, r1);
    EXPECT_EQ(l[1].NumeroPiece, QStringLiteral("BR0001"));
    EXPECT_DOUBLE_EQ(l[1].Quantite, 10);
    EXPECT_DOUBLE_EQ(l[1].Transformee, 6);
    // Received 10, of which 6 are already transformed, leaves 4.
    EXPECT_DOUBLE_EQ(l[1].Reste, 4);
    EXPECT_EQ(l[1].Reference, QStringLiteral("REF"));
    EXPECT_EQ(l[1].Libelle, QStringLiteral("Pneu"));
    EXPECT_EQ(l[1].PrixUnitaireHt, M("12.50"));
}

TEST_F(ATransferer, BrouillonsIssusParFamilleDeCible)
{
    const qint64 cde = Piece("CDECLI", "CC0007", "VALIDE", FClient);
    const qint64 ligneCde = Ligne(cde, 4, 0);
    const qint64 bl = Piece("BLCLI", "", "BROUILLON", FClient, QDate(2025, 3, 14));
    // The delivery note is tied to the order by its header alone; its lines carry no origin.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {cde, bl});
    Ligne(bl, 4, 0);
    Ligne(bl, 1, 0, false, "TEXTE");
    const qint64 aco = Piece("ACOCLI", "", "BROUILLON", FClient, QDate(2025, 3, 15));
    // The deposit invoice is tied the other way, through a line and not its header, and must be
    // found all the same. The inner call inserts that line before the update runs and supplies its
    // id.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET ID_PIECE_ORIGINE = ?, ID_LIGNE_ORIGINE = ? WHERE ID_LIGNE = ?"),
           {cde, ligneCde, Ligne(aco, 1, 0)});
    // Linked to the same order like the draft note, but validated, so it must not be listed among
    // the drafts.
    const qint64 valide = Piece("BLCLI", "BL000050", "VALIDE", FClient);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {cde, valide});

    // Asking for a delivery note or an invoice gives the same single draft note, and the deposit
    // invoice stays out of both answers.
    for (const char* cible : {"BLCLI", "FACCLI"}) {
        const auto l = P::BrouillonsIssus(cde, QString::fromLatin1(cible));
        ASSERT_EQ(l.size(), 1) << cible;
        EXPECT_EQ(l[0].IdPiece, bl);
        // The text line counts too, unlike in the remainders above.
        EXPECT_EQ(l[0].NbLignes, 2);
        // The draft has no number, so its label is made of the type, the date and the line count.
        EXPECT_EQ(l[0].Libelle, P::LibelleType(QStringLiteral("BLCLI")) + QStringLiteral(" brouillon du 14/03/2025, 2 lignes"));
    }
    // With the deposit type as target, the answer turns round: the deposit draft alone, without
    // the delivery note.
    const auto acomptes = P::BrouillonsIssus(cde, QStringLiteral("ACOCLI"));
    ASSERT_EQ(acomptes.size(), 1);
    EXPECT_EQ(acomptes[0].IdPiece, aco);
    EXPECT_EQ(acomptes[0].TypePiece, QStringLiteral("ACOCLI"));
    // Nothing was created from the validated note, so the list is empty; the order it came from is
    // not followed back.
    EXPECT_TRUE(P::BrouillonsIssus(valide, QStringLiteral("FACCLI")).isEmpty());
}
