/*
 * Builds the SQL, columns, default layout, toolbar and actions of the document lists, all steered
 * by the type codes held in FTypes. A constructor at the end calls Initialiser, which stores the
 * codes and then builds the view; the first code picks the variant and the whole list feeds the
 * SQL filter. SqlListe gives the full display rows, SqlCles a cheaper form with the columns named
 * by ColonnesLegeres, and the column definitions refer to the aliases of those queries, so the
 * four have to change together. Toolbar keys arrive in ExecuterAction, which works on the current
 * row or the selection and refreshes the list once an action reports success.
 */
#include "screens/22-document-lists/PiecesVente.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/RechercheEnregistrement.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/ReparationPiece.h"
#include "data/payments/EncaissementsFe.h"
#include "data/payments/Financier.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/editor/ReglesPied.h"
#include "ui/editor/SuppressionPiece.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QLocale>
#include <QPointer>

namespace zov {

namespace {

// A translated label as an SQL literal.
QString L(const char* texte) { return LitteralSql(Traduire(texte)); }

// The codes compared are plain ASCII. An empty string, as FTypes.value(0) gives for an empty list,
// matches no code, so callers need no separate test.
bool Egal(const QString& a, const char* b) { return a == QLatin1String(b); }

} // namespace

// FTypes stays empty until Initialiser runs from a derived constructor's body, so TypeVente,
// Feminin and ListeAchat test for an empty list before they call first().
TxVuePiecesVente::TxVuePiecesVente(QWidget* parent) : TxVueFichier(parent) {}

void TxVuePiecesVente::Initialiser(const QString& titre, const QStringList& types, const QString& cleFiche,
                                   const QString& nomElement, const QString& nomElements)
{
    SetTitre(titre);
    FTypes = types;
    FCleFiche = cleFiche;
    FNomElement = nomElement;
    FNomElements = nomElements;
    // Comes last because the columns, buttons and statements read FTypes. When Initialiser is
    // called from a derived constructor's body, virtual calls reach that class's overrides, but
    // not those of a class derived further.
    Construire();
}

// ----- Derived facts ----------------------------------------------------------------

QString TxVuePiecesVente::TypeVente() const
{
    // Maps a purchase code to its sales counterpart, so one comparison such as "FACCLI" covers
    // both sides. The first type alone decides.
    return FTypes.isEmpty() ? QString() : TxPiecesVente::TypeEquivalentVente(FTypes.first());
}

// The list's noun is its first kind's: « facture fournisseur », « demande de prix »…
bool TxVuePiecesVente::Feminin() { return !FTypes.isEmpty() && TxPiecesVente::EstFeminin(FTypes.first()); }

// Needed beside TypeVente, which erases the difference between sales and purchase:
// AjouterBoutonsActions uses it to keep the electronic invoice and payment buttons off the
// purchase lists.
bool TxVuePiecesVente::ListeAchat() const { return !FTypes.isEmpty() && TxPiecesVente::EstTypeAchat(FTypes.first()); }

// Covers invoices, credit notes and their deposit forms on both sides, as the test goes through
// TypeVente. It selects SqlEtatFacture rather than SqlEtat and leaves out the « Suivi » column.
bool TxVuePiecesVente::ListeFactures() const
{
    const QString v = TypeVente();
    return Egal(v, "FACCLI") || Egal(v, "AVOCLI") || Egal(v, "ACOCLI") || Egal(v, "AVACLI");
}

// Takes the first deposit invoice among the transfer targets of the first type. An empty result
// means that no deposit can be invoiced from this list, and AjouterBoutonsActions then omits the
// button.
QString TxVuePiecesVente::TypeAcompte() const
{
    if (FTypes.isEmpty())
        return {};
    for (const QString& c : TxPiecesVente::CiblesTransfert(FTypes.first()))
        if (Egal(c, "ACOCLI") || Egal(c, "ACOFOU"))
            return c;
    return {};
}

// ----- Statements -----------------------------------------------------------------------

QString TxVuePiecesVente::TypesEnSql(const QStringList& types)
{
    // Gives the inside of an IN list: FACCLI and ACOCLI become 'FACCLI', 'ACOCLI'. An empty list
    // gives an empty text, and IN () is not valid SQL, so FTypes must be filled before a statement
    // is built.
    QStringList r;
    for (const QString& t : types)
        r << LitteralSql(t);
    return r.join(QStringLiteral(", "));
}

// Adds the version to the number from the second version on: number D15 with INDICE 2 reads
// D15.02, with INDICE 1 just D15. A NULL INDICE fails the comparison and falls to the ELSE, and
// the COALESCE keeps a missing number from turning the whole concatenation into NULL.
QString TxVuePiecesVente::SqlNumero(const QString& alias)
{
    return QStringLiteral("COALESCE(%1.NUMERO, '') || CASE WHEN %1.INDICE > 1 THEN '.' || "
                          "LPAD(CAST(%1.INDICE AS VARCHAR(10)), 2, '0') ELSE '' END")
        .arg(alias);
}

// One quote type in the list is enough for the versioned expression to apply to all its rows; the
// comparison uses the sales equivalent, so purchase types that map to DEVCLI count too.
QString TxVuePiecesVente::SqlNumero(const QString& alias, const QStringList& types)
{
    // Only a quote takes a new version (NouvelleVersion).
    for (const QString& t : types)
        if (Egal(TxPiecesVente::TypeEquivalentVente(t), "DEVCLI"))
            return SqlNumero(alias);
    // The bare column leaves a missing number NULL, where the versioned expression gives an empty
    // text.
    return alias + QStringLiteral(".NUMERO");
}

namespace {

// True when the table is one of the two line tables.
QString TableLignesSure(const QString& table)
{
    // The name is pasted into the SQL as an identifier, which a literal or a parameter cannot
    // carry, hence the closed list of two. Spaces and case are normalised first and the normalised
    // name is returned; other names throw EZov.
    const QString t = Rogner(table).toUpper();
    if (t != QLatin1String("PIECES_VENTE_LIGNES") && t != QLatin1String("PIECES_ACHAT_LIGNES"))
        throw EZov(Format(Traduire(QStringLiteral("Table de lignes inconnue : « %s »")), {table}));
    return t;
}

// "Transféré en partie" while an article line, not excluded, still has
// something to take; else "Transféré". Varying texts: literals alone would
// make a padded CHAR.
QString SqlTransfere(const QString& tableLignes)
{
    // The margin of 0.00005 absorbs rounding: 10 ordered and 4 taken leaves 6, so « en partie »,
    // while 10 ordered and 9.99999 taken leaves 0.00001 and counts as done. NULL in NON_COMPRIS
    // reads as included and NULL in QUANTITE_TRANSFORMEE as nothing taken. The subquery refers to
    // P, so the enclosing statement must give the document table that alias.
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 LT WHERE LT.ID_PIECE = P.ID_PIECE AND LT.TYPE_LIGNE = "
                          "'ARTICLE' AND COALESCE(LT.NON_COMPRIS, FALSE) = FALSE AND LT.QUANTITE - "
                          "COALESCE(LT.QUANTITE_TRANSFORMEE, 0) > 0.00005) THEN CAST(%2 AS VARCHAR(60)) ELSE CAST(%3 AS VARCHAR(60)) END")
        .arg(TableLignesSure(tableLignes), L("Transféré en partie"), L("Transféré"));
}

} // namespace

// The state label for documents that are not invoices. A state code without a label shows as it is
// stored rather than as an empty cell.
QString TxVuePiecesVente::SqlEtat(const QString& tableLignes)
{
    return QStringLiteral("CASE P.ETAT WHEN 'BROUILLON' THEN %1 WHEN 'VALIDE' THEN %2 WHEN 'TRANSFORME' THEN %3 "
                          "ELSE P.ETAT END")
        .arg(L("Brouillon"), L("Enregistré"), SqlTransfere(tableLignes));
}

// The order of the tests matters, since the first match wins: a transferred document whose
// follow-up is ANNULE reads « Annulé ». A VALIDE row without VALIDEE_LE is still provisional; with
// that date it reads « En comptabilité » if the accounting transfer table holds it, else « Validé
// ». The nature narrows that lookup, as the row is otherwise matched by ID_ELEMENT alone.
// DispositionStandard colours rows by the text « En comptabilité », so both places must translate
// the same string.
QString TxVuePiecesVente::SqlEtatFacture(const QString& tableLignes, const QString& nature)
{
    return QStringLiteral("CASE WHEN P.ETAT = 'BROUILLON' THEN %1 WHEN P.SUIVI = 'ANNULE' THEN %2 "
                          "WHEN P.ETAT = 'TRANSFORME' THEN %3 "
                          "WHEN P.ETAT = 'VALIDE' AND P.VALIDEE_LE IS NULL THEN %4 "
                          "WHEN P.ETAT = 'VALIDE' AND EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS TCE WHERE "
                          "TCE.NATURE = %5 AND TCE.ID_ELEMENT = P.ID_PIECE) THEN %6 "
                          "WHEN P.ETAT = 'VALIDE' THEN %7 ELSE P.ETAT END")
        .arg(L("Brouillon"), L("Annulé"), SqlTransfere(tableLignes), L("Provisoire"), LitteralSql(nature),
             L("En comptabilité"), L("Validé"));
}

// Turns codes into labels inside the SQL, so the label arrives as an ordinary column. A code left
// out of the list shows raw. At least one code is required, because a CASE without a WHEN is not
// valid SQL.
QString TxVuePiecesVente::SqlLibelleType(const QStringList& codes)
{
    QString r = QStringLiteral("CASE P.TYPE_PIECE");
    for (const QString& c : codes)
        r += QStringLiteral(" WHEN %1 THEN %2").arg(LitteralSql(c), LitteralSql(TxPiecesVente::LibelleType(c)));
    return r + QStringLiteral(" ELSE P.TYPE_PIECE END");
}

// A document without NATURE_AVOIR gets an empty text, not NULL, since the ELSE also catches NULL.
QString TxVuePiecesVente::SqlNature()
{
    return QStringLiteral("CASE P.NATURE_AVOIR WHEN 'MARCHANDISE' THEN %1 WHEN 'FINANCIER' THEN %2 ELSE '' END")
        .arg(L("Marchandise"), L("Financier"));
}

namespace {

// Tests on the document's instalments, in the order of the labels.
QString SqlPaiement()
{
    // Deliberately left without its closing parenthesis: the tests below append further conditions
    // on EP before closing it.
    const QString e = QStringLiteral("SELECT 1 FROM PIECES_VENTE_ECHEANCES EP WHERE EP.ID_PIECE = P.ID_PIECE");
    // The first match wins, so lateness hides a part payment. With instalments 100 paid 100 and 50
    // paid 20, the result is « En retard » if the second was due yesterday and « En partie » if it
    // is due tomorrow. If the second has received 0, it is « Due », although the first is settled.
    // Drafts and documents without instalments give NULL. Comparing with <> rather than < also
    // handles negative amounts.
    return QStringLiteral("CASE WHEN P.ETAT = 'BROUILLON' THEN NULL WHEN NOT EXISTS (%1) THEN NULL "
                          "WHEN NOT EXISTS (%1 AND EP.MONTANT <> EP.REGLE) THEN %2 "
                          "WHEN EXISTS (%1 AND EP.MONTANT <> EP.REGLE AND EP.DATE_ECHEANCE < CURRENT_DATE) THEN %3 "
                          "WHEN EXISTS (%1 AND EP.MONTANT <> EP.REGLE AND EP.REGLE <> 0) THEN %4 ELSE %5 END")
        .arg(e, L("Réglée"), L("En retard"), L("En partie"), L("Due"));
}

// The latest issued file of the document, labelled.
QString SqlFactureElec()
{
    // The pieces begin with a space, so the result can follow %3 directly in the statement below.
    // They form the branches for rows that do have a STATUT.
    QString statuts;
    for (int code = 200; code <= 213; ++code)
        statuts += QStringLiteral(" WHEN F.STATUT = %1 THEN %2").arg(code).arg(LitteralSql(TxFluxFactures::LibelleStatut(code)));
    // 501 lies outside the range of the loop and needs its own branch. A status outside these
    // codes gives NULL, as the CASE has no ELSE.
    statuts += QStringLiteral(" WHEN F.STATUT = 501 THEN %1").arg(LitteralSql(TxFluxFactures::LibelleStatut(501)));
    // The highest ID_FLUX stands for the latest file. While STATUT is NULL, the platform's refusal
    // is tested before the presence of ID_PLATEFORME; in the other order, a refused file that has
    // an identifier would read « Envoyée ». A document without a file gives NULL.
    return QStringLiteral("(SELECT FIRST 1 CASE WHEN F.STATUT IS NULL AND F.ETAT_PLATEFORME IN ('api:invalid', "
                          "'api:rejected', 'afnor:Error') THEN %1 WHEN F.STATUT IS NULL AND F.ID_PLATEFORME IS NOT NULL "
                          "THEN %2 WHEN F.STATUT IS NULL THEN %3%4 END FROM FE_FLUX F WHERE F.ID_PIECE = P.ID_PIECE "
                          "ORDER BY F.ID_FLUX DESC)")
        .arg(L("Refusée par la plateforme"), L("Envoyée"), L("Émise, à déposer"), statuts);
}

} // namespace

// Gives one row per document with everything the list can display. Lines, instalments, files and
// vehicles are read by subqueries: joined instead, 3 lines and 2 instalments would give 6 rows and
// multiply the sums.
QString TxVuePiecesVente::SqlListe()
{
    const bool orcli = !FTypes.isEmpty() && Egal(FTypes.first(), "ORCLI");
    // A cession may have no matching TIERS row, so it takes a LEFT JOIN below; the inner JOIN of
    // the other kinds would drop such a document from the list.
    const bool cession = !FTypes.isEmpty() && Egal(FTypes.first(), "CESINT");
    const QString etat = ListeFactures() ? SqlEtatFacture(QStringLiteral("PIECES_VENTE_LIGNES"), QStringLiteral("VENTE"))
                                         : SqlEtat(QStringLiteral("PIECES_VENTE_LIGNES"));
    // Shared by the two LIST subqueries, which gather several vehicles into one cell, such as two
    // registrations separated by a comma. LIST returns a blob in Firebird, hence the casts to
    // VARCHAR. The arg call binds to the last literal only, so the pieces added before it are not
    // scanned for placeholders.
    const QString vehicules = QStringLiteral("FROM PIECES_VENTE_VEHICULES PV WHERE PV.ID_PIECE = P.ID_PIECE");
    QString sql =
        QStringLiteral("SELECT P.ID_PIECE, ") + SqlNumero(QStringLiteral("P"), FTypes) + QStringLiteral(" AS NUMERO, P.TYPE_PIECE, ")
        + SqlLibelleType({QStringLiteral("DEVCLI"), QStringLiteral("CDECLI"), QStringLiteral("ORCLI"), QStringLiteral("CESINT"),
                      QStringLiteral("BLCLI"), QStringLiteral("BRCLI"), QStringLiteral("FACCLI"), QStringLiteral("AVOCLI"),
                      QStringLiteral("ACOCLI"), QStringLiteral("AVACLI")})
        + QStringLiteral(" AS TYPE_LIB, P.DATE_PIECE, P.ETAT, ") + etat
        + QStringLiteral(" AS ETAT_LIB, P.SUIVI, COALESCE(E.LIBELLE, P.SUIVI, '') AS SUIVI_LIB, P.SUIVI_LE, "
                         "T.CODE AS CLIENT, P.FACT_NOM AS NOM, P.FACT_CODE_POSTAL AS CODE_POSTAL, P.FACT_VILLE AS VILLE, "
                         "P.OBJET, P.REFERENCE_CLIENT, P.DATE_LIVRAISON, P.DATE_ECHEANCE, P.TOTAL_HT_NET, P.TOTAL_TVA, "
                         "P.TOTAL_TTC, P.ACOMPTES_FACTURES, P.NET_A_PAYER, COALESCE(O.NUMERO, P.ORIGINE_PURGEE, '') AS ORIGINE, ")
        + SqlNature()
        + QStringLiteral(" AS NATURE, (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES LN WHERE LN.ID_PIECE = P.ID_PIECE AND "
                         "LN.TYPE_LIGNE = 'ARTICLE') AS NB_LIGNES, ")
        + SqlFactureElec()
        + QStringLiteral(" AS FACTURE_ELEC, COALESCE((SELECT SUM(ER.REGLE) FROM PIECES_VENTE_ECHEANCES ER WHERE "
                         "ER.ID_PIECE = P.ID_PIECE), 0) AS REGLE, COALESCE((SELECT SUM(ER.MONTANT - ER.REGLE) FROM "
                         "PIECES_VENTE_ECHEANCES ER WHERE ER.ID_PIECE = P.ID_PIECE), 0) AS RESTE, ")
        + SqlPaiement()
        + QStringLiteral(" AS PAIEMENT, CAST((SELECT LIST(PV.IMMATRICULATION, ', ') %1) AS VARCHAR(1000)) AS IMMATRICULATION, "
                         "CAST((SELECT LIST(TRIM(COALESCE(PV.MARQUE, '') || ' ' || COALESCE(PV.MODELE, '')), ', ') %1) AS "
                         "VARCHAR(2000)) AS VEHICULE, ")
              .arg(vehicules);
    // A repair order without a workshop state, or without a PIECES_VENTE_OR row, gets the
    // NON_DEBUTE label. Other kinds still select a typed NULL, so the statement offers the same
    // columns whatever the kind.
    if (orcli)
        sql += QStringLiteral("COALESCE(") + TxPiecesVente::SqlLibelleEtatAtelier(QStringLiteral("ORX.ETAT_ATELIER")) + QStringLiteral(", ")
               + LitteralSql(TxPiecesVente::LibelleEtatAtelier(QStringLiteral("NON_DEBUTE"))) + QStringLiteral(") AS ETAT_ATELIER, ");
    else
        sql += QStringLiteral("CAST(NULL AS VARCHAR(60)) AS ETAT_ATELIER, ");
    // The time is cut to hours and minutes: 17:30:00.0000 becomes 17:30. ACCORD is NULL for kinds
    // other than repair orders; within them an unset agreement reads « Non », as a NULL condition
    // falls to the ELSE.
    sql += QStringLiteral("ORX.ENTREE_LE, SUBSTRING(CAST(ORX.HEURE_RESTITUTION AS VARCHAR(20)) FROM 1 FOR 5) AS "
                          "HEURE_RESTITUTION, CASE WHEN P.TYPE_PIECE <> 'ORCLI' THEN NULL WHEN ORX.ACCORD THEN %1 ELSE %2 "
                          "END AS ACCORD, ")
               .arg(L("Oui"), L("Non"))
           + TxPiecesVente::SqlLibelleModeAccord(QStringLiteral("ORX.ACCORD_MODE"))
           + QStringLiteral(" AS ACCORD_MODE, ORX.ACCORD_LE, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, P.MODIFIE_LE "
                            "FROM PIECES_VENTE P ")
           + (cession ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"))
           + QStringLiteral(" TIERS T ON T.ID_TIERS = P.ID_TIERS LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = "
                            "P.ID_UTILISATEUR LEFT JOIN ETATS_SUIVI E ON E.CODE = P.SUIVI LEFT JOIN PIECES_VENTE O ON "
                            "O.ID_PIECE = P.ID_PIECE_ORIGINE LEFT JOIN PIECES_VENTE_OR ORX ON ORX.ID_PIECE = P.ID_PIECE "
                            "WHERE P.TYPE_PIECE IN (")
           + TypesEnSql(FTypes) + u')';
    // The additional fields go in last, over the finished statement. SqlCles, ColonnesLegeres and
    // DefinirColonnes pass the same "PIECE_VENTE" key and the same types, which keeps their fields
    // in agreement.
    return TxZones::SqlAvecZones(QStringLiteral("PIECE_VENTE"), sql, FTypes, false);
}

namespace {

// Names exactly the aliases that SqlCles selects, apart from the additional fields. Computed
// columns such as ETAT_LIB, PAIEMENT or IMMATRICULATION are absent because only SqlListe produces
// them. The list is built at the first call and shared afterwards.
const QStringList& LegeresVente()
{
    static const QStringList n = {
        QStringLiteral("ID_PIECE"),     QStringLiteral("NUMERO"),        QStringLiteral("TYPE_PIECE"),
        QStringLiteral("DATE_PIECE"),   QStringLiteral("ETAT"),          QStringLiteral("SUIVI"),
        QStringLiteral("SUIVI_LE"),     QStringLiteral("CLIENT"),        QStringLiteral("NOM"),
        QStringLiteral("CODE_POSTAL"),  QStringLiteral("VILLE"),         QStringLiteral("OBJET"),
        QStringLiteral("REFERENCE_CLIENT"), QStringLiteral("DATE_LIVRAISON"), QStringLiteral("DATE_ECHEANCE"),
        QStringLiteral("TOTAL_HT_NET"), QStringLiteral("TOTAL_TVA"),     QStringLiteral("TOTAL_TTC"),
        QStringLiteral("ACOMPTES_FACTURES"), QStringLiteral("NET_A_PAYER"), QStringLiteral("MODIFIE_LE")};
    return n;
}

} // namespace

// The cheap counterpart of SqlListe: stored columns and the TIERS join, with no subquery. The type
// filter and the choice between JOIN and LEFT JOIN must stay the same as in SqlListe, or the two
// statements would cover different documents.
QString TxVuePiecesVente::SqlCles()
{
    const bool cession = !FTypes.isEmpty() && Egal(FTypes.first(), "CESINT");
    return QStringLiteral("SELECT P.ID_PIECE, ") + SqlNumero(QStringLiteral("P"), FTypes)
           + QStringLiteral(" AS NUMERO, P.TYPE_PIECE, P.DATE_PIECE, P.ETAT, P.SUIVI, P.SUIVI_LE, T.CODE AS CLIENT, "
                            "P.FACT_NOM AS NOM, P.FACT_CODE_POSTAL AS CODE_POSTAL, P.FACT_VILLE AS VILLE, P.OBJET, "
                            "P.REFERENCE_CLIENT, P.DATE_LIVRAISON, P.DATE_ECHEANCE, P.TOTAL_HT_NET, P.TOTAL_TVA, "
                            "P.TOTAL_TTC, P.ACOMPTES_FACTURES, P.NET_A_PAYER, P.MODIFIE_LE")
           + TxZones::ColonnesSql(QStringLiteral("PIECE_VENTE"), QStringLiteral("P"), FTypes)
           + QStringLiteral(" FROM PIECES_VENTE P ") + (cession ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"))
           + QStringLiteral(" TIERS T ON T.ID_TIERS = P.ID_TIERS WHERE P.TYPE_PIECE IN (") + TypesEnSql(FTypes) + u')';
}

// A column added to SqlCles has to be named in LegeresVente as well, and the reverse; the
// additional fields are appended to both through TxZones.
QStringList TxVuePiecesVente::ColonnesLegeres()
{
    return LegeresVente() + TxZones::Colonnes(QStringLiteral("PIECE_VENTE"), FTypes);
}

// ----- Columns -------------------------------------------------------------------------

void TxVuePiecesVente::AjouterZonesDesTypes(const QString& emplacement)
{
    // The columns are moved into the source, so the list that ColonnesListe returned is of no use
    // after the loop.
    for (auto& c : TxZones::ColonnesListe(emplacement, Traduire(QStringLiteral("Supplément")), FTypes))
        Source()->AjouterColonne(std::move(c));
}

// The last columns, hidden by default, hold raw codes rather than labels. The colour rules of
// DispositionStandard test TYPE_PIECE and SUIVI, whose values do not change with the language.
void TxVuePiecesVente::AjouterColonnesDeFin(bool avecSuiviLe)
{
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Lignes"), tcEntier, 70);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("MODIFIE_LE"), Traduire("Modifié le"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("TYPE_PIECE"), Traduire("Code type"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("Code état"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("SUIVI"), Traduire("Code suivi"), tcTexte, 90, false);
    if (avecSuiviLe)
        AjouterColonne(QStringLiteral("SUIVI_LE"), Traduire("Suivi le"), tcDateHeure, 140, false);
}

// The caller supplies the key and heading of the code column, CLIENT in the sales lists; the key
// must be an alias of the list's statement. The name and address columns come from the document's
// own FACT_ fields, not from the TIERS row.
void TxVuePiecesVente::AjouterColonnesTiers(const QString& cle, const QString& libelle)
{
    // The width of the customer list's code column: a code reads whole.
    AjouterColonne(cle, libelle, tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 90);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 140);
}

// The deposits column is present in any case; the flag only decides whether it shows at first,
// which DefinirColonnes asks for in the FACCLI list.
void TxVuePiecesVente::AjouterColonnesTotaux(bool acomptesVisibles)
{
    AjouterColonne(QStringLiteral("TOTAL_HT_NET"), Traduire("HT net"), tcMontant, 110);
    AjouterColonne(QStringLiteral("TOTAL_TVA"), Traduire("TVA"), tcMontant, 100);
    AjouterColonne(QStringLiteral("TOTAL_TTC"), Traduire("TTC"), tcMontant, 110);
    AjouterColonne(QStringLiteral("ACOMPTES_FACTURES"), Traduire("Acomptes"), tcMontant, 100, acomptesVisibles);
    AjouterColonne(QStringLiteral("NET_A_PAYER"), Traduire("Net à payer"), tcMontant, 110);
}

// A cession has no customer, tax or payment column: the net amount before tax serves as its cost,
// under the heading « Coût ».
void TxVuePiecesVente::DefinirColonnesCessions()
{
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("IMMATRICULATION"), Traduire("Immatriculation"), tcTexte, 130);
    AjouterColonne(QStringLiteral("VEHICULE"), Traduire("Véhicule"), tcTexte, 200);
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 300);
    AjouterColonne(QStringLiteral("TOTAL_HT_NET"), Traduire("Coût"), tcMontant, 110);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 130);
    AjouterColonnesDeFin(false);
    AjouterZonesDesTypes(QStringLiteral("PIECE_VENTE"));
}

void TxVuePiecesVente::DefinirColonnes()
{
    // Emptying first lets the method run again without doubling the columns.
    Source()->ViderColonnes();
    // value(0) gives an empty text for an empty list, where first() would not be allowed.
    const QString premier = FTypes.value(0);
    if (Egal(premier, "CESINT")) {
        DefinirColonnesCessions();
        return;
    }
    const bool orcli = Egal(premier, "ORCLI");
    const bool facture = Egal(premier, "FACCLI"), avoir = Egal(premier, "AVOCLI");
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true);
    // Shown at first only where the list mixes kinds, as invoices with deposit invoices; with a
    // single kind every row would repeat the same word.
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 130, FTypes.size() > 1);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("IMMATRICULATION"), Traduire("Immatriculation"), tcTexte, 130);
    if (orcli)
        AjouterColonne(QStringLiteral("ETAT_ATELIER"), Traduire("État d'atelier"), tcTexte, 120);
    // Invoice lists do without the follow-up column; SqlEtatFacture already folds the cancelled
    // follow-up into the state.
    if (!ListeFactures())
        AjouterColonne(QStringLiteral("SUIVI_LIB"), Traduire("Suivi"), tcTexte, 110);
    AjouterColonnesTiers(QStringLiteral("CLIENT"), Traduire("Client"));
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 130);
    if (orcli) {
        AjouterColonne(QStringLiteral("ENTREE_LE"), Traduire("Entrée le"), tcDateHeure, 130);
        AjouterColonne(QStringLiteral("DATE_LIVRAISON"), Traduire("Restitution le"), tcDate, 110);
        AjouterColonne(QStringLiteral("HEURE_RESTITUTION"), Traduire("Heure"), tcTexte, 60);
        AjouterColonne(QStringLiteral("ACCORD"), Traduire("Accord du client"), tcTexte, 120);
    }
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 240);
    AjouterColonne(QStringLiteral("ORIGINE"), Traduire("Origine"), tcTexte, 120);
    AjouterColonnesTotaux(facture);
    AjouterColonne(QStringLiteral("PAIEMENT"), Traduire("Paiement"), tcTexte, 100, facture || avoir);
    AjouterColonne(QStringLiteral("REGLE"), Traduire("Réglé"), tcMontant, 110, false);
    AjouterColonne(QStringLiteral("RESTE"), Traduire("Reste à payer"), tcMontant, 110, facture || avoir);
    // Repair orders have already added DATE_LIVRAISON above, headed « Restitution le »; without
    // this test the same key would be added twice. For the other kinds it shows at first for
    // orders and delivery notes.
    if (!orcli)
        AjouterColonne(QStringLiteral("DATE_LIVRAISON"), Traduire("Livraison le"), tcDate, 110,
                       Egal(premier, "CDECLI") || Egal(premier, "BLCLI"));
    if (orcli) {
        AjouterColonne(QStringLiteral("ACCORD_MODE"), Traduire("Accord donné"), tcTexte, 120, false);
        AjouterColonne(QStringLiteral("ACCORD_LE"), Traduire("Accord le"), tcDateHeure, 130, false);
    }
    AjouterColonne(QStringLiteral("DATE_ECHEANCE"), Traduire("Échéance"), tcDate, 110, facture);
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Nature"), tcTexte, 100, avoir);
    AjouterColonne(QStringLiteral("FACTURE_ELEC"), Traduire("Facture électronique"), tcTexte, 150, facture || avoir);
    AjouterColonne(QStringLiteral("REFERENCE_CLIENT"), Traduire("Réf. client"), tcTexte, 140);
    AjouterColonnesDeFin(true);
    AjouterZonesDesTypes(QStringLiteral("PIECE_VENTE"));
}

// ----- Standard layout ---------------------------------------------------------------

void TxVuePiecesVente::DispositionStandard()
{
    // The base layout comes first, so the sort, filter and rules below are set on top of it.
    TxVueFichier::DispositionStandard();
    // ID_PIECE breaks ties: among documents of the same day, the one with the highest identifier
    // comes first.
    Source()->DefinirTri({{QStringLiteral("DATE_PIECE"), stDecroissant}, {QStringLiteral("ID_PIECE"), stDecroissant}});
    const int32_t mois = TxPreferences::PeriodePieces();
    // A preference of 3 puts « 3 mois » in the date column's filter, and 0 or less leaves the
    // filter empty. The column is looked up by name and may be missing, hence the test.
    if (TxColonneListe* c = Source()->Colonne(QStringLiteral("DATE_PIECE")))
        c->Filtre = mois > 0 ? Format(Traduire(QStringLiteral("%d mois")), {mois}) : QString();
    auto regle = [this](const QString& colonne, const QString& valeur, TColor couleur, int cible) {
        Disposition()->AjouterRegle(RegleCouleur(colonne, valeur, couleur, cible));
    };
    // These rules test stored codes, while those on ETAT_LIB and ETAT_ATELIER test translated
    // labels. The latter must therefore come from the same Traduire text or LibelleEtatAtelier
    // call as the SQL, or no row would match.
    for (const char* s : {"ANNULE", "REFUSE", "REMPLACE"})
        regle(QStringLiteral("SUIVI"), QString::fromLatin1(s), Couleurs().TexteFaible, crLigne);
    for (const char* t : {"AVOCLI", "AVACLI"})
        regle(QStringLiteral("TYPE_PIECE"), QString::fromLatin1(t), Couleurs().Danger, crLigne);
    regle(QStringLiteral("ETAT_LIB"), Traduire(QStringLiteral("En comptabilité")), Couleurs().TexteFaible, crLigne);
    if (Egal(FTypes.value(0), "ORCLI")) {
        regle(QStringLiteral("ETAT_ATELIER"), TxPiecesVente::LibelleEtatAtelier(QStringLiteral("EN_ATTENTE")),
              TColor(CouleurTexteLisible(int32_t(Couleurs().Alerte))), crCellule);
        regle(QStringLiteral("ETAT_ATELIER"), TxPiecesVente::LibelleEtatAtelier(QStringLiteral("TERMINE")), Couleurs().Succes, crCellule);
    }
    OptionsStandard(1);
}

// ----- Toolbar ---------------------------------------------------------------------------

void TxVuePiecesVente::AjouterBoutonsApresOuvrir()
{
    // Through the sales equivalent, supplier invoices and credit notes get the button as well as
    // customer ones. « Copier » is offered for all kinds.
    const QString v = TypeVente();
    if (Egal(v, "FACCLI") || Egal(v, "AVOCLI"))
        AjouterBouton(QStringLiteral("VALIDER"), Traduire(QStringLiteral("Valider")), GlypheCoche, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("COPIER"), Traduire(QStringLiteral("Copier")), GlypheCopier, TxGenreBouton::gbSecondaire);
}

void TxVuePiecesVente::AjouterBoutonsActions()
{
    // A kind without a transfer target gets neither button. The deposit test sits inside this one
    // because TypeAcompte searches the same list of targets.
    if (!FTypes.isEmpty() && !TxPiecesVente::CiblesTransfert(FTypes.first()).isEmpty()) {
        AjouterSeparateur();
        // Kept in a member because TransfererCourante opens its menu at this button.
        FBtTransferer = AjouterBouton(QStringLiteral("TRANSFERER"), Traduire(QStringLiteral("Transférer")), GlypheFlecheDroite,
                                      TxGenreBouton::gbSecondaire);
        FBtTransferer->SetAvecMenu(true);
        if (!TypeAcompte().isEmpty())
            AjouterBouton(QStringLiteral("FACTURE_ACOMPTE"), Traduire(QStringLiteral("Facture d'acompte")), GlypheDocument,
                          TxGenreBouton::gbSecondaire);
    }
    const QString v = TypeVente();
    // Sales invoices and credit notes only: TypeVente alone would also let their supplier
    // counterparts through.
    if (!ListeAchat() && (Egal(v, "FACCLI") || Egal(v, "AVOCLI"))) {
        AjouterSeparateur();
        AjouterBouton(QStringLiteral("FACTURE_ELECTRONIQUE"), Traduire(QStringLiteral("Facture électronique…")), GlypheDocument,
                      TxGenreBouton::gbSecondaire);
        AjouterSeparateur();
        AjouterBouton(QStringLiteral("REGLEMENT"), Traduire(QStringLiteral("Règlement…")), GlypheAjouter, TxGenreBouton::gbSecondaire);
    }
    AjouterSeparateur();
}

// The cession list goes without the print menu; the other kinds have it.
bool TxVuePiecesVente::AvecMenuImprimer() { return !Egal(FTypes.value(0), "CESINT"); }

// ----- Actions ----------------------------------------------------------------------------

bool TxVuePiecesVente::IdCourantOuInformer(qint64& id)
{
    // Works on the current row, not on a multiple selection. With no usable row the user is told
    // to choose a document, and id keeps its former value, so callers must stop on false.
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0 || ligne >= Source()->NbLignes()) {
        Informer(Format(Traduire(QStringLiteral("Choisissez d'abord %s.")), {Traduire(QStringLiteral("le document"))}));
        return false;
    }
    id = CleDeLigne(ligne).toLongLong();
    return true;
}

// The list is reloaded before the callback runs, so whoever listens finds it up to date. The
// callback is optional and receives this view's key.
void TxVuePiecesVente::Annoncer()
{
    Rafraichir();
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

// True means that the key was recognised, not that the action succeeded: a cancelled validation
// still returns true. False leaves the key to the caller, for instance an override that adds its
// own actions.
bool TxVuePiecesVente::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("TRANSFERER"))
        TransfererCourante();
    else if (cle == QLatin1String("COPIER"))
        CopierCourante();
    else if (cle == QLatin1String("FACTURE_ACOMPTE"))
        FactureAcompteCourante();
    else if (cle == QLatin1String("VALIDER"))
        ValiderCourante();
    else if (cle == QLatin1String("FACTURE_ELECTRONIQUE"))
        FactureElectroniqueSelection();
    else if (cle == QLatin1String("REGLEMENT"))
        ReglerCourante();
    else
        return false;
    return true;
}

void TxVuePiecesVente::TransfererCourante()
{
    qint64 id = 0;
    if (!IdCourantOuInformer(id))
        return;
    // The button is absent for kinds without a target, and the view itself then anchors the menu.
    // The cast gives both branches of the conditional a common pointer type.
    QWidget* ancre = FBtTransferer ? static_cast<QWidget*>(FBtTransferer) : this;
    const QPoint p = PointMenu(ancre);
    // The callback may run after this method has returned, when the view could already be closed;
    // the QPointer then reads null and nothing is refreshed.
    QPointer<TxVuePiecesVente> moi(this);
    xOuvrirMenuTransfert(id, Cle(), p.x(), p.y(), false, [moi] {
        if (moi)
            moi->Annoncer();
    });
}

void TxVuePiecesVente::CopierCourante()
{
    qint64 id = 0;
    if (IdCourantOuInformer(id))
        xCopierPiece(id, Cle());
}

void TxVuePiecesVente::FactureAcompteCourante()
{
    qint64 id = 0;
    if (IdCourantOuInformer(id))
        xFactureAcompte(id, Cle());
}

void TxVuePiecesVente::ValiderCourante()
{
    qint64 id = 0;
    // The row is checked before the right, so an empty list asks for a document rather than
    // reporting a missing permission.
    if (!IdCourantOuInformer(id) || !ExigerDroit(Cle(), dValider))
        return;
    try {
        // The document is read again rather than judged by the row, which may be out of date: it
        // may have been validated or deleted since the list was loaded. A deleted one ends the
        // action without a message.
        const TxPieceVente piece = TxPiecesVente::Charger(id);
        if (!piece.Existant)
            return;
        // Both refusals come before the confirmation, so the user is not asked to approve
        // something that cannot be done. A draft has no number yet, and a validated document is
        // answered with its number and validation date.
        if (piece.EstBrouillon()) {
            Informer(TraduirePhrase(QStringLiteral("Un brouillon ne se valide pas : ouvrez-le, Enregistrer lui donne son numéro.")));
            return;
        }
        if (piece.EstValidee()) {
            Informer(TxPhrase::DuProgramme(TexteDejaValide(piece.TypePiece, piece.NumeroAffiche(),
                                     piece.ValideeLe.VersDate().toString(QStringLiteral("dd/MM/yyyy")))));
            return;
        }
        const QString question =
            QuestionValiderDocument(piece.TypePiece, piece.NumeroAffiche())
            + QStringLiteral("\r\n\r\n") + Traduire(QStringLiteral("Validé, le document ne se modifie plus et ne se supprime plus."));
        if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
            return;
        // Named for the list's wait, should its answer be lost.
        const TxActe acte(ObjetDocumentNomme(piece), TxVerbeEnregistrement::veValide, TxPiecesVente::TableDuType(piece.TypePiece),
                          QStringLiteral("ID_PIECE"), QString::number(id));
        TxPiecesVente::Figer(id);
    } catch (const std::exception& e) {
        // Returns without reaching Annoncer, so a failed validation neither reloads the list nor
        // calls SurDonneesChangees.
        MontrerException(e, {}, EchecDe(Traduire("La validation"), TxObjet::Le(Traduire("document"))));
        return;
    }
    Annoncer();
}

void TxVuePiecesVente::ReglerCourante()
{
    qint64 id = 0;
    if (!IdCourantOuInformer(id))
        return;
    // Only the unsettled instalments are passed on: of three, one of them settled, two identifiers
    // go to the payment window. They are read from the database, not taken from the row's RESTE
    // column.
    QVector<qint64> ids;
    try {
        for (const TxEcheance& e : TxEcheancier::DuDocument(id))
            if (!e.Soldee())
                ids << e.Id;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("échéances du document"))));
        return;
    }
    // Tested before the callback, which therefore never receives an empty list.
    if (ids.isEmpty()) {
        Informer(TraduirePhrase(
            QStringLiteral("Rien à régler sur ce document : il est réglé, ou n'a pas encore d'échéance (brouillon).")));
        return;
    }
    // The payment window belongs to the host and is reached through this callback. While none is
    // set, ActionABrancher answers in its place, because calling an empty std::function would
    // throw.
    if (!SurReglerEcheances) {
        ActionABrancher(Traduire("Règlement"));
        return;
    }
    // Reloads only when the callback reports true, so closing the window without a payment leaves
    // the list as it is.
    if (SurReglerEcheances(ids, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS")))
        Rafraichir();
}

void TxVuePiecesVente::FactureElectroniqueSelection()
{
    // Filled only for a selection of more than one row; otherwise it stays empty and the current
    // row is passed apart in courant. A key that is not a number converts to 0 and is skipped.
    QVector<qint64> ids;
    if (Grille()->NbSelection() > 1)
        for (const QString& c : Grille()->ClesSelectionnees())
            if (const qint64 v = c.toLongLong(); v > 0)
                ids << v;
    const int ligne = Grille()->LigneCourante();
    // 0 stands for no current row. Unlike the single-document actions, this one shows no message
    // itself and hands the case to the callback.
    const qint64 courant = ligne >= 0 && ligne < Source()->NbLignes() ? CleDeLigne(ligne).toLongLong() : 0;
    if (!SurDeposerFacturesElectroniques) {
        ActionABrancher(Traduire("Facture électronique"));
        return;
    }
    if (SurDeposerFacturesElectroniques(ids, courant, Cle()))
        Annoncer();
}

void TxVuePiecesVente::ClicImprimer() { ImprimerDepuisListe(*this); }

bool TxVuePiecesVente::SupprimerCle(const QString& cle) { return SupprimerPieceDeListe(cle, Cle()); }

// Takes any TxVueFichier, so lists outside this class can share the behaviour. Without a current
// row or an « Imprimer » button there is no document to offer, and the list itself is printed at
// once.
void ImprimerDepuisListe(TxVueFichier& vue)
{
    const int ligne = vue.Grille()->LigneCourante();
    TZov_Bouton* b = vue.Bouton(QStringLiteral("IMPRIMER"));
    if (ligne < 0 || ligne >= vue.Source()->NbLignes() || !b) {
        vue.ImprimerLaListe();
        return;
    }
    // The button's lower left corner in screen coordinates, so the menu opens just below it.
    const QPoint p = b->mapToGlobal(QPoint(0, b->height()));
    QPointer<TxVueFichier> v(&vue);
    // Stays empty when the view does not print its list; the menu receives it either way and can
    // tell the two cases apart by testing it. When set, it holds a QPointer, as the view may be
    // gone by the time the entry is chosen.
    std::function<void()> liste;
    if (vue.ImprimeLaListe())
        liste = [v] {
            if (v)
                v->ImprimerLaListe();
        };
    xOuvrirMenuImprimer(vue.Source()->Cle(ligne).toLongLong(), vue.window(), p.x(), p.y(), liste);
}

bool SupprimerPieceDeListe(const QString& cle, const QString& cleDroit)
{
    // Loaded afresh, since the choice below depends on the current state: a draft goes to the
    // draft deletion, any other document to the one that also takes the right's key. Returns false
    // if the document no longer exists, and lets exceptions reach the caller.
    const TxPieceVente piece = TxPiecesVente::Charger(cle.toLongLong());
    if (!piece.Existant)
        return false;
    return piece.EstBrouillon() ? xSupprimerBrouillon(piece) : xSupprimerPiece(piece, cleDroit);
}

// ----- Kinds ---------------------------------------------------------------------------------

TxVueCommandes::TxVueCommandes(QWidget* parent) : TxVuePiecesVente(parent)
{
    // CDECLI makes the delivery date visible from the start in DefinirColonnes.
    Initialiser(Traduire("Commandes"), {QStringLiteral("CDECLI")}, QStringLiteral("VENTES.COMMANDES.FICHE"), Traduire("commande"),
                Traduire("commandes"));
}
TxVueOrdresReparation::TxVueOrdresReparation(QWidget* parent) : TxVuePiecesVente(parent)
{
    // ORCLI brings in the workshop state, entry, return and agreement columns, along with the two
    // colour rules on ETAT_ATELIER.
    Initialiser(Traduire("Ordres de réparation"), {QStringLiteral("ORCLI")}, QStringLiteral("VENTES.OR.FICHE"),
                Traduire("ordre de réparation"), Traduire("ordres de réparation"));
}
TxVueCessions::TxVueCessions(QWidget* parent) : TxVuePiecesVente(parent)
{
    // CESINT selects the short column set and the LEFT JOIN on TIERS, and drops the print menu.
    Initialiser(Traduire("Cessions internes"), {QStringLiteral("CESINT")}, QStringLiteral("VENTES.CESSIONS.FICHE"),
                Traduire("cession interne"), Traduire("cessions internes"));
}
TxVueLivraisons::TxVueLivraisons(QWidget* parent) : TxVuePiecesVente(parent)
{
    Initialiser(Traduire("Bons de livraison"), {QStringLiteral("BLCLI")}, QStringLiteral("VENTES.BL.FICHE"),
                Traduire("bon de livraison"), Traduire("bons de livraison"));
}
TxVueRetours::TxVueRetours(QWidget* parent) : TxVuePiecesVente(parent)
{
    Initialiser(Traduire("Bons de retour"), {QStringLiteral("BRCLI")}, QStringLiteral("VENTES.RETOURS.FICHE"), Traduire("bon de retour"),
                Traduire("bons de retour"));
}
TxVueFactures::TxVueFactures(QWidget* parent) : TxVuePiecesVente(parent)
{
    // The order counts: FACCLI comes first and so decides the columns and buttons, while ACOCLI
    // only widens the filter. With two kinds in the list, the « Type » column shows.
    Initialiser(Traduire("Factures"), {QStringLiteral("FACCLI"), QStringLiteral("ACOCLI")}, QStringLiteral("VENTES.FACTURES.FICHE"),
                Traduire("facture"), Traduire("factures"));
}
TxVueAvoirs::TxVueAvoirs(QWidget* parent) : TxVuePiecesVente(parent)
{
    // AVOCLI leads for the same reason, which makes the nature column visible; rows of both codes
    // are coloured by the TYPE_PIECE rules.
    Initialiser(Traduire("Avoirs"), {QStringLiteral("AVOCLI"), QStringLiteral("AVACLI")}, QStringLiteral("VENTES.AVOIRS.FICHE"),
                Traduire("avoir"), Traduire("avoirs"));
}

} // namespace zov
