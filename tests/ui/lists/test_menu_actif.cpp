// "Rendre inactif" / "Rendre actif" on a list of customers, the views
// "Actifs" and "Inactifs", and the texts of the menu.
#include "core/Preferences.h"
#include "data/lists/Dispositions.h"
#include "tests/ui/lists/support/EcranListeEssai.h"

#include <QMenu>

using namespace zov;
using namespace zov::test;

namespace {

// Opens a customer list on generated data, triggers entries of its row menu and checks the outcome
// in three places: the texts of the boxes, the rows of TIERS and the generation number of the
// list. Each screen test opens its session, creates its customers and fills the list settings
// before Ouvrir(), so that the screen opens with them. Inactive customers are counted in the table
// itself, which keeps the check independent of what the list has loaded. The last test calls the
// text functions alone, with no screen.
class MenuActif : public EcranListeEssai {
protected:
    // The row menu of a row, its two last entries.
    QList<QAction*> Entrees(int ligne)
    {
        // The grid owns its row menu and builds it again each time.
        QList<QAction*> a = Vue->Grille()->MenuDeCellule(ligne, 1)->actions();
        // Index 0 is « Rendre inactif » and index 1 is « Rendre actif ». The actions belong to the
        // menu just built, so call this again after the selection changes instead of keeping the
        // old pointers.
        return a.mid(a.size() - 2);
    }
    int Inactifs() { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE NOT ACTIF"), {}, -1); }
};

TEST_F(MenuActif, LigneDuMenuOuSelection)
{
    SessionAdmin();
    CreerClientsEssai(20);
    ReglagesListeEssai().MenuActif = true;
    Ouvrir();
    QList<QAction*> e = Entrees(5);
    EXPECT_EQ(e[0]->text(), QStringLiteral("Rendre inactif"));
    EXPECT_EQ(e[1]->text(), QStringLiteral("Rendre actif"));
    EXPECT_EQ(Vue->MenuActif->ClesVisees(5), QStringList{Vue->Source()->Cle(5)});

    // Row 9 lies outside the selection 1 to 3. The menu opened on it still aims at the three
    // selected rows, and the row under the pointer is left out.
    Vue->Grille()->SelectionnerLignes({1, 2, 3});
    e = Entrees(9);
    EXPECT_EQ(e[0]->text(), QStringLiteral("Rendre inactif (3 lignes)"));
    EXPECT_EQ(Vue->MenuActif->ClesVisees(9).size(), 3);
    EXPECT_FALSE(Vue->MenuActif->ClesVisees(9).contains(Vue->Source()->Cle(9)));
}

TEST_F(MenuActif, CinqClientsDontDeuxInactifsPuisUnDejaInactif)
{
    SessionAdmin();
    CreerClientsEssai(20); // rank 7 and 14 inactive
    ReglagesListeEssai().MenuActif = true;
    Ouvrir();
    // Rows 5..9 are C000006..C000010: C000007 is already inactive; one more made so.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE TIERS SET ACTIF = FALSE WHERE CODE = 'C000009'")); });
    // The update above goes straight to the table, with no refresh of the open list. Of these five
    // rows C000007 and C000009 are already inactive, so three remain to change.
    Vue->Grille()->SelectionnerLignes({5, 6, 7, 8, 9});
    // Taken after the update: ranks 7 and 14 plus C000009 make 3 inactive customers, and 6 are
    // expected once the entry has run. No answer is queued, and the question then counts as
    // accepted.
    const int avant = Inactifs();
    const int generation = Vue->Source()->Generation();
    Entrees(5)[0]->trigger();
    ASSERT_EQ(Boites.size(), 2);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Rendre inactifs les 5 clients sélectionnés ?")));
    EXPECT_TRUE(Boites[1].contains(QStringLiteral("3 fiches rendues inactives. 2 l'étaient déjà.")));
    EXPECT_EQ(Inactifs(), avant + 3);
    EXPECT_NE(Vue->Source()->Generation(), generation) << "the list is read again";

    // Boites keeps growing over a test, so it is emptied here for the next count of 2, one
    // question and one report, to hold.
    Boites.clear();
    Vue->Grille()->ToutDeselectionner();
    // The change above started a new reading of the list. Without this wait the search by key
    // below could run on rows that are not there yet.
    ASSERT_TRUE(AttendreFin());
    // The key of a row is its ID_TIERS written as text. Searching by key avoids relying on the
    // position of C000007 in the list.
    const int ligne = Vue->Source()->IndexDeCle(QString::number(Connexion().ScalaireEntier(
        QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C000007'"), {}, 0)));
    ASSERT_GE(ligne, 0);
    // Taken once the earlier reading is over, so a different number at the end could come only
    // from this second action. When no record changes, the list must not be read again.
    const int generation2 = Vue->Source()->Generation();
    Entrees(ligne)[0]->trigger();
    ASSERT_EQ(Boites.size(), 2);
    EXPECT_TRUE(Boites[0].contains(QStringLiteral("Rendre inactif le client sélectionné ?")));
    EXPECT_TRUE(Boites[1].contains(QStringLiteral("La fiche sélectionnée était déjà inactive : rien n'a changé.")));
    EXPECT_EQ(Vue->Source()->Generation(), generation2) << "no re-read";
}

TEST_F(MenuActif, SansDroitLesEntreesSontGrisees)
{
    SessionLimitee({{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}});
    CreerClientsEssai(5);
    ReglagesListeEssai().MenuActif = true;
    Ouvrir();
    const QList<QAction*> e = Entrees(0);
    EXPECT_FALSE(e[0]->isEnabled());
    EXPECT_FALSE(e[1]->isEnabled());
    const int avant = Inactifs();
    // Calls the method directly, past the greyed entries: the right is checked again there, one
    // box tells the refusal and the table is left alone.
    Vue->MenuActif->AppliquerDepuisMenu(false);
    EXPECT_EQ(Boites.size(), 1); // the refusal
    EXPECT_EQ(Inactifs(), avant);
}

TEST_F(MenuActif, VuesActifsEtInactifsUneFoisParDossier)
{
    SessionAdmin();
    CreerClientsEssai(14);
    ReglagesListeEssai().AvecVuesActifs = true;
    Ouvrir();
    QVector<TxEntreeDisposition> l = TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].Portee == pdMaison && l[1].Portee == pdMaison);
    TxDispositionListe d;
    ASSERT_TRUE(TxDispositions::ChargerNommee(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Inactifs"), d));
    // A second source of the same list takes the saved view, so its filter can be checked without
    // touching the open screen.
    auto s = SourceClientsEssai();
    d.Appliquer(*s, true);
    EXPECT_EQ(s->Colonne(QStringLiteral("ACTIF"))->Filtre, QStringLiteral("Non"));
    // This mark records that the list has had its two views. The activation below finds it and
    // does not create « Actifs » again, which leaves 2 - 1 = 1 view.
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("LISTE.VUES_ACTIFS.TIERS.CLIENTS"), {}), QStringLiteral("1"));
    // Deleted views do not come back.
    TxDispositions::Supprimer(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Actifs"), true);
    Vue->Activer();
    EXPECT_EQ(TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS")).size(), 1);
}

TEST_F(MenuActif, SansDroitSurLesCommunesPuisVuePersonnelle)
{
    SessionLimitee({{QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir, dModifier}}});
    CreerClientsEssai(5);
    ReglagesListeEssai().AvecVuesActifs = true;
    Ouvrir();
    EXPECT_TRUE(TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS")).isEmpty());
    // The mark must stay empty when the session may not create shared views. Were it written here,
    // the administrator's opening further down would create nothing.
    EXPECT_TRUE(TxPreferences::Lire(QStringLiteral("LISTE.VUES_ACTIFS.TIERS.CLIENTS"), {}).isEmpty());
    Fenetre.reset();
    Session().Fermer();

    SessionAdmin();
    {
        TxDispositionListe d;
        d.Capturer(*SourceClientsEssai(), true);
        // A personal view whose name differs from « Actifs » by its capital alone. The opening
        // that follows treats the name as taken and adds just « Inactifs ».
        TxDispositions::EnregistrerNommee(QStringLiteral("TIERS.CLIENTS"), QStringLiteral("actifs"), d, false);
    }
    Ouvrir();
    QStringList noms;
    for (const TxEntreeDisposition& e : TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS")))
        noms << e.Nom;
    // The order given by Lister() is not under test. A case-sensitive sort would put « Inactifs »
    // first, because capitals come before small letters.
    noms.sort(Qt::CaseInsensitive);
    EXPECT_EQ(noms, (QStringList{QStringLiteral("actifs"), QStringLiteral("Inactifs")}));
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("LISTE.VUES_ACTIFS.TIERS.CLIENTS"), {}), QStringLiteral("1"));
    // The screen's own filters are left as they were.
    EXPECT_TRUE(Vue->Source()->Colonne(QStringLiteral("ACTIF"))->Filtre.isEmpty());
}

TEST(TextesActif, QuestionsEtBilans)
{
    EXPECT_EQ(TxMenuActif::TexteQuestion(true, 1, caVehicules),
              QStringLiteral("Rendre actif le véhicule sélectionné ?\r\n\r\nIl revient dans la liste et se propose de "
                             "nouveau dans les documents."));
    EXPECT_EQ(TxMenuActif::TexteQuestion(true, 4, caVehicules),
              QStringLiteral("Rendre actifs les 4 véhicules sélectionnés ?\r\n\r\nIls reviennent dans la liste et se "
                             "proposent de nouveau dans les documents."));
    // The last argument sets both the noun and its gender: caArticles gives the feminine «
    // inactives » and « pièces », where caVehicules gives the masculine.
    EXPECT_TRUE(TxMenuActif::TexteQuestion(false, 2, caArticles).startsWith(QStringLiteral("Rendre inactives les 2 pièces")));
    EXPECT_EQ(TxMenuActif::TexteBilan(true, {4, 4}), QStringLiteral("4 fiches rendues actives."));
    // The pair holds the records asked for and the records changed, so {3, 1} reports 1 changed
    // and 3 - 1 = 2 already so. With 0 changed a sentence of its own replaces both parts.
    EXPECT_EQ(TxMenuActif::TexteBilan(true, {3, 1}), QStringLiteral("1 fiche rendue active. 2 l'étaient déjà."));
    EXPECT_EQ(TxMenuActif::TexteBilan(true, {3, 0}),
              QStringLiteral("Les 3 fiches sélectionnées étaient déjà actives : rien n'a changé."));
    EXPECT_EQ(TxMenuActif::LibelleMenu(false, 1), QStringLiteral("Rendre inactif"));
    EXPECT_EQ(TxMenuActif::LibelleMenu(true, 2500), QStringLiteral("Rendre actif (2500 lignes)"));
}

} // namespace
