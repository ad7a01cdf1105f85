/*
 * Checks how TxSourceListe reads a list: Recharger reads the keys, all at once or a first portion
 * that LireSuite continues, and the displayed values are then fetched by pages for those keys when
 * Valeur asks. Tests fill JOURNAL_AUDIT first, then build a source, then reload it, since a source
 * shows nothing before Recharger. The ceiling on the number of rows is a global that the fixture
 * saves and puts back. The rest covers duplicate keys, selections, conditions typed by the user,
 * the messages given on failure, and the display and description of engine fields.
 */
#include "data/lists/Source.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ctime>

using namespace zov;
using namespace zov::test;

namespace {

// The test on ACTION leaves out journal rows written by anything else, so that the row counts stay
// exact.
const QString BaseJournal = QStringLiteral("SELECT ID_JOURNAL, ID_CIBLE, LIBELLE_CIBLE FROM JOURNAL_AUDIT WHERE ACTION = 'TEST'");

class Lecture : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // PlafondLignesListe is shared by the whole process; some tests lower it to 1000, and
        // without this copy later tests would inherit that ceiling.
        FPlafond = PlafondLignesListe;
    }
    void TearDown() override
    {
        PlafondLignesListe = FPlafond;
        TestBaseEmbarquee::TearDown();
    }

    // n rows: ID_JOURNAL and ID_CIBLE 1..n, LIBELLE_CIBLE "Abc<n>".
    static void Remplir(int n)
    {
        Connexion().DansTransaction([&] {
            // One block run by the engine avoids thousands of separate statements. The transaction
            // is closed on return, so the rows are visible to the transactions the source opens
            // for itself.
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                "WHILE (I <= %1) DO BEGIN "
                                                "INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, ID_CIBLE, LIBELLE_CIBLE) "
                                                "VALUES (:I, 'TEST', :I, 'Abc' || :I); I = I + 1; END END")
                                     .arg(n));
        });
    }

    // The order of the two columns matters: tests ask for index 0 to get the label and index 1 for
    // ID_CIBLE. The key is not a column and is read through Cle.
    static std::unique_ptr<TxSourceListe> Source(const QString& base = BaseJournal, const QString& cle = QStringLiteral("ID_JOURNAL"))
    {
        auto s = std::make_unique<TxSourceListe>(base, cle);
        s->AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), tcTexte, 100);
        s->AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), tcEntier, 60);
        return s;
    }

    // Counts straight on the connection, without a TxSourceListe, so that the answer does not
    // depend on the code under test.
    static int Nombre(const QString& action)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = ?"), {action}, -1);
    }

    int32_t FPlafond = 0;
};

// The sentence contains the ceiling with a no-break space, so it fits only tests that set
// PlafondLignesListe to 1000.
const QString MessagePlafond = QStringLiteral(
    "Cette liste dépasse 1\u00A0000 lignes : filtrez-la (une période, un client, un article) avant de l'ouvrir.");

TEST_F(Lecture, PlafondAtteintMaisPasDepasse)
{
    PlafondLignesListe = 1000;
    Remplir(1000);
    auto s = Source();
    s->Recharger();
    EXPECT_EQ(s->NbLignesLues(), 1000);
    EXPECT_TRUE(s->Charge());
    EXPECT_FALSE(s->PlafondDepasse());
    // Starts with 100 rows; NbLignes then has to finish the reading to know the total, unlike
    // NbLignesLues, which tells only what has been read so far.
    s->Recharger(100);
    EXPECT_EQ(s->NbLignes(), 1000);
    EXPECT_FALSE(s->PlafondDepasse());
}

// One row too many shows up in two ways. A full read throws and leaves the list empty; a partial
// read cannot know yet, so it succeeds and the excess is found while reading on.
TEST_F(Lecture, PlafondDepasse)
{
    PlafondLignesListe = 1000;
    Remplir(1001);
    auto s = Source();
    EXPECT_EQ(Refus<EZovPlafond>([&] { s->Recharger(); }), MessagePlafond);
    EXPECT_EQ(s->NbLignesLues(), 0);
    EXPECT_FALSE(s->LectureEnCours());

    s->Recharger(100);
    EXPECT_EQ(s->NbLignesLues(), 100);
    const int generation = s->Generation();
    // The loop ends when LireSuite returns false, which happens when the ceiling is passed as well
    // as at a normal end; the caller must look at PlafondDepasse to tell them apart.
    while (s->LireSuite(30)) {
    }
    EXPECT_TRUE(s->PlafondDepasse());
    EXPECT_TRUE(s->Charge());
    EXPECT_EQ(s->ErreurLecture(), MessagePlafond);
    // The rows already read are dropped too, so that a truncated list is not taken for a whole
    // one. Generation grows so that whoever remembers row numbers can see that they no longer
    // hold.
    EXPECT_EQ(s->NbLignesLues(), 0);
    EXPECT_GT(s->Generation(), generation);
    EXPECT_EQ(s->Cle(0), QString());
}

TEST_F(Lecture, LecturePartielle)
{
    Remplir(5000);
    auto s = Source();
    s->Recharger(1000);
    EXPECT_EQ(s->NbLignesLues(), 1000);
    EXPECT_TRUE(s->LectureEnCours());
    // Rows are numbered from 0 and keys from 1, so row 999 is the last of the first portion and
    // carries key 1000.
    EXPECT_EQ(s->Valeur(999, 0), QStringLiteral("Abc1000"));
    int appels = 0;
    while (s->LireSuite(30))
        ++appels;
    EXPECT_FALSE(s->LectureEnCours());
    EXPECT_EQ(s->NbLignesLues(), 5000);
    // Samples eleven rows from 0 to 4990, spread over the portions, to show that the order holds
    // where one portion follows another.
    for (int i = 0; i < 5000; i += 499)
        EXPECT_EQ(s->Cle(i), QString::number(i + 1));
    // A column can be asked for by name, in any case.
    EXPECT_EQ(s->Valeur(4999, QStringLiteral("id_cible")), QStringLiteral("5000"));
    // A row number outside the list gives an empty key, not an error.
    EXPECT_EQ(s->Cle(-1), QString());
    EXPECT_EQ(s->Cle(5000), QString());
}

// A page is read by runs of a few keys through one statement: whatever the
// number of rows, every row of every page gets its own values, with text
// keys as with numbers.
TEST_F(Lecture, ChaqueLigneDeChaquePageASesValeurs)
{
    Remplir(437);
    for (const bool texte : {false, true}) {
        const QString base = texte ? QStringLiteral("SELECT 'K' || ID_JOURNAL AS CLE, ID_CIBLE, LIBELLE_CIBLE FROM "
                                                    "JOURNAL_AUDIT WHERE ACTION = 'TEST'")
                                   : BaseJournal;
        // The sizes lie just below, on and just above 25 and 200. A page holds 200 rows, so 201
        // leaves a single row on the second page and 437 makes two full pages and 37 rows.
        for (const int n : {1, 24, 25, 26, 199, 200, 201, 437}) {
            SCOPED_TRACE(QStringLiteral("%1 lignes, clé %2").arg(n).arg(texte ? "texte" : "entière").toStdString());
            auto s = Source(base, texte ? QStringLiteral("CLE") : QStringLiteral("ID_JOURNAL"));
            // The condition limits the list to n rows of the 437, which avoids filling the table
            // again for each size.
            s->DefinirRequete(QStringLiteral("ID_CIBLE <= %1").arg(n));
            s->Recharger();
            ASSERT_EQ(s->NbLignesLues(), n);
            // The label is rebuilt from the key of the same row: K12 without its K must give
            // Abc12. A value placed on a neighbouring row would therefore be caught, whatever the
            // order of the rows.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(s->Valeur(i, 0), QStringLiteral("Abc") + s->Cle(i).remove(u'K')) << i;
        }
    }
}

// Lots of equal length let one prepared statement with a fixed number of parameters serve them
// all. With size 3, the keys 1 to 4 give {1,2,3} and {4,4,4}; repeating a key inside an IN list
// brings no extra row. No keys give no lot, and a size of 0 is handled as 1.
TEST(LotsDeCles, DerniereLotCompleteeParSaDerniereCle)
{
    const struct {
        QVariantList Cles;
        int Taille;
        QVector<QVariantList> Attendu;
    } cas[] = {
        {{}, 3, {}},
        {{1}, 3, {{1, 1, 1}}},
        {{1, 2, 3}, 3, {{1, 2, 3}}},
        {{1, 2, 3, 4}, 3, {{1, 2, 3}, {4, 4, 4}}},
        {{1, 2, 3, 4, 5}, 2, {{1, 2}, {3, 4}, {5, 5}}},
        {{QStringLiteral("a"), QStringLiteral("b")}, 0, {{QStringLiteral("a")}, {QStringLiteral("b")}}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LotsDeCles(c.Cles, c.Taille), c.Attendu);
}

TEST_F(Lecture, PageLueIncompleteRelue)
{
    Remplir(5000);
    auto s = Source();
    s->Recharger(1100); // page 5 holds rows 1000 to 1099 only
    EXPECT_EQ(s->Valeur(1050, 0), QStringLiteral("Abc1051"));
    EXPECT_EQ(s->Valeur(1150, 0), QString()); // not read yet
    // This single call must bring at least 51 more keys, enough to reach row 1150. Page 5 was kept
    // with only its first 100 rows, so it has to be read again and not served as it was.
    s->LireSuite(0);
    EXPECT_EQ(s->Valeur(1150, 0), QStringLiteral("Abc1151"));
    EXPECT_EQ(s->Valeur(1050, 0), QStringLiteral("Abc1051"));
}

TEST_F(Lecture, CleAuDelaFinitLaLecture)
{
    Remplir(3000);
    auto s = Source();
    s->Recharger(1000);
    // Row 2500 lies past the 1000 rows read, so asking for its key completes the reading instead
    // of answering with an empty key.
    EXPECT_EQ(s->Cle(2500), QStringLiteral("2501"));
    EXPECT_FALSE(s->LectureEnCours());

    s->Recharger(1000);
    // The search by key also reads to the end when needed, and it ignores blanks around the key.
    EXPECT_EQ(s->IndexDeCle(QStringLiteral(" 2999 ")), 2998);
    EXPECT_FALSE(s->LectureEnCours());
    // IndexDeCleLue looks only among the keys already read. A text that is no number cannot be one
    // of these keys and gives -1.
    EXPECT_EQ(s->IndexDeCleLue(QStringLiteral("abc")), -1);
    // Key 5 is at index 4, before the starting index 5, so it is not found.
    EXPECT_EQ(s->IndexDeCleLue(QStringLiteral("5"), 5), -1);
    EXPECT_EQ(s->IndexDeCleLue(QString()), -1);
    EXPECT_EQ(s->NbClesDupliquees(), 0);
}

TEST_F(Lecture, DansLaTransactionDeLAppelantToutDeSuite)
{
    Remplir(5000);
    auto s = Source();
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION) VALUES (9999, 'TEST')"));
        // Inside the caller's transaction the partial size is ignored and everything is read at
        // once: the rows seen belong to that transaction, which may end before a later LireSuite.
        s->Recharger(1000);
        EXPECT_FALSE(s->LectureEnCours());
        EXPECT_EQ(s->NbLignesLues(), 5001); // the caller's own row too
        // The row inserted above has no ID_CIBLE, and NULL shows as an empty text.
        EXPECT_EQ(s->Valeur(5000, 1), QString());
    });
}

TEST_F(Lecture, ClesCharSansBlancs)
{
    Remplir(10);
    auto s = Source(QStringLiteral("SELECT CAST(LIBELLE_CIBLE AS CHAR(20)) AS K, ID_CIBLE, LIBELLE_CIBLE FROM JOURNAL_AUDIT "
                                   "WHERE ACTION = 'TEST'"),
                    QStringLiteral("K"));
    // Sorting by number fixes the positions checked below; sorted as text, Abc10 would come right
    // after Abc1 and move Abc7.
    s->DefinirTri({{QStringLiteral("ID_CIBLE"), stCroissant}});
    s->Recharger();
    ASSERT_EQ(s->NbLignes(), 10);
    EXPECT_TRUE(s->CleTexte());
    // The engine pads a CHAR(20) with blanks; they are removed from the key, yet the row's values
    // must still be found with it.
    EXPECT_EQ(s->Cle(0), QStringLiteral("Abc1"));
    // Text keys are found whatever their case.
    EXPECT_EQ(s->IndexDeCle(QStringLiteral("ABC7")), 6);
    EXPECT_EQ(s->Valeur(6, QStringLiteral("ID_CIBLE")), QStringLiteral("7"));
    EXPECT_EQ(s->NbClesDupliquees(), 0);
}

TEST_F(Lecture, LigneSupprimeeGardeSaPlace)
{
    Remplir(10);
    auto s = Source();
    s->Recharger();
    // Deleted after the keys were read but before any page was, which is what another user can do
    // while the list is open.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM JOURNAL_AUDIT WHERE ID_JOURNAL = 4")); });
    EXPECT_EQ(s->Cle(3), QStringLiteral("4"));
    // The key stays in the list and its values are empty; the rows after it do not move up, so row
    // 4 still shows Abc5.
    EXPECT_EQ(s->Valeur(3, 0), QString());
    EXPECT_EQ(s->Valeur(4, 0), QStringLiteral("Abc5"));
    EXPECT_EQ(s->NbLignes(), 10);
}

TEST_F(Lecture, PageRelueVoitLesChangementsValides)
{
    Remplir(250);
    auto s = Source();
    s->Recharger();
    EXPECT_EQ(s->Valeur(10, 0), QStringLiteral("Abc11"));
    // Rows 10 and 210 are on different pages, so both pages are in memory before the update, and
    // the invalidation has to drop more than the current one.
    EXPECT_EQ(s->Valeur(210, 0), QStringLiteral("Abc211"));
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE JOURNAL_AUDIT SET LIBELLE_CIBLE = 'neuf' WHERE ID_JOURNAL IN (11, 211)"));
    });
    EXPECT_EQ(s->Valeur(10, 0), QStringLiteral("Abc11")); // the page is kept until invalidated
    // Only the values need reading again; the test does not reload the list.
    s->InvaliderDonnees();
    EXPECT_EQ(s->Valeur(10, 0), QStringLiteral("neuf"));
    EXPECT_EQ(s->Valeur(210, 0), QStringLiteral("neuf"));
    // After the connection was opened again, pages are read on the new one.
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Fermer();
    Connexion().Ouvrir(p);
    s->InvaliderDonnees();
    EXPECT_EQ(s->Valeur(11, 0), QStringLiteral("Abc12"));
}

TEST_F(Lecture, SansColonneAucunePage)
{
    Remplir(3);
    TxSourceListe s(BaseJournal, QStringLiteral("ID_JOURNAL"));
    // With its only column hidden, the list still counts its rows, but there is no value to fetch.
    s.AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), tcEntier, 60)->Visible = false;
    s.Recharger();
    EXPECT_EQ(s.NbLignes(), 3);
    EXPECT_EQ(s.Valeur(0, 0), QString());
    // Names a hidden column to be read all the same; its value then appears without another
    // Recharger.
    s.DefinirColonnesLues({QStringLiteral("id_cible")});
    EXPECT_EQ(s.Valeur(0, 0), QStringLiteral("1"));
}

TEST_F(Lecture, ClesDupliquees)
{
    Remplir(6);
    auto s = Source(QStringLiteral("SELECT MOD(ID_CIBLE, 2) AS K, ID_CIBLE, LIBELLE_CIBLE FROM JOURNAL_AUDIT WHERE ACTION = 'TEST'"),
                    QStringLiteral("K"));
    s->Recharger();
    // The keys are 1, 0, 1, 0, 1, 0: two distinct ones among six rows, so four are repeats.
    EXPECT_EQ(s->NbClesDupliquees(), 4);
}

TEST_F(Lecture, SelectionDeQuatreMilleCles)
{
    Remplir(5000);
    auto s = Source();
    s->Recharger();
    QStringList cles;
    for (int i = 0; i < 4000; ++i)
        cles << s->Cle(i);
    const TxSelectionListe sel = s->Selection(cles);
    // The 4000 keys are spread over three IN lists. The outer parenthesis keeps the alternatives
    // together when the condition is joined to others by AND.
    EXPECT_EQ(sel.Criteres.count(QStringLiteral(" IN (")), 3);
    EXPECT_TRUE(sel.Criteres.startsWith(QStringLiteral("(ID_JOURNAL IN (")));
    EXPECT_EQ(sel.Valeurs.size(), 4000);
    // Whole-number keys are bound as 64-bit integers, although Cle hands them out as text.
    EXPECT_EQ(sel.Valeurs[0].metaType().id(), QMetaType::LongLong);
    // Counting around the selection's own SQL proves that the text and its 4000 values fit
    // together, in number and in order.
    TxRequete q(Connexion(), QStringLiteral("SELECT COUNT(*) FROM (%1) S").arg(sel.Sql));
    q.LierPositions(sel.Valeurs);
    ASSERT_TRUE(q.Ouvrir());
    EXPECT_EQ(q.Champ(0).Entier(), 4000);
    // Written out for printing, it reads the same rows.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM (%1) S").arg(sel.Requete()), {}, -1), 4000);
}

TEST_F(Lecture, ConditionLibreNEcritRien)
{
    // A selectable procedure that inserts a row: a mere SELECT in a condition is enough to make it
    // write, so looking at the condition's text would not reveal it.
    Connexion().Attachement().ExecuterImmediat(QStringLiteral(
        "CREATE PROCEDURE SP_TEST_ECRIT RETURNS (N INTEGER) AS BEGIN "
        "INSERT INTO JOURNAL_AUDIT (ACTION) VALUES ('ECRIT'); N = 1; SUSPEND; END"));
    Remplir(5);
    const QString condition = QStringLiteral("(SELECT N FROM SP_TEST_ECRIT) = 1");
    auto s = Source();
    s->DefinirRequete(condition);
    // Refus yields "<rien>" when nothing is thrown; any other text means that the reading was
    // stopped, whatever the engine's wording.
    EXPECT_NE(Refus<Exception>([&] { s->Recharger(); }), QStringLiteral("<rien>"));
    EXPECT_EQ(s->NbLignesLues(), 0);
    EXPECT_NE(Refus<Exception>([&] { s->Recharger(100); }), QStringLiteral("<rien>"));
    // Inside a caller's transaction too.
    Connexion().DansTransaction([&] { EXPECT_NE(Refus<Exception>([&] { s->Recharger(); }), QStringLiteral("<rien>")); });
    int n = -1;
    QString message;
    // EssayerRequete reports through its result and the message where Recharger throws, but it
    // must block the write in the same way.
    EXPECT_FALSE(s->EssayerRequete(condition, n, message));
    EXPECT_FALSE(message.isEmpty());
    // Checked after all the attempts, full, partial, within a transaction and on trial, so a row
    // left by one of them would show.
    EXPECT_EQ(Nombre(QStringLiteral("ECRIT")), 0);

    // The same source still works after the refusals: rows 3, 4 and 5 satisfy the condition.
    EXPECT_TRUE(s->EssayerRequete(QStringLiteral("ID_CIBLE > 2"), n, message));
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(s->EssayerRequete(QStringLiteral("COLONNE_ABSENTE = 1"), n, message));
    EXPECT_FALSE(message.isEmpty());
}

// A condition the engine refuses is said by its codes, at its place in the
// condition the person wrote (not in the list's query around it); its raw
// text goes to the error log, once.
TEST_F(Lecture, ConditionRefuseeParSesCodes)
{
    Remplir(3);
    auto s = Source();
    const struct {
        const char* Condition;
        const char* Message;
    } cas[] = {
        {"COLONNE_ABSENTE = 1", "La colonne COLONNE_ABSENTE n'existe pas dans les tables de la requête. (ligne 1, colonne 1)"},
        {"ID_CIBLE > 1 AND\n  COLONNE_B = 2", "La colonne COLONNE_B n'existe pas dans les tables de la requête. (ligne 2, colonne 3)"},
        {"ID_CIBLE > 2 XX", "La requête ne se lit pas : « XX » est inattendu à cet endroit. (ligne 1, colonne 14)"},
        {"ID_CIBLE = 'abc'", "La requête s'est arrêtée sur le texte « abc », qui ne se lit pas comme le nombre ou la date "
                             "demandé (un CAST, ou une comparaison entre un texte et un nombre ou une date)."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Condition);
        // The log is removed before each case, so that the single line expected below can only
        // come from this one.
        QFile::remove(CheminJournalErreurs());
        int n = -1;
        QString message;
        EXPECT_FALSE(s->EssayerRequete(QString::fromUtf8(c.Condition), n, message));
        // Starting from -1 shows that a refused condition sets the count to 0 instead of leaving
        // it alone.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
        QFile f(CheminJournalErreurs());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lignes = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lignes.size(), 1) << lignes.join(u'\n').toStdString();
        EXPECT_TRUE(lignes[0].contains(QStringLiteral("EBase : "))) << lignes[0].toStdString();
    }
}

// The engine's failure goes up as it was raised, so that the screen that
// shows it reads its kind; its sentence is French.
TEST_F(Lecture, ErreurDeBaseLeveeTelleQuelle)
{
    TxSourceListe s(QStringLiteral("SELECT ID FROM TABLE_ABSENTE"), QStringLiteral("ID"));
    try {
        s.Recharger();
        // Without this line the test would pass silently if the missing table raised no error.
        ADD_FAILURE() << "no error";
    } catch (const fb::EBase& e) {
        const TxEchec x = ClasserEchec(e);
        // The sentence meant for the user must be free of the engine's English text, which stays
        // available in Brut with the name of the exception's kind.
        EXPECT_FALSE(x.Phrase.Texte().contains(QStringLiteral("Dynamic SQL Error"))) << x.Phrase.Texte().toStdString();
        EXPECT_TRUE(x.Brut.startsWith(QStringLiteral("EBase : "))) << x.Brut.toStdString();
    }
    EXPECT_FALSE(s.Charge());
}

TEST_F(Lecture, FormaterValeurListe)
{
    TxRequete q(Connexion(), QStringLiteral("SELECT CAST(1234.5 AS DOUBLE PRECISION), CAST(1234.5 AS NUMERIC(9,2)), "
                                            "TIMESTAMP '2026-10-15 10:30:00', TRUE, DATE '2026-10-15', CAST(NULL AS INTEGER), "
                                            "42, FALSE FROM RDB$DATABASE"));
    ASSERT_TRUE(q.Ouvrir());
    // Thousands are separated by a no-break space, and two decimals are shown although the value
    // has one; an amount adds the euro sign after another no-break space.
    EXPECT_EQ(FormaterValeurListe(q.Champ(0), tcDecimal), QStringLiteral("1\u00A0234,50"));
    EXPECT_EQ(FormaterValeurListe(q.Champ(1), tcMontant), QStringLiteral("1\u00A0234,50\u00A0€"));
    EXPECT_EQ(FormaterValeurListe(q.Champ(2), tcDateHeure), QStringLiteral("15/10/2026 10:30"));
    EXPECT_EQ(FormaterValeurListe(q.Champ(3), tcBooleen), QStringLiteral("Oui"));
    EXPECT_EQ(FormaterValeurListe(q.Champ(4), tcDate), QStringLiteral("15/10/2026"));
    // NULL gives an empty text, not 0.
    EXPECT_EQ(FormaterValeurListe(q.Champ(5), tcEntier), QString());
    EXPECT_EQ(FormaterValeurListe(q.Champ(6), tcEntier), QStringLiteral("42"));
    EXPECT_EQ(FormaterValeurListe(q.Champ(7), tcBooleen), QStringLiteral("Non"));
}

// A date and time shows as stored, even the hour that the change to summer
// time skips in the zone the program runs in.
TEST_F(Lecture, HeureSauteeParLEteTelleQuEnregistree)
{
    const QByteArray avant = qgetenv("TZ");
    // qgetenv returns an empty array both for an unset variable and for an empty one, so the
    // difference is recorded apart to restore the exact state.
    const bool avait = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Paris");
    // The C library may keep the former zone until tzset is called; the same holds after the
    // restoration below.
    tzset();
    TxRequete q(Connexion(), QStringLiteral("SELECT TIMESTAMP '2026-03-29 02:30:00' FROM RDB$DATABASE"));
    ASSERT_TRUE(q.Ouvrir());
    // In Paris the clocks jump from 02:00 to 03:00 that night, so a conversion through local time
    // would move 02:30. The text is produced while this zone is in force and compared once the
    // former one is back.
    const QString texte = FormaterValeurListe(q.Champ(0), tcDateHeure);
    if (avait)
        qputenv("TZ", avant);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(texte, QStringLiteral("29/03/2026 02:30"));
}

TEST_F(Lecture, TypeColonneDuChamp)
{
    QVector<TxColonneDecrite> c;
    QString message;
    // The query returns no row and its values are all NULL, so types and widths can only come from
    // the engine's description of the columns.
    ASSERT_TRUE(DecrireColonnes(
        QStringLiteral("SELECT CAST(NULL AS VARCHAR(5)) AS A, CAST(NULL AS VARCHAR(20) CHARACTER SET UTF8) AS B, "
                       "CAST(NULL AS VARCHAR(100)) AS C, CAST(NULL AS NUMERIC(9,2)) AS D, CAST(NULL AS NUMERIC(18,4)) AS E, "
                       "CAST(NULL AS BIGINT) AS F, CAST(NULL AS BOOLEAN) AS G, CAST(NULL AS TIMESTAMP) AS H, "
                       "CAST(NULL AS DATE) AS I, CAST(NULL AS DOUBLE PRECISION) AS J, CAST(NULL AS CHAR(30) CHARACTER SET "
                       "ISO8859_1) AS K, CAST(NULL AS NUMERIC(9,3)) AS L FROM RDB$DATABASE WHERE 1 = 0"),
        c, message))
        << message.toStdString();
    struct Attendu {
        const char* Nom;
        TxTypeColonne Type;
        int Largeur;
    };
    // Text widths follow 8 per character, held between 80 and 300: 5 characters give 80, 20 give
    // 160, 30 give 240 and 100 give 300. Column B shows that characters are counted and not UTF-8
    // bytes. A NUMERIC with two decimals is taken as an amount, one with three or four as a plain
    // decimal.
    const Attendu attendus[] = {{"A", tcTexte, 80},     {"B", tcTexte, 160},    {"C", tcTexte, 300},    {"D", tcMontant, 110},
                                {"E", tcDecimal, 110},  {"F", tcEntier, 90},    {"G", tcBooleen, 70},   {"H", tcDateHeure, 130},
                                {"I", tcDate, 90},      {"J", tcDecimal, 100},  {"K", tcTexte, 240},    {"L", tcDecimal, 110}};
    ASSERT_EQ(c.size(), int(std::size(attendus)));
    for (int i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].Nom, QString::fromLatin1(attendus[i].Nom));
        EXPECT_EQ(c[i].TypeColonne, attendus[i].Type) << attendus[i].Nom;
        EXPECT_EQ(c[i].Largeur, attendus[i].Largeur) << attendus[i].Nom;
        EXPECT_EQ(c[i].EstEntier, attendus[i].Type == tcEntier);
    }
    EXPECT_FALSE(DecrireColonnes(QStringLiteral("SELECT NOPE FROM NULLE_PART"), c, message));
    // The vector still held the twelve columns described above; a failure must empty it, so that
    // they are not taken for the answer to the new query.
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(message.isEmpty());
}

} // namespace

namespace {

// The partial read and its read-only transactions, embedded and through the server.
class LectureModes : public TestBase {};

// Repeats the essential reading in each connection mode, with a user condition in force.
TEST_P(LectureModes, PartielleEtConditionLibre)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2500) DO BEGIN "
                                            "INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, ID_CIBLE, LIBELLE_CIBLE) "
                                            "VALUES (:I, 'TEST', :I, 'Abc' || :I); I = I + 1; END END"));
    });
    TxSourceListe s(BaseJournal, QStringLiteral("ID_JOURNAL"));
    s.AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), tcTexte, 100);
    // Keeps the 1250 even numbers out of 2500, so row r holds number 2(r + 1): row 999 is Abc2000,
    // the last one of the first portion.
    s.DefinirRequete(QStringLiteral("MOD(ID_CIBLE, 2) = 0"));
    s.Recharger(1000);
    EXPECT_EQ(s.NbLignesLues(), 1000);
    EXPECT_EQ(s.Valeur(999, 0), QStringLiteral("Abc2000"));
    // Asking for the total reads the remaining 250 rows.
    EXPECT_EQ(s.NbLignes(), 1250);
    EXPECT_EQ(s.Valeur(1249, 0), QStringLiteral("Abc2500"));
}

ZOV_INSTANCIER_MODES(LectureModes);

} // namespace

// A column declared as text or whole number over a decimal of the engine
// ("5.00", "14.8377") shows the house's number format, its decimals kept.
TEST_F(Lecture, UnDecimalSousUneColonneDeTexte)
{
    TxRequete q(Connexion(), QStringLiteral("SELECT CAST(5 AS NUMERIC(15,2)), CAST(14.8377 AS NUMERIC(18,4)), "
                                            "CAST(-1234.5 AS NUMERIC(18,2)), CAST(5.2 AS DOUBLE PRECISION), "
                                            "'5.00', 42 FROM RDB$DATABASE"));
    ASSERT_TRUE(q.Ouvrir());
    // The number of decimals comes from the engine's type, not from the column's: 5 as
    // NUMERIC(15,2) gives 5,00 and 14.8377 keeps its four. A double has no declared scale and
    // shows 5,2. The literal '5.00' is real text and stays as it is, and a column of whole numbers
    // does not round -1234.5.
    const struct {
        int Champ;
        TxTypeColonne Type;
        const char* Texte;
    } cas[] = {
        {0, tcTexte, "5,00"}, {1, tcTexte, "14,8377"}, {2, tcEntier, "-1\u00A0234,50"},
        {3, tcTexte, "5,2"},  {4, tcTexte, "5.00"},    {5, tcEntier, "42"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FormaterValeurListe(q.Champ(c.Champ), c.Type), QString::fromUtf8(c.Texte)) << c.Champ;
}
