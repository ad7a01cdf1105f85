/*
 * Builds a read-only page of company data and fills it from a TxEntrepriseTiers. The constructor
 * lays out two views on the same area, a hint for when nothing is known and a column of titles
 * with values, and Montrer switches between them. Titles and values are matched by position alone,
 * so the two lists must keep the same order. The refresh button does no reading itself: it hands
 * the click to OnActualiser, and the owner then calls Montrer with the new data.
 */
#include "ui/forms/PageEntreprise.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/reference/Annuaire.h"
#include "ui/foundation/Controles.h"
#include "ui/forms/Fiche.h"

namespace zov {

TxPageEntreprise::TxPageEntreprise(QObject* proprietaire, QWidget* page) : QObject(proprietaire), FPage(page)
{
    FBtActualiser = xPlacer(new TZov_Bouton, page, 660, 12, 220, 30);
    FBtActualiser->setObjectName(QStringLiteral("Actualiser"));
    FBtActualiser->SetGenre(TxGenreBouton::gbSecondaire);
    FBtActualiser->SetDrapeauFrance(true);
    FBtActualiser->SetLibelle(Traduire("Actualiser depuis l'annuaire"));
    FBtActualiser->setToolTip(Traduire("Relit l'annuaire des entreprises de l'État par le SIREN de la fiche"));
    // OnActualiser is looked up at each click, so the owner may set it after construction; while
    // it is unset a click does nothing.
    FBtActualiser->OnClick = [this](QObject*) {
        if (OnActualiser)
            OnActualiser(this);
    };
    FEtiVide = xPlacer(new TZov_Etiquette, page, 20, 16, 620, 60);
    FEtiVide->SetRole(TxRoleTexte::rtFaible);
    FEtiVide->SetMultiligne(true);
    FEtiVide->SetTexte(Traduire("Rien de lu dans l'annuaire pour ce tiers. Le bouton Annuaire de l'en-tête reprend l'entreprise "
                                "et ce que l'annuaire sait d'elle ; « Actualiser » le relit d'après le SIREN de la fiche."));
    // The order is shared with valeurs in Montrer: a title added or moved here needs the same
    // change there, or values appear under the wrong title.
    const QStringList titres = {Traduire("Dénomination"),   Traduire("SIREN"),          Traduire("Forme juridique"),
                                Traduire("Catégorie"),      Traduire("Effectif"),       Traduire("Création"),
                                Traduire("État"),           Traduire("Activité (NAF)"), Traduire("Établissements"),
                                Traduire("Chiffre d'affaires"), Traduire("Résultat net"), Traduire("Dirigeants")};
    int y = 16;
    for (int i = 0; i < titres.size(); ++i) {
        // The last row, the directors, is 96 high and multiline; the others are 22. With a gap of
        // 6 the rows start at 16, 44, 72 and so on, the twelfth at 324, which leaves y at 426 and
        // puts the reading date at 432.
        const int h = i == titres.size() - 1 ? 96 : 22;
        auto* t = xPlacer(new TZov_Etiquette, page, 20, y, 170, 22);
        t->SetRole(TxRoleTexte::rtFaible);
        t->SetTexte(titres[i]);
        FTitres.push_back(t);
        auto* v = xPlacer(new TZov_Etiquette, page, 196, y, 444, h);
        v->SetRole(TxRoleTexte::rtCorps);
        v->SetMultiligne(h > 22);
        FValeurs.push_back(v);
        y += h + 6;
    }
    FEtiLuLe = xPlacer(new TZov_Etiquette, page, 20, y + 6, 620, 22);
    FEtiLuLe->SetRole(TxRoleTexte::rtFaible);
    // Rows start hidden and the hint visible, the state Montrer gives for an empty record.
    for (TZov_Etiquette* e : FTitres)
        e->hide();
    for (TZov_Etiquette* e : FValeurs)
        e->hide();
    FEtiLuLe->hide();
}

QString TxPageEntreprise::EnEuros(Monnaie montant) { return FormaterDecimales(montant, 0) + QStringLiteral(" €"); }

void TxPageEntreprise::Montrer(const TxEntrepriseTiers& e)
{
    // Empty means no stored record and neither a SIREN nor a name: data just read but not yet
    // saved still shows. The early return below leaves old texts in the labels, which are hidden
    // by then.
    const bool vide = !e.Existant && e.Siren.isEmpty() && e.NomComplet.isEmpty();
    for (TZov_Etiquette* t : FTitres)
        t->setVisible(!vide);
    for (TZov_Etiquette* v : FValeurs)
        v->setVisible(!vide);
    FEtiLuLe->setVisible(!vide);
    FEtiVide->setVisible(vide);
    if (vide)
        return;
    QString forme;
    if (!e.NatureJuridique.isEmpty()) {
        const QString courte = TxAnnuaire::FormeJuridique(e.NatureJuridique);
        // When FormeJuridique returns the code itself there is no label to show, so the text reads
        // "code INSEE" and the code instead of repeating it in brackets.
        forme = courte != Rogner(e.NatureJuridique) ? Format(QStringLiteral("%s (%s)"), {courte, Rogner(e.NatureJuridique)})
                                                    : Format(Traduire("code INSEE %s"), {Rogner(e.NatureJuridique)});
    }
    // Adds the year a figure refers to: "PME" with 2022 gives "PME (2022)", with 0 just "PME".
    const auto annee = [](const QString& texte, int a) { return a > 0 ? texte + QStringLiteral(" (%1)").arg(a) : texte; };
    const QDate creation = e.DateCreation.EstVide() ? QDate() : e.DateCreation.VersDate();
    // Same order as titres. The plural follows the number of open establishments: 1 of 3 gives "1
    // ouvert sur 3", 2 of 3 "2 ouverts sur 3", and a total of 0 leaves the row blank. Without
    // accounts, turnover says so and the net result stays blank, so that zeros are not read as
    // real amounts.
    const QStringList valeurs = {
        e.NomComplet,
        e.Siren,
        forme,
        annee(TxAnnuaire::LibelleCategorie(e.Categorie), e.AnneeCategorie),
        annee(TxAnnuaire::LibelleTrancheEffectif(e.TrancheEffectif), e.AnneeEffectif),
        creation.isValid() ? creation.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
        e.Actif ? Traduire("En activité") : Traduire("Cessée"),
        e.CodeApe,
        e.NbEtablissements <= 0 ? QString()
                                : Format(TraduirePluriel(QStringLiteral("%d ouvert sur %d"), QStringLiteral("%d ouverts sur %d"),
                                                         e.NbEtablissementsOuverts),
                                         {e.NbEtablissementsOuverts, e.NbEtablissements}),
        e.AvecFinances ? Format(Traduire("%s (comptes %d)"), {EnEuros(e.ChiffreAffaires), e.AnneeFinances})
                       : Traduire("Aucun compte publié"),
        e.AvecFinances ? EnEuros(e.ResultatNet) : QString(),
        e.Dirigeants,
    };
    // value(i) gives an empty string past the end, so a label without a value is cleared.
    for (int i = 0; i < FValeurs.size(); ++i)
        FValeurs[i]->SetTexte(valeurs.value(i));
    if (e.LuLe.EstVide()) {
        // Cleared so that the date of a record shown earlier does not remain.
        FEtiLuLe->SetTexte(QString());
    } else {
        const QDateTime lu = e.LuLe.VersDateHeure();
        FEtiLuLe->SetTexte(Format(Traduire("Lu dans l'annuaire des entreprises de l'État le %s"),
                                  {lu.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"))}));
    }
}

void TxPageEntreprise::Activer(bool actif) { FBtActualiser->setEnabled(actif); }

} // namespace zov
