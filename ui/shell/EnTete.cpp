/*
 * Draws the strip above the screens and answers the mouse on it: heading and title on the left,
 * wordmark with its request pill towards the window's centre, then search, announcement, theme,
 * weather and user. Disposer computes the zones from the right edge leftwards, and painting, hover
 * and clicks all read those same rectangles. Setters that change a width therefore lay out again
 * before repainting. The wordmark's zone is the exception: it depends on the title, so it is
 * recomputed at each paint and kept in FZoneDemande for the mouse. Fonts and text widths are
 * cached and dropped when the fonts or the resolution change.
 */
#include "ui/shell/EnTete.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/shell/Bandeaux.h"
#include "screens/28-statistics/data/Meteo.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

const QString CMarque = QStringLiteral("Zov Rorade");

constexpr int FormatLigne = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;

int Largeur(const QString& texte, const QFont& f) { return QFontMetrics(f).horizontalAdvance(texte); }

// Weighted brightness from 0 to 255, dark below 128. Pure red gives 299 * 255 / 1000 = 76 and is
// dark; pure green gives 149 and is light.
bool EstSombre(TColor c) { return (299 * Rouge(c) + 587 * Vert(c) + 114 * Bleu(c)) / 1000 < 128; }

} // namespace

TxEnTete::TxEnTete(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to fill the widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFixedHeight(E(Mesures().HauteurEnTete));
    FMinuteur = new QTimer(this);
    // The clock shows minutes, so a tick every 30 seconds keeps it at most about half a minute
    // late.
    FMinuteur->setInterval(30000);
    connect(FMinuteur, &QTimer::timeout, this, [this] { TicMinuteur(); });
    FMinuteur->start();
    // Registered under this widget's pointer. The destructor withdraws it, otherwise a later
    // weather report would call into a destroyed object.
    TxMeteo::DefinirSurMeteo(this, [this] { MeteoPubliee(); });
}

TxEnTete::~TxEnTete() { TxMeteo::RetirerSurMeteo(this); }

// A positive FPppFige takes precedence over asking for the resolution. Definir, Disposer and
// paintEvent set it through TxPppFige first, so their many calls to E() work from one figure.
int TxEnTete::Ppp() const { return FPppFige > 0 ? FPppFige : PixelsParPouce(this); }

int TxEnTete::E(int v) const { return Echelle(v, Ppp()); }

// The upper-case form is prepared here once, as both painting and measuring need it.
void TxEnTete::PoserRubrique(const QString& rubrique)
{
    FRubrique = rubrique;
    FRubriqueMajuscules = QLocale().toUpper(rubrique);
}

// Four fonts, rebuilt together when a name, a size or the resolution differs from the stored key:
// 0 the title, 1 the heading with letter spacing, 2 the same without spacing, 3 the request pill.
// genre must be 0 to 3.
const QFont& TxEnTete::Police(int genre) const
{
    const int ppp = Ppp();
    auto cle = std::make_tuple(Polices().Nom, Polices().NomTitre, Polices().Taille, Polices().TaillePetite, Polices().TailleTitre, ppp);
    if (cle != FClePolices) {
        FPolices[0] = PolicePour(Polices().NomTitre, Polices().TailleTitre + 1, true, ppp);
        FPolices[2] = PolicePour(Polices().Nom, Polices().TaillePetite, true, ppp);
        // Slot 1 is a copy of slot 2, which is why 2 is made first.
        FPolices[1] = FPolices[2];
        FPolices[1].setLetterSpacing(QFont::AbsoluteSpacing, E(1));
        FPolices[3] = PolicePour(Polices().Nom, Polices().Taille, true, ppp);
        FClePolices = std::move(cle);
        // Cached widths belong to the old fonts and go with them.
        for (auto& l : FLargeurs)
            l.clear();
    }
    return FPolices[genre];
}

// Police comes first because it may empty the width caches. Asking for the width before it could
// return one measured with the previous font.
int TxEnTete::LargeurDe(int genre, const QString& texte) const
{
    const QFont& f = Police(genre);
    QHash<QString, int>& largeurs = FLargeurs[size_t(genre)];
    auto it = largeurs.find(texte);
    if (it == largeurs.end()) {
        // Titles vary without end, so a cache that reaches 64 texts is emptied whole and fills
        // again.
        if (largeurs.size() >= 64)
            largeurs.clear();
        it = largeurs.insert(texte, Largeur(texte, f));
    }
    return *it;
}

// Sets both texts with a single repaint, limited to what can change. No call to Disposer is
// needed: neither text takes part in the zones on the right.
void TxEnTete::Definir(const QString& rubrique, const QString& titre)
{
    if (rubrique == FRubrique && titre == FTitre)
        return;
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    // The wordmark's zone as last painted, to compare with where the new title would put it.
    const QRect avant = FZoneDemande;
    if (rubrique != FRubrique)
        PoserRubrique(rubrique);
    FTitre = titre;
    // A screen opening changes the title only: the rest keeps its pixels. The
    // wordmark stays too when it does not move, the title being left of it
    // (its glyphs spill a little out of its zone).
    const QRect apres = ZoneMarque();
    if (!apres.isEmpty() && apres == avant)
        update(Zone(0, 0, apres.left() - E(6), height()));
    else
        update(Zone(0, 0, FZoneRecherche.left() - E(16), height()));
}

// Each of these setters ignores an unchanged value, then lays out before repainting: the name, the
// company and the request text feed widths or decide whether a zone exists.
#define ZOV_ECRIRE(nom, champ)                                                                                         \
    void TxEnTete::Set##nom(const QString& v)                                                                          \
    {                                                                                                                   \
        if (v == champ)                                                                                                 \
            return;                                                                                                     \
        champ = v;                                                                                                      \
        Disposer();                                                                                                     \
        update();                                                                                                       \
    }
ZOV_ECRIRE(Titre, FTitre)
ZOV_ECRIRE(NomUtilisateur, FNomUtilisateur)
ZOV_ECRIRE(Initiales, FInitiales)
ZOV_ECRIRE(InfoSociete, FInfoSociete)
ZOV_ECRIRE(Demande, FDemande)
#undef ZOV_ECRIRE

void TxEnTete::SetRubrique(const QString& v)
{
    if (v == FRubrique)
        return;
    PoserRubrique(v);
    update();
}

void TxEnTete::SetAnnonce(const QString& v, TxGenreAnnonce genre)
{
    if (v == FAnnonce && genre == FGenreAnnonce)
        return;
    FAnnonce = v;
    FGenreAnnonce = genre;
    // The pill may move or vanish under the pointer; the next mouse move sets the hover again.
    FSurvolAnnonce = false;
    Disposer();
    update();
}

// The weather zone exists only while TxMeteo has data, and the zones to its left shift when it
// appears, so a repaint alone would not do.
void TxEnTete::MeteoPubliee()
{
    Disposer();
    update();
}

// The repaint moves the clock on even when the weather brings nothing new.
void TxEnTete::TicMinuteur()
{
    TxMeteo::Rafraichir();
    update();
}

// Lays out the right-hand zones in two passes: first with the user zone at its minimum of 210, to
// learn what room is left, then again with that zone widened by as much of the room as its text
// needs. Must run after a change of size, text, weather or search setting.
void TxEnTete::Disposer()
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const int w = width(), h = height();
    const int ppp = Ppp();
    // Gives a box by its right edge, centred in height: in a header 50 high, a box of 34 starts at
    // 8.
    const auto centre = [h](int droite, int largeur, int hauteur) {
        const int haut = (h - hauteur) / 2;
        return Zone(droite - largeur, haut, droite, haut + hauteur);
    };
    // As wide as the name or the dossier and the clock need, beside the
    // avatar, with what the search field leaves once its text is whole.
    const QString horloge = QStringLiteral("  ·  mer. 30 sept.  ·  23:59");
    // Measured on a long sample of the clock and not on the current time, so the zone does not
    // change width as the minutes pass.
    const int texte = std::max(Largeur(FNomUtilisateur, PolicePour(Polices().Nom, Polices().Taille, false, ppp)),
                               Largeur(FInfoSociete + horloge, PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp)));
    // The added 8 + 8 + 30 + 4 are the left margin, the gap, the avatar and the right margin that
    // paintEvent uses. Unscaled, a text of 200 asks for 250, and one of 160 or less stays at 210.
    const int voulue = std::max(E(210), texte + E(8) + E(8) + E(30) + E(4));
    FRechercheMontree = Affichage().RechercheBandeau;
    // What the search field needs to show its prompt whole: the glyph's 30 on the left, the
    // shortcut badge's 52 on the right and a little slack, capped at the field's maximum of 300.
    const int besoinRecherche = std::min(
        E(300), Largeur(QStringLiteral("Rechercher une fonction"), PolicePour(Polices().Nom, Polices().Taille, false, ppp))
                    + E(30) + E(52) + E(4));
    // Places the zones from right to left, each against its neighbour, and returns the width still
    // free once 320 is kept for the title and the search prompt has its due. The result can be
    // negative in a narrow window.
    auto placer = [&](int largeurUtilisateur) {
        FZoneUtilisateur = centre(w - E(12), largeurUtilisateur, E(34));
        FZoneMeteo = TxMeteo::Disponible() ? centre(FZoneUtilisateur.left() - E(10), E(78), E(32)) : QRect();
        FZoneTheme = centre((FZoneMeteo.isEmpty() ? FZoneUtilisateur.left() : FZoneMeteo.left()) - E(10), E(32), E(32));
        if (FAnnonce.isEmpty()) {
            FZoneAnnonce = QRect();
        } else {
            const int t = Largeur(FAnnonce, PolicePour(Polices().Nom, Polices().TaillePetite, true, ppp));
            FZoneAnnonce = centre(FZoneTheme.left() - E(12), t + E(26) + E(18), E(26));
        }
        const int x = FZoneAnnonce.isEmpty() ? FZoneTheme.left() : FZoneAnnonce.left();
        // Between 170 and 300, according to what is left beyond the title's 320. With the search
        // hidden the width is 0, but the zone's left edge still serves as the limit of the title
        // part.
        const int largeur = FRechercheMontree ? std::min(E(300), std::max(E(170), x - E(320))) : 0;
        FZoneRecherche = centre(x - E(16), largeur, E(30));
        return x - E(320) - (FRechercheMontree ? besoinRecherche : 0);
    };
    // Unscaled example: x at 700 and a prompt needing 240 leave 140 free. A wanted width of 330
    // adds min(120, 140) = 120, x drops to 580, and the field gets 260, still enough for its
    // prompt.
    const int libre = placer(E(210));
    if (voulue > E(210) && libre > 0)
        placer(E(210) + std::min(voulue - E(210), libre));
}

void TxEnTete::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disposer();
}

// The middle of the window in this widget's coordinates. For a window 1200 wide with the header
// starting at 200, it is 600 - 200 = 400.
int TxEnTete::CentreFenetre() const
{
    const QWidget* fenetre = window();
    if (!fenetre || fenetre == this)
        return width() / 2;
    return fenetre->width() / 2 - mapTo(fenetre, QPoint(0, 0)).x();
}

// Finds room for the wordmark and the request pill between the title and the search field, and
// returns an empty zone when there is no request text or too little space. It reads
// FZoneRecherche, so Disposer must have run before.
QRect TxEnTete::ZoneMarque()
{
    if (FDemande.isEmpty())
        return {};
    const int ppp = Ppp();
    int a = 0;
    if (!FRubrique.isEmpty())
        a = LargeurDe(2, FRubriqueMajuscules) + E(1) * int(FRubrique.size());
    // The heading is measured without spacing, with one unit added per letter, to match font 1
    // that paints it. The wider of the two lines sets the limit.
    const int bloc = std::max(LargeurDe(0, FTitre), a);
    // Glyph, gap and margins around the request text. paintEvent repeats this sum, and both must
    // change together.
    const int pilule = E(10) + E(18) + E(4) + LargeurDe(3, FDemande) + E(14);
    // The wordmark's width, measured once per size.
    auto cle = std::make_tuple(PoliceMarque(), Polices().TailleTitre, ppp);
    if (cle != FCleLargeurMarque) {
        // A one-pixel image provides a painter to measure with, as this also runs outside a paint
        // event.
        QImage mesure(1, 1, QImage::Format_ARGB32);
        QPainter p(&mesure);
        p.setFont(PolicePour(PoliceMarque(), Polices().TailleTitre, true, ppp));
        FLargeurMarque = LargeurMarque(p, CMarque);
        FCleLargeurMarque = std::move(cle);
    }
    const int l = FLargeurMarque + E(12) + pilule;
    const int lo = E(20) + bloc + E(24);
    const int hi = FZoneRecherche.left() - E(24);
    // Besides hiding what does not fit, this guarantees lo <= hi - l, which std::clamp requires.
    if (hi - lo < l)
        return {};
    // Centred on the window, then pushed inside the limits. With lo 200, hi 700 and l 300, a
    // centre of 400 gives 250, while a centre of 320 would give 170 and is moved to 200.
    const int debut = std::clamp(CentreFenetre() - l / 2, lo, hi - l);
    return Zone(debut, 0, debut + l, height() - 1);
}

// ----- Pointer -----------------------------------------------------------------

void TxEnTete::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    // The theme button alone answers two buttons: left passes 1 for the next theme, right passes
    // -1 for the previous one. The remaining zones take the left button.
    if (FZoneTheme.contains(p) && OnTheme) {
        if (e->button() == Qt::LeftButton)
            OnTheme(this, 1);
        else if (e->button() == Qt::RightButton)
            OnTheme(this, -1);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // A click on a zone with no handler set does nothing.
    const auto lever = [this](const TxSurNotification& evt) {
        if (evt)
            evt(this);
    };
    if (FRechercheMontree && FZoneRecherche.contains(p))
        lever(OnRecherche);
    else if (FZoneUtilisateur.contains(p))
        lever(OnUtilisateur);
    else if (!FZoneAnnonce.isEmpty() && FZoneAnnonce.contains(p))
        lever(OnAnnonce);
    else if (!FZoneDemande.isEmpty() && FZoneDemande.contains(p))
        lever(OnDemande);
}

void TxEnTete::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const bool recherche = FRechercheMontree && FZoneRecherche.contains(p);
    const bool utilisateur = FZoneUtilisateur.contains(p);
    const bool theme = FZoneTheme.contains(p);
    const bool annonce = !FZoneAnnonce.isEmpty() && FZoneAnnonce.contains(p);
    const bool demande = !FZoneDemande.isEmpty() && FZoneDemande.contains(p);
    // Most moves stay within the same zone; leaving here avoids a repaint and a new tooltip for
    // each of them.
    if (recherche == FSurvolRecherche && utilisateur == FSurvolUtilisateur && theme == FSurvolTheme
        && annonce == FSurvolAnnonce && demande == FSurvolDemande)
        return;
    FSurvolRecherche = recherche;
    FSurvolUtilisateur = utilisateur;
    FSurvolTheme = theme;
    FSurvolAnnonce = annonce;
    FSurvolDemande = demande;
    setCursor(recherche || utilisateur || theme || annonce || demande ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (theme)
        setToolTip(Format(Traduire(QStringLiteral("Thème : %s. Clic : le suivant, clic droit : le précédent.")),
                          {Traduire(NomTheme(ThemeCourant()))}));
    else if (annonce)
        setToolTip(Traduire(QStringLiteral("Une version plus récente de Zov Rorade est disponible. Clic : en savoir plus.")));
    else if (demande)
        setToolTip(Traduire(QStringLiteral("Poser une question au support, proposer une idée ou signaler un problème.")));
    else
        setToolTip(QString());
    // Hover colours are spread over several zones, so the header is repainted whole.
    update();
}

// No move event arrives once the pointer is outside, so the hover has to be cleared here.
void TxEnTete::leaveEvent(QEvent* e)
{
    if (FSurvolRecherche || FSurvolUtilisateur || FSurvolTheme || FSurvolAnnonce || FSurvolDemande) {
        FSurvolRecherche = FSurvolUtilisateur = FSurvolTheme = FSurvolAnnonce = FSurvolDemande = false;
        setCursor(Qt::ArrowCursor);
        update();
    }
    QWidget::leaveEvent(e);
}

// ----- Painting ------------------------------------------------------------------

void TxEnTete::PeindreMeteo(QPainter& p) const
{
    const TxTempsQuIlFait temps = TxMeteo::Temps();
    if (temps == tqInconnu)
        return;
    const TxCouleursTheme& c = Couleurs();
    const QRect m = FZoneMeteo;
    const QRect s(m.left(), m.top(), m.height(), m.height());
    const int cx = (s.left() + Droite(s)) / 2, cy = (s.top() + Bas(s)) / 2;
    const int r = s.height() / 2 - E(4);
    const TColor nuage = Melanger(c.Surface, c.TexteFaible, 0.55f);
    const TColor soleil = c.Alerte;
    const TColor goutte = c.Accent;
    const auto disque = [&p](int x, int y, int k, TColor couleur) { RemplirArrondi(p, Zone(x - k, y - k, x + k, y + k), k, couleur); };
    // A cloud of nominal width t: two discs of unequal size over a flat rounded base.
    const auto nuageEn = [&](int x, int y, int t) {
        disque(x - t / 3, y, t / 4, nuage);
        disque(x + t / 4, y, t / 3, nuage);
        RemplirArrondi(p, Zone(x - t / 2, y - t / 6, x + t / 2, y + t / 4), t / 6, nuage);
    };
    // Three slanted drops, 5 units apart, each ending 2 units further left than it began. Rain and
    // showers share it.
    const auto pluie = [&] {
        nuageEn(cx, cy - E(3), r + E(2));
        for (int i = 0; i <= 2; ++i)
            TracerLigne(p, cx - E(5) + i * E(5), cy + E(5), cx - E(7) + i * E(5), cy + E(10), goutte);
    };
    switch (temps) {
    case tqSoleil:
        // Eight rays, one every 45 degrees. With r at 12 and no scaling they run from 11 to 15,
        // and the disc of radius 9 leaves a gap before them.
        for (int i = 0; i <= 7; ++i) {
            const double a = i * M_PI / 4;
            TracerLigne(p, cx + Arrondir((r - E(1)) * std::cos(a)), cy + Arrondir((r - E(1)) * std::sin(a)),
                        cx + Arrondir((r + E(3)) * std::cos(a)), cy + Arrondir((r + E(3)) * std::sin(a)), soleil);
        }
        disque(cx, cy, r - E(3), soleil);
        break;
    case tqPeuNuageux:
        disque(cx - E(3), cy - E(3), r - E(3), soleil);
        nuageEn(cx + E(2), cy + E(3), r + E(3));
        break;
    case tqNuageux:
        nuageEn(cx, cy, r + E(4));
        break;
    case tqBrouillard:
        nuageEn(cx, cy - E(3), r + E(2));
        // Each fog line is 3 units lower and 1 unit shorter at both ends than the one before.
        for (int i = 0; i <= 2; ++i)
            TracerLigne(p, s.left() + E(3) + i * E(1), cy + E(5) + i * E(3), Droite(s) - E(3) - i * E(1), cy + E(5) + i * E(3), nuage);
        break;
    case tqPluie:
        pluie();
        break;
    case tqAverse:
        disque(cx - E(4), cy - E(5), r - E(5), soleil);
        pluie();
        break;
    case tqNeige:
        nuageEn(cx, cy - E(3), r + E(2));
        for (int i = 0; i <= 2; ++i)
            disque(cx - E(5) + i * E(5), cy + E(8), E(2), goutte);
        break;
    case tqOrage: {
        nuageEn(cx, cy - E(3), r + E(2));
        p.save();
        p.setPen(QPen(VersQColor(soleil), E(2)));
        const QPoint eclair[] = {{cx + E(2), cy + E(4)}, {cx - E(3), cy + E(9)}, {cx + E(1), cy + E(9)}, {cx - E(2), cy + E(13)}};
        p.drawPolyline(eclair, 4);
        p.restore();
        break;
    }
    case tqInconnu:
        return;
    }
    PreparerPolice(p, Polices().Nom, Polices().Taille, true, c.Texte, Ppp());
    EcrireTexte(p, Format(QStringLiteral("%d°"), {Arrondir(TxMeteo::Temperature())}), Zone(Droite(s) + E(2), m.top(), Droite(m), Bas(m)),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
}

// Uses font 1, whose letter spacing ZoneMarque allows for when it measures the heading.
void TxEnTete::PeindreRubrique(QPainter& p, const QRect& zone) const
{
    p.setFont(Police(1));
    p.setPen(VersQColor(Couleurs().TexteFaible));
    EcrireTexte(p, FRubriqueMajuscules, zone, FormatLigne);
}

void TxEnTete::paintEvent(QPaintEvent* e)
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    // The display setting can change without a call to this widget, so it is compared here with
    // the one last laid out, before anything is drawn.
    if (Affichage().RechercheBandeau != FRechercheMontree)
        Disposer();
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int w = width(), h = height();
    const int ppp = Ppp();
    RemplirRect(p, rect(), c.Surface);
    TracerLigne(p, 0, h - 1, w, h - 1, c.Bordure);

    // Heading and title.
    const int r = FZoneRecherche.left() - E(16);
    // With a heading, two lines share the height; without one, the title is centred in the full
    // height.
    if (!FRubrique.isEmpty()) {
        PeindreRubrique(p, Zone(E(20), E(9), r, E(23)));
        p.setFont(Police(0));
        p.setPen(VersQColor(c.Texte));
        EcrireTexte(p, FTitre, Zone(E(20), E(23), r, E(46)), FormatLigne);
    } else {
        p.setFont(Police(0));
        p.setPen(VersQColor(c.Texte));
        EcrireTexte(p, FTitre, Zone(E(20), 0, r, h), FormatLigne);
    }

    // Wordmark and request pill.
    FZoneDemande = ZoneMarque();
    // The zone is widened by 6 on both sides for glyphs that spill over, matching the margin
    // Definir leaves in its partial repaint.
    if (!FZoneDemande.isEmpty() && FZoneDemande.adjusted(-E(6), 0, E(6), 0).intersects(e->rect())) {
        PreparerPolice(p, PoliceMarque(), Polices().TailleTitre, true, EstSombre(c.Surface) ? c.Texte : Rgb(0x00, 0x20, 0x60), ppp);
        DessinerMarqueDans(p, CMarque, FZoneDemande);
        const QFont& police = Police(3);
        const int largeur = E(10) + E(18) + E(4) + LargeurDe(3, FDemande) + E(14);
        const int haut = (h - E(28)) / 2;
        // The pill sits at the right end of the zone, and the wordmark has what remains on its
        // left.
        const QRect pilule = Zone(Droite(FZoneDemande) - largeur, haut, Droite(FZoneDemande), haut + E(28));
        RemplirArrondi(p, pilule, pilule.height() / 2, FSurvolDemande ? c.AccentPale : c.Accent);
        const TColor contenu = FSurvolDemande ? c.Accent : c.TexteSurAccent;
        DessinerGlyphe(p, GlypheMessage, Zone(pilule.left() + E(10), pilule.top(), pilule.left() + E(10) + E(18), Bas(pilule)), E(14), contenu);
        p.setFont(police);
        p.setPen(VersQColor(contenu));
        EcrireTexte(p, FDemande, Zone(pilule.left() + E(10) + E(18) + E(4), pilule.top(), Droite(pilule) - E(10), Bas(pilule)),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
    }

    // The title part holds the wordmark too; what follows is right of it.
    if (e->rect().right() < r)
        return;

    // Search box.
    if (FRechercheMontree && !FZoneRecherche.isEmpty()) {
        const QRect b = FZoneRecherche;
        const int rayon = E(Mesures().RayonPetit + 2);
        RemplirArrondi(p, b, rayon, FSurvolRecherche ? c.Surface : c.Fond);
        TracerArrondi(p, b, rayon, FSurvolRecherche ? c.Accent : c.Bordure, 1);
        DessinerGlyphe(p, GlypheLoupe, Zone(b.left() + E(6), b.top(), b.left() + E(28), Bas(b)), E(13), c.TexteFaible);
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, c.TexteFaible, ppp);
        EcrireTexte(p, QStringLiteral("Rechercher une fonction"), Zone(b.left() + E(30), b.top(), Droite(b) - E(52), Bas(b)), FormatLigne);
        // The badge stays within the 52 units that the prompt's text zone leaves on the right.
        const QRect badge = Zone(Droite(b) - E(48), b.top() + E(6), Droite(b) - E(7), Bas(b) - E(6));
        RemplirArrondi(p, badge, E(3), c.Bordure);
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, ppp);
        EcrireTexte(p, QStringLiteral("Ctrl+K"), badge, Qt::AlignCenter | ftLigneSeule);
    }

    // User zone.
    const QRect u = FZoneUtilisateur;
    if (FSurvolUtilisateur)
        RemplirArrondi(p, u, E(Mesures().RayonPetit + 2), c.Fond);
    const int d = E(30);
    const int hautAvatar = u.top() + (u.height() - d) / 2;
    const QRect avatar = Zone(Droite(u) - E(4) - d, hautAvatar, Droite(u) - E(4), hautAvatar + d);
    RemplirArrondi(p, avatar, d / 2, c.Accent);
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.TexteSurAccent, ppp);
    EcrireTexte(p, FInitiales, avatar, Qt::AlignCenter | ftLigneSeule);
    // From the left margin of 8 to 8 before the avatar, the same margins Disposer counted. The
    // second line is this one moved down by 15.
    const QRect ligne = Zone(u.left() + E(8), u.top() + E(1), avatar.left() - E(8), u.top() + E(16));
    PreparerPolice(p, Polices().Nom, Polices().Taille, false, c.Texte, ppp);
    EcrireTexte(p, FNomUtilisateur, ligne, Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    // The date is always in French, whatever the default locale.
    QString seconde = QLocale(QLocale::French).toString(QDateTime::currentDateTime(), QStringLiteral("ddd d MMM  ·  HH:mm"));
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, ppp);
    if (!FInfoSociete.isEmpty()) {
        // Too long for the zone, the company gives way first: the clock stays whole.
        const QString suite = QStringLiteral("  ·  ") + seconde;
        const QString societe =
            p.fontMetrics().elidedText(FInfoSociete, Qt::ElideRight, std::max(0, ligne.width() - LargeurTexte(p, suite)));
        // When nothing of the name fits but the ellipsis, the clock is shown alone, without a
        // separator.
        if (!societe.isEmpty() && societe != QStringLiteral("…"))
            seconde = societe + suite;
    }
    EcrireTexte(p, seconde, ligne.translated(0, E(15)), Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule | ftEllipse);

    if (!FZoneMeteo.isEmpty())
        PeindreMeteo(p);

    // Theme button.
    const QRect t = FZoneTheme;
    if (FSurvolTheme) {
        RemplirArrondi(p, t, E(Mesures().RayonPetit + 2), c.AccentPale);
        DessinerGlyphe(p, GlyphePalette, t, E(16), c.Accent);
    } else {
        TracerArrondi(p, t, E(Mesures().RayonPetit + 2), c.Bordure, 1);
        DessinerGlyphe(p, GlyphePalette, t, E(16), c.TexteFaible);
    }

    // Announcement pill.
    if (!FZoneAnnonce.isEmpty()) {
        const QRect a = FZoneAnnonce;
        RemplirArrondi(p, a, a.height() / 2, FSurvolAnnonce ? c.AccentPale : c.Accent);
        const TColor contenu = FSurvolAnnonce ? c.Accent : c.TexteSurAccent;
        DessinerGlyphe(p, GlypheCarteContact, Zone(a.left() + E(8), a.top(), a.left() + E(8) + E(18), Bas(a)), E(14), contenu);
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, contenu, ppp);
        // Disposer gave the pill the text's width plus 26 and 18. The glyph takes the 26, and
        // centring splits the 18 into 9 on both sides, clear of the rounded end.
        EcrireTexte(p, FAnnonce, Zone(a.left() + E(8) + E(18), a.top(), Droite(a), Bas(a)), Qt::AlignCenter | ftLigneSeule);
    }
}

} // namespace zov
