/*
 * Shows drop-down windows that leave the keyboard focus in the field, and the filtered pick list
 * drawn in one. Ouvrir places the window, records it in the single pointer shared by the process
 * and installs an application event filter; Fermer undoes this and reports through OnFerme. In the
 * list, Definir stores the items with their folded forms, then Filtrer builds FLignes, which maps
 * a row to an item index, -1 being the empty entry. FIndex and FPremier count rows, not items, so
 * reading the pointed item goes through FLignes.
 */
#include "ui/foundation/Popups.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Plier.h"
#include "ui/foundation/Dessin.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace zov {

namespace {

QPointer<TxPopup>& Derniere()
{
    static QPointer<TxPopup> p;
    return p;
}

} // namespace

int LignesParCran() { return std::clamp(LignesMolette, 1, 10); }

// ===== Popup ================================================================

TxPopup::TxPopup(QWidget* proprietaire) : QWidget(proprietaire)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // With this attribute Qt does not erase the background, so a subclass must fill its whole
    // rectangle, as TxPopupListe::paintEvent does first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TxPopup::~TxPopup()
{
    // The derived part is already gone here, so Fermer reaches only the base SurFermeture; OnFerme
    // still fires, with a popup being destroyed.
    if (FOuvert)
        Fermer(false);
    if (Derniere() == this)
        Derniere() = nullptr;
    Filtrer(false);
}

TxPopup* TxPopup::PopupOuverte() { return Derniere(); }

bool TxPopup::UneOuverte() { return Derniere() && Derniere()->Ouvert(); }

// With the anchor at y 1000 and 24 high, a popup 200 high first gets y 1026; if the work area ends
// at 1040, 1226 passes it and the popup goes to 1000 - 200 - 2 = 798.
QPoint TxPopup::PositionPour(int largeur, int hauteur) const
{
    if (!FAncre)
        return {};
    // The 2 px gap is not scaled.
    QPoint p = FAncre->mapToGlobal(QPoint(FZoneAncre.left(), FZoneAncre.top() + FZoneAncre.height() + 2));
    const QRect travail = ZoneDeTravail(p);
    const int bas = travail.top() + travail.height();
    const int droite = travail.left() + travail.width();
    if (p.y() + hauteur > bas)
        p.setY(FAncre->mapToGlobal(QPoint(0, FZoneAncre.top())).y() - hauteur - 2);
    if (p.x() + largeur > droite) {
        // Pushed back against the right edge; a popup wider than the work area keeps its left edge
        // visible instead.
        p.setX(droite - largeur);
        if (p.x() < travail.left())
            p.setX(travail.left());
    }
    return p;
}

void TxPopup::Ouvrir(QWidget* ancre, const QRect& zoneAncre, int largeur, int hauteur)
{
    // An anchor that is not on screen (its window hidden) places nothing.
    if (FOuvert || !ancre || !ancre->window() || !ancre->isVisible())
        return;
    // Only one popup at a time: the one open loses its "capture".
    if (TxPopup* autre = Derniere(); autre && autre != this && autre->Ouvert())
        autre->Fermer(false);
    FAncre = ancre;
    FZoneAncre = zoneAncre;
    const QPoint p = PositionPour(largeur, hauteur);
    FValide = false;
    FOuvert = true;
    Derniere() = this;
    FOuvertDepuis.start();
    setGeometry(p.x(), p.y(), largeur, hauteur);
    show();
    update();
    Filtrer(true);
}

void TxPopup::Redimensionner(int largeur, int hauteur)
{
    if (!FOuvert || !FAncre || (width() == largeur && height() == hauteur))
        return;
    // The position depends on the height: a list shown above its anchor must move down when it
    // shrinks, to stay against it.
    const QPoint p = PositionPour(largeur, hauteur);
    setGeometry(p.x(), p.y(), largeur, hauteur);
    update();
}

void TxPopup::Fermer(bool valide)
{
    if (!FOuvert)
        return;
    // Cleared first, so that a Fermer called again from SurFermeture, hide or OnFerme returns at
    // once.
    FOuvert = false;
    FValide = valide;
    if (Derniere() == this)
        Derniere() = nullptr;
    SurFermeture(valide);
    hide();
    // A press outside closes the popup before its release arrives; the filter then stays until
    // eventFilter has swallowed that release.
    if (!FAvalerRelache)
        Filtrer(false);
    if (OnFerme)
        OnFerme(this);
}

void TxPopup::Filtrer(bool actif)
{
    if (actif == FFiltre || !qApp)
        return;
    FFiltre = actif;
    if (actif)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// A press outside the popup: swallowed, with its release. On the anchor and
// within the double-click interval of the opening it belongs to the click
// that opened the popup and changes nothing; otherwise the popup closes.
bool TxPopup::PressionDehors(const QPoint& global)
{
    // Set before Fermer, which reads it to decide whether the filter stays.
    FAvalerRelache = true;
    const bool surAncre = FAncre && QRect(FAncre->mapToGlobal(FZoneAncre.topLeft()), FZoneAncre.size()).contains(global);
    // A later press on the anchor does close the popup and, being swallowed, does not reach the
    // field under it.
    if (!(surAncre && FOuvertDepuis.isValid() && FOuvertDepuis.elapsed() < QApplication::doubleClickInterval()))
        Fermer(false);
    return true;
}

bool TxPopup::eventFilter(QObject* objet, QEvent* e)
{
    // Qt also sends mouse events to the QWindow behind a widget; only the delivery to the widget
    // counts here.
    if (!objet->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(objet);
    const bool dedans = w == this || isAncestorOf(w);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!FOuvert || dedans)
            return false;
        return PressionDehors(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        if (dedans)
            return false;
        auto* souris = static_cast<QMouseEvent*>(e);
        const QPoint global = souris->globalPosition().toPoint();
        // On a release, buttons() no longer includes the button released, so with two buttons down
        // only the last release ends the wait.
        if (e->type() == QEvent::MouseButtonRelease && FAvalerRelache && souris->buttons() == Qt::NoButton) {
            FAvalerRelache = false;
            if (!FOuvert)
                Filtrer(false);
            return true;
        }
        // A press on the field dragged onto the list: the list follows and
        // takes the release, as it would with the mouse captured.
        if (FOuvert && geometry().contains(global)) {
            const QPointF local = mapFromGlobal(global);
            // The copy carries a position local to the popup. Sending it runs this filter again
            // with w == this, where dedans lets it through, so it does not loop.
            QMouseEvent copie(e->type(), local, souris->scenePosition(), souris->globalPosition(), souris->button(),
                              souris->buttons(), souris->modifiers());
            QCoreApplication::sendEvent(this, &copie);
            return true;
        }
        return false;
    }
    case QEvent::Show:
        if (FOuvert && w != this && w->isWindow() &&
            (qobject_cast<QMenu*>(w) || w->windowType() == Qt::Popup || w->isModal()))
            Fermer(false);
        return false;
    case QEvent::ApplicationDeactivate:
        if (FOuvert)
            Fermer(false);
        return false;
    default: return false;
    }
}

bool TxPopup::event(QEvent* e)
{
    if (e->type() == QEvent::ApplicationDeactivate && FOuvert)
        Fermer(false);
    return QWidget::event(e);
}

// ===== Pick list ============================================================

TxPopupListe::TxPopupListe(QWidget* proprietaire) : TxPopup(proprietaire) { setMouseTracking(true); }

namespace {

// A code or a label as typed: its letters and digits, folded (« ab123cd »
// names « AB-123-CD », « cheque » « Chèque »).
QString CodeCompare(const QString& code)
{
    QString r;
    for (const QChar c : PlierTexte(code))
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

// The one row of the n choices whose compared form is t; -1 for none, -2 for
// two. forme(i) is null for a row without that form.
template <class Choix, class Forme>
int SeuleEgale(const QString& t, int n, const Choix& choix, const Forme& forme)
{
    // The search stops at the second match: with codes AB-1, ab1 and C2, « ab1 » gives -2 and « c2
    // » gives row 2.
    int trouvee = -1;
    for (int i = 0; i < n; ++i) {
        if (!choix(i))
            continue;
        const QString* f = forme(i);
        if (f == nullptr || *f != t)
            continue;
        if (trouvee >= 0)
            return -2;
        trouvee = i;
    }
    return trouvee;
}

// LigneNommee over forms already compared (CodeCompare): a list searched at
// each key folds its rows once, not at every key.
template <class Choix, class Code, class Libelle>
int LigneNommeeParFormes(const QString& tape, int n, const Choix& choix, const Code& code, const Libelle& libelle)
{
    const QString t = CodeCompare(tape);
    int seule = -1, nombre = 0;
    for (int i = 0; i < n; ++i)
        if (choix(i)) {
            ++nombre;
            seule = i;
        }
    // Text without a letter or digit compares as empty and would equal a label that does too, so
    // it skips to the single-choice rule.
    if (!t.isEmpty()) {
        // The code first; a label only when no code is the text.
        int r = SeuleEgale(t, n, choix, code);
        if (r == -1)
            r = SeuleEgale(t, n, choix, libelle);
        // A -2 from the codes skips the labels, and max turns it into -1, the value for no row.
        if (r != -1)
            return std::max(r, -1);
    }
    // A single choice is taken whatever was typed, even text that matches nothing.
    return nombre == 1 ? seule : -1;
}

} // namespace

int LigneNommee(const QString& tape, const QStringList& codes, const QStringList& libelles)
{
    const int n = int(codes.size());
    QVector<bool> choix(n);
    QStringList formesCodes, formesLibelles;
    for (int i = 0; i < n; ++i) {
        choix[i] = !Rogner(codes[i]).isEmpty();
        formesCodes << (choix[i] ? CodeCompare(codes[i]) : QString());
        formesLibelles << (choix[i] && i < libelles.size() ? CodeCompare(libelles[i]) : QString());
    }
    return LigneNommeeParFormes(
        tape, n, [&](int i) { return bool(choix[i]); }, [&](int i) { return &formesCodes[i]; },
        [&](int i) { return i < libelles.size() ? &formesLibelles[i] : nullptr; });
}

// Once the person has pointed a row the text is ignored, and the empty entry gives false.
// Otherwise a named row becomes FIndex, and a failure leaves FIndex alone. Nothing scrolls here:
// PointerNommee calls RendreVisible afterwards.
bool TxPopupListe::NommeeOuDesignee(const QString& tape)
{
    if (FDesignee)
        return ElementPointe() >= 0;
    // The empty entry is -1 in FLignes: testing it first keeps it from indexing FNommables, and
    // the search asks choix before reading a form.
    const auto choix = [this](int l) { return FLignes[l] >= 0 && FNommables[FLignes[l]]; };
    const int l = LigneNommeeParFormes(
        tape, NbLignes(), choix, [this](int l) { return &FCodesCompares[FLignes[l]]; },
        [this](int l) { return &FLibellesCompares[FLignes[l]]; });
    if (l < 0)
        return false;
    FIndex = l;
    return true;
}

// FLignes is not rebuilt here and still holds indexes of the former items, so Filtrer must follow
// before rows are read or painted.
void TxPopupListe::Definir(const QVector<TxCodeLibelle>& elements, bool avecCode, bool avecVide)
{
    FDesignee = false;
    FElements = elements;
    FAvecCode = avecCode;
    FAvecVide = avecVide;
    FIndex = -1;
    FPremier = 0;
    FCodesPlies.resize(FElements.size());
    FLibellesPlies.resize(FElements.size());
    FCodesCompares.resize(FElements.size());
    FLibellesCompares.resize(FElements.size());
    FNommables.resize(FElements.size());
    for (qsizetype i = 0; i < FElements.size(); ++i) {
        FCodesPlies[i] = PlierTexte(FElements[i].Code);
        FLibellesPlies[i] = PlierTexte(FElements[i].Libelle);
        FCodesCompares[i] = CodeCompare(FElements[i].Code);
        FLibellesCompares[i] = CodeCompare(FElements[i].Libelle);
        FNommables[i] = !EstSeparateur(FElements[i]) && !Rogner(FElements[i].Code).isEmpty();
    }
}

// With an empty entry and matches at items 2 and 5, FLignes becomes -1, 2, 5. The empty entry
// stays whatever the text.
void TxPopupListe::Filtrer(const QString& texte)
{
    FDesignee = false;
    const QString s = PlierTexte(Rogner(texte));
    FFiltree = !s.isEmpty();
    FLignes.clear();
    if (FAvecVide)
        FLignes.append(-1);
    const int n = int(FElements.size());
    if (s.isEmpty()) {
        FLignes.reserve(n + 1);
        for (int i = 0; i < n; ++i)
            FLignes.append(i);
    } else {
        for (int i = 0; i < n; ++i)
            if (!EstSeparateur(FElements[i]) && (FCodesPlies[i].contains(s) || FLibellesPlies[i].contains(s)))
                FLignes.append(i);
    }
    // FIndex stays the same row number, which may now show another item; with no rows it falls to
    // -1.
    if (FIndex >= NbLignes())
        FIndex = NbLignes() - 1;
    FPremier = 0;
    RendreVisible();
    if (Ouvert()) {
        Redimensionner(width(), HauteurSouhaitee());
        update();
    }
}

// At least 1, to leave room for the message of an empty list: 0 rows give 1, 20 give 14.
int TxPopupListe::NbVisibles() const { return std::clamp(NbLignes(), 1, MaxVisibles); }

// Unscaled, 14 rows take 8 + 14 * 26 = 372. The row height is scaled before multiplying, as in
// paintEvent and LigneEn, so that rounding matches.
int TxPopupListe::HauteurSouhaitee() const { return E(8) + NbVisibles() * E(HauteurRangee); }

// Measures the items, not the filtered rows, so the code column holds still while typing, and in
// bold, as codes are painted.
int TxPopupListe::LargeurCodes() const
{
    if (!FAvecCode)
        return 0;
    const TxPolices& po = Polices();
    const QFontMetrics gras(PolicePour(po.Nom, po.Taille, true, Ppp()));
    int large = 0;
    for (const TxCodeLibelle& e : FElements)
        if (!EstSeparateur(e))
            large = std::max(large, gras.horizontalAdvance(CodeAffiche(e)));
    return large;
}

int TxPopupListe::LargeurSouhaitee() const
{
    const TxPolices& po = Polices();
    const QFontMetrics normal(PolicePour(po.Nom, po.Taille, false, Ppp()));
    const int code = LargeurCodes();
    int libelle = 0;
    for (const TxCodeLibelle& e : FElements)
        if (!EstSeparateur(e))
            libelle = std::max(libelle, normal.horizontalAdvance(e.Libelle.isEmpty() ? CodeAffiche(e) : e.Libelle));
    if (NbLignes() == 0 && !FMessageVide.isEmpty())
        libelle = std::max(libelle, normal.horizontalAdvance(FMessageVide));
    // The margins paintEvent leaves around a row, and its code column.
    return E(3) + E(8) + (code > 0 ? code + E(10) : 0) + libelle + E(8) + E(3) + 2;
}

int TxPopupListe::ElementDeLigne(int ligne) const { return ligne >= 0 && ligne < NbLignes() ? FLignes[ligne] : -2; }

bool TxPopupListe::LigneSeparateur(int ligne) const
{
    const int e = ElementDeLigne(ligne);
    return e >= 0 && EstSeparateur(FElements[e]);
}

int TxPopupListe::ElementPointe() const { return FIndex >= 0 && FIndex < NbLignes() ? FLignes[FIndex] : -1; }

void TxPopupListe::Pointer(int indexElement)
{
    FDesignee = false;
    FIndex = int(FLignes.indexOf(indexElement));
    RendreVisible();
}

void TxPopupListe::PointerPremier()
{
    FDesignee = false;
    FIndex = -1;
    for (int l = 0; l < NbLignes(); ++l)
        if (FLignes[l] >= 0 && !LigneSeparateur(l)) {
            FIndex = l;
            break;
        }
    FPremier = 0;
    RendreVisible();
    if (Ouvert())
        update();
}

void TxPopupListe::PointerNommee(const QString& tape)
{
    // Left set, FDesignee would make NommeeOuDesignee answer from the pointed row and ignore the
    // text.
    FDesignee = false;
    FIndex = -1;
    NommeeOuDesignee(tape);
    FPremier = 0;
    RendreVisible();
    if (Ouvert())
        update();
}

void TxPopupListe::Proposer(const QVector<TxCodeLibelle>& propositions, const QString& tape)
{
    Definir(propositions, true, false);
    Filtrer(QString());
    PointerNommee(tape);
}

void TxPopupListe::Deplacer(int delta)
{
    const int n = NbLignes();
    if (n == 0)
        return;
    FDesignee = true;
    if (FIndex < 0) {
        FIndex = delta < 0 ? n - 1 : 0;
        // Down on what was typed goes to the first row found, past the empty entry.
        if (delta > 0 && FFiltree && n > 1 && FLignes[0] < 0)
            FIndex = 1;
    } else
        FIndex = std::clamp(FIndex + delta, 0, n - 1);
    int sens = delta < 0 ? -1 : 1;
    // Steps off a separator in the direction of the move, turning back at an end: on rows
    // separator, A, B, going up from A reaches row 0, then returns to A. The counter ends the loop
    // when there are only separators.
    for (int essais = 0; LigneSeparateur(FIndex) && essais < n; ++essais) {
        if (FIndex + sens < 0 || FIndex + sens >= n)
            sens = -sens;
        FIndex += sens;
    }
    RendreVisible();
    update();
}

// Scrolls by the least needed: with 20 rows, 14 shown from row 0, and FIndex 17, FPremier becomes
// 17 - 14 + 1 = 4. With nothing pointed FPremier is left alone, so PointerPremier and
// PointerNommee reset it themselves.
void TxPopupListe::RendreVisible()
{
    if (FIndex < 0)
        return;
    const int v = NbVisibles();
    if (FIndex < FPremier)
        FPremier = FIndex;
    if (FIndex >= FPremier + v)
        FPremier = FIndex - v + 1;
    FPremier = std::clamp(FPremier, 0, std::max(0, NbLignes() - v));
}

void TxPopupListe::Defiler(int delta)
{
    const int m = std::max(0, NbLignes() - NbVisibles());
    if (m == 0)
        return;
    const int avant = FPremier;
    FPremier = std::clamp(FPremier + delta, 0, m);
    if (FPremier != avant) {
        // The rows moved under a still pointer, which sends no mouse move, so the pointed row is
        // looked up again.
        SuivreSouris();
        update();
    }
}

void TxPopupListe::SuivreSouris()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (!rect().contains(p))
        return;
    const int l = LigneEn(p.y());
    if (l >= 0)
        FIndex = l;
}

int TxPopupListe::LigneEn(int y) const
{
    // Tested first because integer division rounds toward zero: unscaled, y = 2 would give (2 - 4)
    // / 26 = 0, the first row. With FPremier 3, y = 60 gives 56 / 26 = 2, so row 5.
    if (y < E(4))
        return -1;
    const int relative = (y - E(4)) / E(HauteurRangee);
    const int l = relative + FPremier;
    // The NbVisibles test keeps the bottom padding from naming the hidden row just below.
    if (l >= NbLignes() || relative >= NbVisibles() || LigneSeparateur(l))
        return -1;
    return l;
}

void TxPopupListe::mouseMoveEvent(QMouseEvent* e)
{
    const int l = LigneEn(int(e->position().y()));
    if (l >= 0 && l != FIndex) {
        FIndex = l;
        FDesignee = true;
        update();
    }
}

void TxPopupListe::Choisir(const QPoint& p)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the point is checked.
    if (!Ouvert() || !rect().contains(p))
        return;
    const int l = LigneEn(p.y());
    if (l >= 0) {
        // Set before Fermer, so that OnFerme finds the chosen item through ElementPointe.
        FIndex = l;
        Fermer(true);
    }
}

void TxPopupListe::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Choisir(e->position().toPoint());
}

// Serves a press on the field dragged onto the list, forwarded by eventFilter. After a press that
// already chose a row, Ouvert() is false and Choisir does nothing.
void TxPopupListe::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Choisir(e->position().toPoint());
}

void TxPopupListe::wheelEvent(QWheelEvent* e)
{
    Defiler(e->angleDelta().y() <= 0 ? LignesParCran() : -LignesParCran());
    e->accept();
}

void TxPopupListe::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const TxPolices& po = Polices();
    const int ppp = Ppp();
    QPainter p(this);
    const QRect client = rect();
    RemplirRect(p, client, c.Surface);
    TracerArrondi(p, client, E(Mesures().RayonPetit + 2), c.BordureForte, 1.0f);
    // Code column: the widest displayed code of all the items.
    const int large = std::min(LargeurCodes(), client.width() / 3);
    // Codes get at most a third of the width, 100 of 300, before the gap is added. LargeurCode()
    // returns the value of the last paint.
    FLargeurCode = large > 0 ? large + E(10) : 0;
    const int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    const int v = NbVisibles();
    int y = E(4);
    if (NbLignes() == 0 && !FMessageVide.isEmpty()) {
        PreparerPolice(p, po.Nom, po.Taille, false, c.TexteFaible, ppp);
        EcrireTexte(p, FMessageVide, QRect(E(11), y, client.width() - E(22), E(HauteurRangee)), format);
        return;
    }
    for (int l = FPremier; l < NbLignes() && l < FPremier + v; ++l, y += E(HauteurRangee)) {
        // A QRect built from two corners includes both, hence the - 1: unscaled, rows cover 4 to
        // 29, then 30 to 55, without overlap.
        const QRect rangee(QPoint(E(3), y), QPoint(client.width() - E(3) - 1, y + E(HauteurRangee) - 1));
        const int droite = rangee.left() + rangee.width() - E(8);
        const int e = FLignes[l];
        // Handled before the highlight, so a separator is never painted as pointed.
        if (e >= 0 && EstSeparateur(FElements[e])) {
            int x = rangee.left() + E(8);
            const QString& titre = FElements[e].Libelle;
            if (!titre.isEmpty()) {
                PreparerPolice(p, po.Nom, po.Taille - 1, false, c.TexteFaible, ppp);
                EcrireTexte(p, titre, QRect(x, rangee.top(), droite - x, rangee.height()), format);
                x += LargeurTexte(p, titre) + E(8);
            }
            const int milieu = (rangee.top() + rangee.top() + rangee.height()) / 2;
            if (droite > x)
                RemplirRect(p, QRect(x, milieu, droite - x, std::max(1, E(1))), c.Bordure);
            continue;
        }
        if (l == FIndex)
            RemplirArrondi(p, rangee, E(Mesures().RayonPetit), c.AccentPale);
        if (e < 0) {
            PreparerPolice(p, po.Nom, po.Taille, false, c.TexteFaible, ppp);
            EcrireTexte(p, Traduire(QStringLiteral("(aucun)")),
                        QRect(rangee.left() + E(8), rangee.top(), droite - rangee.left() - E(8), rangee.height()), format);
            continue;
        }
        const TxCodeLibelle& el = FElements[e];
        int x = rangee.left() + E(8);
        const QString code = CodeAffiche(el);
        if (FLargeurCode > 0 && !code.isEmpty()) {
            PreparerPolice(p, po.Nom, po.Taille, true, c.Texte, ppp);
            EcrireTexte(p, code, QRect(x, rangee.top(), FLargeurCode, rangee.height()), format);
            x += FLargeurCode;
        }
        PreparerPolice(p, po.Nom, po.Taille, false, c.Texte, ppp);
        EcrireTexte(p, el.Libelle.isEmpty() ? code : el.Libelle, QRect(x, rangee.top(), droite - x, rangee.height()), format);
    }
    if (NbLignes() == 0) {
        PreparerPolice(p, po.Nom, po.Taille, false, c.TexteFaible, ppp);
        EcrireTexte(p, Traduire(QStringLiteral("Aucun élément")), client, Qt::AlignCenter | ftLigneSeule | ftEllipse);
    }
    // Painted last, since the thumb overlaps the right end of the rows.
    const QRect pouce = RectPouce();
    if (!pouce.isEmpty())
        RemplirArrondi(p, pouce, E(2), c.Bordure);
}

QRect TxPopupListe::RectPouce() const
{
    const int v = NbVisibles();
    if (NbLignes() <= v)
        return {};
    // Unscaled, with 28 rows, 14 shown and a height of 372, utile is 364 and the thumb 182 high.
    // FPremier 7 puts it at 4 + 182 * 7 / 14 = 95; the last position, 14, puts it at 186, ending
    // at 368, where the bottom padding starts. The E(20) minimum keeps it visible in a very long
    // list.
    const int utile = height() - E(8);
    const int h = std::max(E(20), utile * v / NbLignes());
    const int haut = E(4) + (utile - h) * FPremier / std::max(1, NbLignes() - v);
    return QRect(width() - E(6), haut, E(6) - E(3), h);
}

} // namespace zov
