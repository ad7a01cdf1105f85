// The assistant in the real main window: an administrator opens
// "Assistant IA", gives the consent with the code the service sent, pastes
// the key and asks a question answered after one search; the home screen's
// "Assistant" view shows the same conversation.
#include "assistant/Accords.h"
#include "assistant/ConfigAssistant.h"
#include "assistant/VuesIa.h"
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/documents/TvaPiece.h"
#include "maintenance/Incidents.h"
#include "platform/net/ClientHttp.h"
#include "screens/27-assistant/Accord.h"
#include "screens/27-assistant/Discussion.h"
#include "screens/27-assistant/Historique.h"
#include "screens/27-assistant/Panneau.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/data/Meteo.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/screens/27-assistant/DossierEcranAssistant.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Fenetre.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Starts the real main window on an embedded database and leads the assistant through it, with two
// local peers standing for the model's API and the code service. Repondre answers the modal
// windows through SurMontrerModal, so a click that opens one returns once it has been dealt with.
// The order counts: consent first, then the key, then a question, whose replies are queued with
// Suite beforehand. The panel, the home screen and the history are then compared, the first two
// sharing the conversation held by AssistantEtat.
class AssistantBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QTemporaryDir FIncidents;
    TxPairHttp FApi{true};
    TxPairHttp FCodes{true};
    // One line per modal window met, printed when a check fails, since such a window is gone by
    // then.
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // A fixed screen keeps the window's layout from depending on the machine that runs the
        // test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // A key set in the machine's environment must not stand in for the one that the test
        // pastes into the key box.
        qunsetenv("ANTHROPIC_API_KEY");
        // The peers show certificates of a test authority, which the HTTP client has to know
        // before the first request.
        net::DefinirAutoriteEssai(qEnvironmentVariable("ZOV_AUTORITE_ESSAI") + QStringLiteral("/autorite.pem"));
        // The two hooks keep the window from asking for the latest version and from ringing during
        // the test.
        SurVerifierVersion = [](const TxSurVersion& sur) { sur({}, {}); };
        SurSonnerie = [] {};
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        // Written before the window starts, so the questions go to the local peer.
        TxConnexion::EcrireReglage(QStringLiteral("Assistant"), QStringLiteral("Adresse"),
                                   FApi.Adresse() + QStringLiteral("/v1/messages"));
        // The session's administrator, an administrator of the dossier too.
        Connexion().ExecuterIsole(QStringLiteral("UPDATE OR INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM, EST_ADMIN) "
                                                 "VALUES (1, 'ADMIN', 'Camille Martin', TRUE) MATCHING (ID_UTILISATEUR)"));
        // The screens are registered before the window that opens them by code, and the answer to
        // modal windows is in place in case starting up shows one.
        InstallerEcransStatistiques();
        InstallerEcransAssistant();
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
        ASSERT_TRUE(DemarrerShell(FShell));
        // The window sets its own incident service when it starts: the code service is the peer.
        PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(),
                              FCodes.Adresse() + QStringLiteral("/support/code/"), FIncidents.path(), false});
    }
    void TearDown() override
    {
        // The window goes before the session and the environment it was built on. Widgets handed
        // to deleteLater are still alive at that point, so their deletion is forced now instead of
        // in the middle of a later test.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The conversation outlives the window: it is emptied so that the next test begins without
        // bubbles, and left alone if no test created it.
        if (AssistantEtatExiste())
            AssistantEtat().Nouvelle();
        SurCreerPanneauAssistant = nullptr;
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        SurMontrerModal = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        PoserConfigIncidents({});
        TxMeteo::Reinitialiser();
        // The assistant's reading access is closed before the base fixture takes the database
        // down.
        FermerLectureIa();
        TestBaseEmbarquee::TearDown();
    }
    // "Assistant IA" opened from the window, the code service ready to verify.
    TxPanneauAssistant* OuvrirAssistant()
    {
        // One handler serves both requests: the check of a code gets a proof, the sending of one
        // an empty object.
        FCodes.Traiter([](const TxRequeteRecue& r, int& s, QByteArray& corps) {
            s = 200;
            corps = r.Corps.contains("\"verifier\"") ? QByteArray(R"({"preuve":"P","jusqu_au":"2099-01-01"})") : QByteArray("{}");
            return true;
        });
        FShell->Ouvrir(QStringLiteral("OUTILS.ASSISTANT"));
        auto* v = qobject_cast<TxVueAssistant*>(FShell->VueActive());
        // The screen may open as a tab of the main window or in a window of its own; when the
        // active view is not the assistant, it is looked up by its code. The result is null if
        // neither place has it, so callers test it.
        if (!v)
            if (TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("OUTILS.ASSISTANT")))
                v = qobject_cast<TxVueAssistant*>(f->Vue());
        return v ? v->Panneau() : nullptr;
    }
    // Statistiques ▸ Historique de l'assistant, loaded.
    TxVueHistoriqueAssistant* Historique()
    {
        FShell->Ouvrir(QStringLiteral("OUTILS.ASSISTANT_HISTORIQUE"));
        auto* h = qobject_cast<TxVueHistoriqueAssistant*>(FShell->VueActive());
        // The lines load after the view has opened, so it is handed over once its source is ready;
        // null stands for a wrong view or a wait that ran out.
        return h && Attendre([h] { return h->Source()->Charge(); }) ? h : nullptr;
    }
    // The administrator gives the consent with the service's code and pastes the key.
    TxPanneauAssistant* Allumer()
    {
        TxPanneauAssistant* p = OuvrirAssistant();
        if (!p)
            return nullptr;
        // This click runs the whole consent before returning, and the next line does the same with
        // the key box. Neither outcome is checked here: the caller reads the state and the key
        // itself.
        p->Bouton()->Cliquer();
        p->LienCle()->OnClick(nullptr);
        return p;
    }
    // The consent dialog is driven to its end; the key box gets the key;
    // every other box its only or first button.
    int Repondre(QDialog* d)
    {
        // The labels are gathered before anything is clicked, so the record shows the window as it
        // opened.
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        FBoites << d->windowTitle() + QStringLiteral(" : ") + textes.join(QStringLiteral(" | "));
        if (d->objectName() == QLatin1String("DialogueAccordAssistant")) {
            TxAccordCtl* c = AccordOuvert();
            c->FCase->Cliquer();
            c->FCourriel->SetTexte(QStringLiteral("camille@garage.fr"));
            c->FBtCode->Cliquer();
            // Two conditions, because a refused request also ends: the code field is enabled once
            // a code has really gone out. Otherwise the status text is recorded and the dialog
            // cancelled, which makes the failure readable in the test's output.
            if (!Attendre([c] { return !c->FEnCours && c->FCode->isEnabled(); })) {
                FBoites << QStringLiteral("code : ") + c->FEtat->Texte();
                return int(mrCancel);
            }
            // Typed with a space, as people copy codes in groups of three; the dialog keeps the
            // digits.
            c->FCode->SetTexte(QStringLiteral("246 810"));
            c->FBtActiver->Cliquer();
            if (!Attendre([d] { return d->result() == mrOk; }))
                FBoites << QStringLiteral("vérification : ") + c->FEtat->Texte();
            return d->result();
        }
        // Recognised by its title. It receives the key and is then accepted like any remaining
        // window.
        if (d->windowTitle() == QStringLiteral("Clé de l'API de l'assistant"))
            if (auto* champ = d->findChild<TZov_Champ*>())
                champ->SetTexte(CleEssai);
        return int(mrOk);
    }
};

TEST_F(AssistantBoutEnBout, AccordCleQuestionPuisAccueil)
{
    TxPanneauAssistant* p = OuvrirAssistant();
    ASSERT_TRUE(p);
    // The same button serves twice: it offers the activation until the consent is given, then
    // sends the question.
    ASSERT_EQ(p->Bouton()->Libelle(), u"Activer l'assistant…");
    p->Bouton()->Cliquer();
    ASSERT_EQ(EtatAccordAssistant(), 3) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("L'assistant est activé dans ce dossier.")));
    EXPECT_EQ(p->Bouton()->Libelle(), u"Envoyer");

    p->LienCle()->OnClick(nullptr);
    EXPECT_EQ(TxConfigAssistant::Lire().Cle, CleEssai) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(p->LienCle()->Texte(), u"Clé de l'API : en place");

    Suite(FApi, {ReponseRecherche(QStringLiteral("les clients"), QStringLiteral("SELECT COUNT(*) AS N FROM IA_CLIENTS")),
                 ReponseTexte(QStringLiteral("Vous avez **0** client."))});
    // The two replies queued above are used up by this one question: the first asks for a search,
    // whose result goes back to the model, and the second is the answer.
    p->Saisie()->SetTexte(QStringLiteral("Combien de clients ?"));
    p->Bouton()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    const QVector<TxBulle> b = AssistantEtat().Bulles();
    // One bubble for the question and one for the answer; the search in between shows in the
    // answer's note and as a link to export its result.
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1].Texte, u"Vous avez **0** client.");
    EXPECT_EQ(b[1].Note, u"1 recherche · 1 s");
    ASSERT_EQ(p->Liens().size(), 1);
    EXPECT_EQ(p->Liens()[0]->Texte(), u"› Exporter le résultat…");

    FShell->Ouvrir(QStringLiteral("ACCUEIL"));
    auto* accueil = qobject_cast<TxVueAccueil*>(FShell->VueActive());
    ASSERT_TRUE(accueil);
    ASSERT_FALSE(accueil->BoutonVue(2)->isHidden());
    accueil->BoutonVue(2)->Cliquer();
    // No reply is queued for the home screen: its compact panel shows the conversation already
    // held in memory.
    auto* compact = accueil->CarteAssistant()->findChild<TxPanneauAssistant*>();
    ASSERT_TRUE(compact);
    EXPECT_TRUE(compact->Compact());
    // Rendering the widget forces its layout and painting before its text is read.
    compact->Conversation()->grab();
    // The stars around 0 are gone here, whereas the bubble checked above still holds them: the
    // formatting is applied on display, not in the stored answer.
    EXPECT_EQ(compact->Conversation()->TexteConversation(), u"> Combien de clients ?\r\n\r\nVous avez 0 client.");

    // Statistiques ▸ Historique de l'assistant lists the exchange.
    TxVueHistoriqueAssistant* h = Historique();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->Source()->NbLignes(), 1);
    EXPECT_EQ(h->Source()->Valeur(0, QStringLiteral("QUESTION")), u"Combien de clients ?");
    EXPECT_EQ(h->Source()->Valeur(0, QStringLiteral("UTILISATEUR")), u"Camille Martin");
}

TEST_F(AssistantBoutEnBout, UnDevisPrepareOuvertPuisEnregistre)
{
    Connexion().ExecuterIsole(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DURAND', 'CLIENT')"));
    // The identifiers are read back from the database because the scripted proposal has to name
    // rows that exist.
    const int durand =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"), {}, 0);
    TxArticle a = TxArticles::Nouveau(QString());
    a.Code = QStringLiteral("VIDANGE");
    a.Libelle = QStringLiteral("Vidange");
    a.PrixBaseHt = Monnaie(45);
    const int vidange = TxArticles::Enregistrer(a);
    // Records open as tabs, so the quote becomes the active view of the main window, where the
    // test looks for it. The preference RESTER keeps it open after saving.
    FShell->SetFichesEnOnglet(true);
    TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
    // Installed for the editor's totals and withdrawn at the end of the test, as they are not tied
    // to this fixture.
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerEditeurDocuments();
    TxPanneauAssistant* p = Allumer();
    ASSERT_TRUE(p);
    ASSERT_EQ(EtatAccordAssistant(), 3) << FBoites.join(u'\n').toStdString();
    ASSERT_EQ(TxConfigAssistant::Lire().Cle, CleEssai);

    // The model looks the customer up, then proposes the quote.
    Suite(FApi, {ReponseRecherche(QStringLiteral("le client Durand"),
                                  QStringLiteral("SELECT ID_CLIENT FROM IA_CLIENTS WHERE CODE = 'DURAND'")),
                 QStringLiteral("{\"stop_reason\":\"tool_use\",\"usage\":{\"input_tokens\":100,\"output_tokens\":20},"
                                "\"content\":[{\"type\":\"tool_use\",\"id\":\"t2\",\"name\":\"proposer_piece\",\"input\":"
                                "{\"type\":\"DEVIS\",\"id_client\":%1,\"immatriculation\":\"\",\"objet\":\"Deux vidanges\","
                                "\"lignes\":[{\"id_article\":%2,\"designation\":\"\",\"quantite\":1,\"prix_unitaire_ht\":0,"
                                "\"remise\":0},{\"id_article\":%2,\"designation\":\"Vidange du second véhicule\","
                                "\"quantite\":1,\"prix_unitaire_ht\":0,\"remise\":0}],\"note\":\"\",\"nouveau_client\":{}}}]}")
                     .arg(durand)
                     .arg(vidange)
                     .toUtf8(),
                 ReponseTexte(QStringLiteral("J'ai préparé le devis de deux vidanges pour Durand."))});
    p->Saisie()->SetTexte(QStringLiteral("Crée un devis pour Durand : deux vidanges"));
    p->Bouton()->Cliquer();
    ASSERT_TRUE(p->CarteProposition()->isVisible());
    EXPECT_EQ(p->CarteProposition()->Titre(), u"Créer un devis ?");
    // The model's proposal creates nothing by itself: this click accepts it, and the conversation
    // then goes on to the third reply.
    p->CarteCreer()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    EXPECT_EQ(AssistantEtat().Bulles().last().Note, u"Rien ne s'enregistre sans vous.") << AssistantEtat().Bulles().last().Texte.toStdString();

    // The editor shows the quote, unsaved, with its two lines.
    auto* f = qobject_cast<TxVueFicheDevis*>(FShell->VueActive());
    ASSERT_TRUE(f);
    // Three signs that the quote is still a draft: a waiting key, no existing record behind it,
    // and the customer taken from the proposal.
    EXPECT_TRUE(f->CleEnreg().startsWith(u"ATTENTE:"));
    EXPECT_FALSE(f->Piece().Existant);
    EXPECT_EQ(f->Piece().IdTiers, durand);
    QStringList lignes; // the editor adds blank lines to type into
    for (const TxLigneVente& l : f->Piece().Lignes)
        if (!l.EstVide())
            lignes << l.Libelle;
    // The first line of the proposal had an empty designation and took the article's label; the
    // second kept its own, though both name the same article.
    EXPECT_EQ(lignes, (QStringList{u"Vidange"_qs, u"Vidange du second véhicule"_qs}));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // Counts the saved lines through their document, by type and customer. Two means that the
    // blank lines of the editor were not stored.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON "
                                                        "P.ID_PIECE = L.ID_PIECE WHERE P.TYPE_PIECE = 'DEVCLI' AND P.ID_TIERS = ?"),
                                         {durand}, 0),
              2);

    // The history lists the exchange, counted as three questions.
    TxVueHistoriqueAssistant* h = Historique();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->Source()->NbLignes(), 1);
    EXPECT_EQ(h->Source()->Valeur(0, QStringLiteral("QUESTION")), u"Crée un devis pour Durand : deux vidanges");
    // One row for one request typed by the user, but three calls to the model: the search, the
    // proposal and the closing sentence.
    EXPECT_EQ(h->Source()->Valeur(0, QStringLiteral("QUESTIONS")), u"3");
    TxPiecesVente::DefinirAppuisTotaux({});
}

} // namespace
