/*
 * Describes the tools consulter_base and montrer_fiche to the model as JSON and carries out its
 * calls to them. Each call reads its members through TexteEntree and NombreEntree, which turn a
 * missing or wrongly typed value into an empty text or 0. Both handlers return a text and set
 * erreur, and they add to a list owned by the caller: the searches made, or the links to show. The
 * member names written in the definitions are the ones the handlers look up, so they must change
 * together.
 */
#include "assistant/OutilsConsultation.h"

#include "assistant/VuesIa.h"
#include "core/JsonOrdonne.h"

#include <QJsonValue>

#include <cmath>

namespace zov {

namespace {

// Must be called while the enclosing properties object is open; it closes only the object it opens
// itself.
void ProprieteTexte(TxJsonOrdonne& j, const QString& nom, const QString& description)
{
    j.Objet(nom).Texte(QStringLiteral("type"), QStringLiteral("string"));
    if (!description.isEmpty())
        j.Texte(QStringLiteral("description"), description);
    j.FinObjet();
}

// Besides white space it strips control characters below 32 from both ends. When the text is all
// blank, d meets f and the result is empty.
QString RognerEntree(const QString& s)
{
    qsizetype d = 0, f = s.size();
    while (d < f && (s[d].isSpace() || s[d].unicode() < 32))
        ++d;
    while (f > d && (s[f - 1].isSpace() || s[f - 1].unicode() < 32))
        --f;
    return s.mid(d, f - d);
}

} // namespace

QString DefinitionsOutilsConsultation()
{
    TxJsonOrdonne j;
    j.Tableau();
    // Leaves the properties object open for the ProprieteTexte calls that follow.
    j.Objet()
        .Texte(QStringLiteral("name"), QStringLiteral("consulter_base"))
        .Texte(QStringLiteral("description"),
               QStringLiteral("Exécute une requête SELECT en lecture seule (Firebird 3) sur les vues du dossier et rend son "
                              "résultat : une ligne d'en-tête puis les lignes, colonnes séparées par des tabulations, 200 "
                              "lignes au plus. À appeler pour toute question sur les données : clients, fournisseurs, "
                              "articles, stock, documents de vente, échéances, règlements. En cas d'erreur, le message dit "
                              "pourquoi : corrige la requête et recommence."))
        .Booleen(QStringLiteral("strict"), true)
        .Objet(QStringLiteral("input_schema"))
        .Texte(QStringLiteral("type"), QStringLiteral("object"))
        .Objet(QStringLiteral("properties"));
    ProprieteTexte(j, QStringLiteral("objet"),
                   QStringLiteral("Ce que la requête cherche, en quelques mots, dans la langue de l'utilisateur ; affiché "
                                  "pendant la recherche (ex. : le chiffre d'affaires d'octobre par client)."));
    ProprieteTexte(j, QStringLiteral("sql"), QStringLiteral("La requête : une seule instruction SELECT."));
    // Closes properties first, because required and additionalProperties belong beside it in
    // input_schema; the last two calls close input_schema and the tool.
    j.FinObjet()
        .Textes(QStringLiteral("required"), {QStringLiteral("objet"), QStringLiteral("sql")})
        .Booleen(QStringLiteral("additionalProperties"), false)
        .FinObjet()
        .FinObjet();
    // The description asks the model for five links at most, while the limit applied by
    // OutilMontrerFiche is MaxLiensAssistant. The genres are lower case here and upper-cased when
    // the call is read.
    j.Objet()
        .Texte(QStringLiteral("name"), QStringLiteral("montrer_fiche"))
        .Texte(QStringLiteral("description"),
               QStringLiteral("Ajoute sous la réponse un lien qui ouvre une fiche du logiciel : un client, un fournisseur, "
                              "un article, un véhicule ou un document de vente. À appeler pour les fiches dont parle la "
                              "réponse et que l'utilisateur voudra sans doute ouvrir, cinq au plus."))
        .Booleen(QStringLiteral("strict"), true)
        .Objet(QStringLiteral("input_schema"))
        .Texte(QStringLiteral("type"), QStringLiteral("object"))
        .Objet(QStringLiteral("properties"))
        .Objet(QStringLiteral("genre"))
        .Texte(QStringLiteral("type"), QStringLiteral("string"))
        .Textes(QStringLiteral("enum"), {QStringLiteral("client"), QStringLiteral("fournisseur"), QStringLiteral("article"),
                                         QStringLiteral("vehicule"), QStringLiteral("piece")})
        .FinObjet()
        .Objet(QStringLiteral("id"))
        .Texte(QStringLiteral("type"), QStringLiteral("integer"))
        .Texte(QStringLiteral("description"),
               QStringLiteral("L'identifiant : ID_CLIENT, ID_FOURNISSEUR, ID_ARTICLE, ID_VEHICULE ou ID_PIECE."))
        .FinObjet();
    ProprieteTexte(j, QStringLiteral("libelle"),
                   QStringLiteral("Le texte du lien, court : le numéro du document et le client, le nom du client, le "
                                  "code de l'article."));
    j.FinObjet()
        .Textes(QStringLiteral("required"), {QStringLiteral("genre"), QStringLiteral("id"), QStringLiteral("libelle")})
        .Booleen(QStringLiteral("additionalProperties"), false)
        .FinObjet()
        .FinObjet();
    j.FinTableau();
    return j.Texte();
}

QString TexteEntree(const QJsonObject& entree, const QString& nom)
{
    const QJsonValue v = entree.value(nom);
    return v.isString() ? v.toString() : QString();
}

double NombreEntree(const QJsonObject& entree, const QString& nom)
{
    const QJsonValue v = entree.value(nom);
    // A number sent as text, such as "12", is not converted: it gives 0.
    return v.isDouble() ? v.toDouble() : 0;
}

QString OutilConsulterBase(const QJsonObject& entree, const QStringList& vues, QVector<TxRecherche>& recherches,
                           bool& erreur)
{
    TxRecherche r{TexteEntree(entree, QStringLiteral("objet")), TexteEntree(entree, QStringLiteral("sql")), {}};
    QString texte;
    // The message of a refused or failed query becomes the tool's result, so the model can correct
    // its SQL and try again. An exception not derived from std::exception leaves the function
    // before the search is recorded.
    try {
        texte = ExecuterSqlIa(r.Sql, vues);
        erreur = false;
    } catch (const std::exception& e) {
        texte = QString::fromUtf8(e.what());
        r.Erreur = texte;
        erreur = true;
    }
    recherches.push_back(r);
    return texte;
}

QString OutilMontrerFiche(const QJsonObject& entree, QVector<TxLienAssistant>& liens, bool& erreur)
{
    erreur = false;
    const QString genre = TexteEntree(entree, QStringLiteral("genre")).toUpper();
    const double n = NombreEntree(entree, QStringLiteral("id"));
    // The range is tested before the cast, since converting a double that does not fit in qint64
    // is undefined. Below 9e15 a double still holds each whole number exactly. Fractions are cut:
    // 12.7 gives 12, and 0.5 gives 0, which is refused below.
    const qint64 id = std::isfinite(n) && std::fabs(n) < 9e15 ? qint64(n) : 0;
    static const QStringList genres = {"CLIENT", "FOURNISSEUR", "ARTICLE", "VEHICULE", "PIECE"};
    if (!genres.contains(genre) || id < 1) {
        erreur = true;
        return QStringLiteral("Genre ou identifiant invalide.");
    }
    // A repeat is answered without setting erreur, and the label first given stays. This test
    // comes before the limit, so a link already in a full list is still reported as shown.
    for (const TxLienAssistant& l : liens)
        if (l.Genre == genre && l.Id == id)
            return QStringLiteral("Ce lien est déjà affiché.");
    // A full list is not an error either: the text tells the model that this link is left out.
    if (liens.size() >= MaxLiensAssistant)
        return QStringLiteral("Assez de liens pour cette réponse : celui-ci n'est pas affiché.");
    QString libelle = RognerEntree(TexteEntree(entree, QStringLiteral("libelle")));
    // The fallback label joins genre and id, for example "article 42".
    if (libelle.isEmpty())
        libelle = QStringLiteral("%1 %2").arg(genre.toLower()).arg(id);
    liens.push_back({genre, id, libelle});
    return QStringLiteral("Lien affiché sous la réponse.");
}

} // namespace zov
