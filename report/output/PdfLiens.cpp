/*
 * Finds web addresses in the texts of a document and writes a clickable PDF annotation over each.
 * CollecterLiens scans the unrotated texts with AdressesWeb, whose targets have already gone
 * through EncoderUri, and stores one rectangle per address in FLiens. EcrireLiens later turns
 * FLiens into PDF objects, so the collecting has to come first.
 */
#include "report/output/PdfLiens.h"

#include "report/output/Pdf.h"
#include "report/output/PdfPage.h"

namespace zov::report {

namespace {

bool LettreOuChiffre(QChar c)
{
    return c.isLetter() || c.isDigit();
}

// Blanks, control characters, quotation marks and guillemets end an address, so one set between
// quotes stops before the closing sign.
bool CaractereAdresse(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || c.isSpace())
        return false;
    return !QStringView(u"\"<>\\^{|}`\u00AB\u00BB\u2018\u2019\u201C\u201D\u00A0").contains(c);
}

qsizetype Compte(QStringView s, QChar c)
{
    return s.count(c);
}

} // namespace

QVector<TxAdresseWeb> AdressesWeb(const QString& t)
{
    QVector<TxAdresseWeb> r;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar avant = i == 0 ? QChar(u' ') : t[i - 1];
        if (LettreOuChiffre(avant) || QStringView(u"-./:@_").contains(avant)) {
            ++i;
            continue;
        }
        const QStringView reste = QStringView(t).mid(i);
        qsizetype s;
        const bool www = reste.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
        if (reste.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            s = i + 8;
        else if (reste.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            s = i + 7;
        else if (www)
            s = i + 4;
        else {
            ++i;
            continue;
        }
        // Since t[s] is a letter or digit from here on, the trimming below stops at s at the
        // latest.
        if (s >= n || !LettreOuChiffre(t[s])) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < n && CaractereAdresse(t[e]))
            ++e;
        --e;
        // Ending punctuation goes one character at a time, a closing bracket only while it has no
        // partner: "x)." loses both signs, "x_(y)" keeps its bracket. The brackets are counted
        // again on what is left after each step.
        while (e >= s) {
            const QChar c = t[e];
            const QStringView candidat = QStringView(t).mid(i, e - i + 1);
            if (QStringView(u"!',.:;?").contains(c) || (c == u')' && Compte(candidat, u'(') < Compte(candidat, u')'))
                || (c == u']' && Compte(candidat, u'[') < Compte(candidat, u']')))
                --e;
            else
                break;
        }
        const QString candidat = t.mid(i, e - i + 1);
        if (e >= s && (!www || candidat.indexOf(u'.', 4) >= 0)) {
            // Position and length describe the text as shown; the added scheme exists only in the
            // target.
            r.append({i, e - i + 1, EncoderUri(www ? QStringLiteral("http://") + candidat : candidat)});
            i = e + 1;
        } else
            ++i;
    }
    return r;
}

QString EncoderUri(const QString& texte)
{
    static const char Hexa[] = "0123456789ABCDEF";
    QString r;
    r.reserve(texte.size());
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n;) {
        // ASCII passes unchanged, the percent sign included, so a "%20" already in the text is not
        // encoded twice.
        if (texte[i].unicode() <= 0x7F) {
            r += texte[i++];
            continue;
        }
        // The whole run is converted at once, because splitting a surrogate pair would spoil its
        // UTF-8 form. A single U+00E9 gives "%C3%A9".
        const qsizetype debut = i;
        while (i < n && texte[i].unicode() > 0x7F)
            ++i;
        for (char o : QStringView(texte).mid(debut, i - debut).toUtf8()) {
            // char may be signed; without this conversion the shift could give a negative index
            // into Hexa.
            const uint8_t b = uint8_t(o);
            r += u'%';
            r += QLatin1Char(Hexa[b >> 4]);
            r += QLatin1Char(Hexa[b & 0xF]);
        }
    }
    return r;
}

// ---------------------------------------------------------------- the writer's part

void TxEcrivainPdf::CollecterLiens()
{
    // One list per page, left empty where there is no link, so that the index stays the page's
    // own.
    FLiens = QVector<QVector<TxLienPdf>>(FDocument->NbPages());
    for (int32_t i = 0; i < FDocument->NbPages(); ++i)
        for (const TxPrimitive& p : FDocument->Pages[size_t(i)]->Primitives) {
            if (p.Sorte != spTexte || p.Rotation % 360 != 0)
                continue;
            // The page count is put in first, as ContenuTexte does, so the text measured is the
            // text drawn.
            const QString t = AvecNbPages(p.Texte, FNbPages);
            if (!t.contains(QLatin1String("http"), Qt::CaseInsensitive)
                && !t.contains(QLatin1String("www."), Qt::CaseInsensitive))
                continue;
            const double taille = p.Style.Taille > 0 ? p.Style.Taille : 10;
            for (const TxAdresseWeb& a : AdressesWeb(t)) {
                const double avant = FMesure.LargeurTexte(t.left(a.Debut), p.Style);
                const double largeur = FMesure.LargeurTexte(t.mid(a.Debut, a.Longueur), p.Style);
                TxLienPdf l;
                l.X1 = (p.X + avant) * PointsParMm;
                l.X2 = (p.X + avant + largeur) * PointsParMm;
                // PDF heights grow upwards: the top edge is the page height less p.Y, and the
                // bottom lies 1.2 times the font size lower, 12 points for a size of 10.
                l.Y2 = FHauteurPt - p.Y * PointsParMm;
                l.Y1 = l.Y2 - 1.2 * taille;
                l.Uri = a.Uri;
                FLiens[i].append(l);
            }
        }
}

// Objects are numbered without gaps from premierLien, page by page in collecting order; whatever
// refers to them must count the same way.
void TxEcrivainPdf::EcrireLiens(int32_t premierLien)
{
    int32_t n = premierLien;
    for (const QVector<TxLienPdf>& page : std::as_const(FLiens))
        for (const TxLienPdf& l : page)
            EcrireObjet(n++, QStringLiteral("<< /Type /Annot /Subtype /Link /Rect [") + TexteNombre(l.X1) + u' '
                                 + TexteNombre(l.Y1) + u' ' + TexteNombre(l.X2) + u' ' + TexteNombre(l.Y2)
                                 + QStringLiteral("] /Border [0 0 0] /F 4 /A << /Type /Action /S /URI /URI (")
                                 + EchapperChaine(l.Uri) + QStringLiteral(") >> >>"));
}

} // namespace zov::report
