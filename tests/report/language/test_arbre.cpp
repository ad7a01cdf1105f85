#include "report/language/Arbre.h"

#include <gtest/gtest.h>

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

} // namespace
