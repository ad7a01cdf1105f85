/*
 * Covers its parent with a veiled still image and a card holding a search field and its result
 * rows. Afficher captures the image, shows the widget and gives the field the focus; each change
 * of text runs Filtrer, which replaces FResultats, and Choisir hides the palette before acting on
 * a row. The size of the card follows the number of results, so Carte is the one source of
 * geometry for layout, hit testing and painting. FFond and the cards kept in FCadres last only
 * while the palette is shown, and Masquer drops them together.
 */
#include "ui/shell/Palette.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/shell/Bandeaux.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace zov {

namespace {

constexpr int CHauteurLigne = 42;
// Caps the rows for a typed text, commands included; an empty field asks for CSuggestions instead.
constexpr int CResultats = 9;
constexpr int CSuggestions = 8;

} // namespace

TxPaletteCommandes::TxPaletteCommandes(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    // One eventFilter serves two objects: the field, for the navigation keys, and the parent,
    // whose resizes the palette follows.
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { Filtrer(); });
    if (parent)
        parent->installEventFilter(this);
    hide();
}

TxPaletteCommandes::~TxPaletteCommandes() = default;

int TxPaletteCommandes::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

int TxPaletteCommandes::HauteurLigne() const { return E(CHauteurLigne); }

// At 96 dpi, a 1200 by 900 window gives a card from x 290 to 910 with its top at 150. Three rows
// make it 58 + 6 + 3 * 42 + 6 = 196 high, and no result 104. Rows start 64 below the top (58 + 6),
// a figure that LigneSous and paintEvent repeat and that must change with this one.
QRect TxPaletteCommandes::Carte() const
{
    const int w = width(), hp = height();
    const int n = int(FResultats.size());
    const int largeur = std::min(E(620), w - E(60));
    const int hauteur = n == 0 ? E(58) + E(46) : E(58) + E(6) + n * HauteurLigne() + E(6);
    const int haut = std::max(E(40), hp / 6);
    return Zone((w - largeur) / 2, haut, (w + largeur) / 2, haut + hauteur);
}

// Font and colours are set again each time, so the field follows a change of theme or scale at the
// next layout.
void TxPaletteCommandes::Disposer()
{
    const int ppp = PixelsParPouce(this);
    const QRect carte = Carte();
    FEdit->setFont(PolicePour(Polices().Nom, Polices().TailleTitre, false, ppp));
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    pal.setColor(QPalette::PlaceholderText, VersQColor(Couleurs().TexteFaible));
    FEdit->setPalette(pal);
    FEdit->setGeometry(carte.left() + E(48), carte.top() + E(16), std::max(0, carte.width() - E(64)), E(26));
}

void TxPaletteCommandes::Filtrer()
{
    // Taken before FResultats changes: a shorter list shrinks the card, and the area it leaves has
    // to be repainted too.
    const QRect avant = ZoneCarte();
    const QString texte = Rogner(FEdit->text());
    FResultats = texte.isEmpty() ? Navigation().Suggestions(CSuggestions) : Navigation().RechercherAvecReserves(texte, CResultats);
    if (!texte.isEmpty()) {
        const QString q = PlierTexte(texte);
        int rang = 0;
        // Matching commands go ahead of the screens, in the order of FCommandes, since rang grows
        // with each insertion. The cut below then drops the last rows: 2 commands and 9 screens
        // make 11, and the last 2 screens go.
        for (TxNoeudNav* c : std::as_const(FCommandes))
            if (c && PlierTexte(c->Libelle).contains(q))
                FResultats.insert(rang++, {c, 1000, true, false});
        if (FResultats.size() > CResultats)
            FResultats.resize(CResultats);
    }
    // The first row is highlighted but not yet chosen by the user, a difference that EntreeOuvre
    // relies on.
    FIndex = 0;
    FChoisie = false;
    Disposer();
    // Only the card changes: the still image around it stays as painted.
    update(avant | ZoneCarte());
}

QRect TxPaletteCommandes::ZoneCarte() const
{
    // The card with its shadow: 7 rings, the lowest ones shifted down.
    return Carte().adjusted(-7, -7, 7, 7 + 7 / 2);
}

// The order matters: the geometry is set before ImageVoilee, which captures size(), and the image
// is taken before show(), so that the palette is not in it.
void TxPaletteCommandes::Afficher()
{
    // A fresh image of the window, never of the palette itself.
    if (isVisible())
        hide();
    {
        // Without the blocker, clearing the field would run Filtrer while the palette is still
        // hidden and not yet placed.
        const QSignalBlocker bloque(FEdit);
        FEdit->clear();
    }
    FResultats.clear();
    FIndex = 0;
    if (QWidget* p = parentWidget())
        setGeometry(p->rect());
    FFond = ImageVoilee();
    show();
    raise();
    Disposer();
    Filtrer();
    FEdit->setPlaceholderText(Traduire(QStringLiteral("Nom d'un écran, d'un document, d'un traitement...")));
    // Remembered before the field takes the focus. A widget inside the palette is never recorded,
    // as Masquer would then have nowhere useful to return to.
    if (QWidget* f = QApplication::focusWidget(); f && f != this && !isAncestorOf(f))
        FFocusAvant = f;
    if (FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::OtherFocusReason);
}

QPixmap TxPaletteCommandes::ImageVoilee() const
{
    // The window under the palette, veil included: a keystroke then repaints
    // one image and one card, never the blend of the whole area.
    const QRect zone(mapTo(window(), QPoint(0, 0)), size());
    QPixmap image = window()->grab(zone);
    // A null image is returned as it is, since QPainter cannot paint on it; PeindreFond then falls
    // back to the plain background.
    if (image.isNull())
        return image;
    QPainter p(&image);
    // The painter works in logical units, so the size is divided by the pixel ratio; the raw pixel
    // size would be too large on a dense screen.
    p.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()), VersQColor(Couleurs().Ombre, 130));
    return image;
}

void TxPaletteCommandes::PeindreFond(QPainter& p, const QRect& zone) const
{
    const TxCouleursTheme& c = Couleurs();
    // The image carries its veil; what it does not cover (the window grew
    // meanwhile) gets the plain background under the same veil.
    const QSize couvert = FFond.isNull() ? QSize() : FFond.deviceIndependentSize().toSize();
    // Painted first, over the whole zone; the image then covers the part it has.
    if (!QRect(QPoint(0, 0), couvert).contains(zone)) {
        RemplirRect(p, zone, c.Fond);
        p.fillRect(zone, VersQColor(c.Ombre, 130));
    }
    const QRect part = zone & QRect(QPoint(0, 0), couvert);
    if (!part.isEmpty()) {
        const qreal r = FFond.devicePixelRatio();
        // The source rectangle is in device pixels: at a ratio of 2, a part at (100, 50) sized 200
        // by 100 is read at (200, 100), sized 400 by 200.
        p.drawPixmap(part.topLeft(), FFond, QRect(part.topLeft() * r, part.size() * r));
    }
}

// The reference points into FCadres, so it must be used before another call, which may append to
// the list or clear it.
const QPixmap& TxPaletteCommandes::Cadre()
{
    // The card's area as it stands before its rows: image, veil, shadow,
    // card, search icon and rule. Kept per card height, so that a keystroke
    // repaints one image and the rows.
    const TxCouleursTheme& c = Couleurs();
    const QRect zone = ZoneCarte();
    const std::array<TColor, 6> teintes{c.Fond, c.Ombre, c.Surface, c.BordureForte, c.Bordure, c.TexteFaible};
    for (const TxCadre& k : FCadres)
        if (k.Zone == zone && k.Teintes == teintes)
            return k.Image;
    // A typed text gives 0 to 9 rows, hence 10 heights for one window size and theme, which fit
    // under this limit; resizes and theme changes are what fill it.
    if (FCadres.size() >= 12)
        FCadres.clear();

    QPixmap image(zone.size());
    QPainter p(&image);
    // Lets the drawing below use palette coordinates, although the image starts at the corner of
    // the card's zone.
    p.translate(-zone.topLeft());
    PeindreFond(p, zone);
    const QRect carte = Carte();
    const int rayon = E(Mesures().RayonGrand);
    Ombre(p, carte, rayon, 7, 46);
    RemplirArrondi(p, carte, rayon, c.Surface);
    TracerArrondi(p, carte, rayon, c.BordureForte, 1);
    DessinerGlyphe(p, GlypheLoupe, Zone(carte.left() + E(16), carte.top() + E(14), carte.left() + E(44), carte.top() + E(44)), E(16),
                   c.TexteFaible);
    TracerLigne(p, carte.left() + 1, carte.top() + E(56), Droite(carte) - 1, carte.top() + E(56), c.Bordure);
    // Ended before the image is copied into the list, so that no painter is still active on it.
    p.end();
    FCadres.append({zone, teintes, image});
    return FCadres.last().Image;
}

void TxPaletteCommandes::Masquer()
{
    hide();
    FFond = QPixmap();
    // These pictures contain pieces of FFond, so they cannot outlive it: the next showing captures
    // another image.
    FCadres.clear();
    // The keyboard goes back where it was (a refusal box that follows gives
    // it back there too), never to the first button of the screen.
    QWidget* avant = FFocusAvant;
    FFocusAvant = nullptr;
    // The former widget may have been hidden, disabled or moved to another window meanwhile; the
    // parent then takes the focus if it accepts it.
    if (avant && avant->isVisible() && avant->isEnabled() && avant->window() == window())
        avant->setFocus(Qt::OtherFocusReason);
    else if (QWidget* p = parentWidget(); p && p->focusPolicy() != Qt::NoFocus && p->isEnabled())
        p->setFocus(Qt::OtherFocusReason);
}

void TxPaletteCommandes::Choisir()
{
    if (FIndex < 0 || FIndex >= FResultats.size())
        return;
    // Node and flag are read before Masquer and the handlers run, so nothing below depends on
    // FResultats still being the same.
    TxNoeudNav* noeud = FResultats[FIndex].Noeud;
    const bool reserve = FResultats[FIndex].Reserve;
    // Hidden first, so that the focus is back in the window before a screen or a refusal box
    // opens. OnChoix is never called for a reserved row.
    Masquer();
    if (reserve) {
        // A right refused: the program explains it, in its one warning.
        MontrerRefusDroit(noeud->Cle, dVoir);
        return;
    }
    if (OnChoix)
        OnChoix(this, noeud);
}

// Moving with the arrows sets FChoisie, hovering does not: a row that is not Reel and only lies
// under the pointer does not open on Enter. A click goes straight to Choisir, without this test.
bool TxPaletteCommandes::EntreeOuvre() const
{
    // Enter opens what matches what was typed, or the row the user chose.
    return FIndex >= 0 && FIndex < FResultats.size() && (FChoisie || FResultats[FIndex].Reel);
}

bool TxPaletteCommandes::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == parentWidget() && e->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        // Returns false so that the parent still handles its own resize. The image is not captured
        // again; PeindreFond fills what it no longer covers.
        return false;
    }
    if (objet != FEdit || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objet, e);
    const int n = int(FResultats.size());
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EntreeOuvre())
            Choisir();
        // Enter is consumed even when nothing opens, so that it goes no further than the palette.
        return true;
    case Qt::Key_Escape:
        Masquer();
        return true;
    case Qt::Key_Up:
        if (n > 0) {
            FChoisie = true;
            // Adding n keeps the value from going negative: with 5 rows, up from 0 gives (0 - 1 +
            // 5) % 5 = 4, the last row.
            FIndex = (FIndex - 1 + n) % n;
            update(ZoneCarte());
        }
        return true;
    case Qt::Key_Down:
        if (n > 0) {
            FChoisie = true;
            FIndex = (FIndex + 1) % n;
            update(ZoneCarte());
        }
        return true;
    default:
        // Other keys go on to the field, whose textChanged then runs Filtrer.
        return false;
    }
}

void TxPaletteCommandes::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disposer();
}

int TxPaletteCommandes::LigneSous(const QPoint& p) const
{
    const QRect carte = Carte();
    // The rows' top must be tested apart: integer division rounds toward zero, so a point 10
    // pixels above the rows would give -10 / 42 = 0 and pass for the first row.
    if (!carte.contains(p) || p.y() < carte.top() + E(64))
        return -1;
    // At 96 dpi, 100 pixels into the rows gives 100 / 42 = 2, the third row. The padding under the
    // last row gives an index equal to the number of rows, which the next line turns into -1.
    const int ligne = (p.y() - (carte.top() + E(64))) / HauteurLigne();
    return ligne < FResultats.size() ? ligne : -1;
}

void TxPaletteCommandes::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // A press on the veil closes the palette and does nothing to the window below it; one on the
    // card outside the rows is ignored.
    if (!Carte().contains(p)) {
        Masquer();
        return;
    }
    const int ligne = LigneSous(p);
    if (ligne < 0)
        return;
    FIndex = ligne;
    Choisir();
}

void TxPaletteCommandes::mouseMoveEvent(QMouseEvent* e)
{
    const int ligne = LigneSous(e->position().toPoint());
    // Leaving the rows keeps the last highlight, so a highlighted row remains for the keyboard.
    if (ligne < 0 || ligne == FIndex)
        return;
    FIndex = ligne;
    update(ZoneCarte());
}

void TxPaletteCommandes::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    // The still image around the card, then the card's area at once.
    const QRect zone = ZoneCarte();
    // The card's zone is taken out of the region, so that the background is not painted twice
    // there; Cadre already contains it.
    for (const QRect& r : e->region() - QRegion(zone))
        PeindreFond(p, r);
    if (e->region().intersects(zone))
        p.drawPixmap(zone.topLeft(), Cadre());
    const QRect carte = Carte();

    if (FResultats.isEmpty()) {
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, c.TexteFaible, ppp);
        EcrireTexte(p, Traduire(QStringLiteral("Aucune fonction ne correspond")), Zone(carte.left(), carte.top() + E(58), Droite(carte), Bas(carte)),
                    Qt::AlignCenter | ftLigneSeule);
        return;
    }
    constexpr int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    const QFont titre = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
    const QFont titreGras = PolicePour(Polices().Nom, Polices().Taille, true, ppp);
    const QFont petite = PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp);
    const int h = HauteurLigne();
    for (int i = 0; i < int(FResultats.size()); ++i) {
        const TxNoeudNav* n = FResultats[i].Noeud;
        const int haut = carte.top() + E(64) + i * h;
        const QRect ligne = Zone(carte.left() + E(6), haut, Droite(carte) - E(6), haut + h);
        const bool surligne = i == FIndex;
        if (surligne)
            RemplirArrondi(p, ligne, E(Mesures().RayonPetit + 1), c.AccentPale);
        // The text stops 80 from the right edge and the shortcut badge begins at 72, leaving a gap
        // of 8. The room is kept even without a shortcut, so the titles all end at the same place.
        const int gauche = ligne.left() + E(14), droite = Droite(ligne) - E(80);
        p.setFont(surligne ? titreGras : titre);
        p.setPen(VersQColor(c.Texte));
        EcrireTexte(p, n->Texte(), Zone(gauche, ligne.top() + E(5), droite, ligne.top() + E(22)), format);
        p.setFont(petite);
        p.setPen(VersQColor(c.TexteFaible));
        // A screen the user may not open says so under its title.
        const QString sous = FResultats[i].Reserve
                                 ? n->Rubrique() + QStringLiteral("  ·  ") + Traduire(QStringLiteral("réservé aux comptes autorisés"))
                                 : n->Rubrique();
        EcrireTexte(p, sous, Zone(gauche, ligne.top() + E(21), droite, Bas(ligne) - E(4)), format);
        if (!n->Raccourci.isEmpty()) {
            const QRect badge = Zone(Droite(ligne) - E(72), ligne.top() + E(11), Droite(ligne) - E(14), Bas(ligne) - E(11));
            RemplirArrondi(p, badge, E(3), c.Fond);
            TracerArrondi(p, badge, E(3), c.Bordure, 1);
            EcrireTexte(p, n->Raccourci, badge, Qt::AlignCenter | ftLigneSeule);
        }
    }
}

} // namespace zov
