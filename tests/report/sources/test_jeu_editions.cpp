// Every printed document of a dossier saved through the data layer.
#include "core/Connexion.h"
#include "report/language/Fonctions.h"
#include "report/sources/SourceEditions.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/JeuEditions.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// The inherited data set supplies FPieces, FRemise, FRelance and FClientPro; this class adds the
// source under test and a fixed clock.
class JeuEditions : public zov::test::JeuEditions, protected zov::test::OutilsSource {
protected:
    void SetUp() override
    {
        // The base set-up runs first because TxSourceEditions::Creer refuses to work without an
        // open database.
        zov::test::JeuEditions::SetUp();
        DefinirHorloge([] { return Maintenant(); });
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        // The source is released before the base class tears down what it reads, and the clock is
        // reset so that the fixed time doesn't reach later tests.
        FSource.reset();
        DefinirHorloge(nullptr);
        zov::test::JeuEditions::TearDown();
    }
    // The root must already be declared: the pointer returned by Racine is used unchecked.
    QString Texte(const QString& racine, const char* champ) { return FSource->Racine(racine)->Valeur(U(champ)).EnTexte(); }
    PxSourceEditions FSource;
};

TEST_F(JeuEditions, ChaqueDocumentSeDeclareSousSaRacine)
{
    // An empty map would let the loop pass without checking anything, hence the assertion on the
    // count.
    ASSERT_EQ(FPieces.size(), 18);
    for (auto it = FPieces.cbegin(); it != FPieces.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString racine = TxPiecesVente::NomEdition(it.key());
        FSource->DeclarerDocument(it.value());
        ASSERT_TRUE(FSource->Racine(racine));
        EXPECT_EQ(Texte(racine, "Type"), it.key());
        const PxListe lignes = FSource->OuvrirTable(racine + U("Lignes"), {});
        EXPECT_GE(lignes->Nombre(), 1);
        EXPECT_TRUE(FSource->Racine(racine + U("Acompte")));
    }
    // The loop has already declared this document, so this also shows that declaring one twice in
    // the same source is accepted.
    FSource->DeclarerDocument(FPieces.value(U("FACCLI")));
    EXPECT_FALSE(Texte(U("Facture"), "Numero").isEmpty());
    EXPECT_EQ(Texte(U("Facture"), "VehiculeImmatriculation"), U("AB-123-CD"));
    EXPECT_EQ(Texte(U("Facture"), "NbTauxTVA"), U("2"));
    // Colonne joins the rows with commas, so an empty value shows as nothing between two commas:
    // five lines here, the second and third without a workshop.
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("FactureLignes"), {}), "AtelierBon"), U("*,,,MEC,CAR"));
    // The trailing comma is a third row whose code is empty.
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("FactureAteliers"), {}), "Code"), U("MEC,CAR,"));
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("FactureLignes"), {}), "Nature"), U(",FORFAIT,PIECE,MO,MO"));
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("FactureVehicules"), {}), "Releve"), U("52\u00A0000 km"));
}

TEST_F(JeuEditions, RelanceReleveEtRemise)
{
    // A missing id stops the test here instead of failing later inside the declaration.
    ASSERT_GT(FRemise, 0);
    FSource->DeclarerRemise(FRemise);
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("RemiseCheques"), {}), "Reference"), U("1234567"));
    EXPECT_EQ(Texte(U("Remise"), "Banque"), U("Banque du port"));
    FSource->DeclarerReleve(FClientPro);
    EXPECT_EQ(Texte(U("Releve"), "ClientCode"), U("GARPRO"));
    EXPECT_EQ(Texte(U("Releve"), "FactNom"), U("Transports Durand"));
    ASSERT_GT(FRelance, 0);
    FSource->DeclarerRelance(FRelance);
    EXPECT_EQ(Texte(U("Relance"), "ClientCode"), U("GARPRO"));
    EXPECT_EQ(Texte(U("Relance"), "Lettre"), U("Sauf erreur de notre part…"));
    EXPECT_GE(FSource->OuvrirTable(U("RelanceEcheances"), {})->Nombre(), 1);
}

} // namespace
