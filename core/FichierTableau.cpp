/*
 * Reads a table from a text file or an .xlsx workbook into one sparse grid, and offers helpers
 * that turn cells into numbers and find columns by their headings. The grid keeps the text of its
 * filled cells end to end in a single string, beside a list of cells that point into it: Garder
 * stores text, Poser places a cell, and Ranger must run before lookups if cells came out of order,
 * since these use binary search. LireFichierTableau picks the path by suffix: LireTexte feeds
 * lines to Decoupeur, while LireClasseur scans the sheet's XML. Both throw at the caps on rows,
 * cells and text instead of returning part of a table.
 */
#include "core/FichierTableau.h"

#include "core/Types.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/PagesCode.h"
#include "platform/rtl/Plier.h"
#include "platform/rtl/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include <unistd.h>

namespace zov {

// The most bytes one workbook entry may inflate to: 256 << 20 is 268435456. It bounds each entry
// by itself, not their sum.
qint64 PlafondDecompresseTableau = qint64(256) << 20;

// ---------------------------------------------------------------------------
// The grid

qsizetype TxLignesTableau::Garder(QStringView texte)
{
    // The place is returned as an offset, not a pointer, so it stays good when the string grows
    // and moves.
    const qsizetype debut = FTextes.size();
    FTextes.append(texte);
    return debut;
}

void TxLignesTableau::Poser(int32_t ligne, int32_t colonne, qsizetype debut, qsizetype taille)
{
    // Comparing with the last cell is enough to know whether the whole list is sorted. A second
    // cell at the same place also clears the flag, since Ranger must then drop the earlier one.
    if (!FCases.isEmpty()) {
        const Case& d = FCases.constLast();
        if (ligne < d.Ligne || (ligne == d.Ligne && colonne <= d.Colonne))
            FEnOrdre = false;
    }
    // Offset and length are stored in 32 bits, so the grid's text has to stay below 2^31
    // characters.
    FCases.push_back({ligne, colonne, int32_t(debut), int32_t(taille)});
    Etendre(qsizetype(ligne) + 1);
}

void TxLignesTableau::Reserver(qsizetype caracteres) { FTextes.reserve(caracteres); }

// The count only grows, and it covers rows without any cell, such as blank lines at the end of a
// text.
void TxLignesTableau::Etendre(qsizetype nbLignes) { FNbLignes = std::max(FNbLignes, nbLignes); }

void TxLignesTableau::Ranger()
{
    if (!FEnOrdre) {
        const auto avant = [](const Case& a, const Case& b) {
            return a.Ligne != b.Ligne ? a.Ligne < b.Ligne : a.Colonne < b.Colonne;
        };
        // The sort has to be stable: cells at one place keep the order they were set in, which is
        // how the last one is known.
        std::stable_sort(FCases.begin(), FCases.end(), avant);
        // Of the cells set at one place, the last one set stays.
        qsizetype n = 0;
        // After sorting, a cell not before its successor shares its place and is skipped. With
        // (1,0) "a", (1,0) "b" and (1,2) "c", the first is passed over and n ends at 2.
        for (qsizetype i = 0; i < FCases.size(); ++i) {
            if (i + 1 < FCases.size() && !avant(FCases[i], FCases[i + 1]))
                continue;
            FCases[n++] = FCases[i];
        }
        FCases.resize(n);
        FEnOrdre = true;
    }
    // Not FCases.squeeze(): it copies the cells into a new block, twice their
    // room for a moment; the text shrinks in place.
    FTextes.squeeze();
}

void TxLignesTableau::push_back(const QStringList& cellules)
{
    // The new row goes after the highest row known so far. Empty cells are not stored, yet the row
    // counts even if all are empty.
    const auto ligne = int32_t(FNbLignes);
    for (qsizetype k = 0; k < cellules.size(); ++k) {
        if (!cellules[k].isEmpty())
            Poser(ligne, int32_t(k), Garder(cellules[k]), cellules[k].size());
    }
    Etendre(qsizetype(ligne) + 1);
}

QVector<TxLignesTableau::Case>::const_iterator TxLignesTableau::Premiere(qsizetype ligne) const
{
    // With no cell in the row, this gives the first cell of a later row or the end, so callers
    // must still compare Ligne.
    return std::lower_bound(FCases.cbegin(), FCases.cend(), ligne,
                            [](const Case& c, qsizetype l) { return c.Ligne < l; });
}

QStringList TxLignesTableau::operator[](qsizetype ligne) const
{
    QStringList r;
    // The list stops at the row's last filled column, with empty strings in the gaps: cells in
    // columns 0 and 3 give four items, and a row without cells gives none.
    for (auto c = Premiere(ligne); c != FCases.cend() && c->Ligne == ligne; ++c) {
        r.resize(qsizetype(c->Colonne) + 1);
        r[c->Colonne] = Texte(*c);
    }
    return r;
}

QString TxLignesTableau::Cellule(qsizetype ligne, qsizetype colonne) const
{
    if (ligne < 0 || ligne >= FNbLignes || colonne < 0)
        return {};
    // The search lands on the first cell at or after the place asked for, so both numbers are
    // compared again before its text is returned. An unfilled cell and a place outside the grid
    // both give an empty string.
    const auto c = std::lower_bound(FCases.cbegin(), FCases.cend(), std::pair(ligne, colonne),
                                    [](const Case& a, const std::pair<qsizetype, qsizetype>& b) {
                                        return a.Ligne != b.first ? a.Ligne < b.first : a.Colonne < b.second;
                                    });
    return c != FCases.cend() && c->Ligne == ligne && c->Colonne == colonne ? Texte(*c) : QString();
}

bool TxLignesTableau::LigneVide(qsizetype ligne) const
{
    if (ligne < 0 || ligne >= FNbLignes)
        return true;
    for (auto c = Premiere(ligne); c != FCases.cend() && c->Ligne == ligne; ++c) {
        for (const QChar ch : QStringView(FTextes).sliced(c->Debut, c->Taille)) {
            // Spaces of any kind, no-break ones included, and control characters do not count as
            // content, so a row holding nothing else is empty.
            if (ch.unicode() > u' ' && !ch.isSpace() && ch.category() != QChar::Other_Control)
                return false;
        }
    }
    return true;
}

QString TxTableauFichier::Cellule(int ligne, int colonne) const { return Lignes.Cellule(ligne, colonne); }

bool TxTableauFichier::LigneVide(int ligne) const { return Lignes.LigneVide(ligne); }

QString TxTableauFichier::LettreColonne(int colonne)
{
    QString lettres;
    // Letters count from 1 with no zero digit, hence the n - 1. Column 26 starts at n = 27: 26 %
    // 26 gives "A", then n = 26 / 26 = 1 gives another "A", so "AA". A negative column gives an
    // empty string.
    for (qint64 n = qint64(colonne) + 1; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + int((n - 1) % 26)));
    return lettres;
}

namespace {

[[noreturn]] void Absent(const QString& chemin)
{
    throw EFichierTableau(QStringLiteral("Le fichier %1 n'existe pas.").arg(chemin));
}

[[noreturn]] void TropDeLignes()
{
    EFichierTableau e(QStringLiteral("Plus de %1 lignes : ce n'est pas un fichier de comptage.").arg(MaxLignesFichierTableau));
    // The flag lets a caller tell this refusal from the others without reading the message.
    e.TropDeLignes = true;
    throw e;
}

[[noreturn]] void TropDeCellules()
{
    throw EFichierTableau(
        QStringLiteral("Plus de %1 cellules remplies : le fichier n'est pas lu.").arg(MaxCellulesFichierTableau));
}

// The caps of a grid, checked before a cell is kept.
void VerifierPlace(const TxLignesTableau& l, qsizetype caracteres)
{
    // Reaching the cap is already too much here, because the check runs before one more cell is
    // added.
    if (l.NbCellules() >= MaxCellulesFichierTableau)
        TropDeCellules();
    if (l.NbCaracteres() + caracteres > MaxCaracteresFichierTableau)
        throw EFichierTableau(
            QStringLiteral("Plus de %1 caractères de texte : le fichier n'est pas lu.").arg(MaxCaracteresFichierTableau));
}

// ---------------------------------------------------------------------------
// Text files

bool Utf8Valide(QByteArrayView b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        // How many continuation bytes the lead byte announces. "é" as C3 A9 announces one and
        // passes; a lone E9, as Windows-1252 writes it, announces two and fails when a plain
        // letter follows.
        int suite;
        if (c < 0x80)
            suite = 0;
        else if ((c & 0xE0) == 0xC0)
            suite = 1;
        else if ((c & 0xF0) == 0xE0)
            suite = 2;
        else if ((c & 0xF8) == 0xF0)
            suite = 3;
        else
            return false;
        // A sequence cut by the end of the line is invalid, and stopping here keeps the loop below
        // from reading past the last byte.
        if (i + suite >= n && suite > 0)
            return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += 1 + suite;
    }
    return true;
}

// Line by line, as the configuration reads: one stray byte of another
// encoding costs its own line, not the accents of the whole file.
QString DecoderLigne(QByteArrayView ligne)
{
    return Utf8Valide(ligne) ? QString::fromUtf8(ligne) : DepuisPageCode(ligne, pcWindows1252);
}

} // namespace

bool CelluleCsvAProteger(QStringView texte)
{
    // Leading apostrophes are skipped so that protection can be undone exactly. The text '=1 is
    // written as ''=1, and reading removes one apostrophe to give '=1 back; were it written
    // unchanged, reading would turn it into =1.
    qsizetype i = 0;
    while (i < texte.size() && texte[i] == u'\'')
        ++i;
    // Empty text, or text of apostrophes alone, needs no protection.
    if (i == texte.size())
        return false;
    const QChar c = texte[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

QString ProtegerCelluleCsv(const QString& texte)
{
    return CelluleCsvAProteger(texte) ? u'\'' + texte : texte;
}

QString TxTableauFichier::Avertissement() const
{
    // Zero means that each quote was closed; line numbers start at 1.
    if (LigneGuillemetNonFerme <= 0)
        return {};
    return QStringLiteral("Guillemet non fermé à la ligne %1 : la fin du fichier a été lue comme une seule cellule.")
        .arg(LigneGuillemetNonFerme);
}

namespace {

// The separator a line shows, or none when it holds no candidate.
QChar SeparateurDeLaLigne(QStringView ligne)
{
    if (!ligne.contains(u';') && !ligne.contains(u'\t') && !ligne.contains(u','))
        return {};
    int pv = 0, tab = 0, virgule = 0;
    bool guillemets = false;
    for (const QChar c : ligne) {
        // Candidates between quotes do not count. A doubled quote flips the state twice and so
        // leaves it as it was.
        if (c == u'"')
            guillemets = !guillemets;
        else if (!guillemets && c == u';')
            ++pv;
        else if (!guillemets && c == u'\t')
            ++tab;
        else if (!guillemets && c == u',')
            ++virgule;
    }
    // Tab or comma must strictly beat both others; ties go to the semicolon. "1,5;2" has one comma
    // and one semicolon, so it is cut at ";" and the decimal comma survives.
    if (tab > pv && tab > virgule)
        return u'\t';
    if (virgule > pv && virgule > tab)
        return u',';
    return u';';
}

// Cuts text into rows and cells as it comes, line after line: the state
// (quotes, a CR just seen) carries over from one line to the next, and the
// separator is guessed from the first line that holds a candidate (the
// lines before it hold none, so they cut the same whatever it is).
class Decoupeur {
public:
    explicit Decoupeur(TxTableauFichier& t) : FT(t) { FT.Separateur = u';'; }

    // A piece of text ending with its LF, or the file's last one.
    void Ligne(QStringView ligne)
    {
        // Once found, the separator stays for the rest of the file, even if a later line holds
        // more of another candidate.
        if (!FSeparateurConnu) {
            const QChar sep = SeparateurDeLaLigne(ligne);
            if (!sep.isNull()) {
                FT.Separateur = sep;
                FSeparateurConnu = true;
            }
        }
        const QChar sep = FT.Separateur;
        for (const QChar c : ligne) {
            // Lines of the file as a user counts them (CRLF, LF or CR),
            // quoted or not.
            if (FCrCompte && c == u'\n')
                FCrCompte = false;
            else if (c == u'\n' || c == u'\r') {
                // A CR is counted at once and an LF right after it is not, so CRLF counts as one
                // line. This runs ahead of the quote handling because line breaks inside a quoted
                // cell count too.
                ++FNumeroLigne;
                FCrCompte = c == u'\r';
                FLigneEntamee = false;
            } else {
                FCrCompte = false;
                FLigneEntamee = true;
            }
            if (FGuillemets) {
                // A quote met inside quotes either closes them or is the first of a doubled pair.
                // Only the next character tells, and it may arrive with the next call, so the
                // doubt is kept in FGuillemetVu.
                if (!FGuillemetVu) {
                    if (c == u'"')
                        FGuillemetVu = true;
                    else
                        FCellule += c;
                    continue;
                }
                FGuillemetVu = false;
                if (c == u'"') { // doubled
                    FCellule += c;
                    continue;
                }
                // There is no skip here: the character after the closing quote goes on below as an
                // ordinary one, so a separator or a line break ends the cell.
                FGuillemets = false; // the quote before closed them
            }
            // The row was closed at the CR, so the LF that follows is dropped. This flag is apart
            // from FCrCompte, which also follows line breaks inside quotes.
            if (FApresCR) {
                FApresCR = false;
                if (c == u'\n')
                    continue;
            }
            // A quote opens a quoted cell only when nothing has been gathered for that cell; in 5"
            // pipe it is plain text.
            if (c == u'"' && FCellule.isEmpty()) {
                FGuillemets = true;
                // Marks the row as begun even if the cell ends up empty, so a last row holding
                // only "" is still closed by Finir.
                FCommencee = true;
                FLigneGuillemet = FNumeroLigne;
            } else if (c == sep) {
                FermerCellule();
                FCommencee = true;
            } else if (c == u'\r') {
                FermerLigne();
                FApresCR = true;
            } else if (c == u'\n') {
                FermerLigne();
            } else {
                FCellule += c;
                FCommencee = true;
            }
        }
    }

    // To be called once, after the last line: it closes a row that has no line break and puts the
    // grid in order.
    void Finir()
    {
        // A quote seen as the very last character did close the cell, so only quotes still open
        // without it are reported.
        if (FGuillemets && !FGuillemetVu) {
            FT.LigneGuillemetNonFerme = FLigneGuillemet;
            FT.NbLignesNonSeparees = FNumeroLigne - FLigneGuillemet + (FLigneEntamee ? 1 : 0);
        }
        // After a final line break none of these holds, so no empty row is added.
        if (FCommencee || !FCellule.isEmpty() || FColonne > 0)
            FermerLigne();
        FT.Lignes.Ranger();
    }

private:
    void FermerCellule()
    {
        // Beyond column IV, as in a workbook, a cell is not kept.
        if (FColonne >= MaxColonnesFichierTableau)
            FCellule.truncate(0);
        // The ' an export put before a text that looks like a formula.
        if (FCellule.startsWith(u'\'') && CelluleCsvAProteger(QStringView(FCellule).sliced(1)))
            FCellule.remove(0, 1);
        // An empty cell takes no room in the grid, but the column number still moves on below.
        if (!FCellule.isEmpty()) {
            VerifierPlace(FT.Lignes, FCellule.size());
            FT.Lignes.Poser(FLigne, FColonne, FT.Lignes.Garder(FCellule), FCellule.size());
            FCellule.truncate(0); // keeps its room for the next cell
        }
        ++FColonne;
    }

    void FermerLigne()
    {
        // FLigne counts the rows already closed, so exactly MaxLignesFichierTableau rows are
        // accepted and the next one is refused.
        if (FLigne >= MaxLignesFichierTableau)
            TropDeLignes();
        // No separator follows the last cell of a row, so it is closed here. A blank line
        // therefore counts as one column.
        FermerCellule();
        FT.NbColonnes = std::max(FT.NbColonnes, std::min(FColonne, MaxColonnesFichierTableau));
        FT.Lignes.Etendre(qsizetype(FLigne) + 1);
        ++FLigne;
        FColonne = 0;
        FCommencee = false;
    }

    TxTableauFichier& FT;
    QString FCellule;
    int32_t FLigne = 0;
    int32_t FColonne = 0; // cells closed in the row
    bool FGuillemets = false, FGuillemetVu = false, FApresCR = false, FCommencee = false;
    bool FSeparateurConnu = false;
    // Where the reader is in the file's lines (from 1), for the warning.
    int32_t FNumeroLigne = 1;
    int32_t FLigneGuillemet = 0;
    bool FCrCompte = false, FLigneEntamee = false;
};

// Read by blocks under the byte cap and cut into lines, so the file is
// never whole in memory (a UTF-16 file, which does not cut on bytes, is
// decoded whole).
// The reason, then what to do.
[[noreturn]] void Abime(const QString& nom, const QString& raison,
                        const QString& remede = QStringLiteral("Enregistrez-le de nouveau depuis le logiciel qui l'a fait, ou "
                                                               "redemandez-le à qui vous l'a envoyé."))
{
    // All three texts are filled in by a single arg call, so a "%2" inside a file name is not
    // taken for a placeholder.
    throw EFichierTableau(QStringLiteral("Le fichier %1 est incomplet ou abîmé : %2 %3").arg(nom, raison, remede));
}

// UTF-16 without its byte-order mark, as some programs save a CSV: text of
// Latin letters has a zero byte in every unit, on the same side, and no
// unit of two zeros (a file zeroed by a disk has both). The side, or 0.
enum TxSensUtf16 : uint8_t { suAucun, suPetit, suGrand };

TxSensUtf16 Utf16SansMarque(QByteArrayView debut)
{
    // At most the first 65536 bytes are looked at. The mask drops an odd last byte, which keeps
    // debut[i + 1] in range.
    const qsizetype n = std::min<qsizetype>(debut.size(), 1 << 16) & ~qsizetype(1);
    if (n < 4)
        return suAucun;
    qsizetype petit = 0, grand = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        const bool premier = debut[i] == 0, second = debut[i + 1] == 0;
        if (premier && second)
            return suAucun;
        petit += second;
        grand += premier;
    }
    const qsizetype unites = n / 2;
    // At least 70 per cent of the units must have their zero on one side and none on the other: of
    // 10 units, 7 are enough. The rest leaves room for characters beyond Latin-1.
    if (grand == 0 && petit * 10 >= unites * 7)
        return suPetit;
    if (petit == 0 && grand * 10 >= unites * 7)
        return suGrand;
    return suAucun;
}

// The first bytes of the files a text import is sometimes given by mistake.
bool DebutBinaire(const QByteArray& debut)
{
    static const char* const signatures[] = {"PK\x03\x04", "%PDF-", "\xD0\xCF\x11\xE0", "\x89PNG", "\xFF\xD8\xFF",
                                             "GIF8", "\x1F\x8B", "7z\xBC\xAF", "Rar!"};
    for (const char* s : signatures)
        if (debut.startsWith(s))
            return true;
    return false;
}

TxTableauFichier LireTexte(const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    auto tropGros = [&] {
        throw EFichierTableau(QStringLiteral("Le fichier %1 dépasse %2 Mo : il n'est pas lu.")
                                  .arg(nom)
                                  .arg(MaxOctetsFichierTexte >> 20));
    };
    // No text holds a NUL: a file zeroed by a disk would read as cells of
    // nothing. UTF-16 without its mark is told by its bytes first.
    auto nul = [&] {
        Abime(nom, QStringLiteral("il porte des octets nuls : ce n'est pas un fichier texte (CSV ou TXT) lisible tel quel."));
    };
    int fd = -1;
    QString raison;
    // A device or a pipe would never end, or block: only a regular file is read.
    const TxIssueLecture ouvert = OuvrirFichierOrdinaire(chemin, MaxOctetsFichierTexte, fd, raison);
    // Each outcome gets its own sentence. Past these tests the descriptor is open and must be
    // closed on every path.
    if (ouvert == ilAbsent)
        Absent(chemin);
    if (ouvert == ilTropGros)
        tropGros();
    if (ouvert == ilPasUnFichier)
        throw EFichierTableau(MessageLectureBornee(TxLectureBornee{ilPasUnFichier, {}, {}}, nom, MaxOctetsFichierTexte));
    if (ouvert != ilLu)
        throw Exception(QStringLiteral("Le fichier %1 ne s'ouvre pas : %2.").arg(chemin, raison));
    QFile f;
    // Once opened, the QFile closes the descriptor itself, also when an exception leaves the
    // function. If opening fails it has not taken it over, hence the close below.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Exception(QStringLiteral("Le fichier %1 ne s'ouvre pas : %2.").arg(chemin, f.errorString()));
    }
    const qint64 taille = f.size();

    TxTableauFichier t;
    t.Format = QStringLiteral("csv");
    Decoupeur d(t);
    enum { eInconnu, eOctets, eUtf16Le, eUtf16Be } encodage = eInconnu;
    qsizetype marque = 2; // the byte-order mark a UTF-16 file opens with
    bool devine = false;  // UTF-16 told by its bytes, without the mark
    QByteArray tampon;
    // Bytes before debut have already been cut into lines, and those from debut to cherche are
    // known to hold no LF. Both are offsets into tampon and move together when its front is
    // removed.
    qsizetype debut = 0, cherche = 0; // the pending line, and where its LF is looked for
    qint64 lus = 0;
    for (bool fin = false; !fin;) {
        // An empty block means either the end or a failure, so the error is tested before the end
        // is believed.
        const QByteArray bloc = f.read(1 << 20);
        if (bloc.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                throw Exception(QStringLiteral("Le fichier %1 ne se lit pas : %2.").arg(chemin, f.errorString()));
            // The body still runs once more after the end, to judge a very short file and to hand
            // over a last line without LF.
            fin = true;
        } else {
            lus += bloc.size();
            if (lus > MaxOctetsFichierTexte) // a file that grew, or no plain file
                tropGros();
            // Lines already cut are dropped before the next block is added, so the buffer holds
            // little more than the pending line and one block. Other encodings are gathered whole.
            if (encodage == eOctets) {
                tampon.remove(0, debut);
                cherche -= debut;
                debut = 0;
            }
            tampon += bloc;
        }
        if (encodage == eInconnu) {
            // Eight bytes cover the longest signature, which has five, and the byte-order marks. A
            // shorter file is judged at its end.
            if (tampon.size() < 8 && !fin)
                continue;
            if (DebutBinaire(tampon))
                Abime(nom, QStringLiteral("ce n'est pas un fichier texte (CSV ou TXT) : un classeur, une archive, un PDF "
                                          "ou une image n'est pas lu ainsi."),
                      QStringLiteral("Choisissez le fichier CSV ou TXT lui-même, ou enregistrez-le dans ce format depuis son tableur."));
            // A file with a mark is not guessed at: the mark settles the byte order.
            const TxSensUtf16 sens = tampon.startsWith("\xFF\xFE") || tampon.startsWith("\xFE\xFF") ? suAucun : Utf16SansMarque(tampon);
            if (tampon.startsWith("\xFF\xFE"))
                encodage = eUtf16Le;
            else if (tampon.startsWith("\xFE\xFF"))
                encodage = eUtf16Be;
            else if (sens != suAucun) {
                encodage = sens == suPetit ? eUtf16Le : eUtf16Be;
                marque = 0;
                devine = true;
            } else {
                encodage = eOctets;
                if (tampon.startsWith("\xEF\xBB\xBF"))
                    debut = cherche = 3;
                // Decoding a line never gives more characters than it has bytes, so the file's
                // size is room enough and spares the string from growing by steps.
                t.Lignes.Reserver(std::min<qint64>(taille, MaxCaracteresFichierTableau));
                // The first time, all that was gathered is searched; afterwards each new block
                // alone is enough.
                if (tampon.contains('\0'))
                    nul();
            }
        } else if (encodage == eOctets && bloc.contains('\0')) {
            nul();
        }
        if (encodage != eOctets)
            continue;
        // Cutting at the LF byte cannot split a character, since no multi-byte UTF-8 sequence
        // contains it. A file with CR alone arrives as one long line, and Decoupeur still finds
        // its rows.
        for (qsizetype lf; (lf = tampon.indexOf('\n', cherche)) >= 0; debut = cherche = lf + 1)
            d.Ligne(DecoderLigne(QByteArrayView(tampon).sliced(debut, lf + 1 - debut)));
        // The next search starts at the new bytes, so a very long line is not searched again from
        // its start with each block.
        cherche = tampon.size();
        if (fin && debut < tampon.size())
            d.Ligne(DecoderLigne(QByteArrayView(tampon).sliced(debut)));
    }
    if (encodage == eUtf16Le || encodage == eUtf16Be) {
        QStringDecoder decodeur(encodage == eUtf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString texte = decodeur.decode(QByteArrayView(tampon).sliced(marque));
        // The raw bytes are let go before the cells are built, so that bytes, text and grid are
        // not all held at once.
        tampon = QByteArray();
        // What its first bytes suggested, the rest does not bear out.
        if (devine && texte.contains(QChar(0)))
            Abime(nom, QStringLiteral("il semble écrit en UTF-16 sans la marque qui le dit, mais ne se lit pas ainsi."),
                  QStringLiteral("Enregistrez-le en CSV UTF-8 depuis son tableur."));
        if (texte.contains(QChar(0)))
            nul();
        // The pieces keep their LF, as Decoupeur expects; the last may have none.
        for (qsizetype i = 0; i < texte.size();) {
            const qsizetype lf = texte.indexOf(u'\n', i);
            const qsizetype j = lf < 0 ? texte.size() : lf + 1;
            d.Ligne(QStringView(texte).sliced(i, j - i));
            i = j;
        }
    }
    d.Finir();
    return t;
}

// ---------------------------------------------------------------------------
// Workbooks: the sheet's XML is scanned as bytes, without a document tree
// and without nesting state, so any input reads in one linear pass.

constexpr qsizetype Npos = -1;

qsizetype Trouver(const QByteArray& s, std::string_view motif, qsizetype depuis, qsizetype fin)
{
    // The range excludes fin, and a match must lie wholly inside it. An empty or reversed range
    // finds nothing, so callers may pass a start just past the end.
    if (depuis >= fin)
        return Npos;
    const std::string_view v(s.constData() + depuis, size_t(fin - depuis));
    const size_t p = v.find(motif);
    return p == std::string_view::npos ? Npos : depuis + qsizetype(p);
}

qsizetype TrouverCar(const QByteArray& s, char c, qsizetype depuis, qsizetype fin)
{
    return Trouver(s, std::string_view(&c, 1), depuis, fin);
}

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The start of the next element `nom` (as "<nom" then a blank, "/" or ">")
// in [depuis, fin).
qsizetype TrouverElement(const QByteArray& s, std::string_view ouvrant, qsizetype depuis, qsizetype fin)
{
    for (qsizetype p = Trouver(s, ouvrant, depuis, fin); p != Npos; p = Trouver(s, ouvrant, p + 1, fin)) {
        const qsizetype apres = p + qsizetype(ouvrant.size());
        if (apres >= fin)
            return Npos;
        // The character after the name decides: "<c" also begins "<cols>" and "<col ", which must
        // not pass for cells.
        const char c = s[apres];
        if (EstBlanc(c) || c == '/' || c == '>')
            return p;
    }
    return Npos;
}

QString DecoderEntites(const QString& texte)
{
    if (!texte.contains(u'&'))
        return texte;
    QString r;
    r.reserve(texte.size());
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (c != u'&') {
            r += c;
            continue;
        }
        qsizetype fin = Npos;
        // The ";" is looked for within ten characters, enough for the longest useful form,
        // "&#x10FFFF;". Beyond that the "&" is plain text, and many stray ones do not each scan
        // the whole string.
        for (qsizetype k = i + 1; k < n && k <= i + 10; ++k) {
            if (texte[k] == u';') {
                fin = k;
                break;
            }
        }
        if (fin == Npos) {
            r += c;
            continue;
        }
        const QStringView nom = QStringView(texte).sliced(i + 1, fin - i - 1);
        bool connu = true;
        if (nom == u"amp")
            r += u'&';
        else if (nom == u"lt")
            r += u'<';
        else if (nom == u"gt")
            r += u'>';
        else if (nom == u"quot")
            r += u'"';
        else if (nom == u"apos")
            r += u'\'';
        else if (nom.startsWith(u'#')) {
            const bool hexa = nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X');
            const QStringView chiffres = nom.sliced(hexa ? 2 : 1);
            bool ok = false;
            const uint code = chiffres.isEmpty() ? 0 : chiffres.toUInt(&ok, hexa ? 16 : 10);
            // Zero, numbers above the last Unicode code point and signed numbers are not decoded:
            // "&#x41;" gives "A", while "&#0;" stays as written.
            if (ok && code > 0 && code <= 0x10FFFF && !chiffres.startsWith(u'+') && !chiffres.startsWith(u'-')) {
                const char32_t u = code;
                r += QString::fromUcs4(&u, 1);
            } else
                connu = false;
        } else
            connu = false;
        if (!connu) {
            r += QStringView(texte).sliced(i, fin - i + 1);
        }
        // The result is not decoded a second time: "&amp;lt;" gives the text "&lt;", not "<".
        i = fin;
    }
    return r;
}

QString Texte(const QByteArray& s, qsizetype debut, qsizetype fin)
{
    return DecoderEntites(QString::fromUtf8(s.constData() + debut, fin - debut));
}

// The joined texts of the `t` elements in [debut, fin).
QString TextesT(const QByteArray& s, qsizetype debut, qsizetype fin)
{
    // One string may be split into several runs, each with its own text element, so the pieces are
    // put end to end.
    QString r;
    qsizetype pos = debut;
    for (;;) {
        const qsizetype p = TrouverElement(s, "<t", pos, fin);
        if (p == Npos)
            break;
        const qsizetype gt = TrouverCar(s, '>', p + 2, fin);
        if (gt == Npos)
            break;
        // A self-closed element has no text and no closing tag; searching for one would swallow
        // the next element's text.
        if (s[gt - 1] == '/') {
            pos = gt + 1;
            continue;
        }
        const qsizetype f = Trouver(s, "</t>", gt + 1, fin);
        if (f == Npos)
            break;
        r += Texte(s, gt + 1, f);
        pos = f + 4;
    }
    return r;
}

// The value of attribute `nom` in the start tag [debut, fin); false without it.
bool Attribut(const QByteArray& s, qsizetype debut, qsizetype fin, std::string_view nom, QByteArray& valeur)
{
    for (qsizetype p = TrouverCar(s, nom[0], debut, fin); p != Npos; p = TrouverCar(s, nom[0], p + 1, fin)) {
        // The name must follow a blank, so looking for "r" does not stop at the last letter of a
        // longer attribute name.
        if (p == debut || !EstBlanc(s[p - 1]))
            continue;
        const qsizetype apres = p + qsizetype(nom.size());
        // The form looked for is name="value" without blanks around "=". The range is tested
        // first, so the two characters after the name are read only inside the tag.
        if (apres + 2 > fin || std::string_view(s.constData() + p, nom.size()) != nom || s[apres] != '='
            || s[apres + 1] != '"')
            continue;
        const qsizetype f = TrouverCar(s, '"', apres + 2, fin);
        if (f == Npos)
            return false;
        valeur = s.mid(apres + 2, f - apres - 2);
        return true;
    }
    return false;
}

// "B3" gives column 1, row 3. The numbers saturate just past what the
// reader accepts, so no reference overflows.
bool LireReference(const QByteArray& r, int& colonne, int& ligne)
{
    qsizetype i = 0;
    qint64 c = 0, l = 0;
    while (i < r.size() && ((r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z'))) {
        // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, which becomes column 27
        // below. The 0x20 bit turns capitals into small letters.
        c = std::min<qint64>(c * 26 + ((r[i] | 0x20) - 'a' + 1), 1000000);
        ++i;
    }
    if (i == 0 || i == r.size())
        return false;
    const qsizetype chiffres = i;
    while (i < r.size() && r[i] >= '0' && r[i] <= '9') {
        l = std::min<qint64>(l * 10 + (r[i] - '0'), 100000000);
        ++i;
    }
    // Anything after the digits, a reference without digits and row 0 are refused, leaving the
    // results untouched.
    if (i != r.size() || i == chiffres || l <= 0)
        return false;
    // The column counts from 0 but the row from 1, so callers take 1 off the row before placing a
    // cell.
    colonne = int(c - 1);
    ligne = int(l);
    return true;
}

// An entry inflated whole and ending with its root's closing tag: an entry
// cut short (or damaged) is the whole file refused, never its first rows.
bool LireEntree(const TxZipLecture& zip, const QString& entree, const QString& nom, QByteArray& octets,
                const char* fermeture)
{
    try {
        if (!zip.Lire(entree, octets, PlafondDecompresseTableau))
            throw EFichierTableau(
                QStringLiteral("Le classeur %1 est trop volumineux une fois décompressé : il n'est pas lu.").arg(nom));
    } catch (const EZip&) {
        Abime(nom, QStringLiteral("une partie du classeur (%1) ne se décompresse pas.").arg(entree));
    }
    // Blanks may follow the closing tag; any other content after it has the file refused.
    const qsizetype fin = octets.lastIndexOf(fermeture);
    if (fin < 0 || !octets.mid(fin + qsizetype(std::strlen(fermeture))).trimmed().isEmpty())
        Abime(nom, QStringLiteral("une partie du classeur (%1) s'arrête avant sa fin.").arg(entree));
    return true;
}


// A comparison that ignores the case of A to Z only.
bool AvantSansCasse(const QString& a, const QString& b)
{
    auto bas = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    // Names compare character by character, not by number: "sheet10.xml" comes before
    // "sheet2.xml". A name that begins another comes first.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = bas(a[i].unicode()), y = bas(b[i].unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

TxTableauFichier LireClasseur(const QString& chemin)
{
    if (!QFile::exists(chemin))
        Absent(chemin);
    const QString nom = QFileInfo(chemin).fileName();
    std::unique_ptr<TxZipLecture> zip;
    try {
        zip = std::make_unique<TxZipLecture>(chemin);
    } catch (const EZip& e) {
        if (!QFileInfo(chemin).isFile())
            throw EFichierTableau(QStringLiteral("%1 n'est pas un classeur Excel (.xlsx) : %2").arg(nom, e.Message()));
        Abime(nom, QStringLiteral("ce n'est pas un classeur Excel (.xlsx) lisible (%1).").arg(e.Message()));
    }
    QString entree = QStringLiteral("xl/worksheets/sheet1.xml");
    // The sheet is chosen by its entry name: sheet1.xml if there is one, otherwise the first in
    // the order of AvantSansCasse.
    if (!zip->Contient(entree)) {
        entree.clear();
        for (const QString& n : zip->Noms()) {
            if (n.startsWith(QLatin1String("xl/worksheets/sheet"), Qt::CaseInsensitive)
                && n.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
                && (entree.isEmpty() || AvantSansCasse(n, entree)))
                entree = n;
        }
        if (entree.isEmpty())
            throw EFichierTableau(QStringLiteral("%1 n'a pas de feuille.").arg(nom));
    }
    TxTableauFichier t;
    t.Format = QStringLiteral("xlsx");

    // The shared strings go into the grid's text once each, before the
    // sheet is inflated: a cell that names one only points at it.
    struct Partage {
        qsizetype Debut, Taille;
    };
    // A cell names a shared string by its rank in this list, so empty strings are kept in it too;
    // leaving one out would shift all those after it.
    QVector<Partage> partages;
    const QString entreePartages = QStringLiteral("xl/sharedStrings.xml");
    if (zip->Contient(entreePartages)) {
        QByteArray p;
        LireEntree(*zip, entreePartages, nom, p, "</sst>");
        const qsizetype n = p.size();
        for (qsizetype pos = 0;;) {
            const qsizetype d = Trouver(p, "<si>", pos, n);
            if (d == Npos)
                break;
            const qsizetype f = Trouver(p, "</si>", d + 4, n);
            if (f == Npos)
                break;
            const QString texte = TextesT(p, d + 4, f);
            if (partages.size() >= MaxCellulesFichierTableau) // more than the cells could name
                TropDeCellules();
            VerifierPlace(t.Lignes, texte.size());
            partages.push_back({t.Lignes.Garder(texte), texte.size()});
            pos = f + 5;
        }
    }
    QByteArray s;
    LireEntree(*zip, entree, nom, s, "</worksheet>");
    // The archive is not needed once the sheet is inflated, so it is let go before the cells are
    // scanned.
    zip.reset();

    const qsizetype n = s.size();
    QByteArray r, type;
    for (qsizetype pos = 0;;) {
        const qsizetype p = TrouverElement(s, "<c", pos, n);
        if (p == Npos)
            break;
        const qsizetype gt = TrouverCar(s, '>', p + 2, n);
        if (gt == Npos)
            break;
        // A cell like <c r="B2"/> has no closing tag. Searching for one would run on into the next
        // cell and lose it.
        const bool vide = s[gt - 1] == '/';
        qsizetype debutValeur = gt + 1, finValeur = gt + 1;
        if (vide)
            pos = gt + 1;
        else {
            finValeur = Trouver(s, "</c>", gt + 1, n);
            if (finValeur == Npos)
                break;
            pos = finValeur + 4;
        }
        int colonne = 0, ligne = 0;
        if (!Attribut(s, p, gt, "r", r) || !LireReference(r, colonne, ligne))
            continue;
        // Tested before empty cells are skipped, so even a cell without a value beyond the last
        // accepted row has the file refused. Cells beyond the last accepted column are only left
        // out.
        if (ligne > MaxLignesFichierTableau)
            TropDeLignes();
        if (vide || colonne >= MaxColonnesFichierTableau)
            continue;
        // The buffer is shared by all cells and Attribut does not touch it when the attribute is
        // absent, so without this the previous cell's type would apply.
        if (!Attribut(s, p, gt, "t", type))
            type.clear();
        QString valeur;
        const Partage* partage = nullptr;
        if (type == "inlineStr")
            valeur = TextesT(s, debutValeur, finValeur);
        else {
            // A cell that is neither inline text nor a shared string gives the text of its value
            // element as stored, without applying any number format.
            const qsizetype v = Trouver(s, "<v>", debutValeur, finValeur);
            const qsizetype fv = v == Npos ? Npos : Trouver(s, "</v>", v + 3, finValeur);
            if (fv != Npos) {
                if (type == "s") {
                    const QByteArray index = s.mid(v + 3, fv - v - 3);
                    // Digits only: the conversion alone would also accept a sign or blanks around
                    // the number.
                    bool ok = !index.isEmpty()
                        && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
                    const qint64 k = ok ? index.toLongLong(&ok) : -1;
                    // A rank outside the list leaves the cell empty. The pointer stays good
                    // because the list no longer grows at this point.
                    if (ok && k >= 0 && k < partages.size())
                        partage = &partages[k];
                } else
                    valeur = Texte(s, v + 3, fv);
            }
        }
        if (partage) {
            if (partage->Taille == 0)
                continue;
            // No characters are added, since the text is already in the grid: a thousand cells
            // naming one string count its text once.
            VerifierPlace(t.Lignes, 0);
            t.Lignes.Poser(ligne - 1, colonne, partage->Debut, partage->Taille);
        } else {
            if (valeur.isEmpty())
                continue;
            VerifierPlace(t.Lignes, valeur.size());
            t.Lignes.Poser(ligne - 1, colonne, t.Lignes.Garder(valeur), valeur.size());
        }
        // Only filled cells widen the table here, whereas a text file also counts its empty ones.
        t.NbColonnes = std::max<int32_t>(t.NbColonnes, colonne + 1);
    }
    // Cells are taken in the order the XML gives them, which need not be by row and column.
    t.Lignes.Ranger();
    return t;
}

QString Normaliser(const QString& texte)
{
    const QString s = PlierTexte(Rogner(texte));
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        // No-break spaces become plain blanks before runs are reduced, so a heading typed with
        // either kind compares equal.
        if (c == u'\u00A0')
            c = u' ';
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r += c;
    }
    return Rogner(r);
}

} // namespace

TxTableauFichier LireFichierTableau(const QString& chemin)
{
    const QString suffixe = QFileInfo(chemin).suffix();
    if (suffixe.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return LireClasseur(chemin);
    if (suffixe.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        throw EFichierTableau(QStringLiteral(
            "Le format .xls (ancien Excel) n'est pas lu : enregistrez le fichier en .xlsx ou en CSV."));
    // Any other suffix, or none, is read as text; the content then decides whether it is refused.
    return LireTexte(chemin);
}

bool EssayerNombre(const QString& texte, double& valeur)
{
    // Set first, so the caller finds 0 after any refusal.
    valeur = 0;
    QString s = Rogner(texte);
    // Blanks, both no-break spaces and apostrophes serve as thousands separators and are removed
    // wherever they stand: "1 234'567" becomes "1234567".
    s.remove(u' ');
    s.remove(u'\u00A0');
    s.remove(u'\u202F');
    s.remove(u'\'');
    if (s.isEmpty())
        return false;
    const qsizetype virgule = s.lastIndexOf(u','), point = s.lastIndexOf(u'.');
    // With both signs present, the later one is the decimal mark: "1.234,5" and "1,234.5" both
    // give 1234.5. A comma alone is decimal, so "1,234" gives 1.234, and "1,234,567" turns into
    // "1.234.567", which the pattern refuses.
    if (virgule >= 0 && point >= 0) {
        if (virgule > point) {
            s.remove(u'.');
            s.replace(u',', u'.');
        } else
            s.remove(u',');
    } else if (virgule >= 0)
        s.replace(u',', u'.');
    // The pattern keeps out words such as "inf" or "nan", and requires at least one digit.
    static const QRegularExpression Nombre(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!Nombre.match(s).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // A number too large for a double, such as "1e999", is refused rather than returned as
    // infinity.
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

int ColonneSelonEntetes(const QStringList& entetes, const QStringList& synonymes)
{
    QStringList normales;
    normales.reserve(entetes.size());
    for (const QString& e : entetes)
        normales << Normaliser(e);
    // The order of the synonyms comes before that of the columns: for synonyms "code", "nom" and
    // headings "nom", "code article", the answer is 1. A heading only has to begin with the
    // synonym.
    for (const QString& synonyme : synonymes) {
        const QString cherche = Normaliser(synonyme);
        // An empty synonym would match the first heading whatever it is, since every text begins
        // with the empty one.
        if (cherche.isEmpty())
            continue;
        for (qsizetype i = 0; i < normales.size(); ++i) {
            if (normales[i].startsWith(cherche))
                return int(i);
        }
    }
    return -1;
}

} // namespace zov
