/*
 * Checks the layer that copies the old databases, lists their tables and reads them. Designer sets
 * the folders, Copier copies and verifies the files and lists the tables, and Lire then opens a
 * reader on a copy; calls follow that order, and a table added to a base is taken in by another
 * Copier. Before the last test the files hold filler bytes and the tables come from FabriqueBase,
 * which picks an in-memory base by file name. The last test writes a real Jet 4 file and goes
 * through the same calls.
 */
#include "migration/Source.h"
#include "platform/mdb/BaseMemoire.h"
#include "tests/platform/mdb/EcritureJet4.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

#include <sys/stat.h>

using namespace zov;
using zov::test::Refus;

namespace {

// Creates missing parent folders first. It returns void because ASSERT_TRUE leaves by a bare
// return; a failed open thus ends this helper, not the test that called it. The file is flushed
// and closed when f goes out of scope.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// Repeatable filler: a test calls it again to get the expected content. i * 7 alone would repeat
// after 256 bytes; i / 251 shifts the pattern, so byte 0 is 0 but byte 256 is 1 (the low 8 bits of
// 1792 + 1).
QByteArray Octets(int taille)
{
    QByteArray b(taille, '\0');
    for (int i = 0; i < taille; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

// Work tree of a run: an old management folder, a financial one, a work
// folder beside them; the copied databases read as bases built in memory.
struct Arbre {
    // Declaration order counts: the three paths are built from Racine and Source takes Rapport, so
    // those two have to come first. Racine, destroyed last, then removes the tree.
    QTemporaryDir Racine;
    QString Gestion = Racine.path() + QStringLiteral("/Velcor");
    QString Financier = Racine.path() + QStringLiteral("/Tralmo");
    QString Travail = Racine.path() + QStringLiteral("/travail");
    TxRapport Rapport;
    TxSource Source{Rapport};
    // Keys are case-sensitive and have to match the spelling of the copied file.
    QHash<QString, TxBaseMemoire> Bases; // by file name

    Arbre()
    {
        QDir().mkpath(Gestion);
        QDir().mkpath(Financier);
        // Gives an in-memory base in place of the copied file, whose bytes are not looked at. It
        // is a copy of the entry as it stands at that moment, so tables added to Bases later show
        // up at the next opening. A file with no entry is refused as not being a base. The lambda
        // holds this, so the Arbre must outlive a source that borrows it.
        Source.FabriqueBase = [this](const QString& chemin) -> std::unique_ptr<IxBaseAccess> {
            const QString nom = QFileInfo(chemin).fileName();
            if (!Bases.contains(nom))
                throw EAccess(QStringLiteral("pas une base : ") + nom);
            return std::make_unique<TxBaseMemoire>(Bases.value(nom));
        };
    }
    void Fichier(const QString& dossier, const QString& nom, const QByteArray& octets = "base") { Ecrire(dossier + u'/' + nom, octets); }
    // Creates an empty base on first mention, enough for a file to open. Finish with the reference
    // before naming a new base: adding to a QHash may move its values.
    TxBaseMemoire& Base(const QString& nom) { return Bases[nom]; }
    // Returns the refusal's message, or <rien> when Designer accepts; Source then keeps the new
    // folders for the checks that follow.
    QString RefusDesigner(const QString& g, const QString& f, const QString& t)
    {
        return Refus<EMigration>([&] { Source.Designer(g, f, t); });
    }
};

// The refusals are set off in turn while the tree is completed: management folder, its base, the
// financial base, the work folder, and last the rule that the work folder lies outside the old
// ones.
TEST(SourceReprise, DesignerLesDossiers)
{
    Arbre a;
    const QString absent = QStringLiteral("/x/absent");
    EXPECT_EQ(a.RefusDesigner(absent, {}, a.Travail), QStringLiteral("Le dossier de gestion est introuvable : /x/absent"));
    EXPECT_EQ(a.RefusDesigner(a.Gestion, {}, a.Travail),
              QStringLiteral("Ce dossier n'est pas un dossier de gestion de l'ancien logiciel : ni GestMra.mdb ni GestAgt.mdb n'y sont."));

    // The base is found in spite of its capitals. Once GestMra.mdb is there too, it takes
    // precedence.
    a.Fichier(a.Gestion, QStringLiteral("GESTAGT.MDB"));
    ASSERT_EQ(a.RefusDesigner(a.Gestion, {}, a.Travail), QStringLiteral("<rien>"));
    EXPECT_EQ(a.Source.Gestion(), QStringLiteral("GESTAGT.MDB")); // as spelled on disk
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
    // Spaces around the paths and a final slash are dropped, and a blank financial folder means
    // there is none.
    a.Source.Designer(QStringLiteral("  ") + a.Gestion + QStringLiteral("/ "), QStringLiteral(" "), a.Travail + u'/');
    EXPECT_EQ(a.Source.Gestion(), QStringLiteral("GestMra.mdb"));
    EXPECT_EQ(a.Source.DossierGestion(), a.Gestion);
    EXPECT_FALSE(a.Source.AFinancier());
    EXPECT_EQ(a.Source.CopieGestion(), a.Travail + QStringLiteral("/copie/gestion"));
    EXPECT_EQ(a.Source.CopieFinancier(), a.Travail + QStringLiteral("/copie/financier"));

    EXPECT_EQ(a.RefusDesigner(a.Gestion, a.Financier, a.Travail), QStringLiteral("Le dossier du financier n'a pas FINANCE.mdb."));
    EXPECT_EQ(a.RefusDesigner(a.Gestion, a.Racine.path() + QStringLiteral("/absent"), a.Travail),
              QStringLiteral("Le dossier du financier n'a pas FINANCE.mdb."));
    a.Fichier(a.Financier, QStringLiteral("Finance.MDB"));
    EXPECT_EQ(a.RefusDesigner(a.Gestion, a.Financier, QStringLiteral("  ")), QStringLiteral("Le dossier de travail n'est pas donné."));

    // A link to the management folder is the management folder.
    ASSERT_TRUE(QFile::link(a.Gestion, a.Racine.path() + QStringLiteral("/lien")));
    const QString dedans = QStringLiteral("Le dossier de travail ne peut pas être dans un dossier de l'ancien logiciel.");
    // Containment is judged on the resolved path: lien leads into Velcor, and /./Velcor/x/../y
    // comes down to Velcor/y. The folders named need not exist yet.
    for (const QString& t : {a.Gestion, a.Gestion + QStringLiteral("/reprise/2025"), a.Financier, a.Financier + QStringLiteral("/r"),
                             a.Racine.path() + QStringLiteral("/lien/reprise"), a.Racine.path() + QStringLiteral("/./Velcor/x/../y")})
        EXPECT_EQ(a.RefusDesigner(a.Gestion, a.Financier, t), dedans) << t.toStdString();
    // Near misses that have to pass. Velcor2 shares the prefix but is another folder, so comparing
    // the start of the text would not do; velcor is another folder as well, on a case-sensitive
    // file system.
    for (const QString& t : {a.Travail, a.Racine.path() + QStringLiteral("/Velcor2"), a.Racine.path() + QStringLiteral("/velcor")})
        EXPECT_EQ(a.RefusDesigner(a.Gestion, a.Financier, t), QStringLiteral("<rien>")) << t.toStdString();
    EXPECT_TRUE(a.Source.AFinancier());
}

// Takes the digest from the system's sha256sum, a source independent of the program. The output is
// digest, spaces, file name, and section keeps the first field. Without the tool the result is
// empty and the journal checks fail.
QString Sha256sum(const QString& fichier)
{
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {fichier});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0);
}

// The .mdb files are copied and Etats.txt stays behind. The lock file GESTMRA.LDB raises the
// single warning although its capitals differ from those of the base.
TEST(SourceReprise, CopierEtProuverLesCopies)
{
    Arbre a;
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"), Octets(1048576));
    a.Fichier(a.Gestion, QStringLiteral("biblio.mdb"), Octets(1000));
    a.Fichier(a.Gestion, QStringLiteral("GESTMRA.LDB"), "verrou");
    a.Fichier(a.Gestion, QStringLiteral("Etats.txt"), "mise en page");
    a.Fichier(a.Financier, QStringLiteral("FINANCE.mdb"), Octets(5000));
    a.Base(QStringLiteral("GestMra.mdb"));
    a.Base(QStringLiteral("biblio.mdb"));
    a.Base(QStringLiteral("FINANCE.mdb"));
    const QString original = a.Gestion + QStringLiteral("/GestMra.mdb");
    ASSERT_TRUE(QFile::setPermissions(original, QFile::ReadOwner | QFile::ReadGroup)); // the old files may be read-only
    // Read before the copy and compared after it: the run must leave the originals as they were
    // and add no file beside them.
    const QDateTime modifie = QFileInfo(original).lastModified();

    a.Source.Designer(a.Gestion, a.Financier, a.Travail);
    QStringList appels;
    a.Rapport.Progression = [&](const QString& e, const QString& d) { appels << e + u'|' + d; };
    a.Source.Copier();
    const QString copie = a.Travail + QStringLiteral("/copie/gestion/GestMra.mdb");
    const QStringList& j = a.Rapport.Journal();
    EXPECT_TRUE(j.contains(QStringLiteral("  copie vérifiée : GestMra.mdb, 1 048 576 octets, SHA-256 ") + Sha256sum(original)));
    // section(0, -3) drops the last two parts, Velcor/GestMra.mdb, which leaves the root of the
    // tree.
    EXPECT_TRUE(j.contains(QStringLiteral("  copie vérifiée : FINANCE.mdb, 5 000 octets, SHA-256 ") + Sha256sum(original.section(u'/', 0, -3) + QStringLiteral("/Tralmo/FINANCE.mdb"))));
    EXPECT_TRUE(j.contains(QStringLiteral("  A REGARDER  un fichier de verrou est présent à côté de GestMra.mdb : l'ancien logiciel est "
                                          "peut-être ouvert. Fermez-le sur tous les postes avant la reprise définitive.")));
    EXPECT_EQ(a.Rapport.NbAvertissements(), 1);
    // biblio comes before GestMra, so the copy order ignores case; the QDir::Name listing further
    // down is case-sensitive and puts biblio last. The financial base follows the management ones,
    // and tables are listed after the last copy.
    EXPECT_EQ(appels, QStringList({QStringLiteral("Copie des bases de l'ancien logiciel|"),
                                   QStringLiteral("Copie des bases de l'ancien logiciel|copie de biblio.mdb"),
                                   QStringLiteral("Copie des bases de l'ancien logiciel|copie de GestMra.mdb"),
                                   QStringLiteral("Copie des bases de l'ancien logiciel|copie de FINANCE.mdb"),
                                   QStringLiteral("Relevé des tables|")}));
    EXPECT_FALSE(QFileInfo::exists(a.Travail + QStringLiteral("/copie/gestion/Etats.txt")));
    // The mode is compared exactly: 0444 is set on the copy and not inherited, since the original
    // is 0440 here.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(copie).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    QFile f(copie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Octets(1048576));
    EXPECT_EQ(QFileInfo(original).lastModified(), modifie);
    EXPECT_EQ(QDir(a.Gestion).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Etats.txt"), QStringLiteral("GESTMRA.LDB"), QStringLiteral("GestMra.mdb"), QStringLiteral("biblio.mdb")}));

    // A second run replaces the read-only copies of the first.
    TxRapport r2;
    TxSource s2(r2);
    s2.FabriqueBase = a.Source.FabriqueBase;
    s2.Designer(a.Gestion, a.Financier, a.Travail);
    EXPECT_EQ(Refus<EMigration>([&] { s2.Copier(); }), QStringLiteral("<rien>"));

    // A copy that is not its original stops the run.
    const QString ferme = QStringLiteral(" Fermez l'ancien logiciel sur tous les postes, puis relancez la reprise.");
    const QString attendu[] = {QStringLiteral("La copie de GestMra.mdb diffère de l'original (empreinte).") + ferme,
                               QStringLiteral("La copie de GestMra.mdb n'a pas la taille de l'original.") + ferme};
    // Two kinds of damage. First, byte 700000, which is 132 in Octets, becomes Z (90) with the
    // size unchanged, so the digest has to catch it. Then the copy loses its last byte, 1,048,576
    // down to 1,048,575, and the size message has to come instead of the digest one.
    for (int cas = 0; cas < 2; ++cas) {
        TxRapport r;
        TxSource s(r);
        s.Designer(a.Gestion, {}, a.Travail);
        // Runs once a file is copied and before it is verified. biblio.mdb comes through here
        // first, hence the filter on the name.
        s.ApresCopie = [&](const QString& c) {
            if (!c.endsWith(QStringLiteral("GestMra.mdb")))
                return;
            QFile x(c);
            ASSERT_TRUE(x.open(QIODevice::ReadWrite));
            if (cas == 0) {
                x.seek(700000);
                x.write("Z");
            } else
                x.resize(1048575);
        };
        EXPECT_EQ(Refus<EMigration>([&] { s.Copier(); }), attendu[cas]);
    }
}

// Copier clears the copies of an earlier run, unless copie holds something the tool did not put
// there: it then names that element and refuses before deleting anything.
TEST(SourceReprise, LesCopiesPrecedentesSeulesSontEffacees)
{
    Arbre a;
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
    a.Base(QStringLiteral("GestMra.mdb"));
    a.Source.Designer(a.Gestion, {}, a.Travail);
    const QString copie = a.Travail + QStringLiteral("/copie");
    const QString message = QStringLiteral("Le dossier copie du dossier de travail contient %1, que l'outil n'y a pas mis : "
                                           "videz-le ou choisissez un autre dossier de travail.");
    // Stands outside copie and is reached by links below; precieux.mdb has to be there at the end,
    // which shows that nothing was deleted through a link.
    const QString autre = a.Racine.path() + QStringLiteral("/autre");
    QDir().mkpath(autre);
    a.Fichier(autre, QStringLiteral("precieux.mdb"));

    // Poser runs later, in the loop, because it needs the folders made by a fresh Copier. Element
    // is what the message has to name, with (lien) added for a link.
    struct Cas {
        std::function<void()> Poser;
        QString Element;
    };
    const Cas cas[] = {
        {[&] { a.Fichier(copie + QStringLiteral("/gestion"), QStringLiteral("notes.txt")); }, copie + QStringLiteral("/gestion/notes.txt")},
        {[&] { QDir().mkpath(copie + QStringLiteral("/gestion/sous")); }, copie + QStringLiteral("/gestion/sous")},
        {[&] { a.Fichier(copie, QStringLiteral("lisez-moi")); }, copie + QStringLiteral("/lisez-moi")},
        {[&] { QFile::link(autre + QStringLiteral("/precieux.mdb"), copie + QStringLiteral("/gestion/lien.mdb")); },
         copie + QStringLiteral("/gestion/lien.mdb (lien)")},
        {[&] { QFile::link(autre, copie + QStringLiteral("/financier")); }, copie + QStringLiteral("/financier (lien)")},
    };
    for (const Cas& c : cas) {
        // The removal at the end of a round matters: the foreign element would make the next
        // Copier refuse, and after the last round the path copie has to be free to become a link.
        a.Source.Copier(); // a clean earlier run
        c.Poser();
        EXPECT_EQ(Refus<EMigration>([&] { a.Source.Copier(); }), message.arg(c.Element));
        EXPECT_TRUE(QFileInfo::exists(copie + QStringLiteral("/gestion/GestMra.mdb"))); // nothing deleted
        QDir(copie).removeRecursively();
    }
    // "copie" itself a link to someone else's folder.
    ASSERT_TRUE(QFile::link(autre, copie));
    EXPECT_EQ(Refus<EMigration>([&] { a.Source.Copier(); }), message.arg(copie + QStringLiteral(" (lien)")));
    EXPECT_TRUE(QFileInfo::exists(autre + QStringLiteral("/precieux.mdb")));
}

TxColonneAccess Col(const char* nom, TxCategorieAccess c = caTexte) { return {QString::fromLatin1(nom), c}; }

// Three marks keep a table out of the listing: a name starting with MSys, in either case, a name
// starting with ~, and the Systeme flag. Client and Reglement are what remains.
TEST(SourceReprise, ReleveDesTables)
{
    Arbre a;
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
    a.Fichier(a.Gestion, QStringLiteral("Biblio.mdb"));
    a.Fichier(a.Gestion, QStringLiteral("FINANCE.mdb")); // read from the financial folder only
    a.Fichier(a.Financier, QStringLiteral("finance.MDB"));
    TxBaseMemoire& g = a.Base(QStringLiteral("GestMra.mdb"));
    for (const char* t : {"MSysObjects", "~TMP1", "msysX", "Client"})
        g.AjouterTable(QString::fromLatin1(t), {Col("Code"), Col("Nom")}).Ajouter({QStringLiteral("C1"), QStringLiteral("Dupont")});
    g.AjouterTable(QStringLiteral("Cachee"), {Col("X")}).Systeme = true;
    a.Base(QStringLiteral("Biblio.mdb")); // no table
    // Bases keeps this entry apart from finance.MDB below. Autre would show up in the listing if
    // the FINANCE.mdb of the management folder were read.
    a.Base(QStringLiteral("FINANCE.mdb")).AjouterTable(QStringLiteral("Autre"), {Col("X")});
    // Compte is the declared number of rows. None is added here, so the 12 read back is that
    // figure and not a count of rows.
    a.Base(QStringLiteral("finance.MDB")).AjouterTable(QStringLiteral("Reglement"), {Col("X")}).Compte = 12;
    a.Source.Designer(a.Gestion, a.Financier, a.Travail);
    a.Source.Copier();

    ASSERT_EQ(a.Source.Tables().size(), 2);
    EXPECT_EQ(a.Source.Tables()[0].Base, QStringLiteral("GestMra.mdb"));
    EXPECT_EQ(a.Source.Tables()[0].Table, QStringLiteral("Client"));
    EXPECT_EQ(a.Source.Tables()[0].Lignes, 1);
    // On disk the file is finance.MDB; the listing gives the usual spelling. The lookups below
    // ignore case for base, table and column alike.
    EXPECT_EQ(a.Source.Tables()[1].Base, QStringLiteral("FINANCE.mdb"));
    EXPECT_EQ(a.Source.Lignes(QStringLiteral("finance.mdb"), QStringLiteral("REGLEMENT")), 12);
    // An unknown table has 0 rows, and the yes-or-no checks below answer false; Lire, by contrast,
    // throws for an unknown base.
    EXPECT_EQ(a.Source.Lignes(QStringLiteral("GestMra.mdb"), QStringLiteral("Absente")), 0);
    EXPECT_TRUE(a.Source.ATable(QStringLiteral("gestmra.MDB"), QStringLiteral("CLIENT")));
    EXPECT_FALSE(a.Source.ATable(QStringLiteral("GestMra.mdb"), QStringLiteral("MSysObjects")));
    EXPECT_TRUE(a.Source.AColonne(QStringLiteral("GestMra.mdb"), QStringLiteral("client"), QStringLiteral("NOM")));
    EXPECT_FALSE(a.Source.AColonne(QStringLiteral("GestMra.mdb"), QStringLiteral("client"), QStringLiteral("Prenom")));
    EXPECT_FALSE(a.Source.AColonne(QStringLiteral("GestMra.mdb"), QStringLiteral("Absente"), QStringLiteral("Nom")));
    EXPECT_FALSE(a.Source.ABase(QStringLiteral("Biblio.mdb")));
    // Biblio.mdb was copied but lists no table, so the library falls back on the management base.
    EXPECT_EQ(a.Source.Biblio(), QStringLiteral("GestMra.mdb"));
    EXPECT_EQ(Refus<EMigration>([&] { a.Source.Lire(QStringLiteral("Autre.mdb"), TxRequeteAccess(QStringLiteral("X"))); }),
              QStringLiteral("Base absente des copies : Autre.mdb"));

    // Statuses add up, joined by « ; », and a Reprise already true is not cleared by a later
    // false. Classifying a table that is not listed raises no error.
    a.Source.Classer(QStringLiteral("gestmra.mdb"), QStringLiteral("client"), QStringLiteral("clients repris"), true);
    a.Source.Classer(QStringLiteral("GestMra.mdb"), QStringLiteral("Client"), QStringLiteral("notes"), false);
    a.Source.Classer(QStringLiteral("GestMra.mdb"), QStringLiteral("Absente"), QStringLiteral("rien"), true);
    EXPECT_EQ(a.Source.Tables()[0].Statut, QStringLiteral("clients repris ; notes"));
    EXPECT_TRUE(a.Source.Tables()[0].Reprise);
    EXPECT_FALSE(a.Source.Tables()[1].Reprise);

    // The library counts once it lists a table.
    a.Base(QStringLiteral("Biblio.mdb")).AjouterTable(QStringLiteral("Piece"), {Col("Code")});
    a.Source.Copier();
    EXPECT_EQ(a.Source.Biblio(), QStringLiteral("Biblio.mdb"));

    // A table that does not count stops the listing.
    a.Source.FabriqueBase = [](const QString&) -> std::unique_ptr<IxBaseAccess> {
        struct Abimee : TxBaseMemoire {
            int64_t Lignes(const QString&) override { throw EAccess(QStringLiteral("page illisible")); }
        };
        auto b = std::make_unique<Abimee>();
        b->AjouterTable(QStringLiteral("Client"), {Col("Code")});
        return b;
    };
    EXPECT_EQ(Refus<EMigration>([&] { a.Source.Copier(); }), QStringLiteral("La table Client de Biblio.mdb ne se lit pas : page illisible"));
}

// A controlled reading compares the rows gone through with the declared count, here 1,499 against
// 1,500. The gap blocks the run or, with Tolerant, is noted in the summary and let through.
TEST(SourceReprise, LectureControlee)
{
    for (bool tolerant : {false, true}) {
        Arbre a;
        a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
        TxTableMemoire& t = a.Base(QStringLiteral("GestMra.mdb")).AjouterTable(QStringLiteral("Client"), {Col("Code")});
        for (int i = 0; i < 1499; ++i)
            t.Ajouter({QStringLiteral("C%1").arg(i)});
        t.Compte = 1500; // one row the engine cannot give back
        a.Source.Designer(a.Gestion, {}, a.Travail);
        a.Source.Copier();
        a.Source.Tolerant = tolerant;
        // The third argument, the table's name, asks for the control. The reading further down
        // goes without it and closes after one row with no complaint. A reader starts on its first
        // row, so Fin is tested before Suivant.
        auto l = a.Source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("Client")).Trier({QStringLiteral("Code")}),
                               QStringLiteral("Client"));
        while (!l->Fin())
            l->Suivant();
        l->Suivant(); // past the end: no row, not counted
        EXPECT_EQ(l->Nb(), 1499);
        // The gap is reported by Fermer, not while moving through the rows.
        const QString refus = Refus<EBloquant>([&] { l->Fermer(); });
        if (!tolerant) {
            EXPECT_EQ(refus, QStringLiteral("La table Client de GestMra.mdb a 1 500 lignes, la lecture en a parcouru 1 499 : lecture incomplète. "
                                            "Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise."));
            // The table report says why it is left, not that it has no place.
            ASSERT_EQ(a.Source.Tables().size(), 1);
            EXPECT_EQ(a.Source.Tables()[0].Statut, QStringLiteral("non reprise : lecture incomplète, 1 499 lignes lues sur 1 500"));
            EXPECT_FALSE(a.Source.Tables()[0].Reprise);
        } else {
            EXPECT_EQ(refus, QStringLiteral("<rien>"));
            EXPECT_EQ(a.Rapport.Resume().last(), QStringLiteral("  DÉMONSTRATION : la table Client de GestMra.mdb compte 1 500 lignes, "
                                                                "l'ancien logiciel n'en rend que 1 499 (lignes abîmées) : les autres sont reprises"));
        }
        // An uncontrolled reading stops where it likes.
        auto libre = a.Source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("Client")));
        EXPECT_EQ(libre->S(QStringLiteral("code")), QStringLiteral("C0"));
        EXPECT_NO_THROW(libre->Fermer());
    }
}

// The user's locale is French: reads must not depend on it.
struct LocaleFrancaise {
    // Copied into a std::string because setlocale returns a pointer to storage that its next call
    // may overwrite. Order counts too: the old name has to be read before Posee sets the new
    // locale.
    std::string Ancienne = std::setlocale(LC_ALL, nullptr);
    // False when fr_FR.UTF-8 is not installed; setlocale then changes nothing.
    bool Posee = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    LocaleFrancaise() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Takes both settings away again, so that later tests do not run in French.
    ~LocaleFrancaise()
    {
        std::setlocale(LC_ALL, Ancienne.c_str());
        QLocale::setDefault(QLocale::c());
    }
};

TEST(SourceReprise, LecturesTypees)
{
    LocaleFrancaise fr;
    Arbre a;
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
    const QVector<TxColonneAccess> colonnes = {Col("Texte"), Col("Memo", caMemo), Col("Entier", caEntier), Col("Decimal", caDecimal),
                                               Col("Oui", caBooleen), Col("Date", caDate), Col("Objet", caObjet), Col("OBJET")};
    TxTableMemoire& t = a.Base(QStringLiteral("GestMra.mdb")).AjouterTable(QStringLiteral("T"), colonnes);
    // A zero date and a zero amount have to be blank in readable form, « oui » loses its outer
    // spaces, and the memo comes out with CR LF inside and no line break at the end.
    t.Ajouter({QStringLiteral(" oui "), QStringLiteral("a\rb\n"), 0, 0.0, true, QVariant::fromValue(DateHeure(0.0)), QStringLiteral("x"),
               QStringLiteral("le second")});
    t.Ajouter({QStringLiteral("12,5"), QStringLiteral("  "), 2.5, 1.005, false, QVariant::fromValue(DateHeure::Depuis(2025, 3, 15)),
               QVariant(), QVariant()});
    t.Ajouter({QStringLiteral("abc"), QVariant(), -3.5, 1234.56789, QVariant(), QVariant::fromValue(DateHeure::Depuis(2025, 3, 15, 12, 5)),
               QVariant(), QVariant()});
    a.Source.Designer(a.Gestion, {}, a.Travail);
    a.Source.Copier();
    auto l = a.Source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("T")));
    EXPECT_EQ(l->Colonnes(), QStringList({QStringLiteral("Texte"), QStringLiteral("Memo"), QStringLiteral("Entier"), QStringLiteral("Decimal"),
                                          QStringLiteral("Oui"), QStringLiteral("Date"), QStringLiteral("Objet"), QStringLiteral("OBJET")}));
    // Row 1; of two namesakes the later one wins.
    EXPECT_EQ(l->S(QStringLiteral("objet")), QStringLiteral("le second"));
    EXPECT_EQ(l->S(QStringLiteral("texte")), QStringLiteral("oui"));
    EXPECT_EQ(l->T(QStringLiteral("Memo")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(l->D(QStringLiteral("Date")), DateHeure());
    EXPECT_TRUE(l->B(QStringLiteral("Oui")));
    EXPECT_EQ(l->Lisible(QStringLiteral("Decimal")), QString());
    EXPECT_EQ(l->Lisible(QStringLiteral("Oui")), QStringLiteral("oui"));
    EXPECT_EQ(l->Lisible(QStringLiteral("Date")), QString());
    // A column that the table lacks reads as null and as 0 instead of throwing.
    EXPECT_FALSE(l->A(QStringLiteral("Absente")));
    EXPECT_TRUE(l->Nul(QStringLiteral("Absente")));
    EXPECT_EQ(l->N(QStringLiteral("Absente")), 0);
    l->Suivant();
    // The decimal comma is understood: « 12,5 » gives 12.5.
    EXPECT_EQ(l->N(QStringLiteral("Texte")), 12.5);
    EXPECT_EQ(l->E(QStringLiteral("Entier")), 2);
    // 10,100 units at ten thousand to one make 1.01: 1.005 goes up to the next cent, although the
    // double nearest to it lies just below 1.005.
    EXPECT_EQ(l->C(QStringLiteral("Decimal")), Monnaie::DepuisUnites(10100));
    EXPECT_FALSE(l->B(QStringLiteral("Oui")));
    EXPECT_EQ(l->S(QStringLiteral("Oui")), QStringLiteral("False"));
    // A date at midnight is shown without a time; the third row, at 12:05, shows hours and minutes
    // but no seconds.
    EXPECT_EQ(l->Lisible(QStringLiteral("Date")), QStringLiteral("15/03/2025"));
    EXPECT_EQ(l->TexteTsv(QStringLiteral("Date")), QStringLiteral("2025-03-15 00:00:00"));
    EXPECT_EQ(l->S(QStringLiteral("Decimal")), QStringLiteral("1,005"));
    // The TSV form keeps a decimal point under the French locale, where the plain text has a
    // comma. For the 2.5 in Entier it gives 3, while the integer read above is 2.
    EXPECT_EQ(l->TexteTsv(QStringLiteral("Decimal")), QStringLiteral("1.005"));
    EXPECT_EQ(l->TexteTsv(QStringLiteral("Entier")), QStringLiteral("3"));
    EXPECT_EQ(l->T(QStringLiteral("Memo")), QString());
    l->Suivant();
    // A text that is not a number counts as 0, and -3.5 goes to its even neighbour, -4. An empty
    // boolean is null and reads as false.
    EXPECT_EQ(l->N(QStringLiteral("Texte")), 0);
    EXPECT_EQ(l->E(QStringLiteral("Entier")), -4);
    EXPECT_TRUE(l->Nul(QStringLiteral("Oui")));
    EXPECT_FALSE(l->B(QStringLiteral("Oui")));
    EXPECT_EQ(l->Lisible(QStringLiteral("Decimal")), QStringLiteral("1234,5679"));
    EXPECT_EQ(l->Lisible(QStringLiteral("Date")), QStringLiteral("15/03/2025 12:05"));
    EXPECT_EQ(l->S(QStringLiteral("Date")), QStringLiteral("15/03/2025 12:05:00"));
    EXPECT_EQ(l->Lisible(QStringLiteral("Entier")), QStringLiteral("-3,5"));
    // Past the last row a text reads as empty instead of failing.
    l->Suivant();
    EXPECT_TRUE(l->Fin());
    EXPECT_EQ(l->S(QStringLiteral("Texte")), QString());

    // B on texts, E on halves (to the even neighbour).
    const struct {
        const char* texte;
        bool b;
        double n;
        int32_t e;
    } cas[] = {{" oui ", true, 3.5, 4}, {"N", false, 2.5, 2}, {"o", true, 0.5, 0}, {"Vrai", true, -0.5, 0}, {"-1", true, 1.5, 2},
               {"1", true, 2.4999, 2}, {"true", true, 1e12, INT32_MAX}, {"2", false, 0, 0}, {"", false, -2.5, -2}};
    // Added after the first Copier, so Copier runs again below to take the table in.
    TxTableMemoire& b = a.Base(QStringLiteral("GestMra.mdb")).AjouterTable(QStringLiteral("B"), {Col("V"), Col("N", caDecimal)});
    for (const auto& c : cas)
        b.Ajouter({QString::fromUtf8(c.texte), c.n});
    a.Source.Copier();
    auto lb = a.Source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("B")));
    for (const auto& c : cas) {
        EXPECT_EQ(lb->B(QStringLiteral("V")), c.b) << c.texte;
        EXPECT_EQ(lb->E(QStringLiteral("N")), c.e) << c.n;
        lb->Suivant();
    }
    // Comes last so that the checks above still run, under the system's locale, before the test
    // reports itself skipped.
    if (!fr.Posee)
        GTEST_SKIP() << "locale fr_FR.UTF-8 absente (localedef -i fr_FR -f UTF-8 fr_FR.UTF-8) : lu sous la locale du système";
}

// A column is constant when its rows agree, case aside: the three spellings of France are one
// value, given as first stored. Vide, null throughout, is constant with an empty text. Note has
// equal rows but is a memo and is left out.
TEST(SourceReprise, ColonnesConstantesEtScalaire)
{
    Arbre a;
    a.Fichier(a.Gestion, QStringLiteral("GestMra.mdb"));
    TxBaseMemoire& g = a.Base(QStringLiteral("GestMra.mdb"));
    TxTableMemoire& t = g.AjouterTable(QStringLiteral("Tarif"), {Col("Pays"), Col("Vide"), Col("Code", caEntier), Col("Note", caMemo)});
    t.Ajouter({QStringLiteral("France"), QVariant(), 3, QStringLiteral("n")});
    t.Ajouter({QStringLiteral("FRANCE"), QVariant(), 1, QStringLiteral("n")});
    t.Ajouter({QStringLiteral("france"), QVariant(), 2, QStringLiteral("n")});
    g.AjouterTable(QStringLiteral("Seule"), {Col("X")}).Ajouter({QStringLiteral("x")});
    g.AjouterTable(QStringLiteral("Vide"), {Col("X")});
    a.Source.Designer(a.Gestion, {}, a.Travail);
    a.Source.Copier();

    const QMap<QString, QString> c = a.Source.ColonnesConstantes(QStringLiteral("GestMra.mdb"), QStringLiteral("tarif"));
    EXPECT_EQ(c, (QMap<QString, QString>{{QStringLiteral("PAYS"), QStringLiteral("France")}, {QStringLiteral("VIDE"), QString()}}));
    // With a single row each column would be constant, so none is reported.
    EXPECT_TRUE(a.Source.ColonnesConstantes(QStringLiteral("GestMra.mdb"), QStringLiteral("Seule")).isEmpty());

    const QString base = QStringLiteral("GestMra.mdb");
    EXPECT_EQ(a.Source.Scalaire(base, TxRequeteAccess(QStringLiteral("Tarif")).Min(QStringLiteral("Code"))), QVariant(qlonglong(1)));
    // A minimum over no row gives 0, not null.
    EXPECT_EQ(a.Source.Scalaire(base, TxRequeteAccess(QStringLiteral("Vide")).Min(QStringLiteral("X"))), QVariant(0));
    EXPECT_EQ(a.Source.Scalaire(base, TxRequeteAccess(QStringLiteral("Tarif")).Compter()), QVariant(qlonglong(3)));
    EXPECT_EQ(a.Source.Scalaire(base, TxRequeteAccess(QStringLiteral("Tarif")).Max(QStringLiteral("Pays"))), QVariant(QStringLiteral("France")));
}

} // namespace

namespace {

// The whole reading on a real Jet 4 file, through libmdb.
TEST(SourceReprise, BaseAccessReelle)
{
    using namespace zov::test;
    QTemporaryDir racine;
    const QString gestion = racine.path() + QStringLiteral("/Velcor"), travail = racine.path() + QStringLiteral("/travail");
    // Codes are written from c1498 down to c0000, so sorting on Code has real work to do: the
    // first row read has to be the last one written, Client 1498. In 45731.5 the whole part is the
    // day, 15/03/2025, and .5 is noon.
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}, {QStringLiteral("Pays"), tjTexte},
                       {QStringLiteral("Solde"), tjMonnaie}, {QStringLiteral("Cree"), tjDate}, {QStringLiteral("Note"), tjMemo}};
    for (int i = 0; i < 1499; ++i)
        client.Lignes << QVariantList{QStringLiteral("c%1").arg(1498 - i, 4, 10, QLatin1Char('0')), QStringLiteral(" Client %1 ").arg(i),
                                      QStringLiteral("FR"), qlonglong(i) * 10050, 45731.5, QStringLiteral("a\nb")};
    // One more than the 1,499 rows written: the same gap as in LectureControlee, this time stored
    // in the file.
    client.Compte = 1500;
    Ecrire(gestion + QStringLiteral("/GestMra.mdb"), EcrireJet4({client}));

    TxRapport rapport;
    // FabriqueBase is left as it is here, so the copy is opened as a real file.
    TxSource source(rapport);
    source.Designer(gestion, {}, travail);
    source.Copier();
    ASSERT_EQ(source.Tables().size(), 1);
    EXPECT_EQ(source.Lignes(QStringLiteral("GestMra.mdb"), QStringLiteral("client")), 1500);
    EXPECT_TRUE(source.AColonne(QStringLiteral("GestMra.mdb"), QStringLiteral("Client"), QStringLiteral("solde")));
    EXPECT_EQ(source.ColonnesConstantes(QStringLiteral("GestMra.mdb"), QStringLiteral("Client")),
              (QMap<QString, QString>{{QStringLiteral("PAYS"), QStringLiteral("FR")}, {QStringLiteral("CREE"), QStringLiteral("15/03/2025 12:00:00")}}));

    auto l = source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("Client")).Trier({QStringLiteral("Code")}),
                         QStringLiteral("Client"));
    EXPECT_EQ(l->S(QStringLiteral("Code")), QStringLiteral("c0000"));
    EXPECT_EQ(l->S(QStringLiteral("Nom")), QStringLiteral("Client 1498"));
    // 1498 times 10,050 units is 1505.49, a whole number of cents, so rounding to the cent changes
    // nothing.
    EXPECT_EQ(l->C(QStringLiteral("Solde")), Monnaie::DepuisUnites(1498LL * 10050));
    EXPECT_EQ(l->T(QStringLiteral("Note")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(l->Lisible(QStringLiteral("Cree")), QStringLiteral("15/03/2025 12:00"));
    while (!l->Fin())
        l->Suivant();
    EXPECT_EQ(Refus<EBloquant>([&] { l->Fermer(); }),
              QStringLiteral("La table Client de GestMra.mdb a 1 500 lignes, la lecture en a parcouru 1 499 : lecture incomplète. "
                             "Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise."));
    // Refused by Lire itself, before a row is read: a memo column cannot be a sort key.
    EXPECT_EQ(Refus<EAccess>([&] { source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("Client")).Trier({QStringLiteral("Note")})); }),
              QStringLiteral("Tri ou regroupement impossible sur la colonne longue « Note »."));
}

} // namespace
