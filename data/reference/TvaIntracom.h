#pragma once
// The VAT numbers of the member states of the European Union: the two
// letters of the state (EL for Greece, XI for Northern Ireland), then the
// number in that state's form with its key, each state's rule as
// python-stdnum holds it (the tests compare the two on a generated table).
// An intra-community supply is exempt only for a customer identified in
// another member state: its number is checked here.
#include <QString>

namespace zov {

class TxTvaIntracom {
public:
    TxTvaIntracom() = delete;

    // A valid number of a member state, separators of its state allowed.
    static bool Valide(const QString& texte);
    // The two letters of the state of a valid number ("EL", "XI"...), empty
    // for any other text.
    static QString Etat(const QString& texte);
    // A valid number of a state other than France.
    static bool AutreEtat(const QString& texte);
};

} // namespace zov
