// A user's whole session on 2,000 customers: filter, second sort, grouping
// by the banner, a collapsed group, a range, the copied line; then the
// layout stored and loaded into a new grid.
#include "core/Session.h"
#include "data/lists/Dispositions.h"
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/lists/support/GrilleEssai.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

using namespace zov;
using namespace zov::test;

namespace {

class GrilleBoutEnBout : public GrilleEssai {
protected:
    void TearDown() override
    {
        Session().Fermer();
        GrilleEssai::TearDown();
    }
};

TEST_F(GrilleBoutEnBout, UneSeanceEntierePuisSaDispositionRelue)
{
    TxUtilisateur u;
    u.Id = 3;
    u.Code = QStringLiteral("U3");
    Session().Ouvrir(u);
    Lire(2000);
    ASSERT_EQ(Source->NbLignesLues(), 2000);

    // A filter typed under the town header.
    Clic(Centre(Visible(QStringLiteral("VILLE")), Grille->ZoneFiltres()));
    Taper(Grille->EditeurFiltre(), QStringLiteral("V"));
    QTest::keyClick(Grille->EditeurFiltre(), Qt::Key_Return);
    // Valence, Vienne, Villeurbanne, Vénissieux, Voiron: 5 towns of 12.
    const int filtrees = Source->NbLignesLues();
    EXPECT_GT(filtrees, 700);
    EXPECT_LT(filtrees, 900);

    // A second sort by a Shift+click, then the town dragged to the banner.
    Clic(Centre(Visible(QStringLiteral("NOM")), Grille->ZoneEnTete()), Qt::ShiftModifier);
    ASSERT_EQ(Source->NbTris(), 2);
    const QPoint tete = Centre(Visible(QStringLiteral("VILLE")), Grille->ZoneEnTete());
    Souris(QEvent::MouseButtonPress, tete);
    Souris(QEvent::MouseMove, QPoint(tete.x(), Grille->ZoneBandeau().center().y()));
    Souris(QEvent::MouseButtonRelease, QPoint(tete.x(), Grille->ZoneBandeau().center().y()));
    ASSERT_EQ(Source->Regroupement(), QStringList{QStringLiteral("VILLE")});
    ASSERT_TRUE(Grille->Regroupe());
    EXPECT_EQ(Source->NbGroupes(), 5);

    // The first group collapsed, a range from the second group's first row.
    Grille->SetPremiereLigne(0);
    Clic(Rangee(0));
    EXPECT_TRUE(Grille->EstReplie(Source->Groupe(0).Chemin));
    const int premiere = Source->Groupe(1).Debut;
    Clic(Rangee(2));
    ASSERT_EQ(Grille->LigneCourante(), premiere);
    QTest::keyClick(Grille, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grille->NbSelection(), 2);
    EXPECT_EQ(Grille->LigneCourante(), premiere + 1);

    // The line copied, tab-separated, amounts without their symbol.
    QMenu* menu = Grille->MenuDeCellule(premiere, 1);
    QAction* copier = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Copier la ligne"))
            copier = a;
    ASSERT_TRUE(copier);
    copier->trigger();
    const QStringList champs = QGuiApplication::clipboard()->text().split(u'\t');
    ASSERT_EQ(champs.size(), Source->NbColonnesVisibles());
    EXPECT_EQ(champs[0], Source->Valeur(premiere, 0));
    const int encours = Visible(QStringLiteral("ENCOURS"));
    EXPECT_EQ(champs[encours], NettoyerMontantSaisi(Source->Valeur(premiere, encours)));

    // A width, a rule and the options; the layout stored, then loaded.
    Source->Colonne(QStringLiteral("NOM"))->Largeur = 250;
    Grille->SetColonnesFigees(2);
    TxDispositionListe disposition;
    disposition.Capturer(*Source, true);
    auto regle = std::make_unique<TxRegleCouleur>();
    regle->Colonne = QStringLiteral("VILLE");
    regle->Valeur = QStringLiteral("Voiron");
    regle->Fond = 0x00E8E8FD;
    disposition.AjouterRegle(std::move(regle));
    disposition.Options = Grille->LireOptions();
    TxDispositions::EnregistrerEtat(QStringLiteral("ESSAI.GRILLE"), disposition);

    TxDispositionListe relue;
    ASSERT_TRUE(TxDispositions::ChargerEtat(QStringLiteral("ESSAI.GRILLE"), relue));
    auto source = SourceClientsEssai();
    relue.Appliquer(*source, true);
    TxGrilleListe grille(Fenetre->Vue());
    grille.SetSource(source.get());
    grille.SetRegles(&relue.Regles());
    grille.AppliquerOptions(relue.Options);
    grille.Rafraichir();
    ASSERT_EQ(source->Colonnes().size(), Source->Colonnes().size());
    for (size_t i = 0; i < Source->Colonnes().size(); ++i) {
        EXPECT_EQ(source->Colonnes()[i]->Nom, Source->Colonnes()[i]->Nom);
        EXPECT_EQ(source->Colonnes()[i]->Largeur, Source->Colonnes()[i]->Largeur);
        EXPECT_EQ(source->Colonnes()[i]->Visible, Source->Colonnes()[i]->Visible);
        EXPECT_EQ(source->Colonnes()[i]->Filtre, Source->Colonnes()[i]->Filtre);
    }
    ASSERT_EQ(source->NbTris(), 2);
    EXPECT_EQ(source->Tris()[1].Colonne, QStringLiteral("NOM"));
    EXPECT_EQ(source->Regroupement(), QStringList{QStringLiteral("VILLE")});
    ASSERT_EQ(grille.Regles()->size(), 1u);
    EXPECT_EQ((*grille.Regles())[0]->Valeur, QStringLiteral("Voiron"));
    EXPECT_EQ(grille.ColonnesFigees(), 2);
    EXPECT_EQ(source->NbLignesLues(), filtrees);
    EXPECT_TRUE(grille.Regroupe());
}

} // namespace
