// The send-by-e-mail dialog against the local SMTP peer: what is confirmed
// is what arrives; refusals stay on their field or in the status line, the
// dialog open and everything typed kept.
#include "tests/platform/net/PairSmtp.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Courriel.h"
#include "ui/forms/EnvoiCourriels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The tests play the user through SurMontrerModal, which receives the dialog in place of a real
// modal display, fills its fields and returns the button pressed. The hooks capture locals of the
// test by reference, so TearDown must drop them before another test shows a dialog.
class Courriel : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    void SetUp() override { ForcerPixelsParPouce(96); }
    void TearDown() override { SurMontrerModal = nullptr; }
    // The port alone varies: it selects how the local peer behaves, answering at once or late.
    static TxReglagesMessagerie Reglages(int port)
    {
        TxReglagesMessagerie r;
        r.Serveur = QStringLiteral("127.0.0.1");
        r.Port = port;
        r.Securite = QStringLiteral("AUCUNE");
        r.Expediteur = QStringLiteral("atelier@garage.fr");
        r.NomExpediteur = QStringLiteral("Garage du Pont");
        r.DelaiS = 5;
        return r;
    }
    // Fields are looked up by object name, so the names in these tests must follow those the
    // dialog gives its controls.
    static TZov_Champ* Ch(QDialog* d, const char* nom) { return d->findChild<TZov_Champ*>(QString::fromLatin1(nom)); }
    static QString Statut(QDialog* d) { return d->findChild<TZov_Etiquette*>(QStringLiteral("Statut"))->Texte(); }
};

TEST_F(Courriel, CeQuiEstConfirmeArrive)
{
    TxPairSmtp pair;
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Votre facture");
    c.Texte = QStringLiteral("Bonjour,\r\nci-joint.");
    // Counts the showings: the same dialog comes back after each OK that is refused, and the
    // number tells the hook which refusal it is looking at.
    int vu = 0;
    QStringList messages;
    SurMontrerModal = [&](QDialog* d) {
        ++vu;
        if (vu == 1) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Envoyer par e-mail"));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Compte"))->Texte(),
                      QStringLiteral("De : \"Garage du Pont\" <atelier@garage.fr>  -  par 127.0.0.1"));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Pieces"))->Texte(), QStringLiteral("Aucune pièce jointe"));
            EXPECT_EQ(Ch(d, "A")->Texte(), QStringLiteral("client@exemple.fr"));
            // Commas and semicolons both separate addresses, blanks are trimmed and the empty
            // piece after the last semicolon is dropped: two recipients come out.
            Ch(d, "A")->SetTexte(QStringLiteral(" a@x.fr, b@y.fr; "));
            Ch(d, "Cc")->SetTexte(QStringLiteral("pas-une-adresse"));
            return mrOk;
        }
        if (vu == 2) {
            // The message set by the refused OK can be read at the next showing, while the field
            // still carries it.
            messages << Ch(d, "Cc")->Message();
            // The bad address was refused before any contact with the server.
            EXPECT_EQ(pair.NbConnexions(), 0);
            Ch(d, "Cc")->SetTexte(QString());
            // Blanks alone count as no subject, which brings the second refusal.
            Ch(d, "Objet")->SetTexte(QStringLiteral("   "));
            return mrOk;
        }
        if (vu == 3) {
            messages << Ch(d, "Objet")->Message();
            // The surrounding blanks are trimmed before sending: the peer and c both get "Votre
            // facture n° 12".
            Ch(d, "Objet")->SetTexte(QStringLiteral("  Votre facture n° 12 "));
            d->findChild<TZov_Memo*>(QStringLiteral("Message"))->SetTexte(QStringLiteral("Bonjour,\r\nvoici."));
            return mrOk;
        }
        // The third OK must be accepted. Should the dialog come back, the cancel ends the exchange
        // instead of looping on it.
        ADD_FAILURE() << "montré une fois de trop";
        return mrCancel;
    };
    // True means that the message was accepted for sending, not that it arrived; the peer's
    // mailbox can be read only after the wait for the sends.
    ASSERT_TRUE(xSaisirCourriel(Reglages(pair.PortClair()), c));
    // On its way off the main thread: the sends' panel tells the end.
    ASSERT_TRUE(AttendreEnvois(30000));
    EXPECT_TRUE(JournalEnvois().join(u'/').contains(QStringLiteral("Votre facture n° 12 : envoyé")))
        << JournalEnvois().join(u'/').toStdString();
    EXPECT_EQ(messages, QStringList({QStringLiteral("« pas-une-adresse » n'est pas une adresse valide"),
                                     QStringLiteral("Un objet, pour le destinataire")}));
    EXPECT_EQ(c.Destinataires, QStringList({QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr")}));
    EXPECT_EQ(c.Objet, QStringLiteral("Votre facture n° 12"));
    const auto recus = pair.Messages();
    ASSERT_EQ(recus.size(), 1);
    const QJsonObject m = recus[0];
    EXPECT_EQ(m.value(QStringLiteral("objet")).toString(), QStringLiteral("Votre facture n° 12"));
    QStringList a;
    // The recipients are read from the envelope the peer received, which decides delivery, not
    // from the headers of the message.
    for (const QJsonValue& v : m.value(QStringLiteral("enveloppe")).toObject().value(QStringLiteral("a")).toArray())
        a << v.toString();
    EXPECT_EQ(a, QStringList({QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr")}));
    EXPECT_TRUE(m.value(QStringLiteral("corps")).toString().contains(QStringLiteral("voici.")));
}

TEST_F(Courriel, RefusDuServiceDansLaLigneDEtat)
{
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Essai");
    // The dialog shows the file name without its folders, as the expected label tells.
    c.PiecesJointes = {QStringLiteral("/tmp/dossier/Facture 12.pdf")};
    int vu = 0;
    QStringList statuts;
    SurMontrerModal = [&](QDialog* d) {
        ++vu;
        if (vu == 1) {
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Compte"))->Texte(),
                      QStringLiteral("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie) : l'envoi sera refusé."));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Pieces"))->Texte(),
                      QStringLiteral("Pièce jointe : \nFacture 12.pdf"));
            Ch(d, "Cci")->SetTexte(QStringLiteral("moi@garage.fr"));
            return mrOk;
        }
        // Second showing: the refusal concerns the settings and no field in particular, so it is
        // read from the status line.
        statuts << Statut(d);
        EXPECT_EQ(Ch(d, "Cci")->Texte(), QStringLiteral("moi@garage.fr")); // kept
        return mrCancel;
    };
    TxReglagesMessagerie sans;
    // Default settings name no server. The dialog still opens and takes input; the refusal comes
    // on OK, and the result is false because the user then cancels.
    EXPECT_FALSE(xSaisirCourriel(sans, c));
    EXPECT_EQ(statuts, QStringList({QStringLiteral("Aucun serveur de messagerie n'est réglé : Paramètres ▸ Messagerie.")}));
    // Cancelled after an attempt: the fields of that attempt.
    EXPECT_EQ(c.CopieCachee, QStringList({QStringLiteral("moi@garage.fr")}));
}

TEST_F(Courriel, CaractereDeControleRefuseParLaMessagerie)
{
    TxPairSmtp pair;
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    // A carriage return inside a subject could end the header line early and turn the rest into a
    // header of its own, here a blind copy. The text comes from the caller, and the hook confirms
    // it untouched.
    c.Objet = QStringLiteral("Essai\rBcc: espion@ailleurs.fr");
    QStringList statuts;
    int vu = 0;
    SurMontrerModal = [&](QDialog* d) {
        // The counter is read before it is raised, so the first showing confirms and the second
        // records the status line.
        if (vu++ == 0)
            return mrOk;
        statuts << Statut(d);
        return mrCancel;
    };
    EXPECT_FALSE(xSaisirCourriel(Reglages(pair.PortClair()), c));
    ASSERT_EQ(statuts.size(), 1);
    // The wording is left free; what counts is that a reason is shown and that no connection was
    // opened.
    EXPECT_FALSE(statuts[0].isEmpty());
    EXPECT_EQ(pair.NbConnexions(), 0);
}

// A server that answers each step 20 s late: the dialog closes at once and
// the message goes off the main thread, the panel of the sends never modal
// and the program answering meanwhile (a 10 ms timer keeps ticking);
// « Arrêter » ends it without waiting for the peer, the panel says the message did not
// leave and offers it again as it was typed; nothing reached the server.
TEST_F(Courriel, EnvoiLentLePanneauDitOuIlEnEstEtArreterLArrete)
{
    TxPairSmtp pair;
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Votre facture");
    c.Texte = QStringLiteral("Bonjour,\r\nci-joint.");
    int vu = 0;
    QString repris;
    // First showing: the message is confirmed. The second is the one the resume button opens; its
    // fields are copied for the comparison at the end, and cancelling it keeps the message from
    // leaving again.
    SurMontrerModal = [&](QDialog* d) {
        ++vu;
        if (vu == 2)
            repris = Ch(d, "Objet")->Texte() + u'|' + d->findChild<TZov_Memo*>(QStringLiteral("Message"))->Texte();
        return vu == 1 ? int(mrOk) : int(mrCancel);
    };
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(xSaisirCourriel(Reglages(pair.PortLent()), c));
    // Back before the peer's greeting: the send is still under way.
    EXPECT_EQ(EnvoisEnCours(), 1);
    EXPECT_TRUE(pair.Messages().isEmpty());
    QWidget* panneau = PanneauEnvois();
    ASSERT_TRUE(panneau);
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_FALSE(panneau->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The main thread's turns while the message is under way.
    int tours = 0;
    QTimer sonde;
    sonde.setInterval(10);
    // Ticks count only while a send is under way, so a total above 0 shows that the main thread
    // handled events during the send and not merely after it.
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        if (EnvoisEnCours() > 0)
            ++tours;
    });
    sonde.start();
    // The exchange waits for the peer's greeting meanwhile.
    EXPECT_TRUE(Attendre([&] { return pair.NbConnexions() == 1; }, 10000, 10));
    // Lets events run for 1.5 s, long enough for many ticks of the 10 ms timer and for the panel
    // to show its state.
    QTest::qWait(1500);
    EXPECT_EQ(EtatEnvois(), QStringLiteral("Envoi du courriel : envoi 1 sur 1, Votre facture"));
    // Since when, in the panel itself.
    const TZov_Etiquette* duree = panneau->findChild<TZov_Etiquette*>(QStringLiteral("Duree"));
    ASSERT_TRUE(duree);
    EXPECT_TRUE(duree->Texte().startsWith(QStringLiteral("En cours depuis "))) << duree->Texte().toStdString();
    TZov_Bouton* arreter = BoutonArreterEnvoi();
    ASSERT_TRUE(arreter);
    ASSERT_TRUE(arreter->isEnabled());
    // Restarted just before the click, so the measure covers the stop and nothing of the waits
    // above.
    t.restart();
    QTest::mouseClick(arreter, Qt::LeftButton);
    ASSERT_TRUE(AttendreEnvois(10000));
    const qint64 arret = t.elapsed();
    sonde.stop();
    // A guard: the peer's next reply is 20 s away.
    EXPECT_LT(arret, 10000);
    EXPECT_GT(tours, 0);
    std::printf("[mesure] « Arrêter » : envoi fini en %.2f s\n", double(arret) / 1000);
    const QString journal = JournalEnvois().join(u'/');
    EXPECT_TRUE(journal.contains(QStringLiteral("Votre facture : arrêté avant son envoi, à envoyer de nouveau")))
        << journal.toStdString();
    // The summary of the whole batch must be the last line of the log; the line about this message
    // comes separately.
    EXPECT_TRUE(JournalEnvois().last().endsWith(QStringLiteral("Envoi du courriel, terminé : 1 arrêté.")))
        << journal.toStdString();
    // With nothing left under way there is nothing to stop.
    EXPECT_FALSE(arreter->isEnabled());
    TZov_Bouton* reprendre = BoutonSuiteEnvoi();
    ASSERT_TRUE(reprendre);
    // isHidden asks about the button itself, whereas isVisible would also depend on its parents
    // being shown.
    ASSERT_FALSE(reprendre->isHidden());
    QTest::mouseClick(reprendre, Qt::LeftButton);
    // The click returns after the dialog has been shown and cancelled, so the copied fields can be
    // compared at once. Line breaks in the text must survive as \r\n.
    EXPECT_EQ(repris, QStringLiteral("Votre facture|Bonjour,\r\nci-joint."));
    EXPECT_EQ(vu, 2);
    EXPECT_TRUE(pair.Messages().isEmpty());
}

} // namespace
