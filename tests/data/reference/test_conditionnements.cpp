/*
 * Tests saving, reading back, counting uses of and deleting packaging records on a test database.
 * Most checks go through the class's own calls, while Colonne reads a column by plain SQL, so that
 * a NULL can be told from the empty string a loaded record shows. Each test creates the records it
 * needs, and later steps build on the rows left by earlier ones.
 */
#include "core/Connexion.h"
#include "data/reference/Conditionnements.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class Conditionnements : public TestBaseEmbarquee {
protected:
    static QVariant Colonne(const QString& col, const QString& code)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the code is
        // bound.
        auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM CONDITIONNEMENTS WHERE CODE = ?").arg(col));
        q->Lier(0, code);
        // A missing row gives a valid string, not an invalid QVariant. The NULL check on
        // UNITE_MESURE therefore cannot pass just because the row was not found.
        return q->Ouvrir() ? q->Champ(0).Valeur() : QVariant(QStringLiteral("<aucune ligne>"));
    }
};

TEST_F(Conditionnements, LireUnCodeAbsent)
{
    const TxConditionnement c = TxConditionnements::Lire(QStringLiteral("CARTON10"));
    EXPECT_FALSE(c.Existant);
    EXPECT_EQ(c.Code, QString());
    EXPECT_EQ(c.Quantite, 1);
    EXPECT_TRUE(c.Actif);
    EXPECT_FALSE(TxConditionnements::Existe(QStringLiteral("CARTON10")));
}

TEST_F(Conditionnements, EnregistrerRelireSupprimer)
{
    TxConditionnement c = TxConditionnements::Nouveau();
    c.Code = QStringLiteral("  sac25 ");
    c.Libelle = QStringLiteral(" Sac de 25 kg ");
    c.UniteMesure = QStringLiteral("   ");
    c.Quantite = 25;
    c.Tare = 0.125;
    EXPECT_EQ(TxConditionnements::Enregistrer(c), QStringLiteral("sac25"));
    EXPECT_EQ(c.Code, QStringLiteral("sac25"));
    EXPECT_TRUE(c.Existant);
    EXPECT_FALSE(Colonne(QStringLiteral("UNITE_MESURE"), QStringLiteral("sac25")).isValid()); // NULL, not blanks

    TxConditionnement lu = TxConditionnements::Lire(QStringLiteral(" sac25 "));
    EXPECT_TRUE(lu.Existant);
    EXPECT_EQ(lu.Libelle, QStringLiteral("Sac de 25 kg"));
    EXPECT_EQ(lu.UniteMesure, QString());
    EXPECT_EQ(lu.Quantite, 25);
    EXPECT_EQ(lu.Tare, 0.125);

    lu.UniteMesure = QStringLiteral(" KG ");
    lu.Actif = false;
    TxConditionnements::Enregistrer(lu);
    EXPECT_EQ(TxConditionnements::Lire(QStringLiteral("sac25")).UniteMesure, QStringLiteral("KG"));
    EXPECT_FALSE(TxConditionnements::Lire(QStringLiteral("sac25")).Actif);

    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_CONDITIONNEMENTS (CODE) VALUES ('sac25')"));
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_CONDITIONNEMENTS (CODE) VALUES ('sac25')"));
    });
    EXPECT_EQ(TxConditionnements::NbUtilisations(QStringLiteral(" sac25 ")), 2);

    // Deleted and committed even without a transaction of the caller's.
    TxConditionnements::Supprimer(QStringLiteral(" sac25 "));
    // Closing and reopening the connection loses any uncommitted work, so the delete must have
    // been committed for the code to stay absent.
    Connexion().Fermer();
    Connexion().Ouvrir(FBase->Params());
    EXPECT_FALSE(TxConditionnements::Existe(QStringLiteral("sac25")));
    TxConditionnements::Supprimer(QStringLiteral("sac25")); // a code no row has: no error

    // Saving over a row deleted by another workstation.
    TxConditionnement perime = lu;
    // The copy still has Existant true from a read made before the delete. The label is kept to
    // check that the failed save leaves the record as it was.
    const QString avant = perime.Libelle;
    EXPECT_THROW(
        {
            try {
                TxConditionnements::Enregistrer(perime);
            } catch (const EZov& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Le conditionnement n'a pas pu être enregistré."));
                // Thrown again so that EXPECT_THROW still sees the exception after its message is
                // checked.
                throw;
            }
        },
        EZov);
    EXPECT_EQ(perime.Code, QStringLiteral("sac25"));
    EXPECT_EQ(perime.Libelle, avant);
}

TEST_F(Conditionnements, CodeEnDoubleRefuse)
{
    TxConditionnement a = TxConditionnements::Nouveau();
    a.Code = QStringLiteral("PAL");
    TxConditionnements::Enregistrer(a);
    TxConditionnement b = TxConditionnements::Nouveau();
    b.Code = QStringLiteral(" PAL ");
    // " PAL " is trimmed to "PAL", which the first record already holds. The refused save must
    // leave Existant false, or a second try would pass for an update.
    EXPECT_ANY_THROW(TxConditionnements::Enregistrer(b));
    EXPECT_FALSE(b.Existant);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CONDITIONNEMENTS"), {}, -1), 1);
}

} // namespace
