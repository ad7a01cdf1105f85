/*
 * Checks that the parameter helpers bind a missing value as NULL and a real one in its stored
 * form, by passing both through a SELECT and reading them back.
 */
#include "data/documents/Ventes.h"

#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;

namespace {

class ParametresPiece : public zov::test::TestBaseEmbarquee {};

} // namespace

TEST_F(ParametresPiece, ValeursAbsentesLieesANull)
{
    // RDB$DATABASE holds one row, so the query returns just its parameters; the casts give each of
    // them a type.
    const QString sql = QStringLiteral(
        "SELECT CAST(:T AS VARCHAR(20)) AS T, CAST(:E AS INTEGER) AS E, CAST(:I AS BIGINT) AS I, "
        "CAST(:D AS DATE) AS D FROM RDB$DATABASE");
    {
        auto q = Connexion().Requete(sql);
        // Missing means blank text, 0, a negative id and an empty date, one for each helper.
        TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("T"), QStringLiteral("  "));
        TxPiecesVente::ParamEntierOuNull(*q, QStringLiteral("E"), 0);
        TxPiecesVente::ParamIdOuNull(*q, QStringLiteral("I"), -1);
        TxPiecesVente::ParamDateOuNull(*q, QStringLiteral("D"), DateHeure());
        ASSERT_TRUE(q->Ouvrir());
        for (const char* c : {"T", "E", "I", "D"})
            EXPECT_TRUE(q->Champ(QString::fromLatin1(c)).EstNull()) << c;
    }
    auto q = Connexion().Requete(sql);
    TxPiecesVente::ParamTexteOuNull(*q, QStringLiteral("T"), QStringLiteral(" Garage "));
    TxPiecesVente::ParamEntierOuNull(*q, QStringLiteral("E"), 7);
    TxPiecesVente::ParamIdOuNull(*q, QStringLiteral("I"), 1000000000001LL);
    // The time, 17:30, is dropped, as the outer spaces of the text are above.
    TxPiecesVente::ParamDateOuNull(*q, QStringLiteral("D"), DateHeure::Depuis(2025, 3, 14, 17, 30));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("T")).Texte(), QStringLiteral("Garage"));
    EXPECT_EQ(q->Champ(QStringLiteral("E")).Entier(), 7);
    EXPECT_EQ(q->Champ(QStringLiteral("I")).Entier64(), 1000000000001LL);
    EXPECT_EQ(q->Champ(QStringLiteral("D")).Date(), DateHeure::Depuis(2025, 3, 14));
}
