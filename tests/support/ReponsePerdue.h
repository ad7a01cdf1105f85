#pragma once
// What the tests of a lost answer share: the relay in front of the test
// server, and the answer a save's key gives once the server is heard again.
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ProxyTcp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace zov::test {

// While it lives, a relay in front of the test server whose port ZOV_FB_PORT
// names, and ZOV_FB_PORT naming the relay: the test's connections (and its
// reattachments) go through it. The previous value comes back after.
class TxRelaisServeur {
public:
    TxRelaisServeur() : FAvant(qgetenv("ZOV_FB_PORT")), FRelais(FAvant.toInt())
    {
        if (FRelais.Port() > 0)
            qputenv("ZOV_FB_PORT", QByteArray::number(FRelais.Port()));
    }
    ~TxRelaisServeur() { qputenv("ZOV_FB_PORT", FAvant); }
    TxRelaisServeur(const TxRelaisServeur&) = delete;
    TxRelaisServeur& operator=(const TxRelaisServeur&) = delete;
    bool Pret() const { return FRelais.Port() > 0; }
    TxProxyTcp* operator->() { return &FRelais; }

private:
    QByteArray FAvant;
    TxProxyTcp FRelais;
};

// The next commit of the program's connection meets the cut of the relay:
// once the server has done it (its answer dropped, the links cut dans ms
// later), or before it leaves.
inline void CouperALaValidation(TxRelaisServeur& relais, bool apresEnvoi, int dans = 500)
{
    SurAvantValidation = [&relais, apresEnvoi, dans](TxConnexion& c) {
        if (&c != &TxConnexion::Instance())
            return;
        SurAvantValidation = nullptr;
        if (apresEnvoi)
            relais->CouperApresReponse(dans);
        else
            relais->Couper();
    };
}

// A copy of the model on the test server, the program's connection open
// on it through the relay; all let go, the seam too, when it goes.
class TxDossierParRelais {
public:
    TxDossierParRelais()
    {
        FRelais = std::make_unique<TxRelaisServeur>();
        if (!FRelais->Pret())
            return;
        FBase = std::make_unique<BaseDeTest>(ModeBase::Serveur);
        Connexion().Ouvrir(FBase->Params());
    }
    ~TxDossierParRelais()
    {
        SurAvantValidation = nullptr;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Connexion().Fermer();
        FBase.reset();
        FRelais.reset();
    }
    TxDossierParRelais(const TxDossierParRelais&) = delete;
    TxDossierParRelais& operator=(const TxDossierParRelais&) = delete;
    bool Pret() const { return FBase != nullptr; }
    TxRelaisServeur& Relais() { return *FRelais; }

private:
    std::unique_ptr<TxRelaisServeur> FRelais;
    std::unique_ptr<BaseDeTest> FBase;
};

// The answer of a save's key once the server is heard again: asked again
// and again while it cannot tell, at most 30 s.
inline TxIssueEnregistrement IssueAuRetour(const TxEnregistrementEnAttente& attente, qint64& id)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const TxIssueEnregistrement issue = ChercherEnregistrement(Connexion(), attente, id);
        if (issue != TxIssueEnregistrement::ieInconnue || t.elapsed() > 30000)
            return issue;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
}

// What a person reads when the same save is tried again with the key of
// one that landed.
inline const QString DejaFait = QStringLiteral(
    "Cet enregistrement a déjà été fait : il n'est pas refait. Rouvrez la fiche depuis sa liste pour le voir.");

// The sentence of whatever the call raises; empty when it raises nothing.
inline QString PhraseDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return TxConnexion::TraduireErreurOuMessage(e);
    }
    return {};
}

} // namespace zov::test
