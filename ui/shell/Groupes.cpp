/*
 * Runs a modal dialog over an in-memory copy of the user groups and tells its caller whether
 * something was written. Executer builds the form, wires its buttons to the four actions and has
 * Relire fill FGroupes. The table is given only a row count and asks LireCellule for each cell,
 * and GroupeChoisi maps its current row back to the same index in FGroupes. A successful creation,
 * renaming or deletion sets FEcrit, then calls Relire so that rows and indexes match again.
 */
#include "ui/shell/Groupes.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Droits.h"

namespace zov {

namespace {

TxColonneTableau ColonneGroupe(const QString& cle, const QString& titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(cle, titre, largeur, ceFige);
    c.Droite = droite;
    return c;
}

} // namespace

// Courant can still point here when Executer is left by an exception, since its own reset comes
// after MontrerModal. FForm belongs to this object; the table was built with it as parent and goes
// with it.
TxDialogueGroupes::~TxDialogueGroupes()
{
    if (Courant == this)
        Courant = nullptr;
    delete FForm;
}

void TxDialogueGroupes::DefinirColonnes()
{
    FTab->DefinirColonnes({ColonneGroupe(QStringLiteral("CODE"), Traduire(QStringLiteral("Code")), 140),
                           ColonneGroupe(QStringLiteral("LIBELLE"), Traduire(QStringLiteral("Libellé")), 340),
                           ColonneGroupe(QStringLiteral("COMPTES"), Traduire(QStringLiteral("Comptes")), 90, true)});
}

// The column numbers follow the order given in DefinirColonnes. A row outside FGroupes gives an
// empty cell: inside Relire the vector changes before the table learns its new count, say from 5
// rows to 4, and a request for row 4 in between must not index the vector.
QString TxDialogueGroupes::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FGroupes.size())
        return {};
    switch (c) {
    case 0: return FGroupes[r].Code;
    case 1: return FGroupes[r].Libelle;
    case 2: return QString::number(FGroupes[r].NbUtilisateurs);
    default: return {};
    }
}

// A failed read empties the list rather than leaving the previous rows, and the steps after the
// catch still run: the table goes to zero rows and the sentence says 0.
void TxDialogueGroupes::Relire()
{
    try {
        FGroupes = TxGroupes::Lister();
    } catch (const std::exception& e) {
        FGroupes.clear();
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("groupes"))));
    }
    FTab->SetNbLignes(int(FGroupes.size()));
    FTab->Rafraichir();
    const int n = int(FGroupes.size());
    FEti->SetTexte(Format(Traduire(QStringLiteral("%d %s. Un compte suit son groupe tant qu'il n'a pas ses propres droits ; "
                                                  "« Associer des droits… », sur le compte, lui en donne. Les droits d'un "
                                                  "groupe s'appliquent à la prochaine connexion de ses membres.")),
                          {n, TraduirePluriel(QStringLiteral("groupe"), QStringLiteral("groupes"), n)}));
}

// Leaves g untouched and tells the user when no row is chosen, so callers just return on false. On
// success g is a copy, still valid after Relire replaces FGroupes.
bool TxDialogueGroupes::GroupeChoisi(TxGroupe& g)
{
    const int r = FTab->LigneCourante();
    if (r < 0 || r >= FGroupes.size()) {
        Informer(TraduirePhrase(QStringLiteral("Choisissez d'abord un groupe.")));
        return false;
    }
    g = FGroupes[r];
    return true;
}

void TxDialogueGroupes::Nouveau()
{
    QString code, libelle;
    // The two questions are chained: cancelling the first skips the second, and cancelling either
    // one leaves before a write.
    if (!SaisirTexte(Traduire(QStringLiteral("Nouveau groupe")), Traduire(QStringLiteral("Code du groupe (20 caractères au plus)")),
                     code, 20)
        || !SaisirTexte(Traduire(QStringLiteral("Nouveau groupe")), Traduire(QStringLiteral("Libellé")), libelle, 60))
        return;
    int32_t id = 0;
    try {
        id = TxGroupes::Creer(code, libelle);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La création"), TxObjet::Le(Format(Traduire("groupe %s"), {Rogner(code)}))));
        return;
    }
    // Set before the rights are opened: the group now exists, so the caller must hear of it even
    // if reading it back fails or its rights are given up.
    FEcrit = true;
    Relire();
    try {
        ReglerDroitsGroupe(TxGroupes::Lire(id));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Format(Traduire("groupe %s"), {Rogner(code)}))));
    }
}

void TxDialogueGroupes::Renommer()
{
    TxGroupe g;
    if (!GroupeChoisi(g))
        return;
    QString code = g.Code, libelle = g.Libelle;
    if (!SaisirTexte(Traduire(QStringLiteral("Renommer le groupe")), Traduire(QStringLiteral("Code du groupe (20 caractères au plus)")),
                     code, 20)
        || !SaisirTexte(Traduire(QStringLiteral("Renommer le groupe")), Traduire(QStringLiteral("Libellé")), libelle, 60))
        return;
    try {
        TxGroupes::Renommer(g.Id, code, libelle);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le changement de nom"), TxObjet::Le(Format(Traduire("groupe %s"), {g.Code}))));
        return;
    }
    FEcrit = true;
    Relire();
}

void TxDialogueGroupes::Droits()
{
    TxGroupe g;
    // No Relire here: the table shows the code, the label and the number of accounts, not the
    // rights. FEcrit is raised when ReglerDroitsGroupe returns true, and a false does not lower
    // it.
    if (GroupeChoisi(g) && ReglerDroitsGroupe(g))
        FEcrit = true;
}

void TxDialogueGroupes::Supprimer()
{
    TxGroupe g;
    if (!GroupeChoisi(g))
        return;
    // The count dates from the last Relire. With 2 accounts the plural sentence is shown and
    // nothing is deleted.
    if (g.NbUtilisateurs > 0) {
        Informer(Format(TraduirePluriel(QStringLiteral("%d compte suit ce groupe : donnez-lui un autre groupe, ou aucun, avant de le supprimer."),
                                        QStringLiteral("%d comptes suivent ce groupe : donnez-leur un autre groupe, ou aucun, avant de le supprimer."),
                                        g.NbUtilisateurs),
                        {g.NbUtilisateurs}));
        return;
    }
    if (!Confirmer(TxPhrase::DuProgramme(Format(Traduire(QStringLiteral("Supprimer le groupe %s - %s ?")), {g.Code, g.Libelle}) + QStringLiteral("\n\n")
                       + Traduire(QStringLiteral("Ses droits partent avec lui."))),
                   QString(), TxGenreBouton::gbDanger))
        return;
    try {
        TxGroupes::Supprimer(g.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::Le(Format(Traduire("groupe %s"), {g.Code}))));
        return;
    }
    FEcrit = true;
    Relire();
}

bool TxDialogueGroupes::Executer()
{
    FForm = CreerFenetreDialogue(Traduire(QStringLiteral("Groupes d'utilisateurs")), 700, 480);
    FEti = AjouterEtiquette(FForm, QString(), 20, 12, 660, TxRoleTexte::rtFaible);
    const int ppp = PixelsParPouce(FForm);
    // Gives the label room for the long sentence Relire puts in it: before scaling it runs from 12
    // to 70, the table from 78 to 370, and the buttons start at 416.
    FEti->setGeometry(Echelle(20, ppp), Echelle(12, ppp), Echelle(660, ppp), Echelle(58, ppp));
    FTab = new TZov_Tableau(FForm);
    FTab->setGeometry(Echelle(20, ppp), Echelle(78, ppp), Echelle(660, ppp), Echelle(292, ppp));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire(QStringLiteral("Aucun groupe : « Nouveau… » en crée un, puis ses droits.")));
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnDoubleClic = [this](QObject*) { Droits(); };
    DefinirColonnes();
    AjouterBouton(FForm, Traduire(QStringLiteral("Nouveau…")), 20, 416, 110, TxGenreBouton::gbPrimaire)->OnClick =
        [this](QObject*) { Nouveau(); };
    AjouterBouton(FForm, Traduire(QStringLiteral("Renommer…")), 140, 416, 110, TxGenreBouton::gbSecondaire)->OnClick =
        [this](QObject*) { Renommer(); };
    AjouterBouton(FForm, Traduire(QStringLiteral("Droits du groupe…")), 260, 416, 160, TxGenreBouton::gbSecondaire)
        ->OnClick = [this](QObject*) { Droits(); };
    AjouterBouton(FForm, Traduire(QStringLiteral("Supprimer")), 430, 416, 100, TxGenreBouton::gbDanger)->OnClick =
        [this](QObject*) { Supprimer(); };
    // Closing this way undoes nothing: the result of MontrerModal is ignored and FEcrit is
    // returned.
    AjouterBouton(FForm, Traduire(QStringLiteral("Fermer")), 570, 416, 110, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    Relire();
    FTab->setFocus();
    Courant = this;
    MontrerModal(FForm);
    Courant = nullptr;
    return FEcrit;
}

bool xGererGroupes()
{
    TxDialogueGroupes d;
    return d.Executer();
}

} // namespace zov
