// What the check before an upgrade costs on a big garage's dossier
// (bench/DossierDixAns.h: a tenth of it, or the whole with tools/mesurer.sh
// --complet): its whole file read by the program, then the engine's online
// validation of every table and index in zov-moteur-isole, then its
// counters, as the upgrade runs it before its first step, against the
// backup the upgrade makes of the same dossier right after (in
// zov-moteur-isole too), the baseline of the same run. Then the program's
// reading of the whole file alone, as a first opening of the dossier runs
// it before the login shows, against the plain reading of the same file.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Pages.h"
#include "platform/fb/Partage.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zov;

int main(int argc, char** argv)
{
    // The engine shared as the program shares it: the validation and the
    // backup run in zov-moteur-isole, beside this process's attachment.
    QTemporaryDir moteur;
    fb::PartagerMoteurEmbarque(moteur.path() + QStringLiteral("/firebird"), moteur.path() + QStringLiteral("/verrous"));
    QCoreApplication app(argc, argv);
    mesure::InstallerAppuisDixAns();
    QTemporaryDir public_, perso, racine;
    qputenv("PUBLIC", QFile::encodeName(public_.path()));
    qputenv("APPDATA", QFile::encodeName(perso.path()));
    const mesure::TxTailleDixAns taille = mesure::TailleDemandee();
    const QString chemin = mesure::DossierDixAnsDansRacine(taille, racine.path());
    if (chemin.isEmpty())
        return 1;
    const QString programme = racine.path() + QStringLiteral("/programme");
    {
        QFile ini(programme + QStringLiteral("/ZovRivura.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(QStringLiteral("[Base]\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2/\n").arg(chemin, racine.path()).toUtf8());
    }
    TxParamsConnexion p;
    p.Chemin = chemin;
    // Open, as when the upgrade runs.
    Connexion().Ouvrir(p);
    const TxDossier d = TxMiseANiveau::DossierCourant();
    double validation = 0, sauvegarde = 0;
    try {
        for (int tour = 0; tour < 3; ++tour) {
            QElapsedTimer montre;
            montre.start();
            TxEntretien::VerifierAvantChangement(d, p);
            const double v = montre.elapsed() / 1000.0;
            montre.restart();
            const QString fichier = TxSauvegardes::Sauvegarder(d);
            const double s = montre.elapsed() / 1000.0;
            QFile::remove(fichier);
            validation = tour == 0 ? v : std::min(validation, v);
            sauvegarde = tour == 0 ? s : std::min(sauvegarde, s);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxConnexion::TraduireErreurOuMessage(e).Texte().toUtf8().constData());
        Connexion().Fermer();
        return 1;
    }
    Connexion().Fermer();
    // The file read as it is, then its pages read whole; the best of three each.
    double brute = 0, pages = 0;
    for (int tour = 0; tour < 3; ++tour) {
        QElapsedTimer montre;
        montre.start();
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QByteArray bloc(1 << 20, '\0');
        while (f.read(bloc.data(), bloc.size()) > 0) {
        }
        f.close();
        const double b = montre.elapsed() / 1000.0;
        montre.restart();
        const fb::BilanPages bilan = fb::InspecterPages(chemin, fb::PorteePages::Entier);
        const double p = montre.elapsed() / 1000.0;
        if (!bilan.Lu || bilan.Abimee()) {
            std::fprintf(stderr, "%s\n", bilan.Texte().toUtf8().constData());
            return 1;
        }
        brute = tour == 0 ? b : std::min(brute, b);
        pages = tour == 0 ? p : std::min(pages, p);
    }
    const QByteArray nom = mesure::NomDixAns(taille).toUtf8();
    const char* t = nom.constData();
    std::printf("Vérification avant la mise à niveau, %s (%.0f Mo) : fichier entier, validation en ligne et compteurs %.2f s ; "
                "la sauvegarde qui la suit %.2f s ; rapport %.2f (objectif : 0.5 au plus)\n",
                t, QFileInfo(chemin).size() / 1048576.0, validation, sauvegarde, sauvegarde > 0 ? validation / sauvegarde : 0.0);
    std::printf("Lecture du fichier entier à la première ouverture, %s : sa lecture brute %.2f s ; la lecture de ses pages %.2f s "
                "(objectif : 1 au plus)\n",
                t, brute, pages);
    mesure::FermerConnexion();
    return 0;
}
