// The keys of SIREN, SIRET, French VAT numbers, IBAN and BIC: a table of
// cases, the comparison with python-stdnum on a large generated table (no
// disagreement but the differences listed by kind), and the warnings of the
// third-party and company services, which never stop a save.
#include "data/reference/Clients.h"
#include "data/reference/Identifiants.h"
#include "data/reference/Societe.h"
#include "data/reference/TvaIntracom.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Controles.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace zov;
using namespace zov::test;

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// The peer script is found through the environment variable ZOV_RACINE. When that is unset the
// path becomes /tests/data/reference/pair_stdnum.py, from the root of the file system.
QString Pair() { return qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/data/reference/pair_stdnum.py"); }

// The digit that completes a string of digits to a right Luhn key.
QChar ChiffreLuhn(const QString& debut)
{
    // Tries the ten digits against the rule under test itself, so the generator shares the code of
    // CleLuhn; the comparison with the peer is what shows the two are right. The last digit has
    // weight one in Luhn, so a single digit fits: "90112345" gives 5, the doubled digits making
    // 5+1+4+6+2+2+1+0+9 = 30.
    for (int d = 0; d < 10; ++d)
        if (TxIdentifiants::CleLuhn(debut + QChar(u'0' + d)))
            return QChar(u'0' + d);
    return u'?';
}

// The two check digits of an IBAN whose key is to be made right.
QString CleIban(const QString& pays, const QString& bban)
{
    // ISO 7064 modulo 97: the country and a "00" key go behind the BBAN, and the key is 98 minus
    // the remainder. For DE and 370400440532013000 the remainder is 9, hence the key 89.
    const QString t = bban + pays + QStringLiteral("00");
    // The remainder is reduced at each character, so a long IBAN never overflows an int. A letter
    // counts as two digits, A as 10 to Z as 35, hence the factor 100; letters must be upper case,
    // since their value is taken from the distance to 'A'.
    int reste = 0;
    for (const QChar c : t)
        reste = c.isDigit() ? (reste * 10 + (c.unicode() - u'0')) % 97 : (reste * 100 + (c.unicode() - u'A' + 10)) % 97;
    // The remainder lies between 0 and 96, so the key lies between 2 and 98. The padding matters
    // for keys under 10, which must still fill two characters.
    return QStringLiteral("%1").arg(98 - reste, 2, 10, QLatin1Char('0'));
}

// One row of the table: the text as typed, the rule to call on it and the expected verdict. A
// function pointer lets SIREN, SIRET, VAT, IBAN and BIC rows share one loop.
struct Cas {
    const char* valeur;
    bool (*regle)(const QString&);
    bool juste;
};

TEST(Identifiants, TableDeCas)
{
    // Rows go in pairs where possible, a right value beside one that breaks a single rule. For the
    // VAT number, 901123455 leaves 51 modulo 97, and (12 + 3 × 51) modulo 97 = 68, so FR68 passes
    // and FR69 fails. For Monaco, 12345 leaves 26, and 12 + 3 × 26 = 90.
    const Cas cas[] = {
        {"901123455", TxIdentifiants::SirenValide, true},
        {"901 123 455", TxIdentifiants::SirenValide, true},
        {"901123456", TxIdentifiants::SirenValide, false},
        {"90112345", TxIdentifiants::SirenValide, false},
        {"90112345A", TxIdentifiants::SirenValide, false},
        {"90112345500015", TxIdentifiants::SiretValide, true},
        {"901 123 455 00015", TxIdentifiants::SiretValide, true},
        {"90112345500016", TxIdentifiants::SiretValide, false},
        // A right Luhn over 14 digits, but its SIREN's key is wrong.
        {"12345678900007", TxIdentifiants::SiretValide, false},
        // La Poste: digit sum a multiple of 5, not Luhn; its head office keeps Luhn.
        {"35600000012345", TxIdentifiants::SiretValide, false},
        {"35600000012344", TxIdentifiants::SiretValide, false},
        {"35600000049837", TxIdentifiants::SiretValide, true},
        {"35600000000048", TxIdentifiants::SiretValide, true},
        {"FR68901123455", TxIdentifiants::TvaFrValide, true},
        {"fr 68 901 123 455", TxIdentifiants::TvaFrValide, true},
        {"FR69901123455", TxIdentifiants::TvaFrValide, false},
        {"FR68901123456", TxIdentifiants::TvaFrValide, false},
        // Monaco: no SIREN behind "000", the key alone.
        {"FR90000012345", TxIdentifiants::TvaFrValide, true},
        {"FR91000012345", TxIdentifiants::TvaFrValide, false},
        {"FR7630004008190001234567879", TxIdentifiants::IbanValide, true},
        {"FR76 3000 4008 1900 0123 4567 879", TxIdentifiants::IbanValide, true},
        {"FR7630004008190001234567878", TxIdentifiants::IbanValide, false},
        // The key is right, France's length (27) is not.
        {"FR2330006000011234567890", TxIdentifiants::IbanValide, false},
        // The key is right, the United States have no IBAN.
        {"US64SVBKUS6S3300958879", TxIdentifiants::IbanValide, false},
        {"DE89370400440532013000", TxIdentifiants::IbanValide, true},
        {"GB29NWBK60161331926819", TxIdentifiants::IbanValide, true},
        {"NO9386011117947", TxIdentifiants::IbanValide, true},
        {"EXMPFRP1XXX", TxIdentifiants::BicValide, true},
        {"BNPAFRPP", TxIdentifiants::BicValide, true},
        // ISO 9362:2014: letters or digits in the first four.
        {"1234FRPP", TxIdentifiants::BicValide, true},
        {"BNPAF1PP", TxIdentifiants::BicValide, false},
        {"BNPAFRPPX", TxIdentifiants::BicValide, false},
        {"BNPAFRP", TxIdentifiants::BicValide, false},
        {"BNPA-FRPP", TxIdentifiants::BicValide, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.regle(QString::fromUtf8(c.valeur)), c.juste) << c.valeur;
    // Shows why 35600000049837 needs a rule of its own: its digits add up to 45, a multiple of 5,
    // while its Luhn key is wrong. Without the exception SiretValide would refuse it.
    const QString l = QStringLiteral("35600000049837");
    int somme = 0;
    for (const QChar ch : l)
        somme += ch.unicode() - u'0';
    EXPECT_EQ(somme % 5, 0);
    EXPECT_FALSE(TxIdentifiants::CleLuhn(l)) << "La Poste's rule is not Luhn";
    EXPECT_EQ(TxIdentifiants::LongueurIban(QStringLiteral("FR")), 27);
    // Zero stands for a country without IBAN. AvisIban has a message of its own for that case,
    // apart from the one for a wrong length.
    EXPECT_EQ(TxIdentifiants::LongueurIban(QStringLiteral("us")), 0);
}

TEST(Identifiants, AvisEnFrancais)
{
    // The number of digits, blanks left out, decides which message comes back: 14 are judged as a
    // SIRET, 9 as a SIREN.
    EXPECT_EQ(TxIdentifiants::AvisSirenOuSiret(QStringLiteral("90112345500016")),
              QStringLiteral("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres."));
    EXPECT_EQ(TxIdentifiants::AvisSirenOuSiret(QStringLiteral("901 123 456")),
              QStringLiteral("La clé de ce SIREN ne correspond pas : vérifiez les 9 chiffres."));
    EXPECT_EQ(TxIdentifiants::AvisTva(QStringLiteral("FR69901123455")),
              QStringLiteral("La clé de ce numéro de TVA ne correspond pas : vérifiez les 11 chiffres."));
    EXPECT_EQ(TxIdentifiants::AvisIban(QStringLiteral("FR7630004008190001234567878")),
              QStringLiteral("La clé de cet IBAN ne correspond pas : vérifiez les 27 caractères."));
    // The length is reported before the key: the key of this IBAN is right, but it has 24
    // characters where France has 27.
    EXPECT_EQ(TxIdentifiants::AvisIban(QStringLiteral("FR2330006000011234567890")),
              QStringLiteral("Un IBAN de ce pays (FR) a 27 caractères, celui-ci en a 24 : vérifiez-le."));
    EXPECT_EQ(TxIdentifiants::AvisIban(QStringLiteral("US64SVBKUS6S3300958879")),
              QStringLiteral("Le pays US n'a pas d'IBAN : vérifiez les deux lettres du début."));
    EXPECT_FALSE(TxIdentifiants::AvisBic(QStringLiteral("BNPAF1PP")).isEmpty());
    // What the rule does not judge passes: empty, another length, another
    // country's VAT number, a letter key.
    for (const char* t : {"", "1234567890", "DE123456789", "FRA1901123455", "RIDET 123"}) {
        // Both functions run on the whole list, so each must also stay silent on text meant for
        // the other. An empty message means nothing to report, which is not the same as valid.
        EXPECT_TRUE(TxIdentifiants::AvisSirenOuSiret(QString::fromUtf8(t)).isEmpty()) << t;
        EXPECT_TRUE(TxIdentifiants::AvisTva(QString::fromUtf8(t)).isEmpty()) << t;
    }
    EXPECT_TRUE(TxIdentifiants::AvisIban(QString()).isEmpty());
    EXPECT_TRUE(TxIdentifiants::AvisBic(QString()).isEmpty());
}

// ----- The peer ----------------------------------------------------------------------

struct Verdict {
    // Mirrors the five tab-separated columns the peer prints for a row: kind, value, verdict,
    // reason for a refusal, and the result of the country's own check. The last one matters for
    // IBAN rows alone.
    QString Genre, Valeur;
    bool Juste = false;
    QString Raison;
    bool National = false;
};

// Runs the peer script and waits for its end, five minutes at most. A script that cannot start,
// runs too long, crashes or returns a non-zero code gives false; erreur then holds what it wrote
// on its error output and sortie keeps its earlier content.
bool Lancer(const QStringList& args, QByteArray& sortie, QString& erreur)
{
    QProcess p;
    p.start(Python, QStringList{Pair()} + args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erreur = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    sortie = p.readAllStandardOutput();
    return true;
}

// The generated table: the valid ones of each kind, their one-character
// mutations and transpositions, random strings, and the edge families.
QVector<QPair<QString, QString>> TableGeneree(const QStringList& ibansJustes)
{
    // The fixed seed gives the same table from one run to the next, so a disagreement can be
    // reproduced. The lambdas below share this one generator: adding, removing or moving a draw
    // changes the values that come after it.
    std::mt19937 hasard(20261229);
    const auto chiffres = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(hasard() % 10));
        return s;
    };
    // Replaces one character and draws again until it differs, so the result is never the input.
    // With lettres, a letter gives way to a letter and a digit to a digit; without it the new
    // character is a digit, even in place of a letter. The string must not be empty, as its size
    // is the divisor.
    const auto muter = [&](QString s, bool lettres) {
        const int i = int(hasard() % s.size());
        const QChar avant = s[i];
        do {
            s[i] = lettres && !avant.isDigit() ? QChar(u'A' + int(hasard() % 26)) : QChar(u'0' + int(hasard() % 10));
        } while (s[i] == avant);
        return s;
    };
    // Swaps two neighbours and needs at least two characters. Equal neighbours leave the string as
    // it was, so a transposed row may still be right; both sides then have to accept it.
    const auto permuter = [&](QString s) {
        const int i = int(hasard() % (s.size() - 1));
        std::swap(s[i], s[i + 1]);
        return s;
    };
    QVector<QPair<QString, QString>> t;
    const auto ajouter = [&](const char* genre, const QString& v) { t.append({QString::fromLatin1(genre), v}); };
    for (int k = 0; k < 6000; ++k) {
        QString siren = chiffres(8);
        siren += ChiffreLuhn(siren);
        ajouter("SIREN", siren);
        // Luhn catches a change of one digit, so this row is wrong by construction. The
        // transposition below is not: swapping a 0 and a 9 keeps the sum, because 9 doubled counts
        // as 9.
        ajouter("SIREN", muter(siren, false));
        ajouter("SIREN", permuter(siren));
        ajouter("SIREN", chiffres(9));
        // A right SIRET needs two keys: that of its first nine digits, made above, and the one
        // over all 14 digits, completed here.
        QString siret = siren + chiffres(4);
        siret += ChiffreLuhn(siret);
        ajouter("SIRET", siret);
        ajouter("SIRET", muter(siret, false));
        ajouter("SIRET", permuter(siret));
        ajouter("SIRET", chiffres(14));
        // The prefix has a digit sum of 14, so the five random digits must add up to 1 modulo 5 to
        // pass La Poste's rule. That happens for about one row in five, which exercises both
        // verdicts.
        ajouter("SIRET", QStringLiteral("356000000") + chiffres(5));
        // The French VAT key, (12 + 3 × (SIREN modulo 97)) modulo 97. It is padded to two digits,
        // as a key such as 7 must be written 07 to keep the number at 13 characters.
        const QString cle = QStringLiteral("%1").arg((12 + 3 * (siren.toLongLong() % 97)) % 97, 2, 10, QLatin1Char('0'));
        ajouter("TVA", QStringLiteral("FR") + cle + siren);
        ajouter("TVA", muter(QStringLiteral("FR") + cle + siren, false));
        // The VAT key is computed over a SIREN whose own key is wrong. It shows whether the rule
        // checks the SIREN too and does not stop at the two VAT digits.
        const QString faux = muter(siren, false);
        ajouter("TVA", QStringLiteral("FR")
                           + QStringLiteral("%1").arg((12 + 3 * (faux.toLongLong() % 97)) % 97, 2, 10, QLatin1Char('0')) + faux);
        // Nine digits starting with "000" have no SIREN to check, so the VAT key alone makes these
        // rows right.
        const QString monaco = QStringLiteral("000") + chiffres(6);
        ajouter("TVA", QStringLiteral("FR")
                           + QStringLiteral("%1").arg((12 + 3 * (monaco.toLongLong() % 97)) % 97, 2, 10, QLatin1Char('0'))
                           + monaco);
        ajouter("TVA", QStringLiteral("FR") + chiffres(11));
        static const QString alnum = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        const auto tirer = [&](const QString& parmi, int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += parmi[int(hasard() % parmi.size())];
            return s;
        };
        const QString lettres = alnum.left(26);
        // Mostly letters in the first four, some with digits (2014 revision).
        QString b = tirer(k % 4 == 0 ? alnum : lettres, 4) + tirer(k % 50 == 0 ? alnum : lettres, 2) + tirer(alnum, 2);
        // Odd rounds get the 11-character form, even ones stay at 8. The rounds that allow digits
        // in the first six characters are even, so those rows have 8 characters.
        if (k % 2)
            b += tirer(alnum, 3);
        ajouter("BIC", b);
        // A multiple of 10 is even, so b has 8 characters here and the added row has 9, a length
        // no BIC may have.
        if (k % 10 == 0)
            ajouter("BIC", b + tirer(alnum, 1));
    }
    // IBAN: the peer's valid ones, one character changed, one digit more or
    // less with its key made right, a letter for a digit with its key made
    // right, moved to a country without IBAN.
    static const char* const SansIban[] = {"US", "CA", "AU", "JP", "CN", "IN", "GP", "MQ", "RE", "NC"};
    int n = 0;
    for (const QString& i : ibansJustes) {
        ajouter("IBAN", i);
        // Changes the country letters or the check digits and leaves the BBAN alone. The next row
        // does the reverse, keeping letters as letters and digits as digits so that the key is
        // what has to catch the change.
        ajouter("IBAN", muter(i.left(4), false).left(4) + i.mid(4));
        ajouter("IBAN", i.left(4) + muter(i.mid(4), true));
        ajouter("IBAN", permuter(i));
        // The key is computed again for the longer BBAN, and for the shorter one below. The modulo
        // 97 check therefore passes, and the country's length is what must refuse the row.
        const QString plus = i.mid(4) + chiffres(1);
        ajouter("IBAN", i.left(2) + CleIban(i.left(2), plus) + plus);
        const QString moins = i.mid(4).chopped(1);
        ajouter("IBAN", i.left(2) + CleIban(i.left(2), moins) + moins);
        // A letter where the country's BBAN has a digit, the key made right.
        QString lettre = i.mid(4);
        // Looks from the end for the last digit and turns it into a letter, which keeps the length
        // right. With the key made right as well, what is left to object to is the country's
        // pattern of letters and digits. A BBAN without a digit stays unchanged.
        for (int k = lettre.size() - 1; k >= 0; --k)
            if (lettre[k].isDigit()) {
                lettre[k] = QChar(u'A' + int(hasard() % 26));
                break;
            }
        ajouter("IBAN", i.left(2) + CleIban(i.left(2), lettre) + lettre);
        // The counter walks through the ten codes in turn and starts over, so the thirteenth IBAN
        // takes AU. It also keeps the spread even whatever the number of IBANs.
        const QString pays = QString::fromLatin1(SansIban[n++ % std::size(SansIban)]);
        ajouter("IBAN", pays + CleIban(pays, i.mid(4)) + i.mid(4));
    }
    // Countries the ISO 13616 registry took after the peer's copy of it.
    for (const char* pays : {"FK", "HN", "MN", "NI", "OM", "SO", "YE"}) {
        const QString p = QString::fromLatin1(pays);
        for (int k = 0; k < 20; ++k) {
            // LongueurIban counts the country and the key, hence the 4 taken off. A country
            // missing from our own list would give a length of 0 and no usable BBAN.
            const QString bban = chiffres(TxIdentifiants::LongueurIban(p) - 4);
            ajouter("IBAN", p + CleIban(p, bban) + bban);
        }
    }
    return t;
}

// The kinds are the strings given to ajouter in TableGeneree. Anything else ends up judged as an
// IBAN, so a new kind needs its own branch here.
bool Notre(const QString& genre, const QString& v)
{
    if (genre == u"SIREN")
        return TxIdentifiants::SirenValide(v);
    if (genre == u"SIRET")
        return TxIdentifiants::SiretValide(v);
    if (genre == u"TVA")
        return TxIdentifiants::TvaFrValide(v);
    if (genre == u"BIC")
        return TxIdentifiants::BicValide(v);
    return TxIdentifiants::IbanValide(v);
}

// Why the two may differ, by design; empty: they must agree.
QString Difference(const Verdict& p, bool notre)
{
    // The three branches require that we accept and the peer refuses. A value refused here and
    // accepted by the peer therefore has no excuse and counts as a disagreement. This one covers
    // rows such as 1234FRPP.
    if (p.Genre == u"BIC" && notre && !p.Juste && p.Valeur.size() >= 6 && p.Valeur.left(4).contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return QStringLiteral("BIC : chiffres dans les 4 premiers caractères (ISO 9362:2014), refusés par stdnum");
    if (p.Genre == u"IBAN" && notre && !p.Juste && p.Raison == u"InvalidComponent")
        return QStringLiteral("IBAN : pays du registre ISO 13616 absent de la copie de stdnum 1.18");
    // The length test keeps this excuse narrow: a refusal for format is put down to the BBAN
    // pattern when the IBAN has its country's exact length. With another length it remains a
    // disagreement.
    if (p.Genre == u"IBAN" && notre && !p.Juste && p.Raison == u"InvalidFormat"
        && p.Valeur.size() == TxIdentifiants::LongueurIban(p.Valeur.left(2)))
        return QStringLiteral("IBAN : structure du BBAN du pays (lettres ou chiffres par position), non contrôlée ici");
    return {};
}

TEST(Identifiants, ComparaisonAvecStdnum)
{
    // QProcess::execute returns a negative number when the program cannot start and Python's exit
    // code otherwise, so 0 means that the interpreter and both stdnum modules are there.
    EXIGER_CONTROLE(QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import stdnum.fr.siret, stdnum.iban")}) == 0,
                    "python3-stdnum");
    QByteArray sortie;
    QString erreur;
    ASSERT_TRUE(Lancer({QStringLiteral("ibans"), QStringLiteral("1229"), QStringLiteral("40")}, sortie, erreur))
        << erreur.toStdString();
    const QStringList ibans = QString::fromUtf8(sortie).split(u'\n', Qt::SkipEmptyParts);
    // Every IBAN row but those of the seven added countries is built from this list. A short one
    // would leave that kind nearly untested with no disagreement to show for it.
    ASSERT_GT(ibans.size(), 3000);

    const auto table = TableGeneree(ibans);
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("table.txt"));
    {
        // The inner scope matters: the stream is destroyed first and flushes into the file, then
        // the file closes. The peer, started afterwards, reads the complete table.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream s(&f);
        for (const auto& [genre, valeur] : table)
            s << genre << '\t' << valeur << '\n';
    }
    ASSERT_TRUE(Lancer({QStringLiteral("juger"), chemin}, sortie, erreur)) << erreur.toStdString();
    const QStringList lignes = QString::fromUtf8(sortie).split(u'\n', Qt::SkipEmptyParts);
    // One verdict per row is required before comparing, otherwise rows lost by the peer would pass
    // unnoticed.
    ASSERT_EQ(lignes.size(), table.size());

    QMap<QString, int> total, justes, ecarts, nationaux;
    int desaccords = 0;
    for (const QString& l : lignes) {
        const QStringList c = l.split(u'\t');
        ASSERT_EQ(c.size(), 5) << l.toStdString();
        Verdict p{c[0], c[1], c[2] == u"1", c[3], c[4] == u"1"};
        const bool notre = Notre(p.Genre, p.Valeur);
        ++total[p.Genre];
        if (notre)
            ++justes[p.Genre];
        // Counted before the comparison because both sides may agree here: stdnum finds the IBAN
        // right while the country's own check fails. It is reported at the end and is not a
        // disagreement.
        if (p.Genre == u"IBAN" && p.Juste && !p.National)
            ++nationaux[QStringLiteral("IBAN : contrôle national du pays ") + p.Valeur.left(2) + QStringLiteral(" (stdnum), non fait ici")];
        if (notre == p.Juste)
            continue;
        const QString pourquoi = Difference(p, notre);
        if (pourquoi.isEmpty()) {
            // The counter goes on past 20 while the messages stop, so a broken rule does not flood
            // the output and the check after the loop still gives the full number.
            if (++desaccords <= 20)
                ADD_FAILURE() << "désaccord " << p.Genre.toStdString() << " " << p.Valeur.toStdString() << " : ici "
                              << notre << ", stdnum " << p.Juste << " (" << p.Raison.toStdString() << ")";
            continue;
        }
        ++ecarts[pourquoi];
    }
    EXPECT_EQ(desaccords, 0);
    // The closing note of the comparison.
    for (auto it = total.constBegin(); it != total.constEnd(); ++it)
        std::printf("%-6s %6d cas, %6d justes ici\n", qPrintable(it.key()), it.value(), justes.value(it.key()));
    for (auto it = ecarts.constBegin(); it != ecarts.constEnd(); ++it)
        std::printf("écart voulu : %s : %d\n", qPrintable(it.key()), it.value());
    for (auto it = nationaux.constBegin(); it != nationaux.constEnd(); ++it)
        std::printf("écart voulu : %s : %d\n", qPrintable(it.key()), it.value());
    // Each kind has both verdicts in numbers: the table judges something.
    for (const char* g : {"SIREN", "SIRET", "TVA", "BIC", "IBAN"}) {
        const QString k = QString::fromLatin1(g);
        // Guards against a table that proves nothing. One SIREN row in four is right by
        // construction, 6000 of 24000, well over the tenth asked for; a rule that accepts
        // everything fails the next line.
        EXPECT_GT(justes.value(k), total.value(k) / 10) << g;
        EXPECT_LT(justes.value(k), total.value(k)) << g;
    }
}

// The VAT numbers of the member states against stdnum: the peer's valid ones
// of each state, one character changed, two swapped, one more or less, in
// lower case, with the separators a person types, under another state's
// letters, and random strings of each state's lengths.
TEST(Identifiants, NumerosDeTvaDesEtatsMembresCommeStdnum)
{
    EXIGER_CONTROLE(QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import stdnum.eu.vat")}) == 0,
                    "python3-stdnum");
    QByteArray sortie;
    QString erreur;
    ASSERT_TRUE(Lancer({QStringLiteral("tvaue"), QStringLiteral("1230"), QStringLiteral("60")}, sortie, erreur))
        << erreur.toStdString();
    const QStringList justes = QString::fromUtf8(sortie).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(justes.size(), 28 * 60);

    std::mt19937 hasard(20260523);
    const auto tirer = [&](int n) { return int(hasard() % uint32_t(n)); };
    const QString chiffres = QStringLiteral("0123456789"), lettres = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QStringList etats;
    // The states come from the peer's own list, in order of first appearance and without
    // duplicates, so this test holds no list of countries to keep up to date.
    for (const QString& j : justes)
        if (!etats.contains(j.left(2)))
            etats << j.left(2);
    QStringList table;
    for (const QString& j : justes) {
        table << j;
        QString m = j;
        // Positions start at 2 to leave the state's letters alone. Unlike muter above, the draw
        // may give the same character again, in which case the row repeats a right number.
        const int i = 2 + tirer(int(j.size()) - 2);
        const QString& classe = m[i].isDigit() ? chiffres : lettres;
        m[i] = classe[tirer(int(classe.size()))];
        table << m;
        QString p = j;
        // The last possible k is the size minus 2, so k + 1 stays inside the string.
        const int k = 2 + tirer(int(j.size()) - 3);
        std::swap(p[k], p[k + 1]);
        table << p << j + chiffres[tirer(10)] << j.chopped(1) << j.toLower();
        QString s = j;
        // The separator falls after the state's letters and before the last character, never at
        // either end.
        s.insert(2 + tirer(int(j.size()) - 2), QStringLiteral(" -./:,")[tirer(6)]);
        table << s << j.left(2) + u' ' + j.mid(2) << etats[tirer(int(etats.size()))] + j.mid(2);
    }
    for (const QString& e : etats)
        for (int n = 0; n < 400; ++n) {
            QString t = e;
            const int longueur = 2 + tirer(12);
            for (int k = 0; k < longueur; ++k)
                t += k == 0 && tirer(4) == 0 ? lettres[tirer(26)] : chiffres[tirer(10)];
            table << t;
        }
    // Edge rows: nothing at all, a state with no number, two codes from outside the list of member
    // states, and the Greek number under both EL and GR.
    table << QString() << QStringLiteral("DE") << QStringLiteral("US123456789") << QStringLiteral("GB123456789")
          << QStringLiteral("FR") << QStringLiteral("EL 094 259 216") << QStringLiteral("GR094259216");

    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("tvaue.txt"));
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream s(&f);
        for (const QString& v : table)
            s << "TVAUE\t" << v << '\n';
    }
    ASSERT_TRUE(Lancer({QStringLiteral("juger"), chemin}, sortie, erreur)) << erreur.toStdString();
    const QStringList lignes = QString::fromUtf8(sortie).split(u'\n');
    int desaccords = 0, valides = 0, jugees = 0;
    for (const QString& l : lignes) {
        const QStringList c = l.split(u'\t');
        // The split keeps empty lines, such as the one after the last line break, and they are
        // skipped here. The count of judged rows compared with the table below makes sure that no
        // real row is skipped as well.
        if (c.size() != 5)
            continue;
        ++jugees;
        const bool pair = c[2] == u"1", notre = TxTvaIntracom::Valide(c[1]);
        valides += pair ? 1 : 0;
        if (pair != notre && ++desaccords <= 20)
            ADD_FAILURE() << "désaccord « " << c[1].toStdString() << " » : ici " << notre << ", stdnum " << pair << " ("
                          << c[3].toStdString() << ")";
    }
    EXPECT_EQ(jugees, table.size());
    EXPECT_EQ(desaccords, 0);
    // More right answers than the peer's list means that other ways of writing a number were
    // accepted too. For a state with 60 numbers, 4 × 60 = 240 of its 940 rows repeat a right
    // number as it is, in lower case or with a separator, which stays under the half asked for
    // below.
    EXPECT_GT(valides, int(justes.size()));
    EXPECT_LT(valides, jugees / 2);
    // The state of a number, Greece by its VAT letters; France is no other state.
    EXPECT_EQ(TxTvaIntracom::Etat(QStringLiteral("GR094259216")), u"EL");
    EXPECT_TRUE(TxTvaIntracom::AutreEtat(QStringLiteral("DE 136 695 976")));
    EXPECT_FALSE(TxTvaIntracom::AutreEtat(QStringLiteral("FR44732829320")));
    EXPECT_TRUE(TxTvaIntracom::Valide(QStringLiteral("FR44732829320")));
    // The letters of a state are not enough for AutreEtat, the key must be right too: after
    // 12345678 the German check digit is 8, not 9.
    EXPECT_FALSE(TxTvaIntracom::AutreEtat(QStringLiteral("DE123456789")));
}

// ----- The data services ---------------------------------------------------------------

class AvisIdentifiants : public TestBase {};

// Gives the first message recorded for a field, or an empty string if there is none, so the tests
// can read "empty" as "no warning".
QString AvisDe(const TxAvisChamps& avis, const char* champ)
{
    for (const TxAvisChamp& a : avis)
        if (a.Champ == QLatin1String(champ))
            return a.Message;
    return {};
}

TEST_P(AvisIdentifiants, UnClientAuxClesFaussesSEnregistreAvecSesAvis)
{
    TxFicheClient c = TxClients::Nouveau();
    c.Adresses[0].Nom = QStringLiteral("Transports Fauxclé");
    c.TypeIdentifiant = 1;
    // The blanks are deliberate: the warning ignores them when it counts 14 digits, and the record
    // read back below still has them, so saving keeps the text as typed.
    c.Identifiant = QStringLiteral("901 123 455 00016");
    c.NumeroTva = QStringLiteral("FR69901123455");
    c.Iban = QStringLiteral("FR2330006000011234567890");
    c.Bic = QStringLiteral("BNPAF1PP");
    const TxAvisChamps avis = TxTiers::Avertissements(c);
    EXPECT_EQ(AvisDe(avis, "Identifiant"), QStringLiteral("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres."));
    EXPECT_FALSE(AvisDe(avis, "NumeroTva").isEmpty());
    EXPECT_FALSE(AvisDe(avis, "Iban").isEmpty());
    EXPECT_FALSE(AvisDe(avis, "Bic").isEmpty());
    // Stored data and imports may hold such values: the save takes them.
    const int32_t id = TxClients::Enregistrer(c);
    // An ASSERT, because reading the record back makes no sense without a valid number.
    ASSERT_GT(id, 0);
    const TxFicheClient relu = TxClients::Lire(id);
    EXPECT_EQ(relu.Identifiant, QStringLiteral("901 123 455 00016"));
    EXPECT_EQ(relu.NumeroTva, QStringLiteral("FR69901123455"));

    // Another scheme than SIRET, or a private person, is not judged as one.
    c.TypeIdentifiant = 8;
    // The identifier is still the wrong one from above; changing the scheme alone silences the
    // warning.
    EXPECT_TRUE(AvisDe(TxTiers::Avertissements(c), "Identifiant").isEmpty());
    c.Identifiant = QStringLiteral("90112345500015");
    c.TypeIdentifiant = 1;
    c.NumeroTva = QStringLiteral("FR68901123455");
    c.Iban = QStringLiteral("FR7630004008190001234567879");
    c.Bic = QStringLiteral("EXMPFRP1XXX");
    // With the four values put right the whole list is empty, which also rules out a warning on
    // some other field.
    EXPECT_TRUE(TxTiers::Avertissements(c).isEmpty());
}

TEST_P(AvisIdentifiants, Societe)
{
    // Starts from the stored company, so the fields not set here keep their values; the Bic is one
    // of them and must give no warning.
    TxRenseignements r = TxSocieteDal::Lire();
    // Nine digits in the Siret field are judged as a SIREN, hence the message about 9 digits.
    r.Siret = QStringLiteral("901123456");
    r.TvaIntracom = QStringLiteral("FR68901123455");
    r.Iban = QStringLiteral("US64SVBKUS6S3300958879");
    const TxAvisChamps avis = TxSocieteDal::Avertissements(r);
    EXPECT_EQ(AvisDe(avis, "Siret"), QStringLiteral("La clé de ce SIREN ne correspond pas : vérifiez les 9 chiffres."));
    EXPECT_TRUE(AvisDe(avis, "TvaIntracom").isEmpty());
    EXPECT_EQ(AvisDe(avis, "Iban"), QStringLiteral("Le pays US n'a pas d'IBAN : vérifiez les deux lettres du début."));
    EXPECT_TRUE(AvisDe(avis, "Bic").isEmpty());
    // The company saves with them.
    EXPECT_GT(TxSocieteDal::Enregistrer(r), 0);
    EXPECT_EQ(TxSocieteDal::Lire().Siret, QStringLiteral("901123456"));
}

// TEST_P bodies run for the parameters of an instantiation, so a new fixture of this sort needs
// its own line here.
ZOV_INSTANCIER_MODES(AvisIdentifiants);

} // namespace
