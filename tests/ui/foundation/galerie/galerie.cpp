// galerie [folder]: PNG sheets of every themed control in every state, then
// checked against the list of sheets (exit code 1 when one is missing).
// galerie --vivant <sheet>: that sheet as a live window.
// galerie <folder> <k>/<n>: only the k-th of n shares of the sheets (the
// report pages with share 0), so that the test runs in parallel processes.
// galerie <folder> <k>/<n> --un-theme: each sheet of the share in one theme
// at each DPI (the tests' run: the themes differ in colours only).
// Exit codes: 1 a sheet missing, 2 a bad argument, 3 no model database
// (ZOV_MODELE, else Modele.FDB beside the program), 4 an error while drawing,
// 5 a text that a sheet does not show whole (each one written out).
#include "platform/fb/Firebird.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Isolement.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The sheets copy the model to scratch dossiers: without it they would stop
// on a closed database.
QString ModeleAbsent()
{
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    return QFileInfo(modele).isFile() ? QString() : modele;
}

int Galerie(int argc, char** argv, bool vivant, zov::TxApplication& app)
{
    if (vivant) {
        std::unique_ptr<QWidget> fenetre(zov::test::PlancheVivante(QString::fromLocal8Bit(argv[2])));
        if (!fenetre) {
            std::fprintf(stderr, "Planche inconnue : %s (planches : %s)\n", argv[2],
                         zov::test::NomsPlanches().join(QStringLiteral(", ")).toUtf8().constData());
            return 1;
        }
        app.setQuitOnLastWindowClosed(true);
        fenetre->show();
        return app.exec();
    }
    // An option it does not know is never taken for the folder to write.
    if (argc > 1 && argv[1][0] == '-') {
        std::fprintf(stderr, "Usage : galerie [dossier [k/n [--un-theme]]] | galerie --vivant <planche>\n");
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("galerie");
    int part = 0, parts = 1;
    if (argc > 2) {
        const QStringList p = QString::fromLocal8Bit(argv[2]).split(u'/');
        bool ok1 = false, ok2 = false;
        if (p.size() == 2) {
            part = p[0].toInt(&ok1);
            parts = p[1].toInt(&ok2);
        }
        if (!ok1 || !ok2 || parts < 1 || part < 0 || part >= parts) {
            std::fprintf(stderr, "Argument invalide : %s (attendu : k/n, 0 <= k < n)\n", argv[2]);
            return 2;
        }
    }
    bool unTheme = false;
    if (argc > 3) {
        const char* invalide = std::strcmp(argv[3], "--un-theme") != 0 ? argv[3] : argc > 4 ? argv[4] : nullptr;
        if (invalide) {
            std::fprintf(stderr, "Argument invalide : %s (attendu : --un-theme)\n", invalide);
            return 2;
        }
        unTheme = true;
    }
    QStringList ecrits = zov::test::EcrireGalerie(dossier, part, parts, unTheme);
    if (part == 0)
        ecrits += zov::test::EcrireEditions(dossier);
    for (const QString& f : ecrits)
        std::printf("%s\n", f.toUtf8().constData());
    QStringList manquants = zov::test::FichiersManquants(dossier, part, parts, unTheme);
    if (part == 0)
        for (const QString& f : zov::test::EditionsAttendues())
            if (!zov::test::PngLisible(QDir(dossier).filePath(f)))
                manquants << f;
    for (const QString& f : manquants)
        std::fprintf(stderr, "Planche manquante : %s\n", f.toUtf8().constData());
    for (const QString& c : zov::test::TextesCoupesGalerie())
        std::fprintf(stderr, "Texte coupé : %s\n", c.toUtf8().constData());
    for (const QString& d : zov::test::DefautsGalerie())
        std::fprintf(stderr, "Défaut : %s\n", d.toUtf8().constData());
    if (!manquants.isEmpty())
        return 1;
    return zov::test::TextesCoupesGalerie().isEmpty() && zov::test::DefautsGalerie().isEmpty() ? 0 : 5;
}

} // namespace

QString zov::test::RacineSourcesGalerie() { return QString::fromUtf8(ZOV_RACINE_SOURCES); }

int main(int argc, char** argv)
{
    const bool vivant = argc > 2 && std::strcmp(argv[1], "--vivant") == 0;
    // Run by the tests, it never reads the settings of the machine's user.
    if (!vivant)
        zov::test::IsolerDossiers();
    if (!vivant && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    if (const QString modele = ModeleAbsent(); !modele.isEmpty()) {
        std::fprintf(stderr,
                     "La galerie a besoin de la base modèle, introuvable : %s\n"
                     "Construisez-la d'abord : ctest --test-dir <dossier de construction> -R modele.construction\n",
                     modele.toUtf8().constData());
        return 3;
    }
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    // Off screen nobody answers a message box: an error in an event is
    // written out and fails the run.
    bool erreur = false;
    if (!vivant)
        zov::TxApplication::DefinirGestionnaire([&erreur](const std::exception&, const QString& message) {
            std::fprintf(stderr, "Erreur dans la galerie : %s\n", message.toUtf8().constData());
            erreur = true;
        });
    int r = 4;
    try {
        r = Galerie(argc, argv, vivant, app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Galerie interrompue : %s\n", zov::MessageDe(e).toUtf8().constData());
    }
    // The embedded engine stops before the program's statics go.
    zov::fb::Arreter();
    return r == 0 && erreur ? 4 : r;
}
