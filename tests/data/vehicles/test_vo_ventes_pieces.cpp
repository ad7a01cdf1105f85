/*
 * Checks how a vehicle in stock becomes a sales document. TxVentesVO prepares an invoice or an
 * order from the stock record, the buyer and an optional trade-in, and the tests read the returned
 * piece directly. Where a sale must be turned down, Refus captures the message and the test
 * compares its full French text, so a change of wording breaks it. The last tests cover the
 * warning shown on deposit invoices; they store an order by SQL and use the global hook
 * xModuleApresChargement to mark it as a vehicle sale.
 */
#include "data/documents/CrochetsModules.h"
#include "data/documents/NouvellePiece.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Adds a 20 % VAT code and two customers to the base fixture. FAcheteur is the usual buyer; FAutre
// serves as the customer a reservation is held for.
class VentesPrepareesVO : public TestVehicules {
protected:
    void SetUp() override
    {
        TestVehicules::SetUp();
        CodeTva(QStringLiteral("N20"), 20, true);
        FAcheteur = Client(QStringLiteral("ACH"), QStringLiteral("Acheteur"));
        FAutre = Client(QStringLiteral("MAR"), QStringLiteral("Martin"));
    }
    void TearDown() override
    {
        // The hook is global and would outlive the test: left set, it would go on marking the
        // pieces loaded by later tests.
        xModuleApresChargement = nullptr;
        TestVehicules::TearDown();
    }

    // Creates the vehicle from its plate, then its stock record. The id returned is the one of the
    // stock record (ID_VOVN), which the sale functions expect, not the one of the vehicle.
    static int32_t AVendre(const QString& immatriculation, TxVehiculeParc r)
    {
        TxVehicule v = Vehicule(immatriculation);
        return TxParcVO::Enregistrer(v, r);
    }
    // A second-hand vehicle under the margin scheme, bought at 8000. Passing "0" as venteTtc gives
    // a record without an asking price, so a sale then needs an explicit one.
    static int32_t Marge(const QString& immatriculation, const char* venteTtc = "15000")
    {
        return AVendre(immatriculation, ParcOccasion(M("8000"), M(venteTtc)));
    }
    // A vehicle sold with ordinary VAT: 11000 before tax at 20 % makes 13200 with tax, the total
    // expected when no price is given.
    static int32_t AvecTva(const QString& immatriculation)
    {
        TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VN"));
        r.FactureAchat = false;
        r.PrixAchatHT = M("9000");
        r.PrixVenteHT = M("11000");
        r.TauxTvaVente = 20;
        return AVendre(immatriculation, r);
    }

    int32_t FAcheteur = 0;
    int32_t FAutre = 0;
};

TEST_F(VentesPrepareesVO, FactureDeVente)
{
    const int32_t marge = Marge(QStringLiteral("AA-111-AA"));
    const int32_t tva = AvecTva(QStringLiteral("BB-222-BB"));
    const int32_t sansPrix = Marge(QStringLiteral("CC-333-CC"), "0");
    // Amounts stay as text so that M() reads them as exact decimals and the failure messages can
    // print them.
    struct Cas {
        int32_t parc;
        const char* prix;
        const char* ligne;
        const char* ttc;
    };
    // The price passed includes tax. On a margin vehicle the line takes it whole; on a taxed one
    // the line is the price before tax, 15000 / 1.20 = 12500, and the total comes back to 15000. A
    // zero price falls back to the stock record, and a vehicle without an asking price accepts the
    // one given.
    const Cas cas[] = {{marge, "15000", "15000", "15000"},
                       {marge, "0", "15000", "15000"}, // the asking price
                       {marge, "14000.50", "14000.50", "14000.50"},
                       {tva, "15000", "12500", "15000"},
                       {tva, "0", "11000", "13200"},
                       {sansPrix, "9000", "9000", "9000"}};
    for (const Cas& c : cas) {
        // The last argument is an empty trade-in, hence a single line.
        const TxPieceVente p = TxVentesVO::FactureDeVente(c.parc, FAcheteur, J(2026, 5, 4), M(c.prix), {});
        ASSERT_EQ(p.Lignes.size(), 1) << c.prix;
        EXPECT_EQ(p.Lignes[0].PrixUnitaireHt, M(c.ligne)) << c.parc << " / " << c.prix;
        EXPECT_EQ(p.TotalTtc, M(c.ttc)) << c.parc << " / " << c.prix;
        EXPECT_EQ(p.Lignes[0].Ordre, 1);
        EXPECT_EQ(p.Lignes[0].LienModule, TxLienVO::Vente(c.parc));
        EXPECT_EQ(p.TypePiece, QStringLiteral("FACCLI"));
        EXPECT_EQ(p.ModeModule, QStringLiteral("VOVN"));
        EXPECT_EQ(p.IdTiers, FAcheteur);
        EXPECT_EQ(p.NomTiers, QStringLiteral("Acheteur"));
        EXPECT_EQ(p.DatePiece, J(2026, 5, 4));
        // The piece is only prepared, not stored. The vehicle sold is known by the link of its
        // line, and the Vehicules list stays empty.
        EXPECT_FALSE(p.Existant);
        EXPECT_TRUE(p.Vehicules.isEmpty());
    }
    // An empty date means today, and an empty price means the asking price.
    EXPECT_EQ(TxVentesVO::FactureDeVente(marge, FAcheteur, {}, {}, {}).DatePiece, DateHeure::Aujourdhui());

    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(marge, 0, {}, M("1"), {}); }),
              QStringLiteral("Choisissez l'acheteur."));
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(sansPrix, FAcheteur, {}, {}, {}); }),
              QStringLiteral("Indiquez le prix de vente."));
    // Only a zero or empty price falls back to the stock record: a negative one is refused even
    // though this vehicle has an asking price of 15000.
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(marge, FAcheteur, {}, M("-100"), {}); }),
              QStringLiteral("Indiquez le prix de vente."));
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(999999, FAcheteur, {}, M("1"), {}); }),
              QStringLiteral("Ce véhicule n'est plus dans le parc VO/VN."));
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(marge, 999999, {}, M("1"), {}); }),
              QStringLiteral("Ce client n'existe plus."));
    // Kept for the end of the test, since this vehicle can no longer be sold once its status is
    // VENDU.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU' WHERE ID_VOVN = ?"), {marge});
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(marge, FAcheteur, {}, M("1"), {}); }),
              QStringLiteral("AA-111-AA est déjà vendu."));
}

// A vehicle sells at the price agreed: the buyer's standing footer discount,
// cash discount, invoicing fees and carriage stay off the prepared invoice
// and order, whose net is the stock record's price, the one its margin VAT
// is computed on; a discount the person sets on the sale still applies.
TEST_F(VentesPrepareesVO, LeVehiculeSeVendAuPrixConvenu)
{
    // The buyer's standing terms: 3 % footer discount, 2 % cash discount, 15 of fees and 20 of
    // carriage. MATCHING updates the customer's row if there is one and inserts it otherwise.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, REMISE_PIED, ESCOMPTE_PIED, FRAIS_FACTURATION, "
                          "MONTANT_PORT) VALUES (?, 3, 2, 15, 20) MATCHING (ID_TIERS)"),
           {FAcheteur});
    // An ordinary invoice for the same customer does take these terms. Without this control, the
    // zeros below could just mean that they were never read.
    const TxPieceVente client = TxPiecesVente::NouvellePourClient(FAcheteur, QStringLiteral("FACCLI"));
    ASSERT_EQ(client.RemisePied, 3) << "le client porte bien sa remise";
    ASSERT_EQ(client.FraisHt, M("15"));

    const int32_t marge = Marge(QStringLiteral("AA-111-AA"), "9800");
    const TxVehiculeParc s = TxParcVO::Lire(marge);
    // Margin VAT is contained in the margin: 9800 - 8000 = 1800, and 1800 x 20 / 120 = 300, the
    // figure expected below.
    const TxChiffresVO chiffres = s.Chiffres(TxParcVO::Cessions(s));
    // Invoice and order go through the same checks. Each piece is copied into p because the end of
    // the loop changes it.
    for (TxPieceVente p : {TxVentesVO::FactureDeVente(marge, FAcheteur, {}, {}, {}),
                           TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, {}, {}, {})}) {
        SCOPED_TRACE(p.TypePiece.toStdString());
        EXPECT_EQ(p.RemisePied, 0);
        EXPECT_EQ(p.EscomptePied, 0);
        EXPECT_EQ(p.TotalRemisePied, Monnaie());
        EXPECT_EQ(p.TotalEscompte, Monnaie());
        EXPECT_EQ(p.FraisHt, Monnaie());
        EXPECT_EQ(p.PortHt, Monnaie());
        EXPECT_EQ(p.TotalTtc, M("9800"));
        EXPECT_EQ(p.NetAPayer, s.PrixVenteTTC);
        // The margin VAT of the stock record is the one of what is paid.
        EXPECT_EQ(chiffres.TvaVente, M("300"));
        // A discount typed on the sale itself counts: 5 % of 9800 is 490. The amount follows the
        // rate only once CalculerTotaux has run.
        p.RemisePied = 5;
        p.CalculerTotaux();
        EXPECT_EQ(p.TotalRemisePied, M("490"));
    }
}

// The trade-in is a second line of quantity -1, which lowers the total: 15000 - 3000 = 12000.
TEST_F(VentesPrepareesVO, ReprisePrendLaDeuxiemeLigne)
{
    const int32_t marge = Marge(QStringLiteral("AA-111-AA"));
    TxReprise reprise;
    reprise.IdVehicule = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);
    reprise.ValeurTTC = M("3000");
    const TxPieceVente p = TxVentesVO::FactureDeVente(marge, FAcheteur, {}, M("15000"), reprise);
    ASSERT_EQ(p.Lignes.size(), 2);
    EXPECT_EQ(p.Lignes[1].Ordre, 2);
    EXPECT_EQ(p.Lignes[1].Quantite, -1);
    // This link names the vehicle taken in, with its VAT scheme, whereas the first line is linked
    // to the stock record sold.
    EXPECT_EQ(p.Lignes[1].LienModule, TxLienVO::Reprise(reprise.IdVehicule, QStringLiteral("MARGE")));
    EXPECT_EQ(p.TotalTtc, M("12000"));

    // A trade-in that names a vehicle but has no value is refused; it is not treated as if there
    // were no trade-in.
    reprise.ValeurTTC = Monnaie();
    EXPECT_EQ(Refus([&] { TxVentesVO::FactureDeVente(marge, FAcheteur, {}, M("15000"), reprise); }),
              QStringLiteral("Indiquez la valeur de la reprise."));
}

TEST_F(VentesPrepareesVO, CommandeDeVente)
{
    const int32_t marge = Marge(QStringLiteral("AA-111-AA"));
    TxReprise reprise;
    reprise.IdVehicule = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);
    reprise.ValeurTTC = M("3000");
    // The deposit asked has a fraction of a cent, 1000.004, and the order is expected to hold
    // 1000.
    const TxPieceVente c = TxVentesVO::CommandeDeVente(marge, FAcheteur, J(2026, 5, 4), M("15000"), reprise,
                                                       J(2026, 6, 1), M("1000.004"));
    EXPECT_EQ(c.TypePiece, QStringLiteral("CDECLI"));
    EXPECT_EQ(c.ModeModule, QStringLiteral("VOVN"));
    EXPECT_EQ(c.DatePiece, J(2026, 5, 4));
    EXPECT_EQ(c.DateLivraison, J(2026, 6, 1));
    EXPECT_EQ(c.Acompte, M("1000"));
    // The deposit is kept as an amount, so its rate stays at zero.
    EXPECT_DOUBLE_EQ(c.AcompteTaux, 0);
    ASSERT_EQ(c.Lignes.size(), 2);
    EXPECT_EQ(c.Lignes[0].LienModule, TxLienVO::Vente(marge));
    EXPECT_EQ(c.TotalTtc, M("12000"));

    // With the optional arguments left empty, the order takes the stock price and has no deposit,
    // no delivery date and no trade-in line.
    const TxPieceVente sans = TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, {}, {}, {});
    EXPECT_TRUE(sans.Acompte.EstNul());
    EXPECT_TRUE(sans.DateLivraison.EstVide());
    EXPECT_EQ(sans.Lignes.size(), 1);

    // The ceiling is the total after the trade-in, 15000 - 3000 = 12000. One cent more is refused,
    // and exactly 12000 is accepted just below.
    EXPECT_EQ(Refus([&] { TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, reprise, {}, M("12000.01")); }),
              QStringLiteral("L'acompte demandé dépasse le total du bon de commande."));
    EXPECT_EQ(TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, reprise, {}, M("12000")).Acompte, M("12000"));
    EXPECT_EQ(Refus([&] { TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, {}, {}, M("-5")); }),
              QStringLiteral("L'acompte demandé ne peut pas être négatif."));
}

TEST_F(VentesPrepareesVO, ReservationRefuseeAvantTout)
{
    const int32_t marge = Marge(QStringLiteral("AA-111-AA"));
    // The reservation is written straight into the table. The name stored in RESERVE_POUR is the
    // one quoted by the refusal.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Martin' "
                          "WHERE ID_VOVN = ?"),
           {FAutre, marge});
    const QString refus = QStringLiteral("AA-111-AA est réservé pour Martin. Pour le vendre à un autre client, repassez "
                                         "d'abord son statut à « En vente » sur sa fiche.");
    EXPECT_EQ(Refus([&] { TxVentesVO::CommandeDeVente(marge, FAcheteur, {}, {}, {}, {}, {}); }), refus);
    // Before the buyer and the deposit are looked at.
    EXPECT_EQ(Refus([&] { TxVentesVO::CommandeDeVente(marge, 0, {}, {}, {}, {}, M("99999")); }), refus);
    // The customer who holds the reservation can buy without any change of status.
    EXPECT_EQ(TxVentesVO::CommandeDeVente(marge, FAutre, {}, {}, {}, {}, {}).IdTiers, FAutre);
}

// Stores a bare validated piece by SQL, without lines and without going through the data layer.
// RETURNING gives the new id, read from the first field once the insert has run.
qint64 PieceStockee(const char* type, int32_t client)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ID_TIERS, DATE_PIECE, ETAT) "
                                                    "VALUES (?, ?, CURRENT_DATE, 'VALIDE') RETURNING ID_PIECE"));
        q->LierPositions({QString::fromLatin1(type), client});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// A line priced 1000 whose type, VAT code and rate are free, so that a test can pair a code with a
// rate that does not match it. The label is read as UTF-8 because it can hold accents.
TxLigneVente LigneAcompte(const char* type, const char* code, double taux, const char* libelle = "Acompte")
{
    TxLigneVente l;
    l.TypeLigne = QString::fromLatin1(type);
    l.Libelle = QString::fromUtf8(libelle);
    l.PrixUnitaireHt = M("1000");
    l.CodeTva = QString::fromLatin1(code);
    l.TauxTva = taux;
    return l;
}

TEST_F(VentesPrepareesVO, AvertissementAcompte)
{
    // The load hook of the trade marks the vehicle sale.
    const qint64 vo = PieceStockee("CDECLI", FAcheteur);
    // Both orders are stored alike; only the hook below, which compares ids, makes the first one a
    // vehicle sale.
    const qint64 atelier = PieceStockee("CDECLI", FAcheteur);
    xModuleApresChargement = [vo](TxPieceVente& p) {
        if (p.Id == vo)
            p.ModeModule = QStringLiteral("VOVN");
    };
    // This ending is common to the warnings expected; only the first sentence depends on the VAT
    // of the line.
    const QString suite = QStringLiteral("\r\nUne fois validée ou déposée, elle ne se corrige plus que par un avoir "
                                         "d'acompte.\r\nUn chèque gardé jusqu'à la vente n'a pas besoin de facture "
                                         "d'acompte : il se saisit sur la facture.");
    TxPieceVente a = TxPiecesVente::Nouvelle(QStringLiteral("ACOCLI"));
    a.IdPieceOrigine = vo;
    struct Cas {
        TxLigneVente ligne;
        QString debut;
    };
    // Expected in two cases: the code reads MARGE once trimmed and upper-cased, even with a rate
    // of 20, or the rate is zero under any code.
    const QString sansTva = QStringLiteral("Cette facture d'acompte part sans TVA (véhicule à la TVA sur la marge).");
    const Cas cas[] = {
        {LigneAcompte("ARTICLE", " marge ", 20), sansTva},
        {LigneAcompte("ARTICLE", "N20", 0), sansTva},
        {LigneAcompte("ARTICLE", "N20", 20), QStringLiteral("Cette facture d'acompte part avec 20 % de TVA.")},
        {LigneAcompte("ARTICLE", "R55", 5.5), QStringLiteral("Cette facture d'acompte part avec 5,5 % de TVA.")},
    };
    for (const Cas& c : cas) {
        // Lines that do not count come first and do not decide.
        a.Lignes = {LigneAcompte("TEXTE", "", 0, "Véhicule"), LigneAcompte("ARTICLE", "N20", 20, ""), c.ligne};
        // Emptied of price and label, this article line must be skipped. Its 20 % would otherwise
        // turn the two cases without VAT into the other wording, just as the text line at zero
        // would spoil the cases with VAT.
        a.Lignes[1].PrixUnitaireHt = Monnaie();
        a.Lignes[1].Libelle.clear();
        EXPECT_EQ(TxVentesVO::AvertissementAcompte(a), c.debut + suite);
    }
    // With no line that counts there is nothing to say about VAT, so there is no warning.
    a.Lignes = {LigneAcompte("TEXTE", "", 0, "Véhicule")};
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(a).isEmpty());

    // This deposit does give a warning. Each copy below departs from it on one point: the origin
    // is not a vehicle sale, is absent or does not exist, or the piece is not a customer deposit
    // invoice. The answer is then an empty text, not an error.
    a.Lignes = {LigneAcompte("ARTICLE", "N20", 20)};
    TxPieceVente autre = a;
    autre.IdPieceOrigine = atelier;
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(autre).isEmpty());
    autre.IdPieceOrigine = 0;
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(autre).isEmpty());
    autre = a;
    autre.TypePiece = QStringLiteral("FACCLI");
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(autre).isEmpty());
    autre.TypePiece = QStringLiteral("ACOFOU");
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(autre).isEmpty());
    autre = a;
    autre.IdPieceOrigine = 999999;
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(autre).isEmpty());
}

TEST_F(VentesPrepareesVO, AvertissementAcompteSansTablesDuNegoce)
{
    // An older dossier, before the trade's link tables.
    Ecrire(QStringLiteral("DROP TABLE VOVN_PIECES_LIGNES"));
    const qint64 vo = PieceStockee("CDECLI", FAcheteur);
    // Here the hook marks any piece loaded as a vehicle sale, so the missing table is what leaves
    // the warning empty.
    xModuleApresChargement = [](TxPieceVente& p) { p.ModeModule = QStringLiteral("VOVN"); };
    TxPieceVente a = TxPiecesVente::Nouvelle(QStringLiteral("ACOCLI"));
    a.IdPieceOrigine = vo;
    a.Lignes = {LigneAcompte("ARTICLE", "N20", 20)};
    EXPECT_TRUE(TxVentesVO::AvertissementAcompte(a).isEmpty());
}

} // namespace
