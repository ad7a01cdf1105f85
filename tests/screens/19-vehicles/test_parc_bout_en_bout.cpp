// A used vehicle sold from the running main window: created in Véhicules
// without a customer, put into Parc VO/VN from the garage, « Vendre ce
// véhicule… » with a buyer and a price, « Préparer la facture »; the editor
// saves and validates the invoice, and the stock list shows it sold.
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/ExtensionDocument.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the main window on a test database and drives its screens by key, click and typing. SetUp
// seeds the VAT codes, the company and the buyer's address, installs the hooks and only then
// builds the shell. Dialogs shown through SurMontrerModal reach Repondre, which plays the user and
// returns the modal result. Boxes it does not recognise go on to FBoites, steered by the answers a
// test puts in FReponses. The tests then read the database again rather than trusting the screen
// alone.
class ParcBoutEnBout : public ::testing::Test, protected DossierEditeur {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;
    // The handler that was in SurMontrerModal before Repondre took its place. Repondre calls it
    // without a check, so it must not be empty: calling an empty std::function throws.
    std::function<int(QDialog*)> FBoites;

    void SetUp() override
    {
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        Preparer(ModeBase::Embarque);
        LectureFondActive = false;
        // Written as UPDATE OR INSERT with MATCHING, so it works whether or not the base already
        // holds a MARGE code.
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('MARGE', 'Marge', 0, TRUE, FALSE) "
                                 "MATCHING (CODE)"));
        // A plain UPDATE: it counts on an N20 row already being there and would change nothing,
        // without any error, if there were none.
        EcrireSql(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = TRUE WHERE CODE = 'N20'"));
        EcrireSql(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('GC', 'Garage du Centre')"));
        EcrireSql(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, FACTURATION_PRINCIPALE) "
                                 "VALUES (?, 'Lenoir Paul', '4 rue des Lilas', '45000', 'Orléans', TRUE)"),
                  {FClient});
        InstallerFiltreParcVO();
        InstallerCrochetsVO();
        // Saved before the next assignment. Taken afterwards, FBoites would hold the new lambda
        // and Repondre would call itself without end on an unknown box.
        FBoites = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        // The stock dialogs answered here, every other box by the dossier's answers.
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
        InstallerEcransVehicules();
        FShell = std::make_unique<TfrmShell>();
        // With sheets in tabs, an opened sheet becomes the shell's active view, which is where
        // Editeur and the tests look for it.
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // The order matters: the shell goes first, then the objects waiting on deleteLater are
        // really destroyed, and only then the environment they were created in.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        ClasseExtensionDocument = nullptr;
        RetirerCrochetsVO();
        FiltreParcClient = nullptr;
        Finir();
        ForcerZoneDeTravail(QRect());
    }
    // Recognises a dialog by the object name of one of its children and takes the first match.
    // Renaming "Vehicules", "Prix" or "Lignes" in a screen would send its dialog to FBoites
    // instead.
    int Repondre(QDialog* d)
    {
        if (auto* tab = d->findChild<TZov_Tableau*>(QStringLiteral("Vehicules"))) {
            QString m;
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_EQ(tab->NbLignes(), 1);
            tab->OnEcrireCellule(nullptr, 0, 0, QStringLiteral("1"), m);
            return mrOk;
        }
        if (auto* prix = d->findChild<TZov_Nombre*>(QStringLiteral("Prix"))) {
            QTest::mouseClick(d->findChild<TZov_Bouton*>(QStringLiteral("Facture")), Qt::LeftButton);
            auto* acheteur = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Acheteur"));
            // The click opens the buyer's pick dialog, which comes back into Repondre through the
            // "Lignes" branch. The choice is therefore made by the time the next line reads it.
            QTest::mouseClick(acheteur, Qt::LeftButton, {}, acheteur->RectBouton().center());
            EXPECT_EQ(acheteur->DonneeCourante(), FClient);
            // The field may already hold a price; selecting it all makes the typed 9500 replace it
            // instead of being added to it.
            prix->Edit()->selectAll();
            Taper(prix->Edit(), QStringLiteral("9500"));
            return mrOk;
        }
        if (auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"))) {
            // The rows may arrive after the dialog is shown. If none comes in time the pick is
            // cancelled, and the check on the buyer then fails.
            if (!Attendre([&] { return lignes->count() >= 1; }))
                return mrCancel;
            lignes->setCurrentRow(0);
            return mrOk;
        }
        return FBoites(d);
    }
    // Takes the last sheet window in the list. Gives null when there is no window or when its
    // sheet is of another type.
    static TxVueFicheVehicule* FicheVehicule()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheVehicule*>(fenetres.last()->Fiche());
    }
    TxVueFicheDevis* Editeur() const { return qobject_cast<TxVueFicheDevis*>(FShell->VueActive()); }
};

TEST_F(ParcBoutEnBout, VehiculeDuGarageMisAuParcEtVendu)
{
    // A garage vehicle, typed in Véhicules.
    FShell->SetFichesEnOnglet(false);
    FShell->Ouvrir(QStringLiteral("VEHICULES.FICHIER"));
    auto* vehicules = qobject_cast<TxVueVehicules*>(FShell->VueActive());
    ASSERT_TRUE(vehicules);
    vehicules->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheVehicule* fiche = FicheVehicule();
    ASSERT_TRUE(fiche);
    fiche->ChImmat()->SetTexte(QStringLiteral("AB-123-CD"));
    // Two refusals kept ready for the questions that saving the sheet can raise.
    FReponses = {QStringLiteral("Non"), QStringLiteral("Non")};
    ASSERT_TRUE(fiche->Enregistrer()) << FMessages.join(u'\n').toStdString();
    const int32_t idVehicule = fiche->Vehicule().Id;
    ASSERT_GT(idVehicule, 0);
    // The QPointer turns null when the window is destroyed, which happens some time after Fermer
    // returns. The wait below keeps the old window from lingering into the next steps.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
    FShell->SetFichesEnOnglet(true);

    // Parc VO/VN ▸ « Ajouter un véhicule du garage… ».
    FShell->Ouvrir(QStringLiteral("VOVN.PARC"));
    auto* parc = qobject_cast<TxVueParcVO*>(FShell->VueActive());
    ASSERT_TRUE(parc);
    QTest::mouseClick(parc->Bouton(QStringLiteral("BASCULER")), Qt::LeftButton);
    ASSERT_TRUE(Attendre([&] { return parc->Source()->NbLignes() == 1; })) << FMessages.join(u'\n').toStdString();
    // LireEnStock is asked by garage vehicle and gives the stock record, whose Id is another
    // number. Later reads and updates use idParc.
    const int32_t idParc = TxParcVO::LireEnStock(idVehicule).Id;
    ASSERT_GT(idParc, 0);
    // The purchase price is put straight into the table, since the vehicle was created without
    // one.
    EcrireSql(QStringLiteral("UPDATE VOVN_VEHICULES SET PRIX_ACHAT_TTC = 7000 WHERE ID_VOVN = ?"), {idParc});

    // « Vendre ce véhicule… »: buyer, price, « Préparer la facture »; the editor opens on it.
    parc->Grille()->AllerA(0);
    QTest::mouseClick(parc->Bouton(QStringLiteral("VENDRE")), Qt::LeftButton);
    // The click returns once the sale dialog has been answered, so the editor is already the
    // active view and no wait is needed.
    TxVueFicheDevis* f = Editeur();
    ASSERT_TRUE(f) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(f->Piece().ModeModule, QStringLiteral("VOVN"));
    EXPECT_EQ(f->Piece().IdTiers, FClient);
    // The document is prepared but not saved yet, so the vehicle must still be in PREPARATION.
    // Only the validation below turns it to VENDU.
    EXPECT_FALSE(f->Piece().Existant);
    EXPECT_EQ(TxParcVO::Lire(idParc).Statut, QStringLiteral("PREPARATION"));

    // Saved and validated by the editor: sold.
    FReponses.clear();
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(u'\n').toStdString();
    ASSERT_TRUE(f->Piece().Existant);
    const QString numero = f->Piece().Numero;
    EXPECT_FALSE(numero.isEmpty());
    // The confirmation that ValiderDocument asks for.
    FReponses = {QStringLiteral("Oui")};
    f->ValiderDocument();
    EXPECT_EQ(TxParcVO::Lire(idParc).Statut, QStringLiteral("VENDU")) << FMessages.join(u'\n').toStdString();

    FShell->Ouvrir(QStringLiteral("VOVN.PARC"));
    // Opening the same key again must bring back the same view, which also keeps the parc pointer
    // usable.
    ASSERT_EQ(FShell->VueActive(), parc);
    // The list filters on vehicles in stock by default, so the sold one leaves it: 0 rows, then 1
    // once the filter is cleared and the list refreshed.
    ASSERT_TRUE(Attendre([&] { return parc->Source()->NbLignes() == 0; }));
    parc->Source()->Colonne(QStringLiteral("EN_STOCK"))->Filtre.clear();
    // The sale's columns, hidden by the standard layout, shown as the user would.
    for (const char* c : {"NUMERO_VENTE", "ACHETEUR"})
        parc->Source()->Colonne(QString::fromLatin1(c))->Visible = true;
    parc->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return parc->Source()->NbLignes() == 1; }));
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("STATUT")), QStringLiteral("Vendu"));
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("EN_STOCK")), QStringLiteral("Non"));
    // Filled by the validated invoice, not left blank.
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("NUMERO_VENTE")), numero);
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("ACHETEUR")), QStringLiteral("Lenoir Paul"));
    const TxVehiculeParc vendu = TxParcVO::Lire(idParc);
    EXPECT_EQ(vendu.IdAcheteur, FClient);
    // Street, postcode and town come from the address row inserted in SetUp, joined into one line.
    EXPECT_EQ(vendu.AcheteurAdresse, QStringLiteral("4 rue des Lilas, 45000 Orléans"));
}

TEST_F(ParcBoutEnBout, NouveauVehiculeDuParcEnregistreEtRouvert)
{
    TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
    m.Nom = QStringLiteral("Peugeot");
    // The make must be saved first: its id is the code chosen in the sheet's list further down.
    const int32_t marque = TxMarquesVehicule::Enregistrer(m);
    FShell->Ouvrir(QStringLiteral("VOVN.PARC"));
    auto* parc = qobject_cast<TxVueParcVO*>(FShell->VueActive());
    ASSERT_TRUE(parc);
    parc->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* f = qobject_cast<TxVueFicheVO*>(FShell->VueActive());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau véhicule d'occasion"));
    f->Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
    f->ChImmat()->Focaliser();
    // Typed in lower case without dashes on purpose: the list and the reopened sheet must both
    // show GH-456-JK.
    Taper(f->ChImmat()->Edit(), QStringLiteral("gh456jk"));
    ASSERT_TRUE(f->LsMarque()->ChoisirCode(QString::number(marque)));
    Taper(f->PageAchat()->NbAchatTTC->Edit(), QStringLiteral("5000"));
    Taper(f->PageAchat()->NbVenteTTC->Edit(), QStringLiteral("8000"));
    ASSERT_TRUE(f->Modifiee());
    FReponses.clear();
    // The result is kept rather than asserted at once, so that a failure can also list the fields
    // in error and their messages.
    const bool enregistre = f->Enregistrer();
    QStringList refus;
    for (TZov_ChampBase* c : f->findChildren<TZov_ChampBase*>())
        if (c->EnErreur())
            refus << c->objectName() + QStringLiteral(": ") + c->Message();
    ASSERT_TRUE(enregistre) << FMessages.join(u'\n').toStdString() << refus.join(u'\n').toStdString();
    const int32_t id = f->Parc().Id;
    ASSERT_GT(id, 0);
    const QString police = f->Parc().NumeroPolice;
    EXPECT_FALSE(police.isEmpty());

    FShell->Ouvrir(QStringLiteral("VOVN.PARC"));
    ASSERT_EQ(FShell->VueActive(), parc);
    ASSERT_TRUE(Attendre([&] { return parc->Source()->NbLignes() == 1; }));
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("IMMATRICULATION")), QStringLiteral("GH-456-JK"));
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("NUMERO_POLICE")), police);
    EXPECT_EQ(parc->Source()->Valeur(0, QStringLiteral("EN_STOCK")), QStringLiteral("Oui"));
    // Thousands may be grouped by a no-break space (U+00A0) or a narrow one (U+202F); both become
    // plain spaces before comparing. With no other cost, the cost price is the 5000 purchase
    // price.
    EXPECT_EQ(QString(parc->Source()->Valeur(0, QStringLiteral("PRIX_REVIENT"))).replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '),
              QStringLiteral("5 000,00 €"));
    parc->OuvrirLigne(0);
    auto* g = qobject_cast<TxVueFicheVO*>(FShell->VueActive());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Parc().Id, id);
    EXPECT_EQ(g->ChImmat()->Texte(), QStringLiteral("GH-456-JK"));
    EXPECT_EQ(g->LsMarque()->DonneeCourante(), marque);
    EXPECT_DOUBLE_EQ(g->PageAchat()->NbAchatTTC->Valeur(), 5000);
    EXPECT_DOUBLE_EQ(g->PageAchat()->NbVenteTTC->Valeur(), 8000);
    EXPECT_EQ(g->ZonePolice()->Texte(), police);
    // Filling the sheet from the database must not count as a change by the user.
    EXPECT_FALSE(g->Modifiee());
}

} // namespace
