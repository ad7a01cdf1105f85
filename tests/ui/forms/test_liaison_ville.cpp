// The postal code and town link typed into as a user would, on a copy of the
// model with a towns file of its own: proposals, completion on leaving, the
// offer to remember a town, forgetting a dossier town, the country kept.
#include "core/Connexion.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Completion.h"
#include "ui/forms/LiaisonVille.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <tuple>

using namespace zov;
using namespace zov::test;

namespace {

class LiaisonVille : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FDossier;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TZov_Champ* FCp = nullptr;
    TZov_Champ* FVille = nullptr;
    TZov_ListeDeroulante* FPays = nullptr;
    QLineEdit* FAilleurs = nullptr;
    TxLiaisonVille* FLien = nullptr;
    QStringList FTitres;
    int FReponse = mrNo;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("54000;NANCY;FR\n54100;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n57000;METZ;FR\n57000;LONGEVILLE;FR\n"
                "98000;MONACO;MC\n");
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
        TxVilles::OublierCacheDossier();
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('MC', 'Monaco') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('BE', 'Belgique') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage', 'FR')"));
        });
        TxReferences::Vider();
        SurMontrerModal = [this](QDialog* d) {
            FTitres << d->windowTitle();
            return FReponse;
        };
        FFenetre = std::make_unique<TxFenetreEssai>(700, 200);
        TxVue* vue = FFenetre->Montrer(FFenetre->Vue());
        FCp = new TZov_Champ(vue);
        FCp->setGeometry(10, 10, 120, 72);
        FVille = new TZov_Champ(vue);
        FVille->setGeometry(140, 10, 300, 72);
        FPays = new TZov_ListeDeroulante(vue);
        FPays->setGeometry(450, 10, 200, 72);
        FPays->Definir(TxReferences::Pays());
        FAilleurs = new QLineEdit(vue);
        FAilleurs->setGeometry(10, 100, 200, 24);
        for (QWidget* w : {static_cast<QWidget*>(FCp), static_cast<QWidget*>(FVille), static_cast<QWidget*>(FPays),
                           static_cast<QWidget*>(FAilleurs)})
            w->show();
        FLien = xLierVille(vue, FCp, FVille, FPays);
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    void Taper_(TZov_Champ* c, const QString& t)
    {
        c->Focaliser();
        ASSERT_TRUE(Attendre([&] { return c->Edit()->hasFocus(); }));
        Taper(c->Edit(), t);
    }
    void Quitter()
    {
        FAilleurs->setFocus();
        ASSERT_TRUE(Attendre([&] { return FAilleurs->hasFocus(); }));
        QCoreApplication::processEvents();
    }
    // A button that takes the focus, as « Enregistrer » does.
    static TZov_Bouton* Bouton(QWidget* parent)
    {
        auto* b = new TZov_Bouton(parent);
        b->SetLibelle(QStringLiteral("Enregistrer"));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setGeometry(300, 100, 120, 32);
        b->show();
        return b;
    }
    // A town the file does not know typed, then the button pressed and not
    // released yet; the point pressed, in the window.
    QPoint VilleNouvellePuisAppui(TZov_Champ* cp, TZov_Champ* ville, TZov_Bouton* bouton)
    {
        Taper_(cp, QStringLiteral("54035"));
        Taper_(ville, QStringLiteral("Nancy Cedex"));
        const QPoint centre = bouton->mapTo(FFenetre.get(), bouton->rect().center());
        QTest::mousePress(FFenetre->windowHandle(), Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        EXPECT_TRUE(bouton->hasFocus());
        return centre;
    }
    void Relacher(const QPoint& centre)
    {
        QTest::mouseRelease(FFenetre->windowHandle(), Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
    }
    int Lignes() { return Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES")); }
    static int Compte(const QString& sql) { return Connexion().ScalaireEntier(sql, {}, -1); }
};

TEST_F(LiaisonVille, PropositionsPuisChoix)
{
    Taper_(FCp, QStringLiteral("5"));
    EXPECT_FALSE(FLien->ListeOuverte());
    Taper(FCp->Edit(), QStringLiteral("4"));
    ASSERT_TRUE(FLien->ListeOuverte());
    EXPECT_EQ(TxLiaisonVille::ListeVilles().Filtres().size(), 3);
    EXPECT_EQ(TxLiaisonVille::ListeVilles().Filtres()[0].Mot, QStringLiteral("54000  NANCY"));
    EXPECT_TRUE(FCp->Edit()->hasFocus()); // the list never takes it
    QTest::keyClick(FCp->Edit(), Qt::Key_Down);
    QTest::keyClick(FCp->Edit(), Qt::Key_Return);
    EXPECT_FALSE(FLien->ListeOuverte());
    EXPECT_EQ(FCp->Texte(), QStringLiteral("54000"));
    EXPECT_EQ(FVille->Texte(), QStringLiteral("NANCY"));
    EXPECT_EQ(FPays->Valeur(), QStringLiteral("FR"));
    EXPECT_FALSE(FLien->Tape());
    // The exact pair of a single town: no list.
    EXPECT_TRUE(FLien->Proposer(false).isEmpty() || FLien->Proposer(false).size() > 1);
    Quitter();
    EXPECT_TRUE(FTitres.isEmpty());
}

TEST_F(LiaisonVille, CompletionEnSortant)
{
    Taper_(FCp, QStringLiteral("54500"));
    Quitter();
    EXPECT_EQ(FVille->Texte(), QStringLiteral("VANDOEUVRE LES NANCY"));
    EXPECT_EQ(FPays->Valeur(), QStringLiteral("FR")); // an empty country gets the town's
    EXPECT_TRUE(FTitres.isEmpty());
    // A shared code fills nothing.
    FCp->SetTexte(QString());
    FVille->SetTexte(QString());
    Taper_(FCp, QStringLiteral("57000"));
    FReponse = mrNo;
    Quitter();
    EXPECT_TRUE(FVille->Texte().isEmpty());
    // The town alone, with one code.
    FCp->SetTexte(QString());
    Taper_(FVille, QStringLiteral("Monaco"));
    Quitter();
    EXPECT_EQ(FCp->Texte(), QStringLiteral("98000"));
    EXPECT_EQ(FPays->Valeur(), QStringLiteral("MC")); // FR is covered: replaced
}

TEST_F(LiaisonVille, NouvelleVilleUneFois)
{
    FReponse = mrNo;
    Taper_(FCp, QStringLiteral("54035"));
    // Towards the other field: never.
    Taper_(FVille, QStringLiteral("Nancy Cedex"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(FTitres.isEmpty());
    Quitter();
    EXPECT_EQ(FTitres, QStringList({QStringLiteral("Nouvelle ville")}));
    EXPECT_EQ(Lignes(), 0);
    // After Non, never again for that pair.
    Taper_(FVille, QStringLiteral(" "));
    QTest::keyClick(FVille->Edit(), Qt::Key_Backspace);
    Quitter();
    EXPECT_EQ(FTitres.size(), 1);

    // A box opened meanwhile: no offer.
    Taper_(FVille, QStringLiteral("2"));
    FAilleurs->setFocus();
    ASSERT_TRUE(Attendre([&] { return FAilleurs->hasFocus(); }));
    QDialog boite;
    boite.setModal(true);
    boite.show();
    QCoreApplication::processEvents();
    boite.hide();
    EXPECT_EQ(FTitres.size(), 1);
    FFenetre->activateWindow();
    QApplication::setActiveWindow(FFenetre.get());

    // Oui: remembered in the dossier.
    FReponse = mrYes;
    Taper_(FVille, QStringLiteral("3"));
    Quitter();
    EXPECT_EQ(FTitres.size(), 2);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT PAYS || '|' || CODE_POSTAL || '|' || VILLE FROM VILLES"), {}, QString()),
              QStringLiteral("FR|54035|") + Rogner(FVille->Texte()).toUpper());
    EXPECT_FALSE(FLien->Tape());
}

TEST_F(LiaisonVille, OublierUneVilleDuDossierEtPaysGarde)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES ('FR', '54035', 'NANCY CEDEX')"));
        Connexion().Executer(QStringLiteral("INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES ('BE', '5400', 'NANCY')"));
    });
    TxVilles::OublierCacheDossier();
    FReponse = mrYes;
    Taper_(FCp, QStringLiteral("5403"));
    ASSERT_TRUE(FLien->ListeOuverte());
    ASSERT_EQ(FLien->Propositions().size(), 1);
    EXPECT_EQ(TxLiaisonVille::ListeVilles().Filtres()[0].Mention, QStringLiteral("personnalisée"));
    QTest::keyClick(FCp->Edit(), Qt::Key_Down);
    QTest::keyClick(FCp->Edit(), Qt::Key_Delete);
    EXPECT_EQ(FTitres, QStringList({QStringLiteral("Ville personnalisée")}));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE CODE_POSTAL = '54035'")), 0);
    EXPECT_FALSE(FLien->ListeOuverte());
    EXPECT_EQ(FCp->Texte(), QStringLiteral("5403")); // the text is untouched
    FCp->SetTexte(QString());

    // A country outside the file chosen by the user survives a proposal.
    FPays->ChoisirCode(QStringLiteral("BE"));
    Taper_(FCp, QStringLiteral("54"));
    ASSERT_TRUE(FLien->ListeOuverte());
    ASSERT_EQ(FLien->Propositions().size(), 1); // only the Belgian dossier town
    FLien->Choisir(FLien->Propositions()[0]);
    EXPECT_EQ(FPays->Valeur(), QStringLiteral("BE"));
    FLien->Choisir({QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("FR"), QString(), false});
    EXPECT_EQ(FPays->Valeur(), QStringLiteral("BE"));
}

// The offer opened by a click on a button waits for its release: the click
// is done (once) before the box, not swallowed by it.
TEST_F(LiaisonVille, LeClicQuiQuitteLaVilleNEstPasAvale)
{
    TZov_Bouton* bouton = Bouton(FCp->parentWidget());
    int clics = 0, clicsALaQuestion = -1;
    bouton->OnClick = [&](QObject*) { ++clics; };
    SurMontrerModal = [&](QDialog* d) {
        FTitres << d->windowTitle();
        clicsALaQuestion = clics;
        return mrNo;
    };
    const QPoint centre = VilleNouvellePuisAppui(FCp, FVille, bouton);
    EXPECT_TRUE(FTitres.isEmpty());
    Relacher(centre);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(FTitres, QStringList({QStringLiteral("Nouvelle ville")}));
    EXPECT_EQ(clicsALaQuestion, 1);
}

// The click that left the town saves and closes the form: the offer still
// comes, and the form and its link, deleted while the box is open, are not
// touched afterwards; Oui still remembers the town.
TEST_F(LiaisonVille, LaFicheFermeeParLeClicPendantLaQuestion)
{
    for (const int reponse : {int(mrNo), int(mrYes)}) {
        SCOPED_TRACE(reponse == mrYes ? "Oui" : "Non");
        // A form of its own each time, over the fixture's fields.
        auto* fiche = new QWidget(FFenetre->Vue());
        fiche->setGeometry(FFenetre->Vue()->rect());
        fiche->setAutoFillBackground(true);
        fiche->show();
        fiche->raise();
        auto* cp = new TZov_Champ(fiche);
        cp->setGeometry(10, 10, 120, 72);
        auto* ville = new TZov_Champ(fiche);
        ville->setGeometry(140, 10, 300, 72);
        auto* pays = new TZov_ListeDeroulante(fiche);
        pays->setGeometry(450, 10, 200, 72);
        pays->Definir(TxReferences::Pays());
        for (QWidget* w : std::initializer_list<QWidget*>{cp, ville, pays})
            w->show();
        TZov_Bouton* bouton = Bouton(fiche);
        const QPointer<TxLiaisonVille> lien = xLierVille(fiche, cp, ville, pays);
        bouton->OnClick = [fiche](QObject*) { fiche->deleteLater(); };
        FTitres.clear();
        SurMontrerModal = [&](QDialog* d) {
            FTitres << d->windowTitle();
            // The box's own event loop runs the deletion the click asked for.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(lien.isNull());
            return reponse;
        };
        Relacher(VilleNouvellePuisAppui(cp, ville, bouton));
        QCoreApplication::processEvents();
        EXPECT_EQ(FTitres, QStringList({QStringLiteral("Nouvelle ville")}));
        EXPECT_TRUE(lien.isNull());
        EXPECT_EQ(Lignes(), reponse == mrYes ? 1 : 0);
    }
}

// The proposals close on a press anywhere outside the field and the list,
// even where the focus does not go.
TEST_F(LiaisonVille, LaListeSeFermeSurUnClicAilleurs)
{
    Taper_(FCp, QStringLiteral("54"));
    ASSERT_TRUE(FLien->ListeOuverte());
    QWidget* fond = FCp->parentWidget();
    ASSERT_EQ(fond->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(fond, Qt::LeftButton, {}, QPoint(600, 150));
    EXPECT_FALSE(FLien->ListeOuverte());
    EXPECT_TRUE(FCp->Edit()->hasFocus());
    // A click in the field itself keeps them.
    Taper(FCp->Edit(), QStringLiteral("0"));
    ASSERT_TRUE(FLien->ListeOuverte());
    QTest::mouseClick(FCp->Edit(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(FLien->ListeOuverte());
}

// The town filled on leaving the code, the focus going into it by Tab or by
// a click: what is typed next replaces it.
TEST_F(LiaisonVille, LaVilleRempliePuisTapeeNeSAjoutePas)
{
    for (const bool parClic : {false, true}) {
        FCp->SetTexte(QString());
        FVille->SetTexte(QString());
        Taper_(FCp, QStringLiteral("54500"));
        if (parClic)
            QTest::mouseClick(FVille->Edit(), Qt::LeftButton, {}, QPoint(20, FVille->Edit()->height() / 2));
        else
            QTest::keyClick(FCp->Edit(), Qt::Key_Tab);
        ASSERT_TRUE(Attendre([&] { return FVille->Edit()->hasFocus(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(FVille->Texte(), QStringLiteral("VANDOEUVRE LES NANCY"));
        Taper(FVille->Edit(), QStringLiteral("Vandoeuvre"));
        EXPECT_EQ(FVille->Texte(), QStringLiteral("Vandoeuvre")) << (parClic ? "clic" : "Tab");
        Quitter();
    }
}

// With the towns file the program ships: a customer's town is proposed and
// taken without a question; only a town the file lacks asks.
TEST_F(LiaisonVille, UneVilleDuFichierLivreSePrendSansQuestion)
{
    TxVilles::DefinirCheminFichier(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/data/reference/donnees/villes-fr.txt"));
    FReponse = mrNo;
    // A code of a single town fills it, an overseas one its country too.
    for (const auto& [code, ville, pays] : {std::tuple{"69007", "LYON", "FR"}, std::tuple{"97200", "FORT DE FRANCE", "MQ"}}) {
        FCp->SetTexte(QString());
        FVille->SetTexte(QString());
        Taper_(FCp, QString::fromLatin1(code));
        Quitter();
        EXPECT_EQ(FVille->Texte(), QString::fromLatin1(ville));
        EXPECT_EQ(FPays->Valeur(), QString::fromLatin1(pays));
    }
    // A code of several towns proposes them; the town typed as a person writes it.
    FCp->SetTexte(QString());
    FVille->SetTexte(QString());
    Taper_(FCp, QStringLiteral("131"));
    ASSERT_TRUE(FLien->ListeOuverte());
    EXPECT_EQ(TxLiaisonVille::ListeVilles().Filtres()[0].Mot, QStringLiteral("13100  AIX EN PROVENCE"));
    Taper(FCp->Edit(), QStringLiteral("00"));
    Taper_(FVille, QStringLiteral("Aix-en-Provence"));
    Quitter();
    EXPECT_TRUE(FTitres.isEmpty()) << FTitres.join(u',').toStdString();

    FVille->SetTexte(QString());
    Taper_(FVille, QStringLiteral("Aix-en-Provence Cedex"));
    Quitter();
    EXPECT_EQ(FTitres, QStringList({QStringLiteral("Nouvelle ville")}));
}

} // namespace
