/*
 * Checks the functions that sort and validate the rows of a shipping grid, on rows built in memory
 * without a database. The kind of calculation picks the key: CodePostal for cpCodePostal, Borne
 * for the other three. Small tests fix the exact order and the defects by hand, while two larger
 * ones compare the result on hundreds of rows with a plain row-by-row computation, using formulas
 * that make keys collide.
 */
#include "data/reference/Port.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

QVector<TxLignePort> Bornes(std::initializer_list<double> bornes)
{
    QVector<TxLignePort> r;
    for (double b : bornes) {
        TxLignePort l;
        l.Borne = b;
        r.push_back(l);
    }
    return r;
}

QVector<TxLignePort> CodesPort(std::initializer_list<const char*> codes)
{
    QVector<TxLignePort> r;
    for (const char* c : codes) {
        TxLignePort l;
        l.CodePostal = QString::fromLatin1(c);
        r.push_back(l);
    }
    return r;
}

QStringList CodesDe(const QVector<TxLignePort>& l)
{
    QStringList r;
    for (const auto& x : l)
        r << x.CodePostal;
    return r;
}

TEST(Port, TriDesCodesPostaux)
{
    // Codes made of digits compare as numbers and come before the others; 01000 and 1000 are both
    // 1000, so the text decides. perm gives, for each new place, the old index: 01000 stood at
    // index 3.
    auto l = CodesPort({"75001", "1000", "2A004", "01000"});
    QVector<int> perm;
    TrierLignesPort(l, cpCodePostal, perm);
    EXPECT_EQ(CodesDe(l), (QStringList{"01000", "1000", "75001", "2A004"}));
    EXPECT_EQ(perm, (QVector<int>{3, 1, 0, 2}));
    // Others by text ignoring case, then by the text itself.
    auto m = CodesPort({"b1", "B1", "a9", " 20 ", "99999999999999999999"});
    TrierLignesPort(m, cpCodePostal);
    EXPECT_EQ(CodesDe(m), (QStringList{" 20 ", "99999999999999999999", "a9", "B1", "b1"}));
}

// A grid of many bands, keys repeated and codes mixed, comes out in the order
// of a selection of the first smallest band among those left (equal keys in
// their order), for each way of computing.
TEST(Port, UnTriDeCentainesDeTranchesGardeLOrdreDesEgales)
{
    QVector<TxLignePort> lignes;
    for (int i = 0; i < 600; ++i) {
        TxLignePort l;
        // There are 97 distinct bounds over 600 rows, so each comes back six or seven times;
        // quarters are exact in binary, so repeats are exactly equal.
        l.Borne = double((i * 7919) % 97) / 4;
        const QStringList codes{QStringLiteral("75001"), QStringLiteral(" 2a004"), QStringLiteral("2A004"),
                                QStringLiteral("01000"), QStringLiteral("1000"), QStringLiteral("b1")};
        l.CodePostal = codes[(i * 31) % codes.size()];
        // The amount is the row's original index and identifies it after sorting.
        l.Montant = Monnaie(i);
        lignes << l;
    }
    for (TxCalculPort k : {cpMontant, cpColis, cpPoids, cpCodePostal}) {
        QVector<int> attendu;
        QVector<bool> pris(lignes.size(), false);
        for (int tour = 0; tour < lignes.size(); ++tour) {
            int min = -1;
            for (int i = 0; i < lignes.size(); ++i) {
                if (pris[i])
                    continue;
                // While nothing is chosen yet the row is compared with itself, which avoids
                // reading index -1. The strict < keeps the first of equal rows, which is the
                // stability expected of TrierLignesPort.
                const bool avant = k == cpCodePostal
                                       ? ComparerCodesPostaux(lignes[i].CodePostal, lignes[min < 0 ? i : min].CodePostal) < 0
                                       : lignes[i].Borne < lignes[min < 0 ? i : min].Borne;
                if (min < 0 || avant)
                    min = i;
            }
            pris[min] = true;
            attendu << min;
        }
        QVector<TxLignePort> triees = lignes;
        QVector<int> perm;
        TrierLignesPort(triees, k, perm);
        EXPECT_EQ(perm, attendu) << CodesCalculPort(k).toStdString();
        for (int i = 0; i < triees.size(); ++i)
            ASSERT_EQ(triees[i].Montant, lignes[attendu[i]].Montant);
    }
}

// Every band at once gives what each asked alone gives, on hundreds of
// bands with repeated bounds and codes (case and spaces apart), in any order.
TEST(Port, LesDoublonsDeCentainesDeTranchesSontCeuxDeChacune)
{
    const QStringList codes{QStringLiteral("75001"), QStringLiteral(" 2a004"), QStringLiteral("2A004 "),
                            QStringLiteral("01000"), QStringLiteral("1000"), QStringLiteral("b1"), QStringLiteral("B1")};
    for (const int n : {0, 1, 2, 600}) {
        QVector<TxLignePort> lignes;
        for (int i = 0; i < n; ++i) {
            TxLignePort l;
            // 0.1 + 0.2 is not exactly 0.3 in binary, while row 60 gets 3 / 10 (60 * 7919 % 131 =
            // 3). Both ways of finding duplicates have to agree on such near-equal bounds.
            l.Borne = i % 5 == 4 ? 0.1 + 0.2 : double((i * 7919) % 131) / 10;
            // The first two rows get b1 and B1, a duplicate apart from case even in the grid of
            // two. Further on, code and suffix repeat after 350 rows, the common multiple of 7 and
            // 50.
            l.CodePostal = i < 2 ? codes[i + 5] : codes[(i * 31) % codes.size()] + QString::number(i % 50);
            lignes << l;
        }
        for (TxCalculPort k : {cpMontant, cpColis, cpPoids, cpCodePostal}) {
            const QVector<bool> tous = LignesEnDouble(k, lignes);
            ASSERT_EQ(tous.size(), lignes.size());
            int doublons = 0;
            for (int i = 0; i < lignes.size(); ++i) {
                ASSERT_EQ(tous[i], LigneEnDouble(k, lignes, i)) << CodesCalculPort(k).toStdString() << " " << i;
                doublons += tous[i] ? 1 : 0;
            }
            EXPECT_EQ(DefautsGrille(k, lignes).Contient(dpDoublon), doublons > 0);
            // Without real duplicates in the large grid, the comparisons above would hold
            // trivially.
            if (n == 600)
                EXPECT_GT(doublons, 0);
        }
    }
}

TEST(Port, TriStableDesBornes)
{
    auto l = Bornes({10, 5, 20});
    QVector<int> perm;
    TrierLignesPort(l, cpPoids, perm);
    EXPECT_EQ(perm, (QVector<int>{1, 0, 2}));
    EXPECT_EQ(l[0].Borne, 5);
    EXPECT_EQ(l[2].Borne, 20);
    auto egales = Bornes({7, 3, 7, 3 + 1e-13});
    egales[0].Montant = Monnaie(1);
    egales[2].Montant = Monnaie(2);
    TrierLignesPort(egales, cpColis, perm);
    EXPECT_EQ(perm, (QVector<int>{1, 3, 0, 2})); // equal keys keep their order
    EXPECT_EQ(egales[2].Montant, Monnaie(1));
    auto une = Bornes({4});
    TrierLignesPort(une, cpMontant, perm);
    EXPECT_EQ(perm, (QVector<int>{0}));
}

TEST(Port, DoublonsPlafondEtBornes)
{
    const auto l = Bornes({5, 10, 10});
    EXPECT_FALSE(LigneEnDouble(cpPoids, l, 0));
    // Only the later row of an equal pair is reported, and an index past the end is simply no
    // duplicate.
    EXPECT_FALSE(LigneEnDouble(cpPoids, l, 1));
    EXPECT_TRUE(LigneEnDouble(cpPoids, l, 2));
    EXPECT_FALSE(LigneEnDouble(cpPoids, l, 3));
    EXPECT_TRUE(DefautsGrille(cpPoids, l).Contient(dpDoublon));
    EXPECT_TRUE(LigneEnDouble(cpCodePostal, CodesPort({"2a004", " 2A004 "}), 1));

    // A grid by bound must end with a ceiling: by weight 9999999 passes where 50 does not. Postal
    // codes need none, and an empty grid reports dpVide alone.
    EXPECT_EQ(DefautsGrille(cpPoids, Bornes({5, 50})), (TxDefautsPort{dpPlafondManquant}));
    EXPECT_EQ(DefautsGrille(cpPoids, Bornes({5, 9999999})), TxDefautsPort());
    EXPECT_EQ(DefautsGrille(cpMontant, Bornes({999999})), TxDefautsPort());
    EXPECT_EQ(DefautsGrille(cpCodePostal, CodesPort({"75001"})), TxDefautsPort());
    EXPECT_EQ(DefautsGrille(cpCodePostal, {}), (TxDefautsPort{dpVide}));
    EXPECT_EQ(DefautsGrille(cpPoids, {}), (TxDefautsPort{dpVide}));

    const auto b = Bornes({5, 10, 20});
    EXPECT_EQ(BornePrecedente(b, 2), 10);
    EXPECT_EQ(BornePrecedente(b, 0), 0);
    // The search goes by value, not by position: below 20 the nearest bound is 10, in the last
    // row. With none below, or an index out of range, the answer is 0.
    EXPECT_EQ(BornePrecedente(Bornes({20, 5, 10}), 0), 10);
    EXPECT_EQ(BornePrecedente(b, 3), 0);
    EXPECT_EQ(BornePrecedente(b, -1), 0);

    EXPECT_TRUE(LignesRenseignees(cpColis, b));
    EXPECT_FALSE(LignesRenseignees(cpColis, Bornes({3, 0})));
    EXPECT_FALSE(LignesRenseignees(cpCodePostal, CodesPort({"75001", "  "})));
}

TEST(Port, CodesEtLibelles)
{
    // Reading ignores case and outer spaces but wants the whole code: POIDS_NET is not taken for
    // POIDS, and unknown or null text falls back to cpMontant.
    EXPECT_EQ(CalculPortDeCode(QStringLiteral(" poids ")), cpPoids);
    EXPECT_EQ(CalculPortDeCode(QStringLiteral("code_postal")), cpCodePostal);
    EXPECT_EQ(CalculPortDeCode(QString()), cpMontant);
    EXPECT_EQ(CalculPortDeCode(QStringLiteral("POIDS_NET")), cpMontant);
    for (TxCalculPort k : {cpMontant, cpColis, cpPoids, cpCodePostal})
        EXPECT_EQ(CalculPortDeCode(CodesCalculPort(k)), k);
    EXPECT_EQ(LibelleCalculPort(cpMontant), QStringLiteral("Montant facturé"));
    EXPECT_FALSE(AvecTypeTarif(cpMontant));
    EXPECT_TRUE(AvecGrilleComplementaire(cpColis));
}

} // namespace
