/*
 * Builds three read-only lists by composing SQL text, binding the caller's values and copying each
 * row into a plain struct. The document list and the draft list find their tables from a type code
 * or an id, while the received lines come from the purchase tables by name. The document and
 * received-line queries share one definition of an open line, and differ in where the remainder is
 * tested: after the read for documents, inside the SQL for received lines. Values from the caller
 * go in as bound parameters; table names, the line condition and the issue condition are pasted
 * into the text. Nothing is kept between calls.
 */
#include "data/documents/ATransferer.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/Ventes.h"

#include <QLocale>

namespace zov::TxPiecesVente {

namespace {

// An open article line: an article at top level that counts.
const char* const kLigneOuverte =
    "L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0 AND COALESCE(L.NON_COMPRIS, FALSE) = FALSE";

// Index 1 or below gives the trimmed number alone. Index 3 turns "D120" into "D120.03", and index
// 12 gives "D120.12", since two digits are a minimum width padded with zeros.
QString NumeroAvecIndice(const QString& numero, int indice)
{
    const QString n = Rogner(numero);
    return indice > 1 ? n + QLatin1Char('.') + QStringLiteral("%1").arg(indice, 2, 10, QLatin1Char('0')) : n;
}

// Drops the time of day, so that dates in the lists compare and print as whole days.
DateHeure JourDe(const TxChamp& c) { return c.Date().SansHeure(); }

// Groups the deposit code and its companion AVACLI, so a test on either gives the same answer.
// Trimming and upper-casing let a padded or lower-case code match.
bool EstTypeAcompte(const QString& type)
{
    const QString t = Rogner(type).toUpper();
    return t == QLatin1String("ACOCLI") || t == QLatin1String("AVACLI");
}

} // namespace

// Lists documents of one kind, ordered by client, then date, then id. The SQL removes drafts and
// closed follow-up states; the decision on what is left to transfer is taken row by row in the
// loop, because quotes follow another rule than the other kinds.
QVector<TxPieceATransferer> PiecesATransferer(const QString& typePiece, DateHeure du, DateHeure au,
                                              const QString& codeClient, bool sansTransferes,
                                              const QString& periodicite)
{
    QVector<TxPieceATransferer> r;
    const QString type = Rogner(typePiece).toUpper();
    // An unknown type stops here, before it is used to choose the table names pasted into the
    // query.
    if (!EstTypeConnu(type))
        return r;
    const QString table = TableDuType(type);
    const QString lignes = TableLignesDuType(type);
    const QString ouverte = QString::fromLatin1(kLigneOuverte);
    // RESTE counts a settled line as 0 and any other as quantity less what was transformed: 10
    // ordered with 4 transformed leaves 6, or 0 once SOLDE is set. TOTAL ignores both. The
    // open-line condition names its table L, so both subqueries must keep that alias. The left
    // joins keep documents that have no origin or no periodicity.
    QString sql = QStringLiteral(
                      "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE, P.ID_TIERS, T.CODE, "
                      "P.FACT_NOM, P.TOTAL_TTC, P.ETAT, P.DATE_LIVRAISON, P.PERIODICITE, PER.LIBELLE AS LIB_PER, "
                      "O.NUMERO AS NUM_ORIGINE, O.INDICE AS IND_ORIGINE, P.ORIGINE_PURGEE, "
                      "(SELECT SUM(IIF(COALESCE(L.SOLDE, FALSE), 0, "
                      "COALESCE(L.QUANTITE, 0) - COALESCE(L.QUANTITE_TRANSFORMEE, 0))) FROM %2 L "
                      "WHERE L.ID_PIECE = P.ID_PIECE AND %3) AS RESTE, "
                      "(SELECT SUM(COALESCE(L.QUANTITE, 0)) FROM %2 L WHERE L.ID_PIECE = P.ID_PIECE AND %3) AS TOTAL "
                      "FROM %1 P JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS "
                      "LEFT JOIN %1 O ON O.ID_PIECE = P.ID_PIECE_ORIGINE "
                      "LEFT JOIN PERIODICITES PER ON PER.CODE = P.PERIODICITE "
                      "WHERE P.TYPE_PIECE = :TYPE AND P.ETAT <> 'BROUILLON' "
                      "AND COALESCE(P.SUIVI, '') NOT IN ('ANNULE', 'REFUSE', 'REMPLACE')")
                      .arg(table, lignes, ouverte);
    // Each optional condition is added under the same test that later binds its parameter. Change
    // both together, or the text and the bound names no longer agree.
    if (!du.EstVide())
        sql += QStringLiteral(" AND P.DATE_PIECE >= :DU");
    if (!au.EstVide())
        sql += QStringLiteral(" AND P.DATE_PIECE <= :AU");
    // Upper case on both sides makes the client code match whatever its case.
    const QString code = QLocale().toUpper(Rogner(codeClient));
    if (!code.isEmpty())
        sql += QStringLiteral(" AND UPPER(T.CODE) = :CODE");
    const QString per = Rogner(periodicite);
    if (!per.isEmpty())
        sql += QStringLiteral(" AND P.PERIODICITE = :PER");
    sql += QStringLiteral(" ORDER BY T.CODE, P.DATE_PIECE, P.ID_PIECE");

    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("TYPE"), type);
    if (!du.EstVide())
        q->Lier(QStringLiteral("DU"), du.SansHeure().VersDate());
    if (!au.EstVide())
        q->Lier(QStringLiteral("AU"), au.SansHeure().VersDate());
    if (!code.isEmpty())
        q->Lier(QStringLiteral("CODE"), code);
    if (!per.isEmpty())
        q->Lier(QStringLiteral("PER"), per);
    const bool devis = type == QLatin1String("DEVCLI");
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxPieceATransferer p;
        p.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        p.TypePiece = Rogner(q->Champ(QStringLiteral("TYPE_PIECE")).Texte());
        p.Numero = NumeroAvecIndice(q->Champ(QStringLiteral("NUMERO")).Texte(), q->Champ(QStringLiteral("INDICE")).Entier(1));
        p.DatePiece = JourDe(q->Champ(QStringLiteral("DATE_PIECE")));
        p.IdTiers = q->Champ(QStringLiteral("ID_TIERS")).Entier();
        p.CodeClient = Rogner(q->Champ(QStringLiteral("CODE")).Texte());
        p.NomClient = Rogner(q->Champ(QStringLiteral("FACT_NOM")).Texte());
        p.TotalTtc = q->Champ(QStringLiteral("TOTAL_TTC")).Devise();
        p.Etat = Rogner(q->Champ(QStringLiteral("ETAT")).Texte());
        p.DateLivraison = JourDe(q->Champ(QStringLiteral("DATE_LIVRAISON")));
        p.Periodicite = Rogner(q->Champ(QStringLiteral("PERIODICITE")).Texte());
        p.LibellePeriodicite = Rogner(q->Champ(QStringLiteral("LIB_PER")).Texte());
        // The origin is looked up in the document's own table. When the join finds no number, the
        // text held in ORIGINE_PURGEE is shown instead.
        if (!q->Champ(QStringLiteral("NUM_ORIGINE")).EstNull())
            p.NumeroOrigine = NumeroAvecIndice(q->Champ(QStringLiteral("NUM_ORIGINE")).Texte(),
                                               q->Champ(QStringLiteral("IND_ORIGINE")).Entier(1));
        else
            p.NumeroOrigine = Rogner(q->Champ(QStringLiteral("ORIGINE_PURGEE")).Texte());
        // For a quote, Reste carries the full quantity of its open lines, not a remainder.
        p.Reste = devis ? q->Champ(QStringLiteral("TOTAL")).Double() : q->Champ(QStringLiteral("RESTE")).Double();
        // A quote is judged by its state: with sansTransferes only VALIDE stays, without it every
        // quote the query returned is listed. The flag has no part in the other branch.
        if (devis) {
            if (sansTransferes && p.Etat != QLatin1String("VALIDE"))
                continue;
        } else if (p.Reste <= 0.00005) {
            // The margin treats the tiny residue of a binary subtraction as nothing left; a
            // document transformed beyond its quantity drops out too.
            continue;
        }
        r << p;
    }
    return r;
}

// The table and the issue condition both derive from the origin's id, so no type is needed for the
// source. The target type only filters rows after the read.
QVector<TxBrouillonIssu> BrouillonsIssus(qint64 idOrigine, const QString& typeCible)
{
    QVector<TxBrouillonIssu> r;
    if (idOrigine <= 0)
        return r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT P.ID_PIECE, P.TYPE_PIECE, P.DATE_PIECE, "
                       "(SELECT COUNT(*) FROM %2 L WHERE L.ID_PIECE = P.ID_PIECE) AS NB "
                       "FROM %1 P WHERE P.ETAT = 'BROUILLON' AND %3 ORDER BY P.ID_PIECE + 0")
            .arg(TableDeId(idOrigine), TableLignesDeId(idOrigine), ConditionIssuesDe(idOrigine, QStringLiteral("P"))));
    // Both sides are reduced to a yes or no and must agree: target ACOCLI keeps drafts of ACOCLI
    // and AVACLI, target DEVCLI skips both.
    const bool cibleAcompte = EstTypeAcompte(typeCible);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxBrouillonIssu b;
        b.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        b.TypePiece = Rogner(q->Champ(QStringLiteral("TYPE_PIECE")).Texte());
        if (EstTypeAcompte(b.TypePiece) != cibleAcompte)
            continue;
        b.DatePiece = JourDe(q->Champ(QStringLiteral("DATE_PIECE")));
        b.NbLignes = q->Champ(QStringLiteral("NB")).Entier();
        // The count picks the singular or plural sentence and also fills its %d, so both sentences
        // must take type, date and count in that order.
        b.Libelle = Format(TraduirePluriel(QStringLiteral("%s brouillon du %s, %d ligne"), QStringLiteral("%s brouillon du %s, %d lignes"),
                                           b.NbLignes),
                           {LibelleType(b.TypePiece), b.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy")),
                            b.NbLignes});
        r << b;
    }
    return r;
}

// Works line by line, where PiecesATransferer sums per document: a slip with three open lines
// gives three rows, each repeating the slip's number and date.
QVector<TxLigneRecue> LignesRecues(int32_t idFournisseur, DateHeure du, DateHeure au)
{
    QVector<TxLigneRecue> r;
    // A slip without a follow-up state matches no row of ETATS_SUIVI, so NOT EXISTS holds and it
    // stays listed. Settled lines and lines with no remainder are removed here, which is why the
    // loop below has no test.
    QString sql = QStringLiteral(
                      "SELECT P.ID_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE, L.ID_LIGNE, L.ID_ARTICLE, L.REFERENCE, "
                      "L.LIBELLE, L.UNITE, L.QUANTITE, L.QUANTITE_TRANSFORMEE, L.PRIX_UNITAIRE_HT "
                      "FROM PIECES_ACHAT_LIGNES L JOIN PIECES_ACHAT P ON P.ID_PIECE = L.ID_PIECE "
                      "WHERE P.TYPE_PIECE = 'BRFOU' AND P.ID_TIERS = :TIERS AND P.ETAT <> 'BROUILLON' "
                      "AND COALESCE(P.SUIVI, '') NOT IN ('ANNULE', 'REMPLACE') "
                      "AND NOT EXISTS (SELECT 1 FROM ETATS_SUIVI ES WHERE ES.CODE = P.SUIVI AND ES.BLOQUE_TRANSFERT = TRUE) "
                      "AND %1 AND COALESCE(L.SOLDE, FALSE) = FALSE "
                      "AND COALESCE(L.QUANTITE, 0) - COALESCE(L.QUANTITE_TRANSFORMEE, 0) > 0.00005")
                      .arg(QString::fromLatin1(kLigneOuverte));
    if (!du.EstVide())
        sql += QStringLiteral(" AND P.DATE_PIECE >= :DU");
    if (!au.EstVide())
        sql += QStringLiteral(" AND P.DATE_PIECE <= :AU");
    sql += QStringLiteral(" ORDER BY P.DATE_PIECE, P.ID_PIECE, L.ORDRE");
    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("TIERS"), idFournisseur);
    if (!du.EstVide())
        q->Lier(QStringLiteral("DU"), du.SansHeure().VersDate());
    if (!au.EstVide())
        q->Lier(QStringLiteral("AU"), au.SansHeure().VersDate());
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxLigneRecue l;
        l.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        l.NumeroPiece = NumeroAvecIndice(q->Champ(QStringLiteral("NUMERO")).Texte(), q->Champ(QStringLiteral("INDICE")).Entier(1));
        l.DatePiece = JourDe(q->Champ(QStringLiteral("DATE_PIECE")));
        l.IdLigne = q->Champ(QStringLiteral("ID_LIGNE")).Entier64();
        l.IdArticle = q->Champ(QStringLiteral("ID_ARTICLE")).Entier();
        l.Reference = Rogner(q->Champ(QStringLiteral("REFERENCE")).Texte());
        l.Libelle = Rogner(q->Champ(QStringLiteral("LIBELLE")).Texte());
        l.Unite = Rogner(q->Champ(QStringLiteral("UNITE")).Texte());
        l.Quantite = q->Champ(QStringLiteral("QUANTITE")).Double();
        l.Transformee = q->Champ(QStringLiteral("QUANTITE_TRANSFORMEE")).Double();
        // The same difference the query has already found positive: 12 received and 5 transformed
        // leave 7.
        l.Reste = l.Quantite - l.Transformee;
        l.PrixUnitaireHt = q->Champ(QStringLiteral("PRIX_UNITAIRE_HT")).Devise();
        r << l;
    }
    return r;
}

} // namespace zov::TxPiecesVente
