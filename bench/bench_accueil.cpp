// Cost of the home figures over 50,000 documents (100,000 lines): all the
// indicators against one count of the documents, and the five best articles
// against one grouped SELECT of the line amounts written by hand; the home
// view from its activation until its five parts and its to-do list have
// ended, against the same five readings and the to-do keys read one after
// another on the main thread; the "Autres clients" window from its class
// method until its figures and list are shown, against its loader and the
// list's keys read plainly; and "Calculer" of the commissions screen until
// its grid shows, against the run and the reading of its result and against
// one plain grouped read of the period's lines by representative. Best of a
// few runs each; the figures are the ratios.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/data/ATraiter.h"
#include "screens/28-statistics/data/Accueil.h"
#include "screens/28-statistics/data/Commissions.h"
#include "screens/28-statistics/data/DetailsAccueil.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/DonneesVentes.h"
#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int NbPieces = 50000;
constexpr int NbTours = 5;

double Meilleur(const std::function<void()>& f)
{
    double meilleur = -1;
    for (int t = 0; t < NbTours; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        f();
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        meilleur = meilleur < 0 ? s : std::min(meilleur, s);
    }
    return meilleur;
}

// The view of a new window each time (its cache lives with it).
double VueAccueil()
{
    zov::TxVueAccueil vue;
    vue.resize(1300, 860);
    vue.show();
    QElapsedTimer chrono;
    chrono.start();
    vue.Activer();
    while (vue.Chargement() || vue.LectureATraiter())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double s = double(chrono.nsecsElapsed()) / 1e9;
    while (zov::TxTacheFond::EnCours() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return s;
}

// The five readings and the to-do keys, one after the other.
void EnSuite(const zov::TxPeriode& p)
{
    zov::xChargerIndicateurs(p);
    zov::xCaParClient(p);
    int32_t a = 0, e = 0, r = 0;
    zov::xCompterDevis(p, a, e, r);
    zov::xCaParArticle(p);
    zov::xDetailRetards();
    auto q = zov::Connexion().Requete(QStringLiteral("SELECT CLE FROM (") + zov::xSqlATraiter()
                                      + QStringLiteral(") ORDER BY GENRE DESC, DATE_LIMITE"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
    }
}

// The "Autres clients" window, hosted here as the shell would.
double AutresClients(const QVector<int32_t>& exclus, const zov::TxPeriode& p)
{
    zov::TxVueDetailAccueil* vue = nullptr;
    zov::SurOuvrirEnFenetre = [&vue](zov::TxVue* v, const QString&, const std::function<void()>& demarrer) {
        vue = static_cast<zov::TxVueDetailAccueil*>(v);
        v->resize(1040, 680);
        v->show();
        demarrer();
    };
    QElapsedTimer chrono;
    chrono.start();
    zov::TxVueDetailAccueil::OuvrirClientsAutres(exclus, p);
    while (vue && vue->Occupee())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double s = double(chrono.nsecsElapsed()) / 1e9;
    delete vue;
    zov::SurOuvrirEnFenetre = nullptr;
    while (zov::TxTacheFond::EnCours() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return s;
}

void AutresClientsEnSuite(const QVector<int32_t>& exclus, const zov::TxPeriode& p)
{
    zov::xDetailAutresClients(exclus, p);
    auto q = zov::Connexion().Requete(QStringLiteral("SELECT CLE FROM (") + zov::xSqlPiecesAutresClients(exclus, p, {})
                                      + QStringLiteral(") ORDER BY NATURE, DATE_PIECE DESC"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    QTemporaryDir dossier, reglages;
    zov::TxConnexion::DefinirDossierProgramme(reglages.path());
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::mesure::PreparerVentes(NbPieces);
    const zov::TxPeriode p = zov::TxPeriode::DouzeMois();
    zov::TxIndicateurs r;
    const double indicateurs = Meilleur([&] { r = zov::xChargerIndicateurs(p); });
    int nb = 0;
    const double comptage = Meilleur([&] { nb = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"), {}, 0); });
    // Told beside the figure, not judged: the engine counts the rows without
    // unpacking them, while reading one value of each unpacks its whole row.
    const double uneValeur = Meilleur([&] {
        benchmark::DoNotOptimize(zov::Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(TOTAL_HT_NET) FROM PIECES_VENTE"), {}, 0));
    });
    QVector<zov::TxPart> parts;
    const double articles = Meilleur([&] { parts = zov::xCaParArticle(p); });
    int groupes = 0;
    const double main = Meilleur([&] {
        groupes = 0;
        auto q = zov::Connexion().Requete(QStringLiteral(
            "SELECT L.ID_ARTICLE, SUM(L.MONTANT_HT) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE "
            "WHERE P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND P.DATE_PIECE BETWEEN ? AND ? GROUP BY 1"));
        q->LierPositions({p.Du.VersDate(), p.Au.VersDate()});
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            ++groupes;
    });
    // The commissions' lines of the period, grouped by representative, day
    // and article in one plain read.
    int groupesRep = 0;
    const double lectureRep = Meilleur([&] {
        groupesRep = 0;
        auto q = zov::Connexion().Requete(QStringLiteral(
            "SELECT COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT), P.DATE_PIECE, L.ID_ARTICLE, SUM(L.MONTANT_HT) "
            "FROM PIECES_VENTE P JOIN PIECES_VENTE_LIGNES L ON L.ID_PIECE = P.ID_PIECE "
            "WHERE COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT) IS NOT NULL AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') "
            "AND P.ETAT IN ('VALIDE', 'TRANSFORME') AND P.DATE_PIECE BETWEEN ? AND ? GROUP BY 1, 2, 3"));
        q->LierPositions({p.Du.VersDate(), p.Au.VersDate()});
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            ++groupesRep;
    });
    double vue = -1, suite = -1;
    // Alternate short rounds, the best of each side.
    for (int t = 0; t < NbTours; ++t) {
        const double v = VueAccueil();
        vue = vue < 0 ? v : std::min(vue, v);
        QElapsedTimer chrono;
        chrono.start();
        EnSuite(p);
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        suite = suite < 0 ? s : std::min(suite, s);
    }
    // A box would wait for a person: its text is said and the figure dropped.
    bool boite = false;
    zov::SurMontrerModal = [&boite](QDialog* d) {
        boite = true;
        for (auto* e : d->findChildren<zov::TZov_Etiquette*>())
            std::fprintf(stderr, "%s\n", e->Texte().toUtf8().constData());
        return int(zov::mrOk);
    };
    // The drill-down and the commissions: an administrator signed in.
    zov::TxUtilisateur u;
    u.Id = 1;
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    const QVector<int32_t> exclus = zov::xIdsParts(zov::xCaParClient(p));
    double autres = -1, autresSuite = -1;
    for (int t = 0; t < NbTours; ++t) {
        const double v = AutresClients(exclus, p);
        autres = autres < 0 ? v : std::min(autres, v);
        QElapsedTimer chrono;
        chrono.start();
        AutresClientsEnSuite(exclus, p);
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        autresSuite = autresSuite < 0 ? s : std::min(autresSuite, s);
    }
    // The grid reads its rows on the main thread, as the run's reading does.
    zov::LectureFondActive = false;
    double calcul = -1, calculSuite = -1;
    int lignes = 0;
    {
        zov::TxVueCommissions ecran;
        ecran.resize(1300, 700);
        ecran.show();
        ecran.Activer();
        ecran.Du()->SetValeur(p.Du);
        ecran.Au()->SetValeur(p.Au);
        for (int t = 0; t < NbTours; ++t) {
            QElapsedTimer chrono;
            chrono.start();
            ecran.Calculer();
            lignes = ecran.Source()->NbLignes();
            QCoreApplication::processEvents();
            const double v = double(chrono.nsecsElapsed()) / 1e9;
            calcul = calcul < 0 ? v : std::min(calcul, v);
            chrono.restart();
            zov::TxCommissions::Calculer(1, p.Du, p.Au);
            auto q = zov::Connexion().Requete(zov::TxCommissions::SqlResultat(1) + QStringLiteral(" ORDER BY C.ORDRE"));
            for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            }
            const double s = double(chrono.nsecsElapsed()) / 1e9;
            calculSuite = calculSuite < 0 ? s : std::min(calculSuite, s);
        }
    }
    std::printf("  vue d'accueil : %.3f s ; lectures en suite : %.3f s\n", vue, suite);
    std::printf("  autres clients : %.3f s ; leurs lectures en suite : %.3f s ; calcul des commissions (%d lignes) : %.3f s ; "
                "calcul et lecture en suite : %.3f s\n",
                autres, autresSuite, lignes, calcul, calculSuite);
    std::printf("  indicateurs : %.3f s ; comptage de %d documents : %.3f s ; une valeur lue de chacun : %.3f s ; cinq meilleurs "
                "articles : %.3f s ; regroupement à la main (%d articles) : %.3f s\n",
                indicateurs, nb, comptage, uneValeur, articles, groupes, main);
    int code = 0;
    if (r.Disponible && nb == NbPieces && parts.size() == 6 && comptage > 0 && main > 0 && vue > 0 && suite > 0) {
        std::printf("Accueil : indicateurs sur %d documents rapportés à un comptage des documents : %.2f (objectif : 10 au plus)\n",
                    NbPieces, indicateurs / comptage);
        std::printf("Accueil : vue d'accueil jusqu'à ses cinq parties et sa liste à traiter rapportée aux mêmes lectures "
                    "en suite : %.2f (objectif : 1.5 au plus)\n",
                    vue / suite);
        std::printf("Accueil : cinq meilleurs articles sur %d lignes rapportés à un regroupement écrit à la main : %.2f "
                    "(objectif : 2.5 au plus)\n",
                    2 * NbPieces, articles / main);
    } else {
        std::fprintf(stderr, "Mesure de l'accueil incomplète.\n");
        code = 1;
    }
    zov::SurMontrerModal = nullptr;
    if (!boite && autres > 0 && autresSuite > 0 && calcul > 0 && calculSuite > 0 && lignes > 0) {
        std::printf("Accueil : fenêtre « Autres clients » jusqu'à ses chiffres et sa liste rapportée à ses lectures en suite : "
                    "%.2f (objectif : 1.5 au plus)\n",
                    autres / autresSuite);
        std::printf("Commissions : « Calculer » jusqu'à la grille rapporté au calcul et à la lecture de son résultat : "
                    "%.2f (objectif : 1.5 au plus)\n",
                    calcul / calculSuite);
    } else {
        std::fprintf(stderr, "Mesure de l'accueil incomplète.\n");
        code = 1;
    }
    if (!boite && calcul > 0 && lectureRep > 0 && groupesRep > 0) {
        std::printf("Commissions : « Calculer » jusqu'à la grille rapporté à une lecture groupée des mêmes lignes "
                    "(%d groupes) : %.2f (objectif : 3 au plus)\n",
                    groupesRep, calcul / lectureRep);
    } else {
        std::fprintf(stderr, "Mesure de l'accueil incomplète.\n");
        code = 1;
    }
    zov::mesure::FermerConnexion();
    return code;
}
