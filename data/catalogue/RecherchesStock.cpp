/*
 * Answers the lookups made while a stock document is typed, each with one or two SELECT
 * statements. Typed text is trimmed first, and text left empty gets an empty result without a
 * query. The two proposal functions share the same row cap; the article one also filters on the
 * stock test below. The exact lookups by code and barcode do not apply that test, so the id they
 * return can belong to an article that holds no stock.
 */
#include "data/catalogue/RecherchesStock.h"

#include "core/Connexion.h"
#include "data/reference/MotsArticles.h"

namespace zov::TxPiecesStock {

namespace {

// The stock test of a stock document line, over the alias A of ARTICLES.
const char* const GereStock =
    "COALESCE(A.GESTION_STOCK, FALSE) AND UPPER(COALESCE(A.TYPE_ARTICLE, '')) NOT IN ('PRESTATION', 'COMPOSE') "
    "AND NOT (UPPER(COALESCE(A.TYPE_ARTICLE, '')) = 'NOMENCLATURE' AND NOT COALESCE(A.FABRICATION_PREALABLE, FALSE))";

// The result is written into the SQL text after FIRST: 0 or -5 gives 12, 30 stays 30. There is no
// upper bound.
int32_t Limite(int32_t nombre) { return nombre > 0 ? nombre : 12; }

// Opens the query itself, so parameters must be bound before the call. The SELECT must give code,
// label and active flag in that order.
QVector<TxCodeLibelle> Propositions(TxRequete& q)
{
    QVector<TxCodeLibelle> r;
    for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
        TxCodeLibelle c;
        c.Code = q.Champ(0).Texte();
        QString libelle = q.Champ(1).Texte();
        // Only trailing spaces go, so that the inactive mark follows the label directly; leading
        // ones are kept.
        while (!libelle.isEmpty() && libelle.back().isSpace())
            libelle.chop(1);
        if (!q.Champ(2).Booleen(true))
            libelle += QStringLiteral(" (inactif)");
        c.Libelle = libelle;
        r.push_back(c);
    }
    return r;
}

} // namespace

QVector<TxCodeLibelle> ProposerArticles(const QString& texte, int32_t nombre)
{
    // The cut at 250 matches the CAST in the statement; a longer value would make the conversion
    // fail.
    const QString t = Rogner(texte).toUpper().left(250);
    if (t.isEmpty())
        return {};
    const QString limite = QString::number(Limite(nombre));
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST %1 A.CODE, A.LIBELLE, A.ACTIF FROM ARTICLES A "
                                                "WHERE A.CODE STARTING WITH CAST(? AS VARCHAR(250)) AND %2 ORDER BY A.CODE")
                                     .arg(limite, QLatin1String(GereStock)));
    q->Lier(0, t);
    QVector<TxCodeLibelle> r = Propositions(*q);
    if (!r.isEmpty())
        return r;
    // The word index, read through a join on the ids it finds.
    const QString ids = TxMotsArticles::ConditionRecherche(TxMotsArticles::Mots(t), t);
    // No condition means that the text gave nothing to search by; r is empty at this point.
    if (ids.isEmpty())
        return r;
    // All three markers are filled by one call to arg, in a single pass. Chained calls would take
    // a "%1" or "%3" brought in by the typed text inside ids for a marker.
    auto m = Connexion().Requete(QStringLiteral("SELECT FIRST %1 A.CODE, A.LIBELLE, A.ACTIF FROM %2 W "
                                                "JOIN ARTICLES A ON A.ID_ARTICLE = W.ID_ARTICLE WHERE %3 ORDER BY A.CODE")
                                     .arg(limite, ids, QLatin1String(GereStock)));
    return Propositions(*m);
}

// The cap applies after the sort, and matches on the code sort as 0 before matches on the name
// alone. With a cap of 12 and 9 suppliers matching by code, at most 3 places are left for names.
QVector<TxCodeLibelle> ProposerFournisseurs(const QString& texte, int32_t nombre)
{
    QVector<TxCodeLibelle> r;
    const QString t = Rogner(texte).toUpper().left(250);
    if (t.isEmpty())
        return r;
    // The text is bound: a typed "%" or "_" matches itself.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT FIRST %1 CODE, NOM FROM V_FOURNISSEURS WHERE COALESCE(ACTIF, TRUE) "
                       "AND (UPPER(CODE) STARTING WITH CAST(:T AS VARCHAR(250)) OR UPPER(NOM) CONTAINING CAST(:T AS VARCHAR(250))) "
                       "ORDER BY CASE WHEN UPPER(CODE) STARTING WITH CAST(:T AS VARCHAR(250)) THEN 0 ELSE 1 END, CODE")
            .arg(Limite(nombre)));
    // One binding serves every place where :T appears in the statement.
    q->Lier(QStringLiteral("T"), t);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle c;
        c.Code = q->Champ(0).Texte();
        c.Libelle = q->Champ(1).Texte();
        r.push_back(c);
    }
    return r;
}

// Exact match on the trimmed code, with its case as typed, unlike the proposals. When several
// articles share the code, the lowest id wins. The "+ 0" keeps Firebird from walking the index on
// ID_ARTICLE to sort, which leaves the condition on CODE to drive the search.
int32_t ArticleParCode(const QString& code)
{
    const QString t = Rogner(code);
    if (t.isEmpty())
        return 0;
    // Looked up for every code typed in a line: its statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES WHERE CODE = ? ORDER BY ID_ARTICLE + 0"));
    q->Lier(0, t);
    return q->Ouvrir() ? q->Champ(0).Entier() : 0;
}

int32_t ArticleParCodeBarre(const QString& codeBarre)
{
    const QString t = Rogner(codeBarre);
    if (t.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES WHERE CODE_BARRE = ? ORDER BY ID_ARTICLE + 0"), {t}, 0);
}

// Adds no test on ACTIF, unlike ProposerFournisseurs, so a supplier that is not proposed can still
// be found by its code.
int32_t FournisseurParCode(const QString& code, QString& nom)
{
    // Cleared before any return, so a failed lookup never leaves the previous supplier's name with
    // the caller.
    nom.clear();
    const QString t = Rogner(code);
    if (t.isEmpty())
        return 0;
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 ID_TIERS, NOM FROM V_FOURNISSEURS WHERE CODE = ? ORDER BY ID_TIERS + 0"));
    q->Lier(0, t);
    if (!q->Ouvrir())
        return 0;
    nom = Rogner(q->Champ(1).Texte());
    return q->Champ(0).Entier();
}

// A zero amount can mean that there is no link or that the price is zero; FournisseurLie tells the
// two apart.
Monnaie PrixFournisseur(int32_t idArticle, int32_t idTiers)
{
    if (idArticle <= 0 || idTiers <= 0)
        return {};
    return Connexion().ScalaireDevise(
        QStringLiteral("SELECT FIRST 1 PRIX_ACHAT FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
        {idArticle, idTiers}, Monnaie());
}

bool FournisseurLie(int32_t idArticle, int32_t idTiers)
{
    if (idArticle <= 0 || idTiers <= 0)
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
               {idArticle, idTiers}, 0) > 0;
}

// RDB$DATABASE is Firebird's one-row table, used here just to call the function. A value made of
// blanks counts as unset and gives the default; any other is returned untrimmed.
QString Preference(const QString& cle, const QString& defaut)
{
    const QString v = Connexion().ScalaireChaine(QStringLiteral("SELECT FN_PREF(?) FROM RDB$DATABASE"), {cle}, QString());
    return Rogner(v).isEmpty() ? defaut : v;
}

} // namespace zov::TxPiecesStock
