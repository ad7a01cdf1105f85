// The customer's outstanding and the credit-limit control asked before a
// sales document that raises it is saved.
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Ingredients.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"

namespace zov {

namespace {

// The part of the lines of the customer's documents of these kinds not yet
// transferred, including VAT, rounded to the cent.
Monnaie NonTransforme(int32_t idTiers, qint64 idPiece, const QVariantList& types)
{
    QStringList marques;
    // One placeholder per kind, so the IN list always fits the values bound below: the two order
    // kinds give "?, ?".
    for (int i = 0; i < types.size(); ++i)
        marques << QStringLiteral("?");
    double total = 0;
    // Each line counts for the share of its quantity not yet transferred: a line of 120.00
    // including VAT for 10 units, 4 of them transferred, adds 120 * 6 / 10 = 72.00. The test on
    // QUANTITE > 0 also keeps the division defined.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT SUM(CAST(L.MONTANT_TTC AS DOUBLE PRECISION) * (L.QUANTITE - COALESCE(L.QUANTITE_TRANSFORMEE, 0)) "
                       "/ L.QUANTITE) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE + 0 = L.ID_PIECE "
                       "WHERE P.ID_TIERS = ? AND P.ID_PIECE <> ? AND P.TYPE_PIECE IN (%1) AND P.ETAT IN (?, ?) "
                       "AND COALESCE(P.SUIVI, '') <> ? AND L.QUANTITE > 0 AND COALESCE(L.SOLDE, FALSE) = FALSE "
                       "AND COALESCE(L.QUANTITE_TRANSFORMEE, 0) < L.QUANTITE")
            .arg(marques.join(QStringLiteral(", "))));
    // Bound by position: customer, excluded document, kinds, the two accepted states, then the
    // SUIVI value to leave out. Keep this order in step with the question marks.
    q->LierPositions(QVariantList{idTiers, QVariant::fromValue<qlonglong>(idPiece)} + types
                     + QVariantList{QStringLiteral("VALIDE"), QStringLiteral("TRANSFORME"), QStringLiteral("ANNULE")});
    if (q->Ouvrir())
        total = q->Champ(0).Double(0);
    // Rounding comes once, on the total, so fractions of a cent on the lines do not pile up.
    return ArrondiCentime(total);
}

} // namespace

// The excluded document is left out of all three sums, so that ControlerEncours can add its new
// amount without counting its stored version too. The payments' credit comes off last, so the
// result can be negative.
Monnaie TxEcheancier::Encours(int32_t idTiers, qint64 idPieceExclue)
{
    const Monnaie du = Connexion().ScalaireDevise(
        QStringLiteral("SELECT COALESCE(SUM(MONTANT - REGLE), 0) FROM PIECES_VENTE_ECHEANCES WHERE ID_TIERS = ? AND ID_PIECE <> ?"),
        {idTiers, QVariant::fromValue<qlonglong>(idPieceExclue)}, Monnaie());
    const Monnaie livre = NonTransforme(idTiers, idPieceExclue, {QStringLiteral("BLCLI")});
    const Monnaie commande = NonTransforme(idTiers, idPieceExclue, {QStringLiteral("CDECLI"), QStringLiteral("ORCLI")});
    return du + livre + commande - TxReglements::Credit(idTiers);
}

TxControleEncours TxEcheancier::ControlerEncours(int32_t idTiers, qint64 idPiece, Monnaie montant)
{
    TxControleEncours c;
    c.Action = QStringLiteral("RIEN");
    c.Autorise = Connexion().ScalaireDevise(QStringLiteral("SELECT ENCOURS_AUTORISE FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {idTiers},
                                            Monnaie());
    // A limit of zero or below, or no customer row, means no control: the action stays RIEN and
    // the outstanding is not computed.
    if (!(c.Autorise > Monnaie())) {
        c.Autorise = Monnaie();
        return c;
    }
    c.Encours = Encours(idTiers, idPiece);
    c.Apres = montant + c.Encours;
    if (!c.Depasse())
        return c;
    QString action = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT ENCOURS_DEPASSE FROM TIERS_CLIENT WHERE ID_TIERS = ?"),
                                                       {idTiers}, {}))
                         .toUpper();
    // The customer's own choice wins; the general preference serves only when that choice is
    // blank.
    if (action.isEmpty())
        action = Rogner(TxPreferences::Lire(QStringLiteral("FINANCIER.ENCOURS_DEPASSE"), QStringLiteral("AVERTIR"))).toUpper();
    // Any value other than RIEN or REFUSER becomes AVERTIR, so a mistyped setting still warns.
    c.Action = action == u"RIEN" || action == u"REFUSER" ? action : QStringLiteral("AVERTIR");
    c.Message = Format(Traduire(QStringLiteral("L'encours de ce client passerait à %s, pour %s autorisés (il est de %s).")),
                       {MontantEnTexte(c.Apres), MontantEnTexte(c.Autorise), MontantEnTexte(c.Encours)});
    return c;
}

} // namespace zov
