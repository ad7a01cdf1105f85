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

// "« Factures » est réservé aux comptes qui en ont le droit : un
// administrateur du dossier peut vous le donner (…)." — the screen by its
// title (SurTitreFonction), never by its key; an archive says it is read only.
QString TexteRefusDroit(const QString& cle, TxDroit droit);
// The sentences of an account changed since its login.
QString TexteCompteInactif();
QString TexteDroitRetire(const QString& cle, TxDroit droit);

} // namespace zov
