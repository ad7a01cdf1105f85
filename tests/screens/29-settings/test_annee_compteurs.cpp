// What the year roll-over of the numbering counters asks, and what it does
// with the answers: the assistant, the start-up check, the planned moves and
// the question before a document is numbered, on real dialogs answered by
// the test, on a copy of the model dossier.
#include "screens/29-settings/Compteurs.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the yearly change of numbering prefixes through its real dialogs, then checks what was
// shown and what was stored. A test gives a counter a series, queues its answers in TxBoites, and
// only then calls the function that opens the dialogs, since they are answered while that call
// runs. The boxes shown are kept in order in Vues; prefixes, preferences and the journal tell what
// was really decided. Days are fixed, by argument or with DefinirAujourdhui, except in the last
// test. The fixture signs in one user whose right to change counters can be switched during a
// test.
DateHeure Le(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

class AnneeCompteursUi : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // An agreement to number is remembered from one call to the next, so one left by an
        // earlier test would silence a question expected here.
        OublierAccordsNumerotation();
        Connexion().DansTransaction([&] {
            // The generated id is kept because the session context, the signed-in user and the
            // stored plans all refer to it.
            FUtilisateur = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('JDUPONT', 'Jeanne Dupont') "
                               "RETURNING ID_UTILISATEUR"),
                {}, 0);
        });
        PoserContexteSession(FUtilisateur, QStringLiteral("POSTE-1"));
        Connecter(true);
    }
    void TearDown() override
    {
        // The fixed day and the two hooks are global. The hooks are lambdas holding references to
        // locals of a test body, so they must not stay installed for the next test.
        TxCompteurs::DefinirAujourdhui({});
        SurOuvrirEcran = nullptr;
        SurDonneesChangees = nullptr;
        Session().Fermer();
        Session().DefinirDroits({});
        // The base class goes last, once the session and its rights have been cleared.
        TestBaseEmbarquee::TearDown();
    }
    // Jeanne signed in, with or without the right to change the counters.
    void Connecter(bool modifier)
    {
        TxUtilisateur u;
        u.Id = FUtilisateur;
        u.Code = QStringLiteral("JDUPONT");
        u.Nom = QStringLiteral("Jeanne Dupont");
        Session().Ouvrir(u);
        TxDictionnaireDroits d;
        // Without the right to modify, the counters can still be viewed. The user stays the same
        // in both cases, so a test may call this again to change only what she is allowed to do.
        d.insert(QStringLiteral("PARAM.COMPTEURS"), modifier ? TxDroits{dVoir, dModifier} : TxDroits{dVoir});
        Session().DefinirDroits(d);
    }
    // Every series set up here carries the same reason, which differs from the "Année suivante"
    // expected after a real passage.
    static void Serie(const QString& code, const QString& prefixe)
    {
        TxCompteurs::ChangerSerie(code, prefixe, QStringLiteral("mise en place"));
    }
    static QString Prefixe(const QString& code) { return TxCompteurs::Lire(code).Prefixe; }
    // A key that was never written reads as an empty string, which is how the tests check that
    // nothing was decided.
    static QString Preference(const QString& cle) { return TxPreferences::Lire(cle, QString()); }
    // Another workstation moves a series meanwhile.
    void SerieAilleurs(const QString& code, const QString& prefixe)
    {
        // The change goes through a second connection and calls the stored procedure directly, so
        // a proposal already computed on the main connection becomes out of date, as it would with
        // two users.
        auto autre = AutrePoste();
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE(?, ?, NULL, 'autre poste')"), {code, prefixe});
        });
    }
    // Finds the tick box of the i-th line in the dialog's scroll area. value(i) gives null past
    // the end, so a missing line can be caught by an assertion instead of an invalid index.
    static TZov_Case* Case(QDialog* d, int i) { return d->findChild<QScrollArea*>()->widget()->findChildren<TZov_Case*>().value(i); }

    int32_t FUtilisateur = 0;
};

TEST_F(AnneeCompteursUi, LibellesDesCompteurs)
{
    // Categories are recognised whatever their case, and an unknown one is returned as it came
    // rather than hidden.
    EXPECT_EQ(LibelleCategorieCompteur(QStringLiteral("vente")), QStringLiteral("Ventes"));
    EXPECT_EQ(LibelleCategorieCompteur(QStringLiteral("ACHAT")), QStringLiteral("Achats"));
    EXPECT_EQ(LibelleCategorieCompteur(QStringLiteral("Stock")), QStringLiteral("Stock"));
    EXPECT_EQ(LibelleCategorieCompteur(QStringLiteral("AUTRE")), QStringLiteral("AUTRE"));
    // A prefix is trimmed before it is judged empty: two blanks count as no prefix, and " FA "
    // becomes "FA".
    EXPECT_EQ(LibellePrefixeCompteur(QStringLiteral("  ")), QStringLiteral("(aucun)"));
    EXPECT_EQ(LibellePrefixeCompteur(QStringLiteral(" FA ")), QStringLiteral("FA"));
    EXPECT_EQ(DateEnLettres(Le(2025, 12, 16)), QStringLiteral("mardi 16 décembre 2025"));
    TxAnneeSuivante a;
    a.Libelle = QStringLiteral("Facture");
    a.PrefixeActuel = QStringLiteral("FA25");
    a.PrefixePropose = QStringLiteral("FA26");
    a.ProchainPropose = QStringLiteral("FA26-000041");
    // An existing series changes the wording: it is taken up again at its next number, here 41,
    // whereas a new one is announced with "le premier sera", as in the December test below.
    a.SerieExistante = true;
    EXPECT_EQ(LibelleAnneeSuivante(a), QStringLiteral("Facture : FA25 → FA26, série reprise - le prochain sera FA26-000041"));
}

TEST_F(AnneeCompteursUi, AssistantDeDecembrePrevoitLaNouvelleAnnee)
{
    // Two digits at the end of a prefix may not be a year. FA25 is therefore offered with a
    // request to check it, and its box starts unticked.
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 15));
    // The sizes checked in the dialog are in pixels and hold at 96 per inch only; the call with 0
    // after the dialog removes the forced value.
    ForcerPixelsParPouce(96);
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Prévoir pour la nouvelle année"), [](QDialog* d) {
        ASSERT_EQ(d->width(), 720);
        auto* liste = d->findChild<QScrollArea*>();
        EXPECT_EQ(liste->height(), 34);
        EXPECT_EQ(liste->x(), 20);
        auto* ok = d->findChild<TZov_Bouton*>(QStringLiteral("Principal"));
        // The main button ends at 450 + 250 = 700, which leaves on the right of the 720 wide
        // dialog the same 20 pixels as the list has on its left.
        EXPECT_EQ(ok->x(), 450);
        EXPECT_EQ(ok->width(), 250);
        TZov_Case* c = Case(d, 0);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Libelle(), QStringLiteral("Facture : FA25 → FA26 - le premier sera FA26-000001 (à vérifier : est-ce bien "
                                               "une année ?)"));
        EXPECT_FALSE(c->Coche());
        // The callback runs before the button is clicked, so the box is ticked by the time the
        // dialog reads it.
        c->SetCoche(true);
    });
    // The result is false because no counter has moved: the passage is only planned.
    EXPECT_FALSE(ProposerAnneeSuivante(false, Le(2025, 12, 15)));
    ForcerPixelsParPouce(0);
    ASSERT_EQ(boites.Vues.size(), 2u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Préparer la numérotation 2026"));
    EXPECT_EQ(boites.Vues[0].Boutons, (QStringList{QStringLiteral("Me le rappeler"), QStringLiteral("Ouvrir les compteurs…"),
                                                   QStringLiteral("Appliquer maintenant…"),
                                                   QStringLiteral("Prévoir pour la nouvelle année")}));
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral("L'année 2026 approche.")));
    EXPECT_TRUE(boites.Vues[1].Texte.startsWith(
        QStringLiteral("C'est noté pour 1 compteur : à la première ouverture de 2026, le logiciel vous demandera de "
                       "confirmer son passage, et ainsi chaque année.")))
        << qPrintable(boites.Vues[1].Texte);
    // A plan is stored as OUI, the user's id and the day it was made. For user 7 on 15 December
    // 2025 it would read OUI;7;20251215.
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.C.FACCLI")), QStringLiteral("OUI;%1;20251215").arg(FUtilisateur));
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QStringLiteral("FA25"));
}

TEST_F(AnneeCompteursUi, AssistantSansCocheEcarteOuRefuseDAppliquer)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 15));
    // A reminder is set beforehand so that the end of the test can show it being removed.
    TxCompteurs::FixerRappel(Le(2025, 12, 20));
    TxBoites boites;
    // Nothing ticked, "Appliquer maintenant…": said, and the same dialog comes back.
    boites.Cliquer(QStringLiteral("Appliquer maintenant…"));
    boites.Cliquer(QStringLiteral("OK"));
    // The dialog comes back after the message, and its box must still be unticked.
    boites.Cliquer(QStringLiteral("Prévoir pour la nouvelle année"), [](QDialog* d) { EXPECT_FALSE(Case(d, 0)->Coche()); });
    // With an empty date, the proposal relies on the day set above, which is in December 2025, so
    // FA25 is due.
    EXPECT_FALSE(ProposerAnneeSuivante(false, {}));
    ASSERT_EQ(boites.Vues.size(), 3u);
    EXPECT_EQ(boites.Vues[1].Texte, QStringLiteral("Aucun compteur n'est coché : rien à appliquer."));
    EXPECT_EQ(boites.Vues[2].Titre, boites.Vues[0].Titre);
    // OK with nothing ticked: set aside for its prefix, no box, the reminder gone.
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.C.FACCLI")), QStringLiteral("NON;FA25"));
    // Zero days is the empty date. The refusal just checked is stored with the prefix it was given
    // for, NON;FA25.
    EXPECT_EQ(TxCompteurs::DateRappel().Jours(), 0);
}

TEST_F(AnneeCompteursUi, MeLeRappelerEtOuvrirLesCompteursNeDecidentRien)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    QStringList ouverts;
    SurOuvrirEcran = [&](const QString& cle) { ouverts << cle; };
    TxBoites boites;
    // The reminder chosen in the drop-down: its date kept, said in words.
    boites.Cliquer(QStringLiteral("Me le rappeler"), [](QDialog* d) {
        auto* liste = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Rappel"));
        ASSERT_TRUE(liste);
        // The list starts on 5J. The test picks another entry, so that the date stored can only
        // come from the choice made.
        EXPECT_EQ(liste->Valeur(), QStringLiteral("5J"));
        liste->SetValeur(QStringLiteral("JANV"));
    });
    EXPECT_FALSE(ProposerAnneeSuivante(true, Le(2025, 12, 15)));
    ASSERT_EQ(boites.Vues.size(), 2u);
    EXPECT_EQ(boites.Vues[1].Texte,
              QStringLiteral("C'est noté : la numérotation vous sera reproposée à partir du vendredi 2 janvier 2026."));
    // JANV leads to 2 January of the coming year, stored as year, month and day without
    // separators.
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.RAPPEL")), QStringLiteral("20260102"));
    boites.Cliquer(QStringLiteral("Ouvrir les compteurs…"));
    // The reminder just stored for 2 January does not stop this call on 15 December: with false,
    // the assistant opens whatever the reminder says.
    EXPECT_FALSE(ProposerAnneeSuivante(false, Le(2025, 12, 15)));
    EXPECT_EQ(ouverts, QStringList{QStringLiteral("PARAM.COMPTEURS")});
    // Neither postponing nor going to the counters screen may leave a decision for the counter.
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.C.FACCLI")), QString());
}

TEST_F(AnneeCompteursUi, DepuisLEcranSansAnneeRienAProposer)
{
    TxBoites boites;
    // Outside December, the year looked for is the one before: in June 2025 a prefix ending in 24
    // or 2024 would be offered. In December it is the current year, as FA25 is on 15 December
    // 2025.
    EXPECT_FALSE(ProposerAnneeSuivante(false, Le(2025, 6, 10)));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Année suivante"));
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(
        QStringLiteral("Aucun compteur ne porte l'année précédente (2024, sur deux ou quatre chiffres) à la fin de son "
                       "préfixe. Rien à proposer. Un compteur déjà passé à 2025 n'a rien à faire avant décembre.")));
    // At start-up, silently.
    boites.Vues.clear();
    // The first argument is true for the start-up call, which must not disturb the user when there
    // is nothing to offer.
    EXPECT_FALSE(ProposerAnneeSuivante(true, Le(2025, 6, 10)));
    EXPECT_TRUE(boites.Vues.empty());
}

TEST_F(AnneeCompteursUi, UnPassageRefuseParLAutrePosteEstSignaleApresLesReussis)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2025"));
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("DE25"));
    TxCompteurs::DefinirAujourdhui(Le(2026, 1, 5));
    // The proposal is read before the other workstation acts, so the line for DEVCLI still expects
    // DE25 when it is applied.
    const QVector<TxAnneeSuivante> lignes = TxCompteurs::AnneeSuivante(Le(2026, 1, 5));
    ASSERT_EQ(lignes.size(), 2);
    SerieAilleurs(QStringLiteral("DEVCLI"), QStringLiteral("DX"));
    TxBoites boites;
    // One success is enough for true, even though the other counter was refused. No confirmation
    // is asked here: the single box is the report.
    EXPECT_TRUE(PasserAnneeSuivante(lignes));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Année suivante"));
    // The report gives the count first, then the passages made, then the refusals with their
    // reason.
    const QStringList l = boites.Vues[0].Texte.split(u'\n');
    ASSERT_EQ(l.size(), 3) << qPrintable(boites.Vues[0].Texte);
    EXPECT_EQ(l[0], QStringLiteral("1 compteur est passé à l'année suivante."));
    EXPECT_EQ(l[1], QStringLiteral("  Facture : 2025 → 2026, prochain numéro 2026-000001"));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("  Devis : non fait - Sa série a changé depuis la proposition - c'est "
                                               "maintenant ")))
        << qPrintable(l[2]);
    // The refused passage must leave the other workstation's series in place.
    EXPECT_EQ(Prefixe(QStringLiteral("DEVCLI")), QStringLiteral("DX"));
    // The move made is planned for the years to come.
    EXPECT_TRUE(Preference(QStringLiteral("COMPTEURS.ANNEE.C.FACCLI")).startsWith(QStringLiteral("OUI;")));
}

TEST_F(AnneeCompteursUi, AuDemarrageLesPassagesPrevusSontConfirmes)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2025"));
    // The plan carries the day it is made, so the clock is first set to December 2025 and then
    // moved on to January 2026.
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 15));
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("FACCLI"));
    TxCompteurs::DefinirAujourdhui(Le(2026, 1, 5));
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Pas encore"));
    VerifierAnneeSuivante(Le(2026, 1, 5));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("La numérotation 2026"));
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(
        QStringLiteral("Nous sommes en 2026. Vous aviez prévu de passer ce compteur à la nouvelle année :")));
    EXPECT_EQ(boites.Vues[0].Boutons.size(), 3);
    // "Pas encore" changes nothing and sets no delay: the second check, on the same day, asks
    // again.
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QStringLiteral("2025"));

    boites.Vues.clear();
    boites.Cliquer(QStringLiteral("Oui, passer à 2026"));
    VerifierAnneeSuivante(Le(2026, 1, 5));
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QStringLiteral("2026"));
    // The journal must show the reason given by the passage, not the one that Serie recorded at
    // the start.
    EXPECT_EQ(TxCompteurs::Journal(QStringLiteral("FACCLI"))[0].Motif, QStringLiteral("Année suivante"));
    ASSERT_EQ(boites.Vues.size(), 2u);
    EXPECT_EQ(boites.Vues[1].Texte, QStringLiteral("1 compteur est passé à l'année suivante.\n"
                                                   "  Facture : 2025 → 2026, prochain numéro 2026-000001"));
    EXPECT_TRUE(boites.ToutRepondu());
}

TEST_F(AnneeCompteursUi, AuDemarrageLAssistantFermeFixeLeRappel)
{
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("DE25"));
    TxCompteurs::DefinirAujourdhui(Le(2026, 1, 5));
    TxBoites boites;
    boites.Echap();
    VerifierAnneeSuivante(Le(2026, 1, 5));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("La numérotation 2026"));
    // Closing the assistant at start-up postpones it by a week: 5 January plus 7 days is 12
    // January.
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.RAPPEL")), QStringLiteral("20260112"));
    // Until that day, nothing opens; on it, the assistant again.
    VerifierAnneeSuivante(Le(2026, 1, 9));
    // On the 9th the count of boxes is still one, so the check returned before opening the
    // assistant.
    EXPECT_EQ(boites.Vues.size(), 1u);
    boites.Echap();
    VerifierAnneeSuivante(Le(2026, 1, 12));
    // The reminder's own day is included: on the 12th the assistant opens again.
    EXPECT_EQ(boites.Vues.size(), 2u);
    // Opened from the screen, closing it stores nothing more.
    TxCompteurs::FixerRappel({});
    // The reminder was cleared just above, because closing at start-up on the 12th had set
    // another; the empty value checked at the end therefore speaks for the last call alone.
    boites.Echap();
    ProposerAnneeSuivante(false, Le(2026, 1, 12));
    EXPECT_EQ(Preference(QStringLiteral("COMPTEURS.ANNEE.RAPPEL")), QString());
}

TEST_F(AnneeCompteursUi, AvantNumerotationCompteurDejaPasse)
{
    TxBoites boites;
    // Model counters carry no year: nothing asked.
    EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2025, 12, 20)), 0);
    EXPECT_TRUE(boites.Vues.empty());

    // The opposite case from a late counter: the series is already in 2026 while the document is
    // dated December 2025.
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2026"));
    boites.Cliquer(QStringLiteral("Numéroter en 2026"));
    // The result tells the caller what to do: 0 numbers the document, 1 keeps it as a draft and 2
    // abandons.
    EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2025, 12, 20)), 0);
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Numérotation"));
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral(
        "Ce document est daté de 2025, mais la numérotation « Facture » est déjà passée à 2026 : il prendra le numéro "
        "2026-000001.")));
    // Agreed once for this opening of the connection.
    EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("facCLI"), Le(2025, 11, 3)), 0);
    // The agreement covers the counter whatever the case of its code, and also another day of
    // 2025, so no second box appears.
    EXPECT_EQ(boites.Vues.size(), 1u);
    // The parameters are copied before closing, to reopen the same database. The new opening makes
    // the question appear again.
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Fermer();
    Connexion().Ouvrir(p);
    boites.Cliquer(QStringLiteral("Annuler"));
    EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2025, 12, 20)), 2);
    EXPECT_EQ(boites.Vues.size(), 2u);
}

TEST_F(AnneeCompteursUi, AvantNumerotationSansLeDroitDeModifier)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2025"));
    // The series is set while the right is still held; taking it away afterwards leaves two
    // buttons, without the one that moves the counter.
    Connecter(false);
    const struct {
        const char* Bouton; // empty: Escape
        int Resultat;
    } cas[] = {{"Garder en brouillon", 1}, {"Numéroter en 2025 quand même", 0}, {"", 2}};
    // The order of the cases matters: the third must still see the question after the second
    // agreed to number in 2025. Unlike "Numéroter en 2026" in the test above, that answer is not
    // remembered.
    for (const auto& c : cas) {
        TxBoites boites;
        if (*c.Bouton)
            boites.Cliquer(QString::fromUtf8(c.Bouton));
        else
            boites.Echap();
        EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2026, 1, 8)), c.Resultat) << c.Bouton;
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Boutons.size(), 2);
        EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("n'a pas encore été décidé")));
    }
    // None of the three answers may move the series.
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QStringLiteral("2025"));
}

TEST_F(AnneeCompteursUi, AvantNumerotationPassageFaitOuRefuse)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2025"));
    QStringList changees;
    // Records which screens are told to refresh, so the test can tell a passage made from one
    // refused.
    SurDonneesChangees = [&](const QString& cle) { changees << cle; };
    {
        // The other workstation moved the series while the question was shown.
        TxBoites boites;
        boites.Cliquer(QStringLiteral("Passer à 2026 et numéroter"),
                       [this](QDialog*) { SerieAilleurs(QStringLiteral("FACCLI"), QStringLiteral("2027")); });
        EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2026, 1, 8)), 2);
        ASSERT_EQ(boites.Vues.size(), 2u);
        // A refusal the program explains: a warning, naming the move.
        EXPECT_EQ(boites.Vues[1].Titre, QStringLiteral("Attention"));
        EXPECT_TRUE(boites.Vues[1].Texte.startsWith(QStringLiteral("Le passage à l'année suivante du compteur « ")))
            << qPrintable(boites.Vues[1].Texte);
        EXPECT_TRUE(boites.Vues[1].Texte.contains(QStringLiteral("c'est maintenant"))) << qPrintable(boites.Vues[1].Texte);
        // A refused passage announces no change, since this workstation changed nothing.
        EXPECT_TRUE(changees.isEmpty());
    }
    // The other workstation left the series on 2027, so it is put back before the successful
    // passage is tried.
    Serie(QStringLiteral("FACCLI"), QStringLiteral("2025"));
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Passer à 2026 et numéroter"));
    EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), Le(2026, 1, 8)), 0);
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QStringLiteral("2026"));
    EXPECT_EQ(changees, QStringList{QStringLiteral("PARAM.COMPTEURS")});
    // Confirming the passage while numbering also plans the years to come, as applying it from the
    // assistant does.
    EXPECT_TRUE(Preference(QStringLiteral("COMPTEURS.ANNEE.C.FACCLI")).startsWith(QStringLiteral("OUI;")));
}

TEST_F(AnneeCompteursUi, UnPassagePrevuConfirmeEnNumerotantLaisseUnAvisVuUneFois)
{
    // Real dates: the counter's journal is dated by the server.
    const int y = QDate::currentDate().year();
    // The prefix is last year's in four digits, so the passage is due on the real current date
    // whatever the year the test runs in.
    Serie(QStringLiteral("FACCLI"), QString::number(y - 1));
    // The plan is made while the user may change counters. Once it exists, the right is no longer
    // needed to confirm it, which is why the button that moves the series is offered below.
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("FACCLI"));
    Connecter(false);
    {
        TxBoites boites;
        boites.Cliquer(QStringLiteral("Passer à %1 et numéroter").arg(y));
        EXPECT_EQ(ConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), DateHeure::Aujourdhui()), 0);
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("a été prévu par Jeanne Dupont le ")));
    }
    EXPECT_EQ(Prefixe(QStringLiteral("FACCLI")), QString::number(y));
    // The notice is looked for with the right given back, as it is meant for someone who may
    // change the counters.
    Connecter(true);
    // Boxes are counted by their words, because others may open on the same day and change their
    // number and order.
    auto avis = [](const std::vector<TxBoiteVue>& v) {
        return std::count_if(v.cbegin(), v.cend(), [](const TxBoiteVue& b) { return b.Texte.contains(u"a confirmé le passage"); });
    };
    TxBoites boites;
    // Whatever else the day brings (December prepares the next year) is closed.
    for (int i = 0; i < 4; ++i)
        boites.Echap();
    VerifierAnneeSuivante();
    EXPECT_EQ(avis(boites.Vues), 1);
    const auto premier = std::find_if(boites.Vues.cbegin(), boites.Vues.cend(),
                                      [](const TxBoiteVue& b) { return b.Texte.contains(u"a confirmé le passage"); });
    EXPECT_TRUE(premier->Texte.contains(QStringLiteral("  Facture : %1 → %2").arg(y - 1).arg(y)));
    boites.Vues.clear();
    VerifierAnneeSuivante();
    // Showing the notice uses it up: the second check, on the same day, must not bring it back.
    EXPECT_EQ(avis(boites.Vues), 0);
}

} // namespace
