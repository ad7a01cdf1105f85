#pragma once
// Base of every exception of the program: a message meant to be read, kept as
// QString (UTF-16) so that French texts survive untouched.
#include <QString>
#include <QByteArray>
#include <exception>
#include <vector>

namespace zov {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override;
    // Return addresses of the call stack where the exception was made, in
    // call order, when a capture hook is set (see PoserCapturePile).
    const std::vector<void*>& Pile() const noexcept { return FPile; }

private:
    QString FMessage;
    QByteArray FUtf8;
    std::vector<void*> FPile;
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

} // namespace zov
