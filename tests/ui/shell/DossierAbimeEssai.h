#pragma once
// What the tests of a damaged dossier share: the sound sample they damage
// copies of, and the child's login that meets the damage.
#include "core/Exemple.h"
#include "maintenance/JeuExemple.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "ui/shell/Login.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include <functional>

namespace zov::test {

// The sample dossier SAIN in the root, made from the package's model as a
// garage's would be.
inline TxDossierExemple CreerDossierSain(RacineDeTest& racine)
{
    QFile::copy(BaseDeTest::Modele(), racine.Config().ModelePaquet());
    TxJeuExemple::DefinirDossierJeux(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/exemples"));
    TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("SAIN"), QString(), QStringLiteral("rivura"), {});
    TxJeuExemple::DefinirDossierJeux(QString());
    return d;
}

// The administrator's login, tried twice (the second try meets what the
// first left); each try said to dire as « connexion1 », « connexion2 »:
// « ouverte » or the login's banner.
inline bool ConnecterAdministrateur(TfrmLogin* login, const QString& motDePasse,
                                    const std::function<void(const char*, const QString&)>& dire)
{
    for (const char* essai : {"connexion1", "connexion2"}) {
        if (!login->lstIdentifiant->isHidden())
            login->lstIdentifiant->ChoisirCode(QStringLiteral("Administrateur"));
        else
            login->edtIdentifiant->SetTexte(QStringLiteral("Administrateur"));
        login->edtMotDePasse->SetTexte(motDePasse);
        const bool ouverte = login->Connecter();
        QApplication::processEvents();
        dire(essai, ouverte ? QStringLiteral("ouverte") : login->lblBanniere->Texte());
        if (ouverte)
            return true;
    }
    return false;
}

} // namespace zov::test
