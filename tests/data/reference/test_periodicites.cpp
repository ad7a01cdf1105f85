/*
 * Checks recurrence rules first as plain values in memory, then through the embedded database. The
 * in-memory tests run tables of cases and compare text: dates joined by spaces for Prochaines, a
 * French sentence for LibelleAuto. The database tests go through saving, rereading, concurrent
 * change, code lookup, use counts and deletion. Saving writes normalised values and the new row
 * version back into the object passed, so the order of saves decides which copy is stale.
 */
#include "core/Connexion.h"
#include "data/reference/Periodicites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;

namespace {

DateHeure LePeriodicites(int a, int m, int j, int h = 0) { return DateHeure::Depuis(a, m, j, h); }

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Bits of a mask, bit 0 being Monday: Thursday is 1 << 3 = 8, and Monday with Thursday gives 9.
// JourSemaine, by contrast, holds a plain day number, 5 for Friday.
constexpr int Lundi = 1, Jeudi = 8;
constexpr int Janvier = 1, Mars = 4, Avril = 8, Juin = 32, Juillet = 64, Octobre = 512;

// The family is left as Nouveau() sets it, which is monthly. A day of 0 stands for the last day of
// the month. Nouveau() also turns on the move to a working day, so it is switched off here unless
// asked for, or weekends would shift the expected dates.
TxPeriodicite Mensuelle(int jour, int intervalle = 1, bool reportOuvre = false)
{
    TxPeriodicite p = TxPeriodicites::Nouveau();
    p.JourMois = jour;
    p.Intervalle = intervalle;
    p.ReportOuvre = reportOuvre;
    return p;
}

TEST(Periodicites, DatesSuivantes)
{
    // Ordinal 5 means the last one, not the fifth: January 2025 has a fifth Friday on the 31st,
    // but February has four and the expected date is the 28th.
    TxPeriodicite dernierVendredi = Mensuelle(1);
    dernierVendredi.Ordinal = 5;
    dernierVendredi.JourSemaine = 5;
    TxPeriodicite premierLundi = Mensuelle(1);
    premierLundi.Ordinal = 1;
    premierLundi.JourSemaine = 1;
    // Steps of twelve months from March land on March again, so the June mask does not match; the
    // result is then 10 March + 30 days = 9 April.
    TxPeriodicite juinSeul = Mensuelle(1, 12);
    juinSeul.Mois = Juin;
    TxPeriodicite semaines = TxPeriodicites::Nouveau();
    semaines.Famille = QStringLiteral("SEMAINE");
    semaines.Intervalle = 2;
    // From Tuesday 7 January the Thursday of the same week still counts (9th); the week of the
    // 13th is then skipped and Monday the 20th follows.
    semaines.JoursSemaine = Lundi | Jeudi;
    semaines.ReportOuvre = false;
    TxPeriodicite lundis = semaines;
    lundis.Intervalle = 1;
    // An empty day mask falls back to Monday, both for the dates and for the label in the next
    // test.
    lundis.JoursSemaine = 0;
    TxPeriodicite mars = TxPeriodicites::Nouveau();
    mars.Famille = QStringLiteral("AN");
    mars.Mois = Mars;
    mars.ReportOuvre = false;
    TxPeriodicite marsDeuxAns = mars;
    // The start date itself is excluded: from 1 March 2025 the next one is 1 March 2027.
    marsDeuxAns.Intervalle = 2;
    TxPeriodicite jours = TxPeriodicites::Nouveau();
    jours.Famille = QStringLiteral("JOUR");
    jours.Intervalle = 3;

    // Day 31 is cut to the month's length each time rather than carried over: 28 February is
    // followed by 31 March, not 28 March.
    const struct {
        TxPeriodicite P;
        DateHeure Depuis;
        int Nombre;
        const char* Attendu;
    } cas[] = {
        {Mensuelle(31), LePeriodicites(2025, 2, 10), 2, "28/02/2025 31/03/2025"},
        {Mensuelle(0), LePeriodicites(2024, 2, 3), 2, "29/02/2024 31/03/2024"},
        // 15 March 2025 is a Saturday.
        {Mensuelle(15, 1, true), LePeriodicites(2025, 3, 1), 2, "17/03/2025 15/04/2025"},
        {dernierVendredi, LePeriodicites(2025, 1, 1), 2, "31/01/2025 28/02/2025"},
        {premierLundi, LePeriodicites(2025, 1, 6), 1, "03/02/2025"},
        {Mensuelle(15, 3), LePeriodicites(2025, 1, 20), 1, "15/04/2025"},
        {juinSeul, LePeriodicites(2025, 3, 10), 1, "09/04/2025"}, // never reached: 30 days later
        {semaines, LePeriodicites(2025, 1, 7), 2, "09/01/2025 20/01/2025"},
        {lundis, LePeriodicites(2025, 1, 8), 1, "13/01/2025"},
        {mars, LePeriodicites(2025, 2, 15), 2, "01/03/2025 01/03/2026"},
        {marsDeuxAns, LePeriodicites(2025, 3, 1), 1, "01/03/2027"},
        {jours, LePeriodicites(2025, 12, 30, 23), 1, "02/01/2026"},
    };
    for (const auto& c : cas) {
        QStringList dates;
        for (DateHeure d : c.P.Prochaines(c.Depuis, c.Nombre)) {
            // A start at 23:00 must still yield bare dates: 30 December plus 3 days is 2 January
            // with no hour.
            EXPECT_FALSE(d.AUneHeure());
            dates << Jour(d);
        }
        EXPECT_EQ(dates.join(u' '), QString::fromLatin1(c.Attendu)) << c.Attendu;
    }
    EXPECT_TRUE(Mensuelle(15).Prochaines(LePeriodicites(2025, 1, 1), 0).isEmpty());
}

TEST(Periodicites, LibellesAutomatiques)
{
    TxPeriodicite semaines = TxPeriodicites::Nouveau();
    semaines.Famille = QStringLiteral("SEMAINE");
    semaines.Intervalle = 2;
    semaines.JoursSemaine = Lundi | Jeudi;
    TxPeriodicite chaqueSemaine = semaines;
    chaqueSemaine.Intervalle = 1;
    chaqueSemaine.JoursSemaine = 0;
    TxPeriodicite trimestre = Mensuelle(1, 3);
    trimestre.Ordinal = 5;
    trimestre.JourSemaine = 5;
    trimestre.Mois = Janvier | Avril | Juillet | Octobre;
    TxPeriodicite deuxiemeMardi = Mensuelle(1);
    deuxiemeMardi.Ordinal = 2;
    deuxiemeMardi.JourSemaine = 2;
    TxPeriodicite an = TxPeriodicites::Nouveau();
    an.Famille = QStringLiteral("AN");
    // The label of a yearly rule names one month: with March and June both set it is March, the
    // earlier.
    an.Mois = Mars | Juin;
    TxPeriodicite deuxAns = an;
    deuxAns.Intervalle = 2;
    deuxAns.JourMois = 0;
    deuxAns.Mois = 0;
    TxPeriodicite jours = TxPeriodicites::Nouveau();
    jours.Famille = QStringLiteral("JOUR");
    TxPeriodicite troisJours = jours;
    troisJours.Intervalle = 3;

    const struct {
        TxPeriodicite P;
        const char* Attendu;
    } cas[] = {
        {Mensuelle(15), "Le 15 de chaque mois"},
        {semaines, "Toutes les 2 semaines, le lundi, jeudi"},
        {chaqueSemaine, "Chaque semaine, le lundi"},
        {trimestre, "Le dernier vendredi tous les 3 mois (janvier, avril, juillet, octobre)"},
        {deuxiemeMardi, "Le 2e mardi de chaque mois"},
        {Mensuelle(0, 2), "Le dernier jour tous les 2 mois"},
        {an, "Le 1er mars de chaque année"},
        {deuxAns, "Le dernier jour, tous les 2 ans"},
        {jours, "Chaque jour"},
        {troisJours, "Tous les 3 jours"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.P.LibelleAuto(), QString::fromUtf8(c.Attendu)) << c.Attendu;
    EXPECT_EQ(NomJour(8), QString());
    EXPECT_EQ(NomMois(12), QStringLiteral("décembre"));
    EXPECT_EQ(TxPeriodicites::LibelleFamille(QStringLiteral("SEMAINE")), QStringLiteral("Hebdomadaire"));
    // An unknown code comes back unchanged, and the match is case-sensitive here, whereas
    // Enregistrer accepts " mois ".
    EXPECT_EQ(TxPeriodicites::LibelleFamille(QStringLiteral("mois")), QStringLiteral("mois"));
}

class PeriodicitesBase : public TestBaseEmbarquee {
protected:
    static QString Message(const std::function<void()>& f) { return zov::test::Refus(f); }
    // Reads through the separate connection AutrePoste gives, so a change still waiting in this
    // connection's transaction would not count as done.
    int CompterAilleurs(const QString& sql)
    {
        auto autre = AutrePoste();
        return autre->ScalaireEntier(sql, {}, -1);
    }
};

TEST_F(PeriodicitesBase, EnregistrerRelireEtVersion)
{
    TxPeriodicite p = TxPeriodicites::Nouveau();
    p.Code = QStringLiteral("  MENS15 ");
    p.Famille = QStringLiteral(" mois ");
    p.JourMois = 15;
    p.Intervalle = 0;
    // Saving trims the code, trims and upper-cases the family, raises the interval from 0 to 1
    // and, as no label was given, fills in the automatic one; p receives these values along with
    // its id.
    const int id = TxPeriodicites::Enregistrer(p);
    EXPECT_GT(id, 0);
    EXPECT_EQ(p.Id, id);
    EXPECT_EQ(p.Code, QStringLiteral("MENS15"));
    EXPECT_EQ(p.Famille, QStringLiteral("MOIS"));
    EXPECT_EQ(p.Intervalle, 1);
    EXPECT_EQ(p.Libelle, QStringLiteral("Le 15 de chaque mois"));
    EXPECT_GT(p.CreeLe.Jours(), 0);
    EXPECT_EQ(Jour(TxPeriodicites::ProchaineDate(QStringLiteral(" MENS15 "), LePeriodicites(2025, 3, 1))), QStringLiteral("17/03/2025"));
    // An unknown or blank code gives a default date, and LireCode an unsaved record, while Lire on
    // a missing id refuses.
    EXPECT_EQ(TxPeriodicites::ProchaineDate(QStringLiteral("AUCUNE"), LePeriodicites(2025, 3, 1)), DateHeure());
    EXPECT_EQ(TxPeriodicites::ProchaineDate(QStringLiteral("  "), LePeriodicites(2025, 3, 1)), DateHeure());
    EXPECT_TRUE(TxPeriodicites::LireCode(QStringLiteral("AUCUNE")).EstNouvelle());

    // q is a second copy of the same row. Saving it raises the stored version by one, which leaves
    // p a version behind.
    TxPeriodicite q = TxPeriodicites::LireCode(QStringLiteral("MENS15"));
    q.Libelle = QStringLiteral(" Mi-mois ");
    TxPeriodicites::Enregistrer(q);
    EXPECT_EQ(q.Libelle, QStringLiteral("Mi-mois"));
    EXPECT_EQ(q.VersionLigne, p.VersionLigne + 1);

    // p still carries the version it loaded: refused, nothing lost.
    p.Libelle = QStringLiteral("écrase");
    EXPECT_EQ(Message([&] { TxPeriodicites::Enregistrer(p); }),
              QStringLiteral("Cette périodicité a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant "
                             "d'enregistrer."));
    EXPECT_EQ(p.Libelle, QStringLiteral("écrase"));
    EXPECT_EQ(TxPeriodicites::Lire(id).Libelle, QStringLiteral("Mi-mois"));

    TxPeriodicite f = TxPeriodicites::Nouveau();
    f.Code = QStringLiteral("TRIM");
    f.Famille = QStringLiteral("TRIMESTRE");
    EXPECT_EQ(Message([&] { TxPeriodicites::Enregistrer(f); }),
              QStringLiteral("La famille d'une périodicité est quotidienne, hebdomadaire, mensuelle ou annuelle."));
}

TEST_F(PeriodicitesBase, CodesUtilisationsEtSuppression)
{
    TxPeriodicite a = TxPeriodicites::Nouveau();
    a.Code = QStringLiteral("A");
    const int idA = TxPeriodicites::Enregistrer(a);
    TxPeriodicite b = TxPeriodicites::Nouveau();
    b.Code = QStringLiteral("B");
    const int idB = TxPeriodicites::Enregistrer(b);
    // The id names the record to leave out, so a periodicity does not clash with its own code; 0
    // suits a record not yet saved.
    EXPECT_TRUE(TxPeriodicites::CodePris(QStringLiteral(" A "), idB));
    EXPECT_FALSE(TxPeriodicites::CodePris(QStringLiteral("A"), idA));
    EXPECT_TRUE(TxPeriodicites::CodePris(QStringLiteral("A"), 0));

    Connexion().DansTransaction([] {
        // The element type is spelled out because nullptr and string literals would not deduce to
        // one type. The nullptr row stores SQL NULL and counts for neither code.
        for (const char* code : std::initializer_list<const char*>{"A", "A", "B", nullptr})
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE (PERIODICITE) VALUES (?)"),
                                 {code ? QVariant(QString::fromLatin1(code)) : QVariant()});
    });
    EXPECT_EQ(TxPeriodicites::NbUtilisations(idA), 2);
    EXPECT_EQ(TxPeriodicites::NbUtilisations(idB), 1);
    EXPECT_EQ(TxPeriodicites::NbUtilisations(idB + 100), 0);

    // Deleted for good, even without a transaction of the caller's.
    TxPeriodicites::Supprimer(idB);
    EXPECT_FALSE(Connexion().DansUneTransaction());
    EXPECT_EQ(CompterAilleurs(QStringLiteral("SELECT COUNT(*) FROM PERIODICITES WHERE CODE = 'B'")), 0);
    EXPECT_EQ(Message([&] { TxPeriodicites::Lire(idB); }), QStringLiteral("Cette périodicité n'existe plus."));
    // Saving a row deleted meanwhile is refused like a change elsewhere.
    b.Libelle = QStringLiteral("x");
    EXPECT_TRUE(Message([&] { TxPeriodicites::Enregistrer(b); }).startsWith(QStringLiteral("Cette périodicité a été modifiée")));
}

} // namespace
