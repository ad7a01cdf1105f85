/*
 * Checks the due date of the technical inspection stored on each vehicle: its recalculation, the
 * pass that applies the rule once per dossier, and the reminders attached to it. Vehicles are
 * saved normally, then some columns are changed by SQL behind the data layer's back to create
 * stale rows. The recalculation must repair those and leave correct rows alone. A preference
 * records that the pass has succeeded, and it is written just when the pass goes through.
 */
#include "core/Preferences.h"
#include "core/TacheFond.h"
#include "tests/support/Attente.h"
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class EcheancesVehicules : public TestVehicules {};

// Saves a vehicle with a single inspection on the given day, which is enough for the save to
// compute a due date.
int32_t VehiculeAvecVisite(const QString& immat, DateHeure visite)
{
    TxVehicule v = Vehicule(immat);
    TxControleVehicule c;
    c.Jour = visite;
    v.Controles = {c};
    return TxVehicules::Enregistrer(v);
}

TEST_F(EcheancesVehicules, FichierCoherentNeReecritRien)
{
    const int32_t id = VehiculeAvecVisite(QStringLiteral("AB-123-CD"), J(2025, 3, 15));
    Stocker(QStringLiteral("EF-456-GH"));
    // The row version shows whether the recalculation wrote to the row, even if the values had
    // stayed the same.
    const int version = Compte(QStringLiteral("SELECT VERSION_LIGNE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id});
    EXPECT_EQ(TxVehicules::RecalculerEcheances(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}), version);

    Ecrire(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = '2000-01-01', CT_ATTENDU = 'CV' WHERE ID_VEHICULE = ?"), {id});
    // Inserted by SQL, so the save does not recompute anything. Both inspections are dated 15
    // March, and the one added last must decide: its due date is 14 May 2025.
    Ecrire(QStringLiteral("INSERT INTO CONTROLES_TECHNIQUES (ID_VEHICULE, DATE_CONTROLE, RESULTAT) VALUES (?, '2025-03-15', 'S')"),
           {id});
    // Counts corrected vehicles: the other one has no inspection and was already right, so it is
    // not included.
    EXPECT_EQ(TxVehicules::RecalculerEcheances(), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CT_ECHEANCE || ' ' || CT_ATTENDU FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}),
              QStringLiteral("2025-05-14 CV")) << "the later inspection of one day decides";
}

TEST_F(EcheancesVehicules, RegleAppliqueeUneFoisEtEchecSilencieux)
{
    const int32_t id = VehiculeAvecVisite(QStringLiteral("AB-123-CD"), J(2025, 3, 15));
    // Gives the pass a row to repair; with nothing to update, the trigger below would not fire and
    // the failure would not be tested.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = NULL WHERE ID_VEHICULE = ?"), {id});
    Ecrire(QStringLiteral("CREATE EXCEPTION E_TEST_CT 'refus'"));
    Ecrire(QStringLiteral("CREATE TRIGGER TR_TEST_CT FOR VEHICULES BEFORE UPDATE AS BEGIN EXCEPTION E_TEST_CT; END"));
    EXPECT_NO_THROW(TxVehicules::AppliquerRegleCt());
    // The failure is swallowed, but the marker must stay absent, otherwise the pass would not be
    // tried again and the due date would remain empty.
    EXPECT_FALSE(TxPreferences::Existe(QStringLiteral("VEHICULES.REGLE_CT")));
    Ecrire(QStringLiteral("DROP TRIGGER TR_TEST_CT"));

    TxVehicules::AppliquerRegleCt();
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("VEHICULES.REGLE_CT"), QString()), QStringLiteral("1"));
    EXPECT_FALSE(Valeur(QStringLiteral("SELECT CT_ECHEANCE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}).isEmpty());
    // Emptied again after the marker was written: the next call must leave it empty, which proves
    // that the pass stops at the marker.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = NULL WHERE ID_VEHICULE = ?"), {id});
    TxVehicules::AppliquerRegleCt();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE CT_ECHEANCE IS NULL")), 1)
        << "once per dossier";
}

// The list of vehicles runs the once-per-dossier pass as a background task,
// on the task's own connection.
TEST_F(EcheancesVehicules, RegleAppliqueeEnTacheDeFond)
{
    const int32_t id = VehiculeAvecVisite(QStringLiteral("AB-123-CD"), J(2025, 3, 15));
    Ecrire(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = NULL WHERE ID_VEHICULE = ?"), {id});
    bool fini = false;
    QString erreur;
    TxTacheFond::Lancer([] { TxVehicules::AppliquerRegleCt(); },
                        [&](const QString& e) {
                            // The message is stored before the flag, so it is already there when
                            // the wait ends.
                            erreur = e;
                            fini = true;
                        });
    ASSERT_TRUE(Attendre([&] { return fini; }));
    EXPECT_EQ(erreur, QString());
    // The task worked on another connection, so this value is visible here because its transaction
    // was committed.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'VEHICULES.REGLE_CT'")), QStringLiteral("1"));
    EXPECT_FALSE(Valeur(QStringLiteral("SELECT CT_ECHEANCE FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}).isEmpty());
}

TEST_F(EcheancesVehicules, Relances)
{
    // No inspection, hence no due date, and a reminder has nothing to refer to.
    const int32_t sans = Stocker(QStringLiteral("EF-456-GH"));
    EXPECT_EQ(Refus([&] { TxVehicules::NoterRelance(sans, QStringLiteral("COURRIEL"), {}, {}); }),
              QStringLiteral("Ce véhicule n'a pas d'échéance de contrôle technique : rien à relancer."));
    const int32_t id = VehiculeAvecVisite(QStringLiteral("AB-123-CD"), J(2025, 3, 15));
    // The means is upper-cased, the recipient trimmed, and an empty date becomes today.
    TxVehicules::NoterRelance(id, QStringLiteral("courriel"), QStringLiteral("  a@b.fr "), {});
    TxRelanceControle r = TxVehicules::DerniereRelance(id);
    EXPECT_EQ(r.Moyen, QStringLiteral("COURRIEL"));
    EXPECT_EQ(r.Destinataire, QStringLiteral("a@b.fr"));
    EXPECT_EQ(r.Jour, DateHeure::Aujourdhui());
    // A means outside the known codes is stored as AUTRE, and an empty recipient as NULL rather
    // than as an empty text.
    TxVehicules::NoterRelance(id, QStringLiteral("Téléphone"), QString(), J(2030, 1, 1));
    r = TxVehicules::DerniereRelance(id);
    EXPECT_EQ(r.Moyen, QStringLiteral("AUTRE"));
    EXPECT_EQ(r.Jour, J(2030, 1, 1));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CONTROLE WHERE DESTINATAIRE IS NULL")), 1);

    // Once a later inspection is saved, the earlier reminders no longer count, even the one dated
    // 2030. An empty record comes back instead of an error.
    TxVehicule v = TxVehicules::Lire(id);
    TxControleVehicule c;
    c.Jour = J(2026, 3, 1);
    v.Controles.push_back(c);
    TxVehicules::Enregistrer(v);
    r = TxVehicules::DerniereRelance(id);
    EXPECT_TRUE(r.Jour.EstVide());
    EXPECT_TRUE(r.Moyen.isEmpty());
}

} // namespace
