// The two dialogs that rewrite accounts across the dossier: the review of
// the third parties' accounts under new options, and the bringing of every
// account to the imposed length. Nothing is written before « Appliquer ».
#include "core/Types.h"
#include "screens/24-banking/Comptabilite.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/ComptesSaisie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"

#include <memory>

namespace zov {

namespace {

// Lets the user check, correct and tick proposed accounts before they are written. Both dialogs
// work alike: TxComptabilite supplies the lines, FLignes holds the dialog's copy, and FVue lists
// the indexes of the lines that pass the search, so a table row always goes through FVue to reach
// its line. Ticks and typed accounts change FLignes, which is handed back whole when the user
// applies. The functions that run the dialogs check the right on this key, load the lines, show
// the form until it is cancelled or the write succeeds, then notify the customer and supplier
// screens.
const QString CleVue = QStringLiteral("PARAM.COMPTABILITE");

// The title is read as UTF-8 because headings carry accents, while the key is plain Latin-1. A
// null title gives a column without heading, as for the ticks, and skips the translation.
TxColonneTableau Colonne(const char* cle, const char* titre, int largeur, TxTypeCellule type)
{
    return ColonneTableau(QString::fromLatin1(cle), titre ? Traduire(QString::fromUtf8(titre)) : QString(), largeur, type);
}

// Puts the search field in the same place in both dialogs. It filters nothing by itself: the
// caller connects OnChange once the table exists.
TZov_Champ* Recherche(QWidget* c, const QString& indication)
{
    auto* r = xPlacer(new TZov_Champ, c, 20, 56, 360, 55);
    r->setObjectName(QStringLiteral("Recherche"));
    r->Configurer(Traduire("Rechercher"), indication, 59169, false);
    return r;
}

// "Appliquer" merely closes the form with mrOk. The write happens afterwards in the function that
// showed the form, which shows it again if the write fails.
void Boutons(QWidget* c, TZov_Tableau* tab)
{
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 720, 644, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* appliquer = ToucheEnregistrer(AjouterBouton(c, Traduire("Appliquer"), 840, 644, 240, TxGenreBouton::gbPrimaire));
    appliquer->setObjectName(QStringLiteral("Appliquer"));
    appliquer->SetModalResult(mrOk);
    (void)tab;
}

// Must be created before the first MajBilan, which writes to this label without testing it.
TZov_Etiquette* Bilan(QWidget* c)
{
    auto* e = xPlacer(new TZov_Etiquette, c, 20, 596, 1060, 40);
    e->setObjectName(QStringLiteral("Bilan"));
    e->SetMultiligne(true);
    return e;
}

// The open customer and supplier screens read their records again.
void SignalerTiers()
{
    // The callback may be unset. Both screens are told, because a review can hold customers as
    // well as suppliers.
    if (SurDonneesChangees) {
        SurDonneesChangees(QStringLiteral("TIERS.CLIENTS"));
        SurDonneesChangees(QStringLiteral("TIERS.FOURNISSEURS"));
    }
}

// Reads a tick the way LireCellule writes it: "1" is on and empty is off; "0" counts as off too.
bool Coche(const QString& valeur) { return !valeur.isEmpty() && valeur != QLatin1String("0"); }

} // namespace

// ----- Review --------------------------------------------------------------------------------

TxDialogueRevue::TxDialogueRevue(TxFenetreDialogue* form, const TxOptionsComptables& options)
    : QObject(form), FForm(form), FOptions(options), FLongueur(options.LongueurImposee ? options.Longueur : 0)
{
}

// Rebuilds the list of visible rows from the search text and the checkbox. FLignes is not touched,
// so ticks and typed accounts survive a search that hides their line.
void TxDialogueRevue::Filtrer()
{
    const QString texte = Rogner(FRecherche->Texte());
    const bool changesSeuls = FChangesSeuls->Coche();
    FVue.clear();
    for (int i = 0; i < FLignes.size(); ++i) {
        const TxRevueCompte& l = FLignes[i];
        // A line with a remark stays visible even when its accounts do not change, since it still
        // needs a look.
        if (changesSeuls && !l.Change() && l.Remarque.isEmpty())
            continue;
        // The texts are joined so that one search covers the code, the name, the four accounts and
        // the remark.
        if (!texte.isEmpty()
            && !ContientTexte(QStringList{l.Code, l.Nom, l.CompteActuel, l.ComptePropose, l.AcompteActuel, l.AcomptePropose,
                                          l.Remarque}
                                  .join(u' '),
                              texte))
            continue;
        FVue << i;
    }
    FTab->SetNbLignes(int(FVue.size()));
    FTab->Rafraichir();
}

// Counts over all lines and not over the visible ones, so a search does not alter the figures. If
// 4 of 10 lines change and 3 of those are ticked, it says 4 and 3; a ticked line that changes
// nothing is not counted.
void TxDialogueRevue::MajBilan()
{
    int changes = 0, cochees = 0;
    for (const TxRevueCompte& l : FLignes)
        if (l.Change()) {
            ++changes;
            if (l.Coche)
                ++cochees;
        }
    FEti->SetTexte(Denombrer(changes, QStringLiteral("%d fiche change de compte avec la nouvelle règle ; "),
                             QStringLiteral("%d fiches changent de compte avec la nouvelle règle ; "))
                   + Denombrer(cochees, QStringLiteral("%d cochée sera écrite."), QStringLiteral("%d cochées seront écrites."))
                   + u' ' + Traduire("Une ligne décochée garde ses comptes. Rien ne s'écrit avant « Appliquer »."));
}

// The case numbers are the column positions set in CreerDialogueRevue. EcrireCellule and
// OnCelluleFigee use the same numbers, so a column that moves must move in all of them.
QString TxDialogueRevue::LireCellule(int ligne, int colonne) const
{
    // The bound is FVue and not FLignes, since the row number counts visible rows.
    if (ligne < 0 || ligne >= FVue.size())
        return {};
    const TxRevueCompte& l = FLignes[FVue[ligne]];
    switch (colonne) {
    case 0: return l.Coche ? QStringLiteral("1") : QString();
    case 1: return l.Fournisseur ? Traduire("Fournisseur") : Traduire("Client");
    case 2: return l.Code;
    case 3: return l.Nom;
    case 4: return l.CompteActuel;
    case 5: return l.ComptePropose;
    case 6: return l.AcompteActuel;
    case 7: return l.AcomptePropose;
    case 8: return l.Remarque;
    default: return {};
    }
}

// Validates one typed cell and stores it in the line. False refuses the value, with a reason in
// `message` when the text itself is at fault; a row out of range or a column that is not editable
// gives no reason.
bool TxDialogueRevue::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FVue.size())
        return false;
    TxRevueCompte& l = FLignes[FVue[ligne]];
    const QString v = Rogner(valeur).toUpper();
    // Applies to both proposal columns, whatever length is under review. The message spells out
    // the figure itself, so it has to follow the constant if that changes.
    if ((colonne == 5 || colonne == 7) && v.size() > TxComptabilite::LongueurCompteMax) {
        message = Traduire("Un compte tient en 20 caractères au plus.");
        return false;
    }
    // A retyped proposal takes the length of the options under review, as « Appliquer » checks it.
    auto completer = [this](const QString& s) { return FLongueur > 0 ? TxComptabilite::CompleterCompte(s, FLongueur) : s; };
    switch (colonne) {
    case 0: l.Coche = Coche(valeur); break;
    case 5:
        // The account itself is required, whereas the down payment account below may be emptied
        // and then stays empty instead of being filled up with zeros. With a length of 8, typing
        // 411 in either column stores 41100000.
        if (v.isEmpty()) {
            message = Traduire("Un compte ne reste pas vide.");
            return false;
        }
        l.ComptePropose = completer(v);
        break;
    case 7: l.AcomptePropose = v.isEmpty() ? QString() : completer(v); break;
    default: return false;
    }
    // Redraws without filtering again: a line whose proposal now equals its present account stays
    // in view until the search or the checkbox changes.
    FTab->Rafraichir();
    MajBilan();
    return true;
}

TxFenetreDialogue* CreerDialogueRevue(const TxOptionsComptables& options, const QVector<TxRevueCompte>& lignes,
                                      TxDialogueRevue*& etat)
{
    // Builds the form without showing it. The state object is a child of the form, so `etat` must
    // not be used once the form is freed.
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Revue des comptes des tiers"), 1100, 700);
    auto* d = new TxDialogueRevue(f, options);
    etat = d;
    // The dialog edits its own copy; the caller's vector keeps the lines as they were read, and
    // the edited ones are fetched from the state object.
    d->FLignes = lignes;
    QWidget* c = f;
    // Explains the rule in force with the values of the options under review, because the two
    // modes fill the account columns differently.
    const QString regle =
        options.Auxiliaire()
            ? Format(Traduire("Mode auxiliaire : le collectif %s (clients) et %s (fournisseurs) dans la colonne du compte, le "
                              "compte de la fiche en auxiliaire, proposé égal au code."),
                     {options.CollectifClients, options.CollectifFournisseurs})
            : Format(Traduire("Mode compte de la fiche : la racine %s (clients) ou %s (fournisseurs) puis le code, sur %d "
                              "caractères."),
                     {options.RacineClients, options.RacineFournisseurs, options.Longueur});
    AjouterEtiquette(c, regle, 20, 12, 1060, TxRoleTexte::rtFaible)->setObjectName(QStringLiteral("Regle"));
    AjouterEtiquette(c, Traduire("Changer de règle en cours d'année mélange les deux façons chez le comptable : voyez-le avant."),
                     20, 32, 1060, TxRoleTexte::rtFaible);
    d->FRecherche = Recherche(c, Traduire("Code, nom, compte…"));
    d->FChangesSeuls = xPlacer(new TZov_Case, c, 400, 76, 360, 24);
    d->FChangesSeuls->setObjectName(QStringLiteral("ChangesSeuls"));
    d->FChangesSeuls->SetLibelle(Traduire("Seulement les comptes qui changent ou sont à revoir"));
    // Set before OnChange is connected, so Filtrer cannot be triggered from here while the table
    // is still missing.
    d->FChangesSeuls->SetCoche(true);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 124, 1060, 460);
    d->FTab->setObjectName(QStringLiteral("Revue"));
    d->FTab->SetLignesLibres(false);
    d->FTab->SetMessageVide(Traduire("Aucun compte ne change."));
    TxColonneTableau propose = Colonne("PROPOSE", "Compte proposé", 136, ceTexte);
    TxColonneTableau acompte = Colonne("ACO_PROPOSE", "Acompte proposé", 130, ceTexte);
    // The proposal columns follow the length under review.
    for (TxColonneTableau* col : {&propose, &acompte}) {
        col->Majuscules = true;
        // With an imposed length of 8 the cell takes 8 characters and the heading reads "Compte
        // proposé (8)". Without one, FLongueur is 0 and the general maximum applies.
        if (d->FLongueur > 0) {
            col->LongueurMax = d->FLongueur;
            col->Titre += QStringLiteral(" (%1)").arg(d->FLongueur);
        } else {
            col->LongueurMax = TxComptabilite::LongueurCompteMax;
        }
    }
    // The two proposal columns are copied into this list, so their length and heading have to be
    // settled before it.
    d->FTab->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("GENRE", "Tiers", 84, ceFige),
                              Colonne("CODE", "Code", 96, ceFige), Colonne("NOM", "Nom", 136, ceFige),
                              Colonne("ACTUEL", "Compte actuel", 112, ceFige), propose,
                              Colonne("ACO_ACTUEL", "Acompte actuel", 108, ceFige), acompte,
                              Colonne("REMARQUE", "Remarque", 200, ceFige)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString& m) {
        return d->EcrireCellule(r, col, v, m);
    };
    // Leaves the tick and the two proposals editable, the same three columns that EcrireCellule
    // accepts.
    d->FTab->OnCelluleFigee = [](QObject*, int, int col) { return col != 0 && col != 5 && col != 7; };
    d->FRecherche->OnChange = [d](QObject*) { d->Filtrer(); };
    d->FChangesSeuls->OnChange = [d](QObject*) { d->Filtrer(); };
    // Filtering needs the search field, the checkbox and the table; the summary needs the label
    // made on the next line. Hence this order.
    d->Filtrer();
    d->FEti = Bilan(c);
    d->MajBilan();
    Boutons(c, d->FTab);
    return f;
}

// Answers true only after a successful write. A missing right, a failed reading or a cancelled
// dialog gives false, with nothing written.
bool xRevoirComptes(const TxOptionsComptables& options)
{
    if (!ExigerDroit(CleVue, dModifier))
        return false;
    QVector<TxRevueCompte> lignes;
    try {
        lignes = TxComptabilite::RevueComptes(options);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("comptes à revoir"))));
        return false;
    }
    TxDialogueRevue* d = nullptr;
    bool applique = false;
    {
        // The form and its state object live only inside this block, so the dialog is gone before
        // the other screens are told to reread.
        std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRevue(options, lignes, d));
        // The same form is shown again after a refused entry or a failed write, so the user finds
        // the ticks and typed accounts as they were.
        for (;;) {
            if (MontrerModal(f.get()) != mrOk)
                break;
            // The form is already closed here, but a cell may still hold an entry that was not
            // accepted; nothing is written until it is.
            if (!d->FTab->ValiderSaisie())
                continue;
            int32_t n = 0;
            try {
                // Passes all the lines, including unticked ones and those hidden by the search,
                // along with the options, so that one call saves both.
                n = TxComptabilite::Appliquer(options, d->FLignes);
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("options comptables"))));
                continue;
            }
            Informer(Denombrer(n, QStringLiteral("Options comptables enregistrées ; %d fiche a changé de compte."),
                               QStringLiteral("Options comptables enregistrées ; %d fiches ont changé de compte.")));
            // Set whatever the count is: the options are saved even when no record changes its
            // account.
            applique = true;
            break;
        }
    }
    if (applique)
        SignalerTiers();
    return applique;
}

// ----- Length --------------------------------------------------------------------------------

TxDialogueLongueur::TxDialogueLongueur(TxFenetreDialogue* form, int32_t longueur)
    : QObject(form), FForm(form), FLongueur(longueur)
{
}

// Works as in the review but has no switch for changed lines, since a line is here because its
// account has the wrong length.
void TxDialogueLongueur::Filtrer()
{
    const QString texte = Rogner(FRecherche->Texte());
    FVue.clear();
    for (int i = 0; i < FLignes.size(); ++i) {
        const TxCompteHorsLongueur& l = FLignes[i];
        if (!texte.isEmpty()
            && !ContientTexte(QStringList{l.Ou, l.CompteActuel, l.ComptePropose, l.Remarque}.join(u' '), texte))
            continue;
        FVue << i;
    }
    FTab->SetNbLignes(int(FVue.size()));
    FTab->Rafraichir();
}

// The first figure is the number of lines loaded and does not drop when a proposal is corrected;
// the second follows the ticks. Five lines with two unticked give 5 and 3.
void TxDialogueLongueur::MajBilan()
{
    int cochees = 0;
    for (const TxCompteHorsLongueur& l : FLignes)
        if (l.Coche)
            ++cochees;
    FEti->SetTexte(Format(TraduirePluriel(QStringLiteral("%d compte ne fait pas %d caractères ; "),
                                          QStringLiteral("%d comptes ne font pas %d caractères ; "), int(FLignes.size())),
                          {int(FLignes.size()), FLongueur})
                   + Denombrer(cochees, QStringLiteral("%d coché sera écrit."), QStringLiteral("%d cochés seront écrits."))
                   + u' '
                   + Traduire("Une ligne décochée garde son compte. Un compte des lignes de documents change sur tous les "
                              "documents pas encore transférés qui le portent. Rien ne s'écrit avant « Appliquer »."));
}

// Columns 0 to 4 as defined in CreerDialogueLongueur; the row number again goes through FVue.
QString TxDialogueLongueur::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FVue.size())
        return {};
    const TxCompteHorsLongueur& l = FLignes[FVue[ligne]];
    switch (colonne) {
    case 0: return l.Coche ? QStringLiteral("1") : QString();
    case 1: return l.Ou;
    case 2: return l.CompteActuel;
    case 3: return l.ComptePropose;
    case 4: return l.Remarque;
    default: return {};
    }
}

// Stricter than the review: an account must fit the target length and hold plain letters and
// digits. All checks run before the line is changed, so a refused value leaves the former proposal
// in place.
bool TxDialogueLongueur::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FVue.size())
        return false;
    TxCompteHorsLongueur& l = FLignes[FVue[ligne]];
    if (colonne == 0) {
        l.Coche = Coche(valeur);
    } else if (colonne == 3) {
        const QString v = Rogner(valeur).toUpper();
        if (v.isEmpty()) {
            message = Traduire("Un compte ne reste pas vide.");
            return false;
        }
        // Too long is refused and not cut, so the user decides which characters to give up. A
        // shorter account is accepted and filled up below.
        if (v.size() > FLongueur) {
            message = Format(Traduire("Un compte tient ici en %d caractères."), {FLongueur});
            return false;
        }
        // Runs on the upper-case text, so 706a passes as 706A, while an accented letter, a dot or
        // an inner space is refused.
        for (QChar ch : v)
            if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))) {
                message = Traduire("Un compte ne porte que des lettres et des chiffres.");
                return false;
            }
        // With a target of 8 characters, 7061 is stored as 70610000.
        l.ComptePropose = TxComptabilite::CompleterCompte(v, FLongueur);
    } else {
        return false;
    }
    FTab->Rafraichir();
    MajBilan();
    return true;
}

TxFenetreDialogue* CreerDialogueLongueur(int32_t longueur, const QVector<TxCompteHorsLongueur>& lignes,
                                         TxDialogueLongueur*& etat)
{
    // Same construction as the review, with the length given by the caller instead of taken from
    // the options. The form owns the state object returned in `etat`.
    TxFenetreDialogue* f = CreerFenetreDialogue(Format(Traduire("Mettre tous les comptes à %d caractères"), {longueur}), 1100, 700);
    auto* d = new TxDialogueLongueur(f, longueur);
    etat = d;
    d->FLignes = lignes;
    QWidget* c = f;
    // The sample is computed by the same function that completes typed accounts, so the help text
    // cannot disagree with the result: for 8 characters it shows 70600000.
    AjouterEtiquette(c,
                     Format(Traduire("Un compte plus court se complète de zéros à droite (706 donne %s) ; un compte plus long "
                                     "est coupé : vérifiez-le, ou tapez celui qui convient."),
                            {TxComptabilite::CompleterCompte(QStringLiteral("706"), longueur)}),
                     20, 12, 1060, TxRoleTexte::rtFaible)
        ->setObjectName(QStringLiteral("Aide"));
    AjouterEtiquette(c, Traduire("Les documents déjà transférés en comptabilité ne changent pas."), 20, 32, 1060,
                     TxRoleTexte::rtFaible);
    d->FRecherche = Recherche(c, Traduire("Où, compte…"));
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 124, 1060, 460);
    d->FTab->setObjectName(QStringLiteral("Longueur"));
    d->FTab->SetLignesLibres(false);
    // Blames the search because xMettreALongueur does not open the dialog without lines, so an
    // empty table comes from the filter.
    d->FTab->SetMessageVide(Traduire("Aucun compte ne correspond à la recherche."));
    TxColonneTableau propose = Colonne("PROPOSE", "Compte proposé", 170, ceTexte);
    propose.LongueurMax = longueur;
    propose.Majuscules = true;
    d->FTab->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("OU", "Où", 430, ceFige),
                              Colonne("ACTUEL", "Compte actuel", 160, ceFige), propose,
                              Colonne("REMARQUE", "Remarque", 230, ceFige)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString& m) {
        return d->EcrireCellule(r, col, v, m);
    };
    // Editable columns are the tick and the proposal, matching the two branches of EcrireCellule.
    d->FTab->OnCelluleFigee = [](QObject*, int, int col) { return col != 0 && col != 3; };
    d->FRecherche->OnChange = [d](QObject*) { d->Filtrer(); };
    // The first filtering fills the table before the label exists; MajBilan has to wait for the
    // label.
    d->Filtrer();
    d->FEti = Bilan(c);
    d->MajBilan();
    Boutons(c, d->FTab);
    return f;
}

// Loads the accounts of another length, lets the user correct them and writes them. True means
// that the write was done, so cancelling or having nothing to change both give false.
bool xMettreALongueur(int32_t longueur)
{
    // Checked here as well because xProposerMiseALongueur leads here without checking the right
    // itself.
    if (!ExigerDroit(CleVue, dModifier))
        return false;
    QVector<TxCompteHorsLongueur> lignes;
    try {
        lignes = TxComptabilite::ComptesHorsLongueur(longueur);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("comptes hors longueur"))));
        return false;
    }
    // Stops with a message instead of opening an empty dialog.
    if (lignes.isEmpty()) {
        Informer(Format(Traduire("Tous les comptes du dossier font déjà %d caractères."), {longueur}));
        return false;
    }
    TxDialogueLongueur* d = nullptr;
    bool applique = false;
    {
        std::unique_ptr<TxFenetreDialogue> f(CreerDialogueLongueur(longueur, lignes, d));
        // Leaves on cancel or after a successful write; a refused cell or an exception brings the
        // same form back with its edits.
        for (;;) {
            if (MontrerModal(f.get()) != mrOk)
                break;
            if (!d->FTab->ValiderSaisie())
                continue;
            int32_t n = 0;
            try {
                // Receives unticked and hidden lines too; the returned count is the one announced
                // to the user.
                n = TxComptabilite::MettreALongueur(longueur, d->FLignes);
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(Traduire("La mise à longueur"), TxObjet::Les(Traduire("comptes"))));
                continue;
            }
            Informer(Format(TraduirePluriel(QStringLiteral("%d compte mis à %d caractères."),
                                            QStringLiteral("%d comptes mis à %d caractères."), n),
                            {n, longueur}));
            applique = true;
            break;
        }
    }
    // Comes after the block, once the form is freed, and is skipped when nothing was written.
    if (applique)
        SignalerTiers();
    return applique;
}

// Offers the change of length to a user whose options impose one, and does nothing otherwise. The
// lines read here serve only for the count: xMettreALongueur reads them again, so its dialog
// starts from the state at that moment.
void xProposerMiseALongueur(const TxOptionsComptables& options)
{
    if (!options.LongueurImposee)
        return;
    const int n = int(TxComptabilite::ComptesHorsLongueur(options.Longueur).size());
    // The count is tested first, so no question appears when all accounts already fit. Refusing
    // leaves the accounts as they are.
    if (n > 0
        && Confirmer(Format(TraduirePluriel(QStringLiteral("%d compte du dossier ne fait pas %d caractères. Le mettre à la "
                                                           "longueur maintenant ?"),
                                            QStringLiteral("%d comptes du dossier ne font pas %d caractères. Les mettre à la "
                                                           "longueur maintenant ?"),
                                            n),
                            {n, options.Longueur}), {}, TxGenreBouton::gbPrimaire))
        xMettreALongueur(options.Longueur);
}

} // namespace zov
