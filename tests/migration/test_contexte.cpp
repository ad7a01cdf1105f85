#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Contexte.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

class ContexteReprise : public TestBaseEmbarquee {
protected:
    TxRapport Rapport;
    TxSource Source{Rapport};
    TxContexte Contexte{Rapport, Source, DateHeure::Depuis(2025, 3, 15)};

    static int64_t Nombre(const QString& sql, const QVariantList& params = {}) { return xScalaireEntier(sql, params); }
};

TEST_F(ContexteReprise, DatesParDefaut)
{
    EXPECT_EQ(Contexte.DateReprise, DateHeure::Depuis(2025, 3, 15));
    EXPECT_EQ(Contexte.EpurerJusquau, DateHeure::Depuis(2023, 12, 31));
}

TEST_F(ContexteReprise, TenterNeGardeRienDUneFicheRefusee)
{
    Connexion().DansTransaction([&] {
        const bool ok = Contexte.Tenter(QStringLiteral("Client C001"), [] {
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C001', 'CLIENT')"));
            Connexion().Executer(QStringLiteral("INSERT INTO TABLE_ABSENTE (X) VALUES (1)"));
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(Nombre(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 0);
        EXPECT_EQ(Contexte.Refus(), 1);
        EXPECT_EQ(Rapport.NbAvertissements(), 1);
        ASSERT_EQ(Rapport.Journal().size(), 1);
        const QString ligne = Rapport.Journal().first();
        EXPECT_TRUE(ligne.startsWith(QStringLiteral("  A REGARDER  Client C001 : refusé par Zov Rorade (Objet absent de la base. Le script "
                                                     "de mise à jour du schéma n'a peut-être pas été appliqué.) [")))
            << ligne.toStdString();
        EXPECT_TRUE(ligne.endsWith(u']'));
        EXPECT_TRUE(ligne.contains(QStringLiteral("Table unknown TABLE_ABSENTE"))) << ligne.toStdString();
        EXPECT_FALSE(ligne.contains(u'\r') || ligne.contains(u'\n'));

        // The run's own exceptions are refusals like the others; the next
        // record goes through, and what it wrote stays.
        EXPECT_FALSE(Contexte.Tenter(QStringLiteral("Client C002"), [] { throw EMigration(QStringLiteral("code vide")); }));
        EXPECT_EQ(Rapport.Journal().last(), QStringLiteral("  A REGARDER  Client C002 : refusé par Zov Rorade (code vide) [code vide]"));
        EXPECT_TRUE(Contexte.Tenter(QStringLiteral("Client C003"), [] {
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C003', 'CLIENT')"));
        }));
        EXPECT_EQ(Contexte.Refus(), 2);
        // Anything outside the program's family is not a refusal.
        EXPECT_THROW(Contexte.Tenter(QStringLiteral("Client C004"), [] { throw std::runtime_error("hors famille"); }), std::runtime_error);
        EXPECT_EQ(Contexte.Refus(), 2);
    });
    EXPECT_EQ(Nombre(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'C003'")), 1);
}

TEST_F(ContexteReprise, CodesTvaDesAnciensTaux)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('07', 'Sept', 7, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normale', 20, TRUE) MATCHING (CODE)"));
        Contexte.TvaParTaux.insert(QStringLiteral("20.0000"), QStringLiteral("N20"));
        const int64_t avant = Nombre(QStringLiteral("SELECT COUNT(*) FROM TVA"));

        EXPECT_EQ(Contexte.CodeTva(19.6), QStringLiteral("196"));
        EXPECT_EQ(Contexte.CodeTva(19.6), QStringLiteral("196"));
        EXPECT_EQ(Nombre(QStringLiteral("SELECT COUNT(*) FROM TVA")), avant + 1);
        EXPECT_EQ(xScalaireTexte(QStringLiteral("SELECT LIBELLE || '|' || IIF(ACTIF, 'actif', 'inactif') || '|' || CATEGORIE_NORME "
                                                "FROM TVA WHERE CODE = '196'")),
                  QStringLiteral("Taux de 19,6 % (ancien taux)|inactif|S"));
        EXPECT_DOUBLE_EQ(Contexte.Taux(QStringLiteral("196")), 19.6);
        EXPECT_TRUE(Rapport.Journal().contains(QStringLiteral("  TVA : code 196 créé pour le taux de 19,6 % (documents d'avant), inactif")));

        EXPECT_EQ(Contexte.CodeTva(7), QStringLiteral("T07"));
        EXPECT_EQ(Contexte.CodeTva(5.5), QStringLiteral("55"));
        for (double exonere : {0.0, 0.00001})
            EXPECT_EQ(Contexte.CodeTva(exonere), QStringLiteral("EXO"));
        EXPECT_EQ(Nombre(QStringLiteral("SELECT COUNT(*) FROM TVA")), avant + 3);
        EXPECT_EQ(Contexte.Nb.Valeur(QStringLiteral("TVA creees")), 3);

        // Records in use take today's rates; documents keep theirs.
        EXPECT_EQ(Contexte.CodeTvaFiche(19.6), QStringLiteral("N20"));
        EXPECT_EQ(Contexte.CodeTvaFiche(19.5), QStringLiteral("195"));
        EXPECT_DOUBLE_EQ(Contexte.Taux(QStringLiteral("EXO")), 0);
    });
}

} // namespace
