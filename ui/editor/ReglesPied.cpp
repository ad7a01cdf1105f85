/*
 * Turns a document's stored amounts, rates and state into the texts of the editor's foot, and
 * decides which cells of its conditions grid refuse typing. The functions share no state: each
 * reads the document and context it is given, and only the VAT code lookup writes to an argument.
 * Totals are read as they stand, so they must be calculated before these texts are asked for. The
 * place of the ingredients row is worked out first, then handed to both the cell reading and the
 * cell locking, which agree only if they receive the same one. The state phrase is one long
 * ordered choice, followed by sentences added on their own conditions.
 */
#include "ui/editor/ReglesPied.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/reference/FormatMonnaie.h"

#include <QLocale>

#include <cmath>

namespace zov {

namespace {

// Rounds to two decimals, halves away from zero, so a rate and its negation round to the same
// magnitude: 33.333 gives 33.33 and -33.333 gives -33.33.
double Arrondi2(double v) { return std::round(v * 100.0) / 100.0; }

// An empty date gives an empty text, so a phrase built with it has a blank in that place.
QString Minute(DateHeure d)
{
    return d.EstVide() ? QString() : d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Unlike Minute, it makes no test for an empty date; PhraseEtat tests the start of the period
// before calling it.
QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Guards the accesses to Libres: a row's index there is its distance from rcLibre1, which only
// makes sense for the two free rows.
bool Libre(int ligne) { return ligne == rcLibre1 || ligne == rcLibre2; }

bool TypeFacture(const TxPieceVente& p) { return !p.HorsFacturation(); }

// Spaces around the code and its case are ignored, so " annule " counts as cancelled too.
bool Annule(const QString& suivi) { return Rogner(suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0; }

} // namespace

// Calculee is the row the ingredients fill now, Reservee the one kept for them. The second is set
// even when `actifs` is false, so a row can be reserved without being calculated.
TxPlaceIngredients PlaceDesIngredients(const TxPieceVente& piece, bool actifs)
{
    TxPlaceIngredients p;
    // A purchase keeps the default places: neither member is assigned.
    if (piece.EstAchat())
        return p;
    if (actifs)
        p.Calculee = piece.PlaceIngredients();
    p.Reservee = piece.PlaceIngredientsPrevue();
    return p;
}

// True for a free row that takes something off, by a negative rate or a negative amount.
// LireCondition then shows no VAT code for it and ConditionFigee locks that cell.
bool LigneLibreDeduite(const TxPieceVente& piece, int libre)
{
    // Tested before the conversion to size_t, which would turn a negative index into a huge one. A
    // fixed row therefore simply answers false.
    if (libre < 0 || libre > 1)
        return false;
    const TxLigneLibre& l = piece.Libres[size_t(libre)];
    return l.Taux < 0 || l.Montant < Monnaie();
}

// Locks cells of the reserved row only; its VAT cell is left to the other rules of ConditionFigee.
bool CelluleIngredientsFigee(const TxPlaceIngredients& place, int libre, int colonne)
{
    // The negative test comes first so that a fixed row, whose index is below 0, cannot match a
    // negative Reservee.
    if (libre < 0 || libre != place.Reservee)
        return false;
    // Rate and amount are locked as soon as the row is reserved. The label is locked only while
    // the row is reserved without being calculated; once both places are the same row, it can be
    // typed.
    return colonne == ccTaux || colonne == ccMontant || (colonne == ccLibelle && libre != place.Calculee);
}

QString TexteTauxCondition(double taux)
{
    return taux == 0 ? QString() : FormaterDecimales(taux, 2) + QStringLiteral(" %");
}

QString TexteMontantCondition(Monnaie montant) { return montant.EstNul() ? QString() : FormaterMontant(montant); }

// Gives the text of one cell of the conditions grid. Discounts are stored positive and negated
// here, so they read as deductions; port, costs and free rows keep their own sign.
QString LireCondition(const TxPieceVente& p, const TxPlaceIngredients& place, int ligne, int colonne)
{
    // Negative on the fixed rows, so it must not index Libres before Libre(ligne) has been tested.
    const int i = ligne - rcLibre1;
    switch (colonne) {
    case ccLibelle:
        switch (ligne) {
        case rcRemise: return Traduire("Remise en pied");
        case rcEscompte: return Traduire("Escompte");
        case rcPort: return Traduire("Port HT");
        case rcFrais: return Traduire("Frais HT");
        default:
            if (!Libre(ligne))
                return {};
            // The default name is for display only: the stored label stays empty, and a label
            // already stored on the reserved row is shown instead.
            if (p.Libres[size_t(i)].Libelle.isEmpty() && i == place.Reservee)
                return Traduire("Ingrédients peinture");
            return p.Libres[size_t(i)].Libelle;
        }
    case ccTaux:
        if (ligne == rcRemise) {
            // A discount given as an amount has its rate derived from the totals: 50 off lines
            // worth 400 gives 50 / 400 * 100 = 12.5, shown as a negative rate. With lines
            // totalling zero the division is avoided and the stored rate is used.
            if (!p.RemisePiedMontant.EstNul() && !p.TotalHtLignes.EstNul())
                return TexteTauxCondition(
                    -Arrondi2(p.TotalRemisePied.VersDouble() / p.TotalHtLignes.VersDouble() * 100.0));
            return TexteTauxCondition(-p.RemisePied);
        }
        if (ligne == rcEscompte)
            return TexteTauxCondition(-p.EscomptePied);
        return Libre(ligne) ? TexteTauxCondition(p.Libres[size_t(i)].Taux) : QString();
    case ccMontant:
        switch (ligne) {
        case rcRemise: return TexteMontantCondition(-p.TotalRemisePied);
        case rcEscompte: return TexteMontantCondition(-p.TotalEscompte);
        case rcPort: return TexteMontantCondition(p.PortHt);
        case rcFrais: return TexteMontantCondition(p.FraisHt);
        default: return Libre(ligne) ? TexteMontantCondition(p.Libres[size_t(i)].Montant) : QString();
        }
    case ccTva:
        if (ligne == rcPort)
            return p.PortCodeTva;
        if (ligne == rcFrais)
            return p.FraisCodeTva;
        // A deducted free row shows a blank even if a code is still stored on it.
        if (Libre(ligne) && !LigneLibreDeduite(p, i))
            return p.Libres[size_t(i)].CodeTva;
        return {};
    default:
        return {};
    }
}

// True when the cell refuses typing. Each test can only add a lock, so their order does not change
// the answer. The comparisons with <= rely on the row values running from the discount rows
// through port and costs to the free rows.
bool ConditionFigee(const TxPieceVente& p, const TxPlaceIngredients& place, bool tvaImposee, int ligne, int colonne)
{
    const int i = ligne - rcLibre1;
    // Libre is tested first because a fixed row's negative index could otherwise equal a negative
    // Calculee.
    if (Libre(ligne) && (colonne == ccTaux || colonne == ccMontant) && i == place.Calculee)
        return true;
    if (Libre(ligne) && CelluleIngredientsFigee(place, i, colonne))
        return true;
    // The fixed rows have their names from LireCondition, not from the document, so there is
    // nowhere to store a typed one.
    if (colonne == ccLibelle && ligne <= rcFrais)
        return true;
    if (colonne == ccMontant && ligne == rcEscompte)
        return true;
    // Port and costs exist as amounts only; LireCondition leaves their rate cell empty.
    if (colonne == ccTaux && (ligne == rcPort || ligne == rcFrais))
        return true;
    // The two discount rows carry no VAT code of their own.
    if (colonne == ccTva && ligne <= rcEscompte)
        return true;
    if (colonne == ccTva && tvaImposee)
        return true;
    // Depends on the current sign of the row: typing a negative rate or amount locks its VAT cell,
    // and making it positive again releases it, provided `tvaImposee` is false.
    return colonne == ccTva && Libre(ligne) && LigneLibreDeduite(p, i);
}

// Finds the VAT code meant by a typed text, which may be the code, the displayed form or the
// label, ignoring case and outer spaces.
bool CodeTvaSaisi(const QVector<TxCodeLibelle>& taux, const QString& texte, QString& code)
{
    const QString t = Rogner(texte);
    // Cleared before any return, so a refused text leaves `code` empty rather than holding its
    // former value. An empty text is accepted and means no code; the caller tells the two apart by
    // the result.
    code.clear();
    if (t.isEmpty())
        return true;
    // The first entry matching in any of its three forms wins, so an earlier entry's label takes
    // precedence over a later entry's code.
    for (const TxCodeLibelle& e : taux) {
        if (Rogner(e.Code).compare(t, Qt::CaseInsensitive) == 0 || Rogner(e.Affichage).compare(t, Qt::CaseInsensitive) == 0
            || Rogner(e.Libelle).compare(t, Qt::CaseInsensitive) == 0) {
            code = Rogner(e.Code);
            return true;
        }
    }
    return false;
}

// ----- Totals

QString IntituleDuNet(const TxPieceVente& p, Monnaie regle)
{
    // Credit notes are settled first, so a deposit credit note gets this title whatever its number
    // or payments.
    if (p.EstAvoir() || p.EstAvoirAcompte())
        return Traduire("Avoir");
    // A deposit without a number is still a request. Once numbered, it is named as paid or
    // received only if `regle` is not zero; otherwise it falls through to the ordinary title.
    if (p.EstAcompte()) {
        if (p.EstBrouillon() || Rogner(p.Numero).isEmpty())
            return Traduire("Acompte demandé");
        if (!regle.EstNul())
            return p.EstAchat() ? Traduire("Acompte versé") : Traduire("Acompte reçu");
    }
    return Traduire("Net à payer");
}

// The same test as the first one of IntituleDuNet, so the warning look goes with the "Avoir"
// title; change both together.
bool NetEnAvertissement(const TxPieceVente& p) { return p.EstAvoir() || p.EstAvoirAcompte(); }

// Explains how the net before tax is reached from the lines. The sign is part of each model text,
// so amounts are passed as stored, and zero amounts get no line.
QString BulleHtNet(const TxPieceVente& p)
{
    QString t = Format(Traduire("Lignes HT %s"), {FormaterMontantSymbole(p.TotalHtLignes)});
    const QPair<const char*, Monnaie> parts[] = {{"Remise en pied - %s", p.TotalRemisePied},
                                                 {"Escompte - %s", p.TotalEscompte},
                                                 {"Port + %s", p.PortHt},
                                                 {"Frais + %s", p.FraisHt}};
    for (const auto& [modele, montant] : parts)
        if (!montant.EstNul())
            t += QStringLiteral("\r\n") + Format(Traduire(modele), {FormaterMontant(montant)});
    return t;
}

// The rate is named only when the breakdown has exactly one entry; with none or several, no single
// rate would be true.
QString IntituleTva(const QVector<TxVentilationTva>& v)
{
    if (v.size() == 1)
        return Format(Traduire("TVA %s %%"), {FormaterAuPlus(v.first().Taux, 2)});
    return Traduire("TVA");
}

QString BulleTva(const QVector<TxVentilationTva>& v)
{
    QStringList lignes;
    for (const TxVentilationTva& e : v)
        lignes << Format(Traduire("TVA %s %% sur %s : %s"),
                         {FormaterAuPlus(e.Taux, 2), FormaterMontant(e.Base), FormaterMontant(e.Tva)});
    return lignes.join(QStringLiteral("\r\n"));
}

// Empty without a deposit, as the net then has no deduction to explain.
QString BulleNet(const TxPieceVente& p)
{
    if (p.Acompte.EstNul())
        return {};
    return Format(Traduire("Total TTC %s, acompte - %s"), {FormaterMontantSymbole(p.TotalTtc), FormaterMontant(p.Acompte)});
}

// A stored rate takes precedence; otherwise it is derived from the amounts: a deposit of 30 on a
// total of 120 gives 25. A zero total gives 0 instead of a division by zero.
double TauxAcompteAffiche(const TxPieceVente& p)
{
    if (p.AcompteTaux != 0)
        return p.AcompteTaux;
    if (p.TotalTtc.EstNul())
        return 0;
    return Arrondi2(p.Acompte.VersDouble() / p.TotalTtc.VersDouble() * 100.0);
}

// Compares the forced VAT total with the sum of the breakdown. With an empty breakdown the sum is
// zero, so a forced amount above half a cent is reported.
bool TvaForceeEnErreur(const TxPieceVente& p, const QVector<TxVentilationTva>& v)
{
    if (!p.TvaForcee)
        return false;
    Monnaie somme;
    for (const TxVentilationTva& e : v)
        somme += e.Tva;
    // Compared in ten-thousandths: exactly half a cent is not an error.
    const Monnaie ecart = p.TotalTvaForce - somme;
    // The gap counts in both directions. Forced 20.01 against 20.00 is 100 units, above 50, hence
    // an error; a gap of 0.005 is exactly 50 and passes.
    return (ecart < Monnaie() ? -ecart : ecart) > Monnaie::DepuisUnites(50);
}

// ----- State phrase

bool AutrePayeur(const TxPieceVente& p) { return p.IdTiersPayeur >= 1 && p.IdTiersPayeur != p.IdTiers; }

// Payments concern a stored, numbered-stage document of the invoicing kinds; a draft or a
// cancelled document has none to show.
bool AvecReglement(const TxPieceVente& p)
{
    return p.Existant && !p.EstBrouillon() && TypeFacture(p) && !Annule(p.Suivi);
}

// Tells whether saving can raise what the customer owes, `ttcEnregistre` being the total before
// the change.
bool EncoursAControler(const TxPieceVente& p, Monnaie ttcEnregistre, bool garderBrouillon)
{
    if (garderBrouillon && p.EstBrouillon())
        return false;
    // A draft leaving that state counts in full, whatever its earlier total. Otherwise only an
    // increase matters: from 120 to 150 is checked, from 120 to 100 is not.
    return (p.EstBrouillon() && !garderBrouillon) || p.TotalTtc > ttcEnregistre;
}

// The branches run from the most particular state to the most general and the first match wins, so
// moving one can hide another. The texts are whole sentences per gender, because pronouns and
// participles change in several places.
QString PhraseEtat(const TxPieceVente& p, const TxContextePhrase& c)
{
    const QString K = TxPiecesVente::LibelleType(p.TypePiece);
    const QString N = p.NumeroAffiche();
    // DV and DF come from two different fields: DV dates the "enregistré" sentences, DF the
    // "validé" ones. Swapping them would still compile and give a wrong date.
    const QString DV = Minute(p.ValideLe);
    const QString DF = Minute(p.ValideeLe);
    const QString PAR = Rogner(p.NomValideePar).isEmpty()
        ? QString()
        : QStringLiteral(" ") + Format(Traduire("par %s"), {Rogner(p.NomValideePar)});
    // Filled only for a stored document in the TRANSFORME state; elsewhere the list from the
    // context is ignored.
    const QString T = (p.Existant && p.Etat == QLatin1String("TRANSFORME")) ? c.Issus : QString();
    const bool facture = TypeFacture(p);
    const bool valide = p.Etat == QLatin1String("VALIDE");
    const bool transforme = p.Etat == QLatin1String("TRANSFORME");
    // Remaining quantities are doubles, so a leftover of up to half a ten-thousandth counts as
    // nothing left instead of announcing a partial transfer.
    const bool reste = p.ResteATransformer() > 0.00005;
    // Participles and pronouns agree with the kind: "Avoir ... validé", "Commande ... enregistrée".
    const bool feminin = TxPiecesVente::EstFeminin(p.TypePiece);

    // A new internal transfer, or one that is neither draft nor validated, returns here, without
    // the origin, period, follow-up and validity sentences. A draft or validated one goes on to
    // the general branches.
    if (p.EstCession()) {
        if (!p.Existant)
            return Traduire("Cession interne : ce qui est fait sur un véhicule du garage, au coût - les pièces à leur prix "
                            "de revient, la main-d'œuvre à son coût horaire. Ni client, ni TVA.");
        if (!p.EstBrouillon() && !p.EstValidee())
            return Format(Traduire("Cession interne %s : ses pièces sont sorties du stock, son coût s'ajoute au prix de "
                                   "revient du véhicule. Elle se modifie et se supprime encore."),
                          {N});
    }

    QString t;
    if (!p.Existant) {
        t = Format(Traduire("%s en préparation : pas encore de numéro. Enregistrer lui donne son numéro ; Garder en "
                            "brouillon, en bas, l'enregistre sans numéro."),
                   {K});
    } else if (p.EstBrouillon()) {
        t = Format(Traduire("Brouillon, modifié le %s : se modifie et se supprime ; Enregistrer lui donne son numéro."),
                   {Minute(p.ModifieLe)});
    } else if (p.EstDevis() && p.EstRemplacee()) {
        // The replacing version is shown as the index plus one: a quote with index 1 is announced
        // as replaced by version 2.
        t = Format(Traduire("Devis %s remplacé par sa version %d : il se lit, ne se modifie plus et ne se transfère plus."),
                   {N, p.Indice + 1});
    } else if (p.EstValidee() && facture && Annule(p.Suivi)) {
        // Must precede the validated branch: a cancelled invoice is validated too and would
        // otherwise be described as correctable by a credit note.
        t = Format(Traduire("%s %s : document annulé. Supprimé alors qu'il n'était pas le dernier de sa série, il reste à "
                            "zéro pour ne pas laisser de trou dans la numérotation ; il ne se modifie plus."),
                   {K, N});
        if (!Rogner(p.SuiviNote).isEmpty())
            t += QStringLiteral(" ") + Format(Traduire("Motif : %s"), {Rogner(p.SuiviNote)});
    } else if (valide && p.RegimeProvisoire() && p.EstValidee()) {
        // The narrowest case goes first: once filed electronically, the addresses leave the list
        // of what can still be touched up. `PrisPar` is looked at only for kinds outside
        // invoicing, since the invoice test comes before it.
        if (c.Retouchable && c.Deposee)
            t = Format(feminin ? Traduire("%s %s validée le %s%s : elle ne se modifie plus et ne s'annule pas, elle se "
                                          "corrige par un avoir. Sa note, son représentant, son transporteur et son "
                                          "classeur se retouchent encore ; déposée en facture électronique, ses adresses "
                                          "ne changent plus.")
                               : Traduire("%s %s validé le %s%s : il ne se modifie plus et ne s'annule pas, il se "
                                          "corrige par un avoir. Sa note, son représentant, son transporteur et son "
                                          "classeur se retouchent encore ; déposé en facture électronique, ses adresses "
                                          "ne changent plus."),
                       {K, N, DF, PAR});
        else if (c.Retouchable)
            t = Format(feminin ? Traduire("%s %s validée le %s%s : elle ne se modifie plus et ne s'annule pas, elle se "
                                          "corrige par un avoir. Ses adresses, sa note, son représentant, son "
                                          "transporteur et son classeur se retouchent encore.")
                               : Traduire("%s %s validé le %s%s : il ne se modifie plus et ne s'annule pas, il se "
                                          "corrige par un avoir. Ses adresses, sa note, son représentant, son "
                                          "transporteur et son classeur se retouchent encore."),
                       {K, N, DF, PAR});
        else if (facture)
            t = Format(feminin ? Traduire("%s %s validée le %s%s : elle ne se modifie plus et ne s'annule pas, elle se "
                                          "corrige par un avoir.")
                               : Traduire("%s %s validé le %s%s : il ne se modifie plus et ne s'annule pas, il se "
                                          "corrige par un avoir."),
                       {K, N, DF, PAR});
        else if (!c.PrisPar.isEmpty())
            t = Format(Traduire("%s %s pris par un autre document (%s) : il ne se modifie plus. Supprimer ce document tant "
                                "qu'il est provisoire le rend de nouveau modifiable."),
                       {K, N, c.PrisPar});
        else
            t = Format(feminin ? Traduire("%s %s validée le %s%s : elle ne se modifie plus ; le suivi Annulé, en bas, "
                                          "défait ses mouvements et la laisse dans l'histoire.")
                               : Traduire("%s %s validé le %s%s : il ne se modifie plus ; le suivi Annulé, en bas, "
                                          "défait ses mouvements et le laisse dans l'histoire."),
                       {K, N, DF, PAR});
    } else if (valide && p.RegimeProvisoire() && !c.Regle.EstNul()) {
        // Reached only by a document not yet validated. A posted payment locks it, so this must
        // come before the provisional branches, which say it can still be changed.
        t = Format(feminin ? Traduire("%s %s provisoire, un règlement y est posé : elle ne se modifie plus et se valide "
                                      "avec lui. Retirer ce règlement tant qu'il est provisoire la rend modifiable.")
                           : Traduire("%s %s provisoire, un règlement y est posé : il ne se modifie plus et se valide "
                                      "avec lui. Retirer ce règlement tant qu'il est provisoire le rend modifiable."),
                   {K, N});
    } else if (valide && p.RegimeProvisoire() && facture) {
        t = Format(feminin ? Traduire("%s %s enregistrée le %s, provisoire : se modifie et se supprime jusqu'à sa "
                                      "validation ; Valider, en bas, la fige. Imprimée, elle porte la mention provisoire "
                                      "du dossier.")
                           : Traduire("%s %s enregistré le %s, provisoire : se modifie et se supprime jusqu'à sa "
                                      "validation ; Valider, en bas, le fige. Imprimé, il porte la mention provisoire du "
                                      "dossier."),
                   {K, N, DV});
    } else if (valide && p.RegimeProvisoire()) {
        // What remains here is outside invoicing, where the lock comes from the document that
        // takes this one, not from a validation.
        t = Format(feminin ? Traduire("%s %s enregistrée le %s : se modifie et se supprime tant que rien n'en est issu ; "
                                      "le document qui la prend la fige.")
                           : Traduire("%s %s enregistré le %s : se modifie et se supprime tant que rien n'en est issu ; "
                                      "le document qui le prend le fige."),
                   {K, N, DV});
    } else if (!valide) {
        // Quotes are handled before the partial and full cases because they can be transferred
        // again at will, so the remaining quantity does not enter their sentence.
        const QString suite = Traduire("Il ne se modifie plus ; le bouton Transférer le transfère à nouveau, un devis sert "
                                       "autant de fois qu'on veut.");
        if (transforme && p.EstDevis() && !T.isEmpty())
            t = Format(Traduire("Devis %s : transfert vers %s."), {N, T}) + QStringLiteral(" ") + suite
                + QStringLiteral(" ")
                + Traduire("Rendre modifiable, en bas, rouvre sa saisie sans toucher aux documents vers lesquels il a été "
                           "transféré.");
        else if (transforme && p.EstDevis())
            t = Format(Traduire("Devis %s transféré."), {N}) + QStringLiteral(" ") + suite + QStringLiteral(" ")
                + Traduire("Rendre modifiable, en bas, rouvre sa saisie.");
        else if (!transforme)
            t = Format(Traduire("%s %s : %s."), {K, N, QLocale().toLower(TxPiecesVente::LibelleEtat(p.Etat))});
        else if (!T.isEmpty() && reste)
            t = Format(Traduire("%s %s : transfert en partie vers %s ; ce qui reste peut encore partir. Le document ne se "
                                "modifie plus."),
                       {K, N, T});
        else if (!T.isEmpty())
            t = Format(Traduire("%s %s : transfert en entier vers %s. Le document ne se modifie plus."), {K, N, T});
        else if (reste)
            t = Format(feminin ? Traduire("%s %s transformée en partie : ne se modifie plus ; ce qui reste se transforme "
                                          "par le bouton en bas.")
                               : Traduire("%s %s transformé en partie : ne se modifie plus ; ce qui reste se transforme "
                                          "par le bouton en bas."),
                       {K, N});
        else
            t = Format(feminin ? Traduire("%s %s transformée en entier : ne se modifie plus.")
                               : Traduire("%s %s transformé en entier : ne se modifie plus."),
                       {K, N});
    } else {
        // Reached by a VALIDE document outside the provisional regime, as the branches above took
        // the other cases.
        t = Format(feminin ? Traduire("%s %s enregistrée le %s. Se modifie tant que rien n'en est issu ; le suivi se "
                                      "choisit en bas.")
                           : Traduire("%s %s enregistré le %s. Se modifie tant que rien n'en est issu ; le suivi se "
                                      "choisit en bas."),
                   {K, N, DV});
    }

    // Captures `t` by reference, so the calls below extend the phrase itself, in the order in
    // which they are written.
    auto ajouter = [&t](const QString& s) { t += QStringLiteral(" ") + s; };
    // An origin number whose id is below 1 means the source document can no longer be opened, and
    // the sentence says it was purged.
    if (!Rogner(p.NumeroOrigine).isEmpty())
        ajouter(Format(p.IdPieceOrigine < 1 ? (feminin ? Traduire("Issue de %s, purgée.") : Traduire("Issu de %s, purgée."))
                                            : (feminin ? Traduire("Issue de %s.") : Traduire("Issu de %s.")),
                       {Rogner(p.NumeroOrigine)}));
    if (!p.PeriodeDu.EstVide())
        ajouter(Format(Traduire("Période du %s au %s."), {Jour(p.PeriodeDu), Jour(p.PeriodeAu)}));
    // Invoicing kinds and internal transfers are left out, as is a replaced quote, whose sentence
    // already says it can no longer be transferred.
    if (p.Existant && !facture && !p.EstCession() && !Rogner(p.Suivi).isEmpty() && !p.EstRemplacee()) {
        QString s = Format(Traduire("Suivi : %s."), {TxPiecesVente::LibelleSuivi(p.Suivi)});
        if (TxPiecesVente::SuiviBloqueTransfert(p.Suivi))
            s += QStringLiteral(" ") + Traduire("(bloque le transfert)");
        ajouter(s);
    }
    // Times are dropped on both sides, so the last day still counts as valid: a date of the 10th
    // is reported from the 11th. Transformed documents are spared, as only drafts and VALIDE ones
    // qualify.
    if (!p.DateValidite.EstVide() && c.Aujourdhui.SansHeure() > p.DateValidite.SansHeure() && (p.EstBrouillon() || valide))
        ajouter(Traduire("Sa date de validité est dépassée."));
    return t;
}

} // namespace zov
