// The catalogue screens on a copy of the model, through the real widgets:
// the parts and labour lists, the article choosers over the record
// selector, the range form and the quantity dialog.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Rorade.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/20-catalogue/ReglagesCatalogue.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/Gammes.h"
#include "tests/data/catalogue/CatalogueDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the real catalogue lists, forms and dialogs over the test database that the base fixture
// prepares. A test inserts rows with the static helpers, opens a view in the window held by the
// fixture, works its cells and buttons directly, then compares what the widgets show with what the
// database holds. Modal dialogs don't wait for a user: the hook set in SetUp logs their label
// texts and returns the answer the test has chosen. Preferences and session rights must be set
// before the view is built, as the tests do.
class EcransCatalogue : public Catalogue {
protected:
    TxEtatUi FEtat;
    // Replaced by each call to Liste or Fiche. The new window is built before the assignment
    // destroys the old one, so a view pointer kept from an earlier call is not to be used after
    // the next.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown, its label texts joined by '|'. Entries pile up over the whole
    // test, so a check about one action first clears the list.
    QStringList FBoites;
    // What a test does with each dialog shown; empty: cancel.
    std::function<int(QDialog*)> FRepondre;

    // The base fixture goes first, then the display settings, the session and the dialog hook are
    // laid over it. TearDown takes them down before calling the base again.
    void SetUp() override
    {
        Catalogue::SetUp();
        // Many tests read the rows right after a single processEvents, which holds only if the
        // reading is not left to run in the background.
        LectureFondActive = false;
        // Fixed density and work area: the sizes expected in pixels, such as 670 by 420 for the
        // quantity dialog, would otherwise depend on the machine's screen.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        OuvrirSession(true);
        // The hook captures the fixture, so it must not outlive it. It logs the texts before
        // asking FRepondre, so that they are kept whatever the answer, and a dialog that a test
        // did not expect is cancelled instead of blocking the run.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FRepondre ? FRepondre(d) : mrCancel;
        };
    }
    // The window goes first, while the hook, the session and the database are still there for
    // whatever the views do when destroyed. The hook is cleared next, before the fixture it
    // captures disappears.
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        Catalogue::TearDown();
    }
    // Closes the current session before opening another, so that a test can call it again to
    // change rights midway. The one argument sets both the administrator flag and the purchase
    // price option: with false, the user has neither, and the administrator flag can't hide a
    // missing right.
    static void OuvrirSession(bool prixAchat)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = prixAchat;
        Session().Ouvrir(u);
        TxOptionsFines o;
        o.VoitPrixAchat = prixAchat;
        o.RemiseMax = -1;
        Session().DefinirOptions(o);
    }
    // Creates an article in three steps and returns its id: the article itself, its companion
    // record carrying the nature, then stock and prices. Code and label are read as UTF-8, so
    // accents are allowed; the nature is plain Latin-1.
    static int32_t Piece(const char* code, const char* libelle, const char* nature = "PIECE", bool stock = true,
                         double prix = 10, double achat = 0)
    {
        // Labour is a service: its type allows the nature.
        TxArticle a = TxArticles::Nouveau(QLatin1String(nature) == QLatin1String("MO") ? QStringLiteral("PRESTATION")
                                                                                      : QStringLiteral("UNITE"));
        a.Code = QString::fromUtf8(code);
        a.Libelle = QString::fromUtf8(libelle);
        // The id comes from this save, and both the companion record and the update below depend
        // on it.
        const int32_t id = TxArticles::Enregistrer(a);
        TxArticleRivura r;
        r.IdArticle = id;
        r.Nature = QString::fromLatin1(nature);
        Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
        // Set by SQL after the save, so the row holds exactly the arguments, whatever the defaults
        // of a new article are. The values follow the order of the question marks, the id last.
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = ?, PRIX_BASE_HT = ?, "
                                            "DERNIER_PRIX_ACHAT = ? WHERE ID_ARTICLE = ?"),
                             {stock, prix, achat, id});
        return id;
    }
    // Shows a list view of type V and returns it once its first events are handled. The key is
    // given before the view is shown and activated. As the view is new at each call, a preference
    // written just before takes effect without reopening anything by hand.
    template <class V>
    V* Liste(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 700);
        auto* v = new V;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Without an argument the form opens on a new range; otherwise enreg is the id written as
    // text, as in Fiche(QString::number(g.Id)).
    TxVueFicheGamme* Fiche(const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 700);
        auto* f = new TxVueFicheGamme;
        f->SetCle(QStringLiteral("CATALOGUE.GAMMES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // Gives the values in row order, so comparing the result with a list checks the sort as well
    // as the content.
    static QStringList Colonne(TxSourceListe* s, const char* nom)
    {
        QStringList r;
        for (int i = 0; i < s->NbLignes(); ++i)
            r << s->Valeur(i, QString::fromLatin1(nom));
        return r;
    }
    // Saves a range whose values keep the order given and returns its id. Only the codes are
    // filled in: {"S", "M", "L"} gives three lines.
    static int32_t GammeDe(const char* code, std::initializer_list<const char*> valeurs)
    {
        TxGamme g = TxGammes::Nouvelle();
        g.Code = QString::fromLatin1(code);
        for (const char* v : valeurs) {
            TxLigneGamme l;
            l.Code = QString::fromUtf8(v);
            g.Lignes << l;
        }
        return TxGammes::Enregistrer(g);
    }
};

// ----- Lists -----------------------------------------------------------------------------

TEST_F(EcransCatalogue, FormeSimpleEtListeDeLaMainDOeuvre)
{
    // One article of each nature, so that each list has a row to show and a row to leave out.
    Piece("P1", "Filtre");
    Piece("MO1", "Vidange", "MO");
    // Written before the parts list is built. It stays in force for the labour list opened further
    // down, which must not follow it.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.LISTE_PIECES"), QStringLiteral("simple"));
    auto* pieces = Liste<TxVueArticles>(QStringLiteral("CATALOGUE.ARTICLES"));
    EXPECT_TRUE(pieces->Simple());
    EXPECT_TRUE(pieces->ABouton(QStringLiteral("ART_MOUVEMENTS")));
    EXPECT_EQ(Colonne(pieces->Source(), "CODE"), QStringList{QStringLiteral("P1")});

    auto* mo = Liste<TxVueMainOeuvre>(QStringLiteral("CATALOGUE.MO"));
    EXPECT_FALSE(mo->Simple());
    EXPECT_FALSE(mo->ABouton(QStringLiteral("ART_MOUVEMENTS")));
    EXPECT_TRUE(mo->ABouton(QStringLiteral("COPIER")));
    EXPECT_EQ(Colonne(mo->Source(), "CODE"), QStringList{QStringLiteral("MO1")});
    // ASSERT rather than EXPECT: the next line dereferences the column.
    ASSERT_TRUE(mo->Source()->Colonne(QStringLiteral("ATELIER_LIBELLE")));
    EXPECT_TRUE(mo->Source()->Colonne(QStringLiteral("ATELIER_LIBELLE"))->Visible);

    // "Nouveau" opens a new article of the list's nature.
    QStringList ouvertes;
    // The hook is global and captures a local by reference, so it is cleared as soon as the click
    // is done, before the local goes out of scope.
    SurOuvrirFiche = [&](const QString& v, const QString& e, const QString& d) { ouvertes << v + u'|' + e + u'|' + d; };
    mo->Bouton(QStringLiteral("NOUVEAU"))->OnClick(nullptr);
    SurOuvrirFiche = nullptr;
    // Three parts: the form's key, the record asked for, which carries the nature for the new
    // article, and the key given to the list the request came from.
    EXPECT_EQ(ouvertes, QStringList{QStringLiteral("CATALOGUE.ARTICLES.FICHE|NOUVEAU:NATURE=MO|CATALOGUE.MO")});
}

TEST_F(EcransCatalogue, ListeVideDeLaMainDOeuvre)
{
    // With a part in the table, the labour list is empty because of the nature it keeps, not
    // because there are no articles at all.
    Piece("P1", "Filtre");
    auto* mo = Liste<TxVueMainOeuvre>(QStringLiteral("CATALOGUE.MO"));
    EXPECT_EQ(mo->Source()->NbLignes(), 0);
    // Its criterion named: the active records only, by default.
    EXPECT_EQ(mo->Grille()->MessageDonnees(), QStringLiteral("Aucune main-d'œuvre ne correspond aux critères : Actif « Oui »."));
    // None: where the first row comes from.
    mo->Grille()->ViderFiltres();
    // Clearing the filters changes what is to be read; the message is final only once that reading
    // has ended.
    ASSERT_TRUE(Attendre([mo] { return !mo->Grille()->LectureEnCours(); }, 20000));
    // The expected text takes its button name from the button itself, so changing the caption
    // alone doesn't break the check.
    EXPECT_EQ(mo->Grille()->MessageDonnees(),
              QStringLiteral("Aucune main-d'œuvre pour l'instant : « %1 » crée la première.")
                  .arg(mo->Bouton(QStringLiteral("NOUVEAU"))->Libelle()));
}

TEST_F(EcransCatalogue, SansLeDroitDesPrixDAchat)
{
    const QStringList achat{QStringLiteral("Dernier achat"), QStringLiteral("Marge %"), QStringLiteral("PAMP"),
                            QStringLiteral("Frais"), QStringLiteral("Coefficient")};
    // The columns are declared according to the session open at that moment, so the session is
    // changed before the source is built, on each round.
    for (bool voit : {true, false}) {
        OuvrirSession(voit);
        // Firebird's one-row system table is enough here: the test looks only at the declared
        // columns, never at the rows.
        TxSourceListe s(QStringLiteral("SELECT 1 AS ID_ARTICLE FROM RDB$DATABASE"), QStringLiteral("ID_ARTICLE"));
        TxVueArticles::DeclarerColonnes(s, false);
        QStringList titres;
        for (const auto& c : s.Colonnes())
            titres << c->Titre;
        // Checks both directions. The round with the right proves that these titles exist; without
        // it, a renamed column would pass the round that expects it absent.
        for (const QString& t : achat)
            EXPECT_EQ(titres.contains(t), voit) << t.toStdString();
    }
}

TEST_F(EcransCatalogue, StockNonGereEtPrixNul)
{
    // No stock management, a selling price of 0 and a purchase price of 12: the stock and margin
    // cells must stay blank instead of showing a figure, as a margin rate has no meaning on a zero
    // price.
    Piece("P1", "Filtre", "PIECE", false, 0, 12);
    auto* v = Liste<TxVueArticles>(QStringLiteral("CATALOGUE.ARTICLES"));
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("STOCK_TOTAL")), QString());
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("MARGE")), QString());
    const QString prix = v->Source()->Valeur(0, QStringLiteral("PRIX_BASE_HT"));
    // StyleCellule takes the position among the visible columns, while Valeur takes a name, so the
    // position has to be looked up. It stays at -1 if the column is hidden, and the ASSERT then
    // stops the test before the grid is given a wrong index.
    int visible = -1;
    const auto colonnes = v->Source()->ColonnesVisibles();
    for (int i = 0; i < colonnes.size(); ++i)
        if (colonnes[i]->Nom == QLatin1String("PRIX_BASE_HT"))
            visible = i;
    ASSERT_GE(visible, 0);
    TColor fond = 0, texte = 0;
    bool gras = false;
    v->Grille()->StyleCellule(0, visible, prix, fond, texte, gras);
    EXPECT_EQ(texte, Couleurs().Danger) << prix.toStdString();
}

// "Mouvements" opens the stock movements filtered on the row's code;
// "Copier" opens a new article copied from the row.
TEST_F(EcransCatalogue, MouvementsEtCopieDeLaLigne)
{
    const int32_t id = Piece("P1", "Filtre");
    auto* v = Liste<TxVueArticles>(QStringLiteral("CATALOGUE.ARTICLES"));
    QStringList ecrans, fiches;
    SurOuvrirEcran = [&](const QString& cle) { ecrans << cle; };
    SurOuvrirFiche = [&](const QString& f, const QString& e, const QString& d) { fiches << f + u'|' + e + u'|' + d; };
    // Both buttons act on the current row, so one is made current before the clicks.
    v->Grille()->AllerA(0);
    v->Bouton(QStringLiteral("ART_MOUVEMENTS"))->OnClick(nullptr);
    v->Bouton(QStringLiteral("COPIER"))->OnClick(nullptr);
    SurOuvrirEcran = nullptr;
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ecrans, QStringList{QStringLiteral("STOCKS.MOUVEMENTS")});
    // The record part is "COPIER:" followed by the source article's id, which is how the form
    // learns what to copy.
    EXPECT_EQ(fiches, QStringList{QStringLiteral("CATALOGUE.ARTICLES.FICHE|COPIER:%1|CATALOGUE.ARTICLES").arg(id)});
}

// The ranges list counts the articles that carry a range, unless counts are off.
TEST_F(EcransCatalogue, ListeDesGammesEtSesComptes)
{
    const int32_t g = GammeDe("T", {"S", "M"});
    const int32_t art = Piece("TS", "T-shirt");
    // The range is attached in the first of the article's two range columns; this one article is
    // the count of 1 expected below.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ? WHERE ID_ARTICLE = ?"), {g, art});
    const struct {
        const char* Preference;
        const char* Articles;
    } cas[] = {{"AUTO", "1"}, {"NON", ""}, {"OUI", "1"}};
    for (const auto& c : cas) {
        // The view is rebuilt on each round because the preference must be in place before the
        // list is opened.
        TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.COMPTES_ARTICLES"), QString::fromLatin1(c.Preference));
        auto* v = Liste<TxVueGammes>(QStringLiteral("CATALOGUE.GAMMES"));
        ASSERT_EQ(v->Source()->NbLignes(), 1);
        // Stays at 2, for S and M, in all three cases: the preference governs the count of
        // articles, not the count of the range's own values.
        EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("NB_LIGNES")), QStringLiteral("2"));
        EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("NB_ARTICLES")), QString::fromLatin1(c.Articles)) << c.Preference;
    }
}

// An article a document names stays, with the reason in a box; an unused one goes.
TEST_F(EcransCatalogue, SuppressionDUnArticle)
{
    const int32_t garde = Piece("P1", "Filtre");
    Piece("P2", "Joint");
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE) VALUES (1, ?)"), {garde});
    auto* v = Liste<TxVueArticles>(QStringLiteral("CATALOGUE.ARTICLES"));
    ASSERT_EQ(v->Source()->NbLignes(), 2);
    // Answers yes to every dialog, the question before the deletion as well as the box that gives
    // the reason for a refusal.
    FRepondre = [](QDialog*) { return int(mrYes); };
    v->Grille()->AllerA(0);
    v->SupprimerLigne();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Des documents de vente, d'achat"))) << FBoites.join(u'\n').toStdString();
    // The refused article is still in row 0, so the unused one is still in row 1.
    v->Grille()->AllerA(1);
    v->SupprimerLigne();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES"), {}, -1), 1);
    // No WHERE is needed: the count just above has shown that a single article is left, and this
    // tells which one.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES"), {}, -1), garde);
}

// ----- Choosers and the selector ------------------------------------------------------------

TEST_F(EcransCatalogue, ChoixSansZoneDeRecherche)
{
    // The rows differ by what they match: BX by its code and by "Bougie", CX only by a label in
    // lower case, and the first two only by the word "frein". Searching "b" must give BX alone,
    // because the typed letter is raised to B and "bague" doesn't start with that.
    Piece("123A", "Disque de frein");
    Piece("9", "Plaquettes de frein");
    Piece("BX", "Bougie");
    Piece("CX", "bague");
    // Filled inside the dialog callback and checked after the chooser has returned, when its
    // widgets can no longer be read.
    struct Vu {
        bool Cachee = false;
        QString Filtre, Codes;
        QString Titre;
    } vu;
    QString colonne;
    FRepondre = [&](QDialog* d) {
        // There is no current selector when the dialog shown is of another kind; it is then simply
        // cancelled, and vu keeps its earlier content.
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        if (!p)
            return int(mrCancel);
        vu.Cachee = p->Champ()->isHidden();
        // colonne names the column whose filter is to be looked at. It is empty for the first
        // search, which goes through the search box and not through a column.
        vu.Filtre = colonne.isEmpty() ? QString() : p->Source()->Colonne(colonne)->Filtre;
        vu.Codes = Colonne(p->Source(), "CODE").join(u' ');
        vu.Titre = d->windowTitle();
        return int(mrCancel);
    };
    int32_t id = 0;
    // One letter: codes or labels starting with it, in upper case.
    EXPECT_FALSE(xChoisirArticle(id, QStringLiteral("b"), {}, {}));
    EXPECT_FALSE(vu.Cachee);
    EXPECT_EQ(vu.Codes, QStringLiteral("BX"));
    EXPECT_EQ(vu.Titre, QStringLiteral("Choisir un article"));

    // From here the search box is hidden and the text becomes a column filter. "123" goes to CODE
    // unchanged and keeps 123A; "frein" goes to LIBELLE as "*frein", since in both labels the word
    // comes at the end, not at the start.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.RECHERCHE_CHOIX_ARTICLES"), QStringLiteral("NON"));
    colonne = QStringLiteral("CODE");
    EXPECT_FALSE(xChoisirArticle(id, QStringLiteral("123"), {}, {}));
    EXPECT_TRUE(vu.Cachee);
    EXPECT_EQ(vu.Filtre, QStringLiteral("123"));
    EXPECT_EQ(vu.Codes, QStringLiteral("123A"));
    colonne = QStringLiteral("LIBELLE");
    QVector<int32_t> ids;
    EXPECT_FALSE(xChoisirArticles(ids, QStringLiteral("frein"), {}, {}, true));
    EXPECT_EQ(vu.Filtre, QStringLiteral("*frein"));
    // Codes are ordered as text, so 123A comes before 9.
    EXPECT_EQ(vu.Codes, QStringLiteral("123A 9"));
    EXPECT_EQ(vu.Titre, QStringLiteral("Choisir un ou plusieurs articles"));
}

TEST_F(EcransCatalogue, SelecteurTailleRechercheEtChoixMultiple)
{
    // The same label for all, so only the codes tell the rows apart, in the order A1, A2, A3.
    for (const char* c : {"A1", "A2", "A3"})
        Piece(c, "Frein");
    // Runs while xChoisirArticles is waiting for its dialog, so the selector is alive only inside
    // this function; its mrOk is what makes the choice count.
    FRepondre = [&](QDialog*) {
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        EXPECT_GE(p->Fenetre()->minimumWidth(), 640);
        EXPECT_GE(p->Fenetre()->minimumHeight(), 400);
        // A size below the minimum is asked for on purpose: the window must stay at least 640 wide
        // and the grid at least 120 high after the layout is redone.
        p->Fenetre()->resize(300, 200);
        p->Disposer();
        EXPECT_GE(p->Fenetre()->width(), 640);
        EXPECT_GE(p->Grille()->height(), 120);
        EXPECT_NE(p->EtiPlusieurs(), nullptr);

        // Typed then erased back: no new reading.
        const int lectures = p->NbLectures();
        Taper(p->Champ()->Edit(), QStringLiteral("x"));
        QTest::keyClick(p->Champ()->Edit(), Qt::Key_Backspace);
        // Called by hand, so the test doesn't wait for the search to start by itself. The text is
        // back to what was last read, so the count stays put; with "zzzz" the same call adds
        // exactly one reading.
        p->Tic();
        EXPECT_EQ(p->NbLectures(), lectures);
        // Nothing matches: the selector's own message.
        Taper(p->Champ()->Edit(), QStringLiteral("zzzz"));
        p->Tic();
        EXPECT_EQ(p->NbLectures(), lectures + 1);
        EXPECT_EQ(p->Grille()->MessageDonnees(), QStringLiteral("Rien ne correspond à cette recherche."));
        // Brings the three rows back, as the choices below need rows to point at.
        p->Champ()->SetTexte(QString());
        p->Tic();
        // None marked: the current row; marked: in the list's order.
        p->Grille()->AllerA(1);
        EXPECT_EQ(p->ClesChoisies().size(), 1);
        EXPECT_EQ(p->Source()->Valeur(1, QStringLiteral("CODE")), QStringLiteral("A2"));
        // Marked in the reverse order, the third row then the first, while the second is current.
        // The result must be A1 then A3: the list's order wins, and the current row no longer
        // counts once others are marked.
        p->Grille()->SelectionnerLignes({2, 0});
        return int(mrOk);
    };
    QVector<int32_t> ids;
    ASSERT_TRUE(xChoisirArticles(ids, {}, {}, {}, false));
    const QVector<int32_t> attendus{
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'A1'"), {}, 0),
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'A3'"), {}, 0)};
    EXPECT_EQ(ids, attendus);
}

// The article chooser shown: a click on the row cut by the bottom edge
// chooses that article without scrolling, so that a second click lands on
// it again.
TEST_F(EcransCatalogue, SelecteurUnClicSurLaLigneCoupeeNeDefilePas)
{
    // Padded to two digits, A01 to A40, so that text order is number order, and numerous enough to
    // overflow the grid. The temporary byte array lives until the end of the full expression, so
    // its pointer is valid throughout the call.
    for (int i = 1; i <= 40; ++i)
        Piece(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "Frein");
    QString attendu;
    FRepondre = [&](QDialog*) {
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        // The hook stands in for the modal display, so the window must be shown here before the
        // grid has real measurements and can receive clicks.
        p->Fenetre()->show();
        QCoreApplication::processEvents();
        TxGrilleListe* g = p->Grille();
        const int h = g->HauteurLigne();
        // Resizes the grid so that the data area ends half a row past a whole number of rows. With
        // rows of 24 and an area of 250, the remainder is 10 and the change is 12 - 10 = +2: 252
        // is ten whole rows plus 12 pixels.
        g->resize(g->width(), g->height() + h / 2 - g->ZoneDonnees().height() % h);
        const int coupee = g->PremiereLigne() + g->LignesVisibles();
        // A quarter of a row below the top of the cut row, so inside the half that shows. With
        // rows of 24, that is 6 pixels into the 12 visible ones.
        const QPoint point(g->GaucheColonne(0) + 10, g->ZoneDonnees().y() + g->LignesVisibles() * h + h / 4);
        // Checks the geometry before any click: if the point fell on another row, the checks below
        // would prove nothing.
        EXPECT_EQ(g->LigneSous(point.y()), coupee);
        const int premiere = g->PremiereLigne();
        QTest::mouseClick(g, Qt::LeftButton, {}, point);
        EXPECT_EQ(g->LigneCourante(), coupee);
        EXPECT_EQ(g->PremiereLigne(), premiere);
        // The delay exceeds the double-click interval, so Qt sees a second single click and not a
        // double click, which could close the selector.
        QTest::mouseClick(g, Qt::LeftButton, {}, point, QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(g->LigneCourante(), coupee);
        EXPECT_EQ(g->PremiereLigne(), premiere);
        // Read while the selector is still open, then compared with the id returned.
        attendu = p->Source()->Valeur(coupee, QStringLiteral("CODE"));
        return int(mrOk);
    };
    int32_t id = 0;
    ASSERT_TRUE(xChoisirArticle(id, {}, {}, {}));
    // Still empty if the callback never ran, in which case the comparison below would have nothing
    // to compare.
    ASSERT_FALSE(attendu.isEmpty());
    EXPECT_EQ(id, Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {attendu}, 0));
}

// Without a search box, the filter column's editor opens at the first
// showing only.
TEST_F(EcransCatalogue, EditeurDuFiltreOuvertUneFois)
{
    Piece("A1", "Frein");
    // The request is built by hand and given to a selector owned by the test, because the window
    // has to be shown, hidden and shown again, which a chooser call that returns on its answer
    // doesn't allow.
    TxDemandeSelecteur d;
    d.Titre = QStringLiteral("Choisir");
    d.Cle = QStringLiteral("CHOIX.ARTICLES");
    d.ChampCle = QStringLiteral("ID_ARTICLE");
    d.Sql = [](const QString& t) { return TxListeArticles::SqlRecherche(t, {}); };
    d.Colonnes = [](TxSourceListe& s) { TxVueArticles::PreparerSourceChoix(s, {}, {}); };
    // Hides the search box; the next line then says in which column the filter editor opens
    // instead.
    d.SansRecherche = true;
    d.ColonneFiltre = QStringLiteral("CODE");
    TxPiloteSelecteur p(d);
    EXPECT_TRUE(p.Champ()->isHidden());
    p.Fenetre()->show();
    // The editor opens some time after the window is shown, so its opening is waited for rather
    // than checked at once.
    ASSERT_TRUE(Attendre([&] { return p.FiltreOuvert(); }));
    EXPECT_TRUE(p.Grille()->EditeurFiltreOuvert());
    // Closes the editor as a user would, so that the second showing starts with it closed.
    QTest::keyClick(p.Grille()->EditeurFiltre(), Qt::Key_Escape);
    EXPECT_FALSE(p.Grille()->EditeurFiltreOuvert());
    p.Fenetre()->hide();
    p.Fenetre()->show();
    // An editor opened by a posted call would appear during these passes. Without them, the last
    // check could succeed just because nothing had had time to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.Grille()->EditeurFiltreOuvert());
}

TEST_F(EcransCatalogue, ConditionRefuseeParLaBase)
{
    Piece("A1", "Frein");
    // Proves that the callback ran: if the dialog never opened, its checks would be skipped
    // without any failure.
    bool ouvert = false;
    FRepondre = [&](QDialog*) {
        TxPiloteSelecteur* p = TxPiloteSelecteur::Courant();
        ouvert = true;
        EXPECT_EQ(p->Source()->NbLignesLues(), 0);
        // Only the beginning is compared, so the test doesn't depend on the details that follow
        // the colon.
        EXPECT_TRUE(p->Grille()->MessageDonnees().startsWith(QStringLiteral("La liste n'a pas pu se lire :")))
            << p->Grille()->MessageDonnees().toStdString();
        return int(mrCancel);
    };
    int32_t id = 0;
    // The extra condition names a column that doesn't exist, so the database rejects the query.
    // The dialog must still open, without rows and with the explanation in the grid, and the
    // chooser must return false when it is cancelled.
    EXPECT_FALSE(xChoisirArticle(id, {}, QStringLiteral("A.PAS_DE_COLONNE = 1"), {}));
    EXPECT_TRUE(ouvert);
}

// ----- Ranges -------------------------------------------------------------------------------

TEST_F(EcransCatalogue, FicheGammeValeursEtEnregistrement)
{
    TxVueFicheGamme* f = Fiche();
    f->ChCode()->SetTexte(QStringLiteral("taille"));
    QString m;
    // The cases run in order on the same form and build on one another. "36" is refused in row 1
    // because row 0 has it, and "bleu" in row 2 because codes are compared in upper case with the
    // BLEU accepted just before. A refused text leaves its row free for the next case.
    const struct {
        int Ligne;
        const char* Texte;
        bool Accepte;
        const char* Message;
    } cas[] = {
        {0, "36", true, ""},
        {1, "36", false, "La valeur 36 existe déjà."},
        {1, "BLEU", true, ""},
        {2, "bleu", false, "La valeur BLEU existe déjà."},
        {2, "s", true, ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(f->EcrireCellule(c.Ligne, 0, QString::fromUtf8(c.Texte), m), c.Accepte) << c.Texte;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Texte;
    }
    EXPECT_EQ(f->Lignes().size(), 4); // the trailing blank line
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // Read back from the database: three lines, as the blank one is not saved, with the codes in
    // upper case. The name, never typed, has taken the code.
    const TxGamme g = TxGammes::Lire(f->Gamme().Id);
    EXPECT_EQ(g.Code, QStringLiteral("TAILLE"));
    ASSERT_EQ(g.Lignes.size(), 3);
    EXPECT_EQ(g.Lignes[2].Code, QStringLiteral("S"));
    EXPECT_EQ(g.Lignes[2].Nom, QStringLiteral("S"));
    EXPECT_TRUE(f->ChCode()->LectureSeule());

    // A value a document uses keeps its code and stays.
    Ecrire(QStringLiteral("INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, ID_LIGNE_GAMME_1) VALUES (1, ?)"), {g.Lignes[0].Id});
    // Opens a new form in a new window, so f must be reassigned; the form it pointed to goes away
    // with the old window.
    f = Fiche(QString::number(g.Id));
    EXPECT_FALSE(f->EcrireCellule(0, 0, QStringLiteral("37"), m));
    EXPECT_EQ(m, QStringLiteral("Cette valeur est portée par des documents, des tarifs ou du stock : son code ne change plus."));
    // The lock applies to each value and not to the whole range: BLEU, which no document uses, can
    // still be renamed.
    EXPECT_TRUE(f->EcrireCellule(1, 0, QStringLiteral("ROUGE"), m));
    // RetirerValeur works on the current row, so the used value is made current first.
    f->TabLignes()->AllerA(0, 0, true);
    FBoites.clear();
    f->RetirerValeur();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("elle ne se retire pas."))) << FBoites.join(u'\n').toStdString();
    // Three values and the blank line: the refusal has removed nothing.
    EXPECT_EQ(f->Lignes().size(), 4);
}

// The data layer's refusal: its message in a box, nothing written, the form
// still modified.
TEST_F(EcransCatalogue, FicheGammeRefuseeParLesDonnees)
{
    TxVueFicheGamme* f = Fiche();
    f->ChCode()->SetTexte(QStringLiteral("COULEUR"));
    f->ChNom()->SetTexte(QStringLiteral("Couleurs"));
    QString m;
    // Column 1 is the name. The cell is accepted without a code, so the refusal can come only when
    // the form is saved.
    ASSERT_TRUE(f->EcrireCellule(0, 1, QStringLiteral("Sans code"), m));
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("une ligne de gamme a besoin d'un code.")))
        << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(f->Modifiee());
    // The range itself is not written either: a refused line leaves no header behind.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GAMMES"), {}, -1), 0);
}

TEST_F(EcransCatalogue, QuantitesParGamme)
{
    // The first range gives the rows and the second the columns, hence 3 by 4 below.
    const int32_t g1 = GammeDe("T", {"S", "M", "L"});
    const int32_t g2 = GammeDe("C", {"BLEU", "ROUGE", "VERT", "NOIR"});
    const int32_t art = Piece("TS", "T-shirt");
    const int32_t sans = Piece("SANS", "Sans gamme");
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"),
                         {g1, g2, art});
    {
        // The 0 is the number of decimals and the null pointer means no price function, hence no
        // information band. The second dialog, with 2 decimals and a function, shows the opposite
        // of both.
        TxMatriceQuantites m(art, QStringLiteral("T-shirt"), 0, nullptr);
        ASSERT_FALSE(m.Vide());
        EXPECT_EQ(m.NbRangees(), 3);
        EXPECT_EQ(m.NbColonnesValeurs(), 4);
        EXPECT_EQ(m.Fenetre()->width(), 670);
        EXPECT_EQ(m.Fenetre()->height(), 420);
        EXPECT_EQ(m.Bande(), nullptr);
        // Column 0 holds the row titles, so the values of the second range start at 1 and cell (0,
        // 1) is S with BLEU.
        EXPECT_EQ(m.Tableau()->Colonnes()[1].Titre, QStringLiteral("BLEU"));
        QString msg;
        EXPECT_TRUE(m.EcrireCellule(0, 1, QStringLiteral("2,5"), msg));
        EXPECT_EQ(m.LireCellule(0, 1), QStringLiteral("2"));
        EXPECT_TRUE(m.EcrireCellule(1, 2, QStringLiteral("3"), msg));
        // Emptying a cell withdraws its quantity: this cell must be missing from the result, just
        // like the two refused entries after it.
        EXPECT_TRUE(m.EcrireCellule(1, 2, QString(), msg));
        EXPECT_FALSE(m.EcrireCellule(1, 3, QStringLiteral("x"), msg));
        EXPECT_EQ(msg, QStringLiteral("Un nombre est attendu."));
        EXPECT_FALSE(m.EcrireCellule(1, 3, QStringLiteral("-1"), msg));
        EXPECT_EQ(msg, QStringLiteral("Une quantité n'est pas négative."));
        const QVector<TxQuantiteGamme> q = m.Quantites();
        ASSERT_EQ(q.size(), 1);
        // The quantity itself is 2, not 2.5 shown as 2: the number of decimals applies to the
        // stored value too.
        EXPECT_DOUBLE_EQ(q[0].Quantite, 2);
        EXPECT_GT(q[0].Id2, 0);
    }
    {
        // Giving a function is what creates the band, and the band widens the dialog from 670 to
        // 820 for the same four columns.
        TxMatriceQuantites m(art, QStringLiteral("T-shirt"), 2, [](int32_t, int32_t, double) {
            return QVector<TxPanneauInfoGamme>{{QStringLiteral("Prix"), QStringLiteral("10,00"), {}, false, false, 0}};
        });
        EXPECT_EQ(m.Fenetre()->width(), 820);
        EXPECT_EQ(m.Fenetre()->height(), 420);
        ASSERT_NE(m.Bande(), nullptr);
        EXPECT_EQ(m.Bande()->Message(),
                  QStringLiteral("Placez-vous sur une case : son prix, sa marge et son stock s'affichent ici."));
        QString msg;
        // A point is accepted as well as the comma used above, and the cell is shown again with a
        // comma and two decimals.
        EXPECT_TRUE(m.EcrireCellule(0, 1, QStringLiteral("2.5"), msg));
        EXPECT_EQ(m.LireCellule(0, 1), QStringLiteral("2,50"));
        // Writing in a cell is enough for the band to name its combination; no click is needed.
        EXPECT_EQ(m.Bande()->Combo(), QStringLiteral("S / BLEU"));
    }
    // The width grows with the number of columns and then stops: 910 for 12, but 960 for both 13
    // and 30.
    const struct {
        int Colonnes, Largeur;
    } tailles[] = {{4, 670}, {12, 910}, {13, 960}, {30, 960}};
    for (const auto& t : tailles)
        EXPECT_EQ(TailleQuantitesGamme(t.Colonnes, 3, false).width(), t.Largeur) << t.Colonnes;
    EXPECT_EQ(TailleQuantitesGamme(4, 3, true).width(), 820);

    FBoites.clear();
    QVector<TxQuantiteGamme> q;
    // An article without ranges has no grid to fill in: the call returns false without showing any
    // dialog, and q stays empty.
    EXPECT_FALSE(SaisirQuantitesParGamme(sans, QStringLiteral("Sans"), 0, q, nullptr));
    EXPECT_TRUE(FBoites.isEmpty());
    EXPECT_TRUE(q.isEmpty());
}

TEST_F(EcransCatalogue, PolitiqueDArrondiEtSonEssai)
{
    // Built by hand because Fiche creates only range forms. The order is the same: key, display,
    // then opening on an empty record for a new one.
    FFenetre = std::make_unique<TxFenetreEssai>(700, 520);
    auto* f = new TxVueFicheArrondi;
    f->SetCle(QStringLiteral("PARAM.ARRONDIS.FICHE"));
    FFenetre->Montrer(f);
    f->Ouvrir(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->LsMode()->Valeur(), QStringLiteral("PROCHE"));
    EXPECT_DOUBLE_EQ(f->NbTest()->Valeur(), 245);
    EXPECT_FALSE(f->ChCode()->LectureSeule());
    // Expected amounts go through the same money formatter as the form, so the test doesn't fix
    // the symbol or the separators.
    const auto m = [](double v) { return FormaterMontantSymbole(Monnaie::DepuisDouble(v)); };
    // With 0.99, 245 goes to 244.99, only 0.01 away, where 245.99 is 0.99 away. With 0.10, 2.45
    // lies halfway between 2.40 and 2.50, and the lower one is expected. With a step of 0 the
    // amount is unchanged, and the explanation says so instead of giving examples.
    const struct {
        double Pas;
        const char* Mode;
        double Essai;
        double Attendu;
        std::vector<double> Exemples;
    } cas[] = {{0.99, "PSY_PROCHE", 245, 244.99, {244.99, 246.99, 247.99}},
               {0.10, "PROCHE", 2.45, 2.40, {0.10, 0.20, 0.30}},
               {0, "PROCHE", 12.34, 12.34, {}}};
    for (const auto& c : cas) {
        f->NbPas()->SetValeur(c.Pas);
        f->LsMode()->SetValeur(QString::fromLatin1(c.Mode));
        f->NbTest()->SetValeur(c.Essai);
        // Called once the step, the mode and the amount are all set, so the result and the
        // explanation are those of the complete case.
        f->EssaiChange();
        EXPECT_EQ(f->EtiResultat()->Texte(), m(c.Essai) + QStringLiteral("   →   ") + m(c.Attendu)) << c.Mode;
        for (double e : c.Exemples)
            EXPECT_TRUE(f->EtiExplication()->Texte().contains(m(e))) << c.Mode << " " << e;
        if (c.Exemples.empty())
            EXPECT_TRUE(f->EtiExplication()->Texte().startsWith(QStringLiteral("Cette politique n'arrondit rien")));
    }
    EXPECT_TRUE(f->Modifiee());

    f->ChCode()->SetTexte(QStringLiteral("psy99"));
    f->ChLibelle()->SetTexte(QStringLiteral("Finir en ,99"));
    f->LsMode()->SetValeur(QStringLiteral("PSY_PROCHE"));
    // Just above the upper bound, then exactly on it below: the first is refused on the field
    // itself, the second is saved.
    f->NbPas()->SetValeur(10000);
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->NbPas()->Message(), QStringLiteral("Entre 0 et 9 999,99"));
    f->NbPas()->SetValeur(9999.99);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    // Typed as "psy99" and read back as PSY99: the code is saved in upper case.
    const TxPolitiqueArrondi lue = TxPolitiquesArrondi::Lire(QStringLiteral("PSY99"));
    EXPECT_TRUE(lue.Existant);
    EXPECT_EQ(lue.Mode, QStringLiteral("PSY_PROCHE"));
    // Compared as money and not as doubles, so binary rounding can't disturb the check.
    EXPECT_TRUE(lue.Pas == Monnaie::DepuisDouble(9999.99));

    // A second new one with the same code is refused on the field.
    f->Ouvrir(QString());
    f->ChCode()->SetTexte(QStringLiteral("PSY99"));
    f->ChLibelle()->SetTexte(QStringLiteral("Doublon"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));

    // Carried by a price type: not deletable.
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, ARRONDI) VALUES "
                                        "('PSYT', 'Psy', 9, TRUE, 'PSY99') MATCHING (CODE)"));
    EXPECT_EQ(xRefusSuppressionArrondi(QStringLiteral("PSY99")),
              QStringLiteral("1 tarif porte cette politique : elle ne peut pas être supprimée."));

    // The list, from the installer's key, shows it.
    auto* l = Liste<TxVueArrondis>(QStringLiteral("PARAM.ARRONDIS"));
    ASSERT_TRUE(Attendre([&] { return Colonne(l->Source(), "CODE").contains(QStringLiteral("PSY99")); }));
    InstallerEcransCatalogue();
    for (const char* cle : {"PARAM.ARRONDIS", "PARAM.ARRONDIS.FICHE"})
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
    // The registry is shared by the whole process. These keys are overwritten with an empty class
    // so that later tests don't find the real views under them.
    for (const char* cle : {"PARAM.ARRONDIS", "PARAM.ARRONDIS.FICHE"})
        TxRegistreVues::Enregistrer(QString::fromLatin1(cle), TxClasseVue());
}

TEST_F(EcransCatalogue, UniteDeMesureEtCodeDeLaNorme)
{
    FFenetre = std::make_unique<TxFenetreEssai>(640, 440);
    auto* f = new TxVueFicheUnite;
    f->SetCle(QStringLiteral("PARAM.UNITES.FICHE"));
    FFenetre->Montrer(f);
    f->Ouvrir(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->LsCodeNorme()->Valeur(), QStringLiteral("C62"));
    // Mixed case on purpose: the unit's code is kept as typed, so the SQL and the readings below
    // must write it the same way.
    f->ChCode()->SetTexte(QStringLiteral("Frf"));
    f->ChLibelle()->SetTexte(QStringLiteral("Forfait"));
    // One above the highest number of decimals allowed; the form reports it on the field and saves
    // nothing.
    f->NbDecimales()->SetValeur(7);
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->NbDecimales()->Message(), QStringLiteral("Entre 0 et 6"));
    f->NbDecimales()->SetValeur(0);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(TxUnitesMesure::Lire(QStringLiteral("Frf")).CodeNorme, QStringLiteral("C62"));

    // Norm codes written by other means: empty, outside the list, in lower case.
    const struct {
        const char* Stocke;
        const char* Montre;
        const char* Libelle;
        const char* Relu;
    } cas[] = {{"", "", "", ""}, {"ZZZ", "ZZZ", "Autre code de la norme", "ZZZ"}, {"mtk", "MTK", "Mètre carré", "MTK"}};
    // Each round writes the code straight into the table, opens the form, then saves it. ZZZ, not
    // in the list, is offered under a general label and survives the save; "mtk" is recognised as
    // MTK and written back in upper case. NULLIF stores an empty text as NULL.
    for (const auto& c : cas) {
        Connexion().Executer(QStringLiteral("UPDATE UNITES_MESURE SET CODE_NORME = NULLIF(?, '') WHERE CODE = 'Frf'"),
                             {QString::fromLatin1(c.Stocke)});
        f->Ouvrir(QStringLiteral("Frf"));
        EXPECT_EQ(f->LsCodeNorme()->Valeur(), QString::fromLatin1(c.Montre)) << c.Stocke;
        EXPECT_EQ(f->LsCodeNorme()->Libelle(), QString::fromUtf8(c.Libelle)) << c.Stocke;
        // The label differs on each round, so the form has a change of its own to save although
        // the norm code is not touched.
        f->ChLibelle()->SetTexte(QStringLiteral("Forfait ") + QString::fromLatin1(c.Stocke));
        ASSERT_TRUE(f->Enregistrer()) << c.Stocke;
        EXPECT_EQ(TxUnitesMesure::Lire(QStringLiteral("Frf")).CodeNorme, QString::fromLatin1(c.Relu)) << c.Stocke;
    }

    // A new unit with a taken code; a unit carried by a supplier line is not deletable.
    f->Ouvrir(QString());
    f->ChCode()->SetTexte(QStringLiteral("Frf"));
    f->ChLibelle()->SetTexte(QStringLiteral("Doublon"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
    const int32_t article = Piece("UNI-1", "Article à l'unité");
    // The order follows the links between the tables: the third party first, whose id RETURNING
    // gives, then its supplier record, then the line joining it to the article with the unit as
    // purchase unit. One transaction holds all three.
    Connexion().DansTransaction([&] {
        const int32_t fournisseur = int32_t(Connexion().ScalaireInt64(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN-U', 'FOURNISSEUR') RETURNING ID_TIERS"), {}, 0));
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {fournisseur});
        Connexion().Executer(
            QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, UNITE_ACHAT) VALUES (?, ?, 'Frf')"),
            {article, fournisseur});
    });
    EXPECT_EQ(xRefusSuppressionUnite(QStringLiteral("Frf")),
              QStringLiteral("1 article ou conditionnement porte cette unité : elle ne peut pas être supprimée."));

    auto* l = Liste<TxVueUnites>(QStringLiteral("PARAM.UNITES"));
    ASSERT_TRUE(Attendre([&] { return Colonne(l->Source(), "CODE").contains(QStringLiteral("Frf")); }));
    // The list may hold other units, so the row is looked up by its code. The wait just above has
    // made sure that it is there.
    const int r = int(Colonne(l->Source(), "CODE").indexOf(QStringLiteral("Frf")));
    EXPECT_EQ(l->Source()->Valeur(r, QStringLiteral("NB_AUTRES")), QStringLiteral("1"));
    InstallerEcransCatalogue();
    for (const char* cle : {"PARAM.UNITES", "PARAM.UNITES.FICHE"}) {
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
        TxRegistreVues::Enregistrer(QString::fromLatin1(cle), TxClasseVue());
    }
}

TEST_F(EcransCatalogue, ConditionnementEtSaContenance)
{
    FFenetre = std::make_unique<TxFenetreEssai>(680, 420);
    auto* f = new TxVueFicheConditionnement;
    f->SetCle(QStringLiteral("CATALOGUE.CONDITIONNEMENTS.FICHE"));
    FFenetre->Montrer(f);
    f->Ouvrir(QString());
    QCoreApplication::processEvents();
    // What a new packaging starts with: a content of 1, and active.
    EXPECT_DOUBLE_EQ(f->NbQuantite()->Valeur(), 1);
    EXPECT_TRUE(f->CbActif()->Coche());
    f->ChCode()->SetTexte(QStringLiteral("carton12"));
    f->ChLibelle()->SetTexte(QStringLiteral("Carton de 12"));
    f->LsUnite()->SetValeur(QStringLiteral("U"));
    // The order matters: both refused cases come first, each on its own field, and the accepted
    // one last, because a successful save locks the code. A content of 0 is refused while 0.0001
    // is saved.
    const struct {
        double Quantite;
        double Tare;
        const char* Champ; // the refused field, empty when saved
        const char* Message;
    } cas[] = {{0, 0, "Quantite", "Au moins une unité"}, {12, -1, "Tare", "Jamais négative"}, {0.0001, 0, "", ""}};
    for (const auto& c : cas) {
        f->NbQuantite()->SetValeur(c.Quantite);
        f->NbTare()->SetValeur(c.Tare);
        const bool ok = f->Enregistrer();
        // Tests the first character of the name: an empty name is the case where the save must
        // succeed.
        EXPECT_EQ(ok, *c.Champ == 0) << c.Quantite << " " << c.Tare;
        // The field is found by its object name, so Champ must be spelled exactly like the
        // widget's name.
        if (*c.Champ)
            EXPECT_EQ(f->findChild<TZov_Nombre*>(QString::fromLatin1(c.Champ))->Message(), QString::fromUtf8(c.Message));
    }
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    // Compared exactly, so a content this small must not be rounded on its way to the database and
    // back.
    EXPECT_EQ(TxConditionnements::Lire(QStringLiteral("CARTON12")).Quantite, 0.0001);
    f->NbQuantite()->SetValeur(12);
    // The subtitle follows the fields and not the record: it says 12 although 0.0001 is what has
    // been saved.
    EXPECT_EQ(f->SousTitreFiche(), QStringLiteral("Contenance proposée : 12 U"));
    f->CbActif()->SetCoche(false);
    f->NbTare()->SetValeur(0.25);
    EXPECT_TRUE(f->SousTitreFiche().endsWith(QStringLiteral("  -  plus proposé"))) << f->SousTitreFiche().toStdString();
    EXPECT_TRUE(f->SousTitreFiche().contains(QStringLiteral("  -  tare "))) << f->SousTitreFiche().toStdString();

    const int32_t article = Piece("COLIS-1", "Article en carton");
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_CONDITIONNEMENTS (ID_ARTICLE, CODE, QUANTITE) VALUES (?, 'CARTON12', 12)"),
                             {article});
    });
    EXPECT_EQ(xRefusSuppressionConditionnement(QStringLiteral("CARTON12")),
              QStringLiteral("1 article porte ce conditionnement : il ne peut pas être supprimé."));
    auto* l = Liste<TxVueConditionnements>(QStringLiteral("CATALOGUE.CONDITIONNEMENTS"));
    ASSERT_TRUE(Attendre([&] { return Colonne(l->Source(), "CODE").contains(QStringLiteral("CARTON12")); }));
    // Looked up by code, as the position in the list depends on the other packagings.
    const int r = int(Colonne(l->Source(), "CODE").indexOf(QStringLiteral("CARTON12")));
    EXPECT_EQ(l->Source()->Valeur(r, QStringLiteral("NB_ARTICLES")), QStringLiteral("1"));
    InstallerEcransCatalogue();
    for (const char* cle : {"CATALOGUE.CONDITIONNEMENTS", "CATALOGUE.CONDITIONNEMENTS.FICHE"}) {
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
        TxRegistreVues::Enregistrer(QString::fromLatin1(cle), TxClasseVue());
    }
}

TEST_F(EcransCatalogue, AtelierRenommeEtDesactive)
{
    // A second workshop, saved without the form, whose code will serve for the clash further down.
    TxAtelier autre = TxAteliers::Nouveau();
    autre.Code = QStringLiteral("CARRO");
    autre.Libelle = QStringLiteral("Carrosserie");
    TxAteliers::Enregistrer(autre);
    FFenetre = std::make_unique<TxFenetreEssai>(740, 300);
    auto* f = new TxVueFicheAtelier;
    f->SetCle(QStringLiteral("CATALOGUE.ATELIERS.FICHE"));
    FFenetre->Montrer(f);
    f->Ouvrir(QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->CbActif()->Coche());
    // Spaces and lower case on purpose: the saved code must be MECA, trimmed and in upper case.
    f->ChCode()->SetTexte(QStringLiteral("  meca "));
    f->ChLibelle()->SetTexte(QStringLiteral("Mécanique"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Atelier().Code, QStringLiteral("MECA"));
    EXPECT_TRUE(f->EtiUsage()->Texte().endsWith(QStringLiteral("Aucune fiche ne porte cet atelier : il peut être supprimé.")));
    // The code may change, not to another workshop's.
    f->ChCode()->SetTexte(QStringLiteral("CARRO"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code d'atelier existe déjà"));
    f->ChCode()->SetTexte(QStringLiteral("MECA2"));
    ASSERT_TRUE(f->Enregistrer());
    // The new code leads to the same id: renaming has changed the existing record instead of
    // adding one.
    EXPECT_EQ(TxAteliers::IdParCode(QStringLiteral("MECA2")), f->Atelier().Id);

    // Carried by a record: the deletion is refused with the data unit's message.
    const int32_t id = f->Atelier().Id;
    const int32_t piece = Piece("AT-1", "Pièce d'atelier");
    // Piece has already created the companion record, so an update is enough to attach the
    // workshop to it.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES_RIVURA SET ID_ATELIER = ? WHERE ID_ARTICLE = ?"), {id, piece});
    });
    // Opened again after the link is made, so that the usage text is built from the new state of
    // the database.
    f->Ouvrir(QString::number(id));
    EXPECT_TRUE(f->EtiUsage()->Texte().contains(QStringLiteral("1 fiche porte cet atelier : il ne se supprime pas, il se désactive.")))
        << f->EtiUsage()->Texte().toStdString();
    auto* l = Liste<TxVueAteliers>(QStringLiteral("CATALOGUE.ATELIERS"));
    ASSERT_TRUE(Attendre([&] { return Colonne(l->Source(), "CODE").contains(QStringLiteral("MECA2")); }));
    const int r = int(Colonne(l->Source(), "CODE").indexOf(QStringLiteral("MECA2")));
    EXPECT_EQ(l->Source()->Valeur(r, QStringLiteral("NB_FICHES")), QStringLiteral("1"));
    InstallerEcransCatalogue();
    // Checks that the installer has registered both keys, then empties each one so that the real
    // views don't remain for the tests that follow.
    for (const char* cle : {"CATALOGUE.ATELIERS", "CATALOGUE.ATELIERS.FICHE"}) {
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
        TxRegistreVues::Enregistrer(QString::fromLatin1(cle), TxClasseVue());
    }
}

} // namespace
