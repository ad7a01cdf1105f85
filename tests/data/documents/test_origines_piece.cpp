/*
 * Checks the links between a document and those it was taken from, in both directions, and the
 * release of a note that a taking document had frozen. The link is an ID_PIECE_ORIGINE on the
 * header, on the lines or on both, and a document linked twice must count once. The fixture writes
 * its rows with plain SQL, so a test can plant a state without going through a save. The id
 * returned is enough for the other helpers to find the tables again.
 */
#include "data/documents/NouvellePiece.h"
#include "data/documents/OriginesPiece.h"
#include "tests/data/documents/PiecesDeTest.h"

#include <functional>
#include <stdexcept>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// An aggregate: a test gives the leading fields and leaves the rest at these defaults, so a field
// added in the middle would shift the values of the calls below.
struct Document {
    const char* Type = "FACCLI";
    const char* Numero = "";
    const char* Etat = "VALIDE";
    const char* Suivi = "ATTENTE"; // "" for NULL
    qint64 Origine = 0;            // header's origin
    int Indice = 1;
    const char* Periodicite = "";
};

class OriginesPiece : public DossierPieces {
protected:
    void TearDown() override
    {
        P::DefinirMaintenant({});
        DossierPieces::TearDown();
    }

    // An empty string becomes NULL, but blanks are kept as text, which lets a test store a
    // follow-up with spaces around it.
    static QVariant TexteNul(const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); }

    static qint64 Piece(const Document& d)
    {
        const QString table = P::TableDuType(QString::fromLatin1(d.Type));
        return Inserer(QStringLiteral("INSERT INTO ") + table
                           + QStringLiteral(" (TYPE_PIECE, NUMERO, ETAT, SUIVI, ID_PIECE_ORIGINE, INDICE, PERIODICITE) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(d.Type), TexteNul(d.Numero), QString::fromLatin1(d.Etat), TexteNul(d.Suivi),
                        d.Origine > 0 ? QVariant(d.Origine) : QVariant(), d.Indice, TexteNul(d.Periodicite)});
    }
    // A line of the document taken from the origin document.
    static void Ligne(qint64 piece, qint64 origine)
    {
        // ORDRE is 1 for each line, so the lines of one document tie and no check can rest on
        // their order.
        Inserer(QStringLiteral("INSERT INTO ") + P::TableLignesDeId(piece)
                    + QStringLiteral(" (ID_PIECE, ORDRE, ID_PIECE_ORIGINE) VALUES (?, 1, ?) RETURNING ID_LIGNE"),
                {piece, origine > 0 ? QVariant(origine) : QVariant()});
    }
    // A note frozen by a taking document (no user), or by the user given.
    static qint64 BonFige(const char* type = "BLCLI", int idUtilisateur = 0)
    {
        const qint64 id = Piece({type, "BL000001"});
        // The freeze is written by hand: a date in VALIDEE_LE, and the user left NULL when it
        // comes from a taking document. That NULL is what lets LibererBon() undo it.
        Ecrire(QStringLiteral("UPDATE ") + P::TableDeId(id)
                   + QStringLiteral(" SET VALIDEE_LE = TIMESTAMP '2026-03-01 09:00:00', ID_VALIDEE_PAR = ? WHERE ID_PIECE = ?"),
               {idUtilisateur > 0 ? QVariant(idUtilisateur) : QVariant(), id});
        return id;
    }
    static bool Fige(qint64 id)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableDeId(id)
                          + QStringLiteral(" WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL"),
                      {id})
            == 1;
    }
    static int Version(qint64 id)
    {
        return Compte(QStringLiteral("SELECT VERSION_LIGNE FROM ") + P::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"), {id});
    }
    // Runs the text of ConditionIssuesDe() in a real query, so its syntax is tested along with its
    // meaning. The alias P must be the one passed to it.
    static int Issus(qint64 id)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableDeId(id) + QStringLiteral(" P WHERE ")
                      + ConditionIssuesDe(id, QStringLiteral("P")));
    }
};

} // namespace

// The lines cite a, c, b, b and then nothing, and the result must be a, b, c: repeats merge, the
// empty origin vanishes and the order is not that of citation.
TEST_F(OriginesPiece, OriginesDeLEnteteEtDesLignes)
{
    const qint64 a = Piece({"DEVCLI", "A", "VALIDE", "ATTENTE", 0, 3, "MENSUEL"});
    const qint64 b = Piece({"CDECLI", "B"});
    const qint64 c = Piece({"DEVCLI", "C"});
    const qint64 f = Piece({"FACCLI", "", "BROUILLON", "ATTENTE", a});
    Ligne(f, a); // cited by the header and by a line: listed once
    Ligne(f, c);
    Ligne(f, b);
    Ligne(f, b);
    Ligne(f, 0);

    const QVector<TxOrigineDe> o = P::Origines(f);
    ASSERT_EQ(o.size(), 3);
    EXPECT_EQ(o[0].IdPiece, a);
    EXPECT_EQ(o[0].TypePiece, QStringLiteral("DEVCLI"));
    // Index 3 shows as .03, while b with index 1 shows its bare number.
    EXPECT_EQ(o[0].Numero, QStringLiteral("A.03"));
    EXPECT_EQ(o[0].Etat, QStringLiteral("VALIDE"));
    EXPECT_TRUE(o[0].Periodique);
    EXPECT_EQ(o[1].IdPiece, b);
    EXPECT_EQ(o[1].Numero, QStringLiteral("B"));
    EXPECT_FALSE(o[1].Periodique);
    EXPECT_EQ(o[2].IdPiece, c);
    // Origins are grouped by kind: A.03 and C share a plural although b stands between them in the
    // list, and the single CDECLI takes the singular.
    EXPECT_EQ(P::TexteOrigines(o, false), QStringLiteral("des devis A.03, C et de la commande B"));
    for (const auto& x : o)
        EXPECT_FALSE(x.AutresIssues) << x.Numero.toStdString();

    // Other takers: only a live document other than the asking one counts.
    Piece({"FACCLI", "", "BROUILLON", "ATTENTE", b});
    Piece({"FACCLI", "FA2", "VALIDE", "ANNULE", b});
    EXPECT_FALSE(P::Origines(f)[1].AutresIssues);
    const qint64 g = Piece({"BLCLI", "BL9", "VALIDE", ""}); // NULL follow-up: not cancelled
    Ligne(g, b);
    Piece({"FACCLI", "FA3", "VALIDE", "ATTENTE", c});
    // By now b is taken by a line of g and c by the header of FA3. The one taker of a is f, the
    // asking document, so a stays false.
    const QVector<TxOrigineDe> o2 = P::Origines(f);
    EXPECT_FALSE(o2[0].AutresIssues);
    EXPECT_TRUE(o2[1].AutresIssues);
    EXPECT_TRUE(o2[2].AutresIssues);

    EXPECT_TRUE(P::Origines(a).isEmpty());
    EXPECT_TRUE(P::Origines(0).isEmpty());
    EXPECT_TRUE(P::Origines(-5).isEmpty());
}

TEST_F(OriginesPiece, OriginesDUnAchat)
{
    const qint64 br = Piece({"BRFOU", "BRF1"});
    const qint64 ff = Piece({"FACFOU", "FF1"});
    // The calls below receive an id without its kind, so the id itself must tell a purchase from a
    // sale.
    ASSERT_TRUE(P::EstIdAchat(br));
    Ligne(ff, br);
    const QVector<TxOrigineDe> o = P::Origines(ff);
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].IdPiece, br);
    EXPECT_EQ(o[0].TypePiece, QStringLiteral("BRFOU"));
    EXPECT_EQ(P::DocumentsIssus(br), P::LibelleType(QStringLiteral("FACFOU")) + QStringLiteral(" FF1"));
}

TEST_F(OriginesPiece, ConditionIssuesDeParEnteteEtParLignes)
{
    const qint64 x = Piece({"DEVCLI", "X"});
    const qint64 entete = Piece({"CDECLI", "C1", "VALIDE", "ATTENTE", x});
    Piece({"CDECLI", "C2"});
    // While no line cites x, the condition is the header test alone; the subquery appears once
    // lines do, as checked further down.
    EXPECT_EQ(ConditionIssuesDe(x, QStringLiteral("P")), QStringLiteral("(P.ID_PIECE_ORIGINE = %1)").arg(x));
    EXPECT_EQ(Issus(x), 1);
    EXPECT_TRUE(P::PiecesIssuesParLignes(x).isEmpty());

    const qint64 parLigne = Piece({"CDECLI", "C3"});
    Ligne(parLigne, x);
    Ligne(parLigne, x);
    Ligne(entete, x);
    // entete is linked by its header and a line, parLigne by two lines: each comes back once.
    EXPECT_EQ(P::PiecesIssuesParLignes(x), (QVector<qint64>{entete, parLigne}));
    EXPECT_EQ(P::ConditionIssuesDe(x, QStringLiteral("D")),
              QStringLiteral("(D.ID_PIECE_ORIGINE = %1 OR D.ID_PIECE IN (SELECT L.ID_PIECE FROM PIECES_VENTE_LIGNES L "
                             "WHERE L.ID_PIECE_ORIGINE = %1))")
                  .arg(x));
    EXPECT_EQ(Issus(x), 2);
    EXPECT_EQ(P::ListeIds({entete, parLigne, 1000000000007}),
              QStringLiteral("%1,%2,1000000000007").arg(entete).arg(parLigne));
    EXPECT_TRUE(P::ListeIds({}).isEmpty());
    EXPECT_TRUE(P::PiecesIssuesParLignes(0).isEmpty());
}

TEST_F(OriginesPiece, MilleSixCentsDocumentsIssus)
{
    // A daily periodic quote gets past the 1,500 values an IN list holds.
    const qint64 x = Piece({"DEVCLI", "X", "VALIDE", "ATTENTE", 0, 1, "QUOTIDIEN"});
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK (X BIGINT = ?) AS DECLARE I INTEGER = 0; DECLARE P BIGINT; "
                                            "BEGIN WHILE (I < 1600) DO BEGIN "
                                            "INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT) VALUES ('FACCLI', 'F' || :I, "
                                            "IIF(MOD(:I, 2) = 0, 'VALIDE', 'BROUILLON')) RETURNING ID_PIECE INTO P; "
                                            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, ID_PIECE_ORIGINE) VALUES (:P, 1, :X); "
                                            "I = I + 1; END END"),
                             {x});
    });
    EXPECT_EQ(P::PiecesIssuesParLignes(x).size(), 1600);
    EXPECT_EQ(Issus(x), 1600);
    EXPECT_EQ(P::PiecesIssues(x).size(), 1600);
    // Drafts drop out, which leaves 1600 / 2 = 800 names and makes F2 follow F0.
    EXPECT_EQ(P::DocumentsIssus(x).split(QStringLiteral(", ")).size(), 800);
    EXPECT_TRUE(P::DocumentsIssus(x).startsWith(QStringLiteral("Facture F0, Facture F2, ")));
    EXPECT_EQ(P::Origines(x).size(), 0);
}

TEST_F(OriginesPiece, PiecesIssuesEtDocumentsIssus)
{
    const qint64 x = Piece({"BLCLI", "BL1"});
    const qint64 f1 = Piece({"FACCLI", "FA000012", "VALIDE", "ATTENTE", x});
    const qint64 brouillon = Piece({"FACCLI", "", "BROUILLON", "ATTENTE"});
    Ligne(brouillon, x);
    // Stored in lower case with spaces around it, this follow-up must still be read as cancelled.
    const qint64 annule = Piece({"AVOCLI", "AV000003", "VALIDE", " annule "});
    Ligne(annule, x);
    const qint64 f2 = Piece({"FACCLI", "FA000013", "VALIDE", ""});
    Ligne(f2, x);
    Piece({"FACCLI", "FA000014"}); // takes nothing

    // Unlike DocumentsIssus(), this list keeps drafts and cancelled documents and marks them in
    // the label. Header and line links are mixed, in the order the documents were created.
    const QVector<TxCodeLibelle> issues = P::PiecesIssues(x);
    ASSERT_EQ(issues.size(), 4);
    const QStringList codes{QString::number(f1), QString::number(brouillon), QString::number(annule), QString::number(f2)};
    const QStringList libelles{QStringLiteral("Facture FA000012"), QStringLiteral("Facture (brouillon)"),
                               P::LibelleType(QStringLiteral("AVOCLI")) + QStringLiteral(" AV000003 (annulé)"),
                               QStringLiteral("Facture FA000013")};
    for (int i = 0; i < issues.size(); ++i) {
        EXPECT_EQ(issues[i].Code, codes[i]);
        EXPECT_EQ(issues[i].Libelle, libelles[i]);
    }

    // Drafts and cancelled documents are not live.
    EXPECT_EQ(P::DocumentsIssus(x), QStringLiteral("Facture FA000012, Facture FA000013"));
    EXPECT_TRUE(P::DocumentsIssus(f1).isEmpty());
    EXPECT_TRUE(P::DocumentsIssus(0).isEmpty());
    EXPECT_TRUE(P::PiecesIssues(0).isEmpty());
}

TEST_F(OriginesPiece, LibererBon)
{
    // The release stamps MODIFIE_LE with the program's clock, so the clock is fixed for the exact
    // text compared below.
    P::DefinirMaintenant(DateHeure::Depuis(2026, 3, 10, 10, 42, 37, 0));
    // A note frozen by the invoice being undone, and by nothing else live.
    const qint64 bl = BonFige();
    const qint64 facture = Piece({"FACCLI", "FA1", "VALIDE", "ATTENTE", bl});
    // This draft and the cancelled invoice after it cite the note without holding it. The live
    // facture would hold it, and is the one passed as left out.
    Ligne(Piece({"FACCLI", "", "BROUILLON"}), bl);
    Ligne(Piece({"FACCLI", "FA2", "VALIDE", "ANNULE"}), bl);
    const int version = Version(bl);
    EXPECT_TRUE(P::LibererBon(bl, facture));
    EXPECT_FALSE(Fige(bl));
    EXPECT_EQ(Version(bl), version + 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CAST(MODIFIE_LE AS VARCHAR(24)) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {bl}),
              QStringLiteral("2026-03-10 10:42:37.0000"));
    EXPECT_FALSE(P::LibererBon(bl, facture)); // nothing left to release

    // Each case gives the note and the document its release leaves out.
    struct Cas {
        const char* Nom;
        std::function<qint64(qint64& exclu)> Bon;
        bool Libere;
    };
    // The taker is a live credit note. Its id goes out through preneur, so the caller decides
    // whether the release ignores it.
    const auto prisPar = [](const char* type, qint64& preneur) {
        const qint64 b = BonFige(type);
        preneur = Piece({"AVOCLI", "AV1"});
        Ligne(preneur, b);
        return b;
    };
    // The second and third rows differ in one point: the taker's id stays in a local variable or
    // is handed out as exclu. The next ones vary the kind, BRFOU and RMFOU being released and
    // FACCLI not, then the state: a note that is not frozen, a draft or cancelled is refused.
    const QVector<Cas> cas{
        {"validé par un utilisateur", [](qint64&) { return BonFige("BLCLI", 7); }, false},
        {"encore pris par un document vivant", [&](qint64&) { qint64 autre = 0; return prisPar("BRCLI", autre); }, false},
        {"pris par le seul document exclu", [&](qint64& exclu) { return prisPar("BRCLI", exclu); }, true},
        {"bon de réception figé", [](qint64&) { return BonFige("BRFOU"); }, true},
        {"renvoi figé", [](qint64&) { return BonFige("RMFOU"); }, true},
        {"facture figée", [](qint64&) { return BonFige("FACCLI"); }, false},
        {"bon non figé", [](qint64&) { return Piece({"BLCLI", "BL2"}); }, false},
        {"bon brouillon figé", [](qint64&) {
             const qint64 b = BonFige();
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'BROUILLON' WHERE ID_PIECE = ?"), {b});
             return b;
         }, false},
        {"bon annulé figé", [](qint64&) {
             const qint64 b = BonFige();
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {b});
             return b;
         }, false},
    };
    for (const Cas& c : cas) {
        qint64 exclu = 0;
        const qint64 b = c.Bon(exclu);
        // Read before the call, since one row is not frozen to begin with: the note must end up
        // frozen when it was so and the release was refused.
        const bool fige = Fige(b);
        EXPECT_EQ(P::LibererBon(b, exclu), c.Libere) << c.Nom;
        EXPECT_EQ(Fige(b), fige && !c.Libere) << c.Nom;
    }
    EXPECT_FALSE(P::LibererBon(0, 0));
    EXPECT_FALSE(P::LibererBon(-1, 0));
}

// The release must join a transaction already open: it is visible inside, then goes away with the
// rollback the exception causes. Committed on its own, it would leave the note free after the
// caller's failure.
TEST_F(OriginesPiece, LibererBonDansLaTransactionDeLAppelant)
{
    const qint64 bl = BonFige();
    EXPECT_THROW(Connexion().DansTransaction([&] {
        EXPECT_TRUE(P::LibererBon(bl, 0));
        EXPECT_FALSE(Fige(bl));
        throw std::runtime_error("échec plus loin");
    }),
                 std::runtime_error);
    EXPECT_TRUE(Fige(bl));
}
