// An edit of the designer and its undo, on a template of 40 blocks, 400
// zones, 80 formulas and a 300-line script: 1,000 formula changes each
// undone, against 1,000 readings of the template's text (the least an undo
// does, since it restores whole texts); goal 4 or less. The same edits on
// a template ten times larger should take about ten times as long.
#include "report/designer/Concepteur.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov::report;

QString Modele(int facteur)
{
    static const char* const Zones[] = {
        "  texte         10     10     80      8 \"Facture\" taille 16 gras",
        "  champ         10     20     60      5 Lignes.PrixUnitaire format \"0.00\" aligne droite stat somme",
        "  champ         70     20     60      5 [Client].[Nom complet] police Verdana",
        "  cadre          5      5    200     25 epaisseur 0.5 arrondi 2",
        "  ligne          5      2    205      2 encre 808080",
        "  codebarre    150      3     50      8 Lignes.[Code article] type \"EAN-13\" texteinclus",
        "  image          5      5     40     20 DefSte.Logo",
        "  texte         10     15     80      5 \"Conditions\"",
    };
    static const char* const Formules[] = {
        "Si Lignes.Quantite > 0 alors Lignes.Quantite * Lignes.PrixUnitaire * (1 - Remise / 100) Sinon \"\"",
        "Client.Nom & \" \" & Client.Prenom & Si Client.Ville <> \"\" alors \" - \" & Client.Ville sinon \"\"",
    };
    static const char* const Script[] = {
        "Pour Chaque Lignes",
        "  Si Lignes.Quantite > 0 alors",
        "    Total = Total + Lignes.Quantite * Lignes.PrixUnitaire",
        "    Imprimer \"B1\"",
        "  Sinon",
        "    Imprimer \"B2\"",
        "  FinSi",
        "Boucler",
        "Selon Piece.Genre",
        "si : \"FA\", \"AV\"",
        "  Titre = \"Facture n° \" & Piece.Numero",
        "Sinon :",
        "  Titre = \"Autre\"",
        "Fin Selon",
        "x = 1",
    };
    QStringList r{QStringLiteral("; Modèle Zov Report"), QStringLiteral("modele"), QStringLiteral("  type      FACTURE"),
                  QStringLiteral("fin")};
    for (int b = 0; b < 40 * facteur; ++b) {
        r << QString() << QStringLiteral("bloc B%1").arg(b) << QStringLiteral("  hauteur   30");
        for (int z = 0; z < 8; ++z)
            r << QString::fromUtf8(Zones[z]);
        for (int f = 0; f < 2; ++f)
            r << QStringLiteral("  formule        5      5     40     20 aligne centre")
              << QString::fromUtf8(Formules[f]) << QStringLiteral("  fin");
        r << QStringLiteral("fin");
    }
    r << QString() << QStringLiteral("script");
    for (int i = 0; i < 300 * facteur; ++i)
        r << QString::fromUtf8(Script[i % std::size(Script)]);
    r << QStringLiteral("fin");
    return r.join(u'\n') + u'\n';
}

void Editer(benchmark::State& s, const QString& texte, int fois)
{
    TxConcepteur c;
    c.ChargerTexte(texte, QStringLiteral("bench"));
    const TxRefZone ref = c.PremiereFormule(QStringLiteral("B0"));
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            c.DefinirFormule(ref, QStringLiteral("Lignes.Quantite * %1").arg(i));
            c.Annuler();
        }
}

void Lire(benchmark::State& s, const QString& texte, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            auto m = LireModeleTexte(texte, QStringLiteral("bench"));
            benchmark::DoNotOptimize(m);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString petit = Modele(1), grand = Modele(10);
    {
        // The template must load clean, or the edits would time error paths.
        TxConcepteur c;
        c.ChargerTexte(petit, QStringLiteral("bench"));
        if (c.EnErreur() || c.Modele()->Blocs.size() != 40) {
            std::fprintf(stderr, "Modèle d'essai fautif : %s\n", qPrintable(c.Erreur().Message));
            return 1;
        }
        std::printf("Modèle d'essai : %lld lignes\n", (long long)petit.count(u'\n'));
    }
    benchmark::RegisterBenchmark("concepteur/editions_1000", Editer, petit, 1000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/lectures_1000", Lire, petit, 1000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/editions_100_grand", Editer, grand, 100)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double editions = releve.TempsCpu["concepteur/editions_1000/iterations:1"];
    const double lectures = releve.TempsCpu["concepteur/lectures_1000/iterations:1"];
    const double grand100 = releve.TempsCpu["concepteur/editions_100_grand/iterations:1"];
    if (lectures > 0)
        std::printf("Édition annulée / lecture du texte, %lld lignes (temps processeur) : %.1f (objectif : 4 au plus)\n",
                    (long long)petit.count(u'\n'), editions / lectures);
    if (editions > 0)
        std::printf("Édition annulée, modèle dix fois plus grand / modèle d'essai (temps processeur) : %.1f (environ 10 attendu)\n",
                    grand100 * 10 / editions);
    return 0;
}
