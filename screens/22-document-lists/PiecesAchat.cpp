/*
 * Builds the queries and the columns of the purchase document lists. One base, TxVuePiecesAchat,
 * does the work for all kinds; a kind differs by what its constructor hands to Initialiser, above
 * all the document types, which filter both queries and steer the columns. SqlListe gives the full
 * rows with labels and joins, SqlCles a lighter set over the same documents, and ColonnesLegeres
 * names what that lighter set holds. The supplier invoices add one action of their own, making an
 * invoice from a received document.
 */
#include "screens/22-document-lists/PiecesAchat.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Zones.h"
#include "data/documents/Ventes.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"

namespace zov {

namespace {

// Translates a label and quotes it for use inside a query; the source text is UTF-8, hence
// fromUtf8 for the accents.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }
bool Egal(const QString& a, const char* b) { return a == QLatin1String(b); }

// These names are the aliases SqlCles selects, in the same order, before the columns of the zones.
// A column added to one must be added to the other. The list is built once, on first use.
const QStringList& LegeresAchat()
{
    static const QStringList n = {
        QStringLiteral("ID_PIECE"),     QStringLiteral("NUMERO"),        QStringLiteral("TYPE_PIECE"),
        QStringLiteral("DATE_PIECE"),   QStringLiteral("ETAT"),          QStringLiteral("SUIVI"),
        QStringLiteral("SUIVI_LE"),     QStringLiteral("FOURNISSEUR"),   QStringLiteral("NOM"),
        QStringLiteral("CODE_POSTAL"),  QStringLiteral("VILLE"),         QStringLiteral("OBJET"),
        QStringLiteral("REFERENCE_FOURNISSEUR"), QStringLiteral("DATE_DOCUMENT_FOURNISSEUR"),
        QStringLiteral("DATE_LIVRAISON"), QStringLiteral("DATE_ECHEANCE"), QStringLiteral("TOTAL_HT_NET"),
        QStringLiteral("TOTAL_TVA"),    QStringLiteral("TOTAL_TTC"),     QStringLiteral("ACOMPTES_FACTURES"),
        QStringLiteral("NET_A_PAYER"),  QStringLiteral("MODIFIE_LE")};
    return n;
}

} // namespace

// The inner join on TIERS is repeated in SqlCles, so both queries keep the same documents. The
// user, the follow-up state and the origin are left joins: a document without them stays in the
// list with an empty text. A follow-up code with no label shows as the code itself, and an origin
// no longer found falls back on ORIGINE_PURGEE.
QString TxVuePiecesAchat::SqlListe()
{
    // Invoice lists work out their state with an expression of their own, which also takes the
    // side, ACHAT; the other lists use the common one.
    const QString etat = ListeFactures() ? SqlEtatFacture(QStringLiteral("PIECES_ACHAT_LIGNES"), QStringLiteral("ACHAT"))
                                         : SqlEtat(QStringLiteral("PIECES_ACHAT_LIGNES"));
    // The arg call binds to the last literal alone, so a percent sign in the expressions added
    // before it is left as it is. The three labels go in through one call, so a marker inside a
    // translated label is not replaced in turn. NB_LIGNES counts article lines only.
    const QString sql =
        QStringLiteral("SELECT P.ID_PIECE, ") + SqlNumero(QStringLiteral("P"), FTypes) + QStringLiteral(" AS NUMERO, P.TYPE_PIECE, ")
        + SqlLibelleType({QStringLiteral("DEMPRX"), QStringLiteral("CDEFOU"), QStringLiteral("BRFOU"), QStringLiteral("RMFOU"),
                          QStringLiteral("FACFOU"), QStringLiteral("AVOFOU"), QStringLiteral("ACOFOU"), QStringLiteral("AVAFOU")})
        + QStringLiteral(" AS TYPE_LIB, P.DATE_PIECE, P.ETAT, ") + etat
        + QStringLiteral(" AS ETAT_LIB, P.SUIVI, COALESCE(E.LIBELLE, P.SUIVI, '') AS SUIVI_LIB, P.SUIVI_LE, "
                         "T.CODE AS FOURNISSEUR, P.FACT_NOM AS NOM, P.FACT_CODE_POSTAL AS CODE_POSTAL, P.FACT_VILLE AS "
                         "VILLE, P.OBJET, P.REFERENCE_FOURNISSEUR, P.DATE_DOCUMENT_FOURNISSEUR, P.DATE_LIVRAISON, "
                         "P.DATE_ECHEANCE, P.TOTAL_HT_NET, P.TOTAL_TVA, P.TOTAL_TTC, P.ACOMPTES_FACTURES, P.NET_A_PAYER, "
                         "COALESCE(O.NUMERO, P.ORIGINE_PURGEE, '') AS ORIGINE, ")
        + SqlNature()
        + QStringLiteral(" AS NATURE, CASE P.MODE_LIVRAISON WHEN 'CLIENT' THEN %1 WHEN 'FOURNISSEUR' THEN %2 ELSE %3 END AS "
                         "LIVRAISON_LIB, (SELECT COUNT(*) FROM PIECES_ACHAT_LIGNES LN WHERE LN.ID_PIECE = P.ID_PIECE AND "
                         "LN.TYPE_LIGNE = 'ARTICLE') AS NB_LIGNES, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, P.MODIFIE_LE "
                         "FROM PIECES_ACHAT P JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS LEFT JOIN UTILISATEURS U ON "
                         "U.ID_UTILISATEUR = P.ID_UTILISATEUR LEFT JOIN ETATS_SUIVI E ON E.CODE = P.SUIVI LEFT JOIN "
                         "PIECES_ACHAT O ON O.ID_PIECE = P.ID_PIECE_ORIGINE WHERE P.TYPE_PIECE IN (")
              .arg(L("Chez le client"), L("Enlèvement"), L("À la société"))
        + TypesEnSql(FTypes) + u')';
    return TxZones::SqlAvecZones(QStringLiteral("PIECE_ACHAT"), sql, FTypes, false);
}

// Leaves out what costs joins or subqueries: the state and follow-up labels, the origin, the user,
// the line count. The types and the zones are those of SqlListe.
QString TxVuePiecesAchat::SqlCles()
{
    return QStringLiteral("SELECT P.ID_PIECE, ") + SqlNumero(QStringLiteral("P"), FTypes)
           + QStringLiteral(" AS NUMERO, P.TYPE_PIECE, P.DATE_PIECE, P.ETAT, P.SUIVI, P.SUIVI_LE, T.CODE AS FOURNISSEUR, "
                            "P.FACT_NOM AS NOM, P.FACT_CODE_POSTAL AS CODE_POSTAL, P.FACT_VILLE AS VILLE, P.OBJET, "
                            "P.REFERENCE_FOURNISSEUR, P.DATE_DOCUMENT_FOURNISSEUR, P.DATE_LIVRAISON, P.DATE_ECHEANCE, "
                            "P.TOTAL_HT_NET, P.TOTAL_TVA, P.TOTAL_TTC, P.ACOMPTES_FACTURES, P.NET_A_PAYER, P.MODIFIE_LE")
           + TxZones::ColonnesSql(QStringLiteral("PIECE_ACHAT"), QStringLiteral("P"), FTypes)
           + QStringLiteral(" FROM PIECES_ACHAT P JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS WHERE P.TYPE_PIECE IN (")
           + TypesEnSql(FTypes) + u')';
}

QStringList TxVuePiecesAchat::ColonnesLegeres()
{
    // The zones are asked with the same key and types as in SqlCles, so that the names match the
    // columns selected there.
    return LegeresAchat() + TxZones::Colonnes(QStringLiteral("PIECE_ACHAT"), FTypes);
}

void TxVuePiecesAchat::DefinirColonnes()
{
    // Emptied first, so that a second call does not double the columns.
    Source()->ViderColonnes();
    const QString vente = TypeVente();
    // The columns are decided on the sales type that TypeVente returns, hence customer codes in a
    // purchase list.
    const bool facture = Egal(vente, "FACCLI"), commande = Egal(vente, "CDECLI");
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true);
    // The flag is true only when the list mixes types, as the supplier invoices do with four; with
    // a single type each row would say the same.
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 150, FTypes.size() > 1);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 130);
    // Invoice lists have no follow-up column, although the query still selects the field.
    if (!ListeFactures())
        AjouterColonne(QStringLiteral("SUIVI_LIB"), Traduire("Suivi"), tcTexte, 110);
    AjouterColonnesTiers(QStringLiteral("FOURNISSEUR"), Traduire("Fournisseur"));
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 240);
    AjouterColonne(QStringLiteral("REFERENCE_FOURNISSEUR"), Traduire("Réf. fournisseur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("DATE_DOCUMENT_FOURNISSEUR"), Traduire("Date du document"), tcDate, 130, facture);
    AjouterColonne(QStringLiteral("ORIGINE"), Traduire("Origine"), tcTexte, 120);
    AjouterColonnesTotaux(facture);
    // One field, two meanings: the day the goods came in on a receipt, the day they are expected
    // elsewhere. Only the first type is looked at, and value(0) gives an empty text when there is
    // none.
    if (Egal(FTypes.value(0), "BRFOU"))
        AjouterColonne(QStringLiteral("DATE_LIVRAISON"), Traduire("Reçu le"), tcDate, 110);
    else
        AjouterColonne(QStringLiteral("DATE_LIVRAISON"), Traduire("Réception prévue"), tcDate, 120, commande);
    AjouterColonne(QStringLiteral("DATE_ECHEANCE"), Traduire("Échéance"), tcDate, 110, facture);
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Nature"), tcTexte, 100, facture);
    AjouterColonne(QStringLiteral("LIVRAISON_LIB"), Traduire("Livraison"), tcTexte, 120, commande || Egal(vente, "DEVCLI"));
    AjouterColonnesDeFin(true);
    AjouterZonesDesTypes(QStringLiteral("PIECE_ACHAT"));
}

// ----- Kinds -------------------------------------------------------------------------------

TxVueDemandesPrix::TxVueDemandesPrix(QWidget* parent) : TxVuePiecesAchat(parent)
{
    Initialiser(Traduire("Demandes de prix"), {QStringLiteral("DEMPRX")}, QStringLiteral("ACHATS.DEMANDES_PRIX.FICHE"),
                Traduire("demande de prix"), Traduire("demandes de prix"));
}
TxVueCommandesFournisseur::TxVueCommandesFournisseur(QWidget* parent) : TxVuePiecesAchat(parent)
{
    Initialiser(Traduire("Commandes fournisseurs"), {QStringLiteral("CDEFOU")}, QStringLiteral("ACHATS.COMMANDES.FICHE"),
                Traduire("commande fournisseur"), Traduire("commandes fournisseurs"));
}
TxVueBonsReception::TxVueBonsReception(QWidget* parent) : TxVuePiecesAchat(parent)
{
    Initialiser(Traduire("Bons de réception"), {QStringLiteral("BRFOU")}, QStringLiteral("ACHATS.BR.FICHE"),
                Traduire("bon de réception"), Traduire("bons de réception"));
}
TxVueRenvois::TxVueRenvois(QWidget* parent) : TxVuePiecesAchat(parent)
{
    Initialiser(Traduire("Renvois de marchandises"), {QStringLiteral("RMFOU")}, QStringLiteral("ACHATS.RENVOIS.FICHE"),
                Traduire("renvoi de marchandises"), Traduire("renvois de marchandises"));
}
TxVueFacturesFournisseur::TxVueFacturesFournisseur(QWidget* parent) : TxVuePiecesAchat(parent)
{
    // Four types share this list and one form. The order counts: FACFOU comes first, and
    // DefinirColonnes reads the first type.
    Initialiser(Traduire("Factures fournisseurs"),
                {QStringLiteral("FACFOU"), QStringLiteral("ACOFOU"), QStringLiteral("AVOFOU"), QStringLiteral("AVAFOU")},
                QStringLiteral("ACHATS.FACTURES.FICHE"), Traduire("facture fournisseur"), Traduire("factures fournisseurs"));
}

void TxVueFacturesFournisseur::AjouterBoutonsApresNouveau()
{
    // The key given here is the one ExecuterAction compares; they must stay the same for the
    // button to reach FactureRecue.
    AjouterBouton(QStringLiteral("FACTURE_RECUE"), Traduire("Facture d'après un document reçu…"), GlypheDocument,
                  TxGenreBouton::gbSecondaire);
}

bool TxVueFacturesFournisseur::ExecuterAction(const QString& cle)
{
    // Any other key goes to the base class, which keeps the common actions working. The action
    // counts as handled even when the user gives up the choice.
    if (cle != QLatin1String("FACTURE_RECUE"))
        return TxVuePiecesAchat::ExecuterAction(cle);
    FactureRecue();
    return true;
}

void TxVueFacturesFournisseur::FactureRecue()
{
    // The choice of the received document is a hook set from outside. While it is empty the button
    // only reports an action not connected yet, since calling an empty function would fail.
    if (!SurChoisirFactureRecue) {
        ActionABrancher(Traduire("Facture d'après un document reçu"));
        return;
    }
    const qint64 id = SurChoisirFactureRecue(0);
    // Zero or less means no invoice came out of the choice, so the list is left as it is.
    if (id <= 0)
        return;
    // Refreshed before the document opens, so that the list behind it already holds the new
    // invoice.
    Rafraichir();
    OuvrirPieceAchat(id);
}

} // namespace zov
