// Header clicks and drags, the filter editor, the two menus, grouping and
// width fitting, on real customers.
#include "core/Connexion.h"
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/lists/support/GrilleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/GrilleMenus.h"

#include <QLineEdit>
#include <QMenu>

using namespace zov;
using namespace zov::test;

namespace {

// Adds named access to headers and menu entries. Points are worked out from the present layout, so
// one taken before a column moved or was hidden may name another column afterwards.
class GrilleMenus : public GrilleEssai {
protected:
    QPoint EnTete(const QString& nom) const { return Centre(Visible(nom), Grille->ZoneEnTete()); }
    void Glisser(QPoint de, QPoint vers, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // A single move is enough to start the drag; the drop is decided where the button is
        // released, which is the point of that move.
        Souris(QEvent::MouseButtonPress, de, Qt::LeftButton, m);
        Souris(QEvent::MouseMove, vers, Qt::LeftButton, m);
        Souris(QEvent::MouseButtonRelease, vers, Qt::LeftButton, m);
    }
    static QAction* Action(QMenu* menu, const QString& texte)
    {
        // Compares the whole text, so an ellipsis counts; null when the entry is absent, which
        // tests use to tell a missing entry from a disabled one.
        for (QAction* a : menu->actions())
            if (a->text() == texte)
                return a;
        return nullptr;
    }
    static QStringList Textes(QMenu* menu)
    {
        QStringList r;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                r << a->text();
        return r;
    }
    QStringList Ordre() const
    {
        // Hidden columns are included, in the source's order, unlike the index given by Visible.
        QStringList r;
        for (const auto& c : Source->Colonnes())
            r << c->Nom;
        return r;
    }
};

// The list starts sorted by CODE. Shift+click adds NOM behind it, with ranks counted from 1, and
// removing the sort of NOM then clears both and does not fall back to CODE.
TEST_F(GrilleMenus, MajClicAjouteUnSecondTriEtRetirerCeTriVideTout)
{
    Lire(40);
    Clic(EnTete(QStringLiteral("NOM")), Qt::ShiftModifier);
    ASSERT_EQ(Source->NbTris(), 2);
    TxSensTri sens;
    int rang = 0;
    ASSERT_TRUE(Source->SensTri(QStringLiteral("NOM"), sens, rang));
    EXPECT_EQ(rang, 2);
    ASSERT_TRUE(Source->SensTri(QStringLiteral("CODE"), sens, rang));
    EXPECT_EQ(rang, 1);
    QMenu* menu = Grille->MenuDuTitre(Visible(QStringLiteral("NOM")));
    QAction* retirer = Action(menu, QStringLiteral("Retirer ce tri"));
    ASSERT_TRUE(retirer && retirer->isEnabled());
    retirer->trigger();
    EXPECT_EQ(Source->NbTris(), 0);
}

// Seven pixels keep the mouse over the same header, so the gesture is neither a move nor a click:
// the order, the single starting sort and the count of layout changes stay as they were.
TEST_F(GrilleMenus, UnGlisserDeSeptPixelsSurLaMemeColonneNeFaitRien)
{
    Lire(10);
    const QStringList ordre = Ordre();
    const QPoint p = EnTete(QStringLiteral("NOM"));
    Glisser(p, p + QPoint(7, 0));
    EXPECT_EQ(Ordre(), ordre);
    EXPECT_EQ(Source->NbTris(), 1);
    EXPECT_EQ(Dispositions, 0);
    // The same point without a move does sort, and NOM replaces CODE instead of joining it.
    Clic(p);
    TxSensTri sens;
    int rang;
    EXPECT_TRUE(Source->SensTri(QStringLiteral("NOM"), sens, rang));
    EXPECT_EQ(Source->NbTris(), 1) << "un clic simple trie sur la seule colonne";
}

TEST_F(GrilleMenus, GlisserDansLesLignesRetireLaColonneSaufProtegee)
{
    Lire(10);
    // The height comes from a data row and the abscissa from the header of VILLE, so the drop is
    // among the rows yet still under a known column.
    const QPoint lignes = Rangee(3, Centre(Visible(QStringLiteral("VILLE")), Grille->ZoneEnTete()).x());
    Glisser(EnTete(QStringLiteral("NOM")), lignes);
    EXPECT_FALSE(Source->Colonne(QStringLiteral("NOM"))->Visible);
    EXPECT_EQ(Dispositions, 1);
    // CODE is protected: moved onto the column under the mouse.
    const QPoint villes = Rangee(3, Centre(Visible(QStringLiteral("VILLE")), Grille->ZoneEnTete()).x());
    // NOM is hidden by now, so the visible order starts with CODE, VILLE. The drop on VILLE swaps
    // them: VILLE gets index 0 and CODE index 1, and the move counts as a second layout change.
    Glisser(EnTete(QStringLiteral("CODE")), villes);
    EXPECT_TRUE(Source->Colonne(QStringLiteral("CODE"))->Visible);
    EXPECT_EQ(Visible(QStringLiteral("CODE")), 1);
    EXPECT_EQ(Visible(QStringLiteral("VILLE")), 0);
    EXPECT_EQ(Dispositions, 2);
}

// Grouping by a column leaves its header in place, so it can be dragged to the banner again. That
// must neither group twice nor announce a layout change, hence the count still at 1.
TEST_F(GrilleMenus, UneColonneRegroupeeGlisseeSurLeBandeauNeFaitRien)
{
    Lire(50);
    const QPoint bandeau = Grille->ZoneBandeau().center();
    Glisser(EnTete(QStringLiteral("VILLE")), bandeau);
    ASSERT_EQ(Source->Regroupement(), QStringList{QStringLiteral("VILLE")});
    EXPECT_EQ(Dispositions, 1);
    // Both the header and the banner are measured again, since grouping may have changed the
    // layout.
    const QPoint tete = EnTete(QStringLiteral("VILLE"));
    Glisser(tete, QPoint(tete.x(), Grille->ZoneBandeau().center().y()));
    EXPECT_EQ(Source->Regroupement(), QStringList{QStringLiteral("VILLE")});
    EXPECT_EQ(Dispositions, 1);
}

TEST_F(GrilleMenus, MasquerUneColonneFiltreeRelit)
{
    Lire(60);
    Source->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Lyon");
    Grille->Rafraichir();
    // Sixty customers over 12 towns make 5 for each town.
    ASSERT_EQ(Source->NbLignesLues(), 5);
    // The generation changes with a new read, so comparing it tells whether hiding a column read
    // the list again. An unfiltered column has no effect on the rows; a filtered one takes its
    // filter away with it, and the 60 rows must come back.
    int generation = Source->Generation();
    Grille->RetirerColonne(QStringLiteral("CODE_POSTAL"));
    EXPECT_EQ(Source->Generation(), generation) << "pas de relecture sans filtre";
    Grille->RetirerColonne(QStringLiteral("VILLE"));
    EXPECT_NE(Source->Generation(), generation);
    EXPECT_EQ(Source->NbLignesLues(), 60);
    EXPECT_TRUE(Source->Colonne(QStringLiteral("VILLE"))->Filtre.isEmpty());
}

TEST_F(GrilleMenus, EchapRendLeFiltreEtEntreeLApplique)
{
    Lire(60);
    const QPoint cellule = Centre(Visible(QStringLiteral("VILLE")), Grille->ZoneFiltres());
    Clic(cellule);
    ASSERT_TRUE(Grille->EditeurFiltreOuvert());
    QLineEdit* edit = Grille->EditeurFiltre();
    Taper(edit, QStringLiteral("Lyon"));
    // Escape drops what was typed: the column keeps its former filter, here none, and the rows are
    // untouched.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(Grille->EditeurFiltreOuvert());
    EXPECT_TRUE(Source->Colonne(QStringLiteral("VILLE"))->Filtre.isEmpty());
    EXPECT_EQ(Source->NbLignesLues(), 60);

    // Inside a themed dialog Enter applies the filter, the dialog stays.
    TxFenetreDialogue dialogue;
    // Gives the dialog a result that Enter could trigger. A result still at 0 further down shows
    // that the key stopped at the filter editor.
    dialogue.SetTag(mrOk);
    dialogue.resize(900, 520);
    Grille->setParent(&dialogue);
    Grille->setGeometry(0, 0, 900, 500);
    dialogue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
    Clic(cellule);
    ASSERT_TRUE(Grille->EditeurFiltreOuvert());
    Taper(edit, QStringLiteral("Lyon"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_EQ(dialogue.result(), 0);
    EXPECT_EQ(Source->Colonne(QStringLiteral("VILLE"))->Filtre, QStringLiteral("Lyon"));
    EXPECT_EQ(Source->NbLignesLues(), 5);
    // Back to the window before the end of the test: the dialog is a local object and would delete
    // the grid as its child, leaving the fixture with a dangling pointer.
    Grille->setParent(Fenetre->Vue());
}

// A date filter that names no date is refused where it was typed: Enter
// and Tab leave the editor on it with the sentence under the cell and in
// the footer, the rows as they were; left by the mouse it is not taken.
TEST_F(GrilleMenus, FiltreDeDateQuiNEstPasUneDate)
{
    Lire(60);
    const QString phrase = QStringLiteral("« 32/13/2026 » n'est pas une date : tapez un jour (15/10/2026), un mois "
                                          "(10/2026), une année (2026) ou une période (01/10/2026..31/10/2026).");
    const QPoint cellule = Centre(Visible(QStringLiteral("CREE_LE")), Grille->ZoneFiltres());
    QLineEdit* edit = Grille->EditeurFiltre();
    // Both keys normally take the filter and leave the cell, so both are tried. The Escape at the
    // end of a turn closes the editor and clears the refusal, which gives the next key the same
    // start.
    for (const int touche : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        Clic(cellule);
        ASSERT_TRUE(Grille->EditeurFiltreOuvert());
        edit->clear();
        Taper(edit, QStringLiteral("32/13/2026"));
        QTest::keyClick(edit, Qt::Key(touche));
        EXPECT_TRUE(Grille->EditeurFiltreOuvert());
        // The column being filtered is given as an index among the visible ones.
        EXPECT_EQ(Grille->ColonneEnFiltre(), Visible(QStringLiteral("CREE_LE")));
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QStringLiteral("32/13/2026"));
        EXPECT_EQ(Grille->RefusFiltre(), phrase);
        EXPECT_TRUE(Source->Colonne(QStringLiteral("CREE_LE"))->Filtre.isEmpty());
        EXPECT_EQ(Source->NbLignesLues(), 60);
        // The refused text never became a criterion, so the grid must not claim that no row
        // matches.
        EXPECT_NE(Grille->MessageDonnees(), QStringLiteral("Aucune ligne ne correspond aux critères."));
        QString gauche, droite;
        Grille->TextesPied(gauche, droite);
        EXPECT_EQ(gauche, phrase);
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(Grille->EditeurFiltreOuvert());
        EXPECT_TRUE(Grille->RefusFiltre().isEmpty());
    }
    // Left by the mouse: not taken, said so.
    Clic(cellule);
    // Well formed, but February has no 30th day: the refusal rests on the calendar and not only on
    // the shape of the text.
    Taper(edit, QStringLiteral("30/02/2026"));
    // Another field to receive the focus; the window's view owns it and deletes it.
    auto* ailleurs = new QLineEdit(Fenetre->Vue());
    ailleurs->show();
    // Focus changes reach the widgets of the active window only. The mouse reason given next is
    // what sets this exit apart from one by Tab.
    QApplication::setActiveWindow(Fenetre.get());
    ailleurs->setFocus(Qt::MouseFocusReason);
    // The editor may close a little after the focus has left, so the check waits for it.
    EXPECT_TRUE(Attendre([this] { return !Grille->EditeurFiltreOuvert(); }, 3000));
    EXPECT_TRUE(Grille->RefusFiltre().startsWith(QStringLiteral("Non retenu : « 30/02/2026 » n'est pas une date")));
    EXPECT_TRUE(Source->Colonne(QStringLiteral("CREE_LE"))->Filtre.isEmpty());
    // A date that reads is taken and the sentence goes.
    Clic(cellule);
    // Emptied so that the filter is 2020 alone, whatever text the editor opened with.
    edit->clear();
    Taper(edit, QStringLiteral("2020"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(Grille->EditeurFiltreOuvert());
    EXPECT_EQ(Source->Colonne(QStringLiteral("CREE_LE"))->Filtre, QStringLiteral("2020"));
    EXPECT_TRUE(Grille->RefusFiltre().isEmpty());
}

TEST_F(GrilleMenus, MenuDeLigneVideEtMontant)
{
    CreerClientsEssai(10);
    Connexion().DansTransaction([] {
        // The pattern needs a name that ends with a space and a 1, so customer 10 is left out and
        // a single town becomes null. Done before the source is attached, so the first read
        // already sees it.
        Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET VILLE = NULL WHERE NOM LIKE '% 1'"));
    });
    Attacher();
    Grille->Rafraichir();
    const int ville = Visible(QStringLiteral("VILLE"));
    ASSERT_TRUE(Source->Valeur(0, ville).isEmpty());
    QMenu* menu = Grille->MenuDeCellule(0, ville);
    // An empty cell shows as « (vide) » in the menu but is stored as the word vide in the filter,
    // since an empty filter would mean no filter at all.
    ASSERT_EQ(menu->actions()[0]->text(), QStringLiteral("Filtrer sur « (vide) »"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(Source->Colonne(QStringLiteral("VILLE"))->Filtre, QStringLiteral("vide"));
    EXPECT_EQ(Source->NbLignesLues(), 1);
    // The second entry excludes the value. It replaces the filter on the town and does not add to
    // it: from the one row without a town, the list goes to the 9 others.
    Grille->MenuDeCellule(0, ville)->actions()[1]->trigger();
    EXPECT_EQ(Source->Colonne(QStringLiteral("VILLE"))->Filtre, QStringLiteral("!vide"));
    EXPECT_EQ(Source->NbLignesLues(), 9);

    const int encours = Visible(QStringLiteral("ENCOURS"));
    const QString affiche = Source->Valeur(0, encours);
    // The amount as shown carries a no-break space, one of two kinds. The filter must hold the
    // bare number after the equals sign, without that space or the euro sign.
    ASSERT_TRUE(affiche.contains(u'\u00A0') || affiche.contains(u'\u202F'));
    Grille->MenuDeCellule(0, encours)->actions()[0]->trigger();
    const QString filtre = Source->Colonne(QStringLiteral("ENCOURS"))->Filtre;
    EXPECT_EQ(filtre, QStringLiteral("=") + NettoyerMontantSaisi(affiche));
    EXPECT_FALSE(filtre.contains(u'\u00A0') || filtre.contains(u'\u202F') || filtre.contains(u'€'));
    // The town's filter is still on, so this one row satisfies both criteria.
    EXPECT_EQ(Source->NbLignesLues(), 1);
}

// The row menu opens by keyboard as by the right button: the Menu key and
// Shift+F10 on the current row, its first entry chosen, the list's own
// entries in it; without a current row, nothing.
TEST_F(GrilleMenus, LeMenuDeLigneSOuvreAuClavier)
{
    CreerClientsEssai(3);
    Attacher();
    Grille->Rafraichir();
    int menusLigne = 0;
    // Called while the menu is being prepared: the entry added here must be in the menu once it
    // shows, and the counter proves one call for one opening.
    Grille->OnMenuLigne = [&](QObject*, QMenu* menu, int) {
        ++menusLigne;
        menu->addAction(QStringLiteral("Rendre inactif"));
    };
    Grille->AllerA(1);
    Grille->setFocus();
    const struct {
        Qt::Key Touche;
        Qt::KeyboardModifiers Mods;
    } touches[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& t : touches) {
        SCOPED_TRACE(int(t.Touche));
        const int avant = menusLigne;
        QTest::keyClick(Grille, t.Touche, t.Mods);
        QMenu* ouvert = nullptr;
        // The grid may still own menus closed earlier, so the one on screen is picked by its
        // visibility.
        for (QMenu* m : Grille->findChildren<QMenu*>())
            if (m->isVisible())
                ouvert = m;
        ASSERT_TRUE(ouvert);
        EXPECT_EQ(menusLigne, avant + 1);
        EXPECT_TRUE(Textes(ouvert).contains(QStringLiteral("Rendre inactif")));
        EXPECT_EQ(ouvert->activeAction(), ouvert->actions().first());
        // Compared in screen coordinates: the menu opens level with the rows or lower, not over
        // the headers.
        EXPECT_GE(ouvert->geometry().top(), Grille->mapToGlobal(Grille->ZoneDonnees().topLeft()).y());
        // Closed so that the next turn, and the last check below, find no menu left from this one.
        ouvert->close();
    }
    // F10 alone is not the menu.
    QTest::keyClick(Grille, Qt::Key_F10);
    for (QMenu* m : Grille->findChildren<QMenu*>())
        EXPECT_FALSE(m->isVisible());
}

// With an imposed layout the title menu is compared entry by entry, in order, so an entry added by
// mistake fails the test as surely as a missing one. Separators are left out of the comparison.
TEST_F(GrilleMenus, UneDispositionImposeeNOffreQueTriAideEtExport)
{
    Lire(5);
    Grille->DispositionFigee = true;
    // The export is hooked with an empty function because only its entry matters here. The colour
    // rules get no handler, and their entry is greyed once the layout is free again.
    Grille->OnExporter = [](QObject*) {};
    const QStringList textes = Textes(Grille->MenuDuTitre(Visible(QStringLiteral("NOM"))));
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Trier par ordre croissant"), QStringLiteral("Trier par ordre décroissant"),
                                   QStringLiteral("Retirer ce tri"), QStringLiteral("Comment filtrer cette colonne…"),
                                   QStringLiteral("Disposition imposée : colonnes, vues et couleurs sont fixées"),
                                   QStringLiteral("Exporter…")}));
    Grille->DispositionFigee = false;
    // The menu is asked for again, since the one read above was made for the imposed layout.
    QMenu* libre = Grille->MenuDuTitre(Visible(QStringLiteral("NOM")));
    EXPECT_TRUE(Action(libre, QStringLiteral("Colonnes affichées")));
    EXPECT_FALSE(Action(libre, QStringLiteral("Couleurs conditionnelles…"))->isEnabled()) << "événement non branché";
}

TEST_F(GrilleMenus, AjusterLesLargeursDUneListeVide)
{
    CreerClientsEssai(3);
    Attacher();
    // The customers exist but no code matches, so the widths must be found without a single row to
    // measure.
    Source->Colonne(QStringLiteral("CODE"))->Filtre = QStringLiteral("=ZZZ");
    Grille->Rafraichir();
    ASSERT_EQ(Source->NbLignesLues(), 0);
    // The three columns start outside what a fitted width should be: 5 is too narrow, 1000 far too
    // wide for a short title, and a title of 80 letters M passes the maximum.
    Source->Colonne(QStringLiteral("NOM"))->Largeur = 5;
    Source->Colonne(QStringLiteral("VILLE"))->Largeur = 1000;
    Source->Colonne(QStringLiteral("ACTIF"))->Titre = QString(80, u'M');
    Grille->AjusterLargeurs();
    // Hidden columns are not held to the bounds.
    for (const auto& c : Source->Colonnes())
        if (c->Visible) {
            EXPECT_GE(c->Largeur, LargeurColonneMin) << c->Nom.toStdString();
            EXPECT_LE(c->Largeur, LargeurColonneMax) << c->Nom.toStdString();
        }
    EXPECT_EQ(Source->Colonne(QStringLiteral("ACTIF"))->Largeur, LargeurColonneMax);
    // Fitting also narrows: VILLE comes down from 1000 because its title asks for much less.
    EXPECT_LT(Source->Colonne(QStringLiteral("VILLE"))->Largeur, 200);
}

} // namespace
