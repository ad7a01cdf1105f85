// The names of the database's tables, views and columns, read from the
// system tables and kept per connection.
#include "screens/29-settings/data/Catalogue.h"
#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// The cases check TxCatalogue against a live embedded database, on a first reading, after the
// schema has changed and after another database has been opened. The catalogue is reached through
// static calls, so what it holds outlives a test, and the fixture empties it around the base
// class's own set-up and tear-down. Ecrire changes the schema behind the catalogue's back, and the
// tests then ask for the same names before and after Vider, to tell a kept answer from a fresh
// one.
class Catalogue : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TxCatalogue::Vider();
        TestBaseEmbarquee::SetUp();
    }
    void TearDown() override
    {
        TestBaseEmbarquee::TearDown();
        TxCatalogue::Vider();
    }
    static void Ecrire(const QString& sql)
    {
        // Each statement gets a transaction of its own: Firebird makes a new table usable only
        // once its creation is committed.
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    static const TxObjetBase* Trouver(const QVector<TxObjetBase>& objets, const QString& nom)
    {
        // The result points into the caller's vector, so it holds only while that vector lives
        // unchanged.
        for (const TxObjetBase& o : objets)
            if (o.Nom == nom)
                return &o;
        return nullptr;
    }
};

TEST_F(Catalogue, ObjetsDonneLesTablesEtVuesDuDossierParNomSansLesTablesSysteme)
{
    const QVector<TxObjetBase> o = TxCatalogue::Objets();
    ASSERT_GT(o.size(), 20);
    // The strict comparison catches a duplicate name as well as a wrong order.
    for (int i = 1; i < o.size(); ++i)
        EXPECT_LT(o[i - 1].Nom, o[i].Nom);
    for (const TxObjetBase& x : o) {
        EXPECT_FALSE(x.Nom.startsWith(QStringLiteral("RDB$")) || x.Nom.startsWith(QStringLiteral("MON$"))) << qPrintable(x.Nom);
        EXPECT_EQ(x.Nom, x.Nom.trimmed());
    }
    const TxObjetBase* vue = Trouver(o, QStringLiteral("V_COMPTEURS"));
    ASSERT_NE(vue, nullptr);
    EXPECT_TRUE(vue->EstVue);
    const TxObjetBase* table = Trouver(o, QStringLiteral("COMPTEURS"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->EstVue);

    EXPECT_TRUE(TxCatalogue::Existe(QStringLiteral("v_compteurs")));
    EXPECT_FALSE(TxCatalogue::Existe(QStringLiteral("RDB$RELATIONS")));
    EXPECT_FALSE(TxCatalogue::Existe(QString()));
}

TEST_F(Catalogue, ColonnesDansLOrdreDeclareGardeesJusquAVider)
{
    // The name is given in lower case with blanks around it, yet must find V_COMPTEURS.
    const QStringList c = TxCatalogue::Colonnes(QStringLiteral(" v_compteurs "));
    ASSERT_EQ(c.size(), 12);
    EXPECT_EQ(c.first(), QStringLiteral("CODE"));
    EXPECT_EQ(c[1], QStringLiteral("LIBELLE"));
    EXPECT_TRUE(TxCatalogue::Colonnes(QStringLiteral("  ")).isEmpty());
    // Besides its own check, this puts an empty answer in the catalogue for a table that is
    // created further down.
    EXPECT_TRUE(TxCatalogue::Colonnes(QStringLiteral("PAS_DE_TELLE_TABLE")).isEmpty());

    // This reads the object list before the table exists, which is why Existe still answers no
    // after the creation.
    ASSERT_FALSE(TxCatalogue::Existe(QStringLiteral("X_ESSAI_CATALOGUE")));
    Ecrire(QStringLiteral("CREATE TABLE X_ESSAI_CATALOGUE (A INTEGER)"));
    Ecrire(QStringLiteral("CREATE TABLE PAS_DE_TELLE_TABLE (B INTEGER)"));
    // These columns had not been asked for yet, so they are read now and the new table is found,
    // although the object list is older.
    EXPECT_EQ(TxCatalogue::Colonnes(QStringLiteral("x_essai_catalogue")), QStringList{QStringLiteral("A")});
    Ecrire(QStringLiteral("ALTER TABLE X_ESSAI_CATALOGUE ADD B2 VARCHAR(10)"));
    // What was read stays until Vider, the empty answer too.
    EXPECT_EQ(TxCatalogue::Colonnes(QStringLiteral("X_ESSAI_CATALOGUE")).size(), 1);
    EXPECT_TRUE(TxCatalogue::Colonnes(QStringLiteral("PAS_DE_TELLE_TABLE")).isEmpty());
    EXPECT_FALSE(TxCatalogue::Existe(QStringLiteral("X_ESSAI_CATALOGUE"))) << "objects read before the creation";

    TxCatalogue::Vider();
    EXPECT_EQ(TxCatalogue::Colonnes(QStringLiteral("X_ESSAI_CATALOGUE")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B2")}));
    EXPECT_EQ(TxCatalogue::Colonnes(QStringLiteral("PAS_DE_TELLE_TABLE")), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(TxCatalogue::Existe(QStringLiteral("x_essai_catalogue")));
}

TEST_F(Catalogue, UnAutreDossierOuvertDonneSesPropresNoms)
{
    Ecrire(QStringLiteral("CREATE TABLE X_DOSSIER_A (COL_A INTEGER)"));
    ASSERT_TRUE(TxCatalogue::Existe(QStringLiteral("X_DOSSIER_A")));
    ASSERT_EQ(TxCatalogue::Colonnes(QStringLiteral("X_DOSSIER_A")), QStringList{QStringLiteral("COL_A")});

    // Vider is not called between the two databases: the change of connection alone must make the
    // old names disappear.
    FermerBase();
    OuvrirBase(ModeBase::Embarque);
    Ecrire(QStringLiteral("CREATE TABLE X_DOSSIER_B (COL_B INTEGER)"));
    EXPECT_FALSE(TxCatalogue::Existe(QStringLiteral("X_DOSSIER_A")));
    EXPECT_TRUE(TxCatalogue::Existe(QStringLiteral("X_DOSSIER_B")));
    EXPECT_TRUE(TxCatalogue::Colonnes(QStringLiteral("X_DOSSIER_A")).isEmpty());
    EXPECT_EQ(TxCatalogue::Colonnes(QStringLiteral("X_DOSSIER_B")), QStringList{QStringLiteral("COL_B")});
}

} // namespace
