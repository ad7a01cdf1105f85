/*
 * Exercises the data classes behind the reference lists, from sectors and units to currencies and
 * record states. A typical case takes a blank record from Nouveau, saves it with Enregistrer,
 * reads it back through the class or raw SQL, then adds rows that refer to it to check the usage
 * count. Lists keyed by a code rely on the Existant flag to choose between insert and update,
 * while the others carry a numeric id. Refusal messages are compared word for word, so a change of
 * wording in the classes must be repeated here.
 */
#include "data/reference/TablesReference.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

class TablesReference : public TestBase {
protected:
    // Inserts a third party and returns the id the database generated, for tests that need a row
    // referring to a reference entry. The id leaves the transaction through the captured variable,
    // which is why it is declared outside the lambda.
    int32_t Tiers(const char* code, const char* type = "CLIENT")
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireEntier(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, ?) RETURNING ID_TIERS"),
                                            {QString::fromLatin1(code), QString::fromLatin1(type)}, 0);
        });
        return id;
    }
};

// The refusal text shared by the deletion tests: %1 takes the entry and %2 what still uses it, as
// in "Ce secteur a encore des clients".
const QString Reste = QStringLiteral("%1 a encore %2 : retirez-les ou rattachez-les ailleurs, puis recommencez la suppression.");

TEST_P(TablesReference, CodesRognesEtLigneInconnue)
{
    // An unknown code gives a blank record with Existant false and does not throw. The lists keyed
    // by an id behave otherwise: their Lire refuses a missing row.
    TxSecteurGeo inconnu = TxSecteursGeo::Lire(QStringLiteral("NORD"));
    EXPECT_FALSE(inconnu.Existant);
    EXPECT_EQ(inconnu.Code, QString());
    EXPECT_FALSE(TxSecteursGeo::Existe(QStringLiteral("NORD")));

    TxSecteurGeo s = TxSecteursGeo::Nouveau();
    s.Code = QStringLiteral("  NORD ");
    s.Libelle = QStringLiteral(" Secteur nord ");
    // The save trims the code, returns it as the key and writes it back into the record, together
    // with Existant. After this call s holds "NORD" and its next save is an update.
    EXPECT_EQ(TxSecteursGeo::Enregistrer(s), QStringLiteral("NORD"));
    EXPECT_TRUE(s.Existant);
    EXPECT_EQ(s.Code, QStringLiteral("NORD"));
    // The brackets make any space left at either end of the stored values visible.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT '[' || CODE || '|' || LIBELLE || ']' FROM SECTEURS_GEO")), QStringLiteral("[NORD|Secteur nord]"));
    EXPECT_TRUE(TxSecteursGeo::Existe(QStringLiteral(" NORD ")));
    EXPECT_EQ(TxSecteursGeo::Lire(QStringLiteral(" NORD")).Libelle, QStringLiteral("Secteur nord"));

    const int32_t client = Tiers("C1");
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, SECTEUR_GEO) VALUES (?, 'NORD')"), {client});
    EXPECT_EQ(TxSecteursGeo::NbUtilisations(QStringLiteral(" NORD ")), 1);

    // A used row: the screen asks first; the database refuses anyway.
    EXPECT_EQ(RefusBase([&] { TxSecteursGeo::Supprimer(QStringLiteral("NORD")); }),
              Reste.arg(QStringLiteral("Ce secteur"), QStringLiteral("des clients")));
    EXPECT_TRUE(TxSecteursGeo::Existe(QStringLiteral("NORD")));
    // Removing the third party also ends the client row's hold on the sector, since the deletion
    // that follows goes through.
    Ecrire(QStringLiteral("DELETE FROM TIERS"));
    TxSecteursGeo::Supprimer(QStringLiteral(" NORD "));
    EXPECT_FALSE(TxSecteursGeo::Existe(QStringLiteral("NORD")));
    // Deleting a code that is already gone is silently accepted.
    EXPECT_NO_THROW(TxSecteursGeo::Supprimer(QStringLiteral("NORD")));

    // Saved as stored although its row is gone meanwhile.
    EXPECT_EQ(Refus([&] { TxSecteursGeo::Enregistrer(s); }), QStringLiteral("Le secteur n'a pas pu être enregistré."));
    EXPECT_FALSE(TxSecteursGeo::Existe(QStringLiteral("NORD")));
}

TEST_P(TablesReference, TypesTarifCategoriesEtCivilites)
{
    // The categories and civilities of the test's own, not the model's.
    ViderListesLivrees({"CATEGORIES_VENTE", "CIVILITES"});
    TxPolitiqueArrondi a = TxPolitiquesArrondi::Nouveau();
    EXPECT_EQ(a.Pas, Monnaie::DepuisDouble(0.01));
    EXPECT_EQ(a.Mode, QStringLiteral("PROCHE"));
    a.Code = QStringLiteral("P5");
    a.Pas = Monnaie::DepuisDouble(0.05);
    a.Mode = QStringLiteral(" PSY_SUPERIEUR ");
    TxPolitiquesArrondi::Enregistrer(a);
    EXPECT_EQ(TxPolitiquesArrondi::Lire(QStringLiteral("P5")).Pas, Monnaie::DepuisDouble(0.05));
    EXPECT_EQ(TxPolitiquesArrondi::Lire(QStringLiteral("P5")).Mode, QStringLiteral("PSY_SUPERIEUR"));

    TxTypeTarif t = TxTypesTarif::Nouveau();
    EXPECT_TRUE(t.Actif);
    t.Code = QStringLiteral("PRO");
    t.Libelle = QStringLiteral("Professionnels");
    t.Ordre = 2;
    t.Ttc = true;
    // A blank currency must reach the column as NULL, while the padded rounding code must be
    // trimmed: the query and the usage count below both look for exactly P5.
    t.Devise = QStringLiteral("  ");
    t.Arrondi = QStringLiteral(" P5 ");
    TxTypesTarif::Enregistrer(t);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TYPES_TARIF WHERE DEVISE IS NULL AND ARRONDI = 'P5' AND TTC AND ORDRE = 2")), 1);
    EXPECT_EQ(TxPolitiquesArrondi::NbUtilisations(QStringLiteral("P5")), 1);
    EXPECT_EQ(RefusBase([&] { TxPolitiquesArrondi::Supprimer(QStringLiteral("P5")); }),
              Reste.arg(QStringLiteral("Cette règle d'arrondi"), QStringLiteral("des tarifs")));

    TxCategorieVente c = TxCategoriesVente::Nouveau();
    EXPECT_TRUE(c.SoumisTva);
    EXPECT_EQ(c.Zone, QStringLiteral("FR"));
    c.Code = QStringLiteral("EXPORT");
    c.SoumisTva = false;
    // The default zone FR belongs to new records only. Once blanked and saved, the zone reads back
    // empty and the default does not return.
    c.Zone = QStringLiteral(" ");
    TxCategoriesVente::Enregistrer(c);
    const TxCategorieVente lue = TxCategoriesVente::Lire(QStringLiteral("EXPORT"));
    EXPECT_FALSE(lue.SoumisTva);
    EXPECT_EQ(lue.Zone, QString());
    EXPECT_FALSE(lue.Systeme);
    const int32_t f = Tiers("F1", "FOURNISSEUR");
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, CATEGORIE_ACHAT) VALUES (?, 'EXPORT')"), {f});
    const int32_t cl = Tiers("C1");
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, CATEGORIE_VENTE, TYPE_TARIF) VALUES (?, 'EXPORT', 'PRO')"), {cl});
    // A category serves purchases as well as sales: one supplier through CATEGORIE_ACHAT and one
    // client through CATEGORIE_VENTE make 2.
    EXPECT_EQ(TxCategoriesVente::NbUtilisations(QStringLiteral("EXPORT")), 2);
    EXPECT_EQ(TxTypesTarif::NbUtilisations(QStringLiteral("PRO")), 1);

    // Laid by the software: refused before anything is written; NULL counts as not.
    Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SYSTEME) VALUES ('FR', 'France', TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SYSTEME) VALUES ('UE', 'Europe', NULL)"));
    EXPECT_TRUE(TxCategoriesVente::Lire(QStringLiteral("FR")).Systeme);
    // The code is padded, so the check has to look up the trimmed code; searching for " FR " as
    // typed would find no row and miss the flag.
    EXPECT_EQ(Refus([&] { TxCategoriesVente::Supprimer(QStringLiteral(" FR ")); }),
              QStringLiteral("Cette catégorie de vente est posée par le logiciel : elle ne se supprime pas."));
    EXPECT_TRUE(TxCategoriesVente::Existe(QStringLiteral("FR")));
    TxCategoriesVente::Supprimer(QStringLiteral("UE"));
    EXPECT_FALSE(TxCategoriesVente::Existe(QStringLiteral("UE")));

    TxCivilite m = TxCivilites::Nouveau();
    m.Code = QStringLiteral("MME");
    m.Libelle = QStringLiteral("Madame");
    m.Ordre = 2;
    TxCivilites::Enregistrer(m);
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, CIVILITE) VALUES (?, 'MME')"), {cl});
    Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, CIVILITE) VALUES (?, 'MME')"), {cl});
    Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, CIVILITE) VALUES (?, 'MME')"), {f});
    // Each referring row counts, not each third party: one address and one contact for the client,
    // plus one contact for the supplier, make 3.
    EXPECT_EQ(TxCivilites::NbUtilisations(QStringLiteral("MME")), 3);
    EXPECT_EQ(TxCivilites::Lire(QStringLiteral("MME")).Ordre, 2);
}

TEST_P(TablesReference, PaysEtCircuitDeFacturation)
{
    struct Cas {
        const char* Saisi;
        const char* Ecrit;
    };
    // The value is trimmed and upper-cased, then anything other than FACTURE is written as
    // EREPORTING, the empty string and "autre" included.
    const Cas cas[] = {{" facture ", "FACTURE"}, {"FACTURE", "FACTURE"}, {"", "EREPORTING"}, {"autre", "EREPORTING"}};
    for (const Cas& c : cas) {
        TxPays p = TxListePays::Nouveau();
        EXPECT_EQ(p.Zone, QStringLiteral("HORS_UE"));
        p.Code = QStringLiteral("DE");
        p.Nom = QStringLiteral("Allemagne");
        p.Zone = QStringLiteral("UE");
        p.PrefixeTva = QStringLiteral(" ");
        p.CircuitFe = QString::fromLatin1(c.Saisi);
        // The flag is taken from the table because the same code is saved on each turn: from the
        // second one on the row exists, and the save must be an update.
        p.Existant = TxListePays::Existe(QStringLiteral("DE"));
        TxListePays::Enregistrer(p);
        // The condition on PREFIXE_TVA makes the same query check that a blank prefix was stored
        // as NULL; otherwise no row would match.
        EXPECT_EQ(Valeur(QStringLiteral("SELECT CIRCUIT_FE FROM PAYS WHERE CODE = 'DE' AND PREFIXE_TVA IS NULL")),
                  QString::fromLatin1(c.Ecrit))
            << c.Saisi;
    }
    // Rows can hold NULL or blanks written by other means than the class, so reading applies the
    // same fallback as saving.
    Ecrire(QStringLiteral("UPDATE PAYS SET CIRCUIT_FE = NULL"));
    EXPECT_EQ(TxListePays::Lire(QStringLiteral("DE")).CircuitFe, QStringLiteral("EREPORTING"));
    Ecrire(QStringLiteral("UPDATE PAYS SET CIRCUIT_FE = '  '"));
    EXPECT_EQ(TxListePays::Lire(QStringLiteral("DE")).CircuitFe, QStringLiteral("EREPORTING"));

    const int32_t t = Tiers("C1");
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, PAYS) VALUES (?, 'DE')"), {t});
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, PAYS) VALUES ('S', 'DE')"));
    // One address and one company carry the code, hence 2.
    EXPECT_EQ(TxListePays::NbUtilisations(QStringLiteral("DE")), 2);
}

// A renamed country renames the companies that carry its former name, with
// it; a new country or an unchanged name touches no company.
TEST_P(TablesReference, PaysRenommeDansLesSocietes)
{
    Ecrire(QStringLiteral("INSERT INTO PAYS (CODE, NOM, ZONE, ACTIF) VALUES ('ZY', 'Zylande', 'HORS_UE', TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, PAYS) VALUES ('S', 'Zylande')"));
    struct Cas {
        const char* Code;
        bool Existant;
        const char* Nom;
        const char* Ancien;
        const char* Societe;
    };
    // The cases run in order on the same company row. The first keeps the name, and the second is
    // a new country, so the former name it passes is ignored. In the third both names are trimmed,
    // so " Zylande " matches and the company becomes "Zyland". The fourth gives no former name:
    // the country becomes "Zylandie" but the company keeps "Zyland", the result of the third case.
    const Cas cas[] = {{"ZY", true, "Zylande", "Zylande", "Zylande"},
                       {"ZX", false, "Zyxie", "Zylande", "Zylande"},
                       {"ZY", true, " Zyland ", " Zylande ", "Zyland"},
                       {"ZY", true, "Zylandie", "", "Zyland"}};
    for (const Cas& c : cas) {
        TxPays p = TxListePays::Nouveau();
        p.Code = QString::fromLatin1(c.Code);
        p.Nom = QString::fromLatin1(c.Nom);
        p.Existant = c.Existant;
        TxListePays::Enregistrer(p, QString::fromLatin1(c.Ancien));
        EXPECT_EQ(TxListePays::Lire(p.Code).Nom, QString::fromLatin1(c.Nom).trimmed()) << c.Nom;
        EXPECT_EQ(Valeur(QStringLiteral("SELECT PAYS FROM SOCIETES WHERE CODE = 'S'")), QString::fromLatin1(c.Societe)) << c.Nom;
    }
}

TEST_P(TablesReference, UnitesEtCodeNorme)
{
    ViderListesLivrees({"UNITES_MESURE"});
    EXPECT_EQ(TxUnitesMesure::Nouveau().CodeNorme, QStringLiteral("C62"));
    EXPECT_EQ(TxUnitesMesure::Nouveau().Decimales, 2);

    TxUniteMesure u = TxUnitesMesure::Nouveau();
    u.Code = QStringLiteral("U");
    // A blank standard code has two outcomes. On a new unit it is replaced by C62, in the record
    // as well as in the table; on a unit already stored, as at the end of this sequence, it clears
    // the column to NULL.
    u.CodeNorme = QStringLiteral(" ");
    TxUnitesMesure::Enregistrer(u);
    EXPECT_EQ(u.CodeNorme, QStringLiteral("C62"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CODE_NORME FROM UNITES_MESURE WHERE CODE = 'U'")), QStringLiteral("C62"));

    // Trimmed and upper-cased on saving: " kgm " is read back as "KGM".
    u.CodeNorme = QStringLiteral(" kgm ");
    TxUnitesMesure::Enregistrer(u);
    EXPECT_EQ(TxUnitesMesure::Lire(QStringLiteral("U")).CodeNorme, QStringLiteral("KGM"));
    u.CodeNorme.clear();
    TxUnitesMesure::Enregistrer(u);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM UNITES_MESURE WHERE CODE = 'U' AND CODE_NORME IS NULL")), 1);

    Ecrire(QStringLiteral("INSERT INTO ARTICLES (UNITE_VENTE, UNITE_STOCKAGE) VALUES ('U', 'U')"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (UNITE_ACHAT) VALUES ('U')"));
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, UNITE_MESURE) VALUES ('CART', 'U')"));
    // The single article counts twice, once for its sale unit and once for its stock unit; the
    // supplier line and the packaging add one each, which makes 4.
    EXPECT_EQ(TxUnitesMesure::NbUtilisations(QStringLiteral("U")), 4);

    const QVector<TxCodeNormeUnite> codes = TxUnitesMesure::CodesNorme();
    // ASSERT stops the test here if the size is wrong, because the lines below index up to 27.
    // They also pin the order of the list, not only its content.
    ASSERT_EQ(codes.size(), 28);
    EXPECT_EQ(codes[0].Code, QStringLiteral("C62"));
    EXPECT_EQ(codes[0].Libelle, QStringLiteral("Unité"));
    EXPECT_EQ(codes[13].Code, QStringLiteral("MLT"));
    EXPECT_EQ(codes[14].Code, QStringLiteral("HUR"));
    EXPECT_EQ(codes[27].Libelle, QStringLiteral("Forfait"));
}

TEST_P(TablesReference, DevisesEtCours)
{
    // Currencies the test makes itself.
    Ecrire(QStringLiteral("DELETE FROM DEVISES WHERE CODE IN ('CHF', 'USD', 'GBP')"));
    TxDevise d = TxDevises::Nouveau();
    d.Code = QStringLiteral(" CHF ");
    d.Libelle = QStringLiteral("Franc suisse");
    d.Symbole = QStringLiteral("Fr.");
    // Only the first rate is kept: the second has no date and the third is worth 0, and both are
    // dropped on saving without an error.
    d.Cours = {{DateHeure::Depuis(2025, 3, 1), 0.95}, {DateHeure(), 0.97}, {DateHeure::Depuis(2025, 6, 1), 0}};
    EXPECT_EQ(TxDevises::Enregistrer(d), QStringLiteral("CHF"));
    TxDevise lue = TxDevises::Lire(QStringLiteral(" CHF "));
    ASSERT_EQ(lue.Cours.size(), 1);
    EXPECT_EQ(lue.Cours[0].Date, DateHeure::Depuis(2025, 3, 1));
    EXPECT_DOUBLE_EQ(lue.Cours[0].ValeurEuro, 0.95);
    // A rate holds from its date onwards: the one of 1 March answers for 1 April. On 1 February
    // none applies yet, and the result is 0.0, which callers must not take for a real rate.
    EXPECT_DOUBLE_EQ(lue.CoursAu(DateHeure::Depuis(2025, 4, 1)), 0.95);
    EXPECT_DOUBLE_EQ(lue.CoursAu(DateHeure::Depuis(2025, 2, 1)), 0.0);

    // The saved list replaces the stored one, so an empty list deletes the rates. A currency must
    // therefore be loaded with its rates before it is saved again.
    lue.Cours.clear();
    TxDevises::Enregistrer(lue);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEVISES_COURS")), 0);

    // The euro is worth 1.0 whatever rates it carries, here 3.0, and its code is recognised
    // despite the spaces and mixed case. The record is never saved; the rule lies in CoursAu
    // alone.
    TxDevise euro;
    euro.Code = QStringLiteral(" eUr ");
    euro.Cours = {{DateHeure::Depuis(2025, 1, 1), 3.0}};
    EXPECT_DOUBLE_EQ(euro.CoursAu(DateHeure::Depuis(2025, 6, 1)), 1.0);

    // A rate and a label too long: the whole save is undone, rates included.
    TxDevise usd = TxDevises::Nouveau();
    usd.Code = QStringLiteral("USD");
    usd.Cours = {{DateHeure::Depuis(2025, 1, 1), 1.1}};
    usd.Libelle = QString(101, u'd');
    EXPECT_ANY_THROW(TxDevises::Enregistrer(usd));
    EXPECT_FALSE(TxDevises::Existe(QStringLiteral("USD")));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEVISES_COURS")), 0);

    // Saved as stored while another workstation deleted it: nothing written.
    TxDevise perdue = TxDevises::Lire(QStringLiteral("CHF"));
    perdue.Cours = {{DateHeure::Depuis(2025, 1, 1), 1.1}};
    TxDevises::Supprimer(QStringLiteral("CHF"));
    EXPECT_EQ(Refus([&] { TxDevises::Enregistrer(perdue); }), QStringLiteral("La devise n'a pas pu être enregistrée."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEVISES_COURS")), 0);

    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE) VALUES ('GBP')"));
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, DEVISE) VALUES ('S', 'GBP')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, DEVISE) VALUES ('F', 'FOURNISSEUR', 'GBP')"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (DEVISE) VALUES ('GBP')"));
    // One company, one third party and one supplier article use the currency, hence 3.
    EXPECT_EQ(TxDevises::NbUtilisations(QStringLiteral("GBP")), 3);
}

TEST_P(TablesReference, MonnaieDuDossierChargee)
{
    Ecrire(QStringLiteral("DELETE FROM DEVISES WHERE CODE = 'XPF'"));
    // The file's currency lives outside the database and outlasts a test, so it is kept here and
    // put back on the last line; later tests would otherwise run with the value left by this one.
    const TxMonnaie avant = MonnaieDossier();
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, SYMBOLE, DECIMALES) VALUES ('XPF', ' F ', 0)"));
    struct Cas {
        const char* Code;
        const char* Attendu;
        int Decimales;
    };
    // The stored currency gives its own decimals and a trimmed symbol. An empty or unknown code
    // falls back to the euro with two decimals.
    const Cas cas[] = {{" XPF ", "XPF|F", 0}, {"", "EUR|€", 2}, {"ZZZ", "EUR|€", 2}};
    for (const Cas& c : cas) {
        // A currency that no case expects is set first, so that the euro found afterwards must
        // come from ChargerMonnaie and not from the previous turn.
        DefinirMonnaieDossier({QStringLiteral("AUTRE"), QStringLiteral("?"), 5});
        TxDevises::ChargerMonnaie(QString::fromLatin1(c.Code));
        EXPECT_EQ(MonnaieDossier().Code + u'|' + MonnaieDossier().Symbole, QString::fromUtf8(c.Attendu)) << c.Code;
        EXPECT_EQ(MonnaieDossier().Decimales, c.Decimales);
    }
    // With the database closed, even a code that exists cannot be read: the load must fall back to
    // the euro without throwing. This step comes last because the cases above need the open
    // database.
    FermerBase();
    DefinirMonnaieDossier({QStringLiteral("AUTRE"), QStringLiteral("?"), 5});
    EXPECT_NO_THROW(TxDevises::ChargerMonnaie(QStringLiteral("XPF")));
    EXPECT_EQ(MonnaieDossier().Code, QStringLiteral("EUR"));
    DefinirMonnaieDossier(avant);
}

TEST_P(TablesReference, ClasseursEtVersionDeLigne)
{
    TxClasseur c = TxClasseurs::Nouveau();
    EXPECT_TRUE(c.EstNouveau());
    c.Code = QStringLiteral(" ARCH ");
    c.Libelle = QStringLiteral("Archives");
    const int32_t id = TxClasseurs::Enregistrer(c);
    EXPECT_EQ(c.Id, id);
    EXPECT_FALSE(c.EstNouveau());
    // The id passed is the row to leave out: 0 leaves none out, so the code is taken, while the
    // binder's own id makes it free for itself.
    EXPECT_TRUE(TxClasseurs::CodePris(QStringLiteral("ARCH"), 0));
    EXPECT_FALSE(TxClasseurs::CodePris(QStringLiteral("ARCH"), id));
    EXPECT_EQ(TxClasseurs::NbUtilisations(id), 0);

    TxClasseur lu = TxClasseurs::Lire(id);
    EXPECT_EQ(lu.Code, QStringLiteral("ARCH"));
    EXPECT_FALSE(lu.CreeLe.EstVide());
    lu.Libelle = QStringLiteral("Archives 2025");
    TxClasseurs::Enregistrer(lu);
    // The save raises the stored version but leaves the one in lu as it was read, which is why the
    // expected value is lu's plus one. From here on lu is out of date.
    EXPECT_EQ(TxClasseurs::Lire(id).VersionLigne, lu.VersionLigne + 1) << "one step per update";
    lu.Libelle = QStringLiteral("Encore");
    // The same object is refused on its second save, although no other workstation touched the
    // row. A caller that wants to save again has to read the binder again first.
    EXPECT_EQ(Refus([&] { TxClasseurs::Enregistrer(lu); }),
              QStringLiteral("Ce classeur a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer."));
    EXPECT_EQ(lu.Id, id);
    EXPECT_EQ(TxClasseurs::Lire(id).Libelle, QStringLiteral("Archives 2025"));

    TxClasseurs::Supprimer(id);
    EXPECT_EQ(Refus([&] { TxClasseurs::Lire(id); }), QStringLiteral("Ce classeur n'existe plus."));
    // The deleted binder still has its id in lu, so saving it must fail rather than create it
    // anew.
    EXPECT_ANY_THROW(TxClasseurs::Enregistrer(lu));
}

TEST_P(TablesReference, EtatsDeSuiviModifiesAilleurs)
{
    TxEtatSuivi e = TxEtatsSuivi::Nouveau();
    e.Code = QStringLiteral("ATT");
    e.Libelle = QStringLiteral("En attente");
    e.BloqueTransfert = true;
    const int32_t id = TxEtatsSuivi::Enregistrer(e);
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (SUIVI) VALUES ('ATT')"));
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (SUIVI) VALUES ('AUTRE')"));
    // The count is asked by id but the documents hold the code, so the class has to go from one to
    // the other. The document marked AUTRE is not counted.
    EXPECT_EQ(TxEtatsSuivi::NbUtilisations(id), 1);

    TxEtatSuivi ici = TxEtatsSuivi::Lire(id);
    EXPECT_TRUE(ici.BloqueTransfert);
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        // This change goes through a second connection and names no version column, yet the save
        // below is refused: the check also catches updates not made through the class.
        autre->Executer(QStringLiteral("UPDATE ETATS_SUIVI SET LIBELLE = 'Ailleurs' WHERE ID_ETAT_SUIVI = ?"), {id});
    });
    ici.Ordre = 3;
    EXPECT_EQ(Refus([&] { TxEtatsSuivi::Enregistrer(ici); }),
              QStringLiteral("Cet état de suivi a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer."));
    // The refused save wrote nothing, so the order is still 0 and not 3.
    EXPECT_EQ(TxEtatsSuivi::Lire(id).Ordre, 0);
    EXPECT_EQ(Refus([&] { TxEtatsSuivi::Lire(id + 50); }), QStringLiteral("Cet état de suivi n'existe plus."));
}

TEST_P(TablesReference, EtatsDesFiches)
{
    // The domain is trimmed and upper-cased, and a blank one becomes ARTICLE.
    EXPECT_EQ(TxEtats::Nouveau(QStringLiteral(" client ")).Domaine, QStringLiteral("CLIENT"));
    EXPECT_EQ(TxEtats::Nouveau(QStringLiteral("  ")).Domaine, QStringLiteral("ARTICLE"));

    TxEtat e = TxEtats::Nouveau(QStringLiteral("ARTICLE"));
    e.Code = QStringLiteral("BLOQ");
    e.RendsActif = false;
    const int32_t id = TxEtats::Enregistrer(e);

    // Carried by nothing yet: the domain may change.
    TxEtat libre = TxEtats::Lire(id);
    libre.Domaine = QStringLiteral(" client ");
    TxEtats::Enregistrer(libre);
    EXPECT_EQ(libre.Domaine, QStringLiteral("CLIENT"));
    EXPECT_EQ(TxEtats::Lire(id).Domaine, QStringLiteral("CLIENT"));

    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ETAT) VALUES ('C1', 'CLIENT', 'BLOQ')"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (ETAT) VALUES ('BLOQ')"));
    // The third party and the article both count, although the state now belongs to the CLIENT
    // domain: the usage is searched by code without regard to the domain.
    EXPECT_EQ(TxEtats::NbUtilisations(id), 2);

    TxEtat porte = TxEtats::Lire(id);
    porte.Domaine = QStringLiteral("FOURNISSEUR");
    EXPECT_EQ(Refus([&] { TxEtats::Enregistrer(porte); }),
              QStringLiteral("Cet état est porté par des fiches : son domaine ne change plus."));
    // Only the domain is locked once records carry the state; the label and order may still
    // change. A fresh read is needed because porte holds the refused domain.
    TxEtat renomme = TxEtats::Lire(id);
    renomme.Libelle = QStringLiteral("Bloqué");
    renomme.Ordre = 7;
    TxEtats::Enregistrer(renomme);
    EXPECT_EQ(TxEtats::Lire(id).Libelle, QStringLiteral("Bloqué"));

    // A state blocks a record only when it is stored with RendsActif false. A blank or unknown
    // code answers true, so a record without a known state counts as active.
    EXPECT_FALSE(TxEtats::RendActif(QStringLiteral(" BLOQ ")));
    EXPECT_TRUE(TxEtats::RendActif(QStringLiteral("  ")));
    EXPECT_TRUE(TxEtats::RendActif(QStringLiteral("INCONNU")));
    EXPECT_EQ(TxEtats::LibelleDomaine(QStringLiteral("FOURNISSEUR")), QStringLiteral("Fournisseur"));
    // The domain is matched exactly here, without trimming or change of case as in Nouveau: an
    // unrecognised value comes back as it was given.
    EXPECT_EQ(TxEtats::LibelleDomaine(QStringLiteral("client")), QStringLiteral("client"));

    // The third party and the article still carry the code, yet this deletion is not refused,
    // unlike that of a sector in use. A caller that wants to prevent it has to look at
    // NbUtilisations first.
    TxEtats::Supprimer(id);
    EXPECT_EQ(Refus([&] { TxEtats::Enregistrer(renomme); }), QStringLiteral("Cet état n'existe plus."));
}

ZOV_INSTANCIER_MODES(TablesReference);

} // namespace
