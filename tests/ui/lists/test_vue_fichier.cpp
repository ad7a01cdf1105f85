// The list-screen base view: toolbar and rights, rows, stored layout,
// printing and export, on generated customers.
#include "core/Zones.h"
#include "tests/support/Controles.h"
#include "data/lists/Dispositions.h"
#include "report/preview/Editions.h"
#include "tests/ui/lists/support/EcranListeEssai.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the list screen over generated customers and looks at it from outside: buttons, current
// row, stored layout, boxes, and the requests it hands to the rest of the program. Boites collects
// the text of each box and Reponses holds the answers to come; with none queued, a confirmation
// goes through. The hooks named Sur... take the place of the shell for opening forms and screens,
// printing and asking for files. A test that needs a second screen closes the first with
// Fenetre.reset(), then changes settings or session and opens again. Some tests call helper
// functions with no screen at all.
class VueFichier : public EcranListeEssai {};

TEST_F(VueFichier, BarreSansFicheEtDroits)
{
    ReglagesListeEssai().AvecFiche = false;
    ReglagesListeEssai().AvecAction = true;
    Ouvrir(1200, false);
    // The « > » separates the left group from the right one, which holds « EXPORTER » and «
    // IMPRIMER ». With no form, the new, open and delete buttons are left out altogether, not
    // greyed.
    EXPECT_EQ(Vue->ClesBarre(), QStringLiteral("ACTION1,ACTUALISER,EFFACER,>,EXPORTER,IMPRIMER"));
    Fenetre.reset();

    // The settings outlive the window, so they go back to their defaults before the second screen;
    // otherwise it would again have no form buttons.
    ReglagesListeEssai() = {};
    SessionLimitee({{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir, dModifier}}});
    CreerClientsEssai(5);
    int ouvertures = 0;
    SurOuvrirFiche = [&](const QString&, const QString&, const QString&) { ++ouvertures; };
    Ouvrir();
    EXPECT_EQ(Vue->ClesBarre(), QStringLiteral("NOUVEAU,OUVRIR,SUPPRIMER,ACTUALISER,EFFACER,>,EXPORTER,IMPRIMER"));
    // The small letters are deliberate: buttons are found by key whatever the case. The session
    // may see and modify, so opening is on while creating and exporting are off.
    EXPECT_FALSE(Vue->Bouton(QStringLiteral("nouveau"))->isEnabled());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("OUVRIR"))->isEnabled());
    EXPECT_FALSE(Vue->Bouton(QStringLiteral("EXPORTER"))->isEnabled());
    // The action refuses anyway, with the session's message.
    Vue->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    EXPECT_EQ(ouvertures, 0);
    ASSERT_EQ(Boites.size(), 1);
}

TEST_F(VueFichier, FenetreEtroiteGardeLeGroupeDeDroite)
{
    Ouvrir(1200, false);
    for (const char* c : {"NOUVEAU", "SUPPRIMER", "EFFACER", "EXPORTER", "IMPRIMER"})
        EXPECT_TRUE(Vue->Bouton(QString::fromLatin1(c))->isVisible()) << c;
    // Remembered at full width, to check at the end that widening the window puts the button back
    // at the same pixel.
    const int droite = Vue->Bouton(QStringLiteral("IMPRIMER"))->geometry().right();
    Fenetre->resize(420, 600);
    // The resize has to reach the widgets before Placer() lays out the bar, or it would measure
    // the old width.
    QCoreApplication::processEvents();
    Vue->Placer();
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("EXPORTER"))->isVisible());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("IMPRIMER"))->isVisible());
    // The right margin is 12, and QRect::right() is left + width - 1, hence the further 1.
    EXPECT_EQ(Vue->Bouton(QStringLiteral("IMPRIMER"))->geometry().right(), Vue->width() - 12 - 1);
    EXPECT_FALSE(Vue->Bouton(QStringLiteral("EFFACER"))->isVisible());
    EXPECT_FALSE(Vue->Bouton(QStringLiteral("SUPPRIMER"))->isVisible());
    EXPECT_LE(Vue->Bouton(QStringLiteral("NOUVEAU"))->geometry().right(),
              Vue->Bouton(QStringLiteral("EXPORTER"))->geometry().left());
    // What the width leaves out stays in reach: « Plus » lists it, in the
    // bar's order, and its entries act as the buttons do.
    auto* plus = Vue->findChild<TZov_Bouton*>(QStringLiteral("Plus"));
    ASSERT_TRUE(plus);
    EXPECT_TRUE(plus->isVisible());
    EXPECT_LE(plus->geometry().right(), Vue->Bouton(QStringLiteral("EXPORTER"))->geometry().left());
    plus->Cliquer();
    QMenu* menu = nullptr;
    // The menu is not handed out by the view, so it is found as the visible QMenu among its
    // children; other menus it may own stay hidden.
    for (QMenu* m : Vue->findChildren<QMenu*>())
        if (m->isVisible())
            menu = m;
    ASSERT_TRUE(menu);
    QStringList entrees, caches;
    QAction* nouveau = nullptr;
    for (QAction* a : menu->actions()) {
        entrees << a->text();
        if (a->text() == Vue->Bouton(QStringLiteral("NOUVEAU"))->Libelle())
            nouveau = a;
    }
    // Builds the expected entries from the buttons that are really hidden, in the order of the
    // bar. The test then does not depend on how many buttons fit, which varies with the font.
    for (const char* c : {"NOUVEAU", "OUVRIR", "SUPPRIMER", "ACTUALISER", "EFFACER"})
        if (!Vue->Bouton(QString::fromLatin1(c))->isVisible())
            caches << Vue->Bouton(QString::fromLatin1(c))->Libelle();
    EXPECT_EQ(entrees, caches);
    EXPECT_TRUE(entrees.contains(QStringLiteral("Supprimer"))) << entrees.join(u'|').toStdString();
    menu->hide();
    // Set only when « Nouveau » is among the entries, so this also requires that button to be one
    // of those left out at 420 pixels.
    ASSERT_TRUE(nouveau);
    int ouvertures = 0;
    SurOuvrirFiche = [&](const QString&, const QString&, const QString&) { ++ouvertures; };
    nouveau->trigger();
    // The hook refers to the local counter, so it is removed as soon as the entry has run.
    SurOuvrirFiche = nullptr;
    EXPECT_EQ(ouvertures, 1);
    Fenetre->resize(1200, 600);
    QCoreApplication::processEvents();
    Vue->Placer();
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("EFFACER"))->isVisible());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("SUPPRIMER"))->isVisible());
    EXPECT_EQ(Vue->Bouton(QStringLiteral("IMPRIMER"))->geometry().right(), droite);
    EXPECT_FALSE(plus->isVisible());
}

TEST_F(VueFichier, OuvrirNouveauEtListeSansFiche)
{
    SessionAdmin();
    CreerClientsEssai(3);
    // A list may have no key for its form. Opening a row then shows a box instead of calling the
    // hook, which is why appels stays empty below.
    ReglagesListeEssai().CleFiche.clear();
    Ouvrir();
    // Without the shell's hook nothing at all happens.
    Vue->OuvrirLigne(0);
    EXPECT_TRUE(Boites.isEmpty());
    QStringList appels;
    SurOuvrirFiche = [&](const QString& f, const QString& e, const QString& d) { appels << f + u'|' + e + u'|' + d; };
    Vue->OuvrirLigne(0);
    ASSERT_EQ(Boites.size(), 1);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("La fiche « client » reste à écrire. La liste, elle, est déjà utilisable.")));
    EXPECT_TRUE(appels.isEmpty());
    Fenetre.reset();

    ReglagesListeEssai() = {};
    Ouvrir();
    Vue->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    // « Ouvrir » acts on the current row, so it is set first. « Nouveau » needs none and passes an
    // empty record key, seen as the two bars side by side in the first call.
    Vue->Grille()->AllerA(1);
    Vue->Bouton(QStringLiteral("OUVRIR"))->Cliquer();
    ASSERT_EQ(appels.size(), 2);
    EXPECT_EQ(appels[0], QStringLiteral("TIERS.CLIENTS.FICHE||TIERS.CLIENTS"));
    EXPECT_EQ(appels[1], QStringLiteral("TIERS.CLIENTS.FICHE|") + Vue->Source()->Cle(1) + QStringLiteral("|TIERS.CLIENTS"));
}

// After « Nouveau » and the form's save, the record created is the row
// « Ouvrir » opens, wherever it lands; a later reading keeps the row the
// person moved to; a record of another list's form moves nothing.
TEST_F(VueFichier, LaFicheCreeeDevientLaLigneCourante)
{
    SessionAdmin();
    CreerClientsEssai(40);
    Ouvrir();
    QStringList appels;
    SurOuvrirFiche = [&](const QString& f, const QString& e, const QString&) { appels << f + u'|' + e; };
    Vue->Grille()->AllerA(3);
    // The form saves a new customer (its code sorts in the middle).
    qint64 id = 0;
    // The insert and the note that follows do what a form does when it saves. C000020B sorts
    // between C000020 and C000021, so the new row is neither first nor last and cannot become
    // current by luck.
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES ('C000020B', 'CLIENT', TRUE) RETURNING ID_TIERS"), {}, 0);
    });
    ASSERT_GT(id, 0);
    // The note carries the key of the form, the record and whether it was created. It waits for
    // the next reading of the list, so it has to come before Rafraichir().
    NoterEnregistrement(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id), true);
    Vue->Rafraichir();
    ASSERT_GE(Vue->Grille()->LigneCourante(), 0);
    EXPECT_EQ(Vue->IdCourant(), id);
    Vue->Bouton(QStringLiteral("OUVRIR"))->Cliquer();
    ASSERT_EQ(appels.size(), 1);
    EXPECT_EQ(appels[0], QStringLiteral("TIERS.CLIENTS.FICHE|") + QString::number(id));
    // Taken once: the person moves, the next reading keeps that row.
    Vue->Grille()->AllerA(0);
    // The key is kept, not the row number, because a reading may move rows while the same record
    // must stay current.
    const QString premiere = Vue->Source()->Cle(0);
    Vue->Rafraichir();
    EXPECT_EQ(Vue->Source()->Cle(Vue->Grille()->LigneCourante()), premiere);
    // A modification, another list's form: the row stays.
    Vue->Grille()->AllerA(3);
    // The last argument says that the record was modified, not created, so the current row must
    // not jump to it.
    NoterEnregistrement(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id), false);
    Vue->Rafraichir();
    EXPECT_EQ(Vue->Source()->Cle(Vue->Grille()->LigneCourante()), Vue->Source()->Cle(3));
    NoterEnregistrement(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id), true);
    Vue->Rafraichir();
    EXPECT_EQ(Vue->Source()->Cle(Vue->Grille()->LigneCourante()), Vue->Source()->Cle(3));
    // Created but filtered out of the list: the row held before.
    Vue->Grille()->AllerA(2);
    const QString tenue = Vue->Source()->Cle(2);
    // No row has this key after the reading, as for a record the filters leave out. The current
    // row then falls back to the one held before.
    NoterEnregistrement(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("999999"), true);
    Vue->Rafraichir();
    EXPECT_EQ(Vue->Source()->Cle(Vue->Grille()->LigneCourante()), tenue);
}

// « Nouveau » by its key, said in its tooltip; the buttons of a row off on
// an empty list, on again once it has rows.
TEST_F(VueFichier, CtrlNEtBoutonsDeLigne)
{
    SessionAdmin();
    Ouvrir();
    QStringList appels;
    SurOuvrirFiche = [&](const QString& f, const QString& e, const QString&) { appels << f + u'|' + e; };
    TZov_Bouton* nouveau = Vue->Bouton(QStringLiteral("NOUVEAU"));
    ASSERT_TRUE(nouveau);
    EXPECT_EQ(nouveau->toolTip(), QStringLiteral("Nouveau (Ctrl+N)"));
    // The table is still empty here, so no row could be opened or deleted. « Nouveau » needs no
    // row and works, as the key shows next.
    for (const char* cle : {"OUVRIR", "SUPPRIMER"})
        EXPECT_FALSE(Vue->Bouton(QString::fromLatin1(cle))->isEnabled()) << cle << " sur une liste vide";
    Vue->Grille()->setFocus();
    // The key is passed by reference and set to 0 once handled, so nothing else acts on it. This
    // is why it is given its value again before the second try.
    int touche = Qt::Key_N;
    EXPECT_TRUE(Vue->TraiterTouche(touche, Qt::ControlModifier));
    EXPECT_EQ(touche, 0);
    ASSERT_EQ(appels.size(), 1);
    EXPECT_EQ(appels[0], QStringLiteral("TIERS.CLIENTS.FICHE|"));
    EXPECT_TRUE(Boites.isEmpty()) << Boites.join(u'/').toStdString();
    CreerClientsEssai(3);
    // Customers added in the table do not reach the screen by themselves; the reading brings the
    // rows and turns the two buttons on.
    Vue->Rafraichir();
    for (const char* cle : {"OUVRIR", "SUPPRIMER"})
        EXPECT_TRUE(Vue->Bouton(QString::fromLatin1(cle))->isEnabled()) << cle;
    Fenetre.reset();
    // Without the right to create, the key says so in a box and opens nothing.
    SessionLimitee({{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}});
    Ouvrir();
    touche = Qt::Key_N;
    EXPECT_TRUE(Vue->TraiterTouche(touche, Qt::ControlModifier));
    // Still the one call made by the administrator: the refused key added a box and no opening.
    EXPECT_EQ(appels.size(), 1);
    EXPECT_EQ(Boites.size(), 1);
}

TEST_F(VueFichier, ListeVideAuFeminin)
{
    ReglagesListeEssai().Feminin = true;
    Ouvrir();
    EXPECT_EQ(Vue->Grille()->MessageVide, QStringLiteral("Aucune fiche ne correspond aux critères."));
    Fenetre.reset();
    // The gender is a setting of the list, so the screen is closed and opened again for the
    // message to be built with the other one.
    ReglagesListeEssai().Feminin = false;
    Ouvrir();
    EXPECT_EQ(Vue->Grille()->MessageVide, QStringLiteral("Aucun client ne correspond aux critères."));
}

TEST(NomDesListes, LArticleSAccordeEtSElide)
{
    // The article is elided before a vowel, accented or not, capital or small. Spaces around the
    // name are dropped, and an empty name gives an empty text with no lone article.
    const struct {
        const char* Nom;
        bool Feminin;
        const char* Attendu;
    } cas[] = {
        {"client", false, "le client"},      {"ville", true, "la ville"},         {"échéance", true, "l'échéance"},
        {"état de suivi", false, "l'état de suivi"}, {"avoir", false, "l'avoir"}, {"unité de mesure", true, "l'unité de mesure"},
        {"Inventaire", false, "l'Inventaire"}, {"devis", false, "le devis"},   {"  remise ", true, "la remise"},
        {"", true, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxVueFichier::NomAvecArticle(QString::fromUtf8(c.Nom), c.Feminin), QString::fromUtf8(c.Attendu)) << c.Nom;
}

TEST_F(VueFichier, SuppressionCiteLeCodeEtMontreLErreurTelleQuelle)
{
    SessionAdmin();
    CreerClientsEssai(4);
    // The spaces serve twice: they sort this customer first, so it is row 0, and they show that
    // the question trims the code while the row keeps it as stored.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE TIERS SET CODE = '  C2  ' WHERE CODE = 'C000002'")); });
    Ouvrir();
    Vue->Grille()->AllerA(0);
    ASSERT_EQ(Vue->Source()->Valeur(0, QStringLiteral("CODE")), QStringLiteral("  C2  "));
    // One answer is queued, so the first click is refused. The second click finds the queue empty
    // and goes through, which gives exactly one deletion.
    Reponses = {mrNo};
    Vue->Bouton(QStringLiteral("SUPPRIMER"))->Cliquer();
    ASSERT_EQ(Boites.size(), 1);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Supprimer le client « C2 » ?")));
    EXPECT_TRUE(Vue->Supprimees.isEmpty());
    Vue->Bouton(QStringLiteral("SUPPRIMER"))->Cliquer();
    EXPECT_EQ(Vue->Supprimees, QStringList{Vue->Source()->Cle(0)});
    Fenetre.reset();

    ReglagesListeEssai().ErreurSuppression = QStringLiteral("Ce client a des factures : suppression refusée.");
    Ouvrir();
    // Nothing is deleted when the deletion fails, so the list must keep this same generation and
    // not be read again.
    const int generation = Vue->Source()->Generation();
    Boites.clear();
    Vue->Grille()->AllerA(0);
    Vue->SupprimerLigne();
    ASSERT_EQ(Boites.size(), 2);
    // The message follows « : » inside a sentence, so its first letter is put in lower case; the
    // rest is shown unchanged.
    EXPECT_TRUE(Boites[1].contains(QStringLiteral(" : ce client a des factures : suppression refusée.")));
    EXPECT_EQ(Vue->Source()->Generation(), generation) << "no refresh";
}

TEST_F(VueFichier, DispositionChargeeReconstruiteEtFiltresRecus)
{
    SessionAdmin();
    CreerClientsEssai(50);
    {
        // A source apart from any screen writes the stored layout, so the screen opened next can
        // know the width 333 and the position 1 only by loading them.
        auto s = SourceClientsEssai();
        s->Colonne(QStringLiteral("VILLE"))->Largeur = 333;
        s->DeplacerColonne(s->IndexColonne(QStringLiteral("VILLE")), 1);
        TxDispositionListe d;
        d.Capturer(*s, false);
        TxDispositions::EnregistrerEtat(QStringLiteral("TIERS.CLIENTS"), d);
    }
    Ouvrir();
    EXPECT_TRUE(Vue->Source()->Charge());
    EXPECT_EQ(Vue->Source()->NbLignesLues(), 50);
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("VILLE"))->Largeur, 333);
    EXPECT_EQ(Vue->Source()->IndexColonne(QStringLiteral("VILLE")), 1);
    // Applying a stored layout does not count as a change by the user; otherwise closing an
    // untouched screen would save it again.
    EXPECT_FALSE(Vue->DispositionSale());

    // The extra fields changed: the columns are built again, the user's
    // widths, order, sorts and filters kept.
    Vue->Source()->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Lyon");
    Vue->Source()->DefinirTri({{QStringLiteral("NOM"), stDecroissant}});
    // Definitions counts how often the columns were built. The activation must raise it by exactly
    // 1, which proves both that they were built again and that it was done once.
    const int definitions = Vue->Definitions;
    TxZones::Invalider();
    // The stored layout is removed first. The width and order found after the rebuild must then
    // come from the live columns, not from a second loading.
    TxDispositions::OublierEtat(QStringLiteral("TIERS.CLIENTS"));
    Vue->Activer();
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Vue->Definitions, definitions + 1);
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("VILLE"))->Largeur, 333);
    EXPECT_EQ(Vue->Source()->IndexColonne(QStringLiteral("VILLE")), 1);
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("VILLE"))->Filtre, QStringLiteral("Lyon"));
    ASSERT_EQ(Vue->Source()->NbTris(), 1);
    EXPECT_EQ(Vue->Source()->Tris()[0].Colonne, QStringLiteral("NOM"));

    // Filters handed by another screen: 2 pairs of 3 texts, the others cleared.
    SurOuvrirEcran = [this](const QString& cle) {
        EXPECT_EQ(cle, QStringLiteral("tiers.clients"));
        Vue->Activer();
    };
    // A filter that is not among those handed over. It must be cleared, or the rows shown would
    // not be what the other screen asked for.
    Vue->Source()->Colonne(QStringLiteral("NOM"))->Filtre = QStringLiteral("Garage");
    // Columns and texts are paired by position, and a text without a column, « trop » here, is
    // dropped. With « = » the city must match exactly, while C0000 fits the codes of all 50
    // customers.
    TxVueFichier::OuvrirFiltree(QStringLiteral("tiers.clients"), {QStringLiteral("VILLE"), QStringLiteral("CODE")},
                                {QStringLiteral("=Annecy"), QStringLiteral("C0000"), QStringLiteral("trop")}, false);
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("VILLE"))->Filtre, QStringLiteral("=Annecy"));
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("CODE"))->Filtre, QStringLiteral("C0000"));
    EXPECT_TRUE(Vue->Source()->Colonne(QStringLiteral("NOM"))->Filtre.isEmpty());
    EXPECT_TRUE(Vue->DispositionSale());
    EXPECT_EQ(Vue->Source()->NbLignesLues(), 5); // 2, 14, 26, 38, 50
    // Taken once: the next activation finds nothing pending.
    SurOuvrirEcran = nullptr;
    // Closing is what stores the layout: the screen is no longer marked as changed, and the state
    // removed earlier can be loaded again.
    EXPECT_TRUE(Vue->PeutFermer());
    EXPECT_FALSE(Vue->DispositionSale());
    TxDispositionListe relue;
    EXPECT_TRUE(TxDispositions::ChargerEtat(QStringLiteral("TIERS.CLIENTS"), relue));
}

TEST_F(VueFichier, DispositionImposeeNEnregistreRien)
{
    CreerClientsEssai(10);
    SessionAdmin();
    {
        // The administrator saves a named layout and imposes it. This is done before the limited
        // session opens, because that user is the one who must receive it.
        auto s = SourceClientsEssai();
        s->Colonne(QStringLiteral("NOM"))->Largeur = 401;
        TxDispositionListe d;
        d.Capturer(*s, false);
        TxDispositions::EnregistrerNommee(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Atelier"), d, true);
        TxDispositions::Imposer(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Atelier"), true);
    }
    Session().Fermer();
    SessionLimitee({{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}});
    Ouvrir();
    EXPECT_TRUE(Vue->Imposee());
    EXPECT_TRUE(Vue->Grille()->DispositionFigee);
    EXPECT_EQ(Vue->Source()->Colonne(QStringLiteral("NOM"))->Largeur, 401);
    // Calls the handler as the grid does after a column is moved or resized. Even so, closing must
    // not store a layout for this user.
    Vue->Grille()->OnDispositionChangee(Vue->Grille());
    EXPECT_TRUE(Vue->PeutFermer());
    Fenetre.reset();
    TxDispositionListe d;
    // Read under the same limited session, which is the one whose layout could have been stored.
    EXPECT_FALSE(TxDispositions::ChargerEtat(QStringLiteral("TIERS.CLIENTS"), d));
}

TEST_F(VueFichier, ImpressionDeLaSelectionOuDeLaListe)
{
    SessionAdmin();
    CreerClientsEssai(10);
    Ouvrir();
    // Without the print hook, the message of an action to connect.
    Vue->ImprimerLaListe();
    ASSERT_EQ(Boites.size(), 1);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Action « Imprimer » à brancher.")));
    Boites.clear();

    QVector<TxDemandeImpression> demandes;
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    // One selected row is not taken as a wish to print just that row, and ten rows out of ten are
    // the whole list. In both cases the list prints without a question.
    Vue->Grille()->SelectionnerLignes({2});
    Vue->ImprimerLaListe();
    Vue->Grille()->SelectionnerLignes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Vue->ImprimerLaListe();
    EXPECT_TRUE(Boites.isEmpty());
    ASSERT_EQ(demandes.size(), 2);
    EXPECT_EQ(demandes[0].Selection, QStringLiteral("Toute la liste : 10 clients"));
    EXPECT_EQ(demandes[0].Titre, QStringLiteral("LISTE DES CLIENTS"));
    // Each column gives one line made of its key, « = » and its title, in the order of the list.
    EXPECT_TRUE(demandes[0].NomsEnClair.startsWith(QStringLiteral("CODE=Code\nNOM=Nom")));

    Vue->Grille()->SelectionnerLignes({1, 3, 5});
    // The answers are taken in order: the first print gets No and covers the 10 rows, the second
    // gets Yes and covers the 3 selected.
    Reponses = {mrNo, mrYes};
    Vue->ImprimerLaListe();
    Vue->ImprimerLaListe();
    ASSERT_EQ(Boites.size(), 2);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Imprimer seulement les 3 lignes sélectionnées ?")));
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Répondre Non imprime les 10 lignes de la liste.")));
    ASSERT_EQ(demandes.size(), 4);
    EXPECT_EQ(demandes[2].Selection, QStringLiteral("Toute la liste : 10 clients"));
    EXPECT_EQ(demandes[3].Selection, QStringLiteral("Sélection : 3 clients"));

    // F3 prints, F3 with Ctrl does not.
    int touche = Qt::Key_F3;
    EXPECT_FALSE(Vue->TraiterTouche(touche, Qt::ControlModifier));
    EXPECT_EQ(demandes.size(), 4);
    // Without a selection no question is asked, so the fifth request comes straight from the key.
    Vue->Grille()->ToutDeselectionner();
    EXPECT_TRUE(Vue->TraiterTouche(touche, Qt::NoModifier));
    EXPECT_EQ(touche, 0);
    EXPECT_EQ(demandes.size(), 5);
}

// A list whose print type has no shipped template does not offer its print:
// « Imprimer » off the toolbar, F3 left to others, a call told; back on a
// key the program prints, all of it comes back.
TEST_F(VueFichier, SansModeleLivreLaListeNeSImprimePas)
{
    SessionAdmin();
    CreerClientsEssai(3);
    Ouvrir();
    ASSERT_TRUE(Vue->ImprimeLaListe());
    EXPECT_FALSE(Vue->Bouton(QStringLiteral("IMPRIMER"))->isHidden());
    QVector<TxDemandeImpression> demandes;
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };

    // Changing the key of an open screen makes it decide again whether it can print. The print
    // type is the key with its dot turned into an underscore.
    Vue->SetCle(QStringLiteral("TIERS.ESSAIS"));
    EXPECT_EQ(Vue->TypeEdition(), QStringLiteral("TIERS_ESSAIS"));
    EXPECT_FALSE(Vue->ImprimeLaListe());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("IMPRIMER"))->isHidden());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("EXPORTER"))->isVisible());
    int touche = Qt::Key_F3;
    EXPECT_FALSE(Vue->TraiterTouche(touche, Qt::NoModifier));
    // The key comes back untouched, so another part of the program may still use F3.
    EXPECT_EQ(touche, int(Qt::Key_F3));
    // A direct call, past the hidden button: it ends in a box and sends no request to the print
    // hook.
    Vue->ImprimerLaListe();
    EXPECT_TRUE(demandes.isEmpty());
    ASSERT_EQ(Boites.size(), 1);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Choisissez d'abord le client à imprimer."))) << Boites[0].toStdString();

    Vue->SetCle(QStringLiteral("TIERS.CLIENTS"));
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("IMPRIMER"))->isVisible());
    // The variable still holds F3, since the earlier call did not handle it. This call sets it to
    // 0, so it is filled again further down.
    EXPECT_TRUE(Vue->TraiterTouche(touche, Qt::NoModifier));
    EXPECT_EQ(demandes.size(), 1);

    // A template the garage drew for that list brings its print back.
    const QString dossier = report::DossierModelesCourant() + QStringLiteral("/TIERS_ESSAIS");
    ASSERT_TRUE(QDir().mkpath(dossier));
    // A shipped template is copied so that the new one is surely well formed. ZOV_RACINE must name
    // the root that holds the editions folder.
    QFile source(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions/CLIENTS/1 Liste des clients.modele"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile modele(dossier + QStringLiteral("/1 Essais.modele"));
    ASSERT_TRUE(modele.open(QIODevice::WriteOnly));
    // Only the type line changes. The spaces in the searched text must match the template, because
    // replace() changes nothing when it finds no match.
    modele.write(source.readAll().replace("type      CLIENTS", "type      TIERS_ESSAIS"));
    // Closing writes the buffered text to disk before SetCle() looks for a template.
    modele.close();
    Vue->SetCle(QStringLiteral("TIERS.ESSAIS"));
    EXPECT_TRUE(Vue->ImprimeLaListe());
    EXPECT_TRUE(Vue->Bouton(QStringLiteral("IMPRIMER"))->isVisible());
    touche = Qt::Key_F3;
    EXPECT_TRUE(Vue->TraiterTouche(touche, Qt::NoModifier));
    EXPECT_EQ(demandes.size(), 2);
}

TEST_F(VueFichier, PlafondDuClasseur)
{
    struct Cas {
        int Lignes;
        int Reponse;
        bool Resultat;
        int Max;
        const char16_t* Debut;
    };
    // A sheet holds 1,048,576 rows and one goes to the titles, which leaves 1,048,575. At that
    // count there is no question and the maximum is 0, meaning no limit; one row more asks, and
    // Yes sets the limit. The largest int is told as « dépasse 2 000 000 » instead of an exact
    // count.
    const Cas cas[] = {
        {1048575, mrYes, true, 0, nullptr},
        {1048576, mrYes, true, 1048575, u"Cette liste compte 1\u00A0048\u00A0576 lignes, et un classeur Excel n'en contient que 1\u00A0048\u00A0575."},
        {1048576, mrNo, false, 0, u"Cette liste compte"},
        {INT_MAX, mrYes, true, 1048575, u"Cette liste dépasse 2\u00A0000\u00A0000 lignes, et un classeur Excel n'en contient que 1\u00A0048\u00A0575."},
    };
    // The number of rows is passed in by the caller, so this source is never read and a one-row
    // system table is enough.
    TxSourceListe s(QStringLiteral("SELECT 1 AS A FROM RDB$DATABASE"), QStringLiteral("A"));
    for (const Cas& c : cas) {
        Boites.clear();
        Reponses = {c.Reponse};
        // Starts at a value the function never gives, so an expected 0 proves that the function
        // wrote it, even when the user says No.
        int max = -1;
        EXPECT_EQ(ConfirmerPlafondClasseur(&s, c.Lignes, max), c.Resultat) << c.Lignes;
        EXPECT_EQ(max, c.Max);
        if (!c.Debut) {
            EXPECT_TRUE(Boites.isEmpty());
        } else {
            ASSERT_EQ(Boites.size(), 1);
            EXPECT_TRUE(Boites[0].contains(QString::fromUtf16(c.Debut))) << Boites[0].toStdString();
            EXPECT_TRUE(Boites[0].contains(QStringLiteral("Exporter seulement les 1\u00A0048\u00A0575 premières lignes")));
        }
    }
}

TEST_F(VueFichier, ExportCorrigeLExtensionEtSOuvreDansOpenpyxl)
{
    SessionAdmin();
    CreerClientsEssai(30);
    Ouvrir();
    QTemporaryDir dossier;
    QString propose;
    struct Choix {
        QString Nom;
        int Filtre;
    };
    // Each export takes one choice. Filter 1 is CSV and turns x.txt into x.csv, while X.CSV
    // already has the right extension whatever its case; filter 0 is the workbook and adds .xlsx
    // to a bare name.
    std::deque<Choix> choix = {{QStringLiteral("x.txt"), 1}, {QStringLiteral("X.CSV"), 1}, {QStringLiteral("clients"), 0}};
    SurDemanderFichierExport = [&](QWidget*, const QString& titre, const QString&, const QString& nom, QString& fichier,
                                   int& index) {
        EXPECT_EQ(titre, QStringLiteral("Exporter la liste : clients"));
        propose = nom;
        fichier = QDir(dossier.path()).filePath(choix.front().Nom);
        index = choix.front().Filtre;
        // Three choices are queued for three exports. Another call to ExporterLaListe() needs
        // another entry, because the hook reads the front without testing for an empty queue.
        choix.pop_front();
        return true;
    };
    Vue->Source()->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("=Lyon");
    Vue->Rafraichir();
    ASSERT_TRUE(AttendreFin());
    // The filtered count is the reference for the box and for the workbook, so an export that
    // ignored the filter would show a different number.
    const int lyon = Vue->Source()->NbLignesLues();
    ASSERT_GT(lyon, 0);
    Vue->ExporterLaListe();
    Vue->ExporterLaListe();
    Vue->ExporterLaListe();
    EXPECT_EQ(propose, QStringLiteral("clients"));
    EXPECT_TRUE(QFile::exists(QDir(dossier.path()).filePath(QStringLiteral("x.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(dossier.path()).filePath(QStringLiteral("x.txt"))));
    EXPECT_TRUE(QFile::exists(QDir(dossier.path()).filePath(QStringLiteral("X.CSV"))));
    const QString xlsx = QDir(dossier.path()).filePath(QStringLiteral("clients.xlsx"));
    ASSERT_TRUE(QFile::exists(xlsx));
    ASSERT_EQ(Boites.size(), 3);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("%1 lignes exportées vers :").arg(lyon)));

    // A reader foreign to the program opens the workbook, so a file that only our own code could
    // read would not pass. It depends on the Python module being installed, which the next line
    // requires.
    const QString python = QStringLiteral("/usr/bin/python3");
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import openpyxl"}) == 0, "python3-openpyxl");
    QProcess p;
    // The title row is taken off the count and skipped in the values. r[2] is the third column,
    // the city; gathered in a set, it prints as a single name when every row passed the filter.
    p.start(python, {"-c", "import sys, openpyxl\nf = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "print(f.max_row - 1)\nprint(set(r[2].value for r in f.iter_rows(min_row=2)))",
                     xlsx});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes[0], QString::number(lyon));
    EXPECT_EQ(lignes[1], QStringLiteral("{'Lyon'}"));
}

// The real file questions, with no hook: each dialog looked at while it is
// open, then answered.
TEST(QuestionsDeFichier, DossierDocumentsSuffixeEtExistence)
{
    // With a hook set, the real dialog would never appear and the timers below would wait for
    // nothing.
    ASSERT_FALSE(SurDemanderFichierExport);
    ASSERT_FALSE(SurDemanderFichierOuvrir);
    ASSERT_FALSE(SurDemanderDossier);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder may not exist on a test machine, and the dialogs are expected to start in it.
    ASSERT_TRUE(QDir().mkpath(documents));
    QTemporaryDir autre;
    struct Vu {
        QString Dossier, Suffixe, SuffixeApres;
        QStringList Filtres;
        QFileDialog::FileMode Mode = QFileDialog::AnyFile;
        QFileDialog::AcceptMode Sens = QFileDialog::AcceptOpen;
        bool Remplacement = false, DossiersSeuls = false;
    };
    // Looks at the dialog once it is up, then answers with `reponse` (empty:
    // cancelled); the timer lives as long as the caller keeps it.
    auto regarder = [](Vu& vu, const QString& reponse, const QString& autreFiltre) {
        auto t = std::make_unique<QTimer>();
        QTimer* minuterie = t.get();
        minuterie->setInterval(20);
        // The record is taken by reference and must outlive the timer; the texts are copied. The
        // timer captures itself as a plain pointer, because the caller holds the owning one.
        QObject::connect(minuterie, &QTimer::timeout, [minuterie, &vu, reponse, autreFiltre] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped before the answer, so that the dialog is read and answered once. Until then
            // the timer comes back every 20 ms, as the dialog may not be up at the first tick.
            minuterie->stop();
            vu.Dossier = QDir(d->directory()).absolutePath();
            vu.Suffixe = d->defaultSuffix();
            vu.Filtres = d->nameFilters();
            vu.Mode = d->fileMode();
            vu.Sens = d->acceptMode();
            vu.Remplacement = !d->testOption(QFileDialog::DontConfirmOverwrite);
            vu.DossiersSeuls = d->testOption(QFileDialog::ShowDirsOnly);
            if (!autreFiltre.isEmpty()) {
                d->selectNameFilter(autreFiltre);
                // Choosing a filter from code does not send the signal a click would, so it is
                // sent by hand for the default suffix to follow.
                emit d->filterSelected(autreFiltre);
                vu.SuffixeApres = d->defaultSuffix();
            }
            if (reponse.isEmpty()) {
                d->reject();
                return;
            }
            // A folder is answered by going into it, as a person does.
            if (d->fileMode() == QFileDialog::Directory)
                d->setDirectory(reponse);
            else
                d->selectFile(reponse);
            // QFileDialog makes accept() protected. It is virtual, so the call through the base
            // still runs the file dialog's own checks.
            static_cast<QDialog*>(d)->accept(); // public on the base
        });
        minuterie->start();
        return t;
    };

    Vu exporte;
    QString fichier;
    int index = -1;
    auto m1 = regarder(exporte, {}, QStringLiteral("Texte CSV (*.csv)"));
    // The filters come as label and pattern in turn, split by « | ». A label that already shows
    // its pattern is kept as it is, while « Texte CSV » gets « (*.csv) » added.
    EXPECT_FALSE(DemanderFichierExport(nullptr, QStringLiteral("Exporter"), QStringLiteral("Classeur (*.xlsx)|*.xlsx|Texte CSV|*.csv"),
                                       QStringLiteral("clients"), fichier, index));
    EXPECT_EQ(exporte.Dossier, QDir(documents).absolutePath());
    EXPECT_EQ(exporte.Sens, QFileDialog::AcceptSave);
    EXPECT_TRUE(exporte.Remplacement);
    EXPECT_EQ(exporte.Suffixe, QStringLiteral("xlsx"));
    EXPECT_EQ(exporte.SuffixeApres, QStringLiteral("csv"));
    EXPECT_EQ(exporte.Filtres, (QStringList{QStringLiteral("Classeur (*.xlsx)"), QStringLiteral("Texte CSV (*.csv)")}));

    // Opening wants an existing file.
    Vu ouvert;
    auto m2 = regarder(ouvert, {}, {});
    EXPECT_FALSE(DemanderFichierOuvrir(nullptr, QStringLiteral("Ouvrir"), QStringLiteral("Factures|*.xml;*.pdf"), fichier));
    EXPECT_EQ(ouvert.Dossier, QDir(documents).absolutePath());
    EXPECT_EQ(ouvert.Mode, QFileDialog::ExistingFile);
    // Several patterns are separated by « ; » in the program's form and by a space in Qt's.
    EXPECT_EQ(ouvert.Filtres, QStringList{QStringLiteral("Factures (*.xml *.pdf)")});

    // A folder: from the one given when it exists, else Documents; the chosen one given back.
    const QString sous = QDir(autre.path()).filePath(QStringLiteral("sortie"));
    ASSERT_TRUE(QDir().mkpath(sous));
    // The first case starts in a folder that exists and picks its subfolder. The second starts in
    // a missing one, falls back to Documents and is cancelled, so no folder is compared for it.
    const struct {
        QString Depart, Attendu, Reponse;
        bool Choisi;
    } dossiers[] = {
        {autre.path(), QDir(autre.path()).absolutePath(), sous, true},
        {QDir(autre.path()).filePath(QStringLiteral("absent")), QDir(documents).absolutePath(), {}, false},
    };
    for (const auto& c : dossiers) {
        Vu vu;
        QString dossier;
        auto m = regarder(vu, c.Reponse, {});
        EXPECT_EQ(DemanderDossier(nullptr, QStringLiteral("Dossier"), c.Depart, dossier), c.Choisi) << c.Depart.toStdString();
        EXPECT_EQ(vu.Dossier, c.Attendu);
        EXPECT_EQ(vu.Mode, QFileDialog::Directory);
        EXPECT_TRUE(vu.DossiersSeuls);
        if (c.Choisi)
            EXPECT_EQ(QDir(dossier).absolutePath(), QDir(sous).absolutePath());
    }
}

TEST_F(VueFichier, TableDuSelect)
{
    // Only a bare SELECT * FROM followed by one name gives a table, with the case kept and the
    // outer spaces dropped. A sort, an alias, a list of columns or a missing name gives an empty
    // text.
    const std::pair<const char*, const char*> cas[] = {
        {"SELECT * FROM V_CLIENTS", "V_CLIENTS"},
        {"  select * from v_clients  ", "v_clients"},
        {"SELECT * FROM RDB$DATABASE", "RDB$DATABASE"},
        {"SELECT * FROM V_VEHICULES ORDER BY IMMATRICULATION", ""},
        {"SELECT * FROM TIERS T", ""},
        {"SELECT CODE FROM TIERS", ""},
        {"SELECT * FROM ", ""},
    };
    for (const auto& [sql, table] : cas)
        EXPECT_EQ(TxVueFichier::TableDuSelect(QString::fromLatin1(sql)), QString::fromLatin1(table)) << sql;
}

} // namespace
