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

using namespace report;

void TFConcepteur::BasculerStyle(const QString& nom)
{
    const TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (!refs.isEmpty()) {
        // the toggle has flipped already: its new state is the one asked
        const TxElementBarre* e = FBarre->Element(nom);
        const bool coche = e && e->Coche;
        const TxStylePartiel s = nom.compare(QLatin1String("gras"), Qt::CaseInsensitive) == 0
                                     ? TxStylePartiel::Aucun().AvecGras(coche)
                                 : nom.compare(QLatin1String("italique"), Qt::CaseInsensitive) == 0
                                     ? TxStylePartiel::Aucun().AvecItalique(coche)
                                     : TxStylePartiel::Aucun().AvecSouligne(coche);
        Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
    }
    ActualiserBarre();
}

void TFConcepteur::ChoisirPolice()
{
    const TxRefsZones refs = SelectionTextes(FConcepteur.get());
    const QString p = Rogner(FPolices->currentText());
    if (!refs.isEmpty() && !p.isEmpty())
        Tenter([this, refs, p] { FConcepteur->DefinirStyle(refs, TxStylePartiel::Aucun().AvecPolice(p)); });
    setFocus();
}

void TFConcepteur::AppliquerTaille()
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (refs.isEmpty())
        return;
    TxStyle c;
    StyleSelection(FConcepteur.get(), c);
    const QString tape = FTailles->currentText();
    double v = 0;
    if (TailleValide(tape, &v)) {
        if (c.Taille != v)
            Tenter([this, refs, v] { FConcepteur->DefinirStyle(refs, TxStylePartiel::Aucun().AvecTaille(v)); });
        return;
    }
    FTailles->setCurrentText(TexteTaille(c.Taille));
    AfficherMessage(Format(Traduire("Taille : « %s » n'est pas une taille en points."), {tape}), true);
}

void TFConcepteur::AppliquerCouleur(bool fond, int32_t couleur)
{
    // every selected zone, of any sort
    const TxRefsZones refs = FConcepteur ? FConcepteur->Selection() : TxRefsZones();
    if (refs.isEmpty())
        return;
    const TxStylePartiel s = fond ? TxStylePartiel::Aucun().AvecFond(couleur) : TxStylePartiel::Aucun().AvecEncre(couleur);
    Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
}

void TFConcepteur::PositionTexte(int tag)
{
    const TxRefsZones refs = SelectionTextes(FConcepteur.get());
    if (refs.isEmpty())
        return;
    TxStylePartiel s;
    if (tag >= 10)
        s = TxStylePartiel::Aucun().AvecAlignementVertical(tag == 12 ? avMilieu : tag == 13 ? avBas : avHaut);
    else
        s = TxStylePartiel::Aucun().AvecAlignement(tag == 2 ? alCentre : tag == 3 ? alDroite : alGauche);
    Tenter([this, refs, s] { FConcepteur->DefinirStyle(refs, s); });
}

void TFConcepteur::BasculerDebordement(bool basDeBloc)
{
    const TxRefsZones refs = SelectionFormatable(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const TxZone* z = FConcepteur->Zone(refs.first());
    bool d = z && z->Deborde, b = z && z->BasDeBloc;
    (basDeBloc ? b : d) = !(basDeBloc ? b : d);
    // every zone takes the first one's toggled pair
    Tenter([this, refs, d, b] {
        for (const TxRefZone& r : refs)
            FConcepteur->DefinirDebordement(r, d, b);
    });
}

void TFConcepteur::Epaisseur(int niveau)
{
    const TxRefsZones refs = SelectionTraits(FConcepteur.get());
    if (!refs.isEmpty())
        Tenter([this, refs, niveau] { AppliquerEpaisseur(*FConcepteur, refs, EpaisseurNiveau(niveau)); });
    // the ticks follow the model, not the click
    ActualiserBarre();
}

void TFConcepteur::BasculerDoubleTrait()
{
    const TxRefsZones refs = SelectionTraits(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const TxZone* premier = FConcepteur->Zone(refs.first());
    const bool dbl = !(premier && premier->DoubleTrait);
    Tenter([this, refs, dbl] {
        for (const TxRefZone& r : refs) {
            const TxZone* z = FConcepteur->Zone(r);
            if (!z)
                continue;
            if (z->Sorte == szLigne)
                FConcepteur->DefinirTrait(r, z->X, z->Y, z->X2, z->Y2, dbl);
            else
                FConcepteur->DefinirCadre(r, z->Arrondi > 0, dbl, z->Style.Fond);
        }
    });
}

void TFConcepteur::BasculerCoinsArrondis()
{
    const TxRefsZones refs = SelectionDeSortes(FConcepteur.get(), {szCadre});
    if (refs.isEmpty())
        return;
    const TxZone* premier = FConcepteur->Zone(refs.first());
    const bool arrondi = !premier || premier->Arrondi <= 0;
    Tenter([this, refs, arrondi] {
        for (const TxRefZone& r : refs)
            if (const TxZone* z = FConcepteur->Zone(r))
                FConcepteur->DefinirCadre(r, arrondi, z->DoubleTrait, z->Style.Fond);
    });
}

void TFConcepteur::ModifierFormatZones()
{
    const TxRefsZones refs = SelectionFormatable(FConcepteur.get());
    if (refs.isEmpty())
        return;
    const TxZone* z = FConcepteur->Zone(refs.first());
    QString m = z ? z->Format : QString();
    bool ok = false;
    SousModale([&] { ok = TFLibelle::Demander(Traduire("Format"), Traduire("Masque d'affichage (vide = format par défaut) :"), m, true); });
    if (ok)
        Tenter([this, refs, m] { FConcepteur->DefinirFormat(refs, Rogner(m)); });
}

} // namespace zov
