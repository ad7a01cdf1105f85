#pragma once
// The guards of the payment records: the triggers the schema steps
// (db/mise-a-niveau.txt and its scripts, shipped with the program) create
// on the tables of the customer payments, their chain, their closures and
// their archives, read from the scripts themselves; and their check against
// the dossier: each one there and active. A guard dropped or switched off
// lets plain SQL rewrite what the dossier says it keeps for good.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxGardeLivre {
    QString Nom;   // the trigger
    QString Table; // its table
    QString Etape; // the label of the last step that writes it
};

struct TxGardeEnDefaut {
    TxGardeLivre Garde;
    bool Manque = false; // else switched off
};

struct TxVerificationGardes {
    int32_t Nb = 0;                   // guards checked
    bool ListeAbsente = false;        // the schema steps are not beside the program
    QVector<TxGardeEnDefaut> Defauts; // in the list's order

    bool Intacts() const { return !ListeAbsente && Defauts.isEmpty(); }
};

// The triggers of a script's text, "NOM|TABLE", in order, comments left out.
QStringList DeclencheursDuScript(const QString& texte);
// Every guard of the payment records the steps ship, each once, in the
// order the steps first create them; EZov when the steps are missing.
QVector<TxGardeLivre> GardesReglementsLivres();
TxVerificationGardes VerifierGardesReglements();

} // namespace zov
