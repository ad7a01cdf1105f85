// The counters list screen: its columns, its rows in the list's order, the
// next numbers, and its two buttons.
#include "screens/29-settings/Compteurs.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "ui/foundation/Registre.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Each test shows the counters list over the fixture's database and compares what the screen says
// with known numbering data. Ecrire changes that data in a transaction before the view is
// activated, and Ligne turns a counter code into a row index so that most checks do not depend on
// position. The opening hook, the session and its rights are shared by the whole process, so
// TearDown puts them back before the base fixture closes.
class ListeCompteurs : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        // One test stores a lambda here that captures a local list by reference; left in place, it
        // would outlive that list.
        SurOuvrirFiche = nullptr;
        Session().Fermer();
        Session().DefinirDroits({});
        TestBaseEmbarquee::TearDown();
    }
    static void Ecrire(const QString& sql, const QVariantList& p = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    static int Ligne(TxVueCompteurs& v, const QString& code)
    {
        // The first match wins, and -1 means that no row carries the code.
        for (int i = 0; i < v.NbLignes(); ++i)
            if (v.Valeur(i, QStringLiteral("CODE")) == code)
                return i;
        return -1;
    }
};

TEST_F(ListeCompteurs, ColonnesEtLignesDansLOrdreDesCategories)
{
    TxVueCompteurs v;
    v.resize(1100, 700);
    v.Activer();
    // This is an assertion because entries 0 and 1 are indexed just below.
    ASSERT_EQ(v.Colonnes().size(), 10);
    EXPECT_EQ(v.Grille()->model()->columnCount(), 10);
    EXPECT_EQ(v.Options().ColonnesFigees, 2);
    EXPECT_EQ(v.Colonnes()[0].Titre, QStringLiteral("Catégorie"));
    EXPECT_TRUE(v.Colonnes()[1].Protegee);
    // Hidden columns still count in the model: columnCount stays at 10 while 8 and 9 are out of
    // sight.
    EXPECT_TRUE(v.Grille()->isColumnHidden(8));
    EXPECT_TRUE(v.Grille()->isColumnHidden(9));
    EXPECT_FALSE(v.Grille()->isColumnHidden(7));
    ASSERT_EQ(v.NbLignes(), 31);
    QAbstractItemModel* m = v.Grille()->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Ventes"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Devis"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("DE"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("DE-000001"));
    // Sales, then purchases, then stock.
    QStringList vues;
    // A category is added only when it differs from the one just before, so a split group shows
    // up: Ventes, Achats, Ventes would give three entries and fail the comparison.
    for (int i = 0; i < v.NbLignes(); ++i) {
        const QString c = v.Valeur(i, QStringLiteral("CATEGORIE_LIB"));
        if (vues.isEmpty() || vues.back() != c)
            vues << c;
    }
    EXPECT_EQ(vues, (QStringList{QStringLiteral("Ventes"), QStringLiteral("Achats"), QStringLiteral("Stock")}));
    const int f = Ligne(v, QStringLiteral("FACCLI"));
    ASSERT_GE(f, 0);
    EXPECT_EQ(v.Valeur(f, QStringLiteral("LIBELLE")), QStringLiteral("Facture"));
    EXPECT_EQ(v.Valeur(f, QStringLiteral("SUITE_CONTINUE")), QStringLiteral("Oui"));
    // The sentence is exactly 40 characters long, so whatever text follows it is not checked.
    EXPECT_EQ(v.Regle()->Texte().left(40), QStringLiteral("Le logiciel ne remet jamais rien à zéro."));
}

TEST_F(ListeCompteurs, PrefixeVideEtValeurQuiDepasseLaLongueur)
{
    // With an empty prefix the separator goes too: the next number is 000001, not -000001.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('DEVCLI', '', NULL, 'sans préfixe')"));
    // Setting the last value to 999999 makes the next one 1000000, seven digits where the padding
    // gives six; it must appear whole, neither cut nor wrapped.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('FACCLI', 'FA', 999999, NULL, 'reprise')"));
    TxVueCompteurs v;
    v.Activer();
    const int d = Ligne(v, QStringLiteral("DEVCLI"));
    EXPECT_EQ(v.Valeur(d, QStringLiteral("PREFIXE_LIB")), QStringLiteral("(aucun)"));
    EXPECT_EQ(v.Valeur(d, QStringLiteral("PROCHAIN")), QStringLiteral("000001"));
    const int f = Ligne(v, QStringLiteral("FACCLI"));
    EXPECT_EQ(v.Valeur(f, QStringLiteral("PROCHAIN")), QStringLiteral("FA-1000000"));
    EXPECT_EQ(v.Valeur(f, QStringLiteral("VALEUR")), QStringLiteral("999999"));
}

TEST_F(ListeCompteurs, ModifierOuvreLaFicheDeLaLigneCourante)
{
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString& droit) {
        ouvertes << vue + u'|' + cle + u'|' + droit;
    };
    TxVueCompteurs v;
    v.Activer();
    {
        // The inner scope ends the capture of message boxes before the button is clicked. With no
        // current row the action still returns true, since it was handled by a message.
        TxBoites boites;
        EXPECT_TRUE(v.ExecuterAction(QStringLiteral("CPT_MODIFIER")));
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Choisissez d'abord un compteur."));
    }
    EXPECT_TRUE(ouvertes.isEmpty());
    // Row 1 is made current, and the expected key is read from the same row, so the test holds
    // whichever counter stands there.
    v.Grille()->setCurrentIndex(v.Grille()->model()->index(1, 0));
    v.BoutonModifier()->Cliquer();
    EXPECT_EQ(ouvertes, QStringList{QStringLiteral("PARAM.COMPTEURS.FICHE|%1|PARAM.COMPTEURS").arg(v.CleDeLigne(1))});
    // False is kept for a code the screen does not know.
    EXPECT_FALSE(v.ExecuterAction(QStringLiteral("AUTRE")));
}

TEST_F(ListeCompteurs, AnneeSuivanteSelonLeDroit)
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    Session().Ouvrir(u);
    TxDictionnaireDroits d;
    d.insert(QStringLiteral("PARAM.COMPTEURS"), TxDroits{dVoir});
    Session().DefinirDroits(d);
    TxVueCompteurs v;
    v.Activer();
    EXPECT_FALSE(v.BoutonAnnee()->isEnabled());
    d.insert(QStringLiteral("PARAM.COMPTEURS"), TxDroits{dVoir, dModifier});
    Session().DefinirDroits(d);
    // The view is activated again after the rights change, and the button's state is checked only
    // then.
    v.Activer();
    EXPECT_TRUE(v.BoutonAnnee()->isEnabled());
    // Model prefixes carry no year: said, and nothing moves.
    TxBoites boites;
    EXPECT_TRUE(v.ExecuterAction(QStringLiteral("CPT_ANNEE")));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("Rien à proposer.")));
}

TEST_F(ListeCompteurs, EnregistreeSousSaCle)
{
    InstallerEcransParametres();
    ASSERT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("PARAM.COMPTEURS")));
    // The lower-case key shows that the lookup ignores case. The view is created without a parent,
    // so the unique_ptr owns it.
    std::unique_ptr<TxVue> v(TxRegistreVues::Classe(QStringLiteral("param.compteurs"))(nullptr));
    EXPECT_TRUE(qobject_cast<TxVueCompteurs*>(v.get()));
    EXPECT_EQ(v->Titre(), QStringLiteral("Compteurs et numérotation"));
}

} // namespace
