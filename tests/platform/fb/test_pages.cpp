// A database's structure read without any engine: a sound copy of the model
// says nothing and lists each kind of page; each page the structure holds,
// overwritten whole or in its body, is named by its kind; a file cut in a
// page, another file, a newer structure.
#include "platform/fb/Firebird.h"
#include "platform/fb/Pages.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/PagesAbimees.h"
#include "tests/support/Sql.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::fb;
using namespace zov::test;

namespace {

void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
}

// A copy of the model with a table grown past one page of each of its
// kinds: rows over several data pages, an index of two levels, notes longer
// than a page (blob pages), several generators.
class Pages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SBase = new BaseDeTest();
        ParametresAttachement p;
        p.Base = SBase->Chemin();
        p.Embarque = true;
        auto att = zov::test::AttacherCommeOutil(p);
        Transaction t(*att);
        t.Demarrer();
        Instruction i(t, QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, NOTE) VALUES ('CLIENT', ?, ?)"));
        const QString longue(12000, u'n');
        // Codes that share little of their beginning: the index has leaves.
        for (int n = 0; n < 6000; ++n) {
            i.Lier(0, QStringLiteral("%1C%2").arg(quint32(n * 2654435761u), 8, 16, QChar(u'0')).arg(n, 5, 10, QChar(u'0')));
            i.Lier(1, n % 100 == 0 ? QVariant(longue) : QVariant());
            i.Executer();
        }
        t.Valider();
        Transaction r(*att, true);
        r.Demarrer();
        Instruction q(r, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIERS'"));
        q.Executer();
        if (q.Suivante())
            SRelation = q[0].Entier();
        q.Fermer();
        r.Valider();
        att->Detacher();
    }
    static void TearDownTestSuite()
    {
        delete SBase;
        SBase = nullptr;
    }

    static BaseDeTest* SBase;
    static int SRelation;
    QTemporaryDir FTemp;
};

BaseDeTest* Pages::SBase = nullptr;
int Pages::SRelation = 0;

TEST_F(Pages, UnFichierSainNeDitRienEtNommeChaqueGenre)
{
    const BilanPages b = InspecterPages(SBase->Chemin());
    ASSERT_TRUE(b.Lu) << b.Raison.toStdString();
    EXPECT_FALSE(b.Abimee()) << b.Texte().toStdString();
    // Every page of it, long notes over full blob pages included.
    const BilanPages entier = InspecterPages(SBase->Chemin(), PorteePages::Entier);
    ASSERT_TRUE(entier.Lu);
    EXPECT_FALSE(entier.Abimee()) << entier.Texte().toStdString();
    QSet<GenrePage> vus;
    for (const PageDecrite& p : PagesDeStructure(SBase->Chemin()))
        vus.insert(p.Genre);
    for (const GenrePage g : {GenrePage::Entete, GenrePage::Inventaire, GenrePage::Scn, GenrePage::Transactions,
                              GenrePage::Generateurs, GenrePage::Pointeurs, GenrePage::RacineIndex, GenrePage::Index})
        EXPECT_TRUE(vus.contains(g)) << NomGenrePage(g).toStdString();
    // The table of the cases has each of the ten kinds.
    QSet<GenrePage> choisis;
    QStringList noms;
    for (const TxPageAbimee& c : PagesAbimees(SBase->Chemin(), SRelation)) {
        choisis.insert(c.Genre);
        noms << c.Nom;
    }
    EXPECT_EQ(choisis.size(), 10) << noms.join(u' ').toStdString();
}

// Each page, random whole, from its byte 16 or its byte 64, given back as
// zeros or marked free: named, before any engine reads it, by the
// structure's reading, or for a table's own pages (its data, an index's
// leaves, a blob) by the reading of the whole file.
TEST_F(Pages, ChaquePageDeLaStructureAbimeeEstNommee)
{
    int n = 0;
    for (const TxPageAbimee& c : PagesAbimees(SBase->Chemin(), SRelation)) {
        SCOPED_TRACE(c.Nom.toStdString());
        const QString copie = FTemp.filePath(QStringLiteral("copie%1.fdb").arg(++n));
        Ecrire(copie, c.Octets);
        const BilanPages b = InspecterPages(copie);
        ASSERT_TRUE(b.Lu) << b.Raison.toStdString();
        // A table's own pages are read with the whole file.
        const BilanPages lu = GenreDeStructure(c.Genre) ? b : InspecterPages(copie, PorteePages::Entier);
        if (c.Indecelable) {
            EXPECT_FALSE(lu.Abimee()) << lu.Texte().toStdString();
            continue;
        }
        ASSERT_TRUE(lu.Abimee());
        bool nommee = false;
        for (const ConstatPage& k : lu.Constats)
            nommee = nommee || k.Page == c.Page;
        EXPECT_TRUE(nommee) << lu.Texte().toStdString();
    }
}

TEST_F(Pages, UnFichierCoupeOuEtrangerEstDit)
{
    QFile f(SBase->Chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entier = f.readAll();
    const int taille = TaillePageBase(entier);
    // Cut inside a page.
    const QString coupe = FTemp.filePath(QStringLiteral("coupe.fdb"));
    Ecrire(coupe, entier.left(entier.size() / taille / 2 * taille + 100));
    const BilanPages c = InspecterPages(coupe);
    ASSERT_TRUE(c.Abimee());
    EXPECT_EQ(c.Constats.first().Genre, GenrePage::Entete);
    // Not a database at all, and shorter than a page.
    const QString texte = FTemp.filePath(QStringLiteral("texte.fdb"));
    Ecrire(texte, QByteArray(10000, 'x'));
    EXPECT_TRUE(InspecterPages(texte).Abimee());
    Ecrire(texte, QByteArray("court"));
    EXPECT_TRUE(InspecterPages(texte).Abimee());
    // A newer engine's structure: not judged here.
    QByteArray recente = entier;
    recente[18] = char(0x0D); // ODS 13, with the Firebird flag
    recente[19] = char(0x80);
    const QString autre = FTemp.filePath(QStringLiteral("recente.fdb"));
    Ecrire(autre, recente);
    const BilanPages r = InspecterPages(autre);
    EXPECT_FALSE(r.Lu);
    EXPECT_FALSE(r.Abimee());
    // No file: nothing read, nothing said.
    EXPECT_FALSE(InspecterPages(FTemp.filePath(QStringLiteral("absent.fdb"))).Lu);
}

// A file past the span of its first SCN page, with a table past its first
// pointer page, as a garage's dossier grows in a few years: sound to both
// readings; each of those second pages, damaged, is named.
TEST(PagesAuDela, UnFichierPlusGrandQueSesPremieresPagesEstLuSain)
{
    BaseDeTest base;
    {
        ParametresAttachement p;
        p.Base = base.Chemin();
        p.Embarque = true;
        auto att = zov::test::AttacherCommeOutil(p);
        Transaction t(*att);
        t.Demarrer();
        Instruction i(t, QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, NOTE) VALUES ('CLIENT', ?, ?)"));
        // Notes shorter than a page stay on the table's data pages.
        const QString note(5000, u'n');
        for (int n = 0; n < 4000; ++n) {
            i.Lier(0, QStringLiteral("G%1").arg(n, 6, 10, QChar(u'0')));
            i.Lier(1, QVariant(note));
            i.Executer();
        }
        t.Valider();
        att->Detacher();
    }
    ASSERT_FALSE(InspecterPages(base.Chemin()).Abimee()) << InspecterPages(base.Chemin()).Texte().toStdString();
    const BilanPages entier = InspecterPages(base.Chemin(), PorteePages::Entier);
    ASSERT_TRUE(entier.Lu);
    EXPECT_FALSE(entier.Abimee()) << entier.Texte().toStdString();

    QFile f(base.Chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.close();
    const int taille = TaillePageBase(octets);
    QTemporaryDir temp;
    QSet<GenrePage> seconds;
    for (const PageDecrite& p : PagesDeStructure(base.Chemin())) {
        if (p.Sequence != 1 || (p.Genre != GenrePage::Scn && p.Genre != GenrePage::Pointeurs))
            continue;
        SCOPED_TRACE(NomGenrePage(p.Genre).toStdString());
        seconds.insert(p.Genre);
        const QString copie = temp.filePath(QStringLiteral("seconde-%1.fdb").arg(p.Page));
        Ecrire(copie, AbimerPage(octets, p.Page, taille, false));
        const BilanPages b = InspecterPages(copie);
        bool nommee = false;
        for (const ConstatPage& k : b.Constats)
            nommee = nommee || k.Page == p.Page;
        EXPECT_TRUE(nommee) << b.Texte().toStdString();
    }
    EXPECT_EQ(seconds, (QSet<GenrePage>{GenrePage::Scn, GenrePage::Pointeurs}));
}

// The whole file read while an engine writes in it (another workstation's
// session during the login, the backup during the day's work): pages it
// frees and takes again for another table, another index or a blob, the
// file that grows, are no damage.
TEST(PagesAuDela, UnFichierQuUnMoteurEcritPendantSaLectureEstSain)
{
    BaseDeTest base;
    std::atomic<bool> fin{false};
    std::atomic<int> tours{0};
    std::thread ecrivain([&] {
        ParametresAttachement p;
        p.Base = base.Chemin();
        p.Embarque = true;
        auto att = zov::test::AttacherCommeOutil(p);
        const QString note(5000, u'n'), longue(20000, u'l');
        for (int tour = 0; !fin.load(); ++tour) {
            Transaction t(*att);
            t.Demarrer();
            Instruction i(t, QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, NOTE) VALUES ('CLIENT', ?, ?)"));
            for (int n = 0; n < 300; ++n) {
                i.Lier(0, QStringLiteral("E%1-%2").arg(tour).arg(n, 4, 10, QChar(u'0')));
                i.Lier(1, QVariant(n % 3 == 0 ? longue : note));
                i.Executer();
            }
            t.Valider();
            // The rows of the turn before go: their pages are freed, then
            // taken again by the next turn's rows, notes and index.
            Transaction s(*att);
            s.Demarrer();
            Instruction d(s, QStringLiteral("DELETE FROM TIERS WHERE CODE STARTING WITH ?"));
            d.Lier(0, QStringLiteral("E%1-").arg(tour - 1));
            d.Executer();
            s.Valider();
            Transaction r(*att);
            r.Demarrer();
            Instruction c(r, QStringLiteral("SELECT COUNT(*) FROM TIERS"));
            c.Executer();
            r.Valider();
            tours.store(tour + 1);
        }
        att->Detacher();
    });
    QStringList vus;
    while (tours.load() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Readings the whole time of thirty turns of the writer.
    for (int lecture = 0; lecture < 20000 && tours.load() < 30; ++lecture) {
        const BilanPages b = InspecterPages(base.Chemin(), PorteePages::Entier);
        if (b.Abimee())
            vus << b.Texte();
    }
    const int faits = tours.load();
    fin.store(true);
    ecrivain.join();
    EXPECT_GE(faits, 30);
    EXPECT_TRUE(vus.isEmpty()) << vus.join(u'\n').toStdString();
}

} // namespace
