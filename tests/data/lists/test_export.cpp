#include "data/lists/Export.h"

#include "core/Connexion.h"
#include "core/FichierTableau.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Zip.h"
#include "tests/core/DisquePleinDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Controles.h"
#include "tests/support/Outils.h"
#include "data/lists/Source.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

QByteArray Contenu(const QString& chemin)
{
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return f.readAll();
}

QByteArray Partie(const QString& classeur, const QString& entree)
{
    TxZipLecture z(classeur);
    QByteArray octets;
    EXPECT_TRUE(z.Lire(entree, octets, qint64(1) << 30));
    return octets;
}

QString RefusBase(const std::function<void()>& f) { return Refus<Exception>(f); }

// Literal rows, so no table is needed: a key, a text, a number, a date and
// a timestamp; NULLs in every kind.
const QString BaseExport = QStringLiteral(
    "SELECT CAST(1 AS INTEGER) AS ID, CAST('a;b' AS VARCHAR(40)) AS T, CAST(2.5 AS DOUBLE PRECISION) AS D, "
    "DATE '2026-10-15' AS J, TIMESTAMP '2026-10-15 08:30:05' AS H FROM RDB$DATABASE UNION ALL "
    "SELECT 2, CAST('dit \"oui\"' AS VARCHAR(40)), CAST(1234.5 AS DOUBLE PRECISION), CAST(NULL AS DATE), "
    "CAST(NULL AS TIMESTAMP) FROM RDB$DATABASE UNION ALL "
    "SELECT 3, CAST('  x' AS VARCHAR(40)), CAST(NULL AS DOUBLE PRECISION), DATE '2026-01-02', "
    "TIMESTAMP '2026-01-02 00:00:00' FROM RDB$DATABASE UNION ALL "
    "SELECT 4, CAST(NULL AS VARCHAR(40)), CAST(-0.125 AS DOUBLE PRECISION), CAST(NULL AS DATE), "
    "CAST(NULL AS TIMESTAMP) FROM RDB$DATABASE UNION ALL "
    "SELECT 5, CAST('l1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'l2' || ASCII_CHAR(9) || '\\' || ASCII_CHAR(1) AS "
    "VARCHAR(40)), CAST(NULL AS DOUBLE PRECISION), CAST(NULL AS DATE), CAST(NULL AS TIMESTAMP) FROM RDB$DATABASE");

class Export : public TestBaseEmbarquee {
protected:
    static std::unique_ptr<TxSourceListe> Source()
    {
        auto s = std::make_unique<TxSourceListe>(BaseExport, QStringLiteral("ID"));
        s->AjouterColonne(QStringLiteral("T"), QStringLiteral("Texte"), tcTexte, 100);
        s->AjouterColonne(QStringLiteral("ID"), QStringLiteral("Clé"), tcEntier, 40);
        s->AjouterColonne(QStringLiteral("D"), QStringLiteral("Nombre"), tcDecimal, 60);
        s->AjouterColonne(QStringLiteral("J"), QStringLiteral("Jour"), tcDate, 70);
        s->AjouterColonne(QStringLiteral("H"), QStringLiteral("Heure"), tcDateHeure, 90);
        s->DeplacerColonne(1, 0);
        s->DefinirTri({{QStringLiteral("ID"), stCroissant}});
        return s;
    }
    QTemporaryDir FDossier;
};

// The name typed decides the format when its extension is one offered
// (« .csv » typed under the workbook's filter writes a CSV); any other name
// takes the filter's format and extension.
TEST(ExportNomDuFichier, LExtensionTapeeLEmporteSurLeFiltre)
{
    const QVector<TxFormatExport> offerts = {feXlsx, feCsv, feJson};
    const struct {
        const char* Choisi;
        int Filtre;
        const char* Ecrit;
        TxFormatExport Format;
    } cas[] = {{"/t/clients.csv", 0, "/t/clients.csv", feCsv},    {"/t/clients.CSV", 0, "/t/clients.CSV", feCsv},
               {"/t/clients.xlsx", 1, "/t/clients.xlsx", feXlsx}, {"/t/clients.json", 0, "/t/clients.json", feJson},
               {"/t/clients", 0, "/t/clients.xlsx", feXlsx},      {"/t/clients", 1, "/t/clients.csv", feCsv},
               {"/t/clients.", 2, "/t/clients.json", feJson},     {"/t/a.b.ods", 1, "/t/a.b.csv", feCsv},
               {"/t/clients.txt", 9, "/t/clients.xlsx", feXlsx}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Choisi);
        TxFormatExport format = feJson;
        EXPECT_EQ(TxExportListe::FichierDuFormat(QString::fromLatin1(c.Choisi), offerts, c.Filtre, format),
                  QString::fromLatin1(c.Ecrit));
        EXPECT_EQ(format, c.Format);
    }
    // A format the dialog does not offer is a name like any other.
    TxFormatExport format = feCsv;
    EXPECT_EQ(TxExportListe::FichierDuFormat(QStringLiteral("/t/r.json"), {feXlsx, feCsv}, 0, format), QStringLiteral("/t/r.xlsx"));
    EXPECT_EQ(format, feXlsx);
}

TEST_F(Export, CsvOctetPourOctet)
{
    auto s = Source();
    const QString f = FDossier.filePath("l.csv");
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feCsv), 5);
    EXPECT_EQ(Contenu(f), QByteArray("\xEF\xBB\xBF"
                                     "Clé;Texte;Nombre;Jour;Heure\r\n"
                                     "1;\"a;b\";\"2,5\";15/10/2026;15/10/2026 08:30:05\r\n"
                                     "2;\"dit \"\"oui\"\"\";\"1234,5\";;\r\n"
                                     "3;  x;;02/01/2026;02/01/2026 00:00:00\r\n"
                                     "4;;\"-0,125\";;\r\n"
                                     "5;\"l1\r\nl2\t\\\x01\";;;\r\n"));

    // Only the visible columns; the keys pick the rows, in the list's order.
    s->Colonne(QStringLiteral("T"))->Visible = false;
    s->Colonne(QStringLiteral("J"))->Visible = false;
    s->Colonne(QStringLiteral("H"))->Visible = false;
    s->DefinirTri({{QStringLiteral("ID"), stDecroissant}});
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feCsv, {"1", "4"}), 2);
    EXPECT_EQ(Contenu(f), QByteArray("\xEF\xBB\xBF"
                                     "Clé;Nombre\r\n4;\"-0,125\"\r\n1;\"2,5\"\r\n"));
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feCsv, {}, 2), 2);
}

TEST_F(Export, Json)
{
    auto s = Source();
    s->Colonne(QStringLiteral("H"))->Visible = false;
    const QString f = FDossier.filePath("l.json");
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feJson), 5);
    const QByteArray json = Contenu(f);
    EXPECT_EQ(json, QByteArray("\xEF\xBB\xBF[\r\n"
                               "  {\"ID\": \"1\", \"T\": \"a;b\", \"D\": \"2,5\", \"J\": \"15/10/2026\"},\r\n"
                               "  {\"ID\": \"2\", \"T\": \"dit \\\"oui\\\"\", \"D\": \"1234,5\", \"J\": null},\r\n"
                               "  {\"ID\": \"3\", \"T\": \"  x\", \"D\": null, \"J\": \"02/01/2026\"},\r\n"
                               "  {\"ID\": \"4\", \"T\": null, \"D\": \"-0,125\", \"J\": null},\r\n"
                               "  {\"ID\": \"5\", \"T\": \"l1\\r\\nl2\\t\\\\\\u0001\", \"D\": null, \"J\": null}\r\n"
                               "]\r\n"));
    QJsonParseError erreur;
    QJsonDocument::fromJson(json.mid(3), &erreur);
    EXPECT_EQ(erreur.error, QJsonParseError::NoError);

    EXPECT_EQ(TxExportListe::Exporter(*s, f, feJson, {"999"}), 0);
    EXPECT_EQ(Contenu(f), QByteArray("\xEF\xBB\xBF[\r\n\r\n]\r\n"));
}

TEST_F(Export, SansColonneVisibleRienNEstEcrit)
{
    auto s = Source();
    for (const auto& c : s->Colonnes())
        c->Visible = false;
    for (const TxFormatExport format : {feCsv, feJson, feXlsx}) {
        const QString f = FDossier.filePath("rien" + TxExportListe::Extension(format));
        EXPECT_EQ(RefusBase([&] { TxExportListe::Exporter(*s, f, format); }),
                  "Aucune colonne visible : rien à exporter.");
        EXPECT_FALSE(QFile::exists(f));
    }
}

TEST_F(Export, ClasseurRelu)
{
    auto s = Source();
    s->Colonne(QStringLiteral("T"))->Titre = QStringLiteral("R&D <1>");
    const QString f = FDossier.filePath("liste.xlsx");
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feXlsx), 5);
    const TxTableauFichier t = LireFichierTableau(f);
    ASSERT_EQ(t.NbLignes(), 6);
    const QStringList attendu[] = {
        {"Clé", "R&D <1>", "Nombre", "Jour", "Heure"},
        {"1", "a;b", "2.5", "46310", "46310.3542245370"},
        {"2", "dit \"oui\"", "1234.5", "", ""},
        {"3", "  x", "", "46024", "46024"},
        {"4", "", "-0.125", "", ""},
        {"5", "l1\r\nl2\t\\ ", "", "", ""},
    };
    for (int l = 0; l < 6; ++l) {
        for (int c = 0; c < 5; ++c) {
            if (l == 1 && c == 4)
                EXPECT_NEAR(t.Cellule(l, c).toDouble(), DateHeure::Depuis(2026, 10, 15, 8, 30, 5).Jours(), 1e-9);
            else
                EXPECT_EQ(t.Cellule(l, c), attendu[l][c]) << l << ", " << c;
        }
    }
    const QByteArray feuille = Partie(f, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(feuille.contains("<t>R&amp;D &lt;1&gt;</t>"));
    EXPECT_TRUE(feuille.contains("<c r=\"D2\" s=\"2\"><v>46310</v></c>"));
    EXPECT_TRUE(feuille.contains("<c r=\"A2\" s=\"0\"><v>1</v></c>"));
    EXPECT_FALSE(feuille.contains("r=\"B5\"")) << "no cell for NULL";
    EXPECT_TRUE(feuille.endsWith("</sheetData><autoFilter ref=\"A1:E6\"/></worksheet>"));
}

TEST_F(Export, ClasseurOuvertParOpenpyxl)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import openpyxl"}) == 0, "python3-openpyxl");
    auto s = std::make_unique<TxSourceListe>(BaseExport, QStringLiteral("ID"));
    s->AjouterColonne(QStringLiteral("ID"), QStringLiteral("N°"), tcEntier, 20);
    s->AjouterColonne(QStringLiteral("D"), QStringLiteral("Prix & remise"), tcDecimal, 100);
    s->AjouterColonne(QStringLiteral("J"), QStringLiteral("Jour"), tcDate, 700);
    s->DefinirRequete(QStringLiteral("ID <= 3"));
    s->DefinirTri({{QStringLiteral("ID"), stCroissant}});
    const QString f = FDossier.filePath("Relevé [mars].xlsx");
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feXlsx), 3);

    QProcess p;
    p.start(python, {"-c", R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
f = c.active
print(c.sheetnames)
print(f["A1"].font.b, f["B1"].font.b, f["A2"].font.b)
print(f.auto_filter.ref)
print([f.column_dimensions[k].width for k in "ABC"])
print([[x.value for x in r] for r in f.iter_rows()])
print(f["C2"].number_format, f["C2"].is_date)
)",
                     f});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    ASSERT_GE(lignes.size(), 6);
    EXPECT_EQ(lignes[0], "['Relevé _mars_']");
    EXPECT_EQ(lignes[1], "True True False");
    EXPECT_EQ(lignes[2], "A1:C4");
    EXPECT_EQ(lignes[3], "[6.0, 14.0, 80.0]");
    EXPECT_EQ(lignes[4], "[['N°', 'Prix & remise', 'Jour'], [1, 2.5, datetime.datetime(2026, 10, 15, 0, 0)], "
                         "[2, 1234.5, None], [3, None, datetime.datetime(2026, 1, 2, 0, 0)]]");
    EXPECT_EQ(lignes[5], "mm-dd-yy True");
}

// Without openpyxl (here without a Python that starts), the integration run
// fails the case and names the module.
TEST(ExportTableau, SansOpenpyxlLIntegrationEchoue)
{
    QString sortie;
    EXPECT_EQ(RelancerSousIntegration(QStringLiteral("Export.ClasseurOuvertParOpenpyxl"),
                                      {QStringLiteral("PYTHONHOME=/nonexistent")}, sortie),
              1)
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("outil de contrôle absent : python3-openpyxl"))) << sortie.toStdString();
}

TEST_F(Export, PlafondDuClasseur)
{
    auto s = std::make_unique<TxSourceListe>(
        QStringLiteral("SELECT FIRST 1048576 A.RDB$TYPE AS N FROM RDB$TYPES A CROSS JOIN RDB$TYPES B CROSS JOIN RDB$TYPES C"),
        QStringLiteral("N"));
    s->AjouterColonne(QStringLiteral("N"), QStringLiteral("N"), tcEntier, 40);
    const QString f = FDossier.filePath("gros.xlsx");
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feXlsx), MaxLignesClasseur);
    const QByteArray feuille = Partie(f, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(feuille.contains("<row r=\"1048576\">"));
    EXPECT_FALSE(feuille.contains("<row r=\"1048577\">"));
    EXPECT_TRUE(feuille.endsWith("<autoFilter ref=\"A1:A1048576\"/></worksheet>"));
    EXPECT_EQ(TxExportListe::Exporter(*s, f, feXlsx, {}, 10), 10);
    EXPECT_TRUE(Partie(f, "xl/worksheets/sheet1.xml").contains("<autoFilter ref=\"A1:A11\"/>"));
    EXPECT_EQ(TxExportListe::Exporter(*s, FDossier.filePath("gros.csv"), feCsv), 1048576);
}

// A full disk: every format refuses in French and the file already there
// stays as it was, with no part-written file beside it.
TEST_F(Export, DisquePleinGardeLeFichierPrecedent)
{
    test::DisquePlein disque(FDossier.filePath("plein"), 256);
    if (!disque.Monte())
        GTEST_SKIP() << disque.Raison().toStdString();
    auto s = Source();
    const QVector<TxColonneExport> colonnes = {TxExportListe::ColonneExport("Article", tcTexte, 100)};
    QVector<QVariantList> lignes;
    for (int i = 0; i < 20000; ++i)
        lignes.push_back({QStringLiteral("Article %1").arg(i)});
    struct Cas {
        const char* Nom;
        std::function<void(const QString&)> Exporter;
        bool Classeur;
    };
    const Cas cas[] = {
        {"liste.csv", [&](const QString& f) { TxExportListe::Exporter(*s, f, feCsv); }, false},
        {"liste.json", [&](const QString& f) { TxExportListe::Exporter(*s, f, feJson); }, false},
        {"liste.xlsx", [&](const QString& f) { TxExportListe::Exporter(*s, f, feXlsx); }, true},
        {"tableau.csv", [&](const QString& f) { TxExportListe::EcrireTableau(f, feCsv, colonnes, lignes); }, false},
        {"tableau.xlsx", [&](const QString& f) { TxExportListe::EcrireTableau(f, feXlsx, colonnes, lignes); }, true},
    };
    QStringList fichiers = {"remplissage", "remplissage2"};
    for (const Cas& c : cas) {
        const QString f = disque.Point() + u'/' + QString::fromLatin1(c.Nom);
        QFile ancien(f);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien export\r\n");
        ancien.close();
        fichiers << QString::fromLatin1(c.Nom);
    }
    disque.Remplir();
    for (const Cas& c : cas) {
        const QString f = disque.Point() + u'/' + QString::fromLatin1(c.Nom);
        const std::string refus = RefusBase([&] { c.Exporter(f); }).toStdString();
        if (c.Classeur)
            EXPECT_EQ(refus.rfind(("L'archive " + f + " ne s'écrit pas (fermeture) : ").toStdString(), 0), 0u) << refus;
        else
            EXPECT_EQ(refus, ("Le fichier " + f + " n'a pas pu être écrit : le disque est plein ; aucun fichier n'a été remplacé.")
                                 .toStdString())
                << c.Nom;
        EXPECT_EQ(Contenu(f), "ancien export\r\n") << c.Nom;
    }
    fichiers.sort();
    EXPECT_EQ(QDir(disque.Point()).entryList(QDir::Files | QDir::Hidden, QDir::Name), fichiers);

    // A folder that does not exist: nothing is created.
    const QString ailleurs = FDossier.filePath("absent/liste.csv");
    EXPECT_EQ(RefusBase([&] { TxExportListe::Exporter(*s, ailleurs, feCsv); }),
              "Le fichier " + ailleurs + " ne peut pas être créé : son dossier n'existe pas, n'accepte pas l'écriture, "
              "ou le fichier est en lecture seule.");
}

TEST(ExportTableau, CsvEtRefus)
{
    QTemporaryDir dossier;
    const QString f = dossier.filePath("t.csv");
    const QVector<TxColonneExport> colonnes = {
        TxExportListe::ColonneExport("Article", tcTexte, 100),
        TxExportListe::ColonneExport("Qté", tcDecimal, 50),
        TxExportListe::ColonneExport("Le", tcDate, 70),
        TxExportListe::ColonneExport("À", tcDateHeure, 90),
    };
    const QVector<QVariantList> lignes = {
        {"Écrou;M8", 1234.5, QVariant::fromValue(DateHeure::Depuis(2026, 10, 15, 9, 5)), QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9))},
        {true, 12, QDate(2026, 1, 2)},
        {QVariant(), QVariant::fromValue(M("3.10")), QVariant(), QVariant(), "de trop"},
    };
    EXPECT_EQ(TxExportListe::EcrireTableau(f, feCsv, colonnes, lignes), 3);
    EXPECT_EQ(Contenu(f), QByteArray("\xEF\xBB\xBF"
                                     "Article;Qté;Le;À\r\n"
                                     "\"Écrou;M8\";\"1234,5\";15/10/2026;04/03/2026 07:08\r\n"
                                     "Oui;12;02/01/2026;\r\n"
                                     ";\"3,1\";;\r\n"));
    EXPECT_EQ(RefusBase([&] { TxExportListe::EcrireTableau(f, feJson, colonnes, lignes); }),
              "Un tableau ne s'écrit pas en JSON ici : CSV ou classeur Excel.");
    EXPECT_EQ(RefusBase([&] { TxExportListe::EcrireTableau(f, feCsv, {}, lignes); }), "Aucune colonne : rien à écrire.");
    const QByteArray ecrit = Contenu(f);
    EXPECT_EQ(RefusBase([&] { TxExportListe::EcrireTableau(f, feCsv, colonnes, {{"a", 1, "pas une date"}}); }),
              "« pas une date » n'est pas une date.");
    // A table that fails part-way replaces nothing and leaves no other file.
    EXPECT_EQ(Contenu(f), ecrit);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"t.csv"}));
}

// A text that a spreadsheet would run as a formula is written with a leading
// '; numbers stay numbers, and the CSV reader gives back every value.
TEST(ExportTableau, FormulesGardeesEtRelues)
{
    struct Cas {
        QVariant Valeur;
        TxTypeColonne Type;
        QByteArray Ecrit;
        QString Relu;
    };
    const Cas cas[] = {
        {"=cmd|' /C calc'!A0", tcTexte, "'=cmd|' /C calc'!A0", "=cmd|' /C calc'!A0"},
        {"+SOMME(1;2)", tcTexte, "\"'+SOMME(1;2)\"", "+SOMME(1;2)"},
        {"-2+3", tcTexte, "'-2+3", "-2+3"},
        {"@SUM(1+1)", tcTexte, "'@SUM(1+1)", "@SUM(1+1)"},
        {"\tx", tcTexte, "\"'\tx\"", "\tx"},
        {"\rx", tcTexte, "\"'\rx\"", "\rx"},
        {"'=x", tcTexte, "''=x", "'=x"},
        {"'abc", tcTexte, "'abc", "'abc"},
        {"a=b", tcTexte, "a=b", "a=b"},
        {"-12,5", tcMontant, "\"-12,5\"", "-12,5"},
        {-2, tcEntier, "-2", "-2"},
        {-2.5, tcDecimal, "\"-2,5\"", "-2,5"},
        {QVariant::fromValue(M("-3.10")), tcMontant, "\"-3,1\"", "-3,1"},
    };
    QTemporaryDir dossier;
    const QString f = dossier.filePath("formules.csv");
    for (const Cas& c : cas) {
        const std::string nom = c.Valeur.toString().toStdString();
        ASSERT_EQ(TxExportListe::EcrireTableau(f, feCsv, {TxExportListe::ColonneExport("=Titre", tcTexte, 100),
                                                          TxExportListe::ColonneExport("V", c.Type, 100)},
                                               {{"x", c.Valeur}}),
                  1);
        EXPECT_EQ(Contenu(f), "\xEF\xBB\xBF'=Titre;V\r\nx;" + c.Ecrit + "\r\n") << nom;
        const TxTableauFichier t = LireFichierTableau(f);
        EXPECT_EQ(t.Cellule(0, 0), "=Titre") << nom;
        EXPECT_EQ(t.Cellule(1, 1), c.Relu) << nom;
    }
}

// Every value reads back as it was written, in one column as in three: the
// reader guesses its separator from the first line that shows one, so a
// comma, a tab or a semicolon inside a value must never show.
TEST(ExportTableau, AllerRetourSousChaqueSeparateur)
{
    struct Cas {
        const char* Nom;
        QVariant Valeur;
        TxTypeColonne Type;
        QString Relu;
    };
    const Cas cas[] = {
        {"virgule", "Dupont, Jean", tcTexte, "Dupont, Jean"},
        {"point-virgule", "Écrou;M8", tcTexte, "Écrou;M8"},
        {"tabulation", "a\tb", tcTexte, "a\tb"},
        {"séparateurs seuls", ",;\t", tcTexte, ",;\t"},
        {"guillemets", "dit \"oui\", puis \"non\"", tcTexte, "dit \"oui\", puis \"non\""},
        {"saut de ligne", "l1\nl2, l3", tcTexte, "l1\nl2, l3"},
        {"virgule décimale", 1234.5, tcDecimal, "1234,5"},
        {"montant négatif", QVariant::fromValue(M("-3.10")), tcMontant, "-3,1"},
        {"vide", QVariant(), tcTexte, ""},
        {"simple", "x", tcTexte, "x"},
    };
    QTemporaryDir dossier;
    const QString f = dossier.filePath("aller-retour.csv");
    for (const Cas& c : cas) {
        // One column, its heading holding a comma too.
        ASSERT_EQ(TxExportListe::EcrireTableau(f, feCsv, {TxExportListe::ColonneExport("Nom, prénom", c.Type, 100)},
                                               {{c.Valeur}, {c.Valeur}}),
                  2)
            << c.Nom;
        TxTableauFichier t = LireFichierTableau(f);
        EXPECT_EQ(t.NbColonnes, 1) << c.Nom;
        EXPECT_EQ(t.Cellule(0, 0), "Nom, prénom") << c.Nom;
        EXPECT_EQ(t.Cellule(1, 0), c.Relu) << c.Nom;
        EXPECT_EQ(t.Cellule(2, 0), c.Relu) << c.Nom;
        // Three columns, the value in each place.
        ASSERT_EQ(TxExportListe::EcrireTableau(f, feCsv,
                                               {TxExportListe::ColonneExport("A", c.Type, 100),
                                                TxExportListe::ColonneExport("B", c.Type, 100),
                                                TxExportListe::ColonneExport("C", c.Type, 100)},
                                               {{c.Valeur, QVariant(), QVariant()}, {QVariant(), c.Valeur, QVariant()},
                                                {QVariant(), QVariant(), c.Valeur}}),
                  3)
            << c.Nom;
        t = LireFichierTableau(f);
        EXPECT_EQ(t.NbLignes(), 4) << c.Nom;
        for (int l = 1; l <= 3; ++l)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(t.Cellule(l, col), col == l - 1 ? c.Relu : QString()) << c.Nom << " " << l << "," << col;
    }
}

TEST_F(Export, ListeAvecFormulesEtNombresNegatifs)
{
    TxSourceListe s(QStringLiteral("SELECT CAST(1 AS INTEGER) AS ID, CAST('=1+1' AS VARCHAR(20)) AS T, "
                                   "CAST(-4 AS INTEGER) AS N, CAST(-0.5 AS DOUBLE PRECISION) AS D FROM RDB$DATABASE"),
                    QStringLiteral("ID"));
    s.AjouterColonne(QStringLiteral("T"), QStringLiteral("Nom"), tcTexte, 100);
    s.AjouterColonne(QStringLiteral("N"), QStringLiteral("N"), tcEntier, 40);
    s.AjouterColonne(QStringLiteral("D"), QStringLiteral("D"), tcDecimal, 40);
    const QString f = FDossier.filePath("l.csv");
    EXPECT_EQ(TxExportListe::Exporter(s, f, feCsv), 1);
    EXPECT_EQ(Contenu(f), QByteArray("\xEF\xBB\xBFNom;N;D\r\n'=1+1;-4;\"-0,5\"\r\n"));
    const TxTableauFichier t = LireFichierTableau(f);
    EXPECT_EQ(t.Cellule(1, 0), "=1+1");
    EXPECT_EQ(t.Cellule(1, 1), "-4");
}

TEST(ExportTableau, Classeur)
{
    QTemporaryDir dossier;
    const QString f = dossier.filePath("clients.xlsx");
    const QVector<TxColonneExport> colonnes = {
        TxExportListe::ColonneExport("Code", tcTexte, 100),
        TxExportListe::ColonneExport("Montant", tcMontant, 100),
        TxExportListe::ColonneExport("Le", tcDate, 100),
    };
    const QVector<QVariantList> lignes = {
        {"C1", 1.5, QDate(2026, 10, 15)},
        {"C2"},
        {"C3", QVariant::fromValue(M("-2.25")), QVariant::fromValue(DateHeure::Depuis(2026, 10, 15, 18, 0)), "ignorée"},
    };
    EXPECT_EQ(TxExportListe::EcrireTableau(f, feXlsx, colonnes, lignes, "  "), 3);
    EXPECT_TRUE(Partie(f, "xl/workbook.xml").contains("<sheet name=\"clients\" sheetId=\"1\" r:id=\"rId1\"/>"));
    const TxTableauFichier t = LireFichierTableau(f);
    ASSERT_EQ(t.NbLignes(), 4);
    EXPECT_EQ(t.NbColonnes, 3);
    const QStringList attendu[] = {{"Code", "Montant", "Le"}, {"C1", "1.5", "46310"}, {"C2", "", ""}, {"C3", "-2.25", "46310"}};
    for (int l = 0; l < 4; ++l)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t.Cellule(l, c), attendu[l][c]) << l << ", " << c;
    EXPECT_TRUE(Partie(f, "xl/worksheets/sheet1.xml").contains("<row r=\"3\"><c r=\"A3\" s=\"0\" t=\"inlineStr\"><is><t xml:space=\"preserve\">C2</t></is></c></row>"));

    // A failure before the end leaves no file.
    const QString g = dossier.filePath("g.xlsx");
    EXPECT_THROW(TxExportListe::EcrireTableau(g, feXlsx, colonnes, {{"a", 1, "pas une date"}}), Exception);
    EXPECT_FALSE(QFile::exists(g));
    EXPECT_EQ(TxExportListe::EcrireTableau(g, feXlsx, colonnes, {}, "Stock: [dépôt]/2026"), 0);
    EXPECT_TRUE(Partie(g, "xl/workbook.xml").contains("name=\"Stock_ _dépôt__2026\""));
    EXPECT_FALSE(Partie(g, "xl/worksheets/sheet1.xml").contains("autoFilter"));
}

TEST(ExportTableau, LettresNomsEtLibelles)
{
    const std::pair<int, const char*> lettres[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, l] : lettres)
        EXPECT_EQ(TxExportListe::LettresColonne(n), l) << n;
    EXPECT_EQ(TxExportListe::NomFeuilleValide(""), "Feuille1");
    EXPECT_EQ(TxExportListe::NomFeuilleValide("a\\b/c?d*e[f]g:h"), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(TxExportListe::NomFeuilleValide(QString(40, 'x')), QString(31, 'x'));
    EXPECT_EQ(TxExportListe::Extension(feCsv), ".csv");
    EXPECT_EQ(TxExportListe::Extension(feJson), ".json");
    EXPECT_EQ(TxExportListe::Extension(feXlsx), ".xlsx");
    EXPECT_EQ(TxExportListe::LibelleFormat(feXlsx), "Excel (xlsx)");
    EXPECT_TRUE(TxExportListe::FiltreDialogue().startsWith("Classeur Excel (*.xlsx)|*.xlsx|"));
}

} // namespace
