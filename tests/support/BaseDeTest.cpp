/*
 * Gives each test a database file of its own: BaseDeTest copies the model into a temporary folder
 * and describes how to connect to that copy, and BaseOuverte opens the process-wide connection on
 * it. The fixtures call OuvrirBase and FermerBase around the test. The folder lives as long as the
 * BaseDeTest object, so connections have to be closed before it goes.
 */
#include "tests/support/BaseDeTest.h"
#include "tests/support/ServeurDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace zov::test {

namespace {

QString Env(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

// The server runs as its own account: hand it the copy.
void DonnerAuServeur(const QString& chemin)
{
    // Only root may give a file away; under another account the copy keeps its owner.
    if (geteuid() != 0)
        return;
    if (passwd* pw = getpwnam("firebird"))
        (void)chown(QFile::encodeName(chemin).constData(), pw->pw_uid, pw->pw_gid);
}

} // namespace

bool ServeurDisponible()
{
    return !Env("ZOV_FB_SERVEUR").isEmpty() && !Env("ZOV_FB_MOT_DE_PASSE").isEmpty() && !Env("ZOV_FB_DOSSIER").isEmpty();
}

QString BaseDeTest::Modele()
{
    const QString m = Env("ZOV_MODELE");
    if (m.isEmpty() || !QFileInfo::exists(m))
        throw Exception(QStringLiteral("Base modèle des tests introuvable (ZOV_MODELE=%1).").arg(m));
    return m;
}

BaseDeTest::BaseDeTest(ModeBase mode) : FMode(mode)
{
    if (mode == ModeBase::Serveur) {
        FTemp = std::make_unique<QTemporaryDir>(Env("ZOV_FB_DOSSIER") + QStringLiteral("/test-XXXXXX"));
    } else {
        FTemp = std::make_unique<QTemporaryDir>();
    }
    if (!FTemp->isValid())
        throw Exception(QStringLiteral("Dossier temporaire impossible : %1").arg(FTemp->errorString()));
    FDossier = FTemp->path();
    FChemin = FDossier + QStringLiteral("/TEST.FDB");
    if (!QFile::copy(Modele(), FChemin))
        throw Exception(QStringLiteral("Copie de la base modèle impossible vers %1").arg(FChemin));
    // QFile::copy carries the model's permissions over, so a read-only model would otherwise give
    // a copy that cannot be written.
    QFile::setPermissions(FChemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (mode == ModeBase::Serveur) {
        // QTemporaryDir makes its folder for its owner alone, so handing over the file without the
        // folder would leave the server unable to reach it.
        DonnerAuServeur(FDossier);
        DonnerAuServeur(FChemin);
    }
}

BaseDeTest::~BaseDeTest() = default;

TxParamsConnexion BaseDeTest::Params() const
{
    if (FMode == ModeBase::Serveur)
        return ParamsServeurDeTest(FChemin);
    TxParamsConnexion p;
    p.Chemin = FChemin;
    return p;
}

void BaseOuverte::OuvrirBase(ModeBase mode)
{
    FBase = std::make_unique<BaseDeTest>(mode);
    Connexion().Ouvrir(FBase->Params());
}

void BaseOuverte::FermerBase()
{
    // FBase is null when SetUp skipped the test: TearDown still runs then, with no connection to
    // close.
    if (FBase)
        Connexion().Fermer();
    FBase.reset();
}

std::unique_ptr<TxConnexion> BaseOuverte::AutrePoste()
{
    // Needs OuvrirBase first, since FBase is dereferenced. The caller owns the connection.
    auto c = std::make_unique<TxConnexion>();
    c->Ouvrir(FBase->Params());
    return c;
}

void TestBase::SetUp()
{
    if (Mode() == ModeBase::Serveur && !ServeurDisponible())
        GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
    OuvrirBase(Mode());
}

} // namespace zov::test
