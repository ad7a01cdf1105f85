#include "core/Reconnexion.h"
#include "core/ConnexionInterne.h"
#include "core/Echecs.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <ibase.h>

namespace zov {

namespace {

// The connections marked lost, of every thread; Compte spares the common
// case (nothing lost) the lock.
struct Pertes {
    std::mutex Verrou;
    QSet<const TxConnexion*> Perdues;
    std::atomic<int> Compte{0};
};

Pertes& LesPertes()
{
    static Pertes p;
    return p;
}

constexpr int DureeSurveillanceParDefaut = 10 * 60 * 1000;
std::atomic<int> gDureeSurveillance{DureeSurveillanceParDefaut};

bool FilPrincipal()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// One run of the watcher: the attachment it tries, and its stop.
struct Essai {
    std::mutex Verrou;
    std::condition_variable Reveil;
    bool Arret = false;
    fb::ParametresAttachement Params;
    QString Cle; // server, port, database and account tried

    void Arreter()
    {
        {
            std::lock_guard l(Verrou);
            Arret = true;
        }
        Reveil.notify_all();
    }
};

QString CleDe(const TxParamsConnexion& p)
{
    return NormaliserServeur(p.Serveur) + u'|' + QString::number(p.Port) + u'|' + p.Chemin + u'|' + p.Utilisateur;
}

// The watcher: new attachments tried from a thread of its own, each
// detached at once; the first that succeeds says the server answers. One run
// at a time, for the settings of the connection lost last; a run for other
// settings stops the previous one (whose thread may still wait on the
// network: it is left to end by itself).
struct Surveillant {
    std::mutex Verrou; // Courant
    std::shared_ptr<Essai> Courant;
    std::atomic<bool> Repond{false};
    // The last run ended without an answer: nobody tries any more.
    std::atomic<bool> Abandonne{false};

    void Finir()
    {
        std::shared_ptr<Essai> e;
        {
            std::lock_guard l(Verrou);
            e = std::move(Courant);
        }
        if (e)
            e->Arreter();
    }

    void Lancer(const TxParamsConnexion& params)
    {
        const QString cle = CleDe(params);
        {
            std::lock_guard l(Verrou);
            if (Courant && Courant->Cle == cle)
                return; // already trying these settings
        }
        auto e = std::make_shared<Essai>();
        e->Cle = cle;
        try {
            e->Params = VersParametresAttachement(params);
        } catch (...) {
            return;
        }
        std::shared_ptr<Essai> ancien;
        {
            std::lock_guard l(Verrou);
            ancien = std::exchange(Courant, e);
        }
        if (ancien)
            ancien->Arreter();
        Repond = false;
        Abandonne = false;
        std::thread([this, e] { Essayer(e); }).detach();
    }

    // Bounded: every second for half a minute, then every five seconds,
    // ten minutes in all; a later failure starts it again.
    void Essayer(const std::shared_ptr<Essai>& e)
    {
        using namespace std::chrono;
        const auto debut = steady_clock::now();
        bool repond = false, arrete = false;
        for (int essai = 0;; ++essai) {
            {
                std::unique_lock l(e->Verrou);
                const auto pause = essai == 0 ? milliseconds(200) : (essai < 30 ? seconds(1) : seconds(5));
                if (e->Reveil.wait_for(l, pause, [&] { return e->Arret; })) {
                    arrete = true;
                    break;
                }
            }
            try {
                std::unique_ptr<fb::Attachement> a = fb::Attachement::Attacher(e->Params);
                try {
                    a->Detacher();
                } catch (...) {
                }
                repond = true;
                break;
            } catch (...) {
            }
            if (steady_clock::now() - debut > milliseconds(gDureeSurveillance.load()))
                break;
        }
        connexion_interne::EffacerMotDePasse(e->Params.MotDePasse);
        {
            std::lock_guard l(Verrou);
            if (Courant != e)
                return; // replaced or stopped meanwhile: says nothing
            Courant.reset();
            if (repond)
                Repond = true;
            else if (!arrete)
                Abandonne = true;
        }
        if (repond)
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { TxReconnexion::Retablir(); }, Qt::QueuedConnection);
    }
};

// Never destroyed: a try still waiting on the network when the program
// ends must find it there.
Surveillant& LeSurveillant()
{
    static Surveillant* s = new Surveillant;
    return *s;
}

QVector<TxVerrouInfo>& Perdus()
{
    static QVector<TxVerrouInfo> v;
    return v;
}

bool& EnRetablissement()
{
    static bool b = false;
    return b;
}

// Main thread only: the screens that wait for the return, by token.
std::map<int, std::function<void()>>& Abonnes()
{
    static std::map<int, std::function<void()>> m;
    return m;
}
int gDernierAbonne = 0;

void PrevenirAbonnes()
{
    // A copy: a listener may leave, or another come, while they are told.
    const std::map<int, std::function<void()>> abonnes = Abonnes();
    for (const auto& [jeton, f] : abonnes)
        if (Abonnes().count(jeton) && f)
            f();
}

} // namespace

namespace connexion_interne {

bool EstPerdue(const TxConnexion& c)
{
    Pertes& p = LesPertes();
    if (p.Compte.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard l(p.Verrou);
    return p.Perdues.contains(&c);
}

void OublierPerte(const TxConnexion& c)
{
    Pertes& p = LesPertes();
    if (p.Compte.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard l(p.Verrou);
    if (p.Perdues.remove(&c))
        --p.Compte;
}

void LeverServeurPerdu()
{
    // The same codes as the client's own report of a broken link, so that
    // every caller recognises it as the engine's lost server.
    QVector<fb::ArgumentStatut> statut;
    fb::ArgumentStatut a;
    a.Type = isc_arg_gds;
    a.Nombre = isc_network_error;
    statut << a;
    throw fb::EBase(TexteServeurAbsent(), statut, QStringLiteral("08006"));
}

bool RetablirAvantUsage(TxConnexion& c)
{
    if (!EstSingleton(c) || !FilPrincipal() || c.NiveauTransaction() > 0 || EnRetablissement())
        return false;
    // The watcher saw the server answer, or gave up long ago: one new
    // attachment now (bounded like any statement), which starts the watcher
    // again when it fails.
    if (!LeSurveillant().Repond.load() && !LeSurveillant().Abandonne.load())
        return false;
    return TxReconnexion::Retablir();
}

} // namespace connexion_interne

void TxReconnexion::Signaler(TxConnexion& c)
{
    bool nouvelle = false;
    {
        Pertes& p = LesPertes();
        std::lock_guard l(p.Verrou);
        if (!p.Perdues.contains(&c)) {
            p.Perdues.insert(&c);
            ++p.Compte;
            nouvelle = true;
        }
    }
    if (connexion_interne::EstSingleton(c) && FilPrincipal()) {
        LeSurveillant().Lancer(c.Params());
        // Told once the failing statement is over, never from inside it.
        if (nouvelle)
            if (QCoreApplication* app = QCoreApplication::instance())
                QTimer::singleShot(0, app, [] {
                    if (SurConnexionPerdue && TxReconnexion::Perdue(TxConnexion::Instance()))
                        SurConnexionPerdue();
                });
    }
}

bool TxReconnexion::Perdue(const TxConnexion& c) { return connexion_interne::EstPerdue(c); }

bool TxReconnexion::Retablir()
{
    TxConnexion& c = TxConnexion::Instance();
    if (!connexion_interne::EstPerdue(c) || EnRetablissement())
        return !connexion_interne::EstPerdue(c);
    if (c.NiveauTransaction() > 0) {
        // Inside a write of the caller: once it has ended.
        if (QCoreApplication* app = QCoreApplication::instance())
            QTimer::singleShot(300, app, [] { TxReconnexion::Retablir(); });
        return false;
    }
    EnRetablissement() = true;
    struct Fin {
        ~Fin() { EnRetablissement() = false; }
    } fin;
    LeSurveillant().Repond = false;
    TxParamsConnexion p = c.Params();
    try {
        c.Ouvrir(p); // a new attachment; forgets the loss
    } catch (const std::exception&) {
        connexion_interne::EffacerMotDePasse(p.MotDePasse);
        // Gone again: still lost, and the watcher tries again.
        Signaler(c);
        return false;
    }
    connexion_interne::EffacerMotDePasse(p.MotDePasse);
    JournaliserErreur(QString(), QStringLiteral("Connexion au serveur rétablie : nouvel attachement ouvert."));
    // What the lost attachment carried.
    const TxSession& s = Session();
    if (s.EstOuverte()) {
        try {
            PoserContexteSession(s.Utilisateur().Id, s.Poste());
        } catch (const std::exception&) {
        }
        try {
            EnregistrerSession(s.Utilisateur().Id, s.Utilisateur().Nom, s.Poste());
        } catch (const std::exception&) {
        }
    }
    Perdus().clear();
    try {
        Perdus() = TxVerrous::Reprendre();
    } catch (const std::exception&) {
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] {
            if (SurConnexionRetablie)
                SurConnexionRetablie();
            PrevenirAbonnes();
        });
    return true;
}

void TxReconnexion::Relancer()
{
    TxConnexion& c = TxConnexion::Instance();
    if (!connexion_interne::EstPerdue(c))
        return;
    if (LeSurveillant().Repond.load()) {
        Retablir();
        return;
    }
    LeSurveillant().Lancer(c.Params());
}

const QVector<TxVerrouInfo>& TxReconnexion::VerrousPerdus() { return Perdus(); }

int TxReconnexion::AbonnerRetour(std::function<void()> f)
{
    const int jeton = ++gDernierAbonne;
    Abonnes()[jeton] = std::move(f);
    return jeton;
}

void TxReconnexion::DesabonnerRetour(int jeton) { Abonnes().erase(jeton); }

void TxReconnexion::Arreter() { LeSurveillant().Finir(); }

bool TxReconnexion::SurveillanceAbandonnee() { return LeSurveillant().Abandonne.load(); }

void TxReconnexion::DefinirDureeSurveillance(int millisecondes)
{
    gDureeSurveillance = millisecondes > 0 ? millisecondes : DureeSurveillanceParDefaut;
}

QString TxReconnexion::TexteRetablie() { return Traduire(QStringLiteral("Connexion au serveur rétablie.")); }

} // namespace zov
