#pragma once
// A save whose commit was sent and whose answer never came (the server
// stopped or the link broke between the two): it may have landed or not,
// and only the server can tell. Every save a person makes from a window is
// held by it (TxEnregistrementTenu): its commit writes the save's key in
// ENREGISTREMENTS_FAITS (unique), in the same transaction, whatever it does
// (creates, changes, validates, deletes); once the server is back, the key
// is looked up before anything is said or saved again. A caller keeps the
// key of a save for as long as that save is not known to have landed, so
// that a second try of the same save reuses it: the unique key then refuses
// it twice. Documents, payments and what numbers or moves also write the
// key in their own row (CLE_ENREGISTREMENT), which finds the row they made.
#include "core/Connexion.h"

#include <QString>

#include <functional>
#include <memory>

namespace zov {

// A new key: the 32 hexadecimal digits of a random UUID.
QString NouvelleCleEnregistrement();

// Where a save's key lies, and what names the save once it is known.
struct TxEnregistrementEnAttente {
    TxEnregistrementEnAttente() = default;
    TxEnregistrementEnAttente(QString table, QString colonneId, QString cle, QString ligne = {}, bool marque = false)
        : Table(std::move(table)), ColonneId(std::move(colonneId)), Cle(std::move(cle)), Ligne(std::move(ligne)), Marque(marque)
    {
    }
    // The row the save made or acted on: its table and its id column.
    QString Table;
    QString ColonneId;
    QString Cle;
    // That row's key (its id, or its code) when known before the commit (a
    // record acted on, or one the save created, NoterCreation); else its id
    // is found by the save's key in Table.
    QString Ligne;
    // The key is in ENREGISTREMENTS_FAITS; else (a wait an earlier version
    // handed over) in Table's CLE_ENREGISTREMENT.
    bool Marque = false;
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

// A person's save, held by its window while it runs on this thread: each
// commit of the program's connection that wrote within it writes the key
// of Attente in ENREGISTREMENTS_FAITS, in the same transaction (one drawn
// when empty; a commit that landed leaves the next one a key of its own),
// and its lost answer names Attente. The innermost held save is the one.
class TxEnregistrementTenu {
public:
    explicit TxEnregistrementTenu(TxEnregistrementEnAttente& attente);
    virtual ~TxEnregistrementTenu();
    TxEnregistrementTenu(const TxEnregistrementTenu&) = delete;
    TxEnregistrementTenu& operator=(const TxEnregistrementTenu&) = delete;
    static TxEnregistrementTenu* EnCours();
    TxEnregistrementEnAttente& Attente;
    // Its commit lost its answer (called before the exception goes on).
    virtual void Perdue(const EValidationIncertaine&) {}

private:
    TxEnregistrementTenu* FAvant;
};

// The program with windows holds what no window held (the window in front
// holds the commit of a write made in a person's gesture): asked at such a
// commit, it gives the held save for that commit only; empty or null: the
// commit goes bare. Never asked under TxTenuePoste.
inline std::function<std::unique_ptr<TxEnregistrementTenu>()> SurTenirValidation;

// The workstation's own upkeep (locks, sessions, preferences, layouts) while
// it lives on this thread: its commits are no person's save and are never
// held.
class TxTenuePoste {
public:
    TxTenuePoste();
    ~TxTenuePoste();
    TxTenuePoste(const TxTenuePoste&) = delete;
    TxTenuePoste& operator=(const TxTenuePoste&) = delete;
    static bool Active();
    // c's transaction around action, committed as upkeep.
    static void DansTransaction(TxConnexion& c, const std::function<void()>& action);
};

// The row the save held now creates, given by its writer as soon as it has
// its key (its id, or its code): what the save landed made, named and opened
// once the save's key is found. The first one only (a save that makes
// several rows is named by its first).
void NoterCreation(const QString& table, const QString& colonneId, const QVariant& cle);
// The same read from an « INSERT INTO T … RETURNING C » just run (its table,
// its returned key); nothing for any other statement.
void NoterCreation(const TxRequete& insertion);
// Noted while no save was held, the row goes to the hold its commit gets
// (SurTenirValidation, a held save without a row of its own); forgotten as
// every outermost transaction ends (TxConnexion).
void PrendreCreation(TxEnregistrementEnAttente& attente);
void OublierCreation();

// Runs a save that writes attente's key in its row (opening, or joining,
// the transaction of c is action's part): when it was c's outermost
// transaction and its commit lost its answer, the EValidationIncertaine
// goes on naming the key and the row.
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
// ieInconnue, as does a lost server. ieFait gives the row's key as text
// (empty when the save names none); id, the same as a number (0 for a code).
TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, QString& ligne);
TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64& id);

// What names the row of attente's table whose key is ligne to a person, read
// on c: a document's, a payment's or a batch's number, a vehicle's
// registration, a customer's name and code, a code; empty when the row has
// none (a draft), is gone (deleted) or the table names none.
QString NumeroEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, const QString& ligne);

} // namespace zov
