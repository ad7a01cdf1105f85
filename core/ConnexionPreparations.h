#pragma once
// A batch's scope on a connection: while it lives, the connection's queries
// (all but those sent as written) keep their prepared statements on the
// attachment, as RequeteGardee does, so that a batch running the same few
// texts for every row prepares each once. The attachment keeps a bounded
// number (the oldest freed first); the outermost scope frees them when it
// goes, and detaching or DDL frees them sooner.
#include "core/Connexion.h"

namespace zov {

class TxPreparationsGardees {
public:
    explicit TxPreparationsGardees(TxConnexion& c);
    // The same, the attachment keeping up to `nombre` statements while the
    // outermost scope lives: for a batch whose rows run more texts than the
    // usual bound, which would else free each before its next use.
    TxPreparationsGardees(TxConnexion& c, int nombre);
    ~TxPreparationsGardees();
    TxPreparationsGardees(const TxPreparationsGardees&) = delete;
    TxPreparationsGardees& operator=(const TxPreparationsGardees&) = delete;

private:
    TxConnexion& FConnexion;
    bool FBorne = false;
};

} // namespace zov
