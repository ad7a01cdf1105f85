// The counter form and its two gesture dialogs: the number texts, the length
// rule, what the form shows, the gestures prepared then applied by one save,
// the dialogs' refusals, and another workstation changing the series.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/FicheCompteur.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Session.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/CompteDeSession.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Builds a counter in memory, with no database, for the text functions. Existant is set so that it
// passes for a loaded one, and DernierLe stays unset unless a test fills it.
TxCompteur Compteur(const char* prefixe, int32_t longueur, qint64 valeur, bool continu = false)
{
    TxCompteur c;
    c.Code = QStringLiteral("FACCLI");
    c.Libelle = QStringLiteral("Facture");
    c.Prefixe = QString::fromLatin1(prefixe);
    c.Longueur = longueur;
    c.Valeur = valeur;
    c.SequenceContinue = continu;
    c.Existant = true;
    return c;
}

// The flags say where the series is known from: enregistree for a stored series, journal for one
// already used, courante for the one in force.
TxSerieCompteur Serie(const char* prefixe, qint64 valeur, bool enregistree, bool journal, bool courante = false)
{
    TxSerieCompteur s;
    s.Prefixe = QString::fromLatin1(prefixe);
    s.Valeur = valeur;
    s.Enregistree = enregistree;
    s.DejaUtilisee = journal;
    s.Courante = courante;
    // A series at 0 has attributed nothing, so its last number stays empty; CelluleSerie then
    // shows "aucun".
    s.Dernier = valeur > 0 ? TxCompteurs::LibelleNumero(valeur) : QString();
    return s;
}

TEST(TextesCompteur, NumerosEtLongueurs)
{
    // The length is a minimum, not a limit: 42 on five digits gives 00042, while 123456 on five
    // keeps its six digits. An empty prefix takes the dash away with it.
    const struct {
        const char* Prefixe;
        int Longueur;
        qint64 Valeur;
        const char* Attendu;
    } cas[] = {
        {"FAC", 5, 42, "FAC-00042"},
        {"", 5, 123456, "123456"},
        {"27", 4, 7, "27-0007"},
        {"FAC", 4, 100000, "FAC-100000"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxCompteurs::FormaterNumero(QString::fromLatin1(c.Prefixe), c.Longueur, c.Valeur), QLatin1String(c.Attendu));
    // The typed length is clamped to 0..99, wider than the 1 to 10 allowed, so a typed 11 reaches
    // the length rule and is refused there instead of being cut to 10. With true as first argument
    // the number is ignored and the result is 0.
    EXPECT_EQ(LongueurDeSaisie(false, 250), 99);
    EXPECT_EQ(LongueurDeSaisie(false, -3), 0);
    EXPECT_EQ(LongueurDeSaisie(true, 7), 0);
    // The cap is 1000000000000000, so 5e15 comes down to it. 1000000000000 passes unchanged,
    // although the dialog takes 999999999999 at most: the dialog can then refuse it with a
    // message.
    EXPECT_EQ(ValeurDeCalage(false, 5e15), 1000000000000000LL);
    EXPECT_EQ(ValeurDeCalage(false, 1000000000000.0), 1000000000000LL);
}

TEST(TextesCompteur, SerieEnCoursAttenteEtJournal)
{
    TxCompteur c = Compteur("FAC", 5, 41);
    c.DernierLe = DateHeure::Depuis(QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
    // The sentence about the number of series appears from two on; with one, the text stops after
    // the date.
    EXPECT_EQ(TexteSerieCompteur(c, 1), QStringLiteral("Préfixe FAC - dernier numéro attribué : n° 41, le 14/03/2025 10:15."));
    EXPECT_EQ(TexteSerieCompteur(c, 2), QStringLiteral("Préfixe FAC - dernier numéro attribué : n° 41, le 14/03/2025 10:15. "
                                                       "2 séries en tout, listées dans « Séries »."));
    EXPECT_EQ(TexteSerieCompteur(Compteur("", 5, 0), 1),
              QStringLiteral("Préfixe (aucun) - aucun numéro encore attribué dans cette série."));
    EXPECT_TRUE(TexteSuiteCompteur(Compteur("FA", 6, 0, true)).contains(QStringLiteral("Quatre chiffres au moins.")));

    TxEnregistrementCompteur e;
    // The prefix is shown trimmed but not put in capitals: " fac27 " gives "fac27". The reasons
    // are left out of the text, and the notice passed as second argument becomes a last line.
    e.Serie = {true, QStringLiteral(" fac27 "), 0, QStringLiteral("x")};
    e.Calage = {true, QString(), 500, QStringLiteral("y")};
    EXPECT_EQ(TexteAttenteCompteur(e, QStringLiteral("avis")),
              QStringLiteral("Série fac27 - sera appliquée à l'enregistrement.\r\nCalage à 500 - sera appliqué à "
                             "l'enregistrement.\r\navis"));
    // Prevu alone decides whether a gesture is announced: the calibration keeps its 500 and still
    // disappears from the text.
    e.Calage.Prevu = false;
    e.Serie.Prefixe.clear();
    EXPECT_EQ(TexteAttenteCompteur(e, QString()), QStringLiteral("Série sans préfixe - sera appliquée à l'enregistrement."));

    // One journal line with no user and no new prefix: the cells show "(script)" and "(aucun)" in
    // place of blanks.
    QVector<TxLigneJournalCompteur> j(1);
    j[0].AncienPrefixe = QStringLiteral("FA");
    j[0].NouvelleValeur = 500;
    EXPECT_EQ(CelluleJournal(j, 0, QStringLiteral("QUI")), QStringLiteral("(script)"));
    EXPECT_EQ(CelluleJournal(j, 0, QStringLiteral("PREFIXE_APRES")), QStringLiteral("(aucun)"));
    EXPECT_EQ(CelluleJournal(j, 0, QStringLiteral("VALEUR_APRES")), QStringLiteral("500"));
    // Row 1 is past the end of a one-line journal; the cell is empty and nothing is read out of
    // bounds.
    EXPECT_EQ(CelluleJournal(j, 1, QStringLiteral("QUI")), QString());
    // FA is both stored and current, and "en cours" wins. OLD is known from the journal alone and
    // shows as already used.
    const QVector<TxSerieCompteur> s = {Serie("FA", 3, true, false, true), Serie("OLD", 0, false, true)};
    EXPECT_EQ(CelluleSerie(s, 0, QStringLiteral("ETAT")), QStringLiteral("en cours"));
    EXPECT_EQ(CelluleSerie(s, 1, QStringLiteral("ETAT")), QStringLiteral("déjà utilisée"));
    EXPECT_EQ(CelluleSerie(s, 1, QStringLiteral("DERNIER")), QStringLiteral("aucun"));
}

TEST(TextesCompteur, ApercusDesDeuxDialogues)
{
    const TxCompteur c = Compteur("FA", 5, 12);
    // One series for each case: FA in force at 12, FAC stored at 41, JRN and the series without
    // prefix known from the journal and empty.
    const QVector<TxSerieCompteur> series = {Serie("FA", 12, true, false, true), Serie("FAC", 41, true, false),
                                             Serie("JRN", 0, false, true), Serie("", 0, false, true)};
    // Designe is separate from Prefixe because an empty prefix can be a real series: the text
    // alone can't tell it from nothing chosen. Attente says that a change is already prepared,
    // which alters the advice for the current series.
    const struct {
        bool Designe;
        const char* Prefixe;
        bool Attente;
        const char* Attendu;
        bool Alerte;
    } cas[] = {
        {false, "", false, "Choisissez une série existante, ou tapez le préfixe d'une série neuve.", false},
        {true, "fa", false, "C'est la série en cours : rien à changer.", true},
        {true, "fa", true,
         "C'est la série en cours : pour renoncer au changement préparé, « Annuler les modifications » sur la fiche.", true},
        {true, "FA-1", false,
         "Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni signe.", true},
        {true, "fac", false,
         "Série existante : elle reprend où elle en était, après le n° 41 ; le prochain sera FAC-00042.", false},
        {true, "JRN", false, "Série existante, encore vide : le premier numéro sera JRN-00001.", false},
        {true, "FB27", false, "Série neuve : elle commencera à FB27-00001.", false},
    };
    // Typed prefixes match whatever their case: "fac" finds FAC at 41, so the next number is 42 on
    // the counter's five digits, FAC-00042. JRN exists at 0 and FB27 is new, so both start at
    // 00001, but with different wording.
    for (const auto& x : cas) {
        bool alerte = false;
        EXPECT_EQ(ApercuSerie(c, series, x.Designe, QString::fromLatin1(x.Prefixe), x.Attente, alerte),
                  QString::fromUtf8(x.Attendu))
            << x.Prefixe;
        EXPECT_EQ(alerte, x.Alerte) << x.Prefixe;
    }
    // Four series go in and two come out: the current FA and the series without prefix are not
    // offered in the list.
    const QVector<TxCodeLibelle> choix = ChoixSeries(series);
    ASSERT_EQ(choix.size(), 2);
    EXPECT_EQ(choix[0].Code, QStringLiteral("FAC"));
    EXPECT_EQ(choix[1].Libelle, QStringLiteral("déjà utilisée, aucun numéro attribué"));

    bool alerte = false;
    // The value must be strictly above the last number attributed, so 12 on a counter at 12 is
    // refused.
    EXPECT_EQ(ApercuCalage(c, 12, alerte),
              QStringLiteral("Plus haute que 12 : une série ne redescend jamais, le numéro suivant serait un doublon."));
    EXPECT_TRUE(alerte);
    // The value is the last number taken, so 99 announces 100. The flag is still true from the
    // call before, so the check below also proves that the function resets it.
    EXPECT_EQ(ApercuCalage(c, 99, alerte), QStringLiteral("Le prochain numéro sera FA-00100."));
    EXPECT_FALSE(alerte);
}

// ----- On the real form -----------------------------------------------------------------------

class FicheCompteurEcran : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Id given by the database to the test user; the session context and the session user must
    // both carry it.
    int32_t FUtilisateur = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Committed first, because the two steps that follow need the id of the new row.
        Connexion().DansTransaction([&] {
            FUtilisateur = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('JDUPONT', 'Jeanne Dupont') "
                               "RETURNING ID_UTILISATEUR"),
                {}, 0);
        });
        PoserContexteSession(FUtilisateur, QStringLiteral("POSTE-1"));
        // EstAdmin is not set, so the rights defined below are what opens the form to this user.
        TxUtilisateur u;
        u.Id = FUtilisateur;
        u.Code = QStringLiteral("JDUPONT");
        Session().Ouvrir(u);
        TxDictionnaireDroits d;
        d.insert(QStringLiteral("PARAM.COMPTEURS.FICHE"), TxDroits{dVoir, dModifier});
        Session().DefinirDroits(d);
        // Her account on the connection: the database reads these rights at the save.
        AlignerCompteSurSession(d);
        InstallerEcransParametres();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // A global hook, cleared once the window is gone so that nothing set during a test is
        // called in the next one.
        SurDonneesChangees = nullptr;
        Session().Fermer();
        // The session object is shared by the tests of the process; rights left in it would carry
        // over to them.
        Session().DefinirDroits({});
        TestBaseEmbarquee::TearDown();
    }
    // Creates the form directly, without the registry, which the last test covers. Each call
    // destroys the previous window, so a form opened earlier is not to be used again. An empty
    // code gives a form with no counter open.
    TxVueFicheCompteur* Ouvrir(const QString& code)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(900, 640);
        auto* f = new TxVueFicheCompteur;
        f->SetCle(QStringLiteral("PARAM.COMPTEURS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(code);
        QCoreApplication::processEvents();
        return f;
    }
    // Commits on the connection the form uses; the tests call it before opening the form, to
    // prepare the counter.
    static void Executer(const QString& sql)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    // Commits from a second connection while the form is open, so the form still holds the older
    // values when the next click or save comes.
    void Ailleurs(const QString& sql)
    {
        auto autre = AutrePoste();
        autre->DansTransaction([&] { autre->Executer(sql); });
    }
    // Searches the dialog's children at any depth by object name and gives null when there is
    // none, which one test uses to check that a control is absent.
    template <class C>
    static C* Champ(QDialog* d, const char* nom)
    {
        return d->findChild<C*>(QString::fromLatin1(nom));
    }
    // Fills the series dialog and answers it.
    static TxBoites::Reponse Serie(const char* prefixe, const char* motif)
    {
        // Runs later, when the dialog opens. The capture copies the pointers and not the text, so
        // pass string literals or strings that live until then. Returning mrOk submits the values;
        // the dialog may still refuse them and ask for the next answer.
        return [=](QDialog* d) {
            Champ<TZov_Champ>(d, "Neuf")->SetTexte(QString::fromLatin1(prefixe));
            Champ<TZov_Champ>(d, "Motif")->SetTexte(QString::fromUtf8(motif));
            return int(mrOk);
        };
    }
    // Counterpart of Serie for the calibration dialog. The value is a double, like the number
    // field's, so a test can go beyond the accepted range.
    static TxBoites::Reponse Calage(double valeur, const char* motif)
    {
        return [=](QDialog* d) {
            Champ<TZov_Nombre>(d, "Valeur")->SetValeur(valeur);
            Champ<TZov_Champ>(d, "Motif")->SetTexte(QString::fromUtf8(motif));
            return int(mrOk);
        };
    }
};

TEST_F(FicheCompteurEcran, AffichageEtIndiceDuSeulDevis)
{
    // Run before the form opens, so FACCLI has two series, its first one and FB. The NULL passed
    // in place of a user shows as "(script)" in the journal.
    Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('FACCLI', 'FB', NULL, 'essai')"));
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("FACCLI"));
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("Facture"));
    // isVisibleTo asks whether the box would show if the form did, so the result does not depend
    // on the state of the window.
    EXPECT_FALSE(f->CbIndice()->isVisibleTo(f));
    EXPECT_TRUE(f->EtiSerie()->Texte().endsWith(QStringLiteral(" 2 séries en tout, listées dans « Séries ».")));
    EXPECT_EQ(f->TabSeries()->NbLignes(), 2);
    EXPECT_EQ(CelluleJournal(f->Journal(), 0, QStringLiteral("QUI")), QStringLiteral("(script)"));
    EXPECT_TRUE(f->BtSerie()->isEnabled());
    TxVueFicheCompteur* d = Ouvrir(QStringLiteral("DEVCLI"));
    EXPECT_TRUE(d->CbIndice()->isVisibleTo(d));
    // With no counter open the gesture button is disabled, and a save answers with a box instead
    // of failing silently.
    TxVueFicheCompteur* vide = Ouvrir(QString());
    EXPECT_FALSE(vide->BtSerie()->isEnabled());
    TxBoites boites;
    EXPECT_FALSE(vide->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Aucun compteur n'est ouvert : rien à enregistrer."));
}

TEST_F(FicheCompteurEcran, RegleDeLongueur)
{
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("FACCLI"));
    // 11 breaks the 1 to 10 range. 3 is within it but too short for a continuous sequence, which
    // needs four digits. 4 passes, and since nothing is attributed yet the preview shows FA-0001;
    // a refused length shows a dash.
    const struct {
        double Longueur;
        const char* Apercu;
        const char* Refus; // empty: accepted
    } cas[] = {
        {11, "-", "De 1 à 10"},
        {3, "-", "4 au moins : suite continue"},
        {4, "FA-0001", ""},
    };
    for (const auto& c : cas) {
        // Written into the inner line edit, as typing would do, so the preview and the colour of
        // the help text are checked before any save.
        f->NbLongueur()->Edit()->setText(QString::number(c.Longueur));
        EXPECT_EQ(f->EtiApercu()->Texte(), QString::fromLatin1(c.Apercu)) << c.Longueur;
        const bool refuse = *c.Refus != 0;
        EXPECT_EQ(f->EtiAideLongueur()->Couleur() == Couleurs().Danger, refuse) << c.Longueur;
        // A new recorder on each turn, there to catch any box a save might show; the reason for a
        // refusal is read on the field below.
        TxBoites boites;
        EXPECT_EQ(f->Enregistrer(), !refuse) << c.Longueur;
        if (refuse)
            EXPECT_EQ(f->NbLongueur()->Message(), QString::fromUtf8(c.Refus));
    }
    // Read back from the database: the refused 11 and 3 left no trace.
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("FACCLI")).Longueur, 4);
    f->NbLongueur()->Edit()->setText(QStringLiteral("11"));
    EXPECT_EQ(f->EtiAideLongueur()->Texte(), QStringLiteral("La longueur va de 1 à 10 chiffres."));
    // The indice flag of a counter that is not the quote's goes back as loaded.
    EXPECT_FALSE(TxCompteurs::Lire(QStringLiteral("FACCLI")).AvecIndice);
}

TEST_F(FicheCompteurEcran, UnCalageRetireParUnChangementPuisLesDeuxGestesEnUneFois)
{
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("DEVCLI"));
    {
        TxBoites boites;
        // Each answer is queued before its click, because the click returns once its dialog is
        // closed.
        boites.Repondre(Calage(500, "reprise"));
        f->ClicCaler();
        boites.Repondre(Serie("DE27", "nouvelle année"));
        f->ClicSerie();
        EXPECT_TRUE(boites.ToutRepondu());
        ASSERT_EQ(boites.Vues.size(), 2u);
        // The second dialog warns about the prepared calibration before the user commits to
        // another series.
        EXPECT_TRUE(boites.Vues[1].Texte.contains(QStringLiteral("Un calage à 500 est préparé sur la série DE : choisir une "
                                                                 "autre série le retirera.")));
    }
    // A calibration belongs to the series it was prepared on. Moving to DE27 removes it, since 500
    // was meant for DE, and the form says so.
    EXPECT_EQ(f->EtiAttente()->Texte(), QStringLiteral("Série DE27 - sera appliquée à l'enregistrement.\r\nCalage à 500 retiré "
                                                       ": il visait la série DE."));
    EXPECT_TRUE(f->Modifiee());
    {
        // The calibration now aims at the new series, with nothing attributed.
        TxBoites boites;
        // Checks the title, then hands over to the Calage helper. The spaces around the reason are
        // deliberate: the journal is expected to hold it trimmed.
        boites.Repondre([](QDialog* d) {
            EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Caler la valeur - ")));
            return Calage(120, "  reprise de l'ancien logiciel  ")(d);
        });
        f->ClicCaler();
        ASSERT_EQ(boites.Vues.size(), 1u);
        // 45 is the length of the expected sentence; whatever the dialog writes after it is not
        // compared.
        EXPECT_EQ(boites.Vues[0].Texte.left(45), QStringLiteral("La série DE27 : aucun numéro encore attribué."));
    }
    // The preview already combines both prepared gestures, although nothing is saved yet: prefix
    // DE27, and 120 + 1 on six digits.
    EXPECT_EQ(f->ProchainNumero(), QStringLiteral("DE27-000121"));
    EXPECT_TRUE(f->Enregistrer());
    const TxCompteur c = TxCompteurs::Lire(QStringLiteral("DEVCLI"));
    EXPECT_EQ(c.Prefixe, QStringLiteral("DE27"));
    EXPECT_EQ(c.Valeur, 120);
    EXPECT_TRUE(f->EtiAttente()->Texte().isEmpty());
    ASSERT_GE(f->Journal().size(), 2);
    EXPECT_EQ(CelluleJournal(f->Journal(), 0, QStringLiteral("QUI")), QStringLiteral("JDUPONT"));
    EXPECT_EQ(CelluleJournal(f->Journal(), 0, QStringLiteral("MOTIF")), QStringLiteral("reprise de l'ancien logiciel"));
    EXPECT_EQ(CelluleJournal(f->Journal(), 1, QStringLiteral("PREFIXE_APRES")), QStringLiteral("DE27"));
    EXPECT_EQ(CelluleJournal(f->Journal(), 1, QStringLiteral("MOTIF")), QStringLiteral("nouvelle année"));
}

TEST_F(FicheCompteurEcran, DialogueDeSerieSesRefusEtLeGesteRepris)
{
    // Puts the counter on the series without prefix, so that DE becomes an older series which the
    // list can offer further down.
    Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('DEVCLI', '', NULL, 'sans préfixe')"));
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("DEVCLI"));
    TxBoites boites;
    // A refused OK keeps the dialog open and calls the next queued answer, so each answer reads
    // the message left by the one before. The order of these four is therefore part of the test.
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Case>(d, "Sans"), nullptr);
        return int(mrOk); // nothing designated
    });
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_ListeDeroulante>(d, "Liste")->Message(),
                  QStringLiteral("Choisissez une série, ou tapez un préfixe neuf"));
        Champ<TZov_Champ>(d, "Neuf")->SetTexte(QStringLiteral("FA-1"));
        // The preview turns to the danger colour as soon as the prefix is typed, before OK is
        // pressed.
        EXPECT_EQ(Champ<TZov_Etiquette>(d, "Apercu")->Couleur(), Couleurs().Danger);
        return int(mrOk);
    });
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Champ>(d, "Neuf")->Message(),
                  QStringLiteral("Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni "
                                 "signe."));
        Champ<TZov_Champ>(d, "Neuf")->SetTexte(QStringLiteral("DX"));
        // A reason made of spaces counts as empty. DX is valid, so the refusal can come from the
        // reason alone.
        Champ<TZov_Champ>(d, "Motif")->SetTexte(QStringLiteral("   "));
        return int(mrOk);
    });
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Champ>(d, "Motif")->Message(), QStringLiteral("Obligatoire : il reste au journal"));
        Champ<TZov_Champ>(d, "Motif")->SetTexte(QStringLiteral("essai"));
        return int(mrOk);
    });
    f->ClicSerie();
    EXPECT_TRUE(boites.ToutRepondu());
    // DX is held in the form's preparation; no save is made in this test.
    EXPECT_EQ(f->Preparation().Serie.Prefixe, QStringLiteral("DX"));
    // Reopened: the prepared gesture shows again; the current series is refused with the form's way back.
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Champ>(d, "Neuf")->Texte(), QStringLiteral("DX"));
        EXPECT_EQ(Champ<TZov_Champ>(d, "Motif")->Texte(), QStringLiteral("essai"));
        // The typed prefix is cleared before the list is used, so that the choice rests on the
        // list alone.
        Champ<TZov_Champ>(d, "Neuf")->SetTexte(QString());
        Champ<TZov_ListeDeroulante>(d, "Liste")->SetIndexElement(
            Champ<TZov_ListeDeroulante>(d, "Liste")->IndexDuCode(QStringLiteral("DE")));
        // Cancelling throws away what was changed in the dialog: the preparation checked below is
        // still DX, not DE.
        return int(mrCancel);
    });
    f->ClicSerie();
    EXPECT_EQ(f->Preparation().Serie.Prefixe, QStringLiteral("DX"));
}

TEST_F(FicheCompteurEcran, DialogueDeCalageSesBornesEtLaSuiteContinue)
{
    // Brings the series to 100, so 100 is the value to exceed and 101 the next number.
    Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('FACCLI', 'FA', 100, NULL, 'reprise')"));
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("FACCLI"));
    TxBoites boites;
    boites.Repondre(Calage(100, "x"));
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Nombre>(d, "Valeur")->Message(), QStringLiteral("Plus haut que 100"));
        // One above the highest accepted value, 999999999999. The number field lets it through and
        // the dialog refuses it.
        return Calage(1000000000000.0, "x")(d);
    });
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Nombre>(d, "Valeur")->Message(), QStringLiteral("Au plus 999999999999"));
        return Calage(150, " ")(d);
    });
    boites.Repondre([](QDialog* d) {
        EXPECT_EQ(Champ<TZov_Champ>(d, "Motif")->Message(), QStringLiteral("Obligatoire : il reste au journal"));
        return Calage(150, "reprise")(d);
    });
    // FACCLI is continuous, so a valid calibration that leaves a gap raises a question, answered
    // here with Non.
    boites.Cliquer(QStringLiteral("Non"));
    boites.Repondre([](QDialog* d) {
        // Non keeps the dialog and its values.
        EXPECT_EQ(Champ<TZov_Nombre>(d, "Valeur")->Valeur(), 150);
        return int(mrOk);
    });
    boites.Cliquer(QStringLiteral("Oui"));
    f->ClicCaler();
    EXPECT_TRUE(boites.ToutRepondu());
    // Four passes through the dialog, the question answered Non, the dialog again, then the
    // question answered Oui. The first question is therefore at index 4.
    ASSERT_EQ(boites.Vues.size(), 7u);
    // The next number would be 101. Calibrating at 150 makes it 151, so 101 to 150 are lost: 50
    // numbers.
    EXPECT_EQ(boites.Vues[4].Texte, QStringLiteral("Sauter de FA-000101 à FA-000151 laisse 50 numéros jamais attribués dans une "
                                                   "suite continue. Caler quand même ?"));
    EXPECT_EQ(f->Preparation().Calage.Valeur, 150);
    EXPECT_EQ(f->EtiAttente()->Texte(), QStringLiteral("Calage à 150 - sera appliqué à l'enregistrement."));
}

TEST_F(FicheCompteurEcran, UnAutrePosteChangeDeSerie)
{
    const QString attendu = QStringLiteral("Un autre poste a changé de série depuis l'ouverture de la fiche - c'est maintenant "
                                           "la série FB : rien n'est écrit. La fiche est relue : refaites vos changements sur "
                                           "la série en cours.");
    // Before a gesture.
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("FACCLI"));
    // Changed after the form was opened, so the form still believes in the old series until the
    // click reads the counter again.
    Ailleurs(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('FACCLI', 'FB', NULL, 'ailleurs')"));
    {
        // No answer is queued, because the series dialog must not open: the single box is the
        // warning.
        TxBoites boites;
        f->ClicSerie();
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, attendu);
    }
    EXPECT_EQ(f->Compteur().Prefixe, QStringLiteral("FB"));
    // Before the save: nothing written, no error box.
    f = Ouvrir(QStringLiteral("DEVCLI"));
    {
        TxBoites boites;
        boites.Repondre(Serie("DE27", "année"));
        f->ClicSerie();
    }
    // Comes after the gesture was prepared; before it, the click itself would have noticed the
    // change and the save would not be tested.
    Ailleurs(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('DEVCLI', 'FB', NULL, 'ailleurs')"));
    {
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer());
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, attendu);
    }
    // The other workstation's FB stands, and DE27 was not written over it.
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("DEVCLI")).Prefixe, QStringLiteral("FB"));
    // Rereading the form drops the prepared gesture, as it was chosen against a series no longer
    // in force. Nothing is left to save.
    EXPECT_FALSE(f->Preparation().Serie.Prevu);
    EXPECT_FALSE(f->Modifiee());
}

TEST_F(FicheCompteurEcran, UneLongueurChangeeAilleurs)
{
    TxVueFicheCompteur* f = Ouvrir(QStringLiteral("DEVCLI"));
    // Kept apart because the form's counter is reread below. The last check uses it to prove that
    // the 8 came from the other workstation and was not there from the start.
    const int32_t chargee = f->Compteur().Longueur;
    Ailleurs(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = 8 WHERE CODE = 'DEVCLI'"));
    {
        TxBoites boites;
        // Escape closes the dialog with nothing prepared; the click alone is enough to make the
        // form reread the counter.
        boites.Echap();
        f->ClicCaler();
    }
    EXPECT_EQ(f->LongueurSaisie(), 8); // untouched: follows
    f->NbLongueur()->Edit()->setText(QStringLiteral("5"));
    // The series is the same, so the gesture is not refused, but the stored length now differs
    // from the 5 typed. The typed value must win.
    Ailleurs(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = 9 WHERE CODE = 'DEVCLI'"));
    {
        TxBoites boites;
        boites.Echap();
        f->ClicCaler();
    }
    EXPECT_EQ(f->LongueurSaisie(), 5); // typed: stays
    EXPECT_NE(chargee, 8);
}

TEST_F(FicheCompteurEcran, EnregistreeSousSaCle)
{
    ASSERT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("PARAM.COMPTEURS.FICHE")));
    // Created without a parent and never shown in a window, so the test owns the view and has to
    // delete it.
    std::unique_ptr<TxVue> v(TxRegistreVues::Classe(QStringLiteral("PARAM.COMPTEURS.FICHE"))(nullptr));
    EXPECT_TRUE(qobject_cast<TxVueFicheCompteur*>(v.get()));
}

} // namespace
