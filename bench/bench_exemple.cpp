// What the sample sections cost beyond the saves they make: 30 customers
// and 30 articles played from a set, against the same records built in code
// and saved by the customers' and articles' stores. Every round is rolled
// back outside the timing. Then the whole set "rivura" played once into a
// fresh sample dossier, a figure to judge.
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Clients.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "maintenance/CatalogueExemple.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "maintenance/TiersExemple.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Number of customers and also number of articles. Jeu and Magasins both loop on it, which keeps
// the two sides equal.
constexpr int NbFiches = 30;
constexpr int NbTours = 5;

// No padding: "CLI" and 3 give "CLI3".
QString Code(const char* prefixe, int i) { return QString::fromLatin1(prefixe) + QString::number(i); }

// The values match those Magasins sets by hand, down to the price of 10 + i (article 5 costs 15).
// A field changed on one side must be changed on the other, or the ratio compares different work.
QJsonObject Jeu()
{
    QJsonArray clients, articles;
    for (int i = 1; i <= NbFiches; ++i) {
        clients.append(QJsonObject{{QStringLiteral("code"), Code("CLI", i)},
                                   {QStringLiteral("nom"), QStringLiteral("Client %1").arg(i)},
                                   {QStringLiteral("adresse"), QStringLiteral("%1 rue des Essais").arg(i)},
                                   {QStringLiteral("code_postal"), QStringLiteral("00100")},
                                   {QStringLiteral("ville"), QStringLiteral("Exempleville")}});
        articles.append(QJsonObject{{QStringLiteral("code"), Code("ART", i)},
                                    {QStringLiteral("libelle"), QStringLiteral("Article %1").arg(i)},
                                    {QStringLiteral("unite"), QStringLiteral("U")},
                                    {QStringLiteral("prix"), 10.0 + i},
                                    {QStringLiteral("tva"), QStringLiteral("N20")}});
    }
    return {{QStringLiteral("clients"), clients}, {QStringLiteral("articles"), articles}};
}

// The set is built once in main and passed by address, so building the JSON is not timed.
void Sections(benchmark::State& s, const QJsonObject* jeu)
{
    zov::mesure::DansUnTourAnnule(s, [&] {
        zov::TxTiersExemple::PoserTiers(*jeu);
        zov::TxCatalogueExemple::PoserArticles(*jeu);
    });
}

// The same records as the sections make them, saved directly.
void Magasins(benchmark::State& s)
{
    using namespace zov;
    zov::mesure::DansUnTourAnnule(s, [] {
        for (int i = 1; i <= NbFiches; ++i) {
            TxFicheClient c = TxClients::Nouveau();
            c.Code = Code("CLI", i);
            // A reference, so the lines below fill the first address inside c itself. Nouveau is
            // relied on to supply that address.
            TxAdresseTiers& a = c.Adresses[0];
            a.Nom = QStringLiteral("Client %1").arg(i);
            a.Adresse = QStringLiteral("%1 rue des Essais").arg(i);
            a.CodePostal = QStringLiteral("00100");
            a.Ville = QStringLiteral("Exempleville");
            a.Pays = QStringLiteral("FR");
            // Fills the category only where the new customer comes without one.
            if (c.CategorieVente.isEmpty())
                c.CategorieVente = QStringLiteral("FR");
            // Uses the account helper of the sample code, so the account numbers follow the same
            // rule on both sides.
            c.CompteComptable = TxTiersExemple::CompteTiers(QStringLiteral("411"), c.Code);
            TxClients::Enregistrer(c);
        }
        for (int i = 1; i <= NbFiches; ++i) {
            TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
            a.Code = Code("ART", i);
            a.Libelle = QStringLiteral("Article %1").arg(i);
            a.UniteVente = a.UniteStockage = QStringLiteral("U");
            // Sale and storage use the same unit, hence a factor of 1.
            a.EquivStockageVente = 1;
            a.PrixBaseHt = Monnaie(10 + i);
            // The price with tax is derived from the price just set, at the 20 that goes with code
            // N20, so it must come after PrixBaseHt.
            a.PrixBaseTtc = TxCatalogueExemple::PrixTtc(a.PrixBaseHt, 20);
            a.CodeTva = QStringLiteral("N20");
            a.Valorisation = QStringLiteral("PAMP");
            a.Actif = true;
            TxArticles::Enregistrer(a);
        }
    });
}

// Prepares a freshly opened copy and is called once for each of the two. The company comes first,
// and the accounts are created before the administrator's session is opened. The two random
// passwords are not kept, as nothing here signs in with them.
void Equiper()
{
    using namespace zov;
    TxCreationExemple::AssurerSociete(QStringLiteral("MESURE"), QStringLiteral("Mesure"));
    TxExemple::Marquer(true);
    TxCreationExemple::VerifierLignesDuLogiciel();
    TxCreationExemple::CreerComptes(TxCreationExemple::MotDePasseAleatoire(), TxCreationExemple::MotDePasseAleatoire(), {});
    TxCreationExemple::OuvrirSessionAdministrateur();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Installed once for the process, before either dossier is opened, so the set and the
    // benchmarks run with the same hooks.
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerFiltreParcVO();
    zov::InstallerAppuisPaiements();
    zov::InstallerCrochetsVO();

    double rivura = 0;
    {
        // Lives in this block alone: the directory is removed at the closing brace, which is why
        // the session and the connection are closed just before.
        QTemporaryDir dossier;
        if (!zov::mesure::OuvrirCopieModele(dossier))
            return 1;
        Equiper();
        zov::TxJeuExemple::DefinirDossierJeux((zov::mesure::RacineSources() + QStringLiteral("/exemples")));
        QElapsedTimer t;
        // Started after the copy and Equiper, so the figure covers the playing of the set and
        // nothing else.
        t.start();
        try {
            zov::TxJeuExemple::JouerJeu(QStringLiteral("rivura"), QStringLiteral("MESURE"), QStringLiteral("Rorade Exemple"), {}, dossier.path());
        } catch (const zov::Exception& e) {
            std::fprintf(stderr, "Jeu rivura refusé : %s\n", e.Message().toUtf8().constData());
            return 1;
        }
        // Milliseconds to seconds: 12,340 gives 12.34.
        rivura = t.elapsed() / 1000.0;
        zov::Session().Fermer();
        zov::Connexion().Fermer();
    }

    // A second fresh copy, so the records of rivura do not weigh on the comparison.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Equiper();
    zov::Connexion().DansTransaction([] {
        // The articles of both sides name unit U. It is committed here, outside the rounds, so the
        // rollbacks leave it in place; MATCHING makes the statement work whether or not the unit
        // exists.
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) MATCHING (CODE)"));
    });
    // The registered benchmarks keep this address, so the set has to live until they have run.
    const QJsonObject jeu = Jeu();
    // Registration order is run order, so the two sides take turns and a slow spell of the machine
    // does not fall on one alone. The round number gives each run its own name.
    for (int tour = 1; tour <= NbTours; ++tour) {
        benchmark::RegisterBenchmark(("exemple/magasins/" + std::to_string(tour)).c_str(), Magasins)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("exemple/sections/" + std::to_string(tour)).c_str(), Sections, &jeu)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The best round of each side is kept, which drops rounds disturbed by other activity.
    const double sections = releve.Meilleur("exemple/sections", NbTours), magasins = releve.Meilleur("exemple/magasins", NbTours);
    if (magasins > 0)
        std::printf("Sections « clients » et « articles » d'un jeu de %d + %d fiches / les mêmes fiches enregistrées directement "
                    "(meilleur de %d tours) : %.0f ms / %.0f ms ; rapport %.3f (objectif : 1.2 au plus)\n",
                    NbFiches, NbFiches, NbTours, sections, magasins, sections / magasins);
    std::printf("Jeu rivura joué en entier dans un dossier d'exemple neuf : %.2f s (à juger)\n", rivura);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    // The status tells whether the comparison could be made; a ratio above the goal does not
    // change it.
    return magasins > 0 ? 0 : 1;
}
