// The documents an e-invoice cites, from the links of a real dossier, and
// the chain frozen before a purge.
#include "data/documents/ChargementPiece.h"
#include "data/documents/TransformationPiece.h"
#include "einvoice/Chaine.h"
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace Fe = zov::TxFactureElectronique;
namespace P = zov::TxPiecesVente;

namespace {

// Writes documents straight into the tables, which allows links and states that the normal saving
// would not readily give: a document without a number, a cancelled invoice, a note already purged.
// A test lays out headers and lines, then reads the context of one document, or freezes the chains
// and counts the rows. A link can stand on the header or on a line, and the tests use both. The
// context is reloaded at each call, so a later change to a row is seen.
class ChaineFe : public DossierFe {
protected:
    // A header written as stored; no number for a null one.
    qint64 Doc(const char* type, const char* numero, const char* date = "2026-03-10", qint64 origine = 0)
    {
        // An origin of 0 is stored as NULL, that is, no link. The client is always the French one.
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, ID_PIECE_ORIGINE) "
                                      "VALUES (?, ?, 'VALIDE', ?, ?, ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(type), numero ? QVariant(QString::fromLatin1(numero)) : QVariant(), FClientFr,
                        QString::fromLatin1(date), origine > 0 ? QVariant(origine) : QVariant()});
    }
    // An article line of 100 taken from the origin document.
    void LigneDe(qint64 piece, qint64 origine, int32_t article = 0)
    {
        // The rank is the number of lines already there plus one, which is why the document is
        // passed twice. Article 0 stands for the tyre, so a line counts as goods unless told
        // otherwise.
        Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, QUANTITE, "
                              "PRIX_UNITAIRE_HT, MONTANT_HT, ID_PIECE_ORIGINE) "
                              "VALUES (?, (SELECT COUNT(*) + 1 FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?), 'ARTICLE', ?, 'R', 1, 100, 100, ?)"),
               {piece, piece, article > 0 ? article : FPneu, origine > 0 ? QVariant(origine) : QVariant()});
    }
    // The assignment goes into the SQL as it is, and the identifier is added after the values: the
    // question marks of the text must come in the order of the list.
    static void Poser(qint64 id, const char* affectation, const QVariantList& valeurs = {})
    {
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ") + QString::fromLatin1(affectation) + QStringLiteral(" WHERE ID_PIECE = ?"),
               QVariantList(valeurs) << id);
    }
    static TxFeContexte Ctx(qint64 id) { return Fe::Contexte(P::Charger(id)); }
    // Keeps the order of the context, which several tests compare.
    static QStringList Cites(const TxFeContexte& c)
    {
        QStringList r;
        for (const TxFeFactureAnterieure& f : c.FacturesAnterieures)
            r << f.Numero;
        return r;
    }
    static int Lignes(const char* sql, const QVariantList& p = {}) { return Compte(QString::fromLatin1(sql), p); }
};

DateHeure Le(int jour) { return DateHeure::Depuis(2026, 3, jour); }

TEST_F(ChaineFe, AvoirDUneFactureDIndiceDeux)
{
    TxPieceVente f = Nouvelle("FACCLI", FClientFr);
    f.Lignes = {Ligne(FPneu, 2, "50.00", "T20")};
    const qint64 idFacture = Valider(f);
    // Set after saving and before the credit note is drawn, so the citation must carry the index,
    // on two digits: the number followed by ".02".
    Poser(idFacture, "INDICE = 2");
    TxPieceVente a = P::Transformer(idFacture, QStringLiteral("AVOCLI"));
    a.DatePiece = DateDocuments();
    const qint64 idAvoir = Valider(a);

    const TxFeContexte c = Ctx(idAvoir);
    ASSERT_EQ(c.FacturesAnterieures.size(), 1);
    EXPECT_EQ(c.FacturesAnterieures[0].Numero, f.Numero + QStringLiteral(".02"));
    EXPECT_EQ(c.FacturesAnterieures[0].Date, DateDocuments());

    // Drawn from an order, a credit note cites nothing and is held back.
    const qint64 cde = Doc("CDECLI", "C1");
    LigneDe(cde, 0);
    // Both the header and the line lead to the order, and neither leads to an invoice.
    const qint64 avoir = Doc("AVOCLI", "AV2", "2026-03-10", cde);
    LigneDe(avoir, cde);
    const TxFePreparee r = Preparer(avoir);
    EXPECT_TRUE(r.Contexte.FacturesAnterieures.isEmpty());
    EXPECT_TRUE(r.Bloquants.contains(QStringLiteral("L'avoir ne cite pas la facture qu'il corrige : il doit venir d'une facture, "
                                                    "ou d'un bon de retour déjà facturé.")));
}

TEST_F(ChaineFe, AvoirDUnBonDeRetour)
{
    // The path goes from the credit note to the return note, from there to the delivery notes,
    // then to the invoices made from them. F2 is reached through BL1 and through BL2 but must be
    // cited once.
    const qint64 bl1 = Doc("BLCLI", "BL1");
    const qint64 bl2 = Doc("BLCLI", "BL2");
    const qint64 f1 = Doc("FACCLI", "F1");
    LigneDe(f1, bl1);
    const qint64 f2 = Doc("FACCLI", "F2", "2026-03-12");
    LigneDe(f2, bl1);
    LigneDe(f2, bl2);
    const qint64 annulee = Doc("FACCLI", "F3");
    LigneDe(annulee, bl1);
    Poser(annulee, "SUIVI = 'ANNULE'");
    // An invoice without a number cannot be cited, although it does come from BL2.
    LigneDe(Doc("FACCLI", nullptr), bl2);
    LigneDe(Doc("BRCLI", "R0"), bl1); // another return note, not an invoice
    const qint64 retour = Doc("BRCLI", "R1");
    LigneDe(retour, bl1);
    LigneDe(retour, bl2);
    const qint64 avoir = Doc("AVOCLI", "AV1");
    LigneDe(avoir, retour);

    const TxFeContexte c = Ctx(avoir);
    // Cancelled F3, the unnumbered invoice and the other return note R0 are all left out.
    EXPECT_EQ(Cites(c), (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));
    EXPECT_EQ(c.FacturesAnterieures[1].Date, DateHeure::Depuis(2026, 3, 12));
}

TEST_F(ChaineFe, AvoirDUnRetourDePlusDeMilleCinqCentsFactures)
{
    const qint64 bl = Doc("BLCLI", "BLX");
    // Creates 1600 invoices from one delivery note, F0 to F1599, and cancels those of odd rank:
    // 800 remain, the last being F1598.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK (X BIGINT = ?, T INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE P BIGINT; "
                                            "BEGIN WHILE (I < 1600) DO BEGIN "
                                            "INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, SUIVI) "
                                            "VALUES ('FACCLI', 'F' || :I, 'VALIDE', :T, DATE '2026-03-10', "
                                            "IIF(MOD(:I, 2) = 0, NULL, 'ANNULE')) RETURNING ID_PIECE INTO P; "
                                            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, ID_PIECE_ORIGINE) VALUES (:P, 1, :X); "
                                            "I = I + 1; END END"),
                             {bl, FClientFr});
    });
    const qint64 retour = Doc("BRCLI", "R1");
    LigneDe(retour, bl);
    // The credit note has no line here: the link on its header is enough to find the return note.
    const qint64 avoir = Doc("AVOCLI", "AV1", "2026-03-10", retour);

    const QStringList cites = Cites(Ctx(avoir));
    ASSERT_EQ(cites.size(), 800);
    EXPECT_EQ(cites.first(), u"F0");
    // The order is that of creation. Sorted as text, F10 would come before F2.
    EXPECT_EQ(cites[1], u"F2");
    EXPECT_EQ(cites.last(), u"F1598");
}

TEST_F(ChaineFe, AcomptesEtAvoirDAcompte)
{
    // A deposit of a services-only order is classed after it.
    const qint64 cde = Doc("CDECLI", "C1");
    LigneDe(cde, 0, FMainOeuvre);
    const qint64 a1 = Doc("ACOCLI", "A1", "2026-03-01", cde);
    // The line of the deposit is an article of goods while the order holds only labour, so the two
    // possible answers differ: the S expected below can come only from the order.
    LigneDe(a1, 0, FPneu);
    const qint64 a2 = Doc("ACOCLI", "A2", "2026-03-02");
    LigneDe(a2, 0, FPneu);
    EXPECT_EQ(Ctx(a1).NatureOrigine, u"S");
    EXPECT_EQ(Fe::Convertir(P::Charger(a1), Ctx(a1)).CadreFacturation, u"S1");
    EXPECT_TRUE(Ctx(a2).NatureOrigine.isEmpty());
    EXPECT_EQ(Fe::NatureDe(cde), u"S");
    // Asked about the deposit itself, NatureDe looks at its own line and answers B. For identifier
    // 0 it gives an empty text.
    EXPECT_EQ(Fe::NatureDe(a1), u"B");
    EXPECT_EQ(Fe::NatureDe(0), u"");

    // A deposit credit note cites its deposits; its nature is the origin of
    // the first of them that has one.
    const qint64 avoir = Doc("AVACLI", "AA1");
    // A2 is put first although it is the later deposit, to show that the citations follow the
    // lines. As A2 has no origin, the nature comes from A1.
    LigneDe(avoir, a2);
    LigneDe(avoir, a1);
    const TxFeContexte c = Ctx(avoir);
    EXPECT_EQ(Cites(c), (QStringList{QStringLiteral("A2"), QStringLiteral("A1")}));
    EXPECT_EQ(c.NatureOrigine, u"S");
}

TEST_F(ChaineFe, AcomptesDeduitsParUneFacture)
{
    const qint64 f = Doc("FACCLI", "F1");
    LigneDe(f, 0);
    const qint64 a1 = Doc("ACOCLI", "A1", "2026-03-01");
    const qint64 a2 = Doc("ACOCLI", "A2", "2026-03-02");
    // The two deposits add up to 150, the figure against which each amount deducted below is
    // compared.
    Poser(a1, "TOTAL_TTC = 100, ID_DEDUITE_PAR = ?", {f});
    Poser(a2, "TOTAL_TTC = 50, ID_DEDUITE_PAR = ?", {f});
    struct Cas {
        const char* Deduit;
        const char* Note;
    };
    // The gap itself is compared, not rounded amounts: 0.0049 passes, 0.005 is reported in either
    // direction. Rounded half up, 149.995 would become 150.00 and go unnoticed.
    const Cas cas[] = {
        {"150", ""},
        {"150.0049", ""},
        {"150.005", "factures d'acompte citées pour 150 TTC, le document en déduit 150,005"},
        {"149.995", "factures d'acompte citées pour 150 TTC, le document en déduit 149,995"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Deduit);
        Poser(f, "ACOMPTES_FACTURES = ?", {QString::fromLatin1(k.Deduit)});
        const TxFeContexte c = Ctx(f);
        EXPECT_EQ(Cites(c), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        EXPECT_EQ(c.FacturesAnterieures[0].Date, DateHeure::Depuis(2026, 3, 1));
        // The context may report other missing details, so only those that speak of deposits are
        // kept. An empty note means that none is expected.
        EXPECT_EQ(c.Manques.filter(QStringLiteral("acompte")), *k.Note ? QStringList{QString::fromUtf8(k.Note)} : QStringList());
    }
    // The amount deducted stays at 149.995, left by the last turn of the loop, which is the figure
    // the message quotes.
    Poser(a1, "ID_DEDUITE_PAR = NULL");
    Poser(a2, "ID_DEDUITE_PAR = NULL");
    const TxFeContexte c = Ctx(f);
    EXPECT_TRUE(c.FacturesAnterieures.isEmpty());
    EXPECT_EQ(c.Manques.filter(QStringLiteral("acompte")),
              QStringList{QStringLiteral("factures d'acompte déduites (149,995) : aucune ne désigne cette facture, aucune citée (BT-25)")});
    // Nothing deducted, nothing looked for.
    Poser(f, "ACOMPTES_FACTURES = 0");
    EXPECT_TRUE(Ctx(f).Manques.filter(QStringLiteral("acompte")).isEmpty());
}

TEST_F(ChaineFe, BonsDeLivraison)
{
    const qint64 bl1 = Doc("BLCLI", "BL1");
    // Differs from the date of the document, 10 March, so that the checks tell which of the two is
    // used.
    Poser(bl1, "DATE_LIVRAISON = '2026-03-05'");
    const qint64 bl2 = Doc("BLCLI", "BL2", "2026-03-07");
    const qint64 bl3 = Doc("BLCLI", "BL3", "2026-03-07");

    const qint64 une = Doc("FACCLI", "F1");
    // Two lines from the same note count as one delivery: its number and its date are given, and
    // no period.
    LigneDe(une, bl1);
    LigneDe(une, bl1);
    TxFeContexte c = Ctx(une);
    EXPECT_EQ(c.BonLivraison, u"BL1");
    EXPECT_EQ(c.DateLivraison, Le(5));
    EXPECT_TRUE(c.LivraisonDu.EstVide());

    const qint64 deux = Doc("FACCLI", "F2");
    // With two notes no single number or date holds, so a period is given, from the earliest to
    // the latest whatever the order of the lines. BL2 has no delivery date, and its document date,
    // the 7th, is used.
    LigneDe(deux, bl2);
    LigneDe(deux, bl1);
    c = Ctx(deux);
    EXPECT_TRUE(c.BonLivraison.isEmpty());
    EXPECT_TRUE(c.DateLivraison.EstVide());
    EXPECT_EQ(c.LivraisonDu, Le(5));
    EXPECT_EQ(c.LivraisonAu, Le(7));

    // Two notes of the same day give one date and no period, but still no note number.
    const qint64 memeJour = Doc("FACCLI", "F3");
    LigneDe(memeJour, bl2);
    LigneDe(memeJour, bl3);
    c = Ctx(memeJour);
    EXPECT_TRUE(c.BonLivraison.isEmpty());
    EXPECT_EQ(c.DateLivraison, Le(7));
    EXPECT_TRUE(c.LivraisonDu.EstVide());

    // The conversion takes them: the note number, the date.
    const TxFacture f = Fe::Convertir(P::Charger(une), Ctx(une));
    EXPECT_EQ(f.ReferenceExpedition, u"BL1");
    EXPECT_EQ(f.DateLivraison, Le(5));
}

TEST_F(ChaineFe, FigerLesChainesAvantLaPurge)
{
    const qint64 bl = Doc("BLCLI", "BL9");
    Poser(bl, "DATE_LIVRAISON = '2026-03-05'");
    const qint64 f = Doc("FACCLI", "F9");
    LigneDe(f, bl);
    // An empty list freezes nothing and is not an error.
    EXPECT_EQ(Fe::FigerLesChaines({}), 0);

    // The purged ids go in several batches, with the same result.
    QVector<qint64> purges;
    for (qint64 i = 0; i < 1200; ++i)
        purges << 900000 + i;
    // The real note is slipped in among 1200 made-up identifiers, at position 700, so it is found
    // only if the later batches are handled as well.
    purges.insert(700, bl);
    // The result counts the invoices whose chain was frozen, not the identifiers passed.
    EXPECT_EQ(Fe::FigerLesChaines(purges), 1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE WHERE ID_PIECE = ? AND NATURE_ORIGINE IS NULL", {f}), 1);
    // The frozen row holds the delivery date, the 5th, and not the date of the note, so the
    // reading after the purge gives the same date as before.
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE_PIECES WHERE ID_PIECE = ? AND ORDRE = 1 AND SORTE = 'L' AND NUMERO = 'BL9' "
                     "AND DATE_PIECE = '2026-03-05'",
                     {f}),
              1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE_PIECES"), 1);

    // Once the note is gone, the invoice still names it, from the frozen chain.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {bl});
    const TxFeContexte c = Ctx(f);
    EXPECT_EQ(c.BonLivraison, u"BL9");
    EXPECT_EQ(c.DateLivraison, Le(5));
    // Frozen again, the chain keeps the reference whose document is gone.
    EXPECT_EQ(Fe::FigerLesChaines({bl}), 1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE_PIECES WHERE ID_PIECE = ? AND NUMERO = 'BL9'", {f}), 1);
}

TEST_F(ChaineFe, JamaisFigees)
{
    const qint64 bl = Doc("BLCLI", "BL1");
    const qint64 deposee = Doc("FACCLI", "F1");
    LigneDe(deposee, bl);
    // The deposit date is what counts as sent; the flow of F4 below has none.
    Ecrire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS, DEPOSE_LE) VALUES (?, 'EMIS', CURRENT_TIMESTAMP)"), {deposee});
    const qint64 reprise = Doc("FACCLI", "F2");
    LigneDe(reprise, bl);
    Poser(reprise, "REPRISE = 'TRALMO'");
    const qint64 annulee = Doc("FACCLI", "F3");
    LigneDe(annulee, bl);
    Poser(annulee, "SUIVI = 'ANNULE'");
    LigneDe(Doc("BRCLI", "R1"), bl);
    // A flow not yet deposited does not keep it from freezing.
    const qint64 attente = Doc("FACCLI", "F4");
    LigneDe(attente, bl);
    Ecrire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS) VALUES (?, 'EMIS')"), {attente});

    // Five documents draw on this note. The deposited invoice, the one marked REPRISE, the
    // cancelled one and the return note are passed over, which leaves F4.
    EXPECT_EQ(Fe::FigerLesChaines({bl}), 1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE"), 1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE WHERE ID_PIECE = ?", {attente}), 1);
}

TEST_F(ChaineFe, LiensVidesEffacentLaChaineFigee)
{
    const qint64 cde = Doc("CDECLI", "C1");
    const qint64 f = Doc("FACCLI", "F1");
    LigneDe(f, cde);
    // A chain left from earlier, without any cited document. An order gives the invoice nothing to
    // cite, so freezing removes this row and counts nothing.
    Ecrire(QStringLiteral("INSERT INTO FE_CHAINE (ID_PIECE) VALUES (?)"), {f});
    EXPECT_EQ(Fe::FigerLesChaines({cde}), 0);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE"), 0);
}

TEST_F(ChaineFe, UneErreurNeLaisseRien)
{
    const qint64 bl1 = Doc("BLCLI", "BL1");
    const qint64 f1 = Doc("FACCLI", "F1");
    LigneDe(f1, bl1);
    const qint64 bl2 = Doc("BLCLI", "BL-ECHEC");
    const qint64 f2 = Doc("FACCLI", "F2");
    LigneDe(f2, bl2);
    // An earlier chain of the first invoice, and a refusal for the second.
    Ecrire(QStringLiteral("INSERT INTO FE_CHAINE (ID_PIECE, NATURE_ORIGINE) VALUES (?, 'B')"), {f1});
    Ecrire(QStringLiteral("INSERT INTO FE_CHAINE_PIECES (ID_PIECE, ORDRE, SORTE, NUMERO) VALUES (?, 1, 'L', 'BL0')"), {f1});
    // BL0, already stored, satisfies the constraint; only the row for BL-ECHEC breaks it, when the
    // second invoice is written.
    Ecrire(QStringLiteral("ALTER TABLE FE_CHAINE_PIECES ADD CONSTRAINT CK_ESSAI_ECHEC CHECK (NUMERO <> 'BL-ECHEC')"));

    // Both notes go in one call, so the work done for F1 has to be undone when F2 fails.
    EXPECT_ANY_THROW(Fe::FigerLesChaines({bl1, bl2}));
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE"), 1);
    // The old row BL0 is back and no BL1 remains: the replacement of the first chain was rolled
    // back with the rest.
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE_PIECES WHERE ID_PIECE = ? AND NUMERO = 'BL0'", {f1}), 1);
    EXPECT_EQ(Lignes("SELECT COUNT(*) FROM FE_CHAINE_PIECES"), 1);
}

} // namespace
