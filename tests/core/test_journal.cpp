/*
 * Writes to a Firebird test database, then reads JOURNAL_AUDIT to check who and what was recorded.
 * Values set on the session beforehand end up in the user, POSTE and function columns, while marks
 * set inside a transaction change how that transaction's writes are journalled or versioned.
 * Further tests cover the history of one record, the list query and the index its reads go
 * through. The summary test at the end works on a plain event and needs no database.
 */
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/StatistiquesIndex.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

using namespace zov;

namespace {

class Journal : public zov::test::TestBaseEmbarquee {
protected:
    // The condition is pasted into the SQL as it stands, so it must be a complete boolean
    // expression; the default one counts the whole journal. The fallback of -1 cannot be a real
    // count, so a missing result is not mistaken for an empty journal.
    int NbJournal(const QString& condition = QStringLiteral("1 = 1"))
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ") + condition, {}, -1);
    }
    // Runs in a transaction of its own, so marks set by an earlier transaction do not reach this
    // insert. The key comes from RETURNING, which spares the tests any assumption about generated
    // ids; 0 means none was returned.
    int NouveauGroupe(const QString& code)
    {
        int id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireEntier(QStringLiteral("INSERT INTO GROUPES (CODE) VALUES (?) RETURNING ID_GROUPE"), {code}, 0);
        });
        return id;
    }
    // 0 is the version of a new row, hence -1 as the fallback when no row is found.
    int Version(int groupe)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT VERSION_LIGNE FROM GROUPES WHERE ID_GROUPE = ?"), {groupe}, -1);
    }
};

TEST_F(Journal, ContexteDeSessionDansLeJournal)
{
    const int avant = NbJournal();
    // The POSTE is given 80 characters to show that 60 are kept. The function key below has blanks
    // and mixed case, and is expected trimmed and in capitals.
    PoserContexteSession(7, QStringLiteral("P").repeated(80));
    PoserFonctionJournal(QStringLiteral(" tiers.Fiche "));
    const int groupe = NouveauGroupe(QStringLiteral("MECA"));
    EXPECT_EQ(NbJournal(), avant + 1);
    // The filter names no record, so the checks rely on the insert above being the only GROUPES
    // event in the journal.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE FROM JOURNAL_AUDIT "
        "WHERE TABLE_CIBLE = 'GROUPES'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("ID_UTILISATEUR")).Entier(), 7);
    EXPECT_EQ(q->Champ(QStringLiteral("POSTE")).Texte(), QStringLiteral("P").repeated(60));
    EXPECT_EQ(q->Champ(QStringLiteral("CLE_FONCTION")).Texte(), QStringLiteral("TIERS.FICHE"));
    EXPECT_EQ(q->Champ(QStringLiteral("ACTION")).Texte(), QStringLiteral("CREATION"));
    EXPECT_EQ(q->Champ(QStringLiteral("ID_CIBLE")).Entier(), groupe);
    q.reset();

    // A blank key must remove the session variable, not store an empty text. RDB$GET_CONTEXT gives
    // NULL for a variable that is not set, and the fallback text "NULL" then comes back; an empty
    // text would fail the comparison.
    PoserFonctionJournal(QStringLiteral("  "));
    EXPECT_TRUE(Connexion().ScalaireChaine(
                               QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION') FROM RDB$DATABASE"), {},
                               QStringLiteral("NULL"))
                    == QStringLiteral("NULL"));
}

TEST_F(Journal, LotSansLigneParLigne)
{
    PoserContexteSession(3, QStringLiteral("POSTE-1"));
    const int avant = NbJournal();
    // The mark comes before the inserts and shares their transaction, so neither insert gets its
    // own journal row. JournaliserLot then writes the single row for the batch: the count rises by
    // 1, not by 3.
    Connexion().DansTransaction([&] {
        MarquerLotAudit();
        Connexion().Executer(QStringLiteral("INSERT INTO GROUPES (CODE) VALUES ('A')"));
        Connexion().Executer(QStringLiteral("INSERT INTO GROUPES (CODE) VALUES ('B')"));
        JournaliserLot(QStringLiteral("GROUPES_ET_UN_NOM_DE_TABLE_BIEN_TROP_LONG"), QStringLiteral("Import"), 2);
    });
    EXPECT_EQ(NbJournal(), avant + 1);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_UTILISATEUR, POSTE, ACTION, TABLE_CIBLE, DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("ID_UTILISATEUR")).Entier(), 3);
    EXPECT_EQ(q->Champ(QStringLiteral("POSTE")).Texte(), QStringLiteral("POSTE-1"));
    // The 41-character table name is cut to its first 31 characters.
    EXPECT_EQ(q->Champ(QStringLiteral("TABLE_CIBLE")).Texte(), QStringLiteral("GROUPES_ET_UN_NOM_DE_TABLE_BIEN"));
    // The number of rows passed to JournaliserLot opens the detail, and the caller's text follows
    // on the next line.
    EXPECT_EQ(q->Champ(QStringLiteral("DETAIL")).Texte(), QStringLiteral("2 lignes ecrites\nImport"));
    q.reset();
    // The mark lives with its transaction only.
    NouveauGroupe(QStringLiteral("C"));
    // One row for the batch and one for the insert of C, which is journalled on its own again.
    EXPECT_EQ(NbJournal(), avant + 2);
}

TEST_F(Journal, SansContexteLeLotVientDUnScript)
{
    // The first call sets a real user so that the second, with user 0, has something to erase. The
    // batch must then carry a null user and SCRIPT as its POSTE, not the "X" that was passed. Its
    // row count of 0 does not stop it from being recorded.
    PoserContexteSession(5, QStringLiteral("X"));
    PoserContexteSession(0, QStringLiteral("X"));
    Connexion().DansTransaction([] { JournaliserLot(QStringLiteral("T"), QString(), 0); });
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, POSTE, CLE_FONCTION FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_TRUE(q->Champ(QStringLiteral("ID_UTILISATEUR")).EstNull());
    EXPECT_EQ(q->Champ(QStringLiteral("POSTE")).Texte(), QStringLiteral("SCRIPT"));
    EXPECT_TRUE(q->Champ(QStringLiteral("CLE_FONCTION")).EstNull());
}

TEST_F(Journal, VersionDeLigneUnParMiseAJour)
{
    // The version goes 0, 1, 2, 2. A plain update adds 1 by itself; an update that already adds 1
    // must not be counted twice, so it gives 2 and not 3; an update under ZOV_SANS_VERSION leaves
    // the version alone.
    const int groupe = NouveauGroupe(QStringLiteral("V"));
    EXPECT_EQ(Version(groupe), 0);
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("UPDATE GROUPES SET LIBELLE = 'a' WHERE ID_GROUPE = ?"), {groupe}); });
    EXPECT_EQ(Version(groupe), 1);
    Connexion().DansTransaction([&] {
        Connexion().Executer(
            QStringLiteral("UPDATE GROUPES SET LIBELLE = 'b', VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_GROUPE = ?"), {groupe});
    });
    EXPECT_EQ(Version(groupe), 2);
    Connexion().DansTransaction([&] {
        // The variable must be set on the same transaction as the update, and before it. Firebird
        // drops USER_TRANSACTION variables when the transaction ends, so later updates are not
        // affected.
        Connexion().Attachement().PoserContexte(Connexion().Transaction(), QStringLiteral("USER_TRANSACTION"),
                                                QStringLiteral("ZOV_SANS_VERSION"), QStringLiteral("1"));
        Connexion().Executer(QStringLiteral("UPDATE GROUPES SET LIBELLE = 'c' WHERE ID_GROUPE = ?"), {groupe});
    });
    EXPECT_EQ(Version(groupe), 2);
}

TEST_F(Journal, HistoriqueDUneFicheEtDeSesEnfants)
{
    // An id of 0 or a blank table name gives an empty history, not an error.
    EXPECT_TRUE(HistoriqueFiche(QStringLiteral("UTILISATEURS"), 0).isEmpty());
    EXPECT_TRUE(HistoriqueFiche(QStringLiteral(" "), 1).isEmpty());
    PoserContexteSession(1, QStringLiteral("P"));
    int u = 0;
    Connexion().DansTransaction([&] {
        u = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('JP', 'Jean') RETURNING ID_UTILISATEUR"), {}, 0);
    });
    // The right belongs to the user through ID_UTILISATEUR. Its event must show up in the user's
    // history with that user as parent, although its own table is DROITS.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO DROITS (ID_UTILISATEUR, CLE_FONCTION, PEUT_VOIR) VALUES (?, 'TIERS', TRUE)"), {u});
    });
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET NOM = 'Jean P' WHERE ID_UTILISATEUR = ?"), {u}); });
    // The table name is given in small letters here and must still match. Three events are
    // expected: the user's creation, the right's creation and the change of name, read in reverse
    // order.
    const auto h = HistoriqueFiche(QStringLiteral("utilisateurs"), u);
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0].Action, QStringLiteral("MODIF")); // newest first
    EXPECT_EQ(h[1].Table_, QStringLiteral("DROITS"));
    EXPECT_EQ(h[1].TableParent, QStringLiteral("UTILISATEURS"));
    EXPECT_EQ(h[1].IdParent, u);
    EXPECT_EQ(h[2].ActionLisible(), QStringLiteral("Création"));
    TxEvenementJournal e;
    ASSERT_TRUE(LireEvenementJournal(h[0].Id, e));
    EXPECT_EQ(e.Poste, QStringLiteral("P"));
    // The event still holds the previous read at this point. A read that finds nothing must clear
    // it, hence the Id of 0 below.
    EXPECT_FALSE(LireEvenementJournal(-1, e));
    EXPECT_EQ(e.Id, 0);
}

TEST_F(Journal, ListeDesEvenements)
{
    PoserContexteSession(0, QString());
    NouveauGroupe(QStringLiteral("L"));
    // The list's SQL must stay usable as a subquery, and must expose ACTION_LIB, FICHE, RESUME and
    // TABLE_CIBLE under these names for the outer query to run.
    auto q = Connexion().Requete(QStringLiteral("SELECT ACTION_LIB, FICHE, RESUME FROM (") + SqlJournalAudit()
                                 + QStringLiteral(") WHERE TABLE_CIBLE = 'GROUPES'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("ACTION_LIB")).Texte(), QStringLiteral("Création"));
}

// The journal has one index on its time, the list's descending one: a
// period (in either order of the list), the purge and a period's count
// read through it, never the whole journal, under the model's statistics
// as under current ones.
TEST_F(Journal, SesPeriodesSeLisentParLIndexDesPlusRecents)
{
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'JOURNAL_AUDIT' "
                                                        "AND RDB$INDEX_NAME = 'IX_JOURNAL_AUDIT_HORODATAGE'"),
                                         {}, -1),
              0);
    // 3000 rows, one every 30 minutes from 1 January, reach 4 March. The single day read below
    // holds 48 of them, a small enough share for an index to be worth using.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
                                            "INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, TABLE_CIBLE, ID_CIBLE) "
                                            "VALUES (DATEADD(:I * 30 MINUTE TO TIMESTAMP '2025-01-01 00:00:00'), 'MODIF', 'TIERS', :I); "
                                            "I = I + 1; END END"));
    });
    // The period is set on the alias QUAND, outside the derived table, so the plan also shows
    // whether the condition gets through to the HORODATAGE column.
    const QString cles = QStringLiteral("SELECT ID_JOURNAL FROM (SELECT J.ID_JOURNAL, J.HORODATAGE AS QUAND, J.POSTE, J.TABLE_CIBLE, J.ID_CIBLE, "
                                        "J.CLE_FONCTION FROM JOURNAL_AUDIT J) X WHERE QUAND >= '2025-02-01' AND QUAND < '2025-02-02' ");
    const QString lectures[] = {
        cles + QStringLiteral("ORDER BY QUAND DESC, ID_JOURNAL DESC"),
        cles + QStringLiteral("ORDER BY QUAND, ID_JOURNAL"),
        QStringLiteral("DELETE FROM JOURNAL_AUDIT WHERE HORODATAGE < '2025-01-02'"),
        QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE HORODATAGE >= '2025-02-01' AND HORODATAGE < '2025-02-02'"),
    };
    // The order matters: recalculating changes the statistics stored in the database, so the pass
    // under the model's statistics has to come first.
    for (const bool aJour : {false, true}) {
        SCOPED_TRACE(aJour ? "statistiques à jour" : "statistiques du modèle");
        if (aJour)
            RecalculerStatistiquesIndex(Connexion());
        for (const QString& sql : lectures) {
            const QString plan = test::Plan(sql);
            EXPECT_TRUE(plan.contains(QLatin1String("IX_JOURNAL_AUDIT_RECENTS"))) << qPrintable(sql) << "\n" << qPrintable(plan);
            // NATURAL is the word a Firebird plan uses for reading a whole table in storage order.
            EXPECT_FALSE(plan.contains(QLatin1String("NATURAL"))) << qPrintable(sql) << "\n" << qPrintable(plan);
        }
    }
}

TEST(JournalResume, Lignes)
{
    TxEvenementJournal e;
    // Blank lines are dropped whether they end in CR LF or LF, and the remaining ones are joined
    // by " ; ". The old value after "Dupont" gives way to an ellipsis.
    e.Detail = QStringLiteral("Nom : Dupont. Ancien : Durand\r\n\r\n   \nCourt");
    EXPECT_EQ(e.Resume(), QStringLiteral("Nom : Dupont… ; Court"));
    // The limit of 60 characters applies to the value, not to its label: "Note : " is kept in full
    // before 60 of the 200 letters. The line without a label below is simply cut at 60.
    e.Detail = QStringLiteral("Note : ") + QStringLiteral("x").repeated(200);
    EXPECT_EQ(e.Resume(), QStringLiteral("Note : ") + QStringLiteral("x").repeated(60) + QChar(0x2026));
    e.Detail = QStringLiteral("y").repeated(70);
    EXPECT_EQ(e.Resume(), QStringLiteral("y").repeated(60) + QChar(0x2026));
    // An action code with no wording of its own is shown as it is.
    e.Action = QStringLiteral("AUTRE");
    EXPECT_EQ(e.ActionLisible(), QStringLiteral("AUTRE"));
}

} // namespace
