/*
 * Computes the schedule grid and the effect of typed amounts on it, with no widget and no stored
 * state. Stored instalments are turned into a plan of positive amounts, MontantDansPlan edits one
 * row of it, and AppliquerPlanSaisi checks the whole plan and gives the last row what is left of
 * the net. EcheancesDuPlan goes the other way, back to signed instalments.
 */
#include "ui/editor/ReglesEcheances.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Dates.h"

namespace zov {

int SigneMontants(const TxPieceVente& piece) { return piece.EstAvoir() || piece.EstAvoirAcompte() ? -1 : 1; }

bool AvecEcheancier(const TxPieceVente& piece) { return !AvecSuivi(piece); }

QVector<TxColonneTableau> ColonnesEcheances(int largeur, int nbEcheances, int lignesVisibles, bool colonneRegle)
{
    // The fixed number and date columns take 26 + 84 of these 112 units. At width 401 without a
    // scroll bar 289 remain: with the paid column shown, the amount gets 144 and the paid column
    // the other 145, so no unit is lost to the halving.
    int espace = largeur - 112;
    if (nbEcheances > lignesVisibles)
        espace -= 14;
    auto col = [](const char* cle, const QString& titre, int l, TxTypeCellule type, bool droite) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, l, type);
        c.Decimales = 2;
        c.LongueurMax = 14;
        c.Droite = droite;
        return c;
    };
    QVector<TxColonneTableau> r{col("NUM", Traduire("N°"), 26, ceFige, true),
                                col("DATE", Traduire("Échéance"), 84, ceTexte, false)};
    const int montant = colonneRegle ? espace / 2 : espace;
    r << col("MONTANT", Traduire("Montant"), montant, ceTexte, true);
    if (colonneRegle)
        r << col("REGLE", Traduire("Réglé"), espace - montant, ceFige, true);
    return r;
}

QString TexteCelluleEcheance(const QVector<TxEcheancePiece>& echeances, int ligne, int colonne, int signe)
{
    if (ligne < 0 || ligne >= echeances.size())
        return {};
    const TxEcheancePiece& e = echeances[ligne];
    switch (colonne) {
    case 0:
        return QString::number(e.Numero);
    case 1:
        return e.DateEcheance.EstVide() ? QString() : FormaterDateCourte(e.DateEcheance.VersDate());
    case 2:
        // The sign is 1 or -1: a credit note's stored -50 times -1 shows as 50.
        return FormaterMontant(e.Montant * signe);
    case 3:
        return e.Regle.EstNul() ? QString() : FormaterMontant(e.Regle * signe);
    default:
        return {};
    }
}

QVector<TxEcheanceSaisie> PlanDesEcheances(const QVector<TxEcheancePiece>& echeances, int signe)
{
    QVector<TxEcheanceSaisie> r;
    for (const TxEcheancePiece& e : echeances)
        r << TxEcheanceSaisie::De(e.DateEcheance, e.Montant * signe);
    return r;
}

namespace {

QString MessageDepasse(Monnaie net)
{
    return Format(Traduire("Les échéances dépasseraient le net à payer (%s) : réduisez-en une d'abord."),
                  {FormaterMontant(net)});
}

} // namespace

// With a net of 100 and a single row of 100, typing 40 leaves that row at 40 and appends a row of
// 0 one month later; AppliquerPlanSaisi then gives that last row 100 - 40 = 60.
bool MontantDansPlan(QVector<TxEcheanceSaisie>& plan, int ligne, Monnaie a, Monnaie net, QString& message)
{
    if (ligne < 0 || ligne >= plan.size())
        return false;
    // Just the rows before count against the net; what follows is dropped or adjusted afterwards.
    Monnaie avant;
    for (int i = 0; i < ligne; ++i)
        avant += plan[i].Montant;
    if (a.EstNul()) {
        if (plan.size() == 1) {
            message = Traduire("Un document garde au moins une échéance.");
            return false;
        }
        plan.removeAt(ligne);
        return true;
    }
    if (a + avant > net) {
        message = MessageDepasse(net);
        return false;
    }
    plan[ligne].Montant = a;
    if (a + avant == net) {
        plan.resize(ligne + 1);
    } else if (ligne == plan.size() - 1) {
        // addMonths clamps to the month's end, so 31 January gives the last day of February. A row
        // without a valid date is followed by one without a date.
        const QDate d = plan[ligne].DateEcheance.VersDate();
        plan << TxEcheanceSaisie::De(d.isValid() ? DateHeure::Depuis(d.addMonths(1)) : DateHeure(), Monnaie());
    }
    return true;
}

bool AppliquerPlanSaisi(const QVector<TxEcheanceSaisie>& plan, Monnaie net, bool modeAUneEcheance,
                        TxPlanApplique& resultat, QString& message)
{
    // Cleared first, so a refusal leaves no remains of an earlier plan.
    resultat = {};
    if (plan.isEmpty())
        return false;
    if (plan.size() == 1) {
        if (!modeAUneEcheance) {
            message = Traduire("Ce mode de règlement pose plusieurs échéances : pour une seule, choisissez un mode à "
                               "une échéance.");
            return false;
        }
        resultat.Unique = true;
        resultat.DateEcheance = plan.first().DateEcheance;
        return true;
    }
    // The last row's own amount is left out, as it is replaced by the rest.
    Monnaie reste = net;
    for (int i = 0; i + 1 < plan.size(); ++i)
        reste -= plan[i].Montant;
    // The rest must be above zero: rows of 60 and 40 before the last on a net of 100 leave nothing
    // for it and are refused.
    if (reste <= Monnaie()) {
        message = MessageDepasse(net);
        return false;
    }
    resultat.Saisies = plan;
    resultat.Saisies.last().Montant = reste;
    resultat.DateEcheance = plan.first().DateEcheance;
    return true;
}

QVector<TxEcheancePiece> EcheancesDuPlan(const QVector<TxEcheanceSaisie>& plan, int signe)
{
    QVector<TxEcheancePiece> r;
    for (const TxEcheanceSaisie& s : plan) {
        TxEcheancePiece e;
        // Numbered from 1 in plan order, whatever the numbers were before.
        e.Numero = int32_t(r.size()) + 1;
        e.DateEcheance = s.DateEcheance;
        e.Montant = s.Montant * signe;
        r << e;
    }
    return r;
}

QString MessagePlanPerime()
{
    return Traduire("Ces échéances dépassent le net à payer : corrigez-les, ou revenez au mode de règlement.");
}

} // namespace zov
