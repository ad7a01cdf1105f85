/*
 * Loads, checks, stores and deletes the rows of MENTIONS, and decides which of them a document
 * prints and with what text. Lister and Lire turn rows into mentions through one column mapping;
 * PourDocument filters the result of Lister by the document's situations, then fills in the text
 * through TexteMention. SynchroniserCalculees calls the same TexteMention, so the stored copy and
 * the printed text of a computed mention come from one source. A save relies on the VERSION_LIGNE
 * read with the row, so an existing mention has to be loaded before it is changed and stored.
 */
#include "data/reference/Mentions.h"
#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Societe.h"

#include <QLocale>

#include <algorithm>

namespace zov {

namespace {

const QLatin1String FormeCapital("FORME_CAPITAL");
const QLatin1String Registre("REGISTRE");

bool Meme(const QString& a, const QLatin1String& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// DepuisLigne reads these columns by name, so a field added there needs its column here. Callers
// append their own WHERE or ORDER BY, which is why the text stops after the table name.
const QString Selection = QStringLiteral(
    "SELECT ID_MENTION, CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME, VERSION_LIGNE "
    "FROM MENTIONS");

TxMention DepuisLigne(const TxRequete& q)
{
    TxMention m;
    auto texte = [&](const char* c) { return Rogner(q.Champ(QString::fromLatin1(c)).Texte()); };
    m.Id = q.Champ(QStringLiteral("ID_MENTION")).Entier();
    m.Code = texte("CODE");
    m.Groupe = texte("GROUPE");
    m.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier();
    m.Objet = texte("OBJET");
    m.Texte = texte("TEXTE");
    m.CodeNote = texte("CODE_NOTE");
    m.Inclure = q.Champ(QStringLiteral("INCLURE")).Booleen(true);
    m.Quand = texte("QUAND");
    m.Systeme = q.Champ(QStringLiteral("SYSTEME")).Booleen(false);
    m.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return m;
}

// Optional columns receive NULL instead of an empty string.
QVariant OuNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The bit of a situation name, 0 for any other text.
uint32_t BitDe(const QString& quand)
{
    // The match is exact, case included. smEscompte has no name here because it acts through a
    // mention's code, not through its condition.
    static const std::pair<const char*, uint32_t> noms[] = {{"AUTOLIQUIDATION", smAutoliquidation},
                                                           {"FRANCHISE", smFranchise},
                                                           {"ECO_CONTRIBUTION", smEcoContribution},
                                                           {"RETENUE_GARANTIE", smRetenueGarantie},
                                                           {"EXONERATION", smExoneration}};
    for (const auto& [nom, bit] : noms)
        if (quand == QLatin1String(nom))
            return bit;
    return 0;
}

} // namespace

bool TxMention::EstCalculee() const { return Meme(Code, FormeCapital) || Meme(Code, Registre); }

QVector<TxMention> TxMentions::Lister()
{
    QVector<TxMention> l;
    // The ranks are spelled out because alphabetical order would put EXONERATION before
    // OBLIGATOIRE. ID_MENTION settles equal ORDRE values, so the printed order stays the same from
    // one call to the next.
    auto q = Connexion().RequeteGardee(Selection + QStringLiteral(
        " ORDER BY CASE GROUPE WHEN 'OBLIGATOIRE' THEN 1 WHEN 'PARTICULIERE' THEN 2 WHEN 'EXONERATION' THEN 3 ELSE 4 END, "
        "ORDRE, ID_MENTION"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        l << DepuisLigne(*q);
    return l;
}

TxMention TxMentions::Lire(int32_t id)
{
    auto q = Connexion().Requete(Selection + QStringLiteral(" WHERE ID_MENTION = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette mention n'existe plus.")));
    return DepuisLigne(*q);
}

TxMention TxMentions::Nouvelle() { return TxMention(); }

// Only Id is written back into the caller's mention: the trimmed texts and VersionLigne are not.
// Code and Systeme are in neither statement, so changes to them are not stored.
int32_t TxMentions::Enregistrer(TxMention& mention)
{
    const QString objet = Rogner(mention.Objet);
    if (objet.isEmpty())
        throw EZov(Traduire(QStringLiteral("Une mention a besoin d'un objet.")));
    static const char* const groupes[] = {"OBLIGATOIRE", "PARTICULIERE", "EXONERATION", "AUTRE"};
    if (std::none_of(std::begin(groupes), std::end(groupes), [&](const char* g) { return mention.Groupe == QLatin1String(g); }))
        throw EZov(Format(Traduire(QStringLiteral("Groupe de mention inconnu : %s")), {mention.Groupe}));
    // Trimmed and upper-cased before the length test: " reg " becomes REG and passes. Shorter
    // codes pass too, and an empty one is stored as NULL.
    const QString note = QLocale().toUpper(Rogner(mention.CodeNote));
    if (note.size() > 3)
        throw EZov(Traduire(QStringLiteral("Le code de note tient en trois lettres (REG, PMT, AAB...).")));
    const QString quand = Rogner(mention.Quand);
    // The order is that of the first seven placeholders in both statements below; the update adds
    // the id and the version after them.
    const QVariantList valeurs = {mention.Groupe,
                                  mention.Ordre,
                                  objet,
                                  OuNull(Rogner(mention.Texte)),
                                  OuNull(note),
                                  mention.Inclure,
                                  quand.isEmpty() ? QStringLiteral("TOUJOURS") : quand};
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (mention.Existant()) {
            // The version in the WHERE clause detects a concurrent change: if the row was deleted
            // or its version moved, nothing matches, RETURNING gives no row and id stays 0.
            q = Connexion().Requete(QStringLiteral(
                "UPDATE MENTIONS SET GROUPE = ?, ORDRE = ?, OBJET = ?, TEXTE = ?, CODE_NOTE = ?, INCLURE = ?, QUAND = ? "
                "WHERE ID_MENTION = ? AND VERSION_LIGNE = ? RETURNING ID_MENTION"));
            q->LierPositions(valeurs + QVariantList{mention.Id, mention.VersionLigne});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO MENTIONS (GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_MENTION"));
            q->LierPositions(valeurs);
        }
        q->Executer();
        if (!q->Eof())
            id = q->Champ(0).Entier(0);
        if (id <= 0)
            throw EZov(Traduire(QStringLiteral(
                "Cette mention a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer.")));
        if (!mention.Existant())
            NoterCreation(QStringLiteral("MENTIONS"), QStringLiteral("ID_MENTION"), id);
    });
    // Set once the transaction is over, so a failed insert leaves the mention still marked as new.
    mention.Id = id;
    return id;
}

// A missing row raises no error: the system test finds nothing and the DELETE removes nothing.
void TxMentions::Supprimer(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT SYSTEME FROM MENTIONS WHERE ID_MENTION = ?"));
    q->Lier(0, id);
    if (q->Ouvrir() && q->Champ(0).Booleen(false))
        throw EZov(Traduire(QStringLiteral("Cette mention est posée par le logiciel : elle ne se supprime pas.")));
    q->Fermer();
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM MENTIONS WHERE ID_MENTION = ?"), {id}); });
}

// For the two computed codes the mention's own Texte is ignored, so the result is current even
// when the stored copy is not.
QString TxMentions::TexteMention(const TxMention& mention, const TxRenseignements& societe)
{
    if (Meme(mention.Code, FormeCapital))
        return societe.MentionFormeCapital();
    if (Meme(mention.Code, Registre))
        return societe.MentionRegistre();
    return Rogner(mention.Texte);
}

void TxMentions::SynchroniserCalculees(const TxRenseignements& societe)
{
    // Differences are gathered first, and the inner block ends the reading query before the
    // updates begin.
    QVector<std::pair<QString, QString>> changes;
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT CODE, TEXTE FROM MENTIONS WHERE CODE IN ('FORME_CAPITAL', 'REGISTRE')"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            TxMention m;
            m.Code = q->Champ(0).Texte();
            const QString calcule = TexteMention(m, societe);
            if (calcule != Rogner(q->Champ(1).Texte()))
                changes.append({m.Code, calcule});
        }
    }
    if (changes.isEmpty())
        return;
    Connexion().DansTransaction([&] {
        for (const auto& [code, texte] : changes)
            Connexion().Executer(QStringLiteral("UPDATE MENTIONS SET TEXTE = ? WHERE CODE = ?"), {OuNull(texte), code});
    });
}

// The discount test comes first, so it also excludes an ESCOMPTE mention whose condition is
// TOUJOURS. With situations 3 (1 + 2), FRANCHISE has bit 2 and applies; EXONERATION has bit 16 and
// does not.
bool TxMentions::Applicable(const QString& code, const QString& quand, TxSituationsMention situations)
{
    if ((situations & smEscompte) && Meme(Rogner(code), QLatin1String("ESCOMPTE")))
        return false;
    const QString q = Rogner(quand);
    if (q.isEmpty() || q == QLatin1String("TOUJOURS"))
        return true;
    // An unknown condition gives 0 and the mention is not printed.
    const uint32_t bit = BitDe(q);
    return bit != 0 && (situations & bit);
}

QVector<TxMention> TxMentions::PourDocument(TxSituationsMention situations, const TxRenseignements& societe)
{
    QVector<TxMention> l;
    // Taken by value because Texte is replaced below.
    for (TxMention m : Lister()) {
        if (!m.Inclure || !Applicable(m.Code, m.Quand, situations))
            continue;
        const QString t = TexteMention(m, societe);
        // A mention with nothing to print is dropped, so no blank entry reaches the document.
        if (t.isEmpty())
            continue;
        m.Texte = t;
        l << m;
    }
    return l;
}

} // namespace zov
