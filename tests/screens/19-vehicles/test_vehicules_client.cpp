// The vehicles of a customer on the customer form, on a copy of the model:
// the rows and their order, the new customer's notice, the vehicle opened
// held by the customer in the real vehicle form, the page refilled once it is
// saved and the vehicle reopened from it, the section
// left out without the right to see vehicles.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/Plaque.h"
#include "screens/19-vehicles/PageClient.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the customer form's vehicle page against an embedded test database, with the calls that
// leave the form recorded instead of carried out. SetUp installs hooks that append box texts to
// FBoites and form requests to FOuvertures; a test stores its customers and vehicles, opens the
// form through FicheClient and reads the table back through Colonne. Since a request to open a
// vehicle is merely noted, the test plays the shell's part itself: it builds the vehicle form from
// the noted argument, then tells the customer form of the change. The hooks capture the fixture,
// so they must not outlive it.
struct TxOuvertureFiche {
    QString Vue, Enreg, Droit;
};

class VehiculesDuClient : public TestBaseEmbarquee {
protected:
    // Each call of FicheClient replaces this window, so form and page pointers taken from an
    // earlier call must not be used after the next one.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    QVector<TxOuvertureFiche> FOuvertures;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Rows are read during the call that asks for them, so a test can count them right after
        // opening a form.
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxReferences::Vider();
        Connecter(true);
        InstallerEcransVehicules();
        // The box is not shown, which would block the run. Its labels are kept, joined by '|', and
        // the answer is yes; the save assertions print these texts when a save fails.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
        SurOuvrirFiche = [this](const QString& vue, const QString& enreg, const QString& droit) {
            FOuvertures.push_back({vue, enreg, droit});
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the session and the database its form may still
        // use are in place.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurCreerPageVehiculesClient = nullptr;
        Session().Fermer();
        // Takes back the rights given by Connecter(false), so that the next test does not inherit
        // them.
        Session().DefinirDroits({});
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // An administrator, or a user who sees the customers but not the vehicles.
    static void Connecter(bool admin)
    {
        // Closed first because SansDroitSurLesVehicules changes user in the middle of the test.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        TxDictionnaireDroits d;
        // An administrator gets no dictionary, the flag is enough. The other user gets one entry,
        // TIERS.CLIENTS, and the missing VEHICULES.FICHIER is what hides the section. Both carry
        // the code ADMIN, so the code plays no part.
        if (!admin) {
            d.insert(QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir, dModifier, dCreer});
            Session().DefinirDroits(d);
        }
    }
    // An empty key opens a new customer, otherwise the key is the customer's id as text.
    TxVueFicheClient* FicheClient(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 860);
        auto* f = new TxVueFicheClient;
        f->SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // The cast is unchecked. A form without the page gives null here too, which a caller can test.
    static TxPageVehiculesClient* Page(TxVueFicheClient* f) { return static_cast<TxPageVehiculesClient*>(f->PageVehicules()); }
    static QStringList Colonne(TxPageVehiculesClient* p, int colonne)
    {
        QStringList r;
        for (int l = 0; l < p->Tab()->NbLignes(); ++l)
            r << p->TexteCellule(l, colonne);
        return r;
    }
};

TEST_F(VehiculesDuClient, LignesDuClient)
{
    const int32_t client = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    const int32_t autre = Client(QStringLiteral("DURAND"), QStringLiteral("Durand Léa"));
    TxVehicule inactif = Vehicule(QStringLiteral("AA-100-AA"), client);
    inactif.Actif = false;
    inactif.Kilometrage = 85000;
    TxVehicules::Enregistrer(inactif);
    // Without a plate the first column shows the VIN in its place, yet the row is sorted as an
    // empty plate, after CC-300-CC.
    TxVehicule vin = Vehicule(QString(), client);
    vin.Vin = QStringLiteral("VF1AB000123456789");
    TxVehicules::Enregistrer(vin);
    TxVehicule heures = Vehicule(QStringLiteral("BB-200-BB"), client);
    // Counted in hours: the page must show 1234.5 as "1 234,5 h" and leave the 700 km aside.
    heures.Compteur = QStringLiteral("H");
    heures.Heures = 1234.5;
    heures.Kilometrage = 700;
    TxVehicules::Enregistrer(heures);
    TxVehicule zero = Vehicule(QStringLiteral("CC-300-CC"), client);
    // Counted in hours but with no hours entered: the page falls back on the distance and shows
    // "42 000 km".
    zero.Compteur = QStringLiteral("H");
    zero.Kilometrage = 42000;
    TxVehicules::Enregistrer(zero);
    Stocker(QStringLiteral("ZZ-999-ZZ"), autre);

    TxVueFicheClient* f = FicheClient(QString::number(client));
    ASSERT_NE(f->PageVehicules(), nullptr);
    EXPECT_GE(f->Sections()->IndexDe(QStringLiteral("VEHICULES")), 0);
    TxPageVehiculesClient* p = Page(f);
    // Active ones first by plate, the empty plate last; the deactivated one after them.
    EXPECT_EQ(Colonne(p, 0), (QStringList{QStringLiteral("BB-200-BB"), QStringLiteral("CC-300-CC"),
                                          QStringLiteral("VF1AB000123456789"), QStringLiteral("AA-100-AA")}));
    const QString nbsp = QString(QChar(SeparateurMilliers));
    // The third text is empty because the vehicle known by its VIN has no reading; a blank is
    // expected there, not "0 km".
    EXPECT_EQ(Colonne(p, 5), (QStringList{QStringLiteral("1") + nbsp + QStringLiteral("234,5 h"), QStringLiteral("42") + nbsp + QStringLiteral("000 km"),
                                          QString(), QStringLiteral("85") + nbsp + QStringLiteral("000 km")}));
    EXPECT_EQ(Colonne(p, 6), (QStringList{QStringLiteral("Actif"), QStringLiteral("Actif"), QStringLiteral("Actif"), QStringLiteral("Désactivé")}));
    EXPECT_TRUE(p->BtNouveau()->isEnabled());
    EXPECT_FALSE(p->BtOuvrir()->isEnabled());
    // isHidden reads the label's own state. isVisible would also depend on its parents, such as a
    // section that is not the active one.
    EXPECT_TRUE(p->EtiAttente()->isHidden());

    // Opened from its row, under the vehicles' right.
    p->ChoisirLigne(1);
    ASSERT_TRUE(p->BtOuvrir()->isEnabled());
    p->BtOuvrir()->Cliquer();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VEHICULES.FICHIER.FICHE"));
    // Row 1 is compared with item 1 of DuClient, so the table and DuClient must keep the same
    // order.
    EXPECT_EQ(FOuvertures[0].Enreg, QString::number(TxVehicules::DuClient(client)[1].Id));
    EXPECT_EQ(FOuvertures[0].Droit, QStringLiteral("VEHICULES.FICHIER"));
}

TEST_F(VehiculesDuClient, NouveauClientPuisNouveauVehicule)
{
    TxVueFicheClient* f = FicheClient(QString());
    TxPageVehiculesClient* p = Page(f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Tab()->NbLignes(), 0);
    EXPECT_EQ(p->Tab()->MessageVide(), QStringLiteral("Aucun véhicule pour ce client."));
    EXPECT_FALSE(p->BtNouveau()->isEnabled());
    EXPECT_FALSE(p->EtiAttente()->isHidden());
    EXPECT_EQ(p->EtiAttente()->Texte(), QStringLiteral("Enregistrez le client pour lui ajouter un véhicule."));
    // Called directly, past the disabled button: the method itself must refuse while the customer
    // has no id.
    p->Nouveau();
    EXPECT_TRUE(FOuvertures.isEmpty());

    f->ChCode()->SetTexte(QStringLiteral("NEUF"));
    f->ChNom()->SetTexte(QStringLiteral("Client Neuf"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const int32_t id = f->Tiers().Id;
    ASSERT_GT(id, 0);
    EXPECT_TRUE(p->BtNouveau()->isEnabled());
    EXPECT_TRUE(p->EtiAttente()->isHidden());

    p->BtNouveau()->Cliquer();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VEHICULES.FICHIER.FICHE"));
    // The holder travels in the argument: a customer with id 7 gives "NOUVEAU:CLIENT=7", and the
    // vehicle form selects that customer.
    EXPECT_EQ(FOuvertures[0].Enreg, QStringLiteral("NOUVEAU:CLIENT=") + QString::number(id));
    EXPECT_EQ(FOuvertures[0].Droit, QStringLiteral("VEHICULES.FICHIER"));

    // The real vehicle form on that argument saves; the shell tells the customer form.
    TxFenetreEssai fenetre(1100, 860);
    auto* fv = new TxVueFicheVehicule;
    fv->SetCle(FOuvertures[0].Vue);
    fenetre.Montrer(fv);
    fv->Ouvrir(FOuvertures[0].Enreg);
    EXPECT_EQ(fv->LsClient()->DonneeCourante(), id);
    fv->ChImmat()->SetTexte(QStringLiteral("DD-400-DD"));
    ASSERT_TRUE(fv->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // Still empty although the vehicle is stored: the page does not watch the database and waits
    // for the notice sent on the next line.
    EXPECT_EQ(p->Tab()->NbLignes(), 0);
    static_cast<TxVueFiche*>(f)->DonneesChangeesAilleurs(QStringLiteral("VEHICULES.FICHIER.FICHE"));
    ASSERT_EQ(Colonne(p, 0), QStringList{QStringLiteral("DD-400-DD")});
    // Reopened from the page: the same plate.
    p->ChoisirLigne(0);
    p->OuvrirVehicule();
    ASSERT_EQ(FOuvertures.size(), 2);
    auto* fr = new TxVueFicheVehicule;
    fr->SetCle(FOuvertures[1].Vue);
    fenetre.Montrer(fr);
    fr->Ouvrir(FOuvertures[1].Enreg);
    EXPECT_EQ(fr->ChImmat()->Texte(), QStringLiteral("DD-400-DD"));
}

TEST_F(VehiculesDuClient, SansDroitSurLesVehicules)
{
    Connecter(false);
    TxVueFicheClient* f = FicheClient(QString());
    EXPECT_EQ(f->PageVehicules(), nullptr);
    EXPECT_LT(f->Sections()->IndexDe(QStringLiteral("VEHICULES")), 0);
    // Nor without the vehicle screens.
    Connecter(true);
    // The user has every right again but the hook that creates the page is gone, so the page needs
    // both the right and the hook.
    SurCreerPageVehiculesClient = nullptr;
    EXPECT_EQ(FicheClient(QString())->PageVehicules(), nullptr);
}

} // namespace
