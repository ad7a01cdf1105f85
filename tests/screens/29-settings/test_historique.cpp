// The history window of one record: its events and those of its child
// rows, newest first, and the detail of the chosen one.
#include "screens/29-settings/Historique.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Records a customer and its address, changes the address, then opens the history window on the
// customer to see what the journal kept of it. The tests insert no journal row for these writes,
// so the events they expect come from the writes themselves. Vue opens the window for a record id,
// and the tests read it through its events, its table model and its detail memo. The customer's id
// is what ties the address events to the window, since the address is a child row.
class Historique : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Set before the first write, so that the writes are made under a known workstation.
        PoserContexteSession(0, QStringLiteral("POSTE-1"));
        Connexion().DansTransaction([&] {
            FTiers = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'MARTIN') RETURNING ID_TIERS"), {}, 0);
            FAdresse = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) "
                               "VALUES (?, 'Garage Martin', 'Quimper', TRUE) RETURNING ID_ADRESSE"),
                {FTiers}, 0);
        });
        // The change is made in a transaction of its own once both rows exist, so it is the latest
        // event and comes first in the window.
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET VILLE = 'Brest', CODE_POSTAL = '29200' "
                                                "WHERE ID_ADRESSE = ?"),
                                 {FAdresse});
        });
    }
    std::unique_ptr<TxVueHistorique> Vue(int64_t id, int hauteur = 680)
    {
        // The caller owns the window, which has no parent. It is shown before Activer so that its
        // controls have their real sizes, which the height test measures.
        std::unique_ptr<TxVueHistorique> v(TxVueHistorique::CreerPour(nullptr, QStringLiteral("tiers"), id,
                                                                       QStringLiteral("Garage Martin")));
        v->resize(1040, hauteur);
        v->show();
        v->Activer();
        return v;
    }
    static QStringList Lignes(const QPlainTextEdit* m)
    {
        QStringList r;
        // Empty blocks are kept, so an index in the result is a line number in the memo.
        for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
            r << b.text();
        return r;
    }
    int FTiers = 0;
    int FAdresse = 0;
};

TEST_F(Historique, UneFenetreParFiche)
{
    // The table name is put in capitals within the key, so both spellings lead to the same window.
    EXPECT_EQ(TxVueHistorique::CleFenetre(QStringLiteral("tiers"), 12), QStringLiteral("HISTORIQUE#TIERS#12"));
    EXPECT_EQ(TxVueHistorique::CleFenetre(QStringLiteral("TIERS"), 12), QStringLiteral("HISTORIQUE#TIERS#12"));
    // No record 12 is needed: the key and the title are made from the arguments alone.
    auto v = Vue(12);
    EXPECT_EQ(v->Cle(), QStringLiteral("HISTORIQUE#TIERS#12"));
    EXPECT_EQ(v->Titre(), QStringLiteral("Historique de Garage Martin"));
    EXPECT_EQ(v->TitreOnglet(), QStringLiteral("Historique"));
}

TEST_F(Historique, LAdresseChangeeDuClientEnPremierAvecSonDetail)
{
    auto v = Vue(FTiers);
    const auto& e = v->Evenements();
    // At least the customer's creation, the address's creation and the address's change.
    ASSERT_GE(e.size(), 3);
    EXPECT_EQ(e[0].Table_, QStringLiteral("TIERS_ADRESSES"));
    EXPECT_EQ(e[0].Action, QStringLiteral("MODIF"));
    QAbstractItemModel* m = v->Tableau()->model();
    ASSERT_EQ(m->columnCount(), 5);
    ASSERT_EQ(m->rowCount(), e.size());
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Détail"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("TIERS_ADRESSES"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Modification"));
    EXPECT_EQ(m->index(0, 0).data().toString(), e[0].Quand.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Newest first, the higher id first within the same instant.
    for (int i = 1; i < e.size(); ++i)
        EXPECT_TRUE(e[i - 1].Quand.Jours() > e[i].Quand.Jours()
                    || (e[i - 1].Quand.Jours() == e[i].Quand.Jours() && e[i - 1].Id > e[i].Id));

    // The first row is current: its detail, one memo line per stored line.
    const QStringList l = Lignes(v->Detail());
    ASSERT_GE(l.size(), 4);
    EXPECT_TRUE(l[0].startsWith(m->index(0, 0).data().toString() + QStringLiteral("  -  ")));
    // The memo runs as date and author, then action, table and id, then an empty line, then the
    // stored detail from index 3 on. A screen line would come before the empty one.
    EXPECT_EQ(l[1], QStringLiteral("Modification  TIERS_ADRESSES  #%1").arg(FAdresse));
    EXPECT_EQ(l[2], QString()) << "no screen key: no « Écran : » line";
    EXPECT_EQ(l.mid(3).join(u'\n'), e[0].Detail.trimmed());
    EXPECT_FALSE(v->Detail()->toPlainText().contains(QStringLiteral("Écran : ")));

    // Another row, the detail follows.
    v->Tableau()->setCurrentIndex(m->index(e.size() - 1, 0));
    // The last row is the oldest event, a creation; ten characters cover the word and the two
    // spaces after it.
    EXPECT_EQ(Lignes(v->Detail())[1].left(10), QStringLiteral("Création  "));
}

TEST_F(Historique, DetailStockeAvecDesSautsDeLigneEtEcran)
{
    // An older row written with line feeds only, under a screen key, with no target id.
    Connexion().DansTransaction([&] {
        // The date in 2001 puts this event last. The spaces at the start of the detail and the
        // line feeds at its end are there to be trimmed, and the id of 0 must not show as "#0".
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, "
                                            "ID_CIBLE, TABLE_PARENT, ID_PARENT, DETAIL) VALUES (TIMESTAMP '2001-01-01 08:00:00', "
                                            "'POSTE-2', 'TIERS.CLIENTS', 'VALID', 'TIERS_CONTACTS', 0, 'TIERS', ?, ?)"),
                             {FTiers, QStringLiteral("  NOM : Martin -> Martin SA\nVILLE : Quimper -> Brest\n\n")});
    });
    auto v = Vue(FTiers);
    const int dernier = int(v->Evenements().size()) - 1;
    ASSERT_EQ(v->Evenements()[dernier].Action, QStringLiteral("VALID"));
    v->Tableau()->setCurrentIndex(v->Tableau()->model()->index(dernier, 0));
    // No user was stored, so the place between the two dashes stays empty.
    EXPECT_EQ(Lignes(v->Detail()), (QStringList{QStringLiteral("01/01/2001 08:00:00  -    -  POSTE-2"),
                                                QStringLiteral("Validation  TIERS_CONTACTS  "),
                                                QStringLiteral("Écran : TIERS.CLIENTS"), QString(),
                                                QStringLiteral("NOM : Martin -> Martin SA"),
                                                QStringLiteral("VILLE : Quimper -> Brest")}));
    // In the list the detail fits on one line, its lines joined by " ; ".
    EXPECT_EQ(v->LireCellule(dernier, 4), QStringLiteral("NOM : Martin -> Martin SA ; VILLE : Quimper -> Brest"));
    // Columns run from 0 to 4, so column 5 is out of range, as is the row after the last; both
    // give an empty text.
    EXPECT_EQ(v->LireCellule(dernier, 5), QString());
    EXPECT_EQ(v->LireCellule(dernier + 1, 0), QString());
}

TEST_F(Historique, SansEvenementListeVideEtDetailVide)
{
    auto v = Vue(987654);
    EXPECT_EQ(v->Tableau()->model()->rowCount(), 0);
    EXPECT_EQ(v->MessageVide(), QStringLiteral("Aucun événement enregistré pour cette fiche."));
    EXPECT_TRUE(v->Detail()->toPlainText().isEmpty());
    EXPECT_TRUE(v->Detail()->isReadOnly());
    // An id of 0 gives an empty list too, not the events stored without a target id.
    auto zero = Vue(0);
    EXPECT_EQ(zero->Tableau()->model()->rowCount(), 0);
}

TEST_F(Historique, FenetreBasseGardeLEnTeteEtTroisLignes)
{
    auto v = Vue(FTiers, 300);
    // In a low window the list keeps its header and three rows, and the detail takes what is left
    // below it without passing the bottom edge.
    EXPECT_GE(v->Tableau()->height(), v->HEnTete() + 3 * v->HLigne());
    EXPECT_GE(v->Detail()->y(), v->Tableau()->geometry().bottom());
    EXPECT_LE(v->Detail()->geometry().bottom(), 300);
    auto haute = Vue(FTiers, 900);
    EXPECT_GT(haute->Tableau()->height(), haute->Detail()->height());
}

TEST_F(Historique, UneLectureQuiEchoueMontreLErreurEtVideLaListe)
{
    auto v = Vue(FTiers);
    ASSERT_GT(v->Tableau()->model()->rowCount(), 0);
    TxBoites boites;
    // The settings are copied before closing, as they are needed to open the same database again.
    // The connection is down just for the refresh and is back before the checks.
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Fermer();
    v->Rafraichir();
    Connexion().Ouvrir(p);
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Erreur"));
    // The rows read earlier are dropped, so the error does not leave an outdated list on screen.
    EXPECT_EQ(v->Tableau()->model()->rowCount(), 0);
    EXPECT_TRUE(v->Detail()->toPlainText().isEmpty());
    // The same window recovers with a plain refresh once the connection is back.
    v->Rafraichir();
    EXPECT_GT(v->Tableau()->model()->rowCount(), 0);
}

} // namespace
