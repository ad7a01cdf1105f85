/*
 * Reads JPEG, PNG and BMP pictures into one form and writes them as PDF image objects. A JPEG
 * keeps its own bytes, since PDF can decode them, while PNG and BMP become rows of 8-bit RGB, top
 * row first. The readers run under Lire, which turns an exception into a plain refusal and an
 * empty picture. On the writer's side, CollecterImages fills FImages through two lookup tables,
 * one by path and one by key, and EcrireImages then writes each entry under the object number it
 * holds by then.
 */
#include "report/output/PdfImages.h"

#include "platform/rtl/Texte.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "platform/rtl/Fichiers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace zov::report {

namespace {

// Bytes read with bounds: past the end raises, which the readers turn into
// an unreadable picture.
class TxOctets {
public:
    // Keeps a bare pointer into the array, which must outlive this object and stay unmodified
    // meanwhile.
    explicit TxOctets(const QByteArray& o) : FD(reinterpret_cast<const uint8_t*>(o.constData())), FN(o.size()) {}
    qint64 Taille() const { return FN; }
    uint8_t U8(qint64 p) const
    {
        if (p < 0 || p >= FN)
            throw std::out_of_range("image");
        return FD[p];
    }
    // The "Gros" readers take the high byte first, as JPEG and PNG store numbers, and the "Petit"
    // ones the low byte first, as BMP does: 01 02 reads as 258 or as 513.
    uint32_t U16Gros(qint64 p) const { return (uint32_t(U8(p)) << 8) | U8(p + 1); }
    uint32_t U32Gros(qint64 p) const { return (U16Gros(p) << 16) | U16Gros(p + 2); }
    uint32_t U16Petit(qint64 p) const { return U8(p) | (uint32_t(U8(p + 1)) << 8); }
    uint32_t U32Petit(qint64 p) const { return U16Petit(p) | (U16Petit(p + 2) << 16); }
    // Access through this pointer is not bounds-checked, so callers compare sizes with Taille()
    // first.
    const uint8_t* Donnees() const { return FD; }

private:
    const uint8_t* FD;
    qint64 FN;
};

bool Lire(bool (*lecteur)(const QByteArray&, TxImageLue&), const QByteArray& o, TxImageLue& image)
{
    bool ok = false;
    try {
        ok = lecteur(o, image);
    } catch (const std::exception&) {
        ok = false;
    }
    // A reader may have filled some fields before failing; the reset keeps a half-read picture
    // from reaching the caller.
    if (!ok)
        image = TxImageLue();
    return ok;
}

bool TropGrande(qint64 largeur, qint64 hauteur)
{
    // The limit is divided by three because each pixel takes three bytes in the output. Sides
    // below 2^31 keep the product within 64 bits.
    return largeur * hauteur > PixelsRvbMax / 3;
}

// Walks the segments up to the frame header, which gives the size and the number of components,
// and decodes nothing. JpegComplet runs first, so a file cut before its end marker is refused.
bool JpegBrut(const QByteArray& octets, TxImageLue& image)
{
    if (!JpegComplet(octets))
        return false;
    const TxOctets o(octets);
    if (o.Taille() < 4 || o.U8(0) != 0xFF || o.U8(1) != 0xD8)
        return false;
    qint64 pos = 2;
    for (;;) {
        if (!(pos + 3 < o.Taille()) || o.U8(pos) != 0xFF)
            return false;
        const uint8_t code = o.U8(pos + 1);
        // These markers stand alone, with no length after them; reading one would take the next
        // marker for a size.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            pos += 2;
            continue;
        }
        // End of image or start of scan before any frame header: the size is unknown.
        if (code == 0xD9 || code == 0xDA)
            return false;
        // An FF may be repeated as padding before a marker, so only one byte is skipped.
        if (code == 0xFF) {
            pos += 1;
            continue;
        }
        const uint32_t longueur = o.U16Gros(pos + 2);
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            if (!(pos + 9 < o.Taille()))
                return false;
            // After the marker come two bytes of length and one of precision, hence height at 5,
            // width at 7 and components at 9.
            const int32_t hauteur = int32_t(o.U16Gros(pos + 5));
            const int32_t largeur = int32_t(o.U16Gros(pos + 7));
            const int32_t composantes = o.U8(pos + 9);
            if ((composantes != 1 && composantes != 3 && composantes != 4) || largeur <= 0 || hauteur <= 0)
                return false;
            image.Largeur = largeur;
            image.Hauteur = hauteur;
            image.Composantes = composantes;
            image.Octets = octets;
            image.Filtre = QStringLiteral("DCTDecode");
            // Four-component pictures are taken as holding inverted inks; EcrireImages then adds a
            // reversed /Decode array.
            image.Inverse = composantes == 4;
            return true;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        // JpegComplet has already refused lengths under 2 on this path.
        pos += qint64(longueur) + 2;
    }
}

// Gathers the chunks, checks the header, then inflates and unfilters one row at a time, blending
// transparency onto white. Interlaced pictures are refused.
bool PngBrut(const QByteArray& octets, TxImageLue& image)
{
    const TxOctets o(octets);
    static const uint8_t Signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (o.Taille() < 33 || !std::equal(Signature, Signature + 8, o.Donnees()))
        return false;
    qint64 largeur = 0, hauteur = 0;
    int profondeur = 0, type = 0, entrelace = 0;
    QByteArray palette, donnees;
    qint64 pos = 8;
    while (pos + 8 <= o.Taille()) {
        const qint64 n = o.U32Gros(pos);
        // The 12 bytes around the data are the length, the type and the checksum, which is skipped
        // unread. This test is what allows the direct pointer reads below.
        if (n > 0x7FFFFFFF || pos + 12 + n > o.Taille())
            return false;
        const QByteArrayView sorte(octets.constData() + pos + 4, 4);
        if (sorte == "IHDR") {
            if (n < 13)
                return false;
            largeur = o.U32Gros(pos + 8);
            hauteur = o.U32Gros(pos + 12);
            profondeur = o.U8(pos + 16);
            type = o.U8(pos + 17);
            entrelace = o.U8(pos + 20);
        } else if (sorte == "PLTE") {
            palette = octets.mid(pos + 8, n);
        } else if (sorte == "IDAT") {
            // The IDAT chunks are pieces of a single zlib stream, cut anywhere, so they are joined
            // before inflating.
            donnees.append(octets.constData() + pos + 8, n);
        } else if (sorte == "IEND") {
            break;
        }
        pos += n + 12;
    }
    if (largeur < 1 || hauteur < 1 || largeur > 0x7FFFFFFF || hauteur > 0x7FFFFFFF || entrelace != 0
        || donnees.isEmpty())
        return false;
    // Samples per pixel by colour type: grey, RGB, palette index, grey with alpha, RGB with alpha.
    int canaux;
    switch (type) {
    case 0: canaux = 1; break;
    case 2: canaux = 3; break;
    case 3: canaux = 1; break;
    case 4: canaux = 2; break;
    case 6: canaux = 4; break;
    default: return false;
    }
    if (profondeur != 1 && profondeur != 2 && profondeur != 4 && profondeur != 8 && profondeur != 16)
        return false;
    if ((type == 2 || type == 4 || type == 6) && profondeur < 8)
        return false;
    if (type == 3 && (profondeur == 16 || palette.size() < 3))
        return false;
    if (TropGrande(largeur, hauteur))
        return false;

    // Rows start on a whole byte: 10 one-bit pixels take 10 bits, so (10 + 7) / 8 = 2 bytes.
    const qint64 rangee = (largeur * canaux * profondeur + 7) / 8;
    // Distance in bytes to the same sample of the pixel on the left, as the filters need it: 3 for
    // 8-bit RGB, 6 for 16-bit, and 1 when several pixels share a byte.
    const qint64 pas = std::max<qint64>(1, canaux * profondeur / 8);
    // Deflate shrinks 1032 to 1 at best: data that cannot hold the rows is
    // refused before the pixels are allocated.
    if ((rangee + 1) * hauteur > 1032 * qint64(donnees.size()) + 1024)
        return false;
    // Row after row, never more than the picture needs: a small file that
    // inflates without end is read no further.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    // Frees zlib's state on every way out, the early refusals below and an exception included.
    struct TxFin {
        z_stream* Z;
        ~TxFin() { inflateEnd(Z); }
    } fin{&z};
    z.next_in = reinterpret_cast<Bytef*>(donnees.data());
    z.avail_in = uInt(donnees.size());
    QByteArray brute(rangee + 1, '\0'), courante(rangee, '\0'), precedente(rangee, '\0');
    // The highest sample value, used to stretch to 255: 15 for 4 bits. It is 255 for 16 bits
    // because only the high byte of a sample is used.
    const int maximum = profondeur == 16 ? 255 : (1 << profondeur) - 1;
    image.Largeur = int32_t(largeur);
    image.Hauteur = int32_t(hauteur);
    image.Composantes = 3;
    image.Filtre.clear();
    image.Inverse = false;
    image.Octets = QByteArray(largeur * hauteur * 3, Qt::Uninitialized);
    uint8_t* sortie = reinterpret_cast<uint8_t*>(image.Octets.data());
    const auto* pal = reinterpret_cast<const uint8_t*>(palette.constData());

    for (qint64 y = 0; y < hauteur; ++y) {
        z.next_out = reinterpret_cast<Bytef*>(brute.data());
        z.avail_out = uInt(rangee + 1);
        while (z.avail_out > 0) {
            const int r = inflate(&z, Z_NO_FLUSH);
            // The stream ended inside a row. When the input merely runs out, inflate reports
            // another code, which the next test refuses.
            if (r == Z_STREAM_END && z.avail_out > 0)
                return false;
            if (r != Z_OK && r != Z_STREAM_END)
                return false;
        }
        const auto* b = reinterpret_cast<const uint8_t*>(brute.constData());
        auto* c = reinterpret_cast<uint8_t*>(courante.data());
        const auto* u = reinterpret_cast<const uint8_t*>(precedente.constData());
        const uint8_t filtre = b[0];
        for (qint64 i = 0; i < rangee; ++i) {
            // Left, above and above-left neighbours, already unfiltered; those outside the picture
            // count as 0.
            const int a = i >= pas ? c[i - pas] : 0;
            const int haut = y > 0 ? u[i] : 0;
            const int d = y > 0 && i >= pas ? u[i - pas] : 0;
            int v = b[i + 1];
            switch (filtre) {
            case 1: v += a; break;
            case 2: v += haut; break;
            case 3: v += (a + haut) / 2; break;
            case 4: {
                // The Paeth predictor takes the neighbour nearest to left + above - corner, ties
                // going to left, then above. With 10, 20 and 12 the estimate is 18, the distances
                // are 8, 2 and 6, and 20 is added.
                const int p = a + haut - d;
                const int pa = std::abs(p - a), pb = std::abs(p - haut), pc = std::abs(p - d);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? haut : d;
                break;
            }
            default: break;
            }
            // The sum wraps modulo 256 as the format requires: 250 + 10 gives 4.
            c[i] = uint8_t(v);
        }
        const auto echantillon = [&](qint64 x, int n) -> int {
            const qint64 k = x * canaux + n;
            if (profondeur == 8)
                return c[k];
            if (profondeur == 16)
                return c[k * 2];
            // Small samples are packed from the high bits down. At 2 bits, sample 5 starts at bit
            // 10: byte 1, shifted right by 8 - 2 - 2 = 4.
            const qint64 bit = k * profondeur;
            return (c[bit / 8] >> (8 - profondeur - bit % 8)) & maximum;
        };
        for (qint64 x = 0; x < largeur; ++x) {
            int rouge, vert, bleu, alpha = 255;
            if (type == 3) {
                qint64 i = echantillon(x, 0);
                // An index past the palette falls back to entry 0, which exists since a palette
                // under 3 bytes was refused.
                if (i * 3 + 2 >= palette.size())
                    i = 0;
                rouge = pal[i * 3];
                vert = pal[i * 3 + 1];
                bleu = pal[i * 3 + 2];
            } else {
                // Stretches to the full range: a 2-bit sample of 2 gives 2 * 255 / 3 = 170.
                const auto v = [&](int n) { return echantillon(x, n) * 255 / maximum; };
                if (type == 0 || type == 4) {
                    rouge = vert = bleu = v(0);
                    if (type == 4)
                        alpha = v(1);
                } else {
                    rouge = v(0);
                    vert = v(1);
                    bleu = v(2);
                    if (type == 6)
                        alpha = v(3);
                }
            }
            // The output has no alpha channel, so the colour is mixed with white: black at alpha
            // 128 becomes 127 * 255 / 255 = 127.
            if (alpha <= 254) {
                rouge = (rouge * alpha + (255 - alpha) * 255) / 255;
                vert = (vert * alpha + (255 - alpha) * 255) / 255;
                bleu = (bleu * alpha + (255 - alpha) * 255) / 255;
            }
            *sortie++ = uint8_t(rouge);
            *sortie++ = uint8_t(vert);
            *sortie++ = uint8_t(bleu);
        }
        // The row just rebuilt becomes the one above, and the older buffer is overwritten next.
        // The pointers are taken afresh at the top of each row.
        std::swap(courante, precedente);
    }
    return true;
}

// Reads uncompressed bitmaps of 1, 4, 8, 24 or 32 bits. All size checks come before the pixel
// loop, which uses raw pointers.
bool BmpBrut(const QByteArray& octets, TxImageLue& image)
{
    const TxOctets o(octets);
    if (o.Taille() <= 53 || o.U8(0) != 'B' || o.U8(1) != 'M')
        return false;
    const qint64 debutPixels = o.U32Petit(10);
    const qint64 entete = o.U32Petit(14);
    const qint64 largeur = int32_t(o.U32Petit(18));
    const qint64 hauteurLue = int32_t(o.U32Petit(22));
    const int bits = int(o.U16Petit(28));
    const uint32_t compression = o.U32Petit(30);
    const qint64 utilisees = o.U32Petit(46);
    if (entete < 40 || largeur <= 0 || hauteurLue == 0)
        return false;
    // A negative height means that the rows are stored from the top down; otherwise the bottom row
    // comes first.
    const bool duHaut = hauteurLue < 0;
    const qint64 hauteur = std::abs(hauteurLue);
    if (!(compression == 0 || (compression == 3 && bits == 32)))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    if (TropGrande(largeur, hauteur))
        return false;
    qint64 entrees = 0;
    const qint64 debutPalette = 14 + entete;
    if (bits <= 8) {
        // A count of zero means a full palette: 256 entries for 8 bits.
        entrees = utilisees ? utilisees : qint64(1) << bits;
        if (o.Taille() < debutPalette + 4 * entrees)
            return false;
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, and (120 + 31) / 32 * 4
    // gives 16.
    const qint64 pas = ((largeur * bits + 31) / 32) * 4;
    if (o.Taille() < debutPixels + pas * hauteur)
        return false;

    image.Largeur = int32_t(largeur);
    image.Hauteur = int32_t(hauteur);
    image.Composantes = 3;
    image.Filtre.clear();
    image.Inverse = false;
    image.Octets = QByteArray(largeur * hauteur * 3, Qt::Uninitialized);
    uint8_t* sortie = reinterpret_cast<uint8_t*>(image.Octets.data());
    const uint8_t* d = o.Donnees();
    for (qint64 i = 0; i < hauteur; ++i) {
        const uint8_t* ligne = d + debutPixels + pas * (duHaut ? i : hauteur - 1 - i);
        for (qint64 x = 0; x < largeur; ++x) {
            if (bits >= 24) {
                // Pixels are stored blue, green, red, so they are copied backwards; the fourth
                // byte of a 32-bit pixel is ignored.
                const uint8_t* px = ligne + x * (bits / 8);
                *sortie++ = px[2];
                *sortie++ = px[1];
                *sortie++ = px[0];
                continue;
            }
            qint64 index;
            if (bits == 8)
                index = ligne[x];
            else if (bits == 4)
                index = x % 2 == 0 ? ligne[x / 2] >> 4 : ligne[x / 2] & 0x0F;
            else
                index = (ligne[x / 8] >> (7 - x % 8)) & 1;
            // A file may declare fewer colours than its depth allows; an index beyond them takes
            // entry 0 and so stays within the checked palette.
            if (index >= entrees)
                index = 0;
            const uint8_t* e = d + debutPalette + 4 * index;
            *sortie++ = e[2];
            *sortie++ = e[1];
            *sortie++ = e[0];
        }
    }
    return true;
}

} // namespace

// Follows the segments to the start of scan, then looks for the end marker in the coded data. It
// checks the structure alone and does not decode the picture.
bool JpegComplet(QByteArrayView o)
{
    const auto u8 = [&o](qsizetype i) { return uint8_t(o[i]); };
    if (o.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8)
        return false;
    qsizetype pos = 2;
    for (;;) {
        if (pos + 3 >= o.size() || u8(pos) != 0xFF)
            return false;
        const uint8_t code = u8(pos + 1);
        if (code == 0xFF) {
            pos += 1;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (code == 0xD9)
            return false;
        const qsizetype longueur = (qsizetype(u8(pos + 2)) << 8) | u8(pos + 3);
        if (longueur < 2)
            return false;
        pos += longueur + 2;
        if (code == 0xDA)
            break;
    }
    // Coded data never holds FF D9 (an FF there is followed by 00 or a
    // restart code): the first one is the end marker.
    for (qsizetype i = pos; i + 1 < o.size(); ++i)
        if (u8(i) == 0xFF && u8(i + 1) == 0xD9)
            return true;
    // Reached when the data is cut short, also when the last segment's length leads past the end
    // and the search has nothing to look at.
    return false;
}

bool LireJpeg(const QByteArray& octets, TxImageLue& image) { return Lire(JpegBrut, octets, image); }
bool LirePng(const QByteArray& octets, TxImageLue& image) { return Lire(PngBrut, octets, image); }
bool LireBmp(const QByteArray& octets, TxImageLue& image) { return Lire(BmpBrut, octets, image); }

bool LireImage(const QByteArray& octets, TxImageLue& image)
{
    image = TxImageLue();
    if (octets.size() < 4)
        return false;
    // The kind is judged from the bytes, so a wrong file extension does not matter here.
    const QString sorte = SorteImage(octets);
    if (sorte == QLatin1String("jpg"))
        return LireJpeg(octets, image);
    if (sorte == QLatin1String("png"))
        return LirePng(octets, image);
    if (sorte == QLatin1String("bmp"))
        return LireBmp(octets, image);
    return false;
}

bool LireImageFichier(const QString& fichier, TxImageLue& image)
{
    image = TxImageLue();
    const TxLectureBornee lu = LireFichierBorne(fichier, PlafondFichierEdition);
    return lu.Lu() && LireImage(lu.Octets, image);
}

// "img\logo.png" in the folder "/data" gives "/data/img/logo.png". An absolute path, or any path
// when there is no folder, comes back with its separators changed only.
QString CheminImage(const QString& fichier, const QString& dossier)
{
    // A template written on another system separates with "\\".
    const QString f = Rogner(fichier).replace(u'\\', u'/');
    if (f.isEmpty() || dossier.isEmpty() || QDir::isAbsolutePath(f))
        return f;
    return QDir(dossier).filePath(f);
}

// Fits the picture in the box without distortion and centres it: 200 x 200 pixels in a box of 100
// x 50 get the scale 0.25, so 50 x 50, moved right by 25.
TxCadreImage CadrerImage(double x, double y, double largeur, double hauteur, double largeurPx, double hauteurPx)
{
    TxCadreImage c{x, y, largeur, hauteur};
    // Written as a negation so that a NaN also ends here, with the box returned unchanged.
    if (!(largeur > 0 && hauteur > 0 && largeurPx > 0 && hauteurPx > 0))
        return c;
    const double echelle = std::min(largeur / largeurPx, hauteur / hauteurPx);
    c.Largeur = largeurPx * echelle;
    c.Hauteur = hauteurPx * echelle;
    c.X = x + (largeur - c.Largeur) / 2;
    c.Y = y + (hauteur - c.Hauteur) / 2;
    return c;
}

// ---------------------------------------------------------------- the writer's part

int32_t TxEcrivainPdf::IndexImage(const TxPrimitive& p)
{
    // A key takes precedence over a file name. Either way the result is an index into FImages, or
    // -1 for a picture that cannot be drawn.
    return p.Cle.isEmpty() ? ImageDuFichier(p.Fichier) : ImageDeCle(p.Cle);
}

int32_t TxEcrivainPdf::ImageDuFichier(const QString& fichier)
{
    const QString chemin = CheminImage(fichier, FDossierImages);
    if (chemin.isEmpty())
        return -1;
    // Indexed as written: the file system tells "Logo.png" from "logo.png".
    const auto trouve = FIndexImages.constFind(chemin);
    if (trouve != FIndexImages.constEnd())
        return trouve.value();
    int32_t index = -1;
    TxImageObjet objet;
    if (LireImageFichier(chemin, objet.Image)) {
        objet.Chemin = chemin;
        index = int32_t(FImages.size());
        FImages.append(std::move(objet));
    }
    // Failures are recorded too, so an unreadable file used on many pages is tried once.
    FIndexImages.insert(chemin, index);
    return index;
}

// Same scheme as ImageDuFichier, with the bytes taken from the document. The tables are separate,
// so one picture reached both by key and by file is stored twice.
int32_t TxEcrivainPdf::ImageDeCle(const QString& cle)
{
    if (cle.isEmpty())
        return -1;
    const auto trouve = FIndexCles.constFind(cle);
    if (trouve != FIndexCles.constEnd())
        return trouve.value();
    int32_t index = -1;
    TxImageObjet objet;
    if (LireImage(FDocument->Image(cle), objet.Image)) {
        index = int32_t(FImages.size());
        FImages.append(std::move(objet));
    }
    FIndexCles.insert(cle, index);
    return index;
}

// Called for its effect on FImages; the indexes are dropped. Later lookups of the same primitives
// are answered from the tables and add nothing, so the list keeps its size and order.
void TxEcrivainPdf::CollecterImages()
{
    for (const auto& page : FDocument->Pages)
        for (const TxPrimitive& p : page->Primitives)
            if (p.Sorte == spImage)
                IndexImage(p);
}

// Relies on Numero being set in each entry beforehand, as nothing here assigns it.
void TxEcrivainPdf::EcrireImages()
{
    for (const TxImageObjet& objet : std::as_const(FImages)) {
        const TxImageLue& image = objet.Image;
        const QLatin1String espace(image.Composantes == 1   ? "/DeviceGray"
                                   : image.Composantes == 4 ? "/DeviceCMYK"
                                                            : "/DeviceRGB");
        QString filtre;
        QByteArray donnees;
        if (image.Filtre == QLatin1String("DCTDecode")) {
            donnees = image.Octets;
            filtre = QStringLiteral(" /Filter /DCTDecode");
            // One reversed pair for each of the four inks, which undoes the inversion noted by
            // JpegBrut.
            if (image.Inverse)
                filtre += QStringLiteral(" /Decode [1 0 1 0 1 0 1 0]");
        } else {
            donnees = CompresserZlib(image.Octets);
            filtre = QStringLiteral(" /Filter /FlateDecode");
        }
        DebutObjet(objet.Numero);
        EcrireFlux(QStringLiteral("<< /Type /XObject /Subtype /Image /Width %1 /Height %2 /ColorSpace %3 "
                                  "/BitsPerComponent 8%4 /Length %5 >>")
                       .arg(image.Largeur)
                       .arg(image.Hauteur)
                       .arg(espace, filtre)
                       .arg(donnees.size()),
                   donnees);
    }
}

} // namespace zov::report
