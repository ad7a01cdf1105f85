// The first opening of a big garage's dossier after ten years of growth
// (bench/DossierDixAns.h: a tenth of it, or the whole with tools/mesurer.sh
// --complet), on both shapes of its history, offscreen at 1360 x 768:
// - never closed, as after a migration: from the login accepted, through
//   the customers' empty accounts the login fills and the years it closes
//   and archives (its progress line watched as it is painted: the longest
//   time it stays still), to the main window's home settled (its figures
//   and its to-do list read);
// - closed as it went: from the login accepted to the home settled, its
//   index statistics those of the day it started (after an import, a
//   migration or a restore);
// then, on each, the same opening once the statistics are current, the
// refresh of the statistics alone, and « Actualiser » of the home.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/lists/LectureFond.h"
#include "screens/28-statistics/Accueil.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Login.h"
#include "ui/shell/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace zov;

void Fermer()
{
    AttendreLecturesFond(20000);
    while (TxTacheFond::EnCours() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Session().Fermer();
    Connexion().Fermer();
}

TxVueAccueil* AccueilVisible(TfrmShell& shell)
{
    for (TxVueAccueil* v : shell.findChildren<TxVueAccueil*>())
        if (v->isVisible())
            return v;
    return nullptr;
}

// Events handled until the home has read its figures and its to-do list;
// false after five minutes.
bool AttendreAccueil(TfrmShell& shell)
{
    QElapsedTimer borne;
    borne.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        TxVueAccueil* accueil = AccueilVisible(shell);
        if (accueil && !accueil->Chargement() && !accueil->LectureATraiter())
            return true;
        if (borne.elapsed() > 300000) {
            std::fprintf(stderr, "L'accueil ne s'est pas posé en 5 minutes.\n");
            return false;
        }
    }
}

struct TxOuverture {
    double Fenetre = 0;    // the main window drawn
    double Accueil = 0;    // the home's figures and to-do list read
    double Actualiser = 0; // « Actualiser » of the home, to settled again
    double Archives = 0;   // the yearly archives the start writes in the background, all written
};

// From the login accepted to the main window drawn, then to the home
// settled, as the program opens it (SessionInteractive); then, when asked,
// « Actualiser » clicked until the home is settled again.
TxOuverture Ouverture(bool actualiser)
{
    TxOuverture r;
    QElapsedTimer montre;
    montre.start();
    auto shell = std::make_unique<TfrmShell>();
    shell->setWindowState(Qt::WindowNoState);
    shell->setGeometry(0, 0, 1360, 768);
    shell->show();
    shell->Demarrer();
    QCoreApplication::processEvents();
    (void)shell->grab();
    r.Fenetre = montre.elapsed() / 1000.0;
    if (!AttendreAccueil(*shell)) {
        r.Accueil = -1;
        return r;
    }
    (void)shell->grab();
    r.Accueil = montre.elapsed() / 1000.0;
    while (TxArchivesReglements::EnFond())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    r.Archives = montre.elapsed() / 1000.0;
    if (actualiser) {
        if (TxVueAccueil* a = AccueilVisible(*shell); a && a->LienActualiser() && a->LienActualiser()->OnClick) {
            QElapsedTimer m;
            m.start();
            a->LienActualiser()->OnClick(a->LienActualiser());
            if (AttendreAccueil(*shell)) {
                (void)shell->grab();
                r.Actualiser = m.elapsed() / 1000.0;
            }
        }
    }
    shell->close();
    shell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return r;
}

// The texts of the login's progress line as they are painted, with their times.
class TxSuiviBanniere : public QObject {
public:
    TxSuiviBanniere(TZov_Etiquette* banniere, const QElapsedTimer& montre) : Banniere(banniere), Montre(montre) {}
    TZov_Etiquette* Banniere;
    const QElapsedTimer& Montre;
    QString Dernier;
    QVector<double> Temps;
    QStringList Textes;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && Banniere->Texte() != Dernier) {
            Dernier = Banniere->Texte();
            Temps << Montre.elapsed() / 1000.0;
            Textes << Dernier;
        }
        return false;
    }
};

struct TxRattrapage {
    double Temps = 0;      // the login's closures, from the login accepted
    double PlusLongArret = 0; // the longest time the progress line stays still
    int Lignes = 0;        // texts the line showed
    QString Derniere;
    QStringList Etapes;    // each text and how long it stayed
};

// The login accepted on a history never closed: its fill of the empty
// accounts, then its catch-up of the years due, the progress line watched
// as it is painted.
TxRattrapage RattraperALaConnexion()
{
    TxRattrapage r;
    TfrmLogin login;
    login.resize(1360, 768);
    login.show();
    QCoreApplication::processEvents();
    QElapsedTimer montre;
    TxSuiviBanniere suivi(login.lblBanniere, montre);
    suivi.Dernier = login.lblBanniere->Texte();
    login.lblBanniere->installEventFilter(&suivi);
    montre.start();
    login.RattraperComptes();
    login.RattraperClotures();
    r.Temps = montre.elapsed() / 1000.0;
    login.lblBanniere->removeEventFilter(&suivi);
    double avant = 0;
    for (double t : suivi.Temps) {
        r.PlusLongArret = std::max(r.PlusLongArret, t - avant);
        avant = t;
    }
    r.PlusLongArret = std::max(r.PlusLongArret, r.Temps - avant);
    r.Lignes = int(suivi.Textes.size());
    r.Derniere = suivi.Textes.isEmpty() ? QString() : suivi.Textes.last();
    // How long each text stayed, to see which step costs.
    if (!suivi.Temps.isEmpty())
        r.Etapes << QStringLiteral("%1 s avant le premier texte").arg(suivi.Temps.first(), 0, 'f', 2);
    for (int i = 0; i < suivi.Textes.size(); ++i) {
        const double fin = i + 1 < suivi.Temps.size() ? suivi.Temps[i + 1] : r.Temps;
        r.Etapes << QStringLiteral("%1 s « %2 »").arg(fin - suivi.Temps[i], 0, 'f', 2).arg(suivi.Textes[i]);
    }
    return r;
}

QByteArray Nom(const mesure::TxTailleDixAns& taille, mesure::TxFormeDixAns forme) { return mesure::NomDixAns(taille, forme).toUtf8(); }

// One shape of the dossier, opened first, then again with its statistics current.
bool Mesurer(const mesure::TxTailleDixAns& taille, mesure::TxFormeDixAns forme, const QString& reglages)
{
    QTemporaryDir dossier;
    const QString chemin = mesure::CopieDossierDixAns(taille, dossier.path(), forme);
    if (chemin.isEmpty())
        return false;
    TxConnexion::DefinirDossierProgramme(reglages);
    const QByteArray t = Nom(taille, forme);

    if (!mesure::OuvrirDixAns(chemin))
        return false;
    const bool anciennes = StatistiquesIndexAnciennes(Connexion());
    const int dues = int(TxClotures::AnneesARattraper().size());
    TxRattrapage rattrapage;
    if (forme == mesure::TxFormeDixAns::JamaisClose)
        rattrapage = RattraperALaConnexion();
    const TxOuverture premiere = Ouverture(false);
    const int archives = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS"), {}, -1);
    const int annees = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, -1);
    Fermer();
    if (forme == mesure::TxFormeDixAns::JamaisClose) {
        std::printf("Première ouverture, %s, %d années à clore : comptes remplis et années closes à la connexion en %.2f s, "
                    "%d textes de suivi, le dernier « %s »\n",
                    t.constData(), dues, rattrapage.Temps, rattrapage.Lignes, rattrapage.Derniere.toUtf8().constData());
        for (const QString& e : rattrapage.Etapes)
            std::printf("  %s\n", e.toUtf8().constData());
        std::printf("Première ouverture, %s : ligne de suivi de la connexion immobile au plus %.2f s (objectif : 1 au plus)\n",
                    t.constData(), rattrapage.PlusLongArret);
        std::printf("Première ouverture, %s : de la connexion acceptée à l'accueil posé %.2f s (objectif : 5 au plus)\n", t.constData(),
                    rattrapage.Temps + premiere.Accueil);
        std::printf("Première ouverture, %s : archives des années closes écrites en fond, %d sur %d, la dernière %.2f s après la "
                    "connexion acceptée\n",
                    t.constData(), archives, annees, rattrapage.Temps + premiere.Archives);
    }
    std::printf("Première ouverture, %s, statistiques des index %s : fenêtre principale peinte en %.2f s (objectif : 1 au plus)\n",
                t.constData(), anciennes ? "anciennes" : "à jour", premiere.Fenetre);
    std::printf("Première ouverture, %s, statistiques des index %s : accueil posé en %.2f s\n", t.constData(),
                anciennes ? "anciennes" : "à jour", premiere.Accueil);

    if (!mesure::OuvrirDixAns(chemin))
        return false;
    QElapsedTimer montre;
    montre.start();
    const int n = RecalculerStatistiquesIndex(Connexion());
    std::printf("Statistiques de %d index recalculées, %s : %.2f s\n", n, t.constData(), montre.elapsed() / 1000.0);
    Fermer();

    if (!mesure::OuvrirDixAns(chemin))
        return false;
    const TxOuverture suivante = Ouverture(true);
    Fermer();
    std::printf("Ouverture suivante, %s, statistiques à jour : fenêtre principale peinte en %.2f s\n", t.constData(), suivante.Fenetre);
    std::printf("Ouverture suivante, %s, statistiques à jour : accueil posé en %.2f s (objectif : 1 au plus)\n", t.constData(),
                suivante.Accueil);
    std::printf("Accueil, %s : « Actualiser » jusqu'à l'accueil posé %.2f s (objectif : 1 au plus)\n", t.constData(),
                suivante.Actualiser);
    // The opening's reads do not depend on the statistics: the first one
    // costs what the next one costs, within the cache warming up and the
    // refresh running in the background meanwhile.
    if (forme == mesure::TxFormeDixAns::Close && suivante.Accueil > 0)
        std::printf("Première ouverture (statistiques anciennes) sur ouverture suivante (à jour), %s : accueil posé, rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    t.constData(), premiere.Accueil / suivante.Accueil);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxAvantApplication avant;
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    ForcerPixelsParPouce(96);
    QTemporaryDir reglages;
    InstallerAppuisDuProgramme();
    InstallerEcransDuProgramme();

    const mesure::TxTailleDixAns taille = mesure::TailleDemandee();
    // Both kept dossiers made (or upgraded) before anything is timed.
    if (mesure::DossierDixAns(taille, mesure::TxFormeDixAns::JamaisClose).isEmpty() ||
        mesure::DossierDixAns(taille, mesure::TxFormeDixAns::Close).isEmpty())
        return 1;
    TxConnexion::DefinirDossierProgramme(reglages.path());
    LectureFondActive = true;

    // The program's own first window (styles, fonts, icons) paid on an
    // empty dossier first: what follows compares the openings alone.
    {
        QTemporaryDir vide;
        const QString modele = mesure::CopierModele(vide);
        if (modele.isEmpty())
            return 1;
        TxParamsConnexion p;
        p.Chemin = modele;
        Connexion().Ouvrir(p);
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        (void)Ouverture(false);
        Fermer();
    }

    for (const mesure::TxFormeDixAns forme : {mesure::TxFormeDixAns::JamaisClose, mesure::TxFormeDixAns::Close})
        if (!Mesurer(taille, forme, reglages.path()))
            return 1;
    mesure::FermerConnexion();
    return 0;
}
