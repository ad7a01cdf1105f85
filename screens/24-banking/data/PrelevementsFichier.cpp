// The account checks, the SEPA text rules and the pain.008.001.08 writer of
// the direct-debit unit: no database here.
#include "screens/24-banking/data/Prelevements.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/Identifiants.h"
#include "platform/rtl/Texte.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov {

namespace {

// Holds the replaceable clock in a local static, created on first use and so ready whatever the
// order of start-up. The reference lets DefinirHorlogeSepa assign it.
std::function<DateHeure()>& Horloge()
{
    static std::function<DateHeure()> h;
    return h;
}

// Plain capitals only: lower-case and accented letters fail, so identifiers must go through
// NormaliserIdentifiant first.
bool Lettre(QChar c) { return c >= u'A' && c <= u'Z'; }
bool Chiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Pairs the two strings position by position, so they must stay the same length and in the same
// order. Only one-to-one replacements fit here; ligatures, which become two letters, are handled
// in TexteSepa.
const QHash<QChar, QChar>& Pliage()
{
    static const QHash<QChar, QChar> table = [] {
        const QString de = QStringLiteral("àâäáãåÀÂÄÁÃÅéèêëÉÈÊËîïíìÎÏÍÌôöóòõÔÖÓÒÕùûüúÙÛÜÚçÇñÑÿŸ");
        const QString vers = QStringLiteral("aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyY");
        QHash<QChar, QChar> t;
        for (qsizetype i = 0; i < de.size(); ++i)
            t.insert(de[i], vers[i]);
        return t;
    }();
    return table;
}

// Accepts only unaccented letters, digits, the blank and the listed punctuation. "&" is not among
// them, which is why TexteSepa replaces it before asking.
bool DuJeuSepa(QChar c)
{
    if ((c >= u'a' && c <= u'z') || Lettre(c) || Chiffre(c) || c == u' ')
        return true;
    return QStringView(u"'()+,-./:?").contains(c);
}

} // namespace

void DefinirHorlogeSepa(std::function<DateHeure()> maintenant) { Horloge() = std::move(maintenant); }

// An empty function tests false and falls back to the system clock. The second pair of parentheses
// calls the stored function.
DateHeure MaintenantSepa() { return Horloge() ? Horloge()() : DateHeure::Maintenant(); }

// Without the time, so it can be compared directly with due dates, mandate dates and collection
// dates.
DateHeure AujourdhuiSepa() { return MaintenantSepa().SansHeure(); }

// --- Account checks

QString NormaliserIdentifiant(const QString& texte)
{
    QString t = texte;
    t.remove(u' ');
    t.remove(u'\t');
    return Rogner(t).toUpper();
}

// Feeds the digits one at a time and keeps only the remainder, so the length of the text can never
// overflow the int. "A1" reads as 101 and gives 4; an empty text gives 0.
int Modulo97(const QString& texte)
{
    int reste = 0;
    const auto ajouter = [&reste](int chiffre) { reste = (reste * 10 + chiffre) % 97; };
    for (QChar c : texte) {
        if (Chiffre(c)) {
            ajouter(c.unicode() - u'0');
        } else if (Lettre(c)) {
            // A letter counts as a two-digit number: F is 15, fed as 1 and then 5.
            const int v = c.unicode() - u'A' + 10;
            ajouter(v / 10);
            ajouter(v % 10);
        } else {
            return -1;
        }
    }
    return reste;
}

bool IbanValide(const QString& texte)
{
    // The registry's length of the country too: a right key is not enough.
    return TxIdentifiants::IbanValide(NormaliserIdentifiant(texte));
}

// ISO 9362:2014, as pain.008.001.08 and pain.001.001.09 take it: letters or
// digits in the first four characters.
bool BicValide(const QString& texte) { return TxIdentifiants::BicValide(NormaliserIdentifiant(texte)); }

bool IcsValide(const QString& texte)
{
    const QString t = NormaliserIdentifiant(texte);
    // Also guards the indexing below and leaves at least one character after the seventh.
    if (t.size() < 8 || t.size() > 35)
        return false;
    if (!Lettre(t[0]) || !Lettre(t[1]) || !Chiffre(t[2]) || !Chiffre(t[3]))
        return false;
    // The country and key move to the end and the three characters after them are left out.
    // FR72ZZZ123456 is checked as 123456FR72, that is 123456152772, whose remainder is 1. An
    // invalid character gives -1 and fails as well.
    return Modulo97(t.mid(7) + t.left(4)) == 1;
}

// Returns the first obstacle only, from a missing mandate to an expired one. The order matters at
// the end: the expiry calculation needs the signature date, whose absence has been dealt with by
// then.
QString AnomalieMandat(const TxEcheanceAPrelever& e)
{
    if (e.Rum.isEmpty())
        return Traduire("Pas de mandat : la référence (RUM) manque sur la fiche du client, onglet Banque.");
    if (e.DateMandat.EstVide())
        return Traduire("Le mandat n'a pas de date de signature.");
    if (!IbanValide(e.Iban))
        return Traduire("L'IBAN du client manque ou sa clé est fausse.");
    // The BIC is optional, so an empty one passes and only a malformed one is an obstacle.
    if (!e.Bic.isEmpty() && !BicValide(e.Bic))
        return Traduire("Le BIC du client est mal formé.");
    if (e.Ponctuel && !e.Dernier.EstVide())
        return Traduire("Le mandat ponctuel a déjà servi : il en faut un nouveau.");
    // The period runs from the last collection, or from the signature when the mandate has not
    // been used or was signed later.
    const DateHeure depuis = std::max(e.Dernier.SansHeure(), e.DateMandat.SansHeure());
    // The last day still counts: with a last use on 2023-03-15 the mandate can be used on
    // 2026-03-15 and is refused from the 16th.
    if (AujourdhuiSepa() > DateHeure::Depuis(depuis.VersDate().addMonths(36)))
        return Traduire("Le mandat a expiré : 36 mois sans prélèvement. Il en faut un nouveau.");
    return {};
}

// An empty remembered value means nothing was collected before, which is not a change. A new BIC
// alone is not an amendment either.
bool TxDebit::Amende() const
{
    return (!RumAvant.isEmpty() && RumAvant != Rum) || (!IbanAvant.isEmpty() && IbanAvant != Iban);
}

// --- SEPA text rules

QString TexteSepa(const QString& texte, int longueur)
{
    // Two passes: the first replaces characters and may lengthen the text, the second tightens the
    // blanks. The cut comes last, so it applies to the text as it will be written.
    QString r;
    r.reserve(texte.size());
    const QHash<QChar, QChar>& pliage = Pliage();
    for (QChar c : texte) {
        const auto p = pliage.constFind(c);
        if (p != pliage.constEnd())
            r += *p;
        else if (c == u'œ')
            r += QStringLiteral("oe");
        else if (c == u'Œ')
            r += QStringLiteral("OE");
        else if (c == u'æ')
            r += QStringLiteral("ae");
        else if (c == u'Æ')
            r += QStringLiteral("AE");
        else if (c == u'&')
            r += u'+';
        else if (DuJeuSepa(c))
            r += c;
        else
            r += u' ';
    }
    QString serre;
    serre.reserve(r.size());
    // A blank is kept only after a non-blank character, which removes leading blanks and shortens
    // runs in one go.
    for (QChar c : r)
        if (c != u' ' || (!serre.isEmpty() && serre.back() != u' '))
            serre += c;
    while (serre.endsWith(u' '))
        serre.chop(1);
    serre.truncate(std::max(longueur, 0));
    // The cut may fall just after a blank: "AB CD" cut to 3 leaves "AB ", which becomes "AB".
    while (serre.endsWith(u' '))
        serre.chop(1);
    return serre;
}

QString IdentifiantSepa(const QString& texte)
{
    // Cut before the blanks are removed, so a text with blanks may end up shorter than 35 even
    // when more was available.
    QString t = TexteSepa(texte, 35);
    t.remove(u' ');
    // One pass only halves a run of slashes: "////" becomes "//" and needs another to reach "/".
    while (t.contains(QStringLiteral("//")))
        t.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (t.startsWith(u'/'))
        t.remove(0, 1);
    while (t.endsWith(u'/'))
        t.chop(1);
    return t;
}

QString MontantSepa(Monnaie montant)
{
    // Works on whole hundredths from here on, so no floating-point rounding gets into the file.
    const int64_t centimes = montant.VersEchelle(-2);
    // The negation is done unsigned because the lowest int64_t has no positive counterpart.
    const uint64_t absolu = centimes < 0 ? uint64_t(0) - uint64_t(centimes) : uint64_t(centimes);
    // The sign is written apart, since the whole part of -50 hundredths is 0 and would lose it:
    // the result is "-0.50". Hundredths are padded, so 5 gives "0.05".
    return QStringLiteral("%1%2.%3")
        .arg(centimes < 0 ? QStringLiteral("-") : QString())
        .arg(absolu / 100)
        .arg(int(absolu % 100), 2, 10, QChar(u'0'));
}

QString DateSepa(DateHeure date) { return date.VersDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString DateHeureSepa(DateHeure moment)
{
    // The T is quoted so that it is written as a letter and not read as part of the format.
    return moment.VersDateHeure().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

namespace sepa {

QString EchapperTexte(const QString& texte)
{
    // Most texts need no change and are returned without building a copy. Quotes are not escaped,
    // so the result suits element content and not attribute values.
    if (!texte.contains(u'&') && !texte.contains(u'<') && !texte.contains(u'>'))
        return texte;
    QString r;
    r.reserve(texte.size() + 16);
    for (QChar c : texte) {
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else
            r += c;
    }
    return r;
}

// Only the text is escaped; the name is written as given and must be a valid element name without
// attributes.
void Balise(QString& sortie, const QString& nom, const QString& texte)
{
    sortie += u'<';
    sortie += nom;
    sortie += u'>';
    sortie += EchapperTexte(texte);
    sortie += QStringLiteral("</");
    sortie += nom;
    sortie += u'>';
}

void BaliseEtablissement(QString& sortie, const QString& bic)
{
    sortie += QStringLiteral("<FinInstnId>");
    if (!bic.isEmpty()) {
        Balise(sortie, QStringLiteral("BICFI"), bic);
    } else {
        sortie += QStringLiteral("<Othr>");
        Balise(sortie, QStringLiteral("Id"), QStringLiteral("NOTPROVIDED"));
        sortie += QStringLiteral("</Othr>");
    }
    sortie += QStringLiteral("</FinInstnId>");
}

QString ListeSansRepetition(const QStringList& textes)
{
    // A text contained in another (FA-1 in FA-10) is still a text of its own.
    QSet<QString> vus;
    // The set answers whether a text was seen; this list keeps the order, which a set would lose.
    QStringList r;
    for (const QString& t : textes) {
        if (t.isEmpty() || vus.contains(t))
            continue;
        vus.insert(t);
        r << t;
    }
    return r.join(QStringLiteral(", "));
}

} // namespace sepa

// Two instalments of the same document name it once. The result is neither cut nor folded here;
// the caller does both.
QString TexteRemise(const TxDebit& debit)
{
    QStringList numeros;
    numeros.reserve(debit.Echeances.size());
    for (const TxEcheanceAPrelever& e : debit.Echeances)
        numeros << e.NumeroPiece;
    return QStringLiteral("Factures ") + sepa::ListeSansRepetition(numeros);
}

QString IdentifiantBloc(const QString& idMessage, const QString& sequence)
{
    // Cut before the suffix: two blocks of one batch never share an id.
    const qsizetype place = 35 - (1 + sequence.size());
    // A four-letter sequence leaves 30 characters for the message id, so a 35-character id loses
    // its last five and the result is exactly 35 long.
    return IdentifiantSepa(idMessage).left(std::max<qsizetype>(place, 0)) + u'-' + sequence;
}

// Writes a group header, then one block per sequence type, as each block states a single one for
// all its debits. It trusts its input: accounts must be checked and compact, and each debit must
// already have its sequence, amount and reference.
QString EcrirePain008(const TxLotPrelevement& lot, const QString& creancier, const QString& ibanCreancier,
                      const QString& bicCreancier, const QString& ics, const QVector<TxDebit>& debits)
{
    using sepa::Balise;
    using sepa::BaliseEtablissement;

    Monnaie total;
    QStringList sequences;
    // Collects the grand total and the distinct sequence types in order of first appearance, which
    // fixes the order of the blocks.
    for (const TxDebit& d : debits) {
        total += d.Montant;
        if (!sequences.contains(d.Sequence))
            sequences << d.Sequence;
    }
    const QString nomCreancier = TexteSepa(creancier, 70);
    const QString date = DateSepa(lot.DatePrelevement);

    QString x;
    x.reserve(1024 + debits.size() * 900);
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    x += QStringLiteral("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
    x += QStringLiteral("<CstmrDrctDbtInitn>\n");
    x += QStringLiteral("<GrpHdr>");
    Balise(x, QStringLiteral("MsgId"), lot.IdMessage);
    Balise(x, QStringLiteral("CreDtTm"), DateHeureSepa(MaintenantSepa()));
    // Count and sum cover the whole message and must equal those of the blocks together: one FRST
    // debit of 100.00 and two RCUR of 50.00 and 25.00 give 3 and 175.00 here, then 1 and 100.00, 2
    // and 75.00.
    Balise(x, QStringLiteral("NbOfTxs"), QString::number(debits.size()));
    Balise(x, QStringLiteral("CtrlSum"), MontantSepa(total));
    x += QStringLiteral("<InitgPty>");
    Balise(x, QStringLiteral("Nm"), nomCreancier);
    x += QStringLiteral("</InitgPty></GrpHdr>\n");

    for (const QString& sequence : sequences) {
        int nb = 0;
        Monnaie somme;
        // Counted in a pass of its own because the block's figures come before its transactions. A
        // sequence is listed only if a debit has it, so no block is empty.
        for (const TxDebit& d : debits) {
            if (d.Sequence == sequence) {
                ++nb;
                somme += d.Montant;
            }
        }
        x += QStringLiteral("<PmtInf>");
        Balise(x, QStringLiteral("PmtInfId"), IdentifiantBloc(lot.IdMessage, sequence));
        Balise(x, QStringLiteral("PmtMtd"), QStringLiteral("DD"));
        Balise(x, QStringLiteral("BtchBookg"), QStringLiteral("false"));
        Balise(x, QStringLiteral("NbOfTxs"), QString::number(nb));
        Balise(x, QStringLiteral("CtrlSum"), MontantSepa(somme));
        x += QStringLiteral("<PmtTpInf><SvcLvl>");
        Balise(x, QStringLiteral("Cd"), QStringLiteral("SEPA"));
        x += QStringLiteral("</SvcLvl><LclInstrm>");
        Balise(x, QStringLiteral("Cd"), lot.Schema);
        x += QStringLiteral("</LclInstrm>");
        Balise(x, QStringLiteral("SeqTp"), sequence);
        x += QStringLiteral("</PmtTpInf>");
        Balise(x, QStringLiteral("ReqdColltnDt"), date);
        x += QStringLiteral("<Cdtr>");
        Balise(x, QStringLiteral("Nm"), nomCreancier);
        x += QStringLiteral("</Cdtr><CdtrAcct><Id>");
        Balise(x, QStringLiteral("IBAN"), ibanCreancier);
        x += QStringLiteral("</Id></CdtrAcct><CdtrAgt>");
        BaliseEtablissement(x, bicCreancier);
        x += QStringLiteral("</CdtrAgt>");
        Balise(x, QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
        x += QStringLiteral("<CdtrSchmeId><Id><PrvtId><Othr>");
        Balise(x, QStringLiteral("Id"), ics);
        x += QStringLiteral("<SchmeNm>");
        Balise(x, QStringLiteral("Prtry"), QStringLiteral("SEPA"));
        x += QStringLiteral("</SchmeNm></Othr></PrvtId></Id></CdtrSchmeId>\n");

        for (const TxDebit& d : debits) {
            if (d.Sequence != sequence)
                continue;
            // Whenever this is true, at least one detail is written below: a changed reference
            // gives the old mandate id, and a changed IBAN gives either the bank marker or the old
            // account. The details element is therefore never empty.
            const bool amende = d.Amende() || d.ChangeDeBanque;
            x += QStringLiteral("<DrctDbtTxInf><PmtId>");
            Balise(x, QStringLiteral("EndToEndId"), d.Reference);
            x += QStringLiteral("</PmtId><InstdAmt Ccy=\"EUR\">");
            // Written by hand because the opening tag carries the currency; Balise would repeat
            // the attribute in the closing tag. The amount holds nothing to escape.
            x += MontantSepa(d.Montant);
            x += QStringLiteral("</InstdAmt><DrctDbtTx><MndtRltdInf>");
            Balise(x, QStringLiteral("MndtId"), IdentifiantSepa(d.Rum));
            Balise(x, QStringLiteral("DtOfSgntr"), DateSepa(d.DateMandat));
            Balise(x, QStringLiteral("AmdmntInd"), amende ? QStringLiteral("true") : QStringLiteral("false"));
            if (amende) {
                x += QStringLiteral("<AmdmntInfDtls>");
                // Independent of the account change below: both can appear when the reference and
                // the account changed together.
                if (!d.RumAvant.isEmpty() && d.RumAvant != d.Rum)
                    Balise(x, QStringLiteral("OrgnlMndtId"), IdentifiantSepa(d.RumAvant));
                // For a move to another bank the marker SMNDA is sent in place of the old account;
                // the old IBAN is given only when the account changed within the same bank.
                if (d.ChangeDeBanque) {
                    x += QStringLiteral("<OrgnlDbtrAgt><FinInstnId><Othr>");
                    Balise(x, QStringLiteral("Id"), QStringLiteral("SMNDA"));
                    x += QStringLiteral("</Othr></FinInstnId></OrgnlDbtrAgt>");
                } else if (!d.IbanAvant.isEmpty() && d.IbanAvant != d.Iban) {
                    x += QStringLiteral("<OrgnlDbtrAcct><Id>");
                    Balise(x, QStringLiteral("IBAN"), d.IbanAvant);
                    x += QStringLiteral("</Id></OrgnlDbtrAcct>");
                }
                x += QStringLiteral("</AmdmntInfDtls>");
            }
            x += QStringLiteral("</MndtRltdInf></DrctDbtTx><DbtrAgt>");
            BaliseEtablissement(x, d.Bic);
            x += QStringLiteral("</DbtrAgt><Dbtr>");
            // The holder of the account may differ from the customer billed; the billing name is
            // used when no holder is recorded.
            Balise(x, QStringLiteral("Nm"), TexteSepa(d.Titulaire.isEmpty() ? d.Nom : d.Titulaire, 70));
            x += QStringLiteral("</Dbtr><DbtrAcct><Id>");
            Balise(x, QStringLiteral("IBAN"), d.Iban);
            x += QStringLiteral("</Id></DbtrAcct><RmtInf>");
            // A debit covering many documents may exceed 140 characters, in which case the last
            // numbers are cut off; the amount is not affected.
            Balise(x, QStringLiteral("Ustrd"), TexteSepa(TexteRemise(d), 140));
            x += QStringLiteral("</RmtInf></DrctDbtTxInf>\n");
        }
        x += QStringLiteral("</PmtInf>\n");
    }
    x += QStringLiteral("</CstmrDrctDbtInitn>\n");
    x += QStringLiteral("</Document>\n");
    return x;
}

} // namespace zov
