/*
 * Checks the lists that live in memory: moving the cursor, sorting, searching by key, and the
 * one-row root. A list doesn't hold rows itself; it receives a shared table, the row numbers it
 * may show and the columns of its index. Lignes builds the table, Tout selects its rows and Noms
 * walks a list to turn its order into a short string. Searches follow the index columns, so the
 * tests sort with Trier before they call Lit or LitSupEgal.
 */
#include "report/language/Fonctions.h"
#include "report/sources/ListeMemoire.h"
#include "tests/report/language/Valeurs.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::RefusSource;

namespace {


// NUMERO, ORDRE, NOM; rows 0..4 with equal keys on purpose.
PxTableMemoire Lignes()
{
    // Rows 0 and 3 share the key (12, 2), so b and d reveal whether a sort is stable and which
    // duplicate a search returns.
    auto t = std::make_shared<TxTableMemoire>(U("LIGNES"), QStringList{U("NUMERO"), U("ORDRE"), U("NOM")});
    t->Ajouter({N(12), N(2), T("b")});
    t->Ajouter({N(12), N(1), T("a")});
    t->Ajouter({N(13), N(1), T("c")});
    t->Ajouter({N(12), N(2), T("d")});
    t->Ajouter({N(11), N(3), T("e")});
    return t;
}

// Gives the row numbers 0 to size - 1 in table order, the starting order for each sort.
QVector<int32_t> Tout(const PxTableMemoire& t)
{
    QVector<int32_t> r;
    for (int32_t i = 0; i < t->Lignes().size(); ++i)
        r << i;
    return r;
}

// Moves the cursor of the list it receives and leaves it past the end. It asks for "nom" while the
// column is NOM, so it also relies on names being matched without regard to case.
QString Noms(IxListe& l)
{
    QString r;
    for (l.Premier(); !l.Fin(); l.Suivant())
        r += l.Valeur(U("nom")).Texte;
    return r;
}

TEST(ListeMemoire, Positions)
{
    const auto t = Lignes();
    TxListeMemoire l(t, {0, 1, 2}, {});
    // A new list already stands on its first row.
    EXPECT_EQ(l.Signet(), 0);
    l.Dernier();
    l.Suivant();
    // Off the rows, Fin and Debut are both true and the bookmark is -1, so neither flag alone
    // tells which end was passed.
    EXPECT_TRUE(l.Fin());
    EXPECT_TRUE(l.Debut());
    EXPECT_EQ(l.Signet(), -1);
    // A second Suivant past the end doesn't count: a single Precedent still comes back to the last
    // row, 2. The same holds before the first row.
    l.Suivant();
    l.Precedent();
    EXPECT_EQ(l.Signet(), 2);
    l.Premier();
    l.Precedent();
    l.Precedent();
    EXPECT_TRUE(l.Debut());
    l.Suivant();
    EXPECT_EQ(l.Signet(), 0);
    // A bookmark outside the rows puts the list off the rows instead of failing; that includes -1,
    // the value Signet returns there.
    l.AllerAuSignet(5);
    EXPECT_TRUE(l.Fin());
    l.AllerAuSignet(-1);
    EXPECT_TRUE(l.Fin());
    l.AllerAuSignet(1);
    EXPECT_EQ(l.Valeur(U("NOM")).Texte, U("a"));

    // With no rows, a known column still reads as a text, but an unknown one is refused. Index
    // columns are checked as early as construction.
    TxListeMemoire vide(t, {}, {});
    EXPECT_TRUE(vide.Fin());
    EXPECT_EQ(vide.Signet(), -1);
    EXPECT_EQ(vide.Valeur(U("NOM")).Sorte, svTexte);
    EXPECT_EQ(RefusSource([&] { vide.Valeur(U("X")); }), U("Champ X inconnu dans LIGNES"));
    EXPECT_EQ(RefusSource([&] { TxListeMemoire(t, {}, {U("X")}); }), U("Champ X inconnu dans LIGNES"));
}

TEST(ListeMemoire, TriStable)
{
    const auto t = Lignes();
    TxListeMemoire montant(t, Tout(t), {U("NUMERO"), U("ORDRE")});
    // Traced by key: e (11,3), a (12,1), b and d (12,2), c (13,1).
    montant.Trier();
    EXPECT_EQ(Noms(montant), U("eabdc"));
    TxListeMemoire descendant(t, Tout(t), {U("NUMERO"), U("ORDRE")});
    descendant.Trier({true, true});
    // Equal keys (b and d) keep the order of the table, also downwards.
    EXPECT_EQ(Noms(descendant), U("cbdae"));
    TxListeMemoire numero(t, Tout(t), {U("NUMERO")});
    // With NUMERO as the only key, b, a and d are all equal at 12 and stay in table order between
    // c (13) and e (11).
    numero.Trier({true});
    EXPECT_EQ(Noms(numero), U("cbade"));
}

TEST(ListeMemoire, Recherches)
{
    const auto t = Lignes();
    TxListeMemoire l(t, Tout(t), {U("NUMERO"), U("ORDRE")});
    l.Trier();
    // Fewer keys than segments are allowed: the first row with NUMERO 12 in index order is a,
    // although b comes first in the table.
    l.Lit({N(12)});
    EXPECT_EQ(l.Valeur(U("NOM")).Texte, U("a"));
    // The text "12" matches the number 12, and of the duplicates b and d the first is taken.
    l.Lit({T("12"), N(2)});
    EXPECT_EQ(l.Valeur(U("NOM")).Texte, U("b"));
    // No row has (12,3), so the search stops on the next greater key, (13,1).
    l.LitSupEgal({N(12), N(3)});
    EXPECT_EQ(l.Valeur(U("NOM")).Texte, U("c"));
    l.LitSupEgal({N(99)});
    EXPECT_TRUE(l.Fin());
    l.Lit({N(14)});
    EXPECT_EQ(l.Signet(), -1);

    // Puts the cursor on a known row, to prove below that a refused search doesn't move it.
    l.Premier();
    EXPECT_EQ(RefusSource([&] { l.Lit({N(1), N(2), N(3)}); }), U("Lit sur LIGNES : 3 clés pour un index de 2 segments"));
    EXPECT_EQ(RefusSource([&] { l.LitSupEgal({}); }), U("LitSupEgal sur LIGNES : aucune clé"));
    EXPECT_EQ(l.Signet(), 0);
    TxListeMemoire sansIndex(t, Tout(t), {});
    EXPECT_EQ(RefusSource([&] { sansIndex.Lit({N(1)}); }), U("Lit impossible : la liste LIGNES n'a pas d'index"));
}

TEST(ListeMemoire, VideEtCompagnons)
{
    // A list made by CreerVide has no columns to check against, so any field name reads as an
    // empty row would, while ChampExiste still answers no.
    auto vide = TxListeMemoire::CreerVide(U("ABSENTE"));
    EXPECT_EQ(vide->Table(), U("ABSENTE"));
    EXPECT_EQ(vide->Nombre(), 0);
    EXPECT_EQ(vide->Valeur(U("nimporte")).Sorte, svTexte);
    EXPECT_FALSE(vide->ChampExiste(U("nimporte")));

    const auto t = Lignes();
    auto l = std::make_shared<TxListeMemoire>(t, QVector<int32_t>{4}, QStringList{});
    l->Decrire(U("Table LIGNES"));
    // The whole table decides the kind, not the rows of the list.
    EXPECT_EQ(l->SorteChamp(U("NUMERO")), scNombre);
    EXPECT_EQ(l->SorteChamp(U("X")), scInconnue);
    EXPECT_TRUE(l->Octets(U("NOM")).isEmpty());
    // Wrapped as a value, the list can be passed to the built-in functions of the report language,
    // which read its description, row count and position.
    const TxValeurs arg{TxValeur::DeListe(l)};
    EXPECT_EQ(AppelerFonctionIntegree(U("requete"), arg, 1).Texte, U("Table LIGNES"));
    EXPECT_EQ(AppelerFonctionIntegree(U("nombre"), arg, 1).Nombre, 1);
    EXPECT_EQ(AppelerFonctionIntegree(U("fin"), arg, 1).Nombre, 0);
}

TEST(ListeMemoire, Racine)
{
    // Three fields for two values: Pays has none and must still read as a text.
    TxRacineMemoire r(U("Société"), {U("NOM"), U("Ville"), U("Pays")}, {T("Garage"), T("Lyon")});
    EXPECT_EQ(r.Valeur(U("VILLE")).Texte, U("Lyon"));
    EXPECT_EQ(r.Valeur(U("pays")).Sorte, svTexte);
    // A root has one row and moving doesn't leave it, so Fin stays false.
    r.Suivant();
    EXPECT_FALSE(r.Fin());
    EXPECT_EQ(r.Signet(), 0);
    EXPECT_EQ(RefusSource([&] { r.Valeur(U("X")); }), U("Champ X inconnu dans la racine Société"));
    EXPECT_EQ(RefusSource([] { TxRacineMemoire(U("  "), {U("A")}, {}); }),
              U("Une racine de l'application doit avoir un nom"));
    EXPECT_EQ(RefusSource([] { TxRacineMemoire(U("R"), {}, {}); }), U("Racine R sans champ"));
    EXPECT_EQ(RefusSource([] { TxRacineMemoire(U("R"), {U("A"), U(" ")}, {}); }), U("Racine R : nom de champ vide"));
}

} // namespace
