// Documents that leave by e-mail, in the real main window on a dossier of
// one's own, every screen installed as at start, the mail settings pointed
// at the local SMTP peer (STARTTLS offered, a login asked): a validated
// invoice ▸ its print preview ▸ « Envoyer par e-mail… » ▸ the send dialog
// prefilled with the customer's address ▸ « Envoyer ». The peer receives one
// message, encrypted before the password, its PDF passing qpdf and naming
// the invoice's number and total. The list's print menu sends the same way;
// a sample dossier sends nothing; a batch of invoices goes one message per
// customer, and so do the invoices the batch transfer and the periodic
// invoicing screens make, through their own « Envoyer par e-mail… ». The
// real screens stay registered: no light views of the shell's tests here.
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Session.h"
#include "data/documents/FigeagePiece.h"
#include "data/reference/Messagerie.h"
#include "data/reference/Societe.h"
#include "platform/net/ClientHttp.h"
#include "report/preview/Editions.h"
#include "data/documents/ChargementPiece.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Transferts.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/support/Attente.h"
#include "tests/support/Controles.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "data/lists/LectureFond.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/forms/Courriel.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/impression/Apercu.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::test;

namespace {

int Executer(const QString& programme, const QStringList& arguments, QString& sortie)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(60000))
        return -1;
    sortie = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class CourrielBoutEnBout : public ::testing::Test, protected DossierEditeur {
protected:
    std::unique_ptr<TfrmShell> FShell;
    std::unique_ptr<TxPairSmtp> FPair;
    QString FA, FObjet, FPieces, FAvis; // what the send dialog showed

    static void SetUpTestSuite() { InstallerEcransDuProgramme(); }

    void SetUp() override
    {
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        Preparer(ModeBase::Embarque);
        // A fresh dossier each case: its templates written by the program for it.
        QDir(report::DossierModelesCourant()).removeRecursively();
        report::InstallerModelesUsine(report::DossierModelesCourant(), qEnvironmentVariable("ZOV_RACINE") + U("/editions"));
        TxRenseignements s = TxSocieteDal::Lire();
        s.Code = s.Code.isEmpty() ? U("GARAGE") : s.Code;
        s.RaisonSociale = U("Garage du Pont");
        TxSocieteDal::Enregistrer(s);
        FPair = std::make_unique<TxPairSmtp>(TxOptionsPairSmtp{U("atelier"), U("Secret-Atelier-7"), {}});
        net::DefinirAutoriteEssai(TxPairSmtp::FichierAutorite());
        TxReglagesMessagerie r;
        r.Serveur = U("127.0.0.1");
        r.Port = FPair->PortStarttls();
        r.Securite = U("AUCUNE");
        r.Identifiant = U("atelier");
        r.MotDePasse = U("Secret-Atelier-7");
        r.Expediteur = U("atelier@garage.fr");
        r.DelaiS = 5;
        TxMessagerie::EnregistrerDossier(r);
        // the send dialog prefilled: what it shows is kept, then "Envoyer"
        SurMontrerModal = [this](QDialog* d) {
            if (auto* a = d->findChild<TZov_Champ*>(U("A")); a && d->findChild<TZov_Memo*>()) {
                FA = a->Texte();
                FObjet = d->findChild<TZov_Champ*>(U("Objet"))->Texte();
                FPieces = d->findChild<TZov_Etiquette*>(U("Pieces"))->Texte();
                const auto* avis = d->findChild<TZov_Etiquette*>(U("Avis"));
                FAvis = avis && !avis->isHidden() ? avis->Texte() : QString();
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == U("Envoyer"))
                        return b->ModalResult();
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            const QString voulu = FReponses.isEmpty() ? U("OK") : FReponses.takeFirst();
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == voulu)
                    return b->ModalResult();
            return int(mrCancel);
        };
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFApercu*>(w))
                delete w;
        FShell.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TxFenetreEcran*>(w))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AttendreThemeEcrit();
        // A send left going (a failed case) ends before its peer.
        ArreterEnvois();
        AttendreEnvois(10000);
        net::DefinirAutoriteEssai(QString());
        FPair.reset();
        if (FBase)
            Finir();
        ForcerZonesEcrans({});
        ForcerZoneDeTravail({});
    }

    int32_t Client(const char* code, const char* nom, const char* email)
    {
        EcrireSql(U("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {U(code)});
        const int32_t id =
            Connexion().ScalaireEntier(U("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {U(code)}, 0);
        EcrireSql(U("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, U(nom)});
        if (*email)
            EcrireSql(U("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, EMAIL, ACTIF) VALUES (?, 'Compta', ?, TRUE)"),
                      {id, U(email)});
        return id;
    }
    qint64 Facture(int32_t client, double quantite)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QStringLiteral("FACCLI"));
        p.Lignes = {Ligne("A", quantite, "50")};
        return TxPiecesVente::EnregistrerValide(p);
    }
    TFApercu* Apercu() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = dynamic_cast<TFApercu*>(w); a && a->isVisible())
                return a;
        return nullptr;
    }
    // The validated invoice's editor ▸ Imprimer: its preview, laid out.
    TFApercu* ApercuDe(qint64 facture)
    {
        OuvrirPieceVente(facture);
        QApplication::processEvents();
        auto* editeur = qobject_cast<TxVueFicheDevis*>(FShell->VueActive());
        if (!editeur)
            return nullptr;
        QTest::mouseClick(editeur->BtnImprimer(), Qt::LeftButton);
        TFApercu* a = Apercu();
        for (int i = 0; a && i < 200 && (a->EnCours() || !a->Document()); ++i)
            QTest::qWait(100);
        return a;
    }
    // A screen's « Envoyer par e-mail… » clicked, the count answered « Oui »:
    // the boxes it showed, the question then the report.
    QStringList EnvoyerParLeBouton(TZov_Bouton* bouton)
    {
        FMessages.clear();
        FReponses = {U("Oui"), U("OK")};
        QTest::mouseClick(bouton, Qt::LeftButton);
        return FMessages;
    }
    static QByteArray Octets(const QJsonObject& piece)
    {
        return QByteArray::fromBase64(piece[U("octets")].toString().toLatin1());
    }
};

TEST_F(CourrielBoutEnBout, UneFactureValideePartDeSonApercuAvecSonPdf)
{
    EXIGER_PROGRAMME("qpdf");
    EXIGER_PROGRAMME("pdftotext");
    const int32_t client = Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr");
    const qint64 id = Facture(client, 2); // 2 x 50 + 20 %: 120,00
    const QString numero = Connexion().ScalaireChaine(U("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                      {QVariant::fromValue(id)}, {});
    ASSERT_FALSE(numero.isEmpty());

    TFApercu* apercu = ApercuDe(id);
    ASSERT_TRUE(apercu) << FMessages.join(u'/').toStdString();
    TZov_Bouton* bouton = apercu->Bouton(U("courriel"));
    ASSERT_TRUE(bouton);
    EXPECT_EQ(bouton->Libelle(), U("Envoyer par e-mail…"));
    ASSERT_FALSE(bouton->isHidden());
    ASSERT_TRUE(bouton->isEnabled());
    QTest::mouseClick(bouton, Qt::LeftButton);
    // On its way: the preview says so and the sends' panel tells the end.
    ASSERT_TRUE(AttendreEnvois(60000));

    EXPECT_EQ(FA, U("compta@lebrun.fr"));
    EXPECT_EQ(FObjet, Format(U("Facture %s - Garage du Pont"), {numero}).Texte());
    EXPECT_TRUE(FPieces.contains(U(".pdf"))) << FPieces.toStdString();
    EXPECT_TRUE(JournalEnvois().join(u'/').contains(FObjet + U(" : envoyé"))) << JournalEnvois().join(u'/').toStdString();
    EXPECT_TRUE(apercu->TexteStatut().startsWith(Format(U("%s : 1 page en cours d'envoi par e-mail ("), {apercu->windowTitle()})))
        << apercu->TexteStatut().toStdString() << " / " << FMessages.join(u'/').toStdString();
    // The file's name, never the path of the user's cache.
    EXPECT_FALSE(apercu->TexteStatut().contains(u'/')) << apercu->TexteStatut().toStdString();
    EXPECT_TRUE(apercu->TexteStatut().endsWith(U(".pdf)"))) << apercu->TexteStatut().toStdString();

    const QVector<QJsonObject> messages = FPair->Messages();
    ASSERT_EQ(messages.size(), 1) << FMessages.join(u'/').toStdString();
    const QJsonObject m = messages[0];
    EXPECT_EQ(m[U("enveloppe")].toObject()[U("a")].toArray().at(0).toString(), U("compta@lebrun.fr"));
    EXPECT_TRUE(m[U("chiffre")].toBool());
    EXPECT_TRUE(m[U("authentifie")].toBool());
    EXPECT_EQ(FPair->Commandes(), (QStringList{U("starttls STARTTLS clair"), U("starttls AUTH chiffre")}));
    EXPECT_TRUE(m[U("corps")].toString().contains(numero));
    const QJsonArray pieces = m[U("pieces")].toArray();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces.at(0)[U("type")].toString(), U("application/pdf"));

    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(U("facture.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Octets(pieces.at(0).toObject()));
    f.close();
    QString sortie;
    EXPECT_EQ(Executer(U("qpdf"), {U("--check"), pdf}, sortie), 0) << sortie.toStdString();
    ASSERT_EQ(Executer(U("pdftotext"), {U("-layout"), pdf, U("-")}, sortie), 0) << sortie.toStdString();
    sortie.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    EXPECT_TRUE(sortie.contains(numero)) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(U("120,00"))) << sortie.toStdString();
}

// The invoices' list: « Imprimer ▾ » offers the document by e-mail, which
// goes the same way (its PDF to the send dialog, prefilled).
TEST_F(CourrielBoutEnBout, LaListeEnvoieLeDocumentParSonMenuImprimer)
{
    const qint64 id = Facture(Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr"), 1);
    const QString numero = Connexion().ScalaireChaine(U("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                      {QVariant::fromValue(id)}, {});
    LectureFondActive = false;
    FShell->Ouvrir(U("VENTES.FACTURES"));
    auto* liste = dynamic_cast<TxVueFichier*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Grille()->AllerA(0);
    liste->Bouton(U("IMPRIMER"))->OnClick(nullptr);
    ASSERT_TRUE(MenuImprimerPartage());
    QAction* courriel = nullptr;
    for (QAction* a : MenuImprimerPartage()->Menu()->actions())
        if (a->text() == Format(U("Le document facture %s par e-mail…"), {numero}))
            courriel = a;
    MenuImprimerPartage()->Menu()->hide();
    ASSERT_TRUE(courriel) << numero.toStdString();
    courriel->trigger();
    EXPECT_EQ(FA, U("compta@lebrun.fr")) << FMessages.join(u'/').toStdString();
    // The attachment named after the document, its number in it.
    EXPECT_TRUE(FPieces.contains(Format(U("Facture %s-"), {numero}))) << FPieces.toStdString();
    ASSERT_TRUE(AttendreEnvois(60000));
    const QVector<QJsonObject> messages = FPair->Messages();
    ASSERT_EQ(messages.size(), 1) << FMessages.join(u'/').toStdString();
    ASSERT_EQ(messages[0][U("pieces")].toArray().size(), 1);
    EXPECT_TRUE(Octets(messages[0][U("pieces")].toArray().at(0).toObject()).startsWith("%PDF-"));
}

TEST_F(CourrielBoutEnBout, UnDossierDExempleNEnvoieRien)
{
    const qint64 id = Facture(Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr"), 1);
    EcrireSql(U("UPDATE SOCIETES SET EXEMPLE = TRUE"));
    const TxParamsConnexion params = Connexion().Params();
    Connexion().Fermer();
    Connexion().Ouvrir(params);
    TFApercu* apercu = ApercuDe(id);
    ASSERT_TRUE(apercu) << FMessages.join(u'/').toStdString();
    QTest::mouseClick(apercu->Bouton(U("courriel")), Qt::LeftButton);
    EXPECT_TRUE(FA.isEmpty()) << "the send dialog opened";
    EXPECT_TRUE(Vu(U("Dossier d'exemple : aucun courriel ne part."))) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FPair->Messages().isEmpty());
    EXPECT_EQ(FPair->NbConnexions(), 0);
}

// The company's name enters the subject: a line break in it is named as
// such before the send dialog or a batch, and nothing leaves.
TEST_F(CourrielBoutEnBout, UneRaisonSocialeSurDeuxLignesEstNommee)
{
    const qint64 id = Facture(Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr"), 1);
    EcrireSql(U("UPDATE SOCIETES SET RAISON_SOCIALE = ?"), {U("Garage du Pont\r\nSARL")});
    const QString phrase = U("La raison sociale de la société porte un retour à la ligne, qu'un objet de courriel n'admet pas : "
                             "écrivez-la sur une ligne (Administration ▸ Renseignements généraux), rien n'est envoyé.");
    TFApercu* apercu = ApercuDe(id);
    ASSERT_TRUE(apercu) << FMessages.join(u'/').toStdString();
    QTest::mouseClick(apercu->Bouton(U("courriel")), Qt::LeftButton);
    EXPECT_TRUE(FA.isEmpty()) << "the send dialog opened";
    EXPECT_TRUE(Vu(phrase)) << FMessages.join(u'/').toStdString();
    FMessages.clear();
    EXPECT_FALSE(xEnvoyerPiecesParCourriel({id}, FShell.get()));
    ASSERT_EQ(FMessages.size(), 1);
    // After the batch's own words and a colon, the sentence goes on in lower case.
    EXPECT_TRUE(FMessages[0].contains(U("l") + phrase.mid(1))) << FMessages[0].toStdString();
    EXPECT_FALSE(FMessages[0].contains(U("objet ou le nom de l'expéditeur"))) << FMessages[0].toStdString();
    EXPECT_TRUE(FPair->Messages().isEmpty());
}

// As the dunning letters go: one message per customer with its documents,
// one line per document.
TEST_F(CourrielBoutEnBout, UnLotPartUnMessageParClient)
{
    const int32_t lebrun = Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr");
    const int32_t sans = Client("SANSMAIL", "Garage Sans Adresse", "");
    const qint64 a = Facture(lebrun, 1), b = Facture(sans, 1), c = Facture(lebrun, 3);
    QVector<TxEnvoiPiece> envois;
    EnvoyerPiecesParCourriel(TxMessagerie::Reglages(Session().Utilisateur().Id), {a, b, c},
                             [&envois](const QVector<TxEnvoiPiece>& e) { envois = e; });
    ASSERT_TRUE(AttendreEnvois(60000));
    ASSERT_EQ(envois.size(), 3);
    EXPECT_TRUE(envois[0].Envoye);
    EXPECT_FALSE(envois[1].Envoye);
    EXPECT_TRUE(envois[2].Envoye);
    const QStringList lignes = LignesEnvoi(envois);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0], Format(U("%s (%s) : envoyé par e-mail à compta@lebrun.fr"), {envois[0].Numero, envois[0].Client}).Texte());
    EXPECT_TRUE(lignes[1].endsWith(U(" : le client n'a pas d'adresse e-mail : à imprimer"))) << lignes[1].toStdString();

    const QVector<QJsonObject> messages = FPair->Messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonArray pieces = messages[0][U("pieces")].toArray();
    ASSERT_EQ(pieces.size(), 2);
    for (const QJsonValue& p : pieces)
        EXPECT_TRUE(Octets(p.toObject()).startsWith("%PDF-"));
    EXPECT_TRUE(messages[0][U("objet")].toString().contains(envois[0].Numero));
    EXPECT_TRUE(messages[0][U("objet")].toString().contains(envois[2].Numero));
}

// The batch transfer screen of the main window: delivery notes of two
// customers made into invoices, then « Envoyer par e-mail… »: the count
// asked, the invoice of the customer with an address leaves with its PDF, the
// other stays to print, and the report says so line by line.
TEST_F(CourrielBoutEnBout, LesFacturesDUnTransfertPartentParLeBoutonDeLEcran)
{
    const int32_t lebrun = Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr");
    const int32_t sans = Client("SANSMAIL", "Garage Sans Adresse", "");
    for (const int32_t client : {lebrun, sans}) {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QStringLiteral("BLCLI"));
        p.Lignes = {Ligne("A", 1, "50")};
        TxPiecesVente::EnregistrerValide(p);
    }
    FShell->Ouvrir(U("VENTES.TRANSFERTS"));
    auto* v = qobject_cast<TxVueTransferts*>(FShell->VueActive());
    ASSERT_TRUE(v);
    v->Origine()->ChoisirCode(U("BLCLI"));
    v->Origine()->OnSelection(v->Origine());
    QTest::mouseClick(v->BoutonChercher(), Qt::LeftButton);
    ASSERT_EQ(v->Lignes().size(), 2);
    FReponses = {U("Oui"), U("OK")};
    QTest::mouseClick(v->BoutonTransferer(), Qt::LeftButton);
    ASSERT_EQ(v->PiecesAEnvoyer().size(), 2) << FMessages.join(u'/').toStdString();
    const auto numero = [](qint64 id) {
        return Connexion().ScalaireChaine(U("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                          {QVariant::fromValue(id)}, {});
    };
    const auto facture = [&](int32_t client) {
        for (qint64 id : v->PiecesAEnvoyer())
            if (TxPiecesVente::Charger(id).IdTiers == client)
                return numero(id);
        return QString();
    };
    const QString aEnvoyer = facture(lebrun), aImprimer = facture(sans);
    ASSERT_FALSE(aEnvoyer.isEmpty());
    ASSERT_FALSE(aImprimer.isEmpty());

    ASSERT_TRUE(v->BoutonCourriel()->isVisible());
    ASSERT_TRUE(v->BoutonCourriel()->isEnabled());
    const QStringList boites = EnvoyerParLeBouton(v->BoutonCourriel());
    // The question only: the report goes to the sends' panel, no box in
    // the middle of the person's work.
    ASSERT_EQ(boites.size(), 1) << boites.join(u'/').toStdString();
    EXPECT_TRUE(boites[0].contains(U("Envoyer 2 documents par e-mail, un message par client ? 1 n'a pas d'adresse e-mail et "
                                     "reste à imprimer.")))
        << boites[0].toStdString();
    ASSERT_TRUE(AttendreEnvois(60000));
    const QString rapport = JournalEnvois().join(u'\n');
    for (const QString& ligne : {U("1 document envoyé par e-mail sur 2 :"),
                                 aEnvoyer + U(" (Transports Lebrun) : envoyé par e-mail à compta@lebrun.fr"),
                                 aImprimer + U(" (Garage Sans Adresse) : le client n'a pas d'adresse e-mail : à imprimer")})
        EXPECT_TRUE(rapport.contains(ligne)) << rapport.toStdString();

    const QVector<QJsonObject> messages = FPair->Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][U("enveloppe")].toObject()[U("a")].toArray().at(0).toString(), U("compta@lebrun.fr"));
    EXPECT_TRUE(messages[0][U("objet")].toString().contains(aEnvoyer)) << messages[0][U("objet")].toString().toStdString();
    const QJsonArray pieces = messages[0][U("pieces")].toArray();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_TRUE(Octets(pieces.at(0).toObject()).startsWith("%PDF-"));
}

// The periodic invoicing screen of the main window: two monthly quotes due,
// the invoices generated, then « Envoyer par e-mail… »: one message per
// customer, each with its invoice's PDF, and a report that all left.
TEST_F(CourrielBoutEnBout, LesFacturesPeriodiquesPartentParLeBoutonDeLEcran)
{
    EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) "
                "VALUES ('MENS', 'Mensuelle', 'MOIS', 1, 0, 4095, TRUE)"));
    const struct {
        const char* Code;
        const char* Nom;
        const char* Adresse;
    } clients[] = {{"LEBRUN", "Transports Lebrun", "compta@lebrun.fr"}, {"MARTIN", "Garage Martin", "factures@martin.fr"}};
    for (const auto& c : clients) {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(Client(c.Code, c.Nom, c.Adresse), QStringLiteral("DEVCLI"));
        p.Lignes = {Ligne("A", 1, "50")};
        p.Periodicite = U("MENS");
        p.PeriodeProchaine = DateHeure::Aujourdhui() - 1;
        TxPiecesVente::EnregistrerValide(p);
    }
    FShell->Ouvrir(U("VENTES.PERIODIQUES"));
    auto* v = qobject_cast<TxVueFacturesPeriodiques*>(FShell->VueActive());
    ASSERT_TRUE(v);
    QTest::mouseClick(v->BoutonChercher(), Qt::LeftButton);
    ASSERT_EQ(v->Lignes().size(), 2);
    FReponses = {U("Oui"), U("OK")};
    QTest::mouseClick(v->BoutonGenerer(), Qt::LeftButton);
    ASSERT_EQ(v->PiecesAEnvoyer().size(), 2) << FMessages.join(u'/').toStdString();

    ASSERT_TRUE(v->BoutonCourriel()->isEnabled());
    const QStringList boites = EnvoyerParLeBouton(v->BoutonCourriel());
    ASSERT_EQ(boites.size(), 1) << boites.join(u'/').toStdString();
    // Every customer has an address: no « 0 n'a pas d'adresse » to read.
    EXPECT_TRUE(boites[0].contains(U("Envoyer 2 documents par e-mail, un message par client ?"))) << boites[0].toStdString();
    EXPECT_FALSE(boites[0].contains(U("pas d'adresse"))) << boites[0].toStdString();
    ASSERT_TRUE(AttendreEnvois(60000));
    const QString rapport = JournalEnvois().join(u'\n');
    EXPECT_TRUE(rapport.contains(U("2 documents envoyés par e-mail sur 2 :"))) << rapport.toStdString();

    const QVector<QJsonObject> messages = FPair->Messages();
    ASSERT_EQ(messages.size(), 2);
    QStringList destinataires;
    for (const QJsonObject& m : messages) {
        destinataires << m[U("enveloppe")].toObject()[U("a")].toArray().at(0).toString();
        const QJsonArray pieces = m[U("pieces")].toArray();
        ASSERT_EQ(pieces.size(), 1);
        EXPECT_TRUE(Octets(pieces.at(0).toObject()).startsWith("%PDF-"));
    }
    destinataires.sort();
    EXPECT_EQ(destinataires, (QStringList{U("compta@lebrun.fr"), U("factures@martin.fr")}));
    for (qint64 id : v->PiecesAEnvoyer()) {
        const QString n = Connexion().ScalaireChaine(U("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                     {QVariant::fromValue(id)}, {});
        EXPECT_TRUE(rapport.contains(n + U(" ("))) << n.toStdString();
    }
}

// A server that takes 4 s over each reply of a message from the dialog (the
// bound of a step, ten times that): the dialog closes at once, and while the
// message goes the main window answers: another screen opens, clicks on the
// tabs switch between them, a 10 ms timer keeps ticking and is never held as
// long as one of the peer's replies; the message arrives and the sends'
// panel says so. The window's longest silence is a figure of bench/.
TEST_F(CourrielBoutEnBout, UnServeurLentLaFenetrePrincipaleRepondPendantLEnvoi)
{
    TxOptionsPairSmtp options;
    constexpr int Lenteur = 4;
    options.Lenteur = Lenteur;
    TxPairSmtp lent(options);
    TxReglagesMessagerie r = TxMessagerie::LireDossier();
    r.Port = lent.PortLent();
    r.Identifiant.clear();
    r.MotDePasse.clear();
    r.DelaiS = 10 * Lenteur;
    TxMessagerie::EnregistrerDossier(r);
    TxCourriel c;
    c.Destinataires = {U("client@exemple.fr")};
    c.Objet = U("Votre facture lente");
    c.Texte = U("Bonjour");
    QElapsedTimer total;
    total.start();
    ASSERT_TRUE(xSaisirCourriel(TxMessagerie::Reglages(Session().Utilisateur().Id), c));
    // Back before the greeting: the message is still under way.
    EXPECT_EQ(EnvoisEnCours(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(PanneauEnvois());
    EXPECT_TRUE(PanneauEnvois()->isVisible());

    qint64 ecartMax = 0;
    int tours = 0;
    bool mesurer = false;
    QElapsedTimer pas;
    pas.start();
    QTimer sonde;
    sonde.setInterval(10);
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        const qint64 e = pas.restart();
        if (mesurer)
            ecartMax = std::max(ecartMax, e);
        if (EnvoisEnCours() > 0)
            ++tours;
    });
    sonde.start();
    const auto attendre = [&](int ms) {
        pas.restart();
        mesurer = true;
        QTest::qWait(ms);
        mesurer = false;
    };
    EXPECT_TRUE(Attendre([&] { return lent.NbConnexions() == 1; }, 10000, 10));
    attendre(1000);
    // Another screen, then the tabs clicked one after the other.
    FShell->Ouvrir(U("TIERS.CLIENTS"));
    const int clients = FShell->onglets->IndexDe(U("TIERS.CLIENTS"));
    ASSERT_GE(clients, 0);
    EXPECT_EQ(FShell->onglets->IndexActif(), clients);
    attendre(1000);
    const int accueil = FShell->onglets->IndexDe(U("ACCUEIL"));
    ASSERT_GE(accueil, 0);
    for (int i : {accueil, clients, accueil}) {
        QTest::mouseClick(FShell->onglets, Qt::LeftButton, {}, FShell->onglets->Onglet(i)->Zone.center());
        EXPECT_EQ(FShell->onglets->IndexActif(), i);
        attendre(500);
    }
    EXPECT_EQ(EtatEnvois(), U("Envoi du courriel : envoi 1 sur 1, Votre facture lente"));
    EXPECT_TRUE(lent.Messages().isEmpty()); // still under way
    attendre(3000);
    ASSERT_TRUE(AttendreEnvois(280000));
    sonde.stop();
    const qint64 ms = total.elapsed();
    EXPECT_GT(tours, 0);
    EXPECT_LT(ecartMax, Lenteur * 1000);
    ASSERT_EQ(lent.Messages().size(), 1);
    EXPECT_EQ(lent.Messages()[0][U("objet")].toString(), U("Votre facture lente"));
    EXPECT_TRUE(JournalEnvois().join(u'/').contains(U("Votre facture lente : envoyé"))) << JournalEnvois().join(u'/').toStdString();
    // greeting, EHLO, MAIL, RCPT, DATA and the end: six replies late
    EXPECT_GE(ms, 6 * Lenteur * 1000 - 1000);
    std::printf("[mesure] 4 s par étape : message reçu en %.1f s, la fenêtre principale tenue au plus %lld ms\n",
                double(ms) / 1000, static_cast<long long>(ecartMax));
}

// A numbered invoice not yet validated prints « PROVISOIRE » in its margin:
// its send dialog says so before it leaves, and so does a batch's
// confirmation, naming each; once validated, nothing is said.
TEST_F(CourrielBoutEnBout, UnDocumentProvisoireLeDitAvantDePartir)
{
    const int32_t lebrun = Client("LEBRUN", "Transports Lebrun", "compta@lebrun.fr");
    const qint64 a = Facture(lebrun, 1), b = Facture(lebrun, 2);
    const auto numero = [](qint64 id) {
        return Connexion().ScalaireChaine(U("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {QVariant::fromValue(id)}, {});
    };
    const QString avisA = Format(U("%s est encore provisoire : elle part avec la mention « PROVISOIRE »."), {numero(a)});
    const QString avisB = Format(U("%s est encore provisoire : elle part avec la mention « PROVISOIRE »."), {numero(b)});

    TFApercu* apercu = ApercuDe(a);
    ASSERT_TRUE(apercu) << FMessages.join(u'/').toStdString();
    QTest::mouseClick(apercu->Bouton(U("courriel")), Qt::LeftButton);
    EXPECT_EQ(FA, U("compta@lebrun.fr"));
    EXPECT_EQ(FAvis, avisA);
    ASSERT_TRUE(AttendreEnvois(60000));
    delete apercu;

    // The batch asks first, each provisional document named; declined, nothing leaves.
    const int avant = FPair->Messages().size();
    FMessages.clear();
    FReponses = {U("Non")};
    EXPECT_FALSE(xEnvoyerPiecesParCourriel({a, b}, FShell.get()));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(U("Envoyer 2 documents par e-mail, un message par client ?"))) << FMessages[0].toStdString();
    EXPECT_FALSE(FMessages[0].contains(U("pas d'adresse"))) << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[0].contains(avisA)) << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[0].contains(avisB)) << FMessages[0].toStdString();
    EXPECT_EQ(FPair->Messages().size(), avant);

    // Validated for good: it leaves without a word.
    TxPiecesVente::Figer(a);
    TxPiecesVente::Figer(b);
    apercu = ApercuDe(a);
    ASSERT_TRUE(apercu) << FMessages.join(u'/').toStdString();
    FAvis = U("?");
    QTest::mouseClick(apercu->Bouton(U("courriel")), Qt::LeftButton);
    EXPECT_EQ(FAvis, QString());
    ASSERT_TRUE(AttendreEnvois(60000));
    FMessages.clear();
    FReponses = {U("Non")};
    xEnvoyerPiecesParCourriel({a, b}, FShell.get());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_FALSE(FMessages[0].contains(U("provisoire"))) << FMessages[0].toStdString();
}

// Past eight, the confirmation names the first eight and counts the others.
TEST(TexteProvisoires, HuitNommesPuisLeCompte)
{
    EXPECT_EQ(TexteProvisoires({}), QString());
    EXPECT_EQ(TexteProvisoires({U("A")}), U("\r\n\r\nA"));
    QStringList dix;
    for (int i = 1; i <= 10; ++i)
        dix << QString::number(i);
    EXPECT_EQ(TexteProvisoires(dix), U("\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n… et 2 autres documents encore provisoires."));
    EXPECT_TRUE(TexteProvisoires(dix.mid(0, 9)).endsWith(U("\r\n… et 1 autre document encore provisoire.")));
}

} // namespace
