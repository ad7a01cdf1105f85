/*
 * Runs a conversation with the model as a loop of requests and replies, leaving the network calls
 * to the caller. Demander opens a question, Requete writes the JSON to send, and Traiter reads the
 * reply: true asks the caller to send a new Requete, false means that the question has ended or
 * that none was running. Tool calls are run between two rounds, and their results join FMessages,
 * the history that goes out with each request. A question that fails is taken back out of this
 * history, down to FMarque. Echange sums up the latest question for the journal.
 */
#include "assistant/Conversation.h"

#include "core/Format.h"
#include "core/JsonOrdonne.h"
#include "core/Types.h"

#include <QJsonDocument>
#include <QUuid>

#include <cmath>

namespace zov {

namespace {

const QString DeuxLignes = QStringLiteral("\r\n\r\n");

// Every character outside ASCII in a JSON text stands inside a string, where
// its "\u" escape means the same.
QByteArray VersAscii(const QString& json)
{
    QByteArray r;
    r.reserve(json.size());
    for (QChar c : json) {
        if (c.unicode() < 128)
            r.append(char(c.unicode()));
        else
            r.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return r;
}

// A missing or non-numeric count gives 0, so it adds nothing to the totals in Traiter.
int EntierJson(const QJsonValue& v) { return v.isDouble() ? int(v.toDouble()) : 0; }

} // namespace

// Writes a value by calling itself on array items and object members. QJsonObject iterates in key
// order, so equal values give equal bytes.
QByteArray JsonAscii(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers below 2^53 are exact in a double and fit a qint64, so 3.0 is written 3.
        // Others get 17 significant digits, enough to read back the same double: 0.1 gives
        // 0.10000000000000001. Infinity and NaN have no JSON form and become null.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QByteArray::number(qint64(d));
        return std::isfinite(d) ? QByteArray::number(d, 'g', 17) : QByteArray("null");
    }
    case QJsonValue::String:
        return TxJsonOrdonne::Chaine(v.toString());
    case QJsonValue::Array: {
        QByteArray r = "[";
        bool premier = true;
        for (const QJsonValue& e : v.toArray()) {
            if (!premier)
                r += ',';
            premier = false;
            r += JsonAscii(e);
        }
        return r + ']';
    }
    case QJsonValue::Object: {
        QByteArray r = "{";
        const QJsonObject o = v.toObject();
        bool premier = true;
        for (auto i = o.begin(); i != o.end(); ++i) {
            if (!premier)
                r += ',';
            premier = false;
            r += TxJsonOrdonne::Chaine(i.key()) + ':' + JsonAscii(i.value());
        }
        return r + '}';
    }
    // Null and undefined values both end here, which keeps the text valid JSON.
    default:
        return "null";
    }
}

TxConversation::TxConversation(const TxConfigAssistant& config, const QStringList& vues, const QString& systeme,
                               const QString& contexte)
    : FId(QUuid::createUuid().toString(QUuid::WithBraces)), FConfig(config), FVues(vues), FSysteme(systeme),
      FContexte(contexte)
{
}

// Resets what belongs to one question: text, searches, links, proposal, counters, effort. The
// history stays, and so do FSansRepli, FSansCache and FSansStrict: a feature the service has
// refused is not tried again at the next question.
void TxConversation::Demander(const QString& question)
{
    if (FEnCours)
        throw EZov(QStringLiteral("Une question est déjà en cours."));
    FQuestion = question.trimmed();
    FTexte.clear();
    FIssue.clear();
    FErreur.clear();
    FRecherches.clear();
    FLiens.clear();
    FProposition = {};
    FEtablissements.clear();
    FTours = 0;
    FJetonsEntree = FJetonsSortie = FJetonsCache = FJetonsCacheEcrit = 0;
    FModeleRepondu.clear();
    FTexteAvant.clear();
    FEffortReduit = false;
    FIdEchange = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Must run before FMarque is set, because it may remove messages from the front and shift the
    // indexes. With 6 messages left, FMarque is 6, the index the new question takes.
    Alleger();
    FMarque = int(FMessages.size());
    // The question's content is a plain string, while tool results are sent as an array; Alleger
    // tells the two kinds of user message apart by this.
    FMessages.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), FQuestion}});
    FEnCours = true;
    FDureeMs = 0;
    FChrono.restart();
}

// Shortens the history before a new question: long tool results become a one-line note, thinking
// blocks go, and the oldest exchanges are dropped. Messages of the running question are never
// touched, as this runs only between two questions.
void TxConversation::Alleger()
{
    // Starts at FAllege, since the messages before it were shortened by an earlier call.
    for (int i = FAllege; i < FMessages.size(); ++i) {
        if (!FMessages[i].isObject())
            continue;
        QJsonObject m = FMessages[i].toObject();
        if (!m.value(QStringLiteral("content")).isArray())
            continue;
        const QJsonArray contenu = m.value(QStringLiteral("content")).toArray();
        const QString role = m.value(QStringLiteral("role")).toString();
        if (role == u"user") {
            QJsonArray neuf;
            for (const QJsonValue& e : contenu) {
                QJsonObject o = e.toObject();
                const QJsonValue c = o.value(QStringLiteral("content"));
                // Results of 400 characters or fewer stay as they are.
                if (e.isObject() && o.value(QStringLiteral("type")).toString() == u"tool_result" && c.isString()
                    && c.toString().size() > 400) {
                    bool ok = false;
                    // The first word of a result is read as its row count: a text starting with
                    // "37 lignes" gives 37. When it is not a number, the note says 0.
                    const int n = c.toString().section(u' ', 0, 0).toInt(&ok);
                    o.insert(QStringLiteral("content"),
                             Denombrer(ok ? n : 0,
                                       QStringLiteral("(résultat de %d ligne, lu pour répondre à cette question ; refais la "
                                                      "recherche si tu en as encore besoin)"),
                                       QStringLiteral("(résultat de %d lignes, lu pour répondre à cette question ; refais la "
                                                      "recherche si tu en as encore besoin)")).Texte());
                    // Only the content is replaced. The tool_use_id stays, so the result still
                    // answers its call in the assistant message before it.
                    neuf.append(o);
                } else {
                    neuf.append(e);
                }
            }
            m.insert(QStringLiteral("content"), neuf);
            FMessages[i] = m;
        } else if (role == u"assistant") {
            QJsonArray garde;
            for (const QJsonValue& e : contenu) {
                if (!e.isObject())
                    continue;
                const QString type = e.toObject().value(QStringLiteral("type")).toString();
                if (type != u"thinking" && type != u"redacted_thinking")
                    garde.append(e);
            }
            // A message made of thinking blocks alone is left whole, as removing them would leave
            // an empty content. One without such blocks needs no rewriting.
            if (!garde.isEmpty() && garde.size() < contenu.size()) {
                m.insert(QStringLiteral("content"), garde);
                FMessages[i] = m;
            }
        }
    }
    FAllege = int(FMessages.size());
    // Counts the questions from the newest back. On meeting a ninth, it drops all that stands
    // before the eighth. With nine exchanges of two messages, questions stand at 0, 2, ... 16: the
    // eighth from the end is at 2, so messages 0 and 1 go.
    int questions = 0;
    int huitieme = -1;
    for (int i = int(FMessages.size()) - 1; i >= 0; --i) {
        const QJsonObject m = FMessages[i].toObject();
        // Tool results also have the role user, but their content is an array, so they do not
        // count as questions.
        if (m.value(QStringLiteral("role")).toString() != u"user" || !m.value(QStringLiteral("content")).isString())
            continue;
        ++questions;
        if (questions == 8)
            huitieme = i;
        if (questions == 9) {
            // The cut falls just before a question, so no tool result is left without the call it
            // answers.
            while (huitieme-- > 0)
                FMessages.removeFirst();
            // The removal shifted the indexes, so the limit is set again to the new size.
            FAllege = int(FMessages.size());
            break;
        }
    }
}

// Builds the body by hand, which fixes the order of the top-level keys. It changes no state: after
// Traiter has returned true, calling it again takes in the new messages and the switches set
// meanwhile.
QString TxConversation::Requete() const
{
    QByteArray r = "{";
    r += "\"model\":" + TxJsonOrdonne::Chaine(FMode == u"creer" ? QString::fromLatin1(ModeleCreation) : FConfig.Modele);
    r += ",\"max_tokens\":16000";
    r += ",\"output_config\":{\"effort\":"
         + TxJsonOrdonne::Chaine(FEffortReduit ? QStringLiteral("low") : FConfig.Effort) + '}';
    if (FConfig.AvecRepli() && !FSansRepli)
        r += ",\"fallbacks\":\"default\"";
    if (!FSansCache)
        r += ",\"cache_control\":{\"type\":\"ephemeral\"}";
    r += ",\"system\":[{\"type\":\"text\",\"text\":" + TxJsonOrdonne::Chaine(FSysteme)
         + "},{\"type\":\"text\",\"text\":" + TxJsonOrdonne::Chaine(FContexte) + "}]";
    // The definitions are the text of a JSON array. For a creation, the closing bracket is cut off
    // and the other tools are added: "[a,b]" and "c" give "[a,b,c]".
    QString outils = DefinitionsOutilsConsultation();
    if (FMode == u"creer")
        outils = outils.chopped(1) + u',' + DefinitionsOutilsCreation() + u']';
    // Matches this exact spelling, comma included: a definition with a blank after the colon, or
    // with strict as its last key, would keep it.
    if (FSansStrict)
        outils.remove(QStringLiteral("\"strict\":true,"));
    // The definitions are JSON already, so only their characters are escaped; Chaine would turn
    // them into one quoted string.
    r += ",\"tools\":" + VersAscii(outils);
    r += ",\"messages\":" + JsonAscii(FMessages);
    r += '}';
    return QString::fromLatin1(r);
}

// On a 400 whose body names an optional feature, switches that feature off and gives true, so that
// the request is sent again without it. One feature goes at a time, and one already off is not
// tried again: a service that repeats the same 400 gets false here, and the question ends as an
// error.
bool TxConversation::Degrader(const TxReponseHttp& reponse)
{
    if (reponse.Statut != 400)
        return false;
    const QString corps = reponse.Corps.toLower();
    // AvecRepli is tested too: without it the request held no fallbacks, and sending it again
    // would change nothing.
    if (!FSansRepli && FConfig.AvecRepli() && corps.contains(u"fallback")) {
        FSansRepli = true;
        return true;
    }
    if (!FSansCache && corps.contains(u"cache_control")) {
        FSansCache = true;
        return true;
    }
    if (!FSansStrict && corps.contains(u"strict")) {
        FSansStrict = true;
        return true;
    }
    return false;
}

// Removes the question and all that followed it. A failed question left in place would put two
// user messages in a row at the next one.
void TxConversation::RevenirALaMarque()
{
    while (FMessages.size() > FMarque)
        FMessages.removeLast();
}

// The common end of a question. With retirer, its messages leave the history, but the text, the
// error and the token counts stay for Echange.
void TxConversation::Terminer(const QString& issue, const QString& texte, const QString& erreur, bool retirer)
{
    FEnCours = false;
    FDureeMs = FChrono.isValid() ? FChrono.elapsed() : 0;
    FIssue = issue;
    FTexte = texte;
    FErreur = erreur;
    if (retirer)
        RevenirALaMarque();
}

void TxConversation::Abandonner()
{
    if (FEnCours)
        Terminer(QStringLiteral("ABANDON"), {}, {}, true);
}

bool TxConversation::Traiter(const TxReponseHttp& reponse)
{
    // A reply that comes in after Abandonner is dropped here, before it can touch the history.
    if (!FEnCours)
        return false;
    if (reponse.Statut != 200) {
        if (Degrader(reponse))
            return true;
        QString texte;
        // Statut 0 stands for no HTTP reply at all, so the text comes from the transport error and
        // not from a body.
        if (reponse.Statut == 0) {
            texte = QStringLiteral("Pas de réponse du service (%1).").arg(reponse.Erreur);
        } else {
            // A body that is not JSON gives an empty document; message is then no string, and the
            // fixed text stands alone.
            const QJsonDocument d = QJsonDocument::fromJson(reponse.Corps.toUtf8());
            const QJsonValue message = d.object().value(QStringLiteral("error")).toObject().value(QStringLiteral("message"));
            switch (reponse.Statut) {
            case 401:
                texte = QStringLiteral("La clé de l'API est refusée.");
                break;
            case 403:
                texte = QStringLiteral("Cette clé n'a pas le droit d'utiliser ce modèle.");
                break;
            case 429:
                texte = QStringLiteral("Trop de demandes en même temps : réessayez dans un instant.");
                break;
            case 529:
                texte = QStringLiteral("Le service est surchargé : réessayez dans un instant.");
                break;
            default:
                texte = QStringLiteral("Le service a répondu %1.").arg(reponse.Statut);
            }
            if (message.isString())
                texte += QStringLiteral(" (") + message.toString() + u')';
        }
        Terminer(QStringLiteral("ERREUR"), {}, texte, true);
        return false;
    }
    const QJsonDocument d = QJsonDocument::fromJson(reponse.Corps.toUtf8());
    if (!d.isObject()) {
        Terminer(QStringLiteral("ERREUR"), {}, QStringLiteral("Réponse illisible du service."), true);
        return false;
    }
    const QJsonObject o = d.object();
    if (o.value(QStringLiteral("usage")).isObject()) {
        const QJsonObject u = o.value(QStringLiteral("usage")).toObject();
        // Added up, not replaced: a question with two rounds of tools takes three requests, and
        // each reports its own usage. This comes before the refusal test, so the tokens of a
        // refused question count too.
        FJetonsEntree += EntierJson(u.value(QStringLiteral("input_tokens")));
        FJetonsSortie += EntierJson(u.value(QStringLiteral("output_tokens")));
        FJetonsCache += EntierJson(u.value(QStringLiteral("cache_read_input_tokens")));
        FJetonsCacheEcrit += EntierJson(u.value(QStringLiteral("cache_creation_input_tokens")));
    }
    FModeleRepondu.clear();
    if (o.value(QStringLiteral("model")).isString())
        FModeleRepondu = o.value(QStringLiteral("model")).toString();
    const QString arret = o.value(QStringLiteral("stop_reason")).toString();
    const bool aContenu = o.value(QStringLiteral("content")).isArray();
    const QJsonArray contenu = o.value(QStringLiteral("content")).toArray();
    if (arret == u"refusal") {
        Terminer(QStringLiteral("REFUS"), {}, {}, true);
        return false;
    }
    // Stored whole, with its thinking and tool_use blocks: the results sent next refer to these
    // calls by their id.
    if (aContenu && !contenu.isEmpty())
        FMessages.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), contenu}});
    QString texte;
    bool appelle = false;
    for (const QJsonValue& e : contenu) {
        if (!e.isObject())
            continue;
        const QJsonObject b = e.toObject();
        const QString type = b.value(QStringLiteral("type")).toString();
        if (type == u"text") {
            const QString t = b.value(QStringLiteral("text")).toString().trimmed();
            if (!t.isEmpty())
                texte += (texte.isEmpty() ? QString() : DeuxLignes) + t;
        } else if (type == u"tool_use") {
            appelle = true;
        }
    }
    if (arret == u"tool_use") {
        if (!aContenu) {
            Terminer(QStringLiteral("ERREUR"), {}, QStringLiteral("Réponse du service sans contenu."), true);
            return false;
        }
        ++FTours;
        // The last round allowed runs no tool: each call gets an error result asking for an
        // answer. If the model still calls a tool after that, the question ends here as an error.
        if (FTours > MaxToursOutils) {
            Terminer(QStringLiteral("ERREUR"), {}, QStringLiteral("Trop de recherches pour une seule question."), true);
            return false;
        }
        QJsonArray resultats;
        for (const QJsonValue& e : contenu) {
            const QJsonObject b = e.toObject();
            if (!e.isObject() || b.value(QStringLiteral("type")).toString() != u"tool_use")
                continue;
            // Starts as true for the refusal of the last round, which is sent with is_error.
            // ExecuterOutil sets it to false before it runs a tool.
            bool erreur = true;
            QString resultat;
            if (FTours == MaxToursOutils)
                resultat = QStringLiteral("Plus de recherche possible pour cette question : réponds maintenant avec ce que tu as trouvé.");
            else
                resultat = ExecuterOutil(b, erreur);
            // Every tool_use block gets a result bearing its id, failed calls included, and all of
            // them go back in a single user message.
            QJsonObject r{{QStringLiteral("type"), QStringLiteral("tool_result")},
                          {QStringLiteral("tool_use_id"), b.value(QStringLiteral("id"))},
                          {QStringLiteral("content"), resultat}};
            if (erreur)
                r.insert(QStringLiteral("is_error"), true);
            resultats.append(r);
        }
        FMessages.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), resultats}});
        // Text written alongside tool calls is kept aside and placed before the final answer.
        if (!texte.isEmpty())
            FTexteAvant += (FTexteAvant.isEmpty() ? QString() : DeuxLignes) + texte;
        return true;
    }
    QString final;
    if (!FTexteAvant.isEmpty() && !texte.isEmpty())
        final = FTexteAvant + DeuxLignes + texte;
    else if (texte.isEmpty())
        final = FTexteAvant;
    else
        final = texte;
    if (arret != u"max_tokens") {
        if (!final.isEmpty())
            Terminer(QStringLiteral("REPONDU"), final, {}, false);
        else
            Terminer(QStringLiteral("ERREUR"), {}, QStringLiteral("Le modèle n'a rien répondu."), true);
        return false;
    }
    // A creation cut off before any text gets one more try at low effort. The partial reply leaves
    // the history, so the model starts again from the same messages; FEffortReduit prevents a
    // second retry.
    if (FMode == u"creer" && !FEffortReduit && final.isEmpty()) {
        FEffortReduit = true;
        if (!FMessages.isEmpty() && FMessages.last().toObject().value(QStringLiteral("role")).toString() == u"assistant")
            FMessages.removeLast();
        return true;
    }
    // The cut text is still shown. Its messages are withdrawn when a tool call was left without a
    // result, which the next request could not carry, or when there is no text at all.
    Terminer(QStringLiteral("COUPE"), final, {}, appelle || final.isEmpty());
    return false;
}

// Failures come back as text for the model, with erreurOutil set, so it can correct its call. The
// creation tools are known only in the mode "creer"; elsewhere their names fall through to the
// unknown tool.
QString TxConversation::ExecuterOutil(const QJsonObject& appel, bool& erreurOutil)
{
    erreurOutil = false;
    const QString nom = appel.value(QStringLiteral("name")).toString();
    if (!appel.value(QStringLiteral("input")).isObject()) {
        erreurOutil = true;
        return QStringLiteral("Entrée de l'outil illisible.");
    }
    const QJsonObject entree = appel.value(QStringLiteral("input")).toObject();
    if (nom == u"consulter_base")
        return OutilConsulterBase(entree, FVues, FRecherches, erreurOutil);
    if (nom == u"montrer_fiche")
        return OutilMontrerFiche(entree, FLiens, erreurOutil);
    if (FMode == u"creer" && nom == u"chercher_entreprise")
        return OutilChercherEntreprise(entree, FEtablissements, erreurOutil);
    if (FMode == u"creer" && EstOutilCreation(nom))
        return OutilProposer(nom, entree, FProposition, erreurOutil);
    erreurOutil = true;
    return QStringLiteral("Outil inconnu : %1.").arg(nom);
}

TxEchangeAssistant TxConversation::Echange() const
{
    TxEchangeAssistant e;
    e.Conversation = FId;
    e.Question = FQuestion;
    e.Reponse = FTexte;
    QString r;
    // Each search gives its purpose after a dash, then its SQL, then an error line if it failed.
    for (const TxRecherche& s : FRecherches) {
        r += QStringLiteral("- ") + s.Objet + QStringLiteral("\r\n") + s.Sql + QStringLiteral("\r\n");
        if (!s.Erreur.isEmpty())
            r += QStringLiteral("  -> ") + s.Erreur + QStringLiteral("\r\n");
    }
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    e.Recherches = r;
    e.NbRecherches = int(FRecherches.size());
    // ERREUR, REFUS and ABANDON count for no question, in a creation as well.
    e.Questions = FIssue == u"REPONDU" || FIssue == u"COUPE" ? 1 : 0;
    // A creation counts for three questions (its proposal comes with the creation tools).
    if (FMode == u"creer")
        e.Questions = e.Questions > 0 ? 3 : 0;
    // Without a model name in the latest reply read, for example after a failed connection, the
    // configured one is recorded.
    e.Modele = FModeleRepondu.isEmpty() ? FConfig.Modele : FModeleRepondu;
    e.JetonsEntree = FJetonsEntree;
    e.JetonsSortie = FJetonsSortie;
    e.JetonsCache = FJetonsCache;
    e.JetonsCacheEcrit = FJetonsCacheEcrit;
    e.Issue = FIssue;
    e.Erreur = FErreur;
    e.DureeMs = int(FDureeMs);
    return e;
}

} // namespace zov
