/*
 * Shows a completion list in a floating window that never takes the keyboard: the owner opens it
 * with Ouvrir, then passes it keys, characters and wheel turns. Each change of the prefix goes
 * through Filtrer, which rebuilds FFiltres from FTous, refills the list widget in the same order,
 * resizes the window and restores the current row. The delegate paints from FFiltres and FCourant
 * rather than from the widget's own selection, so rows of the widget and entries of FFiltres must
 * match. Mouse clicks arrive through an event filter and end in OnValider, where the owner can
 * read MotCourant.
 */
#include "ui/forms/Completion.h"

#include "platform/rtl/Plier.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zov {

namespace {

// The tallest the list gets, in rows, and also the step of Page Up and Page Down.
constexpr int MaxRangees = 12;

// Keeps a reference to the list that owns it, and is a child of the list widget, so it is
// destroyed with the window.
class TxDessinCompletion : public QStyledItemDelegate {
public:
    TxDessinCompletion(TxListeCompletion& liste, QObject* parent) : QStyledItemDelegate(parent), FListe(liste) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        if (i < 0 || i >= int(FListe.Filtres().size()))
            return;
        const TxCouleursTheme& c = Couleurs();
        const int ppp = PixelsParPouce(option.widget);
        const QRect r = option.rect;
        TColor fond = c.Surface;
        // The current row wins over the hovered one, and hovering shows only in the mode without
        // focus.
        if (i == FListe.IndexCourant())
            fond = c.AccentPale;
        else if (FListe.SansFocus() && i == FListe.Survol())
            fond = c.SurfaceSurvol;
        RemplirRect(*p, r, fond);
        const TxChoix& ch = FListe.Filtres()[i];
        const int gras = FListe.LongueurGras(i);
        int x = r.left() + Echelle(8, ppp);
        const int y = r.top() + Echelle(4, ppp);
        const int h = r.height() - Echelle(4, ppp);
        if (gras > 0) {
            const QString debut = ch.Mot.left(gras);
            PreparerPolice(*p, Polices().Nom, Polices().Taille, true, c.Texte, ppp);
            p->drawText(QRect(x, y, r.width(), h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, debut);
            // Measured while the bold font is still set; after the next PreparerPolice the width
            // would be that of the normal font and the rest of the word would be misplaced.
            x += p->fontMetrics().horizontalAdvance(debut);
        }
        PreparerPolice(*p, Polices().Nom, Polices().Taille, false, c.Texte, ppp);
        p->drawText(QRect(x, y, r.right() - x, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ch.Mot.mid(gras));
        if (!ch.Mention.isEmpty()) {
            PreparerPolice(*p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, ppp);
            p->drawText(QRect(r.left(), r.top() + Echelle(5, ppp), r.width() - Echelle(8, ppp), h),
                        Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, ch.Mention);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), Echelle(22, PixelsParPouce(option.widget)));
    }

private:
    TxListeCompletion& FListe;
};

} // namespace

// Only unaccented letters, digits, '$' and '_' count; 'é' is refused, and typing it closes the
// list in Caractere.
bool xEstCaractereIdentifiant(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 255)
        return false;
    return u == u'$' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

TxFicheCompletion::TxFicheCompletion()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The window's background serves as the border: Dimensionner leaves one pixel of it visible
    // around the list.
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Bordure));
    setPalette(pal);
}

TxListeCompletion::TxListeCompletion()
{
    FForm = new TxFicheCompletion;
    FListe = new TZov_Liste(FForm);
    FListe->setFrameShape(QFrame::NoFrame);
    FListe->setUniformItemSizes(true);
    FListe->setFocusPolicy(Qt::NoFocus);
    FListe->setSelectionMode(QAbstractItemView::NoSelection);
    FListe->setMouseTracking(true);
    FListe->setItemDelegate(new TxDessinCompletion(*this, FListe));
    FListe->viewport()->installEventFilter(this);
    FListe->viewport()->setMouseTracking(true);
}

TxListeCompletion::~TxListeCompletion() { delete FForm; }

void TxListeCompletion::SetSansFocus(bool v)
{
    FSansFocus = v;
    FForm->setProperty("zovTag", v ? 1 : 0);
}

int TxListeCompletion::HauteurLigne() const { return Echelle(22, PixelsParPouce(FForm)); }

int TxListeCompletion::NbVisibles() const { return std::clamp(int(FFiltres.size()), 1, MaxRangees); }

// Length of the part drawn in bold: that of the typed prefix when the folded word begins with it,
// 0 when the prefix only occurs further on.
int TxListeCompletion::LongueurGras(int index) const
{
    if (FPrefixe.isEmpty() || index < 0 || index >= FFiltres.size())
        return 0;
    return PlierTexte(FFiltres[index].Mot).startsWith(PlierTexte(FPrefixe)) ? int(FPrefixe.size()) : 0;
}

// Words beginning with the prefix come first, then those merely containing it, each group in the
// order given to Ouvrir. Prefix "ar" over "part", "arc", "nom", "article" gives arc, article,
// part.
void TxListeCompletion::Filtrer()
{
    // Read before FFiltres is cleared, as MotCourant looks the word up there; it is empty while
    // the list is closed.
    const QString avant = MotCourant();
    FFiltres.clear();
    QVector<TxChoix> autres;
    const QString prefixe = PlierTexte(FPrefixe);
    for (const TxChoix& c : FTous) {
        const QString mot = PlierTexte(c.Mot);
        if (!prefixe.isEmpty() && !mot.contains(prefixe))
            continue;
        if (prefixe.isEmpty() || mot.startsWith(prefixe))
            FFiltres.push_back(c);
        else
            autres.push_back(c);
    }
    FFiltres += autres;
    {
        const QSignalBlocker b(FListe);
        FListe->clear();
        for (const TxChoix& c : FFiltres)
            FListe->addItem(c.Mot);
    }
    Dimensionner();
    FCourant = -1;
    if (!avant.isEmpty())
        for (int i = 0; i < FFiltres.size(); ++i)
            if (FFiltres[i].Mot.compare(avant, Qt::CaseInsensitive) == 0) {
                FCourant = i;
                break;
            }
    // The previous word was filtered out or there was none: the first row becomes current, unless
    // FSansPreselection asks for no row at all.
    if (FCourant < 0 && !FFiltres.isEmpty() && !FSansPreselection)
        FCourant = 0;
    Pointer(FCourant);
}

void TxListeCompletion::Dimensionner()
{
    const int ppp = PixelsParPouce(FForm);
    const int w = Echelle(FLargeur > 0 ? FLargeur : 320, ppp);
    // The 2 is the border above and below. Where a row is 22 pixels high, 30 matches give 12 × 22
    // + 2 = 266; no match still leaves room for one row.
    const int h = NbVisibles() * HauteurLigne() + 2;
    FForm->resize(w, h);
    FListe->setGeometry(1, 1, w - 2, h - 2);
    FListe->MajBarre();
}

// Accepts -1 for no current row. The widget has no selection of its own, so the repaint is what
// moves the highlight.
void TxListeCompletion::Pointer(int index)
{
    FCourant = index;
    if (index >= 0 && index < FListe->count())
        FListe->scrollToItem(FListe->item(index));
    FListe->viewport()->update();
}

void TxListeCompletion::Ouvrir(const QVector<TxChoix>& choix, const QPoint& point, const QString& prefixe)
{
    FTous = choix;
    FSurvol = -1;
    FPrefixe = prefixe;
    if (FTous.isEmpty()) {
        Fermer();
        return;
    }
    Filtrer();
    // A prefix that matches nothing on opening is dropped and the whole list is shown; later
    // typing has no such fallback, and Caractere closes the list instead.
    if (FFiltres.isEmpty() && !FPrefixe.isEmpty()) {
        FPrefixe.clear();
        Filtrer();
    }
    const QRect zone = ZoneDeTravail(point);
    const int w = FForm->width(), h = FForm->height();
    int x = std::min(point.x(), zone.right() + 1 - w - 4);
    int y = point.y();
    // With no room below, the list goes above the point, leaving a scaled gap of 18. At y = 900
    // with a height of 266 and a work area ending at 1040, 1166 is too low, so y becomes 900 - 266
    // - 18 = 616 at scale 1.
    if (y + h > zone.bottom() + 1)
        y = point.y() - h - Echelle(18, PixelsParPouce(FForm));
    // The left and top limits are applied last, so a list larger than the work area keeps its top
    // left corner visible.
    x = std::max(x, zone.left());
    y = std::max(y, zone.top());
    FForm->move(x, y);
    FForm->show();
    FOuverte = true;
}

void TxListeCompletion::Fermer()
{
    if (!FOuverte)
        return;
    FForm->hide();
    FOuverte = false;
    FSurvol = -1;
    FCourant = -1;
    FPrefixe.clear();
    FTous.clear();
    FFiltres.clear();
    FListe->clear();
}

// When the list takes a key it returns true and sets touche to 0, so that the caller does not act
// on it as well. Arrows at either end are taken too, though nothing moves. Keys not listed, Enter
// among them, are left to the caller.
bool TxListeCompletion::Touche(int& touche, Qt::KeyboardModifiers)
{
    if (!FOuverte)
        return false;
    const int n = int(FFiltres.size());
    bool pris = true;
    switch (touche) {
    case Qt::Key_Backspace:
        if (FPrefixe.isEmpty()) {
            Fermer();
        } else {
            FPrefixe.chop(1);
            Filtrer();
        }
        // Returned as not taken although the prefix changed: the caller must still delete the
        // character in its own text, which keeps the two in step.
        return false;
    case Qt::Key_Escape: Fermer(); break;
    case Qt::Key_PageUp:
        if (n > 0)
            Pointer(std::max(0, FCourant - MaxRangees));
        break;
    case Qt::Key_PageDown:
        if (n > 0)
            Pointer(std::min(n - 1, FCourant < 0 ? MaxRangees - 1 : FCourant + MaxRangees));
        break;
    case Qt::Key_Up:
        if (FCourant > 0)
            Pointer(FCourant - 1);
        break;
    case Qt::Key_Down:
        if (FCourant < n - 1)
            Pointer(FCourant + 1);
        break;
    default: pris = false;
    }
    if (pris)
        touche = 0;
    return pris;
}

// True means the character joined the prefix, even when no word matches any more and the list
// closes. The character is not inserted anywhere else here.
bool TxListeCompletion::Caractere(QChar c)
{
    if (!FOuverte)
        return false;
    if (!xEstCaractereIdentifiant(c)) {
        Fermer();
        return false;
    }
    FPrefixe += c;
    Filtrer();
    if (FFiltres.isEmpty())
        Fermer();
    return true;
}

void TxListeCompletion::Roulette(int angle)
{
    if (!FOuverte)
        return;
    QScrollBar* b = FListe->verticalScrollBar();
    // One wheel notch is 120 and a positive angle scrolls up. The integer division comes first, so
    // 240 counts as two notches and 60 as none.
    b->setValue(b->value() - angle / 120 * LignesParCran());
}

QString TxListeCompletion::MotCourant() const
{
    const int i = IndexCourant();
    return i >= 0 ? FFiltres[i].Mot : QString();
}

// Goes through FOuverte and the bounds, so a stale FCourant is never used to index FFiltres.
int TxListeCompletion::IndexCourant() const { return FOuverte && FCourant >= 0 && FCourant < FFiltres.size() ? FCourant : -1; }

// Climbs the parents, so the list, its viewport and its scroll bar count as well as the window
// itself.
bool TxListeCompletion::EstMaFenetre(const QWidget* fenetre) const
{
    for (const QWidget* w = fenetre; w; w = w->parentWidget())
        if (w == FForm)
            return true;
    return false;
}

int TxListeCompletion::PremiereVisible() const { return FListe->verticalScrollBar()->value(); }

QRect TxListeCompletion::RectBarre() const
{
    return FListe->Barre() && FListe->Barre()->isVisible() ? FListe->Barre()->geometry() : QRect();
}

bool TxListeCompletion::FenetreAffichee() const { return FForm->isVisible(); }

bool TxListeCompletion::ListeAffichee() const { return FForm->isVisible() && FListe->isVisible(); }

int TxListeCompletion::LigneEn(const QPoint& p) const
{
    const QModelIndex i = FListe->indexAt(p);
    return i.isValid() && i.row() < FFiltres.size() ? i.row() : -1;
}

bool TxListeCompletion::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != FListe->viewport())
        return QObject::eventFilter(objet, e);
    const QEvent::Type t = e->type();
    // In this mode a row is validated when the left button is released, and the event still goes
    // on to the widget.
    if (!FSansFocus) {
        if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            const int i = LigneEn(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (i >= 0) {
                // The row is made current before OnValider runs, so that MotCourant gives the
                // clicked word to the handler.
                Pointer(i);
                if (OnValider)
                    OnValider(this);
            }
        } else if (t == QEvent::MouseButtonDblClick && IndexCourant() >= 0 && OnValider) {
            OnValider(this);
        }
        return QObject::eventFilter(objet, e);
    }
    // Without focus, the press itself validates. Left presses, double clicks and releases are then
    // swallowed, so the list widget does not handle them too, even when they fall outside a row.
    switch (t) {
    case QEvent::MouseMove: {
        const int i = LigneEn(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (i != FSurvol) {
            FSurvol = i;
            FListe->viewport()->update();
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton)
            return false;
        const int i = LigneEn(m->position().toPoint());
        if (FOuverte && i >= 0) {
            Pointer(i);
            if (OnValider)
                OnValider(this);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: return static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    case QEvent::Leave:
        FSurvol = -1;
        FListe->viewport()->update();
        return false;
    default: return false;
    }
}

} // namespace zov
