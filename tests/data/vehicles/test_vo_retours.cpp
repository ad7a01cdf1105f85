#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VORetours.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

const qint64 Facture = 900001;

class VORetours : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        CodeTva(QStringLiteral("N20"), 20, true);
        FAcheteur = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
    }

    // A stock vehicle sold by the invoice to the buyer, who owns it now;
    // asking prices 10000/12000, sold 9000/10800.
    int32_t Vendu(const QString& immatriculation, const QString& statutAvant)
    {
        TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VO"));
        r.PrixAchatTTC = M("7000");
        const int32_t parc = EnParc(immatriculation, r);
        Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU', STATUT_AVANT_VENTE = ?, PRIX_DEMANDE_HT = 10000, "
                              "PRIX_DEMANDE_TTC = 12000, PRIX_VENTE_HT = 9000, PRIX_VENTE_TTC = 10800, TAUX_TVA_VENTE = 20, "
                              "ID_TIERS_ACHETEUR = ?, ACHETEUR = 'Martin', ACHETEUR_ADRESSE = '1 rue A', "
                              "DATE_VENTE = '2026-12-01', DATE_SORTIE = '2026-12-01', KM_VENTE = 50000, "
                              "ID_PIECE_VENTE = ?, NUMERO_VENTE = 'FA-001' WHERE ID_VOVN = ?"),
               {statutAvant.isEmpty() ? QVariant() : QVariant(statutAvant), FAcheteur, Facture, parc});
        Ecrire(QStringLiteral("UPDATE VEHICULES SET ID_CLIENT = ? WHERE ID_VEHICULE = ?"), {FAcheteur, Vehicule(parc)});
        return parc;
    }
    // A vehicle of the customer taken in trade by the invoice, in the
    // status given; the vehicle carries the purchase data.
    int32_t Repris(const QString& immatriculation, const QString& statut, bool numerote = true)
    {
        const int32_t parc = EnParc(immatriculation);
        Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ?, ORIGINE = 'REPRISE', ID_TIERS_VENDEUR = ?, "
                              "VENDEUR = 'Martin', ID_PIECE_REPRISE = ?, NUMERO_REPRISE = 'FA-001', DATE_ACHAT = '2026-12-01' "
                              "WHERE ID_VOVN = ?"),
               {statut, FAcheteur, Facture, parc});
        if (!numerote)
            Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {parc});
        Ecrire(QStringLiteral("UPDATE VEHICULES SET DATE_ACHAT = '2026-12-01', PRIX_ACHAT = 5000, ACHETE_A = 'Martin' "
                              "WHERE ID_VEHICULE = ?"),
               {Vehicule(parc)});
        return parc;
    }
    static int32_t Vehicule(int32_t parc)
    {
        return Compte(QStringLiteral("SELECT ID_VEHICULE FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {parc});
    }
    static QString Colonne(const char* colonne, int32_t parc)
    {
        return Valeur(QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR(250)), '<nul>') FROM VOVN_VEHICULES WHERE ID_VOVN = ?")
                          .arg(QLatin1String(colonne)),
                      {parc});
    }
    static int Version(int32_t parc)
    {
        return Compte(QStringLiteral("SELECT VERSION_LIGNE FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {parc});
    }
    // A credit note whose lines give back the links, drawn from the invoice.
    TxPieceVente Avoir(const QStringList& liens, qint64 origine = Facture)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("AVOCLI"));
        p.IdTiers = FAcheteur;
        p.ModeModule = QStringLiteral("VOVN");
        p.IdPieceOrigine = origine;
        for (const QString& lien : liens) {
            TxLigneVente l;
            l.Reference = QStringLiteral("REF");
            l.Libelle = QStringLiteral("Véhicule");
            l.Quantite = 1;
            l.PrixUnitaireHt = M("100.00");
            l.LienModule = lien;
            p.Lignes << l;
        }
        return p;
    }

    int32_t FAcheteur = 0;
};

TEST_F(VORetours, RemettreRendLeVehiculeVenduAuParc)
{
    // The status before the sale comes back, VENTE when none was kept.
    const struct {
        const char* avant;
        const char* apres;
    } cas[] = {{"RESERVE", "RESERVE"}, {"PREPARATION", "PREPARATION"}, {"", "VENTE"}};
    int i = 0;
    for (const auto& c : cas) {
        const int32_t parc = Vendu(QStringLiteral("AA-%1-AA").arg(++i), QString::fromLatin1(c.avant));
        const QString police = Colonne("NUMERO_POLICE", parc);
        ASSERT_NE(police, QStringLiteral("<nul>"));
        TxPiecesVO::Remettre(parc);
        EXPECT_EQ(Colonne("STATUT", parc), QString::fromLatin1(c.apres)) << c.avant;
        // At its asking prices again, without buyer nor sale.
        EXPECT_EQ(Colonne("PRIX_VENTE_HT", parc), QStringLiteral("10000.0000"));
        EXPECT_EQ(Colonne("PRIX_VENTE_TTC", parc), QStringLiteral("12000.0000"));
        for (const char* vide : {"STATUT_AVANT_VENTE", "ID_TIERS_ACHETEUR", "ACHETEUR", "ACHETEUR_ADRESSE", "DATE_VENTE",
                                 "DATE_SORTIE", "KM_VENTE", "ID_PIECE_VENTE", "NUMERO_VENTE"})
            EXPECT_EQ(Colonne(vide, parc), QStringLiteral("<nul>")) << vide;
        EXPECT_EQ(Colonne("PRIX_DEMANDE_TTC", parc), QStringLiteral("0.0000"));
        // The sale rate and the police book stay.
        EXPECT_EQ(TxParcVO::Lire(parc).TauxTvaVente, 20);
        EXPECT_EQ(Colonne("NUMERO_POLICE", parc), police);
        // The buyer's fleet loses it; it leaves the customers' fleet again.
        const TxVehicule v = TxVehicules::Lire(Vehicule(parc));
        EXPECT_EQ(v.IdClient, 0);
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE HORS_PARC_CLIENT AND ID_VEHICULE = ?"), {v.Id}),
                  1);
        // Put back once: a second call finds nothing to undo.
        const int version = Version(parc);
        TxPiecesVO::Remettre(parc);
        EXPECT_EQ(Version(parc), version);
    }
}

TEST_F(VORetours, RemettreSansVenteOuRevenuDepuis)
{
    // Never sold, or gone: nothing happens.
    const int32_t libre = EnParc(QStringLiteral("AA-111-AA"));
    const int version = Version(libre);
    TxPiecesVO::Remettre(libre);
    TxPiecesVO::Remettre(987654);
    EXPECT_EQ(Version(libre), version);
    EXPECT_EQ(Colonne("STATUT", libre), QStringLiteral("PREPARATION"));

    // Sold, then taken in trade again: that sale no longer undoes.
    const int32_t parc = Vendu(QStringLiteral("BB-222-BB"), QStringLiteral("VENTE"));
    Ecrire(QStringLiteral("INSERT INTO VOVN_VEHICULES (ID_VEHICULE, STATUT, ORIGINE) VALUES (?, 'PREPARATION', 'REPRISE')"),
           {Vehicule(parc)});
    EXPECT_EQ(Refus([&] { TxPiecesVO::Remettre(parc); }),
              QStringLiteral("BB-222-BB est revenu dans le parc VO/VN depuis sa vente : cette vente ne se défait plus."));
    EXPECT_EQ(Colonne("STATUT", parc), QStringLiteral("VENDU"));
    EXPECT_EQ(TxVehicules::Lire(Vehicule(parc)).IdClient, FAcheteur);
}

TEST_F(VORetours, RemettreEnConflitNeGardeRien)
{
    // Another workstation holds an uncommitted change of the stock record:
    // the vehicle's new owner-less state is rolled back with the refusal.
    const int32_t parc = Vendu(QStringLiteral("AA-111-AA"), QStringLiteral("VENTE"));
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET VENDEUR = 'Autre' WHERE ID_VOVN = ?"), {parc});
    EXPECT_ANY_THROW(TxPiecesVO::Remettre(parc));
    autre->DansTransaction([] {});
    EXPECT_EQ(TxVehicules::Lire(Vehicule(parc)).IdClient, FAcheteur);
    EXPECT_EQ(Colonne("STATUT", parc), QStringLiteral("VENDU"));
    EXPECT_EQ(Colonne("ID_PIECE_VENTE", parc), QString::number(Facture));
}

TEST_F(VORetours, RendreSelonLeStatutDeLaReprise)
{
    const struct {
        const char* statut;
        bool rendu;
    } cas[] = {{"PREPARATION", true}, {"VENTE", true}, {"RESERVE", true}, {"DETRUIT", true},
               {"SORTI", false},      {"ANNULE", false}};
    int i = 0;
    for (const auto& c : cas) {
        const int32_t parc = Repris(QStringLiteral("AA-%1-AA").arg(++i), QString::fromLatin1(c.statut));
        const int32_t vehicule = Vehicule(parc);
        const int version = Version(parc);
        TxPiecesVO::Rendre(parc);
        const TxVehicule v = TxVehicules::Lire(vehicule);
        if (c.rendu) {
            // Back with its former owner, without purchase data.
            EXPECT_EQ(v.IdClient, FAcheteur) << c.statut;
            EXPECT_TRUE(v.DateAchat.EstVide()) << c.statut;
            EXPECT_EQ(v.PrixAchat, Monnaie()) << c.statut;
            EXPECT_EQ(v.AcheteA, QString()) << c.statut;
            EXPECT_EQ(Colonne("STATUT", parc), QStringLiteral("ANNULE")) << c.statut;
        } else {
            EXPECT_EQ(Version(parc), version) << c.statut;
            EXPECT_EQ(v.IdClient, 0) << c.statut;
            EXPECT_EQ(v.AcheteA, QStringLiteral("Martin")) << c.statut;
        }
    }
    // Sold again since: the trade-in no longer undoes.
    const int32_t revendu = Repris(QStringLiteral("BB-222-BB"), QStringLiteral("VENDU"));
    EXPECT_EQ(Refus([&] { TxPiecesVO::Rendre(revendu); }),
              QStringLiteral("Le véhicule repris BB-222-BB a déjà été revendu : sa reprise ne se défait plus."));
    EXPECT_EQ(Colonne("STATUT", revendu), QStringLiteral("VENDU"));
    EXPECT_EQ(TxVehicules::Lire(Vehicule(revendu)).AcheteA, QStringLiteral("Martin"));
}

TEST_F(VORetours, RendreGardeLeLivreDePoliceComplet)
{
    // Numbered: the row stays in the book, cancelled today, without its
    // trade-in document; not numbered: the row goes.
    const int32_t numerote = Repris(QStringLiteral("AA-111-AA"), QStringLiteral("PREPARATION"));
    const QString police = Colonne("NUMERO_POLICE", numerote);
    const int32_t libre = Repris(QStringLiteral("BB-222-BB"), QStringLiteral("PREPARATION"), false);
    const int32_t vehiculeLibre = Vehicule(libre);
    TxPiecesVO::Rendre(numerote);
    TxPiecesVO::Rendre(libre);
    EXPECT_EQ(Colonne("STATUT", numerote), QStringLiteral("ANNULE"));
    EXPECT_EQ(Colonne("NUMERO_POLICE", numerote), police);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ? AND DATE_SORTIE = CURRENT_DATE"),
                     {numerote}),
              1);
    EXPECT_EQ(Colonne("ID_PIECE_REPRISE", numerote), QStringLiteral("<nul>"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM V_VOVN_LIVRE_POLICE WHERE NUMERO_POLICE = ?"), {police}), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {libre}), 0);
    EXPECT_EQ(TxVehicules::Lire(vehiculeLibre).IdClient, FAcheteur);
    // Both are back in the customer's fleet.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE HORS_PARC_CLIENT")), 0);
}

TEST_F(VORetours, DefaireRejointLaTransactionDeLAppelant)
{
    // Called from a document's save: the caller's rollback takes it away.
    const int32_t vendu = Vendu(QStringLiteral("AA-111-AA"), QStringLiteral("VENTE"));
    const int32_t repris = Repris(QStringLiteral("BB-222-BB"), QStringLiteral("PREPARATION"), false);
    EXPECT_ANY_THROW(Connexion().DansTransaction([&] {
        TxPiecesVO::DefaireVente(vendu);
        TxPiecesVO::DefaireReprise(repris);
        throw EZov(QStringLiteral("refus du document"));
    }));
    EXPECT_EQ(Colonne("STATUT", vendu), QStringLiteral("VENDU"));
    EXPECT_EQ(TxVehicules::Lire(Vehicule(vendu)).IdClient, FAcheteur);
    EXPECT_EQ(Colonne("STATUT", repris), QStringLiteral("PREPARATION"));
    EXPECT_EQ(TxVehicules::Lire(Vehicule(repris)).IdClient, 0);
}

TEST_F(VORetours, AvoirListeCeQuIlPeutRendre)
{
    const int32_t vendu = Vendu(QStringLiteral("AA-111-AA"), QStringLiteral("VENTE"));
    const int32_t repris = Repris(QStringLiteral("BB-222-BB"), QStringLiteral("VENTE"));
    Ecrire(QStringLiteral("UPDATE VEHICULES SET VERSION_MODELE = '1.2 essence' WHERE ID_VEHICULE = ?"), {Vehicule(vendu)});
    const TxPieceVente avoir = Avoir({TxLienVO::Reprise(Vehicule(repris), QStringLiteral("MARGE")), QString(),
                                      TxLienVO::Vente(vendu)});
    const QVector<TxRetourVO> retours = TxPiecesVO::RetoursPossibles(avoir);
    ASSERT_EQ(retours.size(), 2);
    EXPECT_EQ(retours[0].Role, QStringLiteral("REPRISE"));
    EXPECT_EQ(retours[0].IdParc, repris);
    EXPECT_EQ(retours[0].Reference, QStringLiteral("BB-222-BB"));
    EXPECT_EQ(retours[1].Role, QStringLiteral("VENTE"));
    EXPECT_EQ(retours[1].IdParc, vendu);
    EXPECT_EQ(retours[1].Reference, QStringLiteral("AA-111-AA"));
    EXPECT_EQ(retours[1].Designation, QStringLiteral("1.2 essence"));

    // Not a credit note, or a line that does not count: nothing.
    TxPieceVente facture = avoir;
    facture.TypePiece = QStringLiteral("FACCLI");
    EXPECT_TRUE(TxPiecesVO::RetoursPossibles(facture).isEmpty());
    TxPieceVente horsTotal = avoir;
    for (TxLigneVente& l : horsTotal.Lignes)
        l.NonCompris = true;
    EXPECT_TRUE(TxPiecesVO::RetoursPossibles(horsTotal).isEmpty());
    // A credit note of another invoice finds no trade-in.
    EXPECT_EQ(TxPiecesVO::RetoursPossibles(Avoir({TxLienVO::Reprise(Vehicule(repris), QStringLiteral("MARGE"))}, 77)).size(),
              0);

    // Sold again since by another invoice: not this credit note's sale.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET ID_PIECE_VENTE = 78 WHERE ID_VOVN = ?"), {vendu});
    EXPECT_EQ(TxPiecesVO::RetoursPossibles(avoir).size(), 1);
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET ID_PIECE_VENTE = ? WHERE ID_VOVN = ?"), {Facture, vendu});

    // Once both are handled, it lists neither.
    TxPiecesVO::Remettre(vendu);
    TxPiecesVO::Rendre(repris);
    EXPECT_TRUE(TxPiecesVO::RetoursPossibles(avoir).isEmpty());
}

TEST_F(VORetours, LigneVenueDUneAutreFacture)
{
    // The line names its own invoice: the trade-in is found even though the
    // credit note as a whole comes from another document; a trade-in sold
    // or taken out since is not offered.
    const int32_t repris = Repris(QStringLiteral("BB-222-BB"), QStringLiteral("PREPARATION"));
    TxPieceVente avoir = Avoir({TxLienVO::Reprise(Vehicule(repris), QStringLiteral("TVA"))}, 77);
    avoir.Lignes[0].IdPieceOrigine = Facture;
    ASSERT_EQ(TxPiecesVO::RetoursPossibles(avoir).size(), 1);
    for (const char* statut : {"VENDU", "DETRUIT", "SORTI"}) {
        Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ? WHERE ID_VOVN = ?"), {QString::fromLatin1(statut), repris});
        EXPECT_TRUE(TxPiecesVO::RetoursPossibles(avoir).isEmpty()) << statut;
    }
}

// Through the real saves: an invoice sells one vehicle and takes one in
// trade, its credit note gives both back.
class VORetoursFacture : public VORetours {
protected:
    void SetUp() override
    {
        VORetours::SetUp();
        InstallerCrochetsVO();
    }
    void TearDown() override
    {
        RetirerCrochetsVO();
        VORetours::TearDown();
    }
};

TEST_F(VORetoursFacture, AvoirRendVenteEtReprise)
{
    TxVehiculeParc r = ParcOccasion(M("8000"), M("15000"));
    r.Statut = QStringLiteral("VENTE");
    const int32_t vendu = EnParc(QStringLiteral("AA-111-AA"), r);
    TxReprise reprise;
    reprise.IdVehicule = Stocker(QStringLiteral("DD-444-DD"), FAcheteur);
    reprise.ValeurTTC = M("3000");
    TxPieceVente facture = TxVentesVO::FactureDeVente(vendu, FAcheteur, {}, M("14000"), reprise);
    const qint64 idFacture = P::EnregistrerValide(facture);
    ASSERT_EQ(TxParcVO::Lire(vendu).Statut, QStringLiteral("VENDU"));
    const int32_t repris =
        Compte(QStringLiteral("SELECT ID_VOVN FROM VOVN_VEHICULES WHERE ID_PIECE_REPRISE = ?"), {idFacture});
    ASSERT_GT(repris, 0);
    const QString police = Colonne("NUMERO_POLICE", repris);
    ASSERT_NE(police, QStringLiteral("<nul>"));

    // The credit note alone leaves the stock as it is.
    TxPieceVente avoir = P::Transformer(idFacture, QStringLiteral("AVOCLI"));
    const qint64 idAvoir = P::EnregistrerValide(avoir);
    EXPECT_EQ(TxParcVO::Lire(vendu).Statut, QStringLiteral("VENDU"));
    const QVector<TxRetourVO> retours = TxPiecesVO::RetoursPossibles(P::Charger(idAvoir));
    ASSERT_EQ(retours.size(), 2);
    EXPECT_EQ(retours[0].Role, QStringLiteral("VENTE"));
    EXPECT_EQ(retours[0].IdParc, vendu);
    EXPECT_EQ(retours[0].Reference, QStringLiteral("AA-111-AA"));
    EXPECT_EQ(retours[1].Role, QStringLiteral("REPRISE"));
    EXPECT_EQ(retours[1].IdParc, repris);
    EXPECT_EQ(retours[1].Reference, QStringLiteral("DD-444-DD"));

    TxPiecesVO::Remettre(vendu);
    TxPiecesVO::Rendre(repris);
    EXPECT_TRUE(TxPiecesVO::RetoursPossibles(P::Charger(idAvoir)).isEmpty());
    // For sale again at its asking price; the trade-in stays in the police
    // book, cancelled today, and is the customer's again.
    const TxVehiculeParc s = TxParcVO::Lire(vendu);
    EXPECT_EQ(s.Statut, QStringLiteral("VENTE"));
    EXPECT_EQ(s.PrixVenteTTC, M("15000"));
    EXPECT_EQ(s.IdAcheteur, 0);
    EXPECT_EQ(TxVehicules::Lire(s.IdVehicule).IdClient, 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE ID_VOVN = ? AND STATUT = 'ANNULE' "
                                    "AND DATE_SORTIE = CURRENT_DATE AND NUMERO_POLICE = ?"),
                     {repris, police}),
              1);
    EXPECT_EQ(TxVehicules::Lire(reprise.IdVehicule).IdClient, FAcheteur);
}

} // namespace
