#pragma once
// Rights held at the moment of a save. The session keeps the rights of the
// login for what the screens show; a save that numbers, validates, moves
// stock or money reads the account again inside its own transaction, so that
// an account switched off, or deprived of the right since its login, saves
// nothing more on any workstation. And the one sentence of a refused right,
// which the screens show before anything opens and the saves raise.
#include "core/Types.h"

#include <QString>

namespace zov {

// Held for the body of a save's transaction (its own when none is open).
// The first on the thread checks, a save nested in it (the payment inside an
// advance invoice, the invoices of a batch of one right) is part of it and
// checks nothing more, unless it asks a right where the first asked none.
// A right the session itself refuses raises EZovDroitRefuse (the screen
// should have asked first); one the database no longer grants, or an account
// no longer active, raises EZovCompteModifie, which the session notes.
// Nothing is checked while no session is open (scripts, sample dossiers).
class TxDroitEnVigueur {
public:
    TxDroitEnVigueur(const QString& cle, TxDroit droit);
    // A save that no single right covers (a draft): the account active.
    TxDroitEnVigueur();
    ~TxDroitEnVigueur();
    TxDroitEnVigueur(const TxDroitEnVigueur&) = delete;
    TxDroitEnVigueur& operator=(const TxDroitEnVigueur&) = delete;

private:
    void Poser(const QString& cle, int droit);
    bool FPose = false;
    bool FAvaitCle = false;
};

// The right the writes of its scope use, named where a person's gesture
// starts (a form's save, a list's deletion, a treatment) or where a save
// knows it. Every transaction opened inside it carries it, and the database
// checks it with the account at the transaction's first write, whatever
// unit writes and whatever table (SP_ECRITURE_ADMISE, the generated
// "TR_DRT_" triggers): nothing is checked here, and a transaction opened
// outside any scope asks the account active only. The innermost scope names.
class TxDroitNomme {
public:
    TxDroitNomme(const QString& cle, TxDroit droit);
    ~TxDroitNomme();
    TxDroitNomme(const TxDroitNomme&) = delete;
    TxDroitNomme& operator=(const TxDroitNomme&) = delete;

protected:
    explicit TxDroitNomme(QString ecriture);

private:
    QString FEcriture;
    const TxDroitNomme* FPrecedent = nullptr;
    friend QString EcritureNommee();
};

// A write the program makes for no person (a login's attempts, the company
// of a new dossier, an upgrade's rows): named so, never taken from a
// missing account, which the database refuses. In a person's session it
// asks that person's account active.
class TxEcritureSansCompte : public TxDroitNomme {
public:
    explicit TxEcritureSansCompte(const char* raison);
};

// What the innermost named scope of this thread gives its transactions
// ("D|<rank>|<KEY>", "S|<reason>"), empty outside any.
QString EcritureNommee();

// Before anything leaves the machine on a person's behalf (a mail, a print,
// a file, a deposit): the account and the right read again now, in a
// read-only transaction of its own, as a save's (EZovDroitRefuse,
// EZovCompteModifie). Without a key, the innermost named right of the
// thread, else the account active.
void ExigerDroitEnVigueur(const QString& cle, TxDroit droit);
void ExigerCompteEnVigueur();

// The session account's maximum discount as stored now (its own, else its
// group's), in the caller's transaction: -1 for none, an administrator, or
// no session.
double RemiseMaxEnVigueur();

// The account an administrator still, now (account and group management):
// EZovDroitRefuse for a session that never was one, EZovCompteModifie for
// one that no longer is.
void ExigerAdministrateurEnVigueur();

// A refusal of the database's rule met by a statement, as the program says
// it (EZovCompteModifie, noted by the session; the sentence names the right
// the transaction named): rethrown as such, anything else left to the caller.
void LeverRefusEcriture(const std::exception& e, const QString& ecriture);

// "« Factures » est réservé aux comptes qui en ont le droit : un
// administrateur du dossier peut vous le donner (…)." — the screen by its
// title (SurTitreFonction), never by its key; an archive says it is read only.
QString TexteRefusDroit(const QString& cle, TxDroit droit);
// The sentences of an account changed since its login.
QString TexteCompteInactif();
QString TexteDroitRetire(const QString& cle, TxDroit droit);
QString TexteAdministrateurRetire();
// The last refusal the session noted was of an account no longer active
// (everything is refused), not of a right withdrawn (what it gave is).
bool CompteInactifNote();

} // namespace zov
