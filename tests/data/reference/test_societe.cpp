/*
 * Checks how the company record is read, normalised and saved through TxSocieteDal, and how the
 * legal mentions are built from it. The database cases write through the save call or raw SQL and
 * read back by either route, so both the stored form of a value and its re-read form are pinned. A
 * save also rewrites the matching MENTIONS rows, which must stay in step with the record. The
 * table-driven cases at SocieteMentions fill records in memory and compare only the strings
 * computed from them.
 */
#include "data/reference/Societe.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class Societe : public TestBase {};

// Its fields are untidy on purpose of comparison: padded code and town, lower-case registry and
// APE code, spaced SIRET. A test that saves it can tell trimming and upper-casing from plain
// copying. No Id is set, so the first save inserts a row.
TxRenseignements Garage()
{
    TxRenseignements r;
    r.Code = QStringLiteral(" GAR ");
    r.RaisonSociale = QStringLiteral("Garage du Centre");
    r.Siret = QStringLiteral("123 456 789 00012");
    r.Registre = QStringLiteral("rcs");
    r.RegistreVille = QStringLiteral(" Lyon ");
    r.CodeApe = QStringLiteral("4520a");
    r.Adresse1 = QStringLiteral("1 rue des Forges");
    r.Ville = QStringLiteral("Lyon");
    r.FormeJuridique = QStringLiteral("SAS");
    r.Capital = Monnaie(10000);
    return r;
}

QString TexteMention(const char* code)
{
    // COALESCE turns a NULL text into an empty one, so this query cannot tell the two apart. A
    // test that cares about NULL has to count rows with TEXTE IS NULL instead.
    return Valeur(QStringLiteral("SELECT COALESCE(TEXTE, '') FROM MENTIONS WHERE CODE = ?"), {QString::fromLatin1(code)});
}

TEST_P(Societe, TableVideDonneLesValeursParDefautPuisInsere)
{
    // Reading an empty table is not an error: it gives a record filled with defaults, with Id 0
    // marking it as not stored yet.
    TxRenseignements r = TxSocieteDal::Lire();
    EXPECT_EQ(r.Id, 0);
    EXPECT_FALSE(r.Existant());
    EXPECT_TRUE(r.ARenseigner());
    EXPECT_EQ(r.Pays, QStringLiteral("FR"));
    EXPECT_EQ(r.Devise, QStringLiteral("EUR"));
    EXPECT_EQ(r.Registre, QStringLiteral("RCS"));
    EXPECT_EQ(r.MoyenPaiement, QStringLiteral("58"));
    EXPECT_EQ(r.AdresseFeSchema, QStringLiteral("0225"));
    EXPECT_EQ(r.RegimeTva, QStringLiteral("REEL_MENSUEL"));
    EXPECT_EQ(r.CategorieEntreprise, QStringLiteral("PME"));
    EXPECT_FALSE(r.OptionDebits);

    // The save also writes the new id into the record passed in, so a second save of the same
    // object would be an update.
    const int32_t id = TxSocieteDal::Enregistrer(r);
    EXPECT_GT(id, 0);
    EXPECT_EQ(r.Id, id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE ACTIF")), 1);
    EXPECT_EQ(TxSocieteDal::Lire().Id, id);
}

TEST_P(Societe, ColonnesVidesEtPlusPetitIdentifiant)
{
    // One row mixes empty, blank and NULL columns. The registry, payment means, address scheme,
    // VAT regime and category fall back to their defaults on reading, while an empty country or
    // currency stays empty.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (ID_SOCIETE, CODE, PAYS, DEVISE, REGISTRE, MOYEN_PAIEMENT, ADRESSE_FE_SCHEMA, "
                          "REGIME_TVA, CATEGORIE_ENTREPRISE, ACTIF) VALUES (7, 'B', '', '', ' ', NULL, '', NULL, '  ', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (ID_SOCIETE, CODE, ACTIF) VALUES (9, 'C', TRUE)"));
    const TxRenseignements r = TxSocieteDal::Lire();
    EXPECT_EQ(r.Id, 7) << "the smallest id, inactive or not";
    EXPECT_EQ(r.Pays, QString());
    EXPECT_EQ(r.Devise, QString());
    EXPECT_EQ(r.Registre, QStringLiteral("RCS"));
    EXPECT_EQ(r.MoyenPaiement, QStringLiteral("58"));
    EXPECT_EQ(r.AdresseFeSchema, QStringLiteral("0225"));
    EXPECT_EQ(r.RegimeTva, QStringLiteral("REEL_MENSUEL"));
    EXPECT_EQ(r.CategorieEntreprise, QStringLiteral("PME"));
    // The second argument is the id to leave out of the search. Code C belongs to row 9, so it is
    // taken for record 7 but free for record 9 itself.
    EXPECT_TRUE(TxSocieteDal::CodePris(QStringLiteral(" C "), 7));
    EXPECT_FALSE(TxSocieteDal::CodePris(QStringLiteral("C"), 9));
    EXPECT_FALSE(TxSocieteDal::CodePris(QStringLiteral("Z"), 0));
}

TEST_P(Societe, RegistreEtNafRelusEtMentionsSuivies)
{
    TxRenseignements r = Garage();
    EXPECT_EQ(r.Siren(), QStringLiteral("123456789"));
    TxSocieteDal::Enregistrer(r);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT REGISTRE || '|' || CODE_APE || '|' || CODE || '|' || REGISTRE_VILLE FROM SOCIETES")),
              QStringLiteral("RCS|4520A|GAR|Lyon"));

    const TxRenseignements relu = TxSocieteDal::Lire();
    EXPECT_EQ(relu.MentionRegistre(), QStringLiteral("RCS Lyon 123 456 789 - NAF 4520A"));
    // The thousands separator is a no-break space and the decimal mark a comma; an ordinary space
    // between 10 and 000 would fail the comparison.
    EXPECT_EQ(relu.MentionFormeCapital(), QStringLiteral("SAS au capital de 10\u00A0000,00 €"));
    EXPECT_EQ(TexteMention("REGISTRE"), relu.MentionRegistre());
    EXPECT_EQ(TexteMention("FORME_CAPITAL"), relu.MentionFormeCapital());

    // The copy keeps the Id, so this save updates the same row. Only the capital differs, hence
    // the registry mention must come out unchanged.
    TxRenseignements nouveau = relu;
    nouveau.Capital = Monnaie(25000);
    TxSocieteDal::Enregistrer(nouveau);
    EXPECT_EQ(TexteMention("FORME_CAPITAL"), QStringLiteral("SAS au capital de 25\u00A0000,00 €"));
    EXPECT_EQ(TexteMention("REGISTRE"), relu.MentionRegistre());

    // Without a legal form there is no capital mention, and with registry "Aucun" and no APE code
    // nothing is left of the registry one. Both rows stay in MENTIONS with a NULL text; had they
    // been deleted, the count would be 0 instead of 2.
    nouveau.FormeJuridique.clear();
    nouveau.CodeApe.clear();
    nouveau.Registre = QStringLiteral("Aucun");
    TxSocieteDal::Enregistrer(nouveau);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MENTIONS WHERE CODE IN ('FORME_CAPITAL', 'REGISTRE') AND TEXTE IS NULL")), 2);
}

TEST_P(Societe, ValeursNormaliseesALEnregistrement)
{
    TxRenseignements r;
    r.Siret = QStringLiteral("   ");
    r.Capital = Monnaie(-5);
    r.Iban = QStringLiteral("fr76 3000 6000 0112 3456 7890 189");
    r.Bic = QStringLiteral("agri frpp xxx");
    r.Devise = QStringLiteral(" eur ");
    r.RegimeTva = QStringLiteral(" franchise ");
    r.CategorieEntreprise = QStringLiteral("micro");
    r.MoyenPaiement = QStringLiteral("  ");
    r.OptionDebits = true;
    r.ExerciceDebut = DateHeure::Depuis(2025, 1, 1);
    TxSocieteDal::Enregistrer(r);
    // A blank SIRET and an unset year end become NULL, a capital of -5 becomes 0, and a code never
    // filled in is stored as an empty string, not NULL.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE SIRET IS NULL AND PAYS = 'FR' AND CAPITAL = 0 "
                                    "AND EXERCICE_FIN IS NULL AND CODE = ''")),
              1);
    const TxRenseignements relu = TxSocieteDal::Lire();
    EXPECT_EQ(relu.Iban, QStringLiteral("FR7630006000011234567890189"));
    EXPECT_EQ(relu.Bic, QStringLiteral("AGRIFRPPXXX"));
    EXPECT_EQ(relu.Devise, QStringLiteral(" eur ")) << "the currency is written as given";
    EXPECT_EQ(relu.RegimeTva, QStringLiteral("FRANCHISE"));
    EXPECT_EQ(relu.CategorieEntreprise, QStringLiteral("MICRO"));
    // Reading also replaces a blank value by 58, so this line does not tell what the column itself
    // holds.
    EXPECT_EQ(relu.MoyenPaiement, QStringLiteral("58"));
    EXPECT_TRUE(relu.OptionDebits);
    EXPECT_EQ(relu.ExerciceDebut, DateHeure::Depuis(2025, 1, 1));
    EXPECT_TRUE(relu.ExerciceFin.EstVide());
    EXPECT_EQ(relu.Capital, Monnaie());
}

TEST(SocieteMentions, FormeEtCapital)
{
    struct Cas {
        const char* Forme;
        int Capital;
        const char* Devise;
        QString Attendu;
    };
    // An empty currency or "eur" in lower case prints the euro sign; another currency is printed
    // as typed, here "chf". A zero capital leaves the legal form alone, and a missing legal form
    // empties the whole mention even with a capital of 10000.
    const Cas cas[] = {
        {"SAS", 10000, "EUR", QStringLiteral("SAS au capital de 10\u00A0000,00 €")},
        {" SARL ", 1500, "", QStringLiteral("SARL au capital de 1\u00A0500,00 €")},
        {"SAS", 500, "eur", QStringLiteral("SAS au capital de 500,00 €")},
        {"SA", 200000, "chf", QStringLiteral("SA au capital de 200\u00A0000,00 chf")},
        {"SAS", 0, "EUR", QStringLiteral("SAS")},
        {"", 10000, "EUR", QString()},
    };
    for (const Cas& c : cas) {
        TxRenseignements r;
        r.FormeJuridique = QString::fromUtf8(c.Forme);
        r.Capital = Monnaie(c.Capital);
        r.Devise = QString::fromUtf8(c.Devise);
        EXPECT_EQ(r.MentionFormeCapital(), c.Attendu) << c.Forme << " " << c.Capital;
    }
}

TEST(SocieteMentions, SirenEtRegistre)
{
    struct Cas {
        const char* Siret;
        const char* Registre;
        const char* Ville;
        const char* Ape;
        const char* Siren;
        const char* Attendu;
    };
    // The SIREN is the first nine digits, and fewer give none: "12345678" has eight, so its
    // registry part disappears. The NAF part does not depend on it, as "1234" with an APE code
    // shows. An empty registry counts as RCS, while "aucun" drops the registry part although the
    // SIREN is still found.
    const Cas cas[] = {
        {"12345678900012", "RM", "", "", "123456789", "RM 123 456 789"},
        {"123 456 789 00012", "", "Lyon", "4520A", "123456789", "RCS Lyon 123 456 789 - NAF 4520A"},
        {"1234", "RCS", "Lyon", " 4520A ", "", "NAF 4520A"},
        {"1234", "RCS", "Lyon", "", "", ""},
        {"123456789", "aucun", "Lyon", "4520A", "123456789", "NAF 4520A"},
        // Only the digits count: letters and signs typed in the SIRET are skipped.
        {"FR 123-456-789 A", "RCS", "", "", "123456789", "RCS 123 456 789"},
        {"12345678", "RCS", "", "", "", ""},
    };
    for (const Cas& c : cas) {
        TxRenseignements r;
        r.Siret = QString::fromUtf8(c.Siret);
        r.Registre = QString::fromUtf8(c.Registre);
        r.RegistreVille = QString::fromUtf8(c.Ville);
        r.CodeApe = QString::fromUtf8(c.Ape);
        EXPECT_EQ(r.Siren(), QString::fromUtf8(c.Siren)) << c.Siret;
        EXPECT_EQ(r.MentionRegistre(), QString::fromUtf8(c.Attendu)) << c.Siret << " " << c.Registre;
    }
}

TEST_P(Societe, RefusSansRienEcrire)
{
    TxRenseignements r = Garage();
    const int32_t id = TxSocieteDal::Enregistrer(r);
    const QString avant = TexteMention("FORME_CAPITAL");

    // Too long for its column: the database refuses, the row stays as it was.
    TxRenseignements trop = TxSocieteDal::Lire();
    trop.RaisonSociale = QString(121, u'x');
    // The capital changes too, so a mention rewritten before the row is refused would show up as a
    // different text below.
    trop.Capital = Monnaie(99);
    EXPECT_ANY_THROW(TxSocieteDal::Enregistrer(trop));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT RAISON_SOCIALE FROM SOCIETES")), QStringLiteral("Garage du Centre"));
    EXPECT_EQ(TexteMention("FORME_CAPITAL"), avant);

    // A record whose row is gone.
    Ecrire(QStringLiteral("DELETE FROM SOCIETES"));
    // The record still carries its Id, so the save is an update that finds no row. It must be
    // refused rather than turned into an insert, and the Id is left as it was.
    TxRenseignements perdu = r;
    EXPECT_EQ(Refus([&] { TxSocieteDal::Enregistrer(perdu); }), QStringLiteral("Les renseignements n'ont pas pu être enregistrés."));
    EXPECT_EQ(perdu.Id, id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM SOCIETES")), 0);
}

// TEST_P bodies run only for an instantiated suite; the SocieteMentions tests do not depend on
// this line.
ZOV_INSTANCIER_MODES(Societe);

} // namespace
