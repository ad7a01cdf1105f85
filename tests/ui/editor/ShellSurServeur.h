#pragma once
// The main window on the editor's dossier, held by a Firebird server of the
// test's own (tools/serveur-firebird.sh): the cases that stop, hang or
// restart that server leave the shared test server to the other cases.
#include "tests/support/ReponsePerdue.h"
#include "tests/support/ServeurPrive.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace zov::test {

class ShellSurServeur : protected DossierEditeur {
protected:
    // The labels of a box, as the cases note them.
    static QString TextesBoite(QDialog* d)
    {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        return textes.join(u'|');
    }

    ServeurPrive FServeur;
    // With relais, the program reaches the server through it (a reply lost).
    std::unique_ptr<TxRelaisServeur> FRelais;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    // The server started, the dossier on it, the main window shown; boites
    // answers every box (put after the environment's own).
    void DemarrerSurServeur(std::function<int(QDialog*)> boites, bool fichesEnOnglet, bool relais = false)
    {
        QString erreur;
        ASSERT_TRUE(FServeur.Demarrer(erreur)) << erreur.toStdString();
        if (relais) {
            FRelais = std::make_unique<TxRelaisServeur>();
            ASSERT_TRUE(FRelais->Pret());
        }
        Preparer(ModeBase::Serveur);
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = std::move(boites);
        ASSERT_TRUE(DemarrerShell(FShell));
        FShell->SetFichesEnOnglet(fichesEnOnglet);
    }
    void ArreterSurServeur()
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        if (FBase)
            Finir();
        FRelais.reset();
        FServeur.Arreter();
    }
};

} // namespace zov::test
