/*
 * Checks TxActifEnMasse::Poser, which switches the ACTIF column of many rows in one call, against
 * an embedded test database. Each case inserts its own rows, hands their ids as text to Poser,
 * then compares the returned counts with what the tables or JOURNAL_AUDIT hold. Visees counts the
 * distinct ids asked for, Changees the rows whose value really moved. The cases cover repeated,
 * refused and empty input, a null value, and lists long enough to need several lots.
 */
#include "core/ActifEnMasse.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Types.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;

namespace {

// Customers made here carry codes beginning with AM, so that counts by that prefix leave out
// whatever else the database holds.
class ActifEnMasse : public zov::test::TestBaseEmbarquee {
protected:
    // n customers, every one in `inactifs` (1-based ranks) made inactive.
    QStringList Clients(int n, std::initializer_list<int> inactifs = {})
    {
        QStringList ids;
        Connexion().DansTransaction([&] {
            for (int i = 1; i <= n; ++i) {
                bool inactif = false;
                // With n = 5 and inactifs {2, 4}, ranks 2 and 4 come out true; a rank above n
                // matches no row.
                for (int k : inactifs)
                    inactif = inactif || k == i;
                // Ids are gathered in rank order, so ids[0] belongs to AM1 and ids[6] to AM7.
                ids << QString::number(Connexion().ScalaireEntier(
                    QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, 'CLIENT', ?) RETURNING ID_TIERS"),
                    {QStringLiteral("AM%1").arg(i), !inactif}, 0));
            }
        });
        return ids;
    }
    // The fallback is -1, which no COUNT can give, so a query without a result cannot pass for
    // zero rows.
    int Nb(const QString& sql) { return Connexion().ScalaireEntier(sql, {}, -1); }
    int NbLots() { return Nb(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT'")); }
    int NbAudit() { return Nb(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT")); }
};

TEST_F(ActifEnMasse, CinqClientsDontDeuxDejaInactifs)
{
    PoserContexteSession(1, QStringLiteral("POSTE-A"));
    const QStringList ids = Clients(5, {2, 4});
    // Taken after the inserts, so that any audit entries of theirs stay out of the difference
    // checked below.
    const int avant = NbAudit();
    // Blanks around an id and a duplicate count once.
    const QStringList visees = {ids[0], QStringLiteral(" %1 ").arg(ids[1]), ids[2], ids[3], ids[4], ids[0]};
    // Six entries name five customers; 2 and 4 are already inactive, hence 5 targeted and 5 - 2 =
    // 3 changed.
    const TxBilanActif b = TxActifEnMasse::Poser(caClients, visees, false, QStringLiteral("TIERS.CLIENTS"));
    EXPECT_EQ(b.Visees, 5);
    EXPECT_EQ(b.Changees, 3);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE STARTING WITH 'AM' AND ACTIF")), 0);
    // One lot entry, no row-by-row audit.
    EXPECT_EQ(NbAudit(), avant + 1);
    const QString detail = Connexion().ScalaireChaine(
        QStringLiteral("SELECT DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND TABLE_CIBLE = 'TIERS'"), {}, {});
    // The entry counts the 3 rows written but lists all 5 ids, trimmed and in order of first
    // mention.
    EXPECT_TRUE(detail.startsWith(QStringLiteral("3 lignes ecrites\nRendre inactif (TIERS.CLIENTS) : ")));
    EXPECT_TRUE(detail.endsWith(ids.join(u',')));

    // Nothing changes a second time: no journal entry either.
    const TxBilanActif encore = TxActifEnMasse::Poser(caClients, {ids[1]}, false, QStringLiteral("TIERS.CLIENTS"));
    EXPECT_EQ(encore.Visees, 1);
    EXPECT_EQ(encore.Changees, 0);
    EXPECT_EQ(NbAudit(), avant + 1);
}

TEST_F(ActifEnMasse, IdInvalideRefuseAvantToutChangement)
{
    const QStringList ids = Clients(3);
    const int lots = NbLots();
    // Zero, a negative, a trailing letter, nothing at all, a number above the 32-bit limit of
    // 2147483647, and a fraction.
    for (const QString& mauvais : {QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("12a"), QStringLiteral(""),
                                   QStringLiteral("3000000000"), QStringLiteral("1.5")}) {
        try {
            // The bad id sits between two good ones: if rows were written while the list is being
            // read, ids[0] would already be inactive when the exception comes.
            TxActifEnMasse::Poser(caClients, {ids[0], mauvais, ids[2]}, false, QStringLiteral("TIERS.CLIENTS"));
            ADD_FAILURE() << mauvais.toStdString();
        } catch (const EZov& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("« %1 » ne désigne aucune fiche : rien n'a été modifié.").arg(mauvais));
        }
    }
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE STARTING WITH 'AM' AND NOT ACTIF")), 0);
    EXPECT_EQ(NbLots(), lots);
    // An empty list is not an error, unlike a list holding an empty id.
    EXPECT_EQ(TxActifEnMasse::Poser(caClients, {}, false, QStringLiteral("X")).Visees, 0);
}

TEST_F(ActifEnMasse, ArticleSansValeurCompteCommeChange)
{
    int id = 0;
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('AM-NUL', 'Sans valeur') RETURNING ID_ARTICLE"), {}, 0);
        // Null is set explicitly, whatever the column's default. In SQL, ACTIF <> TRUE is neither
        // true nor false for a null, so a plain comparison would skip this row.
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET ACTIF = NULL WHERE ID_ARTICLE = ?"), {id});
    });
    const TxBilanActif b = TxActifEnMasse::Poser(caArticles, {QString::number(id)}, true, QStringLiteral("CATALOGUE.ARTICLES"));
    EXPECT_EQ(b.Changees, 1);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'AM-NUL' AND ACTIF")), 1);
}

TEST_F(ActifEnMasse, PlusieursLotsDansUneTransaction)
{
    // 1,203 ids: two full lots of 500 and one of 203, journal cut at 2,000.
    const QStringList ids = Clients(1203, {7});
    // Rank 7 was created inactive, hence 1203 - 1 = 1202.
    const TxBilanActif b = TxActifEnMasse::Poser(caClients, ids, false, QStringLiteral("TIERS.CLIENTS"));
    EXPECT_EQ(b.Visees, 1203);
    EXPECT_EQ(b.Changees, 1202);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE STARTING WITH 'AM' AND ACTIF")), 0);

    // A failure in a later lot leaves nothing of the earlier ones.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("CREATE EXCEPTION E_ESSAI_LOT 'refus'")); });
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("CREATE TRIGGER TR_ESSAI_LOT FOR TIERS BEFORE UPDATE AS BEGIN "
                                            "IF (NEW.CODE = 'AM1100' AND NEW.ACTIF) THEN EXCEPTION E_ESSAI_LOT; END"));
    });
    // AM1100 falls in the third lot (ranks 1001 to 1203), after two full ones. All customers are
    // inactive beforehand, so a single active one afterwards would mean that an earlier lot was
    // kept.
    EXPECT_ANY_THROW(TxActifEnMasse::Poser(caClients, ids, true, QStringLiteral("TIERS.CLIENTS")));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE STARTING WITH 'AM' AND ACTIF")), 0);
}

TEST_F(ActifEnMasse, VehiculesEtJournalCoupe)
{
    QStringList ids;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2100) DO BEGIN "
            "INSERT INTO VEHICULES (IMMATRICULATION) VALUES ('AM-' || :I); I = I + 1; END END"));
    });
    // The order decides which ids fall on either side of the cut checked at the end.
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_VEHICULE FROM VEHICULES WHERE IMMATRICULATION STARTING WITH 'AM-' ORDER BY ID_VEHICULE"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        ids << QString::number(q->Champ(0).Entier());
    q.reset();
    ASSERT_EQ(ids.size(), 2100);
    const TxBilanActif b = TxActifEnMasse::Poser(caVehicules, ids, false, QStringLiteral("VEHICULES.FICHIER"));
    EXPECT_EQ(b.Changees, 2100);
    const QString detail = Connexion().ScalaireChaine(
        QStringLiteral("SELECT DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND TABLE_CIBLE = 'VEHICULES'"), {}, {});
    // ids[1999] is the 2000th and last id listed, with the ellipsis right after it. The leading
    // comma keeps an id from matching the tail of a longer number.
    EXPECT_TRUE(detail.contains(u',' + ids[1999] + QStringLiteral("…")));
    EXPECT_FALSE(detail.contains(u',' + ids[2000]));
}

} // namespace
