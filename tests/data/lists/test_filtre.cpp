/*
 * Checks how the text typed in a column's filter becomes an SQL condition with bound values. One
 * table of cases serves twice: first the condition and its values are compared as text, then the
 * same filters run through TxSourceListe on eight real rows and the keys kept are compared.
 * Relative dates and month names depend on a current day and a locale held outside the tests, so a
 * guard object fixes both for the length of a test. A last fixture sends values beyond what the
 * columns can hold and expects an ordinary result or a French refusal.
 */
#include "data/lists/Filtre.h"
#include "data/lists/Source.h"

#include "core/Connexion.h"
#include "platform/rtl/DateHeure.h"
#include "tests/support/BaseDeTest.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <set>

using namespace zov;
using namespace zov::test;

namespace {

// Wraps the day in the program's own DateHeure, the type in which date bounds are expected among
// the bound values.
QVariant J(int a, int m, int j) { return QVariant::fromValue(DateHeure::Depuis(a, m, j)); }

// Thursday 15 October 2026, French month names.
class AvecAujourdhui {
public:
    // A Thursday in mid-month makes the periods easy to tell apart: the week runs from Monday 12
    // to Sunday 18 October, the month from the 1st to the 31st.
    AvecAujourdhui()
    {
        DefinirAujourdhuiFiltre(QDate(2026, 10, 15));
        DefinirLocaleFiltre(QLocale(QLocale::French, QLocale::France));
    }
    // Passes an invalid date and the default locale, so that the fixed day and the French names do
    // not stay in force for later tests in the same process.
    ~AvecAujourdhui()
    {
        DefinirAujourdhuiFiltre(QDate());
        DefinirLocaleFiltre(QLocale());
    }
};

struct Cas {
    const char* Colonne;
    TxTypeColonne Type;
    const char* Texte;
    // When false, the text is no filter at all: Sql and Valeurs are then not compared, and the
    // list must keep all its rows.
    bool Reconnu;
    const char* Sql;
    // In the order of the question marks in Sql.
    QVariantList Valeurs;
    std::set<int> Lignes; // rows of the real table it keeps (all of them when not recognised)
};

// The keys given to the rows in FiltreSurTable::SetUp; a row added there must be added here and in
// the cases that keep it.
const std::set<int> Toutes = {1, 2, 3, 4, 5, 6, 7, 8};

const QString CommeDur = QStringLiteral("NOM LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\'");

// Dates become half-open intervals, so that a time within the last day still counts:
// "<=31/07/2026" is D < 1 August, and ">15/10/2026" is D >= 16 October. "3 mois" counts the
// current month, hence 1 August for a day in October, and "2 ans" likewise goes back 24 months to
// 1 November 2024. A negated text filter also keeps rows whose name is NULL, which NOT LIKE alone
// would drop.
std::vector<Cas> LesCas()
{
    // Reversed bounds differ by type: "7..3" on a number is translated as typed and matches
    // nothing, while a reversed date range is not recognised and keeps all rows. A plain word
    // matches the start of the text, so "dur" keeps durelot but not mardur; a leading star looks
    // anywhere. "jui" stands for June, although July begins the same way.
    return {
        {"NOM", tcTexte, "dur", true, "NOM STARTING WITH CAST(? AS VARCHAR(255))", {QStringLiteral("dur")}, {1}},
        {"NOM", tcTexte, "du?", true, "NOM LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\'", {QStringLiteral("du_%")}, {1, 2, 6}},
        {"NOM", tcTexte, "<>*dur", true, "(NOM IS NULL OR NOM NOT LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\')",
         {QStringLiteral("%dur%")}, {2, 4, 6, 7, 8}},
        {"NOM", tcTexte, "!dur", true, "(NOM IS NULL OR NOM NOT LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\')",
         {QStringLiteral("dur%")}, {2, 3, 4, 5, 6, 7, 8}},
        // A typed underscore matches itself only.
        {"NOM", tcTexte, "*_x", true, "NOM LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\'", {QStringLiteral("%\\_x%")}, {6}},
        {"NOM", tcTexte, "=zed", true, "NOM = CAST(? AS VARCHAR(255))", {QStringLiteral("zed")}, {7}},
        {"NOM", tcTexte, " Vide ", true, "(NOM IS NULL OR NOM = '')", {}, {4}},
        {"NOM", tcTexte, "!VIDE", true, "NOM IS NOT NULL", {}, {1, 2, 3, 5, 6, 7, 8}},
        {"M", tcDecimal, "12,5", true, "M = CAST(? AS NUMERIC(18,4))", {12.5}, {1, 4}},
        {"M", tcDecimal, "12.5", true, "M = CAST(? AS NUMERIC(18,4))", {12.5}, {1, 4}},
        {"M", tcDecimal, "=12,5", true, "M = CAST(? AS NUMERIC(18,4))", {12.5}, {1, 4}},
        {"M", tcDecimal, ">=7", true, "M >= CAST(? AS NUMERIC(18,4))", {7.0}, {1, 3, 4, 5}},
        {"M", tcDecimal, "3..7", true, "M BETWEEN CAST(? AS NUMERIC(18,4)) AND CAST(? AS NUMERIC(18,4))", {3.0, 7.0}, {2, 5, 8}},
        {"M", tcDecimal, "7..3", true, "M BETWEEN CAST(? AS NUMERIC(18,4)) AND CAST(? AS NUMERIC(18,4))", {7.0, 3.0}, {}},
        {"M", tcDecimal, "vide", true, "(M IS NULL)", {}, {}},
        {"M", tcDecimal, "1 000", false, "", {}, Toutes},
        {"M", tcDecimal, "abc", false, "", {}, Toutes},
        {"D", tcDate, ">15/10/2026", true, "D >= ?", {J(2026, 10, 16)}, {2}},
        {"D", tcDate, "<=31/07/2026", true, "D < ?", {J(2026, 8, 1)}, {3, 5, 7, 8}},
        {"D", tcDate, "<>15/10/2026", true, "NOT (D >= ? AND D < ?)", {J(2026, 10, 15), J(2026, 10, 16)}, {2, 3, 4, 5, 6, 7, 8}},
        {"D", tcDate, "15/10", true, "(D >= ? AND D < ?)", {J(2026, 10, 15), J(2026, 10, 16)}, {1}},
        {"D", tcDate, "cette semaine", true, "(D >= ? AND D < ?)", {J(2026, 10, 12), J(2026, 10, 19)}, {1, 2, 6}},
        {"D", tcDate, "Aujourd\u2019hui", true, "(D >= ? AND D < ?)", {J(2026, 10, 15), J(2026, 10, 16)}, {1}},
        {"D", tcDate, "last month", true, "(D >= ? AND D < ?)", {J(2026, 9, 1), J(2026, 10, 1)}, {}},
        {"D", tcDate, "3 mois", true, "D >= ?", {J(2026, 8, 1)}, {1, 2, 4, 6}},
        {"D", tcDate, "2 ans", true, "D >= ?", {J(2024, 11, 1)}, Toutes},
        {"D", tcDate, "0 jours", false, "", {}, Toutes},
        {"D", tcDate, "10/26", true, "(D >= ? AND D < ?)", {J(2026, 10, 1), J(2026, 11, 1)}, {1, 2, 6}},
        {"D", tcDate, "Octobre 26", true, "(D >= ? AND D < ?)", {J(2026, 10, 1), J(2026, 11, 1)}, {1, 2, 6}},
        {"D", tcDate, "jui", true, "(D >= ? AND D < ?)", {J(2026, 6, 1), J(2026, 7, 1)}, {3}},
        {"D", tcDate, "août", true, "(D >= ? AND D < ?)", {J(2026, 8, 1), J(2026, 9, 1)}, {4}},
        {"D", tcDate, "2025", true, "(D >= ? AND D < ?)", {J(2025, 1, 1), J(2026, 1, 1)}, {8}},
        {"D", tcDate, "01/10/2026..31/10/2026", true, "(D >= ? AND D < ?)", {J(2026, 10, 1), J(2026, 11, 1)}, {1, 2, 6}},
        {"D", tcDate, "31/10/2026..01/10/2026", false, "", {}, Toutes},
        {"D", tcDate, "31/02", false, "", {}, Toutes},
        {"D", tcDate, "1899", false, "", {}, Toutes},
        {"D", tcDate, "<>vide", false, "", {}, Toutes},
        // Periods past the last day a date can hold are no filter.
        {"D", tcDate, "9999", false, "", {}, Toutes},
        {"D", tcDate, "12/9999", false, "", {}, Toutes},
        {"D", tcDate, ">31/12/9999", false, "", {}, Toutes},
        {"D", tcDate, "*/10/*", true, "(EXTRACT(MONTH FROM D) = ?)", {10}, {1, 2, 6, 8}},
        {"D", tcDate, "15/10/*", true, "(EXTRACT(DAY FROM D) = ? AND EXTRACT(MONTH FROM D) = ?)", {15, 10}, {1}},
        {"ACTIF", tcBooleen, "OUI", true, "ACTIF = ?", {true}, {1, 2, 3, 4, 5, 6, 7}},
        {"ACTIF", tcBooleen, "x", true, "ACTIF = ?", {false}, {8}},
    };
}

TEST(Filtre, Traductions)
{
    AvecAujourdhui jour;
    for (const Cas& c : LesCas()) {
        // The text is decoded as UTF-8 because some cases hold accents or a typographic
        // apostrophe.
        const TxFiltreTraduit f = TraduireFiltre(QString::fromLatin1(c.Colonne), QString::fromUtf8(c.Texte), c.Type);
        EXPECT_EQ(f.Reconnu, c.Reconnu) << c.Texte;
        // A disagreement on Reconnu was reported just above; comparing the SQL of a filter that
        // was not recognised would only add noise.
        if (!f.Reconnu || !c.Reconnu)
            continue;
        EXPECT_EQ(f.Sql, QString::fromLatin1(c.Sql)) << c.Texte;
        EXPECT_EQ(f.Valeurs, c.Valeurs) << c.Texte;
    }
}

// A date column's filter that names no date is refused with its sentence;
// every form of the help reads.
TEST(Filtre, DatesQuiNeSeLisentPas)
{
    AvecAujourdhui jour;
    const struct {
        const char* Texte;
        bool Refus;
    } cas[] = {
        {"32/13/2026", true}, {"30/02/2026", true}, {"31/02", true},        {"13/2026", true},
        {"0/10/2026", true},  {"32/*/*", true},     {">32/13/2026", true},  {"01/10/2026..32/10/2026", true},
        {"azerty", true},     {"15/10/2026", false}, {"15/10", false},      {"10/2026", false},
        {"2026", false},      {"ce mois", false},    {"3 mois", false},     {"30 jours", false},
        {"*/10/*", false},    {"<=31/12/2025", false}, {"01/10/2026..31/10/2026", false},
        {"vide", false},      {"!vide", false},      {"octobre 2026", false}, {"15/10/26", false},
    };
    for (const auto& c : cas) {
        // The refusal is an empty string when the filter can be read, otherwise a sentence that
        // quotes the text as it was typed.
        const QString refus = RefusFiltre(QString::fromUtf8(c.Texte), tcDate);
        EXPECT_EQ(!refus.isEmpty(), c.Refus) << c.Texte;
        if (c.Refus)
            EXPECT_EQ(refus, QStringLiteral("« %1 » n'est pas une date : tapez un jour (15/10/2026), un mois (10/2026), "
                                            "une année (2026) ou une période (01/10/2026..31/10/2026).")
                                 .arg(QString::fromUtf8(c.Texte)));
        // The same text on a text column is something to search for, so even "32/13/2026" must
        // pass there.
        EXPECT_TRUE(RefusFiltre(QString::fromUtf8(c.Texte), tcTexte).isEmpty());
    }
    EXPECT_FALSE(RefusFiltre(QStringLiteral("32/13/2026"), tcDateHeure).isEmpty());
    // An empty filter is the absence of a filter, not a bad date.
    EXPECT_TRUE(RefusFiltre(QString(), tcDate).isEmpty());
}

// The guard is needed here too, since month names are looked up in the locale it sets.
TEST(Filtre, MotsEtMois)
{
    AvecAujourdhui jour;
    EXPECT_EQ(NormaliserMot(QStringLiteral(" Août. ")), QStringLiteral("aout"));
    EXPECT_EQ(NumeroMois(QStringLiteral("sept.")), 9);
    // "ju" could begin juin or juillet and gives 0, meaning no month; one letter more is enough
    // for a choice, and "juil" can only be July.
    EXPECT_EQ(NumeroMois(QStringLiteral("ju")), 0);
    EXPECT_EQ(NumeroMois(QStringLiteral("juil")), 7);
    // The backslash, the percent and the underscore are escaped because they mean something to
    // LIKE, then the user's star and question mark become % and _. So c_d*e? ends as c\_d%e_,
    // where only the last two signs are wildcards.
    EXPECT_EQ(EchapperMotif(QStringLiteral("a\\b%c_d*e?")), QStringLiteral("a\\\\b\\%c\\_d%e_"));
    double v = 0;
    EXPECT_TRUE(LireNombreFiltre(QStringLiteral(" -1,25 "), v));
    EXPECT_EQ(v, -1.25);
    // Both the comma and the point are accepted as decimal sign, so a text with the two together
    // is refused rather than read with one as a thousands separator.
    EXPECT_FALSE(LireNombreFiltre(QStringLiteral("1.000,5"), v));
    // Number parsers often accept "inf", but it has no meaning as a column value.
    EXPECT_FALSE(LireNombreFiltre(QStringLiteral("inf"), v));
    EXPECT_EQ(AideFiltre(tcBooleen), QStringLiteral("oui ou non"));
    EXPECT_EQ(AideFiltre(tcTexte).count(QStringLiteral("\r\n")), 5);
}

// Each filter on a real table keeps the rows it says.
class FiltreSurTable : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // The base class goes first, because the inserts below use the connection.
        TestBaseEmbarquee::SetUp();
        struct Ligne {
            const char* Nom;
            double M;
            const char* D;
            bool Actif;
        };
        // The values sit next to the limits the cases test: 31 July and 1 August fall on either
        // side of "3 mois", du_x holds a real underscore, one name is NULL, and the last row alone
        // is inactive and dated 2025.
        const Ligne lignes[] = {{"durelot", 12.5, "2026-10-15", true}, {"dupont", 3, "2026-10-16", true},
                                {"adurant", 1000, "2026-06-10", true}, {nullptr, 12.5, "2026-08-01", true},
                                {"mardur", 7, "2026-07-31", true},     {"du_x", 0.5, "2026-10-12", true},
                                {"zed", 2, "2026-02-28", true},        {"oct", 4, "2025-10-01", false}};
        Connexion().DansTransaction([&] {
            int n = 0;
            for (const Ligne& l : lignes) {
                // Counting starts at 1, so the n-th row has ID_COURS n and code Tn; the expected
                // sets in LesCas are written with these numbers.
                ++n;
                const QString code = QStringLiteral("T%1").arg(n);
                // A null name is bound as an empty QVariant, which gives the NULL that "vide" has
                // to find.
                Connexion().Executer(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE, ACTIF) VALUES (?, ?, ?)"),
                                     {code, l.Nom ? QVariant(QString::fromLatin1(l.Nom)) : QVariant(), l.Actif});
                Connexion().Executer(QStringLiteral("INSERT INTO DEVISES_COURS (ID_COURS, CODE, DATE_COURS, VALEUR_EURO) "
                                                    "VALUES (?, ?, ?, ?)"),
                                     {n, code, QDate::fromString(QString::fromLatin1(l.D), Qt::ISODate), l.M});
            }
        });
    }
};

TEST_F(FiltreSurTable, ChaqueFiltreGardeSesLignes)
{
    AvecAujourdhui jour;
    for (const Cas& c : LesCas()) {
        // The aliases NOM, M and D give the query the column names used by the cases. A new source
        // for each case keeps one filter from adding to the next.
        TxSourceListe s(QStringLiteral("SELECT C.ID_COURS, D.LIBELLE AS NOM, C.VALEUR_EURO AS M, C.DATE_COURS AS D, D.ACTIF "
                                       "FROM DEVISES_COURS C JOIN DEVISES D ON D.CODE = C.CODE"),
                        QStringLiteral("ID_COURS"));
        // The filter is set before Recharger, which is the call that reads the keys it lets
        // through.
        s.AjouterColonne(QString::fromLatin1(c.Colonne), QStringLiteral("Colonne"), c.Type, 100)->Filtre = QString::fromUtf8(c.Texte);
        s.Recharger();
        std::set<int> lues;
        for (int i = 0; i < s.NbLignes(); ++i)
            lues.insert(s.Cle(i).toInt());
        // Sets are compared, so the order of the rows does not matter, but a row too many fails;
        // DEVISES_COURS must therefore hold nothing besides the eight rows.
        EXPECT_EQ(lues, c.Lignes) << c.Texte;
    }
}

} // namespace

namespace {

// Numbers and years no column can hold, and texts longer than the filter's
// parameter, never reach the engine: out-of-range numbers compare as they
// would if the column could hold them, impossible date parts match nothing,
// and a text past 255 characters is refused in French.
class FiltreAuxBornes : public TestBaseEmbarquee {
protected:
    // Three rows made without any table, one column for each engine type. Row 2, for example, has
    // 21 in N9 and M, 5 in R, 15 October 2027 in J and "abc2" in T.
    static QString Base()
    {
        QStringList lignes;
        for (int i = 1; i <= 3; ++i)
            lignes << QStringLiteral("SELECT %1 AS ID, CAST(%1 AS SMALLINT) AS S, CAST(%1 AS INTEGER) AS I, "
                                     "CAST(%1 AS BIGINT) AS G, CAST(%1 * 10.5 AS NUMERIC(9,2)) AS N9, "
                                     "CAST(%1 * 10.5 AS NUMERIC(18,4)) AS M, CAST(%1 * 2.5 AS DOUBLE PRECISION) AS R, "
                                     "CAST(DATEADD(%1 YEAR TO DATE '2025-10-15') AS DATE) AS J, "
                                     "CAST('abc%1' AS VARCHAR(600)) AS T FROM RDB$DATABASE")
                          .arg(i);
        return lignes.join(QStringLiteral(" UNION ALL "));
    }
    // The keys the filter keeps, or the refusal.
    static std::string Lignes(const char* colonne, TxTypeColonne type, const QString& filtre)
    {
        TxSourceListe s(Base(), QStringLiteral("ID"));
        s.AjouterColonne(QString::fromLatin1(colonne), QStringLiteral("Colonne %1").arg(QLatin1String(colonne)), type, 100)
            ->Filtre = filtre;
        // A refusal comes back as text in place of the keys, so one expected string covers both
        // outcomes. It also means that an engine error cannot pass for an empty result, since its
        // message would not be empty.
        try {
            s.Recharger();
        } catch (const std::exception& e) {
            return MessageDe(e).toStdString();
        }
        std::string r;
        for (int i = 0; i < s.NbLignes(); ++i)
            r += (r.empty() ? "" : " ") + s.Cle(i).toStdString();
        return r;
    }
};

TEST_F(FiltreAuxBornes, RienNAtteintLeMoteurHorsDeSesBornes)
{
    struct Cas {
        const char* Colonne;
        TxTypeColonne Type;
        QString Filtre;
        std::string Attendu;
    };
    // Accented letters take two bytes in UTF-8, so these 255 characters make 510 bytes: the limit
    // must count characters.
    const QString longueMaxi = QString(255, u'é');
    // The signs added around a text count towards the limit: a star and 253 letters become a
    // pattern of 255 with a % at both ends and pass, while a star and 255 letters are refused. A
    // number is not rounded to fit a column: "=1,5" on a BIGINT matches nothing, not 1 or 2.
    const Cas cas[] = {
        {"S", tcEntier, "99999999999", ""},
        {"S", tcEntier, "<40000", "1 2 3"},
        {"S", tcEntier, ">-40000", "1 2 3"},
        {"S", tcEntier, "1..99999999999", "1 2 3"},
        {"I", tcEntier, ">=99999999999", ""},
        {"I", tcEntier, "<>99999999999", "1 2 3"},
        {"G", tcEntier, "<99999999999999999999999", "1 2 3"},
        {"G", tcEntier, "=2", "2"},
        {"G", tcEntier, "=1,5", ""},
        {"N9", tcMontant, "99999999999", ""},
        {"N9", tcMontant, "<=99999999999", "1 2 3"},
        {"N9", tcMontant, "21", "2"},
        {"M", tcDecimal, ">99999999999999999999", ""},
        {"M", tcDecimal, "-99999999999999999999..31,5", "1 2 3"},
        {"M", tcDecimal, "10,5", "1"},
        {"R", tcDecimal, "<=-99999999999999999999", ""},
        {"R", tcDecimal, "7,5", "3"},
        {"J", tcDate, "*/*/99999", ""},
        {"J", tcDate, "99999/*/*", ""},
        {"J", tcDate, "*/40000/*", ""},
        {"J", tcDate, "*/*/2027", "2"},
        {"J", tcDate, "15/*/*", "1 2 3"},
        {"T", tcTexte, "=" + longueMaxi, ""},
        {"T", tcTexte, "*" + longueMaxi.left(253), ""},
        {"T", tcTexte, "abc2", "2"},
        {"T", tcTexte, "=" + QString(256, u'x'), "Le filtre de la colonne « Colonne T » est trop long : 255 caractères au plus."},
        {"T", tcTexte, QString(300, u'x'), "Le filtre de la colonne « Colonne T » est trop long : 255 caractères au plus."},
        {"T", tcTexte, "*" + longueMaxi, "Le filtre de la colonne « Colonne T » est trop long : 255 caractères au plus."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Lignes(c.Colonne, c.Type, c.Filtre), c.Attendu) << c.Colonne << " " << c.Filtre.left(40).toStdString();
}

} // namespace
