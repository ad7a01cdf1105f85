// The e-invoice window of one document on its real widgets: the rights, the
// issuing face, an issue by hand saved to a file and marked deposited, an
// issue by the platform's interface over the TLS peer (sent, failed send,
// failed reading at opening), the return to the issuing face after a
// rejection, and the receipt button's conditions.
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/Ventes.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/FluxFacture.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/support/Texte.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Opens the e-invoice window through xOuvrirFactureElectronique and plays the user with the
// handlers queued in FSuite, one for each dialog in order of appearance. The window comes back
// after an action, so a sequence often names it several times, and the size of FVus shows whether
// a box was missing or in excess. The return value tells whether something changed: true after an
// issue, even one whose sending failed, false when the user just looked or was refused. Handlers
// copy what they see into locals, checked once the window has closed. The last tests call the text
// functions directly, without a window.
class FenetreFe : public EssaiFe {
protected:
    static QString Texte(QDialog* d, const char* nom) { return Ctl<TZov_Etiquette>(d, nom)->Texte(); }
    // May be null when the window's present face has no such button, which some tests check;
    // Texte, on the other hand, needs its label to exist.
    static TZov_Bouton* Btn(QDialog* d, const char* nom) { return Ctl<TZov_Bouton>(d, nom); }
    // A reading that succeeds and brings nothing. Tests that send a file need it, because the
    // window reads the statuses when it shows a file held by the platform.
    void EvenementsVides() { FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})"); }
    // The source is part of the count, so a status entered by hand is not confused with one read
    // from the platform.
    int32_t Statuts(int32_t flux, int code, const char* source)
    {
        return Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = ? AND SOURCE = ?"),
            {flux, code, QString::fromLatin1(source)}, -1);
    }
};

TEST_F(FenetreFe, SansLeDroitDeVoirRienNeSOuvreEtValiderSeRefuseFenetreRevenue)
{
    const qint64 id = Facture();
    // The right to see invoices does not open this window, which has a key of its own.
    Session(false, {{U("VENTES.FACTURES"), TxDroits{dVoir}}});
    EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    ASSERT_EQ(FVus.size(), 1) << Vus().toStdString();
    // The one refusal, the screen named, never its key.
    EXPECT_TRUE(Vu(TexteRefusDroit(U("VENTES.FACTURE_ELECTRONIQUE"), dVoir))) << Vus().toStdString();

    // Seeing without validating: each action refused, the window back each time.
    Session(false, {{U("VENTES.FACTURE_ELECTRONIQUE"), TxDroits{dVoir}}});
    FVus.clear();
    // Three dialogs: the window, the refusal, then the window again, which has to be closed by
    // hand.
    FSuite = {Clic("Émettre…"), Clic("OK"), Clic("Fermer")};
    EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    ASSERT_EQ(FVus.size(), 3) << Vus().toStdString();
    EXPECT_TRUE(FVus[1].contains(TexteRefusDroit(U("VENTES.FACTURE_ELECTRONIQUE"), dValider))) << FVus[1].toStdString();
    EXPECT_TRUE(FVus[2].startsWith(U("Facture électronique : ")));
    // The refusal comes before any issue, so no file exists for the document.
    EXPECT_TRUE(TxFluxFactures::DuDocument(id).isEmpty());
}

TEST_F(FenetreFe, LaFaceDEmissionDitCeQuiPartEtComment)
{
    const qint64 id = Facture();
    const TxPreparationFacture prep = TxFluxFactures::Preparer(id);
    // The rows below expect the verdict "Elle peut partir.", so a blocked document would make them
    // fail for another reason.
    ASSERT_TRUE(prep.PeutPartir()) << prep.Bloquants.join(u'\n').toStdString();
    struct Cas {
        bool Validee;
        const char* Plateforme;
        bool ALaMain;
        const char* Explication;
        const char* Bouton;
    };
    // The order of the rows matters: they share one invoice and validation is not undone between
    // them, so the two unvalidated rows come first. The third has the platform's interface
    // configured but switched to deposit by hand, and so expects the wording and the button of a
    // manual issue.
    const Cas cas[] = {
        {false, "MANUEL", false, "Émettre valide la facture : elle ne se modifiera plus et ne se supprimera plus, une erreur se "
                                 "corrigera par un avoir. Le fichier est gardé tel quel, dix ans ; vous l'enregistrez ensuite "
                                 "pour le déposer sur le portail de votre plateforme.",
         "Émettre…"},
        {false, "SUPERPDP", false, "Émettre valide la facture : elle ne se modifiera plus et ne se supprimera plus, une erreur "
                                   "se corrigera par un avoir. Le fichier est gardé tel quel, dix ans, et remis aussitôt à "
                                   "SUPER PDP, qui le dépose.",
         "Émettre et envoyer…"},
        {true, "SUPERPDP", true, "Le document est déjà validé. Le fichier émis est gardé tel quel, dix ans ; vous "
                                 "l'enregistrez ensuite pour le déposer sur le portail de votre plateforme.",
         "Émettre…"},
        {true, "SUPERPDP", false, "Le document est déjà validé. Le fichier émis est gardé tel quel, dix ans, et remis "
                                  "aussitôt à SUPER PDP, qui le dépose.",
         "Émettre et envoyer…"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Explication);
        Plateforme(c.Plateforme, c.ALaMain);
        // Freezes the invoice once: the third row does it, and the fourth finds VALIDEE_LE filled
        // and skips it.
        if (c.Validee && Connexion().ScalaireChaine(QStringLiteral("SELECT VALIDEE_LE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                    {QVariant::fromValue<qlonglong>(id)}, {}).isEmpty())
            TxPiecesVente::Figer(id);
        QString explication, verdict, controle, etat;
        TColor couleur = 0;
        // Both start false, so a handler that never ran could not satisfy the check on the issue
        // button.
        bool emettre = false, controler = false;
        QStringList formats;
        FSuite = {[&](QDialog* d) {
            explication = Texte(d, "EtiExplication");
            verdict = Texte(d, "EtiVerdict");
            couleur = Ctl<TZov_Etiquette>(d, "EtiVerdict")->Couleur();
            etat = Texte(d, "EtiEtat");
            controle = Ctl<TZov_Memo>(d, "MmControle")->Texte();
            emettre = Btn(d, "BtnEmettre")->Libelle() == U(c.Bouton) && Btn(d, "BtnEmettre")->isEnabled();
            controler = Btn(d, "BtnControler") != nullptr;
            auto* l = Ctl<TZov_ListeDeroulante>(d, "LsFormat");
            for (int i = 0; i < l->NbElements(); ++i)
                formats << l->Element(i).Code;
            // The chosen value is added after the entries, so one comparison covers the order of
            // the list and its default: CII, UBL, then CII again as the choice.
            formats << l->Valeur();
            // Leaving by cancel issues nothing, which keeps the same invoice usable for the next
            // row.
            return int(mrCancel);
        }};
        EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
        EXPECT_EQ(explication, U(c.Explication));
        EXPECT_EQ(verdict, U("Elle peut partir."));
        EXPECT_EQ(couleur, Couleurs().Succes);
        EXPECT_TRUE(emettre);
        // The check button follows the platform, not the way of sending: it is there in the third
        // row too, where the deposit is made by hand.
        EXPECT_EQ(controler, QLatin1String(c.Plateforme) == QLatin1String("SUPERPDP"));
        EXPECT_TRUE(etat.startsWith(U("Pas encore émise. Plateforme du dossier : "))) << etat.toStdString();
        // Without the Factur-X hook: CII first and chosen.
        EXPECT_EQ(formats, (QStringList{U("CII"), U("UBL"), U("CII")}));
        EXPECT_FALSE(controle.isEmpty());
    }

    // A blocked document: its findings as bullets, the verdict in the
    // danger colour, nothing to press; the Factur-X entry once hooked.
    Connexion().DansTransaction([&] {
        // The company's identifiers are removed before the next invoice is made, so that its
        // preparation finds something blocking.
        Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET SIRET = NULL, TVA_INTRACOM = NULL"));
    });
    const qint64 bloquee = Facture();
    const TxPreparationFacture p = TxFluxFactures::Preparer(bloquee);
    ASSERT_FALSE(p.PeutPartir());
    // Setting the hook is what adds the Factur-X entry. Nothing is issued here, so the few bytes
    // it returns need not be a real invoice.
    FabriqueFacturX() = [](qint64, const QByteArray&, const QString&) { return QByteArray("%PDF-1.7\n%%EOF\n"); };
    QString verdict, controle, format;
    TColor couleur = 0;
    // Starts true, so the check for a disabled button fails if the handler never ran.
    bool actif = true;
    FSuite = {[&](QDialog* d) {
        verdict = Texte(d, "EtiVerdict");
        couleur = Ctl<TZov_Etiquette>(d, "EtiVerdict")->Couleur();
        controle = Ctl<TZov_Memo>(d, "MmControle")->Texte();
        actif = Btn(d, "BtnEmettre")->isEnabled();
        // First entry and chosen value in one string: once hooked, Factur-X takes both places from
        // CII.
        format = Ctl<TZov_ListeDeroulante>(d, "LsFormat")->Element(0).Code + u'/' + Ctl<TZov_ListeDeroulante>(d, "LsFormat")->Valeur();
        return int(mrCancel);
    }};
    xOuvrirFactureElectronique(bloquee, U("VENTES.FACTURES.FICHE"));
    EXPECT_EQ(verdict, U("Elle ne peut pas partir : à corriger d'abord."));
    EXPECT_EQ(couleur, Couleurs().Danger);
    EXPECT_FALSE(actif);
    // The memo opens with the first blocking finding, in the order Preparer gave them, each line
    // ended by CRLF.
    EXPECT_TRUE(controle.startsWith(U("• ") + p.Bloquants.first() + U("\r\n"))) << controle.toStdString();
    EXPECT_EQ(format, U("FACTURX/FACTURX"));
}

// A document with neither finding nor remark: the check box of the issuing
// face says so in its own words.
TEST_F(FenetreFe, UnControleSansRienADireLeDit)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    const TxPreparationFacture prep = TxFluxFactures::Preparer(id);
    // Both lists have to be empty: a single remark would fill the memo with its own text and hide
    // the sentence tested here.
    ASSERT_TRUE(prep.Bloquants.isEmpty()) << prep.Bloquants.join(u'\n').toStdString();
    ASSERT_TRUE(prep.Remarques.isEmpty()) << prep.Remarques.join(u'\n').toStdString();
    QString titre, controle;
    bool lectureSeule = false;
    FSuite = {[&](QDialog* d) {
        auto* m = Ctl<TZov_Memo>(d, "MmControle");
        titre = m->Titre();
        controle = m->Texte();
        lectureSeule = m->LectureSeule();
        return int(mrCancel);
    }};
    EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    EXPECT_EQ(titre, U("Ce que dit le contrôle"));
    EXPECT_EQ(controle, U("Rien à signaler."));
    // The memo reports a result, so the user must not be able to type in it.
    EXPECT_TRUE(lectureSeule);
}

TEST_F(FenetreFe, ALaMainLeFichierSEnregistrePuisSeMarqueDepose)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    const QString numero = TxFluxFactures::Preparer(id).Facture.Numero;
    // FChemin stands for the user's answer to the request for a file name; the request itself is
    // recorded in FDemandes.
    FChemin = FDossier.filePath(QStringLiteral("facture.xml"));
    QString resume;
    bool marquer = false;
    // Six dialogs in a row: the window, the confirmation, the box saying the file is saved, the
    // window on the issued file, the confirmation of the deposit, and the window once more.
    FSuite = {Clic("Émettre…"), Clic("Oui"), Clic("OK"),
              [&](QDialog* d) {
                  resume = Texte(d, "EtiResume");
                  marquer = !Btn(d, "BtnMarquer")->isHidden();
                  // Returning the button's own modal result has the same effect as pressing it,
                  // while letting the handler read the window first.
                  return Btn(d, "BtnMarquer")->ModalResult();
              },
              Clic("Oui"),
              [&](QDialog* d) {
                  // Overwrites the value of the first pass: the button was visible before the
                  // deposit, and the check after the call concerns this second look.
                  marquer = !Btn(d, "BtnMarquer")->isHidden();
                  resume = Texte(d, "EtiResume");
                  return Btn(d, "BtnFermer")->ModalResult();
              }};
    EXPECT_TRUE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    ASSERT_EQ(FVus.size(), 6) << Vus().toStdString();
    EXPECT_TRUE(FVus[1].contains(U("Émettre la facture ") + numero + U(" en CII ?\r\n\r\n")
                                 + TxFluxFactures::TexteConfirmation(U("380"), false)))
        << FVus[1].toStdString();
    const TxFluxFacture flux = TxFluxFactures::Dernier(id);
    EXPECT_EQ(flux.Plateforme, U("MANUEL"));
    ASSERT_EQ(FDemandes.size(), 1);
    // The request is recorded as title, filter and proposed name, separated by bars.
    EXPECT_EQ(FDemandes[0], U("Enregistrer le fichier de la facture électronique|Facture électronique (*.xml)|")
                                + TxFluxFactures::NomExport(flux));
    EXPECT_TRUE(FVus[2].contains(U("Le fichier est enregistré : ") + FChemin
                                 + U("\r\n\r\nDéposez-le sur le portail de votre plateforme, puis revenez marquer la facture « Déposée ».")));
    QFile f(FChemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file must match the stored one byte for byte: the export copies what was issued
    // and does not build it again.
    EXPECT_EQ(f.readAll(), TxFluxFactures::Fichier(flux.Id));
    EXPECT_TRUE(FVus[4].contains(U("Marquer ") + flux.Numero + U(" déposée sur le portail de la plateforme, maintenant ?")));
    // One status exactly, recorded as entered by the user since no platform reported it.
    EXPECT_EQ(Statuts(flux.Id, 200, "UTILISATEUR"), 1);
    EXPECT_FALSE(marquer);
    EXPECT_TRUE(resume.contains(U("Déposée le "))) << resume.toStdString();
}

TEST_F(FenetreFe, UnFichierQuiNeSEcritPasLaisseLAncien)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    // Issued directly, so the window opens at once on the existing file with its save button.
    TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    const TxFluxFacture flux = TxFluxFactures::Dernier(id);
    // A folder that does not exist: an error box, nothing written.
    FChemin = FDossier.filePath(QStringLiteral("absent/facture.xml"));
    // The OK closes the error box, after which the window returns. The call gives false, since a
    // failed save changes nothing in the document.
    FSuite = {Clic("Enregistrer le fichier…"), Clic("OK"), Clic("Fermer")};
    EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    EXPECT_FALSE(QFile::exists(FChemin));
    // A write that cannot end (a folder in the way of the name) keeps what
    // was there and leaves no part-written file beside it.
    FChemin = FDossier.filePath(QStringLiteral("facture.xml"));
    // A folder bearing the file's name, with a subfolder inside so that it is not empty: the write
    // can be prepared but cannot take that name.
    ASSERT_TRUE(QDir().mkpath(FChemin + QStringLiteral("/garde")));
    FVus.clear();
    FSuite = {Clic("Enregistrer le fichier…"), Clic("OK"), Clic("Fermer")};
    xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE"));
    EXPECT_TRUE(Vu("ne s'écrit pas")) << Vus().toStdString();
    EXPECT_TRUE(QFileInfo(FChemin + QStringLiteral("/garde")).isDir());
    // The listing must hold that single entry; a temporary file left by the failed write would
    // appear as a second one.
    EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{U("facture.xml")});
    // A file of that name is replaced whole.
    QDir(FChemin).removeRecursively();
    {
        // The inner block closes the old file before the window replaces it, so its content is on
        // disk and no handle is left open.
        QFile ancien(FChemin);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
    }
    FSuite = {Clic("Enregistrer le fichier…"), Clic("OK"), Clic("Fermer")};
    xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE"));
    QFile f(FChemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Equality over the whole content shows that nothing of the old text remains, before or after
    // the new one.
    EXPECT_EQ(f.readAll(), TxFluxFactures::Fichier(flux.Id));
}

TEST_F(FenetreFe, ParLaPlateformeLeFichierEstRemisEtSuivi)
{
    Plateforme("SUPERPDP");
    const qint64 id = Facture();
    // Both replies are needed before the window opens: the click on the issue button sends the
    // file, then the returning window reads its statuses.
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":77})");
    EvenementsVides();
    QString resume;
    // A successful sending shows no box of its own: after the confirmation the next dialog is
    // already the window with its summary.
    FSuite = {Clic("Émettre et envoyer…"), Clic("Oui"), [&](QDialog* d) {
                  resume = Texte(d, "EtiResume");
                  return int(mrCancel);
              }};
    EXPECT_TRUE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    // The confirmation names the platform and its environment, so the user knows before agreeing
    // that this is the sandbox.
    EXPECT_TRUE(FVus[1].contains(U(" en CII et l'envoyer à SUPER PDP (SUPER PDP, bac à sable) ?"))) << FVus[1].toStdString();
    const TxFluxFacture flux = TxFluxFactures::Dernier(id);
    // The platform answered with the number 77; it is kept as text.
    EXPECT_EQ(flux.IdPlateforme, U("77"));
    EXPECT_TRUE(resume.contains(U("Remise à SUPER PDP (identifiant chez elle : 77)."))) << resume.toStdString();

    // The status reading at opening fails: the note under the summary.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 503, R"({"message":"maintenance"})");
    FSuite = {[&](QDialog* d) {
        resume = Texte(d, "EtiResume");
        return int(mrCancel);
    }};
    // A failed reading neither prevents the window from opening nor counts as a change.
    EXPECT_FALSE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    EXPECT_TRUE(resume.contains(U("\r\nLa relève des statuts a échoué : "))) << resume.toStdString();
}

TEST_F(FenetreFe, UnEnvoiManqueLaisseLeFichierEmis)
{
    Plateforme("SUPERPDP");
    const qint64 id = Facture();
    // The upload is refused after the file has been issued, so the two outcomes have to be told
    // apart.
    FService.Pair().RepondreA("/v1.beta/invoices", 503, R"({"message":"maintenance"})");
    EvenementsVides();
    QString resume;
    // Compared with a successful sending, one more OK is needed for the box that reports the
    // failure, hence four dialogs.
    FSuite = {Clic("Émettre et envoyer…"), Clic("Oui"), Clic("OK"), [&](QDialog* d) {
                  resume = Texte(d, "EtiResume");
                  return int(mrCancel);
              }};
    // True all the same: the invoice has been issued, and the caller must know that the document
    // changed.
    EXPECT_TRUE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    EXPECT_EQ(FVus.size(), 4) << Vus().toStdString();
    EXPECT_TRUE(resume.contains(U("Pas encore remise à SUPER PDP : envoyez-la."))) << resume.toStdString();
    EXPECT_GT(TxFluxFactures::Dernier(id).Id, 0);
    // The empty identifier is what marks the file as not yet handed over, so the window offers to
    // send it instead of issuing another.
    EXPECT_TRUE(TxFluxFactures::Dernier(id).IdPlateforme.isEmpty());
}

TEST_F(FenetreFe, UnFichierRejeteRameneALaFaceDEmission)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    const int32_t premier = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    Connexion().DansTransaction([&] {
        // Status 213 with its reason is a rejection. It frees the document for a new issue, while
        // the first file stays in the history.
        TxFluxFactures::AjouterStatut(premier, 213, DateHeure::Depuis(2026, 3, 20, 9), QStringLiteral("SIRET faux"), {},
                                      QStringLiteral("UTILISATEUR"));
    });
    QString etat;
    FSuite = {[&](QDialog* d) {
                  etat = Texte(d, "EtiEtat");
                  // The button is pressed by its name, so this test does not depend on its
                  // caption.
                  return Btn(d, "BtnEmettre")->ModalResult();
              },
              Clic("Oui"), [&](QDialog* d) {
                  // The deposit button belongs to the face of an issued file: finding it shows
                  // that the window now presents the second file, no longer the rejected one.
                  EXPECT_NE(Btn(d, "BtnMarquer"), nullptr);
                  return int(mrCancel);
              }};
    EXPECT_TRUE(xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE")));
    EXPECT_TRUE(etat.startsWith(U("Le fichier émis le ") + TxFluxFactures::Lire(premier).CreeLe.VersDate().toString(U("dd/MM/yyyy"))
                                + U(" a été refusé par la plateforme : la facture peut partir à nouveau")))
        << etat.toStdString();
    const QVector<TxFluxFacture> fichiers = TxFluxFactures::DuDocument(id);
    // Stops the test here if a file is missing, since the last one is read further down.
    ASSERT_EQ(fichiers.size(), 2);
    // Two files: each gets its heading in the history.
    const QString h = HistoriqueFlux(fichiers);
    // The first file issued is number 1, and the fingerprint that closes the history is that of
    // the last one.
    EXPECT_TRUE(h.startsWith(U("Fichier 1, émis le "))) << h.toStdString();
    EXPECT_TRUE(h.contains(U("\r\nFichier 2, émis le ")));
    // The line gives the code, the label, the source in brackets, then the reason after a dash.
    EXPECT_TRUE(h.contains(U("213 ") + TxFluxFactures::LibelleStatut(213) + U(" (saisi ici) - SIRET faux\r\n")));
    EXPECT_TRUE(h.endsWith(U("\r\nEmpreinte du fichier (SHA-256) : ") + fichiers.last().Empreinte + U("\r\n")));
}

TEST_F(FenetreFe, LEncaissementNeSeProposeQueSurUneFactureRemiseAvecUnReste)
{
    Plateforme("SUPERPDP");
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":77})");
    EvenementsVides();
    struct Cas {
        const char* Nom;
        const char* Type;
        std::function<void(int32_t)> Poser;
        bool Vu;
    };
    // The first row meets all the conditions, and the others break one each: a credit note, a file
    // held by another platform, an invoice with nothing left to collect.
    const Cas cas[] = {
        {"facture remise", "FACCLI", [](int32_t) {}, true},
        {"avoir", "AVOCLI", [](int32_t) {}, false},
        {"autre plateforme", "FACCLI",
         [](int32_t f) {
             Connexion().DansTransaction([&] {
                 // Changed in the table after the sending, because the file has to go through
                 // SUPERPDP first to receive its identifier.
                 Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET PLATEFORME = 'AFNOR' WHERE ID_FLUX = ?"), {f});
             });
         },
         false},
        {"encaissée", "FACCLI",
         [](int32_t f) {
             Connexion().DansTransaction([&] {
                 // A receipt for the full total, recorded as coming from the platform, brings the
                 // rest to zero.
                 TxFluxFactures::InsererStatut(f, 212, DateHeure::Depuis(2026, 3, 25), {}, TxFluxFactures::Lire(f).TotalTtc,
                                               QStringLiteral("PLATEFORME"), {}, {}, {});
             });
         },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        qint64 id = Facture();
        if (QLatin1String(c.Type) == QLatin1String("AVOCLI")) {
            // The credit note is derived from the invoice, dated and validated, and its id then
            // replaces the invoice's for the rest of the loop.
            TxPieceVente avoir = TxPiecesVente::Transformer(id, QStringLiteral("AVOCLI"));
            avoir.DatePiece = DateDocuments();
            id = Valider(avoir);
        }
        const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
        TxFluxFactures::Envoyer(f);
        // The state is altered after the sending and before the window opens, since the window
        // decides on the button from what it reads at opening.
        c.Poser(f);
        bool vu = false;
        FSuite = {[&](QDialog* d) {
            // A button that is absent and one that is hidden both count as not offered; the null
            // test has to come first.
            vu = Btn(d, "BtnEncaisser") && !Btn(d, "BtnEncaisser")->isHidden();
            return int(mrCancel);
        }};
        xOuvrirFactureElectronique(id, U("VENTES.FACTURES.FICHE"));
        EXPECT_EQ(vu, c.Vu);
    }
}

TEST(TextesFe, LesPetitsTextes)
{
    EXPECT_EQ(TexteTaille(1023), U("1023 octets"));
    // The unit changes at 1024: 1023 stays in bytes, and 1536 / 1024 gives 1,5 with a decimal
    // comma.
    EXPECT_EQ(TexteTaille(1536), U("1,5 ko"));
    EXPECT_EQ(LibelleGenreFacture(U("381")), U("Avoir"));
    EXPECT_EQ(LibelleGenreFacture(U("386")), U("Facture d'acompte"));
    EXPECT_EQ(LibelleGenreFacture(U("503")), U("Avoir d'acompte"));
    EXPECT_EQ(LibelleGenreFacture(U("380")), U("Facture"));
    EXPECT_EQ(LibelleSourceStatut(U("PLATEFORME")), U("relevé chez la plateforme"));
    EXPECT_EQ(LibelleSourceStatut(U("LOGICIEL")), U("posé par Zov Rorade"));
    EXPECT_EQ(LibelleSourceStatut(U("UTILISATEUR")), U("saisi ici"));
    TxStatutFacture s;
    // Code 0 means that the platform's status has no number here. Its own code is then shown,
    // until its text is filled in and takes precedence.
    s.Code = 0;
    s.CodePlateforme = U("api:accepted");
    EXPECT_EQ(TexteStatut(s), U("api:accepted"));
    s.TextePlateforme = U("Acceptée chez elle");
    EXPECT_EQ(TexteStatut(s), U("Acceptée chez elle"));
    // A number without a known label is still shown, followed by the platform's text.
    s.Code = 999;
    EXPECT_EQ(TexteStatut(s), U("999 Acceptée chez elle"));
    // The platform's text is still filled in, yet the label of a known code prevails over it.
    s.Code = 200;
    EXPECT_EQ(TexteStatut(s), U("200 ") + TxFluxFactures::LibelleStatut(200));

    // One file: its statuses without heading; amounts and reasons follow.
    TxFluxFacture f;
    f.Id = 1;
    f.Format = U("CII");
    f.NomFichier = U("F1.xml");
    f.Taille = 2048;
    f.Plateforme = U("MANUEL");
    f.CreeLe = DateHeure::Depuis(2026, 3, 12, 9, 30);
    f.Empreinte = U("abc");
    // With a single file there is no "Fichier 1" heading, and the absence of statuses is said in
    // words.
    EXPECT_EQ(HistoriqueFlux({f}), U("  aucun statut encore.\r\n\r\nEmpreinte du fichier (SHA-256) : abc\r\n"));
    TxStatutFacture depot;
    depot.Code = 212;
    depot.Date = DateHeure::Depuis(2026, 3, 14, 8, 5);
    depot.Montant = Monnaie(30);
    depot.Source = U("UTILISATEUR");
    // The amount follows the source after a colon; without an amount or a reason the line would
    // stop at the bracket.
    f.Statuts = {depot};
    EXPECT_EQ(HistoriqueFlux({f}), U("  14/03/2026 08:05   212 ") + TxFluxFactures::LibelleStatut(212)
                                       + U(" (saisi ici) : 30,00\r\n\r\nEmpreinte du fichier (SHA-256) : abc\r\n"));
    TxReglagesPlateforme r;
    // Still "Pas encore déposée" although the list holds a 212: the summary relies on the file's
    // own deposit date and last status, not on the list. The size, 2048 bytes, gives 2,0 ko.
    EXPECT_EQ(ResumeFlux(f, r), U("Émise le 12/03/2026 09:30 en CII : F1.xml, 2,0 ko.\r\nPas encore déposée : enregistrez le "
                                  "fichier, déposez-le sur le portail de votre plateforme, puis marquez la facture « Déposée »."));
    f.Plateforme = U("SUPERPDP");
    f.IdPlateforme = U("77");
    // With a deposit date the advice on depositing by hand gives way to that date, and the last
    // status gets a line of its own.
    f.DeposeLe = DateHeure::Depuis(2026, 3, 13, 10, 0);
    f.Statut = 200;
    f.StatutLe = DateHeure::Depuis(2026, 3, 13);
    EXPECT_EQ(ResumeFlux(f, r), U("Émise le 12/03/2026 09:30 en CII : F1.xml, 2,0 ko. Remise à SUPER PDP (identifiant chez elle : "
                                  "77).\r\nDéposée le 13/03/2026 10:00.\r\nDernier statut : 200 ")
                                    + TxFluxFactures::LibelleStatut(200) + U(", le 13/03/2026."));
}

} // namespace

namespace {

// Words, not codes: a format and a kind as a person reads them in a sentence.
TEST(TextesFe, FormatsEtGenresEnToutesLettres)
{
    // The lower-case code must give the same name as the upper-case one, so the comparison ignores
    // case.
    const struct {
        const char* Code;
        const char* Nom;
    } formats[] = {{"FACTURX", "Factur-X"}, {"facturx", "Factur-X"}, {"CII", "CII"}, {"UBL", "UBL"}};
    for (const auto& f : formats)
        EXPECT_EQ(NomFormatFacture(QLatin1String(f.Code)), QString::fromUtf8(f.Nom)) << f.Code;
    // Article and small letter included, to fit inside a sentence, where LibelleGenreFacture gives
    // a capitalised label that stands alone.
    const struct {
        const char* Type;
        const char* Phrase;
    } genres[] = {{"380", "la facture"}, {"381", "l'avoir"}, {"386", "la facture d'acompte"}, {"503", "l'avoir d'acompte"}};
    for (const auto& g : genres)
        EXPECT_EQ(GenreFactureDansLaPhrase(QLatin1String(g.Type)), QString::fromUtf8(g.Phrase)) << g.Type;
    // Checks that the summary goes through the readable name: the stored code FACTURX must come
    // out as Factur-X.
    TxFluxFacture flux;
    flux.Format = QStringLiteral("FACTURX");
    flux.NomFichier = QStringLiteral("F1.pdf");
    flux.Taille = 2048;
    flux.CreeLe = DateHeure::Depuis(2026, 3, 12, 9, 30);
    EXPECT_TRUE(ResumeFlux(flux, TxReglagesPlateforme()).startsWith(QStringLiteral("Émise le 12/03/2026 09:30 en Factur-X : F1.pdf")))
        << ResumeFlux(flux, TxReglagesPlateforme()).toStdString();
}

} // namespace
