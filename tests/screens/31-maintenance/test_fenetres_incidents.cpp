// The incident windows on their real widgets, the support played by a peer
// on 127.0.0.1 and the incidents folder a temporary one: the scale, the
// report bar, the report and error windows, and the request window.
#include "maintenance/CodesCourriel.h"
#include "maintenance/DemandesSupport.h"
#include "maintenance/MotsIndesirables.h"
#include "platform/fb/Firebird.h"
#include "platform/rtl/Exception.h"
#include "screens/31-maintenance/DemandeSupport.h"
#include "screens/31-maintenance/Signalement.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Texte.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the incident windows without the main window, through real mouse and keyboard events. A
// test first prepares the peer's replies or the daily request file, then acts on a window and
// waits for EnEnvoi() to turn false before reading the outcome. Results are checked on three
// sides: the texts and buttons shown, the requests the peer received and the reports left waiting
// in the folder. Configuration, seen errors, the modal hook and the forced pixel density are
// shared by the whole process, so SetUp and TearDown put them back to a known state.
const QString Adresse = QStringLiteral("marie@garage-dupont.fr");

// The peer and the temporary folder are members, hence built before SetUp uses their address and
// path, and destroyed after TearDown has waited for pending sends.
class FenetresIncidents : public ::testing::Test {
protected:
    void SetUp() override
    {
        Configurer(FPair.Adresse());
        OublierErreursVues();
        // The last address is shared between tests; emptying it keeps a window from inheriting one
        // from an earlier test.
        DernierCourriel().clear();
        // The list holds one invented word, so the refusal test does not depend on a real word
        // list.
        ChargerMotsDepuisJson(QStringLiteral(R"({"mots":{"fr":["zorglub"]}})"));
        AppliquerCouleurs(CouleursParDefaut());
    }
    void TearDown() override
    {
        // Must come first: a send still running could otherwise meet an emptied configuration or a
        // destroyed peer.
        AttendreEnvoisIncidents();
        SurMontrerModal = nullptr;
        PoserConfigIncidents({});
        OublierMotsIndesirables();
        OublierErreursVues();
        // Drops the density of 144 forced by the scale test, which would otherwise resize the
        // windows of later tests.
        ForcerPixelsParPouce(0);
    }
    // Builds both endpoints from one site root, so a test can redirect reports and codes together,
    // for example to a port where nobody answers. The waiting folder stays the temporary one.
    void Configurer(const QString& site)
    {
        PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(),
                              site + QStringLiteral("/support/incident/"), site + QStringLiteral("/support/code/"),
                              FDossier.path(), false});
    }
    // Replaces the whole daily file. The file is closed when this function returns, so a window
    // created afterwards reads complete content. A failed ASSERT leaves this helper only, not the
    // calling test.
    void EcrireDemandes(const QByteArray& o)
    {
        QFile f(FDossier.filePath(QStringLiteral("demandes.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(o);
    }
    static QByteArray Aujourdhui() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }
    // Used as the last valid day of an address proof, so the proof holds even if midnight passes
    // during the test.
    static QString Demain() { return QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")); }
    static void Cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Sends the event straight to the widget, with no hit testing, so y may lie far outside it as
    // in a drag beyond the edge. On release the set of buttons still held is empty, as Qt reports
    // it.
    static void Souris(QWidget* w, QEvent::Type type, int y)
    {
        const QPointF p(w->width() / 2.0, y);
        QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // qWait keeps the event loop running, without which the answer of a send could not reach the
    // window. The condition is tested once more at the end, so a success at the very last moment
    // still counts.
    template <class F> static bool Attendre(F condition, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < ms)
            QTest::qWait(20);
        return condition();
    }
    // ASSERT_TRUE requires a function returning void; a failure here is recorded but the caller
    // goes on.
    static void Montrer(QWidget* f)
    {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would be false
    // for every button of a window not yet shown. The report window is checked before any show().
    static QStringList Libelles(const QList<TxBoutonIncident*>& boutons)
    {
        QStringList r;
        for (TxBoutonIncident* b : boutons)
            if (!b->isHidden())
                r << b->Texte();
        return r;
    }

    TxPairHttp FPair;
    QTemporaryDir FDossier;
};

TEST_F(FenetresIncidents, Echelle)
{
    struct Cas {
        double Taille;
        int Ppp, Attendu;
    };
    // Sizes are scaled by density / 96 and rounded: 32 × 144 / 96 = 48, and 2 × 120 / 96 = 2.5
    // gives 3. Negative sizes round away from zero too, -2.5 giving -3. A density of 0 counts as
    // 96, so 32 stays 32.
    for (const Cas& c : {Cas{32, 96, 32}, Cas{32, 144, 48}, Cas{2, 120, 3}, Cas{-2, 120, -3}, Cas{32, 0, 32}})
        EXPECT_EQ(TxFenetreIncident::PxPour(c.Taille, c.Ppp), c.Attendu) << c.Taille << " à " << c.Ppp;
    ForcerPixelsParPouce(144);
    TxFenetreIncident f(nullptr, TxIncident());
    EXPECT_EQ(f.Px(32), 48);
    // The button takes no height argument; its own height follows the density, here 48 pixels.
    EXPECT_EQ(f.NouveauBouton(QStringLiteral("OK"), 0, 0, 100, {}, true)->height(), 48);
}

TEST_F(FenetresIncidents, BarreDuRapport)
{
    TxFenetreIncident f(nullptr, TxIncident());
    QPlainTextEdit* memo = f.AjouterZoneTexte(24, 24, 592, 220, true, 12);
    f.TailleClient(640, 270);
    auto* barre = f.findChild<TxBarreRapport*>();
    ASSERT_TRUE(barre);
    memo->setPlainText(QStringLiteral("deux\nlignes"));
    Montrer(&f);
    // Shorter than the memo: the background only, clicks inert.
    EXPECT_TRUE(barre->Curseur().isEmpty());
    Souris(barre, QEvent::MouseButtonPress, barre->height() - 2);
    EXPECT_EQ(barre->PremiereLigne(), 0);

    QStringList lignes;
    for (int i = 1; i <= 1000; ++i)
        lignes << QStringLiteral("ligne %1").arg(i);
    memo->setPlainText(lignes.join(u'\n'));
    // Lets queued layout work finish before the line counts and thumb are measured.
    QCoreApplication::processEvents();
    const int visibles = barre->LignesVisibles();
    ASSERT_GT(visibles, 5);
    EXPECT_EQ(barre->NombreLignes(), 1000);
    const QRect curseur = barre->Curseur();
    // A strictly proportional thumb would be too thin to grab: with 12 lines visible out of 1000,
    // a 220-unit bar would give under 3 units. The height therefore has a floor of 24 units.
    EXPECT_GE(curseur.height(), f.Px(24));
    EXPECT_EQ(curseur.top(), 0);

    // Below the thumb: one page.
    Souris(barre, QEvent::MouseButtonPress, barre->height() - 2);
    // The release ends this press, so the later drag starts from a clean state.
    Souris(barre, QEvent::MouseButtonRelease, barre->height() - 2);
    EXPECT_EQ(barre->PremiereLigne(), visibles);
    // The bar and the memo's own scroll bar must agree, since either can move the text.
    EXPECT_EQ(memo->verticalScrollBar()->value(), visibles);

    // Dragged top to bottom, and beyond: the last page, no further.
    barre->AllerALigne(0);
    // Pressing the middle of the thumb grabs it; a press below it would turn a page instead.
    const int milieu = barre->Curseur().center().y();
    Souris(barre, QEvent::MouseButtonPress, milieu);
    Souris(barre, QEvent::MouseMove, barre->height() * 3);
    Souris(barre, QEvent::MouseButtonRelease, barre->height() * 3);
    // The first line stops where the last page is full: with 12 visible lines, 1000 - 12 = 988.
    EXPECT_EQ(barre->PremiereLigne(), 1000 - visibles);
    // QRect::bottom() is top + height - 1, so a thumb touching the end of the bar gives height -
    // 1.
    EXPECT_EQ(barre->Curseur().bottom(), barre->height() - 1);
}

TEST_F(FenetresIncidents, CouleursDesBoutons)
{
    TxFenetreIncident f(nullptr, TxIncident());
    TxBoutonIncident* b = f.NouveauBouton(QStringLiteral("Envoyer"), 0, 0, 150, {}, true);
    EXPECT_EQ(b->CouleurFond(), CouleursIncidents().Accent);
    EXPECT_EQ(b->CouleurTexte(), Rgb(255, 255, 255));
    // Disabling overrides the principal style: the accent background and white text give way to
    // the card colours.
    b->setEnabled(false);
    EXPECT_EQ(b->CouleurFond(), CouleursIncidents().Carte);
    EXPECT_EQ(b->CouleurTexte(), CouleursIncidents().Texte3);
    EXPECT_TRUE(CouleurSombre(CouleursParDefaut().Fond));
    EXPECT_FALSE(CouleurSombre(Rgb(245, 247, 250)));
}

TEST_F(FenetresIncidents, FenetreDuRapport)
{
    const TxIncident manuel = IncidentManuel();
    TxFenetreSignaler m(nullptr, manuel);
    EXPECT_EQ(m.height(), m.Px(542));
    EXPECT_FALSE(m.Case());
    // The report uses CRLF while QPlainTextEdit gives back bare line feeds, so the expected text
    // is converted before comparing.
    EXPECT_EQ(m.Rapport()->toPlainText(), TexteDuRapport(manuel).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(Libelles(m.findChildren<TxBoutonIncident*>()), QStringList({U("Envoyer"), U("Annuler")}));

    const TxIncident erreur = IncidentDepuisException(std::runtime_error("disque plein"));
    TxFenetreSignaler f(nullptr, erreur);
    // 32 units taller than the manual report, which has no check box.
    EXPECT_EQ(f.height(), f.Px(574));
    ASSERT_TRUE(f.Case());
    EXPECT_EQ(f.Case()->Texte(), U("Ne plus me demander jusqu'à la fermeture du logiciel"));

    // The delay holds the answer back long enough to observe the sending state; an immediate
    // answer could end it before the checks.
    FPair.Retarder(1500);
    FPair.Repondre(201, R"({"numero":42})");
    Montrer(&f);
    f.Courriel()->setText(QStringLiteral("  ") + Adresse);
    f.Phrase()->setText(QStringLiteral("J'enregistrais une facture"));
    Cliquer(f.Envoyer());
    EXPECT_EQ(f.Etat()->text(), U("Envoi au support…"));
    EXPECT_TRUE(f.Envoyer()->isHidden());
    EXPECT_FALSE(f.Fermer()->isEnabled());
    // Both ways of closing, the window's close and Escape, are refused during a send. Escape works
    // again once the answer is in.
    f.close();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    ASSERT_TRUE(Attendre([&] { return !f.EnEnvoi(); }));
    EXPECT_EQ(f.Etat()->text(), U("Incident 42 signalé au support. Merci."));
    EXPECT_EQ(Libelles(f.findChildren<TxBoutonIncident*>()), QStringList({U("Fermer")}));
    EXPECT_TRUE(f.Fermer()->Principal());
    // Sending alone does not silence later errors; the box was left unticked.
    EXPECT_FALSE(NePlusDemander());
    ASSERT_EQ(FPair.NbRequetes(), 1);
    EXPECT_TRUE(FPair.Requetes()[0].Corps.contains(Adresse.toUtf8()));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // Nobody listening: kept for the next start.
    Configurer(QStringLiteral("http://127.0.0.1:1"));
    TxFenetreSignaler s(nullptr, manuel);
    Montrer(&s);
    Cliquer(s.Envoyer());
    ASSERT_TRUE(Attendre([&] { return !s.EnEnvoi(); }));
    EXPECT_EQ(s.Etat()->text(),
              U("Pas de réponse du site : le rapport est gardé sur ce poste et partira au prochain lancement."));
    // Exactly one: the report accepted earlier by the peer left nothing in the folder.
    EXPECT_EQ(RapportsEnAttente().size(), 1);
}

TEST_F(FenetresIncidents, ErreursImprevues)
{
    QStringList vues;
    int hauteur = 0;
    // Returning at once closes each window as soon as it opens, so its height, status and buttons
    // must be recorded here.
    SurMontrerModal = [&](QDialog* d) {
        auto* f = qobject_cast<TxFenetreErreur*>(d);
        if (!f)
            return int(mrCancel);
        hauteur = f->height();
        vues << f->Etat()->text() + u'|' + Libelles(f->Boutons()).join(u',');
        return int(mrCancel);
    };
    const std::runtime_error a("A"), b("B");
    // Five errors open four windows, so one repeat is dropped. Only the total is checked, not
    // which call stayed silent.
    for (const std::runtime_error* e : {&a, &a, &a, &b, &a})
        MontrerErreurImprevue(*e);
    EXPECT_EQ(vues.size(), 4);
    // Nothing before the bar: the status is empty until a report is sent.
    EXPECT_EQ(vues.value(0), U("|Signaler au support,Fermer"));
    EXPECT_EQ(hauteur, TxFenetreIncident::PxPour(264, PixelsParPouce()));

    const QStringList avant = DernieresActions();
    // An EAbandon is a deliberate stop, so it must leave neither a window nor an entry in the
    // recent actions.
    MontrerErreurImprevue(EAbandon());
    EXPECT_EQ(DernieresActions(), avant);
    EXPECT_EQ(vues.size(), 4);

    // The box ticked and the report sent: the next error leaves unasked.
    FPair.Repondre(201, R"({"numero":7})");
    TxFenetreSignaler s(nullptr, IncidentDepuisException(b));
    Montrer(&s);
    Cliquer(s.Case());
    EXPECT_TRUE(s.Case()->Cochee());
    Cliquer(s.Envoyer());
    ASSERT_TRUE(Attendre([&] { return !s.EnEnvoi(); }));
    // Read after the send has finished, with the box ticked beforehand.
    EXPECT_TRUE(NePlusDemander());

    // Keeps the third error's report in flight while the hook reads the window, so the status
    // still says it is being sent.
    FPair.Retarder(800);
    MontrerErreurImprevue(std::runtime_error("C"));
    ASSERT_EQ(vues.size(), 5);
    // The window still appears, but the report has already left by itself, so only the close
    // button remains.
    EXPECT_EQ(vues.last(), U("Envoi au support…|Fermer"));
    // Closed before the answer: the result is dropped, the report still counted.
    AttendreEnvoisIncidents();
    // One request from the report window and one from the automatic send.
    EXPECT_EQ(FPair.NbRequetes(), 2);
    EXPECT_EQ(EnvoisDuJour(), 2);
    EXPECT_FALSE(TxFenetreErreur::Courante());
}

// A lost server reaching the main loop is no fault of the program: the
// French sentence in a box of its own, never the engine's English nor the
// report window, nor its button.
TEST_F(FenetresIncidents, ServeurPerduSansRapport)
{
    QStringList vues, boutons;
    // Sticky across calls: one error window among the boxes is enough to fail the test.
    bool erreur = false;
    SurMontrerModal = [&](QDialog* d) {
        erreur = erreur || qobject_cast<TxFenetreErreur*>(d);
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        vues << textes.join(u'|');
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            boutons << b->Libelle();
        return int(mrOk);
    };
    // Three ways of losing the server: a failed read, a failed write and a connection shut down by
    // the engine.
    for (const qint64 code : {qint64(isc_net_read_err), qint64(isc_net_write_err), qint64(isc_att_shutdown)}) {
        fb::ArgumentStatut a;
        // Mimics a Firebird status vector, where an isc_arg_gds argument carries the error code.
        a.Type = isc_arg_gds;
        a.Nombre = code;
        MontrerErreurImprevue(fb::EBase(QStringLiteral("Error reading data from the connection."), {a}, QString()));
    }
    EXPECT_FALSE(erreur);
    // All three carry the same message, yet each gets its box: the dropping of repeated errors
    // does not apply here.
    ASSERT_EQ(vues.size(), 3);
    for (const QString& v : vues) {
        EXPECT_TRUE(v.contains(U("Le serveur Firebird ne répond pas ; ce qui est à l'écran est gardé, réessayez quand il "
                                 "sera revenu.")))
            << v.toStdString();
        EXPECT_FALSE(v.contains(QStringLiteral("Error"))) << v.toStdString();
    }
    EXPECT_FALSE(boutons.contains(U("Signaler au support"))) << boutons.join(u',').toStdString();
}

TEST_F(FenetresIncidents, LimiteDuJour)
{
    // The site's remaining count of zero closes the day although only one request was made.
    EcrireDemandes("jour=" + Aujourdhui() + "\r\nfaites=1\r\nrestant_ip=0\r\n");
    TxFenetreDemande f(nullptr, {}, TxGenreIncident::giQuestion);
    Montrer(&f);
    EXPECT_EQ(f.Limite()->text(), U("Limite du jour atteinte pour les questions et les idées : revenez demain."));
    EXPECT_FALSE(f.Choix(0)->isEnabled());
    EXPECT_FALSE(f.Choix(1)->isEnabled());
    // Opened for a question, the window falls back to the problem kind, the one still allowed.
    EXPECT_EQ(f.Genre(), TxGenreIncident::giManuel);
    EXPECT_EQ(f.Envoyer()->Texte(), U("Continuer"));
    // A click on the disabled tile must leave the kind unchanged.
    Cliquer(f.Choix(0));
    EXPECT_EQ(f.Genre(), TxGenreIncident::giManuel);
    // A problem still goes on to the report.
    f.Texte()->setPlainText(QStringLiteral("Le bouton imprimer ne répond pas"));
    Cliquer(f.Envoyer());
    EXPECT_TRUE(f.VersSignaler());
    EXPECT_FALSE(f.isVisible());

    // The site's limit without a count: the day closes, the request waits.
    EcrireDemandes("jour=" + Aujourdhui() + "\r\nfaites=0\r\n");
    // With a valid proof the request goes straight to the incident endpoint, without the code
    // step.
    EnregistrerPreuve(Adresse, QStringLiteral("preuve-1"), Demain());
    FPair.RepondreA("/support/incident/", 403, R"({"raison":"limite_ip"})");
    TxFenetreDemande g(nullptr, {}, TxGenreIncident::giQuestion);
    Montrer(&g);
    // Without a remaining count from the site, the local count applies: none made today leaves 5.
    EXPECT_EQ(g.Limite()->text(), U("Il vous reste 5 questions ou idées aujourd'hui."));
    g.Texte()->setPlainText(QStringLiteral("Comment relancer un client ?"));
    g.Courriel()->setText(Adresse);
    Cliquer(g.Envoyer());
    ASSERT_TRUE(Attendre([&] { return !g.EnEnvoi(); }));
    EXPECT_EQ(g.Limite()->text(), U("Limite du jour atteinte pour les questions et les idées : revenez demain."));
    EXPECT_FALSE(g.Choix(0)->isEnabled());
    EXPECT_EQ(g.Genre(), TxGenreIncident::giManuel);
    EXPECT_TRUE(g.Fini());
    // The refused question is not lost: it is kept in the folder, and the window counts as
    // finished.
    EXPECT_EQ(RapportsEnAttente().size(), 1);
    EXPECT_EQ(Libelles(g.findChildren<TxBoutonIncident*>()), QStringList({U("Fermer")}));
}

TEST_F(FenetresIncidents, FenetreDeDemande)
{
    TxFenetreDemande f(nullptr, {}, TxGenreIncident::giQuestion);
    Montrer(&f);
    EXPECT_EQ(f.height(), f.Px(622));
    EXPECT_FALSE(f.CodeVisible());
    struct Cas {
        int Tuile;
        const char* Texte;
        const char* Courriel;
        const char* Etat;
    };
    // Each row breaks one rule. The second leaves the address empty and still gets the
    // unwanted-word message, so that is the refusal seen first.
    const Cas refus[] = {
        {0, "   ", "", "Écrivez votre message avant de l'envoyer."},
        {2, "Mon zorglub ne marche plus", "", "Mot indésirable détecté : merci de reformuler votre message."},
        {0, "Comment relancer ?", "pas-une-adresse", "Indiquez votre e-mail : c'est par lui que la réponse vous arrive."},
    };
    for (const Cas& c : refus) {
        Cliquer(f.Choix(c.Tuile));
        f.Texte()->setPlainText(U(c.Texte));
        f.Courriel()->setText(U(c.Courriel));
        Cliquer(f.Envoyer());
        EXPECT_EQ(f.Etat()->text(), U(c.Etat)) << c.Texte;
        EXPECT_FALSE(f.VersSignaler());
        // The refusals are decided locally, before anything reaches the peer.
        EXPECT_EQ(FPair.NbRequetes(), 0);
        // The offending word is selected in the message so the user finds it at once.
        if (c.Tuile == 2)
            EXPECT_EQ(f.Texte()->textCursor().selectedText(), QStringLiteral("zorglub"));
    }

    // An address to prove: a code is asked first.
    FPair.RepondreA("/support/code/", 200, R"({})");
    Cliquer(f.Choix(0));
    f.Texte()->setPlainText(QStringLiteral("Comment relancer un client ?"));
    f.Courriel()->setText(Adresse);
    Cliquer(f.Envoyer());
    ASSERT_TRUE(Attendre([&] { return !f.EnEnvoi(); }));
    EXPECT_TRUE(f.CodeVisible());
    EXPECT_TRUE(f.Etat()->text().startsWith(U("Un code à 6 chiffres vient d'être envoyé à ") + Adresse));
    // The only request is the one for a code; the question itself has not left yet.
    EXPECT_EQ(FPair.NbRequetes(), 1);
    QTest::keyClicks(f.Code(), QStringLiteral("12a345"));
    // The field drops the letter, leaving five digits, which is one short: the next click is
    // refused without a second request.
    EXPECT_EQ(f.Code()->text(), QStringLiteral("12345"));
    Cliquer(f.Envoyer());
    EXPECT_EQ(f.Etat()->text(), U("Le code reçu par e-mail a 6 chiffres."));
    EXPECT_EQ(FPair.NbRequetes(), 1);
    // Replaces the earlier 200 reply for the same path, so the code check now meets an expired
    // code.
    FPair.RepondreA("/support/code/", 410, R"({"raison":"code_expire"})");
    f.Code()->setText(QStringLiteral("123456"));
    Cliquer(f.Envoyer());
    ASSERT_TRUE(Attendre([&] { return !f.EnEnvoi(); }));
    // The expired code is cleared, so the next send asks for another one.
    EXPECT_TRUE(f.Code()->text().isEmpty());
    EXPECT_EQ(f.Etat()->text(), U("Ce code a expiré : effacez-le et cliquez sur Envoyer pour en recevoir un nouveau."));

    // A proven address sends at once; closing meanwhile is refused.
    OublierPreuve(Adresse);
    EnregistrerPreuve(Adresse, QStringLiteral("preuve-1"), Demain());
    FPair.RepondreA("/support/incident/", 201, R"({"numero":"2025-0042"})");
    FPair.Retarder(600);
    TxFenetreDemande g(nullptr, {}, TxGenreIncident::giEvolution);
    // The address used in the previous window is already filled in.
    EXPECT_EQ(g.Courriel()->text(), Adresse);
    Montrer(&g);
    g.Texte()->setPlainText(QStringLiteral("Un tri par immatriculation"));
    Cliquer(g.Envoyer());
    EXPECT_EQ(g.Etat()->text(), U("Envoi au support…"));
    g.close();
    EXPECT_TRUE(g.isVisible());
    // Asked again while a window is open: nothing, not even a breadcrumb.
    const QStringList avant = DernieresActions();
    bool montree = false;
    // Raises a flag if any window opens, since the call below is expected to do nothing.
    SurMontrerModal = [&](QDialog*) {
        montree = true;
        return int(mrCancel);
    };
    DemanderAuSupport(nullptr, {});
    EXPECT_FALSE(montree);
    EXPECT_EQ(DernieresActions(), avant);
    ASSERT_TRUE(Attendre([&] { return !g.EnEnvoi(); }));
    EXPECT_EQ(g.Etat()->text(), U("Votre message est parti (n° 2025-0042). La réponse vous arrivera par e-mail."));
    EXPECT_FALSE(g.CodeVisible());
    EXPECT_TRUE(g.Fini());
    EXPECT_EQ(Libelles(g.findChildren<TxBoutonIncident*>()), QStringList({U("Fermer")}));
    // The last request received is the incident; the earlier ones went to the code endpoint.
    const QByteArray corps = FPair.Requetes().last().Corps;
    EXPECT_TRUE(corps.contains("Un tri par immatriculation"));
}

TEST_F(FenetresIncidents, ProblemeVersLeRapport)
{
    // The function supplies an annex from the caller, found again in the incident's context.
    TxFenetreDemande f(nullptr, [] { return QStringLiteral("annexe du poste"); }, TxGenreIncident::giManuel);
    Montrer(&f);
    // A problem continues to the report window, which shows its own text, so the preview button is
    // not offered.
    EXPECT_TRUE(f.Voir()->isHidden());
    // 11 + 12 + 600 = 623 characters. Line breaks become spaces and the phrase is cut at 500,
    // which leaves 477 of the x.
    f.Texte()->setPlainText(QStringLiteral("La facture\nne sort pas\n") + QString(600, u'x'));
    Cliquer(f.Envoyer());
    ASSERT_TRUE(f.VersSignaler());
    const TxIncident i = f.Incident();
    EXPECT_EQ(i.Genre, TxGenreIncident::giManuel);
    EXPECT_EQ(i.Phrase.size(), 500);
    EXPECT_TRUE(i.Phrase.startsWith(QStringLiteral("La facture ne sort pas x")));
    EXPECT_EQ(i.Contexte.Annexe, u"annexe du poste");
    // Moving on to the report sends nothing by itself.
    EXPECT_EQ(FPair.NbRequetes(), 0);

    // « Voir ce qui part » shows the record as it would leave, address included.
    TxFenetreDemande q(nullptr, {}, TxGenreIncident::giQuestion);
    q.Texte()->setPlainText(QStringLiteral("Où trouver les relances ?"));
    q.Courriel()->setText(Adresse);
    QString vu;
    SurMontrerModal = [&](QDialog* d) {
        // The preview is a modal dialog, so its text is captured from the hook.
        if (auto* p = d->findChild<QPlainTextEdit*>())
            vu = p->toPlainText();
        return int(mrCancel);
    };
    Montrer(&q);
    Cliquer(q.Voir());
    EXPECT_EQ(vu, TexteDuRapport(q.IncidentSaisi()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(vu.contains(QStringLiteral("Où trouver les relances ?")));
    EXPECT_EQ(FPair.NbRequetes(), 0);

    // The message zone takes 4,000 characters at most.
    TxFenetreDemande g(nullptr, {}, TxGenreIncident::giQuestion);
    g.Texte()->setPlainText(QString(4100, u'a'));
    // The limit also applies to text set by code, not only to typing: 4100 becomes 4000.
    EXPECT_EQ(g.Texte()->toPlainText().size(), 4000);
}

} // namespace
