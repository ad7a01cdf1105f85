/*
 * Links the garage nature of an article to its article type and stores it in a row beside the
 * article. The Natures table gives the label, the option and the types of each nature; the
 * opposite direction, from type to natures, is written out in NatureParDefaut and NaturesDuType,
 * and both must stay in step with the table. Reading deduces a nature when none is stored. Saving
 * checks the nature against the article's type, then writes only if something differs.
 */
#include "data/catalogue/Rorade.h"

#include "core/Connexion.h"
#include "core/LectureParIds.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"

namespace zov {

namespace {

// One row of the table below. A nature without an option repeats the same type in both last
// fields, so the option flag has no effect on it.
struct TxNature {
    const char* Code;
    // Holds accented text and is read as UTF-8; the codes are plain ASCII.
    const char* Libelle;
    const char* Contexte; // translation context of the label, or none
    const char* Option;   // caption of the type option, or none
    // Article type when the option is ticked, the next field when it is not: PIECE gives SERIALISE
    // or UNITE, DIVERS gives UNITE or PRESTATION.
    const char* AvecOption;
    const char* SansOption;
};

// The order is visible outside: NaturesRivura returns the codes in it. A nature added here must
// also be added to NaturesDuType, or NatureConvient will refuse it for every type.
const TxNature Natures[] = {
    {"PIECE", "Pièce", nullptr, "Suivi par numéro de série", "SERIALISE", "UNITE"},
    {"PNEU", "Pneu", nullptr, "Suivi par numéro de série", "SERIALISE", "UNITE"},
    {"FLUIDE", "Fluide", nullptr, nullptr, "UNITE", "UNITE"},
    {"DIVERS", "Divers", "nature", "Géré en stock", "UNITE", "PRESTATION"},
    {"MO", "Main-d'œuvre", nullptr, nullptr, "PRESTATION", "PRESTATION"},
    {"FORFAIT", "Forfait", nullptr, "Un compte de vente par composante", "COMPOSE", "NOMENCLATURE"},
    {"TEXTE", "Texte", "nature", nullptr, "TEXTE", "TEXTE"},
};

// The pointer refers to the static table and stays valid; it is null for an unknown code,
// including one in lower case.
const TxNature* Trouver(const QString& code)
{
    for (const TxNature& n : Natures)
        if (code == QLatin1String(n.Code))
            return &n;
    return nullptr;
}

bool Est(const QString& type, const char* code) { return Rogner(type).compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// Reads columns by their position in SqlLecture, so the two must change together. Without
// avecAtelier the workshop is left as it was in the record.
void LireLigne(const TxRequete& q, TxArticleRivura& r, bool avecAtelier)
{
    // The left join gives null here when the article has no row of its own. The nature is then
    // deduced from the type and the hourly flag, and the other settings keep their defaults.
    if (q.Champ(2).EstNull()) {
        r.Nature = NatureParDefaut(Rogner(q.Champ(1).Texte()), q.Champ(3).Booleen(false));
        return;
    }
    r.Nature = Rogner(q.Champ(2).Texte());
    r.MoPeinture = q.Champ(4).Booleen(false);
    if (avecAtelier)
        r.IdAtelier = q.Champ(5).Entier(0);
}

// Ends on WHERE: each reader appends its own condition on the id.
const char* const SqlLecture =
    "SELECT A.ID_ARTICLE, A.TYPE_ARTICLE, R.NATURE_RIVURA, A.PRESTATION_HORAIRE, R.MO_PEINTURE, R.ID_ATELIER "
    "FROM ARTICLES A LEFT JOIN ARTICLES_RIVURA R ON R.ID_ARTICLE = A.ID_ARTICLE WHERE ";

} // namespace

QStringList NaturesRivura()
{
    QStringList r;
    for (const TxNature& n : Natures)
        r << QString::fromLatin1(n.Code);
    return r;
}

QString LibelleNature(const QString& nature)
{
    const TxNature* n = Trouver(nature);
    if (!n)
        return {};
    const QString l = QString::fromUtf8(n->Libelle);
    return n->Contexte ? TraduireContexte(QString::fromLatin1(n->Contexte), l) : Traduire(l);
}

// True for the natures that have an option caption, which are PIECE, PNEU, DIVERS and FORFAIT.
// FLUIDE gives false although its type is UNITE.
bool NatureMarchandise(const QString& nature)
{
    const TxNature* n = Trouver(nature);
    return n && n->Option;
}

QString LibelleOptionNature(const QString& nature)
{
    const TxNature* n = Trouver(nature);
    return n && n->Option ? Traduire(QString::fromUtf8(n->Option)) : QString();
}

QString TypeArticleDeNature(const QString& nature, bool option)
{
    const TxNature* n = Trouver(nature);
    return n ? QString::fromLatin1(option ? n->AvecOption : n->SansOption) : QString();
}

// An hourly PRESTATION gives MO, any other gives DIVERS. UNITE, SERIALISE and unknown or empty
// types all end at PIECE. The result must belong to what NaturesDuType lists for the same type, as
// it does for each branch here.
QString NatureParDefaut(const QString& typeArticle, bool prestationHoraire)
{
    if (Est(typeArticle, "PRESTATION"))
        return prestationHoraire ? QStringLiteral("MO") : QStringLiteral("DIVERS");
    if (Est(typeArticle, "TEXTE"))
        return QStringLiteral("TEXTE");
    if (Est(typeArticle, "NOMENCLATURE") || Est(typeArticle, "COMPOSE"))
        return QStringLiteral("FORFAIT");
    return QStringLiteral("PIECE");
}

// DIVERS appears under two types because its option switches it between UNITE and PRESTATION. The
// last list serves UNITE and also any type not tested above.
QStringList NaturesDuType(const QString& typeArticle)
{
    if (Est(typeArticle, "SERIALISE"))
        return {QStringLiteral("PIECE"), QStringLiteral("PNEU")};
    if (Est(typeArticle, "PRESTATION"))
        return {QStringLiteral("MO"), QStringLiteral("DIVERS")};
    if (Est(typeArticle, "NOMENCLATURE") || Est(typeArticle, "COMPOSE"))
        return {QStringLiteral("FORFAIT")};
    if (Est(typeArticle, "TEXTE"))
        return {QStringLiteral("TEXTE")};
    return {QStringLiteral("PIECE"), QStringLiteral("PNEU"), QStringLiteral("FLUIDE"), QStringLiteral("DIVERS")};
}

// The nature is compared exactly, so it must already be trimmed and in upper case; the type may be
// in any case.
bool NatureConvient(const QString& nature, const QString& typeArticle) { return NaturesDuType(typeArticle).contains(nature); }

// A type without garage wording, TEXTE among them, keeps the label passed in, untranslated.
QString LibelleTypeRivura(const QString& typeArticle, const QString& libelle)
{
    if (Est(typeArticle, "UNITE"))
        return Traduire(QStringLiteral("Pièces, pneus, fluides"));
    if (Est(typeArticle, "SERIALISE"))
        return Traduire(QStringLiteral("Pièces, pneus à n° de série"));
    if (Est(typeArticle, "PRESTATION"))
        return Traduire(QStringLiteral("Main-d'œuvre, divers"));
    if (Est(typeArticle, "NOMENCLATURE"))
        return Traduire(QStringLiteral("Forfaits"));
    if (Est(typeArticle, "COMPOSE"))
        return Traduire(QStringLiteral("Forfaits par composante"));
    return libelle;
}

bool TypeRivura(const QString& typeArticle)
{
    for (const char* t : {"UNITE", "SERIALISE", "PRESTATION", "NOMENCLATURE", "COMPOSE", "TEXTE"})
        if (Est(typeArticle, t))
            return true;
    return false;
}

// An id of 0 or less, or one without an article, gives PIECE, where the list version leaves the
// nature empty.
TxArticleRivura LireArticleRivura(int32_t idArticle)
{
    TxArticleRivura r;
    r.IdArticle = idArticle;
    r.Nature = QStringLiteral("PIECE");
    if (idArticle <= 0)
        return r;
    auto q = Connexion().Requete(QString::fromLatin1(SqlLecture) + QStringLiteral("A.ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    if (q->Ouvrir())
        LireLigne(*q, r, true);
    return r;
}

// Entries are created before the query, so the result keeps the order of the ids whatever order
// the rows come in. IdAtelier stays 0 here even when a workshop is stored; use LireArticleRivura
// to get it.
QVector<TxArticleRivura> LireArticlesRivura(const QVector<int32_t>& ids)
{
    QVector<TxArticleRivura> r;
    for (int32_t id : ids) {
        TxArticleRivura e;
        e.IdArticle = id;
        r.push_back(e);
    }
    LireParIds(QString::fromLatin1(SqlLecture) + QStringLiteral("A.ID_ARTICLE IN (%1)"), ids, [&](TxRequete& q) {
        const int32_t id = q.Champ(0).Entier();
        // No stop at the first match: an id given twice has two entries, and both must be filled.
        for (TxArticleRivura& e : r)
            if (e.IdArticle == id)
                LireLigne(q, e, false);
    });
    return r;
}

void EnregistrerArticleRivura(const TxArticleRivura& donnees)
{
    TxArticleRivura d = donnees;
    d.Nature = Rogner(d.Nature).toUpper();
    // An empty label is the test for an unknown code.
    if (LibelleNature(d.Nature).isEmpty())
        throw EZov(Traduire(QStringLiteral("Indiquez la nature : pièce, pneu, fluide, divers, main-d'œuvre, forfait ou texte.")));
    const QString type = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT TYPE_ARTICLE FROM ARTICLES WHERE ID_ARTICLE = ?"),
                                                           {d.IdArticle}, QString()));
    if (type.isEmpty())
        throw EZov(Traduire(QStringLiteral("Cet article n'existe plus.")));
    // For an article of type UNITE, DIVERS passes and MO is refused.
    if (!NatureConvient(d.Nature, type))
        throw EZov(Format(Traduire(QStringLiteral("La nature « %s » ne convient pas à cette fiche : elle a été créée pour "
                                                  "autre chose, et cela ne se change plus. Créez une fiche neuve.")),
                          {LibelleNature(d.Nature)}));
    // Keeps the paint flag from being stored with another nature, for instance when an article
    // changes from MO to DIVERS.
    if (d.Nature != QLatin1String("MO"))
        d.MoPeinture = false;
    const TxArticleRivura actuel = LireArticleRivura(d.IdArticle);
    const int32_t atelier = d.IdAtelier > 0 ? d.IdAtelier : 0;
    // Equal values do not prove that a row exists, since reading deduces a nature without one. A
    // UNITE article with no row already reads as PIECE; saving PIECE must still create the row,
    // hence the count.
    if (actuel.Nature == d.Nature && actuel.MoPeinture == d.MoPeinture && actuel.IdAtelier == atelier &&
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA WHERE ID_ARTICLE = ?"),
                                   {d.IdArticle}, 0) == 1)
        return;
    // Updates the article's row or inserts it if there is none. No workshop is stored as NULL, not
    // 0.
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA, MO_PEINTURE, "
                                        "ID_ATELIER) VALUES (?, ?, ?, ?) MATCHING (ID_ARTICLE)"),
                         {d.IdArticle, d.Nature, d.MoPeinture, atelier > 0 ? QVariant(atelier) : QVariant()});
}

bool EstMoPeinture(int32_t idArticle)
{
    if (idArticle <= 0)
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA WHERE ID_ARTICLE = ? AND MO_PEINTURE IS TRUE"),
               {idArticle}, 0) == 1;
}

// The expression goes into the SQL as it stands, so it must be SQL text such as a column name,
// never typed input. Labels are translated when the string is built, and a value outside the table
// gives NULL, as there is no ELSE.
QString SqlLibelleNature(const QString& expression)
{
    QString r = QStringLiteral("CASE ") + expression;
    for (const TxNature& n : Natures)
        r += QStringLiteral(" WHEN ") + LitteralSql(QString::fromLatin1(n.Code)) + QStringLiteral(" THEN ") +
             LitteralSql(LibelleNature(QString::fromLatin1(n.Code)));
    return r + QStringLiteral(" END");
}

QString SqlDansListe(const QString& colonne, const QStringList& textes)
{
    // "IN ()" is not valid SQL, so the caller must leave the condition out when it gets an empty
    // string.
    if (textes.isEmpty())
        return {};
    QStringList l;
    for (const QString& t : textes)
        l << LitteralSql(t);
    return colonne + QStringLiteral(" IN (") + l.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace zov
