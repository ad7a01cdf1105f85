// Index statistics: a copy of the model has them all at 0, as its tables are
// empty; they are recomputed once the dossier holds data, and again only
// when it has grown by a large share.
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class StatistiquesIndex : public TestBaseEmbarquee {
protected:
    static double Selectivite(const char* index)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                                        {QString::fromLatin1(index)}, -1);
    }
    // About a megabyte of rows for each call.
    static void Remplir(int depart, int lignes = 1000)
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK (D INTEGER = ?, N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                                                "WHILE (I < N) DO BEGIN INSERT INTO PARAMETRES (CLE, VALEUR) VALUES "
                                                "('ESSAI.' || (:D + :I), LPAD('', 1000, 'x')); I = I + 1; END END"),
                                 {depart, lignes});
        });
    }
};

TEST_F(StatistiquesIndex, RecalculeesQuandLeDossierAGrandi)
{
    Remplir(0, 200);
    EXPECT_EQ(Selectivite("PK_PARAMETRES"), 0.0);
    // Never recomputed here: they are old, whatever the size.
    EXPECT_TRUE(StatistiquesIndexAnciennes(Connexion()));
    EXPECT_TRUE(RafraichirStatistiquesIndex(Connexion()));
    const double apres = Selectivite("PK_PARAMETRES");
    EXPECT_GT(apres, 0.0);
    EXPECT_LT(apres, 1.0 / 200);
    EXPECT_FALSE(StatistiquesIndexAnciennes(Connexion()));
    EXPECT_FALSE(RafraichirStatistiquesIndex(Connexion()));
    // Upkeep: the note of the size writes no line of the journal.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'PARAMETRES' AND LIBELLE_CIBLE = ?"),
                                         {QString::fromLatin1(CleStatistiquesIndex)}, -1),
              0);

    // A little more data changes nothing; a quarter more pages does.
    Remplir(1000, 100);
    EXPECT_FALSE(StatistiquesIndexAnciennes(Connexion()));
    const qint64 pages = Connexion().ScalaireInt64(QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE"), {}, 0);
    for (int depart = 10000; Connexion().ScalaireInt64(QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE"), {}, 0) < pages * 13 / 10;
         depart += 1000)
        Remplir(depart);
    EXPECT_TRUE(StatistiquesIndexAnciennes(Connexion()));
    EXPECT_TRUE(RafraichirStatistiquesIndex(Connexion()));
    EXPECT_LT(Selectivite("PK_PARAMETRES"), apres);
    EXPECT_FALSE(StatistiquesIndexAnciennes(Connexion()));
}

} // namespace
