// The designer from the running main window: Ctrl+1, "Imprimer", then the
// preview's "Modifier" opens the customer list's template; closed
// unchanged, the preview stays as it was; without the right there is no
// "Modifier"; with the installed template deleted, printing offers to
// create one. Then a parametrage opened by Ctrl+O, saved under a new
// label, is offered among the list's variants; a text typed on the page
// and saved shows in the preview run again; a picture chosen in the image
// picker prints in its zone.
#include "core/Connexion.h"
#include "core/Session.h"
#include "report/templates/Modele.h"
#include "screens/18-third-parties/Tiers.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Attente.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Images.h"
#include "ui/designer/PaletteAlignement.h"
#include "ui/designer/PaletteCodeBarre.h"
#include "ui/designer/PaletteDonnees.h"
#include "ui/designer/CadreDictionnaire.h"
#include "ui/designer/EditeurCode.h"
#include "ui/designer/Parametrages.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/lists/Fichier.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QListWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

class ConcepteurBoutEnBout : public test::JeuEditions {
protected:
    test::TxEtatUi FEtat;
    test::TxEnvironnementShell FEnv;
    std::unique_ptr<test::TxReglagesEssai> FReglages;
    std::unique_ptr<test::TxImprimantesEssai> FImprimantes;
    std::unique_ptr<test::TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QString D;
    std::function<void(TFConcepteur*)> FEtape;
    std::function<void(TFParametrages*)> FListe;
    std::function<int(QDialog*)> FLibelle;
    std::function<int(QDialog*)> FMiseEnPage;
    std::function<int(TFImages*)> FImages;
    std::function<int(QDialog*)> FAutre; // -1: not its window
    QVector<int> FReponses;
    QStringList FQuestions;

    void SetUp() override
    {
        test::JeuEditions::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1600, 1000)});
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        FReglages = std::make_unique<test::TxReglagesEssai>();
        // the factory template of the customer list, installed by the first print
        test::TxReglagesEssai::Copier(qEnvironmentVariable("ZOV_RACINE") + U("/editions/CLIENTS/1 Liste des clients.modele"),
                                      FReglages->Chemin("programme/editions/CLIENTS/1 Liste des clients.modele"));
        D = FReglages->Modeles();
        FImprimantes = std::make_unique<test::TxImprimantesEssai>();
        InstallerImpression();
        InstallerApercu();
        InstallerConcepteur();
        InstallerEcransTiers();
        FSession = std::make_unique<test::TxSessionEssai>();
        ASSERT_TRUE(test::DemarrerShell(FShell));
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        TFImages::Oublier();
        // a preview takes its own menus with it: the list is read first
        QVector<QPointer<QWidget>> apercus;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFApercu*>(w))
                apercus << w;
        for (const QPointer<QWidget>& w : apercus)
            delete w.data();
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RetirerEcransTiers();
        RetirerConcepteur();
        RetirerApercu();
        RetirerImpression();
        FSession.reset();
        FImprimantes.reset();
        FReglages.reset();
        test::JeuEditions::TearDown();
    }

    int Repondre(QDialog* d)
    {
        if (auto* f = dynamic_cast<TFConcepteur*>(d)) {
            f->setWindowState(Qt::WindowNoState);
            f->resize(1100, 700);
            f->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
            QCoreApplication::processEvents();
            if (FEtape)
                FEtape(f);
            return mrCancel;
        }
        if (auto* l = dynamic_cast<TFParametrages*>(d); l && FListe) {
            l->show();
            FListe(l);
            l->hide();
            return l->result();
        }
        if (d->objectName() == U("libelle") && FLibelle)
            return FLibelle(d);
        if (d->objectName() == U("MiseEnPage") && FMiseEnPage)
            return FMiseEnPage(d);
        if (auto* i = dynamic_cast<TFImages*>(d); i && FImages)
            return FImages(i);
        if (FAutre)
            if (const int r = FAutre(d); r >= 0)
                return r;
        QString t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t += e->Texte();
        FQuestions << t;
        return FReponses.isEmpty() ? mrNo : FReponses.takeFirst();
    }

    TxVueFichier* ListeDesClients()
    {
        QApplication::setActiveWindow(FShell.get());
        QTest::keyClick(FShell.get(), Qt::Key_1, Qt::ControlModifier);
        auto* liste = dynamic_cast<TxVueFichier*>(FShell->VueActive());
        EXPECT_TRUE(liste);
        if (liste)
            EXPECT_EQ(liste->Cle(), U("TIERS.CLIENTS"));
        return liste;
    }
    static TFApercu* Apercu()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFApercu*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    static bool Contient(const TxDocumentRendu* d, const QString& texte)
    {
        for (const auto& page : d->Pages)
            for (const TxPrimitive& p : page->Primitives)
                if (p.Sorte == spTexte && p.Texte.contains(texte))
                    return true;
        return false;
    }
    static TFApercu* Imprimer(TxVueFichier* liste)
    {
        liste->Bouton(U("IMPRIMER"))->Cliquer();
        test::Attendre([] { return Apercu() != nullptr; });
        return Apercu();
    }
};

TEST_F(ConcepteurBoutEnBout, ModifierDepuisLApercuDeLaListe)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    const QString installe = a->FichierModele();
    EXPECT_TRUE(installe.startsWith(D)) << installe.toStdString();
    const TxDocumentRendu* document = a->Document();
    bool ouvert = false;
    FEtape = [&](TFConcepteur* f) {
        ouvert = true;
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Clients : Liste des clients"));
        ASSERT_TRUE(f->Vue());
        EXPECT_FALSE(f->Vue()->Blocs.isEmpty());
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    EXPECT_TRUE(ouvert);
    // closed unchanged: the preview is not run again
    EXPECT_EQ(a->Document(), document);
    a->close();
    delete a;

    // the installed template deleted: printing offers to create one
    ASSERT_TRUE(QFile::remove(installe));
    QString titre;
    FReponses = {mrYes};
    FEtape = [&](TFConcepteur* f) {
        titre = f->windowTitle();
        f->close();
    };
    liste->Bouton(U("IMPRIMER"))->Cliquer();
    FEtape = nullptr;
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0], U("Aucun paramétrage du type « Clients » : en créer un dans le concepteur ?"));
    EXPECT_EQ(titre, U("Paramétrage Clients : <Sans Nom>"));
    EXPECT_FALSE(Apercu());
}

TEST_F(ConcepteurBoutEnBout, SansLeDroitPasDeModifier)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TxUtilisateur u;
    u.Id = 2;
    u.Code = U("CAMILLE");
    Session().Ouvrir(u);
    Session().DefinirDroits({{U("TIERS.CLIENTS"), TxDroits{dVoir, dImprimer}},
                             {U("ADMIN.EDITIONS"), TxDroits{dVoir}}});
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->Bouton(U("modifier")));
}

TEST_F(ConcepteurBoutEnBout, EnregistreSousUnNouveauLibellePuisOffertALImpression)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    bool choisi = false;
    FListe = [&](TFParametrages* l) {
        for (QTreeWidgetItemIterator i(l->Arbre()); *i; ++i)
            if ((*i)->text(0) == U("Liste des clients") && (*i)->parent()
                && (*i)->parent()->text(0) == U("Clients"))
                l->Arbre()->setCurrentItem(*i);
        ASSERT_TRUE(l->Selection());
        choisi = l->Selection()->Libelle == U("Liste des clients");
        QTest::mouseClick(l->findChild<TZov_Bouton*>(U("btnOuvrir")), Qt::LeftButton);
    };
    FLibelle = [](QDialog* d) {
        d->findChild<QLineEdit*>(U("champ"))->setText(U("Liste courte"));
        return mrOk;
    };
    QString titre;
    FEtape = [&](TFConcepteur* f) {
        QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
        f->Action(U("mniEnregistrerSous"))->trigger();
        titre = f->windowTitle();
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    FListe = nullptr;
    FLibelle = nullptr;
    EXPECT_TRUE(choisi);
    EXPECT_EQ(titre, U("Paramétrage Clients : Liste courte"));
    a->close();
    delete a;

    a = Imprimer(liste);
    ASSERT_TRUE(a);
    QTest::mouseClick(a->Bouton(U("variantes")), Qt::LeftButton);
    EXPECT_TRUE(a->Variantes().contains(U("2 - Liste courte"))) << a->Variantes().join(U(" | ")).toStdString();
}

TEST_F(ConcepteurBoutEnBout, TexteTapeEnregistrePuisImprime)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    const TxDocumentRendu* document = a->Document();
    ASSERT_FALSE(Contient(document, U("Essai")));
    const auto taper = [](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->Barre()->Cliquer(U("texte"));
        ASSERT_EQ(f->Outil(), otTexte);
        const QPoint p(f->Ecran().VersPxX(c->Modele()->MargeGauche + 120), f->Ecran().VersPxY(c->YBloc(0) + 1));
        QTest::mouseClick(f->Page(), Qt::LeftButton, {}, p);
        ASSERT_TRUE(f->EnPlaceActif());
        QTest::keyClicks(f->Editeur(), U("Essai"));
        QTest::keyClick(f->Editeur(), Qt::Key_Return);
    };
    bool pose = false;
    FEtape = [&](TFConcepteur* f) {
        taper(f);
        const auto& zones = f->Concepteur()->Modele()->Blocs[0]->Zones;
        pose = !zones.empty() && zones.back()->Texte == U("Essai");
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->Enregistre());
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    EXPECT_TRUE(pose);
    // saved: the preview runs again, the text in it
    ASSERT_NE(a->Document(), document);
    EXPECT_TRUE(Contient(a->Document(), U("Essai")));

    // reopened, the zone is there
    bool present = false;
    FEtape = [&](TFConcepteur* f) {
        for (const auto& z : f->Concepteur()->Modele()->Blocs[0]->Zones)
            present = present || z->Texte == U("Essai");
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    EXPECT_TRUE(present);
}

// The script changed in its editor from the designer, applied and saved:
// the preview prints the change. The script editor reopens maximised when
// left so; the formula editor keeps its own placement.
TEST_F(ConcepteurBoutEnBout, ScriptModifieDansLEditeurPuisImprime)
{
    TFEditeurCode::OublierPlacements();
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    const auto compter = [](const TxDocumentRendu* d, const QString& texte) {
        int n = 0;
        for (const auto& page : d->Pages)
            for (const TxPrimitive& p : page->Primitives)
                n += p.Sorte == spTexte && p.Texte == texte;
        return n;
    };
    const TxDocumentRendu* document = a->Document();
    const int avant = compter(document, U("Liste des clients"));
    ASSERT_GT(avant, 0);
    std::function<void(TFEditeurCode*)> edition;
    int editeurs = 0;
    FAutre = [&](QDialog* d) {
        auto* e = dynamic_cast<TFEditeurCode*>(d);
        if (!e)
            return -1;
        ++editeurs;
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
        QCoreApplication::processEvents();
        if (edition)
            edition(e);
        const int r = e->result();
        e->hide();
        return r;
    };
    QString script;
    FEtape = [&](TFConcepteur* f) {
        edition = [&](TFEditeurCode* e) {
            EXPECT_EQ(e->Titre(), U("Script d'édition"));
            EXPECT_TRUE(e->BoutonOrigine()->isEnabled());
            e->Editeur()->moveCursor(QTextCursor::End);
            QTest::keyClick(e->Editeur(), Qt::Key_Return);
            QTest::keyClicks(e->Editeur(), U("Imprimer Entete"));
            QTest::mouseClick(e->BoutonValider(), Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        };
        QTest::keyClick(f, Qt::Key_F12, Qt::ControlModifier);
        script = f->Concepteur()->Modele()->Script;
        QApplication::setActiveWindow(f);
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->Enregistre());
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    EXPECT_EQ(editeurs, 1);
    EXPECT_TRUE(FQuestions.isEmpty()) << FQuestions.join(U(" | ")).toStdString();
    // a template with a factory script: the change is marked
    EXPECT_TRUE(script.startsWith(U("' Script modifié\n"))) << script.toStdString();
    EXPECT_TRUE(script.endsWith(U("Imprimer Entete"))) << script.toStdString();
    ASSERT_NE(a->Document(), document);
    EXPECT_EQ(compter(a->Document(), U("Liste des clients")), avant + 1);

    // placements: the script editor left maximised, the formula editor its own
    bool scriptMaximise = false, formuleMaximisee = true;
    FEtape = [&](TFConcepteur* f) {
        edition = [&](TFEditeurCode* e) {
            e->showMaximized();
            QCoreApplication::processEvents();
            QTest::mouseClick(e->BoutonAnnuler(), Qt::LeftButton);
        };
        f->Action(U("mniScript"))->trigger();
        edition = [&](TFEditeurCode* e) {
            scriptMaximise = e->windowState() & Qt::WindowMaximized;
            QTest::mouseClick(e->BoutonAnnuler(), Qt::LeftButton);
        };
        f->Action(U("mniScript"))->trigger();
        edition = [&](TFEditeurCode* e) {
            formuleMaximisee = e->windowState() & Qt::WindowMaximized;
            EXPECT_EQ(e->Titre(), U("Formule de calcul"));
            QTest::mouseClick(e->BoutonAnnuler(), Qt::LeftButton);
        };
        QApplication::setActiveWindow(f);
        TxConcepteur* c = f->Concepteur();
        f->Barre()->Cliquer(U("formule"));
        ASSERT_EQ(f->Outil(), otFormule);
        const QPoint p(f->Ecran().VersPxX(c->Modele()->MargeGauche + 120), f->Ecran().VersPxY(c->YBloc(0) + 1));
        QTest::mouseClick(f->Page(), Qt::LeftButton, {}, p);
        edition = nullptr;
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    FAutre = nullptr;
    EXPECT_EQ(editeurs, 4);
    EXPECT_TRUE(scriptMaximise);
    EXPECT_FALSE(formuleMaximisee);
    TFEditeurCode::OublierPlacements();
}

// A list declared in the script editor gets its fields in the frame after
// the check; one inserted by double-click is applied, saved and run.
TEST_F(ConcepteurBoutEnBout, ChampDUneListeDeclareeInsereDuCadrePuisImprime)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    QString insere;
    FAutre = [&](QDialog* d) {
        auto* e = dynamic_cast<TFEditeurCode*>(d);
        if (!e)
            return -1;
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
        e->Editeur()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(e->Editeur(), U("Autres = Liste \"TIERS\""));
        QTest::keyClick(e->Editeur(), Qt::Key_Return);
        QTest::keyClicks(e->Editeur(), U("Premier = "));
        QTest::keyClick(e->Editeur(), Qt::Key_Return);
        QTest::keyClick(e->Editeur(), Qt::Key_Up);
        QTest::keyClick(e->Editeur(), Qt::Key_End);
        // the check 400 ms after typing stops rebuilds the frame
        EXPECT_TRUE(test::Attendre([e] {
            const TFCadreDictionnaire* c = e->Cadre();
            for (const TxRacine& r : c->Dictionnaire().Racines)
                if (r.Variable == U("Autres") && !r.Feuilles.isEmpty())
                    return true;
            return false;
        }));
        TFCadreDictionnaire* c = e->Cadre();
        int racine = -1;
        for (int i = 0; i < c->Dictionnaire().Racines.size(); ++i)
            if (c->Dictionnaire().Racines[i].Variable == U("Autres"))
                racine = i;
        c->ChoisirRacine(racine);
        QStringList champs;
        for (int i = 0; i < c->ArbreChamps()->count(); ++i)
            champs << c->TexteInsertion(i);
        EXPECT_TRUE(champs.contains(U("Autres.CODE"))) << champs.join(U(" ")).toStdString();
        for (int i = 0; i < c->ArbreChamps()->count(); ++i)
            if (c->TexteInsertion(i) == U("Autres.CODE")) {
                QCoreApplication::processEvents();
                c->ArbreChamps()->scrollToItem(c->ArbreChamps()->item(i));
                const QPoint p = c->ArbreChamps()->visualItemRect(c->ArbreChamps()->item(i)).center();
                QTest::mouseClick(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, p);
            }
        insere = e->Editeur()->document()->findBlockByNumber(1).text();
        QTest::mouseClick(e->BoutonValider(), Qt::LeftButton);
        EXPECT_FALSE(e->isVisible()) << e->Etat().Message.toStdString();
        const int r = e->result();
        e->hide();
        return r;
    };
    QString fichier, script;
    FEtape = [&](TFConcepteur* f) {
        f->Action(U("mniScript"))->trigger();
        fichier = f->Concepteur()->Fichier();
        script = f->Concepteur()->Modele()->Script;
        QApplication::setActiveWindow(f);
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->Enregistre());
        f->close();
    };
    const TxDocumentRendu* avant = a->Document();
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    FAutre = nullptr;
    EXPECT_EQ(insere, U("Premier = Autres.CODE"));
    ASSERT_NE(a->Document(), avant);
    // saved with the field, and the preview run again on it without a refusal
    EXPECT_TRUE(script.contains(U("Premier = Autres.CODE"))) << script.toStdString();
    const std::unique_ptr<TxModele> m = LireModele(fichier);
    EXPECT_TRUE(m->Script.contains(U("Premier = Autres.CODE"))) << fichier.toStdString() << " / "
                                                                     << a->FichierModele().toStdString();
    EXPECT_FALSE(a->Document()->Pages.empty());
}

} // namespace
TEST_F(ConcepteurBoutEnBout, PalettesPuisMiseEnPageEnregistreeEtImprimee)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    FMiseEnPage = [](QDialog* d) {
        d->setModal(true);
        d->show();
        d->findChild<QComboBox*>(U("ListeFormat"))->setCurrentIndex(1);
        d->findChild<QRadioButton*>(U("BoutonPaysage"))->click();
        QTest::mouseClick(d->findChild<TZov_Bouton*>(U("BoutonValider")), Qt::LeftButton);
        return d->result();
    };
    FEtape = [&](TFConcepteur* f) {
        // the field tool, "Alignement…" and "Code-barres…" open their palettes
        f->Barre()->Cliquer(U("rubrique"));
        ASSERT_TRUE(f->PaletteDonnees());
        EXPECT_TRUE(f->PaletteDonnees()->isVisible());
        EXPECT_GT(f->PaletteDonnees()->ListeTables()->count(), 0);
        f->Action(U("mniAlignement"))->trigger();
        ASSERT_TRUE(f->PaletteAlignement());
        EXPECT_TRUE(f->PaletteAlignement()->isVisible());
        f->Action(U("mniCodeBarre"))->trigger();
        ASSERT_TRUE(f->PaletteCodeBarre());
        EXPECT_TRUE(f->PaletteCodeBarre()->isVisible());
        EXPECT_FALSE(f->TexteMessage().contains(U("à brancher"))) << f->TexteMessage().toStdString();
        f->Action(U("mniMiseEnPage"))->trigger();
        EXPECT_EQ(f->Concepteur()->Entete().LargeurPage, 210);
        EXPECT_EQ(f->Concepteur()->Entete().HauteurPage, 148);
        // the palettes come back after the modal step
        EXPECT_TRUE(f->PaletteAlignement()->isVisible());
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->Enregistre());
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    ASSERT_TRUE(a->Document());
    EXPECT_EQ(a->Document()->LargeurPage, 210);
    EXPECT_EQ(a->Document()->HauteurPage, 148);

    // reopened, the dialog shows A5 landscape
    QString format;
    bool paysage = false;
    FMiseEnPage = [&](QDialog* d) {
        format = d->findChild<QComboBox*>(U("ListeFormat"))->currentText();
        paysage = d->findChild<QRadioButton*>(U("BoutonPaysage"))->isChecked();
        return int(mrCancel);
    };
    FEtape = [](TFConcepteur* f) {
        f->Action(U("mniMiseEnPage"))->trigger();
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    FMiseEnPage = nullptr;
    EXPECT_EQ(format, U("A5"));
    EXPECT_TRUE(paysage);
}

TEST_F(ConcepteurBoutEnBout, ImageChoisieEnregistreePuisImprimee)
{
    TxVueFichier* liste = ListeDesClients();
    ASSERT_TRUE(liste);
    TFApercu* a = Imprimer(liste);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
    QString dossier, choisi;
    FImages = [&](TFImages* i) {
        i->setModal(true);
        i->show();
        QCoreApplication::processEvents();
        dossier = i->Dossier();
        // the picture made in the folder the picker opens on
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(0x2E, 0x7D, 0x5B));
        EXPECT_TRUE(logo.save(dossier + U("/images/logo.png"), "PNG"));
        i->Ouvrir(dossier + U("/images"), {});
        for (int k = 0; k < i->Vue().size(); ++k)
            if (i->Vue()[k].Nom == U("logo.png"))
                i->Grille()->Choisir(k);
        EXPECT_TRUE(i->Valider()->isEnabled());
        QTest::mouseClick(i->Valider(), Qt::LeftButton);
        return i->result();
    };
    FEtape = [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        QDir().mkpath(f->DossierImages() + U("/images"));
        f->Barre()->Cliquer(U("image"));
        ASSERT_EQ(f->Outil(), otImage);
        const size_t avant = c->Modele()->Blocs[0]->Zones.size();
        const QPoint p(f->Ecran().VersPxX(c->Modele()->MargeGauche + 120), f->Ecran().VersPxY(c->YBloc(0) + 1));
        QTest::mouseClick(f->Page(), Qt::LeftButton, {}, p);
        ASSERT_EQ(c->Modele()->Blocs[0]->Zones.size(), avant + 1);
        choisi = c->Modele()->Blocs[0]->Zones.back()->Fichier;
        EXPECT_EQ(f->Outil(), otSelection);
        // the designer active again once the picker is gone
        test::Attendre([f] { return QApplication::activeWindow() == f; });
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->Enregistre());
        f->close();
    };
    QTest::mouseClick(a->Bouton(U("modifier")), Qt::LeftButton);
    FEtape = nullptr;
    FImages = nullptr;
    EXPECT_EQ(choisi, U("images/logo.png")) << dossier.toStdString();
    // saved: the preview runs again and paints the picture
    ASSERT_TRUE(a->Document());
    bool peinte = false;
    for (const auto& page : a->Document()->Pages)
        for (const TxPrimitive& pr : page->Primitives)
            peinte = peinte || (pr.Sorte == spImage && pr.Fichier.endsWith(U("logo.png")) && pr.Largeur > 0);
    EXPECT_TRUE(peinte);
}

