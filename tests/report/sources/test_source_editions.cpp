/*
 * Checks the source that gives editions their lists from the database: opening tables, views and
 * statements, choosing the sort order, converting values, limiting the row count and naming
 * fields. Each test of the fixture creates a source over a test database holding X_TYPES, with one
 * column per kind of value. The order chosen at opening also serves as the index for Lit and
 * LitSupEgal, so a list without one refuses searches. Refusals are compared word for word, because
 * their messages are part of the expected behaviour. The last test runs without the fixture, as it
 * needs the database to be closed.
 */
#include "core/FormatNombre.h"
#include "report/sources/ListeFD.h"
#include "report/sources/SourceEditions.h"
#include "tests/report/sources/SourceDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;
using zov::test::RefusSource;

namespace {

class SourceEditions : public zov::test::SourceDeTest {
protected:
    void SetUp() override
    {
        SourceDeTest::SetUp();
        // Row 1 has null in N and IMG, row 2 has a timestamp at midnight, and row 3 has no dates
        // at all; the tests below rely on these gaps.
        Sql({"CREATE TABLE X_TYPES (ID INTEGER NOT NULL PRIMARY KEY, D DATE, H TIMESTAMP, T TIME, N INTEGER, "
             "M NUMERIC(18,4), B BOOLEAN, NOM VARCHAR(20), MEMO BLOB SUB_TYPE TEXT, IMG BLOB SUB_TYPE BINARY)",
             "INSERT INTO X_TYPES (ID, D, H, T, N, M, B, NOM, MEMO) VALUES (1, '2024-03-05', '2024-03-05 14:30:00', "
             "'08:05:09', NULL, 12.5, TRUE, 'DUPONT', 'un mémo')",
             "INSERT INTO X_TYPES (ID, D, H, N, NOM) VALUES (2, '2024-03-06', '2024-03-06 00:00:00', 7, 'Durand')",
             "INSERT INTO X_TYPES (ID, N, NOM) VALUES (3, 9, 'martin')"}); // PAYS: the model's countries
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        // The source goes before the database it reads from.
        FSource.reset();
        SourceDeTest::TearDown();
    }
    PxSourceEditions FSource;
};

TEST_F(SourceEditions, UneTableSeTrieSurSaCleEtUneVueNonTriee)
{
    // No index is named, so the table is sorted on its primary key. The name is given in lower
    // case and found all the same.
    const PxListe pays = FSource->OuvrirTable(U("pays"), QString());
    ASSERT_TRUE(pays->EnListeRequete());
    EXPECT_EQ(pays->EnListeRequete()->Requete(), U("SELECT * FROM \"PAYS\" ORDER BY \"CODE\""));
    EXPECT_EQ(pays->Table(), U("PAYS"));
    // With fewer than two rows, the order check below would prove nothing.
    ASSERT_GT(pays->Nombre(), 1);
    // Key order, and a search on the key.
    QString avant;
    for (pays->Premier(); !pays->Fin(); pays->Suivant()) {
        const QString code = pays->Valeur(U("code")).EnTexte();
        // Starting from an empty string, the strict comparison also rules out an empty code or a
        // duplicate.
        EXPECT_LT(avant, code);
        avant = code;
    }
    pays->Lit({TxValeur::DeTexte(U("fr"))});
    ASSERT_FALSE(pays->Fin());
    EXPECT_EQ(pays->Valeur(U("\"CODE\"")).EnTexte(), U("FR"));

    // A view has no primary key: its statement gets no ORDER BY, and the list therefore has no
    // index.
    const PxListe clients = FSource->OuvrirTable(U("v_clients"), QString());
    EXPECT_EQ(clients->EnListeRequete()->Requete(), U("SELECT * FROM \"V_CLIENTS\""));
    EXPECT_EQ(RefusSource([&] { clients->Lit({TxValeur::DeNombre(1)}); }),
              U("Lit impossible : la liste V_CLIENTS n'a pas d'index"));
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirTable(U("PAS_DE_TABLE"), QString()); }),
              U("Liste PAS_DE_TABLE : la table ou la vue PAS_DE_TABLE n'existe pas dans la base"));
}

TEST_F(SourceEditions, LesValeursLuesSuiventLeurSorte)
{
    const PxListe l = FSource->OuvrirTable(U("X_TYPES"), QString());
    ASSERT_EQ(l->Nombre(), 3);
    // Expected kind and text of each column in row 1. The kind belongs to the column, so N is a
    // number even where its value is null, and TRUE prints as -1.
    const struct {
        const char* Champ;
        TxSorteChamp Sorte;
        const char* Ligne1;
    } cas[] = {
        {"D", scDate, "05/03/2024"},   {"H", scDate, "05/03/2024 14:30:00"}, {"T", scDate, "08:05:09"},
        {"N", scNombre, ""},           {"M", scNombre, "12,5"},             {"B", scBooleen, "-1"},
        {"NOM", scTexte, "DUPONT"},    {"MEMO", scTexte, "un mémo"},        {"IMG", scImage, ""},
    };
    l->Premier();
    for (const auto& c : cas) {
        EXPECT_EQ(l->EnListeSortes()->SorteChamp(U(c.Champ)), c.Sorte) << c.Champ;
        EXPECT_EQ(l->Valeur(U(c.Champ)).EnTexte(), U(c.Ligne1)) << c.Champ;
    }
    EXPECT_TRUE(l->Valeur(U("N")).EstAbsente());
    // The memo's bytes are in UTF-8, where é takes two.
    EXPECT_EQ(l->EnListeOctets()->Octets(U("MEMO")), QByteArray("un m\xc3\xa9mo"));
    l->Suivant();
    // A timestamp at midnight prints as a date alone, whereas the one at 14:30 in row 1 keeps its
    // time.
    EXPECT_EQ(l->Valeur(U("H")).EnTexte(), U("06/03/2024"));
    // Outside the rows: absent numbers, empty texts.
    l->Dernier();
    l->Suivant();
    EXPECT_TRUE(l->Fin());
    EXPECT_TRUE(l->Valeur(U("M")).EstAbsente());
    EXPECT_EQ(l->Valeur(U("NOM")).Sorte, svTexte);
    EXPECT_EQ(RefusSource([&] { l->Valeur(U("ABSENT")); }), U("Champ ABSENT inconnu dans X_TYPES"));
}

TEST_F(SourceEditions, LitEtLitSupEgalCherchentEnMemoire)
{
    // Declared as x_types and PAR_NOM, then opened as X_TYPES and par_nom: both names ignore case.
    FSource->DeclarerIndex(U("x_types"), U("PAR_NOM"), {U("NOM"), U("ID")});
    const PxListe l = FSource->OuvrirTable(U("X_TYPES"), U("par_nom"));
    EXPECT_EQ(Colonne(l, "NOM"), U("DUPONT,Durand,martin"));
    // One key is enough for this index of two segments, and case doesn't matter.
    l->Lit({TxValeur::DeTexte(U("durand"))});
    EXPECT_EQ(l->Valeur(U("ID")).EnNombre(), 2);
    l->Lit({TxValeur::DeTexte(U("DUR"))}); // never a prefix
    EXPECT_TRUE(l->Fin());
    EXPECT_EQ(RefusSource([&] { l->Lit({TxValeur::DeTexte(U("a")), TxValeur::DeNombre(1), TxValeur::DeNombre(2)}); }),
              U("Lit sur X_TYPES : 3 clés pour un index de 2 segments"));
    // No name begins with E, so the search stops on the first one after it, skipping both names in
    // D.
    l->LitSupEgal({TxValeur::DeTexte(U("E"))});
    EXPECT_EQ(l->Valeur(U("NOM")).EnTexte(), U("martin"));

    // D is not a declared index but a column, which serves as the sort order. The key, typed as a
    // French date, must match the stored date.
    const PxListe parDate = FSource->OuvrirTable(U("X_TYPES"), U("D"));
    parDate->Lit({TxValeur::DeTexte(U("06/03/2024"))});
    EXPECT_EQ(parDate->Valeur(U("ID")).EnNombre(), 2);
}

TEST_F(SourceEditions, LIndexDesigneUnIndexDeclareUnIndexDeLaBaseOuDesChamps)
{
    // A comma-separated list of columns is accepted as an index, but an empty item between two
    // commas makes the whole name unknown.
    const PxListe a = FSource->OuvrirTable(U("TIERS_ADRESSES"), U("ville, nom"));
    EXPECT_TRUE(a->EnListeRequete()->Requete().endsWith(U(" ORDER BY \"VILLE\", \"NOM\"")))
        << a->EnListeRequete()->Requete().toStdString();
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirTable(U("TIERS_ADRESSES"), U("nom,,ville")); }),
              U("Index nom,,ville inconnu pour TIERS_ADRESSES : ni un index de la base, ni un index déclaré, ni un "
                "champ de la table (classée par accepte aussi CHAMP1, CHAMP2)"));
    const PxListe base = FSource->OuvrirTable(U("TIERS"), U("ix_tiers_type_code"));
    EXPECT_TRUE(base->EnListeRequete()->Requete().endsWith(U(" ORDER BY \"TYPE_TIERS\", \"CODE\"")));
    // Reuses the name of an index of the database: the declared one takes precedence, so the order
    // becomes CODE alone.
    FSource->DeclarerIndex(U("TIERS"), U("IX_TIERS_TYPE_CODE"), {U("CODE")});
    const PxListe declare = FSource->OuvrirTable(U("TIERS"), U("IX_TIERS_TYPE_CODE"));
    EXPECT_TRUE(declare->EnListeRequete()->Requete().endsWith(U(" ORDER BY \"CODE\"")));
}

TEST_F(SourceEditions, UneEditionSArreteAuDelaDe200000Lignes)
{
    // Exactly the maximum must still open; the row added next makes it one too many.
    TableGrosse(TxSourceEditions::LignesMax);
    const PxListe l = FSource->OuvrirTable(U("X_GROS"), QString());
    EXPECT_EQ(l->Nombre(), TxSourceEditions::LignesMax);
    Sql({"INSERT INTO X_GROS (ID, LIB) VALUES (200001, 'de trop')"});
    // The message gives the exact total, with a non-breaking space in the number, so the rows have
    // been counted.
    const QString attendu = U("Cette édition porterait sur 200\u00A0001 lignes : ajoutez une période ou un filtre (la "
                              "liste courante) avant de la lancer.");
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirTable(U("X_GROS"), QString()); }), attendu);
    // A closing comment does not hide the statement from the count.
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirRequete(U("SELECT ID FROM X_GROS -- fin")); }), attendu);
    // Filtered and parameterised lists are not counted.
    EXPECT_EQ(FSource->OuvrirTableFiltree(U("X_GROS"), QString(), U("ID > ?"), {TxValeur::DeNombre(199990)})->Nombre(), 11);
}

TEST_F(SourceEditions, LaLectureSArreteAuPlafond)
{
    // The transaction is declared before the query that uses it, so it is destroyed after it.
    auto t = Connexion().TransactionLecture();
    TxRequete q(Connexion(), *t, U("SELECT CODE FROM PAYS"), true);
    // This second limit applies while reading: the total isn't known at that point, so the message
    // says "more than 2" and gives no exact count.
    EXPECT_EQ(RefusSource([&] { LireResultat(q, 2); }),
              U("Cette édition porterait sur plus de 2 lignes : ajoutez une période ou un filtre (la liste courante) "
                "avant de la lancer."));
}

TEST_F(SourceEditions, UnPointDInterrogationVeutUneRequeteParametree)
{
    const QString sql = U("SELECT * FROM PAYS WHERE CODE = ? ORDER BY NOM");
    const QString refus = RefusSource([&] { FSource->OuvrirRequete(sql); });
    // The server's refusal, in French: no value was sent.
    EXPECT_EQ(refus, U("La requête attend une valeur pour chaque « ? », et aucune ne lui a été donnée.")) << refus.toStdString();
    const PxListe l = FSource->OuvrirRequeteParametree(sql, {TxValeur::DeTexte(U("FR"))});
    EXPECT_EQ(l->Nombre(), 1);
    // The description adds the values sent after the statement, so a reader can see which row set
    // was requested.
    EXPECT_EQ(l->EnListeRequete()->Requete(), sql + U(" ; ? = 'FR'"));
    l->Lit({TxValeur::DeTexte(l->Valeur(U("NOM")).EnTexte())}); // sorted by NOM: it has an index
    EXPECT_FALSE(l->Fin());
    // A wrong number of values gets its own message, giving both the expected and the received
    // count.
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirRequeteParametree(sql, {}); }),
              U("La requête attend 1 valeur pour ses « ? », 0 reçue"));
    // The statement reaches the server as written: ":NOM" is no parameter.
    EXPECT_EQ(FSource->OuvrirRequete(U("SELECT ':NOM' AS X FROM RDB$DATABASE"))->Valeur(U("X")).EnTexte(), U(":NOM"));
    // The source is still usable after a failure.
    EXPECT_GT(FSource->OuvrirTable(U("PAYS"), QString())->Nombre(), 0);
}

TEST_F(SourceEditions, LesListesGardentLaSourceEnVie)
{
    PxListe l = FSource->OuvrirTable(U("X_TYPES"), QString());
    // The weak pointer observes the source without owning it. Once FSource is reset, only the list
    // can keep it alive, and it must still be readable.
    std::weak_ptr<TxSourceEditions> faible = FSource;
    FSource.reset();
    EXPECT_FALSE(faible.expired());
    EXPECT_EQ(Colonne(l, "ID"), U("1,2,3"));
    // Releasing the last list must free the source, which shows that the two don't hold each other
    // in a cycle.
    l.reset();
    EXPECT_TRUE(faible.expired());
}

TEST_F(SourceEditions, NomsEnClairEtFormats)
{
    // The label is stored with blanks around it: they must be removed before the suffix is added.
    Sql({"INSERT INTO ZONES_SUPPLEMENTAIRES (EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, LIBELLE) "
         "VALUES ('TIERS', 'TIERS', 'COULEUR', 'ZS_COULEUR', ' Couleur ')"});
    EXPECT_EQ(FSource->NomEnClair(U("tiers"), U("zs_couleur")), U("Couleur (zone supplémentaire)"));
    EXPECT_EQ(FSource->NomEnClair(U("pays"), QString()), U("Pays"));
    EXPECT_EQ(FSource->NomEnClair(U("PAYS"), U("Nom")), U("Nom"));
    // A blank field asks for the name of the table itself; without a known label, the name comes
    // back as it was given.
    EXPECT_EQ(FSource->NomEnClair(U("x_types"), U(" ")), U("x_types"));
    // A blank label is ignored and doesn't erase the existing one.
    FSource->DeclarerNomEnClair(U("PAYS"), QString(), U("  "));
    EXPECT_EQ(FSource->NomEnClair(U("PAYS"), QString()), U("Pays"));
    // The default format is chosen from the field's name, without regard to case, and is empty for
    // a name that isn't recognised.
    EXPECT_EQ(FSource->FormatParDefaut(U("Quantité")), U("#,##0.##"));
    EXPECT_EQ(FSource->FormatParDefaut(U("date")), U("dd/mm/yyyy"));
    EXPECT_EQ(FSource->FormatParDefaut(U("autre")), QString());
    EXPECT_TRUE(FSource->EnLectureSeule());
}

} // namespace

namespace {

TEST(SourceEditionsSansBase, RienALireSansBaseOuverte)
{
    // Stops here if an earlier test in the same process left the database open, since the refusal
    // below could then not occur.
    ASSERT_FALSE(Connexion().EstOuverte());
    EXPECT_EQ(RefusSource([] { TxSourceEditions::Creer(); }),
              U("Aucune base ouverte : la source des éditions n'a rien à lire"));
}

} // namespace
