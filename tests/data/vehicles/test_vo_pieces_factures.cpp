/*
 * Checks what customer invoices do to the vehicle stock: sale, trade-in, margin VAT, deposits,
 * credit notes and clashes with another workstation. Most tests put a vehicle in stock with Marge
 * or AvecTva, build an invoice with Facture, save it through P::EnregistrerValide and compare the
 * stock record, the vehicle's owner and the document count with what is expected. The trade's
 * effects run inside the save through the installed hooks, so a refusal has to undo the document
 * and the stock together. Undoing a sale is tested by deletion, by removing or unlinking lines,
 * and by a direct call to TxPiecesVO::DefairePiece.
 */
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/SuppressionPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Compared word for word by the two workstation tests: the same message is expected whether the
// other change is still pending or already committed.
const QString Conflit = QStringLiteral(
    "Ce véhicule du parc a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.");

class VOFactures : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        CodeTva(QStringLiteral("N20"), 20, true);
        CompteurPolice(QStringLiteral("LP"), 5, 0);
        FAcheteur = Client(QStringLiteral("ACH"), QStringLiteral("Acheteur"));
        FAutre = Client(QStringLiteral("MAR"), QStringLiteral("Martin"));
        InstallerCrochetsVO();
    }
    void TearDown() override
    {
        RetirerCrochetsVO();
        DossierPieces::TearDown();
    }

    // A used vehicle for sale under the margin scheme, asked 15 000.
    static int32_t Marge(const QString& immatriculation)
    {
        TxVehiculeParc r = ParcOccasion(M("8000"), M("15000"));
        r.Statut = QStringLiteral("VENTE");
        return EnParc(immatriculation, r);
    }
    // A new vehicle sold with VAT.
    static int32_t AvecTva(const QString& immatriculation)
    {
        TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VN"));
        r.FactureAchat = false;
        r.Statut = QStringLiteral("VENTE");
        r.PrixAchatHT = M("9000");
        r.PrixVenteHT = M("11000");
        r.TauxTvaVente = 20;
        return EnParc(immatriculation, r);
    }
    // Builds an unsaved invoice dated 10 December 2026 for FAcheteur. With repris at 0 it has the
    // sale line only and valeur has no effect; otherwise the trade-in follows as the second line,
    // which the tests rely on when they index Lignes[1] or remove the last line.
    TxPieceVente Facture(int32_t parc, const char* prixTtc, int32_t repris = 0, const char* valeur = "3000")
    {
        TxReprise reprise;
        reprise.IdVehicule = repris;
        reprise.ValeurTTC = M(valeur);
        reprise.TypeTva = QStringLiteral("MARGE");
        return TxVentesVO::FactureDeVente(parc, FAcheteur, J(2026, 12, 10), M(prixTtc), reprise);
    }
    static int32_t Vehicule(int32_t parc) { return TxParcVO::Lire(parc).IdVehicule; }
    static int32_t Proprietaire(int32_t vehicule) { return TxVehicules::Lire(vehicule).IdClient; }
    // Finds the stock entry created for a trade-in through the invoice that took it in. COALESCE
    // turns the NULL that MAX gives on no row into 0, so 0 means no entry.
    static int32_t RepriseDe(qint64 facture)
    {
        return Compte(QStringLiteral("SELECT COALESCE(MAX(ID_VOVN), 0) FROM VOVN_VEHICULES WHERE ID_PIECE_REPRISE = ?"),
                      {facture});
    }
    static int Pieces() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")); }

    int32_t FAcheteur = 0;
    int32_t FAutre = 0;
};

TEST_F(VOFactures, VendEtReprendPuisLaSuppressionDefaitTout)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    // Without a number at the start, the one found after the sale can only have been drawn by the
    // save.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {parc});
    Ecrire(QStringLiteral("UPDATE VEHICULES SET KILOMETRAGE = 85000 WHERE ID_VEHICULE = ?"), {Vehicule(parc)});
    const int32_t repris = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);
    // The two vehicles get different mileages, 85000 and 120000, so that KmVente and KmAchat would
    // show a mix-up between the one sold and the one taken in.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET KILOMETRAGE = 120000 WHERE ID_VEHICULE = ?"), {repris});

    TxPieceVente p = Facture(parc, "14000", repris);
    const qint64 id = P::EnregistrerValide(p);
    const QString numero = Rogner(P::Charger(id).Numero);
    ASSERT_FALSE(numero.isEmpty());

    TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENDU");
    EXPECT_EQ(s.StatutAvantVente, u"VENTE");
    // The asked price is set aside when the invoice's 14000 replaces it in PrixVenteTTC. The
    // deletion at the end relies on it to put 15000 back.
    EXPECT_EQ(s.PrixDemandeTTC, M("15000"));
    EXPECT_EQ(s.PrixVenteTTC, M("14000"));
    // Under the margin scheme the line bears no VAT, so the price before tax equals the price with
    // tax.
    EXPECT_EQ(s.PrixVenteHT, M("14000"));
    EXPECT_EQ(s.IdAcheteur, FAcheteur);
    EXPECT_EQ(s.Acheteur, u"Acheteur");
    EXPECT_EQ(s.DateVente, J(2026, 12, 10));
    EXPECT_EQ(s.DateSortie, J(2026, 12, 10));
    EXPECT_EQ(s.KmVente, 85000);
    EXPECT_EQ(s.IdPieceVente, id);
    EXPECT_EQ(s.NumeroVente, numero);
    const QString police = s.NumeroPolice;
    EXPECT_FALSE(police.isEmpty());
    EXPECT_EQ(Proprietaire(s.IdVehicule), FAcheteur);

    const int32_t entree = RepriseDe(id);
    ASSERT_GT(entree, 0);
    TxVehiculeParc e = TxParcVO::Lire(entree);
    EXPECT_EQ(e.IdVehicule, repris);
    EXPECT_EQ(e.Statut, u"PREPARATION");
    EXPECT_EQ(e.Origine, u"REPRISE");
    EXPECT_EQ(e.TypeTva, u"MARGE");
    EXPECT_EQ(e.PrixAchatTTC, M("3000"));
    EXPECT_EQ(e.IdVendeur, FAcheteur);
    EXPECT_EQ(e.Vendeur, u"Acheteur");
    EXPECT_EQ(e.KmAchat, 120000);
    EXPECT_EQ(e.DateEntree, J(2026, 12, 10));
    EXPECT_EQ(e.NumeroReprise, numero);
    EXPECT_FALSE(e.NumeroPolice.isEmpty());
    TxVehicule v = TxVehicules::Lire(repris);
    // The vehicle taken in no longer belongs to a client: its owner goes from FAcheteur to 0, and
    // the purchase details are filled in from the invoice.
    EXPECT_EQ(v.IdClient, 0);
    EXPECT_EQ(v.DateAchat, J(2026, 12, 10));
    EXPECT_EQ(v.PrixAchat, M("3000"));
    EXPECT_EQ(v.AcheteA, u"Acheteur");

    // Saved again with another price: only the prices move.
    TxPieceVente lu = P::Charger(id);
    ASSERT_EQ(lu.Lignes.size(), 2);
    lu.Lignes[0].PrixUnitaireHt = M("13500");
    lu.CalculerTotaux();
    P::EnregistrerBrouillon(lu);
    s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.PrixVenteTTC, M("13500"));
    // The vehicle is already VENDU at this second save. Noting the current status and price again
    // would turn VENTE into VENDU and 15000 into 14000, and the deletion could no longer restore
    // them.
    EXPECT_EQ(s.StatutAvantVente, u"VENTE");
    EXPECT_EQ(s.PrixDemandeTTC, M("15000"));
    EXPECT_EQ(s.NumeroPolice, police);
    // The second save must find the existing trade-in entry and not create another: same id, and a
    // single stock row for the vehicle.
    EXPECT_EQ(RepriseDe(id), entree);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VEHICULE = ?"), {repris}), 1);

    // Deleting the provisional invoice puts the vehicle back and gives the
    // trade-in back; both numbered rows stay in the police book.
    P::SupprimerProvisoire(id, {});
    s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENTE");
    EXPECT_EQ(s.PrixVenteTTC, M("15000"));
    EXPECT_EQ(s.IdAcheteur, 0);
    EXPECT_EQ(s.IdPieceVente, 0);
    EXPECT_TRUE(s.NumeroVente.isEmpty());
    EXPECT_EQ(s.NumeroPolice, police);
    EXPECT_EQ(Proprietaire(s.IdVehicule), 0);
    e = TxParcVO::Lire(entree);
    EXPECT_EQ(e.Statut, u"ANNULE");
    EXPECT_EQ(e.IdPieceReprise, 0);
    // The cancelled entry leaves the stock on the day of the deletion, not on the invoice's date.
    EXPECT_EQ(e.DateSortie, DateHeure::Aujourdhui());
    v = TxVehicules::Lire(repris);
    // The trade-in goes back to the client who owned it before the invoice, and its purchase price
    // is emptied.
    EXPECT_EQ(v.IdClient, FAcheteur);
    EXPECT_EQ(v.PrixAchat, Monnaie());
}

TEST_F(VOFactures, UneLigneRetireeDefaitSonVehicule)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    const int32_t repris = Stocker(QStringLiteral("DD-444-DD"));
    TxPieceVente p = Facture(parc, "14000", repris);
    const qint64 id = P::EnregistrerValide(p);
    const int32_t entree = RepriseDe(id);
    const QString police = TxParcVO::Lire(entree).NumeroPolice;
    ASSERT_FALSE(police.isEmpty());

    // The trade-in line goes: the trade-in leaves the stock, found through
    // its trade-in document alone.
    TxPieceVente lu = P::Charger(id);
    lu.Lignes.removeLast();
    lu.CalculerTotaux();
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(TxParcVO::Lire(entree).Statut, u"ANNULE");
    // The entry is marked ANNULE and its row kept, because it holds a police number; the number
    // must still be found exactly once.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE NUMERO_POLICE = ?"), {police}), 1);
    EXPECT_EQ(TxParcVO::Lire(parc).Statut, u"VENDU");

    // Then the sale line: the vehicle is for sale again.
    lu = P::Charger(id);
    // The line stays on the invoice and only its link is cleared. That must count as a removal:
    // the effects follow the links, not the number of lines.
    lu.Lignes[0].LienModule.clear();
    P::EnregistrerBrouillon(lu);
    const TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENTE");
    EXPECT_EQ(s.IdPieceVente, 0);
    EXPECT_EQ(Proprietaire(s.IdVehicule), 0);
}

TEST_F(VOFactures, UneRepriseRevendueResteCommeElleEst)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    const int32_t repris = Stocker(QStringLiteral("DD-444-DD"));
    TxPieceVente p = Facture(parc, "14000", repris);
    const qint64 id = P::EnregistrerValide(p);
    const int32_t entree = RepriseDe(id);
    // Marks the trade-in as sold on in its turn. From then on, a change to the first invoice must
    // no longer touch its stock entry.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU' WHERE ID_VOVN = ?"), {entree});
    // Read after the update above, so that only a write made by the save could move it. An equal
    // version shows that the row was not written at all, beyond its price staying at 3000 when the
    // line goes to 2500.
    const int32_t version = TxParcVO::Lire(entree).VersionLigne;
    TxPieceVente lu = P::Charger(id);
    lu.Lignes[1].PrixUnitaireHt = M("2500");
    lu.CalculerTotaux();
    P::EnregistrerBrouillon(lu);
    const TxVehiculeParc e = TxParcVO::Lire(entree);
    EXPECT_EQ(e.VersionLigne, version);
    EXPECT_EQ(e.PrixAchatTTC, M("3000"));
    EXPECT_EQ(TxParcVO::Lire(parc).Statut, u"VENDU");
}

TEST_F(VOFactures, LAnnulationDefaitTout)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    const int32_t repris = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);
    TxPieceVente p = Facture(parc, "14000", repris);
    const qint64 id = P::EnregistrerValide(p);
    const int32_t entree = RepriseDe(id);
    ASSERT_GT(entree, 0);
    // The trade-in that drew no police number leaves no row behind.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {entree});
    // Calls the undoing step directly, in a transaction of its own, instead of going through
    // P::SupprimerProvisoire. With the number cleared just above, the trade-in's row is deleted,
    // where the first test sees a numbered one kept as ANNULE.
    Connexion().DansTransaction([&] { TxPiecesVO::DefairePiece(id, P::Charger(id)); });
    EXPECT_EQ(TxParcVO::Lire(parc).Statut, u"VENTE");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {entree}), 0);
    EXPECT_EQ(Proprietaire(repris), FAcheteur);
}

TEST_F(VOFactures, RefusDefontLEnregistrement)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    const int32_t reserve = Marge(QStringLiteral("BB-222-BB"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Martin' "
                          "WHERE ID_VOVN = ?"),
           {FAutre, reserve});
    const int32_t aMartin = Stocker(QStringLiteral("EE-555-EE"), FAutre);
    const int32_t repris = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);

    TxPieceVente deux = Facture(parc, "14000");
    // The copy keeps the same link, so two lines sell one vehicle; only the order number is
    // changed to keep the lines distinct.
    deux.Lignes << deux.Lignes[0];
    deux.Lignes[1].Ordre = 2;
    TxPieceVente quantite = Facture(parc, "14000");
    quantite.Lignes[0].Quantite = 2;
    TxPieceVente tva = Facture(parc, "14000");
    tva.Lignes[0].CodeTva = QStringLiteral("N20");
    tva.Lignes[0].TauxTva = 20;
    TxPieceVente disparu = Facture(parc, "14000");
    disparu.Lignes[0].LienModule = TxLienVO::Vente(parc + 50);
    TxPieceVente deuxReprises = Facture(parc, "14000", repris);
    // Here it is the trade-in line, at index 1, that appears twice: the one-line rule covers
    // vehicles taken in as well as vehicles sold.
    deuxReprises.Lignes << deuxReprises.Lignes[1];
    deuxReprises.Lignes[2].Ordre = 3;
    // These four had a line added or altered after Facture built them, so their totals are worked
    // out again. The vanished vehicle changes only a link, which moves no amount.
    for (TxPieceVente* p : {&deux, &quantite, &tva, &deuxReprises})
        p->CalculerTotaux();
    const struct Cas {
        TxPieceVente piece;
        QString message;
    } cas[] = {
        {deux, QStringLiteral("AA-111-AA est deux fois sur ce document : une ligne par véhicule.")},
        {deuxReprises, QStringLiteral("DD-444-DD est deux fois sur ce document : une ligne par véhicule.")},
        {quantite, QStringLiteral("AA-111-AA : un véhicule se vend à l'unité, une ligne par véhicule.")},
        {tva, QStringLiteral("AA-111-AA est à la TVA sur la marge : sa ligne ne porte pas de TVA.")},
        {disparu, QStringLiteral("La ligne « AA-111-AA » vend un véhicule qui n'est plus dans le parc VO/VN.")},
        {Facture(parc, "14000", aMartin),
         QStringLiteral("EE-555-EE n'est pas un véhicule de ce client : il ne se reprend pas sur sa facture.")},
        {Facture(reserve, "14000"),
         QStringLiteral("BB-222-BB est réservé pour Martin. Pour le vendre à un autre client, repassez d'abord son "
                        "statut à « En vente » sur sa fiche.")},
    };
    // Taken before the loop and compared after each refusal: an unchanged version shows that no
    // write to the sold vehicle outlived the failed save.
    const int32_t version = TxParcVO::Lire(parc).VersionLigne;
    for (const Cas& c : cas) {
        TxPieceVente p = c.piece;
        EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), c.message);
        EXPECT_EQ(Pieces(), 0) << qPrintable(c.message);
        EXPECT_EQ(TxParcVO::Lire(parc).VersionLigne, version) << qPrintable(c.message);
        EXPECT_EQ(Proprietaire(aMartin), FAutre);
        EXPECT_EQ(Proprietaire(repris), FAcheteur);
    }
    // The two vehicles put in stock by Marge, and nothing else: no refused invoice left a trade-in
    // entry behind.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES")), 2);

    // What the document's own checks refuse first, asked of the sale itself.
    const TxPieceVente f = Facture(parc, "14000");
    TxLigneVente negative = f.Lignes[0];
    negative.MontantTtc = M("-1");
    TxPieceVente sansClient = f;
    sansClient.IdTiers = 0;
    // Calls the sale step alone, in its own transaction, so that its checks on price and buyer
    // answer and not the ones P::EnregistrerValide makes on the document.
    const auto vendre = [&](const TxPieceVente& piece, const TxLigneVente& ligne) {
        return Refus([&] {
            Connexion().DansTransaction([&] { TxPiecesVO::AppliquerVente(1, piece, ligne, parc, QStringLiteral("F1")); });
        });
    };
    EXPECT_EQ(vendre(f, negative), QStringLiteral("AA-111-AA : le prix de vente ne peut pas être négatif."));
    EXPECT_EQ(vendre(sansClient, f.Lignes[0]), QStringLiteral("Choisissez l'acheteur."));
    EXPECT_EQ(TxParcVO::Lire(parc).Statut, u"VENTE");
}

// Deposit invoices up an origin chain written by hand: O1 is the invoice's
// origin, O2 the origin of O1, and so on.
TEST_F(VOFactures, AcomptesDesOrigines)
{
    QVector<qint64> origines;
    qint64 plusHaut = 0;
    // Runs from the top of the chain down, since a row needs the id of its origin: D5 is inserted
    // first with no origin, D1 last with D2 as its origin. Prepending puts D1 at index 0, so level
    // n is origines[n - 1].
    for (int i = 5; i >= 1; --i) {
        plusHaut = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, "
                                          "ID_PIECE_ORIGINE) VALUES ('DEVCLI', ?, 'VALIDE', ?, '2026-12-01', ?) "
                                          "RETURNING ID_PIECE"),
                           {QStringLiteral("D%1").arg(i), FAcheteur, plusHaut > 0 ? QVariant(plusHaut) : QVariant()});
        origines.prepend(plusHaut);
    }
    int n = 0;
    // Writes a validated deposit invoice attached to the document at the given level and returns
    // its number, AC1, AC2 and so on, which the refusal messages quote.
    const auto acompte = [&](int niveau, const char* code, double taux) {
        const QString numero = QStringLiteral("AC%1").arg(++n);
        const qint64 a = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, "
                                                "ID_PIECE_ORIGINE) VALUES ('ACOCLI', ?, 'VALIDE', ?, '2026-12-02', ?) "
                                                "RETURNING ID_PIECE"),
                                 {numero, FAcheteur, origines[niveau - 1]});
        // The article is inserted first but with ORDRE 2, and the text line below takes ORDRE 1
        // with 20 % on it. For a deposit without VAT, reading the text line by mistake would give
        // the opposite verdict.
        Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, LIBELLE, QUANTITE, CODE_TVA, "
                              "TAUX_TVA) VALUES (?, 2, 'ARTICLE', 'Acompte', 1, ?, ?)"),
               {a, QString::fromLatin1(code), taux});
        // A text line first: only the first article line counts.
        Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, LIBELLE, QUANTITE, CODE_TVA, "
                              "TAUX_TVA) VALUES (?, 1, 'TEXTE', 'Rappel', 0, 'N20', 20)"),
               {a});
        return numero;
    };
    // Saves an invoice of 14000 whose origin is D1, with 500 of deposits set by hand. Returns the
    // refusal message, or "<rien>" when the save goes through.
    const auto valider = [&](int32_t parc) {
        TxPieceVente f = Facture(parc, "14000");
        f.IdPieceOrigine = origines[0];
        f.AcomptesFactures = M("500");
        f.CalculerTotaux();
        return Refus([&] { P::EnregistrerValide(f); });
    };
    const int avant = Pieces();

    // Five documents up: not read.
    acompte(5, "N20", 20);
    // A margin sale with a 20 % deposit in its chain would be refused if the deposit were read.
    // This one hangs on D5 and the sale passes, while the next hangs on D4 and is refused: the
    // search covers D1 to D4.
    EXPECT_EQ(valider(Marge(QStringLiteral("AA-111-AA"))), QStringLiteral("<rien>"));

    const QString quatre = acompte(4, "N20", 20);
    const int32_t marge = Marge(QStringLiteral("BB-222-BB"));
    EXPECT_EQ(valider(marge),
              QStringLiteral("La facture d'acompte %1 est partie avec 20 % de TVA, et BB-222-BB se vend à la TVA sur la "
                             "marge, sans TVA. Faites d'abord l'avoir de cette facture d'acompte, refaites-la, puis "
                             "numérotez la facture.")
                  .arg(quatre));
    // One invoice saved for AA-111-AA plus the two deposits written so far (n is 2): with the five
    // origins, 5 + 1 + 2 = 8. The refused invoice adds nothing.
    EXPECT_EQ(Pieces(), avant + 1 + n);
    EXPECT_EQ(TxParcVO::Lire(marge).Statut, u"VENTE");

    // A cancelled deposit does not count; one without VAT on a VAT sale does.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'annule ' WHERE NUMERO = ?"), {quatre});
    const QString sansTva = acompte(1, "MARGE", 0);
    const int32_t tva = AvecTva(QStringLiteral("CC-333-CC"));
    EXPECT_EQ(valider(tva),
              QStringLiteral("La facture d'acompte %1 est partie sans TVA, et CC-333-CC se vend avec 20 % de TVA. "
                             "Faites d'abord l'avoir de cette facture d'acompte, refaites-la, puis numérotez la facture.")
                  .arg(sansTva));
    // The vehicle refused earlier now sells: AC2 is cancelled, AC3 has no VAT and so agrees with a
    // margin sale, and AC1 remains out of reach on D5.
    EXPECT_EQ(valider(marge), QStringLiteral("<rien>"));
    EXPECT_EQ(TxParcVO::Lire(marge).Statut, u"VENDU");
}

// The real chain: an order of the trade, its deposit invoices, then the
// invoice drawn from it.
TEST_F(VOFactures, AcompteATvaSurUneVenteALaMarge)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    // An order of 14000 with a deposit of 1000. Saving it reserves the vehicle, which explains the
    // RESERVE expected at the end of the test.
    TxPieceVente cde = TxVentesVO::CommandeDeVente(parc, FAcheteur, J(2026, 12, 1), M("14000"), {}, J(2026, 12, 20),
                                                   M("1000"));
    const qint64 idCde = P::EnregistrerValide(cde);

    // P::Transformer returns a document that is not saved yet. This draft and the next one are
    // only looked at, so the deposit typed at 20 % is the single one that counts later.
    const TxPieceVente sansTva = P::Transformer(idCde, QStringLiteral("ACOCLI"));
    ASSERT_EQ(sansTva.Lignes.size(), 1);
    EXPECT_EQ(sansTva.Lignes[0].CodeTva, u"MARGE");
    EXPECT_EQ(sansTva.Lignes[0].TauxTva, 0);

    // Drawn while the hooks were missing, the deposit still takes the order's rate.
    RetirerCrochetsVO();
    const TxPieceVente sansCrochets = P::Transformer(idCde, QStringLiteral("ACOCLI"));
    // Put back at once, because the rest of the test, up to the refusal, has to run with the hooks
    // in place.
    InstallerCrochetsVO();
    ASSERT_EQ(sansCrochets.Lignes.size(), 1);
    EXPECT_EQ(sansCrochets.Lignes[0].CodeTva, u"MARGE");
    // One typed at 20 % by hand.
    TxPieceVente aTva = P::Transformer(idCde, QStringLiteral("ACOCLI"));
    ASSERT_EQ(aTva.Lignes.size(), 1);
    aTva.Lignes[0].CodeTva = QStringLiteral("N20");
    aTva.Lignes[0].TauxTva = 20;
    aTva.CalculerTotaux();
    const QString numeroAcompte = Rogner(P::Charger(P::EnregistrerValide(aTva)).Numero);
    ASSERT_FALSE(numeroAcompte.isEmpty());

    TxPieceVente f = P::Transformer(idCde, QStringLiteral("FACCLI"));
    // The invoice drawn from the order already carries the validated deposit, without the test
    // setting it by hand.
    EXPECT_FALSE(f.AcomptesFactures.EstNul());
    const int avant = Pieces();
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(f); }),
              QStringLiteral("La facture d'acompte %1 est partie avec 20 % de TVA, et AA-111-AA se vend à la TVA sur la "
                             "marge, sans TVA. Faites d'abord l'avoir de cette facture d'acompte, refaites-la, puis "
                             "numérotez la facture.")
                  .arg(numeroAcompte));
    EXPECT_EQ(Pieces(), avant);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), 0);
    // The refused invoice leaves the vehicle as the order had put it, reserved and neither sold
    // nor released.
    EXPECT_EQ(TxParcVO::Lire(parc).Statut, u"RESERVE");
}

// The margin scheme on the price invoiced: a discount on the sale, footer
// or cash, lowers the vehicle's sale price and its margin VAT wherever they
// show (stock record, the stock list's columns, police book); a credit note
// drawn from the invoice takes back what it credits, its deletion gives it
// back.
TEST_F(VOFactures, LaMargeSurLePrixFacture)
{
    struct Cas {
        const char* Nom;
        bool Reprise;
        // Applies one kind of discount to the invoice built by Facture. Each comes to 490 on a
        // price of 9800, in amount or as 5 %, so the same figures are expected in all the cases.
        std::function<void(TxPieceVente&)> Remise;
    };
    // A rate applies to the lines' total, a trade-in's included: the rates go without one.
    const std::vector<Cas> cas = {
        {"remise de pied en montant", true, [](TxPieceVente& p) { p.RemisePiedMontant = M("490"); }},
        {"remise de pied en taux", false, [](TxPieceVente& p) { p.RemisePied = 5; }},
        {"escompte", false, [](TxPieceVente& p) { p.EscomptePied = 5; }},
        {"ligne libre négative", true,
         [](TxPieceVente& p) { p.Libres[0] = {QStringLiteral("Geste commercial"), 0, M("-490"), QString(), 0}; }},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxVehiculeParc r = ParcOccasion(M("7000"), M("9800"));
        r.Statut = QStringLiteral("VENTE");
        r.TauxTvaMarge = 20;
        // The cases share one database, so n makes the plates differ: MA-101-RG, then MA-102-RG.
        // The trade-in's plate below uses n once it has been raised.
        const int32_t parc = EnParc(QStringLiteral("MA-%1-RG").arg(100 + ++n), r);
        // A trade-in takes no share of the discount.
        const int32_t repris = c.Reprise ? Stocker(QStringLiteral("RE-%1-PR").arg(100 + n), FAcheteur) : 0;
        TxPieceVente p = Facture(parc, "9800", repris, "2000");
        c.Remise(p);
        p.CalculerTotaux();
        const qint64 id = P::EnregistrerValide(p);
        // 9800 - 490 = 9310 for the vehicle, and 9310 - 2000 = 7310 left to pay when there is a
        // trade-in.
        EXPECT_EQ(P::Charger(id).NetAPayer, c.Reprise ? M("7310") : M("9310"));
        TxVehiculeParc s = TxParcVO::Lire(parc);
        EXPECT_EQ(s.PrixVenteTTC, M("9310"));
        // Margin VAT is contained in the margin: 9310 - 7000 = 2310, then 2310 / 1.2 x 0.2 = 385.
        EXPECT_EQ(s.Chiffres(TxParcVO::Cessions(s)).TvaVente, M("385"));
        // The views work out the figures in SQL, apart from Chiffres, and must agree with it. They
        // are read in cents as integers, 385.00 giving 38500, so that the comparison is exact.
        EXPECT_EQ(Compte(QStringLiteral("SELECT CAST(TVA_VENTE * 100 AS INTEGER) FROM V_VOVN_PARC WHERE ID_VOVN = ?"), {parc}),
                  38500);
        EXPECT_EQ(Compte(QStringLiteral("SELECT CAST(PRIX_VENTE * 100 AS INTEGER) FROM V_VOVN_LIVRE_POLICE WHERE ID_VOVN = ?"),
                         {parc}),
                  931000);
        if (c.Reprise)
            EXPECT_EQ(TxParcVO::Lire(RepriseDe(id)).PrixAchatTTC, M("2000"));
        // The credit note part runs once, on the first case; the others stop here.
        if (n != 1)
            continue;

        // A credit note of 310 on the sale: 9 000 sold, (9 000 - 7 000) / 1.2 x 0.2 of margin VAT.
        TxPieceVente avoir = P::Transformer(id, QStringLiteral("AVOCLI"));
        avoir.NatureAvoir = QStringLiteral("FINANCIER");
        // Keeps the sale line alone. Going from the end means that removeAt never shifts a line
        // still to be examined.
        for (int i = avoir.Lignes.size() - 1; i >= 0; --i)
            if (!TxLienVO::De(avoir.Lignes[i].LienModule).EstVente())
                avoir.Lignes.removeAt(i);
        ASSERT_EQ(avoir.Lignes.size(), 1);
        avoir.Lignes[0].PrixUnitaireHt = M("310");
        // Footer discounts are emptied so that the credit is worth exactly 310, and 9310 - 310 =
        // 9000.
        avoir.RemisePiedMontant = Monnaie();
        avoir.RemisePied = 0;
        avoir.EscomptePied = 0;
        avoir.CalculerTotaux();
        const qint64 idAvoir = P::EnregistrerValide(avoir);
        s = TxParcVO::Lire(parc);
        // A partial credit lowers the price but does not undo the sale.
        EXPECT_EQ(s.Statut, u"VENDU");
        EXPECT_EQ(s.PrixVenteTTC, M("9000"));
        EXPECT_EQ(s.Chiffres(TxParcVO::Cessions(s)).TvaVente, M("333.33"));
        // Deleted while provisional, it gives the price back.
        P::SupprimerProvisoire(idAvoir, {});
        s = TxParcVO::Lire(parc);
        EXPECT_EQ(s.PrixVenteTTC, M("9310"));
    }
}

TEST_F(VOFactures, ChangementDUnAutrePosteEnAttente)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    TxPieceVente p = Facture(parc, "14000");
    auto autre = AutrePoste();
    QString message;
    // The save runs while the other connection's change is written but not yet committed. Both run
    // in the same thread, so a save that waited for that transaction to end would never return: it
    // has to give up with the conflict message.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET PRIX_VENTE_TTC = 16000 WHERE ID_VOVN = ?"), {parc});
        message = Refus([&] { P::EnregistrerValide(p); });
    });
    EXPECT_EQ(message, Conflit);
    EXPECT_EQ(Pieces(), 0);
    const TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENTE");
    // The other workstation's price, committed when its transaction closed, is kept: the refused
    // save wrote nothing over it.
    EXPECT_EQ(s.PrixVenteTTC, M("16000"));
}

// The other workstation commits its change while the save runs, between the
// read of the stock record and its write: the versioned update matches no
// row and only its count tells.
TEST_F(VOFactures, ChangementDUnAutrePostePendantLEnregistrement)
{
    const int32_t parc = Marge(QStringLiteral("AA-111-AA"));
    // The trigger below depends on this: with no number on the vehicle, the save must draw one,
    // which updates the LIVPOL counter at just the right moment.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {parc});
    // The autonomous transaction commits its own change at once, apart from the save that fired
    // it. The price of 16000 therefore survives when the save is undone, and the police number
    // drawn does not.
    Ecrire(QStringLiteral("CREATE TRIGGER TR_TEST_AUTRE_POSTE FOR COMPTEURS_SERIES AFTER UPDATE AS BEGIN "
                          "IF (NEW.CODE = 'LIVPOL') THEN IN AUTONOMOUS TRANSACTION DO "
                          "UPDATE VOVN_VEHICULES SET PRIX_VENTE_TTC = 16000 WHERE ID_VOVN = %1; END")
               .arg(parc));
    TxPieceVente p = Facture(parc, "14000");
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), Conflit);
    EXPECT_EQ(Pieces(), 0);
    const TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENTE");
    EXPECT_EQ(s.PrixVenteTTC, M("16000"));
    EXPECT_TRUE(s.NumeroPolice.isEmpty());
}

// A stock older than the sale columns: invoices save as without the trade.
TEST_F(VOFactures, ParcSansColonnesDeVente)
{
    SchemaAncienDuParc();
    // A plain article with no vehicle link: the save must succeed on the older schema, and the
    // document read back must have an empty ModeModule.
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = FAcheteur;
    TxLigneVente l;
    l.Reference = QStringLiteral("REF");
    l.Libelle = QStringLiteral("Article");
    l.Quantite = 1;
    l.PrixUnitaireHt = M("10");
    p.Lignes << l;
    p.CalculerTotaux();
    const qint64 id = P::EnregistrerValide(p);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(P::Charger(id).ModeModule.isEmpty());
}

} // namespace
