/*
 * Checks the batched insertion builder and the shared record routines of the migration. The
 * fixture opens a target and creates one table with a column per parameter type; its tests fill
 * that table inside a transaction and read it back as text. In a builder, values are set by
 * parameter index, Suivante closes the row, and Poser writes the rows still kept. The later tests
 * work on a report, a source and a context built in that order, and check returned strings, the
 * civility table and the report's journal.
 */
#include "core/Connexion.h"
#include "migration/Fiches.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// A builder against a real table of the target.
class InsertionReprise : public ::testing::Test {
protected:
    void SetUp() override
    {
        R.Ouvrir();
        // The ten columns follow the order of Types and of the parameters in Tout. T holds 5
        // characters and P 16 bits, the two widths the tests press against.
        R.Ecrire(QStringLiteral("CREATE TABLE X_INSERTION (ID INTEGER, T VARCHAR(5), P SMALLINT, G BIGINT, D DATE, H TIMESTAMP, "
                                "M NUMERIC(18,4), R DOUBLE PRECISION, B BOOLEAN, O BLOB SUB_TYPE TEXT)"));
    }
    // Called inside the transaction as well, it tells the rows already sent from those the builder
    // still keeps.
    int64_t Lignes() { return R.Compter(QStringLiteral("SELECT COUNT(*) FROM X_INSERTION")); }
    // The cast to text is done in SQL, so one string comparison serves every column type. A NULL
    // column gives "<NULL>" and an absent row "<aucune>", so a lost row can't pass for an empty
    // value.
    QString Valeur(const char* expression, int id)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR(40)), '<NULL>') FROM X_INSERTION WHERE ID = ?")
                                              .arg(QLatin1String(expression)),
                                          {id}, QStringLiteral("<aucune>"));
    }
    // A builder declared inside f is destroyed when f returns, before the transaction ends.
    void Dans(const std::function<void()>& f) { Connexion().DansTransaction(f); }

    Reprise R;
    // Position i gives the type of parameter i; it decides the range check and the form in which a
    // value is stored.
    const QVector<TxTypeParam> Types = {tpEntier, tpTexte, tpPetitEntier, tpGrandEntier, tpDate,
                                        tpDateHeure, tpMontant, tpReel, tpBooleen, tpMemo};
    const QString Tout = QStringLiteral("INSERT INTO X_INSERTION (ID, T, P, G, D, H, M, R, B, O) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
};

TEST_F(InsertionReprise, ValeursSelonLeTypeDeclare)
{
    // One instant goes to both date columns: D keeps 2025-03-15 alone, H also keeps 14:30.
    const DateHeure quand = DateHeure::Depuis(2025, 3, 15, 14, 30);
    Dans([&] {
        TxInsertion i(Tout, Types);
        // Row 1: every value set.
        i.Entier(0, 1);
        // The last argument is the width: eight letters with a width of 5 are cut to "ABCDE"
        // before they reach the column.
        i.Chaine(1, QStringLiteral("ABCDEFGH"), 5);
        // 32767 is the largest 16-bit value, so it is still accepted; 40000, tried further down on
        // the same parameter, is not.
        i.Entier(2, 32767);
        i.Entier(3, 5000000000LL);
        i.DateH(4, quand);
        i.DateH(5, quand);
        i.Montant(6, M("12.3456"));
        // 0.5 is exact in binary. The check reads R * 10 as an integer, 5, and so doesn't depend
        // on how the server prints a double.
        i.Reel(7, 0.5);
        i.Booleen(8, true);
        i.Memo(9, QStringLiteral("long texte"));
        i.Suivante();
        // Row 2: what gives NULL; row 3: a zero kept.
        i.Entier(0, 2);
        i.Chaine(1, QString(), 5);
        // The third argument asks for NULL in place of zero. Row 3 gives the same 0 without it and
        // reads back "0".
        i.Entier(2, 0, true);
        i.DateH(4, DateHeure());
        // A negative date counts as no date, just like the default one on the line above.
        i.DateH(5, DateHeure(-3));
        i.Memo(9, QString());
        i.Suivante();
        i.Entier(0, 3);
        i.Entier(2, 0);
        i.Rien(1);
        i.Suivante();
        // Out of its width a value is refused, never wrapped.
        EXPECT_EQ(Refus<EMigration>([&] { i.Entier(2, 40000); }),
                  QStringLiteral("La valeur 40000 ne tient pas dans le paramètre 2, entier de 16 bits."));
        EXPECT_EQ(Refus<EMigration>([&] { i.Entier(0, 1LL << 40); }),
                  QStringLiteral("La valeur 1099511627776 ne tient pas dans le paramètre 0, entier de 32 bits."));
        // The two refusals came after row 3 was closed, so they leave no half-filled row behind
        // and the three rows are written as they stand.
        i.Poser();
    });
    const struct {
        const char* Expression;
        int Id;
        const char* Attendu;
    } cas[] = {
        {"T", 1, "ABCDE"},          {"P", 1, "32767"},     {"G", 1, "5000000000"},  {"D", 1, "2025-03-15"},
        {"H", 1, "2025-03-15 14:30:00.0000"}, {"M", 1, "12.3456"}, {"CAST(R * 10 AS INTEGER)", 1, "5"}, {"B", 1, "TRUE"},
        {"O", 1, "long texte"},     {"T", 2, "<NULL>"},    {"P", 2, "<NULL>"},      {"D", 2, "<NULL>"},
        {"H", 2, "<NULL>"},         {"O", 2, "<NULL>"},    {"P", 3, "0"},           {"T", 3, "<NULL>"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Valeur(c.Expression, c.Id), QString::fromLatin1(c.Attendu)) << c.Expression << " " << c.Id;
    EXPECT_EQ(Lignes(), 3);
}

TEST_F(InsertionReprise, ParLotsDeDeuxMille)
{
    Dans([&] {
        TxInsertion i(QStringLiteral("INSERT INTO X_INSERTION (ID) VALUES (?)"), {tpEntier});
        // The loop starts at 1 and stops before TailleLot, so it closes 1999 rows, one short of a
        // full batch.
        for (int n = 1; n < TxInsertion::TailleLot; ++n) {
            i.Entier(0, n);
            i.Suivante();
        }
        EXPECT_EQ(Lignes(), 0);
        EXPECT_EQ(i.EnAttente(), 1999);
        i.Entier(0, 2000);
        // Closing row 2000 fills the batch, and Suivante writes it by itself: the table has its
        // rows before any call to Poser.
        i.Suivante();
        EXPECT_EQ(Lignes(), 2000);
        EXPECT_EQ(i.EnAttente(), 0);
        // In order: the ids the table received are those given.
        EXPECT_EQ(R.Compter(QStringLiteral("SELECT SUM(ID) FROM X_INSERTION")), 2000 * 2001 / 2);
        i.Poser(); // nothing kept: nothing run
        EXPECT_EQ(Lignes(), 2000);
        for (int n = 0; n < 10; ++n) {
            // Ids 0 to -9 can't be mistaken for those of the written batch, 1 to 2000, which is
            // what the last query relies on.
            i.Entier(0, -n);
            i.Suivante();
        }
        // Freed with rows kept: none written.
    });
    EXPECT_EQ(Lignes(), 2000);
    EXPECT_EQ(R.Compter(QStringLiteral("SELECT COUNT(*) FROM X_INSERTION WHERE ID <= 0")), 0);
}

TEST_F(InsertionReprise, ParametresNommesEtErreurs)
{
    Dans([&] {
        // The number in the name picks the value, not the place in the text: :p1 comes first yet
        // takes index 1, and :p0 is used twice but is given once. So 7 lands in both ID and G, and
        // two types are enough for three uses.
        TxInsertion i(QStringLiteral("INSERT INTO X_INSERTION (T, ID, G) VALUES (:p1, :p0, :p0)"), {tpEntier, tpTexte});
        i.Entier(0, 7);
        i.Chaine(1, QStringLiteral("nom"), 5);
        i.Suivante();
        i.Poser();
    });
    EXPECT_EQ(Valeur("T", 7), QStringLiteral("nom"));
    EXPECT_EQ(Valeur("G", 7), QStringLiteral("7"));

    // A statement that fails when run: nothing runs without rows, and the
    // error of a row propagates.
    const QString echoue = QStringLiteral("INSERT INTO X_INSERTION (T) VALUES (?)");
    EXPECT_THROW(Dans([&] {
                     TxInsertion i(echoue, {tpTexte});
                     i.Poser();
                     // The width of 8 lets all eight letters through, but the column holds 5, so
                     // it is the server that refuses the row when Poser runs it.
                     i.Chaine(0, QStringLiteral("abcdefgh"), 8);
                     i.Suivante();
                     i.Poser();
                 }),
                 Exception);
    // Only the row with ID 7 from the first transaction is left; the failed one added nothing.
    EXPECT_EQ(Lignes(), 1);
    // The index is checked against the declared types as soon as a value is set: with one type,
    // only index 0 exists.
    EXPECT_EQ(Refus<EMigration>([&] { Dans([&] { TxInsertion(echoue, {tpTexte}).Chaine(1, QStringLiteral("x"), 1); }); }),
              QStringLiteral("Paramètre 1 hors de l'insertion (1 paramètres)."));
}

TEST(RoutinesFiches, CivilitesStatutsPaysEtTextes)
{
    Reprise r;
    r.Ouvrir();
    // With the table empty, each code counted below was created by the calls, and the orders start
    // from 1.
    r.Ecrire(QStringLiteral("DELETE FROM CIVILITES")); // a dossier without the model's civilities
    TxRapport rapport;
    TxSource source(rapport);
    TxContexte c(rapport, source);
    c.Pays.insert(QStringLiteral("D"), QStringLiteral("DE"));
    // Case, outer spaces, doubled spaces and a final dot don't matter, but inner dots and accents
    // do: "sarl" and "Maitre" are known, "S.A.R.L" and "Maître" are not. An empty civility is
    // accepted and gives an empty code.
    const struct {
        const char* Ancienne;
        bool Reconnue;
        const char* Code;
    } civilites[] = {
        {"M. et Mme", true, "MMME"}, {"Mr.", true, "M"},   {"Dr", true, "DR"},     {"Succession", false, ""}, {"", true, ""},
        {"  mme ", true, "MME"},     {"S.A.R.L", false, ""}, {"sarl", true, "SARL"}, {"Docteur", true, "DR"},   {"Mr.", true, "M"},
        {"STE  DES", true, "STE"},   {"Maître", false, ""},  {"Maitre", true, "ME"},
    };
    Connexion().DansTransaction([&] {
        for (const auto& v : civilites) {
            // The "?" shows that the routine writes the code even when it recognizes nothing: it
            // must come back empty, not untouched.
            QString code = QStringLiteral("?");
            EXPECT_EQ(CodeCivilite(c, QString::fromUtf8(v.Ancienne), code), v.Reconnue) << v.Ancienne;
            EXPECT_EQ(code, QString::fromLatin1(v.Code)) << v.Ancienne;
        }
    });
    // Each code made once, with its label and the next order.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM CIVILITES")), 7);
    // DR is the third code met, after MMME and M, hence order 3.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT LIBELLE || ' ' || ORDRE FROM CIVILITES WHERE CODE = 'DR'"), {}, {}),
              QStringLiteral("Docteur 3"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT LIBELLE FROM CIVILITES WHERE CODE = 'MMME'"), {}, {}),
              QStringLiteral("Monsieur et Madame"));
    EXPECT_EQ(std::count(rapport.Journal().begin(), rapport.Journal().end(), QStringLiteral("  civilité DR « Docteur » créée")), 1);
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  civilité M « M » créée")));
    // The codes a caller knows are in the dossier are not looked up again.
    QSet<QString> connus;
    Connexion().DansTransaction([&] {
        QString code;
        // The first call creates ENT and adds it to connus; the second finds it there, so the
        // journal names the creation once.
        EXPECT_TRUE(CodeCivilite(c, QStringLiteral("Ent."), code, &connus));
        EXPECT_TRUE(CodeCivilite(c, QStringLiteral("Entreprise"), code, &connus));
        EXPECT_EQ(code, QStringLiteral("ENT"));
    });
    EXPECT_EQ(connus, QSet<QString>{QStringLiteral("ENT")});
    EXPECT_EQ(std::count(rapport.Journal().begin(), rapport.Journal().end(), QStringLiteral("  civilité ENT « Entreprise » créée")), 1);

    // The family decides first: "Particuliers" wins over SARL, and "Rivuras" makes a company even
    // of an M. Only an empty family leaves it to the civility, where SARL or gie means a company,
    // and M or nothing an individual.
    const struct {
        const char* Famille;
        const char* Civilite;
        const char* Statut;
    } statuts[] = {
        {"Particuliers", "SARL", "PARTICULIER"}, {"Rivuras", "M", "ENTREPRISE"},   {"", "SARL", "ENTREPRISE"},
        {"", "M", "PARTICULIER"},                {"administrations", "", "ADMINISTRATION"}, {"", "gie", "ENTREPRISE"},
        {"", "", "PARTICULIER"},
    };
    for (const auto& s : statuts)
        EXPECT_EQ(StatutClient(QString::fromLatin1(s.Famille), QString::fromLatin1(s.Civilite)), QString::fromLatin1(s.Statut))
            << s.Famille << "/" << s.Civilite;

    // No country means France, while an unknown code gives an empty string rather than a default.
    // The lookup ignores case: "d" finds D.
    EXPECT_EQ(CodePays(c, QString()), QStringLiteral("FR"));
    EXPECT_EQ(CodePays(c, QStringLiteral("X")), QString());
    EXPECT_EQ(CodePays(c, QStringLiteral("d")), QStringLiteral("DE"));

    // Only unaccented letters change case: "ÉTÉ" becomes "ÉtÉ", and "éCOLE" keeps its small é at
    // the head.
    const struct {
        const char* Texte;
        const char* Capitalise;
    } textes[] = {{"  éCOLE", "école"}, {"GARAGE DU CENTRE ", "Garage du centre"}, {"", ""}, {"ÉTÉ", "ÉtÉ"}};
    for (const auto& t : textes)
        EXPECT_EQ(xCapitaliser(QString::fromUtf8(t.Texte)), QString::fromUtf8(t.Capitalise)) << t.Texte;
    // Whole names are compared, ignoring case for unaccented letters only, so "codé" doesn't match
    // "CODÉ" and "Cod" doesn't match "Code".
    EXPECT_TRUE(DansListe(QStringLiteral("code"), {QStringLiteral("Nom"), QStringLiteral("CODE")}));
    EXPECT_FALSE(DansListe(QStringLiteral("codé"), {QStringLiteral("CODÉ")}));
    EXPECT_FALSE(DansListe(QStringLiteral("Cod"), {QStringLiteral("Code")}));
}

TEST(RoutinesFiches, NotesDesColonnesRestantes)
{
    TxBaseMemoire base;
    base.AjouterTable(QStringLiteral("Client"), {{QStringLiteral("Code"), caTexte},
                                                 {QStringLiteral("Secteur"), caTexte},
                                                 {QStringLiteral("Actif"), caBooleen},
                                                 {QStringLiteral("Vip"), caBooleen},
                                                 {QStringLiteral("Nb"), caEntier},
                                                 {QStringLiteral("CA"), caDecimal},
                                                 {QStringLiteral("Region"), caTexte},
                                                 {QStringLiteral("Tarif"), caDecimal},
                                                 {QStringLiteral("Vu"), caDate},
                                                 {QStringLiteral("Remarque"), caMemo}})
        .Ajouter({QStringLiteral("C1"), QStringLiteral("Nord"), false, true, 0, 1500.0, QStringLiteral("Sud"), 12.5,
                  QDate(2024, 1, 2), QStringLiteral("ligne 1\nligne 2")})
        .Ajouter({QStringLiteral("C2"), QString(), false, false, 0, 0.0, QStringLiteral("Sud"), 0.0, QVariant(), QString()});
    TxRapport rapport;
    TxSource source(rapport);
    // The reader already stands on row C1 once built; the call to Suivant below moves it to C2.
    TxLecteur l(source, QStringLiteral("GestMra.mdb"), QString(), base.Parcourir(QStringLiteral("Client")));
    // Region is left out of the notes because its value is a constant of the table, found under
    // the upper-case key.
    const QMap<QString, QString> constantes = {{QStringLiteral("REGION"), QStringLiteral("Sud")}, {QStringLiteral("VIDE"), QString()}};
    // Both entries name the same column once case is ignored, and the later one wins: the note
    // says "Zone : Nord".
    const QVector<QPair<QString, QString>> libelles = {{QStringLiteral("Secteur"), QStringLiteral("Secteur géographique")},
                                                        {QStringLiteral("SECTEUR"), QStringLiteral("Zone")}};
    // The second argument holds columns already taken, the last one columns to leave out; both
    // match whatever the case, so Code and CA disappear.
    const QString restantes = ColonnesRestantes(l, {QStringLiteral("code")}, libelles, constantes, {QStringLiteral("Ca")});
    // Each entry begins with its own line break, so the text can be put straight after the
    // heading. True becomes "oui", decimals take a comma, dates are day first, and the memo's line
    // break becomes CR LF.
    EXPECT_EQ(restantes, QStringLiteral("\r\nZone : Nord\r\nVip : oui\r\nTarif : 12,5\r\nVu : 02/01/2024\r\nRemarque : ligne 1\r\nligne 2"));
    EXPECT_EQ(NoteReprise(QString(), restantes), QStringLiteral("Repris de l'ancien logiciel :") + restantes);
    EXPECT_EQ(NoteReprise(QStringLiteral(" Bon client\n"), restantes),
              QStringLiteral("Bon client\r\n\r\nRepris de l'ancien logiciel :") + restantes);
    // With no remaining columns there is no heading, but the line breaks of the note are still
    // made CR LF.
    EXPECT_EQ(NoteReprise(QStringLiteral("a\rb"), QString()), QStringLiteral("a\r\nb"));
    l.Suivant();
    // False, zero and empty add nothing.
    EXPECT_EQ(ColonnesRestantes(l, {QStringLiteral("Code")}, {}, constantes, {}), QString());

    TxContexte c(rapport, source);
    NoterConstantes(c, QStringLiteral("Client"), constantes);
    // Empty constants aren't reported, so a table that has nothing else adds no line to the
    // journal.
    NoterConstantes(c, QStringLiteral("Fournisseur"), {{QStringLiteral("VIDE"), QString()}});
    EXPECT_EQ(rapport.Journal(),
              QStringList{QStringLiteral("  Client : valeurs par défaut, les mêmes sur toutes les lignes, non reprises : REGION = « Sud »")});
}

} // namespace
