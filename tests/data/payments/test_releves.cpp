// Customer statements: the flags, the customers waiting, generation (number,
// due date from the customer's terms, drafts and later documents left out),
// reading back and deletion that frees the documents.
#include "core/Connexion.h"
#include "data/payments/Releves.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Puts documents straight into the tables through SQL, lets TxReleves build statements from them,
// then checks the result through both TxReleves and raw queries. Each test works from the customer
// created in SetUp and finds a new statement by its highest id, since Generer returns a number of
// statements and not an id.
class Releves : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
    }

    // A document of the customer on statements, with one instalment per
    // amount given (none for an empty list).
    qint64 Document(int32_t tiers, DateHeure date, const QVector<const char*>& echeances, const QString& etat = QStringLiteral("VALIDE"),
                    const QString& type = QStringLiteral("FACCLI"))
    {
        TxEnTete e;
        e.Type = type;
        e.Etat = etat;
        // The counter moves before use, so the first document of a test is FA-0001.
        e.Numero = QStringLiteral("FA-%1").arg(++FNumero, 4, 10, QChar(u'0'));
        e.Date = date;
        e.IdTiers = tiers;
        const qint64 id = Piece(e);
        // The flag is written directly to the row, whatever the state or type, so drafts and
        // DEVCLI documents also carry it and are left out for another reason.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUR_RELEVE = TRUE WHERE ID_PIECE = ?"), {Id64(id)});
        // The braces below evaluate left to right, so ++n has run before the due date uses n. A
        // document of 20/01/2025 gets instalment 1 on 20/02 (31 days later) and instalment 2 on
        // 21/02.
        int n = 0;
        for (const char* m : echeances)
            Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Id64(id), ++n, tiers, (date + 30 + n).VersDate(), QVariant::fromValue(M(m))});
        return id;
    }
    // Zero stands for a document on no statement, because the null column is turned into 0.
    static qint64 ReleveDe(qint64 piece)
    {
        return ValeurEntiere(QStringLiteral("SELECT COALESCE(ID_RELEVE, 0) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {Id64(piece)});
    }
    // MAX over no row is null, so a series that was never used reads as 0, like one still at zero.
    static qint64 CompteurReleves()
    {
        return ValeurEntiere(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = 'RELCLI'"));
    }
    // Gives 0 when there is no statement. Right after a successful Generer for one customer, it is
    // the id of the statement just made.
    static qint64 DernierReleve() { return ValeurEntiere(QStringLiteral("SELECT COALESCE(MAX(ID_RELEVE), 0) FROM RELEVES_CLIENTS")); }

    int32_t FClient = 0;
    int FNumero = 0;
};

TEST_F(Releves, LesDrapeauxSePosentUneFoisEtPlusSurUnDocumentDejaReleve)
{
    EXPECT_FALSE(TxReleves::SurReleve(FClient));
    TxReleves::PoserSurReleve(FClient, true);
    EXPECT_TRUE(TxReleves::SurReleve(FClient));
    // Customer 0 is accepted without an exception and reads back as not on statements.
    TxReleves::PoserSurReleve(0, false);
    EXPECT_FALSE(TxReleves::SurReleve(0));

    TxEnTete e;
    e.IdTiers = FClient;
    const qint64 piece = Piece(e);
    EXPECT_FALSE(TxReleves::PieceSurReleve(piece)); // NULL counts as false
    // Inside the caller's transaction: rolled back with it.
    try {
        Connexion().DansTransaction([&] {
            TxReleves::PoserPieceSurReleve(piece, true);
            EXPECT_TRUE(TxReleves::PieceSurReleve(piece));
            // The exception leaves DansTransaction after the flag was seen set inside it, so the
            // read that follows proves the write belonged to that transaction.
            throw EZov(QStringLiteral("annulé"));
        });
    } catch (const EZov&) {
    }
    EXPECT_FALSE(TxReleves::PieceSurReleve(piece));
    TxReleves::PoserPieceSurReleve(piece, true);
    EXPECT_TRUE(TxReleves::PieceSurReleve(piece));
    EXPECT_EQ(TxReleves::NumeroReleveDePiece(piece), QString());

    // The document must be dated on or before 31/01/2025 to be taken, and here it relies on the
    // default date of TxEnTete.
    ASSERT_EQ(TxReleves::Generer({FClient}, J(2025, 1, 31), J(2025, 2, 1)), 1);
    EXPECT_EQ(TxReleves::NumeroReleveDePiece(piece), u"RL-000001");
    // Clearing the flag of a document already on a statement raises nothing and changes nothing.
    TxReleves::PoserPieceSurReleve(piece, false);
    EXPECT_TRUE(TxReleves::PieceSurReleve(piece));
}

TEST_F(Releves, LesClientsAReleverComptentChaqueDocumentUneFois)
{
    const int32_t autre = Tiers(QStringLiteral("A0"));
    // The listed name comes from the main billing address. C1 gets no address here and is expected
    // under its code.
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Alpha SARL', TRUE)"), {autre});
    Document(FClient, J(2025, 1, 10), {"60", "40"});
    // Without instalments this document adds nothing to the amounts, yet it counts as a document
    // and sets the last date.
    Document(FClient, J(2025, 1, 20), {});
    const qint64 avoir = Document(FClient, J(2025, 1, 5), {"-30"}, QStringLiteral("VALIDE"), QStringLiteral("AVOCLI"));
    // The credit note of -30 is settled for -10, which leaves -20 open.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = -10 WHERE ID_PIECE = ?"), {Id64(avoir)});
    // This draft, the document after 31/01 and the DEVCLI one must all stay out. Their large
    // amounts would show at once in the totals.
    Document(FClient, J(2025, 1, 25), {"500"}, QStringLiteral("BROUILLON"));
    Document(FClient, J(2025, 2, 5), {"700"});
    Document(FClient, J(2025, 1, 8), {"800"}, QStringLiteral("VALIDE"), QStringLiteral("DEVCLI"));
    Document(autre, J(2025, 1, 12), {"15"});

    const QVector<TxReleveAFaire> a = TxReleves::AFaire(J(2025, 1, 31));
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].IdTiers, autre);
    EXPECT_EQ(a[0].Nom, u"Alpha SARL");
    EXPECT_EQ(a[1].Code, u"C1");
    EXPECT_EQ(a[1].Nom, u"C1");
    // Three documents although there are three instalments on two of them: joining the instalments
    // must not count the first document twice. Amount: 60 + 40 - 30 = 70. Remaining: 100 - 20 =
    // 80.
    EXPECT_EQ(a[1].NbDocuments, 3);
    EXPECT_EQ(a[1].Montant, M("70"));
    EXPECT_EQ(a[1].Reste, M("80"));
    EXPECT_EQ(a[1].PremiereDate, J(2025, 1, 5));
    EXPECT_EQ(a[1].DerniereDate, J(2025, 1, 20));
    EXPECT_TRUE(TxReleves::AFaire(J(2025, 1, 4)).isEmpty());
}

TEST_F(Releves, UnReleveNeTouchePasAuxBrouillonsNiAuxDocumentsPosterieurs)
{
    const qint64 apres = Document(FClient, J(2025, 2, 10), {"100"});
    // The one document is later than the limit, so no statement is written and the counter does
    // not move.
    EXPECT_EQ(TxReleves::Generer({FClient}, J(2025, 1, 31), J(2025, 2, 1)), 0);
    EXPECT_EQ(CompteurReleves(), 0);
    EXPECT_EQ(DernierReleve(), 0);
    EXPECT_EQ(TxReleves::Generer({}, J(2025, 1, 31), {}), 0);

    const qint64 brouillon = Document(FClient, J(2025, 1, 12), {"50"}, QStringLiteral("BROUILLON"));
    const qint64 facture = Document(FClient, J(2025, 1, 15), {"80"});
    EXPECT_EQ(TxReleves::Generer({FClient}, J(2025, 1, 31), J(2025, 2, 1)), 1);
    const qint64 premier = DernierReleve();
    EXPECT_EQ(ReleveDe(facture), premier);
    EXPECT_EQ(ReleveDe(brouillon), 0);
    EXPECT_EQ(ReleveDe(apres), 0);

    // Validated since, it goes on the next statement with the later one.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'VALIDE' WHERE ID_PIECE = ?"), {Id64(brouillon)});
    // Takes the former draft of 12/01 together with the document of 10/02: a statement has an
    // upper date but leaves no older waiting document behind.
    EXPECT_EQ(TxReleves::Generer({FClient}, J(2025, 2, 28), J(2025, 3, 1)), 1);
    EXPECT_EQ(ReleveDe(brouillon), DernierReleve());
    EXPECT_EQ(ReleveDe(apres), DernierReleve());
    EXPECT_EQ(TxReleves::Lire(DernierReleve()).Numero, u"RL-000002");

    // Deleted: its documents wait again, its number is not given back.
    TxReleves::Supprimer(DernierReleve());
    EXPECT_EQ(ReleveDe(apres), 0);
    EXPECT_EQ(ReleveDe(facture), premier);
    EXPECT_EQ(TxReleves::Generer({FClient}, J(2025, 2, 28), J(2025, 3, 1)), 1);
    EXPECT_EQ(TxReleves::Lire(DernierReleve()).Numero, u"RL-000003");
    // An unknown id is refused on deletion, whereas Lire answers with Existant at false.
    EXPECT_EQ(Refus([&] { TxReleves::Supprimer(424242); }), u"Ce relevé n'existe plus.");
    EXPECT_FALSE(TxReleves::Lire(424242).Existant);
}

TEST_F(Releves, LEcheanceDuReleveSuitLaDerniereLigneDesConditions)
{
    // With a statement dated 15/01, the first line falls due that same day and the last one 30
    // days on, 14/02, carried to the month's end, 28/02. The second set of terms goes on to 10/03.
    Terme(QStringLiteral("30FM"), {{50, 0, false, 0}, {50, 30, true, 0}});
    Terme(QStringLiteral("30FM10"), {{100, 30, true, 10}});
    struct Cas {
        QString Mode;
        DateHeure Attendue;
    };
    const Cas cas[] = {{QString(), J(2025, 1, 15)}, {QStringLiteral("30FM"), J(2025, 2, 28)}, {QStringLiteral("30FM10"), J(2025, 3, 10)}};
    for (const Cas& k : cas) {
        // One customer per case, so each statement holds that case's document and terms alone.
        const int32_t client = Tiers(QStringLiteral("M%1").arg(k.Mode));
        Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET MODE_REGLEMENT = ? WHERE ID_TIERS = ?"),
               {k.Mode.isEmpty() ? QVariant() : QVariant(k.Mode), client});
        Document(client, J(2025, 1, 2), {"10"});
        ASSERT_EQ(TxReleves::Generer({client}, J(2025, 1, 14), J(2025, 1, 15)), 1);
        const TxReleve r = TxReleves::Lire(DernierReleve());
        EXPECT_EQ(r.DateEcheance, k.Attendue) << k.Mode.toStdString();
        EXPECT_EQ(r.ModeReglement, k.Mode);
        EXPECT_EQ(r.DateReleve, J(2025, 1, 15));
        EXPECT_EQ(r.DateAu, J(2025, 1, 14));
        EXPECT_EQ(r.IdTiers, client);
        EXPECT_TRUE(r.Existant);
    }
    // The first statement is the case without terms. Lire gives an empty string for it, so the raw
    // column is read to prove that null was stored.
    EXPECT_TRUE(Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(MODE_REGLEMENT, '<null>') FROM RELEVES_CLIENTS "
                                                          "ORDER BY ID_RELEVE ROWS 1"),
                                           {}, {})
                == u"<null>");
}

TEST_F(Releves, LeReleveRelitSesDocumentsEtSesEcheancesOuvertes)
{
    // The later document is created first, so the order expected below comes from the dates and
    // not from the ids.
    const qint64 b = Document(FClient, J(2025, 1, 20), {"100", "50"});
    const qint64 a = Document(FClient, J(2025, 1, 10), {"30", "20", "10"});
    ASSERT_EQ(TxReleves::Generer({FClient}, J(2025, 1, 31), {}), 1);
    const qint64 id = DernierReleve();
    EXPECT_EQ(TxReleves::Lire(id).DateReleve, DateHeure::Aujourdhui());
    // a: first paid, second disputed; b: first partly paid.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = MONTANT WHERE ID_PIECE = ? AND NUMERO = 1"), {Id64(a)});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_PIECE = ? AND NUMERO = 2"), {Id64(a)});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 40 WHERE ID_PIECE = ? AND NUMERO = 1"), {Id64(b)});

    const QVector<TxDocumentReleve> d = TxReleves::Documents(id);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].IdPiece, a);
    EXPECT_EQ(d[0].TypePiece, u"FACCLI");
    // 30 + 20 + 10 = 60, of which the first instalment of 30 is paid. For b, 150 less the 40 paid
    // leaves 110.
    EXPECT_EQ(d[0].Montant, M("60"));
    EXPECT_EQ(d[0].Regle, M("30"));
    EXPECT_EQ(d[1].Reste(), M("110"));

    auto echeance = [&](qint64 piece, int numero) {
        return ValeurEntiere(QStringLiteral("SELECT ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? AND NUMERO = ?"),
                      {Id64(piece), numero});
    };
    // Due 31/01+n days after each document: a3 (13/02), b1 (20/02), b2 (21/02).
    EXPECT_EQ(TxReleves::EcheancesOuvertes(id), (QVector<qint64>{echeance(a, 3), echeance(b, 1), echeance(b, 2)}));
    // Pays all but the disputed instalment, which still has 20 open and must nevertheless stay off
    // the list.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = MONTANT WHERE ID_PIECE IN (?, ?) AND LITIGE IS FALSE"),
           {Id64(a), Id64(b)});
    EXPECT_TRUE(TxReleves::EcheancesOuvertes(id).isEmpty());
}

} // namespace
