/*
 * Shows the hints of the whole application in one window of its own. An event filter on the
 * application object receives each tooltip request, reads the widget's text and hands it to
 * Montrer, which sizes, places and shows the window and starts the timer that hides it. The filter
 * also hides it on a key, click, wheel turn or leave event. The relay class holds the window and
 * the hinted widget in static guarded pointers, which the free functions and the window class
 * share.
 */
#include "ui/foundation/Infobulle.h"

#include "core/OptionsAffichage.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace zov {

namespace {

constexpr int Marge = 10;
constexpr int LargeurMaxi = 480;

// Measuring and painting both take their font from here, and share the margin and text flags; if
// one of them differed, the text would no longer fit the window computed for it.
QFont PoliceInfobulle(int dpi) { return PolicePour(Polices().Nom, 9, false, dpi); }

// Word breaking, "&" shown as it is (no mnemonic is drawn).
constexpr int DrapeauxTexte = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// The platform's tooltip, for the few controls that call it themselves.
void ThemerInfobulleQt(int dpi)
{
    // Starts from the current tooltip palette, so roles other than the two set here keep their
    // colours.
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, VersQColor(Couleurs().Surface));
    p.setColor(QPalette::ToolTipText, VersQColor(Couleurs().Texte));
    QToolTip::setPalette(p);
    QToolTip::setFont(PoliceInfobulle(dpi));
}

class TxRelaisInfobulle : public QObject {
public:
    using QObject::QObject;

protected:
    // True swallows the event, false lets it go on to its target. Only tooltip requests are ever
    // swallowed; the events that merely hide the hint still do their normal work.
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(objet);
            if (!w)
                return false;
            // The request is swallowed even though nothing is shown, otherwise the platform
            // tooltip would appear in spite of the option.
            if (!Affichage().Infobulles) {
                Cacher();
                QToolTip::hideText();
                return true;
            }
            const QString texte = w->toolTip();
            if (texte.isEmpty()) {
                // A control that shows its own hints keeps them, in the theme too.
                Cacher();
                ThemerInfobulleQt(PixelsParPouce(w));
                return false;
            }
            TxInfobulle::Instance()->Montrer(texte, static_cast<QHelpEvent*>(e)->globalPos());
            SProprietaire = w;
            return true;
        }
        case QEvent::MouseMove:
            // A control whose hint follows the pointer (a grid's cells) changes
            // or clears its tooltip: the shown text goes with it.
            if (objet == SProprietaire && SInfobulle && SInfobulle->isVisible()
                && SProprietaire->toolTip() != SInfobulle->Texte())
                Cacher();
            return false;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            // Events sent to the hint window itself do not close it.
            if (objet != SInfobulle)
                Cacher();
            return false;
        default:
            return false;
        }
    }

public:
    static void Cacher()
    {
        if (SInfobulle && SInfobulle->isVisible())
            SInfobulle->Cacher();
    }
    // Guarded pointers turn null when their object is destroyed, so a widget deleted while its
    // hint is shown leaves no dangling owner.
    static inline QPointer<TxInfobulle> SInfobulle;
    static inline QPointer<QWidget> SProprietaire;
};

QPointer<TxRelaisInfobulle> SRelais;

} // namespace

// 40 characters give 2800 ms, raised to 4000; 100 give 7000; 400 give 28000, cut to 25000.
int DelaiInfobulle(const QString& texte) { return std::clamp(int(texte.size()) * 70, 4000, 25000); }

QSize TailleInfobulle(const QString& texte, int largeurMax, int dpi)
{
    int limite = Echelle(LargeurMaxi, dpi);
    if (largeurMax > 0)
        limite = std::min(limite, largeurMax);
    const int marge = Echelle(Marge, dpi);
    const QFontMetrics fm(PoliceInfobulle(dpi));
    // At 96 dpi the text may use 480 - 2 * 10 = 460 pixels. The floor of 1 keeps the rectangle
    // valid when largeurMax is smaller than the two margins.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, limite - 2 * marge), 0), DrapeauxTexte, texte);
    // QRect::right() is the last pixel inside, hence the + 1: a text of 100 by 15 gives a window
    // of 120 by 35.
    return {std::max(0, r.right() + 1) + 2 * marge, std::max(0, r.bottom() + 1) + 2 * marge};
}

TxInfobulle::TxInfobulle() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Infobulle"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The pointer passes through the window, so the hint takes no click or hover from the control
    // under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FMinuterie = new QTimer(this);
    FMinuterie->setSingleShot(true);
    connect(FMinuterie, &QTimer::timeout, this, &TxInfobulle::Cacher);
}

TxInfobulle::~TxInfobulle() = default;

TxInfobulle* TxInfobulle::Instance()
{
    if (!TxRelaisInfobulle::SInfobulle)
        TxRelaisInfobulle::SInfobulle = new TxInfobulle();
    return TxRelaisInfobulle::SInfobulle;
}

void TxInfobulle::Montrer(const QString& texte, const QPoint& point, int largeurMax)
{
    FTexte = texte;
    const int dpi = PixelsParPouce(this);
    const QSize taille = TailleInfobulle(texte, largeurMax, dpi);
    // Below the pointer, as the platform's own hint; inside the work area.
    const QRect zone = ZoneDeTravail(point);
    int x = point.x() + Echelle(2, dpi), y = point.y() + Echelle(16, dpi);
    // With a work area ending at pixel 1919, a hint 200 wide asked at x = 1900 would start at 1902
    // and is moved back to 1720. Too low, it flips above the pointer instead of sliding under it.
    if (x + taille.width() > zone.right() + 1)
        x = zone.right() + 1 - taille.width();
    if (y + taille.height() > zone.bottom() + 1)
        y = point.y() - taille.height() - Echelle(4, dpi);
    // The left and top edges win last: a hint larger than the work area keeps its beginning
    // visible.
    setGeometry(std::max(x, zone.left()), std::max(y, zone.top()), taille.width(), taille.height());
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a new text gets its full delay.
    FMinuterie->start(DelaiInfobulle(texte));
}

void TxInfobulle::Cacher()
{
    FMinuterie->stop();
    hide();
}

void TxInfobulle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int dpi = PixelsParPouce(this);
    const QRect r = rect();
    p.fillRect(r, VersQColor(Couleurs().Surface));
    p.setPen(VersQColor(Couleurs().Bordure));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
    // shrunk by 1 to stay inside the window.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setFont(PoliceInfobulle(dpi));
    p.setPen(VersQColor(Couleurs().Texte));
    const int m = Echelle(Marge, dpi);
    p.drawText(r.adjusted(m, m, -m, -m), DrapeauxTexte, FTexte);
}

void InstallerInfobulles()
{
    // A second call does nothing, and neither does a call made before the application object
    // exists.
    if (SRelais || !qApp)
        return;
    SRelais = new TxRelaisInfobulle(qApp);
    qApp->installEventFilter(SRelais);
}

void RetirerInfobulles()
{
    if (SRelais) {
        qApp->removeEventFilter(SRelais);
        delete SRelais;
    }
    // The window has no parent to delete it. Both pointers are null afterwards, so the hints can
    // be installed again.
    delete TxRelaisInfobulle::SInfobulle;
}

bool InfobullesInstallees() { return SRelais != nullptr; }

} // namespace zov
