// The upgrade of a big garage's dossier (bench/DossierDixAns.h: a tenth of
// it, or the whole with tools/mesurer.sh --complet) behind its progress
// window, offscreen, as an administrator says yes to the question: the
// dossier's check, its backup, then its steps (the home's indexes taken
// away first, built again over the ten years). While it runs, the window's
// counter « En cours depuis N s » is watched as it is painted: the longest
// time it stays still. The backup alone (TxSauvegardes::Sauvegarder) is
// the baseline of the same run.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/MiseANiveauSuivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/EcranMesure.h"

#include <algorithm>
#include <cstdio>

using namespace zov;

namespace {

// The texts of the window's counter as they are painted, with their times.
class TxSuiviCompteur : public QObject {
public:
    explicit TxSuiviCompteur(const QElapsedTimer& montre) : Montre(montre) {}
    const QElapsedTimer& Montre;
    QString Dernier;
    QVector<double> Temps;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        if (auto* eti = qobject_cast<TZov_Etiquette*>(o); eti && eti->Texte().startsWith(QStringLiteral("En cours depuis")) &&
                                                          eti->Texte() != Dernier) {
            Dernier = eti->Texte();
            Temps << Montre.elapsed() / 1000.0;
        }
        return false;
    }
};

// The home's two indexes taken away, the level one lower: the upgrade has a
// long step to run again, as a dossier of the previous version has.
bool Reculer()
{
    try {
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("DROP INDEX IX_PV_ECHEANCES_A_REGLER"));
            Connexion().Executer(QStringLiteral("DROP INDEX IX_PIECES_VENTE_TYPE_ETAT"));
        });
        return !TxMiseANiveau::EtapesManquantes().isEmpty();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Dossier non reculé : %s\n", TxConnexion::TraduireErreurOuMessage(e).Texte().toUtf8().constData());
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxAvantApplication avant;
    QTemporaryDir public_, perso, racine;
    qputenv("PUBLIC", QFile::encodeName(public_.path()));
    qputenv("APPDATA", QFile::encodeName(perso.path()));
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    InstallerAppuisDuProgramme();

    const mesure::TxTailleDixAns taille = mesure::TailleDemandee();
    const QString chemin = mesure::DossierDixAnsDansRacine(taille, racine.path());
    if (chemin.isEmpty())
        return 1;
    const QString programme = racine.path() + QStringLiteral("/programme");
    // The scripts of this build in its program folder, whose configuration
    // names the data root, where backups go.
    QFile::link(QFileInfo(mesure::ModeleBench()).absolutePath() + QStringLiteral("/bin/db"),
                programme + QStringLiteral("/db"));
    {
        QFile ini(programme + QStringLiteral("/ZovRivura.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(QStringLiteral("[Base]\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2/\n").arg(chemin, racine.path()).toUtf8());
    }
    if (!mesure::OuvrirDixAns(chemin) || !Reculer())
        return 1;
    const QByteArray nom = mesure::NomDixAns(taille).toUtf8();
    const char* t = nom.constData();

    // The baseline: the backup alone, on the same dossier, just before.
    double sauvegarde = 0;
    try {
        QElapsedTimer montre;
        montre.start();
        const QString fichier = TxSauvegardes::Sauvegarder(TxMiseANiveau::DossierCourant());
        sauvegarde = montre.elapsed() / 1000.0;
        QFile::remove(fichier);
        QFile::remove(fichier + QStringLiteral(".sha256"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxConnexion::TraduireErreurOuMessage(e).Texte().toUtf8().constData());
        return 1;
    }

    QElapsedTimer montre;
    TxSuiviCompteur suivi(montre);
    double duree = 0;
    SurMontrerModal = [&](QDialog* d) {
        // The question said yes to, the summary closed.
        if (!d->findChild<TxSuiviTravail*>())
            return int(mrYes);
        d->show();
        app.installEventFilter(&suivi);
        montre.start();
        const int r = d->exec();
        duree = montre.elapsed() / 1000.0;
        app.removeEventFilter(&suivi);
        return r;
    };
    QString erreur;
    const bool ok = ProposerMiseANiveau(true, QString(), erreur);
    SurMontrerModal = nullptr;
    Session().Fermer();
    Connexion().Fermer();
    if (!ok) {
        std::fprintf(stderr, "Mise à niveau en échec : %s\n", erreur.toUtf8().constData());
        return 1;
    }
    double avant_ = 0, immobile = 0;
    for (double x : suivi.Temps) {
        immobile = std::max(immobile, x - avant_);
        avant_ = x;
    }
    immobile = std::max(immobile, duree - avant_);
    QStringList temps;
    for (double x : suivi.Temps)
        temps << QString::number(x, 'f', 2);
    std::printf("  compteur changé à %s s\n", qPrintable(temps.join(QStringLiteral(", "))));
    std::printf("Mise à niveau, %s : %.2f s derrière sa fenêtre, dont la sauvegarde (seule : %.2f s) ; %lld textes du compteur\n", t,
                duree, sauvegarde, qlonglong(suivi.Temps.size()));
    std::printf("Mise à niveau, %s : compteur « En cours depuis » immobile au plus %.2f s (objectif : 1.2 au plus)\n", t, immobile);
    mesure::FermerConnexion();
    return 0;
}
