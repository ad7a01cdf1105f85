#pragma once
// What the units of the client layer share: holders of the client's
// interfaces, the status wrapper that raises EBase, the error conversion.
// Not for use outside platform/fb.
#include "platform/fb/Firebird.h"

#include <firebird/Interface.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zov::fb::interne {

using namespace Firebird;

// Raises EBase with the status's error lines (the client's leading "-" removed).
[[noreturn]] void Lever(IMaster* maitre, IStatus* status);

// The bound of the calls on an attachment (platform/fb/Borne.h).
IMaster* MaitreDe(const EtatAttachement& etat);
int BorneDe(const EtatAttachement& etat);
// The bound passed once on this attachment: its failures are the lost server.
bool BorneDepassee(const EtatAttachement& etat);
// From the watch: cancels what the attachment runs (couper: cuts its link).
void AnnulerAppel(EtatAttachement& etat, bool couper);
// The call of the calling thread watched while the returned id is armed; 0
// when no bound applies.
uint64_t ArmerBorne(const std::shared_ptr<EtatAttachement>& etat);
void DesarmerBorne(uint64_t appel);
// The server of an attachment ("hôte/port"; empty for the embedded engine).
const QString& ServeurDe(const EtatAttachement& etat);
// The word of a long wait (DefinirAvisAttente): its delay (0: none) and its call.
int AvisMs();
void Avertir(const QString& serveur);
// A call given up at its bound, for AppelsAbandonnes.
void CompterAbandon();
// A call to the server made on a thread of its own and waited for at most
// the bound (and the delay of a cut), the word said on the way; past it the
// lost server is raised (quoi names the call: « à l'attachement ») and the
// thread, which holds what it uses, is left to end by itself. What the call
// makes (an attachment, a services manager) is handed back while the wait
// lasts; made once the wait gave up, it goes to lacher on that thread, never
// kept nor lost: the two decide under one lock. Without a bound, made here.
void* AppelerBorne(const QString& serveur, int borneMs, const QString& quoi, std::function<void*()> appel,
                   std::function<void(void*)> lacher = {});
// An attaching under the bound: the attachment or services manager made
// within it, or the lost server; one made past it is detached.
template <class I>
I* AttacherBorne(const QString& serveur, int borneMs, const QString& quoi, std::function<I*()> attacher,
                 std::function<void(I*)> detacher)
{
    return static_cast<I*>(AppelerBorne(
        serveur, borneMs, quoi, [attacher = std::move(attacher)]() -> void* { return attacher(); },
        [detacher = std::move(detacher)](void* p) { detacher(static_cast<I*>(p)); }));
}
// The failure of a call whose bound passed, as the engine's lost server.
[[noreturn]] void LeverCoupure(IMaster* maitre, IStatus* status, const EtatAttachement& etat);
// The engine's codes of a file it cannot trust: a consistency check, a
// page of the wrong kind, a damaged index, relation or system table.
bool CodeDeCorruption(intptr_t code);
// A failed call on the attachment: a consistency check of the embedded
// engine or any of those codes (a damaged file) leaves it broken
// (AttachementsEnPanne): the engine never comes back from its detach.
void NoterEchec(EtatAttachement& etat, IStatus* status);

// One reference to an interface of the client, released when the holder
// goes unless handed on (Lacher) or ended by Terminer.
template <class I>
class Tenu {
public:
    Tenu() = default;
    explicit Tenu(I* p) : FP(p) {}
    ~Tenu()
    {
        if (FP)
            FP->release();
    }
    Tenu(const Tenu&) = delete;
    Tenu& operator=(const Tenu&) = delete;
    Tenu(Tenu&& o) noexcept : FP(std::exchange(o.FP, nullptr)) {}
    Tenu& operator=(Tenu&& o) noexcept
    {
        if (this != &o) {
            if (FP)
                FP->release();
            FP = std::exchange(o.FP, nullptr);
        }
        return *this;
    }
    I* operator->() const { return FP; }
    I* get() const { return FP; }
    explicit operator bool() const { return FP != nullptr; }
    I* Lacher() { return std::exchange(FP, nullptr); }

private:
    I* FP = nullptr;
};


// A status wrapper that raises EBase after a failed call. Made for an
// attachment, it also watches the calls it serves under the attachment's
// bound while it lives.
class Statut {
public:
    explicit Statut(IMaster* m) : FMaitre(m), FStatus(m->getStatus()) {}
    explicit Statut(const std::shared_ptr<EtatAttachement>& etat) : Statut(MaitreDe(*etat))
    {
        FEtat = etat;
        FAppel = ArmerBorne(etat);
    }
    ~Statut()
    {
        DesarmerBorne(FAppel);
        FStatus.dispose();
    }
    Statut(const Statut&) = delete;
    Statut& operator=(const Statut&) = delete;
    CheckStatusWrapper* operator&() { return &FStatus; }
    bool Echec() const { return FStatus.getState() & IStatus::STATE_ERRORS; }
    void Verifier()
    {
        if (!Echec())
            return;
        if (FEtat && BorneDepassee(*FEtat))
            LeverCoupure(FMaitre, &FStatus, *FEtat);
        if (FEtat)
            NoterEchec(*FEtat, &FStatus);
        Lever(FMaitre, &FStatus);
    }
    void Effacer() { FStatus.init(); }

private:
    IMaster* FMaitre;
    CheckStatusWrapper FStatus;
    std::shared_ptr<EtatAttachement> FEtat;
    uint64_t FAppel = 0;
};

// Ends the interface through its own closing call (close, free, detach,
// cancel), which releases it when it succeeds; when it fails the holder
// still releases it, and the status keeps the error for the caller.
template <class I, class F>
void Terminer(Tenu<I>& t, Statut& st, F&& fin)
{
    fin(t.get());
    if (!st.Echec())
        t.Lacher();
}

// Detaches an attachment or a services manager; one the server no longer
// answers for is released all the same.
template <class I>
void Detacher(IMaster* m, I* i)
{
    Statut st(m);
    i->detach(&st);
    if (st.Echec())
        i->release();
}

#define ZOV_FB(st, appel) \
    ([&]() { auto r_ = (appel); (st).Verifier(); return r_; }())
#define ZOV_FB_VOID(st, appel) \
    do { appel; (st).Verifier(); } while (0)

} // namespace zov::fb::interne
