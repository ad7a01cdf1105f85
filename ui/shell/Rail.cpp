#include "ui/shell/Rail.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Versions.h"
#include "ui/foundation/Dessin.h"
#include "ui/shell/Bandeaux.h"

#include <QCursor>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPanGesture>
#include <QRawFont>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace zov {

namespace {

struct TxPiedRail {
    const char* Cle;
    const char16_t* Libelle;
    int Glyphe;
};

constexpr TxPiedRail CPied[] = {
    {"SYS.APROPOS", u"À propos", 0xE946},
    {"ADMIN.DOSSIERS", u"Changer de dossier", 0xE8DA},
    {"SYS.DECONNEXION", u"Se déconnecter", 0xF3B1},
    {"SYS.QUITTER", u"Quitter", 0xE7E8},
};

// Keys compare without case, one letter for one: a key of another length
// differs, which spares the comparison of most of the rail's keys.
bool MemeCle(const QString& a, const QString& b) { return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

TxRail::TxRail(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    for (const TxPiedRail& p : CPied) {
        auto n = std::make_unique<TxNoeudNav>();
        n->Cle = QString::fromLatin1(p.Cle);
        n->Libelle = Traduire(QString::fromUtf16(p.Libelle));
        n->Glyphe = p.Glyphe;
        FNoeudsPied.push_back(std::move(n));
    }
    grabGesture(Qt::PanGesture);
    setFixedWidth(E(Mesures().LargeurRail));
}

TxRail::~TxRail() = default;

int TxRail::Ppp() const { return FPppFige > 0 ? FPppFige : PixelsParPouce(this); }

int TxRail::E(int v) const { return Echelle(v, Ppp()); }

int TxRail::HauteurMarque() const { return E(Mesures().HauteurEnTete); }

int TxRail::HauteurPied() const { return E(10) + int(FPied.size()) * E(30) + E(28); }

int TxRail::HautPied() const { return height() - HauteurPied(); }

int TxRail::HauteurVisible() const { return height() - HauteurMarque() - HauteurPied(); }

int TxRail::LargeurBarre() const { return FReduit ? E(6) : E(14); }

int TxRail::Pas() const { return std::max(E(32), HauteurVisible() - E(32)); }

bool TxRail::Depasse() const { return HauteurVisible() < FHauteurContenu; }

QRect TxRail::ZoneMenu() const { return Zone(0, HauteurMarque(), width(), HautPied()); }

QRect TxRail::ZoneBascule() const
{
    return QRect(E(9), (HauteurMarque() - E(38)) / 2, E(38), E(38));
}

QRect TxRail::ZoneBarre() const
{
    if (!Depasse())
        return {};
    const QRect r = Zone(width() - LargeurBarre() - 1, HauteurMarque() + E(4), width() - 1, HautPied() - E(4));
    return r.height() > 0 ? r : QRect();
}

QRect TxRail::ZoneCurseur() const
{
    const QRect barre = ZoneBarre();
    if (barre.isEmpty())
        return {};
    const int b = barre.height();
    const int visible = HauteurVisible();
    const int t = std::clamp(Arrondir(double(b) * visible / FHauteurContenu), std::min(b, E(24)), b);
    const int haut = barre.top() + Arrondir(double(b - t) * FOffsetY / std::max(1, FHauteurContenu - visible));
    const int retrait = FReduit ? E(1) : E(2);
    return Zone(barre.left() + retrait, haut, Droite(barre) - retrait, haut + t);
}

QRect TxRail::ZoneDe(const QString& cle) const
{
    for (const TxItemRail& i : FItems)
        if (i.Genre != giSeparateur && MemeCle(i.Noeud->Cle, cle))
            return i.Zone.translated(0, -FOffsetY);
    return {};
}

bool TxRail::EstSection(const TxNoeudNav* n) const { return n->EstRubrique() && (!n->Parametrable || n->AUneEntree()); }

void TxRail::Reconstruire()
{
    Disposer();
    update();
}

void TxRail::Disposer()
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const int w = width();
    FItems.clear();
    FPied.clear();
    const bool dossiers = Session().A(QStringLiteral("ADMIN.DOSSIERS"), dVoir);
    QVector<TxNoeudNav*> pied;
    for (const auto& n : FNoeudsPied)
        if (dossiers || n->Cle != QLatin1String("ADMIN.DOSSIERS"))
            pied << n.get();
    const int hautPied = height() - (E(10) + int(pied.size()) * E(30) + E(28));
    int y = hautPied + E(8);
    for (TxNoeudNav* n : pied) {
        FPied.append({n, giEntree, Zone(E(6), y, w - E(6), y + E(30))});
        y += E(30);
    }

    TxNavigation& nav = Navigation();
    const int hauteurRubrique = E(Mesures().HauteurElementRail);
    y = HauteurMarque() + E(6);
    for (const auto& r : nav.Racine()->Enfants()) {
        if (!nav.RubriqueVisible(r.get()))
            continue;
        FItems.append({r.get(), giRubrique, Zone(E(6), y, w - E(6), y + hauteurRubrique)});
        y += hauteurRubrique + E(2);
        if (FReduit || !r->Deplie)
            continue;
        bool auDebut = true, apresSous = false;
        for (const auto& e : r->Enfants()) {
            if (e->EstSeparateur) {
                if (auDebut)
                    continue;
                FItems.append({e.get(), giSeparateur, Zone(E(24), y, w - E(14), y + E(9))});
                y += E(9);
                auDebut = true;
                apresSous = false;
                continue;
            }
            if (!nav.Visible(e->Cle))
                continue;
            int hauteur;
            if (e->Niveau < 1) {
                hauteur = E(32);
                if (apresSous)
                    y += E(4);
            } else {
                hauteur = E(20);
                y -= E(4);
            }
            FItems.append({e.get(), giEntree, Zone(E(6), y, w - E(6), y + hauteur)});
            y += hauteur;
            auDebut = false;
            apresSous = e->Niveau > 0;
        }
        y += E(4);
    }
    FHauteurContenu = y - HauteurMarque();
    if (Depasse() && !FReduit) {
        const int limite = w - LargeurBarre() - 1 - E(2);
        for (TxItemRail& i : FItems)
            if (Droite(i.Zone) > limite)
                i.Zone.setRight(limite - 1);
    }
    FSurvol = std::min(FSurvol, int(FItems.size()) - 1);
    FSurvolPied = std::min(FSurvolPied, int(FPied.size()) - 1);
    SetOffsetY(FOffsetY);
}

void TxRail::SetOffsetY(int offset)
{
    const int v = std::clamp(offset, 0, std::max(0, FHauteurContenu - HauteurVisible()));
    if (v == FOffsetY)
        return;
    FOffsetY = v;
    update();
}

void TxRail::MontrerPlage(int haut, int bas)
{
    int c = FOffsetY;
    if (bas - c > HautPied())
        c = bas - HautPied();
    if (haut - c < HauteurMarque())
        c = haut - HauteurMarque();
    SetOffsetY(c);
}

void TxRail::RevelerSection(const TxNoeudNav* rubrique)
{
    if (!Depasse())
        return;
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Noeud != rubrique || FItems[i].Genre != giRubrique)
            continue;
        int bas = Bas(FItems[i].Zone);
        for (qsizetype j = i + 1; j < FItems.size() && FItems[j].Genre != giRubrique; ++j)
            bas = Bas(FItems[j].Zone);
        MontrerPlage(FItems[i].Zone.top() - E(2), bas + E(4));
        return;
    }
}

void TxRail::RevelerCle(const QString& cle)
{
    if (!Depasse())
        return;
    for (const TxItemRail& i : FItems)
        if (i.Genre != giSeparateur && MemeCle(i.Noeud->Cle, cle)) {
            MontrerPlage(i.Zone.top() - E(2), Bas(i.Zone) + E(2));
            return;
        }
}

void TxRail::Reveler(const QString& cle)
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    TxNavigation& nav = Navigation();
    TxNoeudNav* n = nav.Trouver(cle);
    if (!n)
        return;
    TxNoeudNav* parent = n->Parent();
    const bool sousRubrique = parent && parent != nav.Racine();
    if (sousRubrique)
        for (const auto& r : nav.Racine()->Enfants())
            r->Deplie = r.get() == parent;
    // Opening a screen of the section already shown changes two items only:
    // the whole rail is repainted only when its layout or offset moves.
    const QVector<TxItemRail> avant = FItems;
    const QVector<bool> choisisAvant = Choisis();
    const int offsetAvant = FOffsetY;
    FCleActive = cle;
    Disposer();
    if (sousRubrique)
        RevelerSection(parent);
    RevelerCle(cle);
    const auto memes = [](const TxItemRail& a, const TxItemRail& b) {
        return a.Noeud == b.Noeud && a.Genre == b.Genre && a.Zone == b.Zone;
    };
    if (FOffsetY != offsetAvant || !std::equal(avant.begin(), avant.end(), FItems.begin(), FItems.end(), memes)) {
        update();
        return;
    }
    MajActifs(choisisAvant);
}

bool TxRail::SectionOuverte() const
{
    for (const auto& r : Navigation().Racine()->Enfants())
        if (r->Deplie && r->EstRubrique())
            return true;
    return false;
}

bool TxRail::Choisi(int index, bool ouverte) const
{
    const TxItemRail& item = FItems[index];
    if (item.Genre == giSeparateur)
        return false;
    const TxNoeudNav* n = item.Noeud;
    bool choisi = !FCleActive.isEmpty() && MemeCle(n->Cle, FCleActive);
    if (item.Genre == giRubrique) {
        if (choisi && ouverte)
            choisi = false;
        if (n->EstRubrique() && n->Deplie)
            choisi = true;
    }
    return choisi;
}

QVector<bool> TxRail::Choisis() const
{
    const bool ouverte = SectionOuverte();
    QVector<bool> v(FItems.size());
    for (int i = 0; i < int(FItems.size()); ++i)
        v[i] = Choisi(i, ouverte);
    return v;
}

void TxRail::MajActifs(const QVector<bool>& avant)
{
    // Only the items whose highlight comes or goes: the open heading keeps its own.
    const bool ouverte = SectionOuverte();
    for (int i = 0; i < int(FItems.size()); ++i)
        if (i >= avant.size() || avant[i] != Choisi(i, ouverte))
            update(FItems[i].Zone.translated(0, -FOffsetY).adjusted(-1, -1, 1, 1));
}

void TxRail::SetCleActive(const QString& cle)
{
    if (MemeCle(cle, FCleActive))
        return;
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const QVector<bool> avant = Choisis();
    FCleActive = cle;
    MajActifs(avant);
}

void TxRail::SetReduit(bool reduit)
{
    if (reduit == FReduit)
        return;
    FReduit = reduit;
    setFixedWidth(E(FReduit ? Mesures().LargeurRailReduite : Mesures().LargeurRail));
    Reconstruire();
    if (OnBasculeReduit)
        OnBasculeReduit(this);
}

// ----- Pointer -----------------------------------------------------------------

int TxRail::ItemSous(const QPoint& p) const
{
    if (p.y() < HauteurMarque() || p.y() >= HautPied() || ZoneBarre().contains(p))
        return -1;
    for (qsizetype i = 0; i < FItems.size(); ++i)
        if (FItems[i].Genre != giSeparateur && FItems[i].Zone.translated(0, -FOffsetY).contains(p))
            return int(i);
    return -1;
}

int TxRail::PiedSous(const QPoint& p) const
{
    for (qsizetype i = 0; i < FPied.size(); ++i)
        if (FPied[i].Zone.contains(p))
            return int(i);
    return -1;
}

void TxRail::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    FCtrlAuClic = e->modifiers().testFlag(Qt::ControlModifier);
    const QPoint p = e->position().toPoint();
    if (ZoneBascule().contains(p)) {
        SetReduit(!FReduit);
        return;
    }
    const QRect barre = ZoneBarre();
    if (barre.contains(p)) {
        const QRect curseur = ZoneCurseur();
        if (curseur.contains(p)) {
            FTraineBarre = true;
            FDepartSouris = p.y();
            FDepartOffset = FOffsetY;
            update();
        } else {
            FSensPiste = p.y() < curseur.top() ? -1 : 1;
            SetOffsetY(FOffsetY + Pas() * FSensPiste);
            if (!FTimerPiste) {
                FTimerPiste = new QTimer(this);
                connect(FTimerPiste, &QTimer::timeout, this, [this] { Paginer(); });
            }
            FTimerPiste->start(350);
        }
        return;
    }
    const int pied = PiedSous(p);
    if (pied >= 0) {
        if (OnSelection)
            OnSelection(this, FPied[pied].Noeud);
        return;
    }
    const int i = ItemSous(p);
    if (i < 0)
        return;
    TxNoeudNav* n = FItems[i].Noeud;
    if (FItems[i].Genre == giEntree) {
        if (OnSelection)
            OnSelection(this, n);
        return;
    }
    if (FReduit) {
        FReduit = false;
        setFixedWidth(E(Mesures().LargeurRail));
        if (OnBasculeReduit)
            OnBasculeReduit(this);
    }
    TxNavigation& nav = Navigation();
    if (EstSection(n)) {
        for (const auto& r : nav.Racine()->Enfants())
            if (r.get() != n)
                r->Deplie = false;
        n->Deplie = !n->Deplie;
        Reconstruire();
        if (n->Deplie)
            RevelerSection(n);
        return;
    }
    for (const auto& r : nav.Racine()->Enfants())
        r->Deplie = false;
    Reconstruire();
    if (OnSelection)
        OnSelection(this, n);
}

void TxRail::Survoler(const QPoint& p)
{
    const int item = ItemSous(p);
    const bool bascule = ZoneBascule().contains(p);
    const int pied = PiedSous(p);
    const bool barre = ZoneBarre().contains(p);
    if (item == FSurvol && bascule == FSurvolBascule && pied == FSurvolPied && barre == FSurvolBarre)
        return;
    FSurvol = item;
    FSurvolBascule = bascule;
    FSurvolPied = pied;
    FSurvolBarre = barre;
    update();
}

void TxRail::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (FTraineBarre) {
        const int course = ZoneBarre().height() - ZoneCurseur().height();
        if (course > 0)
            SetOffsetY(FDepartOffset + Arrondir(double(p.y() - FDepartSouris) * (FHauteurContenu - HauteurVisible()) / course));
        return;
    }
    Survoler(p);
}

void TxRail::mouseReleaseEvent(QMouseEvent* e)
{
    if (FTimerPiste)
        FTimerPiste->stop();
    if (FTraineBarre) {
        FTraineBarre = false;
        update();
    }
    QWidget::mouseReleaseEvent(e);
}

void TxRail::Paginer()
{
    FTimerPiste->setInterval(60);
    if (!Depasse()) {
        FTimerPiste->stop();
        return;
    }
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (!ZoneBarre().contains(p))
        return;
    const QRect curseur = ZoneCurseur();
    const bool auDela = FSensPiste < 0 ? p.y() < curseur.top() : p.y() >= Bas(curseur);
    if (auDela) {
        const int avant = FOffsetY;
        SetOffsetY(FOffsetY + Pas() * FSensPiste);
        if (FOffsetY != avant)
            return;
    }
    FTimerPiste->stop();
}

void TxRail::wheelEvent(QWheelEvent* e)
{
    if (!Depasse()) {
        QWidget::wheelEvent(e);
        return;
    }
    SetOffsetY(FOffsetY - E(48) * (e->angleDelta().y() / 120));
    e->accept();
}

void TxRail::leaveEvent(QEvent* e)
{
    if (FSurvol >= 0 || FSurvolBascule || FSurvolPied >= 0 || FSurvolBarre) {
        FSurvol = -1;
        FSurvolBascule = false;
        FSurvolPied = -1;
        FSurvolBarre = false;
        update();
    }
    QWidget::leaveEvent(e);
}

bool TxRail::event(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        auto* pan = static_cast<QPanGesture*>(g->gesture(Qt::PanGesture));
        if (!pan)
            return QWidget::event(e);
        if (!Depasse()) {
            g->ignore(pan);
            return QWidget::event(e);
        }
        if (pan->state() != Qt::GestureStarted)
            SetOffsetY(FOffsetY - int(std::lround(pan->delta().y())));
        g->accept(pan);
        return true;
    }
    return QWidget::event(e);
}

void TxRail::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Reconstruire();
}

// ----- Painting ------------------------------------------------------------------

void TxRail::Fond(QPainter& p, const QRect& r) const
{
    const TxCouleursTheme& c = Couleurs();
    const int h = std::max(1, height());
    const int w = std::max(1, width());
    // The gradient and its two halos cost more than a whole repaint of the
    // items: made once per size and colours, then copied. Their geometry
    // stays with the size: a new theme only recolours it.
    const std::array<uint32_t, 6> cle{uint32_t(w), uint32_t(h), uint32_t(c.RailDegradeHaut), uint32_t(c.RailDegradeBas),
                                      uint32_t(c.RailAccent), uint32_t(c.RailTexte)};
    if (cle != FCleFond || FImageFond.isNull()) {
        if (FFondHalos.Taille() != QSize(w, h))
            FFondHalos = TxFondHalos(QSize(w, h), {{QPoint(w / 8, h - h / 12), w + w / 4, h / 2, 64},
                                                   {QPoint(w + w / 10, h / 14), w - w / 4, h / 4, 34}});
        FFondHalos.Peindre(FImageFond, c.RailDegradeHaut, c.RailDegradeBas,
                           {c.RailAccent, Melanger(c.RailAccent, c.RailTexte, 0.35f)});
        FCleFond = cle;
    }
    p.drawImage(r, FImageFond, r);
}

// The scroll bar's track and thumb are tall rounded fills, which the raster
// engine spreads over threads at every paint: drawn once per size and colour,
// then copied.
void TxRail::Pilule(QPainter& p, const QRect& r, int rayon, TColor c, uint8_t alpha) const
{
    Forme(p, r, 0, {gfPilule, rayon, c, alpha},
          [&](QPainter& q, const QRect& z) { RemplirArrondi(q, z, rayon, c, alpha); });
}

// A one-colour shape drawn onto transparent pixels and copied over the
// background gives the pixels of the same shape drawn straight onto it (a
// gradient does not: it rounds otherwise). The pixmap keeps the rail's columns.
void TxRail::Forme(QPainter& p, const QRect& r, int marge, const TxSorteForme& sorte,
                   const std::function<void(QPainter&, const QRect&)>& dessin) const
{
    if (r.isEmpty())
        return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const TxCleForme k{r.left(), r.width(), r.height(), marge, ratio, sorte};
    // Only the shape's columns are kept: the transparent ones on its left
    // leave the pixels under them as they are, and cost a blend each (the
    // whole rail's width for the scroll bar).
    const int gauche = ratio == 1 ? std::max(0, r.left() - marge - 1) : 0;
    auto it = FFormes.find(k);
    if (it == FFormes.end()) {
        if (FFormes.size() >= 32)
            FFormes.clear();
        // Drawn in them only, moved a whole number of pixels: a new scroll
        // bar length does not fill and cut a picture of the rail's width.
        QImage image(QSize(r.left() + r.width() + marge - gauche, r.height() + 2 * marge) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter q(&image);
        q.translate(-gauche, marge - r.top());
        dessin(q, r);
        q.end();
        it = FFormes.insert(k, image);
    }
    p.drawImage(QPointF(gauche, r.top() - marge), *it);
}

namespace {

bool GImagesDeRepos = true;

} // namespace

const QFont& TxRail::Police(int genre) const
{
    const int ppp = Ppp();
    auto cle = std::make_tuple(Polices().Nom, Polices().Taille, Polices().TaillePetite, ppp);
    if (cle != FClePolices) {
        FPolices[0] = PolicePour(Polices().Nom, Polices().Taille, true, ppp);
        FPolices[1] = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
        FPolices[2] = FPolices[1];
        FPolices[2].setItalic(true);
        FPolices[3] = PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp);
        FClePolices = std::move(cle);
    }
    return FPolices[genre];
}

namespace {

// The ink blended in order into the pixels of its box (pas: pixels from a
// row to the next), as Qt blends a glyph: s = table[a], then s over the pixel.
void Fondre(uint32_t* pixels, qsizetype pas, const std::vector<uint32_t>& encre, const std::array<uint32_t, 256>& table)
{
    for (const uint32_t e : encre) {
        uint32_t& d = pixels[qsizetype(e >> 20) * pas + ((e >> 8) & 0xFFF)];
        const uint32_t s = table[e & 0xFF];
        d = s + MulOctets(d, 255 - (s >> 24));
    }
}

// The coverage of a mask drawn in white on transparent pixels where it has
// any, at coin in the rail; empty when none.
TxCoucheEncre Couche(const QImage& masque, const QPoint& coin)
{
    int gauche = masque.width(), droite = -1, haut = masque.height(), bas = -1;
    for (int y = 0; y < masque.height(); ++y) {
        const auto* m = reinterpret_cast<const uint32_t*>(masque.constScanLine(y));
        for (int x = 0; x < masque.width(); ++x)
            if (m[x] >> 24) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    }
    TxCoucheEncre c;
    if (droite < 0)
        return c;
    c.Place = QRect(coin.x() + gauche, coin.y() + haut, droite - gauche + 1, bas - haut + 1);
    c.Couverture.resize(qsizetype(c.Place.width()) * c.Place.height());
    char* o = c.Couverture.data();
    for (int y = haut; y <= bas; ++y) {
        const auto* m = reinterpret_cast<const uint32_t*>(masque.constScanLine(y));
        for (int x = gauche; x <= droite; ++x)
            *o++ = char(m[x] >> 24);
    }
    return c;
}

} // namespace

void TxRail::Encrer(QPainter& p, const TxCleEncre& cle, TColor couleur, const TxDessinEncre& dessin,
                    const TxDecoupe& decoupe) const
{
    QImage* support = FSupportEncre;
    if (!support) {
        dessin(p, couleur);
        return;
    }
    const QPoint decalage(int(p.deviceTransform().dx()), int(p.deviceTransform().dy()));
    auto it = FEncres.constFind(cle);
    if (it == FEncres.cend()) {
        if (!FSaisieEncre) {
            dessin(p, couleur);
            return;
        }
        if (FEncres.size() >= 512)
            FEncres.clear();
        FEncres.insert(cle, Saisir(p, *support, decalage, cle, couleur, dessin, decoupe));
        return;
    }
    if (it->Directe) {
        dessin(p, couleur);
        return;
    }
    if (it->Encre.empty())
        return;
    const QRect b = it->Boite.translated(decalage);
    // (QRegion::contains(QRect) only tells an overlap.)
    if (!p.hasClipping() && (QRegion(b) - p.paintEngine()->systemClip()).isEmpty() && support->isDetached()) {
        // Nothing clips the ink: blended in place (the painter's own buffer).
        Fondre(reinterpret_cast<uint32_t*>(support->scanLine(b.top())) + b.left(), support->bytesPerLine() / 4, it->Encre,
               Table(couleur));
        return;
    }
    // The pixels under the ink, blended, then put back (opaque: a copy), so
    // that the painter's clip keeps what lies outside it.
    QImage pixels = support->copy(b);
    Fondre(reinterpret_cast<uint32_t*>(pixels.bits()), pixels.bytesPerLine() / 4, it->Encre, Table(couleur));
    p.drawImage(it->Boite.topLeft(), pixels);
}

const std::array<uint32_t, 256>& TxRail::Table(TColor couleur) const
{
    for (const auto& [c, t] : FTables)
        if (c == couleur)
            return t;
    // Never moved while a paint uses one: room for all, given at once.
    if (FTables.size() >= 16)
        FTables.clear();
    FTables.reserve(16);
    FTables.emplace_back(couleur, std::array<uint32_t, 256>{});
    const uint32_t c = 0xFF000000u | (uint32_t(Rouge(couleur)) << 16) | (uint32_t(Vert(couleur)) << 8) | Bleu(couleur);
    std::array<uint32_t, 256>& t = FTables.back().second;
    for (uint32_t a = 0; a < 256; ++a)
        t[a] = MulOctets(c, a);
    return t;
}

TxRail::TxEncre TxRail::Saisir(QPainter& p, QImage& support, const QPoint& decalage, const TxCleEncre& cle, TColor couleur,
                               const TxDessinEncre& dessin, const TxDecoupe& decoupe) const
{
    TxEncre encre;
    // Drawn in white on transparent pixels, each alpha is the coverage: the
    // zone and its surroundings within the rail, which clips the rest.
    const int marge = std::max(E(8), cle.Zone.height() / 2);
    const QRect boite = cle.Zone.adjusted(-marge, -marge, marge, marge) & rect();
    const QRect place = boite.translated(decalage);
    QImage masque(boite.size(), QImage::Format_ARGB32_Premultiplied);
    masque.setDotsPerMeterX(int(std::lround(p.device()->logicalDpiX() / 0.0254)));
    masque.setDotsPerMeterY(int(std::lround(p.device()->logicalDpiY() / 0.0254)));
    masque.fill(0);
    if (masque.logicalDpiX() != p.device()->logicalDpiX() || masque.logicalDpiY() != p.device()->logicalDpiY()
        || !support.rect().contains(place)) {
        encre.Directe = true;
        dessin(p, couleur);
        return encre;
    }
    {
        QPainter q(&masque);
        q.translate(-boite.topLeft());
        dessin(q, Rgb(0xFF, 0xFF, 0xFF));
    }
    std::vector<TxCoucheEncre> couches;
    if (decoupe) {
        couches = decoupe(masque, boite.topLeft());
    } else {
        TxCoucheEncre c = Couche(masque, boite.topLeft());
        if (!c.Place.isEmpty())
            couches.push_back(std::move(c));
    }
    for (const TxCoucheEncre& c : couches)
        encre.Boite |= c.Place;
    // Each pixel of the layers that they cover, in order, at its index in the
    // box (a row of the box after the other).
    for (const TxCoucheEncre& c : couches) {
        const auto* a = reinterpret_cast<const uint8_t*>(c.Couverture.constData());
        for (int y = 0; y < c.Place.height(); ++y)
            for (int x = 0; x < c.Place.width(); ++x, ++a)
                if (*a)
                    encre.Encre.push_back((uint32_t(c.Place.top() + y - encre.Boite.top()) << 20)
                                          | (uint32_t(c.Place.left() + x - encre.Boite.left()) << 8) | *a);
    }
    // The layers, blended in white on transparent pixels, give the mask
    // again, all of its ink lies in their box, and none on its edge inside
    // the rail (it could go on beyond).
    QImage refait(encre.Boite.size(), masque.format());
    refait.fill(0);
    Fondre(reinterpret_cast<uint32_t*>(refait.bits()), refait.bytesPerLine() / 4, encre.Encre, Table(Rgb(0xFF, 0xFF, 0xFF)));
    const QRect dedans = boite.adjusted(boite.left() > 0 ? 1 : 0, boite.top() > 0 ? 1 : 0, Droite(boite) < width() ? -1 : 0,
                                        Bas(boite) < height() ? -1 : 0);
    const QRect encree = Couche(masque, boite.topLeft()).Place;
    encre.Directe = encree != encre.Boite || !dedans.contains(encre.Boite) || encre.Boite.width() >= 4096 || encre.Boite.height() >= 4096
        || (!encre.Boite.isEmpty() && refait != masque.copy(encre.Boite.translated(-boite.topLeft())));
    // Qt's own drawing, which must give the very pixels of the ink blended
    // over what it drew on.
    QImage attendu = encre.Directe || encre.Boite.isEmpty() ? QImage() : support.copy(encre.Boite.translated(decalage));
    const QImage autour = encre.Directe ? QImage() : support.copy(place);
    dessin(p, couleur);
    if (encre.Directe)
        return encre;
    // Nothing changed outside the ink's box...
    const QRect b = encre.Boite.translated(decalage);
    for (int y = 0; y < place.height() && !encre.Directe; ++y) {
        const int ligne = place.top() + y;
        const auto* avant = reinterpret_cast<const uint32_t*>(autour.constScanLine(y));
        const auto* apres = reinterpret_cast<const uint32_t*>(support.constScanLine(ligne)) + place.left();
        if (ligne < b.top() || ligne > b.bottom() || b.isEmpty()) {
            encre.Directe = std::memcmp(avant, apres, size_t(place.width()) * 4) != 0;
        } else {
            const int g = b.left() - place.left(), d = b.right() + 1 - place.left();
            encre.Directe = std::memcmp(avant, apres, size_t(g) * 4) != 0
                || std::memcmp(avant + d, apres + d, size_t(place.width() - d) * 4) != 0;
        }
    }
    // ...and within it, the ink blended over what was there.
    if (!encre.Directe && !encre.Boite.isEmpty()) {
        Fondre(reinterpret_cast<uint32_t*>(attendu.bits()), attendu.bytesPerLine() / 4, encre.Encre, Table(couleur));
        for (int y = 0; y < b.height() && !encre.Directe; ++y)
            encre.Directe = std::memcmp(attendu.constScanLine(y), support.constScanLine(b.top() + y) + qsizetype(b.left()) * 4,
                                        size_t(b.width()) * 4)
                != 0;
    }
    return encre;
}

int TxRail::EncresGardees() const
{
    int n = 0;
    for (const TxEncre& e : FEncres)
        n += e.Directe ? 0 : 1;
    return n;
}

void TxRail::EcrireEncre(QPainter& p, const QFont& police, const QString& texte, const QRect& zone, int format, TColor couleur) const
{
    Encrer(p, {0, texte, 0, 0, format, zone, police, p.device() ? p.device()->logicalDpiY() : 0}, couleur,
           [&](QPainter& q, TColor c) {
               q.setFont(police);
               q.setPen(VersQColor(c));
               EcrireTexte(q, texte, zone, format);
           },
           [&](const QImage& masque, const QPoint& coin) {
               // The glyph runs EcrireTexte drew into the mask, each glyph
               // drawn alone; Saisir checks them against the mask.
               std::vector<TxCoucheEncre> couches;
               QPointF origine;
               QList<QGlyphRun> passages;
               {
                   QImage essai(masque.size(), masque.format());
                   essai.setDotsPerMeterX(masque.dotsPerMeterX());
                   essai.setDotsPerMeterY(masque.dotsPerMeterY());
                   QPainter q(&essai);
                   q.translate(-coin);
                   q.setFont(police);
                   if (!PassagesTexte(q, texte, zone, format, origine, passages))
                       return couches;
               }
               // Each glyph alone, on transparent pixels around its box.
               const QRect cadre(coin, masque.size());
               for (const QGlyphRun& passage : passages) {
                   const QRawFont f = passage.rawFont();
                   const QList<quint32> glyphes = passage.glyphIndexes();
                   const QList<QPointF> places = passage.positions();
                   for (qsizetype i = 0; i < glyphes.size() && i < places.size(); ++i) {
                       const QRectF b = f.boundingRect(glyphes[i]);
                       if (b.isEmpty())
                           continue;
                       const QRect autour = b.translated(origine + places[i]).toAlignedRect().adjusted(-2, -2, 2, 2) & cadre;
                       if (autour.isEmpty())
                           continue;
                       QGlyphRun un = passage;
                       un.setGlyphIndexes({glyphes[i]});
                       un.setPositions({places[i]});
                       QImage seul(autour.size(), masque.format());
                       seul.setDotsPerMeterX(masque.dotsPerMeterX());
                       seul.setDotsPerMeterY(masque.dotsPerMeterY());
                       seul.fill(0);
                       {
                           QPainter q(&seul);
                           q.translate(-autour.topLeft());
                           q.setPen(Qt::white);
                           q.drawGlyphRun(origine, un);
                       }
                       TxCoucheEncre c = Couche(seul, autour.topLeft());
                       if (!c.Place.isEmpty())
                           couches.push_back(std::move(c));
                   }
               }
               return couches;
           });
}

void TxRail::GlypheEncre(QPainter& p, int code, const QRect& zone, int taille, TColor couleur) const
{
    Encrer(p, {1, Polices().NomIcones, code, taille, 0, zone, QFont(), p.device() ? p.device()->logicalDpiY() : 0}, couleur,
           [&](QPainter& q, TColor c) { DessinerGlyphe(q, code, zone, taille, c); });
}

bool TxRail::ChoisiAuRepos(int index) const
{
    const TxItemRail& item = FItems[index];
    return item.Genre == giRubrique && item.Noeud->EstRubrique() && item.Noeud->Deplie;
}

void TxRail::PeindreItem(QPainter& p, int index, bool ouverte, bool repos, const QRegion& region) const
{
    const TxItemRail& item = FItems[index];
    const QRect z = item.Zone.translated(0, -FOffsetY);
    if (Bas(z) < HauteurMarque() || z.top() > HautPied())
        return;
    const TxCouleursTheme& c = Couleurs();
    const TxNoeudNav* n = item.Noeud;
    if (item.Genre == giSeparateur) {
        const int y = z.top() + z.height() / 2;
        TracerLigne(p, z.left(), y, Droite(z), y, Melanger(c.RailFond, c.RailTexte, 0.12f));
        return;
    }
    const bool choisi = repos ? ChoisiAuRepos(index) : Choisi(index, ouverte);
    const bool survol = !repos && index == FSurvol;
    const int r = E(Mesures().RayonPetit + 2);
    TColor couleur;
    if (choisi) {
        const TColor contour = Melanger(c.RailAccent, c.RailTexte, 0.45f);
        const auto degrade = [&](QPainter& q, const QRect& zone) {
            DegradeArrondi(q, zone, r, c.RailAccent, c.RailAccent, 0, 128, true);
        };
        const QImage* support = p.paintEngine() ? dynamic_cast<const QImage*>(p.paintEngine()->paintDevice()) : nullptr;
        if (GImagesDeRepos && support && support->format() == QImage::Format_RGB32) {
            // The gradient varies along the rows only and has one colour: on
            // transparent pixels of the same columns it leaves the very values
            // that the fill blends over an opaque picture, so its copy gives
            // the pixels drawn straight (not on other formats, which blend
            // with other roundings, nor for the outline, drawn over it).
            Forme(p, z, 2, {gfAllume, r, c.RailAccent, 255}, degrade);
            TracerArrondiNet(p, z, r, contour);
        } else {
            // In as few bands as keep it on this thread (at most 24 rows each
            // for the raster engine).
            const int lignes = z.height() + 4;
            const int bandes = (lignes + 23) / 24;
            const int bande = (lignes + bandes - 1) / bandes;
            for (int y = z.top() - 2; y < Bas(z) + 2; y += bande) {
                p.save();
                p.setClipRect(QRect(0, y, width(), bande), Qt::IntersectClip);
                degrade(p, z);
                p.restore();
            }
            TracerArrondi(p, z, r, contour, 1);
        }
        couleur = c.RailTexte;
    } else if (survol) {
        RemplirArrondi(p, z, r, c.RailSurvol);
        couleur = c.RailTexte;
    } else if (item.Genre == giEntree) {
        couleur = c.RailTexteFaible;
    } else {
        couleur = n->Parametrable && !n->AUneEntree() ? Melanger(c.RailFond, c.RailTexteFaible, 0.7f) : c.RailTexte;
    }
    // A neighbour repainted for the row it shares with a changed item keeps
    // the pixels of its text and glyphs there: they are centred on their
    // zone, well within a line height (twice the glyph size) of its middle.
    const auto touche = [&](const QRect& zone, int demi) {
        const int milieu = zone.top() + zone.height() / 2;
        return region.intersects(QRect(0, milieu - demi - 2, width(), 2 * demi + 5));
    };
    const auto glyphe = [&](int code, const QRect& zone, int taille, TColor teinte) {
        if (touche(zone, taille))
            GlypheEncre(p, code, zone, taille, teinte);
    };
    if (item.Genre == giRubrique && n->Glyphe > 0)
        glyphe(n->Glyphe, Zone(z.left() + E(3), z.top(), z.left() + E(3) + E(38), Bas(z)), E(16), couleur);
    if (FReduit)
        return;
    const auto ecrire = [&](int genre, TColor teinte, const QRect& zt) {
        if (!touche(zt, QFontMetrics(Police(genre), this).height() / 2 + 1))
            return;
        EcrireEncre(p, Police(genre), n->TexteRail(), zt, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse, teinte);
    };
    if (item.Genre == giRubrique) {
        ecrire(0, couleur, Zone(z.left() + E(44), z.top(), Droite(z) - E(26), Bas(z)));
        if (EstSection(n))
            glyphe(n->Deplie ? 0xE70D : 0xE76C, Zone(Droite(z) - E(26), z.top(), Droite(z) - E(6), Bas(z)), E(10),
                   Melanger(c.RailFond, couleur, 0.55f));
        return;
    }
    if (n->Niveau <= 0) {
        ecrire(1, couleur, Zone(z.left() + E(44), z.top(), Droite(z) - E(10), Bas(z)));
        return;
    }
    if (!choisi && !survol)
        couleur = Melanger(c.RailFond, couleur, 0.78f);
    glyphe(0xE76C, Zone(z.left() + E(54), z.top(), z.left() + E(64), Bas(z)), E(8), Melanger(c.RailFond, couleur, 0.7f));
    ecrire(2, couleur, Zone(z.left() + E(68), z.top(), Droite(z) - E(10), Bas(z)));
}

void TxRail::DefinirImagesDeRepos(bool actif) { GImagesDeRepos = actif; }

void TxRail::PeindreBarre(QPainter& p) const
{
    const TxCouleursTheme& c = Couleurs();
    const QRect barre = ZoneBarre();
    const QRect curseur = ZoneCurseur();
    const int r = std::max(1, curseur.width() / 2);
    Pilule(p, Zone(curseur.left(), barre.top(), Droite(curseur), Bas(barre)), r, c.RailTexte, 16);
    if (FTraineBarre)
        Pilule(p, curseur, r, Melanger(c.RailAccent, c.RailTexte, 0.65f), 255);
    else if (FSurvolBarre)
        Pilule(p, curseur, r, Melanger(c.RailAccent, c.RailTexte, 0.45f), 255);
    else
        Pilule(p, curseur, r, c.RailTexte, 84);
}

void TxRail::Peindre(QPainter& p, const QRegion& region, bool repos, bool barre) const
{
    const TxCouleursTheme& c = Couleurs();
    const int w = width(), h = height();
    const int ppp = Ppp();
    const QRect besoin = region.boundingRect();
    for (const QRect& r : region)
        Fond(p, r);
    const bool ouverte = SectionOuverte();
    for (int i = 0; i < int(FItems.size()); ++i)
        if (region.intersects(FItems[i].Zone.translated(0, -FOffsetY)))
            PeindreItem(p, i, ouverte, repos, region);

    if (barre) {
        const QRect zone = ZoneBarre();
        if (!zone.isEmpty() && zone.intersects(besoin))
            PeindreBarre(p);
    }

    // Brand zone, over what scrolled under it.
    const QRect marque = Zone(0, 0, w, HauteurMarque());
    if (marque.intersects(besoin)) {
        Fond(p, marque);
        const QRect bascule = ZoneBascule();
        if (FSurvolBascule && !repos)
            RemplirArrondi(p, bascule, E(Mesures().RayonPetit), c.RailSurvol);
        GlypheEncre(p, 0xE700, bascule, E(16), c.RailTexte);
        if (!FReduit) {
            PreparerPolice(p, PoliceMarque(), Polices().TailleTitre, true, c.RailTexte, ppp);
            DessinerMarqueDans(p, QStringLiteral("Zov Rorade"), Zone(Droite(bascule) + E(8), 0, w, Bas(marque)));
        }
    }

    // Foot zone.
    const int haut = HautPied();
    if (!Zone(0, haut, w, h).intersects(besoin)) {
        TracerLigne(p, w - 1, 0, w - 1, h, Assombrir(c.RailFond, 0.35f));
        return;
    }
    Fond(p, Zone(0, haut, w, h));
    TracerLigne(p, E(12), haut, w - E(12), haut, Melanger(c.RailFond, c.RailTexte, 0.1f));
    for (int i = 0; i < int(FPied.size()); ++i) {
        const QRect z = FPied[i].Zone;
        TColor couleur = c.RailTexteFaible;
        if (i == FSurvolPied && !repos) {
            RemplirArrondi(p, z, E(Mesures().RayonPetit + 2), c.RailSurvol);
            couleur = c.RailTexte;
        }
        GlypheEncre(p, FPied[i].Noeud->Glyphe, Zone(z.left() + E(3), z.top(), z.left() + E(3) + E(38), Bas(z)), E(15), couleur);
        if (!FReduit)
            EcrireEncre(p, Police(1), FPied[i].Noeud->Libelle, Zone(z.left() + E(44), z.top(), Droite(z) - E(10), Bas(z)),
                        Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse, couleur);
    }
    if (!FReduit)
        EcrireEncre(p, Police(3), QStringLiteral("Version %1").arg(QLatin1String(VersionProgramme)), Zone(E(14), h - E(28), w, h),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule, Melanger(c.RailFond, c.RailTexteFaible, 0.75f));
    TracerLigne(p, w - 1, 0, w - 1, h, Assombrir(c.RailFond, 0.35f));
}

QRegion TxRail::ZonesVives() const
{
    QRegion vif;
    const bool ouverte = SectionOuverte();
    for (int i = 0; i < int(FItems.size()); ++i)
        if (FItems[i].Genre != giSeparateur && (i == FSurvol || Choisi(i, ouverte) != ChoisiAuRepos(i)))
            vif += FItems[i].Zone.translated(0, -FOffsetY).adjusted(-1, -1, 1, 1);
    if (FSurvolBascule)
        vif += ZoneBascule().adjusted(-1, -1, 1, 1);
    if (FSurvolPied >= 0 && FSurvolPied < FPied.size())
        vif += FPied[FSurvolPied].Zone.adjusted(-1, -1, 1, 1);
    return vif & QRegion(rect());
}

TxRail::TxCleRepos TxRail::CleRepos(const QImage& support, qreal ratio) const
{
    const TxCouleursTheme& c = Couleurs();
    TxCleRepos k;
    k.Taille = size();
    k.Ratio = ratio;
    k.Format = int(support.format());
    k.Ppp = Ppp();
    k.Reduit = FReduit;
    k.Offset = FOffsetY;
    k.Couleurs = {c.RailFond, c.RailTexte, c.RailTexteFaible, c.RailDegradeHaut, c.RailDegradeBas, c.RailAccent};
    k.Polices = {Polices().Nom, Polices().NomIcones, PoliceMarque()};
    k.Mesures = {Polices().Taille, Polices().TaillePetite, Polices().TailleTitre, Mesures().RayonPetit, Mesures().HauteurEnTete};
    k.Items.reserve(size_t(FItems.size() + FPied.size()));
    const auto ajouter = [&](const TxItemRail& i, const QString& texte) {
        const TxNoeudNav* n = i.Noeud;
        const int etat = (n->Deplie ? 1 : 0) | (n->EstRubrique() ? 2 : 0) | (EstSection(n) ? 4 : 0)
            | (n->Parametrable && !n->AUneEntree() ? 8 : 0) | (n->Niveau > 0 ? 16 : 0);
        k.Items.push_back({n, int(i.Genre), i.Zone, texte, n->Glyphe, etat});
    };
    for (const TxItemRail& i : FItems)
        ajouter(i, i.Genre == giSeparateur ? QString() : i.Noeud->TexteRail());
    std::swap(k.Items, k.Pied);
    for (const TxItemRail& i : FPied)
        ajouter(i, i.Noeud->Libelle);
    std::swap(k.Items, k.Pied);
    return k;
}

bool TxRail::TxCleRepos::MemeCadre(const TxCleRepos& autre) const
{
    return Taille == autre.Taille && Ratio == autre.Ratio && Format == autre.Format && Ppp == autre.Ppp
        && Reduit == autre.Reduit && Couleurs == autre.Couleurs && Polices == autre.Polices && Mesures == autre.Mesures
        && Pied == autre.Pied;
}

QRegion TxRail::RangeesChangees(const TxCleRepos& avant, const TxCleRepos& apres) const
{
    // An item's text and glyphs are centred on its zone, within a line of
    // the tallest font of its middle; its shapes within a pixel of the zone.
    int demi = 0;
    for (int genre = 0; genre < 4; ++genre)
        demi = std::max(demi, QFontMetrics(Police(genre), this).height());
    demi = std::max(demi, E(16)) / 2 + 3;
    const auto place = [](const TxItemRepos& i, int offset) {
        TxItemRepos v = i;
        v.Zone.translate(0, -offset);
        return v;
    };
    std::vector<TxItemRepos> a, b;
    a.reserve(avant.Items.size());
    b.reserve(apres.Items.size());
    for (const TxItemRepos& i : avant.Items)
        a.push_back(place(i, avant.Offset));
    for (const TxItemRepos& i : apres.Items)
        b.push_back(place(i, apres.Offset));
    // The rows first, first and last of each: a region grown one band at a
    // time is rebuilt at each one, a whole section's items at a new section.
    std::vector<std::pair<int, int>> lignes;
    const auto marquer = [&](const std::vector<TxItemRepos>& d, const std::vector<TxItemRepos>& autres) {
        for (const TxItemRepos& i : d) {
            if (std::find(autres.begin(), autres.end(), i) != autres.end())
                continue;
            const int milieu = i.Zone.top() + i.Zone.height() / 2;
            lignes.emplace_back(std::min(i.Zone.top() - 1, milieu - demi), std::max(Bas(i.Zone) + 1, milieu + demi));
        }
    };
    marquer(a, b);
    marquer(b, a);
    std::sort(lignes.begin(), lignes.end());
    QVector<QRect> bandes;
    for (const auto& [haut, bas] : lignes) {
        if (!bandes.isEmpty() && haut <= bandes.last().bottom() + 1)
            bandes.last().setBottom(std::max(bandes.last().bottom(), bas));
        else
            bandes.append(QRect(0, haut, width(), bas - haut + 1));
    }
    QRegion rangees;
    rangees.setRects(bandes.constData(), int(bandes.size()));
    // The brand zone and foot are painted over the list, whole.
    return rangees & QRegion(Zone(0, HauteurMarque(), width(), HautPied()));
}

void TxRail::paintEvent(QPaintEvent* e)
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    QPainter p(this);
    const QRegion region = e->region();
    // What the painter draws on, when it is a plain picture the rail covers
    // whole: the rest is copied from it, opaque, so the copy is exact.
    QImage* support = GImagesDeRepos && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster
        ? dynamic_cast<QImage*>(p.paintEngine()->paintDevice())
        : nullptr;
    const QTransform t = p.deviceTransform();
    const qreal ratio = t.m11();
    QRect place;
    if (support) {
        place = t.mapRect(QRectF(rect())).toAlignedRect();
        if (t.type() > QTransform::TxScale || t.m22() != ratio || !support->rect().contains(place)
            || place.size() != (QSizeF(size()) * ratio).toSize())
            support = nullptr;
    }
    if (!support) {
        Peindre(p, region, false, true);
        return;
    }
    // Kept ink blends into a plain RGB32 picture under a whole-pixel translation.
    struct TxFinEncre {
        QImage*& Support;
        std::vector<std::pair<TColor, std::array<uint32_t, 256>>>& Tables;
        ~TxFinEncre()
        {
            Support = nullptr;
            Tables.clear();
        }
    } finEncre{FSupportEncre, FTables};
    if (support->format() == QImage::Format_RGB32 && ImageSansEchelle(p))
        FSupportEncre = support;
    const TxCleRepos cle = CleRepos(*support, ratio);
    // The rows of the picture to draw again: none when it shows this state,
    // those that changed when only the list's items moved (whole pixels
    // only), else all.
    QRegion neuf;
    bool tout = false;
    if (FRepos.Image.isNull() || !(FRepos.Cle == cle)) {
        if (!FRepos.Image.isNull() && ratio == 1 && FRepos.Cle.MemeCadre(cle))
            neuf = RangeesChangees(FRepos.Cle, cle);
        else
            tout = true;
        if (tout)
            neuf = QRegion(rect());
    }
    if (!(neuf - region).isEmpty()) {
        // Only the rows repainted now can go into the picture.
        Peindre(p, region, false, true);
        return;
    }
    const QRegion vif = ZonesVives();
    for (const QRect& r : region - vif - neuf)
        p.drawImage(r, FRepos.Image, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    if (tout) {
        // The whole rail is drawn: the ink of what has none yet is taken.
        FSaisieEncre = true;
        Peindre(p, neuf, true, false);
        FSaisieEncre = false;
        // Into the picture's own buffer when it has the size and format: a
        // new one of the rail's size is first touched page by page.
        if (FRepos.Image.size() == place.size() && FRepos.Image.format() == support->format()) {
            const qsizetype octets = qsizetype(place.width()) * (support->depth() / 8);
            for (int y = 0; y < place.height(); ++y)
                std::memcpy(FRepos.Image.scanLine(y), support->constScanLine(place.top() + y) + qsizetype(place.left()) * (support->depth() / 8),
                            size_t(octets));
        } else {
            FRepos.Image = support->copy(place);
        }
        FRepos.Image.setDevicePixelRatio(ratio);
    } else if (!neuf.isEmpty()) {
        p.save();
        p.setClipRegion(neuf, Qt::IntersectClip);
        Peindre(p, neuf, true, false);
        p.restore();
        // The picture takes those rows, in place (its buffer is kept).
        const qsizetype octets = qsizetype(place.width()) * (support->depth() / 8);
        for (const QRect& r : neuf)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(FRepos.Image.scanLine(y), support->constScanLine(place.top() + y) + qsizetype(place.left()) * (support->depth() / 8),
                            size_t(octets));
    }
    FRepos.Cle = cle;
    const QRegion reste = region & vif;
    if (!reste.isEmpty()) {
        p.save();
        p.setClipRegion(reste, Qt::IntersectClip);
        Peindre(p, reste, false, false);
        p.restore();
    }
    const QRect barre = ZoneBarre();
    if (!barre.isEmpty() && region.intersects(barre))
        PeindreBarre(p);
}

} // namespace zov
