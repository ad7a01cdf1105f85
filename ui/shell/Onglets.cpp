/*
 * Keeps the list of tabs, computes a rectangle for each tab and its cross, and uses the same
 * rectangles for hit testing and for painting. A change to the list or to a title goes through
 * Disposer before the repaint, since painting computes no zone itself. Mouse events reach Presser,
 * which turns them into Activer, Epingler or DemanderFermeture; the owner hears of the result
 * through OnChangement and can veto a close through OnFermeture. FActif and FSurvol are plain
 * indices into FListe, so a removal has to correct them. Sizes are written at 96 dpi and scaled by
 * E.
 */
#include "ui/shell/Onglets.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/shell/Bandeaux.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zov {

TxOnglets::TxOnglets(QWidget* parent) : QWidget(parent)
{
    // With this attribute Qt no longer clears the background, so a paint has to cover its whole
    // region: paintEvent fills rect() first, and PeindreActifCopie accepts only a region that its
    // picture covers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive with no button held, which the hover state depends on.
    setMouseTracking(true);
    setFixedHeight(E(Mesures().HauteurOnglets));
}

TxOnglets::~TxOnglets() = default;

// A value above 0 in FPppFige replaces the lookup, so that one layout or one paint keeps a single
// scale from start to end.
int TxOnglets::Ppp() const { return FPppFige > 0 ? FPppFige : PixelsParPouce(this); }

int TxOnglets::E(int v) const { return Echelle(v, Ppp()); }

// genre must be 0 to 3, as nothing checks it here. The four fonts are rebuilt together when the
// face, the size or the scale differs from the key. The reference points into FPolices, so a call
// made after such a change alters the font behind it.
const QFont& TxOnglets::Police(int genre) const
{
    const int ppp = Ppp();
    auto cle = std::make_tuple(Polices().Nom, Polices().Taille, ppp);
    if (cle != FClePolices) {
        for (int g = 0; g < 4; ++g) {
            FPolices[g] = PolicePour(Polices().Nom, Polices().Taille, (g & 1) != 0, ppp);
            FPolices[g].setItalic((g & 2) != 0);
        }
        FClePolices = std::move(cle);
    }
    return FPolices[genre];
}

TxOnglet* TxOnglets::Onglet(int index) const { return Valide(index) ? FListe[size_t(index)].get() : nullptr; }

TxOnglet* TxOnglets::Actif() const { return Onglet(FActif); }

// Appends at the end without touching FActif or raising OnChangement: the first tab of an empty
// strip stays inactive until Activer is called. The whole strip is repainted because one more tab
// can narrow the others.
int TxOnglets::Ajouter(const QString& cle, const QString& titre, QObject* vue, bool fermable, int glyphe, bool apercu)
{
    auto o = std::make_unique<TxOnglet>();
    o->Cle = cle;
    o->Titre = titre;
    o->Vue = vue;
    o->Fermable = fermable;
    o->Glyphe = glyphe;
    // Only a tab that may close can be reused.
    o->Apercu = fermable && apercu;
    FListe.push_back(std::move(o));
    Disposer();
    update();
    return Nombre() - 1;
}

// Fermable and Apercu stay as they were, so a preview tab remains one until Epingler. OnChangement
// is not raised.
void TxOnglets::Remplacer(int index, const QString& cle, const QString& titre, QObject* vue, int glyphe)
{
    TxOnglet* o = Onglet(index);
    if (!o)
        return;
    o->Cle = cle;
    o->Titre = titre;
    o->Vue = vue;
    o->Glyphe = glyphe;
    // Same number of tabs, same places unless this title asks other widths
    // of them: only this tab's pixels change then.
    if (DisposerEtComparer())
        update(o->Zone.adjusted(-1, -1, 1, 1));
    else
        update();
}

// Compares zones by position, which is valid only if no tab was added or removed since the last
// layout. Ajouter and Retirer therefore repaint everything instead of calling it.
bool TxOnglets::DisposerEtComparer()
{
    std::vector<QRect> avant;
    for (const auto& o : FListe)
        avant.push_back(o->Zone);
    Disposer();
    for (size_t i = 0; i < FListe.size(); ++i)
        if (FListe[i]->Zone != avant[i])
            return false;
    return true;
}

int TxOnglets::IndexApercu() const
{
    for (int i = 0; i < Nombre(); ++i)
        if (FListe[size_t(i)]->Apercu)
            return i;
    return -1;
}

// No layout is needed: Disposer measures titles in bold italic whatever the state of the tab, so
// losing the italic moves nothing.
void TxOnglets::Epingler(int index)
{
    TxOnglet* o = Onglet(index);
    if (!o || !o->Apercu)
        return;
    o->Apercu = false;
    update(o->Zone.adjusted(-1, -1, 1, 1));
}

// Ajouter does not refuse a key already present; with duplicates the first tab is the one found.
int TxOnglets::IndexDe(const QString& cle) const
{
    for (int i = 0; i < Nombre(); ++i)
        if (FListe[size_t(i)]->Cle.compare(cle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// OnChangement is raised even when the tab was already active, so a handler must accept being told
// of the same tab again.
void TxOnglets::Activer(int index)
{
    if (!Valide(index))
        return;
    // The old and new active tabs only (the bottom line, which stops at the
    // active one, changes within them); the same tab again changes nothing.
    if (index != FActif) {
        // Asked before FActif moves, while Actif() still names the tab being left.
        if (const TxOnglet* avant = Actif())
            update(avant->Zone.adjusted(-1, -1, 1, 1));
        update(FListe[size_t(index)]->Zone.adjusted(-1, -1, 1, 1));
    }
    const bool change = index != FActif;
    FActif = index;
    // Its width may change with its state (Disposer): the strip drawn again then.
    if (change && !DisposerEtComparer())
        update();
    if (OnChangement)
        OnChangement(this);
}

void TxOnglets::Renommer(int index, const QString& titre)
{
    TxOnglet* o = Onglet(index);
    if (!o || o->Titre == titre)
        return;
    o->Titre = titre;
    Disposer();
    update();
}

// Removes the tab whether or not it is Fermable; that test belongs to DemanderFermeture. The
// TxOnglet is destroyed here, so a pointer got from Onglet or Actif must not be kept across this
// call.
void TxOnglets::Retirer(int index)
{
    if (!Valide(index))
        return;
    FListe.erase(FListe.begin() + index);
    // With tabs 0 to 3 and 2 active, removing 0 gives 1, still the same tab; removing 2 leaves 2,
    // now the tab that followed it. With 3 active, removing 3 gives 2.
    if (FListe.empty())
        FActif = -1;
    else if (FActif >= Nombre())
        FActif = Nombre() - 1;
    else if (index < FActif)
        --FActif;
    // The hovered index could now name another tab, so it is forgotten until the next mouse move.
    FSurvol = -1;
    FSurvolFermer = false;
    Disposer();
    update();
    if (OnChangement)
        OnChangement(this);
}

void TxOnglets::DemanderFermeture(int index)
{
    TxOnglet* o = Onglet(index);
    if (!o || !o->Fermable)
        return;
    // Starts true, so a tab closes when no handler is set or when the handler leaves the value
    // alone.
    bool permettre = true;
    if (OnFermeture)
        OnFermeture(this, index, permettre);
    if (permettre)
        Retirer(index);
}

void TxOnglets::Suivant(int pas)
{
    const int n = Nombre();
    if (n < 2)
        return;
    // The second modulo brings a negative remainder back into range: with 4 tabs, 0 active and pas
    // -6, (4 + 0 - 6) % 4 is -2, then (-2 + 4) % 4 is 2. With no active tab, FActif is -1 and a
    // pas of 1 gives tab 0.
    Activer(((n + FActif + pas) % n + n) % n);
}

// Finds the wished width, shares the room, then places the tabs from left to right. It must run
// again whenever something it reads changes: the list, a title, a glyph, the active tab or the
// width of the strip.
void TxOnglets::Disposer()
{
    // Cleared first, so that a strip back under five tabs keeps no button; the other methods take
    // an empty zone to mean that there is none.
    FZoneListe = QRect();
    const int n = Nombre();
    if (n == 0)
        return;
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const int w = width(), h = height();
    // OnListe is read during the layout, so a handler set later gets its button only at the next
    // one.
    if (n >= 5 && OnListe)
        FZoneListe = Zone(w - E(34), E(8), w - E(6), h - E(4));
    const int place = w - E(8) - (FZoneListe.isEmpty() ? 0 : E(34));
    // One width for all, 210, or up to 320 for the longest title (in the
    // widest of its fonts, so that a tab's state keeps its place); short of
    // room, an equal share of it.
    int voulue = E(210);
    const QFontMetrics fm(Police(3));
    for (const auto& o : FListe) {
        // These margins mirror PeindreTitre: the title starts 32 or 12 from the left and stops 30
        // from the right with a cross (26 for the cross, 4 of gap) or 12 without. Both places must
        // change together, or titles are cut although the tab was sized for them.
        const int marges = (o->Glyphe >= 1 ? E(32) : E(12)) + (o->Fermable ? E(30) : E(12));
        voulue = std::max(voulue, marges + fm.horizontalAdvance(o->Titre) + 1);
    }
    voulue = std::min(voulue, E(320));
    FLargeurTitres = MulDiv(voulue, 96, Ppp());
    // At 96 dpi, 1000 pixels with 6 tabs and the list button leave place = 1000 - 8 - 34 = 958, so
    // 159 each when 210 was wished. The floor of 132 wins over a smaller share: with 8 tabs, 958 /
    // 8 is 119, and the row runs past the right edge.
    const int largeur = std::min(voulue, std::max(E(132), place / n));
    // Short of room, the active tab keeps its whole title (it is in bold),
    // the others sharing what is left.
    int largeurActif = largeur, largeurAutres = largeur;
    if (const TxOnglet* a = Actif(); a && n > 1 && largeur < voulue) {
        const int marges = (a->Glyphe >= 1 ? E(32) : E(12)) + (a->Fermable ? E(30) : E(12));
        const int besoin = std::min(voulue, marges + fm.horizontalAdvance(a->Titre) + 1);
        if (besoin > largeur) {
            largeurActif = besoin;
            // In the same case, an active tab needing 200 leaves (958 - 200 - 2 * 5) / 5 = 149 to
            // each of the five others. The n > 1 test above keeps the divisor from being 0.
            largeurAutres = std::max(E(100), (place - besoin - E(2) * (n - 1)) / (n - 1));
        }
    }
    int x = E(4);
    for (const auto& o : FListe) {
        const int largeur = o.get() == Actif() ? largeurActif : largeurAutres;
        o->Zone = Zone(x, E(4), x + largeur, h);
        o->ZoneFermer = o->Fermable ? Zone(Droite(o->Zone) - E(26), o->Zone.top() + E(6), Droite(o->Zone) - E(8), Bas(o->Zone) - E(8))
                                    : QRect();
        x += largeur + E(2);
    }
}

// The zones depend on the width; Qt asks for the repaint itself after a resize.
void TxOnglets::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disposer();
}

int TxOnglets::OngletSous(const QPoint& p, bool& surCroix) const
{
    surCroix = false;
    for (int i = 0; i < Nombre(); ++i) {
        const TxOnglet& o = *FListe[size_t(i)];
        if (o.Zone.contains(p)) {
            surCroix = o.Fermable && o.ZoneFermer.contains(p);
            return i;
        }
    }
    return -1;
}

// Qt sends a double click in place of the second press, so it must do all that a press does: two
// quick clicks on a cross count as two closes.
void TxOnglets::Presser(QMouseEvent* e, bool double_)
{
    const QPoint p = e->position().toPoint();
    // Tested before the tabs, since tabs held at their minimum width can lie under the button,
    // which is painted over them.
    if (!FZoneListe.isEmpty() && FZoneListe.contains(p)) {
        if (e->button() == Qt::LeftButton && OnListe)
            OnListe(this);
        return;
    }
    bool surCroix = false;
    const int i = OngletSous(p, surCroix);
    if (i < 0)
        return;
    if (e->button() == Qt::MiddleButton) {
        DemanderFermeture(i);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (surCroix) {
        DemanderFermeture(i);
        return;
    }
    // Pinned first, so that the OnChangement handler called by Activer already sees Apercu false.
    if (double_)
        Epingler(i);
    Activer(i);
}

void TxOnglets::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    Presser(e, false);
}

void TxOnglets::mouseDoubleClickEvent(QMouseEvent* e) { Presser(e, true); }

void TxOnglets::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const bool liste = !FZoneListe.isEmpty() && FZoneListe.contains(p);
    bool surCroix = false;
    const int i = OngletSous(p, surCroix);
    // A move that stays on the same target costs no repaint.
    if (liste == FSurvolListe && i == FSurvol && surCroix == FSurvolFermer)
        return;
    FSurvolListe = liste;
    FSurvol = i;
    FSurvolFermer = surCroix;
    update();
}

void TxOnglets::leaveEvent(QEvent* e)
{
    if (FSurvol >= 0 || FSurvolFermer || FSurvolListe) {
        FSurvol = -1;
        FSurvolFermer = false;
        FSurvolListe = false;
        update();
    }
    QWidget::leaveEvent(e);
}

void TxOnglets::PeindreFond(QPainter& p, const TxOnglet& o, bool actif, bool survol) const
{
    const TxCouleursTheme& c = Couleurs();
    const QRect z = o.Zone;
    const int r = E(Mesures().RayonPetit + 2);
    if (actif) {
        RemplirArrondi(p, z, r, c.Surface);
        // The fill above rounds all four corners; this rectangle squares the lower two, so that
        // the active tab runs straight into the area below it.
        RemplirRect(p, Zone(z.left(), Bas(z) - r, Droite(z), Bas(z)), c.Surface);
        RemplirArrondi(p, Zone(z.left() + E(10), z.top(), Droite(z) - E(10), z.top() + E(3)), E(2), c.Accent);
    } else if (survol) {
        RemplirArrondi(p, z, r, Melanger(c.Fond, c.Surface, 0.55f));
    }
}

void TxOnglets::PeindreGlyphe(QPainter& p, const TxOnglet& o, bool actif) const
{
    const QRect z = o.Zone;
    if (o.Glyphe >= 1)
        DessinerGlyphe(p, o.Glyphe, Zone(z.left() + E(10), z.top(), z.left() + E(28), Bas(z)), E(13),
                       actif ? Couleurs().Accent : Couleurs().TexteFaible);
}

void TxOnglets::PeindreTitre(QPainter& p, const TxOnglet& o, bool actif) const
{
    const TxCouleursTheme& c = Couleurs();
    const QRect z = o.Zone;
    const int gauche = z.left() + (o.Glyphe >= 1 ? E(32) : E(12));
    const int droite = o.Fermable ? o.ZoneFermer.left() - E(4) : Droite(z) - E(12);
    p.setFont(Police((actif ? 1 : 0) | (o.Apercu ? 2 : 0)));
    p.setPen(VersQColor(actif ? c.Texte : c.TexteFaible));
    EcrireTexte(p, o.Titre, Zone(gauche, z.top(), droite, Bas(z)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

void TxOnglets::PeindreCroix(QPainter& p, const TxOnglet& o, bool actif, bool survol) const
{
    if (!o.Fermable || !(actif || survol))
        return;
    const TxCouleursTheme& c = Couleurs();
    // FSurvolFermer holds for the whole strip and counts only together with survol; alone, it
    // would light the active tab's cross while the pointer is on the cross of another tab.
    if (survol && FSurvolFermer) {
        RemplirArrondi(p, o.ZoneFermer, E(3), Melanger(c.Surface, c.Danger, 0.16f));
        DessinerGlyphe(p, GlypheFermer, o.ZoneFermer, E(9), c.Danger);
    } else {
        DessinerGlyphe(p, GlypheFermer, o.ZoneFermer, E(9), c.TexteFaible);
    }
}

// Called after the tabs are painted: the fill of a hovered tab reaches down to this row and would
// cover the line.
void TxOnglets::PeindreLigne(QPainter& p) const
{
    const TxCouleursTheme& c = Couleurs();
    const int w = width(), h = height();
    if (const TxOnglet* a = Actif()) {
        TracerLigne(p, 0, h - 1, a->Zone.left(), h - 1, c.Bordure);
        TracerLigne(p, Droite(a->Zone), h - 1, w, h - 1, c.Bordure);
    } else {
        TracerLigne(p, 0, h - 1, w, h - 1, c.Bordure);
    }
}

// Returns true only once everything in the region is painted, and draws nothing before it returns
// false, so paintEvent can go on with the full paint. A hovered active tab is refused because its
// cross may look different from the one in the picture.
bool TxOnglets::PeindreActifCopie(QPainter& p, const QRegion& region) const
{
    const TxOnglet* a = Actif();
    if (!a || FSurvol == FActif)
        return false;
    const QImage* support = ImageSansEchelle(p);
    if (!support)
        return false;
    const QRect cadre = a->Zone.adjusted(-1, -1, 1, 1) & rect();
    if (!(region - cadre).isEmpty())
        return false;
    // The picture holds the active tab on plain background, so a neighbour or the list button
    // reaching into the frame would be erased by it.
    for (int i = 0; i < Nombre(); ++i)
        if (i != FActif && FListe[size_t(i)]->Zone.adjusted(-1, -1, 1, 1).intersects(cadre))
            return false;
    if (!FZoneListe.isEmpty() && FZoneListe.adjusted(-1, -1, 1, 1).intersects(cadre))
        return false;
    const TxCouleursTheme& c = Couleurs();
    const QPoint o = a->Zone.topLeft();
    // Positions are taken relative to the tab's corner, so a tab that moves without changing size
    // can reuse the picture. The title and its colour are left out of the key because the title is
    // drawn afresh each time.
    const TxCleActif cle{cadre.translated(-o), a->Zone.size(), a->Fermable ? a->ZoneFermer.translated(-o) : QRect(),
                         height() - o.y(), Ppp(), Mesures().RayonPetit, Polices().NomIcones, a->Glyphe, int(support->format()),
                         {c.Fond, c.Surface, c.Accent, c.TexteFaible, c.Bordure}};
    if (FImageActif.isNull() || !(cle == FCleActif)) {
        QImage image(cadre.size(), support->format());
        QPainter q(&image);
        q.translate(-cadre.topLeft());
        // A new QImage holds undefined pixels, so the background has to fill it before the shapes.
        // The translation lets the same painting methods work in strip coordinates.
        RemplirRect(q, rect(), c.Fond);
        PeindreFond(q, *a, true, false);
        PeindreGlyphe(q, *a, true);
        PeindreCroix(q, *a, true, false);
        PeindreLigne(q);
        q.end();
        FImageActif = std::move(image);
        FCleActif = cle;
    }
    p.drawImage(cadre.topLeft(), FImageActif);
    PeindreTitre(p, *a, true);
    return true;
}

void TxOnglets::paintEvent(QPaintEvent* e)
{
    // Fixes the scale for the Ppp, E and Police calls below, including those of PeindreActifCopie.
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    QPainter p(this);
    // A screen opened in the active tab repaints that tab only: its shapes,
    // cross and bottom line, and its glyph within a section, are the same for
    // any title, copied from the picture of the last such paint.
    if (PeindreActifCopie(p, e->region()))
        return;
    const TxCouleursTheme& c = Couleurs();
    const int ppp = Ppp();
    // Fills the strip although only some tabs may be redrawn: Qt clips to the region asked, so the
    // skipped tabs keep their pixels.
    RemplirRect(p, rect(), c.Fond);
    for (int i = 0; i < Nombre(); ++i) {
        const TxOnglet& o = *FListe[size_t(i)];
        if (!e->rect().intersects(o.Zone.adjusted(-1, -1, 1, 1)))
            continue;
        const bool actif = i == FActif;
        const bool survol = i == FSurvol;
        PeindreFond(p, o, actif, survol);
        PeindreGlyphe(p, o, actif);
        PeindreTitre(p, o, actif);
        PeindreCroix(p, o, actif, survol);
    }
    // Painted after the tabs, to stay on top of those that reach under it.
    if (!FZoneListe.isEmpty() && e->rect().intersects(FZoneListe.adjusted(-1, -1, 1, 1))) {
        const QRect l = FZoneListe;
        if (FSurvolListe)
            RemplirArrondi(p, l, E(Mesures().RayonPetit), c.Surface);
        const TColor couleur = FSurvolListe ? c.Accent : c.TexteFaible;
        DessinerGlyphe(p, GlypheChevronBas, Zone(l.left(), l.top(), Droite(l), l.top() + l.height() / 2 + E(2)), E(11), couleur);
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, couleur, ppp);
        EcrireTexte(p, QString::number(Nombre()), Zone(l.left(), l.top() + l.height() / 2 - E(1), Droite(l), Bas(l)),
                    Qt::AlignCenter | ftLigneSeule);
    }
    PeindreLigne(p);
}

} // namespace zov
