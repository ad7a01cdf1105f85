/*
 * Inserts customers into a test database and checks that LireParIds calls back once per existing
 * row, however the ids fall into slices of IdsParLecture.
 */
#include "core/Connexion.h"
#include "core/LectureParIds.h"
#include "tests/support/BaseDeTest.h"

#include <QMap>

using namespace zov;

namespace {

class LectureParIds : public zov::test::TestBaseEmbarquee {
protected:
    QVector<int32_t> ClientsLus(int n)
    {
        QVector<int32_t> ids;
        Connexion().DansTransaction([&] {
            for (int i = 1; i <= n; ++i)
                ids << Connexion().ScalaireEntier(
                    QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"),
                    {QStringLiteral("LPI%1").arg(i)}, 0);
        });
        return ids;
    }
};

TEST_F(LectureParIds, ChaqueLigneDesIdsDonnesUneFoisQuelleQueSoitLaTranche)
{
    // One more than three full slices, so that the largest case ends with a slice of a single id.
    const QVector<int32_t> clients = ClientsLus(3 * IdsParLecture + 1);
    // On each side of a slice's end, with repeats, ids of 0 or less and an
    // id no row has.
    for (const int n : {1, IdsParLecture - 1, IdsParLecture, IdsParLecture + 1, 2 * IdsParLecture, 3 * IdsParLecture + 1}) {
        QVector<int32_t> ids = clients.mid(0, n);
        // The repeats are added at the end, so with several slices the first id comes up again in
        // a later one. An IN list removes duplicates only within its own query, so counting each
        // row once has to hold across slices too.
        ids << clients[0] << 0 << -7 << 999999999 << clients[n - 1];
        QMap<int32_t, int> lus;
        LireParIds(QStringLiteral("SELECT ID_TIERS, CODE FROM TIERS WHERE ID_TIERS IN (%1)"), ids,
                   [&](TxRequete& q) { ++lus[q.Champ(0).Entier()]; });
        // The size shows that no unexpected row was read, and the loop that each expected one was
        // read exactly once.
        ASSERT_EQ(lus.size(), n) << n << " ids";
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(lus.value(clients[k]), 1) << "id " << clients[k] << " sur " << n;
    }
    int appels = 0;
    // With no id above 0 there is nothing to read, and the callback must not run.
    LireParIds(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE ID_TIERS IN (%1)"), {0, -1}, [&](TxRequete&) { ++appels; });
    EXPECT_EQ(appels, 0);
}

} // namespace
