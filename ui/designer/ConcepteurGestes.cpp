// The page's mouse: choosing zones (a click, Shift to add, a rubber band),
// moving them past a small threshold, resizing by a handle, drawing lines
// and frames, and the right button that leaves a drawing tool. A gesture
// is only shown while it runs; its release is one model call.
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Langue.h"
#include "report/templates/Modele.h"

#include <QMouseEvent>

#include <cmath>

namespace zov {

// Turns mouse events on the page into template edits in three stages. A press converts pixels to
// millimetres, records the start point and picks a gesture; moves then only update the current
// point and the offset, which the page painting reads back; the left-button release clears the
// gesture and makes the edit. FGeste, FDepart, FCourant, FDx and FDy carry the state between these
// events, so a release means something only after a press has set them. While the template is
// locked zones can still be selected, but moving, resizing and tracing do not start.
void TFConcepteur::BrancherPage()
{
    FPage->Appui = [this](QMouseEvent* e) { AppuiPage(e); };
    FPage->Deplacement = [this](QMouseEvent* e) { DeplacementPage(e); };
    FPage->setAcceptDrops(true);
    FPage->AccepterDepot = [this](const QMimeData* m, const QPoint& px) { return AccepterDepot(m, px); };
    FPage->Deposer = [this](const QMimeData* m, const QPoint& px) { return Deposer(m, px); };
    FPage->Relache = [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton && FConcepteur && FConcepteur->Modele())
            FinirGeste(VersMm(e->position().toPoint()));
    };
}

report::TxPointMm TFConcepteur::VersMm(const QPoint& px) const
{
    return report::TxPointMm::Creer(FEcran.VersMmX(px.x()), FEcran.VersMmY(px.y()));
}

// A screen distance turned into millimetres, so a handle is as easy to hit at any zoom: if Px(4)
// is 4 pixels and the scale 2 pixels per millimetre, the tolerance is 2 mm. The floor avoids a
// division by zero.
double TFConcepteur::TolerancePoignee() const { return Px(4) / std::max(FEcran.Echelle, 1e-6); }

void TFConcepteur::AppuiPage(QMouseEvent* e)
{
    if (FEnModale || !FConcepteur || !FConcepteur->Modele())
        return;
    // a press while typing only ends the typing
    if (FEnPlaceActif) {
        ValiderEnPlace();
        setFocus();
        return;
    }
    setFocus();
    MasquerMessage();
    const report::TxPointMm p = VersMm(e->position().toPoint());
    FAppuiPx = e->position().toPoint();
    // Both points start equal and the offset at zero, so a release without any move reads as no
    // displacement.
    FDepart = FCourant = p;
    FDx = FDy = 0;
    if (e->button() == Qt::RightButton) {
        ClicDroitPage(p);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    switch (FOutil) {
    case otSelection:
    case otRubrique:
        AppuyerEnSelection(p, e->modifiers() & Qt::ShiftModifier);
        break;
    case otTrait:
    case otCadre:
        CommencerTrace(p);
        break;
    case otTexte:
        PoserTexte(p);
        break;
    case otFormule:
    case otImage:
        PoserFormuleOuImage(p);
        break;
    }
    FPage->update();
}

void TFConcepteur::PoserFormuleOuImage(const report::TxPointMm& p)
{
    if (FConcepteur->Verrouille())
        return;
    const TxOutil outil = FOutil;
    if (FConcepteur->BlocSous(p.Y) < 0) {
        AfficherMessage(outil == otFormule ? Traduire("Cliquez dans un bloc pour y poser une formule.")
                                           : Traduire("Cliquez dans un bloc pour y poser une image."),
                        false);
        return;
    }
    // PoserImage puts the tool back itself, hence the return before the tool change below.
    if (outil == otImage) {
        PoserImage(p);
        return;
    }
    NouvelleFormule(p);
    // The tool is changed only if it is still the one that began the placement; a switch made
    // during NouvelleFormule is kept.
    if (FOutil == outil)
        ChoisirOutil(OutilRestant(outil));
}

void TFConcepteur::AppuyerEnSelection(const report::TxPointMm& p, bool ajout)
{
    FGeste = gAucun;
    // Handles are tried before zones, so a press on a selected zone's handle resizes it even if
    // another zone lies under the point.
    if (!FConcepteur->Verrouille())
        for (const report::TxRefZone& r : FConcepteur->Selection()) {
            const int32_t h = FConcepteur->PoigneeSous(r, p.X, p.Y, TolerancePoignee());
            if (h > 0) {
                FGeste = gPoignee;
                FPoignee = h;
                FRefPoignee = r;
                // Read once at the press and used for the whole drag; zero or less leaves the
                // resize free.
                FRapportPoignee = RapportPoignee(*FConcepteur, r, h, DossierImages());
                return;
            }
        }
    const report::TxRefZone z = FConcepteur->ZoneSous(p.X, p.Y, -1);
    if (!z.Valide()) {
        // Remembered for the release, where FinirGeste merges the old selection with the zones
        // inside the band.
        FAjout = ajout;
        if (!ajout)
            FConcepteur->ViderSelection();
        FGeste = gRegion;
        return;
    }
    // No gesture is left running here, so dragging from a zone with Shift held moves nothing.
    if (ajout) {
        FConcepteur->Selectionner(z, true);
        return;
    }
    // a zone already chosen keeps the others: they move together
    if (!FConcepteur->Selection().contains(z))
        FConcepteur->Selectionner(z, false);
    // Only a pending press: DeplacementPage turns it into a move past the threshold, and a release
    // before that changes nothing more.
    if (!FConcepteur->Verrouille())
        FGeste = gAppui;
}

void TFConcepteur::DeplacementPage(QMouseEvent* e)
{
    // Hovering is handled before the gesture test, so the ruler mark and the position also follow
    // the mouse when no button is down.
    SurvolPage(e->position().toPoint());
    if (!FConcepteur || !FConcepteur->Modele() || FGeste == gAucun)
        return;
    FCourant = VersMm(e->position().toPoint());
    const QPoint px = e->position().toPoint();
    // More than Px(3) on either axis is needed. Once the state is gDeplacer the test no longer
    // applies, so coming back near the start does not cancel the move.
    if (FGeste == gAppui && (std::abs(px.x() - FAppuiPx.x()) > Px(3) || std::abs(px.y() - FAppuiPx.y()) > Px(3)))
        FGeste = gDeplacer;
    switch (FGeste) {
    case gDeplacer:
        if (!FConcepteur->Selection().isEmpty()) {
            // the first object's corner on the grid, the others at their distance
            const report::TxRectMm r = FConcepteur->RectangleObjet(FConcepteur->Selection().first());
            // The corner's new position is snapped, not the offset: with a corner at 12.3 and a
            // drag of 5, a grid that takes 17.3 to 15 gives FDx = 2.7.
            FDx = FConcepteur->Accrocher(r.X + FCourant.X - FDepart.X) - r.X;
            FDy = FConcepteur->Accrocher(r.Y + FCourant.Y - FDepart.Y) - r.Y;
        }
        break;
    case gPoignee: {
        // Here the offset itself is snapped, unlike in a move.
        FDx = FConcepteur->Accrocher(FCourant.X - FDepart.X);
        FDy = FConcepteur->Accrocher(FCourant.Y - FDepart.Y);
        // Shift frees the proportions. It is read at each move, so pressing it during the drag
        // takes effect at the next one.
        if (FRapportPoignee > 0 && !(e->modifiers() & Qt::ShiftModifier)) {
            double dx = FDx, dy = FDy;
            ContraindreProportions(FConcepteur->RectangleObjet(FRefPoignee), FPoignee, FDx, FDy, FRapportPoignee, dx, dy);
            FDx = dx;
            FDy = dy;
        }
        break;
    }
    default:
        break;
    }
    FPage->update();
}

void TFConcepteur::FinirGeste(const report::TxPointMm& p)
{
    const TxGeste g = FGeste;
    // Cleared before the model is touched, so a repaint during the edit no longer draws the
    // gesture; the switch works on the copy.
    FGeste = gAucun;
    const double dx = FDx, dy = FDy;
    const bool bouge = std::abs(dx) > 1e-6 || std::abs(dy) > 1e-6;
    switch (g) {
    case gDeplacer:
        if (bouge)
            Deplacer(dx, dy);
        break;
    case gRegion: {
        report::TxRefsZones l = FConcepteur->ZonesDans(report::TxRectMm::DeuxCoins(FDepart.X, FDepart.Y, p.X, p.Y));
        // Each kept zone goes to the front: a selection A, B and a band holding C give B, A, C.
        // The order counts, since a later move snaps the first zone.
        if (FAjout)
            for (const report::TxRefZone& r : FConcepteur->Selection())
                if (!l.contains(r))
                    l.prepend(r);
        FConcepteur->DefinirSelection(l);
        break;
    }
    case gPoignee:
        if (bouge)
            Tenter([this, dx, dy] {
                // One handle resizes the whole selection, unless the zone it belongs to is a line
                // or is selected alone.
                const report::TxZone* z = FConcepteur->Zone(FRefPoignee);
                if (z && z->Sorte != report::szLigne && FConcepteur->Selection().size() > 1)
                    FConcepteur->RetaillerSelection(FPoignee, dx, dy);
                else
                    FConcepteur->RetaillerZone(FRefPoignee, FPoignee, dx, dy);
            });
        break;
    case gTracer:
        FinirTrace(p);
        break;
    default:
        break;
    }
    FDx = FDy = 0;
    FPage->update();
    AfficherPosition(p);
}

void TFConcepteur::CommencerTrace(const report::TxPointMm& p)
{
    if (FConcepteur->Verrouille())
        return;
    const int32_t b = FConcepteur->BlocSous(p.Y);
    if (b < 0) {
        AfficherMessage(Traduire("Commencez le tracé dans un bloc."), false);
        return;
    }
    FBlocGeste = b;
    // Replaces the raw press point with a snapped one, so the trace starts on the grid.
    FDepart = FCourant = report::TxPointMm::Creer(FConcepteur->Accrocher(p.X), FConcepteur->Accrocher(p.Y));
    FGeste = gTracer;
}

void TFConcepteur::FinirTrace(const report::TxPointMm& p)
{
    const report::TxModele* m = FConcepteur->Modele();
    const int32_t n = int32_t(m->Blocs.size());
    // The index dates from the press, so it is checked against the present number of blocks.
    if (FBlocGeste < 0 || FBlocGeste >= n)
        return;
    const report::TxPointMm e = report::TxPointMm::Creer(FConcepteur->Accrocher(p.X), FConcepteur->Accrocher(p.Y));
    const double x0 = m->MargeGauche;
    if (FOutil == otTrait) {
        const int32_t b = FBlocGeste;
        const double y0 = FConcepteur->YBloc(b);
        const double x1 = FDepart.X - x0, y1 = FDepart.Y - y0, x2 = e.X - x0;
        // the end stays in its block vertically
        const double y2 = std::clamp(e.Y - y0, 0.0, m->Blocs[size_t(b)]->Hauteur);
        Tenter([&] {
            // Under 1 mm the trace counts as a click, and the zone is asked for with a size of 0,
            // 0.
            if (std::hypot(x2 - x1, y2 - y1) < 1)
                FConcepteur->AjouterZone(b, report::szLigne, x1, y1, 0, 0);
            else
                FConcepteur->AjouterZone(b, report::szLigne, x1, y1, x2 - x1, y2 - y1);
        });
        return;
    }
    const report::TxRectMm r = report::TxRectMm::DeuxCoins(FDepart.X, FDepart.Y, e.X, e.Y);
    int32_t b1 = FConcepteur->BlocSous(r.Y);
    if (b1 < 0)
        b1 = FBlocGeste;
    // Probing just above the bottom edge keeps a frame that ends on a boundary in the upper block:
    // a bottom at 50 is looked up at 49.99.
    int32_t b2 = FConcepteur->BlocSous(r.Bas() - 0.01);
    if (b2 < 0)
        b2 = r.Bas() > FConcepteur->YBloc(n - 1) ? n - 1 : b1;
    b2 = std::max(b2, b1);
    // The last argument for a frame over several blocks is its height inside the last one, cut at
    // that block's end: a bottom at 90 in a block from 50 to 80 gives 30.
    Tenter([&] {
        if (r.Largeur < 1 || r.Hauteur < 1)
            FConcepteur->AjouterZone(b1, report::szCadre, r.X - x0, r.Y - FConcepteur->YBloc(b1), 0, 0);
        else if (b1 == b2)
            FConcepteur->AjouterZone(b1, report::szCadre, r.X - x0, r.Y - FConcepteur->YBloc(b1), r.Largeur, r.Hauteur);
        else
            FConcepteur->AjouterCadreSurBlocs(
                b1, b2, r.X - x0, r.Y - FConcepteur->YBloc(b1), r.Largeur,
                std::min(r.Bas(), FConcepteur->YBloc(b2) + m->Blocs[size_t(b2)]->Hauteur) - FConcepteur->YBloc(b2));
    });
}

void TFConcepteur::ClicDroitPage(const report::TxPointMm& p)
{
    // A right press during a left drag abandons the gesture without any edit.
    FGeste = gAucun;
    // the right button leaves a drawing tool
    if (FOutil == otImage || FOutil == otTrait || FOutil == otCadre) {
        ChoisirOutil(otSelection);
        return;
    }
    const report::TxRefZone z = FConcepteur->ZoneSous(p.X, p.Y, -1);
    if (FOutil != otSelection)
        ChoisirOutil(otSelection);
    if (!z.Valide())
        return;
    FConcepteur->Selectionner(z, false);
    if (FConcepteur->Verrouille()) {
        AfficherMessage(Traduire("Le paramétrage est verrouillé."), true);
        return;
    }
    const report::TxZone* zone = FConcepteur->Zone(z);
    // A zone that is not found is treated as a barcode, which has no case here, so nothing opens.
    switch (zone ? zone->Sorte : report::szCodeBarre) {
    case report::szTexte:
        ModifierTexte(z);
        break;
    case report::szChamp:
    case report::szFormule:
        OuvrirFormule(z);
        break;
    case report::szLigne:
    case report::szCadre:
        ModifierTrait(z);
        break;
    case report::szImage:
        OuvrirMenuImage();
        break;
    default:
        break;
    }
}

} // namespace zov
