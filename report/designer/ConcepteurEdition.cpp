// Adding zones of every sort, deleting them, what they hold and how they
// look, and their drawing order in a block. Checks come before the undo
// step: a refusal leaves template, selection and history as they were.
#include "report/designer/Concepteur.h"
#include "report/designer/GeometrieZones.h"
#include "report/designer/ZonesLiees.h"
#include "report/language/Analyse.h"
#include "report/language/Valeur.h"

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

struct TxTailleDefaut {
    double Largeur, Hauteur;
};

// The size of a zone placed without a usable one. Texts, fields and formulas share the default
// case; PoserZone gives lines their own length and does not come here.
TxTailleDefaut TailleDefaut(TxSorteZone sorte)
{
    switch (sorte) {
    case szCadre:
        return {40, 20};
    case szImage:
        return {30, 20};
    case szCodeBarre:
        return {40, 10};
    default:
        return {30, 5};
    }
}

// Bar codes count as carrying a font, so they also take ink and background in AppliquerStyle.
bool SortePortePolice(TxSorteZone s) { return s == szTexte || s == szChamp || s == szFormule || s == szCodeBarre; }

// Copies only the properties flagged in Champs, and only those the sort can carry; the rest are
// ignored without an error. One style can thus go to a mixed selection: with size and ink flagged,
// a line takes the ink alone and an image takes nothing.
void AppliquerStyle(TxZone& z, const TxStylePartiel& p)
{
    const bool texte = SortePortePolice(z.Sorte);
    const bool encre = texte || z.Sorte == szLigne || z.Sorte == szCadre;
    const bool fond = texte || z.Sorte == szCadre;
    const TxChampsStyle& c = p.Champs;
    const TxStyle& v = p.Valeurs;
    if (texte) {
        if (c.Contient(csPolice))
            z.Style.Police = v.Police;
        if (c.Contient(csTaille))
            z.Style.Taille = v.Taille;
        if (c.Contient(csGras))
            z.Style.Gras = v.Gras;
        if (c.Contient(csItalique))
            z.Style.Italique = v.Italique;
        if (c.Contient(csSouligne))
            z.Style.Souligne = v.Souligne;
        if (c.Contient(csAlignement))
            z.Style.Aligne = v.Aligne;
        if (c.Contient(csAlignementVertical))
            z.Style.AligneV = v.AligneV;
    }
    if (encre && c.Contient(csEncre))
        z.Style.Encre = v.Encre;
    if (fond && c.Contient(csFond))
        z.Style.Fond = v.Fond;
}

} // namespace

// ---------------------------------------------------------------- checks

void TxConcepteur::ExigerFinies(const QString& operation, std::initializer_list<double> mesures)
{
    // Catches NaN and both infinities. Signs and ranges are left to the callers.
    for (double m : mesures)
        if (!std::isfinite(m))
            throw ExReport(QStringLiteral("%1 : une mesure n'est pas un nombre fini").arg(operation));
}

void TxConcepteur::ExigerUneLigne(const QString& texte)
{
    // Either character alone is enough to refuse the text, whichever line ending it was pasted
    // with. An empty text passes.
    if (texte.contains(u'\r') || texte.contains(u'\n'))
        throw ExReport(QStringLiteral("Un texte fixe tient sur une ligne : le saut de ligne n'est pas admis "
                                      "(posez une zone par ligne)."));
}

void TxConcepteur::ExigerDonneesOuFormules(const TxRefsZones& refs, const QString& nom) const
{
    // References that lead to no zone are skipped, while a single zone of the wrong sort refuses
    // the whole list before anything is set.
    for (const TxRefZone& r : refs)
        if (const TxZone* z = Zone(r); z && z->Sorte != szChamp && z->Sorte != szFormule)
            throw ExReport(QStringLiteral("%1 : seules les zones de données et les formules en ont").arg(nom));
}

// ---------------------------------------------------------------- adding

TxRefZone TxConcepteur::PoserZone(int32_t bloc, TxSorteZone sorte, double x, double y, double l, double h)
{
    // Makes no check and records no undo step: the Ajouter methods do both before calling. They
    // must use the returned reference, since the zone may not stay where it was first put.
    const bool trait = sorte == szLigne;
    // Decided before defaults replace l and h. A line needs only one non-zero value, possibly
    // negative since it can run up or left; other sorts need both positive.
    const bool explicite = trait ? (l != 0 || h != 0) : (l > 0 && h > 0);
    auto z = NouvelleZone(*FModele, sorte);
    if (trait) {
        // A line without length becomes a horizontal one of 40: placed at x = 10, it ends at 50.
        if (l == 0 && h == 0)
            l = 40;
        z->X = x;
        z->Y = y;
        z->X2 = x + l;
        z->Y2 = y + h;
        RecalerTrait(*z);
    } else {
        // One missing dimension discards both: a text asked for as 50 by 0 gets 30 by 5, not 50 by
        // 5.
        if (l <= 0 || h <= 0) {
            const TxTailleDefaut d = TailleDefaut(sorte);
            l = d.Largeur;
            h = d.Hauteur;
        }
        z->X = x;
        z->Y = y;
        z->Largeur = l;
        z->Hauteur = h;
    }
    auto& zones = FModele->Blocs[size_t(bloc)]->Zones;
    // The end of the list is the front of the drawing order. The move empties z, so the reference
    // is worked out from the list's new size.
    zones.push_back(std::move(z));
    TxRefZone ref{bloc, int32_t(zones.size()) - 1};
    // Only lines and frames with a given size are arranged over the blocks; one with a default
    // size stays in the block asked for.
    if (explicite && (trait || sorte == szCadre))
        ref = RangerDansBlocs(*FModele, ref);
    return ref;
}

TxRefZone TxConcepteur::AjouterZone(int32_t bloc, TxSorteZone sorte, double x, double y, double l, double h)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    ExigerFinies(QStringLiteral("Ajouter une zone"), {x, y, l, h});
    Memoriser();
    TxRefZone ref = PoserZone(bloc, sorte, x, y, l, h);
    // A new frame goes behind the block's other zones. Its position changes with that, hence the
    // reassigned reference.
    if (sorte == szCadre)
        ref = MettreAuFond(*FModele, ref);
    if (sorte == szFormule)
        Analyser();
    PoserSelection({ref});
    Modifier();
    return ref;
}

TxRefZone TxConcepteur::AjouterTexte(int32_t bloc, double x, double y, double l, double h, const QString& texte)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    ExigerUneLigne(texte);
    ExigerFinies(QStringLiteral("Ajouter un texte"), {x, y, l, h});
    Memoriser();
    const TxRefZone ref = PoserZone(bloc, szTexte, x, y, l, h);
    Zone(ref)->Texte = texte;
    PoserSelection({ref});
    Modifier();
    return ref;
}

TxRefZone TxConcepteur::AjouterRubrique(int32_t bloc, double x, double y, double l, double h, const QString& prefixe,
                                        const QString& champ, bool crochets)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    // Tested after trimming, as the name is stored trimmed: a name of spaces counts as missing.
    if (Rogner(champ).isEmpty())
        throw ExReport(QStringLiteral("La rubrique n'a pas de nom de champ"));
    ExigerFinies(QStringLiteral("Ajouter une rubrique"), {x, y, l, h});
    Memoriser();
    const TxRefZone ref = PoserZone(bloc, szChamp, x, y, l, h);
    TxZone* z = Zone(ref);
    z->Prefixe = Rogner(prefixe);
    z->Champ = Rogner(champ);
    z->Crochets = crochets;
    PoserSelection({ref});
    Modifier();
    return ref;
}

TxRefZone TxConcepteur::AjouterFormule(int32_t bloc, double x, double y, double l, double h, const QString& texte)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    ExigerFinies(QStringLiteral("Ajouter une formule"), {x, y, l, h});
    // Parsed ahead of the undo step, so that a formula refused by an exception leaves the template
    // untouched.
    AnalyserFormule(texte);
    Memoriser();
    const TxRefZone ref = PoserZone(bloc, szFormule, x, y, l, h);
    Zone(ref)->Formule = texte;
    // Runs once the text is in its zone, so that the analysis of the template takes in the new
    // formula.
    Analyser();
    PoserSelection({ref});
    Modifier();
    return ref;
}

// Takes the positions of the top and bottom edges, y1 and y2, rather than a height. Several blocks
// give a linked frame whose first piece is created here, the rest coming from RepartirPlage.
TxRefZone TxConcepteur::AjouterCadreSurBlocs(int32_t blocDebut, int32_t blocFin, double x, double y1, double l, double y2)
{
    ExigerModifiable();
    ExigerBloc(blocDebut);
    ExigerBloc(blocFin);
    if (blocFin < blocDebut)
        throw ExReport(QStringLiteral("Cadre sur plusieurs blocs : le bloc de fin précède le bloc de début"));
    // The difference is tested as well because two finite values can overflow: 1e308 minus -1e308
    // is infinite.
    ExigerFinies(QStringLiteral("Cadre sur plusieurs blocs"), {x, y1, l, y2, y2 - y1});
    // A single block needs no link. This comes before Memoriser because AjouterZone records its
    // own undo step; an edge y2 not below y1 gives the default frame size there.
    if (blocFin == blocDebut)
        return AjouterZone(blocDebut, szCadre, x, y1, l, y2 - y1);
    Memoriser();
    TxPlageLiee p;
    p.Lien = LienLibre(*FModele);
    p.BlocHaut = blocDebut;
    p.BlocBas = blocFin;
    p.X = x;
    p.Largeur = std::max(TailleMinimale, l);
    p.Haut = y1;
    p.Bas = y2;
    p.EstTrait = false;
    BornerPlage(*FModele, p);
    auto z = NouvelleZone(*FModele, szCadre);
    z->Lien = p.Lien;
    // Kept before the move empties z, to find the head piece again after the layout.
    TxZone* tete = z.get();
    auto& zones = FModele->Blocs[size_t(blocDebut)]->Zones;
    // Inserted first in the list, so the frame is drawn behind the zones already in the block.
    zones.insert(zones.begin(), std::move(z));
    RepartirPlage(*FModele, p);
    const TxRefZone ref = RefDeZone(*FModele, tete);
    PoserSelection({ref});
    Modifier();
    return ref;
}

// ---------------------------------------------------------------- deleting

void TxConcepteur::SupprimerSelection()
{
    ExigerModifiable();
    if (FSelection.isEmpty())
        return;
    Memoriser();
    TxRefsZones refs = AvecLiees(FSelection);
    // Sorted from the last position to the first so that erasing does not shift what remains to
    // erase. With zones 1 and 3 selected, erasing 1 first would bring 3 down to 2 and the next
    // erase would hit the wrong zone.
    std::sort(refs.begin(), refs.end(), [](const TxRefZone& a, const TxRefZone& b) {
        return a.Bloc != b.Bloc ? a.Bloc > b.Bloc : a.Zone > b.Zone;
    });
    for (const TxRefZone& r : refs) {
        auto& zones = FModele->Blocs[size_t(r.Bloc)]->Zones;
        zones.erase(zones.begin() + r.Zone);
    }
    PoserSelection({});
    Analyser();
    Modifier();
}

// ---------------------------------------------------------------- setters

void TxConcepteur::DefinirTexte(TxRefZone ref, const QString& texte)
{
    ExigerModifiable();
    TxZone* z = ExigerZone(ref);
    if (z->Sorte != szTexte)
        throw ExReport(QStringLiteral("Seule une zone de texte reçoit un texte fixe"));
    ExigerUneLigne(texte);
    Memoriser();
    z->Texte = texte;
    Modifier();
}

void TxConcepteur::DefinirChamp(TxRefZone ref, const QString& prefixe, const QString& champ, bool crochets)
{
    ExigerModifiable();
    TxZone* z = ExigerZone(ref);
    // Bar codes are accepted too, as they take their value from a field.
    if (z->Sorte != szChamp && z->Sorte != szCodeBarre)
        throw ExReport(QStringLiteral("Seule une zone de données ou un code-barres reçoit une rubrique"));
    if (Rogner(champ).isEmpty())
        throw ExReport(QStringLiteral("La rubrique n'a pas de nom de champ"));
    Memoriser();
    z->Prefixe = Rogner(prefixe);
    z->Champ = Rogner(champ);
    z->Crochets = crochets;
    Modifier();
}

void TxConcepteur::DefinirStyle(const TxRefsZones& refs, const TxStylePartiel& style)
{
    ExigerModifiable();
    // Linked pieces are added, so styling one piece of a frame styles the whole frame.
    const TxRefsZones liste = AvecLiees(refs);
    if (liste.isEmpty() || style.Champs.EstVide())
        return;
    // The size is checked only when flagged, as it is otherwise never copied.
    if (style.Champs.Contient(csTaille))
        ExigerFinies(QStringLiteral("Style"), {style.Valeurs.Taille});
    Memoriser();
    for (const TxRefZone& r : liste)
        AppliquerStyle(*Zone(r), style);
    Modifier();
}

void TxConcepteur::DefinirFormat(const TxRefsZones& refs, const QString& format)
{
    ExigerModifiable();
    // Invalid references are dropped first, so the loop below can use each zone directly. The sort
    // check covers the whole list before the first change.
    const TxRefsZones liste = SelectionValide(refs);
    ExigerDonneesOuFormules(liste, QStringLiteral("Format"));
    if (liste.isEmpty())
        return;
    Memoriser();
    for (const TxRefZone& r : liste)
        Zone(r)->Format = format;
    Modifier();
}

void TxConcepteur::DefinirStatistique(const TxRefsZones& refs, TxStatistique statistique)
{
    ExigerModifiable();
    const TxRefsZones liste = SelectionValide(refs);
    ExigerDonneesOuFormules(liste, QStringLiteral("Fonctions Statistiques"));
    if (liste.isEmpty())
        return;
    Memoriser();
    for (const TxRefZone& r : liste)
        Zone(r)->Statistique = statistique;
    Modifier();
}

void TxConcepteur::DefinirDebordement(TxRefZone ref, bool deborde, bool basDeBloc)
{
    ExigerModifiable();
    // ExigerZone has to come first: the sort check below ignores a reference that leads to no
    // zone.
    TxZone* z = ExigerZone(ref);
    ExigerDonneesOuFormules({ref}, QStringLiteral("Débordement"));
    Memoriser();
    z->Deborde = deborde;
    z->BasDeBloc = basDeBloc;
    Modifier();
}

void TxConcepteur::DefinirTrait(TxRefZone ref, double x1, double y1, double x2, double y2, bool doubleTrait)
{
    ExigerModifiable();
    TxZone* z = ExigerZone(ref);
    if (z->Sorte != szLigne)
        throw ExReport(QStringLiteral("Seule une ligne reçoit des extrémités"));
    ExigerFinies(QStringLiteral("Extrémités d'une ligne"), {x1, y1, x2, y2});
    Memoriser();
    z->X = x1;
    z->Y = y1;
    z->X2 = x2;
    z->Y2 = y2;
    // Called once both ends are in place, since it works on the line as a whole.
    RecalerTrait(*z);
    z->DoubleTrait = doubleTrait;
    Modifier();
}

bool TxConcepteur::DefinirEpaisseur(const TxRefsZones& refs, double epaisseur)
{
    ExigerModifiable();
    ExigerFinies(QStringLiteral("Épaisseur de trait"), {epaisseur});
    TxRefsZones traits;
    // Zones other than lines and frames are left out rather than refused. If none remain, the
    // method returns false without an undo step.
    for (const TxRefZone& r : AvecLiees(refs)) {
        const TxZone* z = Zone(r);
        if (z && (z->Sorte == szLigne || z->Sorte == szCadre))
            traits.append(r);
    }
    // what the file rounds away is no change
    const bool change = std::any_of(traits.cbegin(), traits.cend(), [&](const TxRefZone& r) {
        // One zone that differs enough is enough to set them all. From 0.2, a request for 0.2005
        // is ignored and one for 0.201 is applied.
        return std::abs(Zone(r)->Epaisseur - epaisseur) > 0.0006;
    });
    if (!change)
        return false;
    Memoriser();
    for (const TxRefZone& r : traits)
        Zone(r)->Epaisseur = epaisseur;
    Modifier();
    return true;
}

void TxConcepteur::DefinirCadre(TxRefZone ref, bool coinsArrondis, bool doubleTrait, int32_t fond)
{
    ExigerModifiable();
    const TxZone* z = ExigerZone(ref);
    if (z->Sorte != szCadre)
        throw ExReport(QStringLiteral("Seul un cadre reçoit coins arrondis, double trait et fond"));
    Memoriser();
    // The whole link is updated, and its pieces need not all be frames: double line goes to each
    // of them, corners and background only to frames.
    for (const TxRefZone& r : AvecLiees({ref})) {
        TxZone& piece = *Zone(r);
        piece.DoubleTrait = doubleTrait;
        if (piece.Sorte != szCadre)
            continue;
        // Turning rounding on keeps a radius already set: 3.5 stays 3.5, while 0 becomes 2.
        // Turning it off loses the radius.
        if (!coinsArrondis)
            piece.Arrondi = 0;
        else if (piece.Arrondi <= 0)
            piece.Arrondi = 2;
        piece.Style.Fond = fond;
    }
    Modifier();
}

// ---------------------------------------------------------------- drawing order

void TxConcepteur::MettreDevant(TxRefZone ref)
{
    ExigerModifiable();
    ExigerZone(ref);
    auto& zones = FModele->Blocs[size_t(ref.Bloc)]->Zones;
    const int32_t n = int32_t(zones.size());
    // The last zone is already in front, so there is nothing to do or undo.
    if (ref.Zone == n - 1)
        return;
    Memoriser();
    // Moves the zone to the end and keeps the others in order: with A B C D and position 1, the
    // list becomes A C D B.
    std::rotate(zones.begin() + ref.Zone, zones.begin() + ref.Zone + 1, zones.end());
    TxRefsZones selection = FSelection;
    // Selected references must follow the zones they designate. In that example B goes from 1 to
    // 3, C from 2 to 1, and A does not move.
    for (TxRefZone& r : selection) {
        if (r.Bloc != ref.Bloc)
            continue;
        if (r.Zone == ref.Zone)
            r.Zone = n - 1;
        else if (r.Zone > ref.Zone)
            --r.Zone;
    }
    PoserSelection(selection);
    Analyser();
    Modifier();
}

void TxConcepteur::MettreDerriere(TxRefZone ref)
{
    ExigerModifiable();
    ExigerZone(ref);
    if (ref.Zone == 0)
        return;
    Memoriser();
    auto& zones = FModele->Blocs[size_t(ref.Bloc)]->Zones;
    // The mirror of MettreDevant: with A B C D and position 2, the list becomes C A B D. Zones
    // after that position keep their place.
    std::rotate(zones.begin(), zones.begin() + ref.Zone, zones.begin() + ref.Zone + 1);
    TxRefsZones selection = FSelection;
    for (TxRefZone& r : selection) {
        if (r.Bloc != ref.Bloc)
            continue;
        // Only zones that stood before the moved one go up by one; in the example A goes from 0 to
        // 1 and D stays at 3.
        if (r.Zone == ref.Zone)
            r.Zone = 0;
        else if (r.Zone < ref.Zone)
            ++r.Zone;
    }
    PoserSelection(selection);
    Analyser();
    Modifier();
}

} // namespace zov::report
