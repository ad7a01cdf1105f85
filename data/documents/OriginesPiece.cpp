/*
 * Follows the ID_PIECE_ORIGINE links of headers and lines in both directions, to list what a
 * document came from and what was issued from it. Preneurs supplies the takers and Vivante the
 * filter on live documents, and the queries combine them as text. TableDeId and TableLignesDeId
 * choose the tables from the id, so a document and its links are looked up on the same side.
 * LibererBon is the only routine here that writes: it relies on the same two fragments to decide
 * whether a note is still taken.
 */
#include "data/documents/OriginesPiece.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/documents/NouvellePiece.h" // MaintenantPieces

namespace zov::TxPiecesVente {

namespace {

// Not a draft and not cancelled; a NULL follow-up is not a cancellation.
QString Vivante(const QString& alias)
{
    // In SQL a comparison with NULL is not true, so without COALESCE a row with no follow-up would
    // drop out of every live list. The follow-up is compared trimmed and in upper case, the state
    // exactly as stored.
    return QStringLiteral("COALESCE(%1.ETAT, '') <> 'BROUILLON' AND UPPER(TRIM(COALESCE(%1.SUIVI, ''))) <> 'ANNULE'")
        .arg(alias);
}

// The ids of the documents that take :ORIGINE, each once, as a derived table
// with column ID_PIECE: read through both origin indexes rather than by
// scanning the documents.
QString Preneurs(qint64 idPiece)
{
    // UNION, unlike UNION ALL, removes duplicates: a document naming the origin in its header and
    // on three lines gives one row, not four. The counts and lists joined to this table depend on
    // that. The caller binds ORIGINE once by name for both places.
    return QStringLiteral("(SELECT X.ID_PIECE FROM %1 X WHERE X.ID_PIECE_ORIGINE = :ORIGINE "
                          "UNION SELECT L.ID_PIECE FROM %2 L WHERE L.ID_PIECE_ORIGINE = :ORIGINE)")
        .arg(TableDeId(idPiece), TableLignesDeId(idPiece));
}

// Live documents other than `exclu` that take the document.
int PreneursVivants(qint64 idPiece, qint64 exclu)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT COUNT(*) FROM ") + Preneurs(idPiece) + QStringLiteral(" I JOIN ")
                                 + TableDeId(idPiece) + QStringLiteral(" P ON P.ID_PIECE = I.ID_PIECE WHERE P.ID_PIECE <> :EXCLU AND ")
                                 + Vivante(QStringLiteral("P")));
    q->Lier(QStringLiteral("ORIGINE"), idPiece);
    q->Lier(QStringLiteral("EXCLU"), exclu);
    return q->Ouvrir() ? q->Champ(0).Entier() : 0;
}

} // namespace

QVector<qint64> PiecesIssuesParLignes(qint64 idPiece)
{
    QVector<qint64> ids;
    if (idPiece <= 0)
        return ids;
    // The + 0 turns the column into an expression, so that Firebird does not walk an index on
    // ID_PIECE for the grouping and can select by origin instead. GROUP BY leaves one row per
    // document however many of its lines match.
    auto q = Connexion().Requete(QStringLiteral("SELECT L.ID_PIECE + 0 FROM ") + TableLignesDeId(idPiece)
                                 + QStringLiteral(" L WHERE L.ID_PIECE_ORIGINE = ? GROUP BY 1 ORDER BY 1"));
    q->Lier(0, idPiece);
    for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant())
        ids << q->Champ(0).Entier64();
    return ids;
}

// An empty vector gives an empty text, and IN () is not valid SQL, so the caller has to handle
// that case before using the result.
QString ListeIds(const QVector<qint64>& ids)
{
    QStringList textes;
    textes.reserve(ids.size());
    for (qint64 id : ids)
        textes << QString::number(id);
    return textes.join(QLatin1Char(','));
}

QString ConditionIssuesDe(qint64 idPiece, const QString& alias)
{
    // The id is written into the text because a condition returned as a string cannot carry a
    // bound value.
    const QString id = QString::number(idPiece);
    const QString entete = alias + QStringLiteral(".ID_PIECE_ORIGINE = ") + id;
    const QString lignes = TableLignesDeId(idPiece);
    // Looks first whether any line names the id; when none does, the header test alone is enough
    // and the query is spared the OR with a sub-select. The choice reflects the lines at the time
    // of the call, so the condition should be built just before it is used, not kept. The outer
    // parentheses let the caller join it to other conditions with AND.
    if (idPiece <= 0
        || Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 1 FROM ") + lignes + QStringLiteral(" L WHERE L.ID_PIECE_ORIGINE = ?"),
                                      {idPiece}, 0)
               != 1)
        return QLatin1Char('(') + entete + QLatin1Char(')');
    // A sub-select, not a list of ids: an IN list holds at most 1,500 values.
    return QLatin1Char('(') + entete + QStringLiteral(" OR ") + alias + QStringLiteral(".ID_PIECE IN (SELECT L.ID_PIECE FROM ")
        + lignes + QStringLiteral(" L WHERE L.ID_PIECE_ORIGINE = ") + id + QStringLiteral("))");
}

QVector<TxCodeLibelle> PiecesIssues(qint64 idPiece)
{
    QVector<TxCodeLibelle> r;
    if (idPiece <= 0)
        return r;
    // Vivante is left out on purpose of this query: drafts and cancelled documents are listed too,
    // and marked in the label.
    auto q = Connexion().Requete(QStringLiteral("SELECT P.ID_PIECE, P.TYPE_PIECE, COALESCE(P.NUMERO, '') AS NUMERO, "
                                                "COALESCE(P.SUIVI, '') AS SUIVI FROM ")
                                 + Preneurs(idPiece) + QStringLiteral(" I JOIN ") + TableDeId(idPiece)
                                 + QStringLiteral(" P ON P.ID_PIECE = I.ID_PIECE ORDER BY P.ID_PIECE + 0"));
    q->Lier(QStringLiteral("ORIGINE"), idPiece);
    for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant()) {
        TxCodeLibelle e;
        e.Code = QString::number(q->Champ("ID_PIECE").Entier64());
        const QString numero = Rogner(q->Champ("NUMERO").Texte());
        e.Libelle = LibelleType(Rogner(q->Champ("TYPE_PIECE").Texte())) + QLatin1Char(' ') + numero;
        // The draft mark depends on the missing number, not on ETAT. The space added after the
        // kind already separates it, giving "Facture (brouillon)".
        if (numero.isEmpty())
            e.Libelle += Traduire(QStringLiteral("(brouillon)"));
        if (Rogner(q->Champ("SUIVI").Texte()).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
            e.Libelle += QLatin1Char(' ') + Traduire(QStringLiteral("(annulé)"));
        r << e;
    }
    return r;
}

QString DocumentsIssus(qint64 idPiece)
{
    if (idPiece <= 0)
        return {};
    auto q = Connexion().Requete(QStringLiteral("SELECT P.TYPE_PIECE, COALESCE(P.NUMERO, '') AS NUMERO FROM ")
                                 + Preneurs(idPiece) + QStringLiteral(" I JOIN ") + TableDeId(idPiece)
                                 + QStringLiteral(" P ON P.ID_PIECE = I.ID_PIECE WHERE ") + Vivante(QStringLiteral("P"))
                                 + QStringLiteral(" ORDER BY P.ID_PIECE + 0"));
    q->Lier(QStringLiteral("ORIGINE"), idPiece);
    QStringList textes;
    for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant())
        textes << LibelleType(Rogner(q->Champ(0).Texte())) + QLatin1Char(' ') + Rogner(q->Champ(1).Texte());
    return textes.join(QStringLiteral(", "));
}

QVector<TxOrigineDe> Origines(qint64 idPiece)
{
    QVector<TxOrigineDe> r;
    if (idPiece <= 0)
        return r;
    const QString table = TableDeId(idPiece);
    const QString lignes = TableLignesDeId(idPiece);
    // Whether another live document takes the origin, through both origin
    // indexes.
    const QString autres =
        QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 P WHERE P.ID_PIECE_ORIGINE = O.ID_PIECE AND P.ID_PIECE <> :ID AND %3) "
                       "OR EXISTS (SELECT 1 FROM %2 L JOIN %1 P ON P.ID_PIECE = L.ID_PIECE "
                       "WHERE L.ID_PIECE_ORIGINE = O.ID_PIECE AND P.ID_PIECE <> :ID AND %3) THEN 1 ELSE 0 END")
            .arg(table, lignes, Vivante(QStringLiteral("P")));
    auto q = Connexion().Requete(
        QStringLiteral("SELECT O.ID_PIECE, O.TYPE_PIECE, COALESCE(O.NUMERO, '') || CASE WHEN COALESCE(O.INDICE, 1) > 1 "
                       "THEN '.' || LPAD(O.INDICE, 2, '0') ELSE '' END AS NUMERO_AFFICHE, O.ETAT, "
                       "COALESCE(O.PERIODICITE, '') AS PERIODICITE, %3 AS AUTRES "
                       "FROM (SELECT H.ID_PIECE_ORIGINE AS ID FROM %1 H WHERE H.ID_PIECE = :ID AND H.ID_PIECE_ORIGINE IS NOT NULL "
                       "UNION SELECT L.ID_PIECE_ORIGINE FROM %2 L WHERE L.ID_PIECE = :ID AND L.ID_PIECE_ORIGINE IS NOT NULL) I "
                       "JOIN %1 O ON O.ID_PIECE = I.ID ORDER BY O.ID_PIECE")
            .arg(table, lignes, autres));
    q->Lier(QStringLiteral("ID"), idPiece);
    for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant()) {
        TxOrigineDe o;
        o.IdPiece = q->Champ("ID_PIECE").Entier64();
        o.TypePiece = Rogner(q->Champ("TYPE_PIECE").Texte());
        o.Numero = Rogner(q->Champ("NUMERO_AFFICHE").Texte());
        o.Etat = Rogner(q->Champ("ETAT").Texte());
        o.Periodique = !Rogner(q->Champ("PERIODICITE").Texte()).isEmpty();
        o.AutresIssues = q->Champ("AUTRES").Entier() > 0;
        r << o;
    }
    return r;
}

bool LibererBon(qint64 idBon, qint64 idExclu)
{
    if (idBon <= 0)
        return false;
    bool libere = false;
    // The checks and the update share one transaction. A return inside the lambda leaves only the
    // lambda, so `libere` stays false and the function reports that nothing was released.
    Connexion().DansTransaction([&] {
        const QString table = TableDeId(idBon);
        // A validation date without a validating user is the mark of a note frozen by a taking
        // document; with a user set, the row is not selected.
        auto q = Connexion().Requete(QStringLiteral("SELECT P.TYPE_PIECE FROM ") + table
                                     + QStringLiteral(" P WHERE P.ID_PIECE = ? AND P.VALIDEE_LE IS NOT NULL "
                                                      "AND P.ID_VALIDEE_PAR IS NULL AND ")
                                     + Vivante(QStringLiteral("P")));
        q->Lier(0, idBon);
        if (!q->Ouvrir())
            return;
        // The kind is brought to its sales equivalent so that one pair of codes is enough for the
        // test.
        const QString vente = TypeEquivalentVente(Rogner(q->Champ(0).Texte()));
        if (vente != QLatin1String("BLCLI") && vente != QLatin1String("BRCLI"))
            return;
        // `idExclu` lets the document that is giving up the note still have its links in the
        // tables when this is called.
        if (PreneursVivants(idBon, idExclu) > 0)
            return;
        // The user guard again: a user may have validated it meanwhile.
        libere = Connexion().Executer(QStringLiteral("UPDATE ") + table
                                          + QStringLiteral(" SET VALIDEE_LE = NULL, MODIFIE_LE = ?, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                           "WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL AND ID_VALIDEE_PAR IS NULL"),
                                      {MaintenantPieces().VersDateHeure(), idBon})
            > 0;
    });
    return libere;
}

QString TexteOrigines(const QVector<TxOrigineDe>& origines, bool defini)
{
    QStringList types;
    // First pass: the distinct kinds, in order of appearance. Origins devis A, commande B, devis C
    // give two kinds, and the loop below then gathers A and C under the first.
    for (const auto& o : origines)
        if (!types.contains(o.TypePiece))
            types << o.TypePiece;
    QString r;
    for (int i = 0; i < types.size(); ++i) {
        QStringList numeros;
        for (const auto& o : origines)
            if (o.TypePiece == types[i])
                numeros << o.Numero;
        if (i > 0)
            r += QLatin1Char(' ') + Traduire(QStringLiteral("et")) + QLatin1Char(' ');
        const bool plusieurs = numeros.size() > 1;
        // Forms 0 and 2 are the definite singular and plural, 1 and 3 the others. With `defini`
        // false, the two devis take form 3, "des devis A, C", and the single commande form 1, "de
        // la commande B".
        const uint8_t forme = defini ? (plusieurs ? 2 : 0) : (plusieurs ? 3 : 1);
        r += NomType(types[i], forme) + QLatin1Char(' ') + numeros.join(QStringLiteral(", "));
    }
    return r;
}

} // namespace zov::TxPiecesVente
