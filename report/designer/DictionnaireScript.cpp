/*
 * Builds a dictionary from a script that may not parse, and reduces its list declarations to a
 * signature that tells when to build again. The whole script is tried first, then a script
 * rewritten from its list declarations alone, then an empty one. An ExReport from either of the
 * first two attempts leads to the next; one from the last goes out to the caller.
 */
#include "report/designer/DictionnaireScript.h"

#include "report/designer/CompletionScript.h"
#include "report/designer/StructuresScript.h"
#include "report/language/ModeleEdition.h"
#include "report/language/Valeur.h"

namespace zov::report {

namespace {

TxDictionnaire Construire(const QString& script, IxSource* source, const QStringList& variables)
{
    TxModele m;
    m.Script = script;
    return ConstruireDictionnaire(&m, source, variables);
}

} // namespace

TxDictionnaire DictionnaireDeScript(const QString& script, IxSource* source, const QStringList& variables)
{
    try {
        return Construire(script, source, variables);
    } catch (const ExReport&) {
    }
    try {
        return Construire(xScriptDesListes(script), source, variables);
    } catch (const ExReport&) {
    }
    return Construire({}, source, variables);
}

QString xSignatureListes(const QString& texte)
{
    QString r;
    for (const TxListeDeclaree& l : xListesDeclarees(texte))
        r += QStringLiteral("%1|%2|%3\n").arg(SansAccents(l.Variable)).arg(int(l.Sorte)).arg(SansAccents(l.Table));
    return r;
}

void xSignatureInitiale(const QString& texte, QString& signature, bool& complet)
{
    complet = !xErreurDirecte(texte, false).Trouvee;
    // A text from xSignatureListes is empty or ends with a line feed, so this single character
    // differs from each of them.
    signature = complet ? xSignatureListes(texte) : QString(QChar(0x0001));
}

bool xDoitRebatir(const QString& signature, const QString& ancienne, bool complet, bool erreur)
{
    return signature != ancienne || (!complet && !erreur);
}

QString xScriptDesListes(const QString& script)
{
    QString r;
    for (const TxListeDeclaree& l : xListesDeclarees(script)) {
        // The table goes between quotes below, where a quote of its own would end the text early.
        if (l.Table.isEmpty() || l.Sorte == slCourante || l.Table.contains(u'"'))
            continue;
        const QString nom = l.Variable.startsWith(u'[') ? l.Variable : NomScript(l.Variable);
        r += nom + QStringLiteral(" = Liste \"") + l.Table + QStringLiteral("\"\r\n");
    }
    return r;
}

} // namespace zov::report
