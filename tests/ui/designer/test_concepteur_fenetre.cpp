// The designer window over real templates: opening, caption and surface,
// zoom and rulers, states of its commands, the message bar, the question on
// unsaved work, and the way in from the preview and the print gateway.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Versions.h"
#include "data/documents/ChargementPiece.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/sources/SourceEditions.h"
#include "report/designer/ReglagesConcepteur.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/Modele.h"
#include "report/templates/Versions.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/EditeurCode.h"
#include "ui/designer/Images.h"
#include "ui/designer/PaletteDonnees.h"
#include "ui/designer/Libelle.h"
#include "ui/designer/Parametrages.h"
#include "ui/designer/Versions.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/impression/VueApercu.h"
#include "tests/support/Attente.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

QString Racine() { return qEnvironmentVariable("ZOV_RACINE"); }

class ConcepteurEssai : public test::JeuEditions {
protected:
    void SetUp() override
    {
        test::JeuEditions::SetUp();
        FReglages = std::make_unique<test::TxReglagesEssai>();
        D = FReglages->Modeles();
        ForcerZoneDeTravail(QRect(0, 0, 1400, 900));
        TxUtilisateur u;
        u.Id = 1;
        u.Code = U("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        TFConcepteur::SurChoisirFichier = nullptr;
        ForcerPixelsParPouce(0);
        ForcerZoneDeTravail(QRect());
        Session().Fermer();
        Session().DefinirDroits({});
        FReglages.reset();
        test::JeuEditions::TearDown();
    }

    // A factory template copied into the templates folder.
    QString Copier(const char* relatif)
    {
        const QString cible = D + u'/' + U(relatif);
        test::TxReglagesEssai::Copier(Racine() + U("/editions/") + U(relatif), cible);
        return cible;
    }
    // A template as the program writes one: the dossier takes it.
    QString Ecrire(const char* relatif, const char* texte)
    {
        const QString f = D + u'/' + U(relatif);
        QDir().mkpath(QFileInfo(f).path());
        RemplacerOctets(f, QByteArray(texte));
        return f;
    }
    TxContexteEdition Contexte(const QString& dossier) const
    {
        TxContexteEdition c = ContexteEdition(nullptr, nullptr, {}, dossier, U("FACTURE"));
        c.TypesEdition = {{U("FACTURE"), U("Factures"), {}}, {U("CLIENTS"), U("Clients"), {}}};
        return c;
    }

    // The designer's window goes to the step, the boxes it asks get the
    // answers in order (their texts kept); the step ends with the window
    // still shown unless it closed it.
    int Repondre(QDialog* d)
    {
        if (auto* f = dynamic_cast<TFConcepteur*>(d)) {
            if (FAvant)
                FAvant(f);
            f->setWindowState(Qt::WindowNoState);
            f->resize(1100, 700);
            const bool liste = f->ListeAOuvrir();
            f->show();
            // a list cancelled at once closes the window before it is exposed
            if (!QTest::qWaitForWindowExposed(f, liste ? 1000 : 5000)) {
                EXPECT_TRUE(liste && !f->isVisible());
            }
            QCoreApplication::processEvents();
            if (FEtape)
                FEtape(f);
            return mrCancel;
        }
        if (d->objectName() == U("libelle") && FLibelle)
            return FLibelle(d);
        if (auto* l = dynamic_cast<TFParametrages*>(d); l && FListe) {
            l->show();
            FListe(l);
            l->hide();
            return l->result();
        }
        if (auto* e = dynamic_cast<TFEditeurCode*>(d)) {
            FEditeurs << e->Titre();
            return mrCancel;
        }
        if (auto* i = dynamic_cast<TFImages*>(d); i && FImages)
            return FImages(i);
        if (auto* v = dynamic_cast<TFVersions*>(d); v && FVersionsEtape) {
            v->show();
            FVersionsEtape(v);
            v->hide();
            return mrCancel;
        }
        QString t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t += e->Texte();
        FQuestions << t;
        return FReponses.isEmpty() ? mrNo : FReponses.takeFirst();
    }
    bool Concevoir(const TxContexteEdition& c, const QString& fichier, const char* type, const char* libelle,
                   int ligne, std::function<void(TFConcepteur*)> etape)
    {
        FEtape = std::move(etape);
        const bool r = TFConcepteur::Concevoir(c, fichier, U(type), U(libelle), ligne);
        FEtape = nullptr;
        return r;
    }

    test::TxEtatUi FEtat;
    std::unique_ptr<test::TxReglagesEssai> FReglages;
    QString D;
    std::function<void(TFConcepteur*)> FEtape;
    std::function<void(TFConcepteur*)> FAvant; // before the window shows
    std::function<int(QDialog*)> FLibelle;     // the label dialog
    std::function<void(TFVersions*)> FVersionsEtape;
    std::function<void(TFParametrages*)> FListe;
    std::function<int(TFImages*)> FImages; // the image picker
    QVector<int> FReponses;
    QStringList FQuestions;
    QStringList FEditeurs; // the script and formula editors opened
};

TEST_F(ConcepteurEssai, NouveauParametrageVierge)
{
    const bool r = Concevoir(Contexte(D), U("  "), "FACTURE", "Factures", -3, [&](TFConcepteur* f) {
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Factures : <Sans Nom>"));
        EXPECT_EQ(f->Decors().Message,
                  U("Ce paramétrage est vierge : ouvrez le script (Ctrl+F12) pour faire naître ses blocs."));
        QCoreApplication::processEvents();
        // line -3 is no line: nothing opens
        EXPECT_FALSE(f->MessageVisible());
        EXPECT_TRUE(f->Barre()->Element(U("enregistrer"))->Actif);
        f->close();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(r);
    EXPECT_TRUE(FQuestions.isEmpty()) << FQuestions.join(u'|').toStdString();
}

TEST_F(ConcepteurEssai, SurLaListeToutEstGriseSaufOuvrirEtQuitter)
{
    bool listeVue = false;
    FAvant = [&](TFConcepteur* f) {
        // no word of a missing template while the list is about to open
        EXPECT_TRUE(f->ListeAOuvrir());
        EXPECT_EQ(f->Decors().Message, QString());
    };
    FEtape = [&](TFConcepteur* f) {
        EXPECT_EQ(f->windowTitle(), U("Paramétrage"));
        for (QAction* a : f->findChildren<QAction*>()) {
            if (a->objectName().startsWith(U("mni")) && !a->objectName().startsWith(U("mniRotation"))) {
                EXPECT_EQ(a->isEnabled(), a->objectName() == U("mniOuvrir") || a->objectName() == U("mniQuitter"))
                    << a->objectName().toStdString();
            }
        }
        for (const TxElementBarre& e : f->Barre()->Elements()) {
            if (!e.Nom.isEmpty()) {
                EXPECT_EQ(e.Actif, e.Nom == U("ouvrir")) << e.Nom.toStdString();
            }
        }
        EXPECT_EQ(f->Barre()->Element(U("position"))->Texte, QString());
        // the list has had its turn, cancelled: nothing to show, the window closed
        EXPECT_TRUE(listeVue);
        EXPECT_FALSE(f->ListeAOuvrir());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->Decors().Message, U("Aucun paramétrage ouvert : Paramétrage ▸ Ouvrir (Ctrl+O) pour en choisir un."));
    };
    FListe = [&](TFParametrages* l) {
        listeVue = true;
        EXPECT_EQ(l->windowTitle(), U("Liste des paramétrages"));
        // The search field sits in its frame, along the top row.
        auto* recherche = l->findChild<QLineEdit*>(U("edtRecherche"));
        ASSERT_TRUE(recherche);
        QWidget* cadre = recherche->parentWidget();
        ASSERT_NE(cadre, l);
        EXPECT_TRUE(cadre->rect().contains(recherche->geometry()));
        EXPECT_GT(cadre->width(), l->width() / 2);
        EXPECT_LT(cadre->y(), l->findChild<QWidget*>(U("tvParametrages"))->y());
    };
    TFConcepteur::OuvrirSurLaListe(Contexte(D));
    FEtape = nullptr;
    FAvant = nullptr;
    FListe = nullptr;
}

TEST_F(ConcepteurEssai, PageReglesEtZoom)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    ForcerPixelsParPouce(96);
    Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        ASSERT_TRUE(f->Vue());
        EXPECT_FALSE(f->Vue()->Blocs.isEmpty());
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Factures : Facture"));
        f->SetZoom(100);
        EXPECT_EQ(f->Ecran().VersPxX(210) - f->Ecran().OrigineX, 794);
        EXPECT_EQ(f->TexteEtat(2), U("Zoom 100 %"));
        EXPECT_TRUE(f->Action(U("mniZoom100"))->isChecked());
        const auto graduation = [f](int mm) {
            const QImage regle = f->Regle()->grab().toImage();
            const int x = f->Ecran().VersPxX(mm) + f->Page()->x();
            return QColor(regle.pixel(x, regle.height() - 3)).rgb() & 0xFFFFFF;
        };
        EXPECT_EQ(graduation(1), 0x808080u);
        EXPECT_EQ(graduation(5), 0x808080u);
        f->SetZoom(50);
        EXPECT_EQ(graduation(1), 0xFFFFFFu);
        EXPECT_EQ(graduation(5), 0x808080u);
        EXPECT_EQ(graduation(10), 0x808080u);
        // Ctrl and the wheel: 10 a notch, within 50 and 400
        const auto molette = [f](int delta) {
            const QPoint p(50, 50);
            QWheelEvent e(QPointF(p), QPointF(f->Page()->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f->Page(), &e);
        };
        f->SetZoom(400);
        molette(120);
        EXPECT_EQ(f->Zoom(), 400);
        f->SetZoom(55);
        molette(-120);
        EXPECT_EQ(f->Zoom(), 50);
        molette(120);
        EXPECT_EQ(f->Zoom(), 60);
        // the page paints: white sheet, grey surface
        const QImage page = f->Page()->grab().toImage();
        EXPECT_EQ(QColor(page.pixel(2, 2)).rgb() & 0xFFFFFF, 0xE6E6E6u);
        EXPECT_EQ(QColor(page.pixel(f->Ecran().OrigineX + 2, f->Ecran().OrigineY + 2)).rgb() & 0xFFFFFF, 0xFFFFFFu);
        f->close();
    });
}

TEST_F(ConcepteurEssai, ZoomGardeDansLesReglages)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    int largeur = 0;
    Concevoir(Contexte(D), facture, "FACTURE", "", 0, [&](TFConcepteur* f) {
        f->SetZoom(150);
        EXPECT_EQ(LireReglagesConcepteur(FichierReglagesConcepteur(), 100, 50, 400).Zoom, 150);
        f->ZoomLargeurPage();
        largeur = f->Zoom();
        EXPECT_TRUE(f->Action(U("mniZoomLargeur"))->isChecked());
        f->close();
    });
    const TxReglagesConcepteur r = LireReglagesConcepteur(FichierReglagesConcepteur(), 100, 50, 400);
    // the flag and the zoom chosen before it
    EXPECT_TRUE(r.Largeur);
    EXPECT_EQ(r.Zoom, 150);
    EXPECT_NE(largeur, 150);
    Concevoir(Contexte(D), facture, "FACTURE", "", 0, [&](TFConcepteur* f) {
        EXPECT_TRUE(f->ZoomLargeur());
        f->SetZoom(150);
        f->close();
    });
    Concevoir(Contexte(D), facture, "FACTURE", "", 0, [&](TFConcepteur* f) {
        EXPECT_FALSE(f->ZoomLargeur());
        EXPECT_EQ(f->Zoom(), 150);
        f->close();
    });
    // a file that does not read: 100 %
    QFile::remove(FichierReglagesConcepteur());
    QDir().mkpath(FichierReglagesConcepteur());
    Concevoir(Contexte(D), facture, "FACTURE", "", 0, [&](TFConcepteur* f) {
        EXPECT_EQ(f->Zoom(), 100);
        f->close();
    });
}

TEST_F(ConcepteurEssai, EtatsDesCommandesSuiventLeModele)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\n  ligne 0 20 100 20\n"
                              "  champ 60 0 50 8 [Nom]\nfin\n"
                              "bloc Lignes\n  hauteur 20\n  formule 0 0 40 5\n1 +\n  fin\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        EXPECT_TRUE(f->TexteEtat(1).startsWith(U("Formule fautive (bloc Lignes, ligne 1) : "))) << f->TexteEtat(1).toStdString();
        // the formula's zone framed in red on the page
        EXPECT_EQ(f->Decors().Erreurs.size(), 1);
        c->DefinirSelection({{0, 1}});
        TxBarre* b = f->Barre();
        for (const char* n : {"police", "taille", "gras", "italique", "souligne"})
            EXPECT_FALSE(b->Element(U(n))->Actif) << n;
        EXPECT_TRUE(b->Element(U("encre"))->Actif);
        EXPECT_TRUE(f->Action(U("mniEpaisseur"))->isEnabled());
        c->DefinirSelection({{0, 0}, {0, 2}});
        EXPECT_FALSE(f->Action(U("mniAvantPlan"))->isEnabled());
        EXPECT_EQ(f->Decors().Poignees.size(), 16);
        c->Modele()->Blocs[0]->Zones[2]->Style.Police.clear();
        c->DefinirSelection({{0, 2}});
        EXPECT_EQ(f->Polices()->currentText(), U("Arial"));
        EXPECT_EQ(f->Tailles()->currentText(), U("10"));
        c->Verrouiller();
        for (const char* n : {"texte", "cadre", "annuler", "gras", "aligner", "script"})
            EXPECT_FALSE(b->Element(U(n))->Actif) << n;
        EXPECT_TRUE(b->Element(U("selection"))->Actif);
        EXPECT_TRUE(b->Element(U("verrou"))->Coche);
        EXPECT_TRUE(f->Action(U("mniVerrouille"))->isChecked());
        EXPECT_TRUE(f->Action(U("mniCopier"))->isEnabled());
        // a refused unlock is said; the template stays locked
        b->Cliquer(U("verrou"));
        EXPECT_TRUE(b->Element(U("verrou"))->Coche);
        EXPECT_TRUE(c->Verrouille());
        EXPECT_EQ(f->TexteMessage(),
                  U("Déverrouillage refusé : l'application ne permet pas de déverrouiller ce paramétrage."));
        EXPECT_TRUE(f->MessageErreur());
        // a disabled element calls nothing
        f->MasquerMessage();
        b->Cliquer(U("script"));
        EXPECT_FALSE(f->MessageVisible());
        EXPECT_EQ(b->Clique(), b->Indice(U("verrou")));
        // a tool: its help in the status bar
        c->Modele()->Verrouille = false;
        f->Actualiser();
        b->Cliquer(U("trait"));
        EXPECT_EQ(f->Outil(), otTrait);
        EXPECT_TRUE(b->Element(U("trait"))->Coche);
        EXPECT_FALSE(b->Element(U("selection"))->Coche);
        EXPECT_EQ(f->TexteEtat(0),
                  U("Trait : cliquez-glissez, autant de fois qu'il faut ; clic droit pour quitter le mode."));
        // a toggle flips before its handler
        b->Cliquer(U("selection"));
        c->DefinirSelection({{0, 0}});
        ASSERT_TRUE(b->Element(U("gras"))->Actif);
        EXPECT_FALSE(b->Element(U("gras"))->Coche);
        bool vu = false;
        b->DefinirClic(U("gras"), [&] { vu = b->Element(U("gras"))->Coche; });
        b->Cliquer(U("gras"));
        EXPECT_TRUE(vu);
        f->close();
    });
}

// The help and a formula's fault both long on a narrow window: each keeps its
// whole text, on more lines, and an empty pane leaves its width to the other.
TEST_F(ConcepteurEssai, BarreEtatGardeSesTextesEntiers)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Lignes\n  hauteur 20\n  formule 0 0 40 5\n1 +\n  fin\nfin\n");
    ForcerPixelsParPouce(96);
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        auto* barre = f->findChild<QWidget*>(U("BarreEtat"));
        ASSERT_TRUE(barre);
        f->ChoisirOutil(otCadre);
        ASSERT_FALSE(f->TexteEtat(1).isEmpty());
        const int uneLigne = barre->height();
        f->resize(700, 700);
        QCoreApplication::processEvents();
        QImage image(barre->size(), QImage::Format_ARGB32);
        EXPECT_EQ(test::TextesCoupes(barre, [&] { barre->render(&image); }), QStringList());
        EXPECT_GT(barre->height(), uneLigne);
        f->ChoisirOutil(otSelection);
        f->resize(1100, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(barre->height(), uneLigne);
        auto* aide = f->findChild<TZov_Etiquette*>(U("etat0"));
        auto* message = f->findChild<TZov_Etiquette*>(U("etat1"));
        ASSERT_TRUE(aide && message);
        EXPECT_EQ(f->TexteEtat(0), QString());
        EXPECT_LT(message->x(), barre->width() / 4);
        f->close();
    });
}

// The Edit commands through the model and its undo; the clipboard holds
// the zones twice, as plain text and in the private form read first.
TEST_F(ConcepteurEssai, EditionEtPressePapiers)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\n  ligne 0 20 100 20\n"
                              "  champ 60 0 50 8 [Nom]\nfin\n"
                              "bloc Lignes\n  hauteur 20\n  texte 0 0 40 5 \"Ligne\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        const auto zones = [c](int b) { return c->Modele()->Blocs[size_t(b)]->Zones.size(); };
        // nothing chosen: every zone of the first block
        f->Action(U("mniSelectionnerTout"))->trigger();
        EXPECT_EQ(c->Selection().size(), qsizetype(zones(0)));
        c->DefinirSelection({{0, 0}});
        f->Action(U("mniCopier"))->trigger();
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->text(), c->Copier());
        EXPECT_EQ(m->data(FormatZonesConcepteur()), c->Copier().toUtf8() + QByteArray(1, '\0'));
        const size_t avant = zones(0);
        f->Action(U("mniColler"))->trigger();
        EXPECT_EQ(zones(0), avant + 1);
        f->Barre()->Cliquer(U("annuler"));
        EXPECT_EQ(zones(0), avant);
        f->Action(U("mniRetablir"))->trigger();
        EXPECT_EQ(zones(0), avant + 1);
        // a zones text copied as plain text pastes as well
        c->DefinirSelection({{1, 0}});
        const QString texte = c->Copier();
        QGuiApplication::clipboard()->setText(texte);
        EXPECT_EQ(TFConcepteur::LirePressePapiers(), texte);
        f->Action(U("mniColler"))->trigger();
        EXPECT_EQ(zones(1), size_t(2));
        // a text that is no zones adds nothing
        const QString modeleAvant = c->Texte();
        for (const char* mauvais : {"n'importe quoi", "zones\n  texte x y\n"}) {
            QGuiApplication::clipboard()->setText(U(mauvais));
            f->Action(U("mniColler"))->trigger();
            EXPECT_EQ(c->Texte(), modeleAvant) << mauvais;
        }
        // two zones chosen on the page: deleted without a question
        c->DefinirSelection({{1, 0}, {1, 1}});
        FQuestions.clear();
        f->Action(U("mniSupprimer"))->trigger();
        EXPECT_TRUE(FQuestions.isEmpty());
        EXPECT_EQ(zones(1), size_t(0));
        // drawing order of one zone
        c->DefinirSelection({{0, 0}});
        const QString premier = c->Modele()->Blocs[0]->Zones[0]->Texte;
        f->Action(U("mniAvantPlan"))->trigger();
        EXPECT_EQ(c->Modele()->Blocs[0]->Zones.back()->Texte, premier);
        // locked: copy works, cut is refused and the clipboard kept
        f->Barre()->Cliquer(U("verrou"));
        EXPECT_TRUE(c->Verrouille());
        c->DefinirSelection({{0, 0}});
        QGuiApplication::clipboard()->setText(U("avant"));
        EXPECT_FALSE(f->Action(U("mniCouper"))->isEnabled());
        f->CopierZones(true); // as Ctrl+X does
        EXPECT_EQ(f->TexteMessage(), U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), U("avant"));
        f->Action(U("mniCopier"))->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c->Copier());
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
    // no block to paste into
    Concevoir(Contexte(D), {}, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        f->CollerZones();
        EXPECT_EQ(f->TexteMessage(), U("Collage impossible : le paramétrage n'a aucun bloc (écrivez d'abord le script)."));
        f->close();
    });
}

// The Format commands change their sorts of the selection through the model.
// The font list, dropped down, writes each name in the text face (the
// delegate the box takes at its first showing), each row as wide as its
// name in either face and 18 px high at 96 dpi; picked, the zone takes it.
TEST_F(ConcepteurEssai, ListeDesPolicesDeroulee)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele", "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                                                        "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        f->Concepteur()->DefinirSelection({{0, 0}});
        QComboBox* polices = f->Polices();
        ASSERT_TRUE(polices->isEnabled());
        polices->showPopup();
        QAbstractItemView* vue = polices->view();
        ASSERT_TRUE(vue->isVisible());
        const QModelIndex bradley = polices->model()->index(polices->findText(U("Bradley Hand ITC")), 0);
        ASSERT_TRUE(bradley.isValid());
        QStyleOptionViewItem o;
        o.initFrom(vue);
        const QSize taille = vue->itemDelegate()->sizeHint(o, bradley);
        EXPECT_EQ(taille.height(), 18);
        QFont italique;
        PoserPolice(italique, PoliceTexte(), 9, false, 1);
        italique.setItalic(true);
        EXPECT_GE(taille.width(), QFontMetrics(italique).horizontalAdvance(U("Bradley Hand ITC")) + 10);
        polices->hidePopup();
        polices->setCurrentIndex(polices->findText(U("Verdana")));
        f->ChoisirPolice();
        EXPECT_EQ(f->Concepteur()->Zone(TxRefZone::Creer(0, 0))->Style.Police, U("Verdana"));
        f->close();
    });
}

// The size box and the colour menus are made whole when first used: the
// box edits and drops its sizes, each menu holds its colours once open and
// gives the chosen one to the zone.
TEST_F(ConcepteurEssai, TaillesEtCouleursAuPremierUsage)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele", "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                                                        "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        const auto zone = [f] { return f->Concepteur()->Zone(TxRefZone::Creer(0, 0)); };
        f->Concepteur()->DefinirSelection({{0, 0}});
        QComboBox* tailles = f->Tailles();
        ASSERT_TRUE(tailles->isEditable());
        ASSERT_NE(tailles->lineEdit(), nullptr);
        EXPECT_EQ(tailles->currentText(), U("10"));
        EXPECT_EQ(tailles->count(), 16);
        tailles->showPopup();
        ASSERT_TRUE(tailles->view()->isVisible());
        tailles->hidePopup();
        // a size of the list, then one typed in the box, given when it is left
        emit tailles->textActivated(U("14"));
        EXPECT_EQ(zone()->Style.Taille, 14);
        tailles->setFocus();
        tailles->lineEdit()->selectAll();
        QTest::keyClicks(tailles->lineEdit(), U("9,5"));
        EXPECT_EQ(tailles->currentText(), U("9,5"));
        f->setFocus();
        EXPECT_EQ(zone()->Style.Taille, 9.5);

        struct TxCas {
            const char* Element;
            int Couleurs;
            bool Fond;
        };
        for (const TxCas& cas : {TxCas{"encre", 16, false}, TxCas{"fond", 17, true}}) {
            QMenu* menu = f->Barre()->Element(U(cas.Element))->Menu;
            ASSERT_NE(menu, nullptr) << cas.Element;
            f->Barre()->Cliquer(U(cas.Element));
            ASSERT_TRUE(test::Attendre([menu] { return menu->isVisible(); })) << cas.Element;
            ASSERT_EQ(menu->actions().size(), cas.Couleurs) << cas.Element;
            QAction* bleu = menu->actions().at(cas.Couleurs - 2);
            EXPECT_EQ(bleu->text(), U("Bleu")) << cas.Element;
            EXPECT_FALSE(bleu->icon().isNull()) << cas.Element;
            bleu->trigger();
            menu->hide();
            EXPECT_EQ(cas.Fond ? zone()->Style.Fond : zone()->Style.Encre, 0x0000FF) << cas.Element;
        }
        f->close();
    });
}

TEST_F(ConcepteurEssai, CommandesDeFormat)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\n  ligne 0 20 100 20\n"
                              "  champ 60 0 50 8 [Nom]\n  champ 60 10 50 8 [Ville]\n  cadre 0 22 100 6\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        const auto z = [c](int i) { return c->Zone(TxRefZone::Creer(0, i)); };
        // bold over a text and a line: the text only, one undo step
        c->DefinirSelection({{0, 0}, {0, 1}});
        f->Barre()->Cliquer(U("gras"));
        EXPECT_TRUE(z(0)->Style.Gras);
        EXPECT_FALSE(z(1)->Style.Gras);
        EXPECT_TRUE(f->Barre()->Element(U("gras"))->Coche);
        f->AnnulerModification();
        EXPECT_FALSE(z(0)->Style.Gras);
        // the size box: a size in points, else refused and put back
        c->DefinirSelection({{0, 0}});
        f->Tailles()->setCurrentText(U("12,5"));
        f->AppliquerTaille();
        EXPECT_EQ(z(0)->Style.Taille, 12.5);
        f->Tailles()->setCurrentText(U("abc"));
        f->AppliquerTaille();
        EXPECT_EQ(f->TexteMessage(), U("Taille : « abc » n'est pas une taille en points."));
        EXPECT_EQ(f->Tailles()->currentText(), U("12,5"));
        // ink on every zone chosen; centred text
        c->DefinirSelection({{0, 0}, {0, 1}});
        f->AppliquerCouleur(false, 0xFF0000);
        EXPECT_EQ(z(0)->Style.Encre, 0xFF0000);
        EXPECT_EQ(z(1)->Style.Encre, 0xFF0000);
        c->DefinirSelection({{0, 0}});
        f->Action(U("mniPositionCentre"))->trigger();
        EXPECT_EQ(z(0)->Style.Aligne, report::alCentre);
        // overflow: both data zones take the opposite of the first
        c->DefinirSelection({{0, 2}, {0, 3}});
        f->Action(U("mniDebordementActiver"))->trigger();
        EXPECT_TRUE(z(2)->Deborde);
        EXPECT_TRUE(z(3)->Deborde);
        // double stroke and rounded corners
        c->DefinirSelection({{0, 1}, {0, 4}});
        f->Action(U("mniEpaisseurDouble"))->trigger();
        EXPECT_TRUE(z(1)->DoubleTrait);
        EXPECT_TRUE(z(4)->DoubleTrait);
        f->Action(U("mniCoinsArrondis"))->trigger();
        EXPECT_GT(z(4)->Arrondi, 0);
        // thickness: 1 pt on the line and the frame, once; again changes nothing
        c->DefinirSelection({{0, 0}, {0, 1}, {0, 4}});
        f->Action(U("mniEpaisseur1"))->trigger();
        EXPECT_EQ(z(1)->Epaisseur, EpaisseurNiveau(1));
        EXPECT_EQ(z(4)->Epaisseur, EpaisseurNiveau(1));
        EXPECT_TRUE(f->Action(U("mniEpaisseur1"))->isChecked());
        const QString avant = c->Texte();
        f->AnnulerModification();
        EXPECT_NE(z(1)->Epaisseur, EpaisseurNiveau(1));
        f->RetablirModification();
        EXPECT_EQ(c->Texte(), avant);
        // strokes of 0.353 mm already are 1 pt: no undo step
        EXPECT_FALSE(AppliquerEpaisseur(*c, {{0, 1}, {0, 4}}, EpaisseurNiveau(1) + 0.0005));
        f->Action(U("mniEpaisseur1"))->trigger();
        EXPECT_EQ(c->Texte(), avant);
        f->AnnulerModification();
        EXPECT_NE(z(1)->Epaisseur, EpaisseurNiveau(1));
        f->RetablirModification();
        // the display mask; empty gives the default format back
        c->DefinirSelection({{0, 2}});
        QString reponse = U("0.00");
        FLibelle = [&](QDialog* d) {
            d->findChild<QLineEdit*>(U("champ"))->setText(reponse);
            return mrOk;
        };
        f->Action(U("mniFormat"))->trigger();
        EXPECT_EQ(z(2)->Format, U("0.00"));
        reponse.clear();
        f->Action(U("mniFormat"))->trigger();
        EXPECT_EQ(z(2)->Format, QString());
        FLibelle = nullptr;
        // locked: refused in the message bar, nothing changes
        c->Verrouiller();
        c->DefinirSelection({{0, 0}});
        f->AppliquerCouleur(true, 0x00FF00);
        EXPECT_EQ(f->TexteMessage(), U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)"));
        EXPECT_NE(z(0)->Style.Fond, 0x00FF00);
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// The window's keys move, clear and undo, left to a focused box; the strip
// sets a block's height by its bottom edge and its print attributes.
TEST_F(ConcepteurEssai, ClavierEtBandeDesBlocs)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 10 10 50 8 \"Total\"\n  texte 10 20 50 5 \"Net\"\nfin\n"
                              "bloc Lignes\n  hauteur 20\n  texte 0 0 40 5 \"Ligne\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        const auto z = [c] { return c->Zone(TxRefZone::Creer(0, 0)); };
        c->DefinirSelection({{0, 0}});
        const struct {
            Qt::KeyboardModifiers Touches;
            Qt::Key Touche;
            double X, Y;
        } fleches[] = {{Qt::NoModifier, Qt::Key_Right, 11, 10},   {Qt::ShiftModifier, Qt::Key_Right, 11.1, 10},
                       {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right, 16.1, 10},
                       {Qt::NoModifier, Qt::Key_Down, 16.1, 11},  {Qt::ControlModifier, Qt::Key_Up, 16.1, 6},
                       {Qt::NoModifier, Qt::Key_Left, 15.1, 6}};
        for (const auto& k : fleches) {
            QTest::keyClick(f, k.Touche, k.Touches);
            EXPECT_NEAR(z()->X, k.X, 1e-9) << int(k.Touche) << " " << int(k.Touches);
            EXPECT_NEAR(z()->Y, k.Y, 1e-9) << int(k.Touche) << " " << int(k.Touches);
        }
        // the moves of one selection are one undo step
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(z()->X, 10);
        EXPECT_EQ(z()->Y, 10);
        // Escape: the tool first, then the selection
        f->ChoisirOutil(otTexte);
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Outil(), otSelection);
        EXPECT_EQ(c->Selection().size(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(c->Selection().isEmpty());
        // nothing chosen and no block hovered: Ctrl+A takes the first block's zones
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(c->Selection().size(), 2);
        // a focused box keeps its keys
        QApplication::setActiveWindow(f);
        f->Tailles()->setFocus();
        const double x = c->Zone(TxRefZone::Creer(0, 0))->X;
        QTest::keyClick(f->Tailles()->lineEdit(), Qt::Key_Right);
        EXPECT_EQ(c->Zone(TxRefZone::Creer(0, 0))->X, x);
        f->setFocus();

        // the strip: block 0's bottom edge dragged above its top gives 0
        const TxEcranConcepteur& e = f->Ecran();
        const int haut = f->Page()->y() + e.VersPxY(c->YBloc(0));
        const int bord = f->Page()->y() + e.VersPxY(c->YBloc(0) + 30);
        QWidget* marge = f->Marge();
        QTest::mousePress(marge, Qt::LeftButton, {}, QPoint(8, bord));
        QTest::mouseMove(marge, QPoint(8, haut - 15));
        EXPECT_EQ(f->HauteurJonction(), 0);
        // Escape during the drag keeps the height
        QTest::keyClick(f, Qt::Key_Escape);
        QTest::mouseRelease(marge, Qt::LeftButton, {}, QPoint(8, haut - 15));
        EXPECT_EQ(c->Modele()->Blocs[0]->Hauteur, 30);
        QTest::mousePress(marge, Qt::LeftButton, {}, QPoint(8, bord));
        QTest::mouseMove(marge, QPoint(8, haut - 15));
        QTest::mouseRelease(marge, Qt::LeftButton, {}, QPoint(8, haut - 15));
        EXPECT_EQ(c->Modele()->Blocs[0]->Hauteur, 0);
        f->AnnulerModification();
        EXPECT_EQ(c->Modele()->Blocs[0]->Hauteur, 30);

        // the block popup: its attributes ticked, toggled; greyed when locked
        QMenu* menu = nullptr;
        TFConcepteur::SurMenuBloc = [&](QMenu* m) { menu = m; };
        const int ligne = f->Page()->y() + e.VersPxY(c->YBloc(1) + 5);
        QTest::mouseClick(marge, Qt::RightButton, {}, QPoint(8, ligne));
        ASSERT_TRUE(menu);
        EXPECT_FALSE(f->Action(U("mniBlocSautAvant"))->isChecked());
        f->Action(U("mniBlocSautAvant"))->trigger();
        EXPECT_TRUE(c->Modele()->Blocs[1]->Attributs.Contient(abSautAvant));
        c->Verrouiller();
        menu = nullptr;
        QTest::mouseClick(marge, Qt::RightButton, {}, QPoint(8, ligne));
        ASSERT_TRUE(menu);
        EXPECT_TRUE(f->Action(U("mniBlocSautAvant"))->isChecked());
        for (QAction* a : menu->actions())
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        TFConcepteur::SurMenuBloc = nullptr;
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// The page's mouse: a click within the threshold moves nothing, past it the
// selection moves; a rubber band takes the zones wholly inside; lines and
// frames are drawn in a block, a frame across blocks in linked parts.
TEST_F(ConcepteurEssai, GestesDeLaPage)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 10 10 50 8 \"Total\"\n  texte 10 20 20 5 \"Net\"\nfin\n"
                              "bloc Lignes\n  hauteur 20\n  texte 0 0 40 5 \"Ligne\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        QWidget* page = f->Page();
        const TxEcranConcepteur& e = f->Ecran();
        const double x0 = c->Modele()->MargeGauche;
        // a point of the page, in block millimetres
        const auto pt = [&](int32_t bloc, double x, double y) {
            return QPoint(e.VersPxX(x0 + x), e.VersPxY(c->YBloc(bloc) + y));
        };
        const QPoint appui = pt(0, 20, 12);
        QTest::mousePress(page, Qt::LeftButton, {}, appui);
        QTest::mouseMove(page, appui + QPoint(3, 0));
        QTest::mouseRelease(page, Qt::LeftButton, {}, appui + QPoint(3, 0));
        ASSERT_EQ(c->Selection().size(), 1);
        EXPECT_EQ(c->Zone(TxRefZone::Creer(0, 0))->X, 10);
        EXPECT_FALSE(c->PeutAnnuler());
        QTest::mousePress(page, Qt::LeftButton, {}, appui);
        QTest::mouseMove(page, appui + QPoint(20, 0));
        EXPECT_EQ(f->Geste(), gDeplacer);
        EXPECT_FALSE(f->Decors().Fantomes.isEmpty());
        QTest::mouseRelease(page, Qt::LeftButton, {}, appui + QPoint(20, 0));
        EXPECT_GT(c->Zone(TxRefZone::Creer(0, 0))->X, 10);
        EXPECT_TRUE(c->PeutAnnuler());
        f->AnnulerModification();

        // a rubber band around the second zone only
        QTest::mousePress(page, Qt::LeftButton, {}, pt(0, 5, 18));
        QTest::mouseMove(page, pt(0, 35, 27));
        EXPECT_TRUE(f->Decors().AvecRegion);
        QTest::mouseRelease(page, Qt::LeftButton, {}, pt(0, 35, 27));
        ASSERT_EQ(c->Selection().size(), 1);
        EXPECT_EQ(c->Selection().first().Zone, 1);
        // over empty space the selection empties
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(0, 150, 2));
        EXPECT_TRUE(c->Selection().isEmpty());

        // a line drawn in block 1; the tool stays, the right button leaves it
        f->ChoisirOutil(otTrait);
        QTest::mousePress(page, Qt::LeftButton, {}, pt(1, 10, 10));
        QTest::mouseMove(page, pt(1, 60, 10));
        QTest::mouseRelease(page, Qt::LeftButton, {}, pt(1, 60, 10));
        ASSERT_EQ(c->Modele()->Blocs[1]->Zones.size(), size_t(2));
        EXPECT_EQ(c->Modele()->Blocs[1]->Zones[1]->Sorte, szLigne);
        EXPECT_EQ(f->Outil(), otTrait);
        // a press outside every block
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(e.VersPxX(x0 + 10), e.VersPxY(c->YBloc(1) + 40)));
        EXPECT_EQ(f->TexteMessage(), U("Commencez le tracé dans un bloc."));
        // a frame from block 0 into block 1: two linked parts
        f->ChoisirOutil(otCadre);
        QTest::mousePress(page, Qt::LeftButton, {}, pt(0, 100, 20));
        EXPECT_EQ(f->Geste(), gTracer);
        QTest::mouseMove(page, pt(1, 150, 10));
        QTest::mouseRelease(page, Qt::LeftButton, {}, pt(1, 150, 10));
        const auto cadre = [c](int b) -> const report::TxZone* {
            for (const auto& z : c->Modele()->Blocs[size_t(b)]->Zones)
                if (z->Sorte == szCadre)
                    return z.get();
            return nullptr;
        };
        ASSERT_TRUE(cadre(0));
        ASSERT_TRUE(cadre(1));
        EXPECT_NE(cadre(0)->Lien, 0);
        EXPECT_EQ(cadre(0)->Lien, cadre(1)->Lien);
        QTest::mouseClick(page, Qt::RightButton, {}, pt(0, 5, 5));
        EXPECT_EQ(f->Outil(), otSelection);
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// Moves keep the first zone on the grid, a handle drags every chosen zone,
// a band with Shift keeps the chosen ones first, lines and frames fit their
// blocks.
TEST_F(ConcepteurEssai, GestesSurPlusieursZonesEtBlocs)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 10.2 2 20 5 \"A\"\n  texte 40 2 20 5 \"B\"\n"
                              "  texte 70 2 20 5 \"C\"\nfin\n"
                              "bloc Lignes\n  hauteur 20\nfin\n"
                              "bloc Pied\n  hauteur 15\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        QWidget* page = f->Page();
        const TxEcranConcepteur& e = f->Ecran();
        const double x0 = c->Modele()->MargeGauche;
        const auto pt = [&](int32_t bloc, double x, double y) {
            return QPoint(e.VersPxX(x0 + x), e.VersPxY(c->YBloc(bloc) + y));
        };
        const auto z = [c](int b, int i) { return c->Zone(TxRefZone::Creer(b, i)); };
        const auto glisser = [&](QPoint de, QPoint a, Qt::KeyboardModifiers m = {}) {
            QTest::mousePress(page, Qt::LeftButton, m, de);
            QTest::mouseMove(page, de + (a - de) / 2);
            QTest::mouseMove(page, a);
            QTest::mouseRelease(page, Qt::LeftButton, m, a);
        };
        // two zones moved: the first one's corner on the 0.5 mm grid, the other at its distance
        c->DefinirSelection({{0, 0}, {0, 1}});
        glisser(pt(0, 15, 4), pt(0, 15, 4) + QPoint(23, 9));
        EXPECT_DOUBLE_EQ(std::fmod(z(0, 0)->X * 2, 1.0), 0.0) << z(0, 0)->X;
        EXPECT_NEAR(z(0, 1)->X - z(0, 0)->X, 40 - 10.2, 1e-9);
        EXPECT_GT(z(0, 0)->Y, 2);
        f->AnnulerModification();
        EXPECT_EQ(z(0, 0)->X, 10.2);

        // a handle of one of three chosen zones widens all three
        c->DefinirSelection({{0, 0}, {0, 1}, {0, 2}});
        const QVector<TxPointMm> poignees = c->Poignees(TxRefZone::Creer(0, 1));
        ASSERT_EQ(poignees.size(), 8);
        const QPoint droite(e.VersPxX(poignees[3].X), e.VersPxY(poignees[3].Y));
        glisser(droite, droite + QPoint(19, 0));
        EXPECT_EQ(f->Geste(), gAucun);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(z(0, i)->Largeur, 25, 1e-9) << i;
        f->AnnulerModification();

        // a band with Shift: the kept zones first, in reverse order
        c->DefinirSelection({{0, 0}, {0, 1}});
        glisser(pt(0, 65, 0.5), pt(0, 95, 10), Qt::ShiftModifier);
        EXPECT_EQ(c->Selection(), (TxRefsZones{{0, 1}, {0, 0}, {0, 2}}));
        // only zones wholly inside are taken
        glisser(pt(0, 35, 0.5), pt(0, 80, 10));
        EXPECT_EQ(c->Selection(), (TxRefsZones{{0, 1}}));

        // a line of 0.8 mm: the model's 40 mm line; an end below its block ends on its bottom edge
        f->ChoisirOutil(otTrait);
        c->SetPasAccrochage(0.1);
        glisser(pt(1, 10, 5), pt(1, 10.8, 5));
        ASSERT_EQ(c->Modele()->Blocs[1]->Zones.size(), size_t(1));
        EXPECT_NEAR(z(1, 0)->X2 - z(1, 0)->X, 40, 1e-9);
        EXPECT_NEAR(z(1, 0)->Y2, z(1, 0)->Y, 1e-9);
        glisser(pt(1, 10, 5), pt(1, 30, 28));
        ASSERT_EQ(c->Modele()->Blocs[1]->Zones.size(), size_t(2));
        EXPECT_NEAR(std::max(z(1, 1)->Y, z(1, 1)->Y2), 20, 1e-9);
        // a frame from block 0 down below the last block: one frame over 0 to 2, cut at 2's bottom
        f->ChoisirOutil(otCadre);
        glisser(pt(0, 100, 20), pt(2, 150, 40));
        const auto cadre = [c](int b) -> const report::TxZone* {
            for (const auto& zone : c->Modele()->Blocs[size_t(b)]->Zones)
                if (zone->Sorte == szCadre)
                    return zone.get();
            return nullptr;
        };
        for (int b = 0; b < 3; ++b)
            ASSERT_TRUE(cadre(b)) << b;
        EXPECT_NE(cadre(0)->Lien, 0);
        EXPECT_EQ(cadre(0)->Lien, cadre(2)->Lien);
        EXPECT_NEAR(cadre(2)->Y + cadre(2)->Hauteur, 15, 1e-9);
        // formula and image tools: outside every block said; inside, the formula editor or the
        // image picker (given up here: no zone), tool back
        for (const auto& [outil, hors] : {std::pair{otFormule, "Cliquez dans un bloc pour y poser une formule."},
                                          std::pair{otImage, "Cliquez dans un bloc pour y poser une image."}}) {
            f->ChoisirOutil(outil);
            QTest::mouseClick(page, Qt::LeftButton, {}, pt(2, 10, 30));
            EXPECT_EQ(f->TexteMessage(), U(hors));
            EXPECT_EQ(f->Outil(), outil);
            FEditeurs.clear();
            const size_t avant = c->Modele()->Blocs[1]->Zones.size();
            QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 10, 5));
            if (outil == otFormule)
                EXPECT_EQ(FEditeurs, QStringList{U("Formule de calcul")});
            else
                EXPECT_EQ(c->Modele()->Blocs[1]->Zones.size(), avant);
            EXPECT_EQ(f->Outil(), otSelection);
        }
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// An image zone dragged by a corner keeps its picture's ratio; Shift frees it.
TEST_F(ConcepteurEssai, CoinDUneImageGardeSesProportions)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(D + U("/logo.png")));
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 60\n  image 10 10 40 20 \"logo.png\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        QWidget* page = f->Page();
        const TxEcranConcepteur& e = f->Ecran();
        for (const bool maj : {false, true}) {
            c->DefinirSelection({{0, 0}});
            const TxPointMm coin = c->Poignees(TxRefZone::Creer(0, 0))[4]; // bottom right
            const QPoint de(e.VersPxX(coin.X), e.VersPxY(coin.Y));
            const Qt::KeyboardModifiers m = maj ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::mousePress(page, Qt::LeftButton, {}, de);
            EXPECT_EQ(f->Geste(), gPoignee);
            QMouseEvent deplace(QEvent::MouseMove, QPointF(de + QPoint(38, 4)), page->mapToGlobal(QPointF(de + QPoint(38, 4))),
                                Qt::NoButton, Qt::LeftButton, m);
            QCoreApplication::sendEvent(page, &deplace);
            QTest::mouseRelease(page, Qt::LeftButton, m, de + QPoint(38, 4));
            const report::TxZone* z = c->Zone(TxRefZone::Creer(0, 0));
            if (maj)
                EXPECT_GT(std::abs(z->Largeur / z->Hauteur - 2.0), 0.1) << z->Largeur << " x " << z->Hauteur;
            else
                EXPECT_NEAR(z->Largeur / z->Hauteur, 2.0, 1e-6) << z->Largeur << " x " << z->Hauteur;
            EXPECT_GT(z->Largeur, 40);
            f->AnnulerModification();
        }
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// A right click on an image zone opens its menu, not the picker: one entry
// changes the zone's file through the picker, the other sends the user to
// the data palette.
TEST_F(ConcepteurEssai, MenuDUneZoneImage)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(D + U("/logo.png")));
    ASSERT_TRUE(image.save(D + U("/autre.png")));
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 60\n  image 10 10 40 20 \"logo.png\"\n  texte 80 10 50 8 \"Total\"\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        QWidget* page = f->Page();
        const TxEcranConcepteur& e = f->Ecran();
        const QPoint surImage(e.VersPxX(c->Modele()->MargeGauche + 30), e.VersPxY(c->YBloc(0) + 20));
        QMenu* menu = nullptr;
        int pickers = 0;
        TFConcepteur::SurMenuImage = [&](QMenu* m) { menu = m; };
        FImages = [&](TFImages*) {
            ++pickers;
            return int(mrCancel);
        };
        c->ViderSelection();
        QTest::mouseClick(page, Qt::RightButton, {}, surImage);
        ASSERT_TRUE(menu);
        EXPECT_EQ(pickers, 0); // the picker waits for the entry
        EXPECT_EQ(c->Selection(), (TxRefsZones{TxRefZone::Creer(0, 0)}));
        QStringList entrees;
        for (QAction* a : menu->actions())
            entrees << a->text();
        EXPECT_EQ(entrees, (QStringList{U("Changer le fichier de l'image…"), U("Prendre l'image d'un champ…")}));

        // The file: the one chosen in the picker is taken, one undo step.
        FImages = [&](TFImages* i) {
            ++pickers;
            i->setModal(true);
            i->show();
            QCoreApplication::processEvents();
            i->Ouvrir(D, {});
            for (int k = 0; k < i->Vue().size(); ++k)
                if (i->Vue()[k].Nom == U("autre.png"))
                    i->Grille()->Choisir(k);
            QTest::mouseClick(i->Valider(), Qt::LeftButton);
            return i->result();
        };
        f->Action(U("mniImageFichier"))->trigger();
        EXPECT_EQ(pickers, 1);
        EXPECT_EQ(c->Zone(TxRefZone::Creer(0, 0))->Fichier, U("autre.png"));
        EXPECT_TRUE(c->PeutAnnuler());

        // A field: the data palette shows, with the way to do it.
        f->Action(U("mniImageChamp"))->trigger();
        ASSERT_TRUE(f->PaletteDonnees());
        EXPECT_TRUE(f->PaletteDonnees()->isVisible());
        EXPECT_EQ(f->TexteMessage(), U("Double-cliquez, dans la palette Données, sur un champ image (Définition de la société ▸ Logo) : "
                                       "il devient l'image de la zone sélectionnée."));
        EXPECT_FALSE(f->MessageErreur());

        // Two zones selected: the file entry changes nothing.
        c->DefinirSelection({TxRefZone::Creer(0, 0), TxRefZone::Creer(0, 1)});
        f->Action(U("mniImageFichier"))->trigger();
        EXPECT_EQ(pickers, 1);
        TFConcepteur::SurMenuImage = nullptr;
        FImages = nullptr;
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

TEST_F(ConcepteurEssai, TexteTapeSurLaPage)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\n  texte 10 10 50 8 \"Total\"\nfin\n"
                              "bloc Lignes\n  hauteur 20\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        QWidget* page = f->Page();
        QLineEdit* ed = f->Editeur();
        ASSERT_TRUE(ed);
        EXPECT_EQ(ed->parentWidget(), page);
        const TxEcranConcepteur& e = f->Ecran();
        const double x0 = c->Modele()->MargeGauche;
        const auto pt = [&](int32_t bloc, double x, double y) {
            return QPoint(e.VersPxX(x0 + x), e.VersPxY(c->YBloc(bloc) + y));
        };
        const auto bloc = [c](int b) -> const auto& {
            return c->Modele()->Blocs[size_t(b)]->Zones;
        };

        // an existing text validated unchanged: no undo step
        QTest::mouseClick(page, Qt::RightButton, {}, pt(0, 20, 12));
        ASSERT_TRUE(f->EnPlaceActif());
        EXPECT_EQ(ed->text(), U("Total"));
        QTest::keyClick(ed, Qt::Key_Return);
        EXPECT_FALSE(f->EnPlaceActif());
        EXPECT_FALSE(ed->isVisible());
        EXPECT_FALSE(c->PeutAnnuler());

        // a new text: 30 mm wide when narrower, at least 5 mm high, tool back to selection
        f->ChoisirOutil(otTexte);
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(0, 100, 2));
        ASSERT_TRUE(f->EnPlaceActif());
        const int largeur = ed->width();
        QTest::keyClicks(ed, U("Essai"));
        EXPECT_GE(ed->width(), largeur);
        QTest::keyClick(ed, Qt::Key_Return);
        ASSERT_EQ(bloc(0).size(), size_t(2));
        const report::TxZone* z = bloc(0)[1].get();
        EXPECT_EQ(z->Sorte, szTexte);
        EXPECT_EQ(z->Texte, U("Essai"));
        EXPECT_EQ(z->X, 100);
        EXPECT_EQ(z->Largeur, 30);
        EXPECT_GE(z->Hauteur, 5);
        EXPECT_EQ(f->Outil(), otSelection);
        EXPECT_TRUE(c->PeutAnnuler());

        // the box widens while typing and never narrows
        f->ChoisirOutil(otTexte);
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 10, 2));
        QTest::keyClicks(ed, U("Un texte bien plus long que trente millimetres"));
        const int large = ed->width();
        EXPECT_GT(large, largeur);
        ed->clear();
        EXPECT_EQ(ed->width(), large);
        // blank: no zone, the tool still back to selection
        QTest::keyClicks(ed, U("   "));
        QTest::keyClick(ed, Qt::Key_Return);
        EXPECT_TRUE(bloc(1).empty());
        EXPECT_EQ(f->Outil(), otSelection);

        // Escape on a new text leaves the tool, on an existing zone keeps it
        f->ChoisirOutil(otTexte);
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 10, 2));
        QTest::keyClick(ed, Qt::Key_Escape);
        EXPECT_FALSE(f->EnPlaceActif());
        EXPECT_EQ(f->Outil(), otSelection);
        EXPECT_TRUE(bloc(1).empty());
        QTest::mouseClick(page, Qt::RightButton, {}, pt(0, 20, 12));
        QTest::keyClicks(ed, U("Autre"));
        QTest::keyClick(ed, Qt::Key_Escape);
        EXPECT_EQ(f->Outil(), otSelection);
        EXPECT_EQ(bloc(0)[0]->Texte, U("Total"));

        // a press elsewhere on the page ends the typing and writes it, blanks kept
        QTest::mouseClick(page, Qt::RightButton, {}, pt(0, 20, 12));
        ed->setText(U("  Total"));
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 150, 15));
        EXPECT_FALSE(f->EnPlaceActif());
        EXPECT_EQ(bloc(0)[0]->Texte, U("  Total"));
        // the edited zone gone by an undo: the box closes unwritten
        f->ChoisirOutil(otTexte);
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(0, 100, 2));
        ed->setText(U("Perdu"));
        f->ValiderEnPlace();
        ASSERT_EQ(bloc(0).size(), size_t(3));
        QTest::mouseClick(page, Qt::RightButton, {}, pt(0, 101, 3));
        ASSERT_TRUE(f->EnPlaceActif());
        f->AnnulerModification();
        EXPECT_FALSE(f->EnPlaceActif());
        EXPECT_EQ(bloc(0).size(), size_t(2));

        // outside every block
        f->ChoisirOutil(otTexte);
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 10, 40));
        EXPECT_FALSE(f->EnPlaceActif());
        EXPECT_EQ(f->TexteMessage(), U("Cliquez dans un bloc pour y poser un texte."));
        // a locked template: the text tool does nothing
        c->Verrouiller();
        QTest::mouseClick(page, Qt::LeftButton, {}, pt(1, 10, 2));
        EXPECT_FALSE(f->EnPlaceActif());
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

TEST_F(ConcepteurEssai, ChampDeposeDepuisLaPalette)
{
    const QString f1 = Ecrire("FACTURE/2 Essai.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Entete\n  hauteur 30\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        f->SetZoom(100);
        const TxEcranConcepteur& e = f->Ecran();
        const double x0 = c->Modele()->MargeGauche;
        const QPoint dans(e.VersPxX(x0 + 20), e.VersPxY(c->YBloc(0) + 10));
        const QPoint dessus(e.VersPxX(x0 + 20), e.VersPxY(c->YBloc(0) - 2));
        report::TxFeuille champ;
        champ.Prefixe = U("Client");
        champ.Champ = U("NOM");
        champ.Sorte = scTexte;
        report::TxFeuille image = champ;
        image.Champ = U("PHOTO");
        image.Sorte = scImage;
        std::unique_ptr<QMimeData> mChamp(TFConcepteur::MimeFeuille(champ)), mImage(TFConcepteur::MimeFeuille(image));
        QMimeData mauvais;
        mauvais.setData(FormatFeuilleConcepteur(), "Client\n\n0\n1");
        EXPECT_FALSE(f->AccepterDepot(&mauvais, dans));
        EXPECT_FALSE(f->AccepterDepot(mChamp.get(), dessus));
        ASSERT_TRUE(f->AccepterDepot(mChamp.get(), dans));
        f->ChoisirOutil(otRubrique);
        ASSERT_TRUE(f->Deposer(mChamp.get(), dans));
        ASSERT_TRUE(f->Deposer(mImage.get(), dans + QPoint(0, 40)));
        const auto& zones = c->Modele()->Blocs[0]->Zones;
        ASSERT_EQ(zones.size(), size_t(2));
        EXPECT_EQ(zones[0]->Sorte, szChamp);
        EXPECT_EQ(zones[0]->Champ, U("NOM"));
        EXPECT_EQ(zones[0]->X, 20);
        EXPECT_EQ(zones[1]->Sorte, szImage);
        EXPECT_TRUE(zones[1]->ImageDeChamp());
        EXPECT_EQ(f->Outil(), otSelection);
        c->Verrouiller();
        EXPECT_FALSE(f->AccepterDepot(mChamp.get(), dans));
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
}

// A template changed outside the program: the designer says it, in red,
// offers Accepter le fichier, and once accepted (after its question) it
// prints again; the journal keeps who accepted it.
TEST_F(ConcepteurEssai, UnFichierChangeHorsDuProgrammeSAccepte)
{
    const QString f1 = Ecrire("FACTURE/2 Retouche.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Retouche\"\nfin\n"
                              "bloc Entete\n  hauteur 10\nfin\n");
    {
        QFile f(f1);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("; retouché avec un éditeur\n");
    }
    ASSERT_FALSE(EmpreinteModele(f1).Utilisable());
    Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir, dModifier}}});
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        EXPECT_TRUE(f->MessageVisible());
        EXPECT_TRUE(f->MessageErreur());
        EXPECT_TRUE(f->TexteMessage().startsWith(U("Le paramétrage « Retouche » (FACTURE/2 Retouche.modele) a été changé hors "
                                                   "du programme")))
            << f->TexteMessage().toStdString();
        EXPECT_TRUE(f->TexteMessage().endsWith(U("Paramétrage ▸ Accepter le fichier le reprend tel qu'il est ; l'enregistrer "
                                                 "le reprend tel que le concepteur le montre.")));
        QAction* accepter = f->Action(U("mniAccepter"));
        ASSERT_TRUE(accepter);
        EXPECT_TRUE(accepter->isEnabled());
        // Said no: nothing changes.
        FReponses = {mrNo};
        accepter->trigger();
        EXPECT_FALSE(EmpreinteModele(f1).Utilisable());
        FReponses = {mrYes};
        accepter->trigger();
        EXPECT_TRUE(EmpreinteModele(f1).Utilisable());
        EXPECT_FALSE(f->MessageErreur());
        EXPECT_EQ(f->TexteMessage(), U("Fichier accepté : %1 s'imprime de nouveau.").arg(f1));
        EXPECT_FALSE(accepter->isEnabled());
        f->close();
    });
    FReponses.clear();
    EXPECT_EQ(Connexion().ScalaireChaine(U("SELECT NATURE FROM EDITIONS_EMPREINTES WHERE CHEMIN = 'FACTURE/2 Retouche.modele'"),
                                         {}, {}),
              U("ACCEPTE"));
}

TEST_F(ConcepteurEssai, ZonesHorsDeLeurBloc)
{
    const QString f1 = Ecrire("FACTURE/2 Hors.modele",
                              "modele\n  type FACTURE\n  numero 2\n  libelle \"Hors\"\nfin\n"
                              "bloc Entete\n  hauteur 10\n  texte 0 12 50 5 \"Bas\"\n  texte 0 15 50 5 \"Plus bas\"\nfin\n"
                              "bloc Corps\n  hauteur 20\nfin\n");
    Concevoir(Contexte(D), f1, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        EXPECT_TRUE(f->MessageVisible());
        EXPECT_FALSE(f->MessageErreur());
        EXPECT_TRUE(f->TexteMessage().startsWith(U("2 zones sont posées hors de leur bloc ("))) << f->TexteMessage().toStdString();
        EXPECT_TRUE(f->TexteMessage().contains(f->Concepteur()->DetailHorsBloc()));
        f->close();
    });
}

TEST_F(ConcepteurEssai, AbandonGardeDansLesVersions)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    const QString avant = [&] {
        QFile f(facture);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    const bool r = Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxEnteteModele e = f->Concepteur()->Entete();
        e.MargeHaut = 15;
        f->Concepteur()->DefinirEntete(e);
        FReponses = {mrNo};
        f->close();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(r);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].startsWith(U("Enregistrer d'abord les modifications ?"))) << FQuestions[0].toStdString();
    EXPECT_TRUE(FQuestions[0].endsWith(U("(Paramétrage ▸ Versions…, « abandonné le … »)."))) << FQuestions[0].toStdString();
    const QVector<TxVersion> v = VersionsModele(facture);
    ASSERT_EQ(v.size(), 1);
    EXPECT_TRUE(v[0].Abandonnee);
    QFile f(facture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), avant);

    // Oui: saved, the previous content a version
    FQuestions.clear();
    const bool r2 = Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxEnteteModele e = f->Concepteur()->Entete();
        e.MargeHaut = 12;
        f->Concepteur()->DefinirEntete(e);
        FReponses = {mrYes};
        f->close();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(r2);
    EXPECT_EQ(LireModele(facture)->MargeHaut, 12);
}

TEST_F(ConcepteurEssai, AbandonSansDossierNiVersions)
{
    // a new template without templates folder: the work is lost, as said
    const bool r = Concevoir(Contexte({}), {}, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxEnteteModele e = f->Concepteur()->Entete();
        e.Libelle = U("Brouillon");
        f->Concepteur()->DefinirEntete(e);
        FReponses = {mrNo};
        f->close();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(r);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].endsWith(U("(aucun dossier des modèles où les garder)."))) << FQuestions[0].toStdString();
    EXPECT_TRUE(QDir(D).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // a versions folder that cannot be made: asked again, Non keeps the window
    const QString facture = Copier("FACTURE/1 Facture.modele");
    Ecrire("FACTURE/Versions", "un fichier");
    FQuestions.clear();
    Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        TxEnteteModele e = f->Concepteur()->Entete();
        e.MargeHaut = 15;
        f->Concepteur()->DefinirEntete(e);
        FReponses = {mrNo, mrNo};
        f->close();
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(FQuestions.size(), 2);
        EXPECT_TRUE(FQuestions[1].startsWith(U("Le travail abandonné n'a pas pu être gardé dans les versions : ")))
            << FQuestions[1].toStdString();
        FReponses = {mrNo, mrYes};
        f->close();
        EXPECT_FALSE(f->isVisible());
    });
}

TEST_F(ConcepteurEssai, QuestionsDuModeleDemandeesUneFois)
{
    int demandes = 0;
    bool accepter = true;
    TxContexteEdition c = Contexte(D);
    c.RappelFormulaire = [&](const QString&, const QVector<TxDemande>&, TxValeurs& v) {
        ++demandes;
        v = {TxValeur::DeTexte(U("12"))};
        return accepter;
    };
    Concevoir(c, {}, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        const QVector<TxDemande> q(1);
        for (int i = 0; i < 2; ++i) {
            TxValeurs v;
            EXPECT_TRUE(f->Contexte().RappelFormulaire(U("Questions"), q, v));
            ASSERT_EQ(v.size(), 1);
        }
        EXPECT_EQ(demandes, 1);
        f->close();
    });
    demandes = 0;
    accepter = false;
    Concevoir(c, {}, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        const QVector<TxDemande> q(1);
        for (int i = 0; i < 2; ++i) {
            TxValeurs v;
            EXPECT_FALSE(f->Contexte().RappelFormulaire(U("Questions"), q, v));
        }
        EXPECT_EQ(demandes, 2);
        f->close();
    });
}

TEST_F(ConcepteurEssai, A144PointsParPouce)
{
    ForcerPixelsParPouce(144);
    const QString facture = Copier("FACTURE/1 Facture.modele");
    Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        EXPECT_EQ(f->Regle()->parentWidget()->height(), 33);
        EXPECT_EQ(f->Px(7), 10);
        QString long_;
        for (int i = 0; i < 30; ++i)
            long_ += U("Un message assez long pour tenir sur plusieurs lignes. ");
        f->AfficherMessage(long_, true);
        QCoreApplication::processEvents();
        const int large = f->BarreMessage()->height();
        EXPECT_GE(large, 60);
        f->resize(600, 700);
        QCoreApplication::processEvents();
        EXPECT_GT(f->BarreMessage()->height(), large);
        const QRect fermer = RectFermerBandeau(f->BarreMessage()->rect(), 1.5);
        QTest::mouseClick(f->BarreMessage(), Qt::LeftButton, {}, fermer.center());
        EXPECT_FALSE(f->MessageVisible());
        f->close();
    });
}

TEST_F(ConcepteurEssai, ModeleIllisibleAvantToutFenetre)
{
    const QString casse = Ecrire("FACTURE/3 Casse.modele", "modele\n  type FACTURE\n  numero\n");
    bool montre = false;
    EXPECT_THROW(Concevoir(Contexte(D), casse, "FACTURE", "Factures", 0, [&](TFConcepteur*) { montre = true; }),
                 std::exception);
    EXPECT_FALSE(montre);
}

TEST_F(ConcepteurEssai, DialogueDuLibelle)
{
    const struct {
        int Ppp;
        const char* Propose;
        bool VideAdmis;
        const char* Tape;
        int Resultat;
        bool Valider, Reponse;
        const char* Attendu;
    } cas[] = {
        {96, "Liste", false, "   ", mrOk, false, false, "Liste"},
        {96, "Liste", true, "   ", mrOk, true, true, ""},
        {96, "", false, "  Liste  courte ", mrOk, true, true, "Liste  courte"},
        {144, "Liste", false, "Autre", mrCancel, true, false, "Liste"},
    };
    for (const auto& c : cas) {
        ForcerPixelsParPouce(c.Ppp);
        bool valider = false;
        QSize taille;
        FLibelle = [&](QDialog* d) {
            taille = d->size();
            auto* champ = d->findChild<QLineEdit*>(U("champ"));
            EXPECT_TRUE(champ);
            champ->setText(U(c.Tape));
            valider = d->findChild<TZov_Bouton*>(U("valider"))->isEnabled();
            return c.Resultat;
        };
        QString libelle = U(c.Propose);
        EXPECT_EQ(TFLibelle::Demander(U("Enregistrer sous"), U("Libellé du paramétrage :"), libelle, c.VideAdmis),
                  c.Reponse)
            << c.Tape;
        EXPECT_EQ(valider, c.Valider) << c.Tape;
        EXPECT_EQ(libelle, U(c.Attendu));
        EXPECT_EQ(taille, c.Ppp == 96 ? QSize(420, 158) : QSize(630, 237));
    }
    FLibelle = nullptr;
}

TEST_F(ConcepteurEssai, EnregistrerSousImporterExporter)
{
    QString invite;
    FLibelle = [&](QDialog* d) {
        invite = d->findChild<QLabel*>(U("invite"))->text();
        d->findChild<QLineEdit*>(U("champ"))->setText(U(" Liste courte "));
        return mrOk;
    };
    TxContexteEdition c = Contexte(D);
    const QString clients = Copier("CLIENTS/1 Liste des clients.modele");
    QString enregistre;
    const bool r = Concevoir(c, {}, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(invite, U("Libellé du paramétrage :"));
        enregistre = f->Concepteur()->Fichier();
        EXPECT_EQ(f->TexteMessage(), U("Paramétrage enregistré : ") + enregistre);
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Clients : Liste courte"));
        // an import takes the open type, number 0, its own label; unsaved
        TFConcepteur::SurChoisirFichier = [&](QWidget*, bool exporter, const QString&) {
            return exporter ? QString() : clients;
        };
        f->Action(U("mniImporter"))->trigger();
        EXPECT_EQ(f->TexteMessage(), U("Paramétrage importé : enregistrez-le pour le garder."));
        EXPECT_EQ(f->Concepteur()->Modele()->TypeEdition, U("CLIENTS"));
        EXPECT_EQ(f->Concepteur()->Modele()->Numero, 0);
        EXPECT_EQ(f->Concepteur()->Modele()->Libelle, U("Liste des clients"));
        EXPECT_TRUE(f->Concepteur()->Fichier().isEmpty());
        EXPECT_TRUE(f->Concepteur()->Modifie());
        // exported under its label; its own file is refused, also through a link
        QString propose;
        const QString cible = D + U("/export.modele");
        TFConcepteur::SurChoisirFichier = [&](QWidget*, bool, const QString& p) {
            propose = p;
            return cible;
        };
        f->Action(U("mniExporter"))->trigger();
        EXPECT_EQ(propose, U("Liste des clients.modele"));
        EXPECT_EQ(f->TexteMessage(), U("Paramétrage exporté : ") + cible);
        EXPECT_EQ(LireModele(cible)->Libelle, U("Liste des clients"));
        FQuestions.clear();
        FReponses = {mrNo};
        f->close();
        EXPECT_EQ(FQuestions.size(), 1);
    });
    EXPECT_TRUE(r);
    EXPECT_TRUE(QFileInfo::exists(enregistre));
    EXPECT_EQ(LireModele(enregistre)->Libelle, U("Liste courte"));

    const QString lien = D + U("/lien.modele");
    ASSERT_TRUE(QFile::link(clients, lien));
    Concevoir(c, clients, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        TFConcepteur::SurChoisirFichier = [&](QWidget*, bool, const QString&) { return lien; };
        f->Action(U("mniExporter"))->trigger();
        EXPECT_EQ(f->TexteMessage(), U("Exporter : le fichier choisi est le paramétrage lui-même"));
        EXPECT_TRUE(f->MessageErreur());
        f->Action(U("mniVersions"))->trigger();
        f->close();
    });
    FLibelle = nullptr;
}

TEST_F(ConcepteurEssai, ApercuDeConceptionSansExecute)
{
    const QString f1 = Ecrire("CLIENTS/2 Essai.modele",
                              "modele\n  type CLIENTS\n  numero 2\n  libelle \"Essai\"\nfin\n"
                              "bloc Corps\n  hauteur 20\n  texte 0 0 50 8 \"Bonjour\"\nfin\n"
                              "script\nExecute \"UPDATE TIERS SET NUMERO_TVA = 'FR00'\"\nImprimer Corps\nfin\n");
    const QString avant = Connexion().ScalaireChaine(U("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {FClientPro}, {});
    TxDemandeEdition d;
    d.TypeEdition = U("CLIENTS");
    TxContexteEdition c = ContexteSansModele(d);
    QStringList journal;
    c.Journal = &journal;
    bool vu = false;
    TFApercu::SurConception = [&](TFApercu* a) {
        vu = true;
        EXPECT_TRUE(a->EnConception());
        EXPECT_FALSE(a->Bouton(U("variantes")));
        EXPECT_FALSE(a->Bouton(U("modifier")));
        ASSERT_TRUE(a->Document());
        EXPECT_EQ(a->Document()->NbPages(), 1);
    };
    Concevoir(c, f1, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        f->Barre()->Cliquer(U("apercu"));
        f->close();
    });
    TFApercu::SurConception = nullptr;
    EXPECT_TRUE(vu);
    EXPECT_EQ(Connexion().ScalaireChaine(U("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {FClientPro}, {}), avant);
    EXPECT_TRUE(journal.join(u'\n').contains(U("Execute non exécuté en conception : UPDATE TIERS")))
        << journal.join(u'\n').toStdString();
    // without a data source: said, nothing runs
    Concevoir(Contexte(D), f1, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        f->Action(U("mniApercu"))->trigger();
        EXPECT_EQ(f->TexteMessage(), U("Aperçu : l'application n'a donné aucune source de données."));
        f->close();
    });
}

// The side preview renders the template under design beside its page:
// five pages at most, the last "Voir" and how many others, once 600 ms
// after a burst of changes, never an Execute; a click on a block selects
// its zones.
TEST_F(ConcepteurEssai, ApercuACote)
{
    const QString f1 = Ecrire("CLIENTS/2 Pages.modele",
                              "modele\n  type CLIENTS\n  numero 2\n  libelle \"Pages\"\nfin\n"
                              "bloc Corps\n  hauteur 20\n  texte 0 0 50 8 \"Bonjour\"\n  texte 0 10 50 8 \"Encore\"\nfin\n"
                              "script\nExecute \"UPDATE TIERS SET NUMERO_TVA = 'FR00'\"\n"
                              "Voir \"un\"\nVoir \"deux\"\nVoir \"trois\"\n"
                              "n = 0\nFaire\n  Imprimer Corps\n  EjectePage\n  n = n + 1\n  Si n = 12 alors Arrêter\nBoucler\nfin\n");
    const QString avant = Connexion().ScalaireChaine(U("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {FClientPro}, {});
    TxDemandeEdition d;
    d.TypeEdition = U("CLIENTS");
    const TxContexteEdition c = ContexteSansModele(d);
    Concevoir(c, f1, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        EXPECT_FALSE(f->ApercuACoteVisible());
        f->Barre()->Cliquer(U("apercuacote"));
        ASSERT_TRUE(f->ApercuACoteVisible());
        EXPECT_TRUE(f->Action(U("mniApercuACote"))->isChecked());
        EXPECT_TRUE(f->Barre()->Element(U("apercuacote"))->Coche);
        // the first showing takes 38 % of the window, at least 320
        EXPECT_NEAR(f->PanneauApercu()->width(), std::max(int(std::lround(f->width() * 0.38)), 320), 8);
        ASSERT_TRUE(f->DocumentApercu());
        EXPECT_EQ(f->DocumentApercu()->NbPages(), 5);
        EXPECT_EQ(f->TexteMessageApercu().left(25), U("Aperçu limité à 5 pages. "));
        EXPECT_TRUE(f->TexteMessageApercu().endsWith(U(" (et 2 autres Voir : Aperçu avant impression ▸ Journal)")))
            << f->TexteMessageApercu().toStdString();
        EXPECT_TRUE(f->TexteMessageApercu().contains(U("trois"))) << f->TexteMessageApercu().toStdString();
        EXPECT_FALSE(f->MessageApercuErreur());
        EXPECT_EQ(f->BarreApercu()->Element(U("acotepage"))->Texte, U("1 / 5"));
        EXPECT_FALSE(f->BarreApercu()->Element(U("acoteprecedente"))->Actif);
        for (int i = 0; i < 4; ++i)
            f->BarreApercu()->Cliquer(U("acotesuivante"));
        EXPECT_EQ(f->BarreApercu()->Element(U("acotepage"))->Texte, U("5 / 5"));
        EXPECT_FALSE(f->BarreApercu()->Element(U("acotesuivante"))->Actif);

        // three changes, one render when the timer fires; the view keeps its page
        const int rendus = f->RendusApercu();
        const TxRefZone z = TxRefZone::Creer(0, 0);
        for (const char* t : {"Un", "Deux", "Trois"})
            f->Concepteur()->DefinirTexte(z, U(t));
        EXPECT_EQ(f->RendusApercu(), rendus);
        EXPECT_TRUE(f->MinuterieApercuACote()->isActive());
        EXPECT_EQ(f->MinuterieApercuACote()->interval(), 600);
        ASSERT_TRUE(test::Attendre([&] { return f->RendusApercu() > rendus; }));
        QTest::qWait(700);
        EXPECT_EQ(f->RendusApercu(), rendus + 1);
        EXPECT_EQ(f->BarreApercu()->Element(U("acotepage"))->Texte, U("5 / 5"));

        // a click on a rendered block selects its zones; elsewhere, said
        f->BarreApercu()->Cliquer(U("acoteprecedente"));
        TxVueApercu* v = f->VueApercu();
        EXPECT_EQ(v->FPage, 4);
        TxEvenement pose;
        for (const TxEvenement& e : f->DocumentApercu()->Journal().EnTableau())
            if (e.Sorte == sePose && e.Page == v->FPage) {
                pose = e;
                break;
            }
        ASSERT_EQ(pose.Bloc, U("Corps"));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->PointDe(pose.X + pose.Largeur / 2, pose.Y + pose.Hauteur / 2));
        EXPECT_EQ(f->Concepteur()->Selection().size(), 2);
        EXPECT_TRUE(f->SelectionDeLApercu());
        EXPECT_TRUE(v->Surligne());
        // chosen in the preview, Delete asks first; No keeps them
        const auto corps = [f] { return f->Concepteur()->Modele()->Blocs[0]->Zones.size(); };
        const size_t avantSuppr = corps();
        FQuestions.clear();
        FReponses = {mrNo};
        QTest::keyClick(f->Page(), Qt::Key_Delete);
        ASSERT_EQ(FQuestions.size(), 1);
        EXPECT_TRUE(FQuestions[0].startsWith(U("Supprimer les 2 zones du bloc « Corps » ?\r\n\r\n")))
            << FQuestions[0].toStdString();
        EXPECT_EQ(corps(), avantSuppr);
        // the same zones chosen on the page go at once
        const TxRefsZones choisies = f->Concepteur()->Selection();
        f->Concepteur()->ViderSelection();
        f->Concepteur()->DefinirSelection(choisies);
        EXPECT_FALSE(f->SelectionDeLApercu());
        QTest::keyClick(f->Page(), Qt::Key_Delete);
        EXPECT_EQ(FQuestions.size(), 1);
        EXPECT_EQ(corps(), avantSuppr - 2);
        f->AnnulerModification();
        ASSERT_EQ(corps(), avantSuppr);
        // the render these changes asked for, before the next steps
        ASSERT_TRUE(test::Attendre([&] { return !f->MinuterieApercuACote()->isActive(); }));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->PointDe(150, 250));
        EXPECT_EQ(f->TexteEtat(1), U("Aucun bloc à cet endroit de l'aperçu."));
        EXPECT_FALSE(v->Surligne());

        // "Recharger à chaque modification" unticked: a change renders nothing
        f->Action(U("mniRechargerApercu"))->trigger();
        f->Concepteur()->DefinirTexte(z, U("Quatre"));
        EXPECT_FALSE(f->MinuterieApercuACote()->isActive());
        // closed and shown again: the width set with the splitter stays
        QSplitter* s = f->SeparateurApercu();
        s->setSizes({s->width() - 300, 300});
        const int largeur = f->PanneauApercu()->width();
        f->BarreApercu()->Cliquer(U("acotefermer"));
        EXPECT_FALSE(f->ApercuACoteVisible());
        EXPECT_FALSE(f->DocumentApercu());
        EXPECT_FALSE(f->Action(U("mniApercuACote"))->isChecked());
        f->Action(U("mniApercuACote"))->trigger();
        EXPECT_TRUE(f->ApercuACoteVisible());
        EXPECT_EQ(f->PanneauApercu()->width(), largeur);
        FReponses = {mrNo};
        f->close();
    });
    FReponses.clear();
    // no Execute ran in any render
    EXPECT_EQ(Connexion().ScalaireChaine(U("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {FClientPro}, {}), avant);

    // a script that prints nothing; a context without data
    const QString vide = Ecrire("CLIENTS/3 Vide.modele",
                                "modele\n  type CLIENTS\n  numero 3\n  libelle \"Vide\"\nfin\n"
                                "bloc Corps\n  hauteur 20\n  texte 0 0 50 8 \"Bonjour\"\nfin\nscript\nx = 1\nfin\n");
    Concevoir(c, vide, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        f->MontrerApercuACote(true);
        EXPECT_EQ(f->TexteMessageApercu(), U("Aucune page : le script n'a rien imprimé."));
        EXPECT_EQ(f->BarreApercu()->Element(U("acotepage"))->Texte, U("0 / 0"));
        f->close();
    });
    Concevoir(Contexte(D), vide, "CLIENTS", "Clients", 0, [&](TFConcepteur* f) {
        f->MontrerApercuACote(true);
        EXPECT_EQ(f->TexteMessageApercu(), U("Aperçu : l'application n'a donné aucune source de données."));
        EXPECT_TRUE(f->MessageApercuErreur());
        f->close();
    });
}

TEST_F(ConcepteurEssai, VersionsRestaureesDepuisLeConcepteur)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    const auto marge = [](TFConcepteur* f, double m) {
        TxEnteteModele e = f->Concepteur()->Entete();
        e.MargeHaut = m;
        f->Concepteur()->DefinirEntete(e);
    };
    QString etat, question;
    const bool r = Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        // no version yet
        FVersionsEtape = [&](TFVersions* v) {
            EXPECT_EQ(v->Titre(), U("Versions de « Facture »"));
            EXPECT_EQ(v->TexteEtat(), U("Aucune version gardée : chaque Enregistrer garde la précédente ici."));
            EXPECT_FALSE(v->Restaurer()->isEnabled());
            EXPECT_EQ(v->TexteDifferences(), QString());
        };
        f->Action(U("mniVersions"))->trigger();
        marge(f, 15);
        f->Enregistrer();
        marge(f, 20);
        FVersionsEtape = [&](TFVersions* v) {
            ASSERT_EQ(v->Liste()->topLevelItemCount(), 1);
            EXPECT_TRUE(v->Liste()->topLevelItem(0)->text(0).startsWith(U("remplacé le ")));
            EXPECT_EQ(v->TexteDifferences(), U("1 différence depuis cette version (avant → maintenant) :"));
            ASSERT_GE(v->Differences()->count(), 2);
            EXPECT_EQ(v->Differences()->item(0)->text(), U("Mise en page et en-tête"));
            EXPECT_TRUE(v->Restaurer()->isEnabled());
            FReponses = {mrYes};
            v->RestaurerChoisie();
            etat = v->TexteEtat();
        };
        f->Action(U("mniVersions"))->trigger();
        question = FQuestions.value(0);
        EXPECT_EQ(f->TexteMessage(), U("Version restaurée : le paramétrage d'avant est gardé en version (Paramétrage ▸ Versions…)."));
        EXPECT_EQ(f->Concepteur()->Modele()->MargeHaut, 10);
        EXPECT_FALSE(f->Concepteur()->Modifie());
        f->close();
    });
    FVersionsEtape = nullptr;
    EXPECT_TRUE(r);
    EXPECT_TRUE(question.endsWith(U(" Les modifications non enregistrées sont gardées aussi."))) << question.toStdString();
    EXPECT_TRUE(etat.startsWith(U("Version du "))) << etat.toStdString();
    EXPECT_TRUE(etat.endsWith(U(" restaurée ; le paramétrage d'avant est en tête de la liste."))) << etat.toStdString();

    // a deleted parametrage: its versions remain, restoring recreates it
    ASSERT_TRUE(QFile::remove(facture));
    QString final;
    FVersionsEtape = [&](TFVersions* v) {
        EXPECT_EQ(v->Titre(), U("Versions de « Facture » (supprimé)"));
        FReponses = {mrYes};
        v->RestaurerChoisie();
        EXPECT_EQ(v->Titre(), U("Versions de « Facture »"));
        EXPECT_TRUE(v->TexteEtat().startsWith(U("Paramétrage recréé : "))) << v->TexteEtat().toStdString();
    };
    EXPECT_TRUE(TFVersions::MontrerFichier(facture, D, final));
    FVersionsEtape = nullptr;
    EXPECT_TRUE(QFileInfo::exists(final)) << final.toStdString();
}

TEST_F(ConcepteurEssai, OuvrirDepuisLaListe)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    Copier("CLIENTS/1 Liste des clients.modele");
    Ecrire("CLIENTS/3 Casse.modele", "modele\n  type CLIENTS\n  numero\n");
    QString bande;
    bool fermee = false, revenue = true, nouvelle = false;
    FListe = [&](TFParametrages* l) {
        bande = l->TexteBande();
        // closed, the band stays hidden until its text changes
        const QRect x = l->FermerBande();
        QWidget* w = l->childAt(x.center());
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(l, x.center()));
        fermee = l->TexteBande().isEmpty();
        l->Rafraichir({});
        revenue = !l->TexteBande().isEmpty();
        Ecrire("CLIENTS/4 Casse.modele", "modele\n  type CLIENTS\n  numero\n");
        l->Rafraichir({});
        nouvelle = l->TexteBande().startsWith(U("2 fichiers illisibles"));
        // the open template is the selection
        ASSERT_TRUE(l->Selection());
        EXPECT_EQ(l->Selection()->Libelle, U("Facture"));
        QTest::keyClicks(l->Recherche(), "clients");
        ASSERT_TRUE(l->Selection());
        EXPECT_EQ(l->Selection()->Libelle, U("Liste des clients"));
        l->Ouvrir();
    };
    Concevoir(Contexte(D), facture, "FACTURE", "Factures", 0, [&](TFConcepteur* f) {
        QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Clients : Liste des clients"));
        // cancelled with a template open: nothing changes
        FListe = [](TFParametrages* l) { l->reject(); };
        f->Barre()->Cliquer(U("ouvrir"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->windowTitle(), U("Paramétrage Clients : Liste des clients"));
        f->close();
    });
    FListe = nullptr;
    EXPECT_TRUE(fermee);
    EXPECT_FALSE(revenue);
    EXPECT_TRUE(nouvelle);
    EXPECT_TRUE(bande.startsWith(U("1 fichier illisible, ignorés : 3 Casse.modele ("))) << bande.toStdString();
    EXPECT_TRUE(bande.endsWith(U(")")));
}

TEST_F(ConcepteurEssai, GererLaListe)
{
    const QString liste = Copier("CLIENTS/1 Liste des clients.modele");
    QString titre, reponse = U("Liste courte");
    FLibelle = [&](QDialog* d) {
        titre = d->windowTitle();
        d->findChild<QLineEdit*>(U("champ"))->setText(reponse);
        return mrOk;
    };
    QStringList libelles;
    uint16_t reduits = 0, complets = 0;
    FListe = [&](TFParametrages* l) {
        QTreeWidget* a = l->Arbre();
        a->setFocus();
        const auto items = a->findItems(U("Liste des clients"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        a->setCurrentItem(items[0]);
        ASSERT_TRUE(l->Selection());
        complets = l->Gestes();
        // duplicated under the next number, the copy selected
        QTest::keyClick(a, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(titre, U("Dupliquer le paramétrage"));
        ASSERT_TRUE(l->Selection());
        EXPECT_EQ(l->Selection()->Libelle, U("Liste courte"));
        EXPECT_EQ(l->Selection()->Numero, 2);
        EXPECT_TRUE(l->Gestes() & gnMonter);
        EXPECT_TRUE(l->findChild<TZov_Bouton*>(U("btnMonter"))->isEnabled());
        // renamed, then moved up: it takes number 1
        reponse = U("Liste brève");
        QTest::keyClick(a, Qt::Key_F2);
        EXPECT_EQ(titre, U("Renommer le paramétrage"));
        EXPECT_EQ(l->Selection()->Libelle, U("Liste brève"));
        QTest::keyClick(a, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(l->Selection()->Libelle, U("Liste brève"));
        EXPECT_EQ(l->Selection()->Numero, 1);
        // exported under its label, refused onto its own file, imported back
        const QString copie = QDir(D).absoluteFilePath(U("../export.modele"));
        QString choisi = copie, propose;
        TFConcepteur::SurChoisirFichier = [&](QWidget*, bool, const QString& p) {
            propose = p;
            return choisi;
        };
        QTest::keyClick(a, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(propose, U("Liste brève.modele"));
        EXPECT_TRUE(QFileInfo::exists(copie));
        choisi = l->Selection()->Fichier;
        QTest::keyClick(a, Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(FQuestions.size(), 1);
        EXPECT_EQ(FQuestions[0], U("Exporter : le fichier choisi est le paramétrage lui-même"));
        FQuestions.clear();
        choisi = copie;
        QTest::keyClick(a, Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(FQuestions.isEmpty()) << FQuestions.join(u'|').toStdString();
        ASSERT_TRUE(l->Selection());
        EXPECT_EQ(l->Selection()->Numero, 3);
        TFConcepteur::SurChoisirFichier = nullptr;
        for (QTreeWidgetItem* i : a->findItems(U("Liste brève"), Qt::MatchExactly | Qt::MatchRecursive)) {
            a->setCurrentItem(i);
            if (l->Selection()->Numero == 1)
                break;
        }
        EXPECT_EQ(l->Selection()->Numero, 1);
        // deleted: the neighbour is selected
        FReponses = {mrNo, mrYes};
        QTest::keyClick(a, Qt::Key_Delete);
        EXPECT_EQ(l->Selection()->Libelle, U("Liste brève"));
        QTest::keyClick(a, Qt::Key_Delete);
        ASSERT_EQ(FQuestions.size(), 2);
        EXPECT_TRUE(FQuestions[0].startsWith(U("Supprimer le paramétrage « Liste brève » (Clients) ?")))
            << FQuestions[0].toStdString();
        for (QTreeWidgetItemIterator it(a); *it; ++it)
            libelles << (*it)->text(0);
        ASSERT_TRUE(l->Selection());
        EXPECT_EQ(l->Selection()->Libelle, U("Liste des clients"));
        l->reject();
    };
    TFParametrages::Gerer(Contexte(D));
    EXPECT_TRUE(complets & gnRenommer);
    EXPECT_TRUE(complets & gnSupprimer);
    // the deleted one is listed among the deleted ones
    EXPECT_TRUE(libelles.contains(U("Liste brève")));
    EXPECT_FALSE(QFileInfo::exists(D + U("/CLIENTS/1 Liste brève.modele")));
    EXPECT_TRUE(QFileInfo::exists(D + U("/CLIENTS/2 Liste des clients.modele")));
    // opened from a template: reduced commands
    FListe = [&](TFParametrages* l) {
        reduits = l->Gestes();
        l->reject();
    };
    Concevoir(Contexte(D), D + U("/CLIENTS/2 Liste des clients.modele"), "CLIENTS", "Clients", 0,
              [&](TFConcepteur* f) {
                  QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
                  f->close();
              });
    FListe = nullptr;
    FLibelle = nullptr;
    EXPECT_TRUE(reduits & gnOuvrir);
    EXPECT_TRUE(reduits & gnDupliquer);
    EXPECT_FALSE(reduits & gnRenommer);
    EXPECT_FALSE(reduits & gnSupprimer);
}

// The list says which shipped templates changed since the text each
// parametrage last followed, on its line, and in its tooltip whether the
// parametrage follows the new text: a garage two releases behind (its text
// without the shipped template's last two « Changé » lines) sees both.
TEST_F(ConcepteurEssai, LaListeDitLesModelesLivresChanges)
{
    const QString livre = Racine() + U("/editions/FACTURE/1 Facture.modele");
    QFile f(livre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray actuel = f.readAll();
    const QVector<TxChangementModele> changements = ChangementsDuTexte(actuel);
    ASSERT_GE(changements.size(), 2) << "le modèle livré dit ses deux dernières versions";
    // The text as shipped two releases ago: its last two lines not yet there.
    QByteArray ancien;
    for (const QByteArray& ligne : actuel.split('\n'))
        if (!ligne.startsWith(("; Changé dans la version " + changements.last().Version).toUtf8())
            && !ligne.startsWith(("; Changé dans la version " + changements[changements.size() - 2].Version).toUtf8()))
            ancien += ligne + '\n';
    ancien.chop(1);
    for (const QString& chemin : {D + U("/FACTURE/1 Facture.modele"), D + U("/Origine/FACTURE/1 Facture.modele")}) {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile c(chemin);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly) && c.write(ancien) == ancien.size());
    }
    Copier("CLIENTS/1 Liste des clients.modele");
    test::TxReglagesEssai::Copier(D + U("/CLIENTS/1 Liste des clients.modele"),
                                  D + U("/Origine/CLIENTS/1 Liste des clients.modele"));
    // The new release installs: the factory copy and the untouched parametrage follow it.
    const QString usine = FReglages->Chemin("usine-editions");
    test::TxReglagesEssai::Copier(livre, usine + U("/FACTURE/1 Facture.modele"));
    ASSERT_TRUE(InstallerModelesUsine(D, usine).isEmpty());
    QString texteFacture, bulleFacture, texteClients;
    FListe = [&](TFParametrages* l) {
        QTreeWidget* a = l->Arbre();
        a->expandAll();
        for (QTreeWidgetItemIterator it(a); *it; ++it) {
            if ((*it)->text(0).startsWith(U("Facture  ·  "))) {
                texteFacture = (*it)->text(0);
                bulleFacture = (*it)->toolTip(0);
            }
            if ((*it)->text(0).startsWith(U("Liste des clients")))
                texteClients = (*it)->text(0);
        }
        l->reject();
    };
    TFParametrages::Gerer(Contexte(D));
    FListe = nullptr;
    EXPECT_EQ(texteFacture, U("Facture  ·  modèle livré changé en %1 et %2")
                                .arg(changements[changements.size() - 2].Version, changements.last().Version));
    EXPECT_TRUE(bulleFacture.contains(U("Ce paramétrage suit le nouveau texte"))) << bulleFacture.toStdString();
    for (qsizetype k = changements.size() - 2; k < changements.size(); ++k)
        EXPECT_TRUE(bulleFacture.contains(changements[k].Quoi)) << bulleFacture.toStdString();
    // The shipped list did not change since it was installed.
    EXPECT_EQ(texteClients, U("Liste des clients"));
}

// The list says, on its line, a parametrage or a factory copy changed
// outside the program, before any other mark, and why in its tooltip.
TEST_F(ConcepteurEssai, LaListeDitCeQuiAEteChangeHorsDuProgramme)
{
    const QString facture = Copier("FACTURE/1 Facture.modele");
    const QString clients = Copier("CLIENTS/1 Liste des clients.modele");
    test::TxReglagesEssai::Copier(facture, D + U("/Origine/FACTURE/1 Facture.modele"));
    test::TxReglagesEssai::Copier(clients, D + U("/Origine/CLIENTS/1 Liste des clients.modele"));
    for (const QString& f : {facture, D + U("/Origine/CLIENTS/1 Liste des clients.modele")}) {
        QFile fichier(f);
        ASSERT_TRUE(fichier.open(QIODevice::Append));
        fichier.write("; retouché\n");
    }
    QHash<QString, std::pair<QString, QString>> lignes;
    FListe = [&](TFParametrages* l) {
        QTreeWidget* a = l->Arbre();
        a->expandAll();
        for (QTreeWidgetItemIterator it(a); *it; ++it)
            lignes.insert((*it)->text(0).section(U("  ·  "), 0, 0), {(*it)->text(0), (*it)->toolTip(0)});
        l->reject();
    };
    TFParametrages::Gerer(Contexte(D));
    FListe = nullptr;
    EXPECT_EQ(lignes.value(U("Facture")).first, U("Facture  ·  changé hors du programme"));
    EXPECT_TRUE(lignes.value(U("Facture")).second.startsWith(U("Le paramétrage « Facture » (FACTURE/1 Facture.modele) a été "
                                                               "changé hors du programme")))
        << lignes.value(U("Facture")).second.toStdString();
    EXPECT_EQ(lignes.value(U("Liste des clients")).first, U("Liste des clients  ·  copie d'usine changée hors du programme"));
    EXPECT_TRUE(lignes.value(U("Liste des clients"))
                    .second.startsWith(U("La copie d'usine « Liste des clients » (Origine/CLIENTS/1 Liste des clients.modele) "
                                         "a été changée hors du programme")))
        << lignes.value(U("Liste des clients")).second.toStdString();
}

TEST_F(ConcepteurEssai, RechercheDansLaListe)
{
    Copier("FACTURE/1 Facture.modele");
    Copier("CLIENTS/1 Liste des clients.modele");
    bool deplie = true, cherche = false, rendu = true;
    QString choisi;
    FListe = [&](TFParametrages* l) {
        QTreeWidget* a = l->Arbre();
        const auto type = [&] {
            const auto t = a->findItems(U("Clients"), Qt::MatchExactly | Qt::MatchRecursive);
            return t.isEmpty() ? nullptr : t[0];
        };
        ASSERT_TRUE(type());
        type()->setExpanded(false);
        a->setCurrentItem(a->findItems(U("Facture"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        QTest::keyClicks(l->Recherche(), "clients");
        ASSERT_TRUE(l->Selection());
        choisi = l->Selection()->Libelle;
        cherche = type() && type()->isExpanded();
        QTest::keyClick(l->Recherche(), Qt::Key_Escape);
        EXPECT_TRUE(l->Recherche()->text().isEmpty());
        deplie = type() && type()->isExpanded();
        rendu = l->isVisible();
        l->reject();
    };
    TFParametrages::Gerer(Contexte(D));
    FListe = nullptr;
    EXPECT_EQ(choisi, U("Liste des clients"));
    EXPECT_TRUE(cherche);
    // the remembered expansions come back
    EXPECT_FALSE(deplie);
    EXPECT_TRUE(rendu);
}

TEST_F(ConcepteurEssai, ParametrageDesEditionsSousDroit)
{
    TxUtilisateur u;
    u.Id = 2;
    u.Code = U("CAMILLE");
    Session().Ouvrir(u);
    Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir}}});
    bool ouvert = false;
    FEtape = [&](TFConcepteur*) { ouvert = true; };
    xGererParametragesEditions();
    EXPECT_FALSE(ouvert);
    Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir, dModifier}}});
    FListe = [](TFParametrages* l) { l->reject(); };
    FEtape = [&](TFConcepteur* f) {
        ouvert = true;
        EXPECT_EQ(f->windowTitle(), U("Paramétrage"));
    };
    xGererParametragesEditions();
    FEtape = nullptr;
    FListe = nullptr;
    EXPECT_TRUE(ouvert);
}

// From the preview: "Modifier" opens the designer; the print gateway offers
// it for a type without parametrage.
class ConcepteurDepuisLApercu : public ConcepteurEssai {
protected:
    void SetUp() override
    {
        ConcepteurEssai::SetUp();
        FImprimantes = std::make_unique<test::TxImprimantesEssai>();
        InstallerImpression();
        InstallerApercu();
        InstallerConcepteur();
        FClients = Copier("CLIENTS/1 Liste des clients.modele");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFApercu*>(w))
                delete w;
        RetirerConcepteur();
        RetirerApercu();
        RetirerImpression();
        FImprimantes.reset();
        ConcepteurEssai::TearDown();
    }
    static TxDemandeImpression Demande()
    {
        TxDemandeImpression d;
        d.TypeEdition = U("CLIENTS");
        d.LibelleType = U("Clients");
        d.Titre = U("Liste des clients");
        d.Table = U("CLIENTS");
        d.Sql = U("SELECT * FROM CLIENTS");
        return d;
    }
    static TFApercu* Ouverte()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFApercu*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    std::unique_ptr<test::TxImprimantesEssai> FImprimantes;
    QString FClients;
};

TEST_F(ConcepteurDepuisLApercu, ModifierOuvreLeConcepteur)
{
    ImprimerListe(Demande());
    TFApercu* a = Ouverte();
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Bouton(U("modifier")));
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
    FEtape = nullptr;
    EXPECT_TRUE(ouvert);
    // closed unchanged: the preview is not run again
    EXPECT_EQ(a->Document(), document);
    delete a;

    // without the right, no "Modifier"
    TxUtilisateur u;
    u.Id = 2;
    u.Code = U("CAMILLE");
    Session().Ouvrir(u);
    Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir}}});
    ImprimerListe(Demande());
    a = Ouverte();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->Bouton(U("modifier")));
}

TEST_F(ConcepteurDepuisLApercu, TypeSansParametrageProposeDEnCreerUn)
{
    ASSERT_TRUE(QFile::remove(FClients));
    QString titre;
    FReponses = {mrYes};
    FEtape = [&](TFConcepteur* f) {
        titre = f->windowTitle();
        f->close();
    };
    ImprimerListe(Demande());
    FEtape = nullptr;
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0], U("Aucun paramétrage du type « Clients » : en créer un dans le concepteur ?"));
    EXPECT_EQ(titre, U("Paramétrage Clients : <Sans Nom>"));
    EXPECT_FALSE(Ouverte());
}

// Settings ▸ Éditions, then « Aperçu » on each shipped document template
// of the list: as from the designer's toolbar, each previews the dossier's
// last document of its kind (the title of one of its kind on the page), never a script
// stopped on the document's missing lines.
TEST_F(ConcepteurDepuisLApercu, ApercuDeChaqueModeleDeDocumentLivreDepuisLaListe)
{
    struct TxModeleLivre {
        QString Type, Libelle;
        QStringList Titres;
    };
    QVector<TxModeleLivre> modeles;
    const QString usine = Racine() + U("/editions");
    for (const QString& type : QDir(usine).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!TxPiecesVente::EstTypeEditionPiece(type))
            continue;
        // The titles its documents print, the number in it once they have one.
        QStringList titres;
        for (auto i = FPieces.cbegin(); i != FPieces.cend(); ++i) {
            if (TxPiecesVente::TypeEdition(i.key()).compare(type, Qt::CaseInsensitive) != 0)
                continue;
            const auto source = TxSourceEditions::Creer();
            source->DeclarerDocument(i.value());
            titres << source->Racine(TxPiecesVente::NomEdition(i.key()))->Valeur(U("Titre")).EnTexte();
        }
        ASSERT_FALSE(titres.isEmpty()) << type.toStdString();
        for (const QString& fichier : QDir(usine + u'/' + type).entryList({U("*.modele")})) {
            Copier((type + u'/' + fichier).toUtf8().constData());
            modeles.append({type, fichier.section(u' ', 1).chopped(7), titres});
        }
    }
    // Every kind of document, the repair order with its work sheets.
    ASSERT_EQ(modeles.size(), 18);
    int vus = 0;
    FListe = [&](TFParametrages* l) {
        for (const TxModeleLivre& m : modeles) {
            SCOPED_TRACE(m.Type.toStdString());
            QTreeWidgetItem* choisi = nullptr;
            for (QTreeWidgetItemIterator i(l->Arbre()); *i; ++i)
                if ((*i)->text(0) == m.Libelle && (*i)->parent())
                    choisi = *i;
            ASSERT_TRUE(choisi);
            l->Arbre()->setCurrentItem(choisi);
            ASSERT_TRUE(l->Selection());
            ASSERT_EQ(l->Selection()->TypeEdition, m.Type);
            auto* apercu = l->findChild<TZov_Bouton*>(U("btnApercu"));
            ASSERT_TRUE(apercu && apercu->isEnabled());
            QTest::mouseClick(apercu, Qt::LeftButton);
            test::Attendre([] { return Ouverte() && !Ouverte()->EnCours(); });
            TFApercu* a = Ouverte();
            ASSERT_TRUE(a);
            EXPECT_EQ(a->TexteBandeau(), QString()) << a->TexteBandeau().toStdString();
            ASSERT_TRUE(a->Document());
            EXPECT_GE(a->Document()->NbPages(), 1);
            QStringList textes;
            for (const auto& page : a->Document()->Pages)
                for (const TxPrimitive& p : page->Primitives)
                    if (p.Sorte == spTexte)
                        textes << p.Texte;
            const auto titre = std::find_if(m.Titres.cbegin(), m.Titres.cend(), [&](const QString& t) { return textes.contains(t); });
            EXPECT_NE(titre, m.Titres.cend()) << m.Titres.join(u'/').toStdString() << "\n" << textes.join(u'|').toStdString();
            ++vus;
            delete a;
        }
        l->reject();
    };
    xGererParametragesEditions();
    FListe = nullptr;
    EXPECT_EQ(vus, 18);
    EXPECT_TRUE(FQuestions.isEmpty()) << FQuestions.join(u'|').toStdString();
}

} // namespace
