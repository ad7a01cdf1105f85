// Periods: bounds from a fixed day, labels, months, text codes and the home
// period a user keeps in the dossier.
#include "core/Connexion.h"
#include "core/Periode.h"
#include "core/Session.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds a day with no time part, which is how the bounds of a period are expected.
DateHeure JPeriode(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

class Periodes : public ::testing::Test {
protected:
    // Fixes today at 20 August 2025, since the bounds are worked out from the current day. Without
    // it, the expected dates would hold for one month at most.
    void SetUp() override { DefinirHorlogePeriode(JPeriode(2025, 8, 20)); }
    // The clock is set outside the fixture object, so the fixed day would otherwise follow into
    // later tests.
    void TearDown() override { DefinirHorlogePeriode({}); }
};

} // namespace

TEST_F(Periodes, BornesEtLibelles)
{
    struct Cas {
        TxCodePeriode Code;
        DateHeure Du, Au;
        DateHeure AttenduDu, AttenduAu;
        const char* Libelle;
        int NbMois;
    };
    // The current month counts as one of the months: six months back from August 2025 start on 1
    // March. A free period with no dates is the first day of the month alone. With a start of 15
    // March at 10:30 (0.4375 of a day) and an end of 10 March, the time is dropped and the end is
    // raised to the start. An unknown code, 42, falls back to twelve months.
    const Cas cas[] = {
        {cpTrimestre, {}, {}, JPeriode(2025, 7, 1), JPeriode(2025, 9, 30), "3e trimestre 2025", 3},
        {cpSixMois, {}, {}, JPeriode(2025, 3, 1), JPeriode(2025, 8, 31), "Les six derniers mois", 6},
        {cpMois, {}, {}, JPeriode(2025, 8, 1), JPeriode(2025, 8, 31), "Août 2025", 1},
        {cpLibre, {}, {}, JPeriode(2025, 8, 1), JPeriode(2025, 8, 1), "Du 01/08/2025 au 01/08/2025", 1},
        {cpLibre, JPeriode(2025, 3, 15) + 0.4375, JPeriode(2025, 3, 10), JPeriode(2025, 3, 15), JPeriode(2025, 3, 15), "Du 15/03/2025 au 15/03/2025", 1},
        {cpExercice, {}, {}, JPeriode(2025, 1, 1), JPeriode(2025, 12, 31), "Exercice 2025", 12},
        {cpAnnee, {}, {}, JPeriode(2025, 1, 1), JPeriode(2025, 12, 31), "Année 2025", 12},
        {cpDouzeMois, {}, {}, JPeriode(2024, 9, 1), JPeriode(2025, 8, 31), "Les douze derniers mois", 12},
        {TxCodePeriode(42), {}, {}, JPeriode(2024, 9, 1), JPeriode(2025, 8, 31), "Les douze derniers mois", 12},
    };
    for (const Cas& k : cas) {
        const TxPeriode p = TxPeriode::Par(k.Code, k.Du, k.Au);
        EXPECT_EQ(p.Du, k.AttenduDu) << k.Libelle;
        EXPECT_EQ(p.Au, k.AttenduAu) << k.Libelle;
        EXPECT_EQ(p.Libelle(), QString::fromUtf8(k.Libelle));
        EXPECT_EQ(p.NbMois(), k.NbMois) << k.Libelle;
    }
    // Moves the clock to February to reach the first quarter, whose ending is "er" and not "e".
    DefinirHorlogePeriode(JPeriode(2025, 2, 3));
    EXPECT_EQ(TxPeriode::Par(cpTrimestre).Libelle(), u"1er trimestre 2025");

    // With a company in the session, the financial year takes its dates instead of the calendar
    // year found above, and a year that spans two calendar years shows both.
    TxSociete s;
    s.Id = 1;
    s.ExerciceDebut = JPeriode(2023, 7, 1);
    s.ExerciceFin = JPeriode(2024, 6, 30);
    Session().DefinirSociete(s);
    EXPECT_EQ(TxPeriode::Par(cpExercice).Libelle(), u"Exercice 2023-2024");
    // This fixture does not close the session, so the company is emptied by hand; otherwise the
    // next test would still see its financial year.
    Session().DefinirSociete(TxSociete());
}

TEST_F(Periodes, MoisEtCodes)
{
    QVector<Monnaie> montants;
    QStringList libelles;
    const TxPeriode douze = TxPeriode::DouzeMois();
    EXPECT_EQ(xPreparerMois(douze, montants, libelles), 12);
    EXPECT_EQ(libelles.first(), u"sept. 24");
    EXPECT_EQ(libelles.last(), u"août 25");
    const TxPeriode longue = TxPeriode::Par(cpLibre, JPeriode(2023, 1, 1), JPeriode(2024, 12, 31));
    // The same two lists are passed again and must be refilled, not added to: 24 amounts, not 36.
    // Over this longer period the labels change from "sept. 24" to the form "02/24".
    EXPECT_EQ(xPreparerMois(longue, montants, libelles), 24);
    EXPECT_EQ(libelles[13], u"02/24");
    EXPECT_EQ(montants.size(), 24);
    // Two days in a row, but in two different months: NbMois counts the calendar months touched,
    // not the time elapsed.
    EXPECT_EQ(TxPeriode::Par(cpLibre, JPeriode(2025, 1, 31), JPeriode(2025, 2, 1)).NbMois(), 2);
    // The place of a month is counted from the first one: January 2023 is 0, so February 2024 is
    // 12 + 1 = 13, the same place as its label above. A month outside the period gives -1, which
    // must be tested before it is used as an index.
    EXPECT_EQ(longue.Case(2024, 2), 13);
    EXPECT_EQ(longue.Case(2025, 1), -1);

    // Codes are read whatever their case and outer spaces. An empty or unknown one gives twelve
    // months, so a damaged stored value still yields a period.
    const std::pair<const char*, TxCodePeriode> codes[] = {
        {" 6m ", cpSixMois}, {" exo ", cpExercice}, {"", cpDouzeMois}, {"12M", cpDouzeMois}, {"LIBRE", cpLibre}, {"x", cpDouzeMois}};
    for (const auto& [texte, code] : codes)
        EXPECT_EQ(TxPeriode::CodeDe(QString::fromLatin1(texte)), code) << texte;
    EXPECT_EQ(TxPeriode::Par(cpSixMois).CodeTexte(), u"6M");
    // The format is strict: a month or day of one digit is refused, and so is a day that does not
    // exist. Both give an empty date and raise nothing.
    EXPECT_EQ(LireDateJour(QStringLiteral("2025-2-3")), DateHeure());
    EXPECT_EQ(LireDateJour(QStringLiteral("2025-02-30")), DateHeure());
}

// Needs the database as well as the fixed clock, because the period kept for a user is stored in
// PARAMETRES_UTILISATEURS.
class PeriodesMemorisees : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        DefinirHorlogePeriode(JPeriode(2025, 8, 20));
    }
    void TearDown() override
    {
        Session().Fermer();
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
};

TEST_F(PeriodesMemorisees, UnePeriodeLibreSeGardeEtSeRelit)
{
    EXPECT_EQ(TxPeriode::Memorisee().Code, cpDouzeMois); // nobody signed in
    // The user is really created, and the id given by the database is put into the session below,
    // so that Memoriser writes under that user.
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('P', 'P') RETURNING ID_UTILISATEUR"));
        q->Executer();
        id = q->Champ(0).Entier();
    });
    TxUtilisateur u;
    u.Id = id;
    u.Code = QStringLiteral("P");
    Session().Ouvrir(u);
    TxPeriode::Par(cpLibre, JPeriode(2025, 2, 3), JPeriode(2025, 2, 10)).Memoriser();
    // Reads the stored text directly, without going through Memorisee, so a fault shared by
    // writing and reading back would still show.
    auto lire = [&](const char* cle) {
        return Connexion().ScalaireChaine(
            QStringLiteral("SELECT VALEUR FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ? AND CLE = ?"), {id, QString::fromLatin1(cle)}, {});
    };
    EXPECT_EQ(lire("ACCUEIL.PERIODE"), u"LIBRE");
    EXPECT_EQ(lire("ACCUEIL.PERIODE_DU"), u"2025-02-03");
    EXPECT_EQ(lire("ACCUEIL.PERIODE_AU"), u"2025-02-10");
    const TxPeriode p = TxPeriode::Memorisee();
    EXPECT_EQ(p.Code, cpLibre);
    EXPECT_EQ(p.Du, JPeriode(2025, 2, 3));
    EXPECT_EQ(p.Au, JPeriode(2025, 2, 10));
    // Another code keeps the dates, which are then ignored.
    TxPeriode::Par(cpMois).Memoriser();
    EXPECT_EQ(lire("ACCUEIL.PERIODE_DU"), u"2025-02-03");
    // The month is worked out again from the clock, 1 August, although 3 February is still stored.
    EXPECT_EQ(TxPeriode::Memorisee().Du, JPeriode(2025, 8, 1));
}
