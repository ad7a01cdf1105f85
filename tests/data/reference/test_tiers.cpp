/*
 * Exercises saving, reading, numbering, copying and deleting party records against a database, and
 * the naming rules of a record in memory. Most tests build a record in memory, pass it to a save
 * that runs in a transaction, then read it back by id into a fresh record and compare, with direct
 * SQL counts where the record alone can't show what was stored. Other rows are inserted straight
 * by SQL, past the save, to set up codes, quotas or companies. The id and the row version carried
 * by a record link the steps, so a record has to be read again after a save made through another
 * copy.
 */
#include "core/StatistiquesIndex.h"
#include "data/reference/Clients.h"
#include "data/reference/Representants.h"
#include "data/reference/Tiers.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

using namespace zov;
using namespace zov::test;

namespace {

// The helpers are static and hold no state: what passes from one step to the next is the record
// itself and the id returned by Sauver.
class FicheTiers : public TestBase {
protected:
    // Starts from the defaults of TxTiers::Nouveau, which must supply at least one address, since
    // the name goes into the first. The text is decoded as UTF-8 because tests pass accented
    // names.
    static TxFicheTiers Nouvelle(const char* nom)
    {
        TxFicheTiers f = TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI"));
        f.Adresses[0].Nom = QString::fromUtf8(nom);
        return f;
    }

    // Takes the record by reference because the save writes back into it: tests read the new ids,
    // the cleared Nouvelle flags and the corrected principal flags from it afterwards. A refusal
    // leaves as an exception through the transaction, so an id is returned only when the save went
    // through.
    static int32_t Sauver(TxFicheTiers& f, const QString& type = TxTiers::TypeClient)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] { id = TxTiers::Enregistrer(f, type); });
        return id;
    }

    // Reads into a new record, so a value can't pass a comparison merely because it was left over
    // from the record that was saved. Throws when the id doesn't exist under the given type.
    static TxFicheTiers Relire(int32_t id, const QString& type = TxTiers::TypeClient)
    {
        TxFicheTiers f;
        TxTiers::Lire(id, type, f);
        return f;
    }

    static TxContactTiers Contact(const char* nom)
    {
        TxContactTiers c;
        c.Vider();
        c.Nom = QString::fromUtf8(nom);
        return c;
    }

    // Carries no principal flag of its own, so adding it to a record leaves the existing billing
    // and delivery choices alone. Nouvelle marks a row not stored yet; a successful save clears
    // it.
    static TxAdresseTiers Adresse(const char* nom)
    {
        TxAdresseTiers a;
        a.Vider();
        a.Nom = QString::fromUtf8(nom);
        a.Nouvelle = true;
        return a;
    }

    // Inserts the bare party row without going through TxTiers, so a test can plant codes of any
    // form. The party gets no address, contact or bank row.
    static void TiersBrut(const char* code, const char* type = "CLIENT")
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, ?)"),
               {QString::fromLatin1(code), QString::fromLatin1(type)});
    }

    // The column name is spliced into the SQL text because a placeholder can only stand for a
    // value; pass literals only. IS TRUE leaves out both false and null.
    static int Principales(int32_t id, const char* colonne)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES WHERE ID_TIERS = ? AND %1 IS TRUE")
                          .arg(QString::fromLatin1(colonne)),
                      {id});
    }
};

TEST_P(FicheTiers, CodesSuivantsParType)
{
    EXPECT_EQ(TxClients::ProchainCode(), QStringLiteral("CLI0000001"));
    // Only the prefix followed by exactly seven digits counts. CLI0000009 therefore leads to
    // CLI0000010, while 42 (too short) and 77 (lower-case prefix) are passed over although both
    // are larger than 9.
    TiersBrut("CLI0000009");
    TiersBrut("CLI42");
    TiersBrut("CLI00000099"); // eight digits
    TiersBrut("cli0000077");
    // Numbering is kept per type: this code leaves the next client at 10, but takes the next
    // supplier with the same prefix to 501.
    TiersBrut("CLI0000500", "FOURNISSEUR");
    EXPECT_EQ(TxClients::ProchainCode(), QStringLiteral("CLI0000010"));
    EXPECT_EQ(TxTiers::ProchainCode(TxTiers::TypeFournisseur, QStringLiteral("CLI")), QStringLiteral("CLI0000501"));

    const TxFicheTiers r = TxRepresentants::Nouveau();
    EXPECT_EQ(r.Code, QStringLiteral("REP0000001"));
    EXPECT_EQ(r.Statut, QStringLiteral("PARTICULIER"));
    EXPECT_EQ(r.TypeIdentifiant, 7);
    EXPECT_FALSE(r.AssujettiTva);
    // An assertion rather than an expectation, so the test stops here instead of indexing an empty
    // list on the next line.
    ASSERT_EQ(r.Adresses.size(), 1);
    EXPECT_TRUE(r.Adresses[0].FacturationPrincipale && r.Adresses[0].LivraisonPrincipale && r.Adresses[0].Nouvelle);

    // A prefix is program text: anything but capitals never reaches the SQL.
    EXPECT_NE(Refus([] { TxTiers::ProchainCode(TxTiers::TypeClient, QStringLiteral("C' OR 1=1 --")); }), QStringLiteral("<rien>"));
}

// The next code of a new record reads a few parties by an index, never each
// party of the type (a big dossier creating thousands paid their square),
// under the model's statistics as under current ones.
TEST_P(FicheTiers, CodeSuivantSansRelireChaqueTiers)
{
    // Makes 300 codes of the wanted form, CLI0000001 to CLI0000300, and as many of the form
    // C000001, which share the type and the first letter but not the prefix. The expected answer
    // is 301.
    constexpr int Nombre = 300;
    Connexion().DansTransaction([] {
        for (int i = 1; i <= Nombre; ++i) {
            Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                   {QStringLiteral("CLI%1").arg(i, 7, 10, QLatin1Char('0'))});
            Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                   {QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'))});
        }
    });
    TiersBrut("CLIENT-DUPONT"); // the prefix, not the form: above every number in the index
    // The order matters: the recalculation is not undone inside the test, so the case with the
    // model's statistics has to run first.
    for (const bool aJour : {false, true}) {
        SCOPED_TRACE(aJour ? "statistiques à jour" : "statistiques du modèle");
        if (aJour)
            RecalculerStatistiquesIndex(Connexion());
        // The read counter is cumulative, so only the difference around the call counts. With 601
        // clients in the table, a bound of 10 fails as soon as the query walks the type or the
        // prefix.
        const qint64 avant = LecturesDeLaTable(QStringLiteral("TIERS"));
        EXPECT_EQ(TxClients::ProchainCode(), QStringLiteral("CLI0000301"));
        EXPECT_LT(LecturesDeLaTable(QStringLiteral("TIERS")) - avant, 10);
    }
}

TEST_P(FicheTiers, NouveauDansLePaysDeLaSociete)
{
    // Without a company there is no country to inherit, and the address starts with an empty one.
    EXPECT_EQ(TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI")).Adresses[0].Pays, QString());
    // BE and FR: countries of the model.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, PAYS) VALUES ('S1', 'BE')"));
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, PAYS) VALUES ('S2', 'FR')"));
    // With two companies, the first one gives the country, not the last one added.
    EXPECT_EQ(TxTiers::PaysSociete(), QStringLiteral("BE"));
    const TxFicheTiers f = TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI"));
    EXPECT_EQ(f.Adresses[0].Pays, QStringLiteral("BE"));
    EXPECT_EQ(f.Adresses[0].AdresseFeSchema, QStringLiteral("0225"));
    EXPECT_EQ(f.Statut, QStringLiteral("ENTREPRISE"));
    EXPECT_EQ(f.Devise, QStringLiteral("EUR"));
}

TEST_P(FicheTiers, EnregistrementCompletPuisRelecture)
{
    // The stray blanks here and below are deliberate: the name, code, identifier, IBAN, postcode
    // and destination must come back trimmed, while the blanks inside the IBAN stay.
    TxFicheTiers f = Nouvelle("  Garage Dupont ");
    f.Code = QStringLiteral(" CLI0000001 ");
    f.Identifiant = QStringLiteral(" 12345678900012 ");
    f.Note = QStringLiteral("  deux lignes\r\nde note  ");
    f.Etat = QStringLiteral("  ");
    f.Iban = QStringLiteral(" FR76 3000 6000 0112 3456 7890 189 ");
    f.MandatSepa = QStringLiteral("RUM-1");
    f.DateMandat = DateHeure::Depuis(2024, 3, 15);
    TxAdresseTiers& a = f.Adresses[0];
    a.Adresse = QStringLiteral(" 1 rue des Forges\r\nBâtiment B ");
    a.CodePostal = QStringLiteral(" 69001");
    a.Ville = QStringLiteral("Lyon ");
    // A blank scheme isn't stored as typed: the save replaces it, and the record read back holds
    // 0225.
    a.AdresseFeSchema = QStringLiteral("  ");
    TxContactTiers c = Contact(" Jeanne ");
    // Ten characters over the limit of 120. This field is silently cut on saving, unlike the name
    // of an address, where the same excess refuses the whole save.
    c.Fonction = QString(130, u'x');
    c.Destination = QStringLiteral("livraison ");
    c.Note = QStringLiteral(" tel quel ");
    f.Contacts = {c, Contact("Paul")};

    const int32_t id = Sauver(f);
    EXPECT_GT(id, 0);
    EXPECT_EQ(f.Id, id);
    EXPECT_GT(f.Adresses[0].Id, 0);
    EXPECT_FALSE(f.Adresses[0].Nouvelle);
    // Contacts are inserted in list order, so their ids grow with their position.
    EXPECT_GT(f.Contacts[1].Id, f.Contacts[0].Id);

    const TxFicheTiers r = Relire(id);
    EXPECT_EQ(r.Code, QStringLiteral("CLI0000001"));
    EXPECT_EQ(r.Identifiant, QStringLiteral("12345678900012"));
    // Compared with f as the save left it, so this checks that the record in memory and the stored
    // row agree, line break included.
    EXPECT_EQ(r.Note, f.Note);
    EXPECT_EQ(r.Etat, QString());
    // An empty and a null QString compare equal, so the line above can't tell NULL from an empty
    // text; the query does.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ETAT IS NULL AND ID_TIERS = ?"), {id}), 1);
    EXPECT_EQ(r.Iban, QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
    EXPECT_EQ(r.DateMandat.VersDate(), QDate(2024, 3, 15));
    EXPECT_GT(r.CreeLe.Jours(), 0);
    // The modification date stays empty on creation and is first filled by an update, as the end
    // of this test checks.
    EXPECT_TRUE(r.ModifieLe.EstVide());
    ASSERT_EQ(r.Adresses.size(), 1);
    EXPECT_EQ(r.Adresses[0].Nom, QStringLiteral("Garage Dupont"));
    EXPECT_EQ(r.Adresses[0].Adresse, a.Adresse);
    EXPECT_EQ(r.Adresses[0].CodePostal, QStringLiteral("69001"));
    EXPECT_EQ(r.Adresses[0].Ordre, 1);
    EXPECT_EQ(r.Adresses[0].AdresseFeSchema, QStringLiteral("0225"));
    EXPECT_FALSE(r.Adresses[0].Nouvelle);
    ASSERT_EQ(r.Contacts.size(), 2);
    EXPECT_EQ(r.Contacts[0].Nom, QStringLiteral("Jeanne"));
    EXPECT_EQ(r.Contacts[0].Fonction, QString(120, u'x'));
    EXPECT_EQ(r.Contacts[0].Destination, QStringLiteral("LIVRAISON"));
    EXPECT_EQ(r.Contacts[0].Note, QStringLiteral(" tel quel "));
    EXPECT_TRUE(r.Contacts[1].Actif);

    // Saved again: the update path, under the version just read.
    TxFicheTiers m = r;
    m.Adresses[0].Ville = QStringLiteral("Villeurbanne");
    Sauver(m);
    const TxFicheTiers r2 = Relire(id);
    EXPECT_EQ(r2.Adresses[0].Ville, QStringLiteral("Villeurbanne"));
    // The same id shows that the address row was updated in place, not deleted and inserted again.
    EXPECT_EQ(r2.Adresses[0].Id, r.Adresses[0].Id);
    // The version grows with a save of an existing party; that is what lets a later save detect a
    // stale copy.
    EXPECT_GT(r2.VersionLigne, r.VersionLigne);
    EXPECT_FALSE(r2.ModifieLe.EstVide());
}

TEST_P(FicheTiers, DrapeauPrincipalDeplaceSansJamaisDeuxLignes)
{
    TxFicheTiers f = Nouvelle("Siège");
    // The first address holds both principal flags from the defaults, and this second one holds
    // none.
    f.Adresses << Adresse("Atelier");
    const int32_t id = Sauver(f);
    EXPECT_EQ(Principales(id, "FACTURATION_PRINCIPALE"), 1);

    // The flag leaves the stored address for a new one; the database refuses
    // two principal rows at any moment, so the save only passes if the old
    // flag is cleared first.
    TxFicheTiers m = Relire(id);
    m.Adresses[0].FacturationPrincipale = false;
    TxAdresseTiers n = Adresse("Nouvelle facturation");
    n.FacturationPrincipale = true;
    m.Adresses << n;
    // Delivery moves to the other stored address.
    m.Adresses[0].LivraisonPrincipale = false;
    m.Adresses[1].LivraisonPrincipale = true;
    Sauver(m);
    EXPECT_EQ(Principales(id, "FACTURATION_PRINCIPALE"), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NOM FROM TIERS_ADRESSES WHERE ID_TIERS = ? AND FACTURATION_PRINCIPALE"), {id}),
              QStringLiteral("Nouvelle facturation"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NOM FROM TIERS_ADRESSES WHERE ID_TIERS = ? AND LIVRAISON_PRINCIPALE"), {id}),
              QStringLiteral("Atelier"));

    // Two flagged in the record: the last one keeps the flag.
    TxFicheTiers d = Relire(id);
    for (TxAdresseTiers& a : d.Adresses)
        a.FacturationPrincipale = true;
    Sauver(d);
    EXPECT_EQ(Principales(id, "FACTURATION_PRINCIPALE"), 1);
    // The save settles the flags in the record too, not just in the database: of the three
    // addresses, index 2 alone is still flagged.
    EXPECT_EQ(d.IndexFacturationPrincipale(), 2);
    EXPECT_EQ(Relire(id).Adresses[2].FacturationPrincipale, true);

    // Written behind the save's back, a second principal row is refused.
    EXPECT_NE(RefusBase([&] {
                  // Flags all three addresses of the party at once, which the database itself has
                  // to reject.
                  Ecrire(QStringLiteral("UPDATE TIERS_ADRESSES SET FACTURATION_PRINCIPALE = TRUE WHERE ID_TIERS = ?"), {id});
              }),
              QStringLiteral("<rien>"));
}

TEST_P(FicheTiers, LignesSansNomRetireesEtOrdreConserve)
{
    TxFicheTiers f = Nouvelle("Première");
    f.Adresses << Adresse("Deuxième") << Adresse("Troisième");
    f.Contacts = {Contact("Anne"), Contact("Bruno"), Contact("Chloé")};
    const int32_t id = Sauver(f);

    TxFicheTiers m = Relire(id);
    ASSERT_EQ(m.Contacts.size(), 3);
    // A name made of blanks counts as no name. The stored row is then deleted on saving, and the
    // same goes for the address emptied below.
    m.Contacts[1].Nom = QStringLiteral("   ");
    m.Adresses[1].Nom.clear();
    m.Adresses[0].IdContactDefaut = m.Contacts[1].Id; // the contact that goes
    // This contact stays, so the link to it must survive the removal of its neighbour, while the
    // link to the removed contact falls back to 0.
    m.Adresses[2].IdContactDefaut = m.Contacts[2].Id;
    Sauver(m);
    const TxFicheTiers r = Relire(id);
    ASSERT_EQ(r.Contacts.size(), 2);
    EXPECT_EQ(r.Contacts[0].Nom, QStringLiteral("Anne"));
    EXPECT_EQ(r.Contacts[1].Nom, QStringLiteral("Chloé"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS WHERE NOM = 'Bruno'")), 0);
    ASSERT_EQ(r.Adresses.size(), 2);
    EXPECT_EQ(r.Adresses[1].Nom, QStringLiteral("Troisième"));
    // Ranks aren't closed up after a removal: the third address is now second in the list but
    // keeps rank 3.
    EXPECT_EQ(r.Adresses[1].Ordre, 3);
    EXPECT_EQ(r.Adresses[0].IdContactDefaut, 0);
    EXPECT_EQ(r.Adresses[1].IdContactDefaut, r.Contacts[1].Id);

    TxFicheTiers sans = r;
    // The list in the record is the whole truth for the save: stored contacts that aren't in it
    // are deleted. Never save a record whose contacts were only partly loaded.
    sans.Contacts.clear();
    Sauver(sans);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS WHERE ID_TIERS = ?"), {id}), 0);
}

TEST_P(FicheTiers, LigneDeBanqueTantQuIbanOuBic)
{
    TxFicheTiers f = Nouvelle("Banque");
    f.Iban = QStringLiteral("FR7630006000011234567890189");
    f.Bic = QStringLiteral("AGRIFRPP");
    f.MandatSepa = QStringLiteral("RUM-9");
    const int32_t id = Sauver(f);
    // Sets the date of the last mandate directly in the row, so the next save can show that it
    // updates the bank row rather than replacing it and losing this date.
    Ecrire(QStringLiteral("UPDATE TIERS_BANQUE SET MANDAT_DERNIER = DATE '2024-05-02' WHERE ID_TIERS = ?"), {id});
    const QString banque = QStringLiteral("SELECT COUNT(*) FROM TIERS_BANQUE WHERE ID_TIERS = ?");

    TxFicheTiers m = Relire(id);
    EXPECT_EQ(m.MandatDernier.VersDate(), QDate(2024, 5, 2));
    // With a blank IBAN the BIC is still there, which is enough to keep the bank row.
    m.Iban = QStringLiteral("  ");
    Sauver(m);
    EXPECT_EQ(Compte(banque, {id}), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CAST(MANDAT_DERNIER AS VARCHAR(10)) FROM TIERS_BANQUE WHERE ID_TIERS = ?"), {id}),
              QStringLiteral("2024-05-02"));

    m = Relire(id);
    // Now neither IBAN nor BIC is left, so the row goes, and the mandate and its last date go with
    // it, though the test never clears them in the record.
    m.Bic.clear();
    Sauver(m);
    EXPECT_EQ(Compte(banque, {id}), 0);
    const TxFicheTiers r = Relire(id);
    EXPECT_EQ(r.MandatSepa, QString());
    EXPECT_TRUE(r.MandatDernier.EstVide());
}

TEST_P(FicheTiers, VersionPerimeeRefusee)
{
    TxFicheTiers f = Nouvelle("Partagé");
    const int32_t id = Sauver(f);
    TxFicheTiers ici = Relire(id);
    // Both copies carry the same version. The first save raises the stored one, so the second copy
    // is stale by the time it is saved.
    TxFicheTiers labas = Relire(id);
    ici.Adresses[0].Ville = QStringLiteral("Ici");
    Sauver(ici);
    labas.Adresses[0].Ville = QStringLiteral("Là-bas");
    // The added contact shows that a refused save leaves nothing behind in the child tables
    // either.
    labas.Contacts = {Contact("Intrus")};
    EXPECT_EQ(Refus([&] { Sauver(labas); }),
              QStringLiteral("Cette fiche a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer."));
    EXPECT_EQ(Relire(id).Adresses[0].Ville, QStringLiteral("Ici"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS")), 0);
}

TEST_P(FicheTiers, DossierExempleRefuseLeTrenteEtUnieme)
{
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, EXEMPLE) VALUES ('EX', TRUE)"));
    // Fills the quota exactly, with codes C1 to C30, by SQL that doesn't pass through the check
    // made on saving.
    Ecrire(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 30) DO BEGIN "
                          "INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C' || :I, 'CLIENT'); I = I + 1; END END"));
    TxFicheTiers f = Nouvelle("Trente et unième");
    EXPECT_EQ(Refus([&] { Sauver(f); }),
              QStringLiteral("Dossier d'exemple : 30 tiers de ce type au plus. Créez votre propre dossier pour aller plus loin."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 30);
    // Another type is counted apart; an existing party still saves.
    TxFicheTiers r = TxRepresentants::Nouveau();
    r.Adresses[0].Nom = QStringLiteral("Représentant");
    EXPECT_GT(TxRepresentants::Enregistrer(r), 0);
    // Any of the thirty would do. Saving it adds no party, so the full quota doesn't stand in the
    // way.
    TxFicheTiers existant = Relire(Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0));
    existant.Note = QStringLiteral("modifié");
    EXPECT_NO_THROW(Sauver(existant));
}

TEST_P(FicheTiers, SaisiesHorsNormes)
{
    // Too long: refused before anything is written, naming the field.
    TxFicheTiers f = Nouvelle("");
    f.Adresses[0].Nom = QString(1000, u'N');
    // A valid contact goes along with the faulty name: if the contacts were written before the
    // lengths were checked, the count below could show it.
    f.Contacts = {Contact("Valide")};
    EXPECT_EQ(Refus([&] { Sauver(f); }),
              QStringLiteral("Nom de l'adresse : 120 caractères au plus, 1000 saisis. Raccourcissez-le avant d'enregistrer."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS")), 0);

    // Control characters: kept inside the street lines, trimmed at the ends
    // of a name.
    TxFicheTiers c = Nouvelle("\x01\t Garage \x07 Nord \x1f");
    // The NUL character sits before the last word, so text cut at a terminator would come back
    // without "fin" and fail the comparison.
    c.Adresses[0].Adresse = QStringLiteral("1 rue\x01\x02\r\n\tB\x1b[31m") + QChar(0) + QStringLiteral("fin");
    const int32_t id = Sauver(c);
    const TxFicheTiers r = Relire(id);
    // Trimming removes the control characters, tab and blanks at both ends, but the one between
    // the two words stays.
    EXPECT_EQ(r.Adresses[0].Nom, QStringLiteral("Garage \x07 Nord"));
    EXPECT_EQ(r.Adresses[0].Adresse, c.Adresses[0].Adresse);
}

TEST_P(FicheTiers, LectureDUnTiersAbsentOuDAutreType)
{
    EXPECT_EQ(Refus([] { TxFicheTiers f; TxTiers::Lire(999, TxTiers::TypeClient, f); }),
              QStringLiteral("Ce client n'existe plus."));
    TxFicheTiers f = Nouvelle("Client");
    const int32_t id = Sauver(f);
    // A party that exists under another type is treated as missing, and the message names the type
    // asked for, not the real one.
    EXPECT_EQ(Refus([&] { Relire(id, TxTiers::TypeFournisseur); }),
              QStringLiteral("Ce fournisseur n'existe plus."));
}

TEST_P(FicheTiers, CopieSansIdentifiantsNiMandat)
{
    TxFicheTiers f = Nouvelle("Source");
    f.Iban = QStringLiteral("FR7630006000011234567890189");
    f.MandatSepa = QStringLiteral("RUM-1");
    f.MandatPonctuel = true;
    f.Contacts = {Contact("Contact")};
    const int32_t id = Sauver(f);
    const TxFicheTiers source = Relire(id);
    TxFicheTiers copie = source;
    // Works in place on a copy: clears the ids, version, creation date and mandate, but keeps the
    // IBAN. With its id at 0, the record is then saved as a new party.
    TxTiers::PreparerCopie(copie, QStringLiteral("CLI0000002"));
    EXPECT_EQ(copie.Id, 0);
    EXPECT_EQ(copie.VersionLigne, 0);
    EXPECT_TRUE(copie.CreeLe.EstVide());
    EXPECT_EQ(copie.MandatSepa, QString());
    EXPECT_FALSE(copie.MandatPonctuel);
    EXPECT_EQ(copie.Iban, source.Iban);
    EXPECT_EQ(copie.Adresses[0].Id, 0);
    EXPECT_TRUE(copie.Adresses[0].Nouvelle);
    EXPECT_EQ(copie.Contacts[0].Id, 0);
    EXPECT_GT(source.Adresses[0].Id, 0); // the source's arrays are its own
    const int32_t idCopie = Sauver(copie);
    EXPECT_NE(idCopie, id);
    // One address for the source and one for the copy: the copy neither took over nor duplicated
    // the source's row.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES")), 2);
    EXPECT_EQ(Relire(id).Contacts.size(), 1);
}

TEST_P(FicheTiers, SuppressionAvecSesLignes)
{
    TxFicheTiers f = Nouvelle("Partant");
    // An IBAN is needed for a bank row to exist, otherwise the count on TIERS_BANQUE would prove
    // nothing.
    f.Iban = QStringLiteral("FR76");
    f.Contacts = {Contact("Contact")};
    const int32_t id = Sauver(f);
    TxTiers::Supprimer(id);
    // Whole tables are counted, which works because this test creates a single party.
    for (const char* table : {"TIERS", "TIERS_ADRESSES", "TIERS_CONTACTS", "TIERS_BANQUE", "TIERS_MOTS"})
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
}

TEST(FicheTiersSansBase, NomAffichableEtDestinations)
{
    // The first name goes on the first address and facturation on the second, so the billing
    // address is never simply the first in the list.
    struct Cas {
        const char* facturation;
        const char* premiere;
        bool principale; // the billing flag sits on the second address
        const char* attendu;
    };
    // The displayed name is that of the flagged billing address, else that of the first address,
    // else the code, and a blank name counts as missing. In the last case no address is flagged,
    // so "Seconde" is ignored although it is filled in.
    const Cas cas[] = {
        {"  Facturation ", "Première", true, "Facturation"},
        {"   ", "Première", true, "Première"},
        {"   ", "  ", true, "CLI9"},
        {"Seconde", "Première", false, "Première"},
    };
    for (const Cas& c : cas) {
        TxFicheTiers f;
        f.Vider();
        f.Code = QStringLiteral("CLI9");
        TxAdresseTiers a, b;
        a.Vider();
        b.Vider();
        a.Nom = QString::fromUtf8(c.premiere);
        b.Nom = QString::fromUtf8(c.facturation);
        b.FacturationPrincipale = c.principale;
        f.Adresses = {a, b};
        EXPECT_EQ(f.NomAffichable(), QString::fromUtf8(c.attendu)) << c.attendu;
    }
    TxFicheTiers vide;
    vide.Vider();
    vide.Code = QStringLiteral("X");
    EXPECT_EQ(vide.NomAffichable(), QStringLiteral("X"));
    // Without an address there is no index to give: callers must test for -1 before using the
    // result.
    EXPECT_EQ(vide.IndexFacturationPrincipale(), -1);

    EXPECT_EQ(TxTiers::LibelleDestination(QStringLiteral("livraison")), QStringLiteral("Livraison"));
    // A known destination is matched whatever its case and gives its label; an unknown one comes
    // back as its own text, trimmed.
    EXPECT_EQ(TxTiers::LibelleDestination(QStringLiteral(" AUTRE ")), QStringLiteral("AUTRE"));
    ASSERT_EQ(TxTiers::Destinations().size(), 2);
    EXPECT_EQ(TxTiers::Destinations()[0].Code, QStringLiteral("FACTURATION"));
}

// Tests written with TEST_P run only once their suite is instantiated. The test of
// FicheTiersSansBase is a plain TEST and doesn't depend on this.
ZOV_INSTANCIER_MODES(FicheTiers);

} // namespace
