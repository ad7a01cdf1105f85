/*
 * Turns purchase proposals into draft supplier orders through one modal dialog. The proposals are
 * either read for a set of customer orders, and read again when the delivery mode changes, or
 * handed over ready-made for restocking. FProps is the single state behind the dialog: the grid
 * reads its cells from it, edits and supplier choices write back to it, and each change recomputes
 * the summary and the order button. The proposals have to be in place before the form is built,
 * and the dialog stays in its loop until the user cancels or orders have been created.
 */
#include "screens/21-stock/CommanderFournisseurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace zov {

namespace {

// Half of the fourth decimal, the finest digit Quantite shows. A proposal of 0.00004 would display
// as 0 and counts as nothing to order, while 0.0001 counts.
constexpr double Epsilon = 0.00005;

// The innermost living dialog. Each constructor saves the previous value in FPrecedent and the
// destructor puts it back, so dialogs must be destroyed in the reverse order of their creation.
TxDialogueCommander* DialogueCourant = nullptr;

QString Quantite(double v) { return FormaterAuPlus(v, 4); }

// The id comes first, then six columns in the order of the titles and widths given by
// ChoisirUnFournisseur; change them together. The columns are upper-cased before LIKE, so :F
// matches only as an upper-case pattern. The left join keeps a supplier whose country is not in
// PAYS and shows the raw country code. Past 200 rows the user has to narrow the search.
QString SqlChoixFournisseur()
{
    return QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE,  COALESCE(P.NOM, V.PAYS), V.TELEPHONE, V.PORTABLE  FROM V_FOURNISSEURS V  "
        "LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE V.ACTIF   AND (UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) "
        "LIKE CAST(:F AS VARCHAR(250))     OR UPPER(V.VILLE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.CODE_POSTAL) LIKE "
        "CAST(:F AS VARCHAR(250))     OR UPPER(V.TELEPHONE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.PORTABLE) LIKE CAST(:F "
        "AS VARCHAR(250))) ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY");
}

// True only when a row with a positive id was chosen; callers use l in that case alone.
bool ChoisirUnFournisseur(const QString& titre, const QString& texte, TxLigneChoix& l)
{
    return xChoisirParmiTiersColonnes(titre, SqlChoixFournisseur(),
                                      {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"),
                                       Traduire("Téléphone"), Traduire("Portable")},
                                      {110, 230, 150, 120, 120, 120}, l, texte, QStringLiteral("V"),
                                      TxReferences::TexteListeVide(QStringLiteral("fournisseurs")))
        && l.Id > 0;
}

// A key's index here is the column number that LireCellule and EcrireCellule work with: FOU is 0,
// PROPOSE is 7. The order must stay that of DefinirColonnes in Construire.
const char* const Colonnes[] = {"FOU", "NOMFOU", "REF", "LIB", "CDE", "COMMANDE", "STOCK", "PROPOSE", "UNITE"};

} // namespace

// The one test of an orderable line, shared by the summary, the order button and the supplier
// names in the final message. It needs both a supplier and a quantity: supplier 12 with an empty
// quantity does not pass.
bool ACommander(const TxPropositionAchat& p) { return p.IdFournisseur > 0 && p.Propose > Epsilon; }

// Example: two lines of 2 and 1 at supplier 5 and one line of 4 without supplier give 2 lines to
// order at 1 supplier, then the notice about 1 line without supplier.
QString ResumeCommande(const QVector<TxPropositionAchat>& props, bool depuisStock, const QString& mode)
{
    if (props.isEmpty())
        return depuisStock ? Traduire("Rien à réapprovisionner dans ce mode.")
                           : Traduire("Rien à commander : ces commandes n'ont plus de ligne à livrer.");
    int lignes = 0, sans = 0;
    QSet<int32_t> fournisseurs;
    for (const TxPropositionAchat& p : props) {
        if (ACommander(p)) {
            ++lignes;
            fournisseurs.insert(p.IdFournisseur);
        }
        // Counted whatever the quantity, so a line set to zero still shows up here while it has no
        // supplier.
        if (p.IdFournisseur <= 0)
            ++sans;
    }
    const int n = int(fournisseurs.size());
    QString t = Format(Traduire("%d %s à commander chez %d %s."),
                       {lignes, TraduirePluriel(QStringLiteral("ligne"), QStringLiteral("lignes"), lignes), n,
                        TraduirePluriel(QStringLiteral("fournisseur"), QStringLiteral("fournisseurs"), n)});
    if (sans > 0)
        t += u' '
           + Format(Traduire("%d %s sans fournisseur principal : tapez son code dans la colonne Fournisseur, ou "
                             "choisissez-le par le bouton ; sans, la ligne ne se commande pas."),
                    {sans, TraduirePluriel(QStringLiteral("ligne"), QStringLiteral("lignes"), sans)});
    t += u' ';
    // The mode matters only for customer orders. SOCIETE and FOURNISSEUR share the shortage text;
    // CLIENT alone orders all that remains to be delivered.
    if (depuisStock)
        t += Traduire("La quantité proposée remonte le stock théorique à la cible du mode choisi, relevée au minimum de "
                      "commande du fournisseur. Elle se retouche.");
    else if (mode != QLatin1String("CLIENT"))
        t += Traduire("La quantité proposée est le manque : ce qui reste à livrer, moins le stock disponible du dépôt ; ce "
                      "qui est déjà commandé au fournisseur n'est pas déduit. Elle se retouche.");
    else
        t += Traduire("Livraison directe chez le client : tout ce qui reste à livrer se commande.");
    return t;
}

// Returns an empty string on success and the message to show otherwise. On a refusal quantite is
// left as it was.
QString LireQuantiteProposee(const QString& texte, double& quantite)
{
    QString t = Rogner(texte);
    // Plain, no-break and narrow no-break spaces go, as they may group thousands, and the comma
    // becomes the decimal point: "1 250,5" reads as 1250.5. A text such as "1,250.5" turns into
    // "1.250.5" and is refused.
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    t.replace(u',', u'.');
    // An emptied cell means zero, which takes the line out of the order without an error.
    if (t.isEmpty()) {
        quantite = 0;
        return {};
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return Traduire("Un nombre est attendu.");
    if (v < 0)
        return Traduire("Une quantité n'est pas négative.");
    quantite = v;
    return {};
}

void AffecterFournisseur(QVector<TxPropositionAchat>& props, int ligne, int32_t id, const QString& code, const QString& nom)
{
    if (ligne < 0 || ligne >= props.size())
        return;
    const int32_t article = props[ligne].IdArticle;
    for (int i = 0; i < props.size(); ++i) {
        TxPropositionAchat& p = props[i];
        if (i == ligne || (p.IdArticle == article && p.IdFournisseur <= 0)) {
            p.IdFournisseur = id;
            p.CodeFournisseur = code;
            p.NomFournisseur = nom;
        }
    }
}

// ----- The dialog ------------------------------------------------------------------------------

TxDialogueCommander::TxDialogueCommander(bool depuisStock) : FDepuisStock(depuisStock)
{
    FPrecedent = DialogueCourant;
    DialogueCourant = this;
}

TxDialogueCommander::~TxDialogueCommander()
{
    DialogueCourant = FPrecedent;
    delete FForm;
}

TxDialogueCommander* TxDialogueCommander::Courant() { return DialogueCourant; }

// Replaces the proposals as a whole, so edits in the grid are lost unless the caller carries them
// over, as ChangerMode does for suppliers. The first call comes before Construire, when FTab is
// still null. If the read throws, FProps keeps its former content.
void TxDialogueCommander::Charger()
{
    QVector<TxCodeLibelle> sans;
    FProps = TxPiecesVente::ProposerAchatsCommandes(FIds, FMode, sans);
    // The selected index belonged to the old rows and may point to another line, or past the end,
    // in the new ones.
    FLigne = -1;
    if (FTab) {
        FTab->SetNbLignes(int(FProps.size()));
        FTab->Rafraichir();
    }
    MajResume();
}

// Gives -1 for an unknown key.
int TxDialogueCommander::ColonneDe(const QString& cle) const
{
    for (int i = 0; i < int(std::size(Colonnes)); ++i)
        if (cle == QLatin1String(Colonnes[i]))
            return i;
    return -1;
}

// Row count, button states and summary are taken from FProps here, so it must be filled first.
void TxDialogueCommander::Construire(const QString& titre)
{
    delete FForm;
    FForm = CreerFenetreDialogue(titre, 1040, 600);
    FForm->setObjectName(QStringLiteral("Commander"));
    const int ppp = PixelsParPouce(FForm);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    if (!FDepuisStock) {
        FListeMode = xPlacer(new TZov_ListeDeroulante, FForm, 20, 12, 340, 55);
        FListeMode->setObjectName(QStringLiteral("Livraison"));
        FListeMode->SetTitre(Traduire("Livraison"));
        FListeMode->SetAvecVide(false);
        FListeMode->SetAvecCode(false);
        for (const char* m : {"SOCIETE", "CLIENT", "FOURNISSEUR"})
            FListeMode->Ajouter(QString::fromLatin1(m), TxPiecesVente::LibelleModeLivraison(QString::fromLatin1(m)));
        // Selected before OnSelection is attached, so the initial choice cannot start a new read.
        FListeMode->ChoisirCode(FMode);
        FListeMode->OnSelection = [this](QObject*) { ChangerMode(FListeMode->Valeur()); };
    }
    FEti = AjouterEtiquette(FForm, QString(), FDepuisStock ? 20 : 380, 14, FDepuisStock ? 1000 : 640, TxRoleTexte::rtFaible);
    FEti->setObjectName(QStringLiteral("Resume"));
    FEti->SetMultiligne(true);
    FEti->setGeometry(E(FDepuisStock ? 20 : 380), E(14), E(FDepuisStock ? 1000 : 640), E(58));
    FTab = new TZov_Tableau(FForm);
    FTab->setObjectName(QStringLiteral("Propositions"));
    FTab->setGeometry(E(20), E(80), E(1000), E(410));
    FTab->SetLignesLibres(false);
    FTab->SetEntreeAvance(true);
    FTab->SetMessageVide(FDepuisStock ? Traduire("Rien à réapprovisionner dans ce mode.")
                                      : Traduire("Rien à commander : ces commandes n'ont plus de ligne à livrer."));
    // The four decimals match those of Quantite, so that editing and display keep the same
    // precision.
    const auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.Decimales = 4;
        c.Droite = droite;
        return c;
    };
    // The supplier code and the proposed quantity are the two columns not declared ceFige, and the
    // only two EcrireCellule accepts. Upper case agrees with the comparison it makes on the code.
    TxColonneTableau fou = colonne("FOU", Traduire("Fournisseur"), 95, ceTexte, false);
    fou.LongueurMax = 20;
    fou.Majuscules = true;
    fou.Recherche = true;
    FTab->DefinirColonnes({fou, colonne("NOMFOU", Traduire("Nom"), 160, ceFige, false),
                           colonne("REF", Traduire("Référence"), 100, ceFige, false),
                           colonne("LIB", Traduire("Désignation"), 220, ceFige, false),
                           colonne("CDE", FDepuisStock ? Traduire("Origine") : Traduire("Commande client"), 110, ceFige, false),
                           colonne("COMMANDE", FDepuisStock ? Traduire("Besoin") : Traduire("Commandé"), 80, ceFige, true),
                           colonne("STOCK", Traduire("En stock"), 80, ceFige, true),
                           colonne("PROPOSE", Traduire("Proposé"), 85, ceNombre, true),
                           colonne("UNITE", Traduire("U."), 50, ceFige, false)});
    FTab->SetNbLignes(int(FProps.size()));
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) { return EcrireCellule(r, c, v, m); };
    // A search started from a blank cell falls back on the code the line already has.
    FTab->OnRecherche = [this](QObject*, int r, int, const QString& t) {
        ChoisirFournisseur(r, Rogner(t).isEmpty() && r >= 0 && r < FProps.size() ? FProps[r].CodeFournisseur : t);
    };
    // Remembers the row for the supplier button, which works on it after the focus has left the
    // grid. The handler uses FBtFournisseur, created just below, so no row change may arrive
    // before that.
    FTab->OnLigneChangee = [this](QObject*, int r) {
        FLigne = r >= 0 && r < FProps.size() ? r : -1;
        FBtFournisseur->setEnabled(FLigne >= 0);
    };
    const int y = 536;
    FBtFournisseur = AjouterBouton(FForm, Traduire("Choisir le fournisseur…"), 20, y, 200, TxGenreBouton::gbSecondaire);
    FBtFournisseur->setObjectName(QStringLiteral("ChoisirFournisseur"));
    FBtFournisseur->setEnabled(false);
    FBtFournisseur->OnClick = [this](QObject*) {
        if (FLigne >= 0 && FLigne < FProps.size())
            ChoisirFournisseur(FLigne, FProps[FLigne].CodeFournisseur);
    };
    FBtTous = AjouterBouton(FForm, Traduire("Toutes au même fournisseur…"), 230, y, 240, TxGenreBouton::gbSecondaire);
    FBtTous->setObjectName(QStringLiteral("TousFournisseur"));
    FBtTous->setEnabled(!FProps.isEmpty());
    FBtTous->OnClick = [this](QObject*) { ToutesAuMemeFournisseur(); };
    AjouterBouton(FForm, Traduire("Annuler"), 770, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    FBtOk = ToucheEnregistrer(AjouterBouton(FForm, Traduire("Commander"), 890, y, 130, TxGenreBouton::gbPrimaire));
    FBtOk->setObjectName(QStringLiteral("Commander"));
    // Only ends the modal display. Executer then creates the orders, or shows the same form again
    // if something is refused.
    FBtOk->SetModalResult(mrOk);
    if (FListeMode)
        FForm->OnMontre = [this] { FListeMode->Focaliser(); };
    // Last, because it fills the label and sets the state of the order button, which both have to
    // exist.
    MajResume();
}

// The case numbers are positions in Colonnes. A row or column out of range reads as empty.
QString TxDialogueCommander::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FProps.size())
        return {};
    const TxPropositionAchat& p = FProps[r];
    switch (c) {
    case 0:
        return p.CodeFournisseur;
    case 1:
        return p.IdFournisseur <= 0 ? Traduire("(à affecter)") : p.NomFournisseur;
    case 2:
        return p.Reference;
    case 3:
        return p.Libelle;
    case 4:
        return FDepuisStock ? Traduire("Stock") : p.NumeroCommande;
    case 5:
        return Quantite(p.Commande);
    case 6:
        return Quantite(p.Stock);
    case 7:
        // Nothing to order shows as a blank cell, which LireQuantiteProposee reads back as zero.
        return p.Propose > Epsilon ? Quantite(p.Propose) : QString();
    case 8:
        return p.Unite;
    default:
        return {};
    }
}

// False with a message is a refused value; false with an empty message is a row or column that
// cannot be written. FProps is unchanged in both cases.
bool TxDialogueCommander::EcrireCellule(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FProps.size())
        return false;
    if (c == 0) {
        const QString code = Rogner(texte).toUpper();
        // Clearing the code frees this line alone; other lines of the same article keep their
        // supplier.
        if (code.isEmpty()) {
            FProps[r].IdFournisseur = 0;
            FProps[r].CodeFournisseur.clear();
            FProps[r].NomFournisseur.clear();
            Repeindre();
            return true;
        }
        // An unknown code and an inactive supplier both give 0 and the same message.
        const int32_t id = Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_TIERS FROM V_FOURNISSEURS WHERE UPPER(CODE) = ? AND ACTIF"), {code}, 0);
        if (id <= 0) {
            message = Format(Traduire("Aucun fournisseur actif ne porte le code « %s »."), {code});
            return false;
        }
        const QString nom =
            Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NOM FROM V_FOURNISSEURS WHERE ID_TIERS = ?"), {id}, QString()));
        // Through Donner, so a typed code also fills the unsupplied lines of the same article,
        // just as a choice from the list does.
        Donner(r, id, code, nom);
        return true;
    }
    if (c == 7) {
        double q = 0;
        message = LireQuantiteProposee(texte, q);
        if (!message.isEmpty())
            return false;
        FProps[r].Propose = q;
        Repeindre();
        return true;
    }
    return false;
}

void TxDialogueCommander::Donner(int ligne, int32_t id, const QString& code, const QString& nom)
{
    AffecterFournisseur(FProps, ligne, id, code, nom);
    Repeindre();
}

// To be called after every change of FProps: the grid keeps showing the old cells, and the button
// its old state, otherwise.
void TxDialogueCommander::Repeindre()
{
    if (FTab)
        FTab->Rafraichir();
    MajResume();
}

void TxDialogueCommander::ChoisirFournisseur(int ligne, const QString& texte)
{
    if (ligne < 0 || ligne >= FProps.size())
        return;
    TxLigneChoix l;
    if (ChoisirUnFournisseur(Traduire("Fournisseur"), texte, l))
        Donner(ligne, l.Id, l.Code, l.Libelle);
}

// Unlike Donner, overwrites the supplier of lines that already have one. Cancelling the choice
// changes nothing.
void TxDialogueCommander::ToutesAuMemeFournisseur()
{
    if (FProps.isEmpty())
        return;
    TxLigneChoix l;
    const QString texte = FLigne >= 0 && FLigne < FProps.size() ? FProps[FLigne].CodeFournisseur : QString();
    if (!ChoisirUnFournisseur(Traduire("Fournisseur de toutes les lignes"), texte, l))
        return;
    for (TxPropositionAchat& p : FProps) {
        p.IdFournisseur = l.Id;
        p.CodeFournisseur = l.Code;
        p.NomFournisseur = l.Libelle;
    }
    Repeindre();
}

void TxDialogueCommander::ChangerMode(const QString& mode)
{
    // FEnMode is set while a failed change puts the list back on its old mode, so that this
    // selection does not start another read.
    if (FDepuisStock || FEnMode || mode.isEmpty() || mode == FMode)
        return;
    // Keyed by order line, since row positions may differ after the new read. Only suppliers are
    // carried over; quantities come from the new read because they depend on the mode.
    QHash<qint64, TxPropositionAchat> retenus;
    for (const TxPropositionAchat& p : std::as_const(FProps))
        if (p.IdFournisseur > 0)
            retenus.insert(p.IdLigne, p);
    const QString avant = FMode;
    const QVector<TxPropositionAchat> anciennes = FProps;
    // Set before Charger, which reads the proposals for FMode.
    FMode = mode;
    try {
        Charger();
    } catch (const std::exception& e) {
        // Never a new mode over the old proposals: both go back.
        FMode = avant;
        FProps = anciennes;
        FEnMode = true;
        if (FListeMode)
            FListeMode->ChoisirCode(avant);
        FEnMode = false;
        if (FTab)
            FTab->SetNbLignes(int(FProps.size()));
        Repeindre();
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("propositions d'achat"))));
        return;
    }
    for (TxPropositionAchat& p : FProps)
        if (p.IdFournisseur <= 0 && retenus.contains(p.IdLigne)) {
            const TxPropositionAchat& r = retenus[p.IdLigne];
            p.IdFournisseur = r.IdFournisseur;
            p.CodeFournisseur = r.CodeFournisseur;
            p.NomFournisseur = r.NomFournisseur;
        }
    Repeindre();
}

// Both controls are tested because Charger calls this before the form exists. The button needs at
// least one orderable line.
void TxDialogueCommander::MajResume()
{
    if (FEti)
        FEti->SetTexte(ResumeCommande(FProps, FDepuisStock, FMode));
    if (FBtOk) {
        bool un = false;
        for (const TxPropositionAchat& p : std::as_const(FProps))
            un = un || ACommander(p);
        FBtOk->setEnabled(un);
    }
}

// Throws when creation fails; Executer catches it and keeps the dialog going. The mode is passed
// on only for customer orders.
QVector<qint64> TxDialogueCommander::Creer()
{
    // All the orders or none: a refusal on one supplier leaves no draft
    // behind, so a retry does not order twice.
    QVector<qint64> ids;
    Connexion().DansTransaction([&] {
        ids = FDepuisStock ? TxPiecesVente::CreerCommandesReappro(FProps)
                           : TxPiecesVente::CreerCommandesFournisseurs(FProps, FMode);
    });
    return ids;
}

bool TxDialogueCommander::Executer(const QString& titre, QVector<qint64>& crees)
{
    crees.clear();
    Construire(titre);
    // FForm and FProps outlive each turn, so after a refusal the user finds the same lines and
    // edits again.
    for (;;) {
        if (MontrerModal(FForm) != mrOk)
            return false;
        // A cell still being edited has to be validated first, as the orders are made from FProps
        // and not from the grid.
        if (!FTab->ValiderSaisie())
            continue;
        QVector<qint64> ids;
        try {
            ids = Creer();
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La création"), TxObjet::Les(Traduire("commandes"))));
            continue;
        }
        if (ids.isEmpty()) {
            Informer(TraduirePhrase("Rien n'a été commandé : aucune ligne avec un fournisseur et une quantité."));
            continue;
        }
        // The orders follow the suppliers in the order they first appear.
        QStringList noms;
        // Names a supplier once however many lines it has, and leaves out lines that fail
        // ACommander. The code stands in for an empty name.
        QSet<int32_t> vus;
        for (const TxPropositionAchat& p : std::as_const(FProps))
            if (ACommander(p) && !vus.contains(p.IdFournisseur)) {
                vus.insert(p.IdFournisseur);
                noms << (p.NomFournisseur.isEmpty() ? p.CodeFournisseur : p.NomFournisseur);
            }
        const int n = int(ids.size());
        Informer(Format(Traduire("%d %s en brouillon : %s. Elles s'ouvrent depuis Achats ▸ Commandes ; la première s'ouvre "
                                 "maintenant."),
                        {n,
                         TraduirePluriel(QStringLiteral("commande fournisseur créée"),
                                         QStringLiteral("commandes fournisseurs créées"), n),
                         noms.join(QStringLiteral(", "))}));
        // The hook may be unset, in which case nothing opens. first() is valid here because an
        // empty list went back to the loop above.
        if (SurOuvrirFiche)
            SurOuvrirFiche(QStringLiteral("ACHATS.COMMANDES.FICHE"), QString::number(ids.first()),
                           QStringLiteral("ACHATS.COMMANDES"));
        crees = ids;
        return true;
    }
}

// True only when orders were created; crees is emptied at once, so every false return leaves it
// empty.
bool CommanderFournisseurs(const QVector<qint64>& ids, QVector<qint64>& crees)
{
    crees.clear();
    if (ids.isEmpty())
        return false;
    if (!ExigerDroit(QStringLiteral("ACHATS.COMMANDES"), dCreer))
        return false;
    TxDialogueCommander d(false);
    d.FIds = ids;
    // Reading before Executer means a failure is reported without the dialog ever appearing.
    try {
        d.Charger();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("propositions d'achat"))));
        return false;
    }
    return d.Executer(Traduire("Commander aux fournisseurs"), crees);
}

// Nothing is read here, and the mode plays no part. An empty list still opens the dialog, with its
// empty message and the order button disabled.
bool CommanderReappro(const QVector<TxPropositionAchat>& propositions, QVector<qint64>& crees)
{
    crees.clear();
    if (!ExigerDroit(QStringLiteral("ACHATS.COMMANDES"), dCreer))
        return false;
    TxDialogueCommander d(true);
    d.FProps = propositions;
    d.FLigne = -1;
    return d.Executer(Traduire("Réapprovisionner : commander aux fournisseurs"), crees);
}

} // namespace zov
