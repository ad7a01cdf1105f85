// The settings screens in the real main window: the year roll-over offered
// at its start, the counters list reached from the navigation, and a
// record's history in its own window.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Journal.h"
#include "data/reference/Compteurs.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Etats.h"
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/Historique.h"
#include "screens/29-settings/PaysCategories.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/ListeDeroulante.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Utilisateurs.h"
#include "core/Utilisateurs.h"
#include "ui/foundation/Controles.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "ui/lists/Grille.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture that runs the settings screens inside the real shell. SetUp installs a modal hook that
// answers each dialog from FReponses and notes its title in FTitres, so a test queues its button
// captions before the action that opens the dialogs. FShell stays empty until the test calls
// DemarrerShell, which leaves room to prepare rows, the counters' date or another session first.
class CompteursBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FTitres;
    // Captions are taken from the front, one per dialog. Checking that the list is empty
    // afterwards proves that every expected dialog did appear.
    QStringList FReponses;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        PreparerEcranShell();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransParametres();
        // Each dialog: its title noted, then the next answer's button (OK alone otherwise).
        SurMontrerModal = [this](QDialog* d) {
            FTitres << d->windowTitle();
            // A dialog holding the scroll area ListeCompteurs gets each of its boxes ticked before
            // it is answered, so the accepting button applies to all the counters it lists.
            if (auto* liste = d->findChild<QScrollArea*>(QStringLiteral("ListeCompteurs")))
                for (TZov_Case* c : liste->widget()->findChildren<TZov_Case*>())
                    c->SetCoche(true);
            const QString voulu = FReponses.isEmpty() ? QStringLiteral("OK") : FReponses.takeFirst();
            // The button is found by its exact caption, accents included, and its ModalResult is
            // returned without a click, so no click handler runs. An absent caption fails the test
            // but still answers mrCancel, which closes the dialog instead of blocking the run.
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == voulu)
                    return b->ModalResult();
            ADD_FAILURE() << "pas de bouton " << qPrintable(voulu) << " dans " << qPrintable(d->windowTitle());
            return mrCancel;
        };
    }
    void TearDown() override
    {
        // The order matters: the shell goes first, then the widgets waiting on deleteLater are
        // flushed, since no event loop runs here to do it. Only then may the session and the
        // database they could still use be taken down.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        // This date is static, not part of the fixture. Left in place, it would make the next test
        // start on 5 January 2026.
        TxCompteurs::DefinirAujourdhui({});
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        TestBaseEmbarquee::TearDown();
    }
};

TEST_F(CompteursBoutEnBout, AnneeSuivanteAuDemarrageEtListeDesCompteurs)
{
    PoserContexteSession(1, QStringLiteral("POSTE-1"));
    // A 2025 series read on a 2026 date is what makes the roll-over come up. Both must be in place
    // before DemarrerShell, because the offer is made during the start.
    TxCompteurs::ChangerSerie(QStringLiteral("FACCLI"), QStringLiteral("FA25"), QStringLiteral("mise en place"));
    TxCompteurs::DefinirAujourdhui(DateHeure::Depuis(2026, 1, 5));
    // One caption for each dialog, in the order they open: the offer, a question answered by
    // "Oui", then a message closed by "OK".
    FReponses = {QStringLiteral("Passer à la nouvelle année"), QStringLiteral("Oui"), QStringLiteral("OK")};
    ASSERT_TRUE(DemarrerShell(FShell));
    ASSERT_TRUE(FTitres.contains(QStringLiteral("La numérotation 2026"))) << qPrintable(FTitres.join(u'|'));
    EXPECT_TRUE(FReponses.isEmpty());
    // The year inside the prefix has moved on by one, FA25 to FA26, with the letters kept.
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("FACCLI")).Prefixe, QStringLiteral("FA26"));

    // The second pass opens a screen that already exists: it must be found again and show the same
    // values as on the first opening.
    for (int fois = 0; fois < 2; ++fois) {
        FShell->Ouvrir(QStringLiteral("PARAM.COMPTEURS"));
        auto* v = qobject_cast<TxVueCompteurs*>(FShell->VueActive());
        // The screen may open as a tab of the shell or in a window of its own. When the active
        // view is not the one wanted, the separate window is looked up by the same key.
        if (!v)
            if (TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("PARAM.COMPTEURS")))
                v = qobject_cast<TxVueCompteurs*>(f->Vue());
        ASSERT_TRUE(v) << fois << " " << FShell->findChildren<TxVueCompteurs*>().size() << " "
                       << TxRegistreVues::EstInscrite(QStringLiteral("PARAM.COMPTEURS"));
        int f = -1;
        for (int i = 0; i < v->NbLignes(); ++i)
            if (v->Valeur(i, QStringLiteral("CODE")) == u"FACCLI")
                f = i;
        ASSERT_GE(f, 0);
        EXPECT_EQ(v->Valeur(f, QStringLiteral("PREFIXE_LIB")), QStringLiteral("FA26"));
        // A new series starts again at 1, written on six digits after the prefix.
        EXPECT_EQ(v->Valeur(f, QStringLiteral("PROCHAIN")), QStringLiteral("FA26-000001"));
    }
}

TEST_F(CompteursBoutEnBout, HistoriqueDUneFicheDansSaFenetre)
{
    ASSERT_TRUE(DemarrerShell(FShell));
    int tiers = 0;
    // Insert and update are committed in two transactions, so the record has a creation and a
    // later change to show.
    Connexion().DansTransaction([&] {
        tiers = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'MARTIN') RETURNING ID_TIERS"), {}, 0);
    });
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS SET CODE = 'MARTIN2' WHERE ID_TIERS = ?"), {tiers});
    });
    // The table name is given once in lower case and once in capitals. Both calls must lead to the
    // same window key.
    SurOuvrirHistorique(QStringLiteral("tiers"), tiers, QStringLiteral("Garage Martin"));
    SurOuvrirHistorique(QStringLiteral("TIERS"), tiers, QStringLiteral("Garage Martin"));
    const QString cle = TxVueHistorique::CleFenetre(QStringLiteral("TIERS"), tiers);
    // Counting over all the windows, rather than only finding one, is what shows that the second
    // call reused the first window.
    int n = 0;
    for (TxFenetreEcran* x : TxFenetreEcran::Toutes())
        n += x->Cle() == cle;
    ASSERT_EQ(n, 1);
    TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Historique de Garage Martin"));
    auto* v = qobject_cast<TxVueHistorique*>(f->Vue());
    ASSERT_TRUE(v);
    v->Activer();
    ASSERT_GE(v->Evenements().size(), 2);
    // Events come latest first: the update is at index 0 and the insert closes the list.
    EXPECT_EQ(v->Evenements()[0].Action, QStringLiteral("MODIF"));
    EXPECT_EQ(v->Evenements().back().Action, QStringLiteral("CREATION"));
}

// A country made from its list in the main window, then offered to customers.
TEST_F(CompteursBoutEnBout, PaysCreeDepuisSaListe)
{
    ASSERT_TRUE(DemarrerShell(FShell));
    FShell->Ouvrir(QStringLiteral("PARAM.PAYS"));
    auto* liste = qobject_cast<TxVuePays*>(FShell->VueActive());
    if (!liste)
        if (TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("PARAM.PAYS")))
            liste = qobject_cast<TxVuePays*>(f->Vue());
    ASSERT_TRUE(liste);
    ASSERT_TRUE(liste->Bouton(QStringLiteral("NOUVEAU")));
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    QCoreApplication::processEvents();
    TxVueFichePays* fiche = nullptr;
    // The form can sit in a tab or in its own window, so the children of each top-level widget are
    // searched.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (TxVueFichePays* f : w->findChildren<TxVueFichePays*>())
            fiche = f;
    ASSERT_TRUE(fiche);
    // Typed in lower case on purpose: the country is looked for as "XY" once saved.
    fiche->ChCode()->SetTexte(QStringLiteral("xy"));
    fiche->ChNom()->SetTexte(QStringLiteral("Pays d'essai"));
    fiche->LdZone()->SetValeur(QStringLiteral("UE"));
    // Zone UE makes the prefix compulsory. The refused save leaves the form and its entries as
    // they were, so adding the prefix alone is enough for the next one to pass.
    EXPECT_FALSE(fiche->Enregistrer());
    EXPECT_EQ(fiche->ChPrefixe()->Message(), QStringLiteral("Obligatoire en zone UE"));
    fiche->ChPrefixe()->SetTexte(QStringLiteral("XY"));
    ASSERT_TRUE(fiche->Enregistrer());
    EXPECT_TRUE(TxListePays::Existe(QStringLiteral("XY")));
    // The choice list is read without emptying it first, so the save itself must make the new
    // country appear there.
    bool offert = false;
    for (const TxCodeLibelle& e : TxReferences::Pays())
        offert = offert || e.Code == QStringLiteral("XY");
    EXPECT_TRUE(offert);
}

// The view of that type, in a tab or a window of its own.
template <class V>
V* Trouvee()
{
    // Null when nothing matches, otherwise the last one found, so a test should keep a single view
    // of the type open. findChildren looks at descendants only: a top-level widget that is itself
    // a V is not returned.
    V* r = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (V* v : w->findChildren<V*>())
            r = v;
    return r;
}

// A counter's series changed from its form, then an account created from the users list.
TEST_F(CompteursBoutEnBout, CompteurEtCompteDepuisLeursListes)
{
    // The fixture's session gives way to one held by an account really stored in the database.
    // This comes before DemarrerShell, so the shell starts under that user.
    Session().Fermer();
    const int32_t patron = TxUtilisateurs::Creer(QStringLiteral("patron"), QStringLiteral("Camille Martin"), {},
                                                 QStringLiteral("Patron-mdp-2026"), true, false);
    TxUtilisateur u;
    u.Id = patron;
    u.Code = QStringLiteral("patron");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    PoserContexteSession(patron, QStringLiteral("POSTE-1"));
    InstallerEcranUtilisateurs();
    // Gives the keys of the rights a new account receives. The end of the test expects the created
    // account to own at least one right.
    SurClesDroitsParDefaut = [] { return ClesDroitsNouveauCompte(); };
    ASSERT_TRUE(DemarrerShell(FShell));

    FShell->Ouvrir(QStringLiteral("PARAM.COMPTEURS"));
    auto* liste = Trouvee<TxVueCompteurs>();
    ASSERT_TRUE(liste);
    liste->Activer();
    int ligne = -1;
    for (int i = 0; i < liste->NbLignes(); ++i)
        if (liste->Valeur(i, QStringLiteral("CODE")) == u"FACCLI")
            ligne = i;
    ASSERT_GE(ligne, 0);
    // The modify button works on the grid's current row, so the row is selected before the click.
    liste->Grille()->setCurrentIndex(liste->Grille()->model()->index(ligne, 0));
    liste->BoutonModifier()->Cliquer();
    QCoreApplication::processEvents();
    auto* fiche = Trouvee<TxVueFicheCompteur>();
    ASSERT_TRUE(fiche);
    // Takes the place of the fixture's hook for the series dialog: fields are filled by object
    // name and mrOk is returned directly. It has to be set before the click, which runs the
    // dialog.
    SurMontrerModal = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Neuf"))->SetTexte(QStringLiteral("FA27"));
        d->findChild<TZov_Champ*>(QStringLiteral("Motif"))->SetTexte(QStringLiteral("Année 2027"));
        return int(mrOk);
    };
    fiche->BtSerie()->Cliquer();
    SurMontrerModal = nullptr;
    ASSERT_TRUE(fiche->Enregistrer());
    liste->Activer();
    // The row number found earlier is used again after the reload, so a changed prefix must not
    // move the counter in the list.
    EXPECT_EQ(liste->Valeur(ligne, QStringLiteral("PREFIXE_LIB")), QStringLiteral("FA27"));
    EXPECT_EQ(liste->Valeur(ligne, QStringLiteral("PROCHAIN")), QStringLiteral("FA27-000001"));

    FShell->Ouvrir(QStringLiteral("ADMIN.UTILISATEURS"));
    auto* comptes = Trouvee<TxVueUtilisateurs>();
    ASSERT_TRUE(comptes);
    ASSERT_TRUE(comptes->Bouton(QStringLiteral("UTIL_CREER"))) << qPrintable(comptes->ClesBarre());
    comptes->Bouton(QStringLiteral("UTIL_CREER"))->Cliquer();
    QCoreApplication::processEvents();
    auto* compte = Trouvee<TxVueFicheUtilisateur>();
    ASSERT_TRUE(compte);
    compte->ChCode()->SetTexte(QStringLiteral("leo"));
    compte->ChNom()->SetTexte(QStringLiteral("Léo Bernard"));
    compte->ChMdp()->SetTexte(QStringLiteral("Atelier-2026!"));
    compte->ChConfirmation()->SetTexte(QStringLiteral("Atelier-2026!"));
    compte->CbAChanger()->SetCoche(false);
    ASSERT_TRUE(compte->Enregistrer());
    // isVisibleTo asks whether the field would show if the form did, so the check does not depend
    // on the window being on screen.
    EXPECT_FALSE(compte->ChMdp()->isVisibleTo(compte));
    EXPECT_TRUE(compte->EtiDates()->Texte().startsWith(QStringLiteral("Créé le ")));
    comptes->Rafraichir();
    QStringList codes;
    for (int i = 0; i < comptes->Source()->NbLignes(); ++i)
        codes << comptes->Source()->Valeur(i, QStringLiteral("CODE"));
    EXPECT_TRUE(codes.contains(QStringLiteral("leo")));
    EXPECT_GT(TxUtilisateurs::NbDroitsPropres(compte->Fiche().Id), 0);
    // Logging in with the typed password proves that it was stored in a usable form, and for this
    // very account.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("leo"), QStringLiteral("Atelier-2026!")).Id, compte->Fiche().Id);
    // TearDown does not empty this hook, so the test does it.
    SurClesDroitsParDefaut = nullptr;
}

// « États »: a follow-up state renamed, the quote that carried it follows.
TEST_F(CompteursBoutEnBout, EtatDeSuiviRenommeDepuisLesEtats)
{
    // The quote holds its state as the text 'ACCEPTE', not as an identifier, so renaming the state
    // has to rewrite the quote too.
    int32_t devis = 0;
    Connexion().DansTransaction([&] {
        devis = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, SUIVI) VALUES ('DEVCLI', 'ACCEPTE') RETURNING ID_PIECE"), {}, 0);
    });
    ASSERT_TRUE(DemarrerShell(FShell));
    FShell->Ouvrir(QStringLiteral("PARAM.ETATS_TOUS"));
    auto* etats = Trouvee<TxVueEtatsTous>();
    ASSERT_TRUE(etats);
    TxVueEtatsSuivi* suivi = etats->Devis();
    suivi->Activer();
    // The rows come from a background read. The wait lets it finish, then processEvents runs what
    // it queued, and only then can the lines be counted.
    EXPECT_TRUE(AttendreLecturesFond(20000));
    QCoreApplication::processEvents();
    int ligne = -1;
    for (int i = 0; i < suivi->Source()->NbLignes(); ++i)
        if (suivi->Source()->Valeur(i, QStringLiteral("CODE")) == u"ACCEPTE")
            ligne = i;
    ASSERT_GE(ligne, 0);
    suivi->OuvrirLigne(ligne);
    QCoreApplication::processEvents();
    auto* fiche = Trouvee<TxVueFicheEtatSuivi>();
    ASSERT_TRUE(fiche);
    fiche->ChCode()->SetTexte(QStringLiteral("SIGNE"));
    ASSERT_TRUE(fiche->Enregistrer());
    // Read straight from the table rather than from a screen: the stored text itself must have
    // gone from ACCEPTE to SIGNE.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT SUIVI FROM PIECES_VENTE WHERE ID_PIECE = ?"), {devis}, QString()),
              QStringLiteral("SIGNE"));
    // The single quote inserted above is counted under the new code, so the link survived the
    // renaming.
    EXPECT_EQ(TxEtatsSuivi::NbUtilisations(fiche->Etat().Id), 1);
}

} // namespace
