// The drags of the designer: the selection moved by a vector (moves of the
// same selection in a row undo in one step), one zone or all selected ones
// resized by a handle. A frame or line linked over blocks moves and resizes
// as one object.
#include "report/designer/Concepteur.h"
#include "report/designer/GeometrieZones.h"
#include "report/designer/ZonesLiees.h"

#include <QSet>

namespace zov::report {

namespace {

// Pointers and link numbers are taken before anything moves: laying out a
// link again may free pieces that were still to come.
struct TxAMouvoir {
    // A pointer still designates the zone when its position in the block's list shifts, which a
    // reference would not.
    TxZone* Zone;
    // A copy, so that a link already handled can be recognised without reading through a pointer
    // whose piece may be gone.
    int32_t Lien;
};

} // namespace

void TxConcepteur::DeplacerSelection(double dx, double dy)
{
    ExigerModifiable();
    ExigerFinies(QStringLiteral("Déplacer"), {dx, dy});
    if (FSelection.isEmpty() || (dx == 0 && dy == 0))
        return;
    // The key left by the previous move decides whether this one joins it. Three drags in a row
    // with the same key take a single undo step, provided there is still something to undo.
    QString cle = CleSelection(FSelection);
    if (FFusion.isEmpty() || FFusion != cle || !PeutAnnuler())
        Memoriser();
    // These are the zones the user selected, without the linked pieces added below. They serve to
    // find the selection again if zones change block.
    QVector<TxZone*> selectionnees;
    for (const TxRefZone& r : FSelection)
        selectionnees.append(Zone(r));
    QVector<TxAMouvoir> zones;
    for (const TxRefZone& r : AvecLiees(FSelection))
        zones.append({Zone(r), Zone(r)->Lien});
    QSet<int32_t> liensFaits;
    QVector<TxZone*> simples;
    for (const TxAMouvoir& a : zones) {
        // A frame over three blocks can appear here three times. The first entry moves the whole
        // range; the others must be skipped or it would move again, through pointers that may no
        // longer be valid.
        if (a.Lien > 0 && liensFaits.contains(a.Lien))
            continue;
        TxPlageLiee p;
        if (a.Lien > 0 && PlageDuLien(*FModele, a.Lien, p)) {
            // Only the vertical shift is bounded. Top and bottom then take the same bounded value,
            // so the move does not resize the range.
            const double d = BornerDecalage(*FModele, p, dy);
            p.X += dx;
            p.Haut += d;
            p.Bas += d;
            RepartirPlage(*FModele, p);
            liensFaits.insert(a.Lien);
            continue;
        }
        DecalerZone(*a.Zone, dx, dy);
        simples.append(a.Zone);
    }
    bool changee = false;
    // Runs once all the shifts are done. The call stands left of the || on purpose: the other way
    // round, the first zone to change block would stop the remaining ones from being processed.
    for (TxZone* z : simples)
        changee = ChangerDeBloc(*FModele, z) || changee;
    if (changee) {
        // The old references no longer fit, so the selection is rebuilt from the pointers, leaving
        // out zones that cannot be found.
        TxRefsZones selection;
        for (const TxZone* z : selectionnees)
            if (const TxRefZone r = RefDeZone(*FModele, z); r.Valide())
                selection.append(r);
        FSelection = SelectionValide(selection);
        SignalerSelection();
        // The key is taken again from the new references, so that the next drag of the same zones
        // still matches it.
        cle = CleSelection(FSelection);
    }
    FFusion = cle;
    Modifier();
}

void TxConcepteur::RetaillerZone(TxRefZone ref, int32_t poignee, double dx, double dy)
{
    ExigerModifiable();
    TxZone* z = ExigerZone(ref);
    ExigerFinies(QStringLiteral("Retailler"), {dx, dy});
    const bool trait = z->Sorte == szLigne;
    TxPlageLiee p;
    if (z->Lien > 0 && PlageDuLien(*FModele, z->Lien, p)) {
        // Handle checks come before the undo step in both branches, so an unknown handle changes
        // nothing.
        if (p.EstTrait && poignee != 1 && poignee != 2)
            throw ExReport(QStringLiteral("Un trait se retaille par ses extrémités (poignée 1 ou 2), pas par la poignée %1")
                               .arg(poignee));
        if (poignee < 1 || poignee > 8)
            throw ExReport(QStringLiteral("Poignée %1 inconnue (1 à 8)").arg(poignee));
        Memoriser();
        // The resize works on a copy; the original range is needed below to see whether the blocks
        // covered have changed.
        TxPlageLiee q = p;
        RetaillerPlage(q, poignee, dx, dy);
        const bool plusieurs = NormaliserPlage(*FModele, q);
        TxZone* tete = PieceDeTete(*FModele, q);
        // A range that still covers several blocks is bounded and laid out over them. Otherwise
        // the link is dissolved and DelierPlage gives the zone that remains.
        if (plusieurs) {
            BornerPlage(*FModele, q);
            RepartirPlage(*FModele, q);
        } else {
            tete = DelierPlage(*FModele, q);
        }
        // If a frame over blocks 2 to 4 now ends in block 3, BlocBas differs and the selection
        // becomes the head piece alone, or empty if there is none. With the same blocks the
        // current selection is kept.
        if (q.BlocHaut != p.BlocHaut || q.BlocBas != p.BlocBas)
            PoserSelection(tete ? TxRefsZones{RefDeZone(*FModele, tete)} : TxRefsZones{});
        else
            PoserSelection(FSelection);
        Modifier();
        return;
    }
    if (trait && poignee != 1 && poignee != 2)
        throw ExReport(QStringLiteral("Une ligne se retaille par ses extrémités (poignée 1 ou 2), pas par la poignée %1")
                           .arg(poignee));
    if (poignee < 1 || poignee > 8)
        throw ExReport(QStringLiteral("Poignée %1 inconnue (1 à 8)").arg(poignee));
    Memoriser();
    RetaillerParPoignee(*z, poignee, dx, dy, false);
    // The resized zone may end up under another reference. Only then is the selection replaced, by
    // that zone alone.
    const TxRefZone nouvelle = RangerDansBlocs(*FModele, ref);
    if (!(nouvelle == ref))
        PoserSelection({nouvelle});
    Modifier();
}

void TxConcepteur::RetaillerSelection(int32_t poignee, double dx, double dy)
{
    ExigerModifiable();
    ExigerFinies(QStringLiteral("Retailler"), {dx, dy});
    if (FSelection.isEmpty())
        return;
    if (poignee < 1 || poignee > 8)
        throw ExReport(QStringLiteral("Poignée %1 inconnue (1 à 8)").arg(poignee));
    Memoriser();
    QVector<TxAMouvoir> zones;
    for (const TxRefZone& r : AvecLiees(FSelection))
        zones.append({Zone(r), Zone(r)->Lien});
    QSet<int32_t> liensFaits;
    // Each link is resized once as a range, as in DeplacerSelection, while unlinked zones are
    // resized one by one with the same handle and vector.
    for (const TxAMouvoir& a : zones) {
        if (a.Lien > 0 && liensFaits.contains(a.Lien))
            continue;
        TxPlageLiee p;
        if (a.Lien > 0 && PlageDuLien(*FModele, a.Lien, p)) {
            RetaillerPlage(p, poignee, dx, dy);
            RepartirPlage(*FModele, p);
            liensFaits.insert(a.Lien);
            continue;
        }
        RetaillerParPoignee(*a.Zone, poignee, dx, dy, true);
    }
    Modifier();
}

} // namespace zov::report
