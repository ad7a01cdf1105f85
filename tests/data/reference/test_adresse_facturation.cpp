// A third party's principal billing address, as the lists read its name:
// the first by id among that party's own billing addresses, found through
// the party's index and sorted there, never by walking the index of every
// address of the dossier in its order.
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Tiers.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

using namespace zov;
using namespace zov::test;

namespace {

class AdresseFacturation : public TestBase {};

TEST_P(AdresseFacturation, LaPremiereDeSesAdressesDeFacturationParSonIdentifiant)
{
    TxFicheTiers f = TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI"));
    f.Adresses[0].Nom = QStringLiteral("Atelier Dupont");
    f.Adresses[0].FacturationPrincipale = false;
    TxAdresseTiers seconde = f.Adresses[0];
    seconde.Nom = QStringLiteral("Jeanne Dupont");
    seconde.Ordre = 2;
    seconde.FacturationPrincipale = true;
    f.Adresses << seconde;
    int32_t id = 0;
    Connexion().DansTransaction([&] { id = TxTiers::Enregistrer(f, TxTiers::TypeClient); });
    ASSERT_GT(id, 0);
    const QString sql = QStringLiteral("SELECT ") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS"))
                        + QStringLiteral(", ") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS"), QStringLiteral("NULLIF(TRIM(A.VILLE), '')"))
                        + QStringLiteral(" FROM TIERS T WHERE T.ID_TIERS = ?");
    EXPECT_EQ(Connexion().ScalaireChaine(sql, {id}, {}), u"Jeanne Dupont");
    // Through the party's own addresses, sorted: no walk of the key's index.
    std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
    QString plan;
    {
        TxRequete q(Connexion(), *t, sql);
        plan = q.Instruction().Plan().simplified();
    }
    t->Annuler();
    EXPECT_TRUE(plan.contains(QStringLiteral("SORT (A INDEX (FK_TIERS_ADRESSES_TIERS))"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("ORDER PK_TIERS_ADRESSES"))) << plan.toStdString();
}

ZOV_INSTANCIER_MODES(AdresseFacturation);

} // namespace
