#pragma once
// A save whose commit was sent and whose answer never came (the server
// stopped or the link broke between the two): it may have landed or not,
// and only the server can tell. The row a save writes carries a key of that
// save (CLE_ENREGISTREMENT, unique in its table), written in the same
// transaction; once the server is back, the key is looked up before
// anything is said or saved again. A caller keeps the key of a save for as
// long as that save is not known to have landed, so that a second try of
// the same save reuses it: the unique key then refuses a row twice.
#include "core/Connexion.h"

#include <QString>

#include <functional>

namespace zov {

// A new key: the 32 hexadecimal digits of a random UUID.
QString NouvelleCleEnregistrement();

// Where a save's key lies: the table, the column of the row's id, the key.
struct TxEnregistrementEnAttente {
    QString Table;
    QString ColonneId;
    QString Cle;
    bool EstVide() const { return Cle.isEmpty(); }
};

// Raised by TxConnexion when the commit of its outermost transaction met a
// lost server: the transaction may have committed. A lost server all the
// same (EstServeurPerdu); a save that wrote a key names it in Attente.
class EValidationIncertaine : public fb::EBase {
public:
    explicit EValidationIncertaine(const fb::EBase& origine);
    TxEnregistrementEnAttente Attente;
};

// Runs a save that writes attente's key in its row (opening, or joining,
// the transaction of c is action's part): when it was c's outermost
// transaction and its commit lost its answer, the EValidationIncertaine
// goes on naming the key.
void EnregistrerAvecCle(TxConnexion& c, const TxEnregistrementEnAttente& attente, const std::function<void()>& action);

// The commit of a save may have landed (what a person reads by
// ClasserEchec). verifiee: the screen checks it itself at the server's
// return, else the person is asked to look before saving again.
QString TexteValidationIncertaine(bool verifiee);

enum class TxIssueEnregistrement {
    ieFait,    // the key is in its table: the save landed
    iePasFait, // no row and no transaction holds it: nothing landed
    ieInconnue // the server is away, or the save is still being committed
};

// Looks the key up on c, in a read-only transaction of its own that reads
// the latest version of each row: a save still being committed by the
// server makes the read conflict at once (never a wait) and answers
// ieInconnue, as does a lost server. ieFait gives the row's id.
TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64& id);

// What names the row id of attente's table to a person, read on c: a
// document's, a payment's or a batch's number, a vehicle's registration;
// empty when the row has none (a draft) or the table names none.
QString NumeroEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64 id);

} // namespace zov
