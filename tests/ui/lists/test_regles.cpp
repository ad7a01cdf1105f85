// The colour-rule editor: swatches, the one-rule editor and the rules
// dialog, driven through their real controls over real customers.
#include "tests/ui/lists/support/GrilleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Regles.h"

#include <QRegularExpression>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the swatch grid by itself, then the one-rule editor and the rules dialog through child
// controls found by their object names. A modal dialog would block the test, so SurMontrerModal
// receives it instead, acts on its controls and returns the result the caller sees; a dialog
// opened by a click inside another comes back through the same hook. SurChoisirCouleur stands in
// for the colour question in the same way. Tests on the editors call Lire() first, since these
// take the columns and values of Source. Colours are written 0x00BBGGRR, red in the low byte.
constexpr TColor JaunePale = 0x00D8F7FC, Blanc = 0x00FFFFFF, Noir = 0x002E231B, Gris = 0x0085766A;

class Regles : public GrilleEssai {
protected:
    // The colour hook can hold references to locals of the test body, which are gone by now. Both
    // hooks are emptied before the base class closes the rest.
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        SurChoisirCouleur = nullptr;
        GrilleEssai::TearDown();
    }
    // Each modal dialog handed to the step of its title.
    void Repondre(std::function<int(const QString& titre, QDialog* d)> reponse)
    {
        // The step is captured by value because the parameter ends with this call, while the hook
        // runs later, when a dialog is shown.
        SurMontrerModal = [reponse](QDialog* d) { return reponse(d->windowTitle(), d); };
    }
    // Gives null when no child has both this name and this type. Callers use the result at once,
    // so the names must match those set in the dialogs.
    template <typename T> static T* Controle(QWidget* d, const char* nom)
    {
        return d->findChild<T*>(QString::fromLatin1(nom));
    }
    // Sets the column, value and background alone; the operator, the target and the active flag
    // keep the defaults of TxRegleCouleur.
    static std::unique_ptr<TxRegleCouleur> Regle(const QString& colonne, const QString& valeur)
    {
        auto r = std::make_unique<TxRegleCouleur>();
        r->Colonne = colonne;
        r->Valeur = valeur;
        r->Fond = int32_t(JaunePale);
        return r;
    }
};

TEST_F(Regles, UneCouleurHorsDesTeintesAjouteUnePersonnalisee)
{
    TxNuancier n;
    n.resize(250, 110);
    n.Definir(TeintesFond(), false);
    // Twenty tints, 0 to 19, and a last cell for another colour. A custom colour goes in at index
    // 20 and pushes that last cell to 21, hence 22 cells from then on, however often the custom
    // colour changes.
    ASSERT_EQ(n.NbCellules(), 21);
    n.SetCouleur(0x00123456);
    EXPECT_EQ(n.NbCellules(), 22);
    EXPECT_EQ(n.Index(), 20);
    EXPECT_EQ(n.Teintes()[20].Nom, QStringLiteral("Personnalisée"));
    n.SetCouleur(0x00654321);
    EXPECT_EQ(n.NbCellules(), 22) << "la personnalisée est remplacée";
    EXPECT_EQ(n.Couleur(), TColor(0x00654321));
    n.SetCouleur(clNone);
    EXPECT_EQ(n.Index(), 0);
    EXPECT_EQ(n.Teintes()[0].Nom, QStringLiteral("Inchangé"));
    // The colour dialog replaces the custom entry too.
    SurChoisirCouleur = [](QWidget*, TColor& c) {
        c = 0x00ABCDEF;
        return true;
    };
    int changes = 0;
    n.OnChange = [&](QObject*) { ++changes; };
    // The last cell holds no colour of its own: choosing it asks for one. The hook writes its
    // answer through the reference and returns true, which counts as a single change.
    n.Choisir(n.NbCellules() - 1);
    EXPECT_EQ(n.Couleur(), TColor(0x00ABCDEF));
    EXPECT_EQ(n.NbCellules(), 22);
    EXPECT_EQ(changes, 1);
}

TEST_F(Regles, LesFlechesSArretentAuxBoutsEtLaDerniereCaseNOuvreRien)
{
    TxNuancier n;
    n.resize(250, TxNuancier::HauteurPour(20, 250));
    n.Definir(TeintesFond(), false);
    int dialogues = 0;
    SurChoisirCouleur = [&](QWidget*, TColor&) {
        ++dialogues;
        return false;
    };
    QTest::keyClick(&n, Qt::Key_Left);
    EXPECT_EQ(n.Curseur(), 0);
    QTest::keyClick(&n, Qt::Key_Right);
    EXPECT_EQ(n.Index(), 1) << "le choix suit les flèches";
    // With 8 cells a row the cursor goes 1, 9, 17, and the next step, 25, is past the end, so it
    // stops on the last cell, 20. The choice stays on 17 because that last cell is no tint.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&n, Qt::Key_Down);
    EXPECT_EQ(n.Curseur(), 20);
    EXPECT_EQ(n.Index(), 17);
    EXPECT_EQ(n.Legende(), QStringLiteral("Autre couleur…"));
    QTest::keyClick(&n, Qt::Key_Right);
    EXPECT_EQ(n.Curseur(), 20);
    EXPECT_EQ(dialogues, 0);
    // Moving onto the last cell must not open the question; it takes the space key. The hook
    // returns false, as a cancelled dialog does, and the choice stays.
    QTest::keyClick(&n, Qt::Key_Space);
    EXPECT_EQ(dialogues, 1);
    EXPECT_EQ(n.Index(), 17) << "annulé : rien ne change";
}

TEST_F(Regles, HuitCasesParLigneSurDeuxCentCinquantePixels)
{
    // The other-colour cell counts too: 20 tints make 21 cells on 3 rows, 3 * 30 + 20 = 110, and
    // 15 tints make 16 cells on 2 rows, 2 * 30 + 20 = 80.
    EXPECT_EQ(TxNuancier::HauteurPour(20, 250), 110);
    EXPECT_EQ(TxNuancier::HauteurPour(15, 250), 80);
    TxNuancier n;
    n.resize(250, 110);
    n.Definir(TeintesFond(), false);
    // Cells of 24 pixels sit every 30 from a margin of 2. The eighth ends at 2 + 7 * 30 + 24 =
    // 236, and a ninth would end at 266, past the 250 available.
    EXPECT_EQ(n.CellulesParLigne(), 8);
    EXPECT_EQ(n.RectCellule(20), QRect(2 + 4 * 30, 2 + 2 * 30, 24, 24));
    // The point is (37, 37), and (37 - 2) / 30 gives column 1 and row 1, so the cell is 8 + 1 = 9.
    EXPECT_EQ(n.CelluleSous(QPoint(2 + 30 + 5, 2 + 30 + 5)), 9);
}

TEST_F(Regles, ContrasteEtAvertissementDeLisibilite)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminances. The pale yellow has
    // about 0.92, which gives 1.05 / 0.97 = 1.08 against white.
    EXPECT_NEAR(Contraste(Blanc, JaunePale), 1.08, 0.01);
    EXPECT_NEAR(Contraste(Noir, JaunePale), 14.7, 0.1);
    EXPECT_NEAR(Contraste(Gris, JaunePale), 4.3, 0.1);
    Lire(5);
    // Only white on pale yellow warns. Grey at about 4.3 does not, so the limit of the warning
    // lies somewhere between 1.08 and 4.3.
    const struct {
        TColor Texte;
        bool Avertit;
    } cas[] = {{Blanc, true}, {Noir, false}, {Gris, false}};
    for (const auto& c : cas) {
        TxRegleCouleur r;
        r.Colonne = QStringLiteral("VILLE");
        r.Valeur = QStringLiteral("Lyon");
        r.Fond = int32_t(JaunePale);
        r.Texte = int32_t(c.Texte);
        TxPiloteRegle pilote(r, Source.get(), QStringLiteral("Règle"));
        EXPECT_EQ(Controle<TZov_Etiquette>(pilote.Fenetre(), "Lisible")->Texte(),
                  c.Avertit ? QStringLiteral("Peu lisible : le texte et le fond se distinguent mal.") : QString())
            << c.Texte;
    }
}

TEST_F(Regles, EstVideVideEtCoupeLaValeur)
{
    Lire(5);
    TxRegleCouleur r;
    r.Colonne = QStringLiteral("VILLE");
    r.Valeur = QStringLiteral("Lyon");
    TxPiloteRegle pilote(r, Source.get(), QStringLiteral("Règle"));
    auto* condition = Controle<TZov_ListeDeroulante>(pilote.Fenetre(), "Condition");
    auto* valeur = Controle<TZov_Champ>(pilote.Fenetre(), "Valeur");
    ASSERT_TRUE(condition->ChoisirCode(QStringLiteral("6")));
    EXPECT_TRUE(valeur->Texte().isEmpty());
    EXPECT_FALSE(valeur->isEnabled());
    // An empty value is accepted here because this condition compares with nothing; « est égal à »
    // refuses it, as the test of a new rule shows.
    EXPECT_TRUE(pilote.Valider());
    // Ecrire() copies the controls back into the rule, and the « Lyon » it started with must go
    // too, not just its display.
    pilote.Ecrire(r);
    EXPECT_EQ(r.Operateur, int(orVide));
    EXPECT_TRUE(r.Valeur.isEmpty());
}

TEST_F(Regles, LaListeDesValeursDUneDateRecopieLeJourAffiche)
{
    Lire(20);
    TxRegleCouleur r;
    r.Colonne = QStringLiteral("CREE_LE");
    TxPiloteRegle pilote(r, Source.get(), QStringLiteral("Règle"));
    auto* valeurs = Controle<TZov_ListeDeroulante>(pilote.Fenetre(), "Valeurs");
    ASSERT_GT(valeurs->NbElements(), 0);
    EXPECT_TRUE(valeurs->isEnabled());
    // The code of an entry is the day as shown, dd/mm/yyyy, and that same text lands in the value
    // field when the entry is chosen.
    const QString jour = valeurs->Element(0).Code;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(jour).hasMatch()) << jour.toStdString();
    ASSERT_TRUE(valeurs->ChoisirCode(jour));
    EXPECT_EQ(Controle<TZov_Champ>(pilote.Fenetre(), "Valeur")->Texte(), jour);
}

TEST_F(Regles, SupprimerLaDerniereChoisitLaNouvelleDerniere)
{
    Lire(5);
    TxListeReglesCouleur regles;
    for (const char* v : {"Lyon", "Annecy", "Voiron"})
        regles.push_back(Regle(QStringLiteral("VILLE"), QString::fromLatin1(v)));
    // One hook serves two dialogs. The click on « Supprimer » opens the confirmation, which
    // re-enters this function and returns mrYes before the lines after the click run.
    Repondre([](const QString& titre, QDialog* d) {
        if (titre == QStringLiteral("Confirmation"))
            return mrYes;
        auto* liste = Controle<TZov_Liste>(d, "Regles");
        liste->setCurrentRow(2);
        Controle<TZov_Bouton>(d, "Supprimer")->Cliquer();
        EXPECT_EQ(liste->count(), 2);
        // Row 2 was the last, so the choice falls back to the new last row, 1. Nothing lies below
        // it, which is why « Descendre » goes off while « Monter » stays on.
        EXPECT_EQ(liste->currentRow(), 1);
        EXPECT_FALSE(Controle<TZov_Bouton>(d, "Descendre")->isEnabled());
        EXPECT_TRUE(Controle<TZov_Bouton>(d, "Monter")->isEnabled());
        return mrOk;
    });
    ASSERT_TRUE(xEditerRegles(regles, Source.get()));
    ASSERT_EQ(regles.size(), 2u);
    EXPECT_EQ(regles[1]->Valeur, QStringLiteral("Annecy"));
}

TEST_F(Regles, AnnulerLaisseLesReglesTellesQuelles)
{
    Lire(5);
    TxListeReglesCouleur regles;
    for (const char* v : {"Lyon", "Annecy"})
        regles.push_back(Regle(QStringLiteral("VILLE"), QString::fromLatin1(v)));
    // The address is kept to prove that cancelling leaves the caller's own rule objects in place,
    // and not merely equal ones.
    const TxRegleCouleur* premiere = regles[0].get();
    Repondre([](const QString&, QDialog* d) {
        Controle<TZov_Bouton>(d, "Basculer")->Cliquer();
        Controle<TZov_Bouton>(d, "Descendre")->Cliquer();
        return mrCancel;
    });
    EXPECT_FALSE(xEditerRegles(regles, Source.get()));
    ASSERT_EQ(regles.size(), 2u);
    EXPECT_EQ(regles[0].get(), premiere);
    EXPECT_EQ(regles[0]->Valeur, QStringLiteral("Lyon"));
    EXPECT_TRUE(regles[0]->Active);
}

TEST_F(Regles, UneNouvelleRegleEtSesValeursParDefaut)
{
    Lire(5);
    TxListeReglesCouleur regles;
    // The rules dialog arrives first. Its « Ajouter » then opens the editor through this same
    // hook, and the new rule is in the list by the time the click returns.
    Repondre([](const QString& titre, QDialog* d) {
        if (titre == QStringLiteral("Nouvelle règle de couleur")) {
            EXPECT_EQ(Controle<TZov_ListeDeroulante>(d, "Colonne")->Valeur(), QStringLiteral("CODE"));
            EXPECT_EQ(Controle<TZov_ListeDeroulante>(d, "Condition")->Libelle(), QStringLiteral("est égal à"));
            EXPECT_EQ(Controle<TZov_ListeDeroulante>(d, "Cible")->Libelle(), QStringLiteral("La ligne entière"));
            EXPECT_EQ(Controle<TxNuancier>(d, "Fond")->Couleur(), TColor(0x00E8E8FD));
            EXPECT_EQ(Controle<TxNuancier>(d, "Texte")->Couleur(), clNone);
            EXPECT_TRUE(Controle<TZov_Case>(d, "Active")->Coche());
            // Valider refuses an empty value and stays open.
            Controle<TZov_Bouton>(d, "Valider")->Cliquer();
            EXPECT_TRUE(Controle<TZov_Champ>(d, "Valeur")->EnErreur());
            Controle<TZov_Champ>(d, "Valeur")->SetTexte(QStringLiteral("C000002"));
            Controle<TZov_Bouton>(d, "Valider")->Cliquer();
            // Returns what the dialog itself decided, so the test fails if « Valider » did not
            // accept the corrected value.
            return d->result();
        }
        EXPECT_FALSE(Controle<TZov_Bouton>(d, "Modifier")->isEnabled());
        Controle<TZov_Bouton>(d, "Ajouter")->Cliquer();
        EXPECT_EQ(Controle<TZov_Liste>(d, "Regles")->count(), 1);
        return mrOk;
    });
    ASSERT_TRUE(xEditerRegles(regles, Source.get()));
    ASSERT_EQ(regles.size(), 1u);
    const TxRegleCouleur& r = *regles[0];
    EXPECT_EQ(r.Colonne, QStringLiteral("CODE"));
    EXPECT_EQ(r.Operateur, int(orEgal));
    EXPECT_EQ(r.Valeur, QStringLiteral("C000002"));
    EXPECT_EQ(r.Fond, 0x00E8E8FD);
    // The swatch shows clNone, but the rule stores SansCouleur: a rule with no text colour leaves
    // the text as it is.
    EXPECT_EQ(r.Texte, SansCouleur);
    EXPECT_EQ(r.Cible, int(crLigne));
    EXPECT_TRUE(r.Active);
}

} // namespace
