/*
 * Writes the rows of a list, or a table already in memory, to a CSV, JSON or single-sheet XLSX
 * file. Exporter queries the visible columns of a source and writes rows as they are fetched;
 * EcrireTableau takes its cells as QVariant and refuses JSON. CSV and JSON pass through Fichier,
 * which empties its buffer as it fills and needs a final Fermer to put the file in place. Classeur
 * instead holds the whole sheet in memory until Ecrire zips it. Both entry points return the
 * number of data rows, headings excluded, and report failures by exception.
 */
#include "data/lists/Export.h"

#include "core/Connexion.h"
#include "core/FichierTableau.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/Monnaie.h"
#include "platform/rtl/Zip.h"
#include "data/lists/Source.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace zov {

namespace {

// ---------------------------------------------------------------------------
// Texts of values

QString Oui() { return Traduire(QStringLiteral("Oui")); }
QString Non() { return Traduire(QStringLiteral("Non")); }

// General form, 15 significant digits, decimal comma, no grouping.
QString TexteNombre(double v)
{
    // 1234.5 comes out as 1234,5. The 'g' form switches to an exponent once the value needs more
    // than 15 digits before the decimal sign: 1e15 gives 1e+15.
    QString s = QString::number(v, 'g', 15);
    s.replace(u'.', QChar(SeparateurDecimal));
    return s;
}

QString TexteDate(const DateHeure& d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// A database field as CSV, JSON and text cells show it.
QString TexteChamp(const TxChamp& champ)
{
    if (champ.EstNull())
        return {};
    switch (champ.Type()) {
    // Integers keep all their 64 bits; through a double, digits would be lost above 2^53.
    case fb::tyEntier: return QString::number(champ.Entier64());
    case fb::tyDecimal:
    case fb::tyReel: return TexteNombre(champ.Double());
    case fb::tyDate: return TexteDate(champ.Date());
    case fb::tyHorodatage: return champ.Date().VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case fb::tyBooleen: return champ.Booleen() ? Oui() : Non();
    default: return champ.Texte();
    }
}

// Bool is left out on purpose of the tests that follow it: a yes/no must not be written as 1 or 0.
// Monnaie is tested under default because the id of a custom type is given at run time and cannot
// be a case label.
bool EstNumerique(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return v.typeId() == qMetaTypeId<Monnaie>();
    }
}

// Callers test this before EstNumerique, which accepts integers too: as a double with 15 digits,
// 1234567890123456789 would be written 1.23456789012346e+18.
bool EstEntier(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

double EnDouble(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Monnaie>())
        return v.value<Monnaie>().VersDouble();
    return v.toDouble();
}

// A zero or a false is a value, not an empty cell, and is still written.
bool EstVide(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The value of a date column of a prepared table; a value that is no date
// is refused.
DateHeure EnDate(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<DateHeure>())
        return v.value<DateHeure>();
    if (v.typeId() == QMetaType::QDate)
        return DateHeure::Depuis(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return DateHeure::Depuis(v.toDateTime());
    // A plain number is taken as a count of days in DateHeure's own scale, the one Jours() gives
    // back for workbook cells.
    if (EstNumerique(v))
        return DateHeure(EnDouble(v));
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Each form must match the whole text: "05/03/2024 14:30" fails the first and is read by
        // the second. Forms without a time give midnight.
        for (const char* forme : {"dd/MM/yyyy", "dd/MM/yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(forme));
            if (dt.isValid())
                return DateHeure::Depuis(dt);
        }
    }
    throw Exception(Traduire(QStringLiteral("« %1 » n'est pas une date.")).arg(v.toString()));
}

// The column's type is looked at before the value's: a number in a date column is shown as a date,
// and a text there that is no date raises through EnDate. In other columns the type of the value
// decides.
QString TexteValeurTableau(const QVariant& v, TxTypeColonne type)
{
    if (EstVide(v))
        return {};
    if (type == tcDate)
        return TexteDate(EnDate(v));
    if (type == tcDateHeure)
        return EnDate(v).VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (EstEntier(v))
        return v.toString();
    if (EstNumerique(v))
        return TexteNombre(EnDouble(v));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? Oui() : Non();
    if (v.typeId() == qMetaTypeId<DateHeure>()) {
        const DateHeure d = v.value<DateHeure>();
        // Outside date columns nothing says whether the time matters, so it is shown when the
        // value has one.
        return d.AUneHeure() ? d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : TexteDate(d);
    }
    return v.toString();
}

// ---------------------------------------------------------------------------
// CSV and JSON: a buffered file written as lines come, beside the target,
// and put in its place only once complete: an export that fails (a full
// disk, a database error) leaves any file already there as it was, and no
// part-written one.

class Fichier {
public:
    explicit Fichier(const QString& chemin) : FFichier(chemin), FChemin(chemin)
    {
        // A refusal to open raises from the constructor, before any row is handled.
        if (!FFichier.open(QIODevice::WriteOnly))
            throw Exception(Traduire(QStringLiteral("Le fichier %1 ne peut pas être créé : son dossier n'existe pas, "
                                                    "n'accepte pas l'écriture, ou le fichier est en lecture seule."))
                                .arg(chemin));
        // Room for 128 KB, twice the level at which Vider writes: a row that crosses 64 KB still
        // fits without a new allocation, unless it is itself longer than the remaining half.
        FTampon.reserve(1 << 17);
        // The UTF-8 byte order mark, by which spreadsheets recognise the encoding instead of
        // assuming the local code page.
        FTampon += "\xEF\xBB\xBF";
    }
    // Writers append straight to this buffer, then call Vider after each row to keep it bounded.
    // The reference stays valid across Vider, which empties the same object.
    QByteArray& Tampon() { return FTampon; }
    void Vider(bool toujours = false)
    {
        if (FTampon.size() < (1 << 16) && !toujours)
            return;
        // A short write, not only an error return, counts as a failure.
        if (FFichier.write(FTampon) != FTampon.size())
            Echec();
        FTampon.clear();
    }
    void Fermer()
    {
        // Forced, because what is left is usually under the threshold; it must reach the file
        // before Valider puts that file in place.
        Vider(true);
        if (!FFichier.Valider())
            Echec();
    }
    // Without Fermer, what was written goes.

private:
    [[noreturn]] void Echec()
    {
        // The error code and the open state are read before Abandonner, whose own work on the file
        // could change them.
        const int erreur = FFichier.ErreurSysteme();
        const bool place = !FFichier.isOpen(); // Valider failed at the rename
        FFichier.Abandonner();
        QString raison;
        // Tested before the rename case, so a disk found full at the rename is reported as full.
        // EDQUOT, the user's quota reached, gets the same wording.
        if (erreur == ENOSPC || erreur == EDQUOT)
            raison = Traduire(QStringLiteral("le disque est plein"));
        else if (place)
            raison = Traduire(QStringLiteral("le fichier déjà présent ne peut pas être remplacé (ouvert dans un autre programme ?)"));
        else
            raison = Traduire(QStringLiteral("l'écriture sur le disque a échoué"));
        throw Exception(Traduire(QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2 ; aucun fichier n'a été remplacé."))
                            .arg(FChemin, raison));
    }

    TxFichierPartage FFichier;
    QString FChemin;
    QByteArray FTampon;
};

// Builds rows field by field: Champ for each column, FinLigne after the last one, Fermer after the
// last row. Without Fermer the target is not replaced.
class EcrivainCsv {
public:
    explicit EcrivainCsv(const QString& chemin) : FFichier(chemin) {}
    // A text field that a spreadsheet would run as a formula gets its
    // leading '; a number, a date or a yes/no stays as it is.
    void Champ(const QString& texte, bool estTexte = true)
    {
        QByteArray& t = FFichier.Tampon();
        // The separator goes before every field but the first of a row, so no row ends with a
        // stray one. An empty field also lowers the flag, hence an empty first column followed by
        // x gives ;x.
        if (FPremier)
            FPremier = false;
        else
            t += ';';
        // Protection comes before quoting, so the sign it adds lands inside the quotes as part of
        // the field.
        const QByteArray u = (estTexte ? ProtegerCelluleCsv(texte) : texte).toUtf8();
        // Every separator the reader may guess from a line is quoted, not
        // only the one written: a single column holding "Dupont, Jean"
        // would otherwise read back cut at its comma.
        if (u.contains(';') || u.contains(',') || u.contains('\t') || u.contains('"') || u.contains('\r')
            || u.contains('\n')) {
            t += '"';
            for (const char c : u) {
                // A quote inside a quoted field is doubled: 12" pipe becomes "12"" pipe".
                if (c == '"')
                    t += '"';
                t += c;
            }
            t += '"';
        } else
            t += u;
    }
    void FinLigne()
    {
        FFichier.Tampon() += "\r\n";
        FPremier = true;
        // Called at the end of a row, so the size is tested once per row rather than per field.
        FFichier.Vider();
    }
    void Fermer() { FFichier.Fermer(); }

private:
    Fichier FFichier;
    bool FPremier = true;
};

// Appends the escaped content alone; the caller writes the surrounding quotes. Working byte by
// byte is sound in UTF-8, where the bytes of a multi-byte character are all 0x80 or more and match
// none of the cases.
void AjouterJson(QByteArray& t, const QString& texte)
{
    const QByteArray u = texte.toUtf8();
    for (const char c : u) {
        switch (c) {
        case '\\': t += "\\\\"; break;
        case '"': t += "\\\""; break;
        case '\r': t += "\\r"; break;
        case '\n': t += "\\n"; break;
        case '\t': t += "\\t"; break;
        default:
            // Without the cast, a platform with signed char would see bytes from 0x80 up as
            // negative and escape accented letters as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char Hex[] = "0123456789abcdef";
                t += "\\u00";
                // The two hexadecimal digits of the byte: 0x1F gives 1 then f, after the fixed 00.
                t += Hex[(c >> 4) & 0xF];
                t += Hex[c & 0xF];
            } else
                t += c;
        }
    }
}

// ---------------------------------------------------------------------------
// XLSX

QByteArray EchapperXml(const QString& texte)
{
    // Covers element content. Double quotes pass unchanged, so an attribute value needs the
    // further replacement made in Classeur::Ecrire.
    const QByteArray u = texte.toUtf8();
    QByteArray r;
    r.reserve(u.size() + 8);
    for (const char c : u) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '\t':
        case '\n':
        case '\r': r += c; break;
        // XML 1.0 forbids the control characters other than tab, line feed and carriage return,
        // even escaped; a space replaces them, as a single one would make the sheet unreadable.
        default: r += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
        }
    }
    return r;
}

const char* const Entete = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
const char* const EspaceFeuille = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const EspaceRelations = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const TypesRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Each value is a position in the cellXfs list written by Classeur::Ecrire, so both must change
// together. DebutCellule writes it as one digit, which limits it to 9.
enum StyleCellule { scNormal = 0, scEntete = 1, scDate = 2, scDateHeure = 3 };

// Builds the sheet as text in order: the constructor writes widths and headings, then each row is
// DebutLigne, its cells from left to right, and FinLigne, and Ecrire comes once at the end. A cell
// that is not written is simply empty.
class Classeur {
public:
    // Needs at least as many widths as titles, since they are read by the same index.
    Classeur(const QStringList& titres, const QVector<int32_t>& largeurs)
    {
        const int n = int(titres.size());
        FLettres.reserve(n);
        // Column letters are computed once here, then reused for the reference of every cell.
        for (int i = 1; i <= n; ++i)
            FLettres.push_back(TxExportListe::LettresColonne(i).toLatin1());
        FFeuille.reserve(1 << 20);
        FFeuille += Entete;
        FFeuille += "<worksheet xmlns=\"";
        FFeuille += EspaceFeuille;
        FFeuille += "\"><cols>";
        for (int i = 0; i < n; ++i) {
            // The list's width divided by 7, kept from 6 to 80: 140 gives 20, 21 gives 6 instead
            // of 3, and 700 gives 80 instead of 100.
            const int largeur = std::clamp(largeurs[i] / 7, 6, 80);
            const QByteArray k = QByteArray::number(i + 1);
            FFeuille += "<col min=\"" + k + "\" max=\"" + k + "\" width=\"" + QByteArray::number(largeur)
                + "\" customWidth=\"1\"/>";
        }
        FFeuille += "</cols><sheetData><row r=\"1\">";
        for (int i = 0; i < n; ++i)
            FFeuille += "<c r=\"" + FLettres[i] + "1\" s=\"1\" t=\"inlineStr\"><is><t>" + EchapperXml(titres[i])
                + "</t></is></c>";
        FFeuille += "</row>";
    }

    void DebutLigne()
    {
        // Raised before use: the headings hold row 1, so the first data row is 2. The number is
        // kept as text for the references of the row's cells.
        ++FLigne;
        FNumero = QByteArray::number(FLigne);
        FFeuille += "<row r=\"";
        FFeuille += FNumero;
        FFeuille += "\">";
    }
    void FinLigne() { FFeuille += "</row>"; }

    void Valeur(int colonne, int style, double v)
    {
        // A sheet has no number for infinity or NaN. Leaving before DebutCellule avoids a
        // half-written cell; the cell stays empty.
        if (!std::isfinite(v))
            return;
        DebutCellule(colonne, style);
        FFeuille += "\"><v>";
        FFeuille += QByteArray::number(v, 'g', 15);
        FFeuille += "</v></c>";
    }
    void Entier(int colonne, qint64 v)
    {
        DebutCellule(colonne, scNormal);
        FFeuille += "\"><v>";
        FFeuille += QByteArray::number(v);
        FFeuille += "</v></c>";
    }
    // The text sits in the cell itself, so no shared string table is needed, and its type keeps a
    // leading = from being read as a formula. The space attribute preserves spaces at both ends.
    void Texte(int colonne, const QString& texte)
    {
        DebutCellule(colonne, scNormal);
        FFeuille += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        FFeuille += EchapperXml(texte);
        FFeuille += "</t></is></c>";
    }

    // To be called once: it appends the closing tags to the sheet text itself.
    void Ecrire(const QString& chemin, const QString& nomFeuille)
    {
        FFeuille += "</sheetData>";
        // The filter needs a data row under the headings. Three columns and five rows give A1:C6.
        if (FLigne > 1 && !FLettres.empty())
            FFeuille += "<autoFilter ref=\"A1:" + FLettres.back() + QByteArray::number(FLigne) + "\"/>";
        FFeuille += "</worksheet>";
        // Shortened to a valid name first and escaped after: the other way round, the cut could
        // fall inside an entity such as &amp;.
        QByteArray nom = EchapperXml(TxExportListe::NomFeuilleValide(nomFeuille));
        nom.replace('"', "&quot;"); // an attribute value

        const QByteArray types = QByteArray(Entete)
            + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
        // The targets in the relation parts must be the names under which the parts are added to
        // the archive below, and the rId values must match: rId1 in the workbook leads to the
        // sheet.
        const QByteArray rels = QByteArray(Entete) + "<Relationships xmlns=\"" + EspaceRelations
            + "\"><Relationship Id=\"rId1\" Type=\"" + TypesRelations
            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
        const QByteArray classeur = QByteArray(Entete) + "<workbook xmlns=\"" + EspaceFeuille + "\" xmlns:r=\""
            + TypesRelations + "\"><sheets><sheet name=\"" + nom + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        const QByteArray relsClasseur = QByteArray(Entete) + "<Relationships xmlns=\"" + EspaceRelations
            + "\"><Relationship Id=\"rId1\" Type=\"" + TypesRelations
            + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + TypesRelations
            + "/styles\" Target=\"styles.xml\"/></Relationships>";
        // The four cellXfs entries follow the order of StyleCellule: plain, bold for headings,
        // date, date and time.
        const QByteArray styles = QByteArray(Entete) + "<styleSheet xmlns=\"" + EspaceFeuille
            + "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
              "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
              "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
              "<borders count=\"1\"><border/></borders>"
              "<cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
              "<cellXfs count=\"4\"><xf xfId=\"0\"/><xf xfId=\"0\" fontId=\"1\" applyFont=\"1\"/>"
              "<xf xfId=\"0\" numFmtId=\"14\" applyNumberFormat=\"1\"/>"
              "<xf xfId=\"0\" numFmtId=\"22\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
        // libzip writes the archive at Fermer: a failure before leaves no file.
        TxZipEcriture zip(chemin);
        zip.Ajouter(QStringLiteral("[Content_Types].xml"), types);
        zip.Ajouter(QStringLiteral("_rels/.rels"), rels);
        zip.Ajouter(QStringLiteral("xl/workbook.xml"), classeur);
        zip.Ajouter(QStringLiteral("xl/_rels/workbook.xml.rels"), relsClasseur);
        zip.Ajouter(QStringLiteral("xl/styles.xml"), styles);
        zip.Ajouter(QStringLiteral("xl/worksheets/sheet1.xml"), FFeuille);
        zip.Fermer();
    }

private:
    // Stops inside the s attribute, its quote still open: the caller closes it and may then add
    // the cell's type, as Texte does.
    void DebutCellule(int colonne, int style)
    {
        FFeuille += "<c r=\"";
        FFeuille += FLettres[colonne];
        FFeuille += FNumero;
        FFeuille += "\" s=\"";
        FFeuille += char('0' + style);
    }

    std::vector<QByteArray> FLettres;
    QByteArray FFeuille;
    QByteArray FNumero;
    // Starts at 1 because the constructor has already written the heading row.
    int FLigne = 1;
};

// Drops just the last extension: stock.a.xlsx gives stock.a, used as the sheet's name.
QString NomDeFichier(const QString& fichier) { return QFileInfo(fichier).completeBaseName(); }

} // namespace

// ---------------------------------------------------------------------------

QString TxExportListe::Extension(TxFormatExport format)
{
    switch (format) {
    case feJson: return QStringLiteral(".json");
    case feXlsx: return QStringLiteral(".xlsx");
    default: return QStringLiteral(".csv");
    }
}

QString TxExportListe::FichierDuFormat(const QString& fichier, const QVector<TxFormatExport>& offerts, int indexFiltre,
                                       TxFormatExport& format)
{
    const QString suffixe = QFileInfo(fichier).suffix();
    // An extension typed by the user wins over the filter chosen in the dialog, provided its
    // format is offered; the path is then returned unchanged.
    for (TxFormatExport f : offerts)
        if (Extension(f).mid(1).compare(suffixe, Qt::CaseInsensitive) == 0) {
            format = f;
            return fichier;
        }
    // An index outside the offered formats gives the first of them, and an empty offer gives xlsx.
    format = offerts.isEmpty() ? feXlsx : offerts.value(indexFiltre, offerts.first());
    // The unknown extension is replaced, not kept: with xlsx, stock.old becomes stock.xlsx.
    // "stock." loses its lone dot the same way, while "stock" has nothing to cut.
    const QString base = suffixe.isEmpty() && !fichier.endsWith(u'.') ? fichier : fichier.left(fichier.size() - suffixe.size() - 1);
    return base + Extension(format);
}

QString TxExportListe::LibelleFormat(TxFormatExport format)
{
    switch (format) {
    case feJson: return QStringLiteral("JSON");
    case feXlsx: return QStringLiteral("Excel (xlsx)");
    default: return QStringLiteral("CSV (point-virgule)");
    }
}

QString TxExportListe::FiltreDialogue()
{
    return QStringLiteral("Classeur Excel (*.xlsx)|*.xlsx|CSV point-virgule (*.csv)|*.csv|JSON (*.json)|*.json");
}

TxColonneExport TxExportListe::ColonneExport(const QString& titre, TxTypeColonne type, int32_t largeur)
{
    return {titre, type, largeur};
}

// Counts in base 26 without a zero digit, hence the n - 1: for 28, 27 % 26 = 1 gives B, then n =
// 27 / 26 = 1 gives A in front, so AB. Zero or less gives an empty text.
QString TxExportListe::LettresColonne(int n)
{
    QString lettres;
    for (; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + (n - 1) % 26));
    return lettres;
}

QString TxExportListe::NomFeuilleValide(const QString& nom)
{
    QString r = nom;
    for (QChar& c : r) {
        if (QStringView(u"\\/?*[]:").contains(c))
            c = u'_';
    }
    // Excel accepts 31 characters at most. When the 31st is the first half of a surrogate pair the
    // cut is made at 30, so that no half character remains.
    if (r.size() > 31)
        r.truncate(r[30].isHighSurrogate() ? 30 : 31);
    return r.isEmpty() ? QStringLiteral("Feuille1") : r;
}

int TxExportListe::EcrireTableau(const QString& fichier, TxFormatExport format, const QVector<TxColonneExport>& colonnes,
                                 const QVector<QVariantList>& lignes, const QString& nomFeuille)
{
    // Both refusals come before a writer exists, so they touch no file.
    if (colonnes.isEmpty())
        throw Exception(Traduire(QStringLiteral("Aucune colonne : rien à écrire.")));
    if (format == feJson)
        throw Exception(Traduire(QStringLiteral("Un tableau ne s'écrit pas en JSON ici : CSV ou classeur Excel.")));
    const int n = int(colonnes.size());
    if (format == feXlsx) {
        QStringList titres;
        QVector<int32_t> largeurs;
        for (const TxColonneExport& c : colonnes) {
            titres << c.Titre;
            largeurs << c.Largeur;
        }
        Classeur x(titres, largeurs);
        for (const QVariantList& ligne : lignes) {
            x.DebutLigne();
            // A row shorter than the columns leaves its last cells empty; values beyond the last
            // column are ignored.
            const int m = std::min(n, int(ligne.size()));
            for (int i = 0; i < m; ++i) {
                const QVariant& v = ligne[i];
                if (EstVide(v))
                    continue;
                const TxTypeColonne type = colonnes[i].TypeColonne;
                // SansHeure gives a whole number of days, so no hidden time upsets sorting or
                // comparing in the workbook.
                if (type == tcDate)
                    x.Valeur(i, scDate, EnDate(v).SansHeure().Jours());
                else if (type == tcDateHeure)
                    x.Valeur(i, scDateHeure, EnDate(v).Jours());
                else if (EstEntier(v))
                    x.Entier(i, v.toLongLong());
                else if (EstNumerique(v))
                    x.Valeur(i, scNormal, EnDouble(v));
                else
                    x.Texte(i, TexteValeurTableau(v, type));
            }
            x.FinLigne();
        }
        // A blank sheet name is replaced by the file's name without its extension.
        x.Ecrire(fichier, Rogner(nomFeuille).isEmpty() ? NomDeFichier(fichier) : nomFeuille);
        return int(lignes.size());
    }
    EcrivainCsv csv(fichier);
    for (const TxColonneExport& c : colonnes)
        csv.Champ(c.Titre);
    csv.FinLigne();
    for (const QVariantList& ligne : lignes) {
        for (int i = 0; i < n; ++i) {
            if (i >= ligne.size()) {
                // A short row is filled with empty fields, so that each row has as many separators
                // as the headings.
                csv.Champ(QString());
                continue;
            }
            const QVariant& v = ligne[i];
            const TxTypeColonne type = colonnes[i].TypeColonne;
            const QString texte = TexteValeurTableau(v, type);
            // A number given as its text in a number column is a number.
            double nombre = 0;
            // Only the success of EssayerNombre matters; the parsed number is dropped and the text
            // written as it came. A text such as -12,5 in an amount column thus skips the formula
            // protection and stays a number.
            const bool estNombre = EstNumerique(v)
                || ((type == tcEntier || type == tcDecimal || type == tcMontant) && EssayerNombre(texte, nombre));
            const bool estTexte = type != tcDate && type != tcDateHeure && !estNombre && v.typeId() != QMetaType::Bool
                && v.typeId() != qMetaTypeId<DateHeure>();
            csv.Champ(texte, estTexte);
        }
        csv.FinLigne();
    }
    csv.Fermer();
    return int(lignes.size());
}

int TxExportListe::Exporter(TxSourceListe& source, const QString& fichier, TxFormatExport format, const QStringList& cles,
                            int maxLignes)
{
    int limite = maxLignes;
    // Zero or less means no limit for CSV and JSON, but a workbook stays capped at
    // MaxLignesClasseur; a smaller request is kept.
    if (format == feXlsx)
        limite = maxLignes <= 0 ? MaxLignesClasseur : std::min(maxLignes, MaxLignesClasseur);
    const QVector<TxColonneListe*> colonnes = source.ColonnesVisibles();
    if (colonnes.isEmpty())
        throw Exception(Traduire(QStringLiteral("Aucune colonne visible : rien à exporter.")));
    QStringList noms;
    for (const TxColonneListe* c : colonnes)
        noms << c->Nom;
    const TxSelectionListe selection = source.Selection(cles);
    // The source's query is wrapped so that just the visible columns are fetched, in their order:
    // field i of a row belongs to colonnes[i] everywhere below.
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) Y%3").arg(noms.join(QStringLiteral(", ")), selection.Sql,
                                                                      selection.OrdreSql);
    TxConnexion& c = ConnexionCourante();
    // A shared list condition never writes: the export reads in a
    // read-only transaction of its own.
    const std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
    // Declared after the transaction it reads in, so it is destroyed before it.
    TxRequete q(c, *tx, sql);
    q.LierPositions(selection.Valeurs);
    // The first row is fetched before any file is created: a query that fails here leaves the disk
    // untouched.
    bool ligne = q.Ouvrir();
    const int n = int(colonnes.size());
    int nb = 0;
    // The row in hand is already fetched when this is tested. With a limit of 2, a third row may
    // be read but is not written.
    auto continuer = [&] { return ligne && (limite <= 0 || nb < limite); };

    if (format == feXlsx) {
        QStringList titres;
        QVector<int32_t> largeurs;
        for (const TxColonneListe* col : colonnes) {
            titres << col->Titre;
            largeurs << col->Largeur;
        }
        Classeur x(titres, largeurs);
        // The cell kind of each column, from its kind and its field's type.
        enum Genre { gDate, gDateHeure, gEntier, gNombre, gTexte };
        std::vector<Genre> genres(n, gTexte);
        for (int i = 0; i < n; ++i) {
            const fb::TypeChamp t = q.Champ(i).Type();
            const TxTypeColonne k = colonnes[i]->TypeColonne;
            const bool estDate = t == fb::tyDate || t == fb::tyHorodatage;
            // A timestamp in a tcDate column loses its time; elsewhere it keeps it. A plain date
            // is gDate unless the column is tcDateHeure. A field that is no date keeps the kind of
            // its own type even in a date column.
            if (estDate && k == tcDateHeure)
                genres[i] = gDateHeure;
            else if (estDate && (k == tcDate || t == fb::tyDate))
                genres[i] = gDate;
            else if (t == fb::tyHorodatage)
                genres[i] = gDateHeure;
            else if (t == fb::tyEntier)
                genres[i] = gEntier;
            else if (t == fb::tyDecimal || t == fb::tyReel)
                genres[i] = gNombre;
        }
        for (; continuer(); ligne = q.Suivant()) {
            x.DebutLigne();
            for (int i = 0; i < n; ++i) {
                const TxChamp champ = q.Champ(i);
                // No cell at all for a null, which a spreadsheet shows as empty rather than 0.
                if (champ.EstNull())
                    continue;
                switch (genres[i]) {
                case gDate: x.Valeur(i, scDate, champ.Date().SansHeure().Jours()); break;
                case gDateHeure: x.Valeur(i, scDateHeure, champ.Date().Jours()); break;
                case gEntier: x.Entier(i, champ.Entier64()); break;
                case gNombre: x.Valeur(i, scNormal, champ.Double()); break;
                case gTexte: x.Texte(i, TexteChamp(champ)); break;
                }
            }
            x.FinLigne();
            ++nb;
        }
        // All rows are in memory by now, so the query is released before the archive is written.
        q.Fermer();
        x.Ecrire(fichier, NomDeFichier(fichier));
        return nb;
    }

    if (format == feJson) {
        Fichier f(fichier);
        QByteArray& t = f.Tampon();
        t += "[\r\n";
        // The quoted name and colon of each member, prepared once for all rows. This hides the
        // cles parameter, already used by Selection above.
        std::vector<QByteArray> cles;
        for (const QString& nom : noms)
            cles.push_back("\"" + nom.toUtf8() + "\": ");
        for (; continuer(); ligne = q.Suivant()) {
            // The comma comes before every object but the first: none trails after the last, and a
            // result without rows still gives a valid empty array.
            if (nb > 0)
                t += ",\r\n";
            t += "  {";
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    t += ", ";
                t += cles[i];
                const TxChamp champ = q.Champ(i);
                if (champ.EstNull())
                    t += "null";
                else {
                    // Every value that is not null is written as a string, numbers included, in
                    // the same form as in CSV: 12.5 gives "12,5".
                    t += '"';
                    AjouterJson(t, TexteChamp(champ));
                    t += '"';
                }
            }
            t += '}';
            ++nb;
            f.Vider();
        }
        q.Fermer();
        t += "\r\n]\r\n";
        f.Fermer();
        return nb;
    }

    EcrivainCsv csv(fichier);
    for (const TxColonneListe* col : colonnes)
        csv.Champ(col->Titre);
    csv.FinLigne();
    for (; continuer(); ligne = q.Suivant()) {
        for (int i = 0; i < n; ++i) {
            const TxChamp champ = q.Champ(i);
            const fb::TypeChamp t = champ.Type();
            // Fields of the listed types are written as they are; the rest count as text and get
            // the formula protection.
            csv.Champ(TexteChamp(champ), t != fb::tyEntier && t != fb::tyDecimal && t != fb::tyReel && t != fb::tyDate
                                             && t != fb::tyHorodatage && t != fb::tyBooleen);
        }
        csv.FinLigne();
        ++nb;
    }
    // Closed before the file is put in place, so an error raised here still leaves the earlier
    // file as it was.
    q.Fermer();
    csv.Fermer();
    return nb;
}

} // namespace zov
