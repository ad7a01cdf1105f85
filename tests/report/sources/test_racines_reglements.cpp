/*
 * Checks the roots and tables behind three payment documents: the reminder letter, the account
 * statement and the cheque deposit slip. Each test writes its rows to the test database, or builds
 * a letter in memory, declares the document on the source and reads back the fields by root and
 * table name. The clock is fixed at 27/02/2025, and the expected dates and days overdue depend on
 * it. Booleans read as numbers, -1 for true and 0 for false.
 */
#include "data/payments/Relances.h"
#include "report/language/Fonctions.h"
#include "report/sources/SourceEditions.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;
using namespace zov::test;

namespace {

class RacinesReglements : public SourceDeTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: the customer, the address and the source all need the
        // open database.
        SourceDeTest::SetUp();
        DefinirHorloge([] { return DateHeure::Depuis(2025, 2, 27, 16, 45); });
        FClient = Tiers(U("CLIPRO"));
        Ecrire(U("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Pro', "
                 "'NANTES', TRUE)"),
               {FClient});
        // The blanks around the number are deliberate: the letter must print it trimmed.
        Ecrire(U("UPDATE TIERS SET NUMERO_TVA = ' FR12345678901 ' WHERE ID_TIERS = ?"), {FClient});
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        DefinirHorloge(nullptr);
        FSource.reset();
        SourceDeTest::TearDown();
    }
    // Uses EXPECT because a function that returns a value can't use ASSERT; a missing root is
    // recorded as a failure and read as a default value, which avoids using a null pointer.
    TxValeur Champ(const char* racine, const char* champ)
    {
        const PxListe r = FSource->Racine(U(racine));
        EXPECT_TRUE(r) << racine;
        return r ? r->Valeur(U(champ)) : TxValeur();
    }
    QString Texte(const char* racine, const char* champ) { return Champ(racine, champ).EnTexte(); }
    double Nombre(const char* racine, const char* champ) { return Champ(racine, champ).Nombre; }
    QString Table(const char* table, const char* champ) { return Colonne(FSource->OuvrirTable(U(table), {}), champ); }
    // The letter exists only in memory and is declared through DeclarerRelanceDe, without an id to
    // read it back.
    TxRelance Lettre()
    {
        TxRelance r;
        r.IdTiers = FClient;
        r.Niveau = 2;
        r.LibelleNiveau = U("Relance");
        r.Etat = U("PREPAREE");
        r.Montant = M("120");
        // More to deduct than is due: 120 - 150 is negative, and the net to pay must print as 0.
        r.ADeduire = M("150");
        TxLigneRelance l;
        l.TypePiece = U("FACCLI");
        l.NumeroPiece = U("FA-0007");
        l.DatePiece = J(2025, 1, 2);
        l.DateEcheance = J(2025, 1, 31);
        l.Montant = l.Reste = M("120");
        // From 31/01/2025 to the fixed date, 27/02/2025, there are 27 days.
        l.Retard = 27;
        l.Niveau = 2;
        r.Lignes = {l};
        return r;
    }
    int32_t FClient = 0;
    PxSourceEditions FSource;
};

TEST_F(RacinesReglements, LaLettreDeRelance)
{
    // Updates level 2 if it exists and inserts it otherwise, so the test doesn't depend on the
    // levels already present. The letter's text and its penalties flag come from this row.
    Ecrire(U("UPDATE OR INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, TEXTE_LETTRE, AVEC_PENALITES) VALUES (2, 'Relance', "
             "'Madame, Monsieur', TRUE) MATCHING (NIVEAU)"));
    FSource->DeclarerRelanceDe(Lettre());
    EXPECT_EQ(Champ("Relance", "Date").Sorte, svDate);
    // A letter not yet sent carries the current date, here that of the fixed clock.
    EXPECT_EQ(Texte("Relance", "Date"), U("27/02/2025"));
    EXPECT_EQ(Nombre("Relance", "Envoyee"), 0);
    EXPECT_EQ(Texte("Relance", "Lettre"), U("Madame, Monsieur"));
    EXPECT_EQ(Nombre("Relance", "AvecPenalites"), -1);
    EXPECT_EQ(Nombre("Relance", "NetARegler"), 0);
    EXPECT_FALSE(Texte("Relance", "Penalites").isEmpty());
    EXPECT_FALSE(Texte("Relance", "Indemnite").isEmpty());
    EXPECT_EQ(Texte("Relance", "ClientCode"), U("CLIPRO"));
    EXPECT_EQ(Texte("Relance", "ClientTVA"), U("FR12345678901"));
    EXPECT_EQ(Texte("Relance", "FactNom"), U("Garage Pro"));
    EXPECT_EQ(Table("RelanceEcheances", "Piece"), U("Facture FA-0007"));
    EXPECT_EQ(FSource->OuvrirTable(U("RelanceEcheances"), {})->Valeur(U("Echeance")).Sorte, svDate);
    EXPECT_EQ(FSource->NomEnClair(U("Relance"), U("Envoyee")), U("La relance est envoyée (vrai / faux)"));

    // The second letter changes three things: it is sent, so it keeps its sending date; its level
    // is 7, for which no text and no penalties are expected; and its customer becomes a private
    // individual, for whom the indemnity is empty while the penalties wording remains.
    TxRelance envoyee = Lettre();
    envoyee.Etat = U("ENVOYEE");
    envoyee.EnvoyeeLe = DateHeure::Depuis(2025, 2, 10, 11, 20);
    envoyee.Niveau = 7;
    Ecrire(U("UPDATE TIERS SET STATUT = 'PARTICULIER' WHERE ID_TIERS = ?"), {FClient});
    // Declares the same root again in the same source: the reads below must see the new letter,
    // not the first one.
    FSource->DeclarerRelanceDe(envoyee);
    EXPECT_EQ(Texte("Relance", "Date"), U("10/02/2025"));
    EXPECT_EQ(Nombre("Relance", "Envoyee"), -1);
    EXPECT_EQ(Texte("Relance", "Lettre"), QString());
    EXPECT_EQ(Nombre("Relance", "AvecPenalites"), 0);
    EXPECT_EQ(Texte("Relance", "Indemnite"), QString());
    EXPECT_FALSE(Texte("Relance", "Penalites").isEmpty());
}

TEST_F(RacinesReglements, LeReleveDeCompteNEcritRien)
{
    EXPECT_EQ(RefusSource([&] { FSource->DeclarerReleve(999); }), U("Ce client n'existe plus."));
    // A refused statement leaves no partly declared root behind; only the company's root remains.
    EXPECT_EQ(FSource->Racines(), QStringList{U("DefSte")});

    const qint64 facture = zov::test::Piece({.Numero = U("FA-0001"), .Net = "200", .IdTiers = FClient});
    const qint64 e1 = EcheanceUnique(facture, U("FACCLI"), FClient, "200");
    const qint64 avoir = zov::test::Piece({.Type = U("AVOCLI"), .Numero = U("AV-0001"), .Net = "-50", .IdTiers = FClient});
    EcheanceUnique(avoir, U("AVOCLI"), FClient, "-50");
    const qint64 litige = zov::test::Piece({.Numero = U("FA-0002"), .Net = "30", .IdTiers = FClient});
    const qint64 e3 = EcheanceUnique(litige, U("FACCLI"), FClient, "30");
    // A disputed invoice still counts in the amount due and in the overdue amount; only its
    // situation text changes.
    Ecrire(U("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(e3)});
    // Leaves out both invoices, so the credit note is the one moved to 31/03/2025, after the fixed
    // date. It then comes last in the table, with an empty situation.
    Ecrire(U("UPDATE PIECES_VENTE_ECHEANCES SET DATE_ECHEANCE = DATE '2025-03-31' WHERE ID_ECHEANCE <> ? AND "
             "ID_ECHEANCE <> ?"),
           {Id64(e1), Id64(e3)});

    // Attached to no due date, this payment is the only one expected as a credit.
    const qint64 libre = ReglementEcrit({.Montant = "20", .IdTiers = FClient});
    const qint64 pose = ReglementEcrit({.Montant = "10", .IdTiers = FClient});
    // Settles 10 of the 200 on FA-0001, leaving 190.
    Ecrire(U("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 10)"),
           {Id64(pose), Id64(e1)});
    // The deleted payment, then the cancelled one with its opposite entry, must not appear among
    // the credits.
    const qint64 supprime = ReglementEcrit({.Montant = "7", .IdTiers = FClient});
    Ecrire(U("UPDATE REGLEMENTS_CLIENTS SET SUPPRIME_LE = CURRENT_TIMESTAMP WHERE ID_REGLEMENT = ?"), {Id64(supprime)});
    const qint64 annule = ReglementEcrit({.Montant = "5", .IdTiers = FClient});
    ReglementEcrit({.Montant = "-5", .Nature = U("ANNULATION"), .IdTiers = FClient, .IdAnnule = annule});

    const auto nombre = [](const char* table) { return Entier64Lu(U("SELECT COUNT(*) FROM ") + U(table)); };
    const qint64 pieces = nombre("PIECES_VENTE");
    // Count and sum together reveal both a new counter and an existing one that moved: printing a
    // statement must use up no number.
    const QString compteurs = TexteLu(U("SELECT COUNT(*) || '-' || COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES"));
    FSource->DeclarerReleve(FClient);
    EXPECT_EQ(nombre("PIECES_VENTE"), pieces);
    EXPECT_EQ(TexteLu(U("SELECT COUNT(*) || '-' || COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES")), compteurs);

    EXPECT_EQ(Champ("Releve", "Date").Sorte, svDate);
    // 190 left on FA-0001 plus 30 on FA-0002 makes 220. Less the credit note of 50 and the free
    // payment of 20, the balance is 150.
    EXPECT_DOUBLE_EQ(Nombre("Releve", "TotalDu"), 220);
    EXPECT_DOUBLE_EQ(Nombre("Releve", "Echu"), 220);
    EXPECT_DOUBLE_EQ(Nombre("Releve", "Avoirs"), 50);
    EXPECT_DOUBLE_EQ(Nombre("Releve", "Credit"), 20);
    EXPECT_DOUBLE_EQ(Nombre("Releve", "Solde"), 150);
    EXPECT_EQ(Texte("Releve", "FactNom"), U("Garage Pro"));
    EXPECT_EQ(Texte("Releve", "FactVille"), U("NANTES"));
    EXPECT_EQ(Table("ReleveEcheances", "Numero"), U("FA-0001,FA-0002,AV-0001"));
    // Twelve days before 27/02/2025 is 15/02/2025, the due date of FA-0001.
    EXPECT_EQ(Table("ReleveEcheances", "Situation"), U("12 j,litige,"));
    EXPECT_EQ(Table("ReleveCredits", "Montant"), U("20"));
    EXPECT_EQ(FSource->OuvrirTable(U("ReleveCredits"), {})->Valeur(U("Date")).Sorte, svDate);
    (void)libre;
}

TEST_F(RacinesReglements, LaRemiseDeCheques)
{
    // Either exception type will do: an EZov is rethrown as ExReport before it reaches
    // RefusSource, and the test only requires that the result isn't "<rien>", in other words that
    // an unknown slip is refused.
    EXPECT_NE(RefusSource([&] {
                  try {
                      FSource->DeclarerRemise(424242);
                  } catch (const EZov& e) {
                      throw ExReport(e.Message());
                  }
              }),
              U("<rien>"));
    Ecrire(U("INSERT INTO BANQUES (CODE, LIBELLE, IBAN) VALUES ('BQ', 'Banque du port', 'FR7630006000011234567890189')"));
    const qint64 r1 = ReglementEcrit({.Montant = "80", .Date = J(2025, 2, 3), .IdTiers = FClient, .Reference = U("1234567")});
    // Written second but dated two days earlier, and without a reference: it must come first in
    // the table.
    const qint64 r2 = ReglementEcrit({.Montant = "45.5", .Date = J(2025, 2, 1), .IdTiers = FClient});
    qint64 remise = 0;
    Connexion().DansTransaction([&] {
        remise = Connexion().ScalaireInt64(
            U("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE, NB, MONTANT, NOTE) SELECT 'RB-0001', "
              "DATE '2025-02-05', ID_BANQUE, 2, 125.5, 'Note' FROM BANQUES WHERE CODE = 'BQ' RETURNING ID_REMISE"),
            {}, 0);
    });
    // This link makes the two payments the cheques of the slip; their sum, 80 + 45.5, equals the
    // 125.5 stored on it.
    Ecrire(U("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = ? WHERE ID_REGLEMENT IN (?, ?)"), {Id64(remise), Id64(r1), Id64(r2)});
    FSource->DeclarerRemise(remise);
    EXPECT_EQ(Texte("Remise", "Numero"), U("RB-0001"));
    EXPECT_EQ(Champ("Remise", "Date").Sorte, svDate);
    EXPECT_EQ(Texte("Remise", "Banque"), U("Banque du port"));
    EXPECT_DOUBLE_EQ(Nombre("Remise", "Total"), 125.5);
    // The comma is both decimal mark and separator: this reads as two rows, 45,5 and 80.
    EXPECT_EQ(Table("RemiseCheques", "Montant"), U("45,5,80"));
    EXPECT_EQ(Table("RemiseCheques", "Reference"), U(",1234567"));
    EXPECT_EQ(Table("RemiseCheques", "Nom"), U("Garage Pro,Garage Pro"));
}

} // namespace
