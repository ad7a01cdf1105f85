// The pick lists a new dossier meets empty, on a copy of the shipped model
// with no row added: each drop-down shows, on its one faint row, the sentence
// naming the screen where its first row is made; a list that opens a search
// instead says it in a box, and a save refused for want of a choice says it
// too.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/DialoguesArticle.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Transferts.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/data/Prelevements.h"
#include "screens/24-banking/data/Virements.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/Editeur.h"
#include "data/lists/Source.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Opens one screen or dialog at a time over the test database and reads what its empty lists say.
// SetUp() fixes the screen measures, signs in an administrator and replaces the modal loop with a
// handler that notes each box in FBoites and cancels it. The opening helpers first close whatever
// the helper before them opened, so a pointer they return is good only until the next helper runs.
// The tests hold tables of lambdas built on these helpers and run the cases in turn. One test puts
// its own handler in place of the fixture's to drive the choosers.
class ListesVidesDossierNeuf : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    // At most one of these four owners is filled at a time: each helper that opens something runs
    // Fermer() before it fills its own.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    std::unique_ptr<TxFenetreDialogue> FDialogue;
    std::unique_ptr<TxFicheException> FException;
    std::unique_ptr<TxDialogueConditionnementArticle> FConditionnement;
    // One entry for each dialog the fixture's handler met, in the order they came. A test clears
    // it before the step it watches, so a size of 1 afterwards means that this step raised exactly
    // one box.
    QStringList FBoites;

    void SetUp() override
    {
        // The base class prepares first here and cleans up last in TearDown(), so everything below
        // lives inside what it provides.
        TestBaseEmbarquee::SetUp();
        // With the density and the work area fixed, widths do not depend on the machine's screen.
        // The first test compares a list's width with the width it asks for. TearDown() passes 0
        // and an empty rectangle to both calls.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // Called at both ends of a test, so that no rows kept from one test's database fill a list
        // the next one expects to be empty.
        TxReferences::Vider();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        // The session is open before any view is built, and as an administrator, so the cases do
        // not hinge on the rights of an ordinary user.
        Session().Ouvrir(u);
        // Stands in for the modal loop: nothing waits for a click, and the caller gets a cancel at
        // once. Labels "A" and "B" leave the single entry "A|B". The lambda holds the fixture's
        // address, which is why TearDown() drops it before the fixture goes away.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return int(mrCancel);
        };
        TxPiecesVente::InstallerAppuisTotaux();
    }
    void TearDown() override
    {
        // The windows go first, while the handler, the session and the database are still there
        // for whatever closing them may run.
        Fermer();
        SurMontrerModal = nullptr;
        TxPiecesVente::DefinirAppuisTotaux({});
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // What the last case opened, its dialogs before the window they may
    // belong to.
    void Fermer()
    {
        FConditionnement.reset();
        FException.reset();
        FDialogue.reset();
        FFenetre.reset();
    }
    // A view or form in a window of its own, opened as the main window opens it.
    template <class T> T* Montrer(const QString& cle, const QString& enreg = QString(), int largeur = 1200, int hauteur = 800)
    {
        // The previous window is destroyed before the new one exists. Take a view returned by an
        // earlier call as dead from here on.
        Fermer();
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        auto* v = new T;
        // The key is set before the view is shown or opened, because one class can serve several
        // keys: TxVueFicheDevis is opened below both as VENTES.DEVIS.FICHE and as
        // ACHATS.COMMANDES.FICHE.
        v->SetCle(cle);
        FFenetre->Montrer(v);
        // A record form is opened on enreg; another view is only activated, and enreg is then
        // ignored. The choice is made at compile time, so T needs only the method of its own kind:
        // the other branch is not instantiated.
        if constexpr (std::is_base_of_v<TxVueFiche, T>)
            v->Ouvrir(enreg);
        else
            v->Activer();
        // Lets the events posted by showing and opening the view run before the caller looks at
        // its lists.
        QCoreApplication::processEvents();
        return v;
    }
    // The bank of a new batch's dialog, shown.
    TZov_ListeDeroulante* Lot(bool virements)
    {
        Fermer();
        if (virements) {
            // The factory wants a pointer to fill. Only the dialog it returns is used here, and
            // FDialogue owns it.
            TxDialogueLotVirements* etat = nullptr;
            FDialogue.reset(CreerDialogueLotVirements({}, etat));
        } else {
            TxDialogueLot* etat = nullptr;
            FDialogue.reset(CreerDialogueLotPrelevements({}, etat));
        }
        FDialogue->show();
        QCoreApplication::processEvents();
        // Both dialogs name their bank list the same way, so one search serves the two. A list
        // that is not found comes back as null, which the calling test reports.
        return FDialogue->findChild<TZov_ListeDeroulante*>(QStringLiteral("Banque"));
    }
    TxFicheException* Exception(const char* portee)
    {
        Fermer();
        TxExceptionTarif ex;
        ex.Vider();
        FException = std::make_unique<TxFicheException>(ex, 0, QString(), QString(), QVector<TxCombinaisonGamme>(),
                                                        Monnaie::DepuisEntier(10), 20);
        // The scope is chosen by its code before the dialog is shown. It goes with the list the
        // case then reads: FAMILLE_CLIENT with LsFamilleCli, CLASSEUR with LsClasseur, TOUS with
        // LsArrondi.
        FException->LsPortee->ChoisirCode(QLatin1String(portee));
        FException->Fenetre()->show();
        QCoreApplication::processEvents();
        return FException.get();
    }
    TxDialogueConditionnementArticle* Conditionnement()
    {
        Fermer();
        // Starts from a default-built entry and an empty vector of others, so no packaging chosen
        // earlier is there to be shown.
        FConditionnement = std::make_unique<TxDialogueConditionnementArticle>(TxConditionnementArticle(), 0,
                                                                              QVector<TxConditionnementArticle>());
        FConditionnement->Fenetre()->show();
        QCoreApplication::processEvents();
        return FConditionnement.get();
    }
    // No record is named, so Ouvrir() receives an empty string. The third-party and vehicle forms
    // are given "0" instead.
    TxVueFicheDevis* Devis() { return Montrer<TxVueFicheDevis>(QStringLiteral("VENTES.DEVIS.FICHE")); }
    // A list of a new quote, on the section that shows it.
    TZov_ListeDeroulante* DuDevis(TZov_ListeDeroulante* TxVueFicheDevis::*liste)
    {
        // The case names its list by a pointer to member, since no form exists yet when the table
        // of cases is built. It is applied here to the form just opened.
        TxVueFicheDevis* f = Devis();
        return SurSaSection(f, f->*liste);
    }
    // A list of a new customer's form, on the section that shows it.
    TZov_ListeDeroulante* DuClient(TZov_ListeDeroulante* (TxVueFicheClient::*liste)() const)
    {
        // The customer form gives its lists through methods, hence a pointer to a method here and
        // a call, where the quote's lists are plain fields.
        auto* f = Montrer<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0"));
        return SurSaSection(f, (f->*liste)());
    }
    // The list, its form on the section that shows it.
    static TZov_ListeDeroulante* SurSaSection(TxVueFiche* fiche, TZov_ListeDeroulante* l)
    {
        // Activates the sections in order until the list can be seen, and does nothing if it
        // already can. With the list on the third section, the loop activates the first, second
        // and third, then stops. isVisibleTo() asks about the list relative to its window, so the
        // window's own state does not count. If no section shows the list, it is returned hidden
        // with the last section active.
        for (int i = 0; i < fiche->Sections()->NbRubriques() && !l->isVisibleTo(fiche->window()); ++i) {
            fiche->Sections()->Activer(fiche->Sections()->GetRubrique(i).Cle);
            QCoreApplication::processEvents();
        }
        return l;
    }
};

// A list, what it says, and how the test reaches it.
struct TxListeVideEssai {
    // Printed with any failure of the case, to tell which of the many lists is at fault.
    const char* Nom;
    const char* Texte;
    // Run only when the case's turn comes, because opening one screen closes the one before. Null
    // means that the list could not be reached.
    std::function<TZov_ListeDeroulante*()> Ouvrir;
};

} // namespace

// Each list is checked closed, then rolled down: it has no element, carries the expected sentence,
// rolls down all the same, and shows that sentence with no row under a width that holds it.
// Nothing on the way may raise a box.
TEST_F(ListesVidesDossierNeuf, ChaqueListeDitOuNaitSaPremiereLigne)
{
    // Several depots are allowed, but the dossier has its main one only.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    // Sentences met on several screens are written once: banks and rounding policies twice,
    // periods and representatives three times. The same empty table must be described in the same
    // words wherever its list appears.
    const char* const banques = "Aucune banque : créez-en une dans Administration ▸ Banques.";
    const char* const arrondis = "Aucune politique d'arrondi : créez-en une dans Catalogue ▸ Politiques d'arrondis.";
    const char* const periodicites = "Aucune périodicité : créez-en une dans Ventes ▸ Périodicités.";
    const char* const representants = "Aucun représentant : créez-en un dans Tiers ▸ Représentants.";
    const TxListeVideEssai cas[] = {
        {"transfert de stock, dépôt d'arrivée", "Aucun autre dépôt : créez-en un dans Stocks ▸ Dépôts.",
         [this] {
             // The record text gives a kind of document here, not a number: TYPE:TRFDEP is the
             // transfer between depots. The dossier's main depot exists but is not offered as the
             // arrival, so the list is empty and its sentence speaks of another depot.
             return Montrer<TxVueFichePieceStock>(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:TRFDEP"))
                 ->LsDepotDest();
         }},
        {"lot de prélèvements, banque", banques, [this] { return Lot(false); }},
        {"lot de virements, banque", banques, [this] { return Lot(true); }},
        {"mise à jour des tarifs, famille", "Aucune famille d'articles : créez-en une dans Catalogue ▸ Familles article.",
         [this] {
             // This view's lists are reached by object name. Renaming the widget would make the
             // search return null and stop the test at this case.
             return Montrer<TxVueMajTarifs>(QStringLiteral("CATALOGUE.MAJ_TARIFS"))
                 ->findChild<TZov_ListeDeroulante*>(QStringLiteral("Famille"));
         }},
        {"mise à jour des tarifs, arrondi", arrondis,
         [this] {
             return Montrer<TxVueMajTarifs>(QStringLiteral("CATALOGUE.MAJ_TARIFS"))
                 ->findChild<TZov_ListeDeroulante*>(QStringLiteral("Arrondi"));
         }},
        {"exception tarifaire, famille de clients", "Aucune famille de clients : créez-en une dans Tiers ▸ Familles client.",
         [this] { return Exception("FAMILLE_CLIENT")->LsFamilleCli; }},
        {"exception tarifaire, classeur", "Aucun classeur : créez-en un dans Ventes ▸ Classeurs.",
         [this] { return Exception("CLASSEUR")->LsClasseur; }},
        {"exception tarifaire, arrondi", arrondis, [this] { return Exception("TOUS")->LsArrondi; }},
        {"devis, périodicité", periodicites, [this] { return DuDevis(&TxVueFicheDevis::LsPeriodicite); }},
        {"devis, représentant", representants, [this] { return DuDevis(&TxVueFicheDevis::LsRepresentant); }},
        {"devis, transporteur", "Aucun transporteur : créez-en un dans Tiers ▸ Transporteurs.",
         [this] { return DuDevis(&TxVueFicheDevis::LsTransporteur); }},
        {"devis, classeur", "Aucun classeur : créez-en un dans Ventes ▸ Classeurs.",
         [this] { return DuDevis(&TxVueFicheDevis::LsClasseur); }},
        {"devis, représentant d'une ligne", representants,
         [this]() -> TZov_ListeDeroulante* {
             TZov_Feuille* lignes = Devis()->FeLignes;
             // The representative's column is added to those already visible so that the cell can
             // be entered. The columns are one text parted by semicolons: "A;B" becomes
             // "A;B;REPR".
             lignes->MontrerColonnes(lignes->ColonnesVisibles() + QStringLiteral(";REPR"));
             lignes->AllerA(0, lignes->IndexColonne(QStringLiteral("REPR")), false);
             // The list belongs to the cell's editor, so it is asked for only while the grid is
             // editing. If the cell did not open, null is returned and the case fails cleanly
             // instead of reading a list that is not there.
             return lignes->EnEdition() ? lignes->ListeEditeur() : nullptr;
         }},
        {"transfert de documents, périodicité", periodicites,
         [this] { return Montrer<TxVueTransferts>(QStringLiteral("VENTES.TRANSFERTS"))->Periodicite(); }},
        {"factures périodiques, périodicité", periodicites,
         [this] {
             return Montrer<TxVueFacturesPeriodiques>(QStringLiteral("VENTES.PERIODIQUES"))->Periodicite();
         }},
        {"fiche client, famille", "Aucune famille de clients : créez-en une dans Tiers ▸ Familles client.",
         [this] { return DuClient(&TxVueFicheClient::LsFamille); }},
        {"fiche client, représentant", representants, [this] { return DuClient(&TxVueFicheClient::LsRepresentant); }},
        {"fiche client, transporteur", "Aucun transporteur : créez-en un dans Tiers ▸ Transporteurs.",
         [this] { return DuClient(&TxVueFicheClient::LsTransporteur); }},
        {"fiche client, secteur", "Aucun secteur géographique : créez-en un dans Tiers ▸ Secteurs géographiques.",
         [this] { return DuClient(&TxVueFicheClient::LsSecteur); }},
        {"fiche fournisseur, famille", "Aucune famille de fournisseurs : créez-en une dans Tiers ▸ Familles fournisseur.",
         [this] {
             auto* f = Montrer<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("0"));
             return SurSaSection(f, f->LsFamille());
         }},
        {"fiche transporteur, grille", "Aucune grille de transporteur : créez-en une dans Tiers ▸ Grilles transporteurs.",
         [this] {
             auto* f = Montrer<TxVueFicheTransporteur>(QStringLiteral("TIERS.TRANSPORTEURS.FICHE"), QStringLiteral("0"));
             return SurSaSection(f, f->LsGrille());
         }},
        {"fiche représentant, barème", "Aucun barème de commission : créez-en un dans Tiers ▸ Barèmes de commission.",
         [this] {
             return Montrer<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QStringLiteral("0"))
                 ->LsBareme();
         }},
        {"fiche article, gamme", "Aucune gamme : créez-en une dans Catalogue ▸ Gammes.",
         [this] {
             auto* f = Montrer<TxVueFicheArticle>(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
             // The page an article of the ranged type shows (such an article
             // comes from an import: no nature of the form makes one).
             f->Sections()->Montrer(QStringLiteral("GAMMES"), true);
             // The section has just been made available; walking the sections is still needed,
             // since the list can be seen only on the one that holds it.
             return SurSaSection(f, f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Gamme1")));
         }},
        {"conditionnement d'un article", "Aucun conditionnement : créez-en un dans Catalogue ▸ Conditionnements.",
         [this] {
             return Conditionnement()->Fenetre()->findChild<TZov_ListeDeroulante*>(QStringLiteral("Colis"));
         }},
        {"fiche article, atelier", "Aucun atelier : créez-en un dans Catalogue ▸ Ateliers.",
         [this] {
             auto* f = Montrer<TxVueFicheArticle>(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
             return SurSaSection(f, f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Atelier")));
         }},
        {"fiche article, état", "Aucun état d'article : créez-en un dans Administration ▸ États.",
         [this] {
             auto* f = Montrer<TxVueFicheArticle>(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
             return SurSaSection(f, f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Etat")));
         }},
        {"fiche véhicule, marque", "Aucune marque : créez-en une dans Véhicules ▸ Marques.",
         [this] {
             auto* f = Montrer<TxVueFicheVehicule>(QStringLiteral("VEHICULES.FICHIER.FICHE"), QStringLiteral("0"));
             return SurSaSection(f, f->LsMarque());
         }},
    };
    for (const TxListeVideEssai& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString texte = QString::fromUtf8(c.Texte);
        // Emptied before the screen is opened, so that the last check of the case covers both the
        // opening and the rolling down, and nothing from earlier cases.
        FBoites.clear();
        TZov_ListeDeroulante* l = c.Ouvrir();
        // An assertion that fails here ends the whole test, and the cases after it are not run.
        // The expectations below let the loop go on to the next list.
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->SansElement());
        EXPECT_EQ(l->TexteVide(), texte);
        l->Derouler();
        // The rest reads the rolled-down list, so the case cannot go on without it. The message
        // gives two states that could explain a refusal: a disabled list, or one still on a hidden
        // section.
        ASSERT_TRUE(l->EstDeroule()) << "enabled " << l->isEnabled() << ", shown " << l->isVisibleTo(l->window());
        EXPECT_EQ(l->Liste()->NbLignes(), 0) << "the empty entry is not offered either";
        // The sentence is checked twice: on the closed control above, and here on the list that it
        // rolls down.
        EXPECT_EQ(l->Liste()->MessageVide(), texte);
        EXPECT_GE(l->Liste()->width(), l->Liste()->LargeurSouhaitee()) << "the sentence shows whole";
        // Rolled up before the next case destroys the window this list belongs to.
        l->Enrouler();
        // A list that answered with a box as well as, or instead of, its faint row would have left
        // an entry here.
        EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'\n').toStdString();
    }
}

// The family filter of « Tarifs et remises » opens a search: without a
// family, a box says where one is made instead of an empty search.
TEST_F(ListesVidesDossierNeuf, LaRechercheDeFamilleDitOuLaCreer)
{
    auto* v = Montrer<TxVueTarifsRemises>(QStringLiteral("CATALOGUE.TARIFS"));
    auto* famille = v->findChild<TZov_ListeDeroulante*>(QStringLiteral("Famille"));
    ASSERT_TRUE(famille);
    // The same call that rolls down an ordinary list opens this one's search, which is why a box
    // is expected and not a faint row.
    famille->Derouler();
    // The count is asserted before the first entry is read, as there would be none if no box had
    // come.
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(u"Aucune famille d'articles : créez-en une dans Catalogue ▸ Familles article."))
        << FBoites[0].toStdString();
    // The handler cancelled the box, and the filter must come out of it without a value.
    EXPECT_TRUE(famille->Valeur().isEmpty());
}

// Saving without a choice from an empty list says where its first row is made.
TEST_F(ListesVidesDossierNeuf, UnRefusFauteDeChoixDitOuLeCreer)
{
    const struct {
        const char* Texte;
        // Opens the dialog afresh and runs its check as it stands, with nothing chosen in the
        // empty list. False is a refused save.
        std::function<bool()> Verifier;
    } refus[] = {
        {"Aucune famille de clients : créez-en une dans Tiers ▸ Familles client.",
         [this] { return Exception("FAMILLE_CLIENT")->Verifier(); }},
        {"Aucun classeur : créez-en un dans Ventes ▸ Classeurs.", [this] { return Exception("CLASSEUR")->Verifier(); }},
        {"Aucun conditionnement : créez-en un dans Catalogue ▸ Conditionnements.",
         [this] { return Conditionnement()->Verifier(); }},
    };
    for (const auto& r : refus) {
        SCOPED_TRACE(r.Texte);
        FBoites.clear();
        EXPECT_FALSE(r.Verifier());
        // A refusal must speak, and only once: no box would leave the user without a reason, and
        // two would repeat it.
        ASSERT_EQ(FBoites.size(), 1);
        EXPECT_TRUE(FBoites[0].contains(QString::fromUtf8(r.Texte))) << FBoites[0].toStdString();
    }

    // A batch without a bank: the data layer says the same to any caller.
    const QString banques = QStringLiteral("Aucune banque : créez-en une dans Administration ▸ Banques.");
    // The second argument, 0, is the missing bank. The date, the scheme and one item are given,
    // and equality, where the boxes above are only searched for the sentence, requires the bank to
    // be the whole of what is reported.
    EXPECT_EQ(Refus([] { TxPrelevements::Creer(TxPrelevements::DateProposee(), 0, QStringLiteral("CORE"), {1}, QString()); }),
              banques);
    // The same refusal for transfers, whose items also carry an amount; the bank is again the
    // second argument.
    EXPECT_EQ(Refus([] {
                  TxVirements::Creer(TxVirements::DateProposee(), 0, {TxChoixVirement::De(1, Monnaie::DepuisEntier(10))}, QString());
              }),
              banques);
}

// The choosers a new dossier meets empty: each says where its first row is
// made while nothing is typed, and that nothing matches once a search finds
// nothing; « Choisir » and Enter leave it open while it has no row.
TEST_F(ListesVidesDossierNeuf, ChaqueSelecteurDitOuNaitSaPremiereLigne)
{
    // The starting values are the opposite of what the test expects. A chooser that never opened
    // leaves both "open" flags false and ChoisirPermis true, so the case fails instead of passing
    // unseen.
    struct TxVu {
        QString Message, Recherche;
        bool OuvertApresChoisir = false, OuvertApresEntree = false, ChoisirPermis = true;
    };
    TxVu vu;
    // Runs inside the call that opens the chooser and writes what it sees into vu, which is
    // checked once that call has returned. It holds vu by reference, so it may not be called after
    // this test has ended.
    const auto choix = [&vu](QDialog* d) {
        // The driver of the chooser now open. A dialog without one is not a chooser and is
        // cancelled untouched, which leaves vu at its failing values.
        TxPiloteChoix* p = TxPiloteChoix::Courant();
        if (!p)
            return int(mrCancel);
        // The handler replaces the modal loop, so nothing else shows the dialog. It has to be
        // visible for isVisible() to tell later whether a click or a key closed it.
        d->show();
        d->activateWindow();
        QCoreApplication::processEvents();
        vu.Message = p->MessageVide();
        auto* choisir = d->findChild<TZov_Bouton*>(QStringLiteral("Choisir"));
        // The state is read before the click, and a button that is not found counts as not
        // allowed.
        vu.ChoisirPermis = choisir && choisir->isEnabled();
        if (choisir)
            choisir->Cliquer();
        vu.OuvertApresChoisir = d->isVisible();
        // The key is sent to the filter's edit box, where a user's cursor would be, and still
        // before anything is typed there.
        QTest::keyClick(p->Filtre()->Edit(), Qt::Key_Return);
        vu.OuvertApresEntree = d->isVisible();
        p->Filtre()->SetTexte(QStringLiteral("ZZZ"));
        // Makes the typed text take effect before the message is read; otherwise the sentence for
        // an empty table could still be there.
        p->Vidanger();
        vu.Recherche = p->MessageVide();
        // Shown by hand, so hidden by hand. The cancel then makes the caller go on without a third
        // party.
        d->hide();
        return int(mrCancel);
    };
    const struct {
        const char* Nom;
        const char* Texte;
        std::function<void()> Ouvrir;
    } cas[] = {
        {"devis, client (F4)", "Aucun client : créez-en un dans Tiers ▸ Clients.", [this] { Devis()->RechercherClient(); }},
        {"devis, tiers payeur", "Aucun client : créez-en un dans Tiers ▸ Clients.", [this] { Devis()->ChercherPayeur(); }},
        {"commande fournisseur, fournisseur (F4)", "Aucun fournisseur : créez-en un dans Tiers ▸ Fournisseurs.",
         [this] { Montrer<TxVueFicheDevis>(QStringLiteral("ACHATS.COMMANDES.FICHE"))->RechercherClient(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Back to the failing values, so that a chooser which does not open cannot borrow what the
        // previous case saw.
        vu = TxVu();
        SurMontrerModal = choix;
        c.Ouvrir();
        EXPECT_EQ(vu.Message, QString::fromUtf8(c.Texte));
        EXPECT_TRUE(vu.OuvertApresChoisir) << "« Choisir » without a row closes nothing";
        EXPECT_FALSE(vu.ChoisirPermis) << "« Choisir » is off in an empty chooser";
        EXPECT_TRUE(vu.OuvertApresEntree) << "Enter without a row closes nothing";
        EXPECT_EQ(vu.Recherche, QStringLiteral("Rien ne correspond à cette recherche."));
    }

    // The article chooser over the whole catalogue, empty.
    QString avant, apres;
    // This chooser has a driver of its own and a source that may still be reading when the dialog
    // comes up. Its message is taken twice, before and after a search, each time once the reading
    // is over.
    SurMontrerModal = [&](QDialog*) {
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        if (!p)
            return int(mrCancel);
        Attendre([p] { return !p->Source()->LectureEnCours(); }, 5000);
        avant = p->Grille()->MessageDonnees();
        p->Champ()->SetTexte(QStringLiteral("ZZZ"));
        // Called by hand so that the new text is taken up now; the wait that follows covers the
        // reading it starts.
        p->Tic();
        Attendre([p] { return !p->Source()->LectureEnCours(); }, 5000);
        apres = p->Grille()->MessageDonnees();
        return int(mrCancel);
    };
    int32_t id = 0;
    // The handler cancels, so no article is chosen and the function must say so.
    EXPECT_FALSE(xChoisirArticle(id));
    EXPECT_EQ(avant, QStringLiteral("Aucun article : créez-en un dans Catalogue ▸ Pièces."));
    EXPECT_EQ(apres, QStringLiteral("Rien ne correspond à cette recherche."));
}

// The house's check: on each main record form of a new dossier, every
// drop-down list, on whichever section shows it, either has a row to choose
// or says where its first row is made. (The documents' address and contact
// lists follow the third party chosen; their own pick lists are the table's.)
TEST_F(ListesVidesDossierNeuf, AucuneListeDesFichesNeuvesNEstMuette)
{
    const struct {
        const char* Nom;
        std::function<TxVueFiche*()> Ouvrir;
    } fiches[] = {
        {"client", [this] { return Montrer<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("0")); }},
        {"fournisseur",
         [this] { return Montrer<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("0")); }},
        {"représentant",
         [this] { return Montrer<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QStringLiteral("0")); }},
        {"transporteur",
         [this] { return Montrer<TxVueFicheTransporteur>(QStringLiteral("TIERS.TRANSPORTEURS.FICHE"), QStringLiteral("0")); }},
        {"article", [this] { return Montrer<TxVueFicheArticle>(QStringLiteral("CATALOGUE.ARTICLES.FICHE")); }},
        {"véhicule", [this] { return Montrer<TxVueFicheVehicule>(QStringLiteral("VEHICULES.FICHIER.FICHE"), QStringLiteral("0")); }},
        {"entrée de stock",
         [this] { return Montrer<TxVueFichePieceStock>(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTREE")); }},
    };
    // Silent lists are gathered and reported together at the end, so one run names them all, form
    // by form.
    QStringList muettes;
    for (const auto& c : fiches) {
        TxVueFiche* f = c.Ouvrir();
        ASSERT_TRUE(f) << c.Nom;
        // A list seen on several sections is examined once. The set is made anew for each form,
        // whose widgets are its own.
        QSet<TZov_ListeDeroulante*> vues;
        // A form without sections still gets one pass: 0 gives 1 pass with no activation, 4 gives
        // 4 passes.
        const int n = std::max(1, f->Sections()->NbRubriques());
        for (int i = 0; i < n; ++i) {
            if (f->Sections()->NbRubriques() > 0) {
                f->Sections()->Activer(f->Sections()->GetRubrique(i).Cle);
                QCoreApplication::processEvents();
            }
            for (TZov_ListeDeroulante* l : f->findChildren<TZov_ListeDeroulante*>()) {
                // A list skipped because it is hidden is not put in the set, so a later section
                // that shows it will have it examined. Disabled and read-only lists offer no
                // choice to make and are left aside.
                if (vues.contains(l) || !l->isVisibleTo(f->window()) || !l->isEnabled() || l->LectureSeule())
                    continue;
                vues.insert(l);
                // A list that opens a search (its box read-only) says nothing
                // of its own: the search does.
                const bool recherche = l->Tapable() || (l->Edit() && l->Edit()->isReadOnly());
                // A list is silent when it has no element, no sentence and no search to speak for
                // it. One of the three is enough to clear it.
                if (l->SansElement() && l->TexteVide().isEmpty() && !recherche)
                    muettes << QStringLiteral("%1 : %2 « %3 »").arg(QString::fromUtf8(c.Nom), l->objectName(), l->Titre());
            }
        }
    }
    EXPECT_TRUE(muettes.isEmpty()) << muettes.join(u'\n').toStdString();
}
