/*
 * Runs background reads of list keys against an embedded test database, both through a list source
 * and through the bare reader, and compares the result with plain reads. The fixture turns
 * background reading on for each test, then restores the ceiling and waits for the readers to end
 * before the base goes away. Tests usually launch a read with a first-batch size, then poll from
 * their own thread until keys, an error or the end are handed over. The ceiling, the switch and
 * the count of readers are globals, so a value left changed would reach the next test.
 */
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"

#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QString BaseJournalFond = QStringLiteral("SELECT ID_JOURNAL, ID_CIBLE, LIBELLE_CIBLE FROM JOURNAL_AUDIT WHERE ACTION = 'TEST'");
// Long enough to be still running whenever the test abandons it.
const QString Longue = QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATION_FIELDS A CROSS JOIN RDB$RELATION_FIELDS B "
                                      "CROSS JOIN RDB$RELATION_FIELDS C CROSS JOIN RDB$RELATION_FIELDS D");

class LectureFond : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Kept because one test lowers the ceiling; TearDown puts it back even when an assertion
        // has cut that test short.
        FPlafond = PlafondLignesListe;
        LectureFondActive = true;
    }
    void TearDown() override
    {
        // The order matters: with the switch off no new reader starts, and the parent fixture is
        // torn down only after the wait, so a running reader does not lose the database under it.
        LectureFondActive = false;
        PlafondLignesListe = FPlafond;
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }

    // n rows: ID_JOURNAL 1..n, ID_CIBLE in a scrambled order.
    static void Remplir(int n)
    {
        Connexion().DansTransaction([&] {
            // One block inserts all the rows on the server, without a round trip for each. 7919
            // and 10007 are primes, so up to 10007 rows get different targets: row 1 gives 7919,
            // row 2 gives 15838 - 10007 = 5831. Beyond that they repeat (row 10008 gives 7919
            // again), so with 20000 rows the sort needs the key to settle ties.
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                "WHILE (I <= %1) DO BEGIN "
                                                "INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, ID_CIBLE, LIBELLE_CIBLE) "
                                                "VALUES (:I, 'TEST', MOD(:I * 7919, 10007), 'Abc' || :I); I = I + 1; END END")
                                     .arg(n));
        });
    }

    static std::unique_ptr<TxSourceListe> Source()
    {
        auto s = std::make_unique<TxSourceListe>(BaseJournalFond, QStringLiteral("ID_JOURNAL"));
        s->AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), tcTexte, 100);
        s->AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), tcEntier, 60);
        // Sorting on the scrambled column gives an order unlike that of insertion, so a read that
        // lost its sort would show in the comparisons.
        s->DefinirTri({{QStringLiteral("ID_CIBLE"), stDecroissant}});
        return s;
    }

    static QStringList Cles(TxSourceListe& s)
    {
        QStringList r;
        // Counts the keys read so far; NbLignes() would wait for the end of a background read.
        for (int i = 0; i < s.NbLignesLues(); ++i)
            r << s.Cle(i);
        return r;
    }

    int32_t FPlafond = 0;
};

TEST_F(LectureFond, LesClesArriventParLotsDansLOrdreDeLaLecture)
{
    Remplir(20000);
    auto attendu = Source();
    // With 0 there is no first batch to stop at: the whole list is read here and serves as the
    // reference.
    attendu->Recharger(0);
    ASSERT_EQ(attendu->NbLignesLues(), 20000);

    auto s = Source();
    s->RechargerEnFond(1000);
    EXPECT_TRUE(s->LectureEnFond());
    EXPECT_TRUE(s->LectureEnCours());
    EXPECT_TRUE(s->Charge());
    // Keys enter the source when this thread collects them, so none is there yet, although the
    // source already counts as loaded.
    EXPECT_EQ(s->NbLignesLues(), 0);
    QElapsedTimer chrono;
    chrono.start();
    // The time bound makes a reader that never delivers fail the next expectation instead of
    // hanging the test.
    while (s->NbLignesLues() == 0 && chrono.elapsed() < 20000)
        s->LireSuite(0);
    EXPECT_GT(s->NbLignesLues(), 0);
    // LireSuite returns false once the read is over; the short sleep leaves the processor to the
    // reader between two collections.
    while (s->LireSuite(30))
        QThread::msleep(1);
    EXPECT_FALSE(s->LectureEnCours());
    EXPECT_TRUE(s->ErreurLecture().isEmpty());
    // Comparing complete lists shows that no batch was lost or repeated and that the order holds
    // where two batches meet.
    EXPECT_EQ(Cles(*s), Cles(*attendu));
    EXPECT_EQ(s->Valeur(19999, QStringLiteral("LIBELLE_CIBLE")), attendu->Valeur(19999, QStringLiteral("LIBELLE_CIBLE")));

    // NbLignes waits for the end.
    s->RechargerEnFond(1000);
    EXPECT_EQ(s->NbLignes(), 20000);
    EXPECT_FALSE(s->LectureEnFond());
}

// A refresh may wait a moment for the first keys of its reader, and ask for
// the totals while the rest still come: both readers end with the same
// rows and sums as a plain read.
TEST_F(LectureFond, PremieresClesAttenduesEtTotauxPendantLaLecture)
{
    Remplir(20000);
    auto attendu = Source();
    attendu->Colonne(QStringLiteral("ID_CIBLE"))->Totalisable = true;
    attendu->Colonne(QStringLiteral("ID_CIBLE"))->TypeColonne = tcDecimal;
    attendu->Recharger(0);
    const double total = attendu->Total(QStringLiteral("ID_CIBLE"));
    // A reference of zero would let a total that was never computed pass for a correct one.
    ASSERT_GT(total, 0);

    auto s = Source();
    s->Colonne(QStringLiteral("ID_CIBLE"))->Totalisable = true;
    s->Colonne(QStringLiteral("ID_CIBLE"))->TypeColonne = tcDecimal;
    s->RechargerEnFond(1000);
    ASSERT_TRUE(s->LectureEnFond());
    s->AttendrePremieresCles(1000, 0); // no time given: returns at once
    s->AttendrePremieresCles(1000, 20000);
    // At least 1000, not exactly: the reader may have handed over more by the time the wait ends.
    EXPECT_GE(s->NbLignesLues(), 1000);
    s->DemanderTotaux();
    EXPECT_TRUE(s->TotauxEnCours());
    ASSERT_TRUE(Attendre([&] { return s->PrendreTotaux(); }));
    EXPECT_DOUBLE_EQ(s->Total(QStringLiteral("ID_CIBLE")), total);
    while (s->LireSuite(30))
        QThread::msleep(1);
    EXPECT_EQ(Cles(*s), Cles(*attendu));
    // Checked a second time because the end of the key read must leave the collected total in
    // place.
    EXPECT_DOUBLE_EQ(s->Total(QStringLiteral("ID_CIBLE")), total);
}

TEST_F(LectureFond, LectureSynchroneQuandLeFondNeConvientPas)
{
    Remplir(3000);
    // Each case meets a condition under which RechargerEnFond reads on the calling thread. Attendu
    // tells how far it goes: 1000 keys when the background is switched off, all 3000 in the other
    // cases. Within a transaction, another connection would not see rows that are not yet
    // committed.
    struct Cas {
        const char* Nom;
        std::function<void(TxSourceListe&)> Lire;
        int Attendu;
    };
    const Cas cas[] = {
        {"fond coupé",
         [](TxSourceListe& s) {
             // Switched back on at once, so that the next cases are read synchronously for their
             // own reason and not for this one.
             LectureFondActive = false;
             s.RechargerEnFond(1000);
             LectureFondActive = true;
         },
         1000},
        {"aucune première ligne", [](TxSourceListe& s) { s.RechargerEnFond(0); }, 3000},
        {"regroupée",
         [](TxSourceListe& s) {
             s.DefinirRegroupement({QStringLiteral("LIBELLE_CIBLE")});
             s.RechargerEnFond(1000);
         },
         3000},
        {"dans une transaction", [](TxSourceListe& s) { Connexion().DansTransaction([&] { s.RechargerEnFond(1000); }); },
         3000},
    };
    for (const Cas& c : cas) {
        auto s = Source();
        c.Lire(*s);
        EXPECT_FALSE(s->LectureEnFond()) << c.Nom;
        EXPECT_EQ(s->NbLignesLues(), c.Attendu) << c.Nom;
    }
    EXPECT_EQ(NbLecturesFond.load(), 0);

    // From a background task: its own connection, read at once.
    bool enFond = true;
    int lues = -1;
    // Success is reported as an empty string, so a placeholder is needed to tell "not finished"
    // from "finished without error".
    QString fin = QStringLiteral("?");
    TxTacheFond::Lancer(
        [&] {
            auto s = Source();
            s->RechargerEnFond(1000);
            enFond = s->LectureEnFond();
            lues = s->NbLignesLues();
        },
        [&](const QString& erreur) { fin = erreur; });
    // The worker writes enFond and lues, so they are read only after the end callback has run.
    ASSERT_TRUE(Attendre([&] { return fin != QStringLiteral("?"); }));
    EXPECT_EQ(fin, QString());
    EXPECT_FALSE(enFond);
    EXPECT_EQ(lues, 1000);
}

TEST_F(LectureFond, LaPremiereRemiseTientEnMilleCles)
{
    // Rows after the 1000th come slowly, so the second batch cannot join
    // the first before the test takes it.
    auto l = TxLectureFond::Lancer(Connexion().Params(),
                                   QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS DECLARE J INTEGER; BEGIN N = 0; "
                                                  "WHILE (N < 20000) DO BEGIN N = N + 1; J = 0; "
                                                  "IF (N > 1000) THEN WHILE (J < 30000) DO J = J + 1; SUSPEND; END END"),
                                   {}, false);
    QVector<qint64> num, tout;
    QVector<QString> texte;
    // Starts as true so that the false expected below is the reader's answer and not the initial
    // value; numeric keys come in num.
    bool cleTexte = true, fini = false;
    QString erreur;
    QElapsedTimer chrono;
    chrono.start();
    int n = 0;
    while (n == 0 && chrono.elapsed() < 20000) {
        l->Attendre(20);
        n = l->PrendreCles(num, texte, cleTexte, fini, erreur);
    }
    EXPECT_EQ(n, 1000);
    EXPECT_FALSE(cleTexte);
    ASSERT_EQ(num.size(), 1000);
    EXPECT_EQ(num.front(), 1);
    EXPECT_EQ(num.back(), 1000);
    EXPECT_FALSE(fini);
    // Later hand-overs come every 256 rows once 50 ms have passed.
    while (tout.isEmpty() && chrono.elapsed() < 20000) {
        l->Attendre(20);
        if (l->PrendreCles(num, texte, cleTexte, fini, erreur) > 0)
            tout = num;
    }
    ASSERT_FALSE(tout.isEmpty());
    EXPECT_EQ(tout.front(), 1001);
    // A hand-over can gather several groups if this thread was slow to take them, hence a
    // multiple: 512 passes, 300 does not.
    EXPECT_EQ(tout.size() % 256, 0);
    // Without this, the wait in TearDown would last until the remaining slow rows had been read.
    l->Abandonner();
}

TEST_F(LectureFond, PlafondEtErreurDuFond)
{
    PlafondLignesListe = 1000;
    Remplir(1001);
    auto s = Source();
    s->RechargerEnFond(100);
    s->TerminerLecture();
    EXPECT_TRUE(s->PlafondDepasse());
    // Past the ceiling the list is left empty rather than cut at 1000 rows, and the reason is
    // given by ErreurLecture.
    EXPECT_EQ(s->NbLignesLues(), 0);
    EXPECT_TRUE(s->Charge());
    EXPECT_EQ(s->ErreurLecture(),
              "Cette liste dépasse 1\u00A0000 lignes : filtrez-la (une période, un client, un article) avant de l'ouvrir.");
    EXPECT_FALSE(s->LectureEnCours());

    // Exactly the ceiling is accepted.
    PlafondLignesListe = 1001;
    // The same source is read again: a successful read must clear the flag left by the refused
    // one.
    s->RechargerEnFond(100);
    EXPECT_EQ(s->NbLignes(), 1001);
    EXPECT_FALSE(s->PlafondDepasse());

    auto mauvaise = std::make_unique<TxSourceListe>(QStringLiteral("SELECT ID_JOURNAL, PAS_UNE_COLONNE FROM JOURNAL_AUDIT"),
                                                     QStringLiteral("ID_JOURNAL"));
    mauvaise->RechargerEnFond(100);
    // The launch succeeds even though the column does not exist; the engine's error comes later,
    // through ErreurLecture, once LireSuite has returned false.
    ASSERT_TRUE(mauvaise->LectureEnFond());
    ASSERT_TRUE(Attendre([&] { return !mauvaise->LireSuite(0); }));
    EXPECT_EQ(mauvaise->NbLignesLues(), 0);
    EXPECT_TRUE(mauvaise->Charge());
    EXPECT_FALSE(mauvaise->PlafondDepasse());
    EXPECT_TRUE(mauvaise->ErreurLecture().contains("PAS_UNE_COLONNE")) << mauvaise->ErreurLecture().toStdString();
}

TEST_F(LectureFond, AbandonSansErreurEtCompteurDesLecteurs)
{
    EXPECT_EQ(NbLecturesFond.load(), 0);
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_TRUE(AttendreLecturesFond(20000));
    // No reader: at once, where a wait would take its whole bound.
    EXPECT_LT(chrono.elapsed(), 10000);

    // Abandoned before the worker even opened its connection.
    auto tot = TxLectureFond::Lancer(Connexion().Params(), Longue, {}, false);
    tot->Abandonner();
    chrono.restart();
    EXPECT_TRUE(AttendreLecturesFond(20000));
    EXPECT_LT(chrono.elapsed(), 5000);
    QVector<qint64> num;
    QVector<QString> texte;
    bool cleTexte = true, fini = false;
    // Filled beforehand to show that an abandoned reader really hands back an empty error.
    QString erreur = QStringLiteral("?");
    EXPECT_EQ(tot->PrendreCles(num, texte, cleTexte, fini, erreur), 0);
    EXPECT_TRUE(fini);
    EXPECT_EQ(erreur, QString());

    // Abandoned in the middle of the statement: the engine cancels it.
    auto longue = TxLectureFond::Lancer(Connexion().Params(), Longue, {}, false);
    EXPECT_EQ(NbLecturesFond.load(), 1);
    chrono.restart();
    // The reader is still at work, so the wait uses up its two seconds and returns false. This
    // also lets the statement get under way before it is abandoned.
    EXPECT_FALSE(AttendreLecturesFond(2000));
    EXPECT_GE(chrono.elapsed(), 1900);
    EXPECT_LT(chrono.elapsed(), 20000);
    longue->Abandonner();
    chrono.restart();
    EXPECT_TRUE(AttendreLecturesFond(20000));
    EXPECT_LT(chrono.elapsed(), 5000);
    EXPECT_EQ(longue->PrendreCles(num, texte, cleTexte, fini, erreur), 0);
    EXPECT_TRUE(fini);
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(NbLecturesFond.load(), 0);

    // A source dropped while its reader runs abandons it.
    {
        auto s = std::make_unique<TxSourceListe>(Longue, QStringLiteral("N"));
        s->RechargerEnFond(100);
        EXPECT_TRUE(s->LectureEnFond());
        // Lets the reader start before the closing brace destroys the source.
        QThread::msleep(200);
    }
    EXPECT_TRUE(AttendreLecturesFond(20000));
}

TEST_F(LectureFond, UneLigne)
{
    auto l = TxLectureFond::Lancer(Connexion().Params(),
                                   QStringLiteral("SELECT CAST(? AS INTEGER) + 1, CAST(NULL AS VARCHAR(3)) FROM RDB$DATABASE"),
                                   {41}, true);
    QVariantList v;
    QString erreur;
    ASSERT_TRUE(Attendre([&] { return l->PrendreLigne(v, erreur); }));
    EXPECT_EQ(erreur, QString());
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].toInt(), 42);
    EXPECT_TRUE(v[1].isNull());

    auto vide = TxLectureFond::Lancer(Connexion().Params(), QStringLiteral("SELECT 1, 2 FROM RDB$DATABASE WHERE 1 = 0"), {}, true);
    ASSERT_TRUE(Attendre([&] { return vide->PrendreLigne(v, erreur); }));
    // Without a row there is still one null value for each column, so a caller can index the
    // result. v held 42 before this call, which shows that it was rewritten.
    ASSERT_EQ(v.size(), 2);
    EXPECT_TRUE(v[0].isNull() && v[1].isNull());
}

} // namespace
