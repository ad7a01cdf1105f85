/*
 * Turns accounting entries into the bytes of two transfer formats, and recognises such files again
 * by content or by name. Both writers walk the entries and their lines, append to one string and
 * convert it to the code page in a single last step. FEC columns are cleaned of the characters
 * that separate them, while ECR columns are cut or padded to a width, on which the offset of what
 * follows rests. Amounts of both formats are rounded by CentimesAbsolus. Only constants outlive a
 * call.
 */
#include "screens/24-banking/data/FichiersTransfert.h"

#include "platform/rtl/PagesCode.h"
#include "platform/rtl/Texte.h"

#include <QDate>

#include <algorithm>

namespace zov {

namespace {

const QChar Tab = u'\t';
const QString FinDeLigne = QStringLiteral("\r\n");

// The absolute amount in cents, a half going to the even cent.
int64_t CentimesAbsolus(Monnaie m)
{
    // Units are ten-thousandths, so 100 of them make a cent: 12.3450 is 123450 units, q 1234 and r
    // 50, and stays 12.34 as 1234 is even; 12.3550 gives 1235, which is odd, and becomes 12.36.
    int64_t u = m.Unites();
    // The sign goes before the division, since the remainder of a negative number is negative and
    // would never reach the rounding test.
    if (u < 0)
        u = -u;
    int64_t q = u / 100;
    const int64_t r = u % 100;
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    return q;
}

QString Blancs(int n) { return QString(n, u' '); }

// TAB, CR and LF as blanks.
QString SansSauts(QString t)
{
    for (QChar& c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return t;
}

QString Jour(DateHeure d, const char* format)
{
    // An absent date gives empty text, which ZoneEcr later widens to blanks so that the record
    // keeps its length.
    return d.EstVide() ? QString() : d.VersDate().toString(QString::fromLatin1(format));
}

} // namespace

// --- FEC columns

QString MontantFec(Monnaie montant)
{
    const int64_t c = CentimesAbsolus(montant);
    return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QChar(u'0'));
}

QString DateFec(DateHeure date) { return Jour(date, "yyyyMMdd"); }

QString NettoyerFec(const QString& texte)
{
    return Rogner(SansSauts(texte));
}

const QStringList& ColonnesFec()
{
    static const QStringList colonnes = {
        QStringLiteral("JournalCode"), QStringLiteral("JournalLib"), QStringLiteral("EcritureNum"), QStringLiteral("EcritureDate"),
        QStringLiteral("CompteNum"),   QStringLiteral("CompteLib"),  QStringLiteral("CompAuxNum"),  QStringLiteral("CompAuxLib"),
        QStringLiteral("PieceRef"),    QStringLiteral("PieceDate"),  QStringLiteral("EcritureLib"), QStringLiteral("Debit"),
        QStringLiteral("Credit"),      QStringLiteral("EcritureLet"), QStringLiteral("DateLet"),    QStringLiteral("ValidDate"),
        QStringLiteral("Montantdevise"), QStringLiteral("Idevise")};
    return colonnes;
}

// The column names are plain ASCII, so their Latin-1 bytes equal the ISO-8859-15 ones that
// EcrireFichierFec writes.
bool EstContenuFec(const QByteArray& octets) { return octets.startsWith((ColonnesFec().join(Tab) + FinDeLigne).toLatin1()); }

// Empty content is refused, so the result of EcrireFichierEcr for entries without lines is not
// recognised. The zone offset is the sum of the widths written before it: 123 up to the amounts,
// 660 blanks, 28 for the mark, 60 for the label, 1 for the flag and 50 blanks make 922. Changing
// any of these widths means changing it too.
bool EstContenuEcr(const QByteArray& octets)
{
    // Every record signed by this program where its software zone begins.
    constexpr qsizetype ZoneLogiciel = 922;
    if (octets.isEmpty() || octets.size() % (LongueurEnregistrementEcr + 2) != 0)
        return false;
    for (qsizetype p = 0; p < octets.size(); p += LongueurEnregistrementEcr + 2)
        if (octets.mid(p + ZoneLogiciel, 9) != "ZovRivura" || octets.mid(p + LongueurEnregistrementEcr, 2) != "\r\n")
            return false;
    return true;
}

QByteArray EcrireFichierFec(const QVector<TxEcriture>& ecritures, DateHeure dateValidation)
{
    QString t = ColonnesFec().join(Tab) + FinDeLigne;
    const QString validation = DateFec(dateValidation);
    for (const TxEcriture& e : ecritures) {
        const QString journal = NettoyerFec(e.Journal);
        const QString journalLib = NettoyerFec(e.JournalLib);
        const QString numero = NettoyerFec(e.Numero);
        const QString date = DateFec(e.DateEcriture);
        const QString pieceRef = NettoyerFec(e.PieceRef);
        const QString pieceDate = DateFec(e.PieceDate);
        // A currency code is trimmed and upper-cased already: cleaning it
        // only keeps a stray control character from breaking the columns.
        const QString devise = NettoyerFec(e.Devise);
        for (const TxLigneEcriture& l : e.Lignes) {
            // Eighteen values need seventeen tabs. The two empty columns after the credit are
            // EcritureLet and DateLet; the auxiliary label is written only beside an auxiliary
            // account, and the currency amount only beside a currency.
            t += journal + Tab + journalLib + Tab + numero + Tab + date + Tab + NettoyerFec(l.Compte) + Tab + NettoyerFec(l.CompteLib)
                 + Tab + NettoyerFec(l.CompteAux) + Tab + (l.CompteAux.isEmpty() ? QString() : NettoyerFec(l.CompteAuxLib)) + Tab
                 + pieceRef + Tab + pieceDate + Tab + NettoyerFec(l.Libelle.isEmpty() ? e.Libelle : l.Libelle) + Tab
                 + MontantFec(l.Debit()) + Tab + MontantFec(l.Credit()) + Tab + Tab + Tab + validation + Tab
                 + (devise.isEmpty() ? QString() : MontantFec(l.MontantDevise)) + Tab + devise + FinDeLigne;
        }
    }
    return VersPageCode(t, pcIso885915);
}

QString NomFichierFec(const QString& journal, DateHeure du, DateHeure au)
{
    QString code;
    // Dropping everything else keeps path separators and dots of a journal code out of the file
    // name.
    for (QChar c : journal)
        if (c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            code += c;
    return QStringLiteral("Zov_%1_%2-%3.txt").arg(code, DateFec(du), DateFec(au));
}

// --- ECR

QString NomFichierEcr(const QString& journal)
{
    QString code;
    // Upper-casing comes first, as the filter below would drop lower-case letters: "ve-1" gives
    // "VE1".
    for (QChar c : journal.toUpper())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            code += c;
    return QStringLiteral("ECR") + code + QStringLiteral(".DAT");
}

QString CompteEcr(const QString& compte)
{
    QString c = Rogner(compte).toUpper();
    if (c.isEmpty() || c.size() >= 9)
        return c;
    // One character that is not a digit leaves the account unpadded: "411" becomes "411000000",
    // but "41a" only "41A".
    for (QChar x : c)
        if (x < u'0' || x > u'9')
            return c;
    return c.leftJustified(9, u'0');
}

QString PieceEcr(const QString& numero)
{
    QString t = Rogner(numero);
    // A number that already fits keeps its separators and zeros.
    if (t.size() <= 8)
        return t;
    QString s;
    for (QChar c : t)
        if (c != u'-' && c != u' ' && c != u'/' && c != u'.' && c != u'_')
            s += c;
    qsizetype debut = s.size();
    while (debut > 0 && s[debut - 1] >= u'0' && s[debut - 1] <= u'9')
        --debut;
    // Zeros go one at a time and only until 8 characters remain, and the last digit is never
    // removed: "VE/00001234" becomes "VE00001234", then "VE001234". What is still too long loses
    // its beginning: "FAC-2025-000123" gives "25000123".
    while (s.size() > 8 && s.size() - debut > 1 && s[debut] == u'0')
        s.remove(debut, 1);
    if (s.size() > 8)
        s = s.right(8);
    return s;
}

QString ZoneEcr(const QString& texte, int largeur)
{
    // Through the code page first, so that every character is one byte.
    const QString t = SansSauts(DepuisPageCode(VersPageCode(texte, pcWindows1252), pcWindows1252));
    return t.size() >= largeur ? t.left(largeur) : t.leftJustified(largeur, u' ');
}

QString MontantEcr(Monnaie montant)
{
    const int64_t c = CentimesAbsolus(montant);
    // The test follows the rounding, so 0.0050 is written as blanks too. Otherwise 17 digits, the
    // point and 2 decimals fill the same 20 characters.
    if (c == 0)
        return Blancs(20);
    return QStringLiteral("%1.%2").arg(c / 100, 17, 10, QChar(u'0')).arg(c % 100, 2, 10, QChar(u'0'));
}

QString NomDossierEcr(const QString& cheminBase)
{
    QString nom = cheminBase;
    // The folder is cut before the dot is searched, so a dot in a folder name does no harm.
    // Without a separator the index is -1 and the whole name is kept. Only the last extension
    // goes: "C:\a.b\demo.v2.fdb" gives "DEMO.V2".
    const qsizetype barre = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    nom = nom.mid(barre + 1);
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0)
        nom.truncate(point);
    return nom.toUpper();
}

QByteArray EcrireFichierEcr(const QVector<TxEcriture>& ecritures, const QString& nomDossier)
{
    static const QString marque = QStringLiteral("E") + Blancs(7) + QStringLiteral("1") + Blancs(19);
    const QString logiciel = ZoneEcr(QStringLiteral("ZovRivura"), 60);
    const QString dossier = ZoneEcr(nomDossier, 60);
    QString t;
    for (const TxEcriture& e : ecritures) {
        // An entry without a creation date is stamped with its own date.
        const DateHeure creation = e.CreeLe.EstVide() ? e.DateEcriture : e.CreeLe;
        const QString origine = e.Elements.isEmpty() ? QString() : QString::number(e.Elements.first().Id);
        const QString date = ZoneEcr(Jour(e.DateEcriture, "ddMMyy"), 6);
        const QString libelle = ZoneEcr(e.Libelle, 60);
        // The end of the record is the same for each line of an entry, so it is built once. Rogner
        // removes the blank left over when the date or the author is missing.
        const QString fin = Blancs(50) + logiciel + dossier + ZoneEcr(e.TypePiece, 60) + ZoneEcr(origine, 30)
                            + ZoneEcr(Rogner(Jour(creation, "ddMMyy") + u' ' + e.CreePar), 120) + ZoneEcr(e.Numero, 30) + FinDeLigne;
        for (qsizetype i = 0; i < e.Lignes.size(); ++i) {
            const TxLigneEcriture& l = e.Lignes[i];
            // The line's own reference, auxiliary account and label win over the entry's number,
            // the general account and the entry's label. The flag after the label is 1 on the
            // first line of an entry and 0 on the others.
            t += ZoneEcr(PieceEcr(l.Reference.isEmpty() ? e.Numero : l.Reference), 8)
                 + ZoneEcr(CompteEcr(l.CompteAux.isEmpty() ? l.Compte : l.CompteAux), 9) + date
                 + ZoneEcr(l.Libelle.isEmpty() ? e.Libelle : l.Libelle, 60) + MontantEcr(l.Debit()) + MontantEcr(l.Credit()) + Blancs(660)
                 + marque + libelle + (i == 0 ? u'1' : u'0') + fin;
        }
    }
    return VersPageCode(t, pcWindows1252);
}

// --- An ECR file by its name

bool EstFichierEcr(const QString& nomFichier)
{
    // Seven is the length of "ECR.DAT", so a name with an empty journal code still passes.
    return nomFichier.startsWith(QStringLiteral("ECR"), Qt::CaseInsensitive)
           && nomFichier.endsWith(QStringLiteral(".DAT"), Qt::CaseInsensitive) && nomFichier.size() >= 7;
}

} // namespace zov
