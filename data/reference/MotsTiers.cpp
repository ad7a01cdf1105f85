/*
 * Builds the SQL text of a word search. The typed words become a derived table of matching
 * ID_TIERS, which the customer and supplier searches join as X and which a choice list hands on to
 * TxMotsArticles. Each search uses the same FROM text and condition twice, first in a probe run on
 * the connection, then in the statement it returns, so both must keep testing the same rows.
 */
#include "data/reference/MotsTiers.h"

#include "core/Connexion.h"
#include "core/LitteralSql.h"
#include "data/reference/MotsArticles.h"

namespace zov {

namespace {

// The parentheses keep an OR in the extra condition from undoing the base filter: V.ACTIF with A
// OR B gives V.ACTIF AND (A OR B).
QString Condition(const QString& base, const QString& sup)
{
    const QString s = Rogner(sup);
    return s.isEmpty() ? base : base + QStringLiteral(" AND (") + s + u')';
}

} // namespace

QString TxMotsTiers::SousRequete(const QStringList& mots)
{
    if (mots.isEmpty())
        return {};
    // The first (longest) word drives the scan of the index; each further
    // word must begin another word of the same party.
    QString s = QStringLiteral("(SELECT DISTINCT M.ID_TIERS FROM TIERS_MOTS M WHERE M.MOT STARTING WITH ") + LitteralSql(mots[0]);
    for (int k = 1; k < mots.size(); ++k) {
        const QString m = QStringLiteral("M%1").arg(k);
        // One arg call fills every %1 with the alias M1, M2 and so on. The typed word is appended
        // after that call, so a percent sign in it is not taken for a placeholder.
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM TIERS_MOTS %1 WHERE %1.ID_TIERS = M.ID_TIERS AND %1.MOT STARTING WITH ")
                 .arg(m)
            + LitteralSql(mots[k]) + u')';
    }
    return s + u')';
}

bool TxMotsTiers::ExisteUne(const QString& partieFrom, const QString& condition)
{
    // FIRST 1 caps the inner table at one row, so the count is 0 or 1 and the matches are not all
    // counted.
    try {
        return Connexion().ScalaireEntier(
                   QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS UN FROM ") + partieFrom + QStringLiteral(" WHERE ")
                       + condition + u')',
                   {}, 0)
            > 0;
    } catch (const std::exception&) {
        return false;
    }
}

QString TxMotsTiers::SqlClients(const QString& texte, const QString& conditionSup)
{
    const QString mots = SousRequete(TxMotsArticles::Mots(texte));
    if (mots.isEmpty())
        return {};
    const QString from =
        mots + QStringLiteral(" X JOIN TIERS T ON T.ID_TIERS = X.ID_TIERS JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS");
    const QString condition = Condition(QStringLiteral("T.TYPE_TIERS = 'CLIENT' AND T.ACTIF"), conditionSup);
    // The LEFT JOINs added below cannot remove a row, so the probe does without them.
    if (!ExisteUne(from, condition))
        return {};
    // The first active contact by a join on its key: no lateral join in Firebird 3.
    return QStringLiteral("SELECT FIRST 200 T.ID_TIERS, T.CODE, A.NOM, A.VILLE, COALESCE(P.NOM, A.PAYS) AS PAYS, "
                          "K.TELEPHONE, K.PORTABLE FROM ")
        + from
        + QStringLiteral(" LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE"
                         " LEFT JOIN PAYS P ON P.CODE = A.PAYS"
                         " LEFT JOIN TIERS_CONTACTS K ON K.ID_CONTACT = (SELECT MIN(K2.ID_CONTACT + 0) FROM TIERS_CONTACTS K2"
                         " WHERE K2.ID_TIERS = T.ID_TIERS AND K2.ACTIF IS TRUE) WHERE ")
        + condition + QStringLiteral(" ORDER BY T.CODE");
}

QString TxMotsTiers::SqlFournisseurs(const QString& texte, const QString& conditionSup)
{
    const QString mots = SousRequete(TxMotsArticles::Mots(texte));
    if (mots.isEmpty())
        return {};
    const QString from = mots + QStringLiteral(" X JOIN V_FOURNISSEURS V ON V.ID_TIERS = X.ID_TIERS");
    const QString condition = Condition(QStringLiteral("V.ACTIF"), conditionSup);
    if (!ExisteUne(from, condition))
        return {};
    return QStringLiteral("SELECT FIRST 200 V.ID_TIERS, V.CODE, V.NOM, V.VILLE, COALESCE(P.NOM, V.PAYS) AS PAYS, "
                          "V.TELEPHONE, V.PORTABLE FROM ")
        + from + QStringLiteral(" LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE ") + condition + QStringLiteral(" ORDER BY V.CODE");
}

QString TxMotsTiers::SqlChoix(const QString& texte, const QString& sql, const QString& alias)
{
    // ID_TIERS is the key because it is the one column SousRequete selects.
    return TxMotsArticles::SqlParMots(SousRequete(TxMotsArticles::Mots(texte)), sql, alias, QStringLiteral("ID_TIERS"));
}

} // namespace zov
