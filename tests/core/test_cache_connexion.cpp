#include "core/CacheConnexion.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

struct Valeur {
    int N = 0;
};

} // namespace

// A change of a table reaches every connection's copy of the caches that
// read it, and those only.
TEST(CacheConnexion, UneTableModifieePerdLesCopiesQuiLaLisent)
{
    TxCacheConnexion<Valeur> tva(QStringList{QStringLiteral("TVA")});
    TxCacheConnexion<Valeur> pays(QStringList{QStringLiteral("PAYS")});
    TxCacheConnexion<Valeur> sansTable;
    TxConnexion principale;
    TxConnexion tache;
    for (TxCacheConnexion<Valeur>* c : {&tva, &pays, &sansTable}) {
        c->De(principale)->N = 1;
        c->De(tache)->N = 2;
    }

    // As the database events name it, or not quite.
    TxCacheConnexionBase::TableModifiee(QStringLiteral(" tva "));
    EXPECT_EQ(tva.Derniere(principale), nullptr);
    EXPECT_EQ(tva.Derniere(tache), nullptr);
    EXPECT_EQ(tva.De(principale)->N, 0); // read afresh
    EXPECT_EQ(pays.Derniere(principale)->N, 1);
    EXPECT_EQ(pays.Derniere(tache)->N, 2);
    EXPECT_EQ(sansTable.Derniere(tache)->N, 2);

    TxCacheConnexionBase::TableModifiee(QString());
    TxCacheConnexionBase::TableModifiee(QStringLiteral("TVA_COMPTES"));
    EXPECT_EQ(pays.Derniere(principale)->N, 1);
    EXPECT_NE(tva.Derniere(principale), nullptr);
}
