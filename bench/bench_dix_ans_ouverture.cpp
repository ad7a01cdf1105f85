// The first opening of a big garage's dossier after ten years of growth
// (bench/DossierDixAns.h: a tenth of it, or the whole with tools/mesurer.sh
// --complet), its index statistics those of the day it started, as after an
// import, a migration or a restore: from the login accepted to the main
// window's home settled (its figures and its to-do list read), offscreen at
// 1360 x 768; then the same opening once the statistics are current, and
// the refresh of the statistics alone.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "data/lists/LectureFond.h"
#include "screens/28-statistics/Accueil.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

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

struct TxOuverture {
    double Fenetre = 0; // the main window drawn
    double Accueil = 0; // the home's figures and to-do list read
};

// From the login accepted to the main window drawn, then to the home
// settled, as the program opens it (SessionInteractive).
TxOuverture Ouverture()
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
    QElapsedTimer borne;
    borne.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        TxVueAccueil* accueil = nullptr;
        for (TxVueAccueil* v : shell->findChildren<TxVueAccueil*>())
            if (v->isVisible())
                accueil = v;
        if (accueil && !accueil->Chargement() && !accueil->LectureATraiter())
            break;
        if (borne.elapsed() > 300000) {
            std::fprintf(stderr, "L'accueil ne s'est pas posé en 5 minutes.\n");
            r.Accueil = -1;
            return r;
        }
    }
    (void)shell->grab();
    r.Accueil = montre.elapsed() / 1000.0;
    shell->close();
    shell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return r;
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
    QTemporaryDir dossier;
    const QString chemin = mesure::CopieDossierDixAns(taille, dossier.path());
    if (chemin.isEmpty())
        return 1;
    TxConnexion::DefinirDossierProgramme(reglages.path());
    LectureFondActive = true;
    const char* t = mesure::NomDixAns(taille);

    // The program's own first window (styles, fonts, icons) paid on an
    // empty dossier first: what follows compares the two openings alone.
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
        (void)Ouverture();
        Fermer();
    }

    if (!mesure::OuvrirDixAns(chemin))
        return 1;
    const bool anciennes = StatistiquesIndexAnciennes(Connexion());
    const TxOuverture premiere = Ouverture();
    Fermer();
    std::printf("Première ouverture, %s, statistiques des index %s : fenêtre principale peinte en %.2f s (objectif : 1 au plus)\n",
                t, anciennes ? "anciennes" : "à jour", premiere.Fenetre);
    std::printf("Première ouverture, %s, statistiques des index %s : accueil posé en %.2f s\n", t, anciennes ? "anciennes" : "à jour",
                premiere.Accueil);

    if (!mesure::OuvrirDixAns(chemin))
        return 1;
    QElapsedTimer montre;
    montre.start();
    const int n = RecalculerStatistiquesIndex(Connexion());
    std::printf("Statistiques de %d index recalculées, %s : %.2f s\n", n, t, montre.elapsed() / 1000.0);
    Fermer();

    if (!mesure::OuvrirDixAns(chemin))
        return 1;
    const TxOuverture suivante = Ouverture();
    Fermer();
    std::printf("Ouverture suivante, %s, statistiques à jour : fenêtre principale peinte en %.2f s, accueil posé en %.2f s\n", t,
                suivante.Fenetre, suivante.Accueil);
    // The opening's reads do not depend on the statistics: the first one
    // costs what the next one costs, within the cache warming up and the
    // refresh running in the background meanwhile.
    if (suivante.Accueil > 0)
        std::printf("Première ouverture (statistiques anciennes) sur ouverture suivante (à jour), %s : accueil posé, rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    t, premiere.Accueil / suivante.Accueil);
    mesure::FermerConnexion();
    return 0;
}
