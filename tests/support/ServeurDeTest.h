#pragma once
// The account and the place of the test server, as its script exports them
// (ZOV_FB_SERVEUR, ZOV_FB_PORT, ZOV_FB_UTILISATEUR, ZOV_FB_MOT_DE_PASSE): the
// tests and the other workstations they start open a dossier of it so.
#include "core/Types.h"

#include <QString>

namespace zov::test {

inline TxParamsConnexion ParamsServeurDeTest(const QString& chemin)
{
    const auto env = [](const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); };
    TxParamsConnexion p;
    p.Chemin = chemin;
    p.Serveur = env("ZOV_FB_SERVEUR");
    p.Port = env("ZOV_FB_PORT").toInt();
    p.Utilisateur = env("ZOV_FB_UTILISATEUR").isEmpty() ? QStringLiteral("SYSDBA") : env("ZOV_FB_UTILISATEUR");
    p.MotDePasse = env("ZOV_FB_MOT_DE_PASSE");
    return p;
}

} // namespace zov::test
