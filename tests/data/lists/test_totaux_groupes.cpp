/*
 * These tests run a list source over six known audit rows and check its column totals, its nested
 * groups and its distinct values. The fixture writes the rows and builds a fresh source. Each test
 * then loads rows, changes a filter, sort or grouping, and compares the result with numbers worked
 * out by hand from those rows. Whether totals are computed in the background or within the call
 * hangs on one global flag, which the fixture clears after each test.
 */
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"

#include "core/Connexion.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The ACTION filter limits the list to the rows written by Ligne, so other audit entries cannot
// alter the counts. The cast drops the time, so rows of one day share one JOUR value.
const QString BaseTotaux = QStringLiteral(
    "SELECT ID_JOURNAL, POSTE, CLE_FONCTION, ID_CIBLE, ID_PARENT, CAST(HORODATAGE AS DATE) AS JOUR "
    "FROM JOURNAL_AUDIT WHERE ACTION = 'TEST'");

class TotauxGroupes : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        // An ASSERT that fails in the middle of a test returns with the flag still true, so it is
        // reset here. New readings then stay in the foreground while the running ones are waited
        // for, and the base class tears down only after that.
        LectureFondActive = false;
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }

    // The connection is a parameter so that a test can insert through a second one. ID_PARENT is
    // not written and stays NULL, which the totals of that column rely on.
    static void Ligne(TxConnexion& c, int id, const QVariant& poste, const QString& fonction, qint64 cible,
                      const QString& jour = QStringLiteral("2026-10-15"))
    {
        c.DansTransaction([&] {
            c.Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, POSTE, CLE_FONCTION, ID_CIBLE, "
                                      "HORODATAGE) VALUES (?, 'TEST', ?, ?, ?, CAST(? AS TIMESTAMP))"),
                       {id, poste, fonction, cible, jour});
        });
    }

    // POSTE: NULL, '', A, A, A, B; CLE_FONCTION x, x, x, y, y, y.
    static void Remplir()
    {
        Ligne(Connexion(), 1, QVariant(), "x", 1, "2027-01-02");
        Ligne(Connexion(), 2, QString(""), "x", 2, "2026-12-01");
        Ligne(Connexion(), 3, QString("A"), "x", 3);
        Ligne(Connexion(), 4, QString("A"), "y", 4);
        Ligne(Connexion(), 5, QString("A"), "y", 5, "2026-12-01");
        Ligne(Connexion(), 6, QString("B"), "y", 6);
    }

    // The two Totalisable columns give each group two totals, in column order: index 0 is
    // ID_CIBLE, index 1 is ID_PARENT.
    static std::unique_ptr<TxSourceListe> Source()
    {
        auto s = std::make_unique<TxSourceListe>(BaseTotaux, QStringLiteral("ID_JOURNAL"));
        s->AjouterColonne(QStringLiteral("POSTE"), QStringLiteral("Poste"), tcTexte, 100);
        s->AjouterColonne(QStringLiteral("CLE_FONCTION"), QStringLiteral("Fonction"), tcTexte, 100);
        s->AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), tcEntier, 60)->Totalisable = true;
        s->AjouterColonne(QStringLiteral("ID_PARENT"), QStringLiteral("Parent"), tcEntier, 60)->Totalisable = true;
        s->AjouterColonne(QStringLiteral("JOUR"), QStringLiteral("Jour"), tcDate, 80);
        return s;
    }
};

// The same scenario runs once with background totals and once with immediate ones; both must end
// with the same figures.
TEST_F(TotauxGroupes, TotauxEnFondEtTotauxAussitot)
{
    Remplir();
    for (const bool fond : {true, false}) {
        LectureFondActive = fond;
        auto s = Source();
        s->RechargerEnFond(1000);
        s->TerminerLecture();
        s->DemanderTotaux();
        // Right after the request the background pass is still pending, while the foreground pass
        // has already finished.
        EXPECT_EQ(s->TotauxEnCours(), fond);
        EXPECT_EQ(s->TotauxPrets(), !fond);
        // The background result has to be collected with PrendreTotaux. The second condition ends
        // the wait at once in the foreground pass, where the totals are ready beforehand.
        ASSERT_TRUE(Attendre([&] { return s->PrendreTotaux() || s->TotauxPrets(); })) << fond;
        EXPECT_TRUE(s->TotauxPrets());
        EXPECT_FALSE(s->TotauxEnCours());
        // 1+2+3+4+5+6 = 21. The lower-case name also shows that the column lookup ignores case.
        EXPECT_EQ(s->Total(QStringLiteral("id_cible")), 21);
        EXPECT_EQ(s->Total(QStringLiteral("ID_PARENT")), 0) << "every value NULL";
        EXPECT_EQ(s->Total(QStringLiteral("POSTE")), 0);

        // A hidden column leaves the totals at the next request.
        s->Colonne(QStringLiteral("ID_CIBLE"))->Visible = false;
        s->Colonne(QStringLiteral("ID_CIBLE"))->Filtre = QStringLiteral(">3");
        s->InvaliderDonnees();
        EXPECT_FALSE(s->TotauxPrets());
        // The 0 comes from the hidden column, not from missing totals: further down, Total gives
        // 15 after an invalidation without any new request.
        EXPECT_EQ(s->Total(QStringLiteral("ID_CIBLE")), 0);

        // No visible totalled column: computed at once.
        s->Colonne(QStringLiteral("ID_PARENT"))->Visible = false;
        s->InvaliderDonnees();
        s->DemanderTotaux();
        EXPECT_TRUE(s->TotauxPrets());
        EXPECT_FALSE(s->TotauxEnCours());

        // An empty result totals 0; the filter applies.
        s->Colonne(QStringLiteral("ID_CIBLE"))->Visible = true;
        s->InvaliderDonnees();
        // The filter >3 set while the column was hidden is still in force: 4+5+6 = 15.
        EXPECT_EQ(s->Total(QStringLiteral("ID_CIBLE")), 15);
        s->Colonne(QStringLiteral("ID_CIBLE"))->Filtre = QStringLiteral(">100");
        s->RechargerEnFond(1000);
        s->TerminerLecture();
        s->DemanderTotaux();
        ASSERT_TRUE(Attendre([&] { return s->PrendreTotaux() || s->TotauxPrets(); }));
        EXPECT_EQ(s->Total(QStringLiteral("ID_CIBLE")), 0);
    }
}

// Groups come as a flat list in which each parent is followed by its children, with row ranges
// that index the loaded list.
TEST_F(TotauxGroupes, GroupesSurDeuxColonnes)
{
    Remplir();
    auto s = Source();
    s->DefinirRegroupement({QStringLiteral("POSTE"), QStringLiteral("CLE_FONCTION")});
    s->Recharger(0);
    ASSERT_EQ(s->NbLignes(), 6);
    struct Attendu {
        int Niveau;
        const char* Valeur;
        QString Chemin;
        int Debut, Fin;
        double Cibles;
    };
    const QChar u1 = SeparateurCheminGroupe;
    // NULL and the empty string fall into one group, shown as "(vide)" but with an empty path; its
    // child's path therefore starts with the separator. Group A covers rows 2 to 4 and totals
    // 3+4+5 = 12, split into 3 for x and 4+5 = 9 for y.
    const Attendu attendu[] = {
        {0, "(vide)", "", 0, 1, 3},          {1, "x", QString(u1) + "x", 0, 1, 3},
        {0, "A", "A", 2, 4, 12},             {1, "x", "A" + QString(u1) + "x", 2, 2, 3},
        {1, "y", "A" + QString(u1) + "y", 3, 4, 9}, {0, "B", "B", 5, 5, 6},
        {1, "y", "B" + QString(u1) + "y", 5, 5, 6},
    };
    ASSERT_EQ(s->NbGroupes(), 7);
    for (int i = 0; i < 7; ++i) {
        const TxGroupeListe g = s->Groupe(i);
        const Attendu& a = attendu[i];
        EXPECT_EQ(g.Niveau, a.Niveau) << i;
        EXPECT_EQ(g.Valeur, a.Valeur) << i;
        EXPECT_EQ(g.Chemin, a.Chemin) << i;
        EXPECT_EQ(g.Debut, a.Debut) << i;
        EXPECT_EQ(g.Fin, a.Fin) << i;
        // Fin is inclusive, hence the + 1: rows 2 to 4 make three.
        EXPECT_EQ(g.Nb, a.Fin - a.Debut + 1) << i;
        ASSERT_EQ(g.Totaux.size(), 2) << i;
        EXPECT_EQ(g.Totaux[0], a.Cibles) << i;
        EXPECT_EQ(g.Totaux[1], 0) << i;
    }
    // The rows the groups cover are the list's rows.
    EXPECT_EQ(s->Valeur(2, QStringLiteral("POSTE")), "A");
    EXPECT_EQ(s->Valeur(4, QStringLiteral("CLE_FONCTION")), "y");
    // An index outside 0 to 6 gives an empty group instead of failing.
    EXPECT_EQ(s->Groupe(-1).Nb, 0);
    EXPECT_TRUE(s->Groupe(7).Chemin.isEmpty());
    EXPECT_TRUE(s->Groupe(7).Totaux.isEmpty());

    // Descending on the first grouping column: groups follow the rows.
    s->DefinirTri({{QStringLiteral("POSTE"), stDecroissant}});
    s->Recharger(0);
    ASSERT_EQ(s->NbGroupes(), 7);
    EXPECT_EQ(s->Groupe(0).Valeur, "B");
    EXPECT_EQ(s->Groupe(5).Valeur, "(vide)");
    // Descending, B takes row 0 and A rows 1 to 3, so the blank group starts at row 4. Its index
    // is 5 because B brings one child and A two.
    EXPECT_EQ(s->Groupe(5).Debut, 4);
}

// Rows and groups are read by separate queries. The row added in between makes them disagree, and
// no groups are given rather than ranges that miss the loaded rows.
TEST_F(TotauxGroupes, UneLigneAjouteeEntreLesDeuxLecturesNeLaissePasDeGroupe)
{
    Remplir();
    auto s = Source();
    s->DefinirRegroupement({QStringLiteral("POSTE")});
    s->Recharger(0);
    ASSERT_EQ(s->NbLignes(), 6);
    auto autre = AutrePoste();
    Ligne(*autre, 7, QString("C"), "z", 7);
    // This must be the first call that asks for groups: asking before the insert would read them
    // while they still match the six rows.
    EXPECT_EQ(s->NbGroupes(), 0);
    EXPECT_EQ(s->Groupe(0).Nb, 0);
    s->Recharger(0);
    // A fresh load brings both readings back in step: blank, A, B and C.
    EXPECT_EQ(s->NbGroupes(), 4);
}

TEST_F(TotauxGroupes, ValeursDistinctes)
{
    Remplir();
    auto s = Source();
    // The order is by date, not by displayed text, which would put 01/12/2026 before 15/10/2026.
    // The second argument caps the list, so a limit of 2 drops the latest day.
    EXPECT_EQ(s->ValeursDistinctes(QStringLiteral("jour"), 60), QStringList({"15/10/2026", "01/12/2026", "02/01/2027"}));
    EXPECT_EQ(s->ValeursDistinctes(QStringLiteral("JOUR"), 2), QStringList({"15/10/2026", "01/12/2026"}));
    EXPECT_EQ(s->ValeursDistinctes(QStringLiteral("POSTE"), 60), QStringList({"A", "B"})) << "NULL and blank left out";
    EXPECT_TRUE(s->ValeursDistinctes(QStringLiteral("ABSENTE"), 60).isEmpty());
    // The query names a column that does not exist, so it fails in the database; the caller gets
    // an empty list instead of an error.
    TxSourceListe mauvaise(QStringLiteral("SELECT PAS_UNE_COLONNE AS JOUR FROM RDB$DATABASE"), QStringLiteral("JOUR"));
    mauvaise.AjouterColonne(QStringLiteral("JOUR"), QStringLiteral("Jour"), tcDate, 80);
    EXPECT_TRUE(mauvaise.ValeursDistinctes(QStringLiteral("JOUR"), 60).isEmpty());
}

} // namespace
