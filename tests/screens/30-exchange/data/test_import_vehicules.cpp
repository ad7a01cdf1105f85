/*
 * Runs vehicle imports against a real base and compares both the written summary and the stored
 * vehicles. The first test guesses the mapping from the headers, simulates the import, runs it,
 * reads the vehicles back, then runs it again to see that repeating it adds nothing. The second
 * keeps the guessed options as they are, so known vehicles are skipped and an unknown make is
 * refused.
 */
#include "screens/30-exchange/data/ImportBilan.h"
#include "screens/30-exchange/data/ImportVehicules.h"

#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

const QStringList EntetesVehicules = {"Immatriculation", "Client", "Marque", "Modèle", "VIN", "Genre", "Heures", "Dernier CT"};

class VehiculesImport : public TestImport {
protected:
    void TearDown() override
    {
        // This filter is global, so a test that left it set would affect the next one.
        FiltreParcClient = nullptr;
        TestImport::TearDown();
    }
    static TxVehicule Par(const char* immatriculation)
    {
        // The lookup ignores punctuation: "AB123CD" finds the vehicle stored as "AB-123-CD".
        return TxVehicules::Lire(TxVehicules::ImmatriculationPrise(QString::fromLatin1(immatriculation), 0));
    }
};

TEST_F(VehiculesImport, ParcDuGarage)
{
    const int32_t alice = Client(QStringLiteral("C1"), QStringLiteral("Alice"));
    const int32_t bruno = Client(QStringLiteral("C2"), QStringLiteral("Bruno"));
    Stocker(QStringLiteral("AB-123-CD"), alice);
    Stocker(QStringLiteral("EF-456-GH"));
    // This vehicle has no registration, so the import can find it by its VIN alone.
    TxVehicule parVin = Vehicule(QString());
    parVin.Vin = QStringLiteral("VF1ABC");
    TxVehicules::Enregistrer(parVin);
    // The days are computed from today because the import compares the inspection date with the
    // current day; fixed dates would change outcome with time.
    const QString demain = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString hier = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));

    const TxTableauFichier t = Fichier(EntetesVehicules, {
                                                    {"ab 123 cd", "C2", "", "", "", "", "", hier},
                                                    {"EF-456-GH", "C1"},
                                                    {"", "", "", "", "vf1abc", "vp"},
                                                    {"GH-789-IJ", "", "Ligier", "JS50"},
                                                    {"IJ-012-KL", "", "Ligier", "JS50"},
                                                    {"KL-345-MN", "", "", "", "", "ABCDEFGHIJK"},
                                                    {"MN-678-OP", "", "", "", "", "", "1 250,5"},
                                                    {"OP-901-QR", "", "", "", "", "", "", demain},
                                                    {"", "", "", "", "", "VP"},
                                                    {"QR-234-ST", "", "", "JS50"},
                                                });
    TxCorrespondanceImport c = TxImport::Deviner(qiVehicules, t);
    c.MettreAJour = true;
    c.CreerFamilles = true;
    // The last argument asks for a simulation. The real run below still finds 3 vehicles to
    // create, which shows that nothing was written here.
    EXPECT_EQ(TxImport::Importer(qiVehicules, t, c, true).Resume(),
              "10 lignes lues : 3 à créer, 3 à mettre à jour, 0 ignorée (déjà là), 4 rejetées. "
              "1 marque à créer. 1 modèle à créer.");
    // EF-456-GH also receives a client, but it was stored without one, so only AB-123-CD counts as
    // changing hands.
    EXPECT_EQ(Bilan(qiVehicules, t, c),
              "10 lignes lues : 3 créées, 3 mises à jour, 0 ignorée (déjà là), 4 rejetées. "
              "1 marque créée. 1 modèle créé.\r\n"
              "1 véhicule a changé de client : l'ancien titulaire est gardé dans l'historique du véhicule.\r\n"
              "AB-123-CD : de Alice à Bruno\r\n"
              "Ligne 7 : Genre : « ABCDEFGHIJK » est trop long (un code de 10 caractères au plus ; une table de "
              "correspondance le traduit)\r\n"
              "Ligne 9 : la date du dernier contrôle technique est dans le futur\r\n"
              "Ligne 10 : l'immatriculation manque, et le VIN aussi\r\n"
              "Ligne 11 : modèle « JS50 » : la marque manque");

    const TxVehicule ab = Par("AB123CD");
    EXPECT_EQ(ab.IdClient, bruno);
    ASSERT_EQ(ab.Controles.size(), 1);
    EXPECT_EQ(ab.Controles[0].Jour, DateHeure::Depuis(QDate::currentDate().addDays(-1)));
    // The file gives just the day of the inspection; the result "A" is filled in by the import.
    EXPECT_EQ(ab.Controles[0].Resultat, "A");
    EXPECT_EQ(Par("EF-456-GH").IdClient, alice);
    // The row gave "vf1abc" and "vp": the VIN is matched whatever its case, and the code is stored
    // in capitals.
    EXPECT_EQ(TxVehicules::Lire(parVin.Id).Genre, "VP");
    const TxVehicule gh = Par("GH-789-IJ"), ij = Par("IJ-012-KL");
    EXPECT_GT(gh.IdModele, 0);
    // The first row creates the make and model, and the next one must reuse them, not create
    // twins.
    EXPECT_EQ(gh.IdMarque, ij.IdMarque);
    EXPECT_EQ(gh.IdModele, ij.IdModele);
    const TxVehicule mn = Par("MN-678-OP");
    // A reading in hours switches the meter to "H" and is dated today, since the file has no
    // column for that day.
    EXPECT_EQ(mn.Compteur, "H");
    EXPECT_DOUBLE_EQ(mn.Heures, 1250.5);
    EXPECT_EQ(mn.DateReleve, DateHeure::Aujourdhui());

    // Again: the inspection day is known, the holder unchanged.
    const TxBilanImport b = TxImport::Importer(qiVehicules, t, c, false);
    EXPECT_EQ(b.NbClientsChanges, 0);
    EXPECT_EQ(b.NbMarquesCreees, 0);
    EXPECT_EQ(Par("AB123CD").Controles.size(), 1);
}

TEST_F(VehiculesImport, SansMiseAJourNiCreation)
{
    Stocker(QStringLiteral("AB-123-CD"));
    // The first row carries the same overlong code that is refused in the other test, yet it
    // counts as skipped: without updating, a known vehicle is passed over before that check.
    const TxTableauFichier t =
        Fichier(EntetesVehicules, {{"ab.123.cd", "", "", "", "", "ABCDEFGHIJK"}, {"ZZ-999-ZZ", "", "Ligier"}, {"YY-999-YY", "", "Ligier"}});
    const TxCorrespondanceImport c = TxImport::Deviner(qiVehicules, t);
    EXPECT_EQ(Bilan(qiVehicules, t, c),
              "3 lignes lues : 0 créée, 0 mise à jour, 1 ignorée (déjà là), 2 rejetées.\r\n"
              "Ligne 3 : marque « Ligier » inconnue\r\n"
              "Ligne 4 : marque « Ligier » inconnue");
    // A client without a name is shown by its code.
    EXPECT_EQ(TxImportRivura::NomTitulaire(Client(QStringLiteral("C9"), QString())), "C9");
}

} // namespace
