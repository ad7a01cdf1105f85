#pragma once
// A workstation with a data root of its own: the configuration names the
// root ([Donnees]) and the engine ([Base]: the embedded one, or the test
// server with its account), and dossiers are copies of the model under it.
#include "core/Connexion.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace zov::test {

class RacineDeTest {
public:
    explicit RacineDeTest(ModeBase mode = ModeBase::Embarque) : FMode(mode)
    {
        const QString sous = mode == ModeBase::Serveur ? QString::fromLocal8Bit(qgetenv("ZOV_FB_DOSSIER")) : FConfig.Libre();
        FTemp = std::make_unique<QTemporaryDir>(sous + QStringLiteral("/racine-XXXXXX"));
        if (!FTemp->isValid())
            throw Exception(QStringLiteral("Racine de test impossible sous %1").arg(sous));
        FRacine = FTemp->path() + u'/';
        if (mode == ModeBase::Serveur) {
            // The server's account reaches the root through its group.
            if (passwd* pw = getpwnam("firebird"))
                (void)::chown(QFile::encodeName(FTemp->path()).constData(), uid_t(-1), pw->pw_gid);
            (void)::chmod(QFile::encodeName(FTemp->path()).constData(), 02770);
        }
        EcrireConfig(QString());
    }

    ModeBase Mode() const { return FMode; }
    const QString& Racine() const { return FRacine; }
    ConfigDeTest& Config() { return FConfig; }

    // [Base] names this database (may be empty), [Donnees] the root.
    void EcrireConfig(const QString& base, const QString& suite = {})
    {
        QString t = QStringLiteral("[Base]\n");
        if (FMode == ModeBase::Serveur) {
            t += QStringLiteral("Serveur=%1\nPort=%2\nUtilisateur=%3\nMotDePasse=%4\n")
                     .arg(QString::fromLocal8Bit(qgetenv("ZOV_FB_SERVEUR")), QString::fromLocal8Bit(qgetenv("ZOV_FB_PORT")),
                          Utilisateur(), QString::fromLocal8Bit(qgetenv("ZOV_FB_MOT_DE_PASSE")));
        } else {
            t += QStringLiteral("Serveur=\nUtilisateur=\n");
        }
        t += QStringLiteral("Chemin=%1\n[Donnees]\nLocal=%2\n").arg(base, FRacine) + suite;
        ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), t);
    }

    // A dossier folder CODE/CODE.FDB copied from a database file, with its marker.
    TxDossier Creer(const QString& code, const QString& nom, const QString& source = BaseDeTest::Modele())
    {
        const QString dossier = FRacine + code;
        QDir().mkpath(dossier);
        const QString chemin = dossier + u'/' + code + QStringLiteral(".FDB");
        if (!QFile::copy(source, chemin))
            throw Exception(QStringLiteral("Copie impossible vers %1").arg(chemin));
        QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        TxConnexion::EcrireMarqueur(dossier, nom, code + QStringLiteral(".FDB"), -1);
        for (const TxDossier& d : TxConnexion::Dossiers())
            if (d.Code == code)
                return d;
        throw Exception(QStringLiteral("Dossier %1 introuvable après sa création").arg(code));
    }

    TxParamsConnexion Params(const QString& chemin) const { return TxConnexion::ParamsDossier(chemin); }

private:
    static QString Utilisateur()
    {
        const QString u = QString::fromLocal8Bit(qgetenv("ZOV_FB_UTILISATEUR"));
        return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
    }

    ModeBase FMode;
    ConfigDeTest FConfig;
    std::unique_ptr<QTemporaryDir> FTemp;
    QString FRacine;
};

} // namespace zov::test
