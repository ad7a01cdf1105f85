/*
 * Checks the queries that return several vehicles: suggestions while typing, a customer's
 * vehicles, the SQL of the main list, and the workshop data with the payer of a guarantee. The
 * fixture stores six vehicles chosen so that each query has something to leave out or to place
 * last. Customer id -1 stands for the garage's own vehicles, stored without a customer. One test
 * installs a filter hook and checks which of these queries obey it.
 */
#include "data/reference/Societe.h"
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Keeps the ids of the customers and of the vehicles the tests look for. Five vehicles match the
// prefix AB1 by plate or VIN; the sixth, ZZ-100-AA, belongs to a customer but must stay out of the
// suggestions.
class ListesVehicules : public TestVehicules {
protected:
    void SetUp() override
    {
        TestVehicules::SetUp();
        FMartin = Client(QStringLiteral("C1"), QStringLiteral("Martin"));
        FDurand = Client(QStringLiteral("C2"), QStringLiteral("Durand"));
        FA = Stocker(QStringLiteral("AB-100-AA"), FDurand);
        FB = Stocker(QStringLiteral("AB-150-BB"), FMartin);
        FGarage = Stocker(QStringLiteral("AB-199-CC"));
        // No plate and no customer: it can be found just through its VIN, which begins with AB1
        // like the plates.
        TxVehicule vin = Vehicule(QString());
        vin.Vin = QStringLiteral("AB1VINQUELCONQUE");
        FVin = TxVehicules::Enregistrer(vin);
        TxVehicule inactif = Vehicule(QStringLiteral("AB-111-DD"), FMartin);
        inactif.Actif = false;
        FInactif = TxVehicules::Enregistrer(inactif);
        Stocker(QStringLiteral("ZZ-100-AA"), FMartin);
    }
    int32_t FMartin = 0, FDurand = 0, FA = 0, FB = 0, FGarage = 0, FVin = 0, FInactif = 0;
};

// Keeps the order of the suggestions, so comparing the result also checks the sorting.
QVector<int32_t> IdsDe(const QVector<TxVehiculePropose>& p)
{
    QVector<int32_t> r;
    for (const auto& v : p)
        r << v.Id;
    return r;
}

TEST_F(ListesVehicules, Propositions)
{
    // One character is too short to search, and a limit of 0 returns nothing.
    EXPECT_TRUE(TxVehicules::Proposer(QStringLiteral("a"), 0, 10).isEmpty());
    EXPECT_TRUE(TxVehicules::Proposer(QStringLiteral("ab"), 0, 0).isEmpty());
    // The dash is ignored, so the search is on AB1. The customer given does not restrict the
    // result, it just moves that customer's vehicles to the front.
    const QVector<TxVehiculePropose> p = TxVehicules::Proposer(QStringLiteral("ab-1"), FMartin, 10);
    ASSERT_EQ(p.size(), 4) << "keys or VINs beginning AB1, active only";
    EXPECT_EQ(p[0].Id, FB) << "the customer's first";
    EXPECT_EQ(p[0].Client, QStringLiteral("Martin"));
    EXPECT_EQ(p[0].ImmatCle, QStringLiteral("AB150BB"));
    EXPECT_FALSE(IdsDe(p).contains(FInactif));
    EXPECT_TRUE(IdsDe(p).contains(FVin));
    // Here -1 does restrict the result, to vehicles without a customer. The extra parentheses keep
    // the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(IdsDe(TxVehicules::Proposer(QStringLiteral("ab1"), -1, 10)), (QVector<int32_t>{FGarage, FVin}));
    EXPECT_EQ(TxVehicules::Proposer(QStringLiteral("ab1"), 0, 2).size(), 2);
}

TEST_F(ListesVehicules, DuClient)
{
    // Neither 0 nor -2 designates anyone; -1 below is the one negative id with a meaning.
    EXPECT_TRUE(TxVehicules::DuClient(0).isEmpty());
    EXPECT_TRUE(TxVehicules::DuClient(-2).isEmpty());
    const auto martin = TxVehicules::DuClient(FMartin);
    // The two active vehicles and the inactive one: unlike the suggestions, this list keeps
    // inactive vehicles.
    ASSERT_EQ(martin.size(), 3);
    EXPECT_EQ(martin.last().Id, FInactif) << "inactive last";
    const auto garage = TxVehicules::DuClient(-1);
    ASSERT_EQ(garage.size(), 2);
    EXPECT_EQ(garage[0].Id, FGarage);
    EXPECT_EQ(garage[1].Id, FVin) << "without registration after the others";
}

TEST_F(ListesVehicules, ListeAvecLeLibelleDuGarage)
{
    TxRenseignements r;
    r.Code = QStringLiteral("SOC");
    r.RaisonSociale = QStringLiteral("Rorade du Centre & Cie");
    TxSocieteDal::Enregistrer(r);
    EXPECT_EQ(LibelleVehiculeDuRivura(), QStringLiteral("Rorade du Centre & Cie (véhicule du garage)"));
    const QString sql = TxVehicules::SqlListe(QStringLiteral("SELECT * FROM V_VEHICULES"));
    // The company name contains an ampersand, and the SQL must not. The character is written as a
    // function call, and the query still returns the name intact.
    EXPECT_TRUE(sql.contains(QStringLiteral("ASCII_CHAR(38)"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(u'&'));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CLIENT FROM (") + sql + QStringLiteral(") WHERE ID_VEHICULE = ?"), {FGarage}),
              QStringLiteral("Rorade du Centre & Cie (véhicule du garage)"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CLIENT FROM (") + sql + QStringLiteral(") WHERE ID_VEHICULE = ?"), {FB}),
              QStringLiteral("Martin"));
    // Three letters are enough to designate the garage, once outer spaces are removed; two are
    // not.
    EXPECT_TRUE(DesigneLeRivura(QStringLiteral(" gar ")));
    EXPECT_FALSE(DesigneLeRivura(QStringLiteral("ga")));
    // All six vehicles of the fixture, the inactive one included.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM (") + sql + u')'), 6);
}

TEST_F(ListesVehicules, CrochetDuStock)
{
    // The column has no effect by itself: the vehicle is still suggested until the hook below
    // supplies a condition on it.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET HORS_PARC_CLIENT = TRUE WHERE ID_VEHICULE = ?"), {FB});
    EXPECT_TRUE(IdsDe(TxVehicules::Proposer(QStringLiteral("AB1"), 0, 10)).contains(FB));
    // The hook receives the table alias and returns a bare condition; the caller adds WHERE or
    // AND. Its outer spaces must be trimmed, as the expected texts show.
    FiltreParcClient = [](const QString& alias) { return QStringLiteral(" NOT %1.HORS_PARC_CLIENT ").arg(alias); };
    EXPECT_FALSE(IdsDe(TxVehicules::Proposer(QStringLiteral("AB1"), FMartin, 10)).contains(FB));
    const QString sql = TxVehicules::SqlListe(QString());
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" WHERE NOT V.HORS_PARC_CLIENT"))) << sql.toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") WHERE ID_VEHICULE = ?"), {FB}), 0);
    bool present = false;
    for (const auto& v : TxVehicules::DuClient(FMartin))
        present = present || v.Id == FB;
    EXPECT_TRUE(present) << "a customer's vehicles are not filtered";
    EXPECT_EQ(FiltreVehicules(QStringLiteral("X")), QStringLiteral(" AND NOT X.HORS_PARC_CLIENT"));
    // A blank condition must give no text at all, because an AND with nothing after it would break
    // the query.
    FiltreParcClient = [](const QString&) { return QStringLiteral("  "); };
    EXPECT_EQ(FiltreVehicules(QStringLiteral("X")), QString());
}

TEST_F(ListesVehicules, AtelierEtPayeur)
{
    const int32_t assureur = Client(QStringLiteral("ASS"), QStringLiteral("Assureur"));
    TxTarifPeinture t = TxTarifsPeinture::Nouveau();
    t.Code = QStringLiteral("nv676");
    t.Libelle = QStringLiteral("Noir");
    TxTarifsPeinture::Enregistrer(t);
    TxVehicule v = TxVehicules::Lire(FB);
    // Saving the rate filled in its id, so the vehicle can refer to it. The code typed as nv676 is
    // read back in upper case.
    v.IdTarifPeinture = t.Id;
    v.Kilometrage = 50000;
    TxGarantieVehicule sansPayeur, payee;
    sansPayeur.Km = 100000;
    payee.Nature = QStringLiteral("EXTENSION");
    payee.Km = 80000;
    payee.IdPayeur = assureur;
    // Stored with the extension first, yet read back with the manufacturer guarantee in front. The
    // one without a nature takes CONSTRUCTEUR by default.
    v.Garanties = {payee, sansPayeur};
    TxVehicules::Enregistrer(v);
    const TxAtelierVehicule a = TxVehicules::PourAtelier(FB);
    EXPECT_EQ(a.CodePeinture, QStringLiteral("NV676"));
    EXPECT_EQ(a.Kilometrage, 50000);
    ASSERT_EQ(a.Garanties.size(), 2);
    EXPECT_EQ(a.Garanties[0].Nature, QStringLiteral("CONSTRUCTEUR"));
    EXPECT_EQ(a.Garanties[1].NomPayeur, QStringLiteral("Assureur"));
    QString nature;
    // At the vehicle's own 50,000 km both guarantees run. The manufacturer's has no payer and is
    // passed over, so the extension's payer is returned with its nature.
    EXPECT_EQ(TxVehicules::PayeurGarantie(FB, {}, 0, nature), assureur);
    EXPECT_EQ(nature, QStringLiteral("extension"));
    // At 90,000 km the extension is past its 80,000 limit. The guarantee still running has no
    // payer, so the result is 0, and the nature left by the previous call is cleared.
    EXPECT_EQ(TxVehicules::PayeurGarantie(FB, {}, 90000, nature), 0);
    EXPECT_TRUE(nature.isEmpty());
    EXPECT_TRUE(TxVehicules::PourAtelier(0).CodePeinture.isEmpty());
}

} // namespace
