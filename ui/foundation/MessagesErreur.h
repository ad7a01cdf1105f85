#pragma once
// How a screen shows a failure it caught: the text a person reads, never
// the engine's or a library's own English (TxConnexion::TraduireErreurOuMessage
// gives it and logs the raw text). Every caught exception a screen shows goes
// through MontrerException; TexteException is for the places that show the
// text elsewhere than in a box (a status line, a report).
#include "core/Echecs.h"

#include <QString>

#include <exception>
#include <functional>

namespace zov {

class EValidationIncertaine;

TxPhrase TexteException(const std::exception& e);
// The failure in a box titled titre. echec, when given, names what did not
// happen and comes first (« La suppression de la banque BQ1 n'a pas
// abouti » : …). A failure the program explains (a refusal, the server
// away) is a warning; one whose detail only the log holds is an error.
// etape, when given, names the inner step that met the failure (« La
// lecture du dernier numéro de la série ») for the error log only: the box
// names the person's action.
// A lost answer a window's wait holds goes to that wait, which shows its
// box once and puts the outcome in its place (ui/forms/AttenteEnregistrement.h).
int MontrerException(const std::exception& e, const QString& titre = {}, const QString& echec = {},
                     const QString& etape = {});

// The wait that holds the key of a lost answer shows it; false: none does.
// The program with windows installs it (InstallerAttenteValidation).
inline std::function<bool(const EValidationIncertaine& e)> SurMontrerIncertaine;

} // namespace zov
