#pragma once
// Base of every exception of the program: a message meant to be read, kept as
// QString (UTF-16) so that French texts survive untouched.
#include <QString>
#include <QByteArray>
#include <exception>

namespace zov {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override;

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A silent abort: the user cancelled, the work stops and nothing is shown.
// Handlers of the interface ignore it.
class EAbandon : public Exception {
public:
    EAbandon() : Exception(QString()) {}
};

// Safe access to the message of any exception a handler caught.
QString MessageDe(const std::exception& e);

} // namespace zov
