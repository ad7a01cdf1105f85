#pragma once
// Base of every exception of the program: a message meant to be read, kept as
// QString (UTF-16) so that French texts survive untouched, whether a value
// opens it (platform/rtl/Phrase.h), and the failure it was raised over.
//
// Made while a handler handles a failure, an exception keeps that failure
// as its cause (std::current_exception(), as std::nested_exception does):
// no handler can drop it, whatever it caught, and its kind (a lost server,
// a memory fault) is read from it (ClasserEchec, core/Echecs.h, and the
// predicates of core/ErreursBase.h), never lost in a plain refusal. A
// handler that recognised what it caught by its code and says it whole in
// its own words raises EchecExplique(…) instead.
#include "platform/rtl/Phrase.h"

#include <QString>
#include <QByteArray>
#include <concepts>
#include <exception>
#include <vector>

namespace zov {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    // A sentence made by Format: whether a value opens it is kept.
    explicit Exception(const TxPhrase& message);
    // A cause given outright: a failure caught elsewhere and kept since (a
    // background task's); none given, the failure being handled.
    Exception(QString message, std::exception_ptr cause);
    Exception(const TxPhrase& message, std::exception_ptr cause);
    ~Exception() override;

    const QString& Message() const noexcept { return FPhrase.Texte(); }
    // The message with who wrote its first word: a value that opens it
    // keeps its letter after a colon.
    const TxPhrase& PhraseMessage() const noexcept { return FPhrase; }
    const std::exception_ptr& Cause() const noexcept { return FCause; }
    const char* what() const noexcept override;
    // Return addresses of the call stack where the exception was made, in
    // call order, when a capture hook is set (see PoserCapturePile).
    const std::vector<void*>& Pile() const noexcept { return FPile; }

protected:
    // What a layer reports of itself (the engine's error, the person's
    // abandon) is raised over nothing, even made inside a handler.
    struct TxSansCause {};
    Exception(const TxPhrase& message, TxSansCause);

private:
    template <std::derived_from<Exception> E>
    friend E EchecExplique(E e) noexcept;

    TxPhrase FPhrase;
    QByteArray FUtf8;
    std::vector<void*> FPile;
    std::exception_ptr FCause;
};

// The refusal of a handler that recognised the failure it caught by its
// code (a key already given, a row another workstation holds, a sum beyond
// what an amount holds) and says it whole in its own words: the exception
// is only what it says, its kind its own, never its cause's.
// throw EchecExplique(EZov(Format(Traduire("Le code %s est déjà attribué…"), {code})));
template <std::derived_from<Exception> E>
E EchecExplique(E e) noexcept
{
    static_cast<Exception&>(e).FCause = nullptr;
    return e;
}

// While an event is delivered (the application's notify), the failure a
// handler further out was handling when the event loop it runs (a modal
// box) took the event is not the cause of what the event's code raises:
// that code was not handling it.
class TxFrontiereCauses {
public:
    TxFrontiereCauses();
    ~TxFrontiereCauses();
    TxFrontiereCauses(const TxFrontiereCauses&) = delete;
    TxFrontiereCauses& operator=(const TxFrontiereCauses&) = delete;

private:
    std::exception_ptr FAvant;
};

// The capture every exception of the program runs when it is made; set once
// by the incident reporting, never unset while exceptions may be made.
using TxCapturePile = std::vector<void*> (*)();
void PoserCapturePile(TxCapturePile capture);
TxCapturePile CapturePile();

// A silent abort: the user cancelled, the work stops and nothing is shown.
// Handlers of the interface ignore it.
class EAbandon : public Exception {
public:
    EAbandon() : Exception(TxPhrase(), TxSansCause{}) {}
};

// Safe access to the message of any exception a handler caught.
QString MessageDe(const std::exception& e);

// The failure an exception of the program was raised over (Exception::Cause),
// alive as long as e; null without one, or when it is no std::exception.
const std::exception* CauseDe(const std::exception& e);

} // namespace zov
