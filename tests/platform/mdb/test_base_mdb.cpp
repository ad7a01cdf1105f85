/*
 * Writes small Access files with the Jet writer, opens them with TxBaseMdb and checks the tables,
 * counts and cells against the values written and against the output of mdbtools' own programs.
 * The later tests damage the bytes or the catalogue flags and expect a refusal, by exception, with
 * an exact text or prefix. Each test works in its own temporary directory, and the file's name
 * GestMra.mdb matters because the refusal messages quote it. A file must be closed before a reader
 * or another program opens it, hence the short scopes and explicit closes around QFile. The last
 * test reads through a child, so a crash or a hang of the reader is reported instead of ending the
 * run.
 */
#include "platform/mdb/BaseMdb.h"
#include "platform/rtl/DateHeure.h"
#include "tests/platform/mdb/EcritureJet4.h"
#include "tests/support/Enfant.h"
#include "tests/support/Texte.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

using namespace zov;
using namespace zov::test;

namespace {

// Gives the path of the Jet 4 file it wrote. The QFile closes as the function returns, so the
// bytes are on disk before the caller opens the path; the directory must outlive every use of it.
QString Ecrire(const QTemporaryDir& d, const QVector<TxTableJet>& tables)
{
    const QString chemin = d.path() + QStringLiteral("/GestMra.mdb");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EcrireJet4(tables));
    return chemin;
}

// One table with a column for each type the writer knows: a first row with a value everywhere, a
// second with nothing but its boolean. Two tests share it, so a change here must be carried into
// the cells of one and the exported text of the other.
TxTableJet Valeurs()
{
    TxTableJet t;
    t.Nom = QStringLiteral("Valeurs");
    t.Colonnes = {{QStringLiteral("Texte"), tjTexte},   {QStringLiteral("Memo"), tjMemo},       {QStringLiteral("Octet"), tjOctet},
                  {QStringLiteral("Entier"), tjEntier}, {QStringLiteral("Long"), tjEntierLong}, {QStringLiteral("Monnaie"), tjMonnaie},
                  {QStringLiteral("Simple"), tjSimple}, {QStringLiteral("Double"), tjDouble},   {QStringLiteral("Date"), tjDate},
                  {QStringLiteral("Oui"), tjBooleen},   {QStringLiteral("Num"), tjNumerique, 2}};
    // Money counts ten-thousandths and Num has a scale of 2, so 12345678 must read as 1234.5678
    // and -12345 as -123.45. 200 does not fit a signed byte: it would come back as -56 if the sign
    // were wrong. 1.5 and 2.25 are exact in binary, which lets the single and the double be
    // compared for equality.
    t.Lignes << QVariantList{QStringLiteral("Dupont é"), QStringLiteral("note\r\nligne 2"), 200, -1234, 123456789, qlonglong(12345678),
                             1.5, 2.25, 45731.5, true, qlonglong(-12345)};
    // Ten values for eleven columns: Num is left out of the row, and mdb-export shows it as an
    // empty last field.
    t.Lignes << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false};
    return t;
}

// The user's locale is French while libmdb reads.
struct LocaleFrancaise {
    // The name is copied into a string, since the next setlocale may overwrite the buffer it
    // returns. This member must stay declared before Posee, whose initialiser changes the locale.
    std::string Ancienne = std::setlocale(LC_ALL, nullptr);
    // setlocale gives null and changes nothing when the system lacks this locale; the test then
    // still runs, under the locale already in place.
    bool Posee = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    // Restored by the destructor, so an ASSERT that leaves the test early does not leave the
    // French locale to the tests that follow.
    ~LocaleFrancaise() { std::setlocale(LC_ALL, Ancienne.c_str()); }
};

// French writes decimals with a comma, and the C conversions follow the locale: strtod would stop
// at the point of "1234.5678" and give 1234. Money and scaled decimals must come through whole all
// the same.
TEST(BaseMdb, ValeursBrutesSousUneLocaleFrancaise)
{
    // Declared first, so destroyed last: the cursor and the base also close under the French
    // locale.
    LocaleFrancaise fr;
    QTemporaryDir d;
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}};
    const QString chemin = Ecrire(d, {Valeurs(), client});
    TxBaseMdb base(chemin);
    // The order is the catalogue's, not the alphabet's: Valeurs was written first.
    EXPECT_EQ(base.Tables(), QStringList({QStringLiteral("Valeurs"), QStringLiteral("Client")}));
    // The name is given in lower case on purpose: tables are found whatever the case.
    EXPECT_EQ(base.Lignes(QStringLiteral("valeurs")), 2);
    const QVector<TxColonneAccess> cols = base.Colonnes(QStringLiteral("Valeurs"));
    // In the order of the columns of Valeurs: the three integer sizes share caEntier, while money,
    // single, double and scaled decimal share caDecimal.
    const TxCategorieAccess attendues[] = {caTexte, caMemo, caEntier, caEntier, caEntier, caDecimal, caDecimal, caDecimal, caDate, caBooleen, caDecimal};
    // An ASSERT, because the loop below indexes eleven columns and must not run on a shorter list.
    ASSERT_EQ(cols.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(cols[i].Categorie, attendues[i]) << i;

    auto c = base.Parcourir(QStringLiteral("Valeurs"));
    ASSERT_TRUE(c->Suivant());
    EXPECT_EQ(c->Cellule(0).Texte, QStringLiteral("Dupont é"));
    EXPECT_EQ(c->Cellule(1).Texte, QStringLiteral("note\r\nligne 2"));
    EXPECT_EQ(c->Cellule(2).Nombre, 200);
    EXPECT_EQ(c->Cellule(3).Nombre, -1234);
    EXPECT_EQ(c->Cellule(4).Nombre, 123456789);
    // An exact comparison of doubles: the cell must hold the very double the literal 1234.5678
    // gives, not a neighbour left by a rounding on the way.
    EXPECT_EQ(c->Cellule(5).Nombre, 1234.5678);
    EXPECT_EQ(c->Cellule(6).Nombre, 1.5);
    EXPECT_EQ(c->Cellule(7).Nombre, 2.25);
    EXPECT_EQ(c->Cellule(8).Nombre, 45731.5);
    // Days since 30/12/1899: 45731 is 15/03/2025 and the half day is noon.
    EXPECT_EQ(DateHeure(c->Cellule(8).Nombre).VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")), QStringLiteral("15/03/2025 12:00"));
    // True reads as -1, as in Access, not as 1.
    EXPECT_EQ(c->Cellule(9).Nombre, -1);
    EXPECT_EQ(c->Cellule(10).Nombre, -123.45);
    ASSERT_TRUE(c->Suivant());
    // Stops before cell 9: a Jet boolean is kept in the row's null mask itself, so it has no NULL
    // and an unset one reads as false, 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(c->Cellule(i).Nul) << i;
    EXPECT_FALSE(c->Cellule(9).Nul);
    EXPECT_EQ(c->Cellule(9).Nombre, 0);
    EXPECT_FALSE(c->Suivant());
    // Asked again past the end, the cursor must keep answering false.
    EXPECT_FALSE(c->Suivant());
    EXPECT_THROW(base.Colonnes(QStringLiteral("Absente")), EAccess);
    // Left to the end so that the checks above run in either case; a failure they recorded still
    // counts as one, and the skip only says that the French locale was not tested.
    if (!fr.Posee)
        GTEST_SKIP() << "locale fr_FR.UTF-8 absente (localedef -i fr_FR -f UTF-8 fr_FR.UTF-8) : lu sous la locale du système";
}

// Runs a program found on the path and gives its standard output as UTF-8. A program that does not
// start, lasts over 20 seconds or ends with a code other than 0 gives a marker text instead, which
// equals no expected output, so the caller's comparison fails and names the program.
QString Sortie(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<échec de %1>").arg(programme);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// mdbtools' own programs read the same file the same way.
TEST(BaseMdb, LuDeMemeParMdbtools)
{
    QTemporaryDir d;
    TxTableJet grande;
    grande.Nom = QStringLiteral("Client");
    grande.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}, {QStringLiteral("Solde"), tjMonnaie}};
    // Balances go up by 1250 ten-thousandths: row 3 is C0003, "Client n° 3" and 3750, that is
    // 0.3750.
    for (int i = 0; i < 1499; ++i)
        grande.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client n° %1").arg(i), qlonglong(i) * 1250};
    grande.Compte = 1500; // a definition that promises one row more than the pages hold
    const QString chemin = Ecrire(d, {Valeurs(), grande});

    TxBaseMdb base(chemin);
    // Lignes repeats the count of the definition, while the cursor gives the rows really present:
    // 1500 against 1499. mdb-count below answers 1500 too.
    EXPECT_EQ(base.Lignes(QStringLiteral("Client")), 1500);
    // Each row is laid out as mdb-export writes it, with commas and four decimals for money:
    // "C0003,Client n° 3,0.3750". The two lists can then be compared as they are.
    QStringList lus;
    for (auto c = base.Parcourir(QStringLiteral("Client")); c->Suivant();)
        lus << QStringLiteral("%1,%2,%3").arg(c->Cellule(0).Texte, c->Cellule(1).Texte, QString::number(c->Cellule(2).Nombre, 'f', 4));
    EXPECT_EQ(lus.size(), 1499);

    EXPECT_EQ(Sortie(QStringLiteral("mdb-count"), {chemin, QStringLiteral("Client")}).trimmed(), QStringLiteral("1500"));
    EXPECT_EQ(Sortie(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), chemin}).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("Valeurs"), QStringLiteral("Client")}));
    // -H leaves out the heading line and -Q the quotes. Cutting at line ends is sound here because
    // no text of this table holds one.
    QStringList exportes = Sortie(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-Q"), chemin, QStringLiteral("Client")})
                               .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(exportes, lus);

    // Compared as one text, not line by line, since the memo holds a line end of its own. -T sets
    // the form of the dates.
    const QString valeurs = Sortie(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-T"),
                                                                  QStringLiteral("%d/%m/%Y %H:%M"), chemin, QStringLiteral("Valeurs")});
    // mdb-export writes true as 1 where Cellule gives -1, and NULL as an empty field. The second
    // row is thus nine empty fields, the 0 of the boolean and an empty Num.
    EXPECT_EQ(valeurs, QStringLiteral("Dupont é,note\r\nligne 2,200,-1234,123456789,1234.5678,1.5,2.25,15/03/2025 12:00,1,-123.45\n"
                                      ",,,,,,,,,0,\n"));
}

// Neither a file of another kind nor a missing one may give an empty base: the constructor itself
// has to throw.
TEST(BaseMdb, FichierQuiNestPasUneBase)
{
    QTemporaryDir d;
    QFile f(d.path() + QStringLiteral("/faux.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // As long as two Jet 4 pages, so the content has to be looked at: size alone does not give the
    // file away.
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_THROW(TxBaseMdb(f.fileName()), EAccess);
    EXPECT_THROW(TxBaseMdb(d.path() + QStringLiteral("/absent.mdb")), EAccess);
}

} // namespace

namespace {

// A file cut short, not an Access file, or whose catalogue is damaged is
// refused whole as it opens, with the file named; never read as a base with
// fewer tables or rows.
TEST(BaseMdb, FichierCoupeOuAbimeRefuseALOuverture)
{
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}};
    // Enough rows to spread Client over several pages, so that the cuts below fall inside the
    // file.
    for (int i = 0; i < 800; ++i)
        client.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client n° %1").arg(i)};
    TxTableJet tva;
    tva.Nom = QStringLiteral("Tva");
    tva.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Taux"), tjDouble}};
    tva.Lignes << QVariantList{QStringLiteral("N"), 20.0};
    const QByteArray entier = EcrireJet4({client, tva});
    // Guards the cases below: left() gives the whole array when asked for more than it holds, and
    // a cut past the end would then be an intact file.
    ASSERT_GT(entier.size(), 8 * 4096);
    QTemporaryDir d;
    const QString chemin = d.path() + QStringLiteral("/GestMra.mdb");
    // Rewrites the same path for each case and closes it on return, so the reader finds the new
    // bytes and nothing of the case before.
    const auto ecrire = [&](const QByteArray& octets) {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    };
    ecrire(entier);
    {
        // The intact bytes must read first, or the refusals below could come from the writer and
        // would prove nothing about the damage.
        TxBaseMdb b(chemin);
        EXPECT_EQ(b.Tables(), (QStringList{QStringLiteral("Client"), QStringLiteral("Tva")}));
    }
    // A copy that parts from entier at its first write, so each case starts from intact bytes. The
    // loop fills bytes 8256 to 12287 and leaves the first 64 of the page as they are.
    QByteArray catalogue = entier;
    // Page 2 is the catalogue's definition: its usage map made to point far past the end.
    for (int i = 2 * 4096 + 64; i < 3 * 4096; ++i)
        catalogue[i] = char(0xFF);
    QByteArray page0 = entier;
    // 64 bytes replaced by 64: the length is the same, so all that follows stays at its offset and
    // only the header is wrong.
    page0.replace(0, 64, QByteArray(64, 'x'));
    struct Cas {
        const char* Nom;
        QByteArray Octets;
    };
    // The half is rounded down to a page boundary: with 13 pages, 53248 / 2 / 4096 gives 6, so
    // 24576 bytes are kept. Cuts on a boundary leave only whole pages and cannot be told by a size
    // that is no multiple of 4096; the cut inside a page covers that other case.
    const Cas cas[] = {
        {"coupé à 12 Kio", entier.left(12 * 1024)},
        {"coupé à la moitié", entier.left(entier.size() / 2 / 4096 * 4096)},
        {"coupé au milieu d'une page", entier.left(5 * 4096 + 1000)},
        {"une page de moins", entier.left(entier.size() - 4096)},
        {"pas une base Access", QByteArray(8192, 'x')},
        {"en-tête effacé", page0},
        {"catalogue abîmé", catalogue},
        {"vide", QByteArray()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ecrire(c.Octets);
        // The refusal is expected from the constructor. Tables() is only called to show, in the
        // failure, what was wrongly read.
        try {
            TxBaseMdb b(chemin);
            ADD_FAILURE() << "lu : " << b.Tables().join(u',').toStdString();
        } catch (const EAccess& e) {
            // Only the common beginning is checked, as the reason after it depends on the damage;
            // the line printed below lets a person read each one.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Le fichier GestMra.mdb est incomplet ou abîmé : "))) << e.Message().toStdString();
            std::printf("%s : %s\n", c.Nom, e.Message().toUtf8().constData());
        }
    }
}

} // namespace

namespace {

// A catalogue row read without its id, name or kind (its null mask
// damaged), or a user table flagged as a system one: libmdb would leave the
// table out of the listing without a word; the file is refused whole. A
// table the user hid, or one of Access's own, is no damage.
TEST(BaseMdb, LigneDuCatalogueSansSesChampsOuTableDonneePourSysteme)
{
    // A healthy table written before the one under test: a bad catalogue row for Vehicule must
    // refuse the whole file, not leave Client listed alone.
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}};
    client.Lignes << QVariantList{QStringLiteral("C1")};
    QTemporaryDir d;
    const QString chemin = d.path() + QStringLiteral("/GestMra.mdb");
    const QString sansChamp = QStringLiteral("Le fichier GestMra.mdb est incomplet ou abîmé : une ligne de son catalogue des tables n'a pas son "
                                             "numéro, son nom ou son genre : il a été abîmé.");
    const QString systeme = QStringLiteral("Le fichier GestMra.mdb est incomplet ou abîmé : son catalogue donne la table Vehicule pour une "
                                           "table système : il a été abîmé.");
    const struct {
        const char* Nom;
        QStringList Nuls;
        // Flags of Vehicule's catalogue row. Either system bit is enough for a refusal, 0x80000000
        // alone or 2 alone, as well as both together; 8, a table hidden by the user, must read
        // like 0.
        qlonglong Drapeaux;
        QString Refus; // empty: read, with the tables listed
        // Compared only when the base opens; the refused cases leave it empty because the
        // constructor throws first.
        QStringList Tables;
    } cas[] = {
        {"sans numéro", {QStringLiteral("Id")}, 0, sansChamp, {}},
        {"sans nom", {QStringLiteral("Name")}, 0, sansChamp, {}},
        {"sans genre", {QStringLiteral("Type")}, 0, sansChamp, {}},
        {"tout vide", {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Type")}, 0, sansChamp, {}},
        {"table système", {}, qlonglong(0x80000002LL), systeme, {}},
        {"drapeau système", {}, qlonglong(0x80000000LL), systeme, {}},
        {"drapeau caché du système", {}, 2, systeme, {}},
        {"cachée par la personne", {}, 8, {}, {QStringLiteral("Client"), QStringLiteral("Vehicule")}},
        {"saine", {}, 0, {}, {QStringLiteral("Client"), QStringLiteral("Vehicule")}},
    };
    // Every case runs in both formats, whose catalogue rows are laid out differently, and must
    // give the same text or the same tables.
    for (const bool jet3 : {false, true})
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.Nom) + (jet3 ? " (Jet 3)" : " (Jet 4)"));
            TxTableJet vehicule;
            vehicule.Nom = QStringLiteral("Vehicule");
            vehicule.Colonnes = {{QStringLiteral("Code Interne"), tjTexte}};
            vehicule.Lignes << QVariantList{QStringLiteral("V1")};
            vehicule.NulsAuCatalogue = c.Nuls;
            vehicule.Drapeaux = c.Drapeaux;
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(jet3 ? EcrireJet3({client, vehicule}) : EcrireJet4({client, vehicule}));
            // Closed by hand because f lives until the end of the pass: bytes still in its buffer
            // would be missing when the base opens.
            f.close();
            // Both outcomes are checked against Refus: a base that opens fails if a text was
            // expected, and a refusal of a healthy case fails as its message is compared with an
            // empty string. An exception of another type is not caught and fails the test.
            try {
                TxBaseMdb b(chemin);
                EXPECT_TRUE(c.Refus.isEmpty()) << "lue : " << b.Tables().join(u',').toStdString();
                EXPECT_EQ(b.Tables(), c.Tables);
            } catch (const EAccessAbime& e) {
                EXPECT_EQ(e.Message(), c.Refus);
            }
        }
    // Access's own tables are flagged so: listed by no one, refused by no one.
    TxTableJet propre;
    // The same flags that had Vehicule refused above: here the MSys name makes the difference, and
    // the table is skipped without a word.
    propre.Nom = QStringLiteral("MSysAccessStorage");
    propre.Colonnes = {{QStringLiteral("Id"), tjEntierLong}};
    propre.Drapeaux = qlonglong(0x80000002LL);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(EcrireJet4({client, propre}));
    f.close();
    EXPECT_EQ(TxBaseMdb(chemin).Tables(), QStringList{QStringLiteral("Client")});
}

// The tables Access adds itself to a base it opens, in Jet 3 and Jet 4:
// its own under MSys… whatever their flags, its temporary ones ~…, and the
// hidden f_<32 hexadecimal digits>_Data an Access of 2007 or later puts in
// any old base (flagged 0x800A0000). None is damage: skipped as mdb-tables
// skips them, the base is read whole, its tables as mdb-tables lists them
// and their rows as mdb-export gives them. A table of a name Access never
// gives, flagged as its own, is still a damaged catalogue.
TEST(BaseMdb, LesTablesQuAccessAjouteSeLisentCommeMdbtoolsLesLit)
{
    struct TxPropre {
        const char* Nom;
        qlonglong Drapeaux;
    };
    // The flags vary on purpose, one system bit, the other or both, and 0x80080000 lacks the
    // 0x00020000 bit of 0x800A0000: the name has to be enough for a table to be skipped, whatever
    // the exact value.
    const TxPropre propres[] = {
        {"MSysAccessStorage", qlonglong(0x80000002LL)},  {"MSysACEs", qlonglong(0x80000002LL)},
        {"MSysQueries", qlonglong(0x80000002LL)},        {"MSysRelationships", qlonglong(0x80000002LL)},
        {"MSysAccessObjects", qlonglong(0x80000002LL)},  {"MSysNavPaneGroups", 2},
        {"MSysNavPaneGroupToObjects", qlonglong(0x80000000LL)},
        {"f_5F2E8B0C7A1D4E3F9B6A0C2D4E8F1A3B_Data", qlonglong(0x800A0000LL)},
        {"f_A0B1C2D3E4F5A6B7C8D9E0F1A2B3C4D5_Data", qlonglong(0x80080000LL)},
        {"~TMPCLP311451", qlonglong(0x80000000LL)},
    };
    QTemporaryDir d;
    const QString chemin = d.path() + QStringLiteral("/GestMra.mdb");
    for (const bool jet3 : {false, true}) {
        SCOPED_TRACE(jet3 ? "Jet 3" : "Jet 4");
        TxTableJet client;
        client.Nom = QStringLiteral("Client");
        client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}};
        for (int i = 0; i < 300; ++i)
            client.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client n° %1").arg(i)};
        TxTableJet vehicule;
        vehicule.Nom = QStringLiteral("Vehicule");
        vehicule.Colonnes = {{QStringLiteral("Immat"), tjTexte}, {QStringLiteral("Km"), tjEntierLong}};
        for (int i = 0; i < 6; ++i)
            vehicule.Lignes << QVariantList{QStringLiteral("AB-%1-CD").arg(i, 3, 10, QLatin1Char('0')), 1000 * i};
        QVector<TxTableJet> tables{client, vehicule};
        for (const TxPropre& p : propres) {
            TxTableJet t;
            t.Nom = QString::fromLatin1(p.Nom);
            t.Colonnes = {{QStringLiteral("Id"), tjEntierLong}, {QStringLiteral("Data"), tjTexte}};
            // Each one holds a row, so it cannot be left out merely for being empty.
            t.Lignes << QVariantList{1, QStringLiteral("propre à Access")};
            t.Drapeaux = p.Drapeaux;
            tables << t;
        }
        {
            // The block closes the file before mdb-ver, the base and the other programs open it.
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(jet3 ? EcrireJet3(tables) : EcrireJet4(tables));
        }
        // Checks the writer first: were both passes in the same format, the rest would pass
        // without having tried the other.
        EXPECT_EQ(Sortie(QStringLiteral("mdb-ver"), {chemin}).trimmed(), jet3 ? QStringLiteral("JET3") : QStringLiteral("JET4"));
        const QStringList attendues{QStringLiteral("Client"), QStringLiteral("Vehicule")};
        TxBaseMdb base(chemin);
        EXPECT_EQ(base.Tables(), attendues);
        EXPECT_EQ(Sortie(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), chemin}).split(u'\n', Qt::SkipEmptyParts), attendues);
        for (const QString& table : attendues) {
            QStringList lus;
            // The second column is a text in Client and an integer in Vehicule, so the number is
            // written without decimals, as mdb-export does: "AB-003-CD,3000".
            for (auto c = base.Parcourir(table); c->Suivant();)
                lus << QStringLiteral("%1,%2").arg(c->Cellule(0).Texte,
                                                   table == u"Client" ? c->Cellule(1).Texte : QString::number(qlonglong(c->Cellule(1).Nombre)));
            EXPECT_EQ(lus.size(), base.Lignes(table)) << table.toStdString();
            EXPECT_EQ(Sortie(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-Q"), chemin, table}).split(u'\n', Qt::SkipEmptyParts),
                      lus)
                << table.toStdString();
        }
        // Access never names its own so: a table hidden by its flags.
        TxTableJet etrangere = vehicule;
        // Has the f_ and _Data of the hidden tables but not the 32 hexadecimal digits between
        // them, so with the very flags of a skipped table it must be refused, not silently dropped
        // from the list.
        etrangere.Nom = QStringLiteral("f_Vehicule_Data");
        etrangere.Drapeaux = qlonglong(0x800A0000LL);
        {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(jet3 ? EcrireJet3({client, etrangere}) : EcrireJet4({client, etrangere}));
        }
        try {
            TxBaseMdb b(chemin);
            ADD_FAILURE() << "lue : " << b.Tables().join(u',').toStdString();
        } catch (const EAccessAbime& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Le fichier GestMra.mdb est incomplet ou abîmé : son catalogue donne la table "
                                                  "f_Vehicule_Data pour une table système : il a été abîmé."));
        }
    }
}

// Reads the base whole in a child: each table with the rows read and the
// rows its definition counts, or the refusal's text.
std::string LireEntiere(const QString& chemin)
{
    // A refusal is not caught here: it leaves the function, and the text handed back by the child
    // then begins with "exception : ", which the test looks for.
    TxBaseMdb base(chemin);
    std::string t = "lue :";
    for (const QString& table : base.Tables()) {
        int64_t n = 0;
        for (auto c = base.Parcourir(table); c->Suivant();)
            ++n;
        // Rows read, then rows counted by the definition, as in " Client=2500/2500"; a table read
        // only in part shows two different numbers.
        t += " " + table.toStdString() + "=" + std::to_string(n) + "/" + std::to_string(base.Lignes(table));
    }
    return t;
}

// A base cut at every page boundary of its first 16 pages, or with one
// byte flipped anywhere in its catalogue (its definition, the rows naming
// the tables): refused whole with the file named, never a crash or a hang
// of the reader, and a cut always said as one.
TEST(BaseMdb, CoupeeAChaquePageOuUnOctetDuCatalogueRetourne)
{
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}, {QStringLiteral("Note"), tjMemo}};
    for (int i = 0; i < 2500; ++i)
        client.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client n° %1").arg(i),
                                      QStringLiteral("note")};
    TxTableJet tva;
    tva.Nom = QStringLiteral("Tva");
    tva.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Taux"), tjDouble}};
    tva.Lignes << QVariantList{QStringLiteral("N"), 20.0};
    const QByteArray entier = EcrireJet4({client, tva});
    const int pages = int(entier.size() / 4096);
    // More than 16 pages, so that each of the cuts below, the one at 16 included, really takes
    // something away.
    ASSERT_GT(pages, 16);
    QTemporaryDir d;
    const QString chemin = d.path() + QStringLiteral("/GestMra.mdb");
    const auto ecrire = [&](const QByteArray& octets) {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    };
    ecrire(entier);
    const std::string attendue = "lue : Client=2500/2500 Tva=1/1";
    // Read in the test's own process, and an ASSERT: without a good reading of the intact base,
    // nothing below would mean anything.
    ASSERT_EQ(LireEntiere(chemin), attendue);
    const std::string refus = "exception : Le fichier GestMra.mdb est incomplet ou abîmé : ";

    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        ecrire(entier.left(n * 4096));
        // Damaged bytes may send the reader astray, so it runs apart, under limits. Fini has to
        // hold before the text is looked at.
        const TxIssueEnfant r = DansUnEnfantBorne([&] { return LireEntiere(chemin); }, 512, 30);
        ASSERT_TRUE(r.Fini) << r.Texte;
        // rfind from position 0 can only match at the very start, so this asks whether the text
        // begins with the prefix, without searching the rest.
        EXPECT_EQ(r.Texte.rfind(refus, 0), 0u) << r.Texte;
        EXPECT_NE(r.Texte.find("il a été coupé"), std::string::npos) << r.Texte;
    }

    // The catalogue: its definition (page 2) and its rows, on the last page.
    QVector<int> octets;
    // The offsets to damage, 848 in all: the first 512 bytes of page 2, then the first 16 and the
    // last 320 of the last page. Jet fills a page with rows from its end backwards, so the header
    // and the rows are at opposite ends. Each offset costs one child, which is why the free space
    // between is left out.
    for (int i = 0; i < 512; ++i)
        octets << 2 * 4096 + i;
    for (int i = 0; i < 16; ++i)
        octets << (pages - 1) * 4096 + i;
    for (int i = 4096 - 320; i < 4096; ++i)
        octets << (pages - 1) * 4096 + i;
    int refuses = 0;
    for (const int o : octets) {
        SCOPED_TRACE(o);
        QByteArray b = entier;
        // XOR with 0xFF turns all eight bits, so the byte differs whatever it was: 0x02 becomes
        // 0xFD. The copy is made anew in each pass, so a single byte is ever wrong.
        b[o] = char(b[o] ^ 0xFF);
        ecrire(b);
        const TxIssueEnfant r = DansUnEnfantBorne([&] { return LireEntiere(chemin); }, 512, 30);
        ASSERT_TRUE(r.Fini) << r.Texte;
        // A byte the reader cannot tell from a good one (a spare one, a
        // name's letter, a table's kind) reads: each table it lists whole.
        if (r.Texte.rfind("lue :", 0) == 0) {
            // Takes the two numbers of each table from the text: " Client=2500/2500" gives 2500
            // and 2500. Names are not compared, since the turned byte may be one of their letters.
            static const QRegularExpression table(QStringLiteral(" [^ ]*=(\\d+)/(\\d+)"));
            for (const QRegularExpressionMatch& m : table.globalMatch(QString::fromStdString(r.Texte)))
                EXPECT_EQ(m.captured(1), m.captured(2)) << r.Texte;
            continue;
        }
        ++refuses;
        // Looser than for the cuts: any exception will do here, as the message depends on which
        // byte was hit.
        EXPECT_EQ(r.Texte.rfind("exception : ", 0), 0u) << r.Texte;
    }
    // Without this, a reader that noticed no damage at all would pass as long as its counts
    // agreed.
    EXPECT_GT(refuses, 0);
}

} // namespace
