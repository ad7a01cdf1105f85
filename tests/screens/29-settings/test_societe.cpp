// The company record form and its mentions: the defaults of a new dossier,
// what a save stores, the previews and checks, the directory and platform
// links, the embedded mentions list and the form of one mention.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/Societe.h"
#include "screens/29-settings/data/TextesReglages.h"
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/AnnuaireDialogue.h"
#include "ui/lists/Grille.h"
#include "ui/forms/CrochetPlateforme.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// The blanks of "10 000,00" as the program groups digits.
QString U(const char* s)
{
    // Expected texts are typed with plain spaces, then each listed amount is replaced by what the
    // program prints. "10 000,00" loses its last three characters, then its space, and 10000 is
    // formatted with two decimals. An expected text with another grouped amount needs that amount
    // added to the list.
    QString t = QString::fromUtf8(s);
    for (const char* n : {"10 000,00", "25 000,00"}) {
        const QString brut = QString::fromLatin1(n);
        t.replace(brut, FormaterDecimales(brut.left(brut.size() - 3).remove(u' ').toDouble(), 2));
    }
    return t;
}

TEST(TextesSociete, AdresseExerciceEtApercus)
{
    // The first line that is not blank becomes L1; the others are trimmed and joined by one space
    // into L2. In the first case the empty line disappears, and "Bât. B" and "2e étage" end up
    // together.
    const struct {
        const char* Texte;
        const char* L1;
        const char* L2;
    } adresses[] = {
        {"12 rue A\n\n Bât. B\r\n2e étage ", "12 rue A", "Bât. B 2e étage"},
        {"", "", ""},
        {"  seule  ", "seule", ""},
    };
    for (const auto& a : adresses) {
        QString l1, l2;
        DecouperAdresse(U(a.Texte), l1, l2);
        EXPECT_EQ(l1, U(a.L1)) << a.Texte;
        EXPECT_EQ(l2, U(a.L2)) << a.Texte;
    }
    // Joining gives back two lines at most, so an address typed on three lines does not return as
    // it was typed.
    EXPECT_EQ(JoindreAdresse(U("12 rue A"), U("Bât. B")), U("12 rue A\r\nBât. B"));
    // Both end days count: from 1 January to 31 December the difference is 364 days and the text
    // says 365.
    EXPECT_EQ(TexteExercice(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 12, 31)),
              U("Exercice du 01/01/2025 au 31/12/2025  -  365 jours."));
    // A default DateHeure stands for a missing date. With one bound missing there is no length to
    // give and no error to report, so the general sentence appears.
    EXPECT_EQ(TexteExercice(DateHeure::Depuis(2025, 1, 1), DateHeure()),
              U("Les bornes de l'exercice servent aux états et aux séries de numérotation."));
    // An end on the same day as the start does not follow it: the bounds must differ by at least
    // one day.
    EXPECT_EQ(TexteExercice(DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 1)),
              U("La fin d'exercice doit suivre son début."));
    TxRenseignements r;
    r.FormeJuridique = U("SAS");
    r.Capital = Monnaie::DepuisEntier(10000);
    EXPECT_EQ(ApercuFormeCapital(r), U("Mention « forme et capital » : SAS au capital de 10 000,00 €"));
    // The capital is still 10000 here: without a legal form the mention is empty, whatever the
    // capital.
    r.FormeJuridique.clear();
    EXPECT_EQ(ApercuFormeCapital(r), U("Mention « forme et capital » : (rien, la forme manque)"));
    // When the first argument is false, the two names are ignored and the manual deposit text is
    // returned. When it is true, they are joined, and the blanks around " Garage " are removed.
    EXPECT_EQ(TextePlateforme(false, U("x"), U("y")), TexteDepotMain());
    EXPECT_TRUE(TextePlateforme(true, U("SUPER PDP"), U(" Garage ")).startsWith(U("SUPER PDP - Garage. L'annuaire")));
}

// Opens the company form on a database that starts without a company; a test that needs one
// inserts it or saves it.
class FicheSociete : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    std::unique_ptr<TxBoites> FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        TxReferences::Vider();
        InstallerEcransParametres();
        FBoites = std::make_unique<TxBoites>();
    }
    void TearDown() override
    {
        FFenetre.reset();
        FBoites.reset();
        // The hook is global, and the lambda that AnnuaireEtPlateforme installs refers to that
        // test's local variables, so it must not outlive the test.
        SurReglerPlateforme = nullptr;
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TestBaseEmbarquee::TearDown();
    }
    // Opening again replaces the window, which is how the tests reload the record. The form from
    // the previous call must not be touched afterwards.
    TxVueSociete* Ouvrir()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(820, 760);
        auto* f = new TxVueSociete;
        f->SetCle(QStringLiteral("PARAM.SOCIETE"));
        FFenetre->Montrer(f);
        f->Activer();
        QCoreApplication::processEvents();
        return f;
    }
    // The least that a save accepts: the code and the name. The country, the currency and the
    // regime come from the defaults of a new record.
    static void Identite(TxVueSociete* f)
    {
        f->ChCode()->SetTexte(U("GAR"));
        f->ChRaisonSociale()->SetTexte(U("Garage du Pont"));
    }
    static int NbSocietes() { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES"), {}, 0); }
};

TEST_F(FicheSociete, DossierNeufPuisPremierEnregistrement)
{
    // The form takes its new record defaults only when no company is stored, so the empty table is
    // a condition of the checks below.
    ASSERT_EQ(NbSocietes(), 0);
    TxVueSociete* f = Ouvrir();
    EXPECT_EQ(f->LsPays()->Valeur(), U("FR"));
    EXPECT_EQ(f->LsDevise()->Valeur(), U("EUR"));
    EXPECT_EQ(f->LsRegistre()->Valeur(), U("RCS"));
    EXPECT_EQ(f->LsMoyen()->Valeur(), U("58"));
    EXPECT_EQ(f->ChAdresseFeSchema()->Texte(), U("0225"));
    EXPECT_EQ(f->LsRegime()->Valeur(), U("REEL_MENSUEL"));
    EXPECT_EQ(f->LsCategorieEnt()->Valeur(), U("PME"));
    EXPECT_EQ(f->Bandeau()->Titre(), U("Renseignements à saisir"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), U("Dossier neuf : l'adresse, le pays et la devise restent à renseigner. Le pays "
                                           "détermine la TVA de vos fiches."));
    // Filling in the defaults is not an edit, so leaving a new form untouched has nothing to save.
    EXPECT_FALSE(f->Modifiee());
    // isVisibleTo asks whether the button would show if the form did, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(f->BtnSupprimer()->isVisibleTo(f));

    Identite(f);
    // Four lines with a blank one in the middle, for two address columns: the save splits them as
    // DecouperAdresse does.
    f->MmAdresse()->SetTexte(U("12 rue A\n\n Bât. B\n2e étage "));
    // The save normalises these: the IBAN loses its spaces and goes to upper case, and so does the
    // letter of the APE code.
    f->ChIban()->SetTexte(U("fr76 3000 6000 0112"));
    f->ChCodeApe()->SetTexte(U("4520a"));
    f->ChSiret()->SetTexte(U("12345678900012"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(NbSocietes(), 1);
    const TxRenseignements r = TxSocieteDal::Lire();
    EXPECT_GT(r.Id, 0);
    EXPECT_EQ(r.Adresse1, U("12 rue A"));
    EXPECT_EQ(r.Adresse2, U("Bât. B 2e étage"));
    EXPECT_EQ(r.Iban, U("FR76300060000112"));
    EXPECT_EQ(r.CodeApe, U("4520A"));
    // The banner changes with the save itself, without opening the form again.
    EXPECT_EQ(f->Bandeau()->Titre(), U("Garage du Pont"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), U("SIRET 12345678900012"));

    // Reloaded: two lines, and a second save updates the same row.
    TxVueSociete* g = Ouvrir();
    // The stored columns come back as two lines joined by CR LF, so the third line typed before is
    // now part of the second.
    EXPECT_EQ(g->MmAdresse()->Texte(), U("12 rue A\r\nBât. B 2e étage"));
    g->ChTelephone()->SetTexte(U("01 02 03 04 05"));
    ASSERT_TRUE(g->Enregistrer());
    // Still one row: the form loaded the id of the record, so the second save is an update and not
    // an insertion.
    EXPECT_EQ(NbSocietes(), 1);
}

// A wrong key under the field at typing, the record saved all the same; the
// IBAN's own hint comes back once it is right.
TEST_F(FicheSociete, ClesFaussesSignalees)
{
    TxVueSociete* f = Ouvrir();
    Identite(f);
    f->ChSiret()->Edit()->setFocus();
    // The Luhn sum of these 14 digits is 41, and a valid number gives a multiple of 10: a final 5
    // instead of 6 would make 40.
    Taper(f->ChSiret()->Edit(), U("90112345500016"));
    EXPECT_EQ(f->ChSiret()->Message(), U("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres."));
    f->ChTvaIntracom()->Edit()->setFocus();
    // For SIREN 901123455 the remainder by 97 is 51, so the key is (12 + 3 * 51) mod 97 = 68. The
    // 69 typed here is off by one.
    Taper(f->ChTvaIntracom()->Edit(), U("FR69901123455"));
    EXPECT_EQ(f->ChTvaIntracom()->Message(), U("La clé de ce numéro de TVA ne correspond pas : vérifiez les 11 chiffres."));
    // The IBAN is in another section, which has to be shown before its field can take the focus
    // and the keys.
    f->Sections()->Activer(QStringLiteral("FE"));
    // Kept before typing: the error message takes the place of the hint, and the hint must come
    // back unchanged once the key is right.
    const QString aide = f->ChIban()->Message();
    f->ChIban()->Edit()->setFocus();
    Taper(f->ChIban()->Edit(), U("FR7630004008190001234567878"));
    EXPECT_EQ(f->ChIban()->Message(), U("La clé de cet IBAN ne correspond pas : vérifiez les 27 caractères."));
    // Only the last character is replaced. With 8 the key is refused and with 9 it is right, so
    // the message has to follow each keystroke.
    f->ChIban()->Edit()->backspace();
    Taper(f->ChIban()->Edit(), U("9"));
    EXPECT_EQ(f->ChIban()->Message(), aide);
    // A wrong key is a warning and not a refusal: the SIRET is stored as typed, and its message is
    // still there after the save.
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxSocieteDal::Lire().Siret, U("90112345500016"));
    EXPECT_EQ(f->ChSiret()->Message(), U("La clé de ce SIRET ne correspond pas : vérifiez les 14 chiffres."));
}

// Entering or leaving the franchise says what it changes before the save:
// « Non » keeps the record as it was, « Oui » saves the regime.
TEST_F(FicheSociete, ChangerDeRegimeDitCeQuIlChange)
{
    TxVueSociete* f = Ouvrir();
    Identite(f);
    // The first save stores REEL_MENSUEL, so that the later choice of FRANCHISE is a change from a
    // recorded regime.
    ASSERT_TRUE(f->Enregistrer());
    ASSERT_TRUE(FBoites->ToutRepondu());
    f->LsRegime()->SetValeur(U("FRANCHISE"));
    // When this variable names a folder, a picture of the box is saved there; when it is empty,
    // the test runs the same without it.
    const QString garde = qEnvironmentVariable("ZOV_CAPTURES");
    FBoites->Cliquer(U("Non"), [&](QDialog* d) {
        if (!garde.isEmpty())
            d->grab().save(garde + U("/regime-franchise.png"));
    });
    // « Non » makes the whole save return false, and the database keeps the former regime.
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_TRUE(FBoites->Vues[0].Texte.contains(U("TVA non applicable, article 293 B du CGI"))) << FBoites->Vues[0].Texte.toStdString();
    EXPECT_EQ(TxSocieteDal::Lire().RegimeTva, U("REEL_MENSUEL"));
    FBoites->Cliquer(U("Oui"));
    // The form still holds FRANCHISE after the refusal, so the second attempt asks the question
    // again without choosing the regime anew.
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxSocieteDal::Lire().RegimeTva, U("FRANCHISE"));
    // Saved again under the same regime, nothing is asked.
    f->ChTelephone()->SetTexte(U("01 02 03 04 05"));
    ASSERT_TRUE(f->Enregistrer());
    // Two boxes in all, one for « Non » and one for « Oui »: the third save leaves the regime
    // alone and adds none.
    EXPECT_EQ(FBoites->Vues.size(), 2u);
}

TEST_F(FicheSociete, ApercusDesMentions)
{
    TxVueSociete* f = Ouvrir();
    // The register line needs a complete SIRET: 8 digits count as missing. With AUCUN even a full
    // SIRET gives nothing, whereas an APE code alone is enough, as the last case shows. The legal
    // form line never depends on these fields.
    const struct {
        const char* Forme;
        double Capital;
        const char* Registre;
        const char* Siret;
        const char* Naf;
        const char* ApercuForme;
        const char* ApercuRegistre;
    } cas[] = {
        {"SAS", 10000, "RCS", "", "", "Mention « forme et capital » : SAS au capital de 10 000,00 €",
         "Mention « registre » : (rien, le SIRET ou le registre manque)"},
        {"", 10000, "RCS", "12345678", "", "Mention « forme et capital » : (rien, la forme manque)",
         "Mention « registre » : (rien, le SIRET ou le registre manque)"},
        {"", 0, "AUCUN", "12345678900012", "", "Mention « forme et capital » : (rien, la forme manque)",
         "Mention « registre » : (rien, le SIRET ou le registre manque)"},
        {"", 0, "AUCUN", "", "4520A", "Mention « forme et capital » : (rien, la forme manque)",
         "Mention « registre » : NAF 4520A"},
    };
    for (const auto& c : cas) {
        f->ChForme()->SetTexte(U(c.Forme));
        f->NbCapital()->SetValeur(c.Capital);
        f->ChSiret()->SetTexte(U(c.Siret));
        f->ChCodeApe()->SetTexte(U(c.Naf));
        f->LsRegistre()->ChoisirCode(U(c.Registre));
        // Raised by hand once all five fields hold the values of the case, so that both previews
        // are read against the complete set and not a mixture with the previous one.
        f->ChForme()->OnChange(f->ChForme());
        EXPECT_EQ(f->EtiMentionForme()->Texte(), U(c.ApercuForme)) << c.Forme << c.Siret;
        EXPECT_EQ(f->EtiMentionRegistre()->Texte(), U(c.ApercuRegistre)) << c.Forme << c.Siret;
    }
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheSociete, Controles)
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GAR', 'Garage', 'FR')")); });
    TxVueSociete* f = Ouvrir();
    const int32_t id = f->Renseignements().Id;
    ASSERT_GT(id, 0);
    // Inserted only after the form has loaded GAR, so there is no doubt which of the two companies
    // is being edited.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('AUTRE', 'Autre', 'FR')")); });
    // The cases share one open form, so each sets all three fields again. The refusals come first;
    // then a start without an end is accepted, and the full year is saved last, ready for the
    // reload below.
    const struct {
        const char* Code;
        DateHeure Debut, Fin;
        bool Accepte;
        const char* Message; // on the refused field
    } cas[] = {
        {"AUTRE", {}, {}, false, "Ce code est déjà attribué"},
        {"GAR", DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 1), false, "La fin doit suivre le début"},
        {"GAR", DateHeure::Depuis(2025, 1, 1), {}, true, ""},
        {"GAR", DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 12, 31), true, ""},
    };
    for (const auto& c : cas) {
        f->ChCode()->SetTexte(U(c.Code));
        f->DtExerciceDebut()->SetValeur(c.Debut);
        f->DtExerciceFin()->SetValeur(c.Fin);
        // A case may repeat values the form already holds; the flag is raised so that the save
        // still goes through its checks.
        f->MarquerModifiee();
        FBoites->Vues.clear();
        EXPECT_EQ(f->Enregistrer(), c.Accepte) << c.Code << (FBoites->Vues.empty() ? "" : qPrintable(FBoites->Vues[0].Texte));
        if (!c.Accepte) {
            // The message tells which field must carry it: one starting with "Ce code" belongs to
            // the code, the other to the end date. The cast gives both branches the common base
            // type.
            TZov_ChampBase* champ = QString::fromUtf8(c.Message).startsWith(U("Ce code")) ? static_cast<TZov_ChampBase*>(f->ChCode())
                                                                                         : f->DtExerciceFin();
            EXPECT_EQ(champ->Message(), U(c.Message));
        }
    }
    // The year line is written at each load.
    TxVueSociete* g = Ouvrir();
    EXPECT_EQ(g->EtiExercice()->Texte(), U("Exercice du 01/01/2025 au 31/12/2025  -  365 jours."));
    // The refused AUTRE left no trace: the record that was loaded still has its own code.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM SOCIETES WHERE ID_SOCIETE = ?"), {id}, QString()),
              U("GAR"));
}

TEST_F(FicheSociete, UnAutrePosteACreeLaFicheEntreTemps)
{
    TxVueSociete* f = Ouvrir();
    Identite(f);
    // Inserted behind the form's back: it opened on an empty table and still believes that it is
    // creating the first company.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('POSTE2', 'Poste deux', 'FR')")); });
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(NbSocietes(), 1);
    ASSERT_FALSE(FBoites->Vues.empty());
    EXPECT_TRUE(FBoites->Vues.back().Texte.startsWith(U("Un autre poste a enregistré les renseignements généraux")));
    // The form gives up what was typed and shows the record of the other workstation. It is then
    // unmodified, so saving again cannot put GAR over it.
    EXPECT_EQ(f->ChCode()->Texte(), U("POSTE2"));
    EXPECT_FALSE(f->Modifiee());
}

TEST_F(FicheSociete, AnnuaireEtPlateforme)
{
    // A local HTTP server stands for the directory. Its address is read from an ini file, so the
    // program folder is pointed at a temporary one for the length of the search.
    TxPairHttp pair;
    pair.Demarrer();
    QTemporaryDir dossier;
    TxConnexion::DefinirDossierProgramme(dossier.path());
    QFile ini(dossier.path() + QStringLiteral("/ZovRivura.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[Annuaire]\nAdresse=") + pair.Adresse().toUtf8() + "\n");
    // Closed before the search so that the buffered text really is on disk when the file is read.
    ini.close();
    pair.Repondre(200, R"json({"results": [{
      "siren": "123456789", "nom_complet": "GARAGE DU NORD", "nom_raison_sociale": "GARAGE DU NORD",
      "etat_administratif": "A",
      "siege": {"siret": "12345678900012", "est_siege": true, "code_postal": "75002", "libelle_commune": "PARIS",
                "libelle_pays_etranger": "FRA"}}]})json");
    TxVueSociete* f = Ouvrir();
    // The name is filled in as the search text and will be replaced; the VAT number is filled in
    // to check that the import leaves it alone.
    f->ChRaisonSociale()->SetTexte(U("nord"));
    f->ChTvaIntracom()->SetTexte(U("FR12345678901"));
    f->LsPays()->SetValeur(U("FR"));
    // Plays the user inside the dialog: search, select the first result, take it. The result
    // returned is the one the last button set, so a failed step is not passed off as an
    // acceptance.
    FBoites->Repondre([](QDialog* d) {
        d->findChild<TZov_Bouton*>(QStringLiteral("Rechercher"))->OnClick(nullptr);
        d->findChild<TxTableauAnnuaire*>()->AllerA(0, 0, false);
        d->findChild<TZov_Bouton*>(QStringLiteral("Reprendre"))->OnClick(nullptr);
        return d->result();
    });
    f->BtAnnuaire()->OnClick(f->BtAnnuaire());
    EXPECT_EQ(f->ChSiret()->Texte(), U("12345678900012"));
    EXPECT_EQ(f->ChRaisonSociale()->Texte(), U("GARAGE DU NORD"));
    EXPECT_EQ(f->ChTvaIntracom()->Texte(), U("FR12345678901"));
    EXPECT_EQ(f->LsPays()->Valeur(), U("FR"));
    EXPECT_TRUE(f->Modifiee());
    // The import fills in the fields only; nothing reaches the database before a save.
    EXPECT_EQ(NbSocietes(), 0);
    // The default folder is put back before the temporary one is deleted at the end of the test.
    TxConnexion::DefinirDossierProgramme(QString());
    pair.Arreter();

    // The platform: no settings, by hand; the dialog through the hook, the label read again.
    EXPECT_EQ(f->EtiPlateforme()->Texte(), TexteDepotMain());
    QString cle;
    SurReglerPlateforme = [&](const QString& c) {
        cle = c;
        // A secret that no longer deciphers: the read fails.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO FE_PLATEFORME (ID, CODE, MDP_SECRET_CHIFFRE) VALUES "
                                                "(1, 'SUPERPDP', 'AES1:abime') MATCHING (ID)"));
        });
        // The hook answers false, yet the label must be read again. Since the stored settings can
        // no longer be read, it has to show something other than the manual deposit text, which
        // would hide the failure.
        return false;
    };
    f->BtPlateforme()->OnClick(f->BtPlateforme());
    EXPECT_EQ(cle, U("PARAM.SOCIETE"));
    EXPECT_FALSE(f->EtiPlateforme()->Texte().isEmpty());
    EXPECT_NE(f->EtiPlateforme()->Texte(), TexteDepotMain());
    // Without a hook the button still answers, with a box naming the action that is not connected.
    SurReglerPlateforme = nullptr;
    FBoites->Vues.clear();
    f->BtPlateforme()->OnClick(f->BtPlateforme());
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_EQ(FBoites->Vues[0].Texte, U("Action « Plateforme » à brancher."));
}

TEST_F(FicheSociete, SectionMentions)
{
    TxVueSociete* f = Ouvrir();
    // The list is created when its section is first shown, so until then the pointer is null and a
    // change notice must cope with that.
    EXPECT_EQ(f->Mentions(), nullptr);
    f->DonneesChangeesAilleurs(U("PARAM.MENTIONS")); // nothing to refresh yet
    f->Sections()->Activer(U("MENTIONS"));
    TxVueMentions* m = f->Mentions();
    ASSERT_NE(m, nullptr);
    // Leaving the section and coming back must keep the same list; a second one would lose the
    // selection and read everything again.
    f->Sections()->Activer(U("IDENTITE"));
    f->Sections()->Activer(U("MENTIONS"));
    EXPECT_EQ(f->Mentions(), m);
    EXPECT_EQ(f->findChildren<TxVueMentions*>().size(), 1);
    EXPECT_EQ(m->Cle(), U("PARAM.MENTIONS"));
    // The list is read in the background: wait until it has loaded and no reading is still running
    // before using row numbers.
    ASSERT_TRUE(Attendre([&] { return m->Source()->Charge() && !m->Source()->LectureEnCours(); }));
    // Groups in the order documents take them.
    auto* source = m->Source();
    ASSERT_GT(source->NbLignes(), 2);
    int rang = 0;
    for (int i = 0; i < source->NbLignes(); ++i) {
        // Ranks may repeat within a group but must not go down from one row to the next.
        const int r = source->Valeur(i, QStringLiteral("RANG")).toInt();
        EXPECT_GE(r, rang) << i;
        rang = r;
    }
    // A program mention deleted from the list: the warning, the row kept.
    const int ligne = source->IndexDeCle(QString::number(
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_MENTION FROM MENTIONS WHERE CODE = 'REGISTRE'"), {}, 0)));
    ASSERT_GE(ligne, 0);
    const int avant = source->NbLignes();
    m->Grille()->AllerA(ligne);
    // « Oui » answers the confirmation. The refusal comes after it as a second box, so the
    // deletion is checked only once confirmed.
    FBoites->Cliquer(U("Oui"));
    FBoites->Vues.clear();
    m->SupprimerLigne();
    ASSERT_EQ(FBoites->Vues.size(), 2u);
    EXPECT_EQ(FBoites->Vues[1].Texte, RefusMentionSysteme());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MENTIONS WHERE CODE = 'REGISTRE'"), {}, 0), 1);
    EXPECT_EQ(source->NbLignes(), avant);
}

// Uses the company fixture again for the form of one mention. OuvrirMention replaces the same
// window as Ouvrir, so only the form opened last may be used.
class FicheMention : public FicheSociete {
protected:
    TxVueFicheMention* OuvrirMention(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(820, 620);
        auto* f = new TxVueFicheMention;
        f->SetCle(QStringLiteral("PARAM.MENTIONS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Gives 0 when the code does not exist, so a test must check the id before opening a form on
    // it.
    static int32_t IdDuCode(const char* code)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_MENTION FROM MENTIONS WHERE CODE = ?"), {U(code)}, 0);
    }
};

TEST_F(FicheMention, NouvelleEtCodeNote)
{
    // An empty key opens a new mention, with its defaults already in the fields and in the banner.
    TxVueFicheMention* f = OuvrirMention(QString());
    EXPECT_EQ(f->LsGroupe()->Valeur(), U("AUTRE"));
    EXPECT_TRUE(f->CbInclure()->Coche());
    EXPECT_EQ(f->LsQuand()->Valeur(), U("TOUJOURS"));
    EXPECT_EQ(f->Bandeau()->Titre(), U("Nouvelle mention"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), U("Autres mentions  -  Toujours"));
    f->ChObjet()->SetTexte(U("Pénalités"));
    auto* edit = f->ChCodeNote()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typed key by key, since the rule applies on entry: the letters go to upper case and the
    // fourth is dropped, so "regx" leaves "REG".
    QTest::keyClicks(edit, U("regx"));
    EXPECT_EQ(f->ChCodeNote()->Texte(), U("REG"));
    // The blanks and the line break at the end are removed by the save; the text within is kept.
    f->MmTexte()->SetTexte(U("Pénalités de retard : trois fois le taux légal.  \n"));
    ASSERT_TRUE(f->Enregistrer());
    // Read back by the id that the save gave to the new mention, so the checks cover the stored
    // row and not the fields.
    const TxMention m = TxMentions::Lire(f->Mention().Id);
    EXPECT_EQ(m.CodeNote, U("REG"));
    EXPECT_EQ(m.Texte, U("Pénalités de retard : trois fois le taux légal."));
    EXPECT_EQ(m.Groupe, U("AUTRE"));
}

TEST_F(FicheMention, CalculeeEtSysteme)
{
    // The mention is computed from the company, so the legal form and the capital must be stored
    // before its form opens.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS, FORME_JURIDIQUE, CAPITAL) VALUES "
                                        "('GAR', 'Garage', 'FR', 'SAS', 10000)")); });
    const int32_t id = IdDuCode("FORME_CAPITAL");
    ASSERT_GT(id, 0);
    TxVueFicheMention* f = OuvrirMention(QString::number(id));
    // The memo shows the grouping blank as a plain one.
    EXPECT_EQ(f->MmTexte()->Texte(), QString::fromUtf8("SAS au capital de 10 000,00 €"));
    // The text is computed and the mention belongs to the program, so neither the text nor the
    // group can be edited here.
    EXPECT_TRUE(f->MmTexte()->LectureSeule());
    EXPECT_TRUE(f->LsGroupe()->LectureSeule());
    EXPECT_TRUE(f->EtiCalculee()->Texte().startsWith(U("Ce texte se compose depuis les renseignements généraux")));

    // A new capital in the company form: the list shows the new text.
    TxVueSociete* s = Ouvrir();
    s->NbCapital()->SetValeur(25000);
    s->MarquerModifiee();
    ASSERT_TRUE(s->Enregistrer());
    s->Sections()->Activer(U("MENTIONS"));
    ASSERT_TRUE(Attendre([&] { return s->Mentions()->Source()->Charge() && !s->Mentions()->Source()->LectureEnCours(); }));
    auto* source = s->Mentions()->Source();
    bool vu = false;
    // Here the expected text does go through U, because the list's source keeps the program's own
    // grouping blank.
    for (int i = 0; i < source->NbLignes(); ++i)
        vu = vu || source->Valeur(i, QStringLiteral("TEXTE")) == U("SAS au capital de 25 000,00 €");
    EXPECT_TRUE(vu);

    // Deleting a program mention: refused from the form, the row kept.
    TxVueFicheMention* g = OuvrirMention(QString::number(id));
    // As in the list, the confirmation is accepted first; the refusal must be the last box shown.
    FBoites->Cliquer(U("Oui"));
    FBoites->Vues.clear();
    g->Supprimer();
    ASSERT_FALSE(FBoites->Vues.empty());
    EXPECT_EQ(FBoites->Vues.back().Texte, RefusMentionSysteme());
    // The same id as at the start shows that the row was kept, not deleted and created again.
    EXPECT_EQ(IdDuCode("FORME_CAPITAL"), id);
}

} // namespace
