// The third-party form through the supplier host, on a copy of the model:
// identity rules, the company refresh from a local directory peer, the
// addresses and their roles, contacts, the save with its company data, the
// lock held elsewhere and a save made elsewhere.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Session.h"
#include "core/Types.h"
#include "core/Verrous.h"
#include "data/lists/LectureFond.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/forms/PageEntreprise.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The head office SIRET starts with the SIREN, as the form expects when it cuts one from the
// other. Nature 5499 comes back on the company page as "SARL (5499)".
const QByteArray UneEntreprise = R"json({"results": [{
  "siren": "123456789", "nom_complet": "GARAGE DU NORD", "nom_raison_sociale": "GARAGE DU NORD", "nature_juridique": "5499",
  "etat_administratif": "A", "dirigeants": [{"nom": "MARTIN", "prenoms": "Jean, Pierre", "qualite": "Gérant"}],
  "siege": {"siret": "12345678900012", "est_siege": true, "code_postal": "75002", "libelle_commune": "PARIS"}}]})json";

// Common ground for the tests: a town file in a temporary folder, a few reference rows, an open
// administrator session and a hook that answers modal dialogs without a user. A test opens the
// form through Fiche() and then drives it by its fields and buttons, reading results from the
// form, its model or the database.
class FicheTiers : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FDossier;
    // Owns the window the form is shown in. Resetting it closes the form, which the lock test does
    // between two openings of the same record.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown, its labels joined by "|". Tests look for a sentence with
    // contains, so the other labels of the box do not matter.
    QStringList FBoites;
    // Read by the hook at the moment a dialog is shown, so a test can change the answer between
    // two actions.
    int FReponse = mrYes;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // A fixed density and work area keep the layout independent of the machine running the
        // tests.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both postcodes start with 54, so typing "54" in the form must give exactly two
        // proposals.
        f.write("54000;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n");
        // Closed before the path is handed over, so that the lines are on disk when the towns are
        // read.
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
        TxVilles::OublierCacheDossier();
        Connexion().DansTransaction([] {
            // MATCHING (CODE) updates the row if the model already has it, where a plain insert
            // could collide.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FR') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage', 'FR')"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)"));
        });
        // Emptied after the inserts, so that lists read earlier do not hide the new rows; emptied
        // again in TearDown, so that these rows do not reach the next test.
        TxReferences::Vider();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // The hook captures this and writes to FBoites, so it must not outlive the fixture:
        // TearDown clears it.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FReponse;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hook, the session and the connection its form may use
        // are still in place. The base class, which SetUp started first, is closed last.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
        TxVilles::DefinirCheminFichier(QString());
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Without a key the form opens on a new supplier; with one it opens that record. Pending
    // events are run before returning, so that checks see the form settled.
    TxVueFicheFournisseur* Fiche(const QString& cle = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 800);
        auto* f = new TxVueFicheFournisseur;
        // The same key names the lock in the test with two workstations; the two must stay
        // identical for the forms to meet on one lock.
        f->SetCle(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Writes straight to the model and leaves the screen as it was: the caller must call
    // AfficherAdresseCourante to see the result. Gives "Un", "Deux", "Trois", with billing on the
    // second.
    void TroisAdresses(TxVueFicheFournisseur* f)
    {
        TxFicheTiers& t = f->Tiers();
        // Keeps the first address the form created and drops others, so that the count is three
        // whatever was there.
        t.Adresses.resize(1);
        t.Adresses[0].Nom = QStringLiteral("Un");
        for (int i = 2; i <= 3; ++i) {
            TxAdresseTiers a;
            // Emptied before the order and name are set, or they would be lost.
            a.Vider();
            a.Ordre = i;
            a.Nom = i == 2 ? QStringLiteral("Deux") : QStringLiteral("Trois");
            t.Adresses << a;
        }
        // Billing leaves the first address as the second takes it, since only one may hold the
        // role.
        t.Adresses[0].FacturationPrincipale = false;
        t.Adresses[1].FacturationPrincipale = true;
    }
};

TEST_F(FicheTiers, RegleDuParticulier)
{
    TxVueFicheFournisseur* f = Fiche();
    EXPECT_EQ(f->ChCode()->Titre(), QStringLiteral("Code fournisseur"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau fournisseur"));
    EXPECT_EQ(f->LsStatut()->Valeur(), QStringLiteral("ENTREPRISE"));
    EXPECT_EQ(f->LsTypeIdent()->Valeur(), QStringLiteral("1"));
    EXPECT_EQ(f->BtnDevise()->Libelle(), QStringLiteral("€  EUR"));
    // The fields are filled first, so that finding them empty later proves that the change of
    // status cleared them.
    f->ChIdentifiant()->SetTexte(QStringLiteral("12345678900012"));
    f->ChApe()->SetTexte(QStringLiteral("4520A"));
    f->ChNumTva()->SetTexte(QStringLiteral("FR12"));
    f->CbTva()->SetCoche(false);
    // One choice drives the rest: three fields emptied and disabled, and the scheme moved from 1
    // to 7.
    f->LsStatut()->ChoisirCode(QStringLiteral("PARTICULIER"));
    EXPECT_TRUE(f->ChIdentifiant()->Texte().isEmpty());
    EXPECT_FALSE(f->ChIdentifiant()->isEnabled());
    EXPECT_TRUE(f->ChApe()->Texte().isEmpty());
    EXPECT_FALSE(f->ChApe()->isEnabled());
    EXPECT_TRUE(f->ChNumTva()->Texte().isEmpty());
    EXPECT_FALSE(f->ChNumTva()->isEnabled());
    EXPECT_EQ(f->LsTypeIdent()->Valeur(), QStringLiteral("7"));
    // A private person is not subject to VAT unless ticked.
    EXPECT_FALSE(f->CbTva()->Coche());
    EXPECT_EQ(f->ChIdentifiant()->Titre(), QStringLiteral("Identifiant (sans objet)"));
    EXPECT_TRUE(f->Modifiee());
    // Scheme 1 while PARTICULIER: back to ENTREPRISE.
    f->LsTypeIdent()->ChoisirCode(QStringLiteral("1"));
    EXPECT_EQ(f->LsStatut()->Valeur(), QStringLiteral("ENTREPRISE"));
    EXPECT_TRUE(f->ChIdentifiant()->isEnabled());
}

TEST_F(FicheTiers, ActualiserParLeSiren)
{
    TxPairHttp pair;
    pair.Demarrer();
    // The form finds the directory's address in the ini file of this folder, which sends its
    // requests to the local peer.
    TxConnexion::DefinirDossierProgramme(FDossier.path());
    QFile ini(FDossier.path() + QStringLiteral("/ZovRivura.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[Annuaire]\nAdresse=") + pair.Adresse().toUtf8() + "\n");
    ini.close();
    pair.Repondre(200, UneEntreprise);
    TxVueFicheFournisseur* f = Fiche();
    ASSERT_TRUE(f->PageEntreprise());
    // Neither the identifier nor the company data give a SIREN: the warning.
    f->PageEntreprise()->BtActualiser()->Cliquer();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("La fiche n'a pas de SIRET")));
    EXPECT_EQ(pair.NbRequetes(), 0);
    // Typed with spaces on purpose: "123 456 789 00012" must be stripped, then cut to its first
    // nine digits, 123456789.
    f->ChIdentifiant()->SetTexte(QStringLiteral("123 456 789 00012"));
    f->PageEntreprise()->BtActualiser()->Cliquer();
    ASSERT_EQ(pair.NbRequetes(), 1);
    // The "&" closes the value: a query carrying all fourteen digits would fail here.
    EXPECT_TRUE(QUrl(QString::fromUtf8(pair.Requetes()[0].Chemin)).query(QUrl::FullyDecoded).startsWith(QStringLiteral("q=123456789&")));
    EXPECT_TRUE(f->EntrepriseASauver());
    EXPECT_EQ(f->Entreprise().Siren, QStringLiteral("123456789"));
    EXPECT_EQ(f->PageEntreprise()->Valeurs()[2]->Texte(), QStringLiteral("SARL (5499)"));
    EXPECT_TRUE(f->Modifiee());
    // Another scheme: the SIREN of the company data.
    f->LsTypeIdent()->ChoisirCode(QStringLiteral("2"));
    // "XX" gives no SIREN, so the second request can only get its number from the company data
    // loaded by the first.
    f->ChIdentifiant()->SetTexte(QStringLiteral("XX"));
    f->PageEntreprise()->BtActualiser()->Cliquer();
    ASSERT_EQ(pair.NbRequetes(), 2);
    EXPECT_TRUE(QUrl(QString::fromUtf8(pair.Requetes()[1].Chemin)).query(QUrl::FullyDecoded).startsWith(QStringLiteral("q=123456789&")));

    // Saved with the supplier, in its transaction; read again with the form.
    f->ChNom()->SetTexte(QStringLiteral("Garage du Nord"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const int32_t id = f->Tiers().Id;
    EXPECT_GT(id, 0);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT SIREN FROM TIERS_ENTREPRISE WHERE ID_TIERS = ?"), {id}, QString()),
              QStringLiteral("123456789"));
    // The mark falls once the data is written, so a later save has no company data pending.
    EXPECT_FALSE(f->EntrepriseASauver());
    pair.Arreter();
}

// The supplier and its company data are saved as one: when the second is refused, neither the
// database nor the form may keep a trace of the first.
TEST_F(FicheTiers, EchecDeLEntrepriseRienDEnregistre)
{
    TxVueFicheFournisseur* f = Fiche();
    TxEtablissementAnnuaire e;
    e.Siren = QStringLiteral("123456789");
    e.Siret = QStringLiteral("12345678900012");
    e.RaisonSociale = QStringLiteral("GARAGE DU NORD");
    e.NatureJuridique = QStringLiteral("5499");
    // The company row is refused by the dossier.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("CREATE EXCEPTION E_ESSAI_REFUS 'refus de l''essai'")); });
    // A second transaction, because the trigger names the exception, which has to be committed
    // before it.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("CREATE TRIGGER TR_ESSAI_REFUS FOR TIERS_ENTREPRISE BEFORE INSERT OR UPDATE AS "
                                            "BEGIN EXCEPTION E_ESSAI_REFUS; END"));
    });
    // Only the first given name is kept: "Jean, Pierre" and "MARTIN" become the contact "Jean
    // MARTIN".
    e.Dirigeants = {{QStringLiteral("MARTIN"), QStringLiteral("Jean, Pierre"), QStringLiteral("Gérant")}};
    f->ReprendreEntreprise(e);
    EXPECT_EQ(f->ChNom()->Texte(), QStringLiteral("GARAGE DU NORD"));
    EXPECT_EQ(f->ChIdentifiant()->Texte(), QStringLiteral("12345678900012"));
    ASSERT_EQ(f->Tiers().Contacts.size(), 1);
    EXPECT_EQ(f->Tiers().Contacts[0].Nom, QStringLiteral("Jean MARTIN"));
    // A director already there (other case) is not added twice.
    e.Dirigeants[0].Nom = QStringLiteral("martin");
    f->ReprendreEntreprise(e);
    EXPECT_EQ(f->Tiers().Contacts.size(), 1);
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("refus de l'essai"))) << FBoites.join(u'\n').toStdString();
    // The default of -1 keeps a count that could not be read from passing for zero rows.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR'"), {}, -1), 0);
    EXPECT_TRUE(f->CleEnreg().isEmpty());
    // Id 0 and an address still marked new leave the form ready to insert again, instead of
    // updating a row that was rolled back.
    EXPECT_EQ(f->Tiers().Id, 0);
    EXPECT_TRUE(f->Tiers().Adresses[0].Nouvelle);
}

TEST_F(FicheTiers, AdressesEtRoles)
{
    TxVueFicheFournisseur* f = Fiche();
    // The last address: kept.
    f->SupprimerAdresse();
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Une fiche garde au moins une adresse.")));
    EXPECT_EQ(f->Tiers().Adresses.size(), 1);

    TroisAdresses(f);
    // Billing on the second and delivery on the first, so the label must tell the two roles apart.
    // Its numbers start at 1, the indexes at 0.
    f->Tiers().Adresses[0].LivraisonPrincipale = true;
    f->AfficherAdresseCourante();
    EXPECT_EQ(f->EtiRoles()->Texte(), QStringLiteral("Facturation : adresse 2 · Livraison : adresse 1"));
    EXPECT_EQ(f->EtiCompteur()->Texte(), QStringLiteral("Adresse 1 / 3"));
    f->AdresseSuivante();
    EXPECT_EQ(f->ChNom()->Texte(), QStringLiteral("Deux"));
    EXPECT_TRUE(f->CbFacturation()->Coche());
    // Unticking the role ticks it again, with its message.
    FBoites.clear();
    f->CbFacturation()->Cliquer();
    EXPECT_TRUE(f->CbFacturation()->Coche());
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Une adresse de facturation est obligatoire.")));
    EXPECT_TRUE(f->Tiers().Adresses[1].FacturationPrincipale);
    // Deleting the second, which holds billing: the first takes it.
    FReponse = mrYes;
    // Index 1 is removed from Un, Deux, Trois. The position shown stays 1, where Trois now stands,
    // and billing passes to index 0.
    f->SupprimerAdresse();
    ASSERT_EQ(f->Tiers().Adresses.size(), 2);
    EXPECT_TRUE(f->Tiers().Adresses[0].FacturationPrincipale);
    EXPECT_EQ(f->ChNom()->Texte(), QStringLiteral("Trois")); // the one moved into second place
    EXPECT_EQ(f->EtiRoles()->Texte(), QStringLiteral("Facturation : adresse 1 · Livraison : adresse 1"));
    // Added while the last is shown: its country, no role, focus on the name.
    f->AjouterAdresse();
    EXPECT_EQ(f->EtiCompteur()->Texte(), QStringLiteral("Adresse 3 / 3"));
    EXPECT_FALSE(f->CbFacturation()->Coche());
    EXPECT_FALSE(f->BtAdrSuiv()->isEnabled());
    // Renaming the billing address names the banner at once.
    f->AdressePrecedente();
    // Two steps back, from 3 to 1, to reach the address that holds billing since the deletion.
    f->AdressePrecedente();
    f->ChNom()->SetTexte(QStringLiteral("Garage du Pont"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Garage du Pont"));
}

TEST_F(FicheTiers, ContactsEtControles)
{
    TxVueFicheFournisseur* f = Fiche();
    EXPECT_EQ(f->EtiContacts()->Texte(), QStringLiteral("Aucun contact"));
    EXPECT_FALSE(f->BtCtModif()->isEnabled());
    // Plays the user in the contact dialog: fills the field found by its object name, then
    // accepts. It replaces the fixture's hook, so FBoites records nothing from here on.
    SurMontrerModal = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Nom"))->SetTexte(QStringLiteral("Jeanne Martin"));
        return mrOk;
    };
    f->AjouterContact();
    EXPECT_EQ(f->EtiContacts()->Texte(), QStringLiteral("1 contact"));
    EXPECT_EQ(f->IdxContact(), 0);
    EXPECT_TRUE(f->BtCtModif()->isEnabled());
    SurMontrerModal = [](QDialog*) { return mrYes; };
    f->SupprimerContact();
    EXPECT_EQ(f->IdxContact(), -1);
    EXPECT_EQ(f->EtiContacts()->Texte(), QStringLiteral("Aucun contact"));
    // A free code and a billing address without a name, another shown.
    SurMontrerModal = [](QDialog*) { return mrOk; };
    f->AjouterAdresse();
    // Only the second address gets a name. The first, which holds billing, stays unnamed and out
    // of sight.
    f->ChNom()->SetTexte(QStringLiteral("Dépôt"));
    EXPECT_FALSE(f->Enregistrer());
    // The refused save goes back to the faulty address, so that the message lands on a field the
    // user can see.
    EXPECT_EQ(f->IdxAdresse(), 0);
    EXPECT_EQ(f->ChNom()->Message(), QStringLiteral("Le nom de l'adresse principale est obligatoire"));
}

TEST_F(FicheTiers, TenueAilleursPuisModifieeAilleurs)
{
    TxVueFicheFournisseur* f = Fiche();
    f->ChNom()->Focaliser();
    // Typed key by key, as a user would, since the town list is expected to open from typing.
    Taper(f->ChNom()->Edit(), QStringLiteral("Garage du Pont"));
    f->ChCp()->Focaliser();
    Taper(f->ChCp()->Edit(), QStringLiteral("54"));
    ASSERT_TRUE(f->Liaison()->ListeOuverte());
    ASSERT_EQ(f->Liaison()->Propositions().size(), 2);
    f->Liaison()->Choisir(f->Liaison()->Propositions()[0]);
    EXPECT_EQ(f->ChVille()->Texte(), QStringLiteral("NANCY"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const QString cle = f->CleEnreg();
    ASSERT_FALSE(cle.isEmpty());
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VILLE FROM V_FOURNISSEURS WHERE ID_TIERS = ?"), {cle.toInt()}, QString()),
              QStringLiteral("NANCY"));
    // Closed so that this workstation no longer holds the record when the other one asks for its
    // lock.
    FFenetre.reset();

    // Held by another workstation: read-only, "Ouverte par".
    auto autre = AutrePoste();
    // Session 2 on the second connection, so that the lock and the later change belong to someone
    // other than the form's user.
    PoserContexteSession(2, QStringLiteral("POSTE-2"), autre.get());
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), cle, info, autre.get()));
    f = Fiche(cle);
    EXPECT_EQ(f->ChVille()->Texte(), QStringLiteral("NANCY"));
    EXPECT_TRUE(f->Consultation());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par "))) << f->Bandeau()->Avis().toStdString();
    FFenetre.reset();
    TxVerrous::Relacher(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), cle, autre.get());

    // Let go: held here; a save made there is told here.
    f = Fiche(cle);
    EXPECT_TRUE(f->TientVerrou());
    // Committed on the other connection before the form is told, so the change is there to be
    // read.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'vu ailleurs' WHERE ID_TIERS = ?"), {cle.toInt()});
    });
    // The notice is given by hand, which spares the test from waiting for it.
    f->TableChangeeAilleurs(QStringLiteral("TIERS"));
    EXPECT_EQ(f->AvisGenre(), 2);
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Modifiée ailleurs par "))) << f->Bandeau()->Avis().toStdString();
    FFenetre.reset();
    autre->Fermer();
}

} // namespace
