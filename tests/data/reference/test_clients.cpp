/*
 * Saves customer records through TxClients and checks both sides of the save: what Lire hands back
 * and what SQL finds in the tables. The fixture's helpers start from TxClients::Nouveau, so a test
 * changes just the fields it is about before calling Enregistrer. Enregistrer also writes the new
 * ids into the record it receives, which is why the tests look at that record after a success and
 * after a failure. Several checks count whole tables or expect exact generated codes, so they rely
 * on starting with no customers, and the order in which records are created matters.
 */
#include "data/reference/Clients.h"
#include "data/reference/Comptabilite.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Ends both kinds of deletion refusal. The comparisons are exact, so the two line breaks count as
// much as the words.
const QString Conseil = QStringLiteral("\r\n\r\nDécochez « Fiche active » dans sa fiche pour cesser de le proposer.");

class FicheClient : public TestBase {
protected:
    // The name goes into the first address, so Nouveau has to return a record that already has
    // one. The text is read as UTF-8 because some names carry accents.
    static TxFicheClient Client(const char* nom)
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Adresses[0].Nom = QString::fromUtf8(nom);
        return c;
    }

    // A payeur of 0 means the customer pays for itself. The payer type is filled in even then.
    static int32_t Cree(const char* nom, int32_t payeur = 0)
    {
        TxFicheClient c = Client(nom);
        c.IdTiersPayeur = payeur;
        c.TypeTiersPayeur = QStringLiteral("FACTURER_PAYEUR");
        return TxClients::Enregistrer(c);
    }
};

TEST_P(FicheClient, EnregistrementAvecComptesProposes)
{
    TxFicheClient c = Client("Carrosserie Sud");
    // A blank nature is stored as CLIENT, while the spaces around PRO are trimmed off.
    c.Nature = QStringLiteral("  ");
    c.Famille = QStringLiteral(" PRO ");
    c.Remise = 5.5;
    c.EncoursAutorise = Monnaie(1500);
    c.IdTiersPayeur = 0;
    // A payer type without a payer means nothing, so the save is expected to drop it and store
    // NULL.
    c.TypeTiersPayeur = QStringLiteral("PAYEUR_SIMPLE");
    c.EncoursDepasse = QStringLiteral(" ");
    const int32_t id = TxClients::Enregistrer(c);
    EXPECT_EQ(c.Id, id);
    EXPECT_GT(c.Adresses[0].Id, 0);
    // The record handed back keeps what was passed in; the proposals are stored.
    EXPECT_EQ(c.CompteComptable, QString());
    // The expected accounts are worked out by the same rule and length check as the save, so the
    // test does not depend on fixed account numbers. The proposal comes from the code, so asking
    // again after the save still gives the account just stored.
    QString compte, acompte;
    TxComptabilite::ProposerComptesTiers(c.Code, false, compte, acompte);
    compte = TxComptabilite::ControlerLongueurCompte(compte, QStringLiteral("Le compte"));
    acompte = TxComptabilite::ControlerLongueurCompte(acompte, QStringLiteral("Le compte d'acompte"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_COMPTABLE || '|' || COMPTE_ACOMPTE FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {id}),
              compte + u'|' + acompte);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NATURE FROM TIERS WHERE ID_TIERS = ?"), {id}), QStringLiteral("CLIENT"));
    // The record says "none" with 0 or blank text, the table with NULL. The count reaches 1 only
    // if the seven columns are NULL together.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_TIERS = ? AND ID_TIERS_PAYEUR IS NULL "
                                    "AND TYPE_TIERS_PAYEUR IS NULL AND ID_REPRESENTANT IS NULL AND ID_TRANSPORTEUR IS NULL "
                                    "AND ID_DEPOT_DEFAUT IS NULL AND ID_CLASSEUR_DEFAUT IS NULL AND ENCOURS_DEPASSE IS NULL"),
                    {id}),
              1);

    const TxFicheClient r = TxClients::Lire(id);
    EXPECT_EQ(r.Nature, QStringLiteral("CLIENT"));
    EXPECT_EQ(r.Famille, QStringLiteral("PRO"));
    EXPECT_DOUBLE_EQ(r.Remise, 5.5);
    EXPECT_EQ(r.EncoursAutorise, Monnaie(1500));
    EXPECT_EQ(r.CompteComptable, compte);
    EXPECT_EQ(r.NomAffichable(), QStringLiteral("Carrosserie Sud"));
    // The second argument is the record to leave out of the search: a record does not clash with
    // its own code, but with 0 the same code counts as taken, even with a space in front.
    EXPECT_FALSE(TxClients::CodePris(r.Code, id));
    EXPECT_TRUE(TxClients::CodePris(QStringLiteral(" ") + r.Code, 0));

    // A stored account is kept as it is.
    TxFicheClient m = r;
    m.CompteComptable = QStringLiteral(" 411MANUEL ");
    m.Nature = QStringLiteral("PROSPECT");
    TxClients::Enregistrer(m);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_COMPTABLE FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {id}),
              TxComptabilite::ControlerLongueurCompte(QStringLiteral("411MANUEL"), QStringLiteral("Le compte")));
    EXPECT_EQ(TxClients::Lire(id).Nature, QStringLiteral("PROSPECT"));
}

TEST_P(FicheClient, SansLigneClientSeLitVide)
{
    // A TIERS row is written without its TIERS_CLIENT row. Reading it must still succeed and give
    // default values.
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('CLI0000001', 'CLIENT')"));
    // No WHERE is needed because the row just inserted is the sole one in the table.
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS"), {}, 0);
    const TxFicheClient r = TxClients::Lire(id);
    EXPECT_EQ(r.Nature, QStringLiteral("CLIENT"));
    EXPECT_EQ(r.IdRepresentant, 0);
    EXPECT_EQ(r.FraisFacturation, Monnaie());
    EXPECT_FALSE(r.UneFactureParBl);
}

TEST_P(FicheClient, EchecDuProlongementToutOuRien)
{
    TxFicheClient c = Client("Tarif inconnu");
    // The unknown tariff type makes the database refuse the save. The contact is there so that the
    // rollback has a contact to cover too.
    c.TypeTarif = QStringLiteral("INCONNU");
    c.Contacts = {TxContactTiers()};
    c.Contacts[0].Vider();
    c.Contacts[0].Nom = QStringLiteral("Contact");
    EXPECT_NE(RefusBase([&] { TxClients::Enregistrer(c); }), QStringLiteral("<rien>"));
    for (const char* table : {"TIERS", "TIERS_ADRESSES", "TIERS_CONTACTS", "TIERS_CLIENT", "TIERS_MOTS"})
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    // The record in memory must also look unsaved. With ids left over from the failed attempt, a
    // second save would take rows that do not exist for existing ones.
    EXPECT_EQ(c.Id, 0);
    EXPECT_EQ(c.Adresses[0].Id, 0);
    EXPECT_EQ(c.Contacts[0].Id, 0);
    EXPECT_TRUE(c.Adresses[0].Nouvelle);
}

TEST_P(FicheClient, MotifsDeNonSuppression)
{
    const int32_t payeur = Cree("Payeur");
    // An empty reason means that the customer can be deleted.
    EXPECT_EQ(TxClients::MotifNonSuppression(payeur), QString());
    // Paying for itself does not count.
    TxFicheClient lui = TxClients::Lire(payeur);
    lui.IdTiersPayeur = payeur;
    TxClients::Enregistrer(lui);
    EXPECT_EQ(TxClients::NbPayesPar(payeur), 0);

    Cree("Payé 1", payeur);
    EXPECT_EQ(TxClients::MotifNonSuppression(payeur),
              QStringLiteral("1 autre client paie par ce client : il ne peut pas être supprimé.") + Conseil);
    Cree("Payé 2", payeur);
    EXPECT_EQ(TxClients::MotifNonSuppression(payeur),
              QStringLiteral("2 autres clients paient par ce client : il ne peut pas être supprimé.") + Conseil);

    const int32_t client = Cree("Sur documents");
    const int32_t autre = Cree("Autre");
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (ID_TIERS) VALUES (?)"), {client});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (ID_TIERS) VALUES (?)"), {client});
    // Being the payer on a document counts as much as being its customer. The client therefore has
    // 2 + 1 = 3 documents, while the other customer has just this one, which also checks the
    // singular wording.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (ID_TIERS, ID_TIERS_PAYEUR) VALUES (?, ?)"), {autre, client});
    EXPECT_EQ(TxClients::MotifNonSuppression(client),
              QStringLiteral("3 documents portent ce client : il ne se supprime pas, les documents passés le désignent.") + Conseil);
    EXPECT_EQ(TxClients::MotifNonSuppression(autre),
              QStringLiteral("1 document porte ce client : il ne se supprime pas, les documents passés le désignent.") + Conseil);
}

TEST_P(FicheClient, CopieEtSuppression)
{
    const int32_t payeur = Cree("Payeur");
    TxFicheClient c = Client("Modèle");
    c.Famille = QStringLiteral("PRO");
    c.Remise = 3;
    c.IdTiersPayeur = payeur;
    c.TypeTiersPayeur = QStringLiteral("PAYEUR_SIMPLE");
    c.CompteComptable = QStringLiteral("411X");
    c.MandatSepa = QStringLiteral("RUM");
    c.Iban = QStringLiteral("FR76");
    const int32_t id = TxClients::Enregistrer(c);

    const TxFicheClient copie = TxClients::Copier(id);
    EXPECT_EQ(copie.Id, 0);
    // Payeur took number 1 and Modèle number 2, so the copy is given the next code, 3.
    EXPECT_EQ(copie.Code, QStringLiteral("CLI0000003"));
    // Accounts and the SEPA mandate belong to one customer and are not copied, whereas family,
    // discount and payer are.
    EXPECT_EQ(copie.CompteComptable, QString());
    EXPECT_EQ(copie.CompteAcompte, QString());
    EXPECT_EQ(copie.MandatSepa, QString());
    EXPECT_EQ(copie.Famille, QStringLiteral("PRO"));
    EXPECT_DOUBLE_EQ(copie.Remise, 3);
    EXPECT_EQ(copie.IdTiersPayeur, payeur);
    ASSERT_EQ(copie.Adresses.size(), 1);
    // An id of 0 makes the copied address a new one, not a second reference to the original's row.
    EXPECT_EQ(copie.Adresses[0].Id, 0);
    EXPECT_EQ(copie.Adresses[0].Nom, QStringLiteral("Modèle"));

    // A customer paying for itself goes with its own row.
    TxFicheClient lui = TxClients::Lire(payeur);
    lui.IdTiersPayeur = payeur;
    TxClients::Enregistrer(lui);
    // Modèle names Payeur as its payer, so it goes first. Payeur is then left with nothing but its
    // reference to itself.
    TxClients::Supprimer(id);
    TxClients::Supprimer(payeur);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT")), 0);
}

// The TEST_P cases above run only through this instantiation, once for each mode it supplies.
ZOV_INSTANCIER_MODES(FicheClient);

} // namespace
