// The saved-views and condition dialogs, driven through their real widgets.
#include "data/lists/Dispositions.h"
#include "tests/ui/lists/support/EcranListeEssai.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Vues.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Drives two real modal dialogs, saved views and row condition, against a scratch customer list,
// and checks what the user would read and what reaches the list source. Each fixture installs a
// Pilote hook, calls the dialog's entry function, and lets the hook run the test's lambda on the
// open dialog. The hook then cancels whatever the lambda left open, so a test cannot stay blocked
// in the modal loop. The entry function's result and the fixture's Source are examined after the
// dialog has closed.
const QString Cle = QStringLiteral("TIERS.CLIENTS");

class Vues : public EcranListeEssai {
protected:
    void SetUp() override
    {
        EcranListeEssai::SetUp();
        Source = SourceClientsEssai();
    }
    void TearDown() override
    {
        // Released before the base class undoes its own set-up, the reverse of the order in SetUp.
        Source.reset();
        EcranListeEssai::TearDown();
    }
    // A view stored with n sorts.
    void Vue(const QString& nom, int tris, bool commune)
    {
        // A separate source carries the sorts, so storing a view leaves the fixture's own Source
        // untouched and a later change in it can only come from the dialog.
        auto s = SourceClientsEssai();
        QVector<TxTriListe> t;
        // Three names, so tris must stay between 0 and 3; 2 gives CODE then NOM, both ascending.
        const char* colonnes[] = {"CODE", "NOM", "VILLE"};
        for (int i = 0; i < tris; ++i)
            t << TxTriListe{QString::fromLatin1(colonnes[i]), stCroissant};
        s->DefinirTri(t);
        TxDispositionListe d;
        d.Capturer(*s, true);
        TxDispositions::EnregistrerNommee(Cle, nom, d, commune);
    }
    // The views dialog opened; `action` runs on it, then it closes.
    bool Gerer(const std::function<void(QDialog*)>& action)
    {
        // The dialog's output: the layout to apply, of which only the number of sorts is kept, in
        // Appliquee.
        TxDispositionListe disposition;
        // The lambda captures locals by reference, so it must be removed before this method
        // returns.
        Pilote = [&](QDialog* d) {
            // Only the dialog holding the views tree is handled here; returning false declines
            // others, such as the question asked before imposing a view.
            if (!d->findChild<TxArbreThemes*>(QStringLiteral("Vues")))
                return false;
            action(d);
            // A result of 0 means the action closed nothing. A dialog already closed by Appliquer
            // keeps its own result, which is how Gerer comes to return true.
            if (d->result() == 0)
                d->done(mrCancel);
            return true;
        };
        const bool r = xGererVues(Cle, Source.get(), nullptr, &disposition);
        Pilote = nullptr;
        Appliquee = disposition.NbTris();
        return r;
    }
    static TZov_Bouton* B(QDialog* d, const char* nom) { return d->findChild<TZov_Bouton*>(QString::fromLatin1(nom)); }
    static TxArbreThemes* Arbre(QDialog* d) { return d->findChild<TxArbreThemes*>(QStringLiteral("Vues")); }
    static QString Detail(QDialog* d) { return d->findChild<TZov_Etiquette*>(QStringLiteral("Detail"))->Texte(); }
    // Flattens the tree in entry order and marks headings with "#". Headings take a position too,
    // so a position in this list can be passed straight to SetIndex.
    static QStringList Libelles(QDialog* d)
    {
        QStringList r;
        for (const TxEntreeArbre& e : Arbre(d)->Entrees())
            r << (e.Branche ? QStringLiteral("#") : QString()) + e.Libelle;
        return r;
    }
    std::unique_ptr<TxSourceListe> Source;
    // Stays at -1 until Gerer has run, which tells "not run" from a layout with 0 sorts.
    int Appliquee = -1;
};

TEST_F(Vues, AucuneVue)
{
    SessionAdmin();
    // Cancelled by the hook, hence false. Appliquer stays enabled even with nothing to pick.
    EXPECT_FALSE(Gerer([](QDialog* d) {
        EXPECT_TRUE(Libelles(d).isEmpty());
        EXPECT_FALSE(B(d, "Renommer")->isEnabled());
        EXPECT_FALSE(B(d, "Supprimer")->isEnabled());
        EXPECT_FALSE(B(d, "Publier")->isEnabled());
        EXPECT_TRUE(B(d, "Appliquer")->isEnabled());
        EXPECT_EQ(Detail(d), QStringLiteral("Aucune vue enregistrée pour cet écran. Utilisez « Enregistrer la "
                                            "disposition » pour en créer une."));
    }));
}

TEST_F(Vues, VuePersonnelleMasqueLaCommuneEtAppliquer)
{
    SessionAdmin();
    // One sort in the common view and two in the personal one: the sort count shows which of the
    // two namesakes was read.
    Vue(QStringLiteral("Atelier"), 1, true);
    Vue(QStringLiteral("Atelier"), 2, false);
    EXPECT_TRUE(Gerer([](QDialog* d) {
        EXPECT_EQ(Libelles(d), (QStringList{QStringLiteral("#Mes vues"), QStringLiteral("Atelier"),
                                            QStringLiteral("#Vues communes à tous"), QStringLiteral("Atelier")}));
        EXPECT_EQ(Detail(d), QStringLiteral("2 tris · aucune condition"));
        // Entries 0 and 2 are the headings and 1 is the personal view, so 3 is the common one.
        Arbre(d)->SetIndex(3);
        // The common entry reads the personal view of the same name.
        EXPECT_EQ(Detail(d), QStringLiteral("2 tris · aucune condition"));
        EXPECT_FALSE(B(d, "Publier")->isEnabled());
        EXPECT_TRUE(B(d, "Imposer")->isVisibleTo(d));
        B(d, "Appliquer")->Cliquer();
    }));
    // The two sorts must arrive both in the layout handed back and in the source itself.
    EXPECT_EQ(Appliquee, 2);
    EXPECT_EQ(Source->NbTris(), 2);
}

TEST_F(Vues, ImposerRenommerPublier)
{
    SessionAdmin();
    Vue(QStringLiteral("Compta"), 1, true);
    Vue(QStringLiteral("Garage"), 0, true);
    Vue(QStringLiteral("Perso"), 1, false);
    Vue(QStringLiteral("Autre"), 0, false);
    TxDispositions::Imposer(Cle, QStringLiteral("Compta"), true);
    Gerer([this](QDialog* d) {
        // Labels carry the imposed mark, so the list is read again after each click before a
        // position is looked up.
        QStringList l = Libelles(d);
        EXPECT_TRUE(l.contains(QStringLiteral("Compta  · imposée à tous")));
        // Imposing Garage un-imposes Compta, after a question.
        Arbre(d)->SetIndex(int(l.indexOf(QStringLiteral("Garage"))));
        EXPECT_EQ(B(d, "Imposer")->Libelle(), QStringLiteral("Imposer à tous"));
        B(d, "Imposer")->Cliquer();
        EXPECT_EQ(Boites.size(), 1);
        l = Libelles(d);
        EXPECT_TRUE(l.contains(QStringLiteral("Garage  · imposée à tous")));
        EXPECT_TRUE(l.contains(QStringLiteral("Compta")));
        // "Ne plus imposer" asks nothing.
        Arbre(d)->SetIndex(int(l.indexOf(QStringLiteral("Garage  · imposée à tous"))));
        EXPECT_EQ(B(d, "Imposer")->Libelle(), QStringLiteral("Ne plus imposer"));
        B(d, "Imposer")->Cliquer();
        // Still 1, the question from the previous click: withdrawing added none.
        EXPECT_EQ(Boites.size(), 1);
        EXPECT_FALSE(Libelles(d).join(u',').contains(QStringLiteral("imposée")));

        // Renaming Autre onto Perso replaces Perso.
        Arbre(d)->SetIndex(int(Libelles(d).indexOf(QStringLiteral("Autre"))));
        Pilote = nullptr;
        Boites.clear();
        // The hook is swapped only for the renaming and put back right after, so later boxes are
        // handled as before.
        auto avant = SurMontrerModal;
        SurMontrerModal = [](QDialog* s) {
            // The surrounding spaces are deliberate: the exact label "Perso" expected below shows
            // that the name is trimmed.
            for (QLineEdit* e : s->findChildren<QLineEdit*>())
                e->setText(QStringLiteral(" Perso "));
            return mrOk;
        };
        B(d, "Renommer")->Cliquer();
        SurMontrerModal = avant;
        l = Libelles(d);
        EXPECT_EQ(l.count(QStringLiteral("Perso")), 1);
        EXPECT_FALSE(l.contains(QStringLiteral("Autre")));
        // Autre was stored with 0 sorts and Perso with 1, so "0 tri" proves that Autre's content
        // survived under the new name.
        EXPECT_EQ(Detail(d), QStringLiteral("0 tri · aucune condition"));

        // Publishing keeps the personal view.
        B(d, "Publier")->Cliquer();
        l = Libelles(d);
        // One under each heading, personal and common.
        EXPECT_EQ(l.count(QStringLiteral("Perso")), 2);
    });
}

TEST_F(Vues, PublierSansDroitSurLesDispositionsCommunes)
{
    // Full rights on the list itself but only viewing on the shared layouts: renaming a personal
    // view stays possible, publishing it does not.
    SessionLimitee({{Cle, TxDroits{dVoir, dModifier}}, {QStringLiteral("PARAM.DISPOSITIONS"), TxDroits{dVoir}}});
    Vue(QStringLiteral("Perso"), 0, false);
    Gerer([](QDialog* d) {
        EXPECT_EQ(Libelles(d), (QStringList{QStringLiteral("#Mes vues"), QStringLiteral("Perso")}));
        EXPECT_TRUE(B(d, "Renommer")->isEnabled());
        EXPECT_FALSE(B(d, "Publier")->isEnabled());
    });
}

// ----- Condition ----------------------------------------------------------------------------------

class Condition : public EcranListeEssai {
protected:
    void SetUp() override
    {
        EcranListeEssai::SetUp();
        Source = SourceClientsEssai();
    }
    void TearDown() override
    {
        Source.reset();
        EcranListeEssai::TearDown();
    }
    // Opens the condition dialog and hands the action its two text areas, the condition and the
    // status. Returns what xEditerRequete says: true when a changed condition was applied, false
    // on cancel or no change.
    bool Editer(const std::function<void(QDialog*, QPlainTextEdit*, QPlainTextEdit*)>& action)
    {
        Pilote = [&](QDialog* d) {
            auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Condition"));
            if (!memo)
                return false;
            action(d, memo, d->findChild<QPlainTextEdit*>(QStringLiteral("Etat")));
            // As in Gerer, only a dialog the action left open is cancelled.
            if (d->result() == 0)
                d->done(mrCancel);
            return true;
        };
        const bool r = xEditerRequete(Source.get());
        Pilote = nullptr;
        return r;
    }
    static void Cliquer(QDialog* d, const char* nom) { d->findChild<TZov_Bouton*>(QString::fromLatin1(nom))->Cliquer(); }
    std::unique_ptr<TxSourceListe> Source;
};

TEST_F(Condition, RefusEtExplications)
{
    CreerClientsEssai(20);
    EXPECT_FALSE(Editer([](QDialog* d, QPlainTextEdit* memo, QPlainTextEdit* etat) {
        EXPECT_EQ(etat->toPlainText(), QStringLiteral("Aucune condition : toutes les lignes."));
        memo->setPlainText(QStringLiteral("VILLE = 'Lyon';"));
        // Editing alone drops the previous status; a new verdict needs Verifier or Appliquer.
        EXPECT_EQ(etat->toPlainText(), QStringLiteral("Condition non vérifiée."));
        Cliquer(d, "Appliquer");
        // Still 0: a refused condition keeps the dialog open, and the hook cancels it later.
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(etat->toPlainText(), QStringLiteral("Une condition ne contient ni point-virgule ni commentaire."));
        // The engine's refusal said by its codes, at its place in the
        // condition, never in the engine's words.
        memo->setPlainText(QStringLiteral("VILLLE = 'Lyon'"));
        Cliquer(d, "Verifier");
        EXPECT_EQ(etat->toPlainText(),
                  QStringLiteral("La colonne VILLLE n'existe pas dans les tables de la requête. (ligne 1, colonne 1)"));
        memo->setPlainText(QStringLiteral("VILLE = 'Lyon'\n  XX YY"));
        Cliquer(d, "Verifier");
        EXPECT_EQ(etat->toPlainText(),
                  QStringLiteral("La requête ne se lit pas : « XX » est inattendu à cet endroit. (ligne 2, colonne 3)"));
        EXPECT_FALSE(etat->toPlainText().contains(QStringLiteral("Token")));
    }));
    // Neither the refused attempt nor the cancel may leave anything in the source.
    EXPECT_TRUE(Source->Requete().isEmpty());
}

TEST_F(Condition, AppliquerEffacerInchangeEtNombreDeLignes)
{
    // More than 1234 rows, so that the filter cuts some off and the count is long enough to need a
    // thousands separator.
    CreerClientsEssai(1300);
    EXPECT_TRUE(Editer([](QDialog* d, QPlainTextEdit* memo, QPlainTextEdit* etat) {
        memo->setPlainText(QStringLiteral("  ID_TIERS <= 1234  "));
        Cliquer(d, "Verifier");
        // The document gives the no-break space back as a plain one.
        EXPECT_EQ(etat->document()->toRawText(), QStringLiteral("Condition acceptée : 1\u00A0234 lignes retenues."));
        Cliquer(d, "Appliquer");
    }));
    // Stored without the spaces typed around it.
    EXPECT_EQ(Source->Requete(), QStringLiteral("ID_TIERS <= 1234"));
    // The same condition again: unchanged.
    EXPECT_FALSE(Editer([](QDialog* d, QPlainTextEdit*, QPlainTextEdit*) { Cliquer(d, "Appliquer"); }));
    // Clearing differs from the stored condition, so applying an empty one counts as a change and
    // returns true.
    EXPECT_TRUE(Editer([](QDialog* d, QPlainTextEdit*, QPlainTextEdit* etat) {
        Cliquer(d, "Effacer");
        EXPECT_EQ(etat->toPlainText(), QStringLiteral("Aucune condition : toutes les lignes."));
        Cliquer(d, "Appliquer");
    }));
    EXPECT_TRUE(Source->Requete().isEmpty());
}

TEST_F(Condition, CtrlEspaceInsereUnExemple)
{
    Editer([](QDialog* d, QPlainTextEdit* memo, QPlainTextEdit*) {
        auto* champs = d->findChild<TZov_Liste*>(QStringLiteral("Champs"));
        // A failed ASSERT leaves only this lambda, which must return void for it; the hook then
        // still closes the dialog.
        ASSERT_NE(champs, nullptr);
        // The example inserted depends on the field selected in the list, so CREE_LE is made
        // current first.
        for (int i = 0; i < champs->count(); ++i)
            if (champs->item(i)->text() == QLatin1String("CREE_LE"))
                champs->setCurrentRow(i);
        QTest::keyClick(memo, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        // With Shift added no example may appear; trimming tolerates a blank typed by the editor
        // itself.
        EXPECT_EQ(memo->toPlainText().trimmed(), QString());
        // Removes any such blank, since the next comparison is exact.
        memo->clear();
        QTest::keyClick(memo, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("CREE_LE > CURRENT_DATE - 30"));
    });
}

} // namespace
