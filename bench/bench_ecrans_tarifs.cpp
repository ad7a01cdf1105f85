// The price screens offscreen. The bulk update prepares a raise of the base
// prices of 20,000 articles and paints its grid, against the data unit's
// preparation alone; "Tarifs et remises" opens over 50,000 exceptions (the
// stored layout, the keys, the first page), against the first page of its
// statement read plainly.
#include "core/Connexion.h"
#include "data/catalogue/MajTarifs.h"
#include "data/catalogue/Tarifs.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Nombre.h"

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// The exceptions' SQL repeats this number as the literal 20000 in its MOD; change both together,
// or exceptions will point past the last article or leave some without any.
constexpr int NbArticles = 20000;
constexpr int NbExceptions = 50000;

void Preparer()
{
    // The order inside the transaction counts: type, VAT rate and family come before the articles
    // that name them, and articles and customers before the exceptions, which look up the first
    // identifier of each and add offsets. Those offsets need identifiers that follow one another
    // without gaps.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('UNITE', 'Unité', 'UNITE') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', "
                                            "'Normale', 20, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FILTRES', 'Filtration')"));
        // Creates C0 to C199; the exceptions look up C0 by its code and reach the others by
        // offset.
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                                            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I); "
                                            "I = I + 1; END END"));
        // Prices follow from the counter: article 95 gets 10 + 5 = 15 before tax, 18 with tax at
        // 20 %, and a cost of 5 + 5 = 10.
        Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, CODE_TVA, PRIX_BASE_HT, "
                           "PRIX_BASE_TTC, PRIX_REVIENT_REF, COEFFICIENT, ACTIF) VALUES ('A' || LPAD(:I, 6, '0'), "
                           "'Article ' || :I, 'UNITE', 'FILTRES', 'N20', 10 + MOD(:I, 90), (10 + MOD(:I, 90)) * 1.2, "
                           "5 + MOD(:I, 45), 2, TRUE); I = I + 1; END END"),
            {NbArticles});
        // Customers' net prices, one in ten for all customers.
        Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE A0 INTEGER; DECLARE C0 INTEGER; "
                           "BEGIN SELECT MIN(ID_ARTICLE) FROM ARTICLES INTO :A0; "
                           "SELECT ID_TIERS FROM TIERS WHERE CODE = 'C0' INTO :C0; "
                           "WHILE (I < N) DO BEGIN "
                           "IF (MOD(:I, 10) = 0) THEN INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, MODE, PRIX) "
                           "VALUES (:A0 + MOD(:I, 20000), 'TOUS', 'UNIQUE', 9); "
                           "ELSE INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, ID_TIERS, MODE, PRIX) "
                           "VALUES (:A0 + MOD(:I, 20000), 'CLIENT', :C0 + MOD(:I, 200), 'UNIQUE', 8); "
                           "I = I + 1; END END"),
            {NbExceptions});
    });
}

// The same raise as the screen's, as a bare request: 5 percent on the base price before tax.
// MajGrille sets only the 5, so the two sides compare like with like as long as the screen opens
// on this target and this action.
TxDemandeMaj DemandeHausse()
{
    TxDemandeMaj d;
    d.Vider();
    d.Cible = cjPrixBaseHt;
    d.Action = ajPourcent;
    d.Valeur = 5;
    return d;
}

// Shared by all runs of MajGrille, since the library may call a benchmark function many times.
// main must release it before the application object goes: a widget left to static destruction
// would outlive it.
std::unique_ptr<TxVueMajTarifs> FMaj;

void MajGrille(benchmark::State& etat)
{
    // Building and first showing the view happen once, before the timed loop, so only the
    // preparation and the painting are counted.
    if (!FMaj) {
        FMaj = std::make_unique<TxVueMajTarifs>();
        FMaj->SetCle(QStringLiteral("CATALOGUE.MAJ_TARIFS"));
        FMaj->resize(1400, 800);
        FMaj->show();
        FMaj->Activer();
        FMaj->NbValeur()->SetValeur(5);
    }
    for (auto _ : etat) {
        FMaj->ClicPreparer();
        // repaint() paints before it returns, where update() would only queue the painting and
        // leave it out of the measure.
        FMaj->Tableau()->repaint();
        benchmark::DoNotOptimize(FMaj->Lignes().size());
    }
}

void MajSeul(benchmark::State& etat)
{
    // Built outside the loop: the request is constant and its cost is not part of the preparation.
    const TxDemandeMaj d = DemandeHausse();
    for (auto _ : etat)
        benchmark::DoNotOptimize(TxMajTarifs::Preparer(d).size());
}

void TarifsEcran(benchmark::State& etat)
{
    for (auto _ : etat) {
        // The view is local to the pass, so its construction and destruction are both timed along
        // with the opening.
        TxVueTarifsRemises vue;
        vue.SetCle(QStringLiteral("CATALOGUE.TARIFS"));
        vue.resize(1400, 800);
        vue.Activer();
        benchmark::DoNotOptimize(vue.Source()->Valeur(0, 1));
    }
}

void TarifsPage(benchmark::State& etat)
{
    TxFiltreExceptions f;
    f.Vider();
    // The sort applies to the whole set of exceptions before the page is cut, so this side also
    // pays for the ordering. The text is built once, outside the timing.
    const QString sql = QStringLiteral("SELECT * FROM (") + TxTarifs::SqlExceptions(f)
        + QStringLiteral(") X ORDER BY POUR_QUI, POUR_QUOI FETCH FIRST %1 ROWS ONLY").arg(TaillePageListe);
    for (auto _ : etat) {
        // A new statement each pass, read row by row to its end; the rows are counted but their
        // columns are not fetched one by one.
        auto q = Connexion().Requete(sql);
        int n = 0;
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::ConnecterAdministrateur();
    mesure::EcrireEtDire(NbArticles + NbExceptions, "articles et exceptions", Preparer);
    // Set before any view exists, so that both screens are measured under the same reading mode.
    LectureFondActive = false;

    // Rounds alternate the sides, so that the shared machine's load weighs
    // on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    // Meilleur() below looks results up by these names, so a renamed entry must be renamed there
    // too.
    tours.Inscrire({{"maj/grille", MajGrille},
                    {"maj/preparer", MajSeul},
                    {"tarifs/ecran", TarifsEcran},
                    {"tarifs/page", TarifsPage}});
    tours.Lancer(argc, argv);
    const double grille = tours.Meilleur("maj/grille"), seul = tours.Meilleur("maj/preparer");
    const double ecran = tours.Meilleur("tarifs/ecran"), page = tours.Meilleur("tarifs/page");
    if (seul > 0)
        std::printf("Préparer sur 20 000 articles, grille remplie / Preparer seul : rapport %.2f (objectif : 1.5 au plus)\n",
                    grille / seul);
    if (page > 0)
        std::printf("Tarifs et remises ouverts sur 50 000 exceptions / première page lue seule : rapport %.2f "
                    "(objectif : 2 au plus)\n",
                    ecran / page);
    // Teardown order: the view goes first, then the remaining reads are waited for, and the
    // connection closes last, once nothing here needs it.
    FMaj.reset();
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
