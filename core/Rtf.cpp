/*
 * Converts RTF text to a QTextDocument and back. On the way in, the reader walks the source once
 * with a stack of group states: characters gather in a run, runs become segments of a paragraph,
 * and LireDocumentRtf then inserts the finished paragraphs with a cursor. On the way out, the body
 * is written first while the fonts and colours it meets are collected, then the header with their
 * tables is put before it. Both directions take Windows-1252 from the same table, and the writer's
 * output keeps to what the reader understands.
 */
#include "core/Rtf.h"
#include "platform/rtl/PagesCode.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <array>
#include <climits>
#include <vector>

namespace zov {

// Looks at the very start: a text with a space or a line break before the brace counts as plain
// text.
bool EstRtf(const QString& texte) { return texte.startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive); }

namespace {

// ----- Windows-1252 -----------------------------------------------------------

// The one place the code page is read from.
const std::array<char16_t, 256>& Page1252()
{
    static const std::array<char16_t, 256> page = [] {
        QByteArray octets(256, '\0');
        for (int i = 0; i < 256; ++i)
            octets[i] = char(i);
        // The code page has one byte per character, so position i of the decoded text is the
        // character of byte i.
        const QString texte = DepuisPageCode(octets, pcWindows1252);
        std::array<char16_t, 256> r{};
        for (int i = 0; i < 256; ++i)
            r[size_t(i)] = texte[i].unicode();
        return r;
    }();
    return page;
}

// The byte of a character in Windows-1252, -1 when it has none.
int Octet1252(char16_t c)
{
    static const QHash<char16_t, int> inverse = [] {
        QHash<char16_t, int> r;
        const auto& page = Page1252();
        // Starts at 0x80 because the bytes below it equal their character codes and are answered
        // without the table.
        for (int i = 0x80; i < 256; ++i)
            r.insert(page[size_t(i)], i);
        return r;
    }();
    if (c < 0x80)
        return c;
    return inverse.value(c, -1);
}

// ----- Reader -------------------------------------------------------------------

enum class TxDestination : uint8_t { Texte, Ignorer, Polices, Couleurs, Puces };

// Character properties; -1: not given.
struct TxCar {
    int Police = -1;
    // RTF gives sizes in half-points: \fs24 is 12 points.
    int DemiPoints = -1;
    // An index in the colour table; 0 leaves the document's own colour.
    int Couleur = 0;
    bool Gras = false, Italique = false, Souligne = false;
    // Decides whether neighbouring text shares a segment, and which cached format a segment gets.
    // A property added here is compared as well.
    bool operator==(const TxCar&) const = default;
};

// What an opening brace saves and the closing one restores.
struct TxEtatGroupe {
    TxCar Car;
    TxDestination Dest = TxDestination::Texte;
    int Uc = 1;
};

// A stretch of text in a single format.
struct TxSegment {
    QString Texte;
    TxCar Car;
};

struct TxParagraphe {
    std::vector<TxSegment> Segments;
    Qt::Alignment Alignement = Qt::AlignLeft;
    bool Puce = false;
};

struct TxCouleur {
    int R = 0, V = 0, B = 0;
    // Stays true for an entry without any component, such as the empty first one of "\colortbl ;",
    // so that no colour is applied for it.
    bool Auto = true;
};

// Destinations whose text is never shown, besides those marked "\*".
bool DestinationIgnoree(const QString& mot)
{
    // Compared with case. "pntext" and "listtext" hold the bullet as plain text for simpler
    // readers; showing them would double the bullet that the paragraph gets from its list.
    static const QStringList mots = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),       QStringLiteral("pict"),
        QStringLiteral("object"),     QStringLiteral("header"),     QStringLiteral("headerl"),
        QStringLiteral("headerr"),    QStringLiteral("headerf"),    QStringLiteral("footer"),
        QStringLiteral("footerl"),    QStringLiteral("footerr"),    QStringLiteral("footerf"),
        QStringLiteral("footnote"),   QStringLiteral("annotation"), QStringLiteral("pntext"),
        QStringLiteral("listtext"),   QStringLiteral("fldinst"),    QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),     QStringLiteral("rsidtbl"),    QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("xe"),  QStringLiteral("tc"),
        QStringLiteral("txe"),        QStringLiteral("rxe"),        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        QStringLiteral("generator"),  QStringLiteral("bkmkstart"),  QStringLiteral("bkmkend"),
        QStringLiteral("template"),   QStringLiteral("objdata"),    QStringLiteral("result"),
    };
    return mots.contains(mot);
}

// Made for one source and one call of Lire, after which the public members hold the result.
class TxLecteurRtf {
public:
    // Keeps a reference, not a copy: the source text must outlive the reader.
    explicit TxLecteurRtf(const QString& rtf) : FSource(rtf), FN(rtf.size()) {}

    void Lire();

    std::vector<TxParagraphe> Paragraphes;
    QHash<int, QString> Polices;
    std::vector<TxCouleur> Couleurs;
    int PoliceDefaut = -1;

private:
    // Needs a non-empty stack: Lire pushes a base state and FermerGroupe leaves the last one in
    // place.
    TxEtatGroupe& Etat() { return FPile.back(); }
    void OuvrirGroupe();
    void FermerGroupe();
    void MotDeControle(const QString& mot, bool avecValeur, int valeur);
    void Symbole(QChar c);
    void Caractere(char16_t c);
    void Vider();
    void FinParagraphe();
    bool Sauter(); // one character of the \uN fallback

    const QString& FSource;
    const qsizetype FN;
    qsizetype FI = 0;
    std::vector<TxEtatGroupe> FPile;
    // Together they recognise "{\*\word": the first says nothing has been read since the brace,
    // the second that a \* has.
    bool FDebutGroupe = false, FEtoile = false;
    int FASauter = 0;
    // Pending text, all of it in the format FCarRun, until Vider moves it to the paragraph.
    QString FRun;
    TxCar FCarRun;
    TxParagraphe FParagraphe;
    bool FFinEnAttente = false; // a \par whose paragraph ends once text follows
    Qt::Alignment FAlignement = Qt::AlignLeft;
    // Kept out of the group state because \pn sets it from inside its own braces and it must
    // outlast them; \pard clears it.
    bool FPuce = false;
    // Font and colour tables.
    int FPoliceTable = -1;
    QString FNomPolice;
    // Components gather here until the ";" that ends the entry.
    TxCouleur FCouleur;
};

void TxLecteurRtf::Lire()
{
    // The base state lets text outside any brace, or after one closing brace too many, find a
    // state.
    FPile.push_back(TxEtatGroupe());
    while (FI < FN) {
        const QChar c = FSource[FI];
        if (c == u'{') {
            ++FI;
            FASauter = 0;
            OuvrirGroupe();
            continue;
        }
        if (c == u'}') {
            ++FI;
            FASauter = 0;
            FermerGroupe();
            continue;
        }
        if (c == u'\\') {
            ++FI;
            if (FI >= FN)
                break;
            const QChar d = FSource[FI];
            if ((d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z')) {
                const qsizetype debut = FI;
                while (FI < FN && ((FSource[FI] >= u'a' && FSource[FI] <= u'z') || (FSource[FI] >= u'A' && FSource[FI] <= u'Z')))
                    ++FI;
                const QString mot = FSource.mid(debut, FI - debut);
                bool negatif = false, avecValeur = false;
                long long valeur = 0;
                // The minus belongs to the number when a digit follows; otherwise it stays in the
                // source and is read as text.
                if (FI < FN && FSource[FI] == u'-' && FI + 1 < FN && FSource[FI + 1].isDigit()) {
                    negatif = true;
                    ++FI;
                }
                while (FI < FN && FSource[FI] >= u'0' && FSource[FI] <= u'9') {
                    avecValeur = true;
                    // Stops growing once past INT_MAX, so a long row of digits cannot overflow;
                    // the value is cut to INT_MAX below.
                    if (valeur < INT_MAX)
                        valeur = valeur * 10 + (FSource[FI].unicode() - u'0');
                    ++FI;
                }
                // One space ends the word and is part of it; a second one is text.
                if (FI < FN && FSource[FI] == u' ')
                    ++FI;
                valeur = std::min<long long>(valeur, INT_MAX);
                const int v = int(negatif ? -valeur : valeur);
                if (mot == QLatin1String("bin")) {
                    // Binary data: skipped whole, never read as text.
                    const qsizetype n = std::max(0, v);
                    // A length beyond the end of the source stops at the end. This comes before
                    // the fallback test, since otherwise a pending fallback would swallow the word
                    // and leave its data to be read as text.
                    FI = std::min(FN, FI + n);
                    FDebutGroupe = false;
                    continue;
                }
                // A whole control word counts as one fallback character.
                if (Sauter())
                    continue;
                MotDeControle(mot, avecValeur, v);
                continue;
            }
            if (d == u'\'') {
                ++FI;
                int octet = -1;
                if (FI + 2 <= FN) {
                    bool ok = false;
                    octet = FSource.mid(FI, 2).toInt(&ok, 16);
                    // For \'e9 the byte is 0xE9. When the two characters are not a byte in
                    // hexadecimal, they are left in place and read as text.
                    if (ok && octet >= 0 && octet < 256)
                        FI += 2;
                    else
                        octet = -1;
                }
                // Sauter comes first in the test so that an invalid escape uses up its fallback
                // place too.
                if (Sauter() || octet < 0)
                    continue;
                Caractere(Page1252()[size_t(octet)]);
                continue;
            }
            ++FI;
            if (Sauter())
                continue;
            Symbole(d);
            continue;
        }
        ++FI;
        // Line breaks of the source are layout, not text, and do not count as fallback either.
        if (c == u'\r' || c == u'\n')
            continue;
        if (Sauter())
            continue;
        if (c == u'\t') {
            Caractere(u'\t');
            continue;
        }
        if (c.unicode() < 0x20)
            continue;
        Caractere(c.unicode());
    }
    // Text cut short: what was read stays, a last \par adds no paragraph.
    Vider();
    // With a \par pending, the paragraph already has the alignment and bullet of its end; words
    // read since then, such as a \pard, must not change it.
    if (!FFinEnAttente) {
        FParagraphe.Alignement = FAlignement;
        FParagraphe.Puce = FPuce;
    }
    // Runs in every case, so even a source without text gives one empty paragraph.
    Paragraphes.push_back(std::move(FParagraphe));
}

bool TxLecteurRtf::Sauter()
{
    if (FASauter <= 0)
        return false;
    --FASauter;
    FDebutGroupe = false;
    return true;
}

void TxLecteurRtf::OuvrirGroupe()
{
    Vider();
    // The group starts as a copy of its parent: it inherits the format and the destination, and
    // what it changes ends with it. An ignored group thus keeps its inner groups ignored.
    FPile.push_back(FPile.back());
    FDebutGroupe = true;
    FEtoile = false;
}

void TxLecteurRtf::FermerGroupe()
{
    Vider();
    // Catches a font entry that closes without its ";": "{\f1 Arial}" is recorded like "{\f1
    // Arial;}".
    if (Etat().Dest == TxDestination::Polices && FPoliceTable >= 0 && !FNomPolice.trimmed().isEmpty()) {
        Polices.insert(FPoliceTable, FNomPolice.trimmed());
        FNomPolice.clear();
    }
    // An extra closing brace leaves the base state in place.
    if (FPile.size() > 1)
        FPile.pop_back();
    FDebutGroupe = false;
    FEtoile = false;
}

// Moves the pending run to the current paragraph. An empty run changes nothing, so a pending \par
// stays pending until there is text to follow it.
void TxLecteurRtf::Vider()
{
    if (FRun.isEmpty())
        return;
    // The new text belongs after the \par, so the finished paragraph must leave before the run is
    // added.
    if (FFinEnAttente) {
        Paragraphes.push_back(std::move(FParagraphe));
        FParagraphe = TxParagraphe();
        FFinEnAttente = false;
    }
    // Groups flush the run without changing its format: "a{b}c" still ends as the one segment
    // "abc".
    if (!FParagraphe.Segments.empty() && FParagraphe.Segments.back().Car == FCarRun)
        FParagraphe.Segments.back().Texte += FRun;
    else
        FParagraphe.Segments.push_back({FRun, FCarRun});
    FRun.clear();
}

// Ends the paragraph but holds it back until more follows, so that a final \par adds no empty
// line. A second \par pushes the one held: "a\par\par b" gives "a", an empty paragraph and "b".
void TxLecteurRtf::FinParagraphe()
{
    Vider();
    if (FFinEnAttente) {
        Paragraphes.push_back(std::move(FParagraphe));
        FParagraphe = TxParagraphe();
    }
    // Taken at the end of the paragraph, so a \qc placed after its first words still centres the
    // whole of it.
    FParagraphe.Alignement = FAlignement;
    FParagraphe.Puce = FPuce;
    FFinEnAttente = true;
}

void TxLecteurRtf::Caractere(char16_t c)
{
    FDebutGroupe = false;
    TxEtatGroupe& e = Etat();
    switch (e.Dest) {
    case TxDestination::Texte:
        // A change of format closes the run; the next one takes the group's format with its first
        // character.
        if (!FRun.isEmpty() && !(FCarRun == e.Car))
            Vider();
        if (FRun.isEmpty())
            FCarRun = e.Car;
        FRun += QChar(c);
        break;
    case TxDestination::Polices:
        // A ";" ends a font's name. Without a number read before it, the name is dropped.
        if (c == u';') {
            if (FPoliceTable >= 0)
                Polices.insert(FPoliceTable, FNomPolice.trimmed());
            FNomPolice.clear();
        } else {
            FNomPolice += QChar(c);
        }
        break;
    case TxDestination::Couleurs:
        if (c == u';') {
            Couleurs.push_back(FCouleur);
            FCouleur = TxCouleur();
        }
        break;
    // Text of ignored groups and of bullet descriptions is dropped.
    default: break;
    }
}

void TxLecteurRtf::Symbole(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'{':
    case u'}': Caractere(c.unicode()); return;
    case u'~': Caractere(u'\u00A0'); return;
    case u'_': Caractere(u'\u2011'); return;
    case u'-': FDebutGroupe = false; return; // optional hyphen
    case u'*':
        // FDebutGroupe is left set, since MotDeControle needs both flags to see the next word as a
        // starred destination.
        FEtoile = true;
        return;
    case u'\r':
    case u'\n':
        // A backslash before a line break is another way to write \par; within the tables it has
        // no effect.
        if (Etat().Dest == TxDestination::Texte)
            FinParagraphe();
        return;
    default: FDebutGroupe = false; return;
    }
}

void TxLecteurRtf::MotDeControle(const QString& mot, bool avecValeur, int valeur)
{
    TxEtatGroupe& e = Etat();
    // The flags describe the place of this word alone, so they are copied and then cleared for the
    // next.
    const bool debut = FDebutGroupe;
    const bool etoile = FEtoile;
    FDebutGroupe = false;
    FEtoile = false;
    // For switches such as \b: "\b" and "\b1" turn on, "\b0" turns off.
    const bool actif = !avecValeur || valeur != 0;
    // Destinations.
    if (e.Dest == TxDestination::Ignorer)
        return;
    // Tested before the star rule below, which would otherwise ignore "{\*\pn" and lose the
    // bullet.
    if (mot == QLatin1String("pn")) {
        e.Dest = TxDestination::Puces;
        return;
    }
    // Three of the level words give a bullet; others, such as \pnlvldec, leave it as it was. The
    // texts around the mark are ignored.
    if (e.Dest == TxDestination::Puces) {
        if (mot == QLatin1String("pnlvlblt") || mot == QLatin1String("pnlvlbody") || mot == QLatin1String("pnlvlcont"))
            FPuce = true;
        else if (mot == QLatin1String("pntxtb") || mot == QLatin1String("pntxta"))
            e.Dest = TxDestination::Ignorer;
        return;
    }
    if (mot == QLatin1String("fonttbl")) {
        e.Dest = TxDestination::Polices;
        FPoliceTable = -1;
        FNomPolice.clear();
        return;
    }
    // A new table replaces the colours read before it.
    if (mot == QLatin1String("colortbl")) {
        e.Dest = TxDestination::Couleurs;
        Couleurs.clear();
        FCouleur = TxCouleur();
        return;
    }
    // A starred word not handled above opens a destination this reader does not know, which RTF
    // allows it to skip. The listed words are ignored with or without the star, up to the end of
    // their group.
    if ((etoile && debut) || DestinationIgnoree(mot)) {
        Vider();
        e.Dest = TxDestination::Ignorer;
        return;
    }
    // Words other than \f, such as \fnil or \fcharset, do not affect an entry.
    if (e.Dest == TxDestination::Polices) {
        if (mot == QLatin1String("f")) {
            FPoliceTable = valeur;
            FNomPolice.clear();
        }
        return;
    }
    if (e.Dest == TxDestination::Couleurs) {
        const int c = std::clamp(valeur, 0, 255);
        if (mot == QLatin1String("red"))
            FCouleur.R = c, FCouleur.Auto = false;
        else if (mot == QLatin1String("green"))
            FCouleur.V = c, FCouleur.Auto = false;
        else if (mot == QLatin1String("blue"))
            FCouleur.B = c, FCouleur.Auto = false;
        return;
    }
    // Text, paragraphs and character properties.
    switch (mot.size() > 0 ? mot[0].unicode() : 0) {
    case u'b':
        if (mot == QLatin1String("b"))
            e.Car.Gras = actif;
        else if (mot == QLatin1String("bullet"))
            Caractere(u'\u2022');
        return;
    case u'c':
        if (mot == QLatin1String("cf"))
            e.Car.Couleur = std::max(0, valeur);
        else if (mot == QLatin1String("cell"))
            Caractere(u'\t');
        return;
    case u'd':
        if (mot == QLatin1String("deff"))
            PoliceDefaut = valeur;
        return;
    case u'e':
        if (mot == QLatin1String("emdash"))
            Caractere(u'\u2014');
        else if (mot == QLatin1String("endash"))
            Caractere(u'\u2013');
        else if (mot == QLatin1String("emspace"))
            Caractere(u'\u2003');
        else if (mot == QLatin1String("enspace"))
            Caractere(u'\u2002');
        return;
    case u'f':
        if (mot == QLatin1String("f"))
            e.Car.Police = valeur;
        else if (mot == QLatin1String("fs"))
            e.Car.DemiPoints = valeur > 0 ? valeur : -1;
        return;
    case u'i':
        if (mot == QLatin1String("i"))
            e.Car.Italique = actif;
        return;
    case u'l':
        // U+2028 breaks the line inside the paragraph, where \par would end it.
        if (mot == QLatin1String("line"))
            Caractere(u'\u2028');
        else if (mot == QLatin1String("ls"))
            FPuce = valeur > 0;
        else if (mot == QLatin1String("lquote"))
            Caractere(u'\u2018');
        else if (mot == QLatin1String("ldblquote"))
            Caractere(u'\u201C');
        return;
    case u'p':
        if (mot == QLatin1String("par")) {
            FinParagraphe();
        } else if (mot == QLatin1String("pard")) {
            // Paragraph properties alone are reset; the character format is left to \plain.
            FAlignement = Qt::AlignLeft;
            FPuce = false;
        } else if (mot == QLatin1String("plain")) {
            e.Car = TxCar();
        } else if (mot == QLatin1String("page")) {
            FinParagraphe();
        }
        return;
    case u'q':
        if (mot == QLatin1String("ql"))
            FAlignement = Qt::AlignLeft;
        else if (mot == QLatin1String("qc"))
            FAlignement = Qt::AlignHCenter;
        else if (mot == QLatin1String("qr"))
            FAlignement = Qt::AlignRight;
        else if (mot == QLatin1String("qj"))
            FAlignement = Qt::AlignJustify;
        return;
    case u'r':
        if (mot == QLatin1String("rquote"))
            Caractere(u'\u2019');
        else if (mot == QLatin1String("rdblquote"))
            Caractere(u'\u201D');
        else if (mot == QLatin1String("row"))
            FinParagraphe();
        return;
    case u's':
        if (mot == QLatin1String("sect"))
            FinParagraphe();
        return;
    case u't':
        if (mot == QLatin1String("tab"))
            Caractere(u'\t');
        return;
    case u'u':
        if (mot == QLatin1String("u") && avecValeur) {
            const int code = valeur < 0 ? valeur + 65536 : valeur;
            if (code > 0 && code < 65536)
                Caractere(char16_t(code));
            // Set after the character is added, so that the fallback begins with what follows.
            FASauter = e.Uc;
        } else if (mot == QLatin1String("uc")) {
            e.Uc = std::clamp(valeur, 0, 16);
        } else if (mot == QLatin1String("ulnone")) {
            e.Car.Souligne = false;
        } else if (mot.startsWith(QLatin1String("ul")) && !mot.startsWith(QLatin1String("ulc"))) {
            // \ul and its styles (\uld, \ulw, \uldb...): all underline.
            e.Car.Souligne = actif;
        }
        return;
    default: return;
    }
}

// ----- Building the document -------------------------------------------------------

QTextCharFormat FormatDe(const TxCar& car, const TxLecteurRtf& l)
{
    QTextCharFormat f;
    // Text without \f takes the \deff font. A number absent from the table gives an empty name,
    // and the family is left to the document.
    const int police = car.Police >= 0 ? car.Police : l.PoliceDefaut;
    const QString nom = l.Polices.value(police);
    if (!nom.isEmpty())
        f.setFontFamilies({nom});
    // Caps the size at 3276 / 2 = 1638 points.
    if (car.DemiPoints > 0)
        f.setFontPointSize(std::min(car.DemiPoints, 3276) / 2.0);
    if (car.Gras)
        f.setFontWeight(QFont::Bold);
    if (car.Italique)
        f.setFontItalic(true);
    if (car.Souligne)
        f.setFontUnderline(true);
    // The index comes from the text and may lie past the table; such text keeps the default
    // colour.
    if (car.Couleur > 0 && size_t(car.Couleur) < l.Couleurs.size() && !l.Couleurs[size_t(car.Couleur)].Auto) {
        const TxCouleur& c = l.Couleurs[size_t(car.Couleur)];
        f.setForeground(QColor(c.R, c.V, c.B));
    }
    return f;
}

// ----- Writer ----------------------------------------------------------------------

void AjouterTexte(QString& r, const QString& texte)
{
    for (QChar qc : texte) {
        const char16_t c = qc.unicode();
        // In these cases "continue" moves on to the next character of the text, while "break"
        // leads to the general rules below.
        switch (c) {
        case u'\\': r += QLatin1String("\\\\"); continue;
        case u'{': r += QLatin1String("\\{"); continue;
        case u'}': r += QLatin1String("\\}"); continue;
        case u'\t': r += QLatin1String("\\tab "); continue;
        case u'\u2028':
        case u'\n':
        case u'\r': r += QLatin1String("\\line "); continue;
        case u'\u00A0': r += QLatin1String("\\~"); continue;
        case u'\uFFFC': continue; // an embedded object: not kept
        default: break;
        }
        // Plain ASCII is copied as it is.
        if (c >= 0x20 && c < 0x7F) {
            r += qc;
            continue;
        }
        if (c < 0x20)
            continue;
        const int octet = Octet1252(c);
        // "é" is byte 0xE9 in the code page and becomes \'e9.
        if (octet >= 0x80) {
            static const char chiffres[] = "0123456789abcdef";
            r += QLatin1String("\\'");
            r += QLatin1Char(chiffres[octet >> 4]);
            r += QLatin1Char(chiffres[octet & 15]);
            continue;
        }
        r += QLatin1String("\\u");
        r += QString::number(c > 32767 ? int(c) - 65536 : int(c));
        r += u'?';
    }
}

QString Alignement(Qt::Alignment a)
{
    // The value may also carry vertical flags, which the mask removes; anything not listed is
    // written as left.
    switch (a & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: return QStringLiteral("\\qc");
    case Qt::AlignRight: return QStringLiteral("\\qr");
    case Qt::AlignJustify: return QStringLiteral("\\qj");
    default: return QStringLiteral("\\ql");
    }
}

} // namespace

void LireDocumentRtf(const QString& rtf, QTextDocument& document)
{
    TxLecteurRtf l(rtf);
    if (EstRtf(rtf))
        l.Lire();
    const bool annulation = document.isUndoRedoEnabled();
    // Undo is off while the text is loaded, so the load is not a step the user can undo; both ways
    // out restore the caller's setting.
    document.setUndoRedoEnabled(false);
    document.clear();
    if (!EstRtf(rtf)) {
        document.setPlainText(rtf);
        document.setUndoRedoEnabled(annulation);
        return;
    }
    QTextCursor c(&document);
    c.beginEditBlock();
    // A note has few distinct formats: a short list beats hashing.
    std::vector<std::pair<TxCar, QTextCharFormat>> formats;
    // The reference points into the vector and holds until the next addition, so it must be used
    // at once, as insertText does below.
    auto format = [&](const TxCar& car) -> const QTextCharFormat& {
        for (const auto& f : formats)
            if (f.first == car)
                return f.second;
        formats.emplace_back(car, FormatDe(car, l));
        return formats.back().second;
    };
    // Neighbouring bullet paragraphs share one list; a paragraph without a bullet ends it, and the
    // next bullet starts another.
    QTextList* liste = nullptr;
    bool premier = true;
    for (const TxParagraphe& p : l.Paragraphes) {
        QTextBlockFormat bf;
        bf.setAlignment(p.Alignement);
        // A cleared document already has one block. Inserting another for the first paragraph
        // would leave an empty line at the top.
        if (premier)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf, QTextCharFormat());
        premier = false;
        if (p.Puce) {
            if (liste)
                liste->add(c.block());
            else
                liste = c.createList(QTextListFormat::ListDisc);
        } else {
            liste = nullptr;
        }
        for (const TxSegment& s : p.Segments)
            c.insertText(s.Texte, format(s.Car));
    }
    c.endEditBlock();
    document.setUndoRedoEnabled(annulation);
}

QString EcrireDocumentRtf(const QTextDocument& document)
{
    QStringList polices;
    const QStringList defaut = document.defaultFont().families();
    // The document's default font takes number 0, which \deff0 names and which fragments without a
    // family use.
    polices << (defaut.isEmpty() ? document.defaultFont().family() : defaut.first());
    QVector<QRgb> couleurs;
    QString corps;
    corps.reserve(document.characterCount() * 2 + 256);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // Clears the alignment and bullet of the paragraph before, so that each one states its
        // own.
        corps += QLatin1String("\\pard");
        corps += Alignement(b.blockFormat().alignment());
        if (b.textList()) {
            // The bullet is written twice: \pntext as plain text for readers without lists, \pn as
            // the description. The reader above drops the first and takes the bullet from the
            // second.
            corps += QLatin1String("{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720");
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            // Each fragment starts from no format, so no word is needed to turn off what the one
            // before had on.
            corps += QLatin1String("\\plain");
            int police = 0;
            const QStringList familles = cf.fontFamilies().toStringList();
            if (!familles.isEmpty() && !familles.first().isEmpty()) {
                police = int(polices.indexOf(familles.first()));
                if (police < 0) {
                    police = int(polices.size());
                    polices << familles.first();
                }
            }
            corps += QLatin1String("\\f");
            corps += QString::number(police);
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > 0) {
                corps += QLatin1String("\\fs");
                // Half-points: 10.5 points gives \fs21.
                corps += QString::number(qRound(cf.fontPointSize() * 2));
            }
            // Weights from DemiBold up are all written as bold, and read back as Bold.
            if (cf.fontWeight() >= QFont::DemiBold)
                corps += QLatin1String("\\b");
            if (cf.fontItalic())
                corps += QLatin1String("\\i");
            if (cf.fontUnderline())
                corps += QLatin1String("\\ul");
            if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush) {
                const QRgb rgb = cf.foreground().color().rgb() & 0xFFFFFF;
                int i = int(couleurs.indexOf(rgb));
                if (i < 0) {
                    i = int(couleurs.size());
                    couleurs << rgb;
                }
                corps += QLatin1String("\\cf");
                // Shifted by one because entry 0 of the table is the empty, automatic colour.
                corps += QString::number(i + 1);
            }
            // Ends the last control word. A reader drops this one space, so a text that begins
            // with a space keeps its own.
            corps += u' ';
            AjouterTexte(corps, f.text());
        }
        corps += QLatin1String("\\par\n");
    }
    // Written after the body, since the font and colour lists are complete only now.
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (int i = 0; i < polices.size(); ++i) {
        r += QStringLiteral("{\\f%1\\fnil ").arg(i);
        // Family names go through the same escaping, so a brace or an accented letter in one does
        // not break the table.
        AjouterTexte(r, polices[i]);
        r += QLatin1String(";}");
    }
    // The ";" right after \colortbl is that empty entry 0.
    r += QLatin1String("}\n{\\colortbl ;");
    for (QRgb c : couleurs)
        r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    r += QLatin1String("}\n");
    r += corps;
    r += u'}';
    return r;
}

} // namespace zov
