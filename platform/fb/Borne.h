#pragma once
// The bound on the calls made on an attachment that has one
// (Attachement::DefinirBorne): a watch thread cancels a call that had no
// answer within the bound (fb_cancel_raise, which a busy server or the
// embedded engine acts on), and cuts the link a moment later when the call
// still has not come back (fb_cancel_abort: a server that no longer runs,
// a network that drops packets without a word, never sees a cancellation).
// The call then raises the engine's lost server.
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

} // namespace zov::fb
