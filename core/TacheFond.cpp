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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
QMultiHash<int32_t, TxConnexion*> gConnexions;
// Under the same lock, from any thread (Jetons is the main thread's): the
// tokens whose works have not ended, and those of them Arreter stopped,
// which their parts read.
QSet<int32_t> gEnMarche;
QSet<int32_t> gArretes;

bool Arretee(int32_t jeton)
{
    if (jeton <= 0)
        return false;
    std::lock_guard<std::mutex> v(gVerrouConnexions);
    return gArretes.contains(jeton);
}

// Published by a task's thread while its work runs (and by the threads of
// its parts, EnParallele).
thread_local TxConnexion* tConnexion = nullptr;
thread_local const std::function<void(int32_t, int32_t, const QString&)>* tEtape = nullptr;
thread_local int32_t tJeton = 0;
// The parameters a task's connection was opened with, its password
// included (an attachment keeps none once open): its parts attach with them.
thread_local const TxParamsConnexion* tParams = nullptr;

// A connection a work runs on, known to Finir and Arreter while it runs.
class TxConnexionInscrite {
public:
    TxConnexionInscrite(int32_t jeton, TxConnexion* c) : FJeton(jeton), FConnexion(c)
    {
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gConnexions.insert(FJeton, FConnexion);
    }
    ~TxConnexionInscrite()
    {
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gConnexions.remove(FJeton, FConnexion);
    }
    TxConnexionInscrite(const TxConnexionInscrite&) = delete;
    TxConnexionInscrite& operator=(const TxConnexionInscrite&) = delete;

private:
    int32_t FJeton;
    TxConnexion* FConnexion;
};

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
    {
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gEnMarche.insert(jeton);
    }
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
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gEnMarche.remove(jeton);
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
    std::unique_ptr<TxConnexionInscrite> inscrite;
    try {
        connexion->Ouvrir(FParams);
        inscrite = std::make_unique<TxConnexionInscrite>(jeton, connexion.get());
        tConnexion = connexion.get();
        tJeton = jeton;
        tParams = &FParams;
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
    tJeton = 0;
    tParams = nullptr;
    inscrite.reset();
    {
        std::lock_guard<std::mutex> v(gVerrouConnexions);
        gEnMarche.remove(jeton);
        gArretes.remove(jeton);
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
    if (jeton <= 0)
        return;
    Abandonner(jeton);
    std::lock_guard<std::mutex> v(gVerrouConnexions);
    // Only while its work runs: Execute forgets it at its end.
    if (gEnMarche.contains(jeton))
        gArretes.insert(jeton);
    for (auto it = gConnexions.constFind(jeton); it != gConnexions.cend() && it.key() == jeton; ++it) {
        try {
            it.value()->Attachement().AnnulerOperation();
        } catch (...) {
            // Nothing running, or the attachment already going: the work ends by itself.
        }
    }
}

void TxTacheFond::EnParallele(int nombre, int fils, const std::function<void(int)>& travail)
{
    if (nombre <= 0)
        return;
    // Inside a task, the task's own parameters; elsewhere the process-wide
    // connection's, which keep their password.
    const TxParamsConnexion params = tParams ? *tParams : ConnexionCourante().Params();
    const int32_t jeton = tJeton;
    const auto* etape = tEtape;
    std::atomic<int> suivant{0};
    std::mutex verrou;
    std::exception_ptr echec;
    const auto partie = [&] {
        TxConnexion connexion;
        try {
            connexion.Ouvrir(params);
            const TxConnexionInscrite inscrite(jeton, &connexion);
            tConnexion = &connexion;
            tJeton = jeton;
            tEtape = etape;
            tParams = &params;
            for (int i = suivant++; i < nombre && !gFinDemandee.load() && !Arretee(jeton); i = suivant++) {
                {
                    std::lock_guard<std::mutex> v(verrou);
                    if (echec)
                        break;
                }
                travail(i);
            }
        } catch (...) {
            std::lock_guard<std::mutex> v(verrou);
            if (!echec)
                echec = std::current_exception();
        }
        tConnexion = nullptr;
        tEtape = nullptr;
        tJeton = 0;
        tParams = nullptr;
        TxCacheConnexionBase::OublierConnexion(&connexion);
        try {
            connexion.Fermer();
        } catch (...) {
        }
    };
    std::vector<std::thread> threads;
    const int n = std::clamp(fils, 1, nombre);
    threads.reserve(size_t(n));
    try {
        for (int i = 0; i < n; ++i)
            threads.emplace_back(partie);
    } catch (...) {
        // No thread more: the parts left to the threads started.
        std::lock_guard<std::mutex> v(verrou);
        if (threads.empty())
            echec = std::current_exception();
    }
    for (std::thread& t : threads)
        t.join();
    if (echec)
        std::rethrow_exception(echec);
    if (gFinDemandee.load() && suivant.load() < nombre)
        throw EZov(Traduire("La tâche de fond s'est arrêtée avant sa fin."));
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
