/*
 * Checks a typed query before it runs, and works out the key column and completion context from
 * plain text. VerifierRequeteAvancee stops at the first refusal. For completion, MotAvantCurseur
 * extracts a word and TableDuPrefixe resolves a prefix to a table; both rely on
 * EstCaractereIdentifiant to find where names end.
 */
#include "screens/29-settings/data/ListeAvancee.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "report/sources/ControleExecute.h"

#include <QRegularExpression>

namespace zov {

namespace {

bool MemeMot(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Calls that write even inside a read-only transaction: a context variable
// (the audit's user could be forged) or a generator (no rollback undoes it).
bool EcritureCachee(const QString& texte)
{
    QStringList jetons;
    bool plusieurs = false, nonFerme = false;
    report::DecouperInstruction(texte, jetons, plusieurs, nonFerme);
    return !report::AppelQuiEcrit(jetons).isEmpty();
}

} // namespace

QString VerifierRequeteAvancee(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return Traduire("Écrivez une requête.");
    // The word boundary refuses "SELECTION" but accepts "select*".
    static const QRegularExpression debut(QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!debut.match(t).hasMatch())
        return Traduire("Seules les requêtes SELECT sont acceptées.");
    // A plain text search: these characters are refused inside a quoted literal as well.
    if (t.contains(u';') || t.contains(QStringLiteral("--")) || t.contains(QStringLiteral("/*")))
        return Traduire("Ni point-virgule ni commentaire dans la requête.");
    // Exactly a blank on each side: an ORDER BY opening a line reaches the list, which refuses it.
    if (t.contains(QLatin1String(" ORDER BY "), Qt::CaseInsensitive))
        return Traduire("Retirez le ORDER BY : le tri se pose sur les en-têtes.");
    if (EcritureCachee(t))
        return Traduire("Une liste ne change rien : RDB$SET_CONTEXT, GEN_ID et NEXT VALUE FOR sont refusés.");
    return {};
}

// Two passes, so a well-named key wins over an earlier integer: with integers QTE then ID_CLIENT,
// the result is ID_CLIENT. Without ID_CLIENT it would be QTE.
QString ProposerColonneCle(const QVector<TxColonneDecrite>& colonnes)
{
    for (const TxColonneDecrite& c : colonnes)
        if (c.EstEntier
            && (c.Nom.startsWith(QLatin1String("ID_"), Qt::CaseInsensitive)
                || c.Nom.endsWith(QLatin1String("_ID"), Qt::CaseInsensitive) || MemeMot(c.Nom, "ID")))
            return c.Nom;
    for (const TxColonneDecrite& c : colonnes)
        if (c.EstEntier)
            return c.Nom;
    return {};
}

bool EstCaractereIdentifiant(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'$' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// For "SELECT C.NO" at position 11 the walk back stops at the dot and gives "NO"; at position 8 it
// gives "C". Just after the dot the result is empty.
QString MotAvantCurseur(const QString& texte, int position)
{
    int fin = std::clamp(position, 0, int(texte.size()));
    int debut = fin;
    while (debut > 0 && EstCaractereIdentifiant(texte[debut - 1]))
        --debut;
    return texte.mid(debut, fin - debut);
}

QString TableDuPrefixe(const QString& mot, const QString& texte, const std::function<bool(const QString&)>& existe)
{
    if (mot.isEmpty())
        return {};
    if (existe(mot))
        return mot;
    QString t = texte;
    // The dot is kept so that "C.NOM" stays one token and cannot be taken for the alias "C".
    for (QChar& c : t)
        if (!EstCaractereIdentifiant(c) && c != u'.')
            c = u' ';
    const QStringList j = t.split(u' ', Qt::SkipEmptyParts);
    // In "SELECT C.NOM FROM CLIENT AS C", FROM is token 2, the name token 3, and AS moves k from 4
    // to 5, where C matches: the answer is CLIENT. The bound guarantees two tokens after i; k is
    // checked again because AS may be the last one.
    for (qsizetype i = 0; i + 2 < j.size(); ++i) {
        if (!MemeMot(j[i], "FROM") && !MemeMot(j[i], "JOIN"))
            continue;
        const QString& nom = j[i + 1];
        qsizetype k = i + 2;
        if (MemeMot(j[k], "AS"))
            ++k;
        if (k < j.size() && j[k].compare(mot, Qt::CaseInsensitive) == 0 && existe(nom))
            return nom;
    }
    return {};
}

// A doubled quote inside a literal adds two and keeps the parity: after 'L''A the count is 3,
// still inside.
bool DansUnLitteral(const QString& texte, int position)
{
    return texte.left(std::clamp(position, 0, int(texte.size()))).count(u'\'') % 2 == 1;
}

} // namespace zov
