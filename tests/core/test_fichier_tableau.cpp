/*
 * Checks LireFichierTableau, which turns a CSV, TXT or .xlsx file into a grid of text cells, and
 * the helpers for numbers, headings and column letters. The tests write bytes into a temporary
 * folder, or build a workbook with Classeur or ClasseurDeclare, then compare the grid through Lu
 * or the refusal through RefusDe. Reads that might hang, crash or take too much memory run in a
 * child process: DansUnEnfantBorne bounds them, and MesurerDansUnEnfant also reports their peak
 * memory. Two tests lower PlafondDecompresseTableau and must put it back, since later reads in the
 * same process use it.
 */
#include "core/FichierTableau.h"
#include "platform/rtl/Zip.h"
#include "tests/support/Abimures.h"
#include "tests/support/BombeDeflate.h"
#include "tests/support/Enfant.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace zov;

namespace {

using Grille = std::vector<std::vector<std::string>>;

// The grid as padded rows.
Grille Lu(const TxTableauFichier& t)
{
    // Rows may hold fewer cells than NbColonnes. Cellule answers an empty string past the end of a
    // row, so each row comes out at the full width and can be compared with a literal grid.
    Grille g;
    for (int l = 0; l < t.NbLignes(); ++l) {
        std::vector<std::string> ligne;
        for (int c = 0; c < t.NbColonnes; ++c)
            ligne.push_back(t.Cellule(l, c).toStdString());
        g.push_back(ligne);
    }
    return g;
}

// A failed ASSERT leaves this helper only, not the test that called it. The file is closed when f
// goes out of scope, so a caller can read it back at once.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// The cols and col elements placed before the rows start with the letter c, as a cell does, so
// every sheet built here also checks that the reader does not take them for cells.
QByteArray Feuille(const QByteArray& donnees)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cols><col min=\"1\" max=\"2\" "
           "width=\"9\"/></cols><sheetData>"
        + donnees + "</sheetData></worksheet>";
}

void Classeur(const QString& chemin, const std::map<QString, QByteArray>& entrees)
{
    TxZipEcriture z(chemin);
    // The map is walked in name order, whatever order the test wrote: sheet0 enters the archive
    // before sheet1, so a reader that took the first entry would choose the wrong sheet.
    for (const auto& [nom, octets] : entrees)
        z.Ajouter(nom, octets);
    z.Fermer();
}

// Gives the refusal's message, or "<rien>" when the file was read, so that an accepted file fails
// the comparison. Other exception types are not caught here.
QString RefusDe(const QString& chemin)
{
    try {
        LireFichierTableau(chemin);
    } catch (const EFichierTableau& e) {
        return e.Message();
    }
    return QStringLiteral("<rien>");
}

// A field of /proc/self/status, in kibibytes.
long EtatKo(const char* nom)
{
    std::ifstream f("/proc/self/status");
    const size_t n = std::strlen(nom);
    // nom carries its colon ("VmRSS:"), so the number starts right after it. atol skips the blanks
    // and stops at the unit; -1 means that no line begins with nom.
    for (std::string l; std::getline(f, l);)
        if (l.compare(0, n, nom) == 0)
            return std::atol(l.c_str() + n);
    return -1;
}

struct Mesure {
    // Stays at -1 when the child failed, which the test on memory rejects with its "at least 0"
    // check.
    long CroissanceMo = -1; // peak resident memory of the work, above what was there
    std::string Resultat;   // what the work said, or its exception
};

// Runs the work in a child process whose address space may grow by
// `plafondMo` at most (so a runaway read fails there quickly instead of
// taking the machine's memory), and measures its peak resident memory.
Mesure MesurerDansUnEnfant(const std::function<std::string()>& travail, long plafondMo = 1024)
{
    // Free heap pages go back to the system before the fork. Otherwise the child could reuse pages
    // already resident, and the work would seem to cost less than it does.
    malloc_trim(0);
    int tube[2];
    if (pipe(tube) != 0)
        return {};
    // fork copies pending stdio output into the child, where it could be written a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        // VmSize is in kibibytes, so the sum is too, and the last factor makes bytes: a process of
        // 200000 KiB with the default 1024 MiB may reach (200000 + 1048576) x 1024 bytes.
        const rlimit limite{rlim_t(EtatKo("VmSize:") + plafondMo * 1024) * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limite);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) { // the peak starts from here
            std::fputs("5", f);
            std::fclose(f);
        }
        // The base is read after the peak was reset, and the work comes after both. With 51200 KiB
        // here and a peak of 102400 KiB, the growth is 50 MiB.
        const long avant = EtatKo("VmRSS:");
        std::string r;
        try {
            // An exception must not leave this block, or the child would go on as a second copy of
            // the test program. A refusal or a failed allocation becomes the result text instead.
            r = travail();
        } catch (const std::exception& e) {
            r = MessageDe(e).toStdString();
        }
        // The growth stands alone on the first line and all the rest is the result, which may hold
        // line breaks itself. The parent therefore cuts at the first line break only.
        const std::string sortie = std::to_string((EtatKo("VmHWM:") - avant) / 1024) + "\n" + r;
        if (write(tube[1], sortie.data(), sortie.size()) < 0)
            _exit(2);
        // _exit ends the child without running static destructors or exit handlers, which belong
        // to the parent's test run.
        _exit(0);
    }
    // The parent must close its own writing end: while it stays open, read would wait for more
    // data after the child has ended, and the loop below would not finish.
    close(tube[1]);
    std::string sortie;
    char tampon[4096];
    for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;)
        sortie.append(tampon, size_t(n));
    close(tube[0]);
    int etat = 0;
    // The pipe is emptied before this wait. In the other order, a child blocked on a full pipe
    // would not exit and both processes would wait for each other.
    waitpid(pid, &etat, 0);
    Mesure m;
    const size_t saut = sortie.find('\n');
    // A signal, a non-zero exit code or an answer without its line break all count as a failed
    // child, and the raw status goes into the result text.
    if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0 || saut == std::string::npos) {
        m.Resultat = "l'enfant s'est arrêté (" + std::to_string(etat) + ")";
        return m;
    }
    m.CroissanceMo = std::atol(sortie.substr(0, saut).c_str());
    m.Resultat = sortie.substr(saut + 1);
    return m;
}

// A file written block by block, never whole in memory.
void EcrireRepete(const QString& chemin, const QByteArray& debut, const std::function<QByteArray(int)>& ligne, int nb)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bloc = debut;
    for (int i = 0; i < nb; ++i) {
        bloc += ligne(i);
        // Blocks are written once they pass 1 MiB (1 << 20 bytes), so memory holds about one block
        // plus one line. What remains after the loop is written by the last call, which also
        // covers a file smaller than one block.
        if (bloc.size() > (1 << 20)) {
            ASSERT_EQ(f.write(bloc), bloc.size());
            bloc.clear();
        }
    }
    ASSERT_EQ(f.write(bloc), bloc.size());
}

// The text in UTF-16, little or big end first, with or without its mark.
QByteArray Utf16(const char* utf8, bool grand, bool marque)
{
    QByteArray r;
    if (marque)
        r += grand ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    // Works on UTF-16 units, two bytes each. The euro sign is 0x20AC, so bas is AC and haut is 20:
    // little end first gives AC 20, big end first gives 20 AC.
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char bas = char(c.unicode() & 0xFF), haut = char(c.unicode() >> 8);
        r += grand ? haut : bas;
        r += grand ? bas : haut;
    }
    return r;
}

// One string that shows both the size of the grid and one cell, for example "500000 x 12 :
// 9BCDEFGH", short enough to come back from a child through the pipe.
std::string Resume(const TxTableauFichier& t, int ligne, int colonne)
{
    return std::to_string(t.NbLignes()) + " x " + std::to_string(t.NbColonnes) + " : "
        + t.Cellule(ligne, colonne).toStdString();
}

} // namespace

TEST(FichierTableauTexte, EncodagesSeparateursEtDecoupage)
{
    struct Cas {
        const char* Nom;
        QByteArray Octets;
        char Separateur;
        Grille Attendu;
    };
    // The same grid is expected from each encoding of this text. In the byte strings below,
    // literals are cut after some escapes ("\xA9" "f") because a hexadecimal escape takes every
    // hex digit that follows, and f, c, b or e would be swallowed.
    const Grille accents = {{"Référence", "Qté"}, {"Écrou", "3"}};
    // The separators follow from the text. In "a,b,c;d" two commas outnumber one semicolon, so the
    // comma wins; "a,b;c" has one of each and the semicolon wins. Separators inside quotes do not
    // count, a first line without one leaves the choice to the next, and an empty file reports a
    // semicolon. A quote opens a cell only at its start, so a"b keeps its quote. Where a string
    // holds NUL bytes its length is given, 10 for the first UTF-16 case.
    const Cas cas[] = {
        {"utf8", "R\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\r\n\xC3\x89" "crou;3\r\n", ';', accents},
        {"windows-1252", "R\xE9" "f\xE9rence;Qt\xE9\r\n\xC9" "crou;3\r\n", ';', accents},
        {"un octet isolé ne coûte que sa ligne", "R\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\r\n\xC9" "crou;3\r\n", ';', accents},
        {"cellule sur deux lignes", "\"a\r\nb\";c\r\nd;e", ';', {{"a\r\nb", "c"}, {"d", "e"}}},
        {"bom utf8", "\xEF\xBB\xBFR\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\n\xC3\x89" "crou;3", ';', accents},
        {"utf16le", QByteArray("\xFF\xFEq\0;\0\xAC\x20\n\0", 10), ';', {{"q", "€"}}},
        {"utf16be", Utf16("R\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\r\n\xC3\x89" "crou;3\r\n", true, true), ';', accents},
        // As some programs save a CSV: its bytes say it.
        {"utf16le sans sa marque", Utf16("R\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\r\n\xC3\x89" "crou;3\r\n", false, false), ';', accents},
        {"utf16be sans sa marque", Utf16("R\xC3\xA9" "f\xC3\xA9rence;Qt\xC3\xA9\r\n\xC3\x89" "crou;3\r\n", true, false), ';', accents},
        {"utf16le sans marque, un euro", Utf16("Prix;\xE2\x82\xAC\n12;3\n", false, false), ';', {{"Prix", "€"}, {"12", "3"}}},
        {"1252 euro", "a;\x80\n", ';', {{"a", "€"}}},
        {"virgule et point-virgule", "a,b;c\n", ';', {{"a,b", "c"}}},
        {"tabulations", "a\tb\tc\n", '\t', {{"a", "b", "c"}}},
        {"virgules", "a,b,c;d\r\n", ',', {{"a", "b", "c;d"}}},
        {"première ligne sans séparateur", "titre\nx,y\n", ',', {{"titre", ""}, {"x", "y"}}},
        {"point-virgule entre guillemets", "\"a;b\",c,d\n", ',', {{"a;b", "c", "d"}}},
        {"ligne vide au milieu", "a;b\n\nc", ';', {{"a", "b"}, {"", ""}, {"c", ""}}},
        {"guillemets doublés", "\"x\"\"y\";z\r\n", ';', {{"x\"y", "z"}}},
        {"guillemet au milieu", "a\"b;c\n", ';', {{"a\"b", "c"}}},
        {"texte après le guillemet", "\"a\"b;c", ';', {{"ab", "c"}}},
        {"guillemets jamais fermés", "\"x;\ny", ';', {{"x;\ny"}}},
        {"CR seul", "a;b\rc;d", ';', {{"a", "b"}, {"c", "d"}}},
        {"fin par séparateur", "a;\n", ';', {{"a", ""}}},
        {"vide", "", ';', {}},
    };
    QTemporaryDir dossier;
    for (const Cas& c : cas) {
        // The cases share one path; Ecrire truncates, so nothing of the previous case remains.
        const QString chemin = dossier.filePath("f.csv");
        Ecrire(chemin, c.Octets);
        const TxTableauFichier t = LireFichierTableau(chemin);
        EXPECT_EQ(Lu(t), c.Attendu) << c.Nom;
        EXPECT_EQ(t.Separateur, QChar(c.Separateur)) << c.Nom;
        EXPECT_EQ(t.Format, "csv") << c.Nom;
    }
}

// A quote that never closes is read as the format reads it (the rest of the file in
// one cell), and the reader says on which line it opened and how many lines
// it swallowed.
TEST(FichierTableauTexte, GuillemetNonFerme)
{
    struct Cas {
        const char* Nom;
        QByteArray Octets;
        // Counted from 1; 0 means that every quote was closed.
        int Ligne;
        int NbLignes;
    };
    const Cas cas[] = {
        {"fin de fichier sans saut", "Nom;Ville\n\"Garage;Paris\nDupont;Lyon", 2, 2},
        {"fin de fichier après un saut", "Nom;Ville\r\n\"Garage;Paris\r\nDupont;Lyon\r\n", 2, 2},
        {"première ligne", "\"x;\ny", 1, 2},
        {"CR seuls", "a;b\r\"c;d\re\rf", 2, 3},
        {"fermé sur la ligne suivante", "\"a\r\nb\";c\r\nd;e", 0, 0},
        {"guillemet au milieu", "a\"b;c\nd", 0, 0},
        {"guillemets doublés dans une cellule fermée", "\"x\"\"y\";z\r\n", 0, 0},
        {"cellule guillemetée ouverte en fin de ligne 3", "a\nb\nc;\"d\n", 3, 1},
    };
    QTemporaryDir dossier;
    for (const Cas& c : cas) {
        const QString chemin = dossier.filePath("f.csv");
        Ecrire(chemin, c.Octets);
        const TxTableauFichier t = LireFichierTableau(chemin);
        EXPECT_EQ(t.LigneGuillemetNonFerme, c.Ligne) << c.Nom;
        EXPECT_EQ(t.NbLignesNonSeparees, c.NbLignes) << c.Nom;
        // The warning exists exactly when a line number was recorded.
        EXPECT_EQ(t.Avertissement().isEmpty(), c.Ligne == 0) << c.Nom;
    }
    Ecrire(dossier.filePath("g.csv"), "Nom;Ville\n\"Garage;Paris\nDupont;Lyon");
    const TxTableauFichier t = LireFichierTableau(dossier.filePath("g.csv"));
    EXPECT_EQ(t.Avertissement(),
              "Guillemet non fermé à la ligne 2 : la fin du fichier a été lue comme une seule cellule.");
    // The separator after Garage is inside the open quote, so the second row has a single cell and
    // Lu pads it to two.
    EXPECT_EQ(Lu(t), Grille({{"Nom", "Ville"}, {"Garage;Paris\nDupont;Lyon", ""}}));
}

TEST(FichierTableauTexte, LignesVidesEtBornes)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("f.TXT");
    Ecrire(chemin, "a;b\n \t; \n\nc");
    const TxTableauFichier t = LireFichierTableau(chemin);
    EXPECT_EQ(t.NbLignes(), 4);
    EXPECT_EQ(t.NbColonnes, 2);
    EXPECT_FALSE(t.LigneVide(0));
    EXPECT_TRUE(t.LigneVide(1));
    EXPECT_TRUE(t.LigneVide(2));
    EXPECT_FALSE(t.LigneVide(3));
    // An index outside the grid, here 4 of 4 rows and then -1, answers "empty" and does not fail.
    EXPECT_TRUE(t.LigneVide(4));
    EXPECT_TRUE(t.LigneVide(-1));
    EXPECT_EQ(t.Cellule(3, 1), "");
    EXPECT_EQ(t.Cellule(-1, 0), "");
    EXPECT_EQ(t.Cellule(0, 2), "");
    EXPECT_EQ(RefusDe(dossier.filePath("absent.csv")), "Le fichier " + dossier.filePath("absent.csv") + " n'existe pas.");

    // Beyond column IV a text file keeps no cell, as a workbook.
    Ecrire(dossier.filePath("large.csv"), QByteArray("x;").repeated(299) + "y\nz");
    const TxTableauFichier large = LireFichierTableau(dossier.filePath("large.csv"));
    EXPECT_EQ(large.NbColonnes, 256);
    EXPECT_EQ(large.Cellule(0, 255), "x");
    EXPECT_EQ(large.Cellule(0, 256), "");
    EXPECT_EQ(large.Cellule(1, 0), "z");
    // The long row has 300 cells and keeps 256; the short one adds 1, so 257 cells are stored. The
    // width of 256 does not create cells in the second row.
    EXPECT_EQ(large.Lignes.NbCellules(), 257);

    // The row cap of workbooks holds for text files too.
    Ecrire(dossier.filePath("lignes.csv"), QByteArray("x\n").repeated(500001));
    EXPECT_EQ(RefusDe(dossier.filePath("lignes.csv")), "Plus de 500000 lignes : ce n'est pas un fichier de comptage.");
    // Exactly 500000 rows pass and one more is refused. The line break at the end of the file does
    // not count as another row.
    Ecrire(dossier.filePath("lignes.csv"), QByteArray("x\n").repeated(500000));
    EXPECT_EQ(LireFichierTableau(dossier.filePath("lignes.csv")).NbLignes(), 500000);
}

// A device or a pipe given as the file to import is refused at once, in
// either kind of file.
TEST(FichierTableauTexte, FichiersSansFinRefuses)
{
    QTemporaryDir dossier;
    QString zero, tube;
    ASSERT_TRUE(zov::test::PoserFichiersSansFin(dossier.path(), zero, tube, QStringLiteral(".csv")));
    // The same endless device under a workbook's name, so that the other reader meets it too.
    QFile::link(QStringLiteral("/dev/zero"), dossier.filePath("zero.xlsx"));
    const std::pair<QString, QString> cas[] = {
        {zero, "zero.csv n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu."},
        {tube, "tube.csv n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu."},
        {dossier.filePath("zero.xlsx"), "zero.xlsx n'est pas un classeur Excel (.xlsx) : ce n'est pas un fichier ordinaire"},
    };
    for (const auto& [chemin, message] : cas) {
        // A reader that tried these files would wait on the pipe or read zeros without end, so
        // each runs in a bounded child. The init capture is there because C++17 does not let a
        // lambda capture a structured binding directly.
        const zov::test::TxIssueEnfant e = zov::test::DansUnEnfantBorne([&c = chemin] { return RefusDe(c).toStdString(); });
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(QString::fromStdString(e.Texte), message);
    }
}

TEST(FichierTableauClasseur, Cellules)
{
    struct Cas {
        const char* Nom;
        std::map<QString, QByteArray> Entrees;
        Grille Attendu;
    };
    // Shared strings are numbered from 0: "un", "deux mots" joined from two runs, an empty one,
    // then one made of entities. Decimal 233 is é and hexadecimal 20AC is the euro sign, while an
    // unknown entity stays as written.
    const QByteArray partages =
        "<sst><si><t>un</t></si><si><r><t>deux </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">mots</t></r></si>"
        "<si><t/></si><si><t>&lt;&amp;&#233;&#x20AC;&bogus;</t></si></sst>";
    // In the mixed case, D1 asks for shared string 9 of 4 and E1 for "1x": both are dropped
    // without widening the grid, which stays at three columns. A cell without a reference, or with
    // the reference 2E, is dropped too, while lower-case a2 is accepted. A lone B3 makes two empty
    // rows above it. When B2 is written twice the later value stays, and cells may come in any
    // order or outside a row element.
    const Cas cas[] = {
        {"sheet10 avant sheet2",
         {{"xl/worksheets/sheet2.xml", Feuille("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>deux</t></is></c></row>")},
          {"xl/worksheets/Sheet10.xml", Feuille("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>dix</t></is></c></row>")}},
         {{"dix"}}},
        {"sheet1 d'abord",
         {{"xl/worksheets/sheet1.xml", Feuille("<c r=\"A1\"><v>1</v></c>")},
          {"xl/worksheets/sheet0.xml", Feuille("<c r=\"A1\"><v>0</v></c>")}},
         {{"1"}}},
        {"B3 seule",
         {{"xl/worksheets/sheet1.xml", Feuille("<row r=\"3\"><c r=\"B3\" s=\"0\"><v>45678</v></c></row>")}},
         {{"", ""}, {"", ""}, {"", "45678"}}},
        {"partagées, en ligne, formule, entités",
         {{"xl/worksheets/sheet1.xml",
           Feuille("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                   "<c r=\"C1\" t=\"s\"><v>3</v></c><c r=\"D1\" t=\"s\"><v>9</v></c><c r=\"E1\" t=\"s\"><v>1x</v></c></row>"
                   "<row r=\"2\"><c r=\"a2\" t=\"inlineStr\"><is><r><t>x</t></r><r><t>y</t></r></is></c>"
                   "<c r=\"B2\"><f>A1*2</f><v>2.5</v></c><c r=\"C2\" t=\"str\"><v>a&amp;b</v></c>"
                   "<c r=\"D2\"/><c t=\"s\"><v>0</v></c><c r=\"2E\"><v>9</v></c><cols/></row>")},
          {"xl/sharedStrings.xml", partages}},
         {{"un", "deux mots", "<&é€&bogus;"}, {"xy", "2.5", "a&b"}}},
        {"désordre, la dernière valeur posée reste",
         {{"xl/worksheets/sheet1.xml",
           Feuille("<c r=\"B2\"><v>1</v></c><c r=\"A1\"><v>a</v></c><c r=\"B2\"><v>2</v></c><c r=\"A2\"><v>b</v></c>")}},
         {{"a", ""}, {"b", "2"}}},
        {"colonne IW ignorée, IV gardée, douze lettres ignorées",
         {{"xl/worksheets/sheet1.xml",
           Feuille("<c r=\"IW1\"><v>w</v></c><c r=\"ABCDEFGHIJKL1\"><v>l</v></c><c r=\"C1\"><v>c</v></c>")}},
         {{"", "", "c"}}},
    };
    QTemporaryDir dossier;
    for (const Cas& c : cas) {
        const QString chemin = dossier.filePath("c.xlsx");
        Classeur(chemin, c.Entrees);
        const TxTableauFichier t = LireFichierTableau(chemin);
        EXPECT_EQ(Lu(t), c.Attendu) << c.Nom;
        EXPECT_EQ(t.Format, "xlsx");
        EXPECT_TRUE(t.Separateur.isNull());
    }
    // IV is the 256th column, index 255, and the last one kept; IW in the table above is the first
    // one ignored.
    Classeur(dossier.filePath("iv.XLSX"), {{"xl/worksheets/sheet1.xml", Feuille("<c r=\"IV1\"><v>v</v></c>")}});
    const TxTableauFichier iv = LireFichierTableau(dossier.filePath("iv.XLSX"));
    EXPECT_EQ(iv.NbColonnes, 256);
    EXPECT_EQ(iv.Cellule(0, 255), "v");
}

TEST(FichierTableauClasseur, Refus)
{
    QTemporaryDir dossier;
    const auto refus = [&](const char* nom, const std::map<QString, QByteArray>& entrees) {
        Classeur(dossier.filePath(nom), entrees);
        return RefusDe(dossier.filePath(nom));
    };
    const QString plus = "Plus de 500000 lignes : ce n'est pas un fichier de comptage.";
    // The cell has no value, yet its row number alone is enough for the refusal.
    EXPECT_EQ(refus("a.xlsx", {{"xl/worksheets/sheet1.xml", Feuille("<c r=\"A500001\"/>")}}), plus);
    // This row number does not fit in 64 bits. It must end in the same refusal and not wrap round
    // to a small row.
    EXPECT_EQ(refus("b.xlsx", {{"xl/worksheets/sheet1.xml", Feuille("<c r=\"A99999999999999999999\"><v>1</v></c>")}}),
              plus);
    EXPECT_EQ(refus("c.xlsx", {{"xl/workbook.xml", "<workbook/>"}}), "c.xlsx n'a pas de feuille.");
    Ecrire(dossier.filePath("d.xlsx"), "pas un zip, rien qu'un texte assez long pour être lu");
    EXPECT_EQ(RefusDe(dossier.filePath("d.xlsx")),
              "Le fichier d.xlsx est incomplet ou abîmé : ce n'est pas un classeur Excel (.xlsx) lisible (ce n'est pas une "
              "archive zip). Enregistrez-le de nouveau depuis le logiciel qui l'a fait, ou redemandez-le à qui vous l'a envoyé.");
    // The .xls refusal depends on the name alone, as the content is a single letter.
    Ecrire(dossier.filePath("e.xls"), "x");
    EXPECT_EQ(RefusDe(dossier.filePath("e.xls")),
              "Le format .xls (ancien Excel) n'est pas lu : enregistrez le fichier en .xlsx ou en CSV.");
    EXPECT_EQ(RefusDe(dossier.filePath("f.xlsx")), "Le fichier " + dossier.filePath("f.xlsx") + " n'existe pas.");

    // The ceiling is kept aside and restored below. At 1000 bytes, the 5000 blanks exceed it
    // although they compress to very little.
    const qint64 plafond = PlafondDecompresseTableau;
    PlafondDecompresseTableau = 1000;
    EXPECT_EQ(refus("g.xlsx", {{"xl/worksheets/sheet1.xml", Feuille(QByteArray(5000, ' '))}}),
              "Le classeur g.xlsx est trop volumineux une fois décompressé : il n'est pas lu.");
    PlafondDecompresseTableau = plafond;
}

// A workbook or a text file cut short, damaged, or another kind of file
// under the name: refused whole, the file named, never its first rows read.
TEST(FichierTableau, FichiersAbimesRefusesEntiers)
{
    QTemporaryDir dossier;
    QByteArray lignes;
    // Each row has a shared string in A, of index i % 3 into the three texts below, and the number
    // i * 7 in B, so both parts of the workbook are needed to read it.
    for (int i = 1; i <= 400; ++i)
        lignes += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\" t=\"s\"><v>" +
                  QByteArray::number(i % 3) + "</v></c><c r=\"B" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 7) +
                  "</v></c></row>";
    const QByteArray feuille = Feuille(lignes);
    const QByteArray partages = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>Vis</t></si>"
                                "<si><t>Écrou</t></si><si><t>Rondelle</t></si></sst>";
    const QString entier = dossier.filePath("entier.xlsx");
    Classeur(entier, {{"xl/worksheets/sheet1.xml", feuille}, {"xl/sharedStrings.xml", partages}});
    // The undamaged workbook must read whole first, or the refusals below would prove nothing
    // about the damage.
    ASSERT_EQ(LireFichierTableau(entier).NbLignes(), 400);
    QFile f(entier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.close();
    QByteArray crc = octets;
    // Inside the first entry's deflated bytes, past its local header.
    for (int i = 200; i < 260; ++i)
        crc[i] = char(crc[i] ^ 0x55);
    struct Cas {
        const char* Nom;
        std::function<void(const QString&)> Poser;
        const char* Raison;
    };
    // The two cut archives lose their zip directory or its end. feuille.xlsx and textes.xlsx are
    // whole archives around a part cut short, so the refusal has to name that part. The last three
    // are other kinds of file under a text file's name.
    const std::vector<Cas> cas = {
        {"coupe.xlsx", [&](const QString& c) { Ecrire(c, octets.left(octets.size() / 2)); }, "ce n'est pas un classeur Excel (.xlsx) lisible ("},
        {"fin.xlsx", [&](const QString& c) { Ecrire(c, octets.left(octets.size() - 10)); }, "ce n'est pas un classeur Excel (.xlsx) lisible ("},
        {"octets.xlsx", [&](const QString& c) { Ecrire(c, crc); }, "une partie du classeur ("},
        {"feuille.xlsx",
         [&](const QString& c) { Classeur(c, {{"xl/worksheets/sheet1.xml", feuille.left(feuille.size() / 2)}, {"xl/sharedStrings.xml", partages}}); },
         "une partie du classeur (xl/worksheets/sheet1.xml) s'arrête avant sa fin."},
        {"textes.xlsx",
         [&](const QString& c) { Classeur(c, {{"xl/worksheets/sheet1.xml", feuille}, {"xl/sharedStrings.xml", partages.left(60)}}); },
         "une partie du classeur (xl/sharedStrings.xml) s'arrête avant sa fin."},
        {"classeur.csv", [&](const QString& c) { Ecrire(c, octets); }, "ce n'est pas un fichier texte (CSV ou TXT)"},
        {"releve.csv", [&](const QString& c) { Ecrire(c, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n"); },
         "ce n'est pas un fichier texte (CSV ou TXT)"},
        {"photo.txt", [&](const QString& c) { Ecrire(c, "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"); }, "ce n'est pas un fichier texte (CSV ou TXT)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString chemin = dossier.filePath(QString::fromLatin1(c.Nom));
        c.Poser(chemin);
        const QString refus = RefusDe(chemin);
        // Only the start is compared, since the details that follow depend on where the damage was
        // met.
        EXPECT_TRUE(refus.startsWith(QStringLiteral("Le fichier %1 est incomplet ou abîmé : %2").arg(c.Nom, QString::fromUtf8(c.Raison))))
            << refus.toStdString();
    }
}

// The damages a file meets on its way (a faulty key, a copy cut off, a disk
// that wrote zeros), on a workbook and on a CSV file, read as the import
// screens read them, each in a child: refused with the file named, or read
// (a workbook whole; a text has no end mark, a damaged line reads as text);
// never a crash nor a hang. A text holding a NUL byte is refused.
TEST(FichierTableau, AbimuresDUnClasseurEtDUnTexte)
{
    QTemporaryDir dossier;
    QByteArray lignes, csv = "Code;Libellé;Prix\n";
    for (int i = 1; i <= 6000; ++i) {
        lignes += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\" t=\"inlineStr\"><is><t>P" +
                  QByteArray::number(i) + "</t></is></c><c r=\"B" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 7) +
                  "</v></c></row>";
        csv += "P" + QByteArray::number(i) + ";Pièce n° " + QByteArray::number(i) + ";" + QByteArray::number(i * 7) + ",50\n";
    }
    const QString modele = dossier.filePath("modele.xlsx");
    Classeur(modele, {{"xl/worksheets/sheet1.xml", Feuille(lignes)}});
    QFile f(modele);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xlsx = f.readAll();
    f.close();
    ASSERT_GT(xlsx.size(), 4096);
    ASSERT_GT(csv.size(), 2 * 65536);
    struct Fichier {
        const char* Nom;
        QByteArray Octets;
        // The rows of the undamaged file: 6000 for the workbook, and one more for the CSV because
        // of its heading line.
        int Lignes;
    };
    for (const Fichier& fichier : {Fichier{"articles.xlsx", xlsx, 6000}, Fichier{"articles.csv", csv, 6001}}) {
        int n = 0;
        for (const test::TxAbimure& a : test::Abimures(fichier.Octets)) {
            SCOPED_TRACE(std::string(fichier.Nom) + " : " + a.Nom.toStdString());
            // The number gives each damaged copy its own name, such as "1-articles.xlsx", so a
            // refusal can be checked to name the very file that was read.
            const QString nom = QStringLiteral("%1-%2").arg(++n).arg(QString::fromLatin1(fichier.Nom));
            const QString chemin = dossier.filePath(nom);
            Ecrire(chemin, a.Octets);
            const test::TxIssueEnfant r = test::DansUnEnfantBorne([&] { return "lu " + std::to_string(LireFichierTableau(chemin).NbLignes()); });
            ASSERT_TRUE(r.Fini) << r.Texte;
            // Called with position 0, rfind can match only at the start of the text, so it serves
            // as "starts with" here and below.
            if (r.Texte.rfind("exception : ", 0) == 0) {
                EXPECT_EQ(r.Texte.rfind(("exception : Le fichier " + nom + " ").toStdString(), 0), 0u) << r.Texte;
                continue;
            }
            EXPECT_EQ(r.Texte.rfind("lu ", 0), 0u) << r.Texte;
            // A workbook that is read must have all of its 6000 rows. For the CSV the count is not
            // checked, because damage may join or split lines.
            if (QString::fromLatin1(fichier.Nom).endsWith(QLatin1String(".xlsx")))
                EXPECT_EQ(r.Texte, "lu " + std::to_string(fichier.Lignes));
            // Reached only when the copy was read, since refusals have gone on to the next damage
            // above.
            EXPECT_NE(a.Nom, QStringLiteral("des zéros")) << "a zeroed file is never read";
        }
    }
    const QString nul = dossier.filePath("nul.csv");
    // The length is given because the literal holds two NUL bytes, at offsets 20 and 21; taken as
    // a C string it would end before them and the test would lose its point.
    Ecrire(nul, QByteArray("Code;Libell\xC3\xA9\nP1;Vis\0\0 M6\nP2;\xC3\x89" "crou\n", 27));
    EXPECT_EQ(RefusDe(nul), QStringLiteral("Le fichier nul.csv est incomplet ou abîmé : il porte des octets nuls : ce n'est pas un "
                                           "fichier texte (CSV ou TXT) lisible tel quel. Enregistrez-le de nouveau depuis le logiciel "
                                           "qui l'a fait, ou redemandez-le à qui vous l'a envoyé."));
}

// UTF-16 without its mark that the rest of the file does not bear out (a
// tail of zeros a disk wrote): refused as UTF-16, with what to do; a
// file whose NUL bytes follow no pattern stays a file with NUL bytes.
TEST(FichierTableauTexte, Utf16SansMarqueQuiNeSeLitPas)
{
    QTemporaryDir dossier;
    QByteArray debut;
    for (int i = 0; i < 5000; ++i)
        debut += "P" + QByteArray::number(i) + ";Pi\xC3\xA8" "ce;" + QByteArray::number(i * 3) + "\n";
    const QByteArray texte = Utf16(debut.constData(), false, false);
    // The text alone passes 64 KiB, so in the first case the zeros come far from the start, which
    // looks like sound UTF-16.
    ASSERT_GT(texte.size(), 1 << 16);
    const QString utf16 = QStringLiteral("il semble écrit en UTF-16 sans la marque qui le dit, mais ne se lit pas ainsi. Enregistrez-le en CSV "
                                         "UTF-8 depuis son tableur.");
    const QString nuls = QStringLiteral("il porte des octets nuls : ce n'est pas un fichier texte (CSV ou TXT) lisible tel quel. Enregistrez-le "
                                        "de nouveau depuis le logiciel qui l'a fait, ou redemandez-le à qui vous l'a envoyé.");
    // In melange.csv the NUL bytes stand at offsets 5 and 12, one odd and one even. Latin text in
    // UTF-16 has them all on one side, so neither byte order fits and the refusal speaks of NUL
    // bytes.
    const struct {
        const char* Nom;
        QByteArray Octets;
        QString Raison;
    } cas[] = {
        {"zeros.csv", texte + QByteArray(4096, '\0'), utf16},
        {"melange.csv", QByteArray("a;b\nc\0d;e\nf;\0g\n", 15), nuls},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString chemin = dossier.filePath(QString::fromLatin1(c.Nom));
        Ecrire(chemin, c.Octets);
        EXPECT_EQ(RefusDe(chemin), QStringLiteral("Le fichier %1 est incomplet ou abîmé : ").arg(QString::fromLatin1(c.Nom)) + c.Raison);
    }
    // The same text without the tail of zeros is read whole, so the tail alone causes the refusal
    // above.
    Ecrire(dossier.filePath("entier.csv"), texte);
    const TxTableauFichier t = LireFichierTableau(dossier.filePath("entier.csv"));
    EXPECT_EQ(t.NbLignes(), 5000);
    EXPECT_EQ(t.Cellule(4999, 1), QStringLiteral("Pièce"));
}

namespace {

// The low byte goes first, as zip files store numbers: 0x0021 becomes 21 00. Poser32 writes its
// low half first in the same way, so 0x04034b50 becomes 50 4B 03 04.
void Poser16(QByteArray& b, uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); }
void Poser32(QByteArray& b, uint32_t v) { Poser16(b, uint16_t(v & 0xFFFF)), Poser16(b, uint16_t(v >> 16)); }

// A workbook of one sheet written by hand: its raw deflated bytes, and the
// sizes and check its zip directory declares for them.
QByteArray ClasseurDeclare(const QByteArray& deflate, uint32_t taille, uint32_t crc)
{
    const QByteArray nom = "xl/worksheets/sheet1.xml";
    // Builds both the local header and the directory entry, which share most fields in the same
    // order; the central flag adds those that only the directory has. Widths and order are fixed
    // by the zip format, so a call cannot be moved or dropped.
    const auto entete = [&](bool central) {
        QByteArray h;
        Poser32(h, central ? 0x02014b50u : 0x04034b50u);
        if (central)
            Poser16(h, 20); // made by
        Poser16(h, 20);     // needed
        Poser16(h, 0);      // flags
        Poser16(h, 8);      // deflated
        Poser16(h, 0);      // time
        Poser16(h, 0x21);   // 1 January 1980
        Poser32(h, crc);
        // The compressed size is always the true one. Only the inflated size and the check come
        // from the caller, which lets a test declare false ones.
        Poser32(h, uint32_t(deflate.size()));
        Poser32(h, taille);
        Poser16(h, uint16_t(nom.size()));
        Poser16(h, 0); // extra
        if (central) {
            Poser16(h, 0); // comment
            Poser16(h, 0); // disk
            Poser16(h, 0); // internal attributes
            Poser32(h, 0); // external attributes
            Poser32(h, 0); // where its local header is
        }
        return h + nom;
    };
    QByteArray z = entete(false) + deflate;
    const QByteArray central = entete(true);
    // Taken before the directory is appended: the length so far is the offset where it begins, and
    // the end record needs it.
    const uint32_t debutCentral = uint32_t(z.size());
    z += central;
    Poser32(z, 0x06054b50u);
    Poser16(z, 0);
    Poser16(z, 0);
    // One entry on this disk, then one entry in all.
    Poser16(z, 1);
    Poser16(z, 1);
    Poser32(z, uint32_t(central.size()));
    Poser32(z, debutCentral);
    Poser16(z, 0);
    return z;
}

} // namespace

// A small workbook whose sheet inflates to a gibibyte (blanks after its
// head): its zip directory says so, and it is refused before a byte is
// inflated, in a reader left 64 MiB of memory where the ceiling is 256 MiB.
// A directory that understates the size is caught while inflating; one that
// states it over the ceiling is believed even when the data would not
// inflate at all.
TEST(FichierTableauClasseur, TailleDeclareeAuDelaDuPlafondRefuseeAvantDeDecompresser)
{
    QTemporaryDir dossier;
    // The closing tags are removed so that the blanks continue the sheet after its only cell.
    const QByteArray tete = Feuille("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>").replace("</sheetData></worksheet>", "");
    const QByteArray blancs(1 << 20, ' ');
    // Full flushes make every mebibyte of blanks the same block.
    QByteArray bombe;
    ASSERT_NO_FATAL_FAILURE(test::BombeDeflate(tete, blancs, 1021, true, bombe));
    // The head plus 1024 blocks of 1 MiB, a little over 1073741824 bytes, which still fits in the
    // 32 bits of the zip field.
    const uint32_t taille = uint32_t(tete.size()) + 1024u * uint32_t(blancs.size());
    // The check is assembled, not computed over the whole gibibyte: the head's check is combined
    // 1024 times with that of one block of blanks. This gives the true value, so the refusal
    // cannot be blamed on a wrong check.
    uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(tete.constData()), uInt(tete.size()));
    const uLong crcBlancs = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(blancs.constData()), uInt(blancs.size()));
    for (int i = 0; i < 1024; ++i)
        crc = crc32_combine(crc, crcBlancs, z_off_t(blancs.size()));
    ASSERT_LT(bombe.size(), 2 << 20);

    const QString trop = QStringLiteral("Le classeur %1 est trop volumineux une fois décompressé : il n'est pas lu.");
    const QString bombeXlsx = dossier.filePath("bombe.xlsx");
    Ecrire(bombeXlsx, ClasseurDeclare(bombe, taille, uint32_t(crc)));
    const test::TxIssueEnfant r = test::DansUnEnfantBorne([&] { return "lu " + std::to_string(LireFichierTableau(bombeXlsx).NbLignes()); }, 64, 60);
    ASSERT_TRUE(r.Fini) << r.Texte;
    EXPECT_EQ(r.Texte, "exception : " + trop.arg(QStringLiteral("bombe.xlsx")).toStdString());

    const qint64 plafond = PlafondDecompresseTableau;
    // The ceiling falls to 8 MiB here. The directory then declares only 4096 bytes, well below it,
    // so the refusal can come only from counting what is really inflated.
    PlafondDecompresseTableau = 8 << 20;
    const QString menteur = dossier.filePath("menteur.xlsx");
    Ecrire(menteur, ClasseurDeclare(bombe, 4096, uint32_t(crc)));
    const test::TxIssueEnfant m = test::DansUnEnfantBorne([&] { return "lu " + std::to_string(LireFichierTableau(menteur).NbLignes()); }, 64, 60);
    ASSERT_TRUE(m.Fini) << m.Texte;
    EXPECT_EQ(m.Texte, "exception : " + trop.arg(QStringLiteral("menteur.xlsx")).toStdString());
    // Data that would not inflate: the directory's size is enough.
    const QString illisible = dossier.filePath("illisible.xlsx");
    // 9 MiB declared against a ceiling of 8 MiB. The message must be about the size, not about
    // damaged data, which shows that the size is examined first.
    Ecrire(illisible, ClasseurDeclare(QByteArray(3000, '\xFF'), 9 << 20, 0));
    EXPECT_EQ(RefusDe(illisible), trop.arg(QStringLiteral("illisible.xlsx")));
    PlafondDecompresseTableau = plafond;
}

TEST(FichierTableauClasseur, EntreesHostilesLuesSansExcesNiQuadratique)
{
    QTemporaryDir dossier;
    const int n = 100000;
    // 100000 nested rows around B2, then as many A1 cells opened one inside the other with a
    // single value and a single closing tag, then as many A3 cells left open. A scan that looked
    // for the end of each from its start would cross the rest of the sheet every time.
    const QByteArray imbrique = Feuille(QByteArray("<row>").repeated(n) + "<c r=\"B2\"><v>2</v></c>"
                                        + QByteArray("</row>").repeated(n) + QByteArray("<c r=\"A1\">").repeated(n)
                                        + "<v>1</v></c>" + QByteArray("<c r=\"A3\"><is>").repeated(n));
    Classeur(dossier.filePath("n.xlsx"), {{"xl/worksheets/sheet1.xml", imbrique}});
    QElapsedTimer chrono;
    chrono.start();
    const TxTableauFichier t = LireFichierTableau(dossier.filePath("n.xlsx"));
    // A quadratic scan of this sheet would take minutes: a guard of ten
    // times a linear one.
    EXPECT_LT(chrono.elapsed(), 30000);
    // The open A3 cells hold no value, so they do not create a third row.
    EXPECT_EQ(Lu(t), Grille({{"1", ""}, {"", "2"}}));

    // One cell at IV500000: every row but the last holds no cell at all.
    Classeur(dossier.filePath("loin.xlsx"), {{"xl/worksheets/sheet1.xml", Feuille("<c r=\"IV500000\"><v>x</v></c>")}});
    const TxTableauFichier loin = LireFichierTableau(dossier.filePath("loin.xlsx"));
    EXPECT_EQ(loin.NbLignes(), 500000);
    EXPECT_EQ(loin.NbColonnes, 256);
    EXPECT_EQ(loin.Cellule(499999, 255), "x");
    EXPECT_EQ(loin.Cellule(0, 255), "");
    // The rows above the only cell exist but store nothing, so their cost does not grow with the
    // 256 columns.
    EXPECT_TRUE(loin.Lignes[0].isEmpty());
    EXPECT_TRUE(loin.LigneVide(12));
}

TEST(FichierTableau, LettresDesColonnes)
{
    // Letters count without a zero: 26 single letters (0 to 25), then 26 x 26 = 676 pairs (26 to
    // 701), so 702 is the first with three. A negative column gives an empty string.
    const std::pair<int, const char*> cas[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
    for (const auto& [colonne, lettres] : cas)
        EXPECT_EQ(TxTableauFichier::LettreColonne(colonne), lettres) << colonne;
}

TEST(FichierTableau, EssayerNombre)
{
    struct Cas {
        const char* Texte;
        bool Ok;
        double Valeur;
    };
    // When both signs appear, the last one is the decimal sign: 1.234,50 and 1,234.50 both give
    // 1234.5. A comma alone is a decimal sign, so 1,234,567 has two and is refused. Ordinary,
    // no-break and narrow no-break spaces, and the apostrophe, only group digits.
    const Cas cas[] = {
        {"1 234,50", true, 1234.5},     {"1.234,50", true, 1234.5}, {"1,234.50", true, 1234.5},
        {"12'500", true, 12500},        {"1,234,567", false, 0},    {"", false, 0},
        {"   ", false, 0},              {"-3,5", true, -3.5},       {"1\u00A0234", true, 1234},
        {"1\u202F234,5", true, 1234.5}, {"2e3", true, 2000},        {"12abc", false, 0},
        {"inf", false, 0},              {"1.2.3", false, 0},        {"+7", true, 7},
    };
    for (const Cas& c : cas) {
        // Starting at -1 shows that v is written on failure too: the refused texts expect 0.
        double v = -1;
        EXPECT_EQ(EssayerNombre(QString::fromUtf8(c.Texte), v), c.Ok) << c.Texte;
        EXPECT_DOUBLE_EQ(v, c.Valeur) << c.Texte;
    }
}

TEST(FichierTableau, ColonneSelonEntetes)
{
    // Case, accents, doubled blanks and no-break spaces do not matter, and "qte" finds a heading
    // that holds more words than that. An empty name in the list must match nothing, or it would
    // take the first column. No match gives -1.
    const QStringList entetes = {"Référence", "Qté  comptée", "\u00A0Désignation"};
    EXPECT_EQ(ColonneSelonEntetes(entetes, {"qte"}), 1);
    EXPECT_EQ(ColonneSelonEntetes(entetes, {"reference", "ref"}), 0);
    EXPECT_EQ(ColonneSelonEntetes(entetes, {"", "zzz", "QTÉ COMPTÉE"}), 1);
    EXPECT_EQ(ColonneSelonEntetes(entetes, {"designation"}), 2);
    EXPECT_EQ(ColonneSelonEntetes(entetes, {"prix"}), -1);
}

// Hostile and large files cost a bounded memory: a workbook of 500,000 rows
// each holding one cell in column IV, a CSV far above the size cap, and the
// largest text file the caps let through.
TEST(FichierTableauMemoire, FichiersVolumineuxSousTroisCentsMo)
{
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("iv.xlsx");
    {
        // The inner block frees this text, some 25 million bytes, before any measure is taken.
        QByteArray donnees;
        donnees.reserve(500000 * 48);
        for (int i = 1; i <= 500000; ++i) {
            const QByteArray n = QByteArray::number(i);
            donnees += "<row r=\"" + n + "\"><c r=\"IV" + n + "\"><v>1</v></c></row>";
        }
        Classeur(classeur, {{"xl/worksheets/sheet1.xml", Feuille(donnees)}});
    }
    // The small size matters: the cost of this workbook shows only once it is inflated, so a limit
    // on the file's size would let it through.
    EXPECT_LT(QFileInfo(classeur).size(), 3 << 20);

    const QString enorme = dossier.filePath("enorme.csv");
    {
        QByteArray bloc;
        for (int i = 0; bloc.size() < (1 << 20); ++i)
            bloc += "A" + QByteArray::number(i) + ";1;2;3;4;5;6;7;8\r\n";
        // Each block is at least 1 MiB and is written 178 times, which puts the file above the 177
        // MiB checked below.
        EcrireRepete(enorme, "Référence;Qté\r\n", [&](int) { return bloc; }, 178);
    }
    EXPECT_GT(QFileInfo(enorme).size(), qint64(177) << 20);

    const QString cellules = dossier.filePath("cellules.csv");
    // 60 cells on each of 101000 rows make 6060000, just above the cap of 6000000. At 120 bytes a
    // row the file is about 12 million bytes, so the size cap is not what stops it.
    EcrireRepete(cellules, "", [](int) { return QByteArray("a;").repeated(59) + "a\n"; }, 101000);

    // Twelve cells of eight characters on each of 500,000 rows.
    const QString plein = dossier.filePath("plein.csv");
    // 12 cells on 500000 rows make exactly 6000000, which is still accepted. A row takes 98 bytes,
    // 49 million in all. The last row has i = 499999, so its last cell is 9BCDEFGH.
    EcrireRepete(plein, "", [](int i) { return QByteArray("ABCDEFG;").repeated(11) + QByteArray::number(i % 10) + "BCDEFGH\r\n"; },
                 500000);
    ASSERT_LT(QFileInfo(plein).size(), qint64(64) << 20);

    struct Cas {
        const char* Nom;
        QString Chemin;
        // Runs in the child on the grid just read, so only its short text comes back and the
        // grid's memory is part of the measure.
        std::function<std::string(const TxTableauFichier&)> Resume;
        std::string Attendu;
    };
    const Cas cas[] = {
        {"colonne IV sur 500 000 lignes", classeur, [](const TxTableauFichier& t) { return Resume(t, 499999, 255); },
         "500000 x 256 : 1"},
        {"CSV de 177 Mo", enorme, [](const TxTableauFichier& t) { return Resume(t, 0, 0); },
         "Le fichier enorme.csv dépasse 64 Mo : il n'est pas lu."},
        {"CSV de six millions de cellules d'un caractère", cellules, [](const TxTableauFichier& t) { return Resume(t, 0, 0); },
         "Plus de 6000000 cellules remplies : le fichier n'est pas lu."},
        {"CSV aux plafonds", plein, [](const TxTableauFichier& t) { return Resume(t, 499999, 11); },
         "500000 x 12 : 9BCDEFGH"},
    };
    for (const Cas& c : cas) {
        const Mesure m = MesurerDansUnEnfant([&] { return c.Resume(LireFichierTableau(c.Chemin)); });
        EXPECT_EQ(m.Resultat, c.Attendu) << c.Nom;
        // A child that failed leaves -1, which would otherwise pass the upper limit below.
        EXPECT_GE(m.CroissanceMo, 0) << c.Nom;
        EXPECT_LT(m.CroissanceMo, 300) << c.Nom;
        std::printf("%s : %ld Mo\n", c.Nom, m.CroissanceMo);
    }
}

TEST(FichierTableau, GrilleConstruiteALaMain)
{
    TxTableauFichier t;
    // Rows are pushed by hand with different lengths. NbColonnes is set separately and must cover
    // the widest row, as Lu and Cellule work from it.
    t.Lignes.push_back({"a", "", "c"});
    t.Lignes.push_back({});
    t.Lignes.push_back({"", " \t"});
    t.NbColonnes = 3;
    EXPECT_EQ(t.NbLignes(), 3);
    EXPECT_EQ(Lu(t), Grille({{"a", "", "c"}, {"", "", ""}, {"", " \t", ""}}));
    // The blank between a and c takes no stored cell, yet it comes back in its place.
    EXPECT_EQ(t.Lignes[0], QStringList({"a", "", "c"}));
    EXPECT_TRUE(t.Lignes[1].isEmpty());
    EXPECT_FALSE(t.LigneVide(0));
    EXPECT_TRUE(t.LigneVide(1));
    EXPECT_TRUE(t.LigneVide(2));
    // Only "a", "c" and the cell of blanks are counted. A cell of blanks is therefore stored,
    // although LigneVide treats its row as empty.
    EXPECT_EQ(t.Lignes.NbCellules(), 3);
}
