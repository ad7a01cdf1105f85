// The paint-ingredients box on its real widgets: the dossier's caps, the
// document's own, the texts of its table and labels, what validation hands
// back, and the read-only box.
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/BoiteIngredients.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

using namespace zov;
using namespace zov::test;

namespace {

// Checks how the paint-ingredients amount is computed, capped, shown and handed back to the
// document. The fixture writes a base of 9 an hour and a minimum of 50 into the preferences, and
// Peinture builds a calculated document on them. Some tests build TxBoiteIngredients directly and
// read its widgets; others go through xSaisirIngredients or the editor, where the answer comes
// from Repondre or from a SurMontrerModal hook that fills the box. Preferences have to be written
// before the document is calculated.
class Ingredients : public EditeurEmbarque {
protected:
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_BASE"), QStringLiteral("9"));
        TxPreferences::Ecrire(QStringLiteral("PEINTURE.PLAFOND_MIN"), QStringLiteral("50"));
        // A maximum of 0 sets no ceiling: with it the tests still expect 50 kept, not 0.
        TxPreferences::Ecrire(QStringLiteral("PEINTURE.PLAFOND_MAX"), QStringLiteral("0"));
    }
    // A repair invoice with 3.6 hours of paint labour: 32.40 computed.
    TxPieceVente Peinture(double heures = 3.6, const char* type = "FACCLI")
    {
        TxPieceVente p = PourClient(type);
        TxLigneVente l = Ligne("PEINT", heures, "50");
        l.Ingredient = true;
        p.Lignes = {l};
        // Fills p.Ingredients, which the tests read straight afterwards: 3.6 h x 9 = 32.40
        // computed, raised to the minimum of 50.
        p.CalculerTotaux();
        return p;
    }
    static QStringList Boutons(const TxBoiteIngredients& b)
    {
        QStringList r;
        // The names come in the order of the widget tree, so the expected lists check the order of
        // the buttons as well as their presence.
        for (TZov_Bouton* x : b.Form->findChildren<TZov_Bouton*>())
            r << x->Libelle();
        return r;
    }
    // Replaces the whole queue of answers with this one button.
    void Repondre(const QString& bouton) { FReponses = {bouton}; }
};

TEST_F(Ingredients, MinimumDuDossier)
{
    const TxPieceVente p = Peinture();
    ASSERT_EQ(p.Ingredients.MontantCalcule, MontantDe("32.40"));
    TxBoiteIngredients b(p);
    EXPECT_TRUE(b.Modifiable);
    EXPECT_EQ(Plat(b.EtiCalcule->Texte()), QStringLiteral("Total calculé : 32,40 €"));
    EXPECT_EQ(Plat(b.EtiRetenu->Texte()), QStringLiteral("Montant retenu : 50,00 €  -  le minimum s'applique"));
    EXPECT_EQ(b.NbMin->Valeur(), 50);
    // The caps shown are the dossier's, so they stay locked until the document takes caps of its
    // own.
    EXPECT_TRUE(b.NbMin->LectureSeule());
    EXPECT_EQ(b.Tab->NbLignes(), 1);
    // One text per column, left to right; the last three multiply out: 3.60 h x 9.00 = 32.40.
    const QStringList attendus{QStringLiteral("Sans véhicule"), QStringLiteral("Base du dossier"), QStringLiteral("3,60 h"),
                               QString(), QString(), QString(), QStringLiteral("3,60 h"), QStringLiteral("9,00"),
                               QStringLiteral("32,40")};
    for (int c = 0; c < attendus.size(); ++c)
        EXPECT_EQ(b.TexteCellule(0, c), attendus[c]) << c;
    EXPECT_EQ(b.EtiPlace->Texte(), QStringLiteral("Il est au pied du document, sur la ligne « Ingrédients peinture ». Il "
                                                  "est refait quand les heures de peinture ou ces plafonds changent, pas "
                                                  "quand un tarif change."));
    EXPECT_EQ(Boutons(b), (QStringList{QStringLiteral("Recalculer aux tarifs du jour"), QStringLiteral("Annuler"),
                                       QStringLiteral("Valider")}));
}

TEST_F(Ingredients, ValiderSansChangementNeRendRien)
{
    TxPieceVente p = Peinture();
    // The detail is compared as text, so a change in any part it writes out would show.
    const QString avant = p.Ingredients.DetailEnTexte();
    Repondre(QStringLiteral("Valider"));
    // False means nothing changed, even though the box was validated and not cancelled.
    EXPECT_FALSE(xSaisirIngredients(p));
    EXPECT_EQ(p.Ingredients.Montant, MontantDe("50"));
    EXPECT_EQ(p.Ingredients.DetailEnTexte(), avant);
}

TEST_F(Ingredients, PlafondsPropresPuisRetourAuDossier)
{
    TxBoiteIngredients b(Peinture());
    b.CbPropres->SetCoche(true);
    EXPECT_FALSE(b.NbMax->LectureSeule());
    b.NbMin->SetValeur(0);
    b.NbMax->SetValeur(20);
    // Asked for once both caps are set, so the calculation sees 0 and 20 together: 32.40 is cut to
    // 20.
    b.PlafondsChange(false);
    EXPECT_EQ(Plat(b.EtiRetenu->Texte()), QStringLiteral("Montant retenu : 20,00 €  -  le maximum s'applique"));
    // The amount also goes to the free line it occupies, at the index PlaceIngredients gives, in
    // the box's own Piece.
    EXPECT_EQ(b.Piece.Libres[b.Piece.PlaceIngredients()].Montant, MontantDe("20"));
    // Unchecked: the dossier's caps, frozen, and the minimum again.
    b.CbPropres->SetCoche(false);
    // Unticking drops the 0 and 20 typed above and locks the fields again.
    EXPECT_TRUE(b.NbMax->LectureSeule());
    EXPECT_EQ(b.NbMin->Valeur(), 50);
    EXPECT_EQ(Plat(b.EtiRetenu->Texte()), QStringLiteral("Montant retenu : 50,00 €  -  le minimum s'applique"));
}

TEST_F(Ingredients, ValidationRendLesIngredientsEtLesLignesLibres)
{
    TxPieceVente p = Peinture();
    // Fills the box as a person would before validating. The first number field is the minimum and
    // the second the maximum, so this relies on the order of the widgets.
    SurMontrerModal = [](QDialog* d) {
        d->findChildren<TZov_Case*>().first()->SetCoche(true);
        const QList<TZov_Nombre*> n = d->findChildren<TZov_Nombre*>();
        n[0]->SetValeur(0);
        n[1]->SetValeur(30);
        return int(mrOk);
    };
    ASSERT_TRUE(xSaisirIngredients(p));
    EXPECT_TRUE(p.Ingredients.PlafondsPropres);
    EXPECT_EQ(p.Ingredients.PlafondMax, MontantDe("30"));
    // With no minimum and a maximum of 30, the 32.40 computed comes back as 30, both in the
    // ingredients and on the free line.
    EXPECT_EQ(p.Ingredients.Montant, MontantDe("30"));
    EXPECT_EQ(p.Libres[p.PlaceIngredients()].Montant, MontantDe("30"));
}

TEST_F(Ingredients, RienAFacturerEtPiedComplet)
{
    TxBoiteIngredients vide(PourClient("FACCLI"));
    // With nothing to bill the table still has one row, and its first cell is blank.
    EXPECT_EQ(vide.Tab->NbLignes(), 1);
    EXPECT_EQ(vide.TexteCellule(0, 0), QString());
    EXPECT_EQ(Plat(vide.EtiCalcule->Texte()), QStringLiteral("Total calculé : 0,00 €"));
    EXPECT_EQ(vide.EtiPlace->Texte(), QStringLiteral("Rien à facturer : aucune heure de peinture, ou pas d'ingrédients de "
                                                     "base (Préférences, thème Peinture, ou le tarif peinture du "
                                                     "véhicule)."));
    TxPieceVente p = PourClient("FACCLI");
    TxLigneVente l = Ligne("PEINT", 3.6, "50");
    l.Ingredient = true;
    p.Lignes = {l};
    // Both free lines are taken before the totals are calculated, so the 32.40 finds no place and
    // SansPlace is set.
    p.Libres[0].Libelle = QStringLiteral("Transport");
    p.Libres[0].Montant = MontantDe("10");
    p.Libres[1].Libelle = QStringLiteral("Nettoyage");
    p.Libres[1].Montant = MontantDe("15");
    p.CalculerTotaux();
    ASSERT_TRUE(p.Ingredients.SansPlace);
    TxBoiteIngredients plein(p);
    EXPECT_EQ(plein.EtiPlace->Texte(), QStringLiteral("Les deux lignes libres du pied sont prises : ce montant n'est pas "
                                                      "dans le document. Libérez une des deux lignes, il s'y posera."));
    EXPECT_EQ(plein.EtiPlace->Couleur(), Couleurs().Alerte);
}

TEST_F(Ingredients, BoiteEnLectureSeule)
{
    // With this preference at NON the box only shows: a single « Fermer », fields locked, and
    // false returned to the caller.
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral("NON"));
    TxPieceVente p = Peinture();
    TxBoiteIngredients b(p);
    EXPECT_FALSE(b.Modifiable);
    EXPECT_EQ(Boutons(b), QStringList{QStringLiteral("Fermer")});
    EXPECT_FALSE(b.CbPropres->isEnabled());
    EXPECT_TRUE(b.NbMin->LectureSeule());
    Repondre(QStringLiteral("Fermer"));
    EXPECT_FALSE(xSaisirIngredients(p));
}

TEST_F(Ingredients, DepuisLEditeur)
{
    // Saved as a draft and reopened by its id, so the 50 checked below has been through the
    // database.
    const qint64 id = Brouillon(Peinture());
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    ASSERT_EQ(f->Piece().Ingredients.Montant, MontantDe("50"));
    const Monnaie avant = f->Piece().NetAPayer;
    Repondre(QStringLiteral("Annuler"));
    EXPECT_FALSE(f->OuvrirIngredients());
    // A cancelled box must not mark the record as modified.
    EXPECT_FALSE(f->Modifiee());
    SurMontrerModal = [](QDialog* d) {
        d->findChildren<TZov_Case*>().first()->SetCoche(true);
        const QList<TZov_Nombre*> n = d->findChildren<TZov_Nombre*>();
        // Only the minimum is typed: 32.40 is raised to 60 where the dossier gave 50, so the net
        // to pay must grow.
        n[0]->SetValeur(60);
        return int(mrOk);
    };
    ASSERT_TRUE(f->OuvrirIngredients());
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->Piece().Ingredients.Montant, MontantDe("60"));
    EXPECT_EQ(f->Piece().Libres[f->Piece().PlaceIngredients()].Montant, MontantDe("60"));
    EXPECT_GT(f->Piece().NetAPayer, avant);
}

} // namespace
