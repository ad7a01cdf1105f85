/*
 * Covers the selling side of the vehicle stock: building the invoice line for a sale or a
 * trade-in, finding a vehicle for sale, and reading the settings involved. Records enter the stock
 * through ordinary saves, then SQL moves them to a status or rate the test needs. The lines are
 * built and inspected but not saved in a document, so the tests look at prices, VAT code, account
 * and link text. VAT codes are looked up by rate, which is why the fixture controls the whole
 * list.
 */
#include "core/Preferences.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/ListesLivrees.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class VentesVO : public TestVehicules {
protected:
    void SetUp() override
    {
        TestVehicules::SetUp();
        // A code is found by its rate: only these three.
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
        // N20 and A20 share the rate 20, so a lookup by rate has to choose. The tests expect N20,
        // the one created with the extra flag, and expect it again when a rate such as 7 has no
        // code.
        CodeTva(QStringLiteral("N20"), 20, true);
        CodeTva(QStringLiteral("A20"), 20);
        CodeTva(QStringLiteral("R10"), 10);
    }
};

// Returns the ID_VOVN of the stock record, not the id of the vehicle; the sale functions and the
// SQL updates below take that one.
int32_t AVendre(const QString& immatriculation, const TxVehiculeParc& r, const QString& vin = {})
{
    TxVehicule v = Vehicule(immatriculation);
    v.Vin = vin;
    // Enregistrer works on a record it can modify, so it gets a copy and the caller's record stays
    // as given.
    TxVehiculeParc p = r;
    return TxParcVO::Enregistrer(v, p);
}

// A record sold under VAT: its line takes the price before tax and the rate given here, where
// ParcOccasion gives a margin sale on the price with tax.
TxVehiculeParc Neuf(const char* venteHt, double taux)
{
    TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VN"));
    r.FactureAchat = false;
    r.PrixAchatHT = M("9000");
    r.PrixVenteHT = M(venteHt);
    r.TauxTvaVente = taux;
    return r;
}

TEST_F(VentesVO, LigneDeVenteDuParc)
{
    TxPreferences::Ecrire(QStringLiteral("VOVN.COMPTE_VO"), QStringLiteral("707100"));
    const int32_t marge = AVendre(QStringLiteral("AA-111-AA"), ParcOccasion(M("8000"), M("15000")));
    // Under the margin scheme no VAT is shown, so the full price of 15000 goes into the before-tax
    // field with rate 0 and code MARGE. The cost of 8000 travels with the line.
    TxLigneVente l = TxVentesVO::LignePourVendre(marge);
    EXPECT_EQ(l.Reference, QStringLiteral("AA-111-AA"));
    EXPECT_EQ(l.CodeTva, QStringLiteral("MARGE"));
    EXPECT_EQ(l.TauxTva, 0);
    EXPECT_EQ(l.PrixUnitaireHt, M("15000"));
    EXPECT_EQ(l.Quantite, 1);
    EXPECT_EQ(l.PrixRevient, M("8000"));
    EXPECT_EQ(l.PrixAchat, M("8000"));
    EXPECT_EQ(l.OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(l.CompteVente, QStringLiteral("707100"));
    // A sale link carries the id of the stock record; the trade-in link in the next test carries
    // the id of the vehicle, which has no stock record yet.
    EXPECT_EQ(l.LienModule, QStringLiteral("VENTE:%1").arg(marge));
    EXPECT_TRUE(l.Libelle.endsWith(QStringLiteral("Régime particulier - Biens d'occasion")));

    // With VAT: the stock record's rate, else the default one, and its code;
    // without a setting, the account the dossier gives to that code.
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES ('R10', 'UNITE', '706010')"));
    // The account set above is for VO and this record is VN, so the account comes from the
    // TVA_COMPTES row for R10.
    const int32_t tva = AVendre(QStringLiteral("BB-222-BB"), Neuf("12500", 10));
    l = TxVentesVO::LignePourVendre(tva);
    EXPECT_EQ(l.CompteVente, QStringLiteral("706010"));
    EXPECT_EQ(l.PrixUnitaireHt, M("12500"));
    EXPECT_EQ(l.TauxTva, 10);
    EXPECT_EQ(l.CodeTva, QStringLiteral("R10"));
    EXPECT_FALSE(l.Libelle.contains(QStringLiteral("Régime particulier")));
    // A rate of zero means that none was given, not a sale free of VAT: the line falls back to 20
    // and N20.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET TAUX_TVA_VENTE = 0 WHERE ID_VOVN = ?"), {tva});
    l = TxVentesVO::LignePourVendre(tva);
    EXPECT_EQ(l.TauxTva, 20);
    EXPECT_EQ(l.CodeTva, QStringLiteral("N20"));

    struct Cas {
        const char* statut;
        const char* message;
    } cas[] = {{"VENDU", "BB-222-BB est déjà vendu."},
               {"SORTI", "BB-222-BB est sorti du parc VO/VN : il ne se vend plus."},
               {"ANNULE", "BB-222-BB est sorti du parc VO/VN : il ne se vend plus."},
               {"DETRUIT", "BB-222-BB est détruit : il ne se vend plus."}};
    for (const Cas& c : cas) {
        Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ? WHERE ID_VOVN = ?"), {QString::fromLatin1(c.statut), tva});
        // The expected messages hold accents and are read as UTF-8; fromLatin1, enough for the
        // status codes, would garble them.
        EXPECT_EQ(Refus([&] { TxVentesVO::LignePourVendre(tva); }), QString::fromUtf8(c.message)) << c.statut;
    }
    EXPECT_EQ(Refus([&] { TxVentesVO::LignePourVendre(999999); }), QStringLiteral("Ce véhicule n'est plus dans le parc VO/VN."));
}

TEST_F(VentesVO, LigneDeReprise)
{
    // The blanks around the account must be gone by the time it reaches the line.
    TxPreferences::Ecrire(QStringLiteral("VOVN.COMPTE_REPRISE"), QStringLiteral(" 707900 "));
    TxVehicule v = Vehicule(QStringLiteral("CC-333-CC"));
    v.VersionModele = QStringLiteral(" Clio  3 ");
    // The save fills v.Id, which the trade-ins and the expected links below use.
    TxVehicules::Enregistrer(v);
    // Under VAT the value with tax is brought back to a price before tax: 12000 / 1.2 = 10000, and
    // 13000 / 1.2 = 10833.33 after rounding. Without a regime the margin scheme applies and 13000
    // stays whole. The regime is accepted in small letters, but the link holds it in capitals.
    struct Cas {
        const char* valeur;
        const char* regime;
        const char* prix;
        const char* code;
        const char* lien;
    } cas[] = {{"12000", "tva", "10000", "N20", "REPRISE:%1:TVA"},
               {"13000", "TVA", "10833.33", "N20", "REPRISE:%1:TVA"},
               {"13000", "", "13000", "MARGE", "REPRISE:%1:MARGE"}};
    for (const Cas& c : cas) {
        TxReprise r;
        r.IdVehicule = v.Id;
        r.ValeurTTC = M(c.valeur);
        r.TypeTva = QString::fromLatin1(c.regime);
        const TxLigneVente l = TxVentesVO::LignePourReprendre(r);
        // The price stays positive and the quantity of -1 makes the line a deduction from the
        // invoice.
        EXPECT_EQ(l.Quantite, -1) << c.valeur;
        EXPECT_EQ(l.PrixUnitaireHt, M(c.prix)) << c.valeur;
        EXPECT_EQ(l.CodeTva, QString::fromLatin1(c.code)) << c.valeur;
        EXPECT_EQ(l.LienModule, QString::fromLatin1(c.lien).arg(v.Id)) << c.valeur;
        EXPECT_EQ(l.CompteVente, QStringLiteral("707900"));
        EXPECT_EQ(l.Libelle, QStringLiteral("Reprise de votre véhicule Clio 3"));
    }
    TxReprise r;
    r.IdVehicule = v.Id;
    EXPECT_EQ(Refus([&] { TxVentesVO::LignePourReprendre(r); }), QStringLiteral("Indiquez la valeur de la reprise."));
    // The value is set before the vehicle enters the stock, so the refusal that follows can come
    // from the stock check and not from the missing value.
    r.ValeurTTC = M("1000");
    TxParcVO::Basculer(v.Id, QStringLiteral("VO"));
    EXPECT_EQ(Refus([&] { TxVentesVO::LignePourReprendre(r); }), QStringLiteral("CC-333-CC est déjà dans le parc VO/VN."));
    r.IdVehicule = 999999;
    EXPECT_EQ(Refus([&] { TxVentesVO::LignePourReprendre(r); }), QStringLiteral("Le véhicule repris n'est plus au fichier."));
}

TEST_F(VentesVO, RechercheDuParc)
{
    const int32_t a = AVendre(QStringLiteral("AB-123-CD"), ParcOccasion(M("1000"), M("2000")), QStringLiteral("VF1AAA"));
    const int32_t b = AVendre(QStringLiteral("AB-124-CD"), ParcOccasion(M("1000"), M("3000")), QStringLiteral("VF1BBB"));
    const int32_t vendu = AVendre(QStringLiteral("AB-125-CD"), ParcOccasion(M("1000"), M("3000")));
    // This vehicle matches the same searches as the other two; its status alone must keep it out
    // of the results.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU' WHERE ID_VOVN = ?"), {vendu});

    EXPECT_TRUE(TxVentesVO::Chercher(QStringLiteral("   "), 10).isEmpty());
    EXPECT_TRUE(TxVentesVO::Chercher(QStringLiteral("AB"), 0).isEmpty());
    QVector<int32_t> trouves;
    // Hyphens, blanks and case do not count: ab-12 finds AB-123-CD and AB-124-CD, and leaves out
    // the sold AB-125-CD.
    for (const TxVehiculeAVendre& t : TxVentesVO::Chercher(QStringLiteral("ab-12"), 10))
        trouves << t.IdParc;
    EXPECT_EQ(trouves, (QVector<int32_t>{a, b}));
    EXPECT_EQ(TxVentesVO::Chercher(QStringLiteral("ab 12"), 1).size(), 1);
    // The VIN is searched anywhere in its text, so f1b is found inside VF1BBB.
    const QVector<TxVehiculeAVendre> vin = TxVentesVO::Chercher(QStringLiteral("f1b"), 10);
    ASSERT_EQ(vin.size(), 1);
    EXPECT_EQ(vin[0].Reference(), QStringLiteral("AB-124-CD"));
    EXPECT_EQ(vin[0].PrixVenteTTC, M("3000"));
    EXPECT_EQ(vin[0].Statut, QStringLiteral("PREPARATION"));
    // Punctuation has no registration key: VIN, make and model only.
    EXPECT_TRUE(TxVentesVO::Chercher(QStringLiteral("-"), 10).isEmpty());
    // A search text is data, never SQL.
    EXPECT_TRUE(TxVentesVO::Chercher(QStringLiteral("' OR 1=1 --"), 10).isEmpty());

    // Unlike the search, this lookup wants one whole registration or VIN, whatever the case or
    // hyphens, and returns 0 when it finds no vehicle for sale.
    EXPECT_EQ(TxVentesVO::TrouverParReference(QStringLiteral("ab123cd")), a);
    EXPECT_EQ(TxVentesVO::TrouverParReference(QStringLiteral("vf1bbb")), b);
    EXPECT_EQ(TxVentesVO::TrouverParReference(QStringLiteral("AB-125-CD")), 0);
    EXPECT_EQ(TxVentesVO::TrouverParReference(QString()), 0);
    // Two vehicles for sale under one key: none is chosen.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET IMMATRICULATION = 'AB-123-CD' WHERE ID_VEHICULE = ?"),
           {TxParcVO::Lire(b).IdVehicule});
    EXPECT_EQ(TxVentesVO::TrouverParReference(QStringLiteral("AB-123-CD")), 0);

    // SqlAVendre ends where a sort can be added, and callers may rely on P as the alias of the
    // stock table. The shared registration set above hides neither vehicle here, so the count is
    // 2.
    auto q = Connexion().Requete(TxVentesVO::SqlAVendre() + QStringLiteral(" ORDER BY P.ID_VOVN"));
    int n = 0;
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        ++n;
    EXPECT_EQ(n, 2);
}

TEST_F(VentesVO, ReglagesEtDisponibilite)
{
    // The argument chooses between the VOVN setting and the REPARATION one. A setting that is
    // absent or not a number, such as abc, gives 0, while " 2 " is trimmed and gives 2.
    EXPECT_EQ(TxVentesVO::ModeleCommande(true), 0);
    TxVentesVO::EcrirePreference(QStringLiteral("VOVN.MODELE_COMMANDE_VOVN"), QStringLiteral(" 2 "));
    TxVentesVO::EcrirePreference(QStringLiteral("VOVN.MODELE_COMMANDE_REPARATION"), QStringLiteral("abc"));
    EXPECT_EQ(TxVentesVO::LirePreference(QStringLiteral("VOVN.MODELE_COMMANDE_VOVN")), QStringLiteral("2"));
    EXPECT_EQ(TxVentesVO::ModeleCommande(true), 2);
    EXPECT_EQ(TxVentesVO::ModeleCommande(false), 0);
    // The dossier carries the link tables of the document trade.
    EXPECT_TRUE(TxVentesVO::Disponible());
    EXPECT_EQ(TxVentesVO::CodeTvaDuTaux(20), QStringLiteral("N20"));
    EXPECT_EQ(TxVentesVO::CodeTvaDuTaux(7), QStringLiteral("N20"));
}

} // namespace
