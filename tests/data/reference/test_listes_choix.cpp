/*
 * Checks the choice lists that TxReferences serves, mostly by writing rows through SQL, asking for
 * a list and comparing its codes as one joined string. Much of it turns on the cache: a list that
 * has been read keeps its first rows until its key is cleared or the connection opens again, so
 * the order of writes, reads and clears inside a test decides the expected value. Other tests pin
 * the filters, the sort order and the trimming of each list. The last group needs no database
 * fixture and covers constant lists and label lookups.
 */
#include "data/reference/ListesChoix.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

// Keeps the order of the list, so one string comparison checks content and sort together: M then
// MME gives "M,MME", and an empty list gives an empty string.
QString Codes(const TxListeChoix& l)
{
    QStringList c;
    for (const TxCodeLibelle& e : l)
        c << e.Code;
    return c.join(u',');
}

class ListesChoix : public ListesFraiches<TestBase> {
protected:
    // Reopens with the parameters of the test's own base. The lists already read are dropped by
    // the new opening, so the next call reads the tables again.
    void Rouvrir()
    {
        Connexion().Fermer();
        Connexion().Ouvrir(FBase->Params());
    }
};

TEST_P(ListesChoix, LueUneFoisPuisServieDuCache)
{
    // The stored values carry a space on each side; the list must give them back trimmed.
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES (' NORD ', ' Nord ')"));
    const TxListeChoix premiere = TxReferences::SecteursGeo();
    ASSERT_EQ(premiere.size(), 1);
    EXPECT_EQ(premiere[0].Code, QStringLiteral("NORD"));
    EXPECT_EQ(premiere[0].Libelle, QStringLiteral("Nord"));
    // Rows of this list bring no number with them, so Donnee stays 0, whereas depots and
    // representatives carry an id there.
    EXPECT_EQ(premiere[0].Donnee, 0);

    // The rows changed behind its back, the second call still gives the
    // first ones: it reads nothing.
    Ecrire(QStringLiteral("DELETE FROM SECTEURS_GEO"));
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('SUD', 'Sud')"));
    EXPECT_EQ(Codes(TxReferences::SecteursGeo()), QStringLiteral("NORD"));
    // The caller owns what it receives: spoiling this copy must not reach the cached list. The
    // check then goes through ParNom, which also shows that the accessor and the name share one
    // entry, since the table itself holds SUD by now.
    TxListeChoix copie = TxReferences::SecteursGeo();
    copie[0].Code = QStringLiteral("ABIME");
    EXPECT_EQ(Codes(TxReferences::ParNom(QStringLiteral("secteursgeo"))), QStringLiteral("NORD"));

    // Vider compares the key exactly, unlike ParNom, which accepts other cases. "SecteursGeo"
    // therefore clears nothing and NORD is still served; "secteursgeo" drops the entry and the
    // next call reads SUD.
    TxReferences::Vider(QStringLiteral("SecteursGeo"));
    EXPECT_EQ(Codes(TxReferences::SecteursGeo()), QStringLiteral("NORD")) << "keys are case-sensitive";
    TxReferences::Vider(QStringLiteral("secteursgeo"));
    EXPECT_EQ(Codes(TxReferences::SecteursGeo()), QStringLiteral("SUD"));
    EXPECT_NO_THROW(TxReferences::Vider(QStringLiteral("absente")));
}

TEST_P(ListesChoix, RelueQuandLaConnexionSeRouvre)
{
    // The model ships rows in this table. They have to go first, or the exact strings expected
    // below would hold them too.
    ViderListesLivrees({"CIVILITES"});
    Ecrire(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('MME', 'Madame', 2)"));
    Ecrire(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('M', 'Monsieur', 1)"));
    // M was inserted second but has ORDRE 1, so it comes before MME with ORDRE 2.
    EXPECT_EQ(Codes(TxReferences::Civilites()), QStringLiteral("M,MME"));
    // The row comes from a second connection and is committed there. Nothing tells this
    // connection's cache about it, so DR stays unseen until the reopening further down.
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE) VALUES ('DR', 'Docteur')")); });
    autre.reset();
    EXPECT_EQ(Codes(TxReferences::Civilites()), QStringLiteral("M,MME"));

    // Closed, the lists already read stay available; a list never read is
    // empty, and that empty answer is not kept.
    Connexion().Fermer();
    EXPECT_EQ(Codes(TxReferences::Civilites()), QStringLiteral("M,MME"));
    // Were this empty answer kept, the count of countries after the reopening would still be 0.
    EXPECT_TRUE(TxReferences::Pays().isEmpty());
    Connexion().Ouvrir(FBase->Params());
    // DR appears at last. It was inserted without ORDRE and sorts ahead of ranks 1 and 2.
    EXPECT_EQ(Codes(TxReferences::Civilites()), QStringLiteral("DR,M,MME"));
    // The countries the model ships, read now.
    EXPECT_GT(TxReferences::Pays().size(), 0);
    EXPECT_EQ(TxReferences::Pays().size(), Compte(QStringLiteral("SELECT COUNT(*) FROM PAYS")));

    Ecrire(QStringLiteral("DELETE FROM CIVILITES WHERE CODE = 'DR'"));
    Rouvrir();
    EXPECT_EQ(Codes(TxReferences::Civilites()), QStringLiteral("M,MME"));
}

TEST_P(ListesChoix, EchecDeLectureNonRetenu)
{
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE, NOM, ORDRE) VALUES ('T', 'Taille', 1)"));
    // The failed read must leave nothing under the key "essai". The next call uses the same key
    // with a readable query and has to run it; a kept failure would give an empty list instead of
    // T.
    EXPECT_ANY_THROW(TxReferences::Charger(QStringLiteral("essai"), QStringLiteral("SELECT CODE, NOM FROM TABLE_ABSENTE")));
    EXPECT_EQ(Codes(TxReferences::Charger(QStringLiteral("essai"), QStringLiteral("SELECT CODE, NOM FROM GAMMES"))),
              QStringLiteral("T"));
    const TxListeChoix gammes = TxReferences::Gammes();
    // An assertion that stops the test, because the next lines index the first element.
    ASSERT_EQ(gammes.size(), 1);
    EXPECT_GT(gammes[0].Donnee, 0);
    EXPECT_EQ(gammes[0].Libelle, QStringLiteral("Taille"));
}

TEST_P(ListesChoix, DepotPrincipalEnTete)
{
    ViderListesLivrees({"DEPOTS"});
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('A', 'Atelier', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('Z', 'Magasin', TRUE)"));
    // An inactive depot is left out of the list, so B must not show up.
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('B', 'Fermé', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('C', 'Cour')"));
    const TxListeChoix depots = TxReferences::ParNom(QStringLiteral("depots"));
    // Z leads because it is the principal depot, although its code sorts last; A and C follow by
    // code. C was inserted without PRINCIPAL and ranks with the ordinary ones.
    EXPECT_EQ(Codes(depots), QStringLiteral("Z,A,C"));
    EXPECT_EQ(depots[0].Donnee, Compte(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'Z'")));
}

TEST_P(ListesChoix, TauxDeTva)
{
    ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('N', 'Normal', 20)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('R', 'Réduit', 5.5)"));
    // A rate without a value stays in the list and is displayed as "0 %", while the inactive rate
    // V is left out.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('E', 'Exonéré', NULL)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('V', 'Ancien', 19.6, FALSE)"));
    // ParNom trims the name and ignores its case, so this spelling reaches the same list as
    // "tauxtva".
    const TxListeChoix tva = TxReferences::ParNom(QStringLiteral(" TauxTVA "));
    ASSERT_EQ(Codes(tva), QStringLiteral("E,N,R"));
    // Affichage drops useless decimals and uses a decimal comma: 20 gives "20 %" and 5.5 gives
    // "5,5 %".
    EXPECT_EQ(tva[0].Affichage, QStringLiteral("0 %"));
    EXPECT_EQ(tva[1].Affichage, QStringLiteral("20 %"));
    EXPECT_EQ(tva[1].Libelle, QStringLiteral("Normal"));
    EXPECT_EQ(tva[2].Affichage, QStringLiteral("5,5 %"));
    EXPECT_EQ(Codes(TxReferences::TauxTva()), QStringLiteral("E,N,R"));
}

TEST_P(ListesChoix, NomsDesListes)
{
    ViderListesLivrees({"TYPES_ARTICLE"});
    // These tables get rows so that the empty answers below mean something: ParNom does not serve
    // "gammes", "arrondis" or "typesarticlecomptes", even though accessors of their own return
    // such lists.
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE, NOM) VALUES ('T', 'Taille')"));
    Ecrire(QStringLiteral("INSERT INTO POLITIQUES_ARRONDI (CODE) VALUES ('P')"));
    Ecrire(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, HERITE_COMPTES) VALUES ('MO', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, HERITE_COMPTES) VALUES ('PIECE', TRUE)"));
    EXPECT_TRUE(TxReferences::ParNom(QStringLiteral("gammes")).isEmpty());
    EXPECT_TRUE(TxReferences::ParNom(QStringLiteral("arrondis")).isEmpty());
    EXPECT_TRUE(TxReferences::ParNom(QStringLiteral("typesarticlecomptes")).isEmpty());
    EXPECT_EQ(Codes(TxReferences::ParNom(QStringLiteral("TypesArticle"))), QStringLiteral("MO,PIECE"));
    // Keeps the types whose HERITE_COMPTES is false: MO stays and PIECE goes, while the plain list
    // holds both.
    EXPECT_EQ(Codes(TxReferences::TypesArticleAComptes()), QStringLiteral("MO"));
    EXPECT_EQ(Codes(TxReferences::PolitiquesArrondi()), QStringLiteral("P"));

    // Every name reaches a list the schema can read.
    for (const char* nom : {"famillesclient", "famillesarticle", "famillesfournisseur", "typestarif", "categoriesvente", "modesreglement", "periodicites", "secteursgeo", "pays", "civilites", "devises",
                            "unitesmesure", "tauxtva", "typesarticle", "depots", "classeurs", "etatssuivi", "etatsarticle",
                            "etatsclient", "etatsfournisseur", "representants", "transporteurs", "conditionnements",
                            "grilles_transporteur"})
        EXPECT_NO_THROW(TxReferences::ParNom(QString::fromLatin1(nom))) << nom;
}

TEST_P(ListesChoix, EtatsParDomaine)
{
    Ecrire(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, ORDRE) VALUES ('ARTICLE', 'NEUF', 2)"));
    Ecrire(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, ORDRE) VALUES ('ARTICLE', 'USE', 1)"));
    Ecrire(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE) VALUES ('CLIENT', 'VIP')"));
    // The domain is trimmed and put in upper case before use, so " article " finds the ARTICLE
    // rows. USE has ORDRE 1 and precedes NEUF with 2.
    EXPECT_EQ(Codes(TxReferences::Etats(QStringLiteral(" article "))), QStringLiteral("USE,NEUF"));
    Ecrire(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE) VALUES ('ARTICLE', 'AAA')"));
    EXPECT_EQ(Codes(TxReferences::Etats(QStringLiteral("ARTICLE"))), QStringLiteral("USE,NEUF")) << "one key for both";
    EXPECT_EQ(Codes(TxReferences::ParNom(QStringLiteral("etatsclient"))), QStringLiteral("VIP"));
    // Drops the lists of states, whatever the domain spelling used to read them. AAA, written
    // after the first read, now shows, ahead of the ranked rows.
    TxReferences::ViderEtats();
    EXPECT_EQ(Codes(TxReferences::Etats(QStringLiteral("Article"))), QStringLiteral("AAA,USE,NEUF"));
}

TEST_P(ListesChoix, RepresentantsEtLibellesDeTiers)
{
    int32_t avecAdresse = 0;
    Connexion().DansTransaction([&] {
        // Returns the generated id, which the addresses and the later lookups need.
        auto tiers = [](const char* code, const char* type, bool actif) {
            return Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, ?, ?) RETURNING ID_TIERS"),
                {QString::fromLatin1(code), QString::fromLatin1(type), actif}, 0);
        };
        avecAdresse = tiers("R2", "REPRESENTANT", true);
        // The delivery address is inserted first and must be ignored: the label comes from the
        // address marked FACTURATION_PRINCIPALE, trimmed.
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Livraison', FALSE)"),
                             {avecAdresse});
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ' Jean Dupont ', TRUE)"),
                             {avecAdresse});
        tiers("R1", "REPRESENTANT", true);
        tiers("R0", "REPRESENTANT", false);
        tiers("T1", "TRANSPORTEUR", true);
    });
    const TxListeChoix r = TxReferences::Representants();
    ASSERT_EQ(Codes(r), QStringLiteral("R1,R2"));
    // R1 has no address, so its code stands in as the label. R0 is inactive and absent.
    EXPECT_EQ(r[0].Libelle, QStringLiteral("R1"));
    EXPECT_EQ(r[1].Libelle, QStringLiteral("Jean Dupont"));
    EXPECT_EQ(r[1].Donnee, avecAdresse);
    EXPECT_EQ(Codes(TxReferences::Transporteurs()), QStringLiteral("T1"));

    EXPECT_EQ(TxReferences::LibelleTiers(avecAdresse), QStringLiteral("Jean Dupont"));
    EXPECT_EQ(TxReferences::LibelleTiers(r[0].Donnee), QStringLiteral("R1"));
    EXPECT_EQ(TxReferences::LibelleTiers(avecAdresse + 100), QString());
    // Closed beforehand, so the empty label for id 0 cannot have been read from the database.
    Connexion().Fermer();
    EXPECT_EQ(TxReferences::LibelleTiers(0), QString()) << "no read for no party";
}

TEST(ListesFixes, ListesEtLibelles)
{
    EXPECT_EQ(Codes(TxReferences::StatutsTiers()), QStringLiteral("PARTICULIER,ENTREPRISE,ADMINISTRATION"));
    EXPECT_EQ(TxReferences::StatutsTiers()[2].Libelle, QStringLiteral("Administration"));
    EXPECT_EQ(Codes(TxReferences::NaturesTiers()), QStringLiteral("CLIENT,PROSPECT"));
    const TxListeChoix types = TxReferences::TypesIdentifiant();
    EXPECT_EQ(Codes(types), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(types[4].Libelle, QStringLiteral("Numéro Tahiti"));

    struct Cas {
        int Schema;
        const char* Attendu;
    };
    // Schemas run from 1 to 8, and both ends are tried. Outside that range, as with 0, 9 and -1,
    // the label stays bare, without brackets.
    for (const Cas& c : {Cas{0, "Identifiant"}, Cas{9, "Identifiant"}, Cas{-1, "Identifiant"}, Cas{1, "Identifiant (SIRET)"},
                         Cas{8, "Identifiant (DUNS)"}})
        EXPECT_EQ(TxReferences::LibelleIdentifiant(c.Schema), QString::fromUtf8(c.Attendu)) << c.Schema;

    const TxListeChoix pays = {{QStringLiteral("FR"), QStringLiteral("France"), 0, {}},
                               {QStringLiteral("DE"), QStringLiteral("Allemagne"), 0, {}}};
    // The code is looked up without regard to case. One that is not found, or an empty list, gives
    // back the code as it was asked for.
    EXPECT_EQ(TxReferences::LibelleDe(pays, QStringLiteral("de")), QStringLiteral("Allemagne"));
    EXPECT_EQ(TxReferences::LibelleDe(pays, QStringLiteral("it")), QStringLiteral("it"));
    EXPECT_EQ(TxReferences::LibelleDe({}, QStringLiteral("FR")), QStringLiteral("FR"));
}

// TEST_P bodies run only once their suite is instantiated; the plain TEST above does not depend on
// this.
ZOV_INSTANCIER_MODES(ListesChoix);

} // namespace
