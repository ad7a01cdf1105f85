/*
 * Keeps the latest weather reading in one process-wide record and tells a registered listener when
 * another arrives. Publier writes the reading under the mutex, then queues the listener's call to
 * the application object's thread. The getters take the same mutex, each for its own value, so two
 * successive calls may straddle a new reading.
 */
#include "ui/shell/MeteoEnAttente.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace zov {

namespace {

struct TxEtatMeteo {
    QMutex Verrou;
    bool Disponible = false;
    double Temperature = 0;
    TxTempsQuIlFait Temps = tqInconnu;
    const void* Proprietaire = nullptr;
    std::function<void()> SurMeteo; // main thread only
};

TxEtatMeteo& Etat()
{
    static TxEtatMeteo etat;
    return etat;
}

} // namespace

TxTempsQuIlFait xTempsDeCode(int code)
{
    if (code == 0)
        return tqSoleil;
    if (code == 1 || code == 2)
        return tqPeuNuageux;
    if (code == 3)
        return tqNuageux;
    if (code == 45 || code == 48)
        return tqBrouillard;
    if ((code >= 51 && code <= 57) || (code >= 61 && code <= 67))
        return tqPluie;
    if (code >= 80 && code <= 82)
        return tqAverse;
    if ((code >= 71 && code <= 77) || code == 85 || code == 86)
        return tqNeige;
    if (code >= 95 && code <= 99)
        return tqOrage;
    // Gaps between the ranges end here too: 60 lies between 57 and 61, so it gives tqInconnu.
    return tqInconnu;
}

void TxMeteo::Demarrer(const QString&, const QString&, const QString&) {}

void TxMeteo::Rafraichir() {}

bool TxMeteo::Disponible()
{
    QMutexLocker l(&Etat().Verrou);
    return Etat().Disponible;
}

double TxMeteo::Temperature()
{
    QMutexLocker l(&Etat().Verrou);
    return Etat().Temperature;
}

TxTempsQuIlFait TxMeteo::Temps()
{
    QMutexLocker l(&Etat().Verrou);
    return Etat().Temps;
}

void TxMeteo::DefinirSurMeteo(const void* proprietaire, std::function<void()> surMeteo)
{
    Etat().Proprietaire = proprietaire;
    Etat().SurMeteo = std::move(surMeteo);
}

void TxMeteo::RetirerSurMeteo(const void* proprietaire)
{
    // If B has registered since, a late withdrawal by A changes nothing and B keeps its callback.
    if (Etat().Proprietaire != proprietaire)
        return;
    Etat().Proprietaire = nullptr;
    Etat().SurMeteo = nullptr;
}

// Forgets the reading but keeps the listener, which is not called.
void TxMeteo::Reinitialiser()
{
    QMutexLocker l(&Etat().Verrou);
    Etat().Disponible = false;
    Etat().Temperature = 0;
    Etat().Temps = tqInconnu;
}

void TxTacheMeteo::Publier(double temperature, int code, const QString&)
{
    {
        QMutexLocker l(&Etat().Verrou);
        Etat().Disponible = true;
        Etat().Temperature = temperature;
        Etat().Temps = xTempsDeCode(code);
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                // Looked up when the queued call runs, so a listener withdrawn in the meantime is
                // not called.
                if (Etat().SurMeteo)
                    Etat().SurMeteo();
            },
            Qt::QueuedConnection);
}

} // namespace zov
