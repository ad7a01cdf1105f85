#pragma once
// The bound on the calls made on an attachment that has one
// (Attachement::DefinirBorne): a watch thread cancels a call that had no
// answer within the bound (fb_cancel_raise, which a busy server or the
// embedded engine acts on), and cuts the link a moment later when the call
// still has not come back (fb_cancel_abort: a server that no longer runs,
// a network that drops packets without a word, never sees a cancellation).
// The call then raises the engine's lost server.
#include <QString>

#include <functional>

namespace zov::fb {

// While it lives, the calls of the calling thread are not bounded: a long
// operation with a limit of its own (an upgrade of the dossier, a batch in
// the background with « Arrêter »).
class SansBorne {
public:
    SansBorne();
    ~SansBorne();
    SansBorne(const SansBorne&) = delete;
    SansBorne& operator=(const SansBorne&) = delete;
    // The calling thread is inside one.
    static bool Active();
};

// The milliseconds between the cancellation of a call and the cut of its link.
inline constexpr int DelaiCoupureMs = 1000;

// Programs without windows: the bound on every call to a server whose
// attachment has none of its own (the attaching included) and on the calls
// to a server's services manager, in milliseconds; 0, the default: none.
void DefinirBorneServeurs(int borneMs);
int BorneServeurs();
// The word said once per call that has waited avisMs for a server (a
// program without windows prints « en attente du serveur … »), on the
// watch's thread; avis gets the server as "hôte/port". 0 or no avis: none.
void DefinirAvisAttente(int avisMs, std::function<void(const QString& serveur)> avis);
// Calls to a server given up at their bound since the process started.
int AppelsAbandonnes();

} // namespace zov::fb
