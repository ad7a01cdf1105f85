// The customer form's e-invoicing addresses on its real widgets, on the
// e-invoice dossier with the platform played by the TLS peer: the address
// dialog and its rules, the default, the directory offered at opening and
// read on demand, the verification, the messages without platform or SIREN,
// and the SIREN typed in the form's header.
#include "core/Connexion.h"
#include "einvoice/AdressesFe.h"
#include "screens/18-third-parties/AdressesFeClient.h"
#include "screens/18-third-parties/Clients.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

class AdressesFeFiche : public EssaiFe {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        EssaiFe::SetUp();
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Connexion().DansTransaction(
            [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {FClientFr}); });
    }
    void TearDown() override
    {
        FFenetre.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ForcerZoneDeTravail(QRect());
        EssaiFe::TearDown();
    }
    TxVueFicheClient* Ouvrir(int32_t id)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 800);
        auto* f = new TxVueFicheClient;
        f->SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(id > 0 ? QString::number(id) : QStringLiteral("0"));
        // The offer of the directory comes once the form has opened.
        QCoreApplication::processEvents();
        f->Sections()->Activer(QStringLiteral("ADRESSES_FE"));
        return f;
    }
    // The address dialog filled, then validated.
    static TxReponse Saisir(const char* type, const char* complement, const char* libelle = "")
    {
        return [=](QDialog* d) {
            Ctl<TZov_ListeDeroulante>(d, "LsType")->ChoisirCode(QLatin1String(type));
            Ctl<TZov_Champ>(d, "ChComplement")->SetTexte(U(complement));
            Ctl<TZov_Champ>(d, "ChLibelle")->SetTexte(U(libelle));
            return Clic("Valider")(d);
        };
    }
    // The message a field of the dialog shows, then cancelled.
    static TxReponse Refus(const char* champ, QString& message)
    {
        return [champ, &message](QDialog* d) {
            auto* c = Ctl<TZov_Champ>(d, champ);
            message = c && c->EnErreur() ? c->Message() : QString();
            return int(mrCancel);
        };
    }
    static QStringList Stockees(int32_t id)
    {
        QStringList r;
        for (const TxAdresseFe& a : TxAdressesFe::Lire(id))
            r << a.Adresse + (a.ParDefaut ? QStringLiteral("*") : QString());
        return r;
    }
    void Annuaire(const char* json) { FService.Pair().RepondreA("/v1.beta/french_directory/", 200, QByteArray(json)); }
};

TEST_F(AdressesFeFiche, LOngletSaisitDesAdressesEtEnChoisitUneParDefaut)
{
    TxVueFicheClient* f = Ouvrir(FClientFr);
    ASSERT_GE(f->Sections()->IndexDe(QStringLiteral("ADRESSES_FE")), 0);
    TxPageAdressesFe* p = f->PageAdressesFe();
    ASSERT_TRUE(p);
    EXPECT_TRUE(FVus.isEmpty()) << Vus().toStdString(); // no platform: nothing offered
    EXPECT_TRUE(p->BtAjouter()->isEnabled());
    EXPECT_FALSE(p->BtDefaut()->isEnabled());

    // An establishment of another SIREN: the rule's message under the field,
    // the dialog open again; then the service of this one.
    QString refus;
    FSuite = {Saisir("SIRET", "98765432100011"), Refus("ChComplement", refus)};
    p->Ajouter();
    EXPECT_EQ(refus, U("Le SIRET de l'adresse n'est pas un établissement de ce SIREN."));
    EXPECT_TRUE(Stockees(FClientFr).isEmpty());
    FSuite = {[](QDialog* d) {
        // The customer's SIREN is proposed.
        EXPECT_EQ(Ctl<TZov_Champ>(d, "ChSiren")->Texte(), U("542107651"));
        EXPECT_EQ(Ctl<TZov_Champ>(d, "ChSchema")->Texte(), U("0225"));
        return Saisir("SUFFIXE", "COMPTA", "Service comptable")(d);
    }};
    p->Ajouter();
    EXPECT_EQ(Stockees(FClientFr), QStringList{U("542107651_COMPTA*")}); // the first is the default
    FSuite = {Saisir("SIREN", "")};
    p->Ajouter();
    EXPECT_EQ(Stockees(FClientFr), (QStringList{U("542107651_COMPTA*"), U("542107651")}));
    ASSERT_EQ(p->Adresses().size(), 2);
    EXPECT_EQ(p->Adresses()[p->Courante()].Adresse, U("542107651")); // the new one is chosen
    EXPECT_EQ(p->EtiCompteur()->Texte(), U("2 adresses"));

    // The same address twice: the duplicate message, nothing written.
    FSuite = {Saisir("SIREN", ""), Refus("ChSiren", refus)};
    p->Ajouter();
    EXPECT_EQ(refus, U("Le client a déjà l'adresse 542107651."));
    EXPECT_EQ(Stockees(FClientFr).size(), 2);

    ASSERT_TRUE(p->BtDefaut()->isEnabled());
    p->BtDefaut()->Cliquer();
    EXPECT_EQ(Stockees(FClientFr), (QStringList{U("542107651*"), U("542107651_COMPTA")}));
    EXPECT_FALSE(p->BtDefaut()->isEnabled());
    EXPECT_FALSE(f->Modifiee()); // written at once, the form itself unchanged

    p->Choisir(1);
    FSuite = {Clic("Oui")};
    p->BtSupprimer()->Cliquer();
    EXPECT_TRUE(Vu("Retirer l'adresse de facturation électronique 542107651_COMPTA (service COMPTA) - Service comptable ?"))
        << Vus().toStdString();
    EXPECT_EQ(Stockees(FClientFr), QStringList{U("542107651*")});
}

// Opened with a SIREN, no address and a platform: the directory is offered;
// its active lines come in with the default chosen among them, and a second
// reading keeps that default. The peer then drops it: the verification marks
// it inactive and the invoice's blocking message says so.
TEST_F(AdressesFeFiche, LAnnuaireProposeALOuvertureEtLaVerificationMarqueLInactive)
{
    Plateforme("SUPERPDP");
    Annuaire(R"({"data":[{"identifier":"0225:542107651","is_active":true},)"
             R"({"identifier":"0225:542107651_ATELIER","is_active":true},)"
             R"({"identifier":"0225:542107651_ANCIEN","is_active":false}]})");
    QString question;
    FSuite = {[&](QDialog* d) {
                  question = Textes(d);
                  return Clic("Oui")(d);
              },
              [](QDialog* d) {
                  Ctl<TZov_ListeDeroulante>(d, "LsDefaut")->ChoisirCode(U("542107651_ATELIER"));
                  return Clic("Valider")(d);
              },
              Clic("OK")};
    TxVueFicheClient* f = Ouvrir(FClientFr);
    EXPECT_TRUE(question.contains(U("Le client n'a pas encore d'adresse de facturation électronique. Lire l'annuaire pour son SIREN 542107651 ?")))
        << Vus().toStdString();
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();
    EXPECT_TRUE(Vu("2 adresses reprises de l'annuaire.")) << Vus().toStdString();
    // The inactive line is not taken in.
    EXPECT_EQ(Stockees(FClientFr), (QStringList{U("542107651_ATELIER*"), U("542107651")}));
    TxPageAdressesFe* p = f->PageAdressesFe();
    ASSERT_EQ(p->Adresses().size(), 2);
    EXPECT_EQ(p->Adresses()[0].Source, U("ANNUAIRE"));
    EXPECT_EQ(p->Adresses()[0].Etat, TxEtatAnnuaire::eaActive);

    // On demand, again: nothing new, no question, the default kept.
    FVus.clear();
    FSuite = {Clic("OK")};
    p->BtAnnuaire()->Cliquer();
    EXPECT_TRUE(Vu("L'annuaire ne donne aucune nouvelle adresse : celles du client sont à jour.")) << Vus().toStdString();
    EXPECT_EQ(Stockees(FClientFr), (QStringList{U("542107651_ATELIER*"), U("542107651")}));

    // The chosen default is gone from the directory.
    Annuaire(R"({"data":[{"identifier":"0225:542107651","is_active":true}]})");
    FVus.clear();
    FSuite = {Clic("OK")};
    p->BtVerifier()->Cliquer();
    EXPECT_TRUE(Vu("1 adresse n'est plus active dans l'annuaire")) << Vus().toStdString();
    ASSERT_EQ(p->Adresses().size(), 2);
    EXPECT_EQ(p->Adresses()[0].Adresse, U("542107651_ATELIER"));
    EXPECT_EQ(p->Adresses()[0].Etat, TxEtatAnnuaire::eaInactive);
    EXPECT_FALSE(p->Adresses()[0].VerifieeLe.EstVide());

    TxPieceVente facture = Nouvelle("FACCLI", FClientFr);
    facture.Lignes = {Ligne(FPneu, 1, "80.00", "T20", "Pce")};
    const QStringList bloquants = Preparer(Valider(facture)).Bloquants;
    EXPECT_TRUE(bloquants.contains(U("L'adresse de facturation électronique du client (542107651_ATELIER) n'était plus active dans "
                                     "l'annuaire à sa dernière vérification : vérifiez-la, ou choisissez-en une autre (fiche du client, "
                                     "onglet Adresses de facturation électronique).")))
        << bloquants.join(u'\n').toStdString();
}

// Each refusal says why, and nothing is written.
// A directory line passes the rules of a typed one: another company's SIREN
// and a line holding a control character are listed with their reasons and
// not stored; the good line comes in.
TEST_F(AdressesFeFiche, LesLignesRefuseesDeLAnnuaireSontListeesEtPasPrises)
{
    Plateforme("SUPERPDP");
    Annuaire(R"({"data":[{"identifier":"0225:732829320","is_active":true},)"
             R"({"identifier":"0225:542107651_ATELIER\u0001","is_active":true},)"
             R"({"identifier":"0225:542107651","is_active":true}]})");
    FSuite = {Clic("Non")};
    TxVueFicheClient* f = Ouvrir(FClientFr);
    TxPageAdressesFe* p = f->PageAdressesFe();
    ASSERT_TRUE(p);
    FVus.clear();
    FSuite = {Clic("OK")};
    p->BtAnnuaire()->Cliquer();
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();
    EXPECT_TRUE(Vu("1 adresse reprise de l'annuaire.")) << Vus().toStdString();
    EXPECT_TRUE(Vu("Lignes de l'annuaire non reprises :")) << Vus().toStdString();
    EXPECT_TRUE(Vu("• 732829320 : L'adresse ne commence pas par le SIREN du client (542107651).")) << Vus().toStdString();
    EXPECT_TRUE(Vu("• 542107651_ATELIER[U+0001] : L'adresse contient un caractère qu'un annuaire n'admet pas : « U+0001 »."))
        << Vus().toStdString();
    EXPECT_EQ(Stockees(FClientFr), QStringList{U("542107651*")});
}

TEST_F(AdressesFeFiche, SansPlateformeOuSansSirenLAnnuaireLeDit)
{
    struct Cas {
        const char* nom;
        const char* plateforme;
        bool avecSiren;
        const char* message;
    };
    const Cas cas[] = {
        {"sans plateforme", "MANUEL", true, "le dossier n'est relié à aucune plateforme : l'annuaire ne se lit que par une plateforme agréée."},
        {"sans SIREN", "SUPERPDP", false, "le client n'a pas de SIREN : l'annuaire se lit par le SIREN (fiche du client, en-tête)."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FVus.clear();
        Plateforme(c.plateforme);
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = ? WHERE ID_TIERS = ?"),
                                 {c.avecSiren ? QVariant(U("54210765100010")) : QVariant(), FClientFr});
        });
        Connexion().DansTransaction(
            [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {FClientFr}); });
        TxAdresseFe a;
        a.IdTiers = FClientFr;
        a.Adresse = U("542107651");
        TxAdressesFe::Enregistrer(a);
        TxPageAdressesFe* p = Ouvrir(FClientFr)->PageAdressesFe();
        EXPECT_TRUE(FVus.isEmpty()) << Vus().toStdString();
        for (TZov_Bouton* b : {p->BtAnnuaire(), p->BtVerifier()}) {
            SCOPED_TRACE(b->Libelle().toStdString());
            FVus.clear();
            FSuite = {Clic("OK")};
            b->Cliquer();
            EXPECT_TRUE(Vu(c.message)) << Vus().toStdString();
        }
        ASSERT_EQ(p->Adresses().size(), 1);
        EXPECT_EQ(p->Adresses()[0].Etat, TxEtatAnnuaire::eaInconnu);
        EXPECT_TRUE(TxAdressesFe::Lire(FClientFr).value(0).VerifieeLe.EstVide());
        FFenetre.reset();
    }
}

// A customer not yet stored, or a form in consultation, writes nothing.
TEST_F(AdressesFeFiche, UneFicheNeuveOuEnConsultationNEcritRien)
{
    TxPageAdressesFe* p = Ouvrir(0)->PageAdressesFe();
    for (TZov_Bouton* b : {p->BtAjouter(), p->BtAnnuaire(), p->BtVerifier(), p->BtSupprimer(), p->BtDefaut()})
        EXPECT_FALSE(b->isEnabled()) << b->Libelle().toStdString();
    EXPECT_EQ(p->EtiAide()->Texte(), U("Enregistrez d'abord la fiche : ses adresses de facturation électronique s'y rattachent."));

    Session(false, {{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}, {QStringLiteral("TIERS.CLIENTS.FICHE"), TxDroits{dVoir}}});
    TxAdresseFe a;
    a.IdTiers = FClientFr;
    a.Adresse = U("542107651");
    TxAdressesFe::Enregistrer(a);
    p = Ouvrir(FClientFr)->PageAdressesFe();
    ASSERT_EQ(p->Adresses().size(), 1);
    for (TZov_Bouton* b : {p->BtAjouter(), p->BtAnnuaire(), p->BtVerifier(), p->BtSupprimer(), p->BtDefaut()})
        EXPECT_FALSE(b->isEnabled()) << b->Libelle().toStdString();
    p->Supprimer();
    EXPECT_EQ(Stockees(FClientFr), QStringList{U("542107651*")});
}

// The SIREN the messages ask for is typed in the header; the addresses
// follow it once the form is saved.
TEST_F(AdressesFeFiche, LeSirenSeSaisitDansLEnTeteDeLaFiche)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = NULL, NUMERO_TVA = NULL WHERE ID_TIERS = ?"), {FClientFr});
    });
    TxVueFicheClient* f = Ouvrir(FClientFr);
    ASSERT_TRUE(f->ChIdentifiant() && f->ChNumTva());
    EXPECT_EQ(f->ChIdentifiant()->parentWidget(), f->Entete());
    EXPECT_EQ(f->ChNumTva()->parentWidget(), f->Entete());
    EXPECT_EQ(f->LsTypeIdent()->Valeur(), U("1"));
    EXPECT_EQ(f->ChIdentifiant()->Indication(), U("SIREN (9 chiffres) ou SIRET (14)"));
    f->ChIdentifiant()->SetTexte(U("542107651"));
    f->ChNumTva()->SetTexte(U("FR40542107651"));
    f->MarquerModifiee();

    // Typed but not saved: the addresses are checked against the stored SIREN.
    FSuite = {Clic("OK")};
    f->PageAdressesFe()->Ajouter();
    EXPECT_TRUE(Vu("Le SIREN de l'en-tête n'est pas encore enregistré : enregistrez d'abord la fiche.")) << Vus().toStdString();
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxAdressesFe::SirenDuClient(FClientFr), U("542107651"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {FClientFr}, QString()),
              U("FR40542107651"));
    FSuite = {[](QDialog* d) {
        EXPECT_EQ(Ctl<TZov_Champ>(d, "ChSiren")->Texte(), U("542107651"));
        return Saisir("SIREN", "")(d);
    }};
    f->PageAdressesFe()->Ajouter();
    EXPECT_EQ(Stockees(FClientFr), QStringList{U("542107651*")});
}

} // namespace
