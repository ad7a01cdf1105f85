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
    ~TxPreparationsGardees();
    TxPreparationsGardees(const TxPreparationsGardees&) = delete;
    TxPreparationsGardees& operator=(const TxPreparationsGardees&) = delete;

private:
    TxConnexion& FConnexion;
};

} // namespace zov
