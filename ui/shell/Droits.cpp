/*
 * Lets an administrator tick rights in a modal grid, for one account when FIdGroupe is 0 and for a
 * group otherwise. The navigation tree is flattened into lines, the stored rights are laid over
 * them, and the window then shows again until it is saved, cancelled or, for an account, handed
 * back to its group. The table works through callbacks on FLignes, which the buttons, the
 * explanation and the save share, so a change to those lines must be followed by a repaint and a
 * new explanation. FLignes has to be filled before Construire, which takes the number of rows from
 * it.
 */
#include "ui/shell/Droits.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Navigation.h"

#include <QLineEdit>
#include <QTimer>

namespace zov {

namespace {

// The result of the dialog closed by "Suivre le groupe".
constexpr int mrSuivreGroupe = mrRetry;

// Matches the key itself or a key below it. The dot in the second test matters: "admin.users" is
// excluded from the grid, while "ADMINISTRATIF" would stay in it.
bool EstAdministration(const QString& cle)
{
    return cle.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0
        || cle.startsWith(QLatin1String("ADMIN."), Qt::CaseInsensitive);
}

// The scale comes from the parent's resolution, so the widget must already have its parent when
// this is called.
void Placer(QWidget* w, int x, int y, int largeur, int hauteur)
{
    const int ppp = PixelsParPouce(w->parentWidget());
    w->setGeometry(Echelle(x, ppp), Echelle(y, ppp), Echelle(largeur, ppp), Echelle(hauteur, ppp));
}

// With bulle set, the title doubles as the column's tooltip, for a heading that may not fit its
// width.
TxColonneTableau ColonneDroit(const QString& cle, const QString& titre, int largeur, TxTypeCellule type, bool bulle = false)
{
    TxColonneTableau c = ColonneTableau(cle, titre, largeur, type);
    if (bulle)
        c.Bulle = titre;
    return c;
}

// The number field has no empty state of its own: entering or leaving it
// shows 0. An empty discount means "not set", so while the user leaves it
// empty it is emptied again after the field's own handling.
class TxRemiseVide : public QObject {
public:
    // vide is a reference to the dialog's FRemiseVide and is used until the edit is destroyed.
    // That holds because TxDialogueDroits deletes its window in the destructor body, before its
    // own members go.
    TxRemiseVide(QLineEdit* edit, bool& vide) : QObject(edit), FEdit(edit), FVide(vide)
    {
        // textEdited reports what the user types and not what the program sets, so the 0 put in by
        // the field itself leaves the flag alone. Text made of blanks counts as empty.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& t) { FVide = Rogner(t).isEmpty(); });
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The zero delay runs the clearing from the event loop, after the field has handled the
        // focus change. The flag is read again at that moment, and the edit as context cancels the
        // call if it is destroyed first.
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && FVide)
            QTimer::singleShot(0, FEdit, [edit = FEdit, &vide = FVide] {
                if (vide)
                    edit->clear();
            });
        // The event is watched and never consumed: the field still needs its focus handling.
        return false;
    }

private:
    QLineEdit* FEdit;
    bool& FVide;
};

} // namespace

// A heading is appended before its entries and its index r is stored in them, so ChangerDroitLigne
// can find them later. The order of the lines must not change after this. Separators, entries
// without a key and the administration give no line.
QVector<TxLigneDroit> LignesDroits()
{
    QVector<TxLigneDroit> lignes;
    for (const auto& rubrique : Navigation().Racine()->Enfants()) {
        // A top-level item that is no heading still gets a line when it is marked Parametrable.
        if (rubrique->EstSeparateur || rubrique->Cle.isEmpty() || EstAdministration(rubrique->Cle)
            || (!rubrique->EstRubrique() && !rubrique->Parametrable))
            continue;
        const int r = int(lignes.size());
        lignes.append({CleDroitNormalisee(rubrique->Cle), rubrique->Texte(), 0, -1, {}});
        for (const auto& e : rubrique->Enfants()) {
            if (e->EstSeparateur || e->Cle.isEmpty() || EstAdministration(e->Cle))
                continue;
            // The entry's own level is shifted by one so that 0 stays reserved for headings: a
            // Niveau of 0 or below gives 1, a Niveau of 1 gives 2.
            lignes.append({CleDroitNormalisee(e->Cle), e->Texte(), std::max(0, e->Niveau) + 1, r, {}});
        }
    }
    return lignes;
}

// Climbs the key one dot at a time until a stored set is found: "A.B.C" tries "A.B.C", then "A.B",
// then "A". The first hit wins whole, without merging with its parents, and a line with no hit
// gets an empty set. A set stored empty on the exact key therefore still hides what the parent
// grants.
void ChargerDroitsLignes(QVector<TxLigneDroit>& lignes, const TxDictionnaireDroits& droits)
{
    for (TxLigneDroit& l : lignes) {
        QString cle = l.Cle;
        auto it = droits.constFind(cle);
        while (it == droits.constEnd() && cle.contains(u'.')) {
            cle = cle.left(cle.lastIndexOf(u'.'));
            it = droits.constFind(cle);
        }
        l.Droits = it != droits.constEnd() ? *it : TxDroits();
    }
}

// Keeps the rule that a line with some right also has dVoir. Ticking a right adds dVoir with it,
// unticking dVoir empties the line, and unticking another right removes that one alone. An index
// out of range changes nothing.
void ChangerDroitLigne(QVector<TxLigneDroit>& lignes, int ligne, TxDroit droit, bool coche)
{
    if (ligne < 0 || ligne >= lignes.size())
        return;
    auto appliquer = [&](TxLigneDroit& l) {
        if (coche) {
            l.Droits.Ajouter(droit);
            l.Droits.Ajouter(dVoir);
        } else if (droit == dVoir) {
            l.Droits = TxDroits();
        } else {
            l.Droits.Retirer(droit);
        }
    };
    appliquer(lignes[ligne]);
    // A heading repeats the change on its lines. Its own Rubrique is -1, so it is not treated
    // twice; the reverse does not happen, a screen leaves its heading as it was.
    if (lignes[ligne].Niveau == 0)
        for (TxLigneDroit& l : lignes)
            if (l.Rubrique == ligne)
                appliquer(l);
}

TxDialogueDroits::TxDialogueDroits(const TxFicheUtilisateur& fiche, int32_t idGroupe, const QString& groupeLibelle)
    : FFiche(fiche), FIdGroupe(idGroupe), FGroupeLibelle(groupeLibelle)
{
}

// Courant is cleared only if it still points here, so a dialog that failed before showing does not
// erase another one's entry.
TxDialogueDroits::~TxDialogueDroits()
{
    if (Courant == this)
        Courant = nullptr;
    delete FForm;
}

// Column 0 is the label, indented by four blanks per level, so a sub-entry of level 2 gets eight.
// Columns 1 to 8 read DroitsColonnes[c - 1]: column 3 is dModifier. A ticked box is "1", an
// unticked one is empty.
QString TxDialogueDroits::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLigneDroit& l = FLignes[r];
    if (c == 0)
        return QString(4 * l.Niveau, u' ') + l.Libelle;
    if (c >= 1 && c <= 8)
        return l.Droits.Contient(DroitsColonnes[c - 1]) ? QStringLiteral("1") : QString();
    return {};
}

// An empty value or "0" unticks, anything else ticks.
bool TxDialogueDroits::EcrireCellule(int r, int c, const QString& valeur, QString&)
{
    if (r < 0 || r >= FLignes.size() || c < 1 || c > 8)
        return false;
    ChangerDroitLigne(FLignes, r, DroitsColonnes[c - 1], !valeur.isEmpty() && valeur != QLatin1String("0"));
    // The whole table is repainted because one box can change others, on the same line and on the
    // lines of a heading.
    FTab->update();
    MajExplication();
    return true;
}

QString TxDialogueDroits::Explication() const
{
    int ouvertes = 0;
    // Counts the lines holding dVoir, the bool adding 0 or 1. The plural starts at 2, so 0 and 1
    // both take the singular.
    for (const TxLigneDroit& l : FLignes)
        ouvertes += l.Droits.Contient(dVoir);
    QString t = Format(
        Traduire(QStringLiteral("%d %s sur %d. Une rubrique cochée ou décochée entraîne ses écrans ; un écran se règle ensuite à part. "
                                "Retirer Voir ferme le reste. Valider et les documents des autres ne comptent que sur les documents. "
                                "L'Administration reste aux administrateurs. Les droits s'appliquent à la prochaine connexion du compte.")),
        {ouvertes, ouvertes >= 2 ? Traduire(QStringLiteral("lignes ouvertes")) : Traduire(QStringLiteral("ligne ouverte")),
         int(FLignes.size())});
    t += u' ' + Traduire(QStringLiteral("Exporter et Imprimer valent pour la liste et ses documents."));
    t += u' '
        + Traduire(QStringLiteral("Sur Facture électronique, Voir montre les listes et les statuts ; Valider émet et dépose les "
                                  "factures et les avoirs, et déclare les encaissements."));
    // Added for an account that belongs to a group, since its ticks may then be the group's and
    // saving gives it a set of its own.
    if (FIdGroupe == 0 && FFiche.IdGroupe > 0)
        t += u' '
            + Format(Traduire(QStringLiteral("Il suit le groupe %s : ce qui est coché vient du groupe tant qu'il n'a pas ses propres "
                                             "droits ; Enregistrer lui en donne de propres, « Suivre le groupe » les lui retire.")),
                     {FFiche.GroupeLibelle});
    return t;
}

void TxDialogueDroits::MajExplication()
{
    if (FEti)
        FEti->SetTexte(Explication());
}

void TxDialogueDroits::Tous(TxDroits droits)
{
    for (TxLigneDroit& l : FLignes)
        l.Droits = droits;
    FTab->Rafraichir();
    MajExplication();
}

// Builds the controls from FLignes and the stored fine options, then fits the label and the table
// together. It may throw while reading the group, which Executer catches.
void TxDialogueDroits::Construire(const QString& titre)
{
    FForm = CreerFenetreDialogue(titre, 960, 660);
    FEti = AjouterEtiquette(FForm, QString(), 20, 12, 520, TxRoleTexte::rtFaible);
    Placer(FEti, 20, 12, 520, 60);

    const bool compte = FIdGroupe == 0;
    FLsPrix = new TZov_ListeDeroulante(FForm);
    FLsPrix->SetTitre(Traduire(QStringLiteral("Prix d'achat et marges")));
    FLsPrix->SetAvecCode(false);
    FLsPrix->SetAvecVide(false);
    Placer(FLsPrix, 550, 6, 225, 72);
    FChRemise = new TZov_Nombre(FForm);
    FChRemise->SetTitre(Traduire(QStringLiteral("Remise maximale %")));
    FChRemise->SetDecimales(2);
    FChRemise->SetMinimum(0);
    FChRemise->SetMaximum(100);
    Placer(FChRemise, 785, 6, 155, 72);
    // These values stand for a choice in the list and a discount: 1 visible, 0 hidden, -1 not set
    // for the account's list; a negative discount means none is set.
    int voit = 1;
    double remise = -1;
    if (compte) {
        // The -1 entry exists for an account alone. A group has nothing to inherit from, so its
        // list offers just visible or hidden.
        FLsPrix->Ajouter(QString(),
                         FFiche.IdGroupe > 0 ? Traduire(QStringLiteral("Comme le groupe"))
                                             : Traduire(QStringLiteral("Par défaut : visibles")),
                         -1);
        voit = FFiche.VoitPrixAchat;
        remise = FFiche.RemiseMax;
        FChRemise->SetMessage(FFiche.IdGroupe > 0 ? Traduire(QStringLiteral("Vide : comme le groupe"))
                                                  : Traduire(QStringLiteral("Vide : sans limite")));
    } else {
        const TxGroupe g = TxGroupes::Lire(FIdGroupe);
        voit = g.VoitPrixAchat ? 1 : 0;
        remise = g.RemiseMax;
        FChRemise->SetMessage(Traduire(QStringLiteral("Vide : sans limite")));
    }
    FLsPrix->Ajouter(QStringLiteral("V"), Traduire(QStringLiteral("Visibles")), 1);
    FLsPrix->Ajouter(QStringLiteral("C"), Traduire(QStringLiteral("Cachés")), 0);
    for (int i = 0; i < FLsPrix->NbElements(); ++i)
        if (FLsPrix->Element(i).Donnee == voit)
            FLsPrix->SetIndexElement(i);
    if (remise >= 0) {
        // Two steps make the second call a real change of value: a stored 0 is passed as 1, then
        // 0, and so differs from what the field held before.
        FChRemise->SetValeur(remise + 1);
        FChRemise->SetValeur(remise);
    } else {
        FChRemise->Edit()->clear();
    }
    // From here the flag, and not the number shown, tells a discount left empty from a discount of
    // 0.
    FRemiseVide = remise < 0;
    new TxRemiseVide(FChRemise->Edit(), FRemiseVide);

    FTab = new TZov_Tableau(FForm);
    Placer(FTab, 20, 80, 920, 470);
    FTab->SetLignesLibres(false);
    FTab->SetEntreeAvance(true);
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    // After the title column, the order must match DroitsColonnes, since LireCellule and
    // EcrireCellule go by position. Inserting or moving a column here without the array would tick
    // the wrong right.
    FTab->DefinirColonnes({ColonneDroit(QStringLiteral("FONCTION"), Traduire(QStringLiteral("Rubrique, écran")), 260, ceFige),
                           ColonneDroit(QStringLiteral("VOIR"), Traduire(QStringLiteral("Voir")), 64, ceCase),
                           ColonneDroit(QStringLiteral("CREER"), Traduire(QStringLiteral("Créer")), 64, ceCase),
                           ColonneDroit(QStringLiteral("MODIFIER"), Traduire(QStringLiteral("Modifier")), 72, ceCase),
                           ColonneDroit(QStringLiteral("SUPPRIMER"), Traduire(QStringLiteral("Supprimer")), 78, ceCase),
                           ColonneDroit(QStringLiteral("VALIDER"), Traduire(QStringLiteral("Valider")), 68, ceCase),
                           ColonneDroit(QStringLiteral("TOUS"), Traduire(QStringLiteral("Documents des autres")), 150, ceCase, true),
                           ColonneDroit(QStringLiteral("EXPORTER"), Traduire(QStringLiteral("Exporter")), 72, ceCase),
                           ColonneDroit(QStringLiteral("IMPRIMER"), Traduire(QStringLiteral("Imprimer")), 72, ceCase)});
    FTab->SetNbLignes(int(FLignes.size()));

    const TxDroits tout{dVoir, dCreer, dModifier, dSupprimer, dValider, dTous, dExporter, dImprimer};
    AjouterBouton(FForm, Traduire(QStringLiteral("Tout ouvrir")), 20, 596, 120, TxGenreBouton::gbSecondaire)->OnClick =
        [this, tout](QObject*) { Tous(tout); };
    AjouterBouton(FForm, Traduire(QStringLiteral("Tout fermer")), 150, 596, 120, TxGenreBouton::gbSecondaire)->OnClick =
        [this](QObject*) { Tous({}); };
    // Everything except dTous, the access to other people's documents.
    AjouterBouton(FForm, Traduire(QStringLiteral("Comme un utilisateur neuf")), 280, 596, 210, TxGenreBouton::gbSecondaire)
        ->OnClick = [this, tout](QObject*) { Tous(tout - TxDroits{dTous}); };
    if (compte && FFiche.IdGroupe > 0)
        AjouterBouton(FForm, Traduire(QStringLiteral("Suivre le groupe")), 500, 596, 150, TxGenreBouton::gbSecondaire)
            ->OnClick = [this](QObject*) {
            // The window closes only once the change is stored; after a failure it stays open with
            // the ticks intact.
            if (SuivreLeGroupe())
                FForm->done(mrSuivreGroupe);
        };
    AjouterBouton(FForm, Traduire(QStringLiteral("Annuler")), 690, 596, 110, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(FForm, Traduire(QStringLiteral("Enregistrer")), 810, 596, 130, TxGenreBouton::gbPrimaire))
        ->SetModalResult(mrOk);
    MajExplication();
    // The explanation is longer than its 60 px at the theme's size: the
    // grid gives up the height the whole text needs rather than cut it.
    FEti->AjusterHauteur();
    const int ppp = PixelsParPouce(FForm);
    // The label's bottom plus a gap becomes the table's top, while its bottom edge stays put. With
    // unscaled numbers, the table runs from 80 to 549; if bas is 120, its height becomes 549 - 120
    // + 1 = 430.
    const int bas = FEti->geometry().bottom() + Echelle(8, ppp);
    if (bas > FTab->y())
        FTab->setGeometry(FTab->x(), bas, FTab->width(), FTab->geometry().bottom() - bas + 1);
}

TxObjet TxDialogueDroits::ObjetDroits() const
{
    if (FIdGroupe != 0)
        return TxObjet::Les(Format(Traduire("droits du groupe %s"), {FGroupeLibelle}));
    return TxObjet::Les(Format(Traduire("droits de l'utilisateur %s"), {FFiche.Code}));
}

// Stores an empty list of rights and -1 for both fine options, the values by which an account has
// nothing of its own. Returns false after showing the failure.
bool TxDialogueDroits::SuivreLeGroupe()
{
    try {
        TxUtilisateurs::EnregistrerDroits(FFiche.Id, {});
        TxUtilisateurs::PoserOptionsFines(FFiche.Id, -1, -1);
        return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), ObjetDroits()));
        return false;
    }
}

// Writes the rights first, then the fine options, to the account or to the group. An exception
// from either is shown and gives false, which makes Executer show the window again.
bool TxDialogueDroits::Enregistrer()
{
    QVector<TxDroitFonction> droits;
    droits.reserve(FLignes.size());
    for (const TxLigneDroit& l : FLignes)
        droits.append({l.Cle, l.Droits});
    // An empty field is stored as -1, no limit of its own, whereas 0 is a real limit that allows
    // no discount.
    const double remise = FRemiseVide || FChRemise->EstVide() ? -1 : FChRemise->Valeur();
    try {
        if (FIdGroupe == 0)
            TxUtilisateurs::EnregistrerDroits(FFiche.Id, droits);
        else
            TxGroupes::EnregistrerDroits(FIdGroupe, droits);
        if (FIdGroupe == 0)
            TxUtilisateurs::PoserOptionsFines(FFiche.Id, FLsPrix->DonneeCourante(), remise);
        else
            TxGroupes::PoserOptionsFines(FIdGroupe, FLsPrix->DonneeCourante() == 1, remise);
        return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), ObjetDroits()));
        return false;
    }
}

// Returns true when something was stored, false on cancel or on a failed read.
bool TxDialogueDroits::Executer(const QString& titre)
{
    FLignes = LignesDroits();
    try {
        ChargerDroitsLignes(FLignes, FIdGroupe == 0 ? TxUtilisateurs::LireDroits(FFiche.Id)
                                                    : TxGroupes::LireDroits(FIdGroupe));
        Construire(titre);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), ObjetDroits()));
        return false;
    }
    Courant = this;
    FTab->setFocus();
    // "Suivre le groupe" has already saved before closing, so it ends here without Enregistrer. A
    // cell entry the table refuses, or a failed save, goes round again with the same window and
    // its contents.
    for (;;) {
        const int r = MontrerModal(FForm);
        if (r == mrSuivreGroupe)
            return true;
        if (r != mrOk)
            return false;
        if (!FTab->ValiderSaisie())
            continue;
        if (Enregistrer())
            return true;
    }
}

bool ReglerDroitsUtilisateur(const TxFicheUtilisateur& fiche)
{
    if (!fiche.Existant())
        return false;
    // An administrator is told why and gets no grid.
    if (fiche.EstAdmin) {
        Informer(TraduirePhrase(QStringLiteral("Un administrateur a accès à tout, l'Administration comprise : ses droits ne se règlent pas.")));
        return false;
    }
    TxDialogueDroits d(fiche, 0, QString());
    return d.Executer(Format(Traduire(QStringLiteral("Droits de %s - %s")), {fiche.Code, fiche.Nom}));
}

bool ReglerDroitsGroupe(const TxGroupe& groupe)
{
    // An Id of 0 must not get through: the dialog would take it for an account.
    if (groupe.Id <= 0)
        return false;
    TxFicheUtilisateur aucun;
    TxDialogueDroits d(aucun, groupe.Id, groupe.Code + QStringLiteral(" - ") + groupe.Libelle);
    return d.Executer(Format(Traduire(QStringLiteral("Droits du groupe %s - %s")), {groupe.Code, groupe.Libelle}));
}

} // namespace zov
