// The login's first answer on a big garage's dossier (bench/DossierDixAns.h:
// a tenth of it, or the whole with tools/mesurer.sh --complet), from the
// start's opening to the window ready to type in: on its sound copy, then on
// a copy whose page inventory is damaged, which the login says with its
// remedy (the structure read before the engine opens it, read again to be
// sure, the backups offered). The rounds alternate, the best of each side.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "ui/foundation/Controles.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Login.h"

#include "bench/Mesure.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace zov;

namespace {

// The start's opening, then the login built and ready; seconds.
double PremiereReponse(const QString& attendu)
{
    TxDossierAbime::Oublier();
    Connexion().Fermer();
    QElapsedTimer montre;
    montre.start();
    if (!OuvrirBaseAuDemarrage())
        return -1;
    auto f = std::make_unique<TfrmLogin>();
    f->PreparerSaisie();
    const double s = montre.nsecsElapsed() / 1e9;
    if (!attendu.isEmpty() && f->lblBanniere->Texte() != attendu) {
        std::fprintf(stderr, "la connexion dit : %s\n", f->lblBanniere->Texte().toUtf8().constData());
        return -1;
    }
    return s;
}

void Ecrire(const QString& chemin, const QString& texte)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(texte.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir public_, perso, racine;
    qputenv("PUBLIC", QFile::encodeName(public_.path()));
    qputenv("APPDATA", QFile::encodeName(perso.path()));
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    mesure::InstallerAppuisDixAns();
    const mesure::TxTailleDixAns taille = mesure::TailleDemandee();
    const QString sain = racine.path() + QStringLiteral("/SAIN");
    const QString abime = racine.path() + QStringLiteral("/ABIME");
    QDir().mkpath(sain);
    QDir().mkpath(abime);
    const QString cheminSain = mesure::CopieDossierDixAns(taille, sain);
    if (cheminSain.isEmpty())
        return 1;
    const QString cheminAbime = abime + u'/' + QFileInfo(cheminSain).fileName();
    if (!QFile::copy(cheminSain, cheminAbime))
        return 1;
    {
        // The page inventory's body drawn at random.
        QFile f(cheminAbime);
        if (!f.open(QIODevice::ReadWrite))
            return 1;
        const QByteArray entete = f.read(20);
        const int page = uchar(entete[16]) | (uchar(entete[17]) << 8);
        QByteArray corps(page - 16, '\0');
        for (int i = 0; i < corps.size(); ++i)
            corps[i] = char((i * 2654435761u) >> 24);
        f.seek(page + 16);
        f.write(corps);
    }
    TxConnexion::EcrireMarqueur(sain, QStringLiteral("Sain"), QFileInfo(cheminSain).fileName(), -1);
    TxConnexion::EcrireMarqueur(abime, QStringLiteral("Abîmé"), QFileInfo(cheminAbime).fileName(), -1);
    QDir().mkpath(public_.path() + QStringLiteral("/Zov/ZovRivura"));
    const QString config = public_.path() + QStringLiteral("/Zov/ZovRivura/ZovRivura.ini");
    const auto configurer = [&](const QString& chemin) {
        Ecrire(config, QStringLiteral("[Base]\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2/\n").arg(chemin, racine.path()));
        TxConnexion::MemoriserDossier(chemin);
    };
    double meilleurSain = 0, meilleurAbime = 0;
    for (int tour = 0; tour < 5; ++tour) {
        configurer(cheminSain);
        const double s = PremiereReponse(QString());
        configurer(cheminAbime);
        const double a = PremiereReponse(TexteDossierAbimeConnexion(cheminAbime));
        if (s < 0 || a < 0) {
            std::fprintf(stderr, "Première réponse de la connexion : tour %d manqué\n", tour + 1);
            return 1;
        }
        meilleurSain = tour == 0 ? s : std::min(meilleurSain, s);
        meilleurAbime = tour == 0 ? a : std::min(meilleurAbime, a);
    }
    Connexion().Fermer();
    const QByteArray nom = mesure::NomDixAns(taille).toUtf8();
    std::printf("Première réponse de la connexion, %s (%.0f Mo) : dossier sain %.2f s ; dossier abîmé %.2f s ; écart %.2f s "
                "(objectif : 1 au plus)\n",
                nom.constData(), QFileInfo(cheminSain).size() / 1048576.0, meilleurSain, meilleurAbime,
                meilleurAbime - meilleurSain);
    mesure::FermerConnexion();
    return 0;
}
