/*
 * Serialises rendered pages into a PDF built in memory, either plain or PDF/A, and can save the
 * plain form to a file. Each entry point makes a writer for one document and calls Produire, which
 * collects images and fonts, fixes the object numbers, then appends the objects to FFlux in rising
 * order. DebutObjet notes the offset of each object in FDecalages, from which the closing
 * cross-reference table is made. Numbers come before writing because the catalogue and the pages
 * refer to objects that follow them.
 */
#include "report/output/Pdf.h"

#include "platform/rtl/FichiersPartages.h"
#include "report/language/Valeur.h"
#include "report/output/PdfPage.h"

#include <QCryptographicHash>

#include <cmath>
#include <cstdio>

#include <zlib.h>

namespace zov::report {

namespace {

const QString MessageSansPage = QStringLiteral("PDF : le document n'a aucune page");

// An indirect reference, with generation 0 throughout: 7 gives "7 0 R".
QString Objet(int32_t numero)
{
    return QString::number(numero) + QStringLiteral(" 0 R");
}

} // namespace

// ---------------------------------------------------------------- text helpers

QString TexteNombre(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0"); // a NaN would break the file
    const double milliemes = x * 1000;
    // Below 9e15, just under 2^53, a double still holds each whole thousandth and llround cannot
    // overflow. Larger values go through Qt's fixed notation instead.
    if (std::fabs(milliemes) >= 9e15) {
        QString t = QString::number(x, 'f', 3);
        // Three decimals are asked for, so there is a point to stop the loop before it eats zeros
        // of the integer part.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        return t;
    }
    // Halves away from zero, as the pattern "0.###" rounds.
    const long long r = std::llround(milliemes);
    // Also catches small negatives: -0.0004 gives "0", not "-0".
    if (r == 0)
        return QStringLiteral("0");
    // Digits are laid from the end of the buffer backwards, at most 16 of them plus a point and a
    // sign.
    char tampon[32];
    char* fin = tampon + sizeof tampon;
    char* p = fin;
    unsigned long long u = r < 0 ? 0ULL - (unsigned long long)r : (unsigned long long)r;
    unsigned decimales = unsigned(u % 1000);
    u /= 1000;
    // For 0.05 there are 50 thousandths: one trailing zero goes, leaving 5 over two digits. The
    // digit count restores the inner zero, so the fraction reads "05" and not "5".
    if (decimales) {
        int chiffres = 3;
        while (decimales % 10 == 0) {
            decimales /= 10;
            --chiffres;
        }
        for (int i = 0; i < chiffres; ++i) {
            *--p = char('0' + decimales % 10);
            decimales /= 10;
        }
        *--p = '.';
    }
    // Runs at least once, so a value below 1 gets its leading 0.
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (r < 0)
        *--p = '-';
    return QString::fromLatin1(p, fin - p);
}

QString OperateurCouleur(int32_t couleur, bool remplissage)
{
    // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest byte; higher bits are
    // ignored. 0xFF8000 as a fill gives "1 0.502 0 rg".
    const auto composante = [&](int decalage) { return TexteNombre(double((couleur >> decalage) & 0xFF) / 255); };
    return composante(16) + u' ' + composante(8) + u' ' + composante(0)
         + (remplissage ? QLatin1String(" rg") : QLatin1String(" RG"));
}

QString EchapperChaine(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 8);
    for (QChar c : texte) {
        // Left bare, these three would close, nest or alter a PDF literal string; "a(b" becomes
        // "a\(b".
        if (c == u'\\' || c == u'(' || c == u')')
            r += u'\\';
        r += c;
    }
    return r;
}

QString ChaineHexa(const QString& texte)
{
    // The byte order mark announces UTF-16, so characters outside Windows-1252 survive: "é" gives
    // <FEFF00E9>. The result is plain ASCII and passes through EnWindows1252 unchanged.
    QString r = QStringLiteral("<FEFF");
    r.reserve(6 + 4 * texte.size());
    static const char Hexa[] = "0123456789ABCDEF";
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        for (int d = 12; d >= 0; d -= 4)
            r += QLatin1Char(Hexa[(u >> d) & 0xF]);
    }
    r += u'>';
    return r;
}

QByteArray EnWindows1252(QStringView texte)
{
    // Each turn of the loop writes one byte for one or two units, so the input length is enough
    // room; the tail is cut at the end.
    QByteArray r(texte.size(), Qt::Uninitialized);
    char* d = r.data();
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = texte[i].unicode();
        // Handled before CodeWinAnsi, which returns 0 for line feeds and other control characters
        // and would turn them into "?".
        if (u < 0x80) {
            *d++ = char(u);
            continue;
        }
        const uint16_t code = CodeWinAnsi(u);
        if (code) {
            *d++ = char(code);
            continue;
        }
        // One "?" per character: a surrogate pair is one.
        if (QChar::isHighSurrogate(u) && i + 1 < n && texte[i + 1].isLowSurrogate())
            ++i;
        *d++ = '?';
    }
    r.truncate(d - r.data());
    return r;
}

QByteArray CompresserZlib(const QByteArray& octets)
{
    // Goes in as the capacity of the buffer, sized for the worst case, and comes back as the
    // compressed length used to truncate it.
    uLongf longueur = compressBound(uLong(octets.size()));
    QByteArray r(qsizetype(longueur), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(r.data()), &longueur, reinterpret_cast<const Bytef*>(octets.constData()),
                  uLong(octets.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        throw ExReport(QStringLiteral("PDF : compression impossible"));
    r.truncate(qsizetype(longueur));
    return r;
}

// ---------------------------------------------------------------- writer

TxEcrivainPdf::TxEcrivainPdf(const TxDocumentRendu* document, const QString& dossierImages)
    : FDocument(document),
      FDossierImages(dossierImages),
      FHauteurPt(document ? document->HauteurPage * PointsParMm : 0)
{
}

TxEcrivainPdf::~TxEcrivainPdf() = default;

void TxEcrivainPdf::EcrireOctets(const QByteArray& octets)
{
    FFlux.append(octets);
}

void TxEcrivainPdf::EcrireChaine(QStringView texte)
{
    FFlux.append(EnWindows1252(texte));
}

void TxEcrivainPdf::DebutObjet(int32_t numero)
{
    // The cross-reference table lists offsets by position alone, so object n must be the nth one
    // written; a gap or a swap would send references to the wrong object.
    if (numero != FDecalages.size() + 1)
        throw ExReport(QStringLiteral("PDF : objet %1 écrit hors séquence").arg(numero));
    // Taken before the number is appended, because the table must point at the first digit of "n 0
    // obj".
    FDecalages.append(FFlux.size());
    FFlux.append(QByteArray::number(numero));
    FFlux.append(" 0 obj\n");
}

// Completes an object already opened by DebutObjet. The dictionary must carry the /Length of
// exactly these bytes; the line feed before endstream is not part of it.
void TxEcrivainPdf::EcrireFlux(const QString& dictionnaire, const QByteArray& donnees)
{
    EcrireChaine(dictionnaire);
    FFlux.append("\nstream\n");
    EcrireOctets(donnees);
    FFlux.append("\nendstream\nendobj\n");
}

void TxEcrivainPdf::EcrireObjet(int32_t numero, const QString& texte)
{
    DebutObjet(numero);
    EcrireChaine(texte);
    FFlux.append("\nendobj\n");
}

QByteArray TxEcrivainPdf::Produire()
{
    if (!FDocument)
        throw ExReport(QStringLiteral("PDF : aucun document"));
    const int32_t nbPages = FDocument->NbPages();
    if (nbPages == 0)
        throw ExReport(MessageSansPage);
    FNbPages = QString::number(nbPages);

    CollecterImages();
    for (qsizetype i = 0; i < FImages.size(); ++i) {
        TxImageObjet& image = FImages[i];
        // Numbers 1 to 6 are fixed objects and each page takes two from 7 on, then come images,
        // fonts, attachments and links. With 2 pages, 1 image and 1 font, the pages use 7 to 10,
        // the image 11, the font 12 to 16, and attachments start at 17.
        image.Numero = int32_t(2 * nbPages + 7 + i);
        if (FPdfA && image.Image.Composantes == 4)
            throw ExReport(QStringLiteral("PDF/A : ")
                           + (image.Chemin.isEmpty() ? QStringLiteral("l'image d'un champ")
                                                     : QStringLiteral("l'image « %1 »").arg(image.Chemin))
                           + QStringLiteral(" est en CMJN ; un PDF/A de profil RVB ne la porte pas ")
                           + QStringLiteral("(l'enregistrer en RVB)"));
    }
    const int32_t nbImages = int32_t(FImages.size());

    CollecterPolices();
    QString entreesPolices;
    for (size_t j = 0; j < FPolices.size(); ++j) {
        // Five numbers are reserved per font. If EcrirePolice wrote another count, the next object
        // would fail the sequence check in DebutObjet.
        FPolices[j]->Numero = int32_t(2 * nbPages + 7 + nbImages + 5 * qsizetype(j));
        entreesPolices += QStringLiteral(" /") + FPolices[j]->Nom + u' ' + Objet(FPolices[j]->Numero);
    }
    QString entreeImages;
    if (nbImages > 0) {
        entreeImages = QStringLiteral(" /XObject << ");
        for (qsizetype i = 0; i < FImages.size(); ++i)
            entreeImages += QStringLiteral("/Im") + QString::number(i + 1) + u' ' + Objet(FImages[i].Numero) + u' ';
        entreeImages += QStringLiteral(">>");
    }

    const int32_t premierJoint = 2 * nbPages + 7 + nbImages + 5 * int32_t(FPolices.size());
    if (FPdfA)
        PreparerPdfA();
    // FJoints is counted only once PreparerPdfA has run; each entry takes two numbers.
    const int32_t premierLien = premierJoint + 2 * int32_t(FJoints.size());

    QString catalogue = QStringLiteral("<< /Type /Catalog /Pages 2 0 R");
    if (FPdfA)
        catalogue += EntreesCataloguePdfA(premierJoint);
    catalogue += QStringLiteral(" >>");

    FFlux.append(FPdfA ? "%PDF-1.7\n" : "%PDF-1.4\n");
    // A comment line of bytes above 127, by which tools recognise the file as binary.
    FFlux.append("%\xE2\xE3\xCF\xD3\n");
    EcrireObjet(1, catalogue);

    QString arbre = QStringLiteral("<< /Type /Pages /Kids [");
    for (int32_t i = 0; i < nbPages; ++i) {
        if (i > 0)
            arbre += u' ';
        // Page i is object 2i + 7 and its contents 2i + 8, so two pages give "7 0 R 9 0 R".
        arbre += Objet(2 * i + 7);
    }
    arbre += QStringLiteral("] /Count ") + FNbPages + QStringLiteral(" >>");
    EcrireObjet(2, arbre);

    QString ressourcesPolices;
    if (FPdfA) {
        // Has to fill numbers 3 to 6, as the four standard fonts do in the other branch, since the
        // first page is object 7 in both.
        EcrireObjetsPdfA();
        if (!FPolices.empty())
            ressourcesPolices = QStringLiteral(" /Font <<") + entreesPolices + QStringLiteral(" >>");
    } else {
        static const char* const Standards[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                "Helvetica-BoldOblique"};
        for (int i = 0; i < 4; ++i)
            EcrireObjet(3 + i, QStringLiteral("<< /Type /Font /Subtype /Type1 /BaseFont /")
                                   + QLatin1String(Standards[i]) + QStringLiteral(" /Encoding /WinAnsiEncoding >>"));
        // The standard fonts keep their objects, named only when a text needs them.
        if (FPolicesStandard)
            ressourcesPolices = QStringLiteral(" /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R /F4 6 0 R") + entreesPolices
                              + QStringLiteral(" >>");
        else if (!FPolices.empty())
            ressourcesPolices = QStringLiteral(" /Font <<") + entreesPolices + QStringLiteral(" >>");
    }

    CollecterLiens();

    const QString boite = QStringLiteral("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ")
                        + TexteNombre(FDocument->LargeurPage * PointsParMm) + u' ' + TexteNombre(FHauteurPt)
                        + QStringLiteral("] /Resources <<") + ressourcesPolices + entreeImages
                        + QStringLiteral(" >> /Contents ");
    // Runs on across pages without restarting, so EcrireLiens must write the annotations in the
    // same page and list order.
    int32_t lien = premierLien;
    for (int32_t i = 0; i < nbPages; ++i) {
        QString page = boite + Objet(2 * i + 8);
        const QVector<TxLienPdf>& liens = FLiens[i];
        if (!liens.isEmpty()) {
            page += QStringLiteral(" /Annots [");
            for (qsizetype l = 0; l < liens.size(); ++l) {
                if (l > 0)
                    page += u' ';
                page += Objet(lien++);
            }
            page += u']';
        }
        page += QStringLiteral(" >>");
        EcrireObjet(2 * i + 7, page);

        // Operators and their numbers repeat: Flate takes a page to about a quarter.
        const QByteArray contenu = CompresserZlib(EnWindows1252(ContenuPage(*FDocument->Pages[size_t(i)])));
        DebutObjet(2 * i + 8);
        EcrireFlux(QStringLiteral("<< /Length %1 /Filter /FlateDecode >>").arg(contenu.size()), contenu);
    }

    // From here the writing order has to repeat the numbering order: images, fonts, attachments,
    // links.
    EcrireImages();
    for (const auto& police : FPolices)
        EcrirePolice(*police);
    if (FPdfA)
        EcrireJoints(premierJoint);
    EcrireLiens(premierLien);

    const qint64 debutXref = FFlux.size();
    // Hashes all that precedes the table, so identical content gets an identical identifier.
    const QByteArray identifiant =
        FPdfA ? QCryptographicHash::hash(FFlux, QCryptographicHash::Md5).toHex().toUpper() : QByteArray();
    // One more than the objects written, for entry 0, the head of the free list.
    const qsizetype taille = FDecalages.size() + 1;
    QByteArray xref;
    xref.reserve(32 + 20 * taille);
    xref.append("xref\n0 ").append(QByteArray::number(taille)).append("\n0000000000 65535 f \n");
    char entree[32];
    for (qint64 decalage : std::as_const(FDecalages)) {
        // Entries are exactly 20 bytes, the blank before the line feed included, since readers
        // find entry n by multiplying.
        std::snprintf(entree, sizeof entree, "%.10lld 00000 n \n", (long long)decalage);
        xref.append(entree, 20);
    }
    FFlux.append(xref);
    FFlux.append("trailer\n<< /Size ").append(QByteArray::number(taille));
    if (FPdfA)
        FFlux.append(" /Root 1 0 R /Info 5 0 R /ID [<").append(identifiant).append("> <").append(identifiant).append(
            ">] >>\n");
    else
        FFlux.append(" /Root 1 0 R >>\n");
    FFlux.append("startxref\n").append(QByteArray::number(debutXref)).append("\n%%EOF");
    return FFlux;
}

// ---------------------------------------------------------------- entry points

QByteArray PdfEnOctets(const TxDocumentRendu* document, const QString& dossierImages)
{
    if (!document)
        throw ExReport(QStringLiteral("PDF : aucun document"));
    TxEcrivainPdf ecrivain(document, dossierImages);
    return ecrivain.Produire();
}

QByteArray PdfAEnOctets(const TxDocumentRendu* document, const QString& dossierImages, const TxOptionsPdfA& options)
{
    if (!document)
        throw ExReport(QStringLiteral("PDF : aucun document"));
    TxEcrivainPdf ecrivain(document, dossierImages);
    // Must come before Produire, whose numbering, header and trailer depend on the PDF/A choice.
    ecrivain.DefinirPdfA(options);
    return ecrivain.Produire();
}

void EcrirePdf(const TxDocumentRendu* document, const QString& fichier, const QString& dossierImages)
{
    // The whole PDF is made before the file is touched, so a document that cannot be produced
    // leaves an existing file as it was.
    const QByteArray octets = PdfEnOctets(document, dossierImages);
    QString raison;
    if (!EcrireFichierPartage(fichier, octets, raison))
        throw ExReport(QStringLiteral("PDF : le fichier « %1 » ne peut pas être écrit (%2)").arg(fichier, raison));
}

} // namespace zov::report
