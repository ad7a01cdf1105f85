/*
 * Turns RTF into paragraphs of styled runs, writes those runs as inline markup, then measures,
 * wraps and cuts that markup. The reader walks the text once with an index, and braces save and
 * restore the current character state. RtfEnTexteRiche rescales what was read and hands each
 * paragraph to TexteRiche. The layout functions decode a line again with SegmentsRiches, and the
 * two that wrap or cut flatten it, so that a cut may fall inside a run, then re-encode each piece.
 * Writer and parser of the markup must therefore change together.
 */
#include "report/templates/Rtf.h"

#include "report/output/Mesure.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace zov::report {

namespace {

// Absorbs rounding in summed widths: a text measured at 40.005 in a width of 40 still counts as
// fitting.
constexpr double CMarge = 0.01; // mm of excess every fit test accepts

// The character state of one RTF group.
struct TxEtatRtf {
    // The whole state is copied at an opening brace and put back at the closing one, so whatever a
    // group sets ends with it.
    bool Gras = false;
    bool Italique = false;
    bool Souligne = false;
    double Taille = 0;   // points, 0 when not set
    int32_t Couleur = 0; // index into the colour table, 0 automatic
    bool Ignore = false;
    bool TableCouleurs = false;
    bool Puce = false; // list-number text
    int32_t Uc = 1;    // fallback characters after \u
};

const QSet<QString>& DestinationsSautees()
{
    // Groups opened by one of these words hold no body text. For a field, the instruction
    // (fldinst) is skipped while its result, absent from the list, is read as ordinary text.
    static const QSet<QString> d = {
        "fonttbl",  "stylesheet",      "info",      "pict",         "object",        "objdata",   "header",
        "headerl",  "headerr",         "headerf",   "footer",       "footerl",       "footerr",   "footerf",
        "footnote", "listtable",       "listoverridetable",         "revtbl",        "filetbl",   "fldinst",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",  "rsidtbl",   "generator",
        "pgdsctbl", "shppict",         "nonshppict", "shpinst",
    };
    return d;
}

bool EstLettre(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool EstChiffre(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// -1 marks a character that is no hexadecimal digit; SymboleDeControle relies on it to reject a
// malformed escape.
int ValeurHexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Everything but the text is compared. Sizes are compared exactly, so two runs join only when
// their sizes are the same number.
bool MemeStyle(const TxSegmentRiche& a, const TxSegmentRiche& b)
{
    return a.Gras == b.Gras && a.Italique == b.Italique && a.Souligne == b.Souligne && a.Taille == b.Taille
        && a.Encre == b.Encre;
}

// One pass over the text. Groups and skipped groups use an explicit stack
// and a depth counter: no nesting of braces, however deep, recurses.
class TxLecteurRtf {
public:
    // T is kept by reference: the string must outlive the reader.
    explicit TxLecteurRtf(const QString& texte) : T(texte), N(texte.size()) {}

    QVector<QVector<TxSegmentRiche>> Lire()
    {
        while (I < N) {
            const QChar c = T[I];
            // Raw line ends carry no meaning in RTF. DebutGroupe is left as it is, so a
            // destination word may follow its brace on the next line.
            if (c == u'\r' || c == u'\n') {
                ++I;
            } else if (c == u'{') {
                // The state is saved before the group is looked at, so that each way out of it, by
                // its closing brace or by SauterGroupe, is matched by one Depiler.
                Pile.push_back(E);
                // \* announces a destination that a reader may ignore if it does not know it; here
                // the whole group is skipped, whatever its word.
                if (I + 2 < N && T[I + 1] == u'\\' && T[I + 2] == u'*') {
                    ++I;
                    SauterGroupe();
                    Depiler();
                } else {
                    DebutGroupe = true;
                    ++I;
                }
            } else if (c == u'}') {
                // A last colour without its semicolon is still stored. This must come before
                // Depiler, which takes the reader out of the colour table.
                if (E.TableCouleurs && Composante)
                    StockerCouleur();
                Depiler();
                DebutGroupe = false;
                ++I;
            } else if (c == u'\\') {
                // A lone backslash at the very end has nothing to escape. Both methods below read
                // T[I + 1] unchecked and count on this test.
                if (I + 1 >= N)
                    break;
                if (EstLettre(T[I + 1]))
                    MotDeControle();
                else
                    SymboleDeControle();
            } else {
                DebutGroupe = false;
                if (E.TableCouleurs) {
                    if (c == u';')
                        StockerCouleur();
                    ++I;
                } else {
                    // A run of plain characters at once; control characters
                    // are dropped.
                    const qsizetype debut = I;
                    while (I < N && T[I].unicode() >= 0x20 && T[I] != u'{' && T[I] != u'}' && T[I] != u'\\')
                        ++I;
                    if (I > debut)
                        Ajouter(T.mid(debut, I - debut));
                    else
                        ++I;
                }
            }
        }
        // The last paragraph needs no closing \par. When the text does end with one, nothing is
        // pending and no empty line is added.
        if (!Paragraphe.isEmpty())
            Paragraphes.append(Paragraphe);
        return Paragraphes;
    }

private:
    void Depiler()
    {
        // A closing brace too many finds the stack empty and leaves the state as it is.
        if (!Pile.empty()) {
            E = Pile.back();
            Pile.pop_back();
        }
    }

    // From the current position, to just after the brace that closes the
    // group, or to the end of the text.
    void SauterGroupe()
    {
        // Starts at 1 because the opening brace is already behind I. The closing brace is consumed
        // here, so the main loop does not see it and the caller must call Depiler itself.
        int64_t profondeur = 1;
        while (I < N) {
            const QChar c = T[I];
            if (c == u'\\') {
                // Steps over the escaped character too, so that \{ and \} do not count as braces.
                // The step may pass the end of the text, which the last line brings back to N.
                I += 2;
                continue;
            }
            ++I;
            if (c == u'{')
                ++profondeur;
            else if (c == u'}' && --profondeur == 0)
                return;
        }
        I = N;
    }

    void StockerCouleur()
    {
        // An entry without any component is the automatic colour. With
        // "{\colortbl;\red255\green0\blue0;}" the first semicolon stores SansCouleur at index 0
        // and the second 0xFF0000 at index 1, which \cf1 then selects.
        Couleurs.append(Composante ? int32_t((R << 16) | (V << 8) | B) : SansCouleur);
        R = V = B = 0;
        Composante = false;
    }

    int32_t EncreCourante() const
    {
        // Index 0, and an index beyond the table, both give the zone's colour instead of failing.
        return E.Couleur <= 0 || E.Couleur >= Couleurs.size() ? SansCouleur : Couleurs[E.Couleur];
    }

    void Ajouter(QString texte)
    {
        if (E.Ignore || E.TableCouleurs || texte.isEmpty())
            return;
        // List-number text often writes its bullet as a middle dot, meant for a symbol font. The
        // swap is one character for one, so the count below is not disturbed.
        if (E.Puce)
            texte.replace(QChar(0x00B7), QChar(0x2022));
        if (ASauter > 0) {
            const qsizetype k = std::min<qsizetype>(ASauter, texte.size());
            texte.remove(0, k);
            ASauter -= int32_t(k);
            if (texte.isEmpty())
                return;
        }
        TxSegmentRiche s;
        s.Gras = E.Gras;
        s.Italique = E.Italique;
        s.Souligne = E.Souligne;
        s.Taille = E.Taille;
        s.Encre = EncreCourante();
        // Joins text to the previous run when the style has not changed, so that escapes and
        // accents do not cut a word into many runs.
        if (!Paragraphe.isEmpty() && MemeStyle(Paragraphe.back(), s))
            Paragraphe.back().Texte += texte;
        else {
            s.Texte = std::move(texte);
            Paragraphe.append(std::move(s));
        }
    }

    void FinParagraphe()
    {
        if (E.Ignore || E.TableCouleurs)
            return;
        // An empty paragraph is kept: two \par in a row give a blank line.
        Paragraphes.append(Paragraphe);
        Paragraphe.clear();
    }

    void MotDeControle()
    {
        qsizetype j = I + 1;
        while (j < N && EstLettre(T[j]))
            ++j;
        const QString mot = T.mid(I + 1, j - I - 1);
        bool donne = false;
        int32_t param = 0;
        if (j < N && (T[j] == u'-' || EstChiffre(T[j]))) {
            qsizetype k = j;
            // At most nine characters are converted, which always fits 32 bits; further digits are
            // passed over so that they do not show up as text. A misplaced minus sign makes the
            // conversion fail, and the word then counts as having no number.
            while (k < N && k - j < 9 && (T[k] == u'-' || EstChiffre(T[k])))
                ++k;
            param = QStringView(T).mid(j, k - j).toInt(&donne);
            if (!donne)
                param = 0;
            while (k < N && EstChiffre(T[k]))
                ++k;
            j = k;
        }
        // One space after a control word is its delimiter and not text; a second one would be
        // kept.
        if (j < N && T[j] == u' ')
            ++j;
        I = j;
        // A destination word counts only as the first thing in its group; elsewhere it goes to
        // Appliquer, which ignores it.
        if (DebutGroupe && DestinationsSautees().contains(mot)) {
            SauterGroupe();
            Depiler();
        } else if (DebutGroupe && mot == QLatin1String("colortbl")) {
            E.TableCouleurs = true;
            Couleurs.clear();
            R = V = B = 0;
            Composante = false;
        } else if (DebutGroupe && mot == QLatin1String("pntext")) {
            E.Puce = true;
        } else
            Appliquer(mot, donne, param);
        DebutGroupe = false;
    }

    void Appliquer(const QString& mot, bool donne, int32_t param)
    {
        const auto est = [&](const char* m) { return mot == QLatin1String(m); };
        // A switch without a number turns on and with 0 turns off: \b starts bold, \b0 ends it.
        const bool actif = !donne || param != 0;
        // Inside the colour table only the three components matter. Any of them, even at 0, sets
        // Composante, which tells an explicit black from the automatic colour.
        if (E.TableCouleurs) {
            const int32_t v = donne ? std::clamp(param, 0, 255) : 0;
            if (est("red"))
                R = v;
            else if (est("green"))
                V = v;
            else if (est("blue"))
                B = v;
            else
                return;
            Composante = true;
            return;
        }
        if (est("b"))
            E.Gras = actif;
        else if (est("i"))
            E.Italique = actif;
        else if (est("ul") || est("uld") || est("uldb") || est("ulw") || est("uldash") || est("uldashd")
                 || est("uldashdd") || est("ulhwave") || est("ulth") || est("ulwave") || est("ululdbwave"))
            E.Souligne = actif;
        else if (est("ulnone"))
            E.Souligne = false;
        else if (est("fs")) {
            // The number is in half-points: \fs24 gives 12 points. Outside 1 to 3200 the current
            // size is kept.
            if (donne && param >= 1 && param <= 3200)
                E.Taille = param / 2.0;
        } else if (est("cf"))
            E.Couleur = donne && param >= 0 ? param : 0;
        else if (est("plain")) {
            E.Gras = E.Italique = E.Souligne = false;
            E.Taille = 0;
            E.Couleur = 0;
        } else if (est("par") || est("line") || est("sect") || est("page"))
            FinParagraphe();
        else if (est("tab") || est("emspace") || est("enspace") || est("qmspace"))
            Ajouter(QStringLiteral(" "));
        else if (est("emdash"))
            Ajouter(QStringLiteral(u"\u2014"));
        else if (est("endash"))
            Ajouter(QStringLiteral(u"\u2013"));
        else if (est("bullet"))
            Ajouter(QStringLiteral(u"\u2022"));
        else if (est("lquote"))
            Ajouter(QStringLiteral(u"\u2018"));
        else if (est("rquote"))
            Ajouter(QStringLiteral(u"\u2019"));
        else if (est("ldblquote"))
            Ajouter(QStringLiteral(u"\u201C"));
        else if (est("rdblquote"))
            Ajouter(QStringLiteral(u"\u201D"));
        else if (est("uc")) {
            if (donne)
                E.Uc = std::clamp(param, 0, 10);
        } else if (est("u")) {
            if (donne) {
                // RTF writes the code as a signed 16-bit number, so units above 32767 come
                // negative: -3913 becomes 61623.
                const int32_t v = param < 0 ? param + 65536 : param;
                if (v >= 32 && v <= 65535)
                    Ajouter(QString(QChar(char16_t(v))));
                ASauter = E.Uc;
            }
        } else if (est("bin")) {
            // Raw bytes follow and may hold braces or backslashes; they are jumped over unread, at
            // most to the end of the text.
            if (donne && param > 0)
                I = std::min<qsizetype>(N, I + param);
        }
    }

    void SymboleDeControle()
    {
        DebutGroupe = false;
        const QChar c = T[I + 1];
        // A backslash before a line end is a paragraph break. With CR LF the LF is left over, and
        // Lire skips it.
        if (c == u'\r' || c == u'\n') {
            FinParagraphe();
            I += 2;
        } else if (c == u'\'') {
            // \'e9 gives 14 * 16 + 9 = 233. If either digit is missing or wrong, only the
            // backslash and apostrophe are skipped and what follows is read as text.
            const int h = I + 3 < N ? ValeurHexa(T[I + 2]) : -1;
            const int l = I + 3 < N ? ValeurHexa(T[I + 3]) : -1;
            if (h >= 0 && l >= 0) {
                // A control character is dropped as in plain text: a CR would
                // split a line of markup, a U+0003 start a run.
                if (h * 16 + l >= 0x20)
                    Ajouter(QString(CarWindows1252(h * 16 + l)));
                I += 4;
            } else
                I += 2;
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            Ajouter(QString(c));
            I += 2;
        } else if (c == u'_') {
            Ajouter(QStringLiteral("-"));
            I += 2;
        } else if (c == u'~') {
            // The non-breaking space becomes an ordinary one, so CouperRiche may break the line
            // there.
            Ajouter(QStringLiteral(" "));
            I += 2;
        } else
            I += 2;
    }

    const QString& T;
    const qsizetype N;
    qsizetype I = 0;
    TxEtatRtf E;
    std::vector<TxEtatRtf> Pile;
    QVector<int32_t> Couleurs;
    int32_t R = 0, V = 0, B = 0;
    bool Composante = false;
    int32_t ASauter = 0;
    bool DebutGroupe = false;
    QVector<TxSegmentRiche> Paragraphe;
    QVector<QVector<TxSegmentRiche>> Paragraphes;
};

// Both marks are taken out of run text, since one left in would be read back by SegmentsRiches as
// the start or the end of a header.
QString SansMarques(QString texte)
{
    texte.remove(QChar(MarqueRiche));
    texte.remove(QChar(FinEnteteRiche));
    return texte;
}

} // namespace

bool EstTexteRtf(const QString& texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte[i].unicode() <= 0x20)
        ++i;
    return QStringView(texte).mid(i).startsWith(QLatin1String("{\\rtf"));
}

QVector<QVector<TxSegmentRiche>> LireSegmentsRtf(const QString& rtf)
{
    return TxLecteurRtf(rtf).Lire();
}

QChar CarWindows1252(int32_t octet)
{
    // Outside 0x80 to 0x9F the byte and the Unicode number agree, as 0xE9 and U+00E9. A 0 from the
    // table stands for an undefined byte.
    if (octet >= 0x80 && octet <= 0x9F) {
        const char16_t u = UniteWindows1252(uint8_t(octet));
        return QChar(u ? u : char16_t(octet));
    }
    return QChar(char16_t(octet));
}

bool LisibleSurBlanc(int32_t encre)
{
    // Must come first: SansCouleur is a marker, not a colour to split into components.
    if (encre == SansCouleur)
        return true;
    const auto lineaire = [](int32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * lineaire((encre >> 16) & 0xFF) + 0.7152 * lineaire((encre >> 8) & 0xFF)
                   + 0.0722 * lineaire(encre & 0xFF);
    // White has luminance 1, hence 1.05 above. Pure yellow gives about 1.07 and is refused; pure
    // red gives about 4 and is kept.
    return 1.05 / (l + 0.05) >= 1.6;
}

QVector<TxSegmentRiche> FusionnerSegments(const QVector<TxSegmentRiche>& segments)
{
    QVector<TxSegmentRiche> r;
    for (const TxSegmentRiche& s : segments) {
        if (!r.isEmpty() && MemeStyle(r.back(), s))
            r.back().Texte += s.Texte;
        else
            r.append(s);
    }
    return r;
}

QString RtfEnTexteRiche(const QString& rtf, double taille)
{
    QVector<QVector<TxSegmentRiche>> paragraphes = LireSegmentsRtf(rtf);

    // The size that covers the most characters, the smaller on a tie.
    std::map<int64_t, int64_t> parTaille; // half-points -> characters
    // Counted in half-points to have whole-number keys. Runs without a size do not vote.
    for (const auto& p : paragraphes)
        for (const TxSegmentRiche& s : p)
            if (s.Taille > 0)
                parTaille[int64_t(std::nearbyint(s.Taille * 2))] += s.Texte.size();
    double base = 0;
    int64_t plus = -1;
    // The map goes through sizes in ascending order, and the strict comparison keeps the first, so
    // the smaller, on a tie.
    for (const auto& [demiPoints, nombre] : parTaille)
        if (nombre > plus) {
            plus = nombre;
            base = demiPoints / 2.0;
        }
    const double rapport = taille > 0 && base > 0 ? taille / base : 1;

    QStringList lignes;
    for (auto& p : paragraphes) {
        for (TxSegmentRiche& s : p) {
            if (s.Taille > 0 && base > 0) {
                // Rounded to the half-point. For a zone of 9 with most text at 12, the ratio is
                // 0.75: the 12 point text becomes 9, written as 0 to follow the zone, and a 24
                // point title becomes 18.
                double t = std::nearbyint(s.Taille * rapport * 2) / 2;
                if ((taille > 0 && std::abs(t - taille) <= 0.01) || t < 0)
                    t = 0;
                s.Taille = t;
            } else
                s.Taille = 0;
            if (!LisibleSurBlanc(s.Encre))
                s.Encre = SansCouleur;
        }
        // Joined after sizes and colours are settled, because runs that differed in the RTF may
        // now be alike.
        lignes << TexteRiche(FusionnerSegments(p));
    }
    return lignes.join(QStringLiteral("\r\n"));
}

bool EstTexteRiche(const QString& texte)
{
    return texte.contains(QChar(MarqueRiche));
}

bool EstSansStyle(const TxSegmentRiche& segment)
{
    return !segment.Gras && !segment.Italique && !segment.Souligne && !(segment.Taille > 0)
        && segment.Encre == SansCouleur;
}

QString TexteRiche(const QVector<TxSegmentRiche>& segments)
{
    const bool simple = std::all_of(segments.begin(), segments.end(), [](const TxSegmentRiche& s) {
        return s.Texte.isEmpty() || EstSansStyle(s);
    });
    QString r;
    if (simple) {
        // The marks go here too: a text read from data must not turn rich.
        for (const TxSegmentRiche& s : segments)
            r += s.Texte;
        return SansMarques(r);
    }
    for (const TxSegmentRiche& s : segments) {
        if (s.Texte.isEmpty())
            continue;
        r += QChar(MarqueRiche);
        if (s.Gras)
            r += u'G';
        if (s.Italique)
            r += u'I';
        if (s.Souligne)
            r += u'S';
        // The shortest form that reads back to the same number, so encoding and decoding again
        // does not shift the size. Bold, 12.5 points and red give the header "GT12.5;CFF0000;".
        if (s.Taille > 0)
            r += u'T' + QString::number(s.Taille, 'g', QLocale::FloatingPointShortest) + u';';
        if (s.Encre != SansCouleur)
            r += u'C' + QStringLiteral("%1").arg(uint32_t(s.Encre) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper()
               + u';';
        // Written even when the header is empty: in a mixed line, that is what ends the style of
        // the run before.
        r += QChar(FinEnteteRiche);
        r += SansMarques(s.Texte);
    }
    return r;
}

QVector<TxSegmentRiche> SegmentsRiches(const QString& texte)
{
    QVector<TxSegmentRiche> r;
    if (!EstTexteRiche(texte)) {
        if (!texte.isEmpty())
            r.append(TxSegmentRiche{texte});
        return r;
    }
    const QStringList pieces = texte.split(QChar(MarqueRiche));
    // The piece before the first mark has no header; it is empty when the text starts with a mark.
    if (!pieces[0].isEmpty())
        r.append(TxSegmentRiche{pieces[0]});
    for (qsizetype k = 1; k < pieces.size(); ++k) {
        const QString& piece = pieces[k];
        const qsizetype fin = piece.indexOf(QChar(FinEnteteRiche));
        // A piece without its header's end cannot come from TexteRiche: it
        // is read as text, nothing of it lost.
        const QStringView entete = fin < 0 ? QStringView() : QStringView(piece).left(fin);
        TxSegmentRiche s;
        s.Texte = fin < 0 ? piece : piece.mid(fin + 1);
        if (s.Texte.isEmpty())
            continue;
        s.Gras = entete.contains(u'G');
        s.Italique = entete.contains(u'I');
        s.Souligne = entete.contains(u'S');
        const qsizetype t = entete.indexOf(u'T');
        if (t >= 0) {
            const qsizetype pv = entete.indexOf(u';', t + 1);
            bool ok = false;
            const double v = pv >= 0 ? entete.mid(t + 1, pv - t - 1).toDouble(&ok) : 0;
            if (ok && v > 0)
                s.Taille = v;
        }
        // Hexadecimal digits may include C, but the colour comes last in the header, so the first
        // C found is its letter, as in "C00CC00;".
        const qsizetype c = entete.indexOf(u'C');
        if (c >= 0) {
            const qsizetype pv = entete.indexOf(u';', c + 1);
            bool ok = false;
            const uint32_t v = pv >= 0 ? entete.mid(c + 1, pv - c - 1).toUInt(&ok, 16) : 0;
            if (ok)
                s.Encre = int32_t(v);
        }
        r.append(s);
    }
    return r;
}

TxStyle StyleDuSegment(const TxStyle& style, const TxSegmentRiche& segment)
{
    TxStyle s = style;
    s.Gras = style.Gras || segment.Gras;
    s.Italique = style.Italique || segment.Italique;
    s.Souligne = style.Souligne || segment.Souligne;
    // Size and colour replace the zone's, while the three flags can only add to them.
    if (segment.Taille > 0)
        s.Taille = segment.Taille;
    if (segment.Encre != SansCouleur)
        s.Encre = segment.Encre;
    return s;
}

double LargeurRiche(const QString& texte, const TxStyle& style, IxMesure& mesure)
{
    double l = 0;
    for (const TxSegmentRiche& s : SegmentsRiches(texte))
        l += mesure.LargeurTexte(s.Texte, StyleDuSegment(style, s));
    return l;
}

double HauteurLigneRiche(const QString& texte, const TxStyle& style, IxMesure& mesure)
{
    // Starts from the zone's own height, so an empty line, or one of smaller runs, is not lower
    // than a plain one.
    double h = mesure.HauteurLigne(style);
    for (const TxSegmentRiche& s : SegmentsRiches(texte))
        h = std::max(h, mesure.HauteurLigne(StyleDuSegment(style, s)));
    return h;
}

double TailleMaxRiche(const QString& texte, const TxStyle& style)
{
    double t = style.Taille;
    for (const TxSegmentRiche& s : SegmentsRiches(texte))
        t = std::max(t, StyleDuSegment(style, s).Taille);
    return t;
}

TxPlat Aplatir(const QString& texte)
{
    TxPlat p;
    p.Segments = SegmentsRiches(texte);
    for (qsizetype k = 0; k < p.Segments.size(); ++k) {
        p.Car += p.Segments[k].Texte;
        // Seg grows by one index per character, so Car and Seg keep the same length; SegmentsEntre
        // indexes both with one position.
        p.Seg.insert(p.Seg.size(), p.Segments[k].Texte.size(), int32_t(k));
    }
    return p;
}

QVector<TxSegmentRiche> SegmentsEntre(const TxPlat& plat, qsizetype a, qsizetype b)
{
    QVector<TxSegmentRiche> r;
    // Bounds outside the text are brought back into it, and an empty or reversed range gives no
    // run.
    qsizetype i = std::max<qsizetype>(a, 0);
    b = std::min(b, plat.Car.size());
    while (i < b) {
        const int32_t k = plat.Seg[i];
        qsizetype j = i;
        while (j < b && plat.Seg[j] == k)
            ++j;
        TxSegmentRiche s = plat.Segments[k];
        s.Texte = plat.Car.mid(i, j - i);
        r.append(s);
        i = j;
    }
    return r;
}

double LargeurEntre(const TxPlat& plat, qsizetype a, qsizetype b, const TxStyle& style, IxMesure& mesure)
{
    double l = 0;
    for (const TxSegmentRiche& s : SegmentsEntre(plat, a, b))
        l += mesure.LargeurTexte(s.Texte, StyleDuSegment(style, s));
    return l;
}

void RognerEspaces(const TxPlat& plat, qsizetype& a, qsizetype& b)
{
    while (a < b && plat.Car[a] == u' ')
        ++a;
    // On a range of spaces only, the first loop has already brought a up to b, so this one does
    // nothing and the range ends empty.
    while (b > a && plat.Car[b - 1] == u' ')
        --b;
}

QStringList CouperRiche(const QString& texte, double largeur, const TxStyle& style, IxMesure& mesure)
{
    if (LargeurRiche(texte, style, mesure) <= largeur + CMarge)
        return {texte};
    const TxPlat plat = Aplatir(texte);
    const qsizetype n = plat.Car.size();
    QStringList lignes;
    auto emettre = [&](qsizetype a, qsizetype b) {
        RognerEspaces(plat, a, b);
        lignes << TexteRiche(SegmentsEntre(plat, a, b));
    };
    // [debut, fin) is the line being built, ending after its last accepted word; debut is -1 until
    // the first word.
    qsizetype debut = -1, fin = -1;
    qsizetype i = 0;
    while (i < n) {
        while (i < n && plat.Car[i] == u' ')
            ++i;
        if (i >= n)
            break;
        const qsizetype mot = i;
        while (i < n && plat.Car[i] != u' ')
            ++i;
        // The first word is taken without measuring, and a word that opens a new line likewise, so
        // an overlong word cannot cause an empty line. With room for five equal characters, "aa bb
        // cc" accepts [0, 5), finds [0, 8) too wide, emits "aa bb" and starts again at 6.
        if (debut < 0)
            debut = mot;
        else if (LargeurEntre(plat, debut, i, style, mesure) > largeur + CMarge) {
            emettre(debut, fin);
            debut = mot;
        }
        fin = i;
    }
    if (debut >= 0)
        emettre(debut, fin);
    // Reached when the text is nothing but spaces too wide for the line: it comes back whole, so
    // the caller gets at least one line.
    if (lignes.isEmpty())
        return {texte};
    return lignes;
}

QString EcreterRiche(const QString& texte, double largeur, const TxStyle& style, IxMesure& mesure)
{
    if (LargeurRiche(texte, style, mesure) <= largeur + CMarge)
        return texte;
    const TxPlat plat = Aplatir(texte);
    const qsizetype n = plat.Car.size();
    qsizetype fin = 0;
    // Tries the text before each space and keeps the last that fits. With room for eight equal
    // characters, "abc def ghi" gives "abc def". The whole text needs no try, having failed the
    // test above.
    for (qsizetype p = 0; p < n; ++p) {
        if (plat.Car[p] != u' ')
            continue;
        if (LargeurEntre(plat, 0, p, style, mesure) <= largeur + CMarge)
            fin = p;
        else
            break;
    }
    // No space gave a cut, so the first word is too wide by itself: it is cut between characters,
    // one more at a time until the width is passed. If even one does not fit, the result is empty.
    if (fin == 0)
        for (qsizetype k = 1; k <= n; ++k) {
            if (LargeurEntre(plat, 0, k, style, mesure) <= largeur + CMarge)
                fin = k;
            else
                break;
        }
    while (fin > 0 && plat.Car[fin - 1] == u' ')
        --fin;
    return TexteRiche(SegmentsEntre(plat, 0, fin));
}

} // namespace zov::report
