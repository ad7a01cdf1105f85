// Ranges and the article chooser from the running main window: Catalogue ▸
// Gammes, Nouveau, code "taille", values s, m, l, Enregistrer; the list
// shows 3 values and the form opens again on S, M, L. Then a quote: F4 on
// the code cell opens the multi-article chooser and two rows give two lines.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "screens/20-catalogue/Gammes.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/ControleNomme.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// The tests drive the main window and its forms over an embedded base, by clicks, keys and cell
// entries, then check the lists, the reopened forms and the stored rows. The fixture installs the
// document editor, the catalogue screens and their hooks before it starts the shell, and takes
// them down in the reverse direction. Modal boxes are answered by SurMontrerModal, which each test
// replaces as it moves from one step to the next. Closed forms are deleted through posted events,
// so the tests flush these before they look for the next form. These keys are the catalogue views
// that the teardown resets.
const QStringList ClesCatalogue = {QStringLiteral("CATALOGUE.ARTICLES"), QStringLiteral("CATALOGUE.MO"),
                                   QStringLiteral("CATALOGUE.FORFAITS"), QStringLiteral("CATALOGUE.GAMMES"),
                                   QStringLiteral("CATALOGUE.GAMMES.FICHE"), QStringLiteral("CATALOGUE.ARTICLES.FICHE")};

class CatalogueBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    // Declared after the session, so that it is destroyed first even without the explicit resets
    // of TearDown.
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Fixed screen areas keep window placement independent of the machine that runs the test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        Connexion().DansTransaction([] {
            // VAT: the model's codes, N20 by default.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
        });
        TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
        // Emptied after the inserts, so that lists read before them are not reused.
        TxReferences::Vider();
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        InstallerEditeurDocuments();
        InstallerEcransCatalogue();
        FSession = std::make_unique<TxSessionEssai>();
        // Comes last: the shell starts with the base filled, the hooks installed and the session
        // open.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // The tests' handlers capture their local variables by reference, and those are gone by
        // now. A box shown while the shell closes must not reach them.
        SurMontrerModal = nullptr;
        FShell.reset();
        // Widgets closed with deleteLater are still pending here. They go while the session and
        // the base exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        // Background reads have to end before the base is torn down below.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        // An empty class put under each key replaces what the installation registered, so nothing
        // of these screens stays behind for the next test.
        for (const QString& c : ClesCatalogue)
            TxRegistreVues::Enregistrer(c, TxClasseVue());
        SurChoisirArticle = nullptr;
        SurChoisirPlusieursArticles = nullptr;
        SurChoisirArticles = nullptr;
        SurSaisirQuantitesParGamme = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    template <class F>
    F* FicheOuverte()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<F*>(fenetres.last()->Fiche());
    }
    // Writes the article first, because the second record is tied to it by the id that the save
    // returns. That id is what the quote lines are compared with.
    static int32_t Article(const char* code, const char* libelle)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QString::fromUtf8(libelle);
        a.GestionStock = false;
        const int32_t id = TxArticles::Enregistrer(a);
        TxArticleRivura r;
        r.IdArticle = id;
        r.Nature = QStringLiteral("PIECE");
        Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
        return id;
    }
};

TEST_F(CatalogueBoutEnBout, GammePuisChoixDArticlesDansUnDevis)
{
    // Focus and key events depend on an active window, which a test run does not get by itself.
    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("CATALOGUE.GAMMES"));
    auto* liste = qobject_cast<TxVueGammes*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* fiche = FicheOuverte<TxVueFicheGamme>();
    ASSERT_TRUE(fiche);
    fiche->ChCode()->Focaliser();
    Taper(fiche->ChCode()->Edit(), QStringLiteral("taille"));
    QString m;
    int r = 0;
    // The values go to rows 0, 1 and 2 of the first column; m receives the message of a refused
    // entry.
    for (const char* v : {"s", "m", "l"})
        ASSERT_TRUE(fiche->EcrireCellule(r++, 0, QString::fromLatin1(v), m)) << v;
    SurMontrerModal = [](QDialog*) { return mrNo; };
    fiche->BtnEnregistrer()->Cliquer();
    // The list is refreshed by the save and not by the test, so the row is waited for. The code
    // typed as "taille" is expected back in capitals.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("CODE")), QStringLiteral("TAILLE"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("NB_LIGNES")), QStringLiteral("3"));
    // The old form has to be closed and really deleted, otherwise FicheOuverte could return it in
    // place of the one reopened from the list.
    for (auto* f : TxFenetreFiche::Toutes())
        f->Fiche()->Fermer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    liste->OuvrirLigne(0);
    fiche = FicheOuverte<TxVueFicheGamme>();
    ASSERT_TRUE(fiche);
    QStringList codes;
    for (const TxLigneGamme& l : fiche->Lignes())
        if (!l.Code.isEmpty())
            codes << l.Code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}));
    fiche->Fermer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A quote: F4 on the code cell, two rows picked.
    const int32_t a1 = Article("ART1", "Filtre à huile"), a2 = Article("ART2", "Filtre à air");
    QString titre;
    // Only the chooser has a current pilot; another box is answered no. For the chooser the title
    // is kept, which also tells the wait below that it was shown, and the first two rows are
    // accepted.
    SurMontrerModal = [&](QDialog* d) {
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        if (!p)
            return int(mrNo);
        titre = d->windowTitle();
        p->Grille()->SelectionnerLignes({0, 1});
        return int(mrOk);
    };
    // An empty key opens a new quote rather than a stored one.
    TxVueFiche::OuvrirFiche(QStringLiteral("VENTES.DEVIS.FICHE"), QStringLiteral("VENTES.DEVIS"), QString());
    auto* devis = FicheOuverte<TxVueFicheDevis>();
    ASSERT_TRUE(devis);
    QApplication::setActiveWindow(TxFenetreFiche::De(devis));
    QApplication::processEvents();
    devis->FeLignes->setFocus();
    devis->FeLignes->AllerA(0, clRef, false);
    QApplication::processEvents();
    ASSERT_TRUE(devis->FeLignes->EnEdition());
    // While a cell is edited the focus may sit on an inner editor, so keys go to the focused
    // widget and to the grid only if there is none.
    QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : devis->FeLignes;
    // "ART" is the start shared by both codes, ART1 and ART2.
    QTest::keyClicks(cible, QStringLiteral("ART"));
    QTest::keyClick(cible, Qt::Key_F4);
    ASSERT_TRUE(Attendre([&] { return !titre.isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(titre, QStringLiteral("Choisir un ou plusieurs articles"));
    // At least two, as the piece may hold further lines without an article; the exact count of
    // article lines is checked last. The assertion also protects the indexing that follows.
    ASSERT_GE(devis->Piece().Lignes.size(), 2);
    EXPECT_EQ(devis->Piece().Lignes[0].IdArticle, a1);
    EXPECT_EQ(devis->Piece().Lignes[1].IdArticle, a2);
    EXPECT_EQ(devis->Piece().NbLignesArticle(), 2);
}

// An unknown code on a quote line creates the article from the line; the
// save places it on the line, the parts list shows it and it opens again.
TEST_F(CatalogueBoutEnBout, ArticleCreeDepuisUneLigneDeDevis)
{
    QApplication::setActiveWindow(FShell.get());
    TxVueFiche::OuvrirFiche(QStringLiteral("VENTES.DEVIS.FICHE"), QStringLiteral("VENTES.DEVIS"), QString());
    auto* devis = FicheOuverte<TxVueFicheDevis>();
    ASSERT_TRUE(devis);
    // Label and price are entered before the code, because the new article's form is filled from
    // the line as it stands when the code is refused.
    ASSERT_TRUE(devis->SaisirCellule(0, clLib, QStringLiteral("Vidange")));
    ASSERT_TRUE(devis->SaisirCellule(0, clPu, QStringLiteral("12,5")));
    QStringList questions;
    // Answers yes to each box and keeps the text of its labels, so the question can be checked
    // after the call.
    SurMontrerModal = [&](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        questions << textes.join(u'|');
        return int(mrYes);
    };
    devis->SaisirCellule(0, clRef, QStringLiteral("ABC"));
    QApplication::processEvents();
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_TRUE(questions.first().contains(QStringLiteral("L'article « ABC » n'existe pas. Le créer ?")))
        << questions.join(u'\n').toStdString();
    auto* fiche = FicheOuverte<TxVueFicheArticle>();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(Nomme<TZov_Champ>(fiche, "Code")->Texte(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(fiche, "PrixHt")->Valeur(), 12.5);
    // 12.5 before tax at 20 percent gives 12.5 × 1.20 = 15.
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(fiche, "PrixTtc")->Valeur(), 15);
    QStringList apres;
    // From here a box is unexpected: it is recorded and answered no, and the list must still be
    // empty after the save.
    SurMontrerModal = [&](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        apres << textes.join(u'|');
        return int(mrNo);
    };
    // Saved, the form closes (the default after a save) and its window is
    // deleted at the next event loop that may delete it, which any nested
    // loop run meanwhile can be: the form is only read through a guard, and
    // what it wrote is read from the database.
    const QPointer<TxVueFicheArticle> garde(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    QApplication::processEvents();
    // What held the save back, when it did: a box, a field refused, consultation.
    const auto retenue = [&] {
        QStringList r = apres;
        if (!garde)
            return (r << QStringLiteral("fiche fermée")).join(u'\n').toStdString();
        for (TZov_ChampBase* c : garde->findChildren<TZov_ChampBase*>())
            if (c->isVisibleTo(garde) && (!c->SaisieCorrecte() || c->Signale()))
                r << QStringLiteral("champ %1 (%2) : %3").arg(c->objectName(), c->Titre(), c->Message());
        if (garde->Consultation())
            r << QStringLiteral("fiche en consultation");
        if (QWidget* f = QApplication::focusWidget())
            r << QStringLiteral("focus : %1").arg(f->objectName());
        return r.join(u'\n').toStdString();
    };
    // Looked up by code in the base, so it proves the save without touching the form. The same id
    // must then appear in the last save's key and on the quote line.
    const int32_t id = TxPiecesVente::ArticleParCode(QStringLiteral("ABC"));
    ASSERT_GT(id, 0) << retenue();
    EXPECT_EQ(DernierEnregistrement().CleEnreg, QString::number(id));
    EXPECT_TRUE(apres.isEmpty()) << apres.join(u'\n').toStdString();
    EXPECT_EQ(devis->FeLignes->MessageCourant(), QStringLiteral("L'article « ABC » est posé sur la ligne 1."));
    EXPECT_EQ(devis->Piece().Lignes[0].IdArticle, id);
    // The form may or may not be gone at this point. Closing what remains and flushing the
    // deletions makes the next FicheOuverte find only the reopened article.
    if (garde)
        if (TxFenetreFiche* f = TxFenetreFiche::De(garde))
            f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(garde.isNull());

    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("CATALOGUE.ARTICLES"));
    auto* liste = qobject_cast<TxVueArticles*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    // Exactly one row is expected, the article created from the quote.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("CODE")), QStringLiteral("ABC"));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte<TxVueFicheArticle>();
    ASSERT_TRUE(fiche);
    // The id and both prices are checked on a newly opened form, so they come from what was stored
    // and not from the form that was saved.
    EXPECT_EQ(fiche->Article().Id, id);
    EXPECT_EQ(Nomme<TZov_Champ>(fiche, "Code")->Texte(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(fiche, "PrixHt")->Valeur(), 12.5);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(fiche, "PrixTtc")->Valeur(), 15);
}

} // namespace
