/*
 * Runs the modal dialog that edits the tiers of a price rule, working on copies so that the
 * caller's rule stays as it was until the user validates. The grid holds no data of its own here:
 * its callbacks read and write FPaliers, and net price and margin are worked out again from
 * FRegles whenever a cell is shown. FPaliers is kept with a blank row at its end for typing the
 * next tier, so code that changes the rows must call AssurerLigneVide and then refresh the grid.
 * xEditerPaliers drives the whole: show, commit the cell being typed, verify, and copy back or
 * show again.
 */
#include "screens/20-catalogue/Paliers.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zov {

// The result in valeur counts only when true is returned. "1.234,5" becomes "1.234.5" after the
// replacement and is refused.
bool xLireDecimal(const QString& texte, double& valeur)
{
    QString t = Rogner(texte);
    valeur = 0;
    if (t.isEmpty())
        return true;
    t.replace(u',', u'.');
    bool ok = false;
    valeur = t.toDouble(&ok);
    return ok && std::isfinite(valeur);
}

QString xFormatPrix(Monnaie m) { return FormaterNombre(m.VersDouble(), TxPreferences::DecimalesPrix()); }

namespace {

// A row is blank when both numbers are exactly zero. A bound of 10 with value 0 is a real tier,
// and so is a value of 5 with no bound yet, which Verifier then refuses.
bool Vide(const TxPalierTarif& p) { return p.Borne == 0 && p.Valeur.EstNul(); }

// The two modes whose value is a percentage; the mode must already be in upper case.
bool EnRemise(const QString& mode) { return mode == QLatin1String("REMISE_QTE") || mode == QLatin1String("REMISE_MT"); }

} // namespace

// Takes its own copies of the rules and the tiers, so cancelling needs no undo. The mode decides
// the headings, the help text, and the type and decimals of the value column; a mode that is none
// of the three named ones gets the quantity and percentage layout set before the tests.
TxGrilleTarif::TxGrilleTarif(const TxReglesTarif& regles, Monnaie prixRevient, bool ttc, double tauxTva,
                             const QString& titre)
    : FRegles(regles), FPaliers(regles.Paliers), FPR(prixRevient), FTtc(ttc), FTaux(tauxTva),
      FFenetre(CreerFenetreDialogue(titre, 760, 480))
{
    TxFenetreDialogue* f = FFenetre.get();
    const QString mode = regles.Mode.toUpper();
    QString borne = Traduire("Quantité jusqu'à"), valeur = Traduire("Remise %"), aide;
    TxTypeCellule type = ceNombre;
    int decimales = 2;
    if (mode == QLatin1String("NET_QTE")) {
        valeur = Traduire("Prix net");
        type = ceMontant;
        decimales = TxPreferences::DecimalesPrix();
        aide = Traduire("Chaque palier : la borne supérieure de quantité et le prix net qui s'applique jusqu'à elle. "
                        "Au-delà de la dernière borne, la dernière valeur ; sous la première, la première.");
    } else if (mode == QLatin1String("COEF_QTE")) {
        valeur = Traduire("Coefficient");
        decimales = 4;
        aide = Traduire("Chaque palier : la borne supérieure de quantité et le coefficient, sur le prix de revient de "
                        "référence, qui s'applique jusqu'à elle. Au-delà de la dernière borne, la dernière valeur.");
    } else if (mode == QLatin1String("REMISE_MT")) {
        borne = Traduire("Montant jusqu'à");
        aide = Traduire("Chaque palier : la borne supérieure du montant de la ligne (quantité × prix de référence) et la "
                        "remise, en pourcentage du prix de référence, qui s'applique jusqu'à elle. Au-delà de la dernière "
                        "borne, la dernière remise.");
    } else {
        aide = Traduire("Chaque palier : la borne supérieure de quantité et la remise, en pourcentage du prix de référence, "
                        "qui s'applique jusqu'à elle. Au-delà de la dernière borne, la dernière remise.");
    }
    aide += Format(Traduire(" Prix de revient de référence : %s."), {xFormatPrix(prixRevient)});
    if (ttc)
        aide += Traduire(" Les prix de ce type sont TTC ; la marge se mesure sur le HT.");
    auto* e = xPlacer(new TZov_Etiquette, f, 20, 12, 720, 64);
    e->setObjectName(QStringLiteral("Aide"));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    e->SetTexte(aide);
    FTab = xPlacer(new TZov_Tableau, f, 20, 84, 720, 312);
    FTab->setObjectName(QStringLiteral("Paliers"));
    FTab->SetLignesLibres(true);
    FTab->SetMessageVide(Traduire("Aucun palier : tapez une borne."));
    auto colonne = [](const char* cle, const QString& t, int l, TxTypeCellule c, int d) {
        TxColonneTableau k = ColonneTableau(QString::fromLatin1(cle), t, l, c);
        k.Decimales = d;
        k.Droite = true;
        return k;
    };
    TxColonneTableau b = colonne("BORNE", borne, 150, ceNombre, 2);
    b.Fixe = true;
    // The last three columns are results: PaliersEcrire refuses column 2 and above. The order here
    // must match the column numbers used in PaliersLire and PaliersEcrire.
    FTab->DefinirColonnes({b, colonne("VALEUR", valeur, 130, type, decimales),
                           colonne("NET", Traduire("Prix net HT"), 130, ceFige, 0),
                           colonne("MARGE_PCT", Traduire("Marge %"), 100, ceFige, 0),
                           colonne("MARGE", Traduire("Marge"), 130, ceFige, 0)});
    // The callbacks capture this, so the grid must not call them after this object is gone; the
    // window is a member for that reason among others.
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return PaliersLire(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return PaliersEcrire(r, c, v, m);
    };
    // Answers true only when a row was really added. If the last row is still blank nothing is
    // appended and the answer is false, so blanks do not pile up.
    FTab->OnNouvelleLigne = [this](QObject*) {
        const int avant = int(FPaliers.size());
        AssurerLigneVide();
        return FPaliers.size() > avant;
    };
    FTab->OnLigneVide = [this](QObject*, int r) { return LigneVide(r); };
    // Tiers sold below cost are shown in the alert colour; a margin of exactly zero is not.
    FTab->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        if (LigneVide(r))
            return;
        Monnaie marge;
        double pct = 0;
        FRegles.PrixDuPalier(FPaliers[r], FPR, FTtc, FTaux, marge, pct);
        if (marge < Monnaie())
            texte = Couleurs().Alerte;
    };
    FTab->OnLigneChangee = [this](QObject*, int) { PaliersLigneChangee(); };
    AssurerLigneVide();
    TZov_Bouton* retirer = AjouterBouton(f, Traduire("Retirer le palier"), 20, 416, 170, TxGenreBouton::gbDiscret);
    retirer->setObjectName(QStringLiteral("RetirerPalier"));
    retirer->OnClick = [this](QObject*) { RetirerPalier(); };
    TZov_Bouton* a = AjouterBouton(f, Traduire("Annuler"), 510, 416, 110, TxGenreBouton::gbSecondaire);
    a->SetModalResult(mrCancel);
    TZov_Bouton* v = ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 630, 416, 110, TxGenreBouton::gbPrimaire));
    v->setObjectName(QStringLiteral("Valider"));
    v->SetModalResult(mrOk);
    TZov_Tableau* t = FTab;
    f->OnMontre = [t] { t->setFocus(); };
}

// Defined here because the header only forward-declares TxFenetreDialogue, and unique_ptr needs
// the complete type to delete it.
TxGrilleTarif::~TxGrilleTarif() = default;

// Out-of-range rows count as blank, which lets callers pass the grid's row number without checking
// it first.
bool TxGrilleTarif::LigneVide(int r) const { return r < 0 || r >= FPaliers.size() || Vide(FPaliers[r]); }

// Looks at the last row only. With tiers 10 and 50 a third, blank row is added and the grid is
// told 3; the count is passed on even when nothing was added, which also covers a removal.
void TxGrilleTarif::AssurerLigneVide()
{
    if (FPaliers.isEmpty() || !Vide(FPaliers.last()))
        FPaliers.append(TxPalierTarif());
    FTab->SetNbLignes(int(FPaliers.size()));
}

// Blank rows go to the end, where AssurerLigneVide looks for one: 50, blank, 10 becomes 10, 50,
// blank. The number of rows does not change.
void TxGrilleTarif::Trier()
{
    QVector<TxPalierTarif> pleins, vides;
    for (const TxPalierTarif& p : FPaliers)
        (Vide(p) ? vides : pleins) << p;
    std::stable_sort(pleins.begin(), pleins.end(),
                     [](const TxPalierTarif& a, const TxPalierTarif& b) { return a.Borne < b.Borne; });
    FPaliers = pleins + vides;
}

QString TxGrilleTarif::PaliersLire(int r, int c) const
{
    if (LigneVide(r))
        return {};
    const TxPalierTarif& p = FPaliers[r];
    const QString mode = FRegles.Mode.toUpper();
    Monnaie marge;
    double pct = 0;
    switch (c) {
    case 0:
        return FormaterNombre(p.Borne, 2);
    case 1:
        // Valeur is a Monnaie in all modes, so a coefficient or a percentage is turned back into a
        // plain number before formatting.
        return mode == QLatin1String("NET_QTE")    ? xFormatPrix(p.Valeur)
               : mode == QLatin1String("COEF_QTE") ? FormaterNombre(p.Valeur.VersDouble(), 4)
                                                   : FormaterNombre(p.Valeur.VersDouble(), 2);
    case 2:
        return xFormatPrix(FRegles.PrixDuPalier(p, FPR, FTtc, FTaux, marge, pct));
    case 3:
        FRegles.PrixDuPalier(p, FPR, FTtc, FTaux, marge, pct);
        return FormaterNombre(pct, 2);
    case 4:
        FRegles.PrixDuPalier(p, FPR, FTtc, FTaux, marge, pct);
        return xFormatPrix(marge);
    default:
        return {};
    }
}

// Stores one typed cell, or returns false and leaves the tier unchanged. The message stays empty
// when the row or column itself cannot be written.
bool TxGrilleTarif::PaliersEcrire(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FPaliers.size())
        return false;
    double v = 0;
    if (!xLireDecimal(texte, v)) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    if (v < 0) {
        message = Traduire("Pas de valeur négative dans une grille.");
        return false;
    }
    if (c == 0) {
        // Bounds closer than 0.00001 count as equal. Zero is exempt because blank rows all carry
        // it, and clearing a bound must remain possible.
        for (int i = 0; i < FPaliers.size(); ++i)
            if (i != r && v > 0 && std::fabs(FPaliers[i].Borne - v) <= 0.00001) {
                message = Traduire("Deux paliers portent la même borne.");
                return false;
            }
        FPaliers[r].Borne = v;
    } else if (c == 1) {
        if (EnRemise(FRegles.Mode.toUpper()) && v > 100) {
            message = Traduire("Une remise ne dépasse pas 100 %.");
            return false;
        }
        FPaliers[r].Valeur = Monnaie::DepuisDouble(v);
    } else {
        return false;
    }
    // The write may have filled the blank row, and it changes the computed columns of its own row,
    // hence the new row and the refresh.
    AssurerLigneVide();
    FTab->Rafraichir();
    return true;
}

// Sorts when the user leaves a row, not while typing, so the row does not move under the cursor.
// Trier keeps the row count, so old and new can be compared index by index, and the grid is
// refreshed only if something moved.
void TxGrilleTarif::PaliersLigneChangee()
{
    const QVector<TxPalierTarif> avant = FPaliers;
    Trier();
    for (int i = 0; i < FPaliers.size(); ++i)
        if (FPaliers[i].Borne != avant[i].Borne || FPaliers[i].Valeur != avant[i].Valeur) {
            FTab->Rafraichir();
            return;
        }
}

void TxGrilleTarif::RetirerPalier()
{
    FTab->AbandonnerSaisie();
    const int r = FTab->LigneCourante();
    if (LigneVide(r))
        return;
    FPaliers.removeAt(r);
    AssurerLigneVide();
    FTab->Rafraichir();
}

// Fills paliers in ascending order of bound. When all rows are blank the result is true with an
// empty list; on false the content of paliers must not be used.
bool TxGrilleTarif::Verifier(QVector<TxPalierTarif>& paliers)
{
    Trier();
    paliers.clear();
    for (const TxPalierTarif& p : FPaliers) {
        if (Vide(p))
            continue;
        if (!(p.Borne > 0)) {
            Alerter(TraduirePhrase("Un palier a besoin d'une borne supérieure à zéro."));
            // The sort above may have moved rows, so the grid is redrawn before the user corrects
            // the tier.
            FTab->Rafraichir();
            return false;
        }
        paliers << p;
    }
    return true;
}

bool xEditerPaliers(TxReglesTarif& regles, Monnaie prixRevient, bool ttc, double tauxTva, const QString& titre)
{
    if (!regles.AGrille())
        return false;
    TxGrilleTarif g(regles, prixRevient, ttc, tauxTva, titre);
    // The same dialog object serves each round, so what was typed survives a refusal. Only the
    // validated path writes to regles.
    for (;;) {
        if (MontrerModal(g.Fenetre()) != mrOk)
            return false;
        if (!g.Tableau()->ValiderSaisie())
            continue;
        QVector<TxPalierTarif> paliers;
        if (g.Verifier(paliers)) {
            regles.Paliers = paliers;
            return true;
        }
    }
}

} // namespace zov
