/*
 * Runs one SELECT on a detached thread with its own connection and lets the owner collect the
 * results as they come. Executer opens, reads and closes on the worker; what it reads goes into
 * fields guarded by FMoniteur, and the Prendre methods empty or copy those fields on the owner's
 * side. FFini is raised last, so an owner that sees it has the final state of the data and the
 * error. Abandoning sets a flag the worker polls between rows and also cancels the statement in
 * the engine. A global count and a list of running readers let the program's end cancel them and
 * wait.
 */
#include "data/lists/LectureFond.h"

#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/ErreursRequete.h"
#include "data/lists/Source.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zov {

bool LectureFondActive = false;
std::atomic<int32_t> NbLecturesFond{0};

namespace {

// Automatically reset event.
class Signal {
public:
    // The flag stays up until a wait consumes it, so news that comes before Attendre is not lost.
    // Several calls merge into one wake-up: the waiter must then take everything that has arrived.
    void Poser()
    {
        {
            std::lock_guard<std::mutex> v(FMutex);
            FPose = true;
        }
        FCondition.notify_all();
    }
    void Attendre(int millisecondes)
    {
        std::unique_lock<std::mutex> v(FMutex);
        // The predicate absorbs spurious wake-ups, and a negative delay becomes 0, a plain look at
        // the flag.
        FCondition.wait_for(v, std::chrono::milliseconds(std::max(millisecondes, 0)), [&] { return FPose; });
        FPose = false;
    }

private:
    std::mutex FMutex;
    std::condition_variable FCondition;
    bool FPose = false;
};

// Shared between the owner, the worker thread and the thread that repeats a cancellation;
// whichever lets go last destroys it, so an owner may drop its pointer while the read still runs.
class Lecteur final : public IxLectureFond, public std::enable_shared_from_this<Lecteur> {
public:
    void Abandonner() override
    {
        bool insister = false;
        {
            std::lock_guard<std::mutex> m(FMoniteur);
            FAbandon.store(true);
            // Annuler comes first in the test so that each call cancels again, while FInsiste
            // allows a single repeating thread per reader.
            insister = Annuler() && !FInsiste;
            FInsiste = FInsiste || insister;
        }
        FSignal.Poser();
        // A cancellation that comes while the statement is still being
        // prepared, or between two calls, is lost: it is asked again until
        // the worker has left the engine.
        if (insister) {
            try {
                std::thread([soi = shared_from_this()] {
                    // 6000 tries 20 ms apart give up after about two minutes. The monitor is taken
                    // for each try and released during the sleep, so the worker can withdraw its
                    // attachment in between.
                    for (int i = 0; i < 6000; ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        std::lock_guard<std::mutex> m(soi->FMoniteur);
                        if (!soi->Annuler())
                            return;
                    }
                }).detach();
            } catch (...) {
            }
        }
    }

    int PrendreCles(QVector<qint64>& num, QVector<QString>& texte, bool& cleTexte, bool& fini, QString& erreur) override
    {
        std::lock_guard<std::mutex> m(FMoniteur);
        // With keys waiting, only the vector that cleTexte names is written and the other keeps
        // what the caller had in it; with none, both are cleared. Resetting FNb empties the buffer
        // but keeps its storage for the next delivery. Keys and fini are read under one lock, so
        // no key can follow a call that returned fini as true.
        const int n = FNb;
        cleTexte = FCleTexte;
        if (n > 0) {
            if (FCleTexte)
                texte = FTexte.mid(0, n);
            else
                num = FNum.mid(0, n);
        } else {
            texte.clear();
            num.clear();
        }
        FNb = 0;
        fini = FFini;
        erreur = FErreur;
        return n;
    }

    bool PrendreLigne(QVariantList& valeurs, QString& erreur) override
    {
        std::lock_guard<std::mutex> m(FMoniteur);
        erreur = FErreur;
        valeurs = FLigneLa ? FLigne : QVariantList();
        return FFini;
    }

    bool PrendrePage(QHash<QString, QStringList>& lignes, QString& erreur) override
    {
        std::lock_guard<std::mutex> m(FMoniteur);
        erreur = FErreur;
        if (!FFini)
            return false;
        // The rows are moved out: a second call still returns true but gives an empty page.
        lignes = std::move(FPage);
        FPage.clear();
        return true;
    }

    void Attendre(int millisecondes) override { FSignal.Attendre(millisecondes); }

    bool ServeurPerdu() const override
    {
        std::lock_guard<std::mutex> m(FMoniteur);
        return FPerdu;
    }

    // The kinds of a page's fields; empty for the other reads.
    QVector<TxTypeColonne> FTypesPage;

    void Executer(const TxParamsConnexion& params, const QString& sql, const QVariantList& valeurs, bool uneLigne)
    {
        try {
            Lire(params, sql, valeurs, uneLigne);
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> m(FMoniteur);
            // A cancelled statement ends by raising, so an error that comes after an abandon is
            // its expected result and is not reported.
            if (!FAbandon.load()) {
                FErreur = TraduireErreurRequete(e);
                FPerdu = EstServeurPerdu(e);
            }
        } catch (...) {
            std::lock_guard<std::mutex> m(FMoniteur);
            if (!FAbandon.load())
                FErreur = QStringLiteral("Erreur inattendue dans une lecture de fond.");
        }
        {
            std::lock_guard<std::mutex> m(FMoniteur);
            // Reached on success, error and abandon alike; otherwise an owner waiting for the end
            // would wait for ever.
            FFini = true;
        }
        FSignal.Poser();
    }

private:
    // Under the monitor: cancels what the attachment runs; false once the
    // worker has withdrawn it.
    bool Annuler()
    {
        if (!FAttachement)
            return false;
        try {
            FAttachement->AnnulerOperation();
        } catch (...) {
        }
        return true;
    }

    void Lire(const TxParamsConnexion& params, const QString& sql, const QVariantList& valeurs, bool uneLigne)
    {
        TxConnexion c;
        // Declared before Ouvrir so that it also runs when opening fails. Its destructor swallows
        // what Fermer raises, since an exception leaving a destructor would end the program.
        struct Fermeture {
            TxConnexion& C;
            ~Fermeture()
            {
                TxCacheConnexionBase::OublierConnexion(&C);
                try {
                    C.Fermer();
                } catch (...) {
                }
            }
        } fermeture{c};
        c.Ouvrir(params);
        // The attachment is published for Abandonner, and withdrawn under
        // the monitor before the connection closes: a cancellation never
        // reaches a closed attachment.
        struct Retrait {
            Lecteur& L;
            ~Retrait()
            {
                std::lock_guard<std::mutex> m(L.FMoniteur);
                L.FAttachement = nullptr;
            }
        };
        {
            std::lock_guard<std::mutex> m(FMoniteur);
            // Abandonner sets its flag under this same monitor: either it came first and the read
            // stops here, or it comes later and finds the attachment to cancel.
            if (FAbandon.load())
                return;
            FAttachement = &c.Attachement();
        }
        // Locals are destroyed in reverse order: the transaction first, then this withdrawal, then
        // the connection's closing. Moving these declarations would break that order.
        Retrait retrait{*this};
        // A shared list condition never writes: read-only transaction.
        std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
        {
            // The inner block destroys the statement before the transaction is committed.
            TxRequete q(c, *tx, sql);
            if (!FTypesPage.isEmpty()) {
                LirePage(q, valeurs);
            } else {
                q.LierPositions(valeurs);
                if (uneLigne)
                    LireLigne(q);
                else
                    LireCles(q);
            }
        }
        tx->Valider();
    }

    void LireLigne(TxRequete& q)
    {
        const bool ligne = q.Ouvrir();
        QVariantList v;
        // Without a row, one null value per field is still given, so the owner gets a list of the
        // expected width.
        for (int i = 0; i < q.NbChamps(); ++i)
            v << (ligne ? q.Champ(i).Valeur() : QVariant());
        std::lock_guard<std::mutex> m(FMoniteur);
        FLigne = v;
        FLigneLa = true;
    }

    // The keys by runs of as many as the statement has markers.
    void LirePage(TxRequete& q, const QVariantList& cles)
    {
        QHash<QString, QStringList> page;
        for (const QVariantList& lot : LotsDeCles(cles, q.Instruction().NbParametres())) {
            if (FAbandon.load())
                break;
            q.LierPositions(lot);
            for (bool ligne = q.Ouvrir(); ligne && !FAbandon.load(); ligne = q.Suivant()) {
                QStringList v;
                v.reserve(FTypesPage.size());
                // Field 0 is the key, so kind k describes field k + 1. A key met twice keeps its
                // last row.
                for (int k = 0; k < FTypesPage.size(); ++k)
                    v << FormaterValeurListe(q.Champ(k + 1), FTypesPage[k]);
                page.insert(q.Champ(0).Texte().trimmed(), v);
            }
            q.Fermer();
        }
        std::lock_guard<std::mutex> m(FMoniteur);
        FPage = std::move(page);
    }

    void LireCles(TxRequete& q)
    {
        bool ligne = q.Ouvrir();
        // The kind of key comes from the field's type, not from a value, so it is known even when
        // the query gives no row.
        const bool texte = q.Champ(0).Type() != fb::tyEntier;
        {
            std::lock_guard<std::mutex> m(FMoniteur);
            FCleTexte = texte;
        }
        QVector<qint64> num;
        QVector<QString> textes;
        (texte ? void(textes.reserve(5000)) : void(num.reserve(5000)));
        int limite = 1000, nb = 0;
        QElapsedTimer chrono;
        chrono.start();
        while (ligne && !FAbandon.load()) {
            const TxChamp champ = q.Champ(0);
            if (texte)
                textes << champ.Texte().trimmed();
            else
                num << champ.Entier64();
            ++nb;
            ligne = q.Suivant();
            // The first delivery comes after at most 1000 keys so that the list shows something
            // early, the next ones after at most 5000. A slow query delivers sooner: the clock is
            // looked at every 256 keys, so 256 keys read in 60 ms go out at once, while 256 read
            // in 30 ms wait for the check at 512.
            if (nb >= limite || (nb % 256 == 0 && chrono.elapsed() >= 50)) {
                Ajouter(texte, num, textes);
                nb = 0;
                limite = 5000;
                chrono.restart();
            }
        }
        if (!FAbandon.load())
            Ajouter(texte, num, textes);
    }

    void Ajouter(bool texte, QVector<qint64>& num, QVector<QString>& textes)
    {
        const int n = int(texte ? textes.size() : num.size());
        if (n == 0)
            return;
        {
            std::lock_guard<std::mutex> m(FMoniteur);
            FCleTexte = texte;
            if (texte) {
                // The vector's size is its capacity and FNb the part in use. With 1000 keys not
                // yet taken in a vector of 1000, a run of 5000 resizes it to max(2000, 6000) =
                // 6000.
                if (FTexte.size() < FNb + n)
                    FTexte.resize(std::max<qsizetype>(FTexte.size() * 2, FNb + n));
                std::move(textes.begin(), textes.end(), FTexte.begin() + FNb);
            } else {
                if (FNum.size() < FNb + n)
                    FNum.resize(std::max<qsizetype>(FNum.size() * 2, FNb + n));
                std::copy(num.begin(), num.end(), FNum.begin() + FNb);
            }
            FNb += n;
        }
        textes.clear();
        num.clear();
        FSignal.Poser();
    }

    Signal FSignal;
    mutable std::mutex FMoniteur;
    QVector<qint64> FNum;
    QVector<QString> FTexte;
    int FNb = 0;
    bool FCleTexte = false;
    QVariantList FLigne;
    bool FLigneLa = false;
    QHash<QString, QStringList> FPage;
    bool FFini = false;
    QString FErreur;
    bool FPerdu = false;
    // Set once under the monitor; the worker also reads it between rows.
    std::atomic<bool> FAbandon{false};
    // Not owned: it points into the connection local to Lire and is null outside the span where
    // cancelling is allowed.
    fb::Attachement* FAttachement = nullptr;
    bool FInsiste = false;
};

} // namespace

namespace {

// The readers whose threads run, for AbandonnerLecturesFond.
std::mutex gVerrouLecteurs;
// Plain pointers suffice because each thread holds a shared pointer to its reader until it has
// removed it from here under the lock.
std::vector<Lecteur*> gLecteurs;

std::shared_ptr<IxLectureFond> Demarrer(std::shared_ptr<Lecteur> lecteur, const TxParamsConnexion& params,
                                        const QString& sql, const QVariantList& valeurs, bool uneLigne)
{
    // Counted before the thread exists, so that a wait started right after the launch already sees
    // this reader. If the thread cannot be created, the count is taken back and the exception goes
    // to the caller.
    ++NbLecturesFond;
    try {
        std::thread([lecteur, params, sql, valeurs, uneLigne]() mutable {
            {
                std::lock_guard<std::mutex> v(gVerrouLecteurs);
                gLecteurs.push_back(lecteur.get());
            }
            lecteur->Executer(params, sql, valeurs, uneLigne);
            {
                std::lock_guard<std::mutex> v(gVerrouLecteurs);
                gLecteurs.erase(std::find(gLecteurs.begin(), gLecteurs.end(), lecteur.get()));
            }
            // The worker's share is released before the count drops, so a count of zero means that
            // no worker still holds its reader.
            lecteur.reset();
            --NbLecturesFond;
        }).detach();
    } catch (...) {
        --NbLecturesFond;
        throw;
    }
    return lecteur;
}

} // namespace

std::shared_ptr<IxLectureFond> TxLectureFond::Lancer(const TxParamsConnexion& params, const QString& sql,
                                                     const QVariantList& valeurs, bool uneLigne)
{
    return Demarrer(std::make_shared<Lecteur>(), params, sql, valeurs, uneLigne);
}

std::shared_ptr<IxLectureFond> TxLectureFond::LancerPage(const TxParamsConnexion& params, const QString& sql,
                                                         const QVariantList& valeurs, const QVector<TxTypeColonne>& types)
{
    auto lecteur = std::make_shared<Lecteur>();
    lecteur->FTypesPage = types; // never empty: a page reads at least one column
    return Demarrer(std::move(lecteur), params, sql, valeurs, false);
}

bool AttendreLecturesFond(int delaiMs)
{
    QElapsedTimer chrono;
    chrono.start();
    // Polls every 10 ms; a delay of 0 only tells whether readers are left.
    while (NbLecturesFond.load() > 0 && chrono.elapsed() < delaiMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return NbLecturesFond.load() <= 0;
}

void AbandonnerLecturesFond()
{
    // Held through the whole loop, so no reader can leave the list and be destroyed meanwhile. The
    // monitor of each reader is taken inside this lock; code holding a monitor must therefore not
    // take this one.
    std::lock_guard<std::mutex> v(gVerrouLecteurs);
    for (Lecteur* l : gLecteurs)
        l->Abandonner();
}

} // namespace zov
