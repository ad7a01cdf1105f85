/*
 * Checks how the next roadworthiness visit is worked out: CalculerEcheanceCt takes a regime, a
 * genre, an energy, two dates and the past visits, and returns a day, the kind of visit due and
 * whether that day is an estimate. One table feeds it cases that yield a day, a second one cases
 * that yield none. The last test covers the code and label lookups. All data is literal, with no
 * database.
 */
#include "core/ControleTechnique.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

DateHeure J(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

// Leaving out limite gives an empty date, so the due day is counted from the visit itself.
TxVisiteCt V(DateHeure jour, const char* nature, const char* resultat, DateHeure limite = {})
{
    return {jour, QString::fromLatin1(nature), QString::fromLatin1(resultat), limite};
}

struct Cas {
    const char* Nom;
    const char* Regime;
    const char* Genre;
    const char* Energie;
    DateHeure Mec;
    DateHeure Reference;
    QVector<TxVisiteCt> Visites;
    DateHeure Attendue;
    const char* Attendu;
    bool Estimee;
};

TEST(ControleTechnique, EcheancesDuTableau)
{
    // Due days fall one day before the anniversary. Without a visit, 15 March 2020 plus four years
    // gives 14 March 2024, then a two-year step reaches 14 March 2026 for a reference of 10
    // January 2026. A day the target month lacks is clamped before one is taken off: 29 February
    // 2024 leads to 28 February 2026, hence the 27th. A recheck on 15 July 2025 keeps counting
    // from the visit of 1 June, hence 31 May 2027. A certificate limit of 24 December 2026
    // replaces the computed 9 January 2027.
    const Cas cas[] = {
        {"VL sans visite, roulée jusqu'à la référence", "VL", "VP", "ES", J(2020, 3, 15), J(2026, 1, 10), {},
         J(2026, 3, 14), "PER", true},
        {"VL sans visite ni référence", "VL", "VP", "ES", J(2020, 3, 15), {}, {}, J(2024, 3, 14), "PER", true},
        {"VUL après une périodique favorable", "VUL", "CTTE", "GO", J(2019, 1, 1), {},
         {V(J(2025, 5, 20), "PER", "A")}, J(2026, 5, 19), "POL", false},
        {"VUL après la pollution", "VUL", "CTTE", "GO", J(2019, 1, 1), {},
         {V(J(2025, 5, 20), "PER", "A"), V(J(2026, 5, 10), "POL", "A")}, J(2027, 5, 19), "PER", false},
        {"VUL électrique traité en VL", "VUL", "CTTE", "el", J(2019, 1, 1), {}, {V(J(2025, 5, 20), "PER", "A")},
         J(2027, 5, 19), "PER", false},
        {"Défavorable : contre-visite", "AUTO", "VP", "ES", J(2019, 1, 1), {}, {V(J(2025, 6, 1), "PER", "S")},
         J(2025, 7, 31), "CV", false},
        {"Contre-visite comptée de la visite qu'elle suit", "AUTO", "VP", "ES", J(2019, 1, 1), {},
         {V(J(2025, 6, 1), "PER", "S"), V(J(2025, 7, 15), "CV", "A")}, J(2027, 5, 31), "PER", false},
        {"Contre-visite seule : périodique de son jour", "VL", "VP", "", J(2019, 1, 1), {},
         {V(J(2025, 7, 15), "CV", "A")}, J(2027, 7, 14), "PER", false},
        {"29 février", "VL", "VP", "", J(2019, 1, 1), {}, {V(J(2024, 2, 29), "PER", "A")}, J(2026, 2, 27), "PER",
         false},
        {"PL défavorable le 31 janvier", "PL", "CAM", "GO", J(2019, 1, 1), {}, {V(J(2025, 1, 31), "PER", "R")},
         J(2025, 2, 27), "CV", false},
        {"Limite du procès-verbal", "VL", "VP", "", J(2019, 1, 1), {},
         {V(J(2025, 1, 10), "PER", "A", J(2026, 12, 24))}, J(2026, 12, 24), "PER", false},
        {"Collection après une visite", "COLL", "VP", "", J(1970, 1, 1), {}, {V(J(2025, 3, 1), "PER", "A")},
         J(2030, 2, 28), "PER", false},
        {"Deux visites du même jour : la dernière du tableau", "VL", "VP", "", J(2019, 1, 1), {},
         {V(J(2025, 6, 1), "PER", "A"), V(J(2025, 6, 1), "PER", "S")}, J(2025, 7, 31), "CV", false},
    };
    for (const Cas& c : cas) {
        const TxEcheanceCt e = CalculerEcheanceCt(QString::fromLatin1(c.Regime), QString::fromLatin1(c.Genre),
                                                  QString::fromLatin1(c.Energie), c.Mec, c.Reference, c.Visites);
        // Compared as days, so a time of day in either DateHeure plays no part.
        EXPECT_EQ(e.Jour.VersDate(), c.Attendue.VersDate()) << c.Nom;
        EXPECT_EQ(e.Attendu, QString::fromLatin1(c.Attendu)) << c.Nom;
        EXPECT_EQ(e.Estimee, c.Estimee) << c.Nom;
        EXPECT_TRUE(e.Soumis) << c.Nom;
    }
}

TEST(ControleTechnique, SansDate)
{
    // COLL has no day here for want of a visit, whereas the table above gives it five years after
    // one. REM under AUTO and the unknown XYZ both end as AUCUN.
    struct {
        const char* Regime;
        const char* Genre;
        const char* Attendu;
    } cas[] = {{"COLL", "VP", "COLL"}, {"AUTO", "REM", "AUCUN"}, {"AUCUN", "VP", "AUCUN"}, {"XYZ", "VP", "AUCUN"}};
    for (const auto& c : cas) {
        const TxEcheanceCt e = CalculerEcheanceCt(QString::fromLatin1(c.Regime), QString::fromLatin1(c.Genre), QString(),
                                                  J(2000, 1, 1), J(2026, 1, 1), {});
        EXPECT_TRUE(e.Jour.EstVide()) << c.Regime;
        EXPECT_TRUE(e.Attendu.isEmpty()) << c.Regime;
        EXPECT_EQ(e.Regime, QString::fromLatin1(c.Attendu)) << c.Regime;
    }
    EXPECT_FALSE(CalculerEcheanceCt(QStringLiteral("AUTO"), QStringLiteral("REM"), {}, J(2000, 1, 1), {}, {}).Soumis);
}

TEST(ControleTechnique, RegimesEtLibelles)
{
    EXPECT_EQ(CodesRegimeCt().size(), 9);
    EXPECT_EQ(RegimeCtDuCode(QStringLiteral(" pl ")).ContreVisiteMois, 1);
    // AUTO is no regime of its own: looked up directly it gives AUCUN, and it takes a genre to
    // resolve it.
    EXPECT_EQ(RegimeCtDuCode(QStringLiteral("AUTO")).Code, QStringLiteral("AUCUN"));
    EXPECT_EQ(RegimeCtDuGenre(QString()), QStringLiteral("VL"));
    EXPECT_EQ(RegimeCtDuGenre(QStringLiteral("ctte")), QStringLiteral("VUL"));
    EXPECT_EQ(RegimeCtDuGenre(QStringLiteral("MTT1")), QStringLiteral("L"));
    EXPECT_EQ(RegimeCtEffectif(QStringLiteral("VUL"), QStringLiteral("VP"), QStringLiteral(" h2 ")), QStringLiteral("VL"));
    EXPECT_EQ(RegimeCtEffectif(QStringLiteral("inconnu"), QStringLiteral("VP"), {}), QStringLiteral("AUCUN"));
    // An empty code reads as automatic and an unknown one as not subject, so the two cases must
    // stay apart.
    EXPECT_EQ(LibelleRegimeCt(QString()), QStringLiteral("Automatique, selon le genre (J.1)"));
    EXPECT_EQ(LibelleRegimeCt(QStringLiteral("ZZ")), QStringLiteral("Non soumis au contrôle technique"));
    EXPECT_EQ(LibelleNatureVisite(QStringLiteral("pol")), QStringLiteral("Complémentaire pollution"));
    EXPECT_EQ(LibelleNatureControle(QStringLiteral("POL")), QStringLiteral("Visite complémentaire pollution"));
    EXPECT_EQ(LibelleResultatCt(QStringLiteral("r")), QStringLiteral("Défavorable, défaillances critiques"));
    // An empty result counts as favourable, which is also why a default visit is favourable below.
    EXPECT_EQ(LibelleResultatCt(QString()), QStringLiteral("Favorable"));
    EXPECT_TRUE(TxVisiteCt{}.Favorable());
}

} // namespace
