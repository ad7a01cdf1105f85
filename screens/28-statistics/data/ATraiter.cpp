/*
 * Assembles the home to-do list as one UNION ALL text, which is returned and not run here. The
 * first branch names the ten columns, and the following ones must supply ten values in the same
 * order. Labels are translated while the text is built and enter it as SQL literals. The overdue
 * join and condition come from Accueil.h, so the list and the home indicators agree on what is
 * late.
 */
#include "screens/28-statistics/data/ATraiter.h"

#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/documents/ReparationPiece.h"
#include "screens/28-statistics/data/Accueil.h"

namespace zov {

namespace {

// The quoting matters as much as the translation: the apostrophe of "à rendre aujourd'hui" would
// end a bare SQL string.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

// A first issue shows its bare number, later ones a two-digit suffix: number D12 with INDICE 3
// gives "D12.03", with INDICE 1 or NULL "D12".
const QString KNumero = QStringLiteral(
    "CASE WHEN COALESCE(INDICE, 1) > 1 THEN TRIM(NUMERO) || '.' || LPAD(CAST(INDICE AS VARCHAR(2)), 2, '0') ELSE TRIM(NUMERO) END "
    "AS PIECE");

// Branches 3 and 4: an order to deliver or to receive.
QString Livraison(int rang, const char* genre, const char* table, const char* type, const char* sans, const char* retard,
                  const char* dans)
{
    // With the customer texts, a delivery date three days ago gives "livraison en retard de 3 j",
    // today "à livrer dans 0 j", and no date the text in sans. Each arg() applies to its own
    // fragment, so a % in a translated label is left alone.
    return QStringLiteral("SELECT ID_PIECE, ID_PIECE, TYPE_PIECE, ") + QStringLiteral("  %1, ").arg(rang) + L(genre) +
           QStringLiteral(", ") + KNumero + QStringLiteral(", FACT_NOM, ") +
           QStringLiteral("  COALESCE(DATE_LIVRAISON, DATE_PIECE), TOTAL_HT_NET, ") +
           QStringLiteral("  CASE WHEN DATE_LIVRAISON IS NULL THEN ") + L(sans) + QStringLiteral(" ") +
           QStringLiteral("    WHEN DATE_LIVRAISON < CURRENT_DATE THEN ") + L(retard) + QStringLiteral(" || ") +
           QStringLiteral("      CAST(CURRENT_DATE - DATE_LIVRAISON AS VARCHAR(6)) || ") + L(" j") + QStringLiteral(" ") +
           QStringLiteral("    ELSE ") + L(dans) + QStringLiteral(" || CAST(DATE_LIVRAISON - CURRENT_DATE AS VARCHAR(6)) || ") +
           L(" j") + QStringLiteral(" END ") + QStringLiteral("  FROM %1 ").arg(QLatin1String(table)) +
           QStringLiteral(" WHERE TYPE_PIECE = '%1' AND ETAT = 'VALIDE'").arg(QLatin1String(type));
}

} // namespace

QString xSqlATraiter()
{
    // MONTANT is the overdue unpaid part of the invoice, not its total, and the delay counts from
    // its earliest overdue instalment.
    QString s = QStringLiteral("SELECT ID_PIECE AS CLE, ID_PIECE, TYPE_PIECE,   1 AS RANG, ") + L("Factures échues") +
                QStringLiteral(" AS GENRE, ") + KNumero + QStringLiteral(", FACT_NOM, ") +
                QStringLiteral("  EC.DATE_LIMITE_ECHUE AS DATE_LIMITE, EC.MONTANT_ECHU AS MONTANT, ") + QStringLiteral("  ") +
                L("échue depuis ") + QStringLiteral(" || CAST(CURRENT_DATE - EC.DATE_LIMITE_ECHUE AS VARCHAR(6)) || ") + L(" j") +
                QStringLiteral(" AS DETAIL ") + QStringLiteral("  FROM PIECES_VENTE ") + SqlJointureEchues + QStringLiteral(" WHERE ") +
                SqlCondEchues;
    // No blank is needed before UNION: SqlCondEchues ends with one. The window runs from
    // MoisRelanceDevis months back to 7 days ahead, so a quote appears while it can still be
    // accepted, first as "valable encore 7 j".
    s += QStringLiteral("UNION ALL ") + QStringLiteral("SELECT ID_PIECE, ID_PIECE, TYPE_PIECE, ") + QStringLiteral("  2, ") +
         L("Devis à relancer") + QStringLiteral(", ") + KNumero + QStringLiteral(", FACT_NOM, ") +
         QStringLiteral("  DATE_VALIDITE, TOTAL_HT_NET, ") + QStringLiteral("  CASE WHEN DATE_VALIDITE < CURRENT_DATE THEN ") +
         L("validité dépassée depuis ") + QStringLiteral(" || ") +
         QStringLiteral("    CAST(CURRENT_DATE - DATE_VALIDITE AS VARCHAR(6)) || ") + L(" j") + QStringLiteral(" ") +
         QStringLiteral("  ELSE ") + L("valable encore ") + QStringLiteral(" || CAST(DATE_VALIDITE - CURRENT_DATE AS VARCHAR(6)) || ") +
         L(" j") + QStringLiteral(" END ") + QStringLiteral("  FROM PIECES_VENTE ") +
         QStringLiteral(" WHERE TYPE_PIECE = 'DEVCLI' AND ETAT = 'VALIDE' ") +
         QStringLiteral("   AND COALESCE(SUIVI, 'ATTENTE') = 'ATTENTE' ") +
         QStringLiteral("   AND DATE_VALIDITE IS NOT NULL AND DATE_VALIDITE <= CURRENT_DATE + 7 ") +
         // What a person can still follow up: a validity past for longer is
         // left to the quotes' list (xCompterDevisLaisses counts them).
         QStringLiteral("   AND DATE_VALIDITE >= DATEADD(-%1 MONTH TO CURRENT_DATE) ").arg(MoisRelanceDevis);
    s += QStringLiteral("UNION ALL ") + Livraison(3, "Commandes à livrer", "PIECES_VENTE", "CDECLI", "sans date de livraison",
                                                   "livraison en retard de ", "à livrer dans ");
    // Without the table PIECES_ACHAT, this branch would make the whole statement fail, not just
    // its own rows.
    if (xAchatsPresents())
        s += QStringLiteral(" UNION ALL ") + Livraison(4, "Commandes fournisseurs à recevoir", "PIECES_ACHAT", "CDEFOU",
                                                        "sans date de réception", "réception en retard de ", "à recevoir dans ");
    // ID_PIECE needs its prefix because both joined tables have one. The LEFT JOIN keeps an order
    // without a workshop row, shown with the NON_DEBUTE label. In SQL, joining a text to NULL
    // gives NULL, so the COALESCE around the time keeps the detail when no time is set; with 14:30
    // it ends in "à rendre aujourd'hui 14:30".
    s += QStringLiteral(" UNION ALL ") + QStringLiteral("SELECT P.ID_PIECE, P.ID_PIECE, TYPE_PIECE, ") + QStringLiteral("  5, ") +
         L("Ordres de réparation en cours") + QStringLiteral(", ") + KNumero + QStringLiteral(", FACT_NOM, ") +
         QStringLiteral("  COALESCE(DATE_LIVRAISON, DATE_PIECE), TOTAL_HT_NET, ") +
         // The labels' CASE is as wide as the longest one: trimmed, « En cours »
         // is followed by its comma, not by blanks.
         QStringLiteral("  TRIM(COALESCE(") +
         TxPiecesVente::SqlLibelleEtatAtelier(QStringLiteral("ORX.ETAT_ATELIER")) + QStringLiteral(", ") +
         LitteralSql(TxPiecesVente::LibelleEtatAtelier(QStringLiteral("NON_DEBUTE"))) + QStringLiteral(")) || ") +
         QStringLiteral("  CASE WHEN DATE_LIVRAISON IS NULL THEN '' ") + QStringLiteral("    WHEN DATE_LIVRAISON < CURRENT_DATE THEN ") +
         L(", restitution en retard de ") + QStringLiteral(" || ") +
         QStringLiteral("      CAST(CURRENT_DATE - DATE_LIVRAISON AS VARCHAR(6)) || ") + L(" j") + QStringLiteral(" ") +
         QStringLiteral("    WHEN DATE_LIVRAISON = CURRENT_DATE THEN ") + L(", à rendre aujourd'hui") + QStringLiteral(" || ") +
         QStringLiteral("      COALESCE(' ' || SUBSTRING(CAST(ORX.HEURE_RESTITUTION AS VARCHAR(13)) FROM 1 FOR 5), '') ") +
         QStringLiteral("    ELSE ") + L(", à rendre dans ") + QStringLiteral(" || CAST(DATE_LIVRAISON - CURRENT_DATE AS VARCHAR(6)) || ") +
         L(" j") + QStringLiteral(" END ") +
         QStringLiteral("  FROM PIECES_VENTE P LEFT JOIN PIECES_VENTE_OR ORX ON ORX.ID_PIECE = P.ID_PIECE ") +
         QStringLiteral(" WHERE TYPE_PIECE = 'ORCLI' AND ETAT = 'VALIDE'");
    return s;
}

} // namespace zov
