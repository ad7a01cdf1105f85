// The Format commands of the designer window: bold, italic and underline,
// font and size, ink and background, text positions, overflow, double
// strokes, rounded corners and the display mask. Each one applies to its
// sorts of the selection through the model (one call, one undo step).
#include "core/Types.h"
#include "ui/designer/Concepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "report/templates/Modele.h"
#include "ui/designer/Libelle.h"
#include "ui/impression/BarreEdition.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace zov {

// The names "gras" and "italique" are matched in any case; every other name means underline. The
// partial style carries that one attribute, leaving the font, size and the rest of each zone
// alone.
void TFConcepteur::BasculerStyle(const QString& nom)
{
    const report::TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (!refs.isEmpty()) {
        // the toggle has flipped already: its new state is the one asked
        const TxElementBarre* e = FBarre->Element(nom);
        const bool coche = e && e->Coche;
        const report::TxStylePartiel s = nom.compare(QLatin1String("gras"), Qt::CaseInsensitive) == 0
                                     ? report::TxStylePartiel::Aucun().AvecGras(coche)
                                 : nom.compare(QLatin1String("italique"), Qt::CaseInsensitive) == 0
                                     ? report::TxStylePartiel::Aucun().AvecItalique(coche)
                                     : report::TxStylePartiel::Aucun().AvecSouligne(coche);
        Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
    }
    // Runs even when no text is selected: the button has flipped by itself and must return to what
    // the model says.
    ActualiserBarre();
}

// A blank name changes nothing. The focus leaves the list in every case, so the next keys go to
// the window.
void TFConcepteur::ChoisirPolice()
{
    const report::TxRefsZones refs = SelectionTextes(FConcepteur.get());
    const QString p = Rogner(FPolices->currentText());
    if (!refs.isEmpty() && !p.isEmpty())
        Tenter([this, refs, p] { FConcepteur->DefinirStyle(refs, report::TxStylePartiel::Aucun().AvecPolice(p)); });
    setFocus();
}

// With a current size of 10, typing 12 applies 12 and typing 10 does nothing, which avoids a
// needless change. Text that is not a size puts 10 back in the field.
void TFConcepteur::AppliquerTaille()
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const report::TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (refs.isEmpty())
        return;
    report::TxStyle c;
    StyleSelection(FConcepteur.get(), c);
    // Copied before the field is corrected, because the error message quotes what was typed.
    const QString tape = FTailles->currentText();
    double v = 0;
    if (TailleValide(tape, &v)) {
        if (c.Taille != v)
            Tenter([this, refs, v] { FConcepteur->DefinirStyle(refs, report::TxStylePartiel::Aucun().AvecTaille(v)); });
        return;
    }
    FTailles->setCurrentText(TexteTaille(c.Taille));
    AfficherMessage(Format(Traduire("Taille : « %s » n'est pas une taille en points."), {tape}), true);
}

// The flag chooses between background and ink; the other colour is left as it is.
void TFConcepteur::AppliquerCouleur(bool fond, int32_t couleur)
{
    // every selected zone, of any sort
    const report::TxRefsZones refs = FConcepteur ? FConcepteur->Selection() : report::TxRefsZones();
    if (refs.isEmpty())
        return;
    const report::TxStylePartiel s = fond ? report::TxStylePartiel::Aucun().AvecFond(couleur) : report::TxStylePartiel::Aucun().AvecEncre(couleur);
    Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
}

// One number carries both directions. From 10 up it is vertical: 12 middle, 13 bottom, others top.
// Below 10 it is horizontal: 2 centre, 3 right, others left. The direction not asked for keeps its
// value in each zone.
void TFConcepteur::PositionTexte(int tag)
{
    const report::TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (refs.isEmpty())
        return;
    report::TxStylePartiel s;
    if (tag >= 10)
        s = report::TxStylePartiel::Aucun().AvecAlignementVertical(tag == 12 ? report::avMilieu : tag == 13 ? report::avBas : report::avHaut);
    else
        s = report::TxStylePartiel::Aucun().AvecAlignement(tag == 2 ? report::alCentre : tag == 3 ? report::alDroite : report::alGauche);
    Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
}

// The model takes both settings together, so the one that is not toggled has to be passed along as
// well.
void TFConcepteur::BasculerDebordement(bool basDeBloc)
{
    const report::TxRefsZones refs = SelectionFormatable(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const report::TxZone* z = FConcepteur->Zone(refs.first());
    // If the first zone overflows and is not at the block's bottom, toggling the bottom gives true
    // and true for all of them. A first zone that cannot be found counts as false for both.
    bool d = z && z->Deborde, b = z && z->BasDeBloc;
    (basDeBloc ? b : d) = !(basDeBloc ? b : d);
    // every zone takes the first one's toggled pair
    Tenter([this, refs, d, b] {
        for (const report::TxRefZone& r : refs)
            FConcepteur->DefinirDebordement(r, d, b);
    });
}

// EpaisseurNiveau turns the menu level into the thickness inside Tenter, so its errors reach the
// message bar too.
void TFConcepteur::Epaisseur(int niveau)
{
    const report::TxRefsZones refs = SelectionTraits(FConcepteur.get());
    if (!refs.isEmpty())
        Tenter([this, refs, niveau] { AppliquerEpaisseur(*FConcepteur, refs, EpaisseurNiveau(niveau)); });
    // the ticks follow the model, not the click
    ActualiserBarre();
}

// The first zone decides for the whole selection: if it is double and the second is single, both
// become single.
void TFConcepteur::BasculerDoubleTrait()
{
    const report::TxRefsZones refs = SelectionTraits(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const report::TxZone* premier = FConcepteur->Zone(refs.first());
    const bool dbl = !(premier && premier->DoubleTrait);
    Tenter([this, refs, dbl] {
        for (const report::TxRefZone& r : refs) {
            // Each zone is looked up just before its change, so the values passed back are
            // current; one that no longer exists is skipped.
            const report::TxZone* z = FConcepteur->Zone(r);
            if (!z)
                continue;
            // The model's calls set several properties at once. A line gets its own end points
            // back, and a frame its rounding and background, so that the stroke alone changes.
            if (z->Sorte == report::szLigne)
                FConcepteur->DefinirTrait(r, z->X, z->Y, z->X2, z->Y2, dbl);
            else
                FConcepteur->DefinirCadre(r, z->Arrondi > 0, dbl, z->Style.Fond);
        }
    });
}

// Concerns frames alone; other sorts in the selection are left out.
void TFConcepteur::BasculerCoinsArrondis()
{
    const report::TxRefsZones refs = SelectionDeSortes(FConcepteur.get(), {report::szCadre});
    if (refs.isEmpty())
        return;
    const report::TxZone* premier = FConcepteur->Zone(refs.first());
    // A positive Arrondi counts as rounded. The first frame gives the direction for all, and each
    // keeps its own stroke and background.
    const bool arrondi = !premier || premier->Arrondi <= 0;
    Tenter([this, refs, arrondi] {
        for (const report::TxRefZone& r : refs)
            if (const report::TxZone* z = FConcepteur->Zone(r))
                FConcepteur->DefinirCadre(r, arrondi, z->DoubleTrait, z->Style.Fond);
    });
}

// The dialog starts from the first zone's mask, and accepting gives that one mask to the whole
// selection, even where the zones differed. Cancelling changes nothing.
void TFConcepteur::ModifierFormatZones()
{
    const report::TxRefsZones refs = SelectionFormatable(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const report::TxZone* z = FConcepteur->Zone(refs.first());
    QString m = z ? z->Format : QString();
    bool ok = false;
    SousModale([&] { ok = TFLibelle::Demander(Traduire("Format"), Traduire("Masque d'affichage (vide = format par défaut) :"), m, true); });
    // Trimmed, so a mask made of spaces counts as empty, which the prompt describes as the default
    // format.
    if (ok)
        Tenter([this, refs, m] { FConcepteur->DefinirFormat(refs, Rogner(m)); });
}

} // namespace zov
