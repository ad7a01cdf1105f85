#pragma once
// Small helpers of the vehicle tests: customers written behind the holders'
// back, a vehicle ready to save, and an empty hook after each test.
#include "core/Connexion.h"
#include "data/vehicles/Vehicules.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

namespace zov::test {

inline DateHeure J(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

// A customer whose principal billing address carries the name.
inline int32_t Client(const QString& code, const QString& nom)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"));
        q->LierPositions({code});
        q->Executer();
        id = q->Champ(0).Entier();
        if (!nom.isEmpty())
            Connexion().Executer(
                QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                {id, nom});
    });
    return id;
}

inline TxVehicule Vehicule(const QString& immatriculation, int32_t idClient = 0)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = immatriculation;
    v.IdClient = idClient;
    return v;
}

inline int32_t Stocker(const QString& immatriculation, int32_t idClient = 0)
{
    TxVehicule v = Vehicule(immatriculation, idClient);
    return TxVehicules::Enregistrer(v);
}

class TestVehicules : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        FiltreParcClient = nullptr;
        TestBaseEmbarquee::TearDown();
    }
};

} // namespace zov::test
