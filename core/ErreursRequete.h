#pragma once
// The failure of a SELECT a person wrote (syntax, unknown names, a
// statement stopped), said in French with its place; any other failure as
// TxConnexion::TraduireErreurOuMessage. The engine's text goes to the
// error log.
#include "platform/rtl/Phrase.h"

#include <QString>

#include <exception>

namespace zov {

// lignesAvant: the lines of the statement before the person's own text
// (a condition set inside a list's query on a line of its own), so that
// the place given is in that text; a place before it is not given.
TxPhrase TraduireErreurRequete(const std::exception& e, int lignesAvant = 0);

} // namespace zov
