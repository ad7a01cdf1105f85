/*
 * Lets the model read the dossier through SQL restricted to the views IA_*. The rights of the
 * session's user choose the permitted views, their description is written from the database, and a
 * query passes a guard before it runs under a separate read account. Results come back as text: a
 * line on the row count, the column names, then the rows with tabs between values. Several tests
 * skip the guard on purpose, to show that the account and its execution hold without it.
 */
#include "assistant/VuesIa.h"
#include "core/Protection.h"
#include "tests/assistant/DossierAssistant.h"
#include "tests/core/ConfigDeTest.h"

#include <QElapsedTimer>
#include <QUuid>

using namespace zov;
using namespace zov::test;

namespace {

class VuesIa : public DossierAssistant {};

// A text that ends with a line break gives one more, empty, element at the end; counts of lines
// must include it.
QStringList LignesDe(const QString& texte) { return texte.split(QStringLiteral("\r\n")); }

} // namespace

TEST_F(VuesIa, PermisesSelonLesDroits)
{
    // The fixture's session may see the whole catalogue, and the list keeps the catalogue's order.
    // With no right, or with the session closed, it is empty. The single right to see VENTES.OR
    // opens three views, not just the one on repair orders.
    EXPECT_EQ(VuesPermises().size(), 13);
    QStringList catalogue;
    for (const TxVueIa& v : CatalogueVuesIa())
        catalogue << v.Nom;
    EXPECT_EQ(VuesPermises(), catalogue);
    Utilisateur({});
    EXPECT_TRUE(VuesPermises().isEmpty());
    Utilisateur({{QStringLiteral("VENTES.OR"), TxDroits{dVoir}}});
    EXPECT_EQ(VuesPermises(), QStringList({"IA_PIECES_VENTE", "IA_LIGNES_VENTE", "IA_ORDRES_REPARATION"}));
    Session().Fermer();
    EXPECT_TRUE(VuesPermises().isEmpty());
}

// The type alone does not decide. Type 8 is "décimal" with scale -2 but "entier" with scale 0, and
// type 261 is "texte" with subtype 1 but "binaire" with 0. A type outside the table, like 99,
// gives "valeur" instead of failing.
TEST(GenreColonneIa, MotsParType)
{
    struct {
        int Type, Echelle, SousType;
        const char* Mot;
    } cas[] = {{16, -2, 0, "décimal"}, {8, -2, 0, "décimal"}, {8, 0, 0, "entier"}, {7, 0, 0, "entier"},
               {27, 0, 0, "décimal"},  {12, 0, 0, "date"},    {13, 0, 0, "heure"},  {35, 0, 0, "horodatage"},
               {23, 0, 0, "booléen"},  {37, 0, 0, "texte"},   {14, 0, 0, "texte"},  {261, 0, 1, "texte"},
               {261, 0, 0, "binaire"}, {99, 0, 0, "valeur"}};
    for (const auto& c : cas)
        EXPECT_EQ(GenreColonneIa(c.Type, c.Echelle, c.SousType), QString::fromUtf8(c.Mot)) << c.Type;
}

TEST_F(VuesIa, DescriptionDesVuesLivrees)
{
    const QString d = DecrireVues(VuesPermises());
    for (const TxVueIa& v : CatalogueVuesIa()) {
        const qsizetype i = d.indexOf(v.Nom + QStringLiteral(" : "));
        EXPECT_GE(i, 0) << v.Nom.toStdString();
    }
    // Every column line carries its comment.
    for (const QString& l : LignesDe(d)) {
        // Two leading spaces distinguish a column from the name of a view. The ") : " after the
        // kind shows that a comment follows, so a column added to a view without one fails here.
        if (l.startsWith(QStringLiteral("  "))) {
            EXPECT_TRUE(l.contains(QStringLiteral(") : "))) << l.toStdString();
        }
    }
    EXPECT_TRUE(d.contains(QStringLiteral("  IMMAT_CLE (texte) : ")));
    EXPECT_TRUE(d.contains(QStringLiteral("  TOTAL_TTC (décimal) : ")));
    EXPECT_FALSE(d.endsWith(u'\n'));
    // Nothing secret is shown by any view.
    for (const char* interdit : {"MDP_", "EMPREINTE", "CLE_API", "JETON"})
        EXPECT_FALSE(d.contains(QString::fromLatin1(interdit))) << interdit;
}

TEST_F(VuesIa, DescriptionSansVueAbsenteNiCommentaireVide)
{
    // Three gaps in the database: a view that no longer exists is left out even when asked for, a
    // comment of blanks counts as none, and a column without a comment ends after its kind, with
    // no " : ".
    Connexion().ExecuterIsole(QStringLiteral("DROP VIEW IA_JOURNAL"));
    Connexion().ExecuterIsole(QStringLiteral("COMMENT ON VIEW IA_AFFECTATIONS IS '   '"));
    Connexion().ExecuterIsole(QStringLiteral("COMMENT ON COLUMN IA_AFFECTATIONS.MONTANT IS NULL"));
    const QString d = DecrireVues({QStringLiteral("IA_JOURNAL"), QStringLiteral("IA_AFFECTATIONS")});
    EXPECT_FALSE(d.contains(QStringLiteral("IA_JOURNAL")));
    EXPECT_TRUE(d.startsWith(QStringLiteral("IA_AFFECTATIONS\r\n  ID_AFFECTATION (entier) : ")));
    EXPECT_TRUE(d.contains(QStringLiteral("\r\n  MONTANT (décimal)\r\n")));
}

TEST_F(VuesIa, ResultatCoupeA200Lignes)
{
    // One client more than the limit of 200, which is what it takes to see the result cut.
    AjouterClients(201);
    const QStringList vues = VuesPermises();
    const QString r = ExecuterSqlIa(QStringLiteral("SELECT CODE FROM IA_CLIENTS"), vues);
    const QStringList l = LignesDe(r);
    EXPECT_EQ(l[0], QStringLiteral("200 premières lignes seulement (il y en a davantage) : agréger ou filtrer pour tout voir."));
    EXPECT_EQ(l[1], QStringLiteral("CODE"));
    // The count line, the column names, 200 rows and the empty element after the last line break:
    // 203.
    EXPECT_EQ(l.size(), 1 + 1 + 200 + 1);
    // Leaving out one client gives exactly 200 rows, which must not be announced as cut. The final
    // semicolon is accepted as well.
    const QString juste = ExecuterSqlIa(QStringLiteral("SELECT CODE FROM IA_CLIENTS WHERE CODE <> 'C0000';"), vues);
    EXPECT_TRUE(juste.startsWith(QStringLiteral("200 lignes.\r\nCODE\r\n")));
}

TEST_F(VuesIa, AucuneLigneValeurNulleEtTexteLong)
{
    AjouterClients(1);
    const QStringList vues = VuesPermises();
    // With no row the column names are still given, so the model can see that the query itself was
    // understood.
    EXPECT_EQ(ExecuterSqlIa(QStringLiteral("SELECT CODE, NOM FROM IA_CLIENTS WHERE CODE = 'X'"), vues),
              QStringLiteral("Aucune ligne.\r\nCODE\tNOM\r\n"));
    // One value for each formatting rule. LONGUE has 400 characters and keeps 300 plus an
    // ellipsis. LIGNES holds a line break and a tab, which would break the layout of rows and
    // columns, so "a\r\nb\tc" becomes "a b c", the CR and LF making one space. Numbers, booleans
    // and dates do not depend on the locale.
    const QString r = ExecuterSqlIa(
        QStringLiteral("SELECT CODE, NOM, LPAD('', 400, 'a') AS LONGUE, 'a' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'b' || "
                       "ASCII_CHAR(9) || 'c' AS LIGNES, CAST(2.5 AS NUMERIC(15, 2)) AS D, TRUE AS B, DATE '2026-10-05' AS J "
                       "FROM IA_CLIENTS"),
        vues);
    const QStringList l = LignesDe(r);
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0], QStringLiteral("1 ligne."));
    // The split keeps empty parts, so the NULL still occupies its place and the count is 7.
    const QStringList v = l[2].split(u'\t');
    ASSERT_EQ(v.size(), 7);
    EXPECT_EQ(v[0], QStringLiteral("C0000"));
    EXPECT_EQ(v[1], QString()); // NULL: nothing between the tabs
    EXPECT_EQ(v[2], QString(300, u'a') + QChar(0x2026));
    EXPECT_EQ(v[3], QStringLiteral("a b c"));
    EXPECT_EQ(v[4], QStringLiteral("2.5"));
    EXPECT_EQ(v[5], QStringLiteral("true"));
    EXPECT_EQ(v[6], QStringLiteral("2026-10-05"));
}

// Two refusals reach the caller as the same exception. The unknown column gets past the guard and
// is reported by the engine; the table TIERS is stopped by the guard, whose message lists the
// permitted views so that the model can correct its query.
TEST_F(VuesIa, ErreurDuMoteurEnExAssistantSql)
{
    try {
        ExecuterSqlIa(QStringLiteral("SELECT PAS_DE_COLONNE FROM IA_CLIENTS"), VuesPermises());
        FAIL();
    } catch (const ExAssistantSql& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PAS_DE_COLONNE"))) << e.Message().toStdString();
    }
    try {
        ExecuterSqlIa(QStringLiteral("SELECT * FROM TIERS"), VuesPermises());
        FAIL();
    } catch (const ExAssistantSql& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TIERS ne se lit pas. Vues permises : IA_CLIENTS, ")));
    }
}

TEST_F(VuesIa, SousLaGardeLeCompteNeLitQueSesVues)
{
    try {
        // Without the guard, the engine itself refuses the table: the account has no right to read
        // it.
        ExecuterSqlIaSansGarde(QStringLiteral("SELECT * FROM TIERS"));
        FAIL();
    } catch (const ExAssistantSql& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("no permission for SELECT access to TABLE TIERS")))
            << e.Message().toStdString();
    }
    try {
        // Refused by a message of ours and not by the engine, so the check that a statement is a
        // SELECT also applies on this path.
        ExecuterSqlIaSansGarde(QStringLiteral("EXECUTE BLOCK AS BEGIN END"));
        FAIL();
    } catch (const ExAssistantSql& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Seule une requête SELECT (ou WITH ... SELECT) est permise."));
    }
}

TEST_F(VuesIa, SousLaGardeUneProcedureNEcritRien)
{
    Connexion().ExecuterIsole(QStringLiteral("CREATE TABLE T_ESSAI_IA (X INTEGER)"));
    Connexion().ExecuterIsole(QStringLiteral(
        "CREATE PROCEDURE P_ESSAI_IA RETURNS (N INTEGER) AS BEGIN INSERT INTO T_ESSAI_IA VALUES (1); N = 1; SUSPEND; END"));
    // With these two grants the account may run the procedure and the procedure may insert, so a
    // missing right is not what stops it. The SELECT must still throw, and the table stay empty.
    Connexion().ExecuterIsole(QStringLiteral("GRANT INSERT ON T_ESSAI_IA TO PROCEDURE P_ESSAI_IA"));
    Connexion().ExecuterIsole(QStringLiteral("GRANT EXECUTE ON PROCEDURE P_ESSAI_IA TO USER ZOV_IA"));
    EXPECT_THROW(ExecuterSqlIaSansGarde(QStringLiteral("SELECT N FROM P_ESSAI_IA")), std::exception);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM T_ESSAI_IA"), {}, -1), 0);
}

TEST_F(VuesIa, LeChienArreteUneRequeteTropLongue)
{
    AjouterClients(201);
    // The four-way product below has 201^4 combinations, about 1.6 billion, so the query cannot
    // finish within this delay and has to be interrupted.
    DefinirDelaiSqlIa(300);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(ExecuterSqlIa(QStringLiteral("SELECT COUNT(*) FROM IA_CLIENTS A, IA_CLIENTS B, IA_CLIENTS C, IA_CLIENTS D"),
                               VuesPermises()),
                 ExAssistantSql);
    // A wide bound: it shows that the query was cut short, not how precisely the delay was kept.
    EXPECT_LT(t.elapsed(), 20000);
    // The read attachment serves the next run.
    EXPECT_TRUE(ExecuterSqlIa(QStringLiteral("SELECT COUNT(*) AS N FROM IA_CLIENTS"), VuesPermises())
                    .startsWith(QStringLiteral("1 ligne.\r\nN\r\n201")));
}

TEST_F(VuesIa, LireSqlValeursEtTypes)
{
    AjouterClients(3);
    QStringList colonnes;
    QVector<TxTypeColonne> types;
    // Three clients and a limit of 2: the rows are cut without an error. Names and types are
    // filled in the order of the SELECT, and ORDER BY makes C0000 the first row.
    const auto lignes = LireSql(QStringLiteral("SELECT CODE, ID_CLIENT, ACTIF, CREE_LE FROM IA_CLIENTS ORDER BY CODE"),
                                VuesPermises(), 2, colonnes, types);
    EXPECT_EQ(colonnes, QStringList({"CODE", "ID_CLIENT", "ACTIF", "CREE_LE"}));
    EXPECT_EQ(types, QVector<TxTypeColonne>({tcTexte, tcEntier, tcBooleen, tcDateHeure}));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0][0].toString(), QStringLiteral("C0000"));
}

TEST_F(VuesIa, UnCteNeMasquePasUneTable)
{
    // The 2 expected below is the number of rows of IA_CLIENTS, reached through the expression
    // named TIERS. Had A read the real table, the account would have been refused.
    AjouterClients(2);
    const QStringList vues = VuesPermises();
    // A name cited before its definition is bound to the later expression.
    EXPECT_TRUE(ExecuterSqlIa(QStringLiteral("WITH A AS (SELECT * FROM TIERS), TIERS AS (SELECT CODE FROM IA_CLIENTS) "
                                             "SELECT COUNT(*) AS N FROM A"),
                              vues)
                    .startsWith(QStringLiteral("1 ligne.\r\nN\r\n2")));
    // Without RECURSIVE an expression does not read itself, nor the table of its name.
    EXPECT_THROW(ExecuterSqlIa(QStringLiteral("WITH TIERS AS (SELECT * FROM TIERS) SELECT * FROM TIERS"), vues), ExAssistantSql);
}

namespace {

// The read account on both engines: trusted by name in-process, with its
// own password (kept protected in the settings) on a server.
class CompteIa : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // An administrator, so that VuesPermises gives the views without setting up rights.
        TxUtilisateur u;
        u.Id = 1;
        u.EstAdmin = true;
        Session().Ouvrir(u);
    }
    void TearDown() override
    {
        // The read attachment is closed first, before its account is dropped and before the base
        // takes the database down.
        FermerLectureIa();
        if (Mode() == ModeBase::Serveur && Connexion().EstOuverte())
            try {
                // Accounts belong to the server and would outlive the test's database. The drop
                // may fail, for instance when the test stopped before creating the account; the
                // error is swallowed so that the session and the base are still closed.
                Connexion().ExecuterIsole(QStringLiteral("DROP USER ZOV_IA"));
            } catch (...) {
            }
        Session().Fermer();
        TestBase::TearDown();
    }
    ConfigDeTest FConfig;
};

} // namespace

TEST_P(CompteIa, LitSesVuesEtRienDAutre)
{
    if (Mode() == ModeBase::Serveur) {
        // Id128 gives 32 hexadecimal digits without dashes, of which 20 are kept. No quote can
        // occur among them, so the text can be placed directly in the SQL literal.
        const QString mdp = QUuid::createUuid().toString(QUuid::Id128).left(20);
        // OR ALTER covers an account left by an interrupted run: its password is replaced by the
        // new one.
        Connexion().ExecuterIsole(QStringLiteral("CREATE OR ALTER USER ZOV_IA PASSWORD '%1'").arg(mdp));
        TxConnexion::EcrireReglage(QStringLiteral("Assistant"), QStringLiteral("MotDePasseLectureChiffre"), ProtegerTexte(mdp));
        // The settings file is read back raw: the password must not appear there in clear.
        EXPECT_FALSE(ConfigDeTest::Lire(TxConnexion::CheminConfig()).contains(mdp.toUtf8()));
    }
    // No client was added, hence 0. The answer proves that the account could connect, in-process
    // or with the stored password, and read its view.
    EXPECT_TRUE(ExecuterSqlIa(QStringLiteral("SELECT COUNT(*) AS N FROM IA_CLIENTS"), VuesPermises())
                    .startsWith(QStringLiteral("1 ligne.\r\nN\r\n0")));
    try {
        ExecuterSqlIaSansGarde(QStringLiteral("SELECT * FROM TIERS"));
        FAIL();
    } catch (const ExAssistantSql& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("no permission for SELECT access to TABLE TIERS")));
    }
}

// A TEST_P runs only once instantiated; this line supplies the modes that Mode() returns in the
// fixture and the test.
ZOV_INSTANCIER_MODES(CompteIa);
