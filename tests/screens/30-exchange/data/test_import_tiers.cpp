/*
 * Checks how the cells of a customer or supplier row become a stored record: conversions, lookups,
 * defaults and the way a blank or an unknown value is treated. Customers and suppliers share much
 * of the third-party data but not its rules; an unknown family, for example, refuses a customer
 * and is accepted for a supplier. The records are read back through the data layer used for each
 * kind, so the tests cover the whole way from cell to record.
 */
#include "screens/30-exchange/data/ImportBilan.h"

#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class TiersImport : public TestImport {
protected:
    static int32_t Id(const char* code)
    {
        return Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
    }
};

TEST_F(TiersImport, ChampsDuClient)
{
    // The family and the representative must exist beforehand, as the import looks them up and
    // refuses a customer whose code it does not find.
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('R1', 'REPRESENTANT')"));
    // A1 fills every column; the rows after it each carry a single fault, so each message can be
    // traced to one rule.
    const TxTableauFichier t = Fichier(
        {"Code", "Nom", "Statut", "IBAN", "Téléphone", "Famille", "Nature", "Représentant", "Remise", "Encours autorisé",
         "Exclu des relances", "Actif", "Numéro de TVA"},
        {
            {"A1", "Garage Martin", "particulier", "fr76 3000 6000 0112 3456 7890 189", "04 78 00 00 01", "PRO", "prospect",
             "R1", "5,5", "1 500,123456", "oui", "non", "FR123"},
            {"A2", "Société inconnue", "Société"},
            {"A3", "Famille perdue", "", "", "", "ZZ"},
            {"A4", "Mauvaise nature", "", "", "", "", "ami"},
            {"A5", "", "", "", "", "", "", "", "", "", "", "", ""},
            {"A6", "Sans représentant", "", "", "", "", "", "R9"},
            {"A7", "Trop riche", "", "", "", "", "", "", "", "1e18"},
        });
    const TxBilanImport b = TxImport::Importer(qiClients, t, TxImport::Deviner(qiClients, t), false);
    // Keywords are folded to upper case before they are compared, which is why "ami" is quoted as
    // « AMI ». The amount 1e18 is read as a number and refused for its size, not its form.
    EXPECT_EQ(b.Texte(), "7 lignes lues : 1 créée, 0 mise à jour, 0 ignorée (déjà là), 6 rejetées.\r\n"
                         "Ligne 3 : statut « SOCIÉTÉ » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)\r\n"
                         "Ligne 4 : famille de clients « ZZ » inconnue\r\n"
                         "Ligne 5 : nature « AMI » inconnue (CLIENT ou PROSPECT)\r\n"
                         "Ligne 6 : le nom manque\r\n"
                         "Ligne 7 : représentant « R9 » inconnu\r\n"
                         "Ligne 8 : En-cours autorisé : « 1e18 » est hors des montants permis");

    const TxFicheClient c = TxClients::Lire(Id("A1"));
    EXPECT_EQ(c.Statut, "PARTICULIER");
    // Spaces are removed and letters raised before the IBAN is stored.
    EXPECT_EQ(c.Iban, "FR7630006000011234567890189");
    EXPECT_EQ(c.Famille, "PRO");
    EXPECT_EQ(c.Nature, "PROSPECT");
    EXPECT_EQ(c.IdRepresentant, Id("R1"));
    EXPECT_DOUBLE_EQ(c.Remise, 5.5);
    // The space between thousands is accepted, and the amount is rounded to four decimals: 1
    // 500,123456 gives 1500.1235.
    EXPECT_EQ(c.EncoursAutorise, M("1500.1235"));
    EXPECT_TRUE(c.ExclureRelances);
    EXPECT_FALSE(c.Actif);
    // No column says that the customer is liable for VAT; the VAT number alone sets it.
    EXPECT_TRUE(c.AssujettiTva);
    EXPECT_EQ(c.NumeroTva, "FR123");
    // The file has a telephone but no contact name, so a contact is created to hold the number and
    // takes the customer's own name.
    ASSERT_EQ(c.Contacts.size(), 1);
    EXPECT_EQ(c.Contacts[0].Nom, "Garage Martin");
    EXPECT_EQ(c.Contacts[0].Destination, "FACTURATION");
    EXPECT_EQ(c.Contacts[0].Telephone, "04 78 00 00 01");
}

TEST_F(TiersImport, MiseAJourDuPremierContactSeulement)
{
    TxFicheClient c = TxClients::Nouveau();
    c.Code = QStringLiteral("B1");
    c.Adresses[0].Nom = QStringLiteral("Deux contacts");
    // Two contacts start with the same address, so the one the import changes can be told from the
    // one it must leave alone.
    for (const char* nom : {"Premier", "Second"}) {
        TxContactTiers k;
        k.Vider();
        k.Nom = QString::fromLatin1(nom);
        k.Email = QStringLiteral("ancien@exemple.fr");
        k.Nouvelle = true;
        c.Contacts << k;
    }
    TxClients::Enregistrer(c);
    // B1 has a blank name and three contact cells; the second row has no code and can therefore
    // never be recognised as known.
    const TxTableauFichier t = Fichier({"Code", "Nom", "E-mail", "Contact", "Télécopie"},
                                       {{"B1", "", "nouveau@exemple.fr", "Autre", "01"}, {"", "Sans code"}});
    TxCorrespondanceImport corr = TxImport::Deviner(qiClients, t);
    // With updating off, a known code is left alone, faults and all.
    EXPECT_EQ(TxImport::Importer(qiClients, t, corr, false).NbIgnorees, 1);
    corr.MettreAJour = true;
    EXPECT_EQ(TxImport::Importer(qiClients, t, corr, false).Resume(),
              "2 lignes lues : 1 créée, 1 mise à jour, 0 ignorée (déjà là), 0 rejetée.");
    const TxFicheClient r = TxClients::Lire(Id("B1"));
    ASSERT_EQ(r.Contacts.size(), 2);
    // The e-mail replaces the first contact's, while the name "Autre" and the fax "01" do not
    // touch the existing contact.
    EXPECT_EQ(r.Contacts[0].Email, "nouveau@exemple.fr");
    EXPECT_EQ(r.Contacts[0].Nom, "Premier");
    EXPECT_EQ(r.Contacts[0].Telecopie, "");
    EXPECT_EQ(r.Contacts[1].Email, "ancien@exemple.fr");
    EXPECT_EQ(r.Adresses[0].Nom, "Deux contacts") << "a blank name keeps the stored one";
    // A line without code takes the next free code, twice as many times.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'CLI0000001'")), 1);
    // Three runs in all, and each created the row without a code anew, hence three customers.
    TxImport::Importer(qiClients, t, corr, false);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE LIKE 'CLI%'")), 3);
}

TEST_F(TiersImport, ChampsDuFournisseur)
{
    // The two delays sit exactly on a half, to show which way rounding goes.
    const TxTableauFichier t = Fichier({"Code", "Raison sociale", "Famille", "Délai de livraison", "Notre référence",
                                        "Minimum de commande", "Remise négociée"},
                                       {{"F1", "Pièces Auto", "ZZ", "7,5", "CL-42", "150", "12"}, {"F2", "Autre", "", "6,5"}});
    const TxBilanImport b = TxImport::Importer(qiFournisseurs, t, TxImport::Deviner(qiFournisseurs, t), false);
    EXPECT_EQ(b.Resume(), "2 lignes lues : 2 créées, 0 mise à jour, 0 ignorée (déjà là), 0 rejetée.");
    TxFicheTiers tiers;
    TxExtFournisseur ext;
    TxFournisseurs::Lire(Id("F1"), tiers, ext);
    EXPECT_EQ(ext.Famille, "ZZ") << "a supplier's family is not looked up";
    // A half rounds to the even day: 7,5 gives 8, and 6,5 further down gives 6.
    EXPECT_EQ(ext.DelaiLivraison, 8);
    EXPECT_EQ(ext.ReferenceChezLui, "CL-42");
    EXPECT_EQ(ext.MontantMiniCde, Monnaie(150));
    EXPECT_DOUBLE_EQ(ext.RemiseNegociee, 12);
    EXPECT_EQ(tiers.NomAffichable(), "Pièces Auto");
    // The same two variables are filled again, so from here on they describe F2.
    TxFournisseurs::Lire(Id("F2"), tiers, ext);
    EXPECT_EQ(ext.DelaiLivraison, 6);
}

} // namespace
