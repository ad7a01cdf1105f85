// Index statistics: a copy of the model has them all at 0, as its tables are
// empty; they are recomputed once the dossier holds data, and again only
// when it has grown by a large share.
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "tests/support/Attente.h"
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
    // About a megabyte of rows for each call (a kilobyte a row, or `taille`).
    static void Remplir(int depart, int lignes = 1000, int taille = 1000)
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK (D INTEGER = ?, N INTEGER = ?, L INTEGER = ?) AS DECLARE I INTEGER = 0; "
                                                "BEGIN WHILE (I < N) DO BEGIN INSERT INTO PARAMETRES (CLE, VALEUR) VALUES "
                                                "('ESSAI.' || (:D + :I), LPAD('', :L, 'x')); I = I + 1; END END"),
                                 {depart, lignes, taille});
        });
    }
    void TearDown() override
    {
        Attendre([] { return TxTacheFond::EnCours() == 0 && !StatistiquesIndexEnFond(); }, 60000);
        TestBaseEmbarquee::TearDown();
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

// In the background, one recompute at a time: asked again while one runs
// (its end not yet handed back), the second is not lost, it follows the
// first and counts what was written in between.
TEST_F(StatistiquesIndex, EnFondUneALaFoisEtLaDemandeSuivanteSuit)
{
    Remplir(0, 200, 10);
    RecalculerStatistiquesIndex(Connexion());
    const int avant = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES"), {}, 0);
    // Current: this one finds nothing to do, whatever the rows below.
    RecalculerStatistiquesIndexEnFond(TxQuandStatistiques::SiAnciennes);
    EXPECT_TRUE(StatistiquesIndexEnFond());
    // A few small rows: not the growth that makes them old, but twice the
    // rows of the primary key.
    Remplir(1000, avant + 100, 10);
    ASSERT_FALSE(StatistiquesIndexAnciennes(Connexion()));
    RecalculerStatistiquesIndexEnFond(TxQuandStatistiques::Toujours);
    EXPECT_TRUE(StatistiquesIndexEnFond());
    EXPECT_LE(TxTacheFond::EnCours(), 1);
    ASSERT_TRUE(Attendre([] { return !StatistiquesIndexEnFond() && TxTacheFond::EnCours() == 0; }, 60000));
    const int lignes = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES"), {}, 0);
    EXPECT_NEAR(Selectivite("PK_PARAMETRES") * lignes, 1.0, 0.01);
}

} // namespace
