/*
 * Builds the program's exceptions, with their message, call stack and cause, and reads them back
 * from a plain std::exception. The constructors all end in the TxSansCause one, which captures the
 * stack; the public ones then add a cause. GFrontiere, kept per thread, marks a failure that
 * belongs to an outer handler and must not be taken as a cause.
 */
#include "platform/rtl/Exception.h"

#include <atomic>

namespace {
std::atomic<zov::TxCapturePile> GCapture{nullptr};
// The failure being handled when the innermost event under way began.
thread_local std::exception_ptr GFrontiere;
} // namespace

namespace zov {

void PoserCapturePile(TxCapturePile capture) { GCapture.store(capture); }

TxCapturePile CapturePile() { return GCapture.load(); }

// The UTF-8 copy is made here so that what(), which is noexcept, only returns a pointer that lives
// with the exception.
Exception::Exception(const TxPhrase& message, TxSansCause) : FPhrase(message), FUtf8(FPhrase.Texte().toUtf8())
{
    if (const TxCapturePile c = GCapture.load())
        FPile = c();
}

Exception::Exception(QString message) : Exception(TxPhrase::DuProgramme(std::move(message))) {}

Exception::Exception(const TxPhrase& message) : Exception(message, TxSansCause{})
{
    if (std::exception_ptr c = std::current_exception(); c != GFrontiere)
        FCause = std::move(c);
}

Exception::Exception(QString message, std::exception_ptr cause) : Exception(TxPhrase::DuProgramme(std::move(message)), std::move(cause))
{
}

Exception::Exception(const TxPhrase& message, std::exception_ptr cause) : Exception(message)
{
    // A null cause leaves the one the delegated constructor found.
    if (cause)
        FCause = std::move(cause);
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return FUtf8.constData(); }

// The previous boundary is kept in FAvant, so nested events restore theirs in reverse order.
TxFrontiereCauses::TxFrontiereCauses() : FAvant(std::move(GFrontiere)) { GFrontiere = std::current_exception(); }

TxFrontiereCauses::~TxFrontiereCauses() { GFrontiere = std::move(FAvant); }

QString MessageDe(const std::exception& e)
{
    if (auto z = dynamic_cast<const Exception*>(&e))
        return z->Message();
    return QString::fromUtf8(e.what());
}

const std::exception* CauseDe(const std::exception& e)
{
    const auto* z = dynamic_cast<const Exception*>(&e);
    if (!z || !z->Cause())
        return nullptr;
    // The object rethrown is the one the pointer holds: it lives with e.
    try {
        std::rethrow_exception(z->Cause());
    } catch (const std::exception& c) {
        return &c;
    } catch (...) {
    }
    return nullptr;
}

} // namespace zov
