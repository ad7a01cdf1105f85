/*
 * Tests suppliers, representatives and carriers, which share the TIERS table and keep details of
 * their own in side tables or in the records that refer to them. The tests create parties through
 * the classes, change rows by SQL or from a second connection, then check what a save keeps, what
 * a copy drops and what a delete detaches. Saves and deletes that span several tables must take
 * effect as a whole or not at all, and the refusals check for that.
 */
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/Representants.h"
#include "data/reference/Transporteurs.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class AutresTiers : public TestBase {
protected:
    // Creates a client with just a name and returns its id. An id of 0 means no representative or
    // no carrier.
    static int32_t Client(const char* nom, int32_t representant = 0, int32_t transporteur = 0)
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Adresses[0].Nom = QString::fromUtf8(nom);
        c.IdRepresentant = representant;
        c.IdTransporteur = transporteur;
        return TxClients::Enregistrer(c);
    }

    static int32_t Representant(const char* nom)
    {
        TxFicheTiers r = TxRepresentants::Nouveau();
        r.Adresses[0].Nom = QString::fromUtf8(nom);
        return TxRepresentants::Enregistrer(r);
    }
};

TEST_P(AutresTiers, FournisseurNouveauCopieEtDelai)
{
    // The model's countries and categories: the category of the company's
    // zone, none for a zone without one (La Réunion).
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, PAYS) VALUES ('S', 'FR')"));
    TxFicheTiers f;
    TxExtFournisseur e;
    TxFournisseurs::Nouveau(f, e);
    EXPECT_EQ(f.Code, QStringLiteral("FOU0000001"));
    EXPECT_EQ(e.CategorieAchat, QStringLiteral("FR"));
    Ecrire(QStringLiteral("UPDATE SOCIETES SET PAYS = 'RE'"));
    TxFicheTiers g;
    TxExtFournisseur h;
    TxFournisseurs::Nouveau(g, h);
    // The purchase category is worked out in Nouveau from the company's country at that moment, so
    // the change from FR to RE shows without a reload.
    EXPECT_EQ(h.CategorieAchat, QString());

    f.Adresses[0].Nom = QStringLiteral("Pièces Auto");
    e.ReferenceChezLui = QStringLiteral(" 4512 ");
    e.DelaiLivraison = 4;
    e.MontantMiniCde = Monnaie(150);
    e.RemiseNegociee = 12.5;
    const int32_t id = TxFournisseurs::Enregistrer(f, e);
    EXPECT_EQ(f.Id, id);
    EXPECT_EQ(TxFournisseurs::DelaiLivraison(id), 4);

    // The stored payer is not the save's: it survives a save.
    const int32_t autre = Client("Payeur");
    // Writes behind the class's back a payer and a negative delay, to see how the class reads and
    // keeps them.
    Ecrire(QStringLiteral("UPDATE TIERS_FOURNISSEUR SET ID_TIERS_PAYEUR = ?, DELAI_LIVRAISON = -3 WHERE ID_TIERS = ?"), {autre, id});
    // A negative delay reads as 0, so it cannot pull a delivery date back.
    EXPECT_EQ(TxFournisseurs::DelaiLivraison(id), 0);
    TxFicheTiers lu;
    TxExtFournisseur ext;
    TxFournisseurs::Lire(id, lu, ext);
    EXPECT_EQ(ext.IdTiersPayeur, autre);
    EXPECT_EQ(ext.ReferenceChezLui, QStringLiteral("4512"));
    EXPECT_EQ(ext.MontantMiniCde, Monnaie(150));
    EXPECT_FALSE(ext.CompteComptable.isEmpty());
    // The payer is cleared in the record, yet the save must leave the stored one in place.
    // Changing this field in the record is therefore not a way to change the payer.
    ext.IdTiersPayeur = 0;
    ext.DelaiLivraison = 6;
    TxFournisseurs::Enregistrer(lu, ext);
    EXPECT_EQ(Compte(QStringLiteral("SELECT ID_TIERS_PAYEUR FROM TIERS_FOURNISSEUR WHERE ID_TIERS = ?"), {id}), autre);

    TxFicheTiers c;
    TxExtFournisseur ce;
    TxFournisseurs::Copier(id, c, ce);
    // The copy is not saved yet, so its Id is 0.
    EXPECT_EQ(c.Id, 0);
    // Nouveau ran twice, but one supplier was saved, so the next code is 2: a proposed code uses
    // up no number until it is saved.
    EXPECT_EQ(c.Code, QStringLiteral("FOU0000002"));
    // The accounts belong to the original supplier and are not copied; terms such as the discount
    // and the delay of 6 days are.
    EXPECT_EQ(ce.CompteComptable, QString());
    EXPECT_EQ(ce.CompteAcompte, QString());
    EXPECT_DOUBLE_EQ(ce.RemiseNegociee, 12.5);
    EXPECT_EQ(ce.DelaiLivraison, 6);

    EXPECT_EQ(TxFournisseurs::DelaiLivraison(autre), 0); // no supplier row
    EXPECT_EQ(TxFournisseurs::NbArticles(id), 0);
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_TIERS) VALUES (?)"), {id});
    EXPECT_EQ(TxFournisseurs::NbArticles(id), 1);
    EXPECT_TRUE(TxFournisseurs::CodePris(QStringLiteral("FOU0000001"), 0));
    // The second argument is the record to ignore, so a supplier does not clash with its own code.
    // With 0, no record is ignored.
    EXPECT_FALSE(TxFournisseurs::CodePris(QStringLiteral("FOU0000001"), id));
    TxFournisseurs::Supprimer(id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_FOURNISSEUR")), 0);
}

TEST_P(AutresTiers, RepresentantDetacheDesClientsEtFamilles)
{
    const int32_t rep = Representant("Marc Vendeur");
    const int32_t autreRep = Representant("Autre");
    const int32_t c1 = Client("Client 1", rep);
    const int32_t c2 = Client("Client 2", rep);
    const int32_t c3 = Client("Client 3", autreRep);
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE, ID_REPRESENTANT) VALUES ('PRO', 'Pros', ?)"), {rep});
    // Two clients and one client family refer to the representative, which makes 3.
    EXPECT_EQ(TxRepresentants::NbUtilisations(rep), 3);
    EXPECT_EQ(TxClients::Lire(c1).IdRepresentant, rep);

    // Another workstation holds the representative: nothing is detached.
    auto poste = AutrePoste();
    poste->Transaction().Demarrer();
    // The change is not committed, so the other connection keeps the row locked.
    poste->Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'occupé' WHERE ID_TIERS = ?"), {rep});
    EXPECT_ANY_THROW(TxRepresentants::Supprimer(rep));
    // Still 3: the clients and the family are detached together with the delete, so when the
    // delete fails they keep their representative.
    EXPECT_EQ(TxRepresentants::NbUtilisations(rep), 3);
    // The lock has to be given up before the next delete can succeed.
    poste->Transaction().Annuler();
    poste.reset();

    TxRepresentants::Supprimer(rep);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {rep}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_TIERS IN (?, ?) AND ID_REPRESENTANT IS NULL"),
                     {c1, c2}),
              2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_CLIENT WHERE ID_REPRESENTANT IS NULL")), 1);
    // Detaching goes by representative, so the client of the other one keeps his.
    EXPECT_EQ(TxClients::Lire(c3).IdRepresentant, autreRep);
    TxFicheTiers r;
    TxRepresentants::Lire(autreRep, r);
    // The test set just a name: Nouveau made the representative a private person who is not liable
    // for VAT.
    EXPECT_EQ(r.Statut, QStringLiteral("PARTICULIER"));
    EXPECT_FALSE(r.AssujettiTva);
    EXPECT_TRUE(TxRepresentants::CodePris(r.Code, 0));
}

TEST_P(AutresTiers, TransporteurEtSaGrille)
{
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE) VALUES ('EXPRESS', 'Express')"));
    TxFicheTiers t;
    TxExtTransporteur e;
    TxTransporteurs::Nouveau(t, e);
    EXPECT_EQ(t.Code, QStringLiteral("TRA0000001"));
    t.Adresses[0].Nom = QStringLiteral("Transports Rapides");
    e.CodeGrille = QStringLiteral("   ");
    const int32_t id = TxTransporteurs::Enregistrer(t, e);
    // A blank grid is stored as NULL, since a blank code would match no row of
    // GRILLES_TRANSPORTEUR. It reads back as an empty string.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_TRANSPORTEUR WHERE ID_TIERS = ? AND CODE_GRILLE IS NULL"), {id}), 1);
    TxFicheTiers lu;
    TxExtTransporteur le;
    TxTransporteurs::Lire(id, lu, le);
    EXPECT_EQ(le.CodeGrille, QString());

    le.CodeGrille = QStringLiteral(" EXPRESS ");
    TxTransporteurs::Enregistrer(lu, le);
    TxTransporteurs::Lire(id, lu, le);
    EXPECT_EQ(le.CodeGrille, QStringLiteral("EXPRESS"));

    // An unknown grid: the whole save goes back, the party included.
    TxFicheTiers n;
    TxExtTransporteur ne;
    TxTransporteurs::Nouveau(n, ne);
    n.Adresses[0].Nom = QStringLiteral("Sans grille");
    ne.CodeGrille = QStringLiteral("INCONNUE");
    EXPECT_NE(RefusBase([&] { TxTransporteurs::Enregistrer(n, ne); }), QStringLiteral("<rien>"));
    // The record must not keep an id whose row was rolled back, or a later save would try to
    // update a row that does not exist.
    EXPECT_EQ(n.Id, 0);
    // The one carrier left is the first, saved above.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'TRANSPORTEUR'")), 1);

    const int32_t c = Client("Expédié", 0, id);
    EXPECT_EQ(TxTransporteurs::NbUtilisations(id), 1);
    TxTransporteurs::Supprimer(id);
    // Deleting the carrier detaches the client, who stays and reads back with no carrier.
    EXPECT_EQ(TxClients::Lire(c).IdTransporteur, 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_TRANSPORTEUR")), 0);
}

// TEST_P bodies do not run without an instantiation; this one supplies the modes that each test
// above is run in.
ZOV_INSTANCIER_MODES(AutresTiers);

} // namespace
