#include "report/sources/ControleExecute.h"

#include <gtest/gtest.h>

using namespace zov::report;

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

TEST(ControleExecute, Instructions)
{
    const struct {
        const char* Sql;
        bool Droit;
        const char* Verbe;
        const char* Cible;
        const char* Refus;
    } cas[] = {
        {"UPDATE X_T SET A = 1; -- fin", false, "UPDATE", "X_T", ""},
        {"UPDATE X_T SET A = 1; DELETE FROM X_T", false, "UPDATE", "X_T",
         "Execute refusé : une seule instruction par Execute (un « ; » est suivi d'autre chose)"},
        {"update tva set TAUX = 0", true, "UPDATE", "TVA", "Execute refusé : la table TVA est protégée (décision 207)"},
        {"UPDATE SOCIETES SET A = 1", true, "UPDATE", "SOCIETES",
         "Execute refusé : la table SOCIETES est protégée (décision 207)"},
        {"INSERT INTO RDB$RELATIONS VALUES (1)", true, "INSERT INTO", "RDB$RELATIONS",
         "Execute refusé : RDB$RELATIONS est une table système"},
        {"DELETE FROM TIERS", false, "DELETE FROM", "TIERS",
         "Execute refusé : DELETE FROM TIERS : une édition n'écrit que dans ses tables de travail X_ (écrire dans "
         "TIERS demande le droit de modifier les paramétrages d'édition)"},
        {"DELETE FROM TIERS", true, "DELETE FROM", "TIERS", ""},
        {"update clients set A = 1", true, "UPDATE", "CLIENTS", ""},
        {"UPDATE OR INSERT INTO X_T (A) VALUES (1)", false, "UPDATE OR INSERT INTO", "X_T", ""},
        {"MERGE INTO X_T USING Y ON 1 = 1", false, "MERGE INTO", "X_T", ""},
        {"INSERT INTO \"x_essai\" (A) VALUES ('a;--b')", false, "INSERT INTO", "X_ESSAI", ""},
        {"CREATE UNIQUE DESC INDEX X_I ON X_T (A)", false, "CREATE INDEX", "X_I", ""},
        {"CREATE INDEX X_I ON TIERS (A)", false, "CREATE INDEX", "X_I",
         "Execute refusé : Create Index sur TIERS : un index ne se crée que sur une table X_ (décision 207)"},
        {"CREATE INDEX I ON X_T (A)", false, "CREATE INDEX", "I",
         "Execute refusé : CREATE INDEX I : une édition ne crée, modifie ou supprime qu'un nom qui commence par X_ "
         "(décision 207)"},
        {"CREATE INDEX X_I", false, "CREATE INDEX", "X_I", "Execute refusé : Create Index X_I : la table (ON ...) manque"},
        {"CREATE INDEX X_I ON", false, "CREATE INDEX", "X_I",
         "Execute refusé : Create Index X_I : le nom de la table manque après ON"},
        {"CREATE TABLE X_T (A INTEGER)", false, "CREATE TABLE", "X_T", ""},
        {"DROP TABLE TIERS", true, "DROP TABLE", "TIERS",
         "Execute refusé : DROP TABLE TIERS : une édition ne crée, modifie ou supprime qu'un nom qui commence par X_ "
         "(décision 207)"},
        {"CREATE VIEW X_V AS SELECT 1 FROM RDB$DATABASE", false, "", "",
         "Execute refusé : « CREATE VIEW » : une édition ne crée qu'une table ou un index (décision 207)"},
        {"ALTER INDEX X_I ACTIVE", false, "", "",
         "Execute refusé : « ALTER INDEX » : une édition ne crée, modifie ou supprime qu'une table ou un index X_ "
         "(décision 207)"},
        {"RECREATE TABLE X_T (A INTEGER)", false, "", "",
         "Execute refusé : « RECREATE TABLE » : une édition ne crée, modifie ou supprime qu'une table ou un index X_ "
         "(décision 207)"},
        {"SELECT * FROM TIERS", false, "", "",
         "Execute refusé : « SELECT » n'est pas une instruction acceptée dans une édition : Insert, Update, Delete, "
         "Update or Insert, Merge sur une table ; Create / Alter / Drop Table ou Index sur un nom X_ (décision 207)"},
        {"  /* rien */ -- rien", false, "", "", "Execute refusé : l'instruction est vide"},
        {"UPDATE X_T SET A = 'x", false, "", "",
         "Execute refusé : une chaîne ou un nom entre guillemets n'est pas fermé"},
        {"DELETE FROM", false, "DELETE FROM", "", "Execute refusé : le nom de la table manque après DELETE FROM"},
        {"DELETE FROM 'x'", false, "DELETE FROM", "",
         "Execute refusé : « ' » n'est pas un nom de table après DELETE FROM"},
    };
    for (const auto& c : cas) {
        const TxAnalyseExecute r = AnalyserExecute(U(c.Sql), c.Droit);
        EXPECT_EQ(r.Refus, U(c.Refus)) << c.Sql;
        EXPECT_EQ(r.Verbe, U(c.Verbe)) << c.Sql;
        EXPECT_EQ(r.Cible, U(c.Cible)) << c.Sql;
    }
    const TxAnalyseExecute index = AnalyserExecute(U("CREATE UNIQUE DESC INDEX X_I ON X_T (A)"));
    EXPECT_EQ(index.TableIndex, U("X_T"));
    EXPECT_TRUE(index.EstDefinition);
    EXPECT_EQ(AnalyserExecute(U("INSERT INTO X_T (A) VALUES ('x')")).Noms,
              QStringList({U("INSERT"), U("INTO"), U("X_T"), U("A"), U("VALUES")}));
}

TEST(ControleExecute, Decoupage)
{
    QStringList jetons;
    bool plusieurs = true, nonFerme = true;
    DecouperInstruction(U("UPDATE \"a\"\"b\" SET X = 'it''s' ;"), jetons, plusieurs, nonFerme);
    EXPECT_EQ(jetons, QStringList({U("UPDATE"), U("\"a\"\"b\""), U("SET"), U("X"), U("="), U("'")}));
    EXPECT_FALSE(plusieurs);
    EXPECT_FALSE(nonFerme);
    EXPECT_EQ(NomNormalise(U("\"a\"\"b\"")), U("A\"B"));
    EXPECT_EQ(NomNormalise(U("12")), QString());
    EXPECT_EQ(NomNormalise(U("'")), QString());
}

} // namespace
