#pragma once
// Base of every exception of the program: a message meant to be read, kept as
// QString (UTF-16) so that French texts survive untouched, whether a value
// opens it (platform/rtl/Phrase.h), and the failure it was raised over.
#include "platform/rtl/Phrase.h"

#include <QString>
#include <QByteArray>
#include <exception>
#include <vector>

namespace zov {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    // A sentence made by Format: whether a value opens it is kept.
    explicit Exception(const TxPhrase& message);
    // A failure met while doing something, raised in the handler of the one
    // that stopped it (std::current_exception()): the message says what did
    // not happen and why (PhraseAvecCause, core/Echecs.h); the cause stays,
    // so that its kind (a lost server, a memory fault) is read from it, never
    // lost in a plain refusal.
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

private:
    TxPhrase FPhrase;
    QByteArray FUtf8;
    std::vector<void*> FPile;
    std::exception_ptr FCause;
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
    EAbandon() : Exception(QString()) {}
};

// Safe access to the message of any exception a handler caught.
QString MessageDe(const std::exception& e);

// The failure an exception of the program was raised over (Exception::Cause),
// alive as long as e; null without one, or when it is no std::exception.
const std::exception* CauseDe(const std::exception& e);

} // namespace zov
