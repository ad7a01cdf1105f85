/*
 * Checks company, VAT and bank identifiers by their form and check digits, and words the warning a
 * form shows. The public methods first pass their text through Compacter, except CleLuhn, which
 * wants bare digits, and LongueurIban, which takes a country code. The ...Valide methods answer
 * yes or no; the Avis... methods judge the same text and return a translated message, or an empty
 * string when there is nothing to say. No state is kept apart from constants and a country table
 * built on first use.
 */
#include "data/reference/Identifiants.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QHash>

namespace zov {

namespace {

// Compares with the ASCII range instead of using QChar::isDigit, which accepts digits of other
// scripts. The sums below subtract u'0' and rely on a result from 0 to 9.
bool Chiffre(QChar c) { return c >= u'0' && c <= u'9'; }
bool Lettre(QChar c) { return c >= u'A' && c <= u'Z'; }
bool Alphanumerique(QChar c) { return Chiffre(c) || Lettre(c); }

// An empty string gives false. Without that, CleLuhn would accept it, as its sum of 0 is a
// multiple of 10.
bool QueDesChiffres(const QString& t)
{
    for (const QChar c : t)
        if (!Chiffre(c))
            return false;
    return !t.isEmpty();
}

// La Poste's establishments share one SIREN and follow their own rule; its
// head office keeps the Luhn key.
const QString SirenLaPoste = QStringLiteral("356000000");
// Its digits add up to 26, which the multiple-of-5 rule would refuse, while its Luhn sum is 30.
// SiretValide therefore has to leave it out of the special case.
const QString SiegeLaPoste = QStringLiteral("35600000000048");

// ISO 13616 registry (SWIFT's IBAN registry): total length by country.
const QHash<QString, int>& LongueursIban()
{
    // Filled once, on the first call; C++ makes the initialization of a local static thread-safe,
    // and later calls just read it.
    static const QHash<QString, int> t = [] {
        static const struct {
            const char* pays;
            int longueur;
        } lignes[] = {
            {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"BH", 22},
            {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27},
            {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27},
            {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28},
            {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28},
            {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22},
            {"MK", 19}, {"MN", 20}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23},
            {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
            {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28},
            {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
        };
        QHash<QString, int> h;
        for (const auto& l : lignes)
            h.insert(QString::fromLatin1(l.pays), l.longueur);
        return h;
    }();
    return t;
}

// ISO 7064 MOD 97-10 of the IBAN moved round (country and key at the end),
// letters as two digits (A = 10).
int Modulo97Iban(const QString& iban)
{
    const QString t = iban.mid(4) + iban.left(4);
    // Only the remainder is carried along, because the whole number would overflow an int. The
    // largest intermediate value is 96 * 100 + 35 = 9635.
    int reste = 0;
    for (const QChar c : t) {
        if (Chiffre(c)) {
            reste = (reste * 10 + (c.unicode() - u'0')) % 97;
        } else {
            const int v = c.unicode() - u'A' + 10;
            // A letter stands for two digits, so the remainder moves by 100 and not by 10: F is
            // 15, and a remainder of 3 becomes 315 % 97 = 24.
            reste = (reste * 100 + v) % 97;
        }
    }
    return reste;
}

// Two letters, two digits, then letters and digits only.
bool FormeIban(const QString& t)
{
    // The size test comes first because it protects the reads of t[0] to t[3].
    if (t.size() < 5 || !Lettre(t[0]) || !Lettre(t[1]) || !Chiffre(t[2]) || !Chiffre(t[3]))
        return false;
    for (const QChar c : t)
        if (!Alphanumerique(c))
            return false;
    return true;
}

} // namespace

// Other separators are kept: "356.000.000" still has its dots and then fails the digit tests.
QString TxIdentifiants::Compacter(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (const QChar c : texte)
        if (c != u' ' && c != u'\t' && c != u'\u00A0' && c != u'\u202F')
            r += c;
    return r.toUpper();
}

bool TxIdentifiants::CleLuhn(const QString& chiffres)
{
    if (!QueDesChiffres(chiffres))
        return false;
    int somme = 0;
    bool doubler = false;
    // Runs from the right, since the doubling starts at the second digit from the end whatever the
    // length. For "18": 8 + 1 * 2 = 10, which is valid.
    for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
        int v = chiffres[i].unicode() - u'0';
        if (doubler) {
            v *= 2;
            if (v > 9)
                v -= 9;
        }
        somme += v;
        doubler = !doubler;
    }
    return somme % 10 == 0;
}

bool TxIdentifiants::SirenValide(const QString& texte)
{
    const QString t = Compacter(texte);
    return t.size() == 9 && CleLuhn(t);
}

bool TxIdentifiants::SiretValide(const QString& texte)
{
    const QString t = Compacter(texte);
    // The SIREN part is checked for La Poste too; 356000000 passes with a Luhn sum of 10.
    if (t.size() != 14 || !QueDesChiffres(t) || !CleLuhn(t.left(9)))
        return false;
    // Example: 35600000000001 adds up to 3 + 5 + 6 + 1 = 15, a multiple of 5, so it is accepted
    // without the Luhn test over the 14 digits.
    if (t.startsWith(SirenLaPoste) && t != SiegeLaPoste) {
        int somme = 0;
        for (const QChar c : t)
            somme += c.unicode() - u'0';
        return somme % 5 == 0;
    }
    return CleLuhn(t);
}

// False also covers a key with letters or a foreign number, so it does not prove the number wrong.
// AvisTva sorts those out before it calls this method.
bool TxIdentifiants::TvaFrValide(const QString& texte)
{
    const QString t = Compacter(texte);
    if (t.size() != 13 || !t.startsWith(QLatin1String("FR")) || !QueDesChiffres(t.mid(2)))
        return false;
    const QString siren = t.mid(4);
    // Monaco's numbers carry no SIREN: only their key is checked.
    if (!siren.startsWith(QLatin1String("000")) && !CleLuhn(siren))
        return false;
    const int cle = t.mid(2, 2).toInt();
    // For SIREN 356000000 the remainder by 97 is 9, so the key is 12 + 3 * 9 = 39 and the full
    // number is FR39356000000.
    const int attendue = int((12 + 3 * (siren.toLongLong() % 97)) % 97);
    return cle == attendue;
}

int TxIdentifiants::LongueurIban(const QString& pays) { return LongueursIban().value(Rogner(pays).toUpper(), 0); }

bool TxIdentifiants::IbanValide(const QString& texte)
{
    const QString t = Compacter(texte);
    // The form must be tested first, as Modulo97Iban depends on it. A country outside the table
    // has length 0, which no text of the right form can equal.
    return FormeIban(t) && t.size() == LongueurIban(t.left(2)) && Modulo97Iban(t) == 1;
}

bool TxIdentifiants::BicValide(const QString& texte)
{
    const QString t = Compacter(texte);
    if (t.size() != 8 && t.size() != 11)
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Indexes 4 and 5 hold the country and take letters only; the other places take digits as
        // well.
        const bool pays = i == 4 || i == 5;
        if (pays ? !Lettre(t[i]) : !Alphanumerique(t[i]))
            return false;
    }
    return true;
}

QString TxIdentifiants::AvisSirenOuSiret(const QString& texte)
{
    const QString t = Compacter(texte);
    // Stops here for an empty field too, because QueDesChiffres refuses an empty string.
    if (!QueDesChiffres(t))
        return {};
    if (t.size() == 9 && !SirenValide(t))
        return Traduire("La clé de ce SIREN ne correspond pas : vérifiez les 9 chiffres.");
    if (t.size() == 14 && !SiretValide(t))
        return Traduire("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres.");
    return {};
}

QString TxIdentifiants::AvisTva(const QString& texte)
{
    const QString t = Compacter(texte);
    // Only the all-digit French form is judged; letter keys and other
    // countries' numbers follow rules this check does not hold.
    if (t.size() != 13 || !t.startsWith(QLatin1String("FR")) || !QueDesChiffres(t.mid(2)))
        return {};
    // The form is already settled, so a refusal comes from the key or from the SIREN's own Luhn
    // digit. The message therefore asks to check all 11 digits.
    if (!TvaFrValide(t))
        return Traduire("La clé de ce numéro de TVA ne correspond pas : vérifiez les 11 chiffres.");
    return {};
}

QString TxIdentifiants::AvisIban(const QString& texte)
{
    const QString t = Compacter(texte);
    if (t.isEmpty())
        return {};
    // The tests go from form to country, then length, then key, so the message names the first
    // thing that is wrong. The key comes last because it says little about a text of the wrong
    // length.
    if (!FormeIban(t))
        return Traduire("Un IBAN s'écrit : lettres du pays, deux chiffres de clé, puis le compte.");
    const QString pays = t.left(2);
    const int longueur = LongueurIban(pays);
    if (longueur == 0)
        return Format(Traduire("Le pays %s n'a pas d'IBAN : vérifiez les deux lettres du début."), {pays});
    if (t.size() != longueur)
        return Format(Traduire("Un IBAN de ce pays (%s) a %d caractères, celui-ci en a %d : vérifiez-le."),
                      {pays, longueur, int(t.size())});
    if (Modulo97Iban(t) != 1)
        return Format(Traduire("La clé de cet IBAN ne correspond pas : vérifiez les %d caractères."), {longueur});
    return {};
}

QString TxIdentifiants::AvisBic(const QString& texte)
{
    const QString t = Compacter(texte);
    if (t.isEmpty() || BicValide(t))
        return {};
    return Traduire("Ce BIC est mal formé (ISO 9362).");
}

} // namespace zov
