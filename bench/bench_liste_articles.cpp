// The article list and chooser over 100,000 articles with their word index,
// offscreen:
// - the parts list opened to its first painted page, against the same
//   SELECT's first page read plainly;
// - the chooser's search SQL for « frein » built (analysis and probe) and
//   run, against the same rewritten statement run alone.
#include "core/Connexion.h"
#include "data/catalogue/ListeArticles.h"
#include "data/lists/LectureFond.h"
#include "data/reference/MotsArticles.h"
#include "screens/20-catalogue/Articles.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Two pairs are timed on the same generated articles: the list view painted into an image against
// its first page read row by row, and the chooser's search against the bare statement. Main fills
// the database, turns background reading off and warms the engine before any timing. The two
// search benchmarks share Tour, which gives both the same condition within a round. The figure is
// used for the report only, and the loop bound in Generer's SQL repeats it.
constexpr int NbArticles = 100000;
// Has to match the label Generer gives its brake parts: MOD(I, 400) = 7 makes 250 of them in
// 100,000.
const QString Recherche = QStringLiteral("frein");
// Stepped by ChoixParMots and only read by InstructionBrute, which therefore relies on running
// after it in each round.
int Tour = 0;

// Articles named from syllables drawn by a fixed sequence; one in 400 is a
// brake part. The database fills the word index as the rows go in.
void Generer()
{
    // The sequence starts from a constant, so each run gets the same articles. X stays below 2^31,
    // and its product with the multiplier, about 2.4e18 at most, fits a BIGINT. SYL is cut into 20
    // pairs of letters, DEBUTS into four words padded to 11 characters.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE ID INTEGER; "
            "  DECLARE X BIGINT = 12345; "
            "  DECLARE SYL VARCHAR(40) = 'BAMIROLUDETASOKENIPAVUGOREFISAMOTIDALECU'; "
            "  DECLARE DEBUTS VARCHAR(60) = 'Filtre     Joint      Courroie   Bougie     '; "
            "  DECLARE LIB VARCHAR(120); "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  WHILE (I < 100000) DO "
            "  BEGIN "
            "    X = MOD(X * 1103515245 + 12345, 2147483648); "
            "    IF (MOD(I, 400) = 7) THEN "
            "      LIB = 'Plaquettes de frein ' || SUBSTRING(SYL FROM 1 + 2 * MOD(X / 11, 20) FOR 2); "
            "    ELSE "
            "      LIB = TRIM(SUBSTRING(DEBUTS FROM 1 + 11 * MOD(X / 7, 4) FOR 11)) || ' ' "
            "         || SUBSTRING(SYL FROM 1 + 2 * MOD(X / 11, 20) FOR 2) "
            "         || LOWER(SUBSTRING(SYL FROM 1 + 2 * MOD(X / 251, 20) FOR 2)) "
            "         || LOWER(SUBSTRING(SYL FROM 1 + 2 * MOD(X / 5113, 20) FOR 2)); "
            "    INSERT INTO ARTICLES (CODE, LIBELLE, ACTIF, GESTION_STOCK, PRIX_BASE_HT, DERNIER_PRIX_ACHAT) "
            "      VALUES ('ART' || LPAD(:I + 1, 7, '0'), :LIB, TRUE, TRUE, MOD(:X, 9000) / 100.0, MOD(:X, 4000) / 100.0) "
            "      RETURNING ID_ARTICLE INTO ID; "
            "    INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA) VALUES (:ID, 'PIECE'); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

void ListeOuverte(benchmark::State& etat)
{
    for (auto _ : etat) {
        // Built and destroyed within the iteration, so the timing covers the view's whole life and
        // not just its query.
        TxVueArticles vue;
        vue.SetCle(QStringLiteral("CATALOGUE.ARTICLES"));
        vue.resize(1200, 800);
        vue.Activer();
        QImage image(vue.Grille()->size(), QImage::Format_RGB32);
        QPainter p(&image);
        // Painting into an image draws the page without a window on screen.
        vue.Grille()->Peindre(p);
        benchmark::DoNotOptimize(image.bits());
    }
}

void PremierePage(benchmark::State& etat)
{
    // Put together once, outside the timing, with the parts list's own SELECT inside, so that only
    // the reading is compared.
    const QString sql = QStringLiteral("SELECT FIRST 200 X.* FROM (")
                      + TxListeArticles::SqlListe(false, TxListeArticles::NaturesPieces())
                      + QStringLiteral(") X WHERE X.ACTIF = 'Oui' ORDER BY X.CODE");
    for (auto _ : etat) {
        auto q = Connexion().Requete(sql);
        int n = 0;
        // Reading a field's text makes each row's value really fetched and converted.
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            n += q->Champ(1).Texte().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(n);
    }
}

// Each round its own condition, so that the chooser's analysis is never
// taken from its 2-second cache.
QString Condition(int tour) { return QStringLiteral("A.ID_ARTICLE <> -%1").arg(tour); }

// Goes through to the last row, so the whole result is paid for and not just the first fetch.
int Lire(const QString& sql)
{
    auto q = Connexion().Requete(sql);
    int n = 0;
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        ++n;
    return n;
}

void ChoixParMots(benchmark::State& etat)
{
    // Stepped once per call, not per iteration: several iterations in one call would repeat the
    // condition and could meet the chooser's cache.
    ++Tour;
    for (auto _ : etat)
        benchmark::DoNotOptimize(Lire(TxListeArticles::SqlRecherche(Recherche, Condition(Tour))));
}

void InstructionBrute(benchmark::State& etat)
{
    // The words are split and the statement written before the loop, which leaves its execution
    // alone in the timing.
    const QString sous = TxMotsArticles::ConditionRecherche(TxMotsArticles::Mots(Recherche), QString());
    const QString sql =
        TxListeArticles::SqlSelonMode(TxModeRecherche::mrMots, sous, Recherche, Condition(Tour), false);
    for (auto _ : etat)
        benchmark::DoNotOptimize(Lire(sql));
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::EcrireEtDire(NbArticles, "articles", [] { Generer(); });
    // ListeOuverte paints straight after Activer, so the rows must be read by then, on this
    // thread.
    LectureFondActive = false;
    // Untimed passes: the engine's warm-up goes to neither side.
    for (int k = 0; k < 3; ++k) {
        // The empty condition differs from those of the timed rounds, so this warms the engine
        // without preparing their analysis.
        Lire(TxListeArticles::SqlRecherche(Recherche, QString()));
        Lire(TxListeArticles::SqlListe(false, TxListeArticles::NaturesPieces()) + QStringLiteral(" ROWS 200"));
    }

    mesure::TxTours tours(5, 1);
    // The chooser stands before the raw statement, as the latter takes up the Tour value the
    // former has just set.
    tours.Inscrire({{"liste/ouverte", ListeOuverte},
                    {"liste/page", PremierePage},
                    {"choix/mots", ChoixParMots},
                    {"choix/brut", InstructionBrute}});
    tours.Lancer(argc, argv);
    const double ouverte = tours.Meilleur("liste/ouverte"), page = tours.Meilleur("liste/page");
    const double mots = tours.Meilleur("choix/mots"), brut = tours.Meilleur("choix/brut");
    if (page > 0)
        std::printf("Liste des pièces ouverte / première page lue seule : rapport %.2f (objectif : 2 au plus)\n", ouverte / page);
    if (brut > 0)
        std::printf("Choix par mots « frein » / instruction brute : rapport %.2f (objectif : 1.5 au plus)\n", mots / brut);
    benchmark::Shutdown();
    // Any background read still going is waited for before the connection it may use is closed.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
