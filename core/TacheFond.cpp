#include "core/TacheFond.h"
#include "core/Echecs.h"
#include "core/Reconnexion.h"
#include "core/CacheConnexion.h"
#include "core/Langue.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QHash>
#include <QSet>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace zov {

namespace {

// Main thread only: the live tokens and the last token given.
QSet<int32_t>& Jetons()
{
    static QSet<int32_t> s;
    return s;
}
int32_t gDernierJeton = 0;

std::atomic<int> gEnCours{0};
std::atomic<bool> gFinDemandee{false};

// The tasks' connections while their works run, by token, for Finir and
// Arreter: each is withdrawn under the lock before it closes, so a
// cancellation never reaches a closed attachment.
std::mutex gVerrouConnexions;
QHash<int32_t, TxConnexion*> gConnexions;

// Published by a task's thread while its work runs.
thread_local TxConnexion* tConnexion = nullptr;
thread_local const std::function<void(int32_t, int32_t, const QString&)>* tEtape = nullptr;

// Runs f on the main thread, later, without waiting for it.
template <typename F>
void VersFilPrincipal(F&& f)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::QueuedConnection);
}

} // namespace

int32_t TxTacheFond::Lancer(std::function<void()> travail, std::function<void(const QString&)> fini, TxEtapeFond etape)
{
    const int32_t jeton = ++gDernierJeton;
    Jetons().insert(jeton);
    auto* t = new TxTacheFond;
    t->FJeton = jeton;
    t->FParams = Connexion().Params();
    t->FTravail = std::move(travail);
    t->FFini = std::move(fini);
    t->FEtape = std::move(etape);
    ++gEnCours;
    try {
        std::thread([t] {
            t->Execute();
            delete t;
            --gEnCours;
        }).detach();
    } catch (...) {
        --gEnCours;
        delete t;
        Jetons().remove(jeton);
        throw;
    }
    return jeton;
}

void TxTacheFond::Execute()
{
    const int32_t jeton = FJeton;
    auto fini = std::make_shared<std::function<void(const QString&)>>(std::move(FFini));
    auto etape = std::make_shared<TxEtapeFond>(std::move(FEtape));
    QString erreur;
    bool perdu = false;
    auto connexion = std::make_unique<TxConnexion>();
    const std::function<void(int32_t, int32_t, const QString&)> transmettre =
        [jeton, etape](int32_t a, int32_t b, const QString& texte) {
            VersFilPrincipal([jeton, etape, a, b, texte] {
                if (Vivante(jeton))
                    (*etape)(a, b, texte);
            });
        };
    try {
        connexion->Ouvrir(FParams);
        {
            std::lock_guard<std::mutex> v(gVerrouConnexions);
            gConnexions.insert(jeton, connexion.get());
        }
        tConnexion = connexion.get();
        if (*etape)
            tEtape = &transmettre;
        FTravail();
    } catch (const std::exception& e) {
        // The French sentence for the screen, the raw text to the log.
        const TxEchec x = ClasserEchec(e);
        if (!x.Brut.isEmpty())
            JournaliserErreur(QString(), x.Brut);
        erreur = x.Phrase.Texte().isEmpty() ? Traduire("La tâche de fond s'est arrêtée avant sa fin.") : x.Phrase.Texte();
        perdu = x.Genre == TxGenreEchec::geServeurAbsent;
    } catch (...) {
        erreur = Traduire("Erreur inattendue dans une tâche de fond.");
    }
    tConnexion = nullptr;
    tEtape = nullptr;
    {
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gConnexions.remove(jeton);
    }
    TxCacheConnexionBase::OublierConnexion(connexion.get());
    try {
        connexion->Fermer();
    } catch (...) {
    }
    connexion.reset();
    FTravail = nullptr; // what the work holds goes with the thread
    VersFilPrincipal([jeton, fini, etape, erreur, perdu] {
        // The task met a lost server: so does the program's own connection.
        if (perdu && TxConnexion::Instance().EstOuverte())
            TxReconnexion::Signaler(TxConnexion::Instance());
        if (!Vivante(jeton))
            return;
        Jetons().remove(jeton);
        if (*fini)
            (*fini)(erreur);
    });
}

void TxTacheFond::Abandonner(int32_t jeton)
{
    if (jeton > 0)
        Jetons().remove(jeton);
}

void TxTacheFond::Arreter(int32_t jeton)
{
    Abandonner(jeton);
    std::lock_guard<std::mutex> v(gVerrouConnexions);
    if (TxConnexion* c = gConnexions.value(jeton)) {
        try {
            c->Attachement().AnnulerOperation();
        } catch (...) {
            // Nothing running, or the attachment already going: the work ends by itself.
        }
    }
}

bool TxTacheFond::Vivante(int32_t jeton) { return jeton > 0 && Jetons().contains(jeton); }

void TxTacheFond::Etape(int32_t a, int32_t b, const QString& texte)
{
    if (tEtape)
        (*tEtape)(a, b, texte);
}

int TxTacheFond::EnCours() { return gEnCours.load(); }

bool TxTacheFond::FinDemandee() { return gFinDemandee.load(); }

bool TxTacheFond::Finir(int attenteMs, int annulationMs)
{
    gFinDemandee.store(true);
    const auto attente = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
    while (gEnCours.load() > 0) {
        if (std::chrono::steady_clock::now() >= attente)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto debut = std::chrono::steady_clock::now();
    const int delaiMs = annulationMs;
    while (gEnCours.load() > 0) {
        {
            // Again and again: a work may go on to its next statement.
            std::lock_guard<std::mutex> v(gVerrouConnexions);
            for (TxConnexion* c : std::as_const(gConnexions)) {
                try {
                    c->Attachement().AnnulerOperation();
                } catch (...) {
                }
            }
        }
        if (std::chrono::steady_clock::now() - debut >= std::chrono::milliseconds(delaiMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TxConnexion& ConnexionCourante() { return tConnexion ? *tConnexion : TxConnexion::Instance(); }

bool DansTacheFond() { return tConnexion != nullptr; }

void ExigerHorsTache(const char* appel)
{
    if (tConnexion)
        qFatal("%s appelée depuis une tâche de fond : la connexion du programme est celle du fil principal, "
               "une tâche passe par ConnexionCourante().",
               appel);
}

} // namespace zov
