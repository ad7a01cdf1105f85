// The customer payment dialog on its real widgets against the test server,
// reached through a relay that drops the answer once the commit has reached
// the server: the box says the payment may have been saved (never
// « réessayez »), the fields stay frozen with what was typed; once the
// server answers, « Enregistrer » asks the key first and says the payment
// saved with its number: one payment in all.
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/23-payments/Paiements.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Nombre.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class SaisieSansReponseServeur : public ::testing::Test, protected DossierEditeur {
protected:
    std::unique_ptr<TxRelaisServeur> FRelais;
    std::function<int(QDialog*)> FSurReglement;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        Preparer(ModeBase::Serveur);
        InstallerEcransPaiements();
        auto parLibelle = SurMontrerModal;
        SurMontrerModal = [this, parLibelle](QDialog* d) {
            if (d->objectName() == QLatin1String("DialogueReglement") && FSurReglement)
                return FSurReglement(d);
            return parLibelle(d);
        };
    }
    void TearDown() override
    {
        SurAvantValidation = nullptr;
        if (FRelais) {
            Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
            FFenetre.reset();
            Finir();
        }
        FRelais.reset();
    }
};

TEST_F(SaisieSansReponseServeur, ReglementDitEnregistreUneSeuleFois)
{
    const qint64 facture = FactureDeCent();
    const QVector<qint64> echeances = IdsEcheances(facture);
    CouperALaValidation(*FRelais, true);
    int appels = 0;
    bool fige = false;
    FSurReglement = [&](QDialog* d) {
        if (++appels == 1)
            return mrEnregistrerReglement;
        // Shown again after the box: what was typed, frozen; then the
        // server answers and the person saves again.
        auto* montant = d->findChild<TZov_Nombre*>(QStringLiteral("NbMontant"));
        fige = montant && montant->LectureSeule();
        EXPECT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
        return mrEnregistrerReglement;
    };
    FMessages.clear();
    EXPECT_TRUE(SaisirReglement(FClient, 0, echeances));
    EXPECT_EQ(appels, 2);
    EXPECT_TRUE(fige);
    ASSERT_EQ(FMessages.size(), 2) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(FMessages[0], TexteValidationIncertaine(true));
    // Named by its number, whom it came from and how much.
    EXPECT_EQ(FMessages[1], QStringLiteral("Connexion rétablie : le règlement RC-000001 (LENOIR, %1) a été enregistré avant la "
                                           "coupure du serveur.")
                                .arg(FormaterMontantSymbole(M("120"))));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, -1), 1);
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(facture).EstNul());
}

} // namespace
