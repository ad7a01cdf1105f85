// The article form on a copy of the model, through the real widgets: its
// opening keys, the live price chain, what a type shows, the checks and
// the save in one transaction.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/RepriseStock.h"
#include "data/catalogue/Rorade.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "tests/data/catalogue/CatalogueDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(CleFicheArticle, SeLitSelonSesMotsCles)
{
    struct Cas {
        const char* Cle;
        int32_t Id;
        bool Copie;
        const char* Nature;
        const char* Code;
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
    EXPECT_EQ(OrdreControlesArticle().first(), TxControleArticle::caCode);
}

class FicheArticle : public Catalogue {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;

    void SetUp() override
    {
        Catalogue::SetUp();
        ForcerPixelsParPouce(96);
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE) VALUES ('H', 'Heure') MATCHING (CODE)"));
        OuvrirSession(true);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return int(mrCancel);
        };
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        TxVueFicheArticle::xEtapeEnregistrement = nullptr;
        Session().Fermer();
        Catalogue::TearDown();
    }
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
    TxVueFicheArticle* Fiche(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(860, 700);
        auto* f = new TxVueFicheArticle;
        f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    static void Saisir(TZov_Nombre* n, const QString& texte)
    {
        n->Edit()->setFocus();
        n->Edit()->selectAll();
        Taper(n->Edit(), texte);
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
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:NATURE=mo"));
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("PRESTATION"));
    EXPECT_TRUE(f->CbPrestationHoraire()->Coche());
    EXPECT_EQ(f->LsUniteVente()->Valeur(), QStringLiteral("H"));
    EXPECT_EQ(f->LsUniteStock()->Valeur(), QStringLiteral("H"));
    EXPECT_EQ(f->LsNatureRivura()->Valeur(), QStringLiteral("MO"));

    f = Fiche(QStringLiteral("NOUVEAU:NATURE=XYZ"));
    EXPECT_EQ(f->Article().TypeArticle, QStringLiteral("UNITE"));
    EXPECT_TRUE(f->LsNatureRivura()->Valeur().isEmpty());

    f = Fiche(QStringLiteral("NOUVEAU:CODE=ABC|LIB=Vidange|PU=12.5|TVA="));
    EXPECT_EQ(f->ChCode()->Texte(), QStringLiteral("ABC"));
    EXPECT_EQ(f->ChLibelle()->Texte(), QStringLiteral("Vidange"));
    EXPECT_DOUBLE_EQ(f->NbPrixHt()->Valeur(), 12.5);
    EXPECT_DOUBLE_EQ(f->NbPrixTtc()->Valeur(), 15.0);
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheArticle, CopieSansCodeNiPrixDAchat)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("SRC");
    a.Libelle = QStringLiteral("Source");
    a.CodeBarre = QStringLiteral("123456");
    a.DernierPrixAchat = Monnaie::DepuisEntier(7);
    a.Pamp = Monnaie::DepuisEntier(6);
    const int32_t id = TxArticles::Enregistrer(a);
    TxVueFicheArticle* f = Fiche(QStringLiteral("copier:%1").arg(id));
    EXPECT_TRUE(f->ChCode()->Texte().isEmpty());
    EXPECT_TRUE(f->ChCodeBarre()->Texte().isEmpty());
    EXPECT_EQ(f->ChLibelle()->Texte(), QStringLiteral("Source"));
    EXPECT_DOUBLE_EQ(f->NbDerPa()->Valeur(), 0);
    EXPECT_DOUBLE_EQ(f->NbPamp()->Valeur(), 0);
    EXPECT_FALSE(f->BtnAction()->isEnabled());
    EXPECT_FALSE(f->Article().Existant);

    // An unknown id opens no form.
    auto* g = new TxVueFicheArticle;
    g->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    try {
        g->Ouvrir(QStringLiteral("999999"));
        ADD_FAILURE() << "ouverte";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Aucun article d'identifiant 999999."));
    }
    delete g;
}

TEST_F(FicheArticle, ChaineDesPrixALaFrappe)
{
    TxVueFicheArticle* f = Fiche(QString());
    f->LsTva()->ChoisirCode(QStringLiteral("N20"));
    Saisir(f->NbCoefficient(), QStringLiteral("2,5"));
    Saisir(f->NbDerPa(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(f->NbRevientRef()->Valeur(), 10);
    EXPECT_DOUBLE_EQ(f->NbPrixHt()->Valeur(), 25);
    EXPECT_DOUBLE_EQ(f->NbPrixTtc()->Valeur(), 30);
    EXPECT_DOUBLE_EQ(f->NbMarge()->Valeur(), 15);
    EXPECT_DOUBLE_EQ(f->NbMargePct()->Valeur(), 60);

    Saisir(f->NbPrixTtc(), QStringLiteral("36"));
    EXPECT_DOUBLE_EQ(f->NbPrixHt()->Valeur(), 30);
    EXPECT_DOUBLE_EQ(f->NbCoefficient()->Valeur(), 3);
    EXPECT_DOUBLE_EQ(f->NbPrixTtc()->Valeur(), 36);
    EXPECT_DOUBLE_EQ(f->NbMarge()->Valeur(), 20);

    Saisir(f->NbFraisPct(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(f->NbFrais()->Valeur(), 1);
    EXPECT_DOUBLE_EQ(f->NbRevientRef()->Valeur(), 11);

    // Without the purchase-price right, no cost or margin shows.
    OuvrirSession(false);
    f = Fiche(QString());
    for (QWidget* w : std::initializer_list<QWidget*>{f->NbDerPa(), f->NbPamp(), f->NbFrais(), f->NbRevient(),
                                                      f->NbRevientRef(), f->NbMarge(), f->NbMargePct()})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    EXPECT_TRUE(f->NbPrixHt()->isVisibleTo(f));
}

TEST_F(FicheArticle, LeTypeMontreEtCache)
{
    Ecrire(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('SURFACE', 'Surface', 'SURFACE')"));
    struct Cas {
        const char* Type;
        bool Generale, CodeBarre, Epaisseur;
    } cas[] = {{"COMPOSE", false, true, false}, {"TEXTE", false, false, false}, {"SURFACE", true, true, false}};
    for (const Cas& c : cas) {
        const int32_t id = Article(c.Type, c.Type);
        TxVueFicheArticle* f = Fiche(QString::number(id));
        EXPECT_EQ(f->PageGeneral()->isVisibleTo(f), c.Generale) << c.Type;
        EXPECT_EQ(f->ChCodeBarre()->isVisibleTo(f), c.CodeBarre) << c.Type;
        EXPECT_EQ(f->NbEpaisseur()->isEnabled(), c.Epaisseur) << c.Type;
    }
}

TEST_F(FicheArticle, ControlesAvantEnregistrement)
{
    Article("PRIS");
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=PRIS|LIB=Autre"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));

    // A used article keeps its code but for its case.
    const int32_t id = Article("UTILE");
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE) VALUES (1, ?)"), {id});
    ASSERT_TRUE(TxArticles::EstReference(id));
    f = Fiche(QString::number(id));
    Saisir(f->ChCode(), QStringLiteral("AUTRE"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(),
              QStringLiteral("Cet article est sur des documents ou des mouvements : son code ne change plus"));

    f = Fiche(QString::number(Article("LOURD", "POIDS")));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->NbPoidsNet()->Message(), QStringLiteral("Obligatoire pour un article au poids"));

    f = Fiche(QString::number(Article("KIT", "COMPOSE")));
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
    ASSERT_GT(id, 0);
    const TxArticle a = TxArticles::Lire(id);
    EXPECT_EQ(a.Code, QStringLiteral("ABC"));
    EXPECT_EQ(a.PrixBaseHt, Monnaie::DepuisDouble(12.5));
    EXPECT_EQ(a.PrixBaseTtc, Monnaie::DepuisEntier(15));
    EXPECT_EQ(LireArticleRivura(id).Nature, QStringLiteral("PIECE"));
    EXPECT_TRUE(f->BtnAction()->isEnabled());

    f = Fiche(QString::number(id));
    EXPECT_EQ(f->ChCode()->Texte(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(f->NbPrixTtc()->Valeur(), 15);
    EXPECT_EQ(f->LsTva()->Valeur(), QStringLiteral("N20"));
}

TEST_F(FicheArticle, UneEtapeQuiEchoueNEcritRien)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=NEUF|LIB=Neuf"));
    TxVueFicheArticle::xEtapeEnregistrement = [](const TxArticle&) { throw EZov(QStringLiteral("Étape refusée")); };
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->Article().Id, 0);
    EXPECT_FALSE(f->Article().Existant);
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'NEUF'")), 0);
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Étape refusée")));

    // Retried: one insert.
    TxVueFicheArticle::xEtapeEnregistrement = nullptr;
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'NEUF'")), 1);
}

TEST_F(FicheArticle, ComptesDeLaFamilleEtRetourAuParametrage)
{
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduite', 5.5, TRUE) MATCHING (CODE)"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FREIN', 'Freinage')"));
    for (const char* t : {"N20", "R10", "R55"})
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) "
                              "VALUES ('FREIN', ?, '706000', '607000')"),
               {QString::fromLatin1(t)});
    TxReferences::Vider();
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=DISQUE|LIB=Disque"));
    ASSERT_EQ(f->LignesComptes().size(), 3);
    SurMontrerModal = [this](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        FBoites << textes.join(u'|');
        return int(mrYes);
    };
    ASSERT_TRUE(f->LsFamille()->ChoisirCode(QStringLiteral("FREIN")));
    f->FamilleChange();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("pour 3 taux de TVA"))) << FBoites.last().toStdString();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(f->ComptesLire(r, 3), QStringLiteral("706000")) << r;
        EXPECT_EQ(f->ComptesLire(r, 5), QStringLiteral("sa famille")) << r;
    }

    // An account of its own, then cleared: back to the proposal.
    QString m;
    ASSERT_TRUE(f->ComptesEcrire(0, 3, QStringLiteral("706100"), m));
    EXPECT_EQ(f->ComptesLire(0, 5), QStringLiteral("cet article"));
    EXPECT_FALSE(f->ComptesEcrire(0, 3, QStringLiteral("70-61"), m));
    EXPECT_EQ(m, QStringLiteral("Un compte ne porte que des lettres et des chiffres."));
    ASSERT_TRUE(f->ComptesEcrire(0, 3, QString(), m));
    EXPECT_EQ(m, QStringLiteral("Revenu au paramétrage TVA : 706000"));
    EXPECT_EQ(f->ComptesLire(0, 3), QStringLiteral("706000"));
    EXPECT_EQ(f->ComptesLire(0, 5), QStringLiteral("sa famille"));

    ASSERT_TRUE(f->ComptesEcrire(1, 4, QStringLiteral("607500"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(f->Article().Id);
    EXPECT_EQ(a.Famille, QStringLiteral("FREIN"));
    EXPECT_EQ(a.CompteDe(f->LignesComptes()[1].CodeTva).CompteAchat, QStringLiteral("607500"));
}

TEST_F(FicheArticle, DimensionDuPneuEtValiditeDuForfait)
{
    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:NATURE=PNEU|CODE=P1|LIB=Pneu"));
    const struct {
        const char* Tape;
        const char* Lu;
    } cas[] = {{"2055516", "205/55 R16"},
               {"195R15", "195 R15"},
               {"225/75 R17.5", "225/75 R17,5"},
               {"205/55 R16 91V", "205/55 R16"},
               {"095/55 R16", "095/55 R16"}};
    for (const auto& c : cas) {
        f->ChPneuDimension()->SetTexte(QString::fromLatin1(c.Tape));
        f->ChPneuDimension()->Edit()->setFocus();
        f->ChLibelle()->Edit()->setFocus(); // leaving the field
        QCoreApplication::processEvents();
        EXPECT_EQ(f->ChPneuDimension()->Texte(), QString::fromLatin1(c.Lu)) << c.Tape;
    }
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(
        QStringLiteral("La dimension du pneu ne se lit pas. Tapez-la comme sur le flanc : 205/55 R16.")))
        << FBoites.last().toStdString();
    f->ChPneuDimension()->SetTexte(QStringLiteral("205/55 R16"));
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxTechniqueArticle t = LireTechnique(f->Article().Id);
    EXPECT_EQ(t.PneuLargeur, 205);
    EXPECT_EQ(t.PneuSerie, 55);
    EXPECT_DOUBLE_EQ(t.PneuDiametre, 16);

    f = Fiche(QStringLiteral("NOUVEAU:NATURE=FORFAIT|CODE=F1|LIB=Forfait"));
    f->DtForfaitDu()->SetValeur(DateHeure::Depuis(2026, 6, 1));
    f->DtForfaitAu()->SetValeur(DateHeure::Depuis(2026, 5, 1));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->DtForfaitAu()->Message(), QStringLiteral("La validité du forfait finit avant de commencer."));
}

TEST_F(FicheArticle, Composantes)
{
    const int32_t filtre = Article("FILTRE");
    Article("JOINT");
    const int32_t kit = Article("KIT", "COMPOSE");
    TxVueFicheArticle* f = Fiche(QString::number(kit));
    ASSERT_TRUE(f->TabCompo()->isVisibleTo(f));
    EXPECT_FALSE(f->PageGeneral()->isVisibleTo(f));
    QString m;
    EXPECT_FALSE(f->PoserComposante(0, kit, m));
    EXPECT_EQ(m, QStringLiteral("Un article ne peut pas se contenir lui-même."));
    ASSERT_TRUE(f->CompoEcrire(0, 0, QStringLiteral("filtre"), m)) << m.toStdString();
    EXPECT_EQ(f->CompoLire(0, 0), QStringLiteral("FILTRE"));
    EXPECT_FALSE(f->PoserComposante(1, filtre, m));
    EXPECT_EQ(m, QStringLiteral("Cet article est déjà une composante."));
    EXPECT_FALSE(f->CompoEcrire(1, 0, QStringLiteral("INCONNU"), m));
    EXPECT_TRUE(m.startsWith(QStringLiteral("Aucun article « INCONNU »")));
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
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Tape;
        EXPECT_DOUBLE_EQ(f->Article().Composantes[0].Quantite, c.Quantite) << c.Tape;
    }
    ASSERT_TRUE(f->CompoEcrire(1, 0, QStringLiteral("JOINT"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    const TxArticle a = TxArticles::Lire(kit);
    ASSERT_EQ(a.Composantes.size(), 2);
    EXPECT_EQ(a.Composantes[0].IdComposant, filtre);
    EXPECT_DOUBLE_EQ(a.Composantes[0].Quantite, 2.5);
}

TEST_F(FicheArticle, FournisseursEtConditionnements)
{
    for (const char* code : {"DUPONT", "MARTIN"}) {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"), {QString::fromLatin1(code)});
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) SELECT ID_TIERS FROM TIERS WHERE CODE = ?"),
               {QString::fromLatin1(code)});
    }
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('CARTON', 'Carton', 12, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, QUANTITE, ACTIF) VALUES ('PALETTE', 'Palette', 0, TRUE)"));
    TxArticle autre = TxArticles::Nouveau(QStringLiteral("UNITE"));
    autre.Code = QStringLiteral("AUTRE");
    autre.Libelle = QStringLiteral("Autre");
    TxConditionnementArticle colis;
    colis.Code = QStringLiteral("CARTON");
    colis.Quantite = 6;
    colis.CodeBarre = QStringLiteral("3760001");
    autre.Conditionnements << colis;
    TxArticles::Enregistrer(autre);

    TxVueFicheArticle* f = Fiche(QStringLiteral("NOUVEAU:CODE=HUILE|LIB=Huile"));
    QString m;
    EXPECT_FALSE(f->FournEcrire(0, 0, QStringLiteral("PERSONNE"), m));
    EXPECT_EQ(m, QStringLiteral("Aucun fournisseur ne porte ce code"));
    ASSERT_TRUE(f->FournEcrire(0, 0, QStringLiteral("dupont"), m)) << m.toStdString();
    EXPECT_EQ(f->FournLire(0, 6), QStringLiteral("1")); // the first is the principal
    ASSERT_TRUE(f->FournEcrire(1, 0, QStringLiteral("MARTIN"), m));
    EXPECT_TRUE(f->FournLire(1, 6).isEmpty());
    EXPECT_FALSE(f->FournEcrire(1, 4, QStringLiteral("0"), m));
    EXPECT_EQ(m, QStringLiteral("Strictement positive"));
    ASSERT_TRUE(f->FournEcrire(1, 7, QString(), m));
    EXPECT_FALSE(f->FournEcrire(1, 6, QStringLiteral("1"), m));
    EXPECT_EQ(m, QStringLiteral("Un fournisseur inactif ne peut pas être le principal."));

    ASSERT_TRUE(f->CondEcrire(0, 0, QStringLiteral("carton"), m)) << m.toStdString();
    EXPECT_EQ(f->CondLire(0, 3), QStringLiteral("12")); // its standard content
    EXPECT_EQ(f->CondLire(0, 5), QStringLiteral("1"));
    ASSERT_TRUE(f->CondEcrire(1, 0, QStringLiteral("PALETTE"), m));
    EXPECT_FALSE(f->CondEcrire(1, 3, QStringLiteral("0"), m));
    EXPECT_EQ(m, QStringLiteral("Strictement positive"));
    ASSERT_TRUE(f->CondEcrire(0, 4, QStringLiteral("111"), m));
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
    TxDepotAZero d;
    d.CodeDepot = QStringLiteral("MAG");
    d.Physique = 3;
    const QString t = TexteReactivationStock({d});
    EXPECT_TRUE(t.contains(QStringLiteral("(MAG : 3 → 0)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("un inventaire « Réactivation du stock »")));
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
    a.GestionStock = false;
    const int32_t id = TxArticles::Enregistrer(a);
    TxVueFicheArticle* f = Fiche(QString::number(id));
    f->CbGestionStock()->SetCoche(true);
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer()); // "Non"
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Réactiver la gestion du stock de cet article ?")));
    EXPECT_FALSE(f->CbGestionStock()->Coche());
    EXPECT_FALSE(TxArticles::Lire(id).GestionStock);
}

// "Mouvements" opens the stock movements of the article, "Copier l'article" a copy.
TEST_F(FicheArticle, MouvementsEtCopieDeLaFiche)
{
    const int32_t id = Article("P1");
    TxVueFicheArticle* f = Fiche(QString::number(id));
    QStringList ecrans, fiches;
    SurOuvrirEcran = [&](const QString& cle) { ecrans << cle; };
    SurOuvrirFiche = [&](const QString& v, const QString& e, const QString& d) { fiches << v + u'|' + e + u'|' + d; };
    ASSERT_TRUE(f->BtnSecondaire()->isEnabled());
    f->BtnSecondaire()->Cliquer();
    ASSERT_TRUE(f->BtnAction()->isEnabled());
    f->BtnAction()->Cliquer();
    SurOuvrirEcran = nullptr;
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ecrans, QStringList{QStringLiteral("STOCKS.MOUVEMENTS")});
    EXPECT_EQ(fiches, QStringList{QStringLiteral("CATALOGUE.ARTICLES.FICHE|COPIER:%1|CATALOGUE.ARTICLES").arg(id)});
}

} // namespace
