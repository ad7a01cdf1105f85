// The article form on a copy of the model, through the real widgets: its
// opening keys, the live price chain, what a type shows, the checks and
// the save in one transaction.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/RepriseStock.h"
#include "data/catalogue/Rorade.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/DialoguesArticle.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "screens/20-catalogue/Paliers.h"
#include "data/vehicles/Ateliers.h"
#include "tests/data/catalogue/CatalogueDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/ControleNomme.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Tests the article form from its opening key to the saved record. Two pure functions, the key
// reader and the layout by type, are checked first without a database; the rest opens the form on
// a test database, types into widgets found by name, saves and reads the record again. Modal
// dialogs are caught by one hook, which stores their texts in FBoites and answers through
// FRepondre. Two derived fixtures add price types and then ranges to the same base.
TEST(CleFicheArticle, SeLitSelonSesMotsCles)
{
    // Three shapes of key are read: a bare id, a copy with the source id, and a new article with
    // fields separated by bars. Keywords and codes are accepted in either case and come out in
    // capitals.
    struct Cas {
        const char* Cle;
        int32_t Id;
        bool Copie;
        const char* Nature;
        const char* Code;
        // Tells "no price given" from a price of 0. A price written "12,5" or "-3" is dropped,
        // leaving false and 0, while the code in the same key is still kept.
        bool AvecPrix;
        double Prix;
    } cas[] = {
        {"12", 12, false, "", "", false, 0},
        {"0", 0, false, "", "", false, 0},
        {"copier:12", 12, true, "", "", false, 0},
        {"NOUVEAU:NATURE=mo", 0, false, "MO", "", false, 0},
        {"NOUVEAU:NATURE=XYZ", 0, false, "", "", false, 0},
        {"NOUVEAU:CODE=abc|LIB=Vidange|PU=12.5|TVA=", 0, false, "", "ABC", true, 12.5},
        {"NOUVEAU:CODE=ABC|PU=12,5", 0, false, "", "ABC", false, 0},
        {"NOUVEAU:CODE=ABC|PU=-3", 0, false, "", "ABC", false, 0},
        {"", 0, false, "", "", false, 0},
    };
    // An unknown nature such as XYZ comes back empty and an empty key gives a blank new article;
    // neither is an error.
    for (const Cas& c : cas) {
        const TxCleFicheArticle r = LireCleFicheArticle(QString::fromUtf8(c.Cle));
        EXPECT_EQ(r.Id, c.Id) << c.Cle;
        EXPECT_EQ(r.Copie, c.Copie) << c.Cle;
        EXPECT_EQ(r.Nature, QString::fromLatin1(c.Nature)) << c.Cle;
        EXPECT_EQ(r.Code, QString::fromLatin1(c.Code)) << c.Cle;
        EXPECT_EQ(r.AvecPrix, c.AvecPrix) << c.Cle;
        EXPECT_DOUBLE_EQ(r.PrixHt, c.Prix) << c.Cle;
    }
}

TEST(CleFicheArticle, LaDispositionSuitLeType)
{
    struct Cas {
        const char* Type;
        // The flags follow this order in the rows below. COMPOSE trades the general page for the
        // components, TEXTE shows none of the five, and VOLUME is the one type here with a
        // thickness.
        bool Generale, CodeBarre, Famille, Composantes, Epaisseur;
    } cas[] = {
        {"UNITE", true, true, true, false, false},
        {"COMPOSE", false, true, true, true, false},
        {"TEXTE", false, false, false, false, false},
        {"SURFACE", true, true, true, false, false},
        {"VOLUME", true, true, true, false, true},
    };
    for (const Cas& c : cas) {
        const TxDispositionArticle d = DispositionDuType(QString::fromLatin1(c.Type));
        EXPECT_EQ(d.PageGenerale, c.Generale) << c.Type;
        EXPECT_EQ(d.CodeBarre, c.CodeBarre) << c.Type;
        EXPECT_EQ(d.Famille, c.Famille) << c.Type;
        EXPECT_EQ(d.Composantes, c.Composantes) << c.Type;
        EXPECT_EQ(d.Epaisseur, c.Epaisseur) << c.Type;
    }
    // The code heads the list of checks, so a form with several faults reports that one first.
    EXPECT_EQ(OrdreControlesArticle().first(), TxControleArticle::caCode);
}

class FicheArticle : public Catalogue {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown, holding its label texts joined by bars. Tests clear it before
    // the step whose messages they examine.
    QStringList FBoites;
    // Answers the next dialogs in place of the user; empty: cancel.
    std::function<int(QDialog*)> FRepondre;

    void SetUp() override
    {
        Catalogue::SetUp();
        // The tests compare positions and heights, so the scale is pinned rather than taken from
        // the screen in use.
        ForcerPixelsParPouce(96);
        // Labour articles propose the unit H. This form of insert works whether or not the model
        // already has it.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE) VALUES ('H', 'Heure') MATCHING (CODE)"));
        OuvrirSession(true);
        // Takes the place of showing each modal dialog, which would otherwise wait for a user. A
        // dialog that refuses its OK calls it again, so FRepondre can be asked several times for
        // the same dialog.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FRepondre ? FRepondre(d) : int(mrCancel);
        };
    }
    void TearDown() override
    {
        // The form goes first, while the session and the database it uses are still there.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        // A static hook: without this reset, a test that fails before clearing it would make the
        // saves of the following tests throw.
        TxVueFicheArticle::xEtapeEnregistrement = nullptr;
        Session().Fermer();
        Catalogue::TearDown();
    }
    static void OuvrirSession(bool prixAchat)
    {
        // Closing first lets a test call this again halfway through to change the rights. Forms
        // opened afterwards are the ones that show the change.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        // The administrator flag falls together with the purchase-price option, so the restricted
        // session does not keep the right by another road.
        u.EstAdmin = prixAchat;
        Session().Ouvrir(u);
        TxOptionsFines o;
        o.VoitPrixAchat = prixAchat;
        o.RemiseMax = -1;
        Session().DefinirOptions(o);
    }
    TxVueFicheArticle* Fiche(const QString& cle)
    {
        // The previous window is destroyed here. After a second call the test must use the new
        // pointer and look its fields up again.
        FFenetre = std::make_unique<TxFenetreEssai>(860, 700);
        auto* f = new TxVueFicheArticle;
        f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        // Lets the events posted during opening run, so the tests see the form settled.
        QCoreApplication::processEvents();
        return f;
    }
    static void Saisir(TZov_Nombre* n, const QString& texte)
    {
        n->Edit()->setFocus();
        // Selecting the whole content makes the typed text replace the old value instead of adding
        // to it.
        n->Edit()->selectAll();
        Taper(n->Edit(), texte);
        // The number field is also left, so what happens on leaving it has run before the test
        // reads the linked fields. The text version below keeps the focus.
        n->Edit()->clearFocus();
        QCoreApplication::processEvents();
    }
    static void Saisir(TZov_Champ* c, const QString& texte)
    {
        c->Edit()->setFocus();
        c->Edit()->selectAll();
        Taper(c->Edit(), texte);
        QCoreApplication::processEvents();
    }
};

TEST_F(FicheArticle, NouveauSelonLaNatureOuLaLigne)
{
    // The nature decides the rest: "mo" in small letters is read as MO and gives a service billed
    // by the hour, with H as both its units.
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:NATURE=mo"));
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("PRESTATION"));
    EXPECT_TRUE(Nomme<TZov_Case>(f, "PrestationHoraire")->Coche());
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "UniteVente")->Valeur(), QStringLiteral("H"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "UniteStock")->Valeur(), QStringLiteral("H"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "NatureRivura")->Valeur(), QStringLiteral("MO"));

    // A nature that is not known falls back to an ordinary unit article with an empty nature box.
    f = Fiche(QStringLiteral("NOUVEAU:NATURE=XYZ"));
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("UNITE"));
    EXPECT_TRUE(Nomme<TZov_ListeDeroulante>(f, "NatureRivura")->Valeur().isEmpty());
    // Words, not codes: the subtitle names the type, the valuation box its method.
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Pièces, pneus, fluides"));
    TZov_ListeDeroulante* valorisation = Nomme<TZov_ListeDeroulante>(f, "Valorisation");
    EXPECT_EQ(valorisation->Valeur(), QStringLiteral("DERPA"));
    EXPECT_EQ(valorisation->TexteElement(valorisation->IndexElement()), QStringLiteral("Dernier achat"));

    // The VAT code is given but empty, so the default 20 % rate applies: 12.5 × 1.2 = 15.
    f = Fiche(QStringLiteral("NOUVEAU:CODE=ABC|LIB=Vidange|PU=12.5|TVA="));
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Code")->Texte(), QStringLiteral("ABC"));
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Libelle")->Texte(), QStringLiteral("Vidange"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 12.5);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 15.0);
    // Values that came from the key are not stored yet, so the form has to count as modified.
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheArticle, UnCodeTvaInconnuDeLaLigneResteEtNeTaxeRien)
{
    // A known code, in any case, takes the table's spelling and its rate.
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=X1|PU=10|TVA=n20"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Tva")->Valeur(), QStringLiteral("N20"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 12.0);

    // An unknown code is kept as given (upper-cased), with a rate of 0: TTC = HT.
    f = Fiche(QStringLiteral("NOUVEAU:CODE=X2|PU=10|TVA=zz9"));
    EXPECT_EQ(f->Article().CodeTva, QStringLiteral("ZZ9"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Tva")->Valeur(), QStringLiteral("ZZ9"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 10.0);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 10.0);

    // Without a price, the code is still the one given.
    f = Fiche(QStringLiteral("NOUVEAU:CODE=X3|TVA=ZZ9"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Tva")->Valeur(), QStringLiteral("ZZ9"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 0.0);
}

TEST_F(FicheArticle, CopieSansCodeNiPrixDAchat)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("SRC");
    a.Libelle = QStringLiteral("Source");
    // Barcode and purchase costs are filled in so that the copy has something to drop; the label
    // is there to show what it keeps.
    a.CodeBarre = QStringLiteral("123456");
    a.DernierPrixAchat = Monnaie::DepuisEntier(7);
    a.Pamp = Monnaie::DepuisEntier(6);
    const int32_t id = TxArticles::Enregistrer(a);
    TxVueFicheArticle* f = Fiche(QStringLiteral("copier:%1").arg(id));
    EXPECT_TRUE(Nomme<TZov_Champ>(f, "Code")->Texte().isEmpty());
    EXPECT_TRUE(Nomme<TZov_Champ>(f, "CodeBarre")->Texte().isEmpty());
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Libelle")->Texte(), QStringLiteral("Source"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "DernierPrixAchat")->Valeur(), 0);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "Pamp")->Valeur(), 0);
    // This button copies the article, which needs a stored record; the unsaved copy has none.
    EXPECT_FALSE(f->BtnAction()->isEnabled());
    EXPECT_FALSE(f->Article().Existant);

    // An unknown id opens no form.
    auto* g = new TxVueFicheArticle;
    g->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    try {
        g->Ouvrir(QStringLiteral("999999"));
        // Reached when the opening did not throw, which would otherwise let the test pass in
        // silence.
        ADD_FAILURE() << "ouverte";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cet article n'existe plus."));
    }
    delete g;
}

TEST_F(FicheArticle, ChaineDesPrixALaFrappe)
{
    TxVueFicheArticle* f = Fiche(QString());
    // The rate is chosen before any price so that the tax-included price can follow the first
    // amounts typed.
    Nomme<TZov_ListeDeroulante>(f, "Tva")->ChoisirCode(QStringLiteral("N20"));
    Saisir(Nomme<TZov_Nombre>(f, "Coefficient"), QStringLiteral("2,5"));
    Saisir(Nomme<TZov_Nombre>(f, "DernierPrixAchat"), QStringLiteral("10"));
    // Traced: cost 10, price 10 × 2.5 = 25, with tax 25 × 1.2 = 30, margin 25 − 10 = 15, and 15 /
    // 25 = 60 %. The percentage is on the price, not on the cost.
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixRevientRef")->Valeur(), 10);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 25);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 30);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "MargeMontant")->Valeur(), 15);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "MargePourcent")->Valeur(), 60);

    // The chain also runs backwards: 36 / 1.2 = 30 before tax, so the coefficient becomes 30 / 10
    // = 3 and the margin 20. The typed 36 must come through unchanged.
    Saisir(Nomme<TZov_Nombre>(f, "PrixTtc"), QStringLiteral("36"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 30);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "Coefficient")->Valeur(), 3);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 36);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "MargeMontant")->Valeur(), 20);

    // Charges of 10 % on a purchase price of 10 give 1, and the reference cost follows to 11.
    Saisir(Nomme<TZov_Nombre>(f, "FraisPourcent"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "Frais")->Valeur(), 1);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixRevientRef")->Valeur(), 11);

    // Without the purchase-price right, no cost or margin shows.
    OuvrirSession(false);
    f = Fiche(QString());
    for (QWidget* w : std::initializer_list<QWidget*>{Nomme<TZov_Nombre>(f, "DernierPrixAchat"), Nomme<TZov_Nombre>(f, "Pamp"), Nomme<TZov_Nombre>(f, "Frais"), Nomme<TZov_Nombre>(f, "PrixRevient"),
                                                      Nomme<TZov_Nombre>(f, "PrixRevientRef"), Nomme<TZov_Nombre>(f, "MargeMontant"), Nomme<TZov_Nombre>(f, "MargePourcent")})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    EXPECT_TRUE(Nomme<TZov_Nombre>(f, "PrixHt")->isVisibleTo(f));
}

TEST_F(FicheArticle, LeTypeMontreEtCache)
{
    struct Cas {
        const char* Type;
        bool Generale, CodeBarre, Epaisseur;
    } cas[] = {{"COMPOSE", false, true, false}, {"TEXTE", false, false, false}, {"SURFACE", true, true, false}};
    for (const Cas& c : cas) {
        // The type also serves as the article's code, which keeps the three records distinct.
        const int32_t id = Article(c.Type, c.Type);
        TxVueFicheArticle* f = Fiche(QString::number(id));
        EXPECT_EQ(Nomme<QScrollArea>(f, "PageGenerale")->isVisibleTo(f), c.Generale) << c.Type;
        EXPECT_EQ(Nomme<TZov_Champ>(f, "CodeBarre")->isVisibleTo(f), c.CodeBarre) << c.Type;
        // The thickness field stays in its place and is greyed out, so its enabled state is tested
        // and not its visibility.
        EXPECT_EQ(Nomme<TZov_Nombre>(f, "Epaisseur")->isEnabled(), c.Epaisseur) << c.Type;
    }
}

// An empty "Dimensions et poids" block is hidden and "Facturation" takes its
// place; a type that measures, or a value in the block, shows it where it was.
TEST_F(FicheArticle, LeBlocDimensionsVideSeCacheEtLaFacturationMonte)
{
    // Created ahead of the loop because its weight must be stored before the form opens: that
    // single value is enough to show the block of a unit article.
    const int32_t pese = Article("PESE");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET POIDS_NET = 2.5 WHERE ID_ARTICLE = ?"), {pese});
    struct Cas {
        const char* Code;
        const char* Type;
        bool Montre;
    } cas[] = {{"VIDE", "UNITE", false}, {"PESE", "UNITE", true}, {"TOLE", "SURFACE", true}};
    // Will hold the height of the first invoicing row when the block is shown. -1 marks that no
    // case has measured it yet.
    int enPlace = -1;
    for (const Cas& c : cas) {
        // PESE already exists with its weight, so its id is reused instead of creating the code a
        // second time.
        const int32_t id = QLatin1String(c.Code) == QLatin1String("PESE") ? pese : Article(c.Code, c.Type);
        TxVueFicheArticle* f = Fiche(QString::number(id));
        EXPECT_EQ(Nomme<TZov_Nombre>(f, "Longueur")->isVisibleTo(f), c.Montre) << c.Code;
        EXPECT_EQ(Nomme<TZov_Nombre>(f, "PoidsNet")->isVisibleTo(f), c.Montre) << c.Code;
        const QList<TZov_Etiquette*> titres = Nomme<QScrollArea>(f, "PageGenerale")->findChildren<TZov_Etiquette*>();
        // The block's title is found by its text among the labels of the page, since its
        // visibility must follow that of the fields.
        const auto titre = std::find_if(titres.begin(), titres.end(),
                                        [](TZov_Etiquette* e) { return e->Texte() == QStringLiteral("Dimensions et poids"); });
        ASSERT_NE(titre, titres.end());
        EXPECT_EQ((*titre)->isVisibleTo(f), c.Montre) << c.Code;
        // With the block shown, the row's position is noted for later. With it hidden, the row
        // must stand exactly where the block's Longueur field stands.
        if (c.Montre)
            enPlace = Nomme<TZov_Nombre>(f, "QteMini")->y();
        else
            EXPECT_EQ(Nomme<TZov_Nombre>(f, "QteMini")->y(), Nomme<TZov_Nombre>(f, "Longueur")->y()) << c.Code; // the first invoicing row moved up
    }
    // Confirms that a shown block was measured; the comparisons below would mean nothing with -1.
    ASSERT_GT(enPlace, 0);

    // One form opening one record then the other never adds the shifts up.
    const int32_t vide = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'VIDE'"), {}, 0);
    const int32_t tole = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'TOLE'"), {}, 0);
    TxVueFicheArticle* f = Fiche(QString::number(vide));
    const int haut = Nomme<TZov_Nombre>(f, "QteMini")->y();
    EXPECT_LT(haut, enPlace);
    // Two rounds on the same form. A shift applied relative to the current position, and not to
    // the original one, would show as a drift in the second.
    for (int i = 0; i < 2; ++i) {
        f->Ouvrir(QString::number(tole));
        EXPECT_TRUE(Nomme<TZov_Nombre>(f, "Longueur")->isVisibleTo(f));
        EXPECT_EQ(Nomme<TZov_Nombre>(f, "QteMini")->y(), enPlace);
        f->Ouvrir(QString::number(vide));
        EXPECT_FALSE(Nomme<TZov_Nombre>(f, "Longueur")->isVisibleTo(f));
        EXPECT_EQ(Nomme<TZov_Nombre>(f, "QteMini")->y(), haut);
    }
}

TEST_F(FicheArticle, ControlesAvantEnregistrement)
{
    // Takes the code first, so that the new article below collides with it.
    Article("PRIS");
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=PRIS|LIB=Autre"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Code")->Message(), QStringLiteral("Ce code est déjà attribué"));

    // A used article keeps its code but for its case.
    const int32_t id = Article("UTILE");
    // One sales line is enough to make the article count as used, which the next line confirms
    // before the form is tried.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE) VALUES (1, ?)"), {id});
    ASSERT_TRUE(TxArticles::EstReference(id));
    f = Fiche(QString::number(id));
    Saisir(Nomme<TZov_Champ>(f, "Code"), QStringLiteral("AUTRE"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Code")->Message(),
              QStringLiteral("Cet article est sur des documents ou des mouvements : son code ne change plus"));

    // The type alone makes the net weight compulsory. The article was stored without one, and the
    // form refuses it when saving again.
    f = Fiche(QString::number(Article("LOURD", "POIDS")));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Nomme<TZov_Nombre>(f, "PoidsNet")->Message(), QStringLiteral("Obligatoire pour un article au poids"));

    // A minimum above the maximum, refused under the maximum before anything is
    // written; the service refuses it to every writer.
    f = Fiche(QStringLiteral("NOUVEAU:CODE=SEUILS|LIB=Seuils"));
    // The minimum is accepted while it is typed; the pair is compared at the save, and the message
    // goes under the maximum.
    Saisir(Nomme<TZov_Nombre>(f, "StockMin"), QStringLiteral("10"));
    Saisir(Nomme<TZov_Nombre>(f, "StockMax"), QStringLiteral("5"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Nomme<TZov_Nombre>(f, "StockMax")->Message(), QStringLiteral("Le stock minimum (10) dépasse le stock maximum (5)."));
    EXPECT_FALSE(TxArticles::CodeExiste(QStringLiteral("SEUILS"), 0));
    // The same pair is sent straight to the service, with no form between. Both roads must give
    // the same sentence.
    TxArticle seuils = TxArticles::Nouveau(QStringLiteral("UNITE"));
    seuils.Code = QStringLiteral("SEUILS");
    seuils.Libelle = QStringLiteral("Seuils");
    seuils.StockMinimum = 10;
    seuils.StockMaximum = 5;
    EXPECT_EQ(Refus<EZov>([&] { TxArticles::Enregistrer(seuils); }), QStringLiteral("Le stock minimum (10) dépasse le stock maximum (5)."));
    // No maximum (0) holds any minimum.
    Saisir(Nomme<TZov_Nombre>(f, "StockMax"), QStringLiteral("0"));
    EXPECT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();

    f = Fiche(QString::number(Article("KIT", "COMPOSE")));
    // A composed article without components has no single field to blame, so its refusal comes in
    // a box; the earlier ones are cleared first.
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Cet article se compose d'autres articles : ajoutez au moins une composante.")))
        << FBoites.join(u'\n').toStdString();
}

TEST_F(FicheArticle, EnregistreEtRelit)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=ABC|LIB=Vidange|PU=12.5|TVA=N20|NATURE=PIECE"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const int32_t id = f->Article().Id;
    // The id must be set on the open form by its own save, and the checks below read the database
    // with it.
    ASSERT_GT(id, 0);
    const TxArticle a = TxArticles::Lire(id);
    EXPECT_EQ(a.Code, QStringLiteral("ABC"));
    EXPECT_EQ(a.PrixBaseHt, Monnaie::DepuisDouble(12.5));
    // The tax-included price is stored as well: 12.5 at 20 % gives exactly 15, compared as money
    // and not as a floating number.
    EXPECT_EQ(a.PrixBaseTtc, Monnaie::DepuisEntier(15));
    EXPECT_EQ(LireArticleRivura(id).Nature, QStringLiteral("PIECE"));
    // Once the record is stored, the copy button becomes usable on the same form.
    EXPECT_TRUE(f->BtnAction()->isEnabled());

    // A second opening shows that the form rebuilds its fields from the database and not from what
    // was typed.
    f = Fiche(QString::number(id));
    EXPECT_EQ(Nomme<TZov_Champ>(f, "Code")->Texte(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 15);
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Tva")->Valeur(), QStringLiteral("N20"));
}

TEST_F(FicheArticle, UneEtapeQuiEchoueNEcritRien)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=NEUF|LIB=Neuf"));
    // The hook is called during the save and throws, as a failing later step would. The article
    // row must then be rolled back with the rest.
    TxVueFicheArticle::xEtapeEnregistrement = [](const TxArticle&) { throw EZov(QStringLiteral("Étape refusée")); };
    EXPECT_FALSE(f->Enregistrer());
    // The form must forget the id it may have received during the failed save; with an id kept,
    // the retry would go for an update of a row that is gone.
    EXPECT_EQ(f->Article().Id, 0);
    EXPECT_FALSE(f->Article().Existant);
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'NEUF'")), 0);
    ASSERT_FALSE(FBoites.isEmpty());
    // Thrown with a capital, searched with a small letter: the box places the message inside its
    // own sentence.
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("étape refusée")));

    // Retried: one insert.
    TxVueFicheArticle::xEtapeEnregistrement = nullptr;
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'NEUF'")), 1);
}

TEST_F(FicheArticle, ComptesDeLaFamilleEtRetourAuParametrage)
{
    // Adds a third rate, so the form should list three account rows, N20, R10 and R55, each with
    // an account in the family.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduite', 5.5, TRUE) MATCHING (CODE)"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FREIN', 'Freinage')"));
    for (const char* t : {"N20", "R10", "R55"})
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) "
                              "VALUES ('FREIN', ?, '706000', '607000')"),
               {QString::fromLatin1(t)});
    // These rows were written by SQL, behind the cached reference lists. Emptying the cache makes
    // the form read them.
    TxReferences::Vider();
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=DISQUE|LIB=Disque"));
    ASSERT_EQ(f->LignesComptes().size(), 3);
    // Replaces the fixture's hook to answer Yes to every dialog of this test, still recording the
    // texts. TearDown removes it like the other one.
    SurMontrerModal = [this](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        FBoites << textes.join(u'|');
        return int(mrYes);
    };
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "Famille")->ChoisirCode(QStringLiteral("FREIN")));
    // The change handler is called directly; it asks whether to take over the family's accounts,
    // and the Yes above accepts.
    f->FamilleChange();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("pour 3 taux de TVA"))) << FBoites.last().toStdString();
    for (int r = 0; r < 3; ++r) {
        // Column 3 holds the sale account and column 5 where the pair comes from: the family here,
        // the article once an account of its own is typed.
        EXPECT_EQ(f->ComptesLire(r, 3), QStringLiteral("706000")) << r;
        EXPECT_EQ(f->ComptesLire(r, 5), QStringLiteral("sa famille")) << r;
    }

    // An account of its own, then cleared: back to the proposal.
    QString m;
    ASSERT_TRUE(f->ComptesEcrire(0, 3, QStringLiteral("706100"), m));
    EXPECT_EQ(f->ComptesLire(0, 5), QStringLiteral("cet article"));
    EXPECT_FALSE(f->ComptesEcrire(0, 3, QStringLiteral("70-61"), m));
    EXPECT_EQ(m, QStringLiteral("Un compte ne porte que des lettres et des chiffres."));
    // Emptying the cell is accepted and puts the proposal back. The message is filled here on a
    // success, so a text in m does not by itself mean a refusal.
    ASSERT_TRUE(f->ComptesEcrire(0, 3, QString(), m));
    EXPECT_EQ(m, QStringLiteral("Revenu au paramétrage TVA : 706000"));
    EXPECT_EQ(f->ComptesLire(0, 3), QStringLiteral("706000"));
    EXPECT_EQ(f->ComptesLire(0, 5), QStringLiteral("sa famille"));

    // A purchase account is changed on one rate alone. The saved article is then asked by that
    // row's own VAT code, whatever order the rows are in.
    ASSERT_TRUE(f->ComptesEcrire(1, 4, QStringLiteral("607500"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(f->Article().Id);
    EXPECT_EQ(a.Famille, QStringLiteral("FREIN"));
    EXPECT_EQ(a.CompteDe(f->LignesComptes()[1].CodeTva).CompteAchat, QStringLiteral("607500"));
}

TEST_F(FicheArticle, DimensionDuPneuEtValiditeDuForfait)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:NATURE=PNEU|CODE=P1|LIB=Pneu"));
    // What is typed against what the field shows once left. Digits run together are split, the
    // load index 91V is dropped and a decimal point becomes a comma; the last row is not
    // recognised and stays as typed.
    const struct {
        const char* Tape;
        const char* Lu;
    } cas[] = {{"2055516", "205/55 R16"},
               {"195R15", "195 R15"},
               {"225/75 R17.5", "225/75 R17,5"},
               {"205/55 R16 91V", "205/55 R16"},
               {"095/55 R16", "095/55 R16"}};
    for (const auto& c : cas) {
        Nomme<TZov_Champ>(f, "PneuDimension")->SetTexte(QString::fromLatin1(c.Tape));
        // The text is rewritten when the field loses the focus, so it must first receive it.
        Nomme<TZov_Champ>(f, "PneuDimension")->Edit()->setFocus();
        Nomme<TZov_Champ>(f, "Libelle")->Edit()->setFocus(); // leaving the field
        QCoreApplication::processEvents();
        EXPECT_EQ(Nomme<TZov_Champ>(f, "PneuDimension")->Texte(), QString::fromLatin1(c.Lu)) << c.Tape;
    }
    FBoites.clear();
    // The field still holds 095/55 R16 from the last row, which could not be read, so the save is
    // refused with an example.
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(
        QStringLiteral("La dimension du pneu ne se lit pas. Tapez-la comme sur le flanc : 205/55 R16.")))
        << FBoites.last().toStdString();
    Nomme<TZov_Champ>(f, "PneuDimension")->SetTexte(QStringLiteral("205/55 R16"));
    // The text was set by code and not typed, so the form is marked as modified by hand before
    // saving.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxTechniqueArticle t = LireTechnique(f->Article().Id);
    // The single text is stored as three numbers: 205/55 R16 gives width 205, series 55 and
    // diameter 16.
    EXPECT_EQ(t.PneuLargeur, 205);
    EXPECT_EQ(t.PneuSerie, 55);
    EXPECT_DOUBLE_EQ(t.PneuDiametre, 16);

    f = Fiche(QStringLiteral("NOUVEAU:NATURE=FORFAIT|CODE=F1|LIB=Forfait"));
    // The end comes a month before the start. The refusal goes on the end date.
    Nomme<TZov_Date>(f, "ForfaitDu")->SetValeur(DateHeure::Depuis(2026, 6, 1));
    Nomme<TZov_Date>(f, "ForfaitAu")->SetValeur(DateHeure::Depuis(2026, 5, 1));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Nomme<TZov_Date>(f, "ForfaitAu")->Message(), QStringLiteral("La validité du forfait finit avant de commencer."));
}

TEST_F(FicheArticle, Composantes)
{
    const int32_t filtre = Article("FILTRE");
    Article("JOINT");
    const int32_t kit = Article("KIT", "COMPOSE");
    TxVueFicheArticle* f = Fiche(QString::number(kit));
    ASSERT_TRUE(Nomme<TZov_Tableau>(f, "Composantes")->isVisibleTo(f));
    EXPECT_FALSE(Nomme<QScrollArea>(f, "PageGenerale")->isVisibleTo(f));
    QString m;
    // The article is tried as a part of itself, and later the same part twice. Both are refused by
    // PoserComposante, each with its own message.
    EXPECT_FALSE(f->PoserComposante(0, kit, m));
    EXPECT_EQ(m, QStringLiteral("Un article ne peut pas se contenir lui-même."));
    // Column 0 takes a code in any case and stores the article's own spelling. Row 0 is the empty
    // typing row until then.
    ASSERT_TRUE(f->CompoEcrire(0, 0, QStringLiteral("filtre"), m)) << m.toStdString();
    EXPECT_EQ(f->CompoLire(0, 0), QStringLiteral("FILTRE"));
    EXPECT_FALSE(f->PoserComposante(1, filtre, m));
    EXPECT_EQ(m, QStringLiteral("Cet article est déjà une composante."));
    EXPECT_FALSE(f->CompoEcrire(1, 0, QStringLiteral("INCONNU"), m));
    EXPECT_TRUE(m.startsWith(QStringLiteral("Aucun article « INCONNU »")));
    // Quantite is what the line must hold after the attempt. The three refusals leave the starting
    // 1; "1 500" is read as 1500 and "2,5" as 2.5, the value saved further down.
    const struct {
        const char* Tape;
        bool Accepte;
        const char* Message;
        double Quantite;
    } cas[] = {{"0", false, "La quantité est strictement positive.", 1},
               {"-2", false, "La quantité est strictement positive.", 1},
               {"abc", false, "Un nombre est attendu.", 1},
               {"1 500", true, "", 1500},
               {"2,5", true, "", 2.5}};
    for (const auto& c : cas) {
        EXPECT_EQ(f->CompoEcrire(0, 3, QString::fromLatin1(c.Tape), m), c.Accepte) << c.Tape;
        // An accepted value must also empty the message left by the refusal before it.
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
        EXPECT_DOUBLE_EQ(f->Article().Composantes[0].Quantite, c.Quantite) << c.Tape;
    }
    ASSERT_TRUE(f->CompoEcrire(1, 0, QStringLiteral("JOINT"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(kit);
    // Two lines are stored and no third: the blank row kept for typing does not count.
    ASSERT_EQ(a.Composantes.size(), 2);
    EXPECT_EQ(a.Composantes[0].IdComposant, filtre);
    EXPECT_DOUBLE_EQ(a.Composantes[0].Quantite, 2.5);
}

TEST_F(FicheArticle, FournisseursEtConditionnements)
{
    for (const char* code : {"DUPONT", "MARTIN"}) {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"), {QString::fromLatin1(code)});
        // A supplier takes two rows, one in the common table and one in the suppliers' table that
        // points to it.
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) SELECT ID_TIERS FROM TIERS WHERE CODE = ?"),
               {QString::fromLatin1(code)});
    }
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('CARTON', 'Carton', 12, TRUE)"));
    // A standard content of 0 leaves PALETTE with no usable quantity to propose, unlike CARTON
    // with its 12.
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('PALETTE', 'Palette', 0, TRUE)"));
    TxArticle autre = TxArticles::Nouveau(QStringLiteral("UNITE"));
    autre.Code = QStringLiteral("AUTRE");
    autre.Libelle = QStringLiteral("Autre");
    TxConditionnementArticle colis;
    colis.Code = QStringLiteral("CARTON");
    colis.Quantite = 6;
    // Another article carries this barcode on a package, so that the form under test can collide
    // with it further down.
    colis.CodeBarre = QStringLiteral("3760001");
    autre.Conditionnements << colis;
    TxArticles::Enregistrer(autre);

    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=HUILE|LIB=Huile"));
    QString m;
    EXPECT_FALSE(f->FournEcrire(0, 0, QStringLiteral("PERSONNE"), m));
    EXPECT_EQ(m, QStringLiteral("Aucun fournisseur ne porte ce code"));
    // The code is matched in any case. With no other supplier on the article, this line takes the
    // principal mark without being asked.
    ASSERT_TRUE(f->FournEcrire(0, 0, QStringLiteral("dupont"), m)) << m.toStdString();
    EXPECT_EQ(f->FournLire(0, 6), QStringLiteral("1")); // the first is the principal
    ASSERT_TRUE(f->FournEcrire(1, 0, QStringLiteral("MARTIN"), m));
    EXPECT_TRUE(f->FournLire(1, 6).isEmpty());
    EXPECT_FALSE(f->FournEcrire(1, 4, QStringLiteral("0"), m));
    EXPECT_EQ(m, QStringLiteral("Strictement positive"));
    // Empty text in column 7 makes the supplier inactive. That has to come first, because the next
    // line checks that an inactive supplier cannot take the mark.
    ASSERT_TRUE(f->FournEcrire(1, 7, QString(), m));
    EXPECT_FALSE(f->FournEcrire(1, 6, QStringLiteral("1"), m));
    EXPECT_EQ(m, QStringLiteral("Un fournisseur inactif ne peut pas être le principal."));

    ASSERT_TRUE(f->CondEcrire(0, 0, QStringLiteral("carton"), m)) << m.toStdString();
    // Column 3 receives the standard content of the package, 12, and not the 6 that another
    // article uses for the same code.
    EXPECT_EQ(f->CondLire(0, 3), QStringLiteral("12")); // its standard content
    EXPECT_EQ(f->CondLire(0, 5), QStringLiteral("1"));
    ASSERT_TRUE(f->CondEcrire(1, 0, QStringLiteral("PALETTE"), m));
    EXPECT_FALSE(f->CondEcrire(1, 3, QStringLiteral("0"), m));
    EXPECT_EQ(m, QStringLiteral("Strictement positive"));
    ASSERT_TRUE(f->CondEcrire(0, 4, QStringLiteral("111"), m));
    // Two different checks on column 4: first a barcode already used by another line of this form,
    // then one already stored on another article. Each has its own message.
    EXPECT_FALSE(f->CondEcrire(1, 4, QStringLiteral("111"), m));
    EXPECT_EQ(m, QStringLiteral("Déjà porté par un autre conditionnement"));
    EXPECT_FALSE(f->CondEcrire(1, 4, QStringLiteral("3760001"), m));
    EXPECT_EQ(m, QStringLiteral("Ce code-barres désigne déjà un autre colis"));

    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(f->Article().Id);
    ASSERT_EQ(a.Fournisseurs.size(), 2);
    EXPECT_TRUE(a.Fournisseurs[0].Principal);
    EXPECT_EQ(a.Fournisseurs[0].CodeTiers, QStringLiteral("DUPONT"));
    ASSERT_EQ(a.Conditionnements.size(), 2);
    EXPECT_EQ(a.Conditionnements[0].Code, QStringLiteral("CARTON"));
    EXPECT_DOUBLE_EQ(a.Conditionnements[0].Quantite, 12);
}

TEST(CleFicheArticle, QuestionDeReactivationDuStock)
{
    // The text is built from a list of depots alone, so the cases need no database: stock on hand,
    // then reserved stock without any on hand, then no depot.
    TxDepotAZero d;
    d.CodeDepot = QStringLiteral("MAG");
    d.Physique = 3;
    const QString t = TexteReactivationStock({d});
    EXPECT_TRUE(t.contains(QStringLiteral("(MAG : 3 → 0)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("un inventaire « Réactivation du stock »")));
    // The sentence about backorders and reservations depends on Reserve: absent with 3 on hand and
    // nothing reserved, present with 0 on hand and 2 reserved.
    EXPECT_FALSE(t.contains(QStringLiteral("reliquats")));
    d.Physique = 0;
    d.Reserve = 2;
    EXPECT_TRUE(TexteReactivationStock({d}).contains(QStringLiteral("Ses reliquats et son réservé")));
    EXPECT_TRUE(TexteReactivationStock({}).contains(QStringLiteral("Aucune quantité n'est à remettre à zéro.")));
}

TEST_F(FicheArticle, StockRallumeRefuseSansRienEcrire)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("SANSSTOCK");
    a.Libelle = QStringLiteral("Sans stock");
    // Stock management starts off, so ticking it on the form is the switch that raises the
    // question.
    a.GestionStock = false;
    const int32_t id = TxArticles::Enregistrer(a);
    TxVueFicheArticle* f = Fiche(QString::number(id));
    Nomme<TZov_Case>(f, "GestionStock")->SetCoche(true);
    FBoites.clear();
    // FRepondre is not set, so the question is cancelled, which counts as a No.
    EXPECT_FALSE(f->Enregistrer()); // "Non"
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Réactiver la gestion du stock de cet article ?")));
    // Refusing also unticks the box, so the form again says what the database holds.
    EXPECT_FALSE(Nomme<TZov_Case>(f, "GestionStock")->Coche());
    EXPECT_FALSE(TxArticles::Lire(id).GestionStock);
}

// "Mouvements" opens the stock movements of the article, "Copier l'article" a copy.
TEST_F(FicheArticle, MouvementsEtCopieDeLaFiche)
{
    const int32_t id = Article("P1");
    TxVueFicheArticle* f = Fiche(QString::number(id));
    QStringList ecrans, fiches;
    // These hooks replace the opening of real screens and note what was asked. They refer to local
    // lists, so both are cleared before the test ends.
    SurOuvrirEcran = [&](const QString& cle) { ecrans << cle; };
    SurOuvrirFiche = [&](const QString& v, const QString& e, const QString& d) { fiches << v + u'|' + e + u'|' + d; };
    ASSERT_TRUE(f->BtnSecondaire()->isEnabled());
    f->BtnSecondaire()->Cliquer();
    ASSERT_TRUE(f->BtnAction()->isEnabled());
    f->BtnAction()->Cliquer();
    SurOuvrirEcran = nullptr;
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ecrans, QStringList{QStringLiteral("STOCKS.MOUVEMENTS")});
    // The copy goes through an ordinary opening key: COPIER and the id, the form the key reader
    // turns into a copy. The third part is the screen it was asked from.
    EXPECT_EQ(fiches, QStringList{QStringLiteral("CATALOGUE.ARTICLES.FICHE|COPIER:%1|CATALOGUE.ARTICLES").arg(id)});
}

// ----- Entry dialogs, the general page's other fields, the composed block --------------------

template <class T> T* Dans(QDialog* d, const char* nom)
{
    // Looks the control up by its object name at any depth in the dialog. A wrong name is reported
    // with that name, which a plain lookup would not do.
    T* t = d->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// Stands outside the fixture and returns the new id. The first row must exist before its id can be
// read and used in the suppliers' table.
int32_t Fournisseur(const char* code)
{
    TxConnexion& c = Connexion();
    c.Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"), {QString::fromLatin1(code)});
    const int32_t id =
        c.ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)}, 0);
    c.Executer(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    return id;
}

TEST_F(FicheArticle, DialogueDuFournisseur)
{
    const int32_t dupont = Fournisseur("DUPONT");
    Fournisseur("MARTIN");
    TxFournisseurArticle deja;
    deja.IdTiers = dupont;
    deja.CodeTiers = QStringLiteral("DUPONT");
    // The checks of a new entry, each refusing on its field.
    const struct {
        // Each row spoils one thing: a code nobody has, a supplier already on the article, an
        // equivalence of 0. Champ names the field that must carry the message.
        const char* Code;
        double Equivalence;
        const char* Champ;
        const char* Message;
    } cas[] = {{"PERSONNE", 1, "Code", "Aucun fournisseur ne porte ce code"},
               {"dupont", 1, "Code", "Ce fournisseur est déjà sur l'article"},
               {"MARTIN", 0, "Equivalence", "Strictement positive"}};
    for (const auto& c : cas) {
        TxFournisseurArticle e;
        // Set to inactive on purpose: the dialog must nevertheless open with the box ticked, since
        // a new entry starts active whatever this says.
        e.Actif = false;
        QString message;
        bool actif = false;
        int appels = 0;
        FRepondre = [&](QDialog* d) {
            // The first showing fills in the fields and presses OK. A refused OK shows the dialog
            // again, and that second call reads the message and cancels.
            if (++appels == 1) {
                actif = Dans<TZov_Case>(d, "Actif")->Coche();
                Taper(Dans<TZov_Champ>(d, "Code")->Edit(), QString::fromLatin1(c.Code));
                Dans<TZov_Nombre>(d, "Equivalence")->SetValeur(c.Equivalence);
                return int(mrOk);
            }
            message = Dans<TZov_ChampBase>(d, c.Champ)->Message();
            return int(mrCancel); // refused: the dialog stayed open
        };
        EXPECT_FALSE(xSaisirFournisseurArticle(e, {deja})) << c.Code;
        EXPECT_TRUE(actif) << c.Code; // a new entry starts active
        EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Code;
        EXPECT_EQ(e.IdTiers, 0) << c.Code; // cancelled: untouched
    }
    // A stored entry: its code is fixed, an equivalence of 0 shows 1.
    deja.Reference = QStringLiteral("R1");
    FRepondre = [](QDialog* d) {
        EXPECT_TRUE(Dans<TZov_Champ>(d, "Code")->LectureSeule());
        EXPECT_DOUBLE_EQ(Dans<TZov_Nombre>(d, "Equivalence")->Valeur(), 1);
        // The delay is a whole number of days once stored, rounded and not cut: 2.6 gives 3.
        Dans<TZov_Nombre>(d, "Delai")->SetValeur(2.6);
        return int(mrOk);
    };
    // The entry is in the list it is checked against, and it must not be refused as a duplicate of
    // itself.
    ASSERT_TRUE(xSaisirFournisseurArticle(deja, {deja}));
    EXPECT_DOUBLE_EQ(deja.EquivStockageAchat, 1);
    EXPECT_EQ(deja.DelaiLivraison, 3);
    EXPECT_EQ(deja.Reference, QStringLiteral("R1"));
}

TEST_F(FicheArticle, FournisseursParLeursBoutons)
{
    const int32_t dupont = Fournisseur("DUPONT");
    const int32_t martin = Fournisseur("MARTIN");
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=HUILE|LIB=Huile"));
    FRepondre = [](QDialog*) { return int(mrOk); };
    ASSERT_TRUE(f->FournAjouterTiers(dupont, QStringLiteral("DUPONT"), QString()));
    ASSERT_TRUE(f->FournAjouterTiers(martin, QStringLiteral("MARTIN"), QString()));
    // Sums the marks up in one string, one character per supplier in row order. The typing row has
    // no supplier id and is skipped.
    auto principaux = [f] {
        QString r;
        for (const TxFournisseurArticle& l : f->Article().Fournisseurs)
            if (l.IdTiers > 0)
                r += l.Principal ? u'P' : u'-';
        return r;
    };
    EXPECT_EQ(principaux(), QStringLiteral("P-")); // the first stays principal
    // Back to cancelling: the next boxes are refusals to read, not questions to accept.
    FRepondre = nullptr;
    FBoites.clear();
    EXPECT_FALSE(f->FournAjouterTiers(martin, QStringLiteral("MARTIN"), QString()));
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Ce fournisseur est déjà sur l'article.")));

    // Ticked in the dialog, the second takes the mark.
    Nomme<TZov_Tableau>(f, "Fournisseurs")->AllerA(1, 0, false);
    FRepondre = [](QDialog* d) {
        Dans<TZov_Case>(d, "Principal")->SetCoche(true);
        return int(mrOk);
    };
    f->FournModifier();
    // One principal at a time: ticking the second has taken the mark off the first.
    EXPECT_EQ(principaux(), QStringLiteral("-P"));

    // An inactive one is never made principal.
    QString m;
    // DUPONT, in row 0, is made inactive. The button then has to refuse it and leave the mark with
    // MARTIN.
    ASSERT_TRUE(f->FournEcrire(0, 7, QString(), m));
    Nomme<TZov_Tableau>(f, "Fournisseurs")->AllerA(0, 0, false);
    FRepondre = nullptr;
    FBoites.clear();
    f->FournPrincipal();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Un fournisseur inactif ne peut pas être le principal.")));
    EXPECT_EQ(principaux(), QStringLiteral("-P"));

    // Removing the principal leaves the only one, inactive, principal.
    Nomme<TZov_Tableau>(f, "Fournisseurs")->AllerA(1, 0, false);
    FRepondre = [](QDialog*) { return int(mrYes); };
    f->FournRetirer();
    EXPECT_EQ(principaux(), QStringLiteral("P"));
    EXPECT_EQ(f->FournLire(0, 0), QStringLiteral("DUPONT"));
}

TEST_F(FicheArticle, DialogueDuConditionnement)
{
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, UNITE_MESURE, QUANTITE, TARE, ACTIF) "
                          "VALUES ('CARTON', 'Carton', 'U', 12, 0.5, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('SAC', 'Sac', 25, TRUE)"));
    // An inactive package, left out of the choices for new entries but still needed by an entry
    // that already uses it.
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('VIEUX', 'Vieux', 4, FALSE)"));
    TxArticle autre = TxArticles::Nouveau(QStringLiteral("UNITE"));
    autre.Code = QStringLiteral("AUTRE");
    autre.Libelle = QStringLiteral("Autre");
    TxConditionnementArticle colis;
    colis.Code = QStringLiteral("CARTON");
    colis.Quantite = 6;
    colis.CodeBarre = QStringLiteral("3760001");
    autre.Conditionnements << colis;
    TxArticles::Enregistrer(autre);
    // The packages were just inserted by SQL, so the cached lists are emptied before a form reads
    // them.
    TxReferences::Vider();

    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=HUILE|LIB=Huile"));
    QString info;
    FRepondre = [&](QDialog* d) {
        Dans<TZov_ListeDeroulante>(d, "Colis")->ChoisirCode(QStringLiteral("CARTON"));
        // Read right after the choice, because the information line is rebuilt from the chosen
        // package: its label, content with unit, and tare.
        info = Dans<TZov_Etiquette>(d, "Info")->Texte();
        Taper(Dans<TZov_Champ>(d, "CodeBarre")->Edit(), QStringLiteral("111"));
        return int(mrOk);
    };
    ASSERT_TRUE(f->CondAjouter());
    EXPECT_EQ(info, QStringLiteral("Carton - contenance standard 12 U, tare 0,5"));
    ASSERT_EQ(f->Article().Conditionnements.size(), 2); // and the typing row
    EXPECT_DOUBLE_EQ(f->Article().Conditionnements[0].Quantite, 12); // the standard content proposed
    EXPECT_TRUE(f->Article().Conditionnements[0].ParDefaut);

    // The refusals of the second one, on their fields.
    const struct {
        // The first case meets the CARTON added above, the second a zero quantity, the third the
        // barcode 111 typed above, the last the one held by the article AUTRE.
        const char* Code;
        double Quantite;
        const char* CodeBarre;
        const char* Champ;
        const char* Message;
    } cas[] = {{"CARTON", 1, "", "Colis", "Ce conditionnement est déjà sur cet article"},
               {"SAC", 0, "", "Quantite", "Strictement positive"},
               {"SAC", 1, "111", "CodeBarre", "Déjà porté par un autre conditionnement"},
               {"SAC", 1, "3760001", "CodeBarre", "Ce code-barres désigne déjà un autre colis"}};
    for (const auto& c : cas) {
        QString message;
        int appels = 0;
        FRepondre = [&](QDialog* d) {
            // Same two steps as for a supplier: the first showing submits, the second reads the
            // message under the named field and cancels.
            if (++appels == 1) {
                Dans<TZov_ListeDeroulante>(d, "Colis")->ChoisirCode(QString::fromLatin1(c.Code));
                Dans<TZov_Nombre>(d, "Quantite")->SetValeur(c.Quantite);
                Dans<TZov_Champ>(d, "CodeBarre")->SetTexte(QString::fromLatin1(c.CodeBarre));
                return int(mrOk);
            }
            message = Dans<TZov_ChampBase>(d, c.Champ)->Message();
            return int(mrCancel);
        };
        EXPECT_FALSE(f->CondAjouter()) << c.Code;
        EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.CodeBarre;
    }

    // A unit no longer offered stays on its entry; changing it keeps its quantity.
    TxConditionnementArticle vieux;
    vieux.Code = QStringLiteral("VIEUX");
    vieux.Libelle = QStringLiteral("Vieux");
    // Differs from the standard content of 4. Opening and accepting the dialog must not replace it
    // with the standard one.
    vieux.Quantite = 3;
    QString libelle;
    FRepondre = [&](QDialog* d) {
        libelle = Dans<TZov_ListeDeroulante>(d, "Colis")->Libelle();
        return int(mrOk);
    };
    ASSERT_TRUE(xSaisirConditionnementArticle(vieux, 0, {vieux}));
    EXPECT_EQ(libelle, QStringLiteral("Vieux (plus proposé)"));
    EXPECT_DOUBLE_EQ(vieux.Quantite, 3);

    // The default moves, and removing it gives it back to the first.
    FRepondre = [](QDialog* d) {
        Dans<TZov_ListeDeroulante>(d, "Colis")->ChoisirCode(QStringLiteral("SAC"));
        return int(mrOk);
    };
    // CARTON is still the default at this point; SAC, added second, does not take the mark until
    // CondDefaut is called on its row.
    ASSERT_TRUE(f->CondAjouter());
    Nomme<TZov_Tableau>(f, "Conditionnements")->AllerA(1, 0, false);
    f->CondDefaut();
    EXPECT_EQ(f->CondLire(1, 5), QStringLiteral("1"));
    EXPECT_TRUE(f->CondLire(0, 5).isEmpty());
    FRepondre = [](QDialog*) { return int(mrYes); };
    // SAC held the default, so removing it must give the mark back to a remaining line, or the
    // article would have no default package.
    f->CondRetirer();
    EXPECT_EQ(f->CondLire(0, 5), QStringLiteral("1"));
}

TEST_F(FicheArticle, AutresTauxEtCoutDeReference)
{
    TxVueFicheArticle* f = Fiche(QString());
    Nomme<TZov_ListeDeroulante>(f, "Tva")->ChoisirCode(QStringLiteral("N20"));
    Saisir(Nomme<TZov_Nombre>(f, "Coefficient"), QStringLiteral("2"));
    Saisir(Nomme<TZov_Nombre>(f, "DernierPrixAchat"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 20);
    // The other rates are read whole under the blocks, not on the compact
    // field's missing message line.
    TZov_Etiquette* autres = Nomme<TZov_Etiquette>(f, "AutresTaux");
    EXPECT_TRUE(autres->Texte().startsWith(QStringLiteral("Autres taux :"))) << autres->Texte().toStdString();
    // The price before tax is 10 × 2 = 20, so the 10 % rate gives 22,00.
    EXPECT_TRUE(autres->Texte().contains(QStringLiteral("10 % Intermédiaire : 22,00")))
        << autres->Texte().toStdString();
    EXPECT_TRUE(Nomme<TZov_Nombre>(f, "PrixTtc")->Message().isEmpty());
    EXPECT_TRUE(autres->isVisibleTo(f));
    // Measures the same text with the label's own font and width, with a height too large to
    // matter. The label must be at least as tall as the wrapped lines.
    const QRect lignes = QFontMetrics(autres->PoliceRole())
                             .boundingRect(QRect(0, 0, autres->width(), 100000), Qt::TextWordWrap, autres->Texte());
    EXPECT_GE(autres->height(), lignes.height());
    // The page must also reserve the room: a label that ended below the minimum height could not
    // be scrolled to.
    EXPECT_LE(autres->geometry().bottom(), autres->parentWidget()->minimumHeight());
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "TtcParTaux")->NbElements(), 2);

    // Another rate picked by its TTC: the HT price stays.
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "TtcParTaux")->ChoisirCode(QStringLiteral("R10")));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Tva")->Valeur(), QStringLiteral("R10"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 20);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixTtc")->Valeur(), 22);

    // The reference cost follows the cost price on demand, the coefficient kept.
    Saisir(Nomme<TZov_Nombre>(f, "Frais"), QStringLiteral("2"));
    // Charges of 2 bring the cost price to 10 + 2 = 12. The reference is typed back to 10 so that
    // the button has a gap to close.
    Saisir(Nomme<TZov_Nombre>(f, "PrixRevientRef"), QStringLiteral("10"));
    Nomme<TZov_Bouton>(f, "RecalculRef")->Cliquer();
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixRevientRef")->Valeur(), 12);
    // The coefficient is read from its field and not written as a number, since the earlier
    // entries may have moved it. What counts is that the price is 12 times what is shown.
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "PrixHt")->Valeur(), 12 * Nomme<TZov_Nombre>(f, "Coefficient")->Valeur());
}

TEST_F(FicheArticle, ValorisationParLesEntreesEtCoutHoraire)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("FIFO1");
    a.Libelle = QStringLiteral("Valorisé en FIFO");
    // FIFO is not among the two methods offered for a new article; the list gains a third entry so
    // that this article keeps its own.
    a.Valorisation = QStringLiteral("FIFO");
    const int32_t id = TxArticles::Enregistrer(a);
    TxVueFicheArticle* f = Fiche(QString::number(id));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Valorisation")->NbElements(), 3); // DERPA, PAMP and its own
    // Asked relative to the page and not to the form, so the answer concerns the label itself.
    EXPECT_TRUE(Nomme<TZov_Etiquette>(f, "CoutApproche")->isVisibleTo(Nomme<QScrollArea>(f, "PageGenerale")));
    EXPECT_EQ(Nomme<TZov_Etiquette>(f, "CoutApproche")->Texte(),
              QStringLiteral("Coût approché : en FIFO, le coût réel se prend sur les entrées de stock, à la vente."));
    // Leaving FIFO hides the warning at once, before any save.
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "Valorisation")->ChoisirCode(QStringLiteral("PAMP")));
    EXPECT_FALSE(Nomme<TZov_Etiquette>(f, "CoutApproche")->isVisibleTo(Nomme<QScrollArea>(f, "PageGenerale")));
    f = Fiche(QString());
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Valorisation")->NbElements(), 2);

    // Labour: the hourly cost and the last purchase price follow each other.
    f = Fiche(QStringLiteral("NOUVEAU:NATURE=MO|CODE=MO1|LIB=Mécanique"));
    EXPECT_TRUE(Nomme<TZov_Nombre>(f, "CoutHoraire")->isVisibleTo(Nomme<QScrollArea>(f, "PageGenerale")));
    EXPECT_TRUE(Nomme<TZov_Case>(f, "MoPeinture")->isVisibleTo(Nomme<QScrollArea>(f, "PageGenerale")));
    // The cost typed fills the last purchase price and the average cost, 31 in both. The next
    // entry checks the other direction, from purchase price to hourly cost.
    Saisir(Nomme<TZov_Nombre>(f, "CoutHoraire"), QStringLiteral("31"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "DernierPrixAchat")->Valeur(), 31);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "Pamp")->Valeur(), 31);
    Saisir(Nomme<TZov_Nombre>(f, "DernierPrixAchat"), QStringLiteral("33"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "CoutHoraire")->Valeur(), 33);
    Nomme<TZov_Case>(f, "MoPeinture")->SetCoche(true);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(LireArticleRivura(f->Article().Id).MoPeinture);
    // The later of the two entries, 33, is the one stored.
    EXPECT_EQ(TxArticles::Lire(f->Article().Id).DernierPrixAchat, Monnaie::DepuisEntier(33));

    // Without the purchase-price right the hourly cost stays hidden.
    OuvrirSession(false);
    f = Fiche(QStringLiteral("NOUVEAU:NATURE=MO"));
    EXPECT_FALSE(Nomme<TZov_Nombre>(f, "CoutHoraire")->isVisibleTo(Nomme<QScrollArea>(f, "PageGenerale")));
}

TEST_F(FicheArticle, OptionDeLaNatureEtatEtAtelier)
{
    // Sundry: unticked a service, ticked a stocked unit.
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=D1|LIB=Divers"));
    // The choice of nature changes the type at once: DIVERS gives a service, and ticking its
    // option turns it into a stocked unit.
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "NatureRivura")->ChoisirCode(QStringLiteral("DIVERS")));
    EXPECT_TRUE(Nomme<TZov_Case>(f, "OptionNature")->isVisibleTo(f));
    EXPECT_EQ(Nomme<TZov_Case>(f, "OptionNature")->Libelle(), QStringLiteral("Géré en stock"));
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("PRESTATION"));
    Nomme<TZov_Case>(f, "OptionNature")->SetCoche(true);
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("UNITE"));

    // The longest option, the package's, is shown whole.
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "NatureRivura")->ChoisirCode(QStringLiteral("FORFAIT")));
    auto* option = Nomme<TZov_Case>(f, "OptionNature");
    EXPECT_EQ(option->Libelle(), QStringLiteral("Un compte de vente par composante"));
    QStringList coupes;
    // The hook reports each text that did not fit while painting. Grabbing the control forces the
    // painting; the hook is then removed, because it refers to the local list.
    DefinirSurTexteCoupe([&](const QPainter&, const QString& texte, const QRect&) { coupes << texte; });
    option->grab();
    DefinirSurTexteCoupe({});
    EXPECT_TRUE(coupes.isEmpty()) << coupes.join(u'|').toStdString();
    // Nor does a field laid after it cover its end.
    const QObjectList freres = option->parentWidget()->children();
    // Qt paints later siblings over earlier ones, so the visible ones that come after the option
    // are tested for an overlap with it.
    for (qsizetype k = freres.indexOf(option) + 1; k < freres.size(); ++k)
        if (auto* w = qobject_cast<QWidget*>(freres[k]); w && w->isVisibleTo(f) && w->geometry().intersects(option->geometry()))
            ADD_FAILURE() << "« " << w->objectName().toStdString() << " » recouvre l'option";
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "NatureRivura")->ChoisirCode(QStringLiteral("DIVERS")));

    // A state that makes records inactive unticks "Actif".
    Ecrire(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, LIBELLE, RENDS_ACTIF) VALUES ('ARTICLE', 'ARRET', 'Arrêté', FALSE)"));
    TxReferences::Vider();
    TxAtelier vieux = TxAteliers::Nouveau();
    vieux.Code = QStringLiteral("VIEUX");
    vieux.Libelle = QStringLiteral("Ancien atelier");
    // Inactive workshops are not offered as new choices, but an article already attached to one
    // must still show it.
    vieux.Actif = false;
    const int32_t idVieux = TxAteliers::Enregistrer(vieux);
    TxArticleRivura r;
    r.IdArticle = Article("P2");
    r.Nature = QStringLiteral("PIECE");
    r.IdAtelier = idVieux;
    // This save is called without the form, so the test opens the transaction that the form would
    // have opened.
    Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
    f = Fiche(QString::number(r.IdArticle));
    EXPECT_FALSE(Nomme<TZov_Case>(f, "OptionNature")->isVisibleTo(f)); // stored: the type is fixed
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Atelier")->DonneeCourante(), idVieux); // inactive, still shown
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "Etat")->ChoisirCode(QStringLiteral("ARRET")));
    EXPECT_FALSE(Nomme<TZov_Case>(f, "Actif")->Coche());

    // A workshop saved elsewhere reaches the list.
    TxAtelier neuf = TxAteliers::Nouveau();
    neuf.Code = QStringLiteral("CARRO");
    neuf.Libelle = QStringLiteral("Carrosserie");
    const int32_t idNeuf = TxAteliers::Enregistrer(neuf);
    // The workshop was created after the list was filled, so choosing it fails. The next line puts
    // the old one back as the current choice.
    EXPECT_FALSE(Nomme<TZov_ListeDeroulante>(f, "Atelier")->ChoisirDonnee(idNeuf));
    Nomme<TZov_ListeDeroulante>(f, "Atelier")->ChoisirDonnee(idVieux);
    // Simulates the notice sent when another screen saves a workshop. The list is filled again and
    // must keep the current choice, although that workshop is inactive.
    f->DonneesChangeesAilleurs(QStringLiteral("CATALOGUE.ATELIERS.FICHE"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Atelier")->DonneeCourante(), idVieux);
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "Atelier")->ChoisirDonnee(idNeuf));
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(LireArticleRivura(r.IdArticle).IdAtelier, idNeuf);
    const TxArticle a = TxArticles::Lire(r.IdArticle);
    // The state and the active flag are stored separately, and both must follow the choice made
    // above.
    EXPECT_EQ(a.Etat, QStringLiteral("ARRET"));
    EXPECT_FALSE(a.Actif);
}

TEST_F(FicheArticle, DesignationMiseEnForme)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=T1|LIB=Vidange"));
    // The editor is on another section, which has to be shown before the field can take the focus
    // and the keys.
    f->Sections()->Activer(QStringLiteral("DESCRIPTIF"));
    QCoreApplication::processEvents();
    Nomme<TZov_TexteRiche>(f, "Designation")->Rich()->setFocus();
    Taper(Nomme<TZov_TexteRiche>(f, "Designation")->Rich(), QStringLiteral("Vidange et filtre"));
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(f->Article().Id);
    // The typed words are stored as RTF, so the beginning of the format is checked here and the
    // plain words after reopening.
    EXPECT_TRUE(a.DesignationRtf.startsWith(QStringLiteral("{\\rtf"))) << a.DesignationRtf.toStdString();
    f = Fiche(QString::number(a.Id));
    // Trimmed, because only the words matter here and not the blanks the editor may add around
    // them.
    EXPECT_EQ(Nomme<TZov_TexteRiche>(f, "Designation")->Texte().trimmed(), QStringLiteral("Vidange et filtre"));

    // A text opens on it.
    f = Fiche(QString::number(Article("TXT", "TEXTE")));
    EXPECT_TRUE(Nomme<TZov_TexteRiche>(f, "Designation")->isVisibleTo(f));
}

TEST_F(FicheArticle, BlocDuCompose)
{
    // Sets both prices by SQL, straight in the row, so that the sums below start from known
    // figures.
    auto piece = [](const char* code, double achat, double vente) {
        const int32_t id = Article(code);
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET DERNIER_PRIX_ACHAT = ?, PRIX_BASE_HT = ? WHERE ID_ARTICLE = ?"),
                             {achat, vente, id});
        return id;
    };
    piece("PLAQ", 20, 50);
    piece("DISQ", 40, 90);
    TxVueFicheArticle* f = Fiche(QString::number(Article("KIT", "COMPOSE")));
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "CompoTva")->isVisibleTo(f));
    QString m;
    ASSERT_TRUE(f->CompoEcrire(0, 0, QStringLiteral("PLAQ"), m)) << m.toStdString();
    ASSERT_TRUE(f->CompoEcrire(1, 0, QStringLiteral("DISQ"), m)) << m.toStdString();
    // Two discs against one set of pads, so that a sum that forgot the quantities would give other
    // figures.
    ASSERT_TRUE(f->CompoEcrire(1, 3, QStringLiteral("2"), m));
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "CompoTva")->ChoisirCode(QStringLiteral("N20")));
    EXPECT_EQ(Nomme<TZov_Etiquette>(f, "CumulComposantes")->Texte(), QStringLiteral("2 composantes"));
    // No price: the sum, and neither gap to the price.
    EXPECT_EQ(Nomme<TZov_Nombre>(f, "CompoHt")->Message(), QStringLiteral("Vide : la somme"));
    EXPECT_FALSE(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(5))->isVisibleTo(f));
    // Traced: cost 20 + 2 × 40 = 100; price 50 + 2 × 90 = 230; with 20 % tax 276; margin 230 − 100
    // = 130.
    const double attendus[5] = {100, 100, 230, 276, 130};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(i))->isVisibleTo(f)) << i;
        EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(i))->Valeur(), attendus[i]) << Nomme<TZov_Etiquette>(f, QStringLiteral("CompoIntitule%1").arg(i))->Texte().toStdString();
    }
    // A price of its own reveals the two gaps: 250 − 230 = 20 against the sum of the parts, 250 −
    // 100 = 150 against their cost. With tax it makes 300.
    Saisir(Nomme<TZov_Nombre>(f, "CompoHt"), QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "CompoTtc")->Valeur(), 300);
    EXPECT_TRUE(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(6))->isVisibleTo(f));
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(5))->Valeur(), 20);
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, QStringLiteral("CompoTotal%1").arg(6))->Valeur(), 150);

    // The accounts typed for one code stay with it when the code changes.
    Saisir(Nomme<TZov_Champ>(f, "CompoVente"), QStringLiteral("706100"));
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "CompoTva")->ChoisirCode(QStringLiteral("R10")));
    EXPECT_EQ(Nomme<TZov_Champ>(f, "CompoVente")->Texte(), f->Article().CompteDe(QStringLiteral("R10")).CompteVente);
    EXPECT_NE(Nomme<TZov_Champ>(f, "CompoVente")->Texte(), QStringLiteral("706100"));
    // The price before tax stays at 250 when the rate changes: 250 × 1.1 = 275.
    EXPECT_DOUBLE_EQ(Nomme<TZov_Nombre>(f, "CompoTtc")->Valeur(), 275);
    ASSERT_TRUE(Nomme<TZov_ListeDeroulante>(f, "CompoTva")->ChoisirCode(QStringLiteral("N20")));
    EXPECT_EQ(Nomme<TZov_Champ>(f, "CompoVente")->Texte(), QStringLiteral("706100"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(f->Article().Id);
    EXPECT_EQ(a.CodeTva, QStringLiteral("N20"));
    EXPECT_EQ(a.PrixBaseHt, Monnaie::DepuisEntier(250));
    EXPECT_EQ(a.CompteDe(QStringLiteral("N20")).CompteVente, QStringLiteral("706100"));
}

// Stock switched back on with 3 units in one depot: "Non" saves nothing.
TEST_F(FicheArticle, StockRallumeAvecTroisUnitesDansUnDepot)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("TROIS");
    a.Libelle = QStringLiteral("Trois en stock");
    a.GestionStock = false;
    const int32_t id = TxArticles::Enregistrer(a);
    const int32_t depot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
    const QString code =
        Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"), {depot}, QString()));
    // Units left in a depot while stock management is off: this is the quantity that switching it
    // on again would set to 0.
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (?, ?, 3)"), {id, depot});
    TxVueFicheArticle* f = Fiche(QString::number(id));
    Nomme<TZov_Case>(f, "GestionStock")->SetCoche(true);
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    const QString question = FBoites.join(u'\n');
    EXPECT_TRUE(question.contains(code + QStringLiteral(" : 3 → 0"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("un inventaire « Réactivation du stock »")));
    EXPECT_FALSE(question.contains(QStringLiteral("Ses reliquats")));
    EXPECT_FALSE(Nomme<TZov_Case>(f, "GestionStock")->Coche());
    EXPECT_FALSE(TxArticles::Lire(id).GestionStock);
    // The question announces an inventory. After the refusal none may exist.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
}

// ----- Stock pages -------------------------------------------------------------------------

// The stock by depot is read when one of its two pages shows, by every way
// a page is reached, and again at each opening; a save reads it first.
TEST_F(FicheArticle, LeStockSeLitALaPremiereApparitionDeSaPage)
{
    const int32_t id = Article("STOCKE");
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ANNEXE', 'Annexe', TRUE)"));
    using Geste = std::function<void(TxVueFicheArticle*)>;
    // Five ways to reach the stock, each tried on a freshly opened form. The name goes into the
    // failure messages.
    const std::vector<std::pair<const char*, Geste>> gestes = {
        {"onglet", [](TxVueFicheArticle* f) { f->Sections()->Activer(QStringLiteral("DEPOTS")); }},
        {"Ctrl+Page suivante",
         [](TxVueFicheArticle* f) {
             // Bounded by the number of sections, so the walk ends even if the page is not met.
             for (int i = 0; i < f->Sections()->NbRubriques() && f->Sections()->CleActive() != QLatin1String("DEPOTS"); ++i)
                 f->Sections()->Parcourir(1);
         }},
        {"Alt et sa lettre",
         [](TxVueFicheArticle* f) {
             const QChar l = f->Sections()->Lettre(f->Sections()->IndexDe(QStringLiteral("DEPOTS")));
             ASSERT_FALSE(l.isNull());
             // The shortcut is sent to the widget that has the focus, as the keyboard would do, or
             // to the form when none has it.
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, l.toLower().toLatin1(),
                             Qt::AltModifier);
         }},
        {"refus d'un de ses champs", [](TxVueFicheArticle* f) { MontrerPageDe(Nomme<TZov_Tableau>(f, "Depots")); }},
        {"enregistrement", [](TxVueFicheArticle* f) {
             // Marked as modified so that the save has something to do while the general page
             // stays in front.
             f->MarquerModifiee();
             EXPECT_TRUE(f->Enregistrer());
         }},
    };
    for (const auto& [nom, geste] : gestes) {
        TxVueFicheArticle* f = Fiche(QString::number(id));
        EXPECT_EQ(f->Sections()->CleActive(), QStringLiteral("GENERAL")) << nom;
        EXPECT_TRUE(f->Stocks().isEmpty()) << nom << " : lu avant d'être montré";
        // One fill is waiting and nothing has been read: opening an article does not pay for a
        // stock page that may not be looked at.
        EXPECT_EQ(f->RemplissagesEnAttente(), 1) << nom;
        geste(f);
        QCoreApplication::processEvents();
        // The main depot and ANNEXE. Both are active, so they are listed even without any stock.
        EXPECT_EQ(f->Stocks().size(), 2) << nom;
        // The record read again after a save waits for the page again.
        EXPECT_EQ(f->RemplissagesEnAttente(), f->Sections()->CleActive() == QLatin1String("GENERAL") ? 1 : 0) << nom;
        // Ctrl+PgDown leaves every page's first cell as it showed.
        EXPECT_FALSE(f->Modifiee()) << nom;
    }
    // Opened again from the general page, it is read again at its page.
    TxVueFicheArticle* f = Fiche(QString::number(id));
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('TROISIEME', 'Troisième', TRUE)"));
    // Leaves the stock page before opening again. The third depot was added after the first
    // reading, so a list kept from before would give 2 and not 3.
    f->Sections()->Activer(QStringLiteral("GENERAL"));
    f->Ouvrir(QString::number(id));
    EXPECT_EQ(f->RemplissagesEnAttente(), 1);
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    EXPECT_EQ(f->Stocks().size(), 3);
}

TEST_F(FicheArticle, StockParDepotEtSeuils)
{
    const int32_t id = Article("STOCKE");
    const int32_t principal = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
    // Both added depots are inactive. ANNEXE stays visible because it holds 4 units, while VIDE
    // has none and is left out.
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ANNEXE', 'Annexe', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('VIDE', 'Vide', FALSE)"));
    const int32_t annexe = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ANNEXE'"), {}, 0);
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (?, ?, 4)"), {id, annexe});
    TxVueFicheArticle* f = Fiche(QString::number(id));
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    ASSERT_EQ(f->Stocks().size(), 2); // the empty inactive depot is not listed
    EXPECT_EQ(f->Stocks()[0].IdDepot, principal);
    EXPECT_TRUE(f->DepotsLire(0, 0).endsWith(QStringLiteral(" (principal)"))) << f->DepotsLire(0, 0).toStdString();
    EXPECT_EQ(f->DepotsLire(1, 0), QStringLiteral("ANNEXE (désactivé)"));
    EXPECT_EQ(f->DepotsLire(1, 1), QStringLiteral("4"));
    TColor couleur = Couleurs().Texte;
    // Calls the table's colour callback for the inactive row. It changes the colour passed in,
    // which starts as the normal one.
    Nomme<TZov_Tableau>(f, "Depots")->OnCouleurLigne(Nomme<TZov_Tableau>(f, "Depots"), 1, couleur);
    EXPECT_EQ(couleur, Couleurs().TexteFaible);

    // Thresholds written at once, the form left unmodified.
    const struct {
        int Colonne;
        const char* Tape;
        bool Accepte;
        const char* Message;
        const char* Mini;
        const char* Maxi;
    } cas[] = {{7, "2,5", true, "", "2,5", "0"},
               {8, "1", false, "Le stock minimum (2,5) dépasse le stock maximum (1).", "2,5", "0"},
               {8, "abc", false, "Un nombre est attendu.", "2,5", "0"},
               {8, "-1", false, "Un seuil n'est pas négatif.", "2,5", "0"},
               {7, "", true, "", "", ""},
               {8, "0", true, "", "0", "0"}};
    for (const auto& c : cas) {
        QString m;
        EXPECT_EQ(f->DepotsEcrire(0, c.Colonne, QString::fromLatin1(c.Tape), m), c.Accepte) << c.Tape;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
        EXPECT_EQ(f->DepotsLire(0, 7), QString::fromUtf8(c.Mini)) << c.Tape;
        EXPECT_EQ(f->DepotsLire(0, 8), QString::fromUtf8(c.Maxi)) << c.Tape;
    }
    EXPECT_FALSE(f->Modifiee());
    QString m;
    // Written to the database as soon as the cell is accepted, with no call to Enregistrer. The
    // form opened next proves it. A point is accepted as well as a comma.
    ASSERT_TRUE(f->DepotsEcrire(0, 7, QStringLiteral("2.5"), m));
    f = Fiche(QString::number(id));
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    ASSERT_FALSE(f->Stocks().isEmpty());
    EXPECT_DOUBLE_EQ(f->Stocks()[0].StockMinimum, 2.5);

    // A new article asks to be saved first.
    f = Fiche(QStringLiteral("NOUVEAU:CODE=NEUF|LIB=Neuf"));
    // Without a stored article there is no id to attach stock to, so the page explains itself
    // instead of listing depots.
    EXPECT_EQ(Nomme<TZov_Etiquette>(f, "AideDepots")->Texte(), QStringLiteral("Enregistrez l'article : son stock apparaîtra ici."));
}

TEST_F(FicheArticle, EmplacementsEtNumerosDeSerie)
{
    const int32_t id = Article("SERIE1", "SERIALISE");
    // Valued by lot, to make sure the serialised type, and not the valuation, decides how the
    // tracking page is named.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET VALORISATION = 'LOT' WHERE ID_ARTICLE = ?"), {id});
    const int32_t principal = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
    for (int i = 1; i <= 3; ++i)
        Ecrire(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE) VALUES (?, ?, ?)"),
               {principal, QStringLiteral("A%1").arg(i), QStringLiteral("Allée %1").arg(i)});
    // One of the three is switched off, so the choice should offer A1 and A2.
    Ecrire(QStringLiteral("UPDATE EMPLACEMENTS SET ACTIF = FALSE WHERE CODE = 'A3'"));
    TxVueFicheArticle* f = Fiche(QString::number(id));
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    // Serial numbers, not lots, for a serialised article valued by lot.
    const int i = f->Sections()->IndexDe(QStringLiteral("SUIVI"));
    EXPECT_EQ(f->Sections()->GetRubrique(i).Libelle, QStringLiteral("Numéros de série"));
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Suivi")->Colonnes()[1].Titre, QStringLiteral("N° de série"));

    // Runs the very query the location picker uses, with a filter that matches any code. Its
    // second column is the code.
    auto offerts = [f] {
        QStringList codes;
        auto q = Connexion().Requete(f->SqlEmplacementsLibres());
        q->Lier(QStringLiteral("F"), QStringLiteral("%"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            codes << Rogner(q->Champ(1).Texte());
        return codes.join(u' ');
    };
    EXPECT_EQ(offerts(), QStringLiteral("A1 A2"));
    EXPECT_TRUE(f->SqlEmplacementsLibres().endsWith(QStringLiteral("FETCH FIRST 200 ROWS ONLY")));
    const int32_t a1 = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_EMPLACEMENT FROM EMPLACEMENTS WHERE CODE = 'A1'"), {}, 0);
    // The link is stored at once, which is why A1 leaves the offered ones straight away and the
    // form is not marked as modified.
    ASSERT_TRUE(f->LierEmplacement(a1));
    EXPECT_EQ(f->EmplLire(0, 1), QStringLiteral("A1"));
    EXPECT_EQ(offerts(), QStringLiteral("A2"));
    EXPECT_FALSE(f->Modifiee());
    Nomme<TZov_Tableau>(f, "Emplacements")->AllerA(0, 0, false);
    // Removing asks first; Yes deletes the link in the database, as the count below shows.
    FRepondre = [](QDialog*) { return int(mrYes); };
    f->EmplRetirer();
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Emplacements")->NbLignes(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_EMPLACEMENTS")), 0);
}

// ----- Prices by price type and their tiers -------------------------------------------------

class TarifsFiche : public FicheArticle {
protected:
    int32_t FId = 0;
    int FPro = -1; // the row of the professional prices

    void SetUp() override
    {
        FicheArticle::SetUp();
        // Works whether or not the model already has these price types, and sets their order and
        // their active flag in both cases.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES ('PUBLIC', 'Prix public', 1, TRUE) "
                              "MATCHING (CODE)"));
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES ('PRO', 'Prix professionnels', 2, TRUE) "
                              "MATCHING (CODE)"));
        // The price types are cached, and they were just written by SQL.
        TxReferences::Vider();
        FId = Article("TARIFE");
        // The reference cost is 0, so the cost behind the coefficients is the last purchase price
        // of 80. The base price agrees with it: 80 × 1.25 = 100.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET DERNIER_PRIX_ACHAT = 80, PRIX_REVIENT_REF = 0, PRIX_BASE_HT = 100, "
                              "COEFFICIENT = 1.25, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
               {FId});
    }
    TxVueFicheArticle* Ouvrir()
    {
        TxVueFicheArticle* f = Fiche(QString::number(FId));
        // The row is found by its label, because other price types of the model may be listed
        // around it. A label that is not found leaves -1, which the check below reports.
        for (int r = 0; r < Nomme<TZov_Tableau>(f, "Tarifs")->NbLignes(); ++r)
            if (f->TarifsLire(r, 0) == QStringLiteral("Prix professionnels"))
                FPro = r;
        EXPECT_GE(FPro, 0);
        return f;
    }
};

TEST_F(TarifsFiche, CoefficientPrixEtRemise)
{
    TxVueFicheArticle* f = Ouvrir();
    EXPECT_TRUE(f->TarifsLire(FPro, 3).isEmpty()); // no line: the base price
    QString m;
    // Typing a coefficient creates the line and works its price out: 80 × 1.5 = 120.
    ASSERT_TRUE(f->TarifsEcrire(FPro, 2, QStringLiteral("1,5"), m)) << m.toStdString();
    EXPECT_EQ(f->TarifsLire(FPro, 3), FormaterNombre(120, Nomme<TZov_Tableau>(f, "Tarifs")->Colonnes()[3].Decimales));
    // The cost moves elsewhere on the form: the price follows, unedited.
    Nomme<TZov_Nombre>(f, "PrixRevientRef")->Edit()->setFocus();
    Nomme<TZov_Nombre>(f, "PrixRevientRef")->Edit()->selectAll();
    Taper(Nomme<TZov_Nombre>(f, "PrixRevientRef")->Edit(), QStringLiteral("100"));
    // Leaving the field makes 100 the cost. The line keeps its coefficient, so its price becomes
    // 100 × 1.5 = 150.
    Nomme<TZov_Nombre>(f, "PrixRevientRef")->Edit()->clearFocus();
    EXPECT_EQ(f->TarifsLire(FPro, 3), FormaterNombre(150, Nomme<TZov_Tableau>(f, "Tarifs")->Colonnes()[3].Decimales));
    // The cases run in order on the same line. The switch to a discount must come before the
    // percentages, which go from -100 to 100 included, so -5 is valid and 100.5 is not.
    const struct {
        int Colonne;
        const char* Tape;
        bool Accepte;
        const char* Message;
    } cas[] = {{2, "abc", false, "Un nombre est attendu."},
               {3, "-1", false, "Pas de valeur négative."},
               {1, "inconnu", false, "Mode inconnu."},
               {1, "", false, "Pour ôter ce tarif, utilisez « Retirer le tarif »."},
               {1, "remise", true, ""},
               {4, "-5", true, ""},
               {4, "100.5", false, "Entre -100 et 100."},
               {4, "100", true, ""}};
    for (const auto& c : cas) {
        EXPECT_EQ(f->TarifsEcrire(FPro, c.Colonne, QString::fromLatin1(c.Tape), m), c.Accepte) << c.Tape;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
    }
    EXPECT_TRUE(f->TarifFige(FPro, 2)); // a discount line takes no coefficient
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    QVector<TxLigneTarif> lignes = TxTarifs::LignesArticle(FId);
    // One line is stored: a price type without a line of its own goes by the base price and writes
    // nothing.
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_EQ(lignes[0].TypeTarif, QStringLiteral("PRO"));
    EXPECT_EQ(lignes[0].Regles.Mode, QStringLiteral("REMISE"));
    EXPECT_DOUBLE_EQ(lignes[0].Regles.Remise, 100);

    // Removed on the form, deleted by the save.
    f = Ouvrir();
    Nomme<TZov_Tableau>(f, "Tarifs")->AllerA(FPro, 0, false);
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "RetirerTarif")->isEnabled());
    // The button depends on the current row and is usable here because that row has a line.
    f->RetirerTarif();
    EXPECT_TRUE(f->TarifsLire(FPro, 1).isEmpty());
    // RetirerTarif changes the form alone. The row in the database goes with this save.
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(TxTarifs::LignesArticle(FId).isEmpty());
}

TEST_F(TarifsFiche, UneLigneRefuseeNEcritRienDeLaFiche)
{
    TxVueFicheArticle* f = Ouvrir();
    Saisir(Nomme<TZov_Champ>(f, "Libelle"), QStringLiteral("Libellé changé"));
    QString m;
    ASSERT_TRUE(f->TarifsEcrire(FPro, 3, QStringLiteral("99"), m));
    // Fails the save while both the label and a price line are waiting. Neither may reach the
    // database.
    TxVueFicheArticle::xEtapeEnregistrement = [](const TxArticle&) { throw EZov(QStringLiteral("Ligne refusée")); };
    EXPECT_FALSE(f->Enregistrer());
    TxVueFicheArticle::xEtapeEnregistrement = nullptr;
    EXPECT_EQ(TxArticles::Lire(FId).Libelle, QStringLiteral("Article TARIFE"));
    EXPECT_TRUE(TxTarifs::LignesArticle(FId).isEmpty());
    ASSERT_EQ(f->Tarifs().size(), 1);
    // An id kept from the failed insert would send the retry to a row that was rolled back.
    EXPECT_EQ(f->Tarifs()[0].Id, 0); // the retry inserts it once
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxTarifs::LignesArticle(FId).size(), 1);

    // No active price type: an empty grid that says where they are made.
    Ecrire(QStringLiteral("UPDATE TYPES_TARIF SET ACTIF = FALSE"));
    TxReferences::Vider();
    f = Fiche(QString::number(FId));
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Tarifs")->NbLignes(), 0);
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Tarifs")->MessageVide(), QStringLiteral("Aucun type de tarif actif : créez-en dans Catalogue ▸ Types de tarifs."));
}

TEST_F(TarifsFiche, GrilleDesPaliers)
{
    TxReglesTarif r;
    r.Vider();
    FBoites.clear();
    // Emptied rules have no mode with tiers, so the editor returns false without showing anything.
    EXPECT_FALSE(xEditerPaliers(r, Monnaie::DepuisEntier(10), false, 20, QStringLiteral("Grille")));
    EXPECT_TRUE(FBoites.isEmpty()); // a mode without tiers opens nothing

    r.Mode = QStringLiteral("NET_QTE");
    TxGrilleTarif g(r, Monnaie::DepuisEntier(10), false, 20, QStringLiteral("Grille"));
    QString m;
    // The bounds are typed out of order on purpose. Each goes into the last row, the blank one
    // kept for typing.
    for (const char* b : {"50", "10", "20"}) {
        const int ligne = g.Tableau()->NbLignes() - 1;
        ASSERT_TRUE(g.PaliersEcrire(ligne, 0, QString::fromLatin1(b), m)) << b;
        ASSERT_TRUE(g.PaliersEcrire(ligne, 1, QStringLiteral("12,5"), m)) << b;
    }
    // The tiers are sorted when the row is left, not while it is being typed: 50, 10, 20 become
    // 10, 20, 50.
    g.PaliersLigneChangee();
    EXPECT_DOUBLE_EQ(g.Paliers()[0].Borne, 10);
    EXPECT_DOUBLE_EQ(g.Paliers()[2].Borne, 50);
    // The attempts go to row 3, the blank row after the three tiers. A space between digits is
    // refused here, whereas the component quantities accept it.
    const struct {
        int Colonne;
        const char* Tape;
        const char* Message;
    } refus[] = {{0, "1 000", "Un nombre est attendu."},
                 {0, "10", "Deux paliers portent la même borne."},
                 {1, "-2", "Pas de valeur négative dans une grille."}};
    for (const auto& c : refus) {
        EXPECT_FALSE(g.PaliersEcrire(3, c.Colonne, QString::fromLatin1(c.Tape), m)) << c.Tape;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
    }
    QVector<TxPalierTarif> p;
    // Verifier copies the tiers into p. The blank row is neither an error nor a fourth tier.
    ASSERT_TRUE(g.Verifier(p));
    ASSERT_EQ(p.size(), 3);
    // A value without a bound keeps the dialog open.
    ASSERT_TRUE(g.PaliersEcrire(3, 1, QStringLiteral("9"), m));
    FBoites.clear();
    EXPECT_FALSE(g.Verifier(p));
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Un palier a besoin d'une borne supérieure à zéro.")));

    r.Mode = QStringLiteral("REMISE_QTE");
    TxGrilleTarif remises(r, Monnaie::DepuisEntier(10), false, 20, QStringLiteral("Grille"));
    // In a discount mode the value is a percentage: 100 is the last one accepted and 100.01 is
    // refused.
    EXPECT_TRUE(remises.PaliersEcrire(0, 1, QStringLiteral("100"), m));
    EXPECT_FALSE(remises.PaliersEcrire(0, 1, QStringLiteral("100.01"), m));
    EXPECT_EQ(m, QStringLiteral("Une remise ne dépasse pas 100 %."));

    // From the form: the tiers come back on the line, and the count shows.
    TxVueFicheArticle* f = Ouvrir();
    ASSERT_TRUE(f->TarifsEcrire(FPro, 1, QStringLiteral("NET_QTE"), m));
    EXPECT_EQ(f->TarifsLire(FPro, 6), QStringLiteral("0 palier"));
    Nomme<TZov_Tableau>(f, "Tarifs")->AllerA(FPro, 0, false);
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "GrillePaliers")->isEnabled());
    FRepondre = [](QDialog* d) {
        auto* t = Dans<TZov_Tableau>(d, "Paliers");
        QString x;
        for (int i = 0; i < 3; ++i) {
            // Fills the dialog through the table's callback with the bounds 10, 20 and 30, then
            // accepts; the form must show three tiers on its line.
            t->OnEcrireCellule(t, i, 0, QString::number((i + 1) * 10), x);
            t->OnEcrireCellule(t, i, 1, QStringLiteral("9"), x);
        }
        return int(mrOk);
    };
    f->OuvrirGrillePaliers();
    EXPECT_EQ(f->TarifsLire(FPro, 6), QStringLiteral("3 paliers"));
    EXPECT_TRUE(Nomme<TZov_Etiquette>(f, "DetailTarif")->Texte().contains(QStringLiteral(" Grille :"))) << Nomme<TZov_Etiquette>(f, "DetailTarif")->Texte().toStdString();
}

// Creates a customer in its own transaction and returns the id given back by the insert, so no
// second query is needed.
int32_t ClientEssai(const char* code)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        id = int32_t(Connexion().ScalaireInt64(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"),
            {QString::fromLatin1(code)}, 0));
    });
    return id;
}

TEST_F(TarifsFiche, DialogueDeLException)
{
    TxExceptionTarif ex;
    ex.Vider();
    ex.IdArticle = FId;
    // The dialog object is built and questioned without being shown, so its controls and handlers
    // are called directly. 80 is the cost that links price and coefficient.
    TxFicheException d(ex, FId, QStringLiteral("TARIFE - Tarifé"), QStringLiteral("FREINS"), {},
                       Monnaie::DepuisEntier(80), 20);
    EXPECT_EQ(d.LsQuoi->Valeur(), QStringLiteral("ARTICLE"));
    EXPECT_EQ(d.LsPortee->Valeur(), QStringLiteral("CLIENT"));
    EXPECT_TRUE(d.ChClient->Texte().isEmpty());
    EXPECT_TRUE(d.ChClient->isVisibleTo(d.Fenetre()));
    EXPECT_FALSE(d.LsGamme->isVisibleTo(d.Fenetre())); // no combination
    EXPECT_EQ(d.LsMode->Valeur(), QStringLiteral("UNIQUE"));
    EXPECT_TRUE(d.CbActif->Coche());
    // Neither the tier grid nor the discount applies to a single price, so both are disabled in
    // the starting mode.
    EXPECT_FALSE(d.BtGrille->isEnabled());
    EXPECT_FALSE(d.NbRemise->isEnabled());
    FBoites.clear();
    EXPECT_FALSE(d.Verifier());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Choisissez le client."))) << FBoites.join(u'\n').toStdString();

    // Price and coefficient: the last typed wins.
    d.NbPrix->SetValeur(120);
    // Setting the value does not count as typing here, so the test calls the handler. 120 / 80
    // gives 1.5, and then a coefficient of 2 gives back 2 × 80 = 160.
    d.PrixChange();
    EXPECT_DOUBLE_EQ(d.NbCoef->Valeur(), 1.5);
    d.NbCoef->SetValeur(2);
    d.CoefChange();
    EXPECT_DOUBLE_EQ(d.NbPrix->Valeur(), 160);

    // Dates the wrong way round, then "Tous" keeps no target.
    const int32_t client = ClientEssai("EXCLI");
    d.ChoisirTiers(client);
    EXPECT_FALSE(d.ChClient->Texte().isEmpty());
    d.DtDebut->SetValeur(DateHeure::Depuis(2027, 3, 1));
    d.DtFin->SetValeur(DateHeure::Depuis(2027, 2, 28));
    EXPECT_FALSE(d.Verifier());
    EXPECT_TRUE(d.DtFin->EnErreur());
    EXPECT_EQ(d.DtFin->Message(), QStringLiteral("Avant le début"));
    // An end without a start is valid, so emptying the start is enough to lift the refusal.
    d.DtDebut->SetValeur(DateHeure());
    ASSERT_TRUE(d.Verifier());
    TxExceptionTarif r = d.Resultat();
    EXPECT_EQ(r.IdArticle, FId);
    EXPECT_EQ(r.IdTiers, client);
    EXPECT_TRUE(r.Regles.Prix == Monnaie::DepuisEntier(160));
    // The customer is still chosen in the dialog, but the result must not carry one once the
    // exception is for everybody.
    d.LsPortee->SetValeur(QStringLiteral("TOUS"));
    d.MajPortee();
    EXPECT_FALSE(d.ChClient->isVisibleTo(d.Fenetre()));
    r = d.Resultat();
    EXPECT_EQ(r.IdTiers, 0);
    // For a whole family, the article id is dropped and the family given when the dialog was built
    // takes its place.
    d.LsQuoi->SetValeur(QStringLiteral("FAMILLE"));
    r = d.Resultat();
    EXPECT_EQ(r.IdArticle, 0);
    EXPECT_EQ(r.FamilleArticle, QStringLiteral("FREINS"));
}

TEST_F(TarifsFiche, ExceptionsDeLArticle)
{
    // A new article: nothing to attach an exception to yet.
    TxVueFicheArticle* neuve = Fiche(QString());
    EXPECT_FALSE(Nomme<TZov_Bouton>(neuve, "ExceptionsTarif")->isEnabled());

    const int32_t client = ClientEssai("EXCLI");
    TxVueFicheArticle* f = Ouvrir();
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "ExceptionsTarif")->isEnabled());
    int okRestants = 0; // exception dialogs still to validate; after them, cancelled
    bool grille = false;
    QString grilles;
    FRepondre = [&](QDialog* d) {
        // The scope list exists in the exception dialog and not in a message box, which is how the
        // two are told apart.
        if (!d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Portee")))
            return int(mrCancel); // a message box
        // Counts the dialogs still to accept. A refused one comes back with the count at zero and
        // is cancelled, so the exchange ends.
        if (okRestants <= 0)
            return int(mrCancel);
        --okRestants;
        auto* prix = Dans<TZov_Nombre>(d, "Prix");
        prix->SetValeur(9.9);
        // Calls the handler as typing would, so the dialog knows that the price was the last value
        // entered.
        prix->OnChange(prix);
        if (grille) {
            auto* mode = Dans<TZov_ListeDeroulante>(d, "Mode");
            mode->SetValeur(QStringLiteral("NET_QTE"));
            mode->OnSelection(mode);
        }
        return int(mrOk);
    };
    // Drive the list dialog itself.
    TxListeExceptions l(FId, QStringLiteral("TARIFE - Tarifé"), QString(), {}, Monnaie::DepuisEntier(80), 20, false);
    EXPECT_EQ(l.Tableau()->NbLignes(), 0);
    EXPECT_EQ(l.Tableau()->MessageVide(), QStringLiteral("Aucune exception : cet article se vend au tarif de sa fiche."));
    EXPECT_FALSE(l.BtModifier()->isEnabled());
    FBoites.clear();
    okRestants = 1;
    l.AjouterClic(); // no customer chosen: refused, then the next showing cancels
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Choisissez le client.")));
    EXPECT_EQ(l.Tableau()->NbLignes(), 0);

    // A saved one from the data, shown with its tier count.
    TxExceptionTarif ex;
    ex.Vider();
    ex.IdArticle = FId;
    ex.IdTiers = client;
    ex.Regles.Prix = Monnaie::DepuisDouble(9.9);
    TxTarifs::EnregistrerException(ex);
    // With id and version back to 0, the same object is stored as a second exception and does not
    // overwrite the first.
    ex.Id = 0;
    ex.VersionLigne = 0;
    ex.Portee = QStringLiteral("TOUS");
    ex.IdTiers = 0;
    ex.Regles.Mode = QStringLiteral("NET_QTE");
    ex.Regles.Paliers = {{10, Monnaie::DepuisEntier(9)}, {20, Monnaie::DepuisEntier(8)}, {50, Monnaie::DepuisEntier(7)}};
    TxTarifs::EnregistrerException(ex);
    l.Recharger();
    ASSERT_EQ(l.Tableau()->NbLignes(), 2);
    for (int r = 0; r < 2; ++r)
        grilles += l.ListeLire(r, 9) + u'|';
    EXPECT_TRUE(grilles.contains(QStringLiteral("3 paliers"))) << grilles.toStdString();
    EXPECT_EQ(l.ListeLire(0, 4), xFormatPrix(Monnaie::DepuisDouble(9.9)));
    // Modifier on the tier-less one: changed to a tier mode, "0 palier".
    int sansGrille = l.ListeLire(0, 9).isEmpty() ? 0 : 1;
    l.Tableau()->AllerA(sansGrille, 0, false);
    EXPECT_TRUE(l.BtModifier()->isEnabled());
    okRestants = 1;
    // From here the hook also switches the mode to one with tiers without entering any, so the row
    // must show "0 palier".
    grille = true;
    l.ModifierClic();
    grilles.clear();
    for (int r = 0; r < l.Tableau()->NbLignes(); ++r)
        grilles += l.ListeLire(r, 9) + u'|';
    EXPECT_TRUE(grilles.contains(QStringLiteral("0 palier|"))) << grilles.toStdString();
    // Supprimer asks first; Non keeps it.
    FRepondre = [](QDialog*) { return int(mrNo); };
    l.SupprimerClic();
    EXPECT_EQ(l.Tableau()->NbLignes(), 2);
    FRepondre = [](QDialog*) { return int(mrYes); };
    l.SupprimerClic();
    EXPECT_EQ(l.Tableau()->NbLignes(), 1);
    EXPECT_EQ(TxTarifs::ExceptionsArticle(FId, true).size(), 1);

    // In consultation nothing changes.
    TxListeExceptions c(FId, QStringLiteral("TARIFE"), QString(), {}, Monnaie(), 20, true);
    // The last argument opens the list for reading. Even with a row selected, the three buttons
    // stay disabled.
    c.Tableau()->AllerA(0, 0, false);
    EXPECT_FALSE(c.BtAjouter()->isEnabled());
    EXPECT_FALSE(c.BtModifier()->isEnabled());
    EXPECT_FALSE(c.BtSupprimer()->isEnabled());

    // From the form's button: the list dialog opens over the article.
    QString titre;
    FRepondre = [&](QDialog* d) {
        titre = d->windowTitle();
        return int(mrCancel);
    };
    f->OuvrirExceptions();
    EXPECT_TRUE(titre.startsWith(QStringLiteral("Exceptions tarifaires - TARIFE"))) << titre.toStdString();
}

class GammesFiche : public TarifsFiche {
protected:
    int32_t FTaille = 0, FCouleur = 0, FMatiere = 0, FGam = 0;

    // Stores a range whose values use their code as their name, so the tests can look a value up
    // by the text they see.
    static int32_t GammeDe(const char* code, std::initializer_list<const char*> valeurs)
    {
        TxGamme g = TxGammes::Nouvelle();
        g.Code = QString::fromLatin1(code);
        g.Nom = g.Code;
        for (const char* v : valeurs) {
            TxLigneGamme l;
            l.Code = QString::fromUtf8(v);
            l.Nom = l.Code;
            g.Lignes << l;
        }
        return TxGammes::Enregistrer(g);
    }
    void SetUp() override
    {
        TarifsFiche::SetUp();
        FTaille = GammeDe("TAILLE", {"S", "M"});
        FCouleur = GammeDe("COULEUR", {"ROUGE", "BLEU"});
        FMatiere = GammeDe("MATIERE", {"COTON", "LIN"});
        // The ranges are in the reference lists, so the cache is emptied before an article that
        // uses them is opened.
        TxReferences::Vider();
        FGam = Article("ART01", "GAMME");
        TxArticle a = TxArticles::Lire(FGam);
        a.IdGamme1 = FTaille;
        a.IdGamme2 = FCouleur;
        a.PrixBaseHt = 100;
        TxArticles::Enregistrer(a);
    }
    TxVueFicheArticle* OuvrirGamme()
    {
        TxVueFicheArticle* f = Fiche(QString::number(FGam));
        // The matrix is on its own section, which is shown before the tests read it.
        f->Sections()->Activer(QStringLiteral("GAMMES"));
        QCoreApplication::processEvents();
        return f;
    }
    static int Combo(TxVueFicheArticle* f, const char* c1, const char* c2)
    {
        // Looks a combination up by its two codes, in that order: after an exchange, (S, ROUGE)
        // has to be asked for as (ROUGE, S).
        for (int i = 0; i < f->Combos().size(); ++i)
            if (f->Combos()[i].Code1 == QLatin1String(c1) && f->Combos()[i].Code2 == QLatin1String(c2))
                return i;
        return -1;
    }
};

TEST_F(GammesFiche, PrixEtCodesBarresDeLaMatrice)
{
    TxVueFicheArticle* f = OuvrirGamme();
    // Two sizes give two rows, and two colours give two value columns after the heading column.
    ASSERT_EQ(Nomme<TZov_Tableau>(f, "Matrice")->NbLignes(), 2);
    ASSERT_EQ(Nomme<TZov_Tableau>(f, "Matrice")->Colonnes().size(), 3); // the range, then ROUGE and BLEU
    EXPECT_EQ(f->MatriceLire(1, 0), QStringLiteral("M"));
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Affichage")->Valeur(), QStringLiteral("T:PUBLIC"));
    const int dec = Nomme<TZov_Tableau>(f, "Matrice")->Colonnes()[1].Decimales;
    const struct {
        const char* Tape;
        bool Accepte;
        const char* Message;
        // What the cell must show afterwards, with a negative number standing for an empty cell.
        // Refused texts leave 12.5, the empty text clears it, and 20 is left for the save.
        double Montre; // < 0: empty
    } cas[] = {{"12,5", true, "", 12.5}, {"12.5", true, "", 12.5}, {"abc", false, "Un nombre est attendu.", 12.5},
               {"-1", false, "Pas de prix négatif.", 12.5}, {"", true, "", -1}, {"20", true, "", 20}};
    for (const auto& c : cas) {
        QString m;
        EXPECT_EQ(f->MatriceEcrire(0, 1, QString::fromLatin1(c.Tape), m), c.Accepte) << c.Tape;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
        EXPECT_EQ(f->MatriceLire(0, 1), c.Montre < 0 ? QString() : FormaterNombre(c.Montre, dec)) << c.Tape;
    }
    EXPECT_TRUE(Nomme<TZov_Etiquette>(f, "Marge")->Texte().startsWith(QStringLiteral("S / ROUGE : "))) << Nomme<TZov_Etiquette>(f, "Marge")->Texte().toStdString();

    // Barcodes: generated from the code, then all present.
    Nomme<TZov_ListeDeroulante>(f, "Affichage")->ChoisirCode(QStringLiteral("CB"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "GenererCb")->isVisibleTo(f));
    f->GenererCodesBarres();
    ASSERT_GE(Combo(f, "M", "ROUGE"), 0);
    // Built from the article's code and the two values, joined by hyphens.
    EXPECT_EQ(f->Combos()[Combo(f, "M", "ROUGE")].CodeBarre, QStringLiteral("ART01-M-ROUGE"));
    // A second run finds nothing to fill in and says so.
    f->GenererCodesBarres();
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Matrice")->MessageCourant(), QStringLiteral("Toutes les combinaisons ont déjà leur code-barres."));
    QString m;
    // Typed in small letters and still recognised as the barcode of another combination, which the
    // message names.
    EXPECT_FALSE(f->MatriceEcrire(0, 1, QStringLiteral("art01-m-rouge"), m));
    EXPECT_EQ(m, QStringLiteral("Ce code-barres est déjà celui de M / ROUGE."));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();

    f = OuvrirGamme();
    EXPECT_EQ(f->Combos()[Combo(f, "M", "ROUGE")].CodeBarre, QStringLiteral("ART01-M-ROUGE"));
    EXPECT_EQ(f->MatriceLire(0, 1), FormaterNombre(20, dec));
    // A GTIN base: the body plus the position, then a fresh check digit.
    for (int i = 0; i < f->Combos().size(); ++i) {
        int r = 0, c = 0;
        for (int k = 0; k < 2; ++k)
            if (f->Combos()[i].Code1 == f->MatriceLire(k, 0))
                r = k;
        c = f->Combos()[i].Code2 == QLatin1String("ROUGE") ? 1 : 2;
        Nomme<TZov_ListeDeroulante>(f, "Affichage")->ChoisirCode(QStringLiteral("CB"));
        ASSERT_TRUE(f->MatriceEcrire(r, c, QString(), m)) << m.toStdString();
    }
    Saisir(Nomme<TZov_Champ>(f, "CodeBarre"), QStringLiteral("12345670"));
    f->GenererCodesBarres();
    // Traced for the second combination: the body 1234567 plus 2 gives 1234569. Weighted 3 and 1
    // in turn its digits add up to 66, so the check digit is 4 and the code 12345694.
    EXPECT_EQ(f->Combos()[1].CodeBarre, QStringLiteral("12345694"));
}

TEST_F(GammesFiche, ChangementEtInversionDesGammes)
{
    TxVueFicheArticle* f = OuvrirGamme();
    QString m;
    // Three prices and two barcodes are saved, the figures the question about changing a range
    // must quote further down.
    ASSERT_TRUE(f->MatriceEcrire(0, 1, QStringLiteral("10"), m));
    ASSERT_TRUE(f->MatriceEcrire(0, 2, QStringLiteral("11"), m));
    ASSERT_TRUE(f->MatriceEcrire(1, 1, QStringLiteral("12"), m));
    Nomme<TZov_ListeDeroulante>(f, "Affichage")->ChoisirCode(QStringLiteral("CB"));
    ASSERT_TRUE(f->MatriceEcrire(0, 1, QStringLiteral("CB-S-R"), m));
    ASSERT_TRUE(f->MatriceEcrire(1, 2, QStringLiteral("CB-M-B"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    f = OuvrirGamme();

    // The same range twice: refused under the second list, which empties
    // (the loss of the combinations is accepted).
    FRepondre = [](QDialog*) { return int(mrYes); };
    // The first range is chosen as the second too. The choice is undone to "none", which leaves a
    // single value column.
    Nomme<TZov_ListeDeroulante>(f, "Gamme2")->ChoisirCode(QStringLiteral("TAILLE"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->EnErreur());
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->DonneeCourante(), 0);
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Matrice")->Colonnes().size(), 2); // one value column
    EXPECT_EQ(Nomme<TZov_Tableau>(f, "Matrice")->Colonnes()[1].Cle, QStringLiteral("V"));
    // Nothing was saved since, so opening again brings back both ranges and their combinations.
    f = OuvrirGamme();

    // Another second range: asked, No puts both lists back.
    FBoites.clear();
    FRepondre = [](QDialog*) { return int(mrNo); };
    Nomme<TZov_ListeDeroulante>(f, "Gamme2")->ChoisirCode(QStringLiteral("MATIERE"));
    QCoreApplication::processEvents();
    // One question covers both losses. No must bring back the lists as well as the combinations
    // with their barcodes.
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral(
        "Changer de gamme retire 3 prix par combinaison et 2 codes-barres, qui ne reviendront pas.")))
        << FBoites[0].toStdString();
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme1")->DonneeCourante(), FTaille);
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->DonneeCourante(), FCouleur);
    EXPECT_EQ(f->Combos()[Combo(f, "S", "ROUGE")].CodeBarre, QStringLiteral("CB-S-R"));

    // The exchange asks nothing: the price of (S, ROUGE) moves to row ROUGE, column S.
    FBoites.clear();
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "Inverser")->isEnabled());
    // An exchange loses nothing, so it asks nothing: each price and barcode follows its pair of
    // values to the other side of the matrix.
    f->InverserGammes();
    EXPECT_TRUE(FBoites.isEmpty());
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme1")->DonneeCourante(), FCouleur);
    EXPECT_EQ(f->MatriceLire(0, 0), QStringLiteral("ROUGE"));
    Nomme<TZov_ListeDeroulante>(f, "Affichage")->ChoisirCode(QStringLiteral("T:PUBLIC"));
    const int dec = Nomme<TZov_Tableau>(f, "Matrice")->Colonnes()[1].Decimales;
    EXPECT_EQ(f->MatriceLire(0, 1), FormaterNombre(10, dec));
    // Row ROUGE, column M: the 12 typed earlier at row M, column ROUGE.
    EXPECT_EQ(f->MatriceLire(0, 2), FormaterNombre(12, dec));
    EXPECT_EQ(f->Combos()[Combo(f, "ROUGE", "S")].CodeBarre, QStringLiteral("CB-S-R"));

    // Yes: the barcodes go at once, the save deletes the lines.
    FRepondre = [](QDialog*) { return int(mrYes); };
    // The second range is now the former first one, TAILLE, so this choice drops the sizes and
    // keeps the colours.
    Nomme<TZov_ListeDeroulante>(f, "Gamme2")->ChoisirCode(QStringLiteral("MATIERE"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->DonneeCourante(), FMatiere);
    for (const TxCombinaisonArticle& c : f->Combos())
        EXPECT_TRUE(c.CodeBarre.isEmpty());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // Counts the price lines still tied to a value of a range. Lines without one belong to the
    // article itself and may stay.
    int combinees = 0;
    for (const TxLigneTarif& l : TxTarifs::LignesArticle(FGam))
        combinees += l.IdLigneGamme1 > 0;
    EXPECT_EQ(combinees, 0);
    const TxArticle a = TxArticles::Lire(FGam);
    EXPECT_EQ(a.IdGamme1, FCouleur);
    EXPECT_EQ(a.IdGamme2, FMatiere);
}

TEST_F(GammesFiche, CodeBarreDUnAutreArticleRefuseSansRienEcrire)
{
    const int32_t autre = Article("AUTRE");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_BARRE = 'DUPLI' WHERE ID_ARTICLE = ?"), {autre});
    TxVueFicheArticle* f = OuvrirGamme();
    Saisir(Nomme<TZov_Champ>(f, "Libelle"), QStringLiteral("Libellé changé"));
    Nomme<TZov_ListeDeroulante>(f, "Affichage")->ChoisirCode(QStringLiteral("CB"));
    QString m;
    // The cell accepts the barcode, because it is compared there with the other combinations of
    // the form. The clash with another article comes out at the save.
    ASSERT_TRUE(f->MatriceEcrire(0, 1, QStringLiteral("DUPLI"), m));
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("ce code-barres est déjà celui de AUTRE.")))
        << FBoites.join(u'\n').toStdString();
    // The label was changed on the same form, so finding the old one shows that the refused save
    // wrote no part of the article.
    EXPECT_NE(TxArticles::Lire(FGam).Libelle, QStringLiteral("Libellé changé"));
}

TEST_F(GammesFiche, GammesFigeesSeuleLInversion)
{
    // Stocked by combination: only the exchange is allowed.
    const int32_t ligne = TxGammes::Lignes(FTaille).value(0).Id, ligne2 = TxGammes::Lignes(FCouleur).value(0).Id;
    // Two units of that combination in the depot with the lowest id are enough to freeze the
    // ranges.
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, STOCK_PHYSIQUE) "
                          "SELECT ?, MIN(ID_DEPOT), ?, ?, 2 FROM DEPOTS"),
           {FGam, ligne, ligne2});
    TxVueFicheArticle* f = OuvrirGamme();
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme1")->Message(), QStringLiteral("Figée : vendue ou stockée ; Inverser seulement"));
    FBoites.clear();
    Nomme<TZov_ListeDeroulante>(f, "Gamme2")->ChoisirCode(QStringLiteral("MATIERE"));
    QCoreApplication::processEvents();
    // A single box, which informs and does not ask: the list goes back to COULEUR whatever the
    // answer.
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].startsWith(QStringLiteral("Gammes figées : cet article a été vendu ou stocké par combinaison.")))
        << FBoites[0].toStdString();
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->DonneeCourante(), FCouleur);
    // The exchange keeps the same pairs of values, so it remains allowed for an article stocked by
    // combination.
    f->InverserGammes();
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme1")->DonneeCourante(), FCouleur);
    EXPECT_EQ(Nomme<TZov_ListeDeroulante>(f, "Gamme2")->DonneeCourante(), FTaille);
}

} // namespace
