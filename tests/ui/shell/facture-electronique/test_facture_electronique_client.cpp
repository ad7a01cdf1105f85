// A company customer's e-invoice from the screens, in the real main window
// on a sample dossier signed in through the login window, every screen
// installed as at start: its SIREN typed in the customer form's header, two
// addresses added on its e-invoicing tab and the second made the default,
// then its validated invoice ▸ « Facture électronique… » ▸ « Émettre… » in
// Factur-X. The file passes qpdf, carries one attachment, and its XML passes
// the CII schema and the EN 16931 rules, the buyer's address being the one
// typed.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/reference/Societe.h"
#include "einvoice/AdressesFe.h"
#include "einvoice/FluxFacture.h"
#include "einvoice/LectureXml.h"
#include "maintenance/JeuExemple.h"
#include "screens/18-third-parties/AdressesFeClient.h"
#include "screens/18-third-parties/Clients.h"
#include "tests/einvoice/Factures.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Controles.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Login.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

using TxReponse = std::function<int(QDialog*)>;

// Joins the window title and the non-blank labels with '|', as in "Title|First label|Second
// label". The result goes into failure messages, so a run that went wrong shows which dialogs came
// up.
QString Textes(QDialog* d)
{
    QStringList t{d->windowTitle()};
    for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
        if (!e->Texte().trimmed().isEmpty())
            t << e->Texte();
    return t.join(u'|');
}

// Looks a control up by both its class and its object name, and gives null when either differs.
// The answers below use the result at once, so the names they pass must be the dialog's own.
template <class T> T* Ctl(QDialog* d, const char* nom) { return d->findChild<T*>(QLatin1String(nom)); }

// Presses the visible, enabled button of that label.
TxReponse Clic(const char* libelle)
{
    // Converted once and captured by value, since the answer runs long after this call has
    // returned.
    const QString l = U(libelle);
    return [l](QDialog* d) {
        // Nothing is clicked: the matching button's ModalResult becomes the dialog's answer. The
        // test is isHidden() and not isVisible(), because the modal hook never shows the dialog,
        // and a child of an unshown window is never "visible".
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == l && !b->isHidden() && b->isEnabled())
                return b->ModalResult();
        // Records the failure without stopping the test. Cancel is then the answer, so the code
        // that opened the dialog still gets control back.
        ADD_FAILURE() << "pas de bouton " << l.toStdString() << " dans " << Textes(d).toStdString();
        return int(mrCancel);
    };
}

// Every file of a folder copied under another.
void CopierDossier(const QString& source, const QString& cible)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The path below the source is kept: source/a/b.txt lands in cible/a/b.txt. The folder is
        // made first because QFile::copy creates none, and it also refuses to replace a file
        // already there.
        const QString dest = cible + u'/' + QDir(source).relativeFilePath(f);
        QDir().mkpath(QFileInfo(dest).path());
        QFile::copy(f, dest);
    }
}

// The fixture runs the real program with its blocking points replaced by hooks. SetUp installs
// them, Entrer opens the base, signs in and shows the shell, and the test then queues one answer
// per expected dialog in FSuite before the action that opens it. The sample dossier is made once
// for the suite, while the window, session and connection belong to each test and are taken down
// in TearDown.
class FactureElectroniqueClient : public ::testing::Test {
protected:
    static inline std::unique_ptr<RacineDeTest> SRacine;
    static inline TxDossierExemple SDossier;

    TxEtatUi FEtat;
    // FProgramme plays the program's own folder and FSorties receives the issued file. Both are
    // removed from the disk with the fixture.
    QTemporaryDir FProgramme, FSorties;
    std::unique_ptr<TfrmShell> FShell;
    // Answers to the coming dialogs, taken from the front, one per dialog. A queue found empty
    // afterwards proves that each expected dialog did appear.
    QList<TxReponse> FSuite;
    QStringList FVus;
    // Stays empty until the program asks where to export, which is how the test tells "never
    // asked" from "asked, but not written".
    QString FFichier;

    static void SetUpTestSuite()
    {
        InstallerAppuisDuProgramme();
        SRacine = std::make_unique<RacineDeTest>();
        QFile::copy(BaseDeTest::Modele(), SRacine->Config().ModelePaquet());
        // The samples' folder is redirected for CreerDossier alone and set back right after it.
        TxJeuExemple::DefinirDossierJeux(Racine() + QStringLiteral("/exemples"));
        SDossier = TxExemple::CreerDossier(QStringLiteral("DEMO"), QString(), QStringLiteral("rivura"), {});
        TxJeuExemple::DefinirDossierJeux(QString());
        // Needs the path that CreerDossier has just returned, so it cannot move above it.
        SRacine->EcrireConfig(SDossier.Chemin);
        InstallerEcransDuProgramme();
    }
    static void TearDownTestSuite()
    {
        // The dossier is erased while the test root still exists; the root goes last.
        SDossier.Effacer();
        SRacine.reset();
    }

    void SetUp() override
    {
        // The shipped templates beside the program, as the build lays them.
        TxConnexion::DefinirDossierProgramme(FProgramme.path());
        CopierDossier(Racine() + QStringLiteral("/editions"), FProgramme.filePath(QStringLiteral("editions")));
        // A fixed work area, so that window sizes do not depend on the screen of the machine
        // running the test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // Answers at once with an empty result, so start-up does not wait for a version check.
        SurVerifierVersion = [](const TxSurVersion& sur) { sur(TxInfoVersion(), {}); };
        SurSonnerie = [] {};
        SurBoiteDemarrage = [this](TxBoiteDemarrage, const QString& texte) {
            FVus << texte;
            return false;
        };
        SurMontrerModal = [this](QDialog* d) {
            // The login is answered here, without using up an entry of FSuite or leaving a trace
            // in FVus. Its own Connecter() does the signing in, so a refused password comes back
            // as Rejected and Entrer returns false.
            if (auto* login = qobject_cast<TfrmLogin*>(d)) {
                if (!login->lstIdentifiant->isHidden())
                    login->lstIdentifiant->ChoisirCode(QStringLiteral("Administrateur"));
                else
                    login->edtIdentifiant->SetTexte(QStringLiteral("Administrateur"));
                login->edtMotDePasse->SetTexte(SDossier.MotDePasseAdministrateur);
                return login->Connecter() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            d->ensurePolished();
            FVus << Textes(d);
            // A dialog nobody planned for is cancelled instead of blocking the run, and its text
            // is already in FVus for the failure message.
            if (FSuite.isEmpty())
                return int(mrCancel);
            // The answer leaves the queue before it runs, so a dialog opened from within it would
            // get the next one.
            return FSuite.takeFirst()(d);
        };
        // Takes the place of the file chooser: keeps the name the program proposes, puts it in
        // FSorties, and returns true as if the user had accepted.
        SurDemanderFichierExport = [this](QWidget*, const QString&, const QString&, const QString& nom, QString& fichier, int& index) {
            FFichier = FSorties.filePath(nom);
            fichier = FFichier;
            index = 0;
            return true;
        };
    }
    void TearDown() override
    {
        // The order matters from here on: windows first, then their deferred deletions, then the
        // background tasks, and only then the session and the connection that these may still be
        // using.
        FShell.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TxFenetreEcran*>(w))
                delete w;
        // Objects released with deleteLater() normally wait for the event loop; this deletes them
        // now, while the connection is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        Evenements().Arreter();
        Session().Fermer();
        TxNavigation::Liberer();
        if (Connexion().EstOuverte())
            Connexion().Fermer();
        // The hooks that capture this fixture must not outlive it, so they are cleared before it
        // is destroyed.
        SurMontrerModal = nullptr;
        SurBoiteDemarrage = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        SurDemanderFichierExport = nullptr;
        ForcerZonesEcrans({});
        ForcerZoneDeTravail({});
        AttendreThemeEcrit();
        TxConnexion::DefinirDossierProgramme(QString());
    }

    bool Entrer()
    {
        // The login is tried only once the base is open. Its dialog comes back through
        // SurMontrerModal, which fills it in.
        if (!OuvrirBaseAuDemarrage() || !TfrmLogin::Executer(QString()))
            return false;
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        if (!QTest::qWaitForWindowExposed(FShell.get()))
            return false;
        FShell->Demarrer();
        QApplication::processEvents();
        return Session().EstOuverte();
    }
    // Lets pending events run first, so that a view just asked for can become the active one.
    // Gives null when the active view is of another class, hence the assertion after each call.
    template <class V> V* Active()
    {
        QApplication::processEvents();
        return qobject_cast<V*>(FShell->VueActive());
    }
    QString Vus() const { return FVus.join(QStringLiteral("\n--\n")); }
};

TEST_F(FactureElectroniqueClient, UneAdresseSaisieDansLaFichePartEnFacturX)
{
    EXIGER_PROGRAMME("qpdf");
    EXIGER_PROGRAMME("pdfdetach");
    ASSERT_TRUE(Entrer()) << Vus().toStdString();

    // The company's identifiers and its own address in the directory, on this
    // copy of the sample.
    TxRenseignements s = TxSocieteDal::Lire();
    // The seller's three values agree: the SIRET begins with the SIREN 732829320, the VAT number
    // ends with it, and the address is that SIREN alone.
    s.Siret = QStringLiteral("732 829 320 00074");
    s.TvaIntracom = QStringLiteral("FR44732829320");
    s.AdresseFe = QStringLiteral("732829320");
    s.AdresseFeSchema = QStringLiteral("0225");
    TxSocieteDal::Enregistrer(s);

    // The fallback of 0 turns a customer missing from the sample into a clear failure on the next
    // line.
    const int32_t client =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'TAXI-AZUR'"), {}, 0);
    ASSERT_GT(client, 0);
    // The lowest ID_PIECE among the customer's numbered invoices, so each run picks the same one.
    const qint64 facture = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_PIECE FROM PIECES_VENTE WHERE ID_TIERS = ? AND TYPE_PIECE = 'FACCLI' "
                       "AND NUMERO IS NOT NULL ORDER BY ID_PIECE"),
        {client}, 0);
    ASSERT_GT(facture, 0);
    // As a user meets a customer the sample did not prepare: no address
    // yet, nowhere to type it but the tab.
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {client}); });
    // Shows that the invoice is blocked at this point. Without this check, the issue further down
    // could succeed without the addresses typed in between.
    ASSERT_FALSE(TxFluxFactures::Preparer(facture).PeutPartir());

    // The customer's form: the SIREN and VAT number in its header, saved.
    FShell->Ouvrir(QStringLiteral("TIERS.CLIENTS"));
    TxVueFiche::OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("TIERS.CLIENTS"), QString::number(client));
    auto* f = Active<TxVueFicheClient>();
    ASSERT_TRUE(f) << Vus().toStdString();
    f->LsStatut()->ChoisirCode(QStringLiteral("ENTREPRISE"));
    f->LsTypeIdent()->ChoisirCode(QStringLiteral("1"));
    // Fourteen digits are typed, and the first nine, 542107651, are the SIREN that the addresses
    // below must start with.
    f->ChIdentifiant()->SetTexte(QStringLiteral("54210765100010"));
    f->CbTva()->SetCoche(true);
    f->ChNumTva()->SetTexte(QStringLiteral("FR40542107651"));
    // The fields were filled by code and not by typing, so the form is told that it has changes
    // before it is saved.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << Vus().toStdString();

    // The tab: the company's address, then a service made the default.
    f->Sections()->Activer(QStringLiteral("ADRESSES_FE"));
    TxPageAdressesFe* p = f->PageAdressesFe();
    ASSERT_TRUE(p);
    // Builds the answer to the address dialog: choose the type, type the suffix, validate. The
    // lambda keeps the two pointers only, which is fine for string literals as they live as long
    // as the program.
    const auto saisir = [](const char* type, const char* complement) {
        return [=](QDialog* d) {
            Ctl<TZov_ListeDeroulante>(d, "LsType")->ChoisirCode(QLatin1String(type));
            Ctl<TZov_Champ>(d, "ChComplement")->SetTexte(U(complement));
            return Clic("Valider")(d);
        };
    };
    // Queued before the click, because the dialog opens and is answered inside mouseClick.
    FSuite = {saisir("SIREN", "")};
    QTest::mouseClick(p->BtAjouter(), Qt::LeftButton);
    FSuite = {saisir("SUFFIXE", "FLOTTE")};
    QTest::mouseClick(p->BtAjouter(), Qt::LeftButton);
    ASSERT_EQ(p->Adresses().size(), 2) << Vus().toStdString();
    // The new address is the current line: SIREN 542107651, an underscore, then the suffix FLOTTE.
    ASSERT_EQ(p->Adresses()[p->Courante()].Adresse, U("542107651_FLOTTE"));
    QTest::mouseClick(p->BtDefaut(), Qt::LeftButton);
    // Read back by customer id before the form is saved again, so the button's change must already
    // be stored. The service was added second yet has to come first. value(0) on an empty list
    // gives a blank address, which fails the comparison without crashing.
    ASSERT_EQ(TxAdressesFe::Lire(client).value(0).Adresse, U("542107651_FLOTTE"));
    EXPECT_TRUE(TxAdressesFe::Lire(client).value(0).ParDefaut);
    f->Enregistrer();
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();

    // Its validated invoice, from its editor, issued in Factur-X.
    OuvrirPieceVente(facture);
    auto* editeur = Active<TxVueFicheDevis>();
    ASSERT_TRUE(editeur);
    ASSERT_EQ(editeur->BtnAction()->Libelle(), U("Facture électronique…"));
    QString format;
    // From here on, failure messages show the dialogs of the issue only.
    FVus.clear();
    // Four dialogs in the order they appear. The first answer notes the format already selected
    // and does not choose one, so the later check on FACTURX is about the default. Capturing by
    // reference works because the answers run inside Cliquer(), while these variables are alive.
    FSuite = {[&](QDialog* d) {
                  format = Ctl<TZov_ListeDeroulante>(d, "LsFormat")->Valeur();
                  return Clic("Émettre…")(d);
              },
              Clic("Oui"), Clic("OK"), Clic("Fermer")};
    editeur->BtnAction()->Cliquer();
    EXPECT_EQ(format, U("FACTURX"));
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();
    ASSERT_FALSE(FFichier.isEmpty()) << Vus().toStdString();
    ASSERT_TRUE(QFile::exists(FFichier)) << Vus().toStdString();

    QString sortie;
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(Lancer(QStringLiteral("qpdf"), {QStringLiteral("--check"), FFichier}, sortie), 0) << sortie.toStdString();
    ASSERT_EQ(Lancer(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), FFichier}, sortie), 0) << sortie.toStdString();
    // pdfdetach writes "1 embedded files" even for a single one. Testing the start of the output
    // keeps "11 embedded files" from passing.
    EXPECT_TRUE(sortie.startsWith(U("1 embedded files"))) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(U("factur-x.xml"))) << sortie.toStdString();
    // A folder of its own, since the rules are run on a folder and must find just this XML in it.
    QTemporaryDir xml;
    const QString cii = xml.filePath(QStringLiteral("factur-x.xml"));
    ASSERT_EQ(Lancer(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), cii, FFichier},
                     sortie),
              0)
        << sortie.toStdString();
    ValiderSchema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), {cii});
    ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), xml.path(), 1);

    // BT-49: the buyer's electronic address, as typed on the tab.
    const std::unique_ptr<TxNoeudXml> doc = LireXml(LireFichier(cii));
    ASSERT_TRUE(doc);
    // The search starts from the buyer's node because the seller has an electronic address under
    // the same scheme, 0225. A search of the whole document could find that one instead.
    const QList<TxNoeudXml*> acheteurs = Descendants(doc.get(), u"BuyerTradeParty");
    ASSERT_EQ(acheteurs.size(), 1);
    const QList<TxNoeudXml*> uri = Descendants(acheteurs[0], u"URIID");
    ASSERT_EQ(uri.size(), 1);
    EXPECT_EQ(uri[0]->Texte, U("542107651_FLOTTE"));
    EXPECT_EQ(uri[0]->Attribut(u"schemeID"), U("0225"));
}

} // namespace
