#pragma once
// The secrets the dossier's tables keep (core/Chiffrement.h), read through
// one door: a value of an earlier form is written again under the site key
// as soon as it is read, so that no secret stays under the program's old
// pass phrase.
#include "core/Chiffrement.h"

namespace zov {

class TxConnexion;

// The secret of the value stored at that place. An earlier form is
// replaced where it lies, in a transaction of its own while the row still
// holds it, when no transaction is open on the connection (a save that
// read it writes the current form itself); that rewriting never raises: the
// old value stays readable. Raises EChiffrement as Dechiffrer.
QString LireSecretDossier(TxConnexion& connexion, const TxPlaceSecret& place, const QString& stocke);

} // namespace zov
