/*
 * Lists the carrier rate grids and edits one of them, slice by slice, on a sheet whose columns
 * depend on what the carriage is calculated on. The sheet holds no data of its own: its events
 * read and write the slices in FG, and a change ends in Actualiser, which recomputes the eclipsed
 * rows, the columns, the buttons and the advice line together. Charger fills FG and the controls,
 * Valider checks them and asks about doubtful grids, then Ecrire saves a copy and loads the stored
 * grid again. Codes are trimmed, and compared in upper case when complementary grids are followed.
 */
#include "screens/29-settings/GrillesTransport.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QSet>

#include <cmath>
#include <memory>

namespace zov {

namespace {

const QString Separateur = QStringLiteral("  -  ");
const QString ListeGrilles = QStringLiteral("grilles_transporteur");
// Ceiling on the slices of one grid, enforced by NouvelleLigne when a row is added.
constexpr int MaxTranches = 500;
// Largest number a cell takes. EcrireCellule brings a larger one down to it and says so, rather
// than refusing the entry.
constexpr double MaxValeur = 9999999.99;
// The bound that the advice and the save question suggest for a last slice. It stays under
// MaxValeur, so a user who types it as told is not cut back.
constexpr double BorneConseillee = 9999999;

// A row with no amount, no percentage and no complementary grid. Its bound or postal code plays no
// part in the test, so Valider can tell a row left blank from one that charges something without
// saying up to where.
bool LigneVide(const TxLignePort& l) { return l.Montant == Monnaie() && l.Pourcentage == 0 && Rogner(l.CodeGrilleComp).isEmpty(); }

// The key of a slice is its postal code or its upper bound, depending on the criterion. Writing
// the test as !(Borne > 0) counts zero, negative and not-a-number bounds alike as missing.
bool SansBorne(TxCalculPort k, const TxLignePort& l)
{
    return k == cpCodePostal ? Rogner(l.CodePostal).isEmpty() : !(l.Borne > 0);
}

// A grid reached again through complementary grids would loop the carriage
// computation.
bool BoucleComplementaire(const QString& code, const QVector<TxLignePort>& lignes)
{
    // The walk starts from the slices in memory, as the edited ones may not be saved yet, and
    // reads the other grids from storage. Editing A with a slice to B, where B leads to C and C
    // back to A: the queue goes B, C, A, and A equals moi, so the answer is true. A slice that
    // names its own grid is found on the first turn.
    const QString moi = Rogner(code).toUpper();
    QSet<QString> vues;
    QStringList aVoir;
    for (const TxLignePort& l : lignes)
        if (!Rogner(l.CodeGrilleComp).isEmpty())
            aVoir << Rogner(l.CodeGrilleComp).toUpper();
    while (!aVoir.isEmpty()) {
        const QString c = aVoir.takeFirst();
        if (c == moi)
            return true;
        // Grids already seen are skipped. Without this, two other grids that point at each other,
        // but never at this one, would keep the queue filled for ever.
        if (vues.contains(c))
            continue;
        vues.insert(c);
        // LireLignes wants a variable for the criterion; its value is not used here, since the
        // walk follows the complementary codes whatever the grid is calculated on.
        TxCalculPort k = cpMontant;
        for (const TxLignePort& l : TxGrillesTransport::LireLignes(c, k))
            if (!Rogner(l.CodeGrilleComp).isEmpty())
                aVoir << Rogner(l.CodeGrilleComp).toUpper();
    }
    return false;
}

// Shared by the list and the form, so both delete through the same usage count and give the same
// refusal text.
TxServiceReference ServiceGrilles()
{
    return {RefusSiPorte(&TxGrillesTransport::NbUtilisations, &RefusGrilleTransport), &TxGrillesTransport::Supprimer,
            &TxGrillesTransport::Existe, ListeGrilles};
}

TxListeReference ListeGrillesTransport()
{
    TxListeReference d{.Titre = Traduire("Grilles transporteurs"), .CleFiche = QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"),
                       .Singulier = Traduire("grille de tarifs"), .Pluriel = Traduire("grilles de tarifs"), .Feminin = true};
    // The two counts are subqueries, so a grid without slices or carriers still gives a row, with
    // 0. NB_TRANCHES also drives the greying below: renaming that alias means changing the column
    // and the greying rule as well.
    d.Sql = [] {
        return QStringLiteral(
            "SELECT G.CODE, G.LIBELLE, G.CALCUL_SUR, G.TYPE_TARIF, G.ACTIF, (SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES L "
            "WHERE L.CODE_GRILLE = G.CODE) AS NB_TRANCHES, (SELECT COUNT(*) FROM TIERS_TRANSPORTEUR T WHERE T.CODE_GRILLE = "
            "G.CODE) AS NB_TRANSPORTEURS FROM GRILLES_TRANSPORTEUR G");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("CALCUL_SUR"), Traduire("Calculé sur"), tcTexte, 150},
                  {QStringLiteral("TYPE_TARIF"), Traduire("Tarif"), tcTexte, 80},
                  {QStringLiteral("NB_TRANCHES"), Traduire("Tranches"), tcEntier, 100},
                  {QStringLiteral("NB_TRANSPORTEURS"), Traduire("Transporteurs"), tcEntier, 120},
                  {QStringLiteral("ACTIF"), Traduire("Proposée"), tcBooleen, 100}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // A grid without slices charges nothing.
    d.Grisages = {{QStringLiteral("NB_TRANCHES"), QStringLiteral("0")}};
    d.Service = ServiceGrilles();
    d.AlerterEchec = false;
    // The form and the delete work by code.
    d.CleRognee = true;
    return d;
}

} // namespace

// The number n serves twice: it picks the singular or plural sentence, then fills its %d.
QString RefusGrilleTransport(int32_t n)
{
    return Format(TraduirePluriel("%d transporteur ou grille s'appuie sur celle-ci : elle ne peut pas être supprimée.",
                                  "%d transporteurs ou grilles s'appuient sur celle-ci : elle ne peut pas être supprimée.", n),
                  {n});
}

// ----- List --------------------------------------------------------------------------------

TxVueGrillesTransport::TxVueGrillesTransport(QWidget* parent) : TxVueListeReference(ListeGrillesTransport(), parent) {}

// ----- Form --------------------------------------------------------------------------------

TxVueFicheGrilleTransport::TxVueFicheGrilleTransport(QWidget* parent) : TxVueFicheReference(ServiceGrilles(), parent)
{
    SetTitre(Traduire("Fiche grille de tarifs"));
    SetTitres({.Nouveau = Traduire("Nouvelle grille de tarifs"), .NouvelOnglet = Traduire("Nouvelle grille"),
               .Objet = TxObjet::La(Traduire("grille de tarifs")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 740, 500, GlypheColis);
    SetMessagesCode({Traduire("Court : STD, EXPRESS…"), Traduire("Un code court, en majuscules : STD, EXPRESS, PALETTE, MESSAGERIE…"),
                     Traduire("Ce code est figé : des transporteurs et des grilles s'y réfèrent.")});
    // The code and label fields come from the base form and are reached later through ChCode and
    // ChLibelle. The other controls are kept in members of this class.
    AjouterCode(p, 20, 10, 160, 20, true);
    AjouterLibelle(p, 200, 10, 320, 60);
    FCbActif = xPlacer(new TZov_Case, p, 540, 34, 200, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposée à la saisie"));
    FEtiAide = AjouterEtiquette(p, QString(), 20, 88, 720, TxRoleTexte::rtFaible);
    FEtiAide->setObjectName(QStringLiteral("Aide"));
    FEtiAide->SetMultiligne(true);
    // Placed a second time to get a height of 40, because the advice built by Actualiser can run
    // over more than one line.
    xPlacer(FEtiAide, p, 20, 88, 720, 40);
    FLsCalcul = xPlacer(new TZov_ListeDeroulante, p, 20, 136, 300, 72);
    FLsCalcul->setObjectName(QStringLiteral("Calcul"));
    FLsCalcul->SetTitre(Traduire("Calculé sur"));
    FLsCalcul->SetObligatoire(true);
    FLsCalcul->SetAvecCode(false);
    FLsCalcul->SetAvecVide(false);
    // Each entry carries the stored code of its criterion, which CalculPortDeCode turns back into
    // the enum when the choice is read.
    for (TxCalculPort k : {cpMontant, cpColis, cpPoids, cpCodePostal})
        FLsCalcul->Ajouter(CodesCalculPort(k), Traduire(LibelleCalculPort(k)));
    // The criterion can change only while the grid has no slice, because the bounds already typed
    // would change meaning: 30 as a weight is not 30 parcels. Selections made during loading are
    // ignored too, otherwise opening a grid could mark it as modified.
    FLsCalcul->OnSelection = [this](QObject*) {
        if (EnChargement() || !FG.Lignes.isEmpty())
            return;
        FG.CalculSur = CalculPortDeCode(FLsCalcul->Valeur());
        Actualiser();
        MarquerModifiee();
    };
    FLsTypeTarif = xPlacer(new TZov_ListeDeroulante, p, 340, 136, 220, 72);
    FLsTypeTarif->setObjectName(QStringLiteral("TypeTarif"));
    FLsTypeTarif->SetTitre(Traduire("Type de tarif"));
    FLsTypeTarif->SetAvecCode(false);
    FLsTypeTarif->SetAvecVide(false);
    FLsTypeTarif->Ajouter(QStringLiteral("HT"), Traduire("Tarif HT"));
    FLsTypeTarif->Ajouter(QStringLiteral("TTC"), Traduire("Tarif TTC"));

    FTableau = xPlacer(new TZov_Tableau, p, 20, 222, 720, 216);
    FTableau->setObjectName(QStringLiteral("Tranches"));
    FTableau->SetMessageVide(Traduire("Aucune tranche : tapez la première ci-dessus."));
    // The sheet asks for its texts cell by cell and hands back what is typed, so FG.Lignes remains
    // the single copy of the slices.
    FTableau->OnLireCellule = [this](QObject*, int l, int c) { return LireCellule(l, c); };
    FTableau->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCellule(l, c, v, m);
    };
    FTableau->OnNouvelleLigne = [this](QObject*) { return NouvelleLigne(); };
    FTableau->OnLigneChangee = [this](QObject*, int l) { LigneChangee(l); };
    // Runs for each row drawn, hence the lookup in the flags that Actualiser has prepared rather
    // than a fresh search for duplicates.
    FTableau->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (LigneEclipsee(l))
            texte = Couleurs().Alerte;
    };
    FBtAjouter = AjouterBouton(p, Traduire("Ajouter"), 20, 444, 130, TxGenreBouton::gbSecondaire);
    FBtAjouter->setObjectName(QStringLiteral("Ajouter"));
    // The cursor moves only if a row was really added. At the slice limit NouvelleLigne returns
    // false and its message stays in view.
    FBtAjouter->OnClick = [this](QObject*) {
        if (NouvelleLigne()) {
            FTableau->setFocus();
            FTableau->AllerA(FTableau->NbLignes() - 1, 0, false);
        }
    };
    FBtRetirer = AjouterBouton(p, Traduire("Retirer"), 158, 444, 130, TxGenreBouton::gbSecondaire);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->OnClick = [this](QObject*) { Retirer(); };
    DefinirTailleNaturelle(760, 600);
    SurveillerControles(this);
}

TxCalculPort TxVueFicheGrilleTransport::Critere() const { return FG.CalculSur; }

// Parcels show no decimals and weights three, so 12.5 by weight is written with three decimals.
// Other criteria are written as money, with the currency symbol on request: the bound column asks
// for it, the lower end does not.
QString TxVueFicheGrilleTransport::FormaterBorne(double v, bool symbole) const
{
    switch (Critere()) {
    case cpColis:
        return FormaterNombre(v, 0);
    case cpPoids:
        return FormaterNombre(v, 3);
    default:
        return symbole ? FormaterMontantSymbole(Monnaie::DepuisDouble(v)) : FormaterMontant(Monnaie::DepuisDouble(v));
    }
}

// Rebuilds the sheet's columns for the current criterion and records each one's rank. By amount
// the ranks are Bas 0, Borne 1, Montant 2 and Pct 3, with Comp at -1; by postal code they are
// Borne 0, Montant 1 and Comp 2, with Bas and Pct at -1. LireCellule and EcrireCellule rely on
// these ranks instead of fixed numbers.
void TxVueFicheGrilleTransport::ConstruireColonnes()
{
    const TxCalculPort k = Critere();
    QVector<TxColonneTableau> cols;
    auto ajouter = [&](const char* cle, const QString& titre, int largeur, TxTypeCellule type, int decimales = 2) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.Maximum = MaxValeur;
        c.Decimales = decimales;
        cols << c;
        return int(cols.size()) - 1;
    };
    // Reset all ranks first, or a column from the previous criterion would keep its old number and
    // answer for another one.
    FColBas = FColBorne = FColMontant = FColPct = FColComp = -1;
    if (k == cpCodePostal) {
        FColBorne = ajouter("CodePostal", Traduire("Code postal"), 165, ceTexte);
    } else {
        FColBas = ajouter("Bas", Traduire("Au-delà de"), 145, ceFige);
        const QString titre = k == cpMontant ? Traduire("Total net jusqu'à")
            : k == cpColis                   ? Traduire("Nb colis jusqu'à")
                                             : Traduire("Poids jusqu'à");
        FColBorne = ajouter("Borne", titre, 165, ceNombre, k == cpColis ? 0 : 3);
    }
    FColMontant = ajouter("Montant", Traduire("Montant"), 150, ceMontant);
    // Percentage and complementary grid exclude each other: a percentage is offered only when the
    // grid is calculated on the amount, a complementary grid in the other cases.
    if (k == cpMontant) {
        FColPct = ajouter("Pourcentage", Traduire("ou en %"), 205, ceNombre);
    } else {
        FColComp = ajouter("Complementaire", Traduire("Grille complémentaire"), 205, ceListe);
        cols[FColComp].Elements = TxGrillesTransport::ComplementairesPossibles(FG.Code);
    }
    FTableau->DefinirColonnes(cols);
    // Remembers which criterion the columns were built for, so that Actualiser leaves them alone
    // until it changes.
    FCritereColonnes = int(k);
}

QString TxVueFicheGrilleTransport::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FG.Lignes.size())
        return {};
    const TxLignePort& l = FG.Lignes[ligne];
    // The ranks of absent columns are -1, so the second test keeps a call with column -1 from
    // matching one of them. The same guard is used for the percentage and the complementary grid.
    if (colonne == FColBas && FColBas >= 0) {
        if (LigneEclipsee(ligne))
            return Traduire("ne s'applique jamais");
        // The lower end is not stored: it is the bound of the slice before. With bounds 10 and 30,
        // the second row shows 10. A lower end of zero is left blank.
        const double bas = BornePrecedente(FG.Lignes, ligne);
        return bas > 0 ? FormaterBorne(bas, false) : QString();
    }
    if (colonne == FColBorne) {
        if (Critere() == cpCodePostal)
            return l.CodePostal;
        if (l.Borne >= BorneSansLimite)
            return Traduire("Sans limite");
        return l.Borne > 0 ? FormaterBorne(l.Borne, true) : QString();
    }
    if (colonne == FColMontant)
        return FormaterMontantSymbole(l.Montant);
    if (colonne == FColPct && FColPct >= 0)
        return l.Pourcentage == 0 ? QString() : FormaterPourcentage(l.Pourcentage, 2);
    if (colonne == FColComp && FColComp >= 0)
        return l.CodeGrilleComp;
    return {};
}

// Returns false to refuse the entry, with the reason in message. A value that is accepted but cut
// back returns true, and message then tells what was done.
bool TxVueFicheGrilleTransport::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FG.Lignes.size())
        return false;
    TxLignePort& l = FG.Lignes[ligne];
    const QString v = Rogner(valeur);
    // Common end of an accepted entry. The sheet is refreshed before the notice is given, and an
    // empty message shows nothing.
    auto accepter = [&] {
        Actualiser();
        MarquerModifiee();
        if (!message.isEmpty())
            FTableau->Dire(message, false);
        return true;
    };
    if (colonne == FColBorne) {
        if (Critere() == cpCodePostal) {
            if (v.isEmpty()) {
                message = Traduire("Le code postal est obligatoire.");
                return false;
            }
            l.CodePostal = v;
            return accepter();
        }
        // This is the text LireCellule gives for an unlimited bound. Leaving the cell unchanged
        // sends it back here, where it would fail as a number, so it is accepted without touching
        // the bound or marking the form modified.
        if (v.compare(Traduire("Sans limite"), Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        if (!v.isEmpty() && !LireNombre(v, d)) {
            message = Traduire("Nombre attendu.");
            return false;
        }
        // An empty cell leaves d at 0 and is therefore refused here, whereas an empty amount or
        // percentage further down is accepted as zero.
        if (!(d > 0)) {
            message = Traduire("La borne doit être strictement positive.");
            return false;
        }
        // Typing 12345678 stores 9999999.99 and tells the user so.
        if (d > MaxValeur) {
            d = MaxValeur;
            message = Format(Traduire("Ramené à %s"), {FormaterNombre(d, 2)});
        }
        l.Borne = d;
        return accepter();
    }
    if (colonne == FColMontant || (colonne == FColPct && FColPct >= 0)) {
        double d = 0;
        if (!v.isEmpty() && !LireNombre(v, d)) {
            message = Traduire("Nombre attendu.");
            return false;
        }
        if (d < 0) {
            message = Traduire("Un montant négatif ne se facture pas.");
            return false;
        }
        // The percentage has its own ceiling, applied before the general one: 150 becomes 100.
        if (colonne == FColPct && d > 100) {
            d = 100;
            message = Traduire("Ramené à 100 %");
        }
        if (d > MaxValeur) {
            d = MaxValeur;
            message = Format(Traduire("Ramené à %s"), {FormaterMontant(Monnaie::DepuisDouble(d))});
        }
        if (colonne == FColMontant)
            l.Montant = Monnaie::DepuisDouble(d);
        else
            l.Pourcentage = d;
        return accepter();
    }
    if (colonne == FColComp && FColComp >= 0) {
        l.CodeGrilleComp = v;
        return accepter();
    }
    return false;
}

// Appends an empty slice at the end. It stays there while it is incomplete, since LigneChangee
// sorts only when the rows are filled in.
bool TxVueFicheGrilleTransport::NouvelleLigne()
{
    if (FG.Lignes.size() >= MaxTranches) {
        FTableau->Dire(Format(Traduire("Une grille ne porte pas plus de %d tranches."), {MaxTranches}), true);
        return false;
    }
    FG.Lignes.append(TxLignePort());
    Actualiser();
    MarquerModifiee();
    return true;
}

void TxVueFicheGrilleTransport::Retirer()
{
    const int ligne = FTableau->LigneCourante();
    if (ligne < 0 || ligne >= FG.Lignes.size())
        return;
    // Closes the cell being typed before its row disappears, then clears the message that this may
    // have left.
    FTableau->ValiderSaisie();
    FTableau->Dire(QString(), false);
    FG.Lignes.remove(ligne);
    Actualiser();
    MarquerModifiee();
}

// Keeps the slices in order once the user moves between rows. Nothing is sorted while a row is
// still incomplete, so a new slice does not jump away before its bound is typed.
void TxVueFicheGrilleTransport::LigneChangee(int ligne)
{
    if (FEnTri || FG.Lignes.size() < 2 || !LignesRenseignees(Critere(), FG.Lignes))
        return;
    // Moving the cursor below can raise the same row event again; the flag stops a second sort
    // from starting inside the first.
    FEnTri = true;
    QVector<int> permutation;
    TrierLignesPort(FG.Lignes, Critere(), permutation);
    Actualiser();
    // The permutation is read as the old row at each new position. With bounds 10, 50, 20 it is 0,
    // 2, 1: old row 2 is found at position 1, and the cursor follows its slice there in the same
    // column.
    const int nouvelle = permutation.indexOf(ligne);
    if (nouvelle >= 0 && nouvelle != ligne)
        FTableau->AllerA(nouvelle, FTableau->ColonneCourante(), false);
    FEnTri = false;
}

// A grid used as a complement may stop at its last bound, as the main grid takes over beyond it.
// The missing ceiling is then no defect, and the set is rebuilt with the other two only.
TxDefautsPort TxVueFicheGrilleTransport::Defauts(TxCalculPort k) const
{
    TxDefautsPort d = DefautsGrille(k, FG.Lignes);
    if (FEstComplementaire && d.Contient(dpPlafondManquant)) {
        TxDefautsPort sans;
        if (d.Contient(dpVide))
            sans.Ajouter(dpVide);
        if (d.Contient(dpDoublon))
            sans.Ajouter(dpDoublon);
        d = sans;
    }
    return d;
}

void TxVueFicheGrilleTransport::Actualiser()
{
    const TxCalculPort k = Critere();
    // Must come before the sheet is refreshed: both the cell texts and the row colour read these
    // flags.
    FEclipsees = LignesEnDouble(k, FG.Lignes);
    // Columns come before the row count and the refresh, because the cells are read through the
    // column ranks.
    if (FCritereColonnes != int(k))
        ConstruireColonnes();
    FTableau->SetNbLignes(int(FG.Lignes.size()));
    FTableau->Rafraichir();
    FBtRetirer->setEnabled(!FG.Lignes.isEmpty() && !Consultation());
    FBtAjouter->setEnabled(!Consultation());
    const bool avecTarif = AvecTypeTarif(k);
    FLsTypeTarif->setEnabled(avecTarif);
    // A criterion that takes a tariff type needs one, so HT is set when nothing is chosen. The
    // other criteria clear the choice, and Ecrire then stores an empty type.
    if (avecTarif && FLsTypeTarif->IndexElement() < 0)
        FLsTypeTarif->ChoisirCode(QStringLiteral("HT"));
    if (!avecTarif)
        FLsTypeTarif->SetIndexElement(-1);
    FLsCalcul->SetLectureSeule(!FG.Lignes.isEmpty());
    FLsCalcul->SetMessage(FG.Lignes.isEmpty() ? Traduire("Il commande tout le reste") : Traduire("Figé : des tranches sont saisies"));

    // The advice line tells what the grid charges in its present state. An empty grid gets a
    // single sentence; otherwise the slice count comes first, then each defect, or how the grid
    // ends when there is neither a duplicate nor a missing ceiling.
    const TxDefautsPort d = Defauts(k);
    FEtiAide->SetCouleur(clNone);
    QString aide;
    if (d.Contient(dpVide)) {
        aide = Traduire("Une grille sans tranche ne facture aucun port. Ajoutez-en une.");
        FEtiAide->SetCouleur(Couleurs().Alerte);
    } else {
        const int n = int(FG.Lignes.size());
        aide = Format(TraduirePluriel("%d tranche.", "%d tranches.", n), {n});
        if (d.Contient(dpDoublon))
            aide += QLatin1Char(' ') + Traduire("Deux portent la même borne : la seconde ne servira jamais.");
        // The highest bound is that of the last row, which holds as long as the rows are sorted.
        const double haut = FG.Lignes.isEmpty() ? 0 : FG.Lignes.back().Borne;
        if (d.Contient(dpPlafondManquant))
            aide += QLatin1Char(' ')
                + Format(Traduire("Au-delà de %s, aucun port n'est calculé : ajoutez une tranche à %s."),
                         {FormaterBorne(haut, true), FormaterBorne(BorneConseillee, true)});
        if (!d.Contient(dpDoublon) && !d.Contient(dpPlafondManquant)) {
            if (k == cpCodePostal)
                aide += QLatin1Char(' ') + Traduire("Un code postal absent de la liste ne facture aucun port.");
            else if (FEstComplementaire)
                aide += QLatin1Char(' ')
                    + Format(Traduire("Elle s'arrête à %s ; au-delà, la grille principale reprend la main."),
                             {FormaterBorne(haut, true)});
            else
                aide += QLatin1Char(' ') + Traduire("La dernière couvre tout le reste.");
        }
        if (!d.EstVide())
            FEtiAide->SetCouleur(Couleurs().Alerte);
    }
    FEtiAide->SetTexte(aide);
}

void TxVueFicheGrilleTransport::Charger(const QString& cle)
{
    const QString code = Rogner(cle);
    FG = EstNouvelle(code) ? TxGrillesTransport::Nouvelle() : TxGrillesTransport::Lire(code);
    // A code that was asked for but not found stops the loading with an error, so the form never
    // opens as a blank grid under that code.
    if (!EstNouvelle(code) && !FG.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {code}));
    ChCode()->SetTexte(FG.Code);
    ChLibelle()->SetTexte(FG.Libelle);
    FLsCalcul->ChoisirCode(CodesCalculPort(FG.CalculSur));
    if (!Rogner(FG.TypeTarif).isEmpty())
        FLsTypeTarif->ChoisirCode(Rogner(FG.TypeTarif));
    FCbActif->SetCoche(FG.Actif);
    // Sorted on load because the lower ends, the eclipsed rows and the highest bound all depend on
    // the order of the rows.
    TrierLignesPort(FG.Lignes, FG.CalculSur);
    FDefautsSignales = TxDefautsPort();
    // Read once per load and kept, since Defauts is called at every refresh.
    FEstComplementaire = FG.Existant && TxGrillesTransport::EstComplementaire(FG.Code);
    FigerCode(FG.Existant);
    // Forces the columns to be rebuilt even if the criterion is the same: the list of possible
    // complementary grids depends on the code just loaded.
    FCritereColonnes = -1;
    Actualiser();
}

bool TxVueFicheGrilleTransport::Valider()
{
    if (!FG.Existant && RefuserCodePris(Rogner(ChCode()->Texte())))
        return false;
    // The cell being typed is committed first, so that the checks below see its value. A refused
    // entry stops the save.
    if (FTableau->EnEdition() && !FTableau->ValiderSaisie())
        return false;
    const TxCalculPort k = CalculPortDeCode(FLsCalcul->Valeur());
    for (int i = 0; i < FG.Lignes.size(); ++i) {
        const TxLignePort& l = FG.Lignes[i];
        // Only a slice that carries an amount, a percentage or a complementary grid must have its
        // bound. A row left wholly blank does not stop the save here.
        if (!SansBorne(k, l) || LigneVide(l))
            continue;
        FTableau->setFocus();
        FTableau->AllerA(i, FColBorne, false);
        FTableau->Dire(k == cpCodePostal ? Traduire("Le code postal est obligatoire.")
                                         : Traduire("La borne doit être strictement positive."),
                       true);
        return false;
    }
    // Uses the code as typed, so a new grid is checked before it has ever been saved.
    if (AvecGrilleComplementaire(k) && BoucleComplementaire(ChCode()->Texte(), FG.Lignes)) {
        Alerter(TraduirePhrase("Cette grille revient à elle-même par ses grilles complémentaires : le calcul du port tournerait "
                         "sans fin. Choisissez une autre grille complémentaire."));
        return false;
    }
    const TxDefautsPort d = Defauts(k);
    // Keeps only the defects not yet confirmed. If a missing ceiling was accepted at an earlier
    // save and a duplicate appears since, the question speaks of the duplicate alone.
    TxDefautsPort reste;
    for (TxDefautPort x : {dpVide, dpPlafondManquant, dpDoublon})
        if (d.Contient(x) && !FDefautsSignales.Contient(x))
            reste.Ajouter(x);
    if (reste.EstVide())
        return true;
    QString texte;
    if (reste.Contient(dpVide)) {
        texte = Traduire("Cette grille ne porte aucune tranche : elle ne facturera aucun port.");
    } else {
        QStringList parts;
        if (reste.Contient(dpDoublon))
            parts << Traduire("Deux tranches portent la même borne. Le calcul retient la première : la seconde ne "
                              "s'appliquera jamais.");
        if (reste.Contient(dpPlafondManquant)) {
            const double haut = FG.Lignes.isEmpty() ? 0 : FG.Lignes.back().Borne;
            parts << Format(Traduire("Au-delà de %s, aucun port ne sera calculé : une expédition plus grosse partira sans "
                                     "frais de port. Une dernière tranche à %s couvrirait ce qui dépasse."),
                            {FormaterBorne(haut, true), FormaterBorne(BorneConseillee, true)});
        }
        texte = parts.join(QStringLiteral("\n\n"));
    }
    texte += QStringLiteral("\n\n") + Traduire("Enregistrer quand même ?");
    if (!Confirmer(TxPhrase::DuProgramme(texte), {}, TxGenreBouton::gbPrimaire))
        return false;
    // Noted only after a yes. After a no, the next save asks the same question again.
    for (TxDefautPort x : {dpVide, dpPlafondManquant, dpDoublon})
        if (reste.Contient(x))
            FDefautsSignales.Ajouter(x);
    return true;
}

QString TxVueFicheGrilleTransport::Ecrire()
{
    // Works on a copy, so FG keeps its state if the save throws.
    TxGrilleTransport g = FG;
    // Only a new grid takes its code from the field; an existing one keeps the code it was loaded
    // with.
    if (!g.Existant)
        g.Code = Rogner(ChCode()->Texte());
    g.Libelle = Rogner(ChLibelle()->Texte());
    g.CalculSur = CalculPortDeCode(FLsCalcul->Valeur());
    g.TypeTarif = FLsTypeTarif->isEnabled() && FLsTypeTarif->IndexElement() >= 0 ? FLsTypeTarif->Valeur() : QString();
    g.Actif = FCbActif->Coche();
    // Sorted once more, because LigneChangee leaves the order alone while a row is incomplete.
    TrierLignesPort(g.Lignes, g.CalculSur);
    QString code;
    EnregistrerParService([&] { code = TxGrillesTransport::Enregistrer(g); });
    // Charger empties the confirmed defects, so they are set aside and put back. Otherwise each
    // save of a deliberately open-ended grid would ask again.
    const TxDefautsPort signales = FDefautsSignales;
    ExecuterEnChargement([&] { Charger(code); });
    FDefautsSignales = signales;
    return code;
}

bool TxVueFicheGrilleTransport::SupprimerFiche() { return SupprimerParService(FG.Code); }

// Joins the parts with Separateur: the criterion, the tariff type when there is one, the slice
// count, and a note when the grid is no longer offered. With type HT and three slices, the
// criterion is followed by HT and "3 tranches".
QString TxVueFicheGrilleTransport::SousTitreFiche()
{
    QString s = Traduire(LibelleCalculPort(Critere()));
    if (FLsTypeTarif->isEnabled() && FLsTypeTarif->IndexElement() >= 0)
        s += Separateur + FLsTypeTarif->Valeur();
    const int n = int(FG.Lignes.size());
    s += Separateur + Format(TraduirePluriel("%d tranche", "%d tranches", n), {n});
    if (!FCbActif->Coche())
        s += Separateur + Traduire("plus proposée");
    return s;
}

} // namespace zov
