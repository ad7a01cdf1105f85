/*
 * Builds indented XML text in one growing string, and holds the escaping, number and character
 * helpers used around it. A stack of open tag names gives both the indentation depth and the name
 * to close, so callers never repeat a name. Values are escaped as they are appended, while tag
 * names and ready-made attributes are copied unchanged, so attributes must come from AttributXml.
 */
#include "einvoice/Xml.h"

#include "einvoice/Decimales.h"
#include "platform/rtl/Texte.h"

#include <algorithm>

namespace zov {

namespace {

// Tab, LF and CR are the three controls below 32 that XML 1.0 admits; the others cannot be written
// even as entities.
bool ASupprimer(char16_t c) { return c < 32 && c != 9 && c != 10 && c != 13; }

bool AEchapper(char16_t c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'' || ASupprimer(c); }

// Appends the escaped text: most values need nothing and go in as they are.
void AjouterEchappe(QString& sortie, QStringView texte)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    const char16_t* d = texte.utf16();
    while (i < n && !AEchapper(d[i]))
        ++i;
    // The clean prefix goes in as one piece. For "A&B" the scan stops at 1, "A" is appended, and
    // the loop adds "&amp;" and "B".
    sortie += texte.first(i);
    for (; i < n; ++i) {
        const char16_t c = d[i];
        switch (c) {
        case u'&': sortie += u"&amp;"; break;
        case u'<': sortie += u"&lt;"; break;
        case u'>': sortie += u"&gt;"; break;
        case u'"': sortie += u"&quot;"; break;
        case u'\'': sortie += u"&apos;"; break;
        default:
            if (!ASupprimer(c))
                sortie += QChar(c);
        }
    }
}

} // namespace

TxEcrivainXml::TxEcrivainXml()
{
    FTexte.reserve(16384);
    FTexte += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

void TxEcrivainXml::Indenter()
{
    for (qsizetype i = 0; i < FPile.size(); ++i)
        FTexte += u"  ";
}

void TxEcrivainXml::Ouvrir(const QString& balise, const QString& attributs)
{
    Indenter();
    FTexte += u'<';
    FTexte += balise;
    FTexte += attributs;
    FTexte += u">\n";
    // Pushed after indenting, so the tag stands at its parent's depth plus one and its children
    // one level deeper.
    FPile << balise;
}

void TxEcrivainXml::Fermer()
{
    // A surplus Fermer does nothing.
    if (FPile.isEmpty())
        return;
    // Popped before indenting, which lines the closing tag up with its opening one.
    const QString balise = FPile.takeLast();
    Indenter();
    FTexte += u"</";
    FTexte += balise;
    FTexte += u">\n";
}

void TxEcrivainXml::Element(const QString& balise, const QString& valeur, const QString& attributs)
{
    // Tested before anything is written, so a blank value drops its attributes too.
    const QStringView v = Rogner(QStringView(valeur));
    if (v.isEmpty())
        return;
    Indenter();
    FTexte += u'<';
    FTexte += balise;
    FTexte += attributs;
    FTexte += u'>';
    AjouterEchappe(FTexte, v);
    FTexte += u"</";
    FTexte += balise;
    FTexte += u">\n";
}

QString EchapperXml(const QString& texte)
{
    if (std::none_of(texte.cbegin(), texte.cend(), [](QChar c) { return AEchapper(c.unicode()); }))
        return texte;
    QString r;
    r.reserve(texte.size());
    AjouterEchappe(r, texte);
    return r;
}

QString AttributXml(const QString& nom, const QString& valeur)
{
    QString r;
    // The 4 covers the blank, the equals sign and the two quotes; escaping may still grow the
    // string.
    r.reserve(nom.size() + valeur.size() + 4);
    r += u' ';
    r += nom;
    r += u"=\"";
    AjouterEchappe(r, valeur);
    r += u'"';
    return r;
}

QString MontantXml(Monnaie montant) { return TexteDecimal(montant, 2); }

QString QuantiteXml(double valeur) { return TexteDecimal(valeur, 6, false); }

QString PourcentageXml(double valeur) { return TexteDecimal(valeur, 2, false); }

namespace {

// The length of the admitted character at `i`, 0 when it is not admitted.
qsizetype AdmisXml10(const QString& t, qsizetype i)
{
    const char16_t c = t[i].unicode();
    if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD))
        return 1;
    // Characters above U+FFFF take two UTF-16 units. Returning 2 makes callers step over both;
    // otherwise the second would be judged alone and refused.
    if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode()))
        return 2;
    return 0;
}

} // namespace

bool CaracteresXml10(const QString& texte)
{
    for (qsizetype i = 0; i < texte.size();) {
        const qsizetype n = AdmisXml10(texte, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

QString SansCaracteresHorsXml10(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size();) {
        const qsizetype n = AdmisXml10(texte, i);
        if (n == 0) {
            ++i;
            continue;
        }
        r += QStringView(texte).sliced(i, n);
        i += n;
    }
    return r;
}

} // namespace zov
