/*
 * Lists unsettled sales and purchase instalments as one forecast, computed entirely in SQL. Moitie
 * writes the same SELECT for either side and Sql joins the two with UNION ALL, so both halves
 * share their columns, aliases and sign convention. The column definitions, the sort and the
 * weekly grouping refer to those aliases by name. Opening a row goes the other way: the key built
 * in the query is cut back into its side letter and instalment id to find the document.
 */
#include "screens/24-banking/Tresorerie.h"

#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/lists/Source.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "ui/editor/OuvrirPiece.h"

namespace zov {

namespace {

// Labels are pasted into the query text, so they go through LitteralSql: an apostrophe, as in
// "Remboursement d'un fournisseur", would otherwise end the SQL string.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

// The flux argument is an SQL expression, positive for money in and negative for money out. Table
// names and expressions are pasted in unquoted, so they must be constants of the code, never user
// text.
QString Moitie(const char* origine, const char* echeances, const char* pieces, const char* flux, const char* entree,
               const char* sortie)
{
    const QString o = QString::fromLatin1(origine);
    const QString f = QString::fromLatin1(flux);
    // Firebird numbers weekdays from Sunday = 0, so MOD(day + 6, 7) is the number of days back to
    // Monday: Wednesday gives 9 mod 7 = 2, Sunday 6. An overpaid instalment is still listed, with
    // its sign reversed: 100 due and 120 received gives a flow of -20, shown as 20 going out. A
    // dispute takes precedence over lateness in SITUATION.
    return QStringLiteral("SELECT '") + o + QStringLiteral("' || E.ID_ECHEANCE AS CLE, '") + o
           + QStringLiteral("' AS ORIGINE, E.ID_PIECE,"
                            "  DATEADD(-MOD(EXTRACT(WEEKDAY FROM E.DATE_ECHEANCE) + 6, 7) DAY TO E.DATE_ECHEANCE) AS SEMAINE,"
                            "  EXTRACT(YEAR FROM E.DATE_ECHEANCE) || '-' || LPAD(EXTRACT(MONTH FROM E.DATE_ECHEANCE), 2, '0') AS MOIS,"
                            "  E.DATE_ECHEANCE,"
                            "  CASE WHEN ")
           + f + QStringLiteral(" >= 0 THEN ") + L(entree) + QStringLiteral(" ELSE ") + L(sortie)
           + QStringLiteral(" END AS SENS,"
                            "  T.CODE AS TIERS,"
                            "  COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS"
                            "    AND A.FACTURATION_PRINCIPALE), T.CODE) AS NOM,"
                            "  TRIM(P.NUMERO) AS PIECE,"
                            "  IIF(")
           + f + QStringLiteral(" > 0, ") + f + QStringLiteral(", 0) AS ENTREES,  IIF(") + f + QStringLiteral(" < 0, -(") + f
           + QStringLiteral("), 0) AS SORTIES,  ") + f + QStringLiteral(" AS FLUX,  CASE WHEN E.LITIGE THEN ") + L("En litige")
           + QStringLiteral("    WHEN E.DATE_ECHEANCE < CURRENT_DATE THEN ") + L("En retard") + QStringLiteral("    ELSE ")
           + L("À venir") + QStringLiteral(" END AS SITUATION FROM ") + QString::fromLatin1(echeances) + QStringLiteral(" E JOIN ")
           + QString::fromLatin1(pieces)
           + QStringLiteral(" P ON P.ID_PIECE = E.ID_PIECE  JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS WHERE E.MONTANT <> E.REGLE");
}

} // namespace

TxVueTresorerie::TxVueTresorerie(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Trésorerie prévisionnelle"));
    Construire();
}

QString TxVueTresorerie::Sql()
{
    // The purchase half subtracts the other way round: 100 due to a supplier with 30 paid gives
    // -70, money out. The letters C and F keep keys distinct when both tables hold the same id.
    return QStringLiteral("SELECT * FROM (")
           + Moitie("C", "PIECES_VENTE_ECHEANCES", "PIECES_VENTE", "(E.MONTANT - E.REGLE)", "Encaissement", "Remboursement à un client")
           + QStringLiteral(" UNION ALL ")
           + Moitie("F", "PIECES_ACHAT_ECHEANCES", "PIECES_ACHAT", "(E.REGLE - E.MONTANT)", "Remboursement d'un fournisseur",
                    "Paiement à un fournisseur")
           + QStringLiteral(") X");
}

void TxVueTresorerie::DefinirColonnes()
{
    Source()->ViderColonnes();
    // Field names here must match the aliases written in Moitie.
    AjouterColonne(QStringLiteral("SEMAINE"), Traduire("Semaine du"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("MOIS"), Traduire("Mois"), tcTexte, 80);
    AjouterColonne(QStringLiteral("DATE_ECHEANCE"), Traduire("Échéance"), tcDate, 100);
    AjouterColonne(QStringLiteral("SENS"), Traduire("Sens"), tcTexte, 200);
    AjouterColonne(QStringLiteral("TIERS"), Traduire("Tiers"), tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("PIECE"), Traduire("Document"), tcTexte, 130);
    AjouterColonne(QStringLiteral("ENTREES"), Traduire("Entrées"), tcMontant, 120);
    AjouterColonne(QStringLiteral("SORTIES"), Traduire("Sorties"), tcMontant, 120);
    AjouterColonne(QStringLiteral("FLUX"), Traduire("Flux"), tcMontant, 120);
    AjouterColonne(QStringLiteral("SITUATION"), Traduire("Situation"), tcTexte, 100);
    AjouterColonne(QStringLiteral("ORIGINE"), Traduire("Origine"), tcTexte, 60, false);
}

void TxVueTresorerie::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // CLE settles the order of instalments due on the same day; being text, it puts C10 before C9.
    Source()->DefinirTri({{QStringLiteral("DATE_ECHEANCE"), stCroissant}, {QStringLiteral("CLE"), stCroissant}});
    Source()->DefinirRegroupement({QStringLiteral("SEMAINE")});
}

QString TxVueTresorerie::NomSingulier() { return Traduire("échéance"); }
QString TxVueTresorerie::NomPluriel() { return Traduire("échéances"); }

void TxVueTresorerie::OuvrirSansFiche(int ligne)
{
    if (ligne < 0 || ligne >= Source()->NbLignes())
        return;
    const QString cle = Source()->Cle(ligne);
    bool ok = false;
    // The key is one letter followed by the instalment id, "F123" giving 123, so an origin longer
    // than one character would break this.
    const qint64 id = cle.mid(1).toLongLong(&ok);
    if (!ok || id <= 0)
        return;
    // An instalment gone since the list was read comes back empty: nothing opens.
    if (cle.startsWith(u'F')) {
        const qint64 piece = TxEcheancierFournisseurs::Lire(id).IdPiece;
        if (piece > 0)
            OuvrirPieceAchat(piece);
    } else {
        const qint64 piece = TxEcheancier::Lire(id).IdPiece;
        if (piece > 0)
            OuvrirPieceVente(piece);
    }
}

} // namespace zov
