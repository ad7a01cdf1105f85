// The dossier's consent: its states, a new consent and a switch-off in one
// transaction each, the consent dialog against the code service played by
// a TLS peer, and the switch-off dialog.
#include "assistant/JournalAssistant.h"
#include "screens/27-assistant/Accord.h"
#include "tests/screens/27-assistant/DossierEcranAssistant.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/Versions.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the assistant's consent at two levels, the stored rows and the dialogs that write them.
// EtatAccordAssistant sums up the rows as a number: 0 when they cannot be read, 1 without an
// active consent, 2 when the accepted text is outdated, 3 when all is in order. The second fixture
// keeps the consent dialog open without a modal loop and acts on its controls, so each request
// must be waited for through FEnCours or the dialog's result. The modal dialogs go through
// TxBoites, which clicks the button asked for and records what was shown.
class Accords : public DossierEcranAssistant {
protected:
    // An active consent is a row whose RETIRE_LE is still NULL. The default of -1 is no possible
    // count, so a missing value cannot pass for zero.
    int NbActifs() { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ASSISTANT_ACCORDS WHERE RETIRE_LE IS NULL"), {}, -1); }
    // Adds one exchange of 120 input tokens and one question. An empty question leaves the answer
    // empty too, which gives a row that has counts but no text.
    void Echange(const QString& question)
    {
        TxEchangeAssistant e;
        e.Conversation = QStringLiteral("c");
        e.Question = question;
        e.Reponse = question.isEmpty() ? QString() : QStringLiteral("réponse");
        e.Questions = 1;
        e.JetonsEntree = 120;
        e.Issue = QStringLiteral("REPONDU");
        TxAssistantBase::Enregistrer(e);
    }
};

TEST_F(Accords, EtatsDeLAccord)
{
    EXPECT_EQ(EtatAccordAssistant(), 1);
    Consentir();
    EXPECT_EQ(EtatAccordAssistant(), 3);
    TxAccordAssistant a;
    ASSERT_TRUE(AccordActif(a));
    EXPECT_EQ(a.Courriel, u"lea@garage.fr");
    EXPECT_EQ(a.Utilisateur, u"Léa Martin");
    EXPECT_EQ(a.VersionTexte, u"2026-11-11");
    EXPECT_TRUE(a.AccordeLe.isValid());
    // Ages the accepted text directly in the table: the consent is still active, but its version
    // no longer matches the current one, so the state drops from 3 to 2.
    Connexion().ExecuterIsole(QStringLiteral("UPDATE ASSISTANT_ACCORDS SET VERSION_TEXTE = '2025-01-01'"));
    EXPECT_EQ(EtatAccordAssistant(), 2);
    TxAccordsAssistant::Retirer(false);
    EXPECT_EQ(EtatAccordAssistant(), 1);
    // Without its table the state is 0 and reading reports no consent rather than throwing, while
    // giving a consent does throw. A closed connection, tried last because nothing can be read
    // after it, gives 0 as well.
    Supprimer(QStringLiteral("DROP TABLE ASSISTANT_ACCORDS"));
    EXPECT_EQ(EtatAccordAssistant(), 0);
    EXPECT_FALSE(AccordActif(a));
    EXPECT_THROW(Consentir(), EZov);
    Connexion().Fermer();
    EXPECT_EQ(EtatAccordAssistant(), 0);
}

TEST_F(Accords, UnSecondAccordRetireLePremierDansLaMemeTransaction)
{
    Consentir();
    const qint64 premier = Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_ACCORD) FROM ASSISTANT_ACCORDS"), {});
    // Marks the first consent before it is replaced, so that the check on TEXTE_EFFACE below can
    // tell whether the replacement rewrote that column.
    Connexion().ExecuterIsole(QStringLiteral("UPDATE ASSISTANT_ACCORDS SET TEXTE_EFFACE = TRUE"));
    // The blanks around the address and the company are there on purpose: the row read back
    // further down holds both without them.
    const qint64 second = TxAccordsAssistant::Enregistrer(QStringLiteral(" paul@garage.fr "), QStringLiteral(" Garage "), QStringLiteral("T"));
    EXPECT_GT(second, premier);
    EXPECT_EQ(NbActifs(), 1);
    auto q = Connexion().Requete(QStringLiteral("SELECT RETIRE_PAR, TEXTE_EFFACE, RETIRE_LE FROM ASSISTANT_ACCORDS WHERE ID_ACCORD = ?"));
    q->Lier(0, premier);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(0).Texte(), u"Léa Martin");
    EXPECT_TRUE(q->Champ(1).Booleen()); // untouched by a new consent
    EXPECT_FALSE(q->Champ(2).EstNull());
    // Releases the query on the table before the statements below add a trigger to it.
    q.reset();
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT COURRIEL || '|' || SOCIETE || '|' || VERSION_LOGICIEL || '|' || "
                                                        "LANGUE FROM ASSISTANT_ACCORDS WHERE ID_ACCORD = ?"),
                                         {second}, {}),
              QStringLiteral("paul@garage.fr|Garage|%1|fr").arg(zov::test::VersionIci()));

    // A refused insert leaves the first consent active.
    Connexion().ExecuterIsole(QStringLiteral("CREATE EXCEPTION E_ESSAI_ACCORD 'refus'"));
    // The trigger refuses one address, so the failure comes at the insert. The withdrawal of the
    // previous consent belongs to the same transaction and is undone with it: the active row is
    // still the second one. In two transactions, the dossier would be left with no consent.
    Connexion().ExecuterIsole(QStringLiteral("CREATE TRIGGER TR_ESSAI_ACCORD FOR ASSISTANT_ACCORDS BEFORE INSERT AS "
                                             "BEGIN IF (NEW.COURRIEL = 'refus@garage.fr') THEN EXCEPTION E_ESSAI_ACCORD; END"));
    EXPECT_ANY_THROW(TxAccordsAssistant::Enregistrer(QStringLiteral("refus@garage.fr"), {}, QStringLiteral("T")));
    TxAccordAssistant a;
    ASSERT_TRUE(AccordActif(a));
    EXPECT_EQ(a.Id, second);
    EXPECT_THROW(TxAccordsAssistant::Enregistrer(QStringLiteral("  "), {}, {}), EZov);
}

TEST_F(Accords, CouperEffaceLesTextesEtGardeLesComptes)
{
    Consentir();
    Echange(QStringLiteral("Combien de devis ?"));
    Echange(QStringLiteral("Et de factures ?"));
    Echange(QString()); // no text: not counted
    // The result counts the exchanges whose text was erased: two of the three rows, since the last
    // had none.
    EXPECT_EQ(TxAccordsAssistant::Retirer(true), 2);
    EXPECT_EQ(NbActifs(), 0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ASSISTANT_ACCORDS WHERE TEXTE_EFFACE AND "
                                                        "RETIRE_PAR = 'Léa Martin'"), {}, -1),
              1);
    EXPECT_EQ(NbEchangesAvecTexte(), 0);
    // Erasing removes the words and keeps the figures: 3 x 120 tokens plus 3 x 1 question make
    // 363, the row without text included.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT SUM(JETONS_ENTREE) + SUM(QUESTIONS) FROM ASSISTANT_ECHANGES"), {}, -1),
              363);
}

TEST_F(Accords, TextesDeLAccord)
{
    EXPECT_TRUE(TexteAccordAssistant().contains(QStringLiteral("200 lignes au plus par recherche ;\r\n• la description")));
    // The name is trimmed before it enters the sentence. With a blank name the space before the
    // comma goes too, so no gap is left.
    EXPECT_EQ(PhraseAcceptation(QStringLiteral(" Garage du Pont ")),
              u"Habilité à engager la société Garage du Pont, j'accepte en son nom que ces données soient transmises ainsi.");
    EXPECT_EQ(PhraseAcceptation(QStringLiteral(" ")),
              u"Habilité à engager la société, j'accepte en son nom que ces données soient transmises ainsi.");
    struct Cas {
        QString Texte, Attendu;
    };
    // Characters that a file name cannot hold become a hyphen one for one, so the adjacent ? and "
    // give two. Names that are blank or made of dots alone fall back on "document", and 90
    // characters are cut to 80.
    const Cas noms[] = {{u"  Ventes: 10/2026  "_qs, u"Ventes- 10-2026"_qs}, {u"."_qs, u"document"_qs},
                        {u".."_qs, u"document"_qs},                       {u" \t "_qs, u"document"_qs},
                        {u"a*b?\"c<d>e|f\\g"_qs, u"a-b--c-d-e-f-g"_qs},  {QString(90, u'x'), QString(80, u'x')}};
    for (const Cas& c : noms)
        EXPECT_EQ(xNomFichier(c.Texte), c.Attendu) << c.Texte.toStdString();
    // The first argument is the state of the consent, the second whether the user is an
    // administrator. The advice follows both: the way to the maintenance screen, a request to the
    // administrator, or the button to click.
    EXPECT_TRUE(xTexteCoupure(0, true).endsWith(QStringLiteral("(Paramètres ▸ Maintenance de la base).")));
    EXPECT_FALSE(xTexteCoupure(0, false).contains(QStringLiteral("administrateur")));
    EXPECT_TRUE(xTexteCoupure(1, false).endsWith(QStringLiteral("\r\n\r\nDemandez-le à votre administrateur.")));
    EXPECT_TRUE(xTexteCoupure(2, true).endsWith(QStringLiteral("le confirme pour le réactiver.\r\n\r\nCliquez sur « Activer l'assistant… ».")));
}

// The dialog shown without its modal loop, driven by its own controls.
class DialogueAccord : public DossierEcranAssistant {
protected:
    std::unique_ptr<TxFenetreDialogue> FForm;
    // Points to the controls of the dialog that FForm owns, so it must not be used once FForm has
    // been reset.
    TxAccordCtl* C = nullptr;
    void SetUp() override
    {
        DossierEcranAssistant::SetUp();
        FForm.reset(CreerFenetreAccord());
        C = AccordOuvert();
        FForm->show();
    }
    void TearDown() override
    {
        // The dialog goes first, while the database and the peers that the base fixture provides
        // still exist.
        FForm.reset();
        DossierEcranAssistant::TearDown();
    }
    // The code service answers the request to send and the check in turn.
    void Service(int statut, const QByteArray& verification)
    {
        // The two values are copied because the handler runs later, when a request arrives. A body
        // holding "envoyer" gets 200 whatever the status asked for, so a refusal can strike the
        // check of the code alone.
        FCodes.Traiter([statut, verification](const TxRequeteRecue& r, int& s, QByteArray& corps) {
            if (r.Corps.contains("\"envoyer\"")) {
                s = 200;
                corps = "{}";
            } else {
                s = statut;
                corps = verification;
            }
            return true;
        });
    }
    void CodeEnvoye(const QString& adresse)
    {
        // Ticked first: the button that asks for a code stays disabled until the box is checked.
        C->FCase->SetCoche(true);
        C->FCourriel->SetTexte(adresse);
        C->FBtCode->Cliquer();
        ASSERT_TRUE(Attendre([this] { return !C->FEnCours; }));
    }
};

TEST_F(DialogueAccord, BoutonsSelonLaSaisie)
{
    EXPECT_EQ(C->FCourriel->Texte(), u"lea@garage.fr");
    EXPECT_EQ(C->FCase->Libelle(), PhraseAcceptation(QStringLiteral("Garage du Pont")));
    EXPECT_FALSE(C->FBtCode->isEnabled()); // the box first
    EXPECT_FALSE(C->FCode->isEnabled());
    Service(200, "{}");
    CodeEnvoye(QStringLiteral("Lea@Garage.fr"));
    EXPECT_EQ(C->FEtat->Texte(), u"Un code est parti à Lea@Garage.fr : il est valable 15 minutes.");
    EXPECT_TRUE(C->FCode->isEnabled());
    struct Cas {
        QString Adresse, Code;
        bool Coche, Activer;
    };
    const Cas cas[] = {
        {u"lea@garage.fr"_qs, u"123 456"_qs, true, true},  {u" LEA@GARAGE.FR "_qs, u"123456"_qs, true, true},
        {u"lea@garage.fr"_qs, u"12345"_qs, true, false},   {u"lea@garage.fr"_qs, u"1234567"_qs, true, false},
        {u"paul@garage.fr"_qs, u"123456"_qs, true, false}, {u"lea@garage.fr"_qs, u"123456"_qs, false, false},
        {u"lea@garage"_qs, u"123456"_qs, true, false},
    };
    for (const Cas& c : cas) {
        C->FCase->SetCoche(c.Coche);
        C->FCourriel->SetTexte(c.Adresse);
        C->FCode->SetTexte(c.Code);
        EXPECT_EQ(C->FBtActiver->isEnabled(), c.Activer) << c.Adresse.toStdString() << " " << c.Code.toStdString();
    }
    // Anything but a digit is dropped: the hyphen, the space and the letter go, leaving 1234.
    C->FCode->SetTexte(QStringLiteral("1-2 3a4"));
    EXPECT_EQ(C->CodeSaisi(), u"1234");
}

TEST_F(DialogueAccord, RefusDuCodeEtAccordDonne)
{
    struct Cas {
        QByteArray Corps;
        bool Garde;
        QString Etat;
    };
    // The three refusals share the status 403, so the reason in the body decides. A wrong code
    // keeps the entry and the field for another try; an expired or exhausted one clears both the
    // entry and the address it was sent to, and a new code has to be asked for.
    const Cas cas[] = {
        {R"({"raison":"code_faux","essais_restants":2})", true, u"Code incorrect : encore 2 essais."_qs},
        {R"({"raison":"code_expire"})", false,
         u"Ce code a expiré. Cliquez sur « Recevoir le code » pour en recevoir un nouveau."_qs},
        {R"({"raison":"code_epuise"})", false,
         u"Trop d'essais : ce code ne vaut plus. Cliquez sur « Recevoir le code » pour en recevoir un nouveau."_qs},
    };
    for (const Cas& c : cas) {
        Service(403, c.Corps);
        CodeEnvoye(QStringLiteral("lea@garage.fr"));
        C->FCode->SetTexte(QStringLiteral("111111"));
        C->FBtActiver->Cliquer();
        ASSERT_TRUE(Attendre([this] { return !C->FEnCours; }));
        EXPECT_EQ(C->FEtat->Texte(), c.Etat);
        EXPECT_EQ(C->FEtat->Role(), TxRoleTexte::rtCorps);
        EXPECT_EQ(C->FCode->Texte().isEmpty(), !c.Garde) << c.Corps.constData();
        EXPECT_EQ(C->FCode->isEnabled(), c.Garde);
        EXPECT_EQ(C->FCourrielCode.isEmpty(), !c.Garde);
        EXPECT_FALSE(FForm->result() == mrOk);
    }
    // Three refusals later, no consent has been stored.
    EXPECT_EQ(EtatAccordAssistant(), 1);

    Service(200, R"({"preuve":"PRV-1","jusqu_au":"2099-01-01"})");
    CodeEnvoye(QStringLiteral("lea@garage.fr"));
    C->FCode->SetTexte(QStringLiteral("654321"));
    C->FBtActiver->Cliquer();
    // Waits on the dialog's result rather than on FEnCours, because acceptance is what closes it.
    ASSERT_TRUE(Attendre([this] { return FForm->result() == mrOk; }));
    EXPECT_EQ(EtatAccordAssistant(), 3);
    EXPECT_EQ(PreuvePour(QStringLiteral("lea@garage.fr")), u"PRV-1");
    // The row keeps the very text that was accepted: the terms, a blank line, then the sentence
    // with the company's name.
    const QString texte = Connexion().ScalaireChaine(QStringLiteral("SELECT TEXTE FROM ASSISTANT_ACCORDS WHERE RETIRE_LE IS NULL"), {}, {});
    EXPECT_TRUE(texte.startsWith(QStringLiteral("L'assistant IA répond")));
    EXPECT_TRUE(texte.endsWith(QStringLiteral("\r\n\r\n") + PhraseAcceptation(QStringLiteral("Garage du Pont"))));
    EXPECT_TRUE(FCodes.Requetes().last().Corps.contains("\"code\":\"654321\""));
}

TEST_F(DialogueAccord, UneReponseTardiveApresLaFermetureEstIgnoree)
{
    FCodes.Retarder(600);
    Service(200, "{}");
    C->FCase->SetCoche(true);
    C->FBtCode->Cliquer();
    EXPECT_TRUE(C->FEnCours);
    EXPECT_FALSE(C->FBtCode->isEnabled());
    EXPECT_EQ(C->FEtat->Texte(), u"Envoi du code…");
    // Destroys the dialog while its request is still under way. From here on C points to nothing
    // and is no longer used.
    FForm.reset();
    EXPECT_EQ(AccordOuvert(), nullptr);
    ASSERT_TRUE(Attendre([this] { return FCodes.NbRequetes() == 1; }));
    // The peer holds its answer for 600 ms, so 900 ms leave it time to come back within the test.
    QTest::qWait(900); // the answer comes back and finds no dialog
    EXPECT_EQ(AccordOuvert(), nullptr);
}

TEST_F(Accords, DialoguesRefusesAUnNonAdministrateur)
{
    TxBoites boites;
    // For a user who is not an administrator both calls return false without showing a window. The
    // administrator, once the table is gone, does get a message, and it is the one box recorded.
    Vendeur({});
    EXPECT_FALSE(xActiverAssistant());
    EXPECT_FALSE(xCouperAssistant());
    EXPECT_TRUE(boites.Vues.empty());
    Admin();
    Supprimer(QStringLiteral("DROP TABLE ASSISTANT_ACCORDS"));
    EXPECT_FALSE(xActiverAssistant());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("sa mise à niveau est à faire (Paramètres ▸ Maintenance de la base).")));
}

TEST_F(Accords, DialogueDeCoupure)
{
    struct Cas {
        int Echanges;
        bool Cocher;
        QString Message;
    };
    // The rows cover no text at all, texts that are kept, and texts erased in the singular and in
    // the plural.
    const Cas cas[] = {
        {0, false, u"L'assistant est coupé dans ce dossier."_qs},
        {2, false, u"L'assistant est coupé dans ce dossier."_qs},
        {1, true, u"L'assistant est coupé dans ce dossier ; le texte de 1 échange est effacé."_qs},
        {3, true, u"L'assistant est coupé dans ce dossier ; le texte de 3 échanges est effacé."_qs},
    };
    for (const Cas& c : cas) {
        // The rows left by the previous pass would add to the count that the dialog announces.
        Connexion().ExecuterIsole(QStringLiteral("DELETE FROM ASSISTANT_ECHANGES"));
        for (int i = 0; i < c.Echanges; ++i)
            Echange(QStringLiteral("question %1").arg(i));
        Consentir();
        TxBoites boites;
        bool caseVue = false, noteVue = false;
        QString libelle;
        // The function runs on the dialog before the button is clicked, so a box ticked here
        // counts. With no exchange to erase, both the box and the note about the counts must stay
        // out of sight.
        boites.Cliquer(QStringLiteral("Couper l'assistant"), [&](QDialog* d) {
            auto* k = d->findChild<TZov_Case*>(QStringLiteral("CaseEffacer"));
            caseVue = k && !k->isHidden();
            libelle = k ? k->Libelle() : QString();
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                if (e->Texte().contains(QStringLiteral("le nombre d'échanges reste")))
                    noteVue = !e->isHidden();
            if (k && c.Cocher)
                k->SetCoche(true);
        });
        EXPECT_TRUE(xCouperAssistant());
        EXPECT_EQ(caseVue, c.Echanges > 0);
        if (c.Echanges == 3)
            EXPECT_EQ(libelle, u"Effacer aussi le texte des 3 échanges gardés dans le dossier");
        // Two windows per pass: the question, then the message that reports the result.
        ASSERT_EQ(boites.Vues.size(), 2u);
        EXPECT_EQ(boites.Vues[0].Titre, u"Couper l'assistant IA");
        EXPECT_EQ(noteVue, c.Echanges > 0);
        EXPECT_EQ(boites.Vues[1].Texte, c.Message);
        EXPECT_EQ(EtatAccordAssistant(), 1);
        EXPECT_EQ(NbEchangesAvecTexte(), c.Cocher ? 0 : c.Echanges);
    }
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Annuler"));
    Consentir();
    EXPECT_FALSE(xCouperAssistant());
    EXPECT_EQ(EtatAccordAssistant(), 3);
}

} // namespace
