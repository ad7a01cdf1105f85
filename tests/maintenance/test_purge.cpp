// Purge of old documents and records: parameters and summary, the node set,
// statements by slices of ids, and runs on a copy of the model.
#include "maintenance/Purge.h"
#include "maintenance/PurgeCandidats.h"
#include "maintenance/PurgeNoeuds.h"
#include "tests/support/SommesLignes.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;

namespace {

// Ticking moves a type to the end in capitals instead of adding it twice: AVOCLI, DEVCLI becomes
// DEVCLI, AVOCLI. Comparison ignores case.
TEST(PurgeParams, CocherRemplaceEtAjouteEnFin)
{
    TxParamsPurge p;
    p.Types = {QStringLiteral("AVOCLI"), QStringLiteral("DEVCLI")};
    p.Cocher(QStringLiteral("avocli"), true);
    EXPECT_EQ(p.Types, QStringList({QStringLiteral("DEVCLI"), QStringLiteral("AVOCLI")}));
    // Appended directly, without Cocher, to get the same type twice in two spellings; one untick
    // has to remove both.
    p.Types << QStringLiteral("avocli");
    p.Cocher(QStringLiteral("AvoCli"), false);
    EXPECT_EQ(p.Types, QStringList({QStringLiteral("DEVCLI")}));
    EXPECT_TRUE(p.Coche(QStringLiteral("devcli")));
}

TEST(PurgeParams, RienDeCoche)
{
    TxParamsPurge p;
    EXPECT_TRUE(p.RienDeCoche());
    // This option narrows a purge but names nothing to remove, so alone it still counts as nothing
    // ticked. Stock is something to remove, and so is a type the program does not know, such as
    // XYZ below.
    p.TransferesSeulement = true;
    EXPECT_TRUE(p.RienDeCoche());
    TxParamsPurge s;
    s.Stock = true;
    EXPECT_FALSE(s.RienDeCoche());
    TxParamsPurge inconnu;
    inconnu.Types = {QStringLiteral("XYZ")};
    EXPECT_FALSE(inconnu.RienDeCoche());
    TxParamsPurge tout;
    tout.Tout();
    // The count and the first entry pin the list that Tout fills; adding a document type there
    // means changing this number too.
    EXPECT_EQ(tout.Types.size(), 17);
    EXPECT_EQ(tout.Types.first(), QStringLiteral("DEVCLI"));
    EXPECT_TRUE(tout.TransferesSeulement && tout.Assistant && tout.Stock);
}

// Every count takes its own number and its kind's gender: « 1 gardé », « 1 ligne », « 1 gardée », never « 1 gardées ».
TEST(PurgeBilan, LeNombreDeChaqueCompte)
{
    TxBilanPurge b;
    b.NbPieces = 1;
    b.NbLignes = 0;
    b.NbRetenues = 1;
    b.NbAutres = 1;
    // The three numbers are removed, lines and kept. A kind with nothing removed shows just what
    // it kept, and the lines appear in brackets when there are some.
    b.Ajouter(QStringLiteral("DEVCLI"), QStringLiteral("Devis"), 0, 0, 1);
    b.Ajouter(QStringLiteral("FACCLI"), QStringLiteral("Factures"), 1, 1, 1);
    const QStringList l = b.Texte().split(QStringLiteral("\r\n"));
    ASSERT_EQ(l.size(), 3) << b.Texte().toStdString();
    EXPECT_EQ(l[0], QStringLiteral("1 document et 0 ligne retiré ; 1 document d'avant la date gardé ; 1 autre élément retiré."));
    EXPECT_EQ(l[1], QStringLiteral("  Devis : 1 gardé"));
    EXPECT_EQ(l[2], QStringLiteral("  Factures : 1 (1 ligne) ; 1 gardée"));
}

TEST(PurgeBilan, TexteDeLExemple)
{
    // The totals are set by hand because Ajouter does not touch them: the kinds below add 12
    // quotes and 40 invoices, yet the first line still says 52. Kept documents show it too, 3 in
    // the total against 3 + 2 in the kinds.
    TxBilanPurge b;
    b.NbPieces = 52;
    b.NbLignes = 0;
    b.NbRetenues = 3;
    b.NbAutres = 25;
    b.Ajouter(QStringLiteral("REG_CLIENTS"), QStringLiteral("Règlements clients"), 25, 0, 0);
    b.Ajouter(QStringLiteral("RELANCES"), QStringLiteral("Relances"), 0, 0, 0);
    b.Ajouter(QStringLiteral("DEVCLI"), QStringLiteral("Devis"), 12, 0, 0);
    b.Ajouter(QStringLiteral("FACCLI"), QStringLiteral("Factures"), 40, 0, 3);
    b.Ajouter(QStringLiteral("AVOCLI"), QStringLiteral("Avoirs"), 0, 0, 2);
    b.AncreNumero = QStringLiteral("RC000025");
    const QStringList l = b.Texte().split(QStringLiteral("\r\n"));
    // Five kinds are added but four are printed, as Relances has three zeros; with the heading and
    // the anchor line that makes six.
    ASSERT_EQ(l.size(), 6) << b.Texte().toStdString();
    EXPECT_EQ(l[0], QStringLiteral("52 documents et 0 ligne retirés ; 3 documents d'avant la date gardés ; "
                                   "25 autres éléments retirés."));
    EXPECT_EQ(l[1], QStringLiteral("  Règlements clients : 25"));
    EXPECT_EQ(l[2], QStringLiteral("  Devis : 12"));
    // « gardé(e)s » agrees with the kind: invoices feminine, credit notes masculine.
    EXPECT_EQ(l[3], QStringLiteral("  Factures : 40 ; 3 gardées"));
    EXPECT_EQ(l[4], QStringLiteral("  Avoirs : 2 gardés"));
    EXPECT_EQ(l[5], QStringLiteral("  Chaîne des règlements : ancre posée sur RC000025."));
    // The lookup ignores case, and a kind that was not added gives a zero count carrying the key
    // asked for, so callers need no test for absence.
    EXPECT_EQ(b.Compte(QStringLiteral("facCLI")).Retenues, 3);
    const TxComptePurge absent = b.Compte(QStringLiteral("STOCK"));
    EXPECT_EQ(absent.Cle, QStringLiteral("STOCK"));
    EXPECT_EQ(absent.Nb, 0);
}

TEST(PurgeCumuls, ParTableNAjouteQueLePositif)
{
    QStringList journal;
    TxCumulsPurge c([&](const QString& t) { journal << t; });
    // A receives 2 then 3 and ends at 5. B receives 0 and gets no entry, which keeps tables where
    // nothing happened out of the result.
    c.CompterTable(QStringLiteral("A"), 2);
    c.CompterTable(QStringLiteral("B"), 0);
    c.CompterTable(QStringLiteral("A"), 3);
    ASSERT_EQ(c.ParTable().size(), 1);
    EXPECT_EQ(c.ParTable(QStringLiteral("A")), 5);
    // Here the summary's total of other items rises by itself, unlike with TxBilanPurge::Ajouter,
    // where the caller sets it.
    c.AjouterAutre(QStringLiteral("JOURNAL"), QStringLiteral("Journal"), 4);
    EXPECT_EQ(c.Bilan.NbAutres, 4);
    c.Journaliser(QStringLiteral("x"));
    EXPECT_EQ(journal, QStringList{QStringLiteral("x")});
    TxCumulsPurge muet;
    muet.Journaliser(QStringLiteral("rien")); // no callback: nothing, no crash
}

// --- Node set

TEST(PurgeNoeuds, ExigenceManquanteRetireSesDependantsDansTousLesOrdres)
{
    // A chain of requirements whose last link is never a candidate, built in
    // several orders: all fall, the free one stays.
    const QStringList cles = {QStringLiteral("V:1"), QStringLiteral("V:2"), QStringLiteral("V:3"), QStringLiteral("V:4"),
                              QStringLiteral("V:5")};
    // Shifting the start lets each of the five keys be added first once, so a result that depended
    // on insertion order would show up.
    for (int decalage = 0; decalage < cles.size(); ++decalage) {
        TxNoeuds n;
        for (int i = 0; i < cles.size(); ++i)
            n.Candidat(cles[(i + decalage) % cles.size()]);
        n.Candidat(QStringLiteral("V:9"));
        n.Exiger(QStringLiteral("V:1"), QStringLiteral("V:2"));
        n.Exiger(QStringLiteral("V:2"), QStringLiteral("V:3"));
        n.Exiger(QStringLiteral("V:3"), QStringLiteral("V:4"));
        n.Exiger(QStringLiteral("V:4"), QStringLiteral("V:5"));
        // RC:77 is not a candidate, so V:5 falls; V:4 then lacks V:5, and the loss climbs back to
        // V:1. The requirements are declared from V:1 on, so a single pass in that order would
        // miss most of it.
        n.Exiger(QStringLiteral("V:5"), QStringLiteral("RC:77"));
        n.PointFixe();
        for (const QString& c : cles)
            EXPECT_FALSE(n.Dedans(c)) << c.toStdString() << " décalage " << decalage;
        EXPECT_TRUE(n.Dedans(QStringLiteral("V:9")));
    }
}

TEST(PurgeNoeuds, EnsembleEtExigenceAvantCandidat)
{
    TxNoeuds n;
    n.Candidat(QStringLiteral("V:1"));
    n.Candidat(QStringLiteral("V:2"));
    // The tie works both ways: V:2 falls for want of A:404 and takes V:1 with it, although V:1
    // requires nothing itself.
    n.Ensemble(QStringLiteral("V:1"), QStringLiteral("V:2"));
    n.Exiger(QStringLiteral("V:2"), QStringLiteral("A:404"));
    n.Exiger(QStringLiteral("V:3"), QStringLiteral("A:404")); // lost: not yet a candidate
    n.Candidat(QStringLiteral("V:3"));
    n.PointFixe();
    EXPECT_FALSE(n.Dedans(QStringLiteral("V:1")));
    EXPECT_FALSE(n.Dedans(QStringLiteral("V:2")));
    // V:3 stays because its requirement was given before it became a candidate. Code that builds
    // the set must therefore add the candidates first and their requirements afterwards.
    EXPECT_TRUE(n.Dedans(QStringLiteral("V:3")));
    EXPECT_FALSE(n.Dedans(QStringLiteral("A:404")));
    // EstCandidat still answers yes for a node that has fallen; Dedans is the one that tells
    // whether it remains in the set.
    EXPECT_TRUE(n.EstCandidat(QStringLiteral("V:1")));
}

TEST(PurgeNoeuds, IdsParPrefixeExact)
{
    TxNoeuds n;
    n.Candidat(QStringLiteral("V:5"));
    n.Candidat(QStringLiteral("VIR:6"));
    n.Candidat(QStringLiteral("V:7"));
    n.Retirer(QStringLiteral("V:7"));
    // The colon is part of the prefix, so V: does not pick up VIR:6. V:7 was withdrawn and is no
    // longer listed.
    EXPECT_EQ(n.Ids(QStringLiteral("V:")), QVector<qint64>{5});
    EXPECT_EQ(n.Ids(QStringLiteral("VIR:")), QVector<qint64>{6});
}

TEST(PurgeNoeuds, ListesDIdsEtDeTypes)
{
    const QVector<qint64> ids = {3, 10, 42};
    // Both bounds are inclusive positions, 0 to 2 giving three ids, and a range whose end comes
    // before its start gives an empty string.
    EXPECT_EQ(ListeIds(ids, 0, 2), QStringLiteral("3,10,42"));
    EXPECT_EQ(ListeIds(ids, 2, 1), QString());
    // The types go into SQL text as quoted literals, hence the capitals and the doubled
    // apostrophe: a'b becomes 'A''B'.
    EXPECT_EQ(ListeTypes({QStringLiteral("devcli"), QStringLiteral("a'b")}), QStringLiteral("'DEVCLI','A''B'"));
}

// The ceiling falls on a 31 December: the end of the archive year, or of the last year complete at
// the limit date if that comes earlier.
TEST(PurgeCandidats, PlafondDesReglementsClients)
{
    struct Cas {
        QDate au;
        int archive;
        QDate attendu;
    };
    // With a limit of 15 March 2024, archive 2022 gives the end of 2022, but archive 2024 falls
    // back to the end of 2023 since 2024 is not over. On 31 December 2024 that year is complete.
    // Archive 0 gives an invalid date.
    const Cas cas[] = {{QDate(2024, 3, 15), 2022, QDate(2022, 12, 31)},
                       {QDate(2024, 3, 15), 2024, QDate(2023, 12, 31)},
                       {QDate(2024, 12, 31), 2024, QDate(2024, 12, 31)},
                       {QDate(2024, 3, 15), 0, QDate()}};
    for (const Cas& c : cas)
        EXPECT_EQ(PlafondReglementsClients(c.au, c.archive), c.attendu) << c.au.toString().toStdString();
}

// --- On a copy of the model

class PurgeBase : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Fixing the day makes the refusal of later limit dates testable whatever the clock says.
        // The customer is inserted after the base SetUp, which has to provide the database first.
        TxPurge::DefinirAujourdhui(QDate(2026, 6, 15));
        FTiers = Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PURGE', 'CLIENT') RETURNING ID_TIERS"));
    }
    void TearDown() override
    {
        // The day and the callback are held outside the fixture, so they would reach the next
        // test. The callback also captures locals of the test body, gone by now.
        TxPurge::DefinirAujourdhui(QDate());
        DefinirRetenueFacture({});
        TestBaseEmbarquee::TearDown();
    }
    // The statement needs a RETURNING clause: its first column is read as the new id while the
    // transaction is still open.
    static qint64 Inserer(const QString& sql, const QVariantList& p = {})
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(p);
            q->Ouvrir();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    // Commits on its own when no transaction is open, which the runs need since they refuse to
    // start inside one.
    static void Ecrire(const QString& sql, const QVariantList& p = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    // The default of -1 cannot be mistaken for a real count of zero.
    static int Compte(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireEntier(sql, p, -1); }
    // A missing number or a zero origin is stored as NULL. The document is not validated, so the
    // invoice tests set VALIDEE_LE themselves afterwards.
    qint64 Piece(const char* type, const char* date, const char* numero = nullptr, int indice = 1, qint64 origine = 0)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, INDICE, ETAT, ID_TIERS, DATE_PIECE,"
                                      " ID_PIECE_ORIGINE) VALUES (?, ?, ?, 'EN_COURS', ?, ?, ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(type), numero ? QVariant(QString::fromLatin1(numero)) : QVariant(), indice,
                        FTiers, QString::fromLatin1(date), origine ? QVariant(origine) : QVariant()});
    }
    // The part of the quantity already carried to a later document is given apart: 3 and 1 leave 2
    // to transform. The order is fixed at 1, as these tests give a document one line at most.
    qint64 Ligne(qint64 piece, double quantite, double transformee, qint64 origine = 0, qint64 ligneOrigine = 0)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, QUANTITE,"
                                      " QUANTITE_TRANSFORMEE, ID_PIECE_ORIGINE, ID_LIGNE_ORIGINE)"
                                      " VALUES (?, 1, 'ARTICLE', ?, ?, ?, ?) RETURNING ID_LIGNE"),
                       {piece, quantite, transformee, origine ? QVariant(origine) : QVariant(),
                        ligneOrigine ? QVariant(ligneOrigine) : QVariant()});
    }
    static bool Existe(qint64 piece)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {piece}) == 1;
    }
    // Types pass through Cocher, so they take the same form as when a user ticks them; the other
    // options keep their defaults.
    static TxParamsPurge Params(const QDate& au, QStringList types)
    {
        TxParamsPurge p;
        p.DateLimite = au;
        for (const QString& t : types)
            p.Cocher(t, true);
        return p;
    }
    qint64 FTiers = 0;
};

TEST_F(PurgeBase, ParTranchesDe400)
{
    Ecrire(QStringLiteral("CREATE TABLE T_PURGE_TRANCHES (LISTE BLOB SUB_TYPE TEXT)"));
    QVector<qint64> ids;
    for (int i = 1; i <= 401; ++i)
        ids << i;
    qint64 n = 0;
    // The placeholder sits inside quotes, so a slice's list is stored as text. 401 ids give one
    // row of 400 and one of 1, and the affected rows add up to 2.
    Connexion().DansTransaction(
        [&] { n = ExecuterParLots(QStringLiteral("INSERT INTO T_PURGE_TRANCHES (LISTE) VALUES ('%s')"), ids); });
    EXPECT_EQ(n, 2);
    QVector<int> tailles;
    auto q = Connexion().Requete(QStringLiteral("SELECT LISTE FROM T_PURGE_TRANCHES"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        tailles << q->Champ(0).Texte().split(u',').size();
    // The SELECT has no ORDER BY, so the sizes are sorted before comparing.
    std::sort(tailles.begin(), tailles.end());
    EXPECT_EQ(tailles, (QVector<int>{1, 400}));
    // The id 1 belongs to a single slice, so the counts add up to 1 + 0.
    EXPECT_EQ(CompterParLots(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE 1 IN (%s)"), ids), 1);
    // An empty list runs no statement at all; IN () would not even be valid SQL.
    EXPECT_EQ(ExecuterParLots(QStringLiteral("DELETE FROM T_PURGE_TRANCHES WHERE 1 IN (%s)"), {}), 0);
}

// The slices go as parameters (one statement per slice size), in a block
// as its input parameters: each slice reaches its own rows, none other.
TEST_F(PurgeBase, TranchesEnParametres)
{
    Ecrire(QStringLiteral("CREATE TABLE T_PURGE_PARAM (ID BIGINT NOT NULL PRIMARY KEY, MARQUE INTEGER)"));
    Connexion().DansTransaction([] {
        Ecrire(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 900) DO BEGIN "
                              "INSERT INTO T_PURGE_PARAM (ID) VALUES (:I); I = I + 1; END END"));
    });
    QVector<qint64> ids;
    for (int i = 900; i >= 2; i -= 2)
        ids << i; // 450 ids: slices of 400 and 50
    // An id without a row: the list grows to 451, the second slice to 51, and the results below
    // must stay at 450.
    ids << 100000;
    Connexion().DansTransaction([&] {
        ExecuterParLots(QStringLiteral("EXECUTE BLOCK AS DECLARE L BIGINT; BEGIN FOR SELECT ID FROM T_PURGE_PARAM "
                                       "WHERE ID IN (%s) INTO :L DO UPDATE T_PURGE_PARAM SET MARQUE = 1 WHERE ID = :L; END"),
                        ids);
    });
    // The two counts work together: 450 even rows are marked, and 450 marked in total means that
    // no odd row was touched.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM T_PURGE_PARAM WHERE MARQUE = 1 AND MOD(ID, 2) = 0"), {}), 450);
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM T_PURGE_PARAM WHERE MARQUE = 1"), {}), 450);
    EXPECT_EQ(CompterParLots(QStringLiteral("SELECT COUNT(*) FROM T_PURGE_PARAM WHERE ID IN (%s)"), ids), 450);
    // The sums of the slices are added together; a marked row holds 1, so the total equals the
    // number of rows.
    EXPECT_EQ(SommerParLots(QStringLiteral("SELECT SUM(MARQUE) FROM T_PURGE_PARAM WHERE ID IN (%s)"), ids), Monnaie(450));
    qint64 n = 0;
    Connexion().DansTransaction([&] { n = ExecuterParLots(QStringLiteral("DELETE FROM T_PURGE_PARAM WHERE ID IN (%s)"), ids); });
    EXPECT_EQ(n, 450);
    // Restants gives the ids that still have a row, so 100000, which had none, is not reported
    // either.
    EXPECT_TRUE(Restants(QStringLiteral("T_PURGE_PARAM"), QStringLiteral("ID"), ids).isEmpty());
    QVector<qint64> restent = Restants(QStringLiteral("T_PURGE_PARAM"), QStringLiteral("ID"), {899, 1, 2, 3});
    std::sort(restent.begin(), restent.end());
    EXPECT_EQ(restent, (QVector<qint64>{1, 3, 899}));
}

class PurgeReglementsFou : public PurgeBase {
protected:
    // Gives a different number to each payment of a test: RF1, RF2, RF3.
    int FNumero = 0;
    // The argument is the payment this one cancels; 0 stores NULL, for a payment that cancels
    // nothing.
    qint64 Reglement(qint64 annule)
    {
        return Inserer(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT,"
                                      " MONTANT, ID_ANNULE) VALUES (?, 'DECAISSEMENT', ?, '2020-01-10', 10, ?)"
                                      " RETURNING ID_REGLEMENT"),
                       {QStringLiteral("RF%1").arg(++FNumero), FTiers, annule ? QVariant(annule) : QVariant()});
    }
};

TEST_F(PurgeReglementsFou, AnnulationsEnChaineToutesRetirees)
{
    const qint64 a = Reglement(0);
    const qint64 b = Reglement(a);
    const qint64 c = Reglement(b);
    qint64 n = 0;
    // c names b and b names a, so the rows have to go in the order c, b, a to leave no reference
    // to a removed row. The list is given the other way round, and the order must come from the
    // links.
    Connexion().DansTransaction([&] {
        n = SupprimerEnChaine(QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_REGLEMENT"),
                              QStringLiteral("ID_ANNULE"), {a, b, c});
    });
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS")), 0);
}

TEST_F(PurgeReglementsFou, AnnulationsEnCercleRienNEstRetire)
{
    const qint64 a = Reglement(0);
    const qint64 b = Reglement(a);
    const qint64 libre = Reglement(0);
    // The circle can be closed only by an update, since b did not exist when a was inserted.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET ID_ANNULE = ? WHERE ID_REGLEMENT = ?"), {b, a});
    // The free payment comes first in the list and could go by itself; the count of 3 below shows
    // that the exception undoes its removal as well.
    const QString refus = Refus([&] {
        Connexion().DansTransaction([&] {
            SupprimerEnChaine(QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_REGLEMENT"),
                              QStringLiteral("ID_ANNULE"), {libre, a, b});
        });
    });
    EXPECT_EQ(refus, QStringLiteral("Des règlements s'annulent en cercle : la purge s'arrête, rien n'est retiré."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS")), 3);
}

TEST_F(PurgeBase, RefusAvantToutTravail)
{
    // One day past the fixed today of 15 June 2026, the smallest overrun.
    TxParamsPurge p = Params(QDate(2026, 6, 16), {QStringLiteral("DEVCLI")});
    EXPECT_EQ(Refus([&] { TxPurge::Simuler(p); }),
              QStringLiteral("La purge ne va pas au-delà de l'archive faite d'abord : au plus le 15/06/2026."));
    TxParamsPurge rien = Params(QDate(2026, 6, 15), {});
    rien.TransferesSeulement = true;
    EXPECT_EQ(Refus([&] { TxPurge::Purger(rien, {}); }), QStringLiteral("Cochez au moins une sorte de documents."));
    // This quote is within the limit and of the ticked type, so a run that went ahead would remove
    // it.
    const qint64 devis = Piece("DEVCLI", "2026-01-01");
    TxParamsPurge bon = Params(QDate(2026, 6, 15), {QStringLiteral("DEVCLI")});
    // The parameters are valid here; the surrounding transaction is the sole reason for the
    // refusal.
    EXPECT_EQ(Refus([&] { Connexion().DansTransaction([&] { TxPurge::Simuler(bon); }); }),
              QStringLiteral("La purge se lance seule, hors de toute transaction ouverte."));
    EXPECT_TRUE(Existe(devis));
}

TEST_F(PurgeBase, DevisDuJourLimitePartDuLendemainReste)
{
    const qint64 limite = Piece("DEVCLI", "2024-03-15");
    const qint64 lendemain = Piece("DEVCLI", "2024-03-16");
    // The limit day is included: the quote of 15 March goes, the one of 16 March stays.
    const TxBilanPurge b = TxPurge::Purger(Params(QDate(2024, 3, 15), {QStringLiteral("DEVCLI")}), {});
    EXPECT_FALSE(Existe(limite));
    EXPECT_TRUE(Existe(lendemain));
    EXPECT_EQ(b.NbPieces, 1);
    EXPECT_EQ(b.Compte(QStringLiteral("DEVCLI")).Nb, 1);
    // No customer payment was removed, so the payment chain needs no new anchor.
    EXPECT_TRUE(b.AncreNumero.isEmpty());
}

TEST_F(PurgeBase, TransferesSeulementGardeCeQuiResteATransformer)
{
    const qint64 jamais = Piece("DEVCLI", "2024-01-10");
    Ligne(jamais, 2, 0);
    const qint64 entier = Piece("DEVCLI", "2024-01-10");
    Ligne(entier, 2, 2);
    const qint64 partiel = Piece("CDECLI", "2024-01-10");
    Ligne(partiel, 3, 1);
    TxParamsPurge p = Params(QDate(2024, 3, 15), {QStringLiteral("DEVCLI"), QStringLiteral("CDECLI")});
    p.TransferesSeulement = true;
    const TxBilanPurge b = TxPurge::Purger(p, {});
    EXPECT_TRUE(Existe(jamais));
    EXPECT_FALSE(Existe(entier));
    EXPECT_TRUE(Existe(partiel));
    // Only the fully transformed quote goes, with its one line. The untouched quote and the order
    // transformed for 1 out of 3 are kept, which makes 1 kept for DEVCLI and 2 in total.
    EXPECT_EQ(b.NbLignes, 1);
    EXPECT_EQ(b.Compte(QStringLiteral("DEVCLI")).Retenues, 1);
    EXPECT_EQ(b.NbRetenues, 2);
    // What stays keeps the sums of its lines.
    EXPECT_EQ(DocumentsAuxSommesEcartees(), u"");
    // The stored sum is still the full 3 ordered, not the 2 left to transform.
    EXPECT_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_LIGNES FROM PIECES_VENTE WHERE ID_PIECE = ?"), {partiel}, -1), 3);
}

TEST_F(PurgeBase, FactureDontUneEcheanceResteDueReste)
{
    const qint64 due = Piece("FACCLI", "2024-01-10", "FA000001");
    const qint64 reglee = Piece("FACCLI", "2024-01-10", "FA000002");
    // Both invoices are validated alike, so the schedule below makes the difference: 40 paid out
    // of 100 holds the first, 100 out of 100 frees the second.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = '2024-01-10' WHERE ID_PIECE IN (?, ?)"), {due, reglee});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT, REGLE)"
                          " VALUES (?, ?, 1, 100, 40)"),
           {due, FTiers});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT, REGLE)"
                          " VALUES (?, ?, 1, 100, 100)"),
           {reglee, FTiers});
    TxPurge::Purger(Params(QDate(2024, 3, 15), {QStringLiteral("FACCLI")}), {});
    EXPECT_TRUE(Existe(due));
    EXPECT_FALSE(Existe(reglee));
}

TEST_F(PurgeBase, OrigineGardeLeNumeroEtLIndiceDuDevisPurge)
{
    const qint64 devis = Piece("DEVCLI", "2024-01-10", "DE000007", 2);
    const qint64 ld = Ligne(devis, 1, 1);
    // The order is dated after the limit and its type is not ticked, so it outlives the quote it
    // came from.
    const qint64 cde = Piece("CDECLI", "2024-04-10", "CC000001", 1, devis);
    const qint64 lc = Ligne(cde, 1, 0, devis, ld);
    TxPurge::Purger(Params(QDate(2024, 3, 15), {QStringLiteral("DEVCLI")}), {});
    EXPECT_FALSE(Existe(devis));
    auto q = Connexion().Requete(QStringLiteral("SELECT ORIGINE_PURGEE, ID_PIECE_ORIGINE FROM PIECES_VENTE WHERE ID_PIECE = ?"));
    q->Lier(0, cde);
    ASSERT_TRUE(q->Ouvrir());
    // The purged quote's number and index are kept as text, DE000007 with index 2 giving
    // DE000007.02, while the links to its row and its line become NULL.
    EXPECT_EQ(q->Champ(0).Texte(), QStringLiteral("DE000007.02"));
    EXPECT_TRUE(q->Champ(1).EstNull());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_LIGNE = ? AND ID_PIECE_ORIGINE IS NULL"
                                    " AND ID_LIGNE_ORIGINE IS NULL"),
                     {lc}),
              1);
}

TEST_F(PurgeBase, RetenueParLaFacturationElectronique)
{
    const qint64 f1 = Piece("FACCLI", "2024-01-10", "FA000001");
    const qint64 f2 = Piece("FACCLI", "2024-01-10", "FA000002");
    const qint64 f3 = Piece("FACCLI", "2024-01-10", "FA000003");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = '2024-01-10'"));
    const qint64 t = Inserer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU) VALUES ('2024-01-01',"
                                            " '2024-01-31') RETURNING ID_TRANSFERT"));
    // All three invoices are listed in an accounting transfer, so with TransferesSeulement set the
    // callback alone decides between them.
    for (qint64 f : {f1, f2, f3})
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (ID_TRANSFERT, NATURE, ID_ELEMENT) VALUES (?, 'VENTE', ?)"),
               {t, f});
    // An empty string lets the invoice go; other text holds it and is the reason written to the
    // journal.
    DefinirRetenueFacture([&](qint64 id) {
        return id == f3 ? QString() : id == f1 ? QStringLiteral("pas encore déposée") : QStringLiteral("refusée");
    });
    TxParamsPurge p = Params(QDate(2024, 3, 15), {QStringLiteral("FACCLI")});
    p.TransferesSeulement = true;
    QStringList journal;
    const TxBilanPurge b = TxPurge::Purger(p, [&](const QString& t) { journal << t; });
    EXPECT_TRUE(Existe(f1));
    EXPECT_TRUE(Existe(f2));
    EXPECT_FALSE(Existe(f3));
    // The two held invoices have their own entry and are counted once in the total, not again
    // under their document type.
    EXPECT_EQ(b.Compte(QStringLiteral("FE_RETENUES")).Retenues, 2);
    EXPECT_EQ(b.NbRetenues, 2);
    // There is one message per reason, with its count; their order is not part of what is tested.
    journal.sort();
    EXPECT_EQ(journal, QStringList({QStringLiteral("1 facture retenue : pas encore déposée"),
                                    QStringLiteral("1 facture retenue : refusée")}));
}

TEST_F(PurgeBase, SimulationDonneLesNombresDeLaPurgeSansRienChanger)
{
    for (int i = 0; i < 3; ++i) {
        const qint64 d = Piece("DEVCLI", "2024-01-10");
        Ligne(d, 1, 0);
    }
    Piece("BLCLI", "2024-01-10");
    Piece("DEVCLI", "2025-01-10");
    // Adding the sum of the ids to the count also catches a row replaced by another. The audit log
    // is counted too, so a simulation may not leave an entry there.
    const auto etat = [] {
        return QStringList{Connexion().ScalaireChaine(
            QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(ID_PIECE), 0) FROM PIECES_VENTE"), {}, {}),
                           Connexion().ScalaireChaine(
            QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(ID_LIGNE), 0) FROM PIECES_VENTE_LIGNES"), {}, {}),
                           Connexion().ScalaireChaine(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT"), {}, {})};
    };
    const QStringList avant = etat();
    TxParamsPurge p = Params(QDate(2024, 3, 15), {QStringLiteral("DEVCLI"), QStringLiteral("BLCLI")});
    p.Journal = false;
    const TxBilanPurge s = TxPurge::Simuler(p);
    EXPECT_EQ(etat(), avant);
    const TxBilanPurge r = TxPurge::Purger(p, {});
    EXPECT_EQ(s.Texte(), r.Texte());
    // Three quotes and one delivery note fall within the limit, and the quotes have a line each.
    // The quote of 2025 stays out of both figures.
    EXPECT_EQ(r.NbPieces, 4);
    EXPECT_EQ(r.NbLignes, 3);
}

TEST_F(PurgeBase, AcompteDeduitApresLaLimiteReste)
{
    const qint64 acompte = Piece("ACOCLI", "2024-01-10", "FAC000001");
    const qint64 facture = Piece("FACCLI", "2024-04-01", "FA000001");
    const qint64 seul = Piece("ACOCLI", "2024-01-10", "FAC000002");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = '2024-01-10'"));
    // The deposit is within the limit but was deducted by an invoice of 1 April, which stays. The
    // other deposit has the same date and no such link, so it goes.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_DEDUITE_PAR = ? WHERE ID_PIECE = ?"), {facture, acompte});
    TxPurge::Purger(Params(QDate(2024, 3, 15), {QStringLiteral("ACOCLI"), QStringLiteral("FACCLI")}), {});
    EXPECT_TRUE(Existe(acompte));
    EXPECT_TRUE(Existe(facture));
    EXPECT_FALSE(Existe(seul));
}

// A cheque deposit goes only with all its payments; a transfer only once
// every element it still names goes.
TEST_F(PurgeBase, RemisesEtTransfertsQuiCitentCeQuiReste)
{
    const qint64 pleine = Inserer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE) VALUES ('RQ1', '2024-01-10')"
                                                 " RETURNING ID_REMISE"));
    const qint64 vide = Inserer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE) VALUES ('RQ2', '2024-01-10')"
                                               " RETURNING ID_REMISE"));
    // A provisional payment never goes.
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_REMISE)"
                          " VALUES ('RC1', 'ENCAISSEMENT', ?, '2024-01-05', 10, ?)"),
           {FTiers, pleine});
    const qint64 part = Piece("DEVCLI", "2024-01-10");
    const qint64 reste = Piece("DEVCLI", "2024-05-10");
    // Records a transfer that names a single document, so its fate depends on that document alone.
    const auto transfert = [&](qint64 piece) {
        const qint64 t = Inserer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU) VALUES ('2024-01-01',"
                                                " '2024-01-31') RETURNING ID_TRANSFERT"));
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (ID_TRANSFERT, NATURE, ID_ELEMENT) VALUES (?, 'VENTE', ?)"),
               {t, piece});
        return t;
    };
    const qint64 tPart = transfert(part);
    const qint64 tReste = transfert(reste);
    TxParamsPurge p = Params(QDate(2024, 3, 15), {QStringLiteral("DEVCLI")});
    p.Remises = p.TransfertsCompta = true;
    // The first transfer goes because its quote is removed in this same run; the second still
    // names a quote of May, past the limit. One deposit and one transfer make the 2 other items.
    const TxBilanPurge b = TxPurge::Purger(p, {});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {pleine}), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {vide}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA WHERE ID_TRANSFERT = ?"), {tPart}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA WHERE ID_TRANSFERT = ?"), {tReste}), 1);
    EXPECT_EQ(b.Compte(QStringLiteral("REMISES")).Nb, 1);
    EXPECT_EQ(b.Compte(QStringLiteral("TRANSFERTS")).Nb, 1);
    EXPECT_EQ(b.NbAutres, 2);
}

TEST_F(PurgeBase, JournalSeulEtEchangesDeLAssistant)
{
    // The bound is midnight after the limit day, so entries written at any hour of 15 June are
    // counted.
    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE HORODATAGE < '2026-06-16'"));
    TxParamsPurge p;
    p.DateLimite = QDate(2026, 6, 15);
    p.Journal = true;
    p.Assistant = true; // the table may not be there yet: nothing then
    const TxBilanPurge b = TxPurge::Purger(p, {});
    EXPECT_EQ(b.Compte(QStringLiteral("JOURNAL")).Nb, avant);
    // Written as a sum because the assistant's part may be zero when its table does not exist.
    EXPECT_EQ(b.NbAutres, avant + b.Compte(QStringLiteral("ASSISTANT")).Nb);
    EXPECT_EQ(b.NbPieces, 0);
}

} // namespace
