// A host window edits a vehicle with the real controls and saves it through
// the vehicle data unit on a copy of the model; new fields read it back.
#include "data/vehicles/Vehicules.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace zov;
using namespace zov::test;

namespace {

// The fields of the vehicle, laid out in a view.
struct TxFicheEssai {
    TZov_Champ* Immat;
    TZov_ListeDeroulante* Marque;
    TZov_Date* MiseEnCirculation;
    TZov_Nombre* Kilometrage;
    TZov_Case* Actif;

    explicit TxFicheEssai(TxVue* vue)
    {
        Immat = new TZov_Champ(vue);
        Immat->SetTitre(QStringLiteral("Immatriculation"));
        Marque = new TZov_ListeDeroulante(vue);
        Marque->SetTitre(QStringLiteral("Marque"));
        Marque->SetAvecCode(false);
        QVector<TxCodeLibelle> marques;
        // The id goes in twice, as the code text and as the number that ChoisirDonnee and
        // DonneeCourante work with.
        for (const TxMarqueVehicule& m : TxMarquesVehicule::Liste(true))
            marques.append({QString::number(m.Id), m.Nom, m.Id, QString()});
        Marque->Definir(marques);
        MiseEnCirculation = new TZov_Date(vue);
        MiseEnCirculation->SetTitre(QStringLiteral("Mise en circulation"));
        Kilometrage = new TZov_Nombre(vue);
        Kilometrage->SetTitre(QStringLiteral("Kilométrage"));
        Kilometrage->SetDecimales(0);
        Kilometrage->SetUnite(QStringLiteral("km"));
        Actif = new TZov_Case(vue);
        Actif->SetLibelle(QStringLiteral("Actif"));
        int y = 10;
        // Each control sits 6 px below the bottom of the previous one. The explicit show() matters
        // because Qt leaves a child hidden when it is added to a parent already on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{Immat, Marque, MiseEnCirculation, Kilometrage, Actif}) {
            w->move(10, y);
            w->show();
            y += w->height() + 6;
        }
    }

    void Remplir(const TxVehicule& v)
    {
        Immat->SetTexte(v.Immatriculation);
        Marque->ChoisirDonnee(v.IdMarque);
        MiseEnCirculation->SetValeur(v.DateMec);
        Kilometrage->SetValeur(v.Kilometrage);
        Actif->SetCoche(v.Actif);
    }

    // The call stands to the left of &&, so all four fields are checked even after one has failed.
    // The other way round, the first failure would skip the rest.
    bool Correcte()
    {
        bool ok = true;
        for (TZov_ChampBase* c : std::initializer_list<TZov_ChampBase*>{Immat, Marque, MiseEnCirculation, Kilometrage})
            ok = c->SaisieCorrecte() && ok;
        return ok;
    }

    // What the user sees, not the stored values, in a fixed order: the test compares two windows
    // with it and replaces entry 0, the registration.
    QStringList Textes() const
    {
        return {Immat->Texte(), Marque->Edit()->text(), MiseEnCirculation->Texte(), Kilometrage->Texte(),
                Actif->Coche() ? QStringLiteral("oui") : QStringLiteral("non")};
    }
};

class SaisieVehicule : public TestBaseEmbarquee {};

TEST_F(SaisieVehicule, EnregistreEtRelit)
{
    TxEtatUi etat;
    ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
    // Both makes must exist before the fields are built, since the constructor reads the list of
    // makes only once.
    TxMarquesVehicule::Trouver(QStringLiteral("Peugeot"), true);
    const int32_t renault = TxMarquesVehicule::Trouver(QStringLiteral("Renault"), true);

    TxFenetreEssai fenetre(500, 500);
    TxFicheEssai fiche(fenetre.Vue());
    fiche.Remplir(TxVehicules::Nouveau());
    fiche.Immat->Edit()->setFocus();
    Taper(fiche.Immat->Edit(), QStringLiteral("ab-123-cd"));
    QTest::keyClick(fiche.Immat->Edit(), Qt::Key_Tab);
    ASSERT_TRUE(fiche.Marque->Edit()->hasFocus());
    // Three letters are enough to reach Renault; Return takes it and leaves the list closed, so
    // the next Tab moves on to the date.
    Taper(fiche.Marque->Edit(), QStringLiteral("ren"));
    QTest::keyClick(fiche.Marque->Edit(), Qt::Key_Return);
    EXPECT_EQ(fiche.Marque->DonneeCourante(), renault);
    EXPECT_FALSE(fiche.Marque->EstDeroule());
    QTest::keyClick(fiche.Marque->Edit(), Qt::Key_Tab);
    ASSERT_TRUE(fiche.MiseEnCirculation->Edit()->hasFocus());
    // Six digits are read as day, month, year: 150320 shows as 15/03/2020 once the field is left.
    Taper(fiche.MiseEnCirculation->Edit(), QStringLiteral("150320"));
    QTest::keyClick(fiche.MiseEnCirculation->Edit(), Qt::Key_Tab);
    Taper(fiche.Kilometrage->Edit(), QStringLiteral("12500"));
    QTest::keyClick(fiche.Kilometrage->Edit(), Qt::Key_Tab);
    ASSERT_TRUE(fiche.Actif->hasFocus());
    // A new vehicle starts active, so one press of Space turns the box off and the text becomes
    // "non".
    QTest::keyClick(fiche.Actif, Qt::Key_Space);
    ASSERT_TRUE(fiche.Correcte());
    const QStringList saisis = fiche.Textes();
    // The registration is still in the case typed. The mileage has a no-break space between
    // thousands and hundreds, then an ordinary one before the unit.
    EXPECT_EQ(saisis, (QStringList{"ab-123-cd", "Renault", "15/03/2020", "12\u00A0500 km", "non"}));

    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = fiche.Immat->Texte();
    v.IdMarque = fiche.Marque->DonneeCourante();
    v.DateMec = fiche.MiseEnCirculation->Valeur();
    // Rounded to the nearest integer before the cast, which alone would cut off the fraction.
    v.Kilometrage = int32_t(std::lround(fiche.Kilometrage->Valeur()));
    v.Actif = fiche.Actif->Coche();
    const int32_t id = TxVehicules::Enregistrer(v);
    ASSERT_GT(id, 0);

    // A second window with its own controls, so that the texts compared can only come from the
    // saved record.
    TxFenetreEssai autre(500, 500);
    TxFicheEssai relue(autre.Vue());
    const TxVehicule lu = TxVehicules::Lire(id);
    relue.Remplir(lu);
    // The test set only the id of the make on the saved vehicle; its name comes back with the
    // reading.
    EXPECT_EQ(lu.Marque, QStringLiteral("Renault"));
    QStringList attendus = saisis;
    attendus[0] = QStringLiteral("AB-123-CD"); // the data unit writes registrations in full
    EXPECT_EQ(relue.Textes(), attendus);
    EXPECT_TRUE(relue.Correcte());
    ForcerZoneDeTravail(QRect());
}

} // namespace
