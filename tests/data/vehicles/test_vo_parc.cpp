/*
 * Runs TxParcVO against a test database and checks a vehicle's stay in the garage's stock: entry,
 * saving, reservation, exit, destruction and deletion. The tests hand a vehicle and a stock record
 * to Enregistrer, or move a stored vehicle in with Basculer, then compare the objects, the tables
 * and the views. Enregistrer writes its results back into both objects, and later steps of a test
 * go on from them. Direct SQL puts rows into states a test needs, after which the record is read
 * again before it is saved. Two tests take parts of the schema away and expect the same calls to
 * keep working.
 */
#include "core/Preferences.h"
#include "data/vehicles/VO.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class ParcVO : public TestVehicules {
protected:
    void SetUp() override
    {
        TestVehicules::SetUp();
        // The codes are added once the base fixture is ready. N20 is the one flagged true, and the
        // tests expect its 20 % where a record leaves the margin rate at 0 and where Nouveau
        // prepares a new vehicle.
        CodeTva(QStringLiteral("N20"), 20, true);
        CodeTva(QStringLiteral("R10"), 10);
    }
};

// The query has to be open before its columns are counted. What Ouvrir returns is ignored, because
// the number of columns does not depend on there being a row.
int NbColonnes(const QString& sql)
{
    auto q = Connexion().Requete(sql);
    q->Ouvrir();
    return q->NbChamps();
}

// Follows one margin-scheme purchase through the save: default rate, amounts without VAT, text
// trimming, and the changes made to the vehicle itself.
TEST_F(ParcVO, OccasionSurLaMargeEnregistreeTtc)
{
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"), client);
    TxVehiculeParc r = ParcOccasion(M("8000"), M("10000"));
    // A rate of 0 means "not given" here: the save replaces it with 20, as checked below.
    r.TauxTvaMarge = 0;
    r.Vendeur = QStringLiteral(" M. Durand ");
    // One call stores both objects. The vehicle is not in the database yet, and its Id, used
    // further down, is filled in by this save.
    const int32_t id = TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.Id, id);
    // Under the margin scheme no VAT is split out of the two prices, so HT equals TTC and the
    // purchase and sale rates come back as 0.
    EXPECT_EQ(r.PrixAchatHT, M("8000"));
    EXPECT_EQ(r.PrixVenteHT, M("10000"));
    EXPECT_EQ(r.TauxTvaAchat, 0);
    EXPECT_EQ(r.TauxTvaVente, 0);
    EXPECT_EQ(r.TauxTvaMarge, 20);
    EXPECT_FALSE(r.NumeroPolice.isEmpty());
    EXPECT_EQ(Valeur(QStringLiteral("SELECT BASE_REVIENT FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {id}), QStringLiteral("8000.0000"));
    // The margin includes its VAT: 10000 - 8000 = 2000, of which 2000 x 20 / 120 = 333.33 is VAT.
    // The other 1666.67 is the MARGE_PREVUE read at the end of the test.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TVA_VENTE FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {id}), QStringLiteral("333.3300"));
    // The vehicle in stock belongs to no customer and leaves the customers' fleet.
    EXPECT_EQ(v.IdClient, 0);
    // The purchase price and the trimmed seller are copied from the stock record to the vehicle,
    // so the two must not be expected to differ after a save.
    EXPECT_EQ(v.PrixAchat, M("8000"));
    EXPECT_EQ(v.AcheteA, QStringLiteral("M. Durand"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE HORS_PARC_CLIENT AND ID_VEHICULE = ?"), {v.Id}), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MARGE_PREVUE FROM V_VOVN_PARC WHERE ID_VOVN = ?"), {id}), QStringLiteral("1666.6700"));
}

// Checks the optimistic lock: a record carries the row version it was read with, and a save is
// refused once the stored row has moved on.
TEST_F(ParcVO, ConflitAvecUnAutrePoste)
{
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxVehiculeParc r = ParcOccasion(M("8000"), M("10000"));
    TxParcVO::Enregistrer(v, r);
    // A second connection plays the other workstation. Its transaction ends before the save below,
    // so the conflict comes from a newer row and not from a row still locked.
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET PRIX_VENTE_TTC = 11000 WHERE ID_VOVN = ?"), {r.Id});
    });
    const TxVehiculeParc avant = r;
    // Both objects are changed, to prove that the refusal covers the vehicle too and not just the
    // stock record that is out of date.
    v.Couleur = QStringLiteral("Rouge");
    r.PrixVenteTTC = M("9500");
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }),
              QStringLiteral("Ce véhicule du parc a été modifié par un autre poste depuis son ouverture. "
                             "Rechargez-le avant d'enregistrer."));
    // Nothing of the save is kept, and the caller's records are as they were.
    EXPECT_EQ(TxVehicules::Lire(v.Id).Couleur, QString());
    // Three prices are in play: 10000 as first saved, 11000 from the other workstation, 9500 typed
    // here. The database keeps 11000 and the caller's record keeps 9500, so the user's input is
    // not lost.
    EXPECT_EQ(TxParcVO::Lire(r.Id).PrixVenteTTC, M("11000"));
    EXPECT_EQ(r.PrixVenteTTC, M("9500"));
    EXPECT_EQ(r.VersionLigne, avant.VersionLigne);
}

// Each refusal must come before the first write, otherwise a rejected form would leave a vehicle
// behind or use up a number.
TEST_F(ParcVO, RefusAvantToutEcrit)
{
    const int32_t fournisseur = Fournisseur(QStringLiteral("F1"), QStringLiteral("Autos Lyon"));
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    // Each case takes a record that would be accepted and spoils one thing in it, so the message
    // can come from that change alone. The cases that need a stored customer or supplier capture
    // its id by value.
    struct Cas {
        std::function<void(TxVehiculeParc&)> changer;
        const char* message;
    } cas[] = {
        {[](TxVehiculeParc& r) { r.EtiquetteEnergie = QStringLiteral("h"); }, "L'étiquette énergie va de A à G."},
        {[](TxVehiculeParc& r) { r.PrixAchatTTC = M("-1"); }, "Un prix ne peut pas être négatif."},
        {[](TxVehiculeParc& r) { r.Statut = QStringLiteral("VENDU"); }, "Le statut « Vendu » est posé par la vente du véhicule."},
        {[](TxVehiculeParc& r) { r.Statut = QStringLiteral("XX"); }, "Indiquez le statut du véhicule dans le parc."},
        {[](TxVehiculeParc& r) { r.FactureAchat = true; }, "« Facture d'achat » est cochée : choisissez le fournisseur."},
        {[](TxVehiculeParc& r) { r.IdVendeur = 999999; }, "Le vendeur n'est plus au fichier."},
        {[=](TxVehiculeParc& r) { r.IdVendeur = client; r.FactureAchat = true; },
         "« Facture d'achat » est cochée : le vendeur doit être un fournisseur."},
        {[=](TxVehiculeParc& r) { r.IdVendeur = fournisseur; r.FactureAchat = false; },
         "Le vendeur est un fournisseur : cochez « Facture d'achat », ou choisissez un client."},
    };
    for (const Cas& c : cas) {
        // Both objects are built afresh for each case. A record shared between cases would carry
        // the earlier mistakes along and could be refused for the wrong reason.
        TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
        TxVehiculeParc r = ParcOccasion(M("8000"), M("10000"));
        c.changer(r);
        EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }), QString::fromUtf8(c.message));
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 0) << c.message;
        // The counter behind the police book numbers must still be at 0: a number drawn for a
        // refused save would leave a gap in the book.
        EXPECT_EQ(Valeur(QStringLiteral("SELECT VALEUR FROM V_COMPTEURS WHERE CODE = 'LIVPOL'")), QStringLiteral("0"));
    }
    // A supplier's invoice: its name and address become the seller's.
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxVehiculeParc r = ParcOccasion(M("8000"), M("10000"));
    r.IdVendeur = fournisseur;
    r.FactureAchat = true;
    // The label is trimmed and put in capitals before it is checked, so " b" is accepted as B,
    // while "h" above is refused for lying outside A to G.
    r.EtiquetteEnergie = QStringLiteral(" b");
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.Vendeur, QStringLiteral("Autos Lyon"));
    EXPECT_EQ(r.VendeurAdresse, QStringLiteral("1 rue A, Bât. B, 69001 Lyon"));
    EXPECT_EQ(r.EtiquetteEnergie, QStringLiteral("B"));
}

// One record goes through reserved, for sale, ordered and destroyed. The steps build on each
// other, so moving one changes what the next ones start from.
TEST_F(ParcVO, ReservationsEtDestruction)
{
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxVehiculeParc r = ParcOccasion(M("8000"), M("10000"));
    r.Statut = QStringLiteral("RESERVE");
    r.ReservePour = QStringLiteral("  Dupont  ");
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.ReservePour, QStringLiteral("Dupont"));
    // No date was given, so the save dates the reservation today.
    EXPECT_EQ(r.DateReservation, DateHeure::Aujourdhui());
    // A first reservation date stays.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_RESERVATION = '2025-01-02' WHERE ID_VOVN = ?"), {r.Id});
    r = TxParcVO::Lire(r.Id);
    // With a customer chosen, the name comes from the customer's record: "Dupont", typed by hand
    // before, gives way to "Martin".
    r.IdReserve = client;
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.DateReservation, DateHeure::Depuis(2025, 1, 2));
    EXPECT_EQ(r.ReservePour, QStringLiteral("Martin"));
    // Leaving the reservation clears it.
    r.Statut = QStringLiteral("VENTE");
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.IdReserve, 0);
    EXPECT_TRUE(r.ReservePour.isEmpty());
    EXPECT_EQ(r.DateReservation, DateHeure());

    // Reserved by an order: its status and reservation are the order's.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Martin', "
                          "DATE_RESERVATION = '2025-02-03', ID_PIECE_COMMANDE = 77, NUMERO_COMMANDE = 'CC-000077' "
                          "WHERE ID_VOVN = ?"),
           {client, r.Id});
    // Read again so that r holds the order's link and the current state of the row.
    r = TxParcVO::Lire(r.Id);
    r.Statut = QStringLiteral("VENTE");
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }),
              QStringLiteral("Ce véhicule est réservé pour Martin par le bon de commande CC-000077 : son statut ne se change "
                             "pas ici. Supprimez ce bon de commande, ou retirez-en le véhicule."));
    r.Statut = QStringLiteral("RESERVE");
    // The caller's copy loses the order and the name. The save does not trust these fields while
    // an order holds the vehicle: it puts the stored values back into r.
    r.IdPieceCommande = 0;
    r.ReservePour.clear();
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.IdPieceCommande, 77);
    EXPECT_EQ(r.NumeroCommande, QStringLiteral("CC-000077"));
    EXPECT_EQ(r.ReservePour, QStringLiteral("Martin"));
    // An empty text means that nothing stands in the way of this customer. For another customer id
    // the text names the one who holds the reservation.
    EXPECT_TRUE(TxParcVO::TexteVehicule(r.Id, client).isEmpty());
    EXPECT_TRUE(TxParcVO::TexteVehicule(r.Id, client + 1).startsWith(QStringLiteral("AB-123-CD est réservé pour Martin")));

    // Destroyed: dated, then blocked until its status changes.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENTE', ID_PIECE_COMMANDE = NULL WHERE ID_VOVN = ?"), {r.Id});
    r = TxParcVO::Lire(r.Id);
    r.Statut = QStringLiteral("DETRUIT");
    // This save passes because the stored status is still VENTE. The next one is refused because
    // the record is DETRUIT both in the database and in r, and the one after passes because r
    // brings another status.
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.DateSortie, DateHeure::Aujourdhui());
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }),
              QStringLiteral("Ce véhicule est détruit : sa fiche est bloquée. Pour la corriger, changez d'abord son statut."));
    r.Statut = QStringLiteral("VENTE");
    TxParcVO::Enregistrer(v, r);
    // Leaving DETRUIT also takes back the exit date that the destruction had set.
    EXPECT_EQ(r.DateSortie, DateHeure());
}

// Covers the ways in and out: Basculer creates a stay, Sortir ends it, and Supprimer removes it
// with its vehicle. Whether the record has a police book number decides what an exit or a deletion
// may do.
TEST_F(ParcVO, EntreeSortieSuppression)
{
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    const int32_t chezClient = Stocker(QStringLiteral("AA-111-AA"), client);
    EXPECT_EQ(Refus([&] { TxParcVO::Basculer(chezClient, QStringLiteral("VO")); }),
              QStringLiteral("Ce véhicule a un client : seul un véhicule du garage se met dans le parc VO/VN."));

    TxVehicule g = Vehicule(QStringLiteral("BB-222-BB"));
    // Basculer takes the entry date, the price and the seller from these purchase fields, so they
    // are saved on the vehicle first.
    g.DateAchat = DateHeure::Depuis(2025, 3, 4);
    g.PrixAchat = M("7000");
    g.AcheteA = QStringLiteral("M. Leroy");
    TxVehicules::Enregistrer(g);
    // Basculer is given the id of a vehicle and returns the id of the new stock record. Lire,
    // Sortir and Supprimer work with the second.
    const int32_t id = TxParcVO::Basculer(g.Id, QStringLiteral("VO"));
    EXPECT_EQ(Refus([&] { TxParcVO::Basculer(g.Id, QStringLiteral("VO")); }),
              QStringLiteral("Ce véhicule est déjà dans le parc VO/VN."));
    TxVehiculeParc r = TxParcVO::Lire(id);
    EXPECT_EQ(r.Statut, QStringLiteral("PREPARATION"));
    EXPECT_EQ(r.DateEntree, DateHeure::Depuis(2025, 3, 4));
    // For a used vehicle the 7000 of the purchase is taken as the price TTC; the new vehicle
    // further down treats the same amount as HT.
    EXPECT_EQ(r.PrixAchatTTC, M("7000"));
    EXPECT_EQ(r.Vendeur, QStringLiteral("M. Leroy"));
    EXPECT_FALSE(r.NumeroPolice.isEmpty());
    // A numbered exit stays in the book.
    TxParcVO::Sortir(id);
    r = TxParcVO::Lire(id);
    EXPECT_EQ(r.Statut, QStringLiteral("SORTI"));
    EXPECT_EQ(r.DateSortie, DateHeure::Aujourdhui());
    // An exit cannot be repeated, and a record that has left can no longer be deleted either.
    EXPECT_EQ(Refus([&] { TxParcVO::Sortir(id); }), QStringLiteral("Ce véhicule est déjà sorti du parc VO/VN."));
    EXPECT_EQ(Refus([&] { TxParcVO::Supprimer(id); }), QStringLiteral("Ce véhicule est vendu ou détruit : il ne se supprime pas."));

    // A new vehicle takes the price HT, and the label of its earlier stay.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET ETIQUETTE_ENERGIE = 'C' WHERE ID_VOVN = ?"), {id});
    // The first stay is over, so the same vehicle may come in again and gets a second record.
    const int32_t id2 = TxParcVO::Basculer(g.Id, QStringLiteral("VN"));
    r = TxParcVO::Lire(id2);
    EXPECT_EQ(r.PrixAchatHT, M("7000"));
    // 7000 HT at 20 % makes 7000 x 1.20 = 8400 TTC.
    EXPECT_EQ(r.PrixAchatTTC, M("8400"));
    EXPECT_EQ(r.EtiquetteEnergie, QStringLiteral("C"));
    // This record is still in stock, so it is the police book number alone that blocks the
    // deletion.
    EXPECT_EQ(Refus([&] { TxParcVO::Supprimer(id2); }),
              QStringLiteral("Ce véhicule a le n° %1 du livre de police : il ne se supprime plus. Sortez-le du parc VO/VN : "
                             "sa ligne reste au livre.")
                  .arg(r.NumeroPolice));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'DETRUIT' WHERE ID_VOVN = ?"), {id2});
    EXPECT_EQ(Refus([&] { TxParcVO::Sortir(id2); }),
              QStringLiteral("Ce véhicule est détruit : sa fiche est bloquée. Pour le sortir du parc, changez d'abord son "
                             "statut."));

    // Without a number: the exit deletes the row, never the vehicle.
    const int32_t sans = EnParc(QStringLiteral("CC-333-CC"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {sans});
    // The vehicle's id is read before the exit, because the row that holds it is gone afterwards.
    const int32_t vehicule = TxParcVO::Lire(sans).IdVehicule;
    TxParcVO::Sortir(sans);
    EXPECT_EQ(TxParcVO::Lire(sans).Id, 0);
    EXPECT_EQ(TxVehicules::Lire(vehicule).Id, vehicule);
    // Unlike the numbered record, this one leaves no row behind, hence the different refusal for a
    // second exit.
    EXPECT_EQ(Refus([&] { TxParcVO::Sortir(sans); }), QStringLiteral("Ce véhicule n'est plus dans le parc VO/VN."));

    // Deletion: the record and its vehicle, unless a document carries it.
    const int32_t aSupprimer = EnParc(QStringLiteral("DD-444-DD"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {aSupprimer});
    const int32_t vs = TxParcVO::Lire(aSupprimer).IdVehicule;
    // A row that names the vehicle is enough to block the deletion, even without a document id.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_VEHICULE) VALUES (?)"), {vs});
    EXPECT_EQ(Refus([&] { TxParcVO::Supprimer(aSupprimer); }),
              QStringLiteral("Des documents portent ce véhicule : il ne se supprime pas. Sortez-le du parc VO/VN, ou "
                             "donnez-lui le statut « Détruit »."));
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_VEHICULES"));
    TxParcVO::Supprimer(aSupprimer);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ?"), {vs}), 0);
    // Deleting a record that is already gone passes silently, whereas Sortir refuses a missing
    // record.
    EXPECT_NO_THROW(TxParcVO::Supprimer(aSupprimer));
}

// Three vehicles without a customer: one plain, one whose flag is NULL, one in stock. The first
// two must be offered for entry and appear in the vehicle list, the third must do neither until it
// leaves.
TEST_F(ParcVO, HorsDuParcDesClients)
{
    const int32_t garage = Stocker(QStringLiteral("AA-111-AA"));
    const int32_t nul = Stocker(QStringLiteral("BB-222-BB"));
    const int32_t enParc = TxParcVO::Lire(EnParc(QStringLiteral("CC-333-CC"))).IdVehicule;
    // A NULL flag is no flag.
    Ecrire(QStringLiteral("ALTER TABLE VEHICULES ALTER HORS_PARC_CLIENT DROP NOT NULL"));
    Ecrire(QStringLiteral("UPDATE VEHICULES SET HORS_PARC_CLIENT = NULL WHERE ID_VEHICULE = ?"), {nul});
    QVector<int32_t> offerts;
    for (const TxVehiculeABasculer& b : TxParcVO::VehiculesABasculer())
        offerts << b.Id;
    EXPECT_EQ(offerts, (QVector<int32_t>{garage, nul}));
    // COALESCE makes the NULL flag count as FALSE. A bare comparison with FALSE would yield NULL
    // and drop the vehicle from both lists.
    EXPECT_EQ(ConditionHorsParcClient(QStringLiteral("V")), QStringLiteral("COALESCE(V.HORS_PARC_CLIENT, FALSE) = FALSE"));
    InstallerFiltreParcVO();
    QVector<int32_t> proposes;
    auto q = Connexion().Requete(TxVehicules::SqlListe(QString()));
    // Ouvrir already stands on the first row when there is one, so the loop reads before it calls
    // Suivant.
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        proposes << q->Champ(QStringLiteral("ID_VEHICULE")).Entier();
    q.reset();
    EXPECT_TRUE(proposes.contains(garage));
    EXPECT_TRUE(proposes.contains(nul));
    EXPECT_FALSE(proposes.contains(enParc));
    // Once taken out, the vehicle is back among the garage's.
    TxParcVO::Sortir(TxParcVO::LireEnStock(enParc).Id);
    EXPECT_EQ(TxParcVO::VehiculesABasculer().size(), 3);
}

TEST_F(ParcVO, DossierSansLaColonneHorsParc)
{
    Stocker(QStringLiteral("AA-111-AA"));
    // The views and the trigger go before the column, since objects that use a column stand in the
    // way of its removal.
    Ecrire(QStringLiteral("DROP VIEW V_VEHICULES"));
    Ecrire(QStringLiteral("DROP VIEW V_CONTROLES_TECHNIQUES"));
    Ecrire(QStringLiteral("DROP TRIGGER TR_VOVN_VEHICULES_HORS_PARC"));
    Ecrire(QStringLiteral("ALTER TABLE VEHICULES DROP HORS_PARC_CLIENT"));
    // Without the column the condition is an empty text, so a query that adds it must cope with
    // having nothing to add. The vehicle is then still offered.
    EXPECT_TRUE(ConditionHorsParcClient(QStringLiteral("V")).isEmpty());
    EXPECT_EQ(TxParcVO::VehiculesABasculer().size(), 1);
}

// Cessions adds up the internal documents of one stay. A vehicle that was sold and came back must
// not carry the costs of its earlier stay into the new one.
TEST_F(ParcVO, CessionsDuSejour)
{
    const int32_t id = EnParc(QStringLiteral("AA-111-AA"), ParcOccasion(M("8000"), M("10000")));
    TxVehiculeParc r = TxParcVO::Lire(id);
    // Stores one document and its link to the vehicle in a single transaction. RETURNING gives the
    // id of the new document, which the second insert needs.
    auto cession = [&](const char* jour, const char* total, const char* numero) {
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, DATE_PIECE, TOTAL_HT_NET) "
                                                        "VALUES ('CESINT', ?, ?, ?) RETURNING ID_PIECE"));
            q->LierPositions({QString::fromLatin1(numero), QDate::fromString(QString::fromLatin1(jour), Qt::ISODate),
                              QVariant::fromValue(M(total))});
            q->Executer();
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ID_VEHICULE) VALUES (?, ?)"),
                                 {q->Champ(0).Entier64(), r.IdVehicule});
        });
    };
    cession("2025-01-10", "100", "CI-1");
    cession("2025-02-10", "200", "CI-2");
    cession("2025-02-11", "999", ""); // a draft does not count
    // 100 + 200 = 300; the 999 without a number is left out.
    EXPECT_EQ(TxParcVO::Cessions(r), M("300"));
    // Sold in between, then bought back: only what came after the sale.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU', DATE_SORTIE = '2025-02-01' WHERE ID_VOVN = ?"), {id});
    TxVehiculeParc nouveau = TxParcVO::Nouveau(QStringLiteral("VO"));
    // The record is not saved yet and has no row of its own. The vehicle's id is enough to find
    // the earlier sale of 1 February and count what follows it: 200.
    nouveau.IdVehicule = r.IdVehicule;
    EXPECT_EQ(TxParcVO::Cessions(nouveau), M("200"));
    // The first stay ends with its sale, so it keeps the 100 of January and loses the 200 of 10
    // February. The view must arrive at the same sum as the code.
    EXPECT_EQ(TxParcVO::Cessions(TxParcVO::Lire(id)), M("100"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CESSIONS FROM V_VOVN_PARC WHERE ID_VOVN = ?"), {id}), QStringLiteral("100.0000"));
    TxVehicule v = TxVehicules::Lire(r.IdVehicule);
    nouveau.PrixAchatTTC = M("9000");
    const int32_t id2 = TxParcVO::Enregistrer(v, nouveau);
    EXPECT_EQ(TxParcVO::Cessions(TxParcVO::Lire(id2)), M("200"));
    // Cost price of the second stay: 9000 paid plus 200 of internal work = 9200.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_REVIENT FROM V_VOVN_PARC WHERE ID_VOVN = ?"), {id2}), QStringLiteral("9200.0000"));
}

// The list shows readable labels in STATUT, TYPE_TVA and ORIGINE, while CODE_STATUT keeps the
// stored code for the program to test.
TEST_F(ParcVO, ListeDuParc)
{
    EnParc(QStringLiteral("AA-111-AA"), ParcOccasion(M("8000"), M("10000")));
    const QString sql = TxParcVO::SqlListe();
    // A column added to or taken from the list changes this number. The old schema gives 35 in
    // DossierAncien, 12 fewer.
    EXPECT_EQ(NbColonnes(sql), 47);
    auto q = Connexion().Requete(sql);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("STATUT")).Texte()), QStringLiteral("En préparation"));
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("CODE_STATUT")).Texte()), QStringLiteral("PREPARATION"));
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("TYPE_TVA")).Texte()), QStringLiteral("TVA sur la marge"));
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("ORIGINE")).Texte()), QStringLiteral("Achat"));
    EXPECT_TRUE(q->Champ(QStringLiteral("EN_STOCK")).Booleen());
}

TEST_F(ParcVO, DossierAncien)
{
    // The schema is changed before the first stock record is made, so that every write of this
    // test meets the old tables.
    SchemaAncienDuParc();
    EnParc(QStringLiteral("AA-111-AA"), ParcOccasion(M("8000"), M("10000")));
    EXPECT_FALSE(TxParcVO::AvecLivrePolice());
    EXPECT_FALSE(TxParcVO::AvecReservations());
    EXPECT_FALSE(TxParcVO::AvecVentes());
    EXPECT_EQ(NbColonnes(TxParcVO::SqlListe()), 35);
    TxVehicule v = Vehicule(QStringLiteral("BB-222-BB"));
    TxVehiculeParc r = ParcOccasion(M("5000"), M("6000"));
    // The old schema has no place for these two values. The number is emptied by the save, and the
    // label "z", which lies outside A to G, does not cause a refusal.
    r.NumeroPolice = QStringLiteral("LP-00001");
    r.EtiquetteEnergie = QStringLiteral("z");
    const int32_t id = TxParcVO::Enregistrer(v, r);
    EXPECT_TRUE(r.NumeroPolice.isEmpty());
    EXPECT_EQ(r.PrixVenteTTC, M("6000"));
    // No record here has a number, yet none is reported as lacking one, because there is no police
    // book to complete.
    EXPECT_EQ(TxParcVO::NbSansNumeroPolice(), 0);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT VALEUR FROM V_COMPTEURS WHERE CODE = 'LIVPOL'")), QStringLiteral("0"));
    TxParcVO::Sortir(id);
    // As there is no number to keep, the exit deletes the row, just as for an unnumbered record in
    // the current schema.
    EXPECT_EQ(TxParcVO::Lire(id).Id, 0);
    EXPECT_TRUE(TxParcVO::DerniereEtiquetteEnergie(v.Id).isEmpty());
}

} // namespace

namespace {

// Covers the reads the screens rely on, above all with 0 or an unknown id: they answer with an
// empty value or an Id of 0 and do not throw.
TEST_F(ParcVO, ConsultationsDesEcrans)
{
    TxPreferences::Ecrire(QStringLiteral("VOVN.COMPTE_VN"), QStringLiteral("707200"));
    const TxVehiculeParc neuf = TxParcVO::Nouveau(QStringLiteral("VN"));
    EXPECT_EQ(neuf.CompteVente, QStringLiteral("707200"));
    EXPECT_EQ(neuf.TypeTva, QStringLiteral("TVA"));
    EXPECT_TRUE(neuf.FactureAchat);
    EXPECT_EQ(neuf.TauxTvaVente, 20);
    // An unknown kind is not refused: it gets the margin scheme, where VN above gets ordinary VAT.
    EXPECT_EQ(TxParcVO::Nouveau(QStringLiteral("xx")).TypeTva, QStringLiteral("MARGE"));
    QString nom, adresse;
    // Starts as true so that the check for false proves that the call sets it even when it finds
    // nobody.
    bool fournisseur = true;
    EXPECT_FALSE(TxParcVO::IdentiteTiers(0, nom, adresse, fournisseur));
    EXPECT_FALSE(fournisseur);
    EXPECT_FALSE(TxParcVO::IdentiteTiers(999999, nom, adresse, fournisseur));
    EXPECT_TRUE(TxParcVO::LibellesReglement().isEmpty() || !TxParcVO::LibellesReglement().contains(QString()));
    EXPECT_TRUE(TxParcVO::DerniereEtiquetteEnergie(0).isEmpty());
    EXPECT_EQ(TxParcVO::Lire(0).Id, 0);
    EXPECT_EQ(TxParcVO::LireEnStock(0).Id, 0);

    // Every stay of a vehicle, the latest first; its sales account kept.
    const int32_t premier = EnParc(QStringLiteral("AA-111-AA"));
    const int32_t vehicule = TxParcVO::Lire(premier).IdVehicule;
    TxParcVO::Sortir(premier);
    const int32_t second = TxParcVO::Basculer(vehicule, QStringLiteral("VO"));
    QVector<int32_t> sejours;
    for (const TxVehiculeParc& s : TxParcVO::HistoriqueVehicule(vehicule))
        sejours << s.Id;
    EXPECT_EQ(sejours, (QVector<int32_t>{second, premier}));
    TxVehicule v = TxVehicules::Lire(vehicule);
    TxVehiculeParc r = TxParcVO::Lire(second);
    r.CompteVente = QStringLiteral(" 707150 ");
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.CompteVente, QStringLiteral("707150"));
    EXPECT_EQ(Refus([&] {
                  // The finished stay is read with its current version, so the refusal comes from
                  // its status and not from a conflict.
                  TxVehiculeParc sorti = TxParcVO::Lire(premier);
                  TxParcVO::Enregistrer(v, sorti);
              }),
              QStringLiteral("Ce véhicule est sorti du parc VO/VN : sa fiche du parc ne se modifie plus."));
    // A copy with an id that matches no row. The save must refuse it and not quietly insert a new
    // record.
    TxVehiculeParc disparu = r;
    disparu.Id = 999999;
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, disparu); }), QStringLiteral("Ce véhicule n'est plus dans le parc VO/VN."));
}

} // namespace
