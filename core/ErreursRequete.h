#pragma once
// The failure of a SELECT a person wrote (syntax, unknown names, a
// statement stopped), said in French with its place; any other failure as
// TxConnexion::TraduireErreurOuMessage. The engine's text goes to the
// error log.
#include <QString>

#include <exception>

namespace zov {

QString TraduireErreurRequete(const std::exception& e);

} // namespace zov
