/*
 * Checks the workshop store through its public calls and reads the effect back from the embedded
 * test database. One test follows a workshop through saving, refusals, a stale copy and listing;
 * the other ties it to an article to see deletion blocked, then allowed. Rows of other tables are
 * written with plain SQL through Ecrire. Refus gives the text of the refusal, so the exact
 * messages are part of what is checked.
 */
#include "data/vehicles/Ateliers.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Ateliers : public TestVehicules {};

TEST_F(Ateliers, EnregistrementEtRefus)
{
    TxAtelier a = TxAteliers::Nouveau();
    EXPECT_TRUE(a.Actif);
    a.Code = QStringLiteral(" meca ");
    a.Libelle = QStringLiteral(" Mécanique ");
    const int32_t id = TxAteliers::Enregistrer(a);
    EXPECT_EQ(a.Code, QStringLiteral("MECA"));
    EXPECT_EQ(a.Libelle, QStringLiteral("Mécanique"));
    // The code is normalised before the duplicate check: "meca" becomes "MECA" and meets the row
    // saved above.
    TxAtelier doublon;
    doublon.Code = QStringLiteral("meca");
    doublon.Libelle = QStringLiteral("x");
    EXPECT_EQ(Refus([&] { TxAteliers::Enregistrer(doublon); }), QStringLiteral("Ce code d'atelier existe déjà."));
    TxAtelier vide;
    EXPECT_EQ(Refus([&] { TxAteliers::Enregistrer(vide); }), QStringLiteral("Le code de l'atelier est obligatoire."));
    vide.Code = QStringLiteral("X");
    EXPECT_EQ(Refus([&] { TxAteliers::Enregistrer(vide); }), QStringLiteral("Le libellé de l'atelier est obligatoire."));

    // Copied before the next save, so it still carries the state of the first one. Saving a moves
    // the row on, and the copy must then be refused instead of undoing the change.
    TxAtelier perime = a;
    a.Actif = false;
    TxAteliers::Enregistrer(a);
    EXPECT_EQ(Refus([&] { TxAteliers::Enregistrer(perime); }),
              QStringLiteral("Cet atelier a été modifié par un autre poste depuis son ouverture. "
                             "Rechargez-le avant d'enregistrer."));
    EXPECT_TRUE(TxAteliers::Lire(id).Actif == false);

    // Starts at true so that the blank code has to reset it; otherwise the check below would prove
    // nothing.
    bool cree = true;
    EXPECT_EQ(TxAteliers::IdParCodeOuCree(QStringLiteral("  "), cree), 0);
    EXPECT_FALSE(cree);
    const int32_t carrosserie = TxAteliers::IdParCodeOuCree(QStringLiteral("CARR"), cree);
    EXPECT_TRUE(cree);
    EXPECT_EQ(TxAteliers::Lire(carrosserie).Libelle, QStringLiteral("CARR"));
    EXPECT_EQ(TxAteliers::IdParCodeOuCree(QStringLiteral("CARR"), cree), carrosserie);
    EXPECT_FALSE(cree);
    // MECA is inactive by now and CARR was created active: one active row, two in total, with CARR
    // listed first although it was created last.
    EXPECT_EQ(TxAteliers::Lister(true).size(), 1);
    EXPECT_EQ(TxAteliers::Lister(false).size(), 2);
    EXPECT_EQ(TxAteliers::Lister(false)[0].Code, QStringLiteral("CARR"));
    EXPECT_EQ(Refus([&] { TxAteliers::Lire(9999); }), QStringLiteral("Cet atelier n'existe plus."));
}

TEST_F(Ateliers, PorteParDesArticles)
{
    TxAtelier a = TxAteliers::Nouveau();
    a.Code = QStringLiteral("MECA");
    a.Libelle = QStringLiteral("Mécanique");
    const int32_t id = TxAteliers::Enregistrer(a);
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (ID_ARTICLE) VALUES (42)"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER) VALUES (42, ?)"), {id});
    EXPECT_EQ(TxAteliers::NbUtilisations(id), 1);
    EXPECT_EQ(Refus([&] { TxAteliers::Supprimer(id); }),
              QStringLiteral("Des fiches portent cet atelier : il ne se supprime pas. "
                             "Décochez « Atelier actif » pour cesser de le proposer."));
    const auto carte = TxAteliers::ParArticle();
    ASSERT_TRUE(carte.contains(42));
    EXPECT_EQ(carte.value(42).Code, QStringLiteral("MECA"));
    // With the link emptied no record uses the workshop any more, so the same deletion now passes.
    Ecrire(QStringLiteral("UPDATE ARTICLES_RIVURA SET ID_ATELIER = NULL"));
    TxAteliers::Supprimer(id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ATELIERS")), 0);
}

} // namespace
