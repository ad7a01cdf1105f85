#include "report/language/Analyse.h"
#include "report/language/Arbre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zov::report;

namespace {

template <class T>
std::unique_ptr<T> Noeud(int ligne)
{
    return std::make_unique<T>(ligne);
}

PxExpr Constante(int ligne, double n)
{
    auto c = Noeud<TxExprConstante>(ligne);
    c->Valeur = TxValeur::DeNombre(n);
    return c;
}

// The lines of the statements a walk reaches, loops first by their kind.
void Parcourir(const TxListeInstr& liste, QStringList& vus)
{
    for (const auto& i : liste) {
        if (i->Sorte() == snPourIndice) {
            vus << QStringLiteral("indice %1").arg(i->Ligne());
        } else if (EstPourChaque(i->Sorte())) {
            vus << QStringLiteral("liste %1").arg(i->Ligne());
        } else if (i->Sorte() == snSelon) {
            const auto& s = static_cast<const TxInstrSelon&>(*i);
            vus << QStringLiteral("selon %1").arg(i->Ligne());
            for (const auto& c : s.Cas)
                Parcourir(c->Corps, vus);
            Parcourir(s.Sinon, vus);
            continue;
        } else {
            vus << QStringLiteral("autre %1").arg(i->Ligne());
        }
        if (EstPourChaque(i->Sorte()))
            Parcourir(static_cast<const TxInstrPourChaque&>(*i).Corps, vus);
    }
}

TEST(Arbre, LesSortesGuidentLeParcours)
{
    TxScript script;
    auto boucle = Noeud<TxInstrPourIndice>(1);
    boucle->Variable = QStringLiteral("i");
    boucle->Debut = Constante(1, 1);
    boucle->Fin = Constante(1, 5);
    auto liste = Noeud<TxInstrPourChaque>(2);
    liste->Liste = QStringLiteral("Lignes");
    auto selon = Noeud<TxInstrSelon>(3);
    selon->Sujet = Constante(3, 2);
    auto cas = std::make_unique<TxCasSelon>();
    cas->Valeurs.push_back(Constante(4, 2));
    cas->Corps.push_back(Noeud<TxInstrArreter>(5));
    selon->Cas.push_back(std::move(cas));
    selon->Sinon.push_back(Noeud<TxInstrEjectePage>(6));
    liste->Corps.push_back(std::move(selon));
    boucle->Corps.push_back(std::move(liste));
    script.Instructions.push_back(std::move(boucle));
    auto courante = Noeud<TxInstrListe>(7);
    courante->Sorte = slCourante; // no source, values nor base
    script.Instructions.push_back(std::move(courante));

    QStringList vus;
    Parcourir(script.Instructions, vus);
    EXPECT_EQ(vus.join(u','), QStringLiteral("indice 1,liste 2,selon 3,autre 5,autre 6,autre 7"));

    EXPECT_TRUE(EstExpression(snSi));
    EXPECT_FALSE(EstExpression(snAffectation));
    EXPECT_TRUE(EstInstrExpression(snAffiche));
    EXPECT_TRUE(EstAffectation(Noeud<TxInstrAffectationIndicee>(1)->Sorte()));
    const auto appel = Noeud<TxExprAppel>(8);
    EXPECT_TRUE(appel->Arguments.empty());
    EXPECT_FALSE(appel->Parentheses);
}

// The arena hands out aligned room, block after block, and a request
// larger than a block gets one of its own.
TEST(Arbre, Arene)
{
    TxArene arene(16);
    std::vector<char*> vus;
    for (size_t taille : {size_t(1), size_t(24), size_t(7), TxArene::BlocMaximal * 2, size_t(3), size_t(700)})
        for (int k = 0; k < 200; ++k) {
            char* p = static_cast<char*>(arene.Allouer(taille));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % TxArene::Alignement, 0u);
            std::memset(p, 0x5A, taille); // writable, whole
            vus.push_back(p);
        }
    std::sort(vus.begin(), vus.end());
    EXPECT_EQ(std::adjacent_find(vus.begin(), vus.end()), vus.end());
}

// A parsed tree lives in its script's arena, over several blocks when it is
// large; a node made by hand may take the place of a parsed one, and each
// goes back where it came from when the script goes.
TEST(Arbre, NoeudsDeLAreneEtDuTas)
{
    QString texte;
    for (int i = 0; i < 3000; ++i)
        texte += QStringLiteral("Si Lignes.Quantite > %1 alors Total = Total + Lignes.Prix * (1 - Remise / 100)\n").arg(i);
    auto script = AnalyserScript(texte);
    ASSERT_EQ(script->Instructions.size(), 3000u);
    auto* si = static_cast<TxInstrSi*>(script->Instructions.back().get());
    EXPECT_EQ(TexteExpression(si->Condition.get()), QStringLiteral("(Lignes.Quantite > 2999)"));
    si->Condition = Constante(3000, 1);
    script->Instructions[0] = Noeud<TxInstrArreter>(1);
    EXPECT_EQ(TexteExpression(si->Condition.get()), QStringLiteral("1"));
    script.reset();
}

// The lists of a parsed tree take their room from its arena, through any
// growth; those of a tree made by hand from the heap, and a list made by
// hand may still be set into a parsed tree.
TEST(Arbre, ListesDeLArene)
{
    QString texte = QStringLiteral("Pour Chaque Lignes\n");
    for (int i = 0; i < 100; ++i)
        texte += QStringLiteral("  Total = Max(Total, %1, Lignes.Prix)\n").arg(i);
    texte += QStringLiteral("Boucler\nSi a alors\n  b = 1\nSinon\n  b = 2\nFinSi\n");
    auto script = AnalyserScript(texte);
    ASSERT_EQ(script->Instructions.size(), 2u);
    EXPECT_EQ(script->Instructions.get_allocator().Arene, &script->Arene);
    auto* pour = static_cast<TxInstrPourChaque*>(script->Instructions[0].get());
    ASSERT_EQ(pour->Corps.size(), 100u);
    EXPECT_EQ(pour->Corps.get_allocator().Arene, &script->Arene);
    const auto* derniere = static_cast<const TxInstrAffectation*>(pour->Corps.back().get());
    const auto* appel = static_cast<const TxExprAppel*>(derniere->Valeur.get());
    ASSERT_EQ(appel->Arguments.size(), 3u);
    EXPECT_EQ(appel->Arguments.get_allocator().Arene, &script->Arene);
    EXPECT_EQ(TexteExpression(appel->Arguments[1].get()), QStringLiteral("99"));
    auto* si = static_cast<TxInstrSi*>(script->Instructions[1].get());
    EXPECT_EQ(si->Alors.get_allocator().Arene, &script->Arene);
    EXPECT_EQ(si->Sinon.get_allocator().Arene, &script->Arene);

    TxListeInstr aLaMain;
    for (int i = 0; i < 20; ++i)
        aLaMain.push_back(Noeud<TxInstrArreter>(i + 1));
    EXPECT_EQ(aLaMain.get_allocator().Arene, nullptr);
    si->Sinon = std::move(aLaMain);
    EXPECT_EQ(si->Sinon.get_allocator().Arene, nullptr);
    ASSERT_EQ(si->Sinon.size(), 20u);
    EXPECT_EQ(si->Sinon.back()->Ligne(), 20);
    script.reset();
}

} // namespace
