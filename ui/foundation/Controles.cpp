/*
 * Provides the base the program's windows are built on: an application class that catches what
 * event handlers throw, a Fusion-based style, a base view with its Tab order, menus, and
 * hand-painted fields, buttons, labels, rules and cards. Setters store a value, then repaint or
 * reposition. Painting reads Couleurs() afresh, but palettes given to Qt widgets must be pushed
 * again when the theme changes. MajThemeFenetres does that in a fixed order: freeze hidden views,
 * replace the application palette, tint what is shown, leave hidden views marked until their Show
 * event. Sizes are written for 96 dpi and scaled, so a screen change recomputes them.
 */
#include "ui/foundation/Controles.h"
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/MessagesErreur.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>

namespace zov {

namespace {

// A property setter's one rule: store and repaint only on a real change.
template <typename T, typename U> bool Changer(T& champ, const U& v)
{
    if (champ == v)
        return false;
    champ = v;
    return true;
}

} // namespace

// ===== Application ==========================================================

namespace {

TxGestionnaireExceptions& Gestionnaire()
{
    // Built on first use, so a handler can be installed before or after the application object
    // exists.
    static TxGestionnaireExceptions g;
    return g;
}

void GestionnaireParDefaut(const std::exception& e, const QString& message)
{
    // The raw text is logged before the box opens, since the box blocks until it is dismissed. An
    // empty raw text means there is nothing to log.
    const QString brut = ClasserEchec(e).Brut;
    if (!brut.isEmpty())
        JournaliserErreur(QString(), brut);
    QMessageBox::critical(nullptr, QStringLiteral("ZovRivura"), message);
}

// The French sentence of any exception, never logged here: the handler that
// shows it logs it; never throws.
QString MessageException(const std::exception& e)
{
    try {
        return ClasserEchec(e).Phrase;
    } catch (...) {
        return QStringLiteral("Une erreur inattendue a arrêté l'opération.");
    }
}

} // namespace

// Qt reads this variable while the application object is being built, so the call must come before
// TxApplication is constructed. Pixel sizes are then scaled by Echelle, and Qt scaling on top of
// it would enlarge them twice.
void DesactiverMiseAEchelleQt() { qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); }

TxApplication::TxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Closing the last window does not end the event loop; the program has to quit explicitly.
    setQuitOnLastWindowClosed(false);
}

bool TxApplication::notify(QObject* receveur, QEvent* evenement)
{
    // An event a modal box's loop takes inside a handler is not part of it.
    const TxFrontiereCauses frontiere;
    try {
        // The one point that events delivered by Qt pass through. An exception is stopped here
        // because it must not unwind through Qt's own event code; the event then counts as not
        // handled and the loop goes on.
        return QApplication::notify(receveur, evenement);
    } catch (const EAbandon&) {
        // The user cancelled: nothing to show.
    } catch (const std::exception& e) {
        SignalerException(e);
    } catch (...) {
        SignalerException(Exception(Traduire("Erreur inattendue.")));
    }
    return false;
}

void TxApplication::DefinirGestionnaire(TxGestionnaireExceptions gestionnaire) { Gestionnaire() = std::move(gestionnaire); }

void TxApplication::SignalerException(const std::exception& e)
{
    // Filtered here as well as in notify, for callers that report a caught exception directly.
    if (dynamic_cast<const EAbandon*>(&e))
        return;
    // The sentence is worked out before the handler runs, so it is still available for the
    // standard error if the handler throws.
    const QString message = MessageException(e);
    try {
        if (Gestionnaire())
            Gestionnaire()(e, message);
        else
            GestionnaireParDefaut(e, message);
    } catch (const std::exception& autre) {
        // The handler itself failed: the report goes to the standard error.
        std::fprintf(stderr, "%s\n%s\n", message.toUtf8().constData(), autre.what());
    } catch (...) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    }
}

// ===== Style ================================================================

QPalette PaletteTheme()
{
    const TxCouleursTheme& c = Couleurs();
    QPalette p;
    // Setting a colour without naming a group writes it to the active, inactive and disabled
    // groups together. The disabled overrides further down must therefore stay after these calls.
    auto role = [&p](QPalette::ColorRole r, TColor v) { p.setColor(r, VersQColor(v)); };
    role(QPalette::Window, c.Fond);
    role(QPalette::WindowText, c.Texte);
    role(QPalette::Base, c.Surface);
    role(QPalette::AlternateBase, c.SurfaceSurvol);
    role(QPalette::Text, c.Texte);
    role(QPalette::Button, c.Surface);
    role(QPalette::ButtonText, c.Texte);
    role(QPalette::BrightText, c.TexteSurAccent);
    role(QPalette::Highlight, c.Accent);
    role(QPalette::HighlightedText, c.TexteSurAccent);
    role(QPalette::PlaceholderText, c.TexteFaible);
    role(QPalette::ToolTipBase, c.Surface);
    role(QPalette::ToolTipText, c.Texte);
    role(QPalette::Light, c.SurfaceSurvol);
    role(QPalette::Midlight, c.Bordure);
    role(QPalette::Mid, c.BordureForte);
    role(QPalette::Dark, c.BordureForte);
    role(QPalette::Shadow, c.Ombre);
    role(QPalette::Link, c.Accent);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, VersQColor(c.TexteFaible));
    p.setColor(QPalette::Disabled, QPalette::Base, VersQColor(c.SurfaceSurvol));
    return p;
}

TxStyleZov::TxStyleZov() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Replaces whatever palette Qt hands over for polishing, so the theme wins over the platform's
// colours and over the base style's.
void TxStyleZov::polish(QPalette& palette) { palette = PaletteTheme(); }

int TxStyleZov::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* retour) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return 0x25CF;
    // A menu that does not scroll is wrapped by Qt into several columns when it is taller than the
    // screen.
    if (hint == SH_Menu_Scrollable)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, retour);
}

int TxStyleZov::pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const
{
    switch (metrique) {
    // One pixel, the thickness of the frame that drawPrimitive traces for PE_FrameMenu.
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return Echelle(2, PixelsParPouce(widget));
    case PM_TextCursorWidth:
        // A box that only shows a choice has no caret.
        if (widget && widget->property("ZovCurseurCache").toBool())
            return 0;
        return QProxyStyle::pixelMetric(metrique, option, widget);
    default: return QProxyStyle::pixelMetric(metrique, option, widget);
    }
}

namespace {

// Label and shortcut text of a menu caption: split at its first tab.
void DecouperLibelle(const QString& texte, QString& libelle, QString& raccourci)
{
    // For "Copier\tCtrl+C" the label is "Copier" and the shortcut "Ctrl+C". Without a tab the
    // whole text is the label and the shortcut is empty.
    const int tab = int(texte.indexOf(u'\t'));
    libelle = tab < 0 ? texte : texte.left(tab);
    raccourci = tab < 0 ? QString() : texte.mid(tab + 1);
}

QString SansMarqueur(QString t)
{
    // Doubled ampersands are parked on character 1 while the single markers are removed, then come
    // back as one. "R&&D &Achats" becomes "R&D Achats"; removing first would lose the real
    // ampersand.
    t.replace(QLatin1String("&&"), QString(QChar(1)));
    t.remove(u'&');
    t.replace(QChar(1), u'&');
    return t;
}

} // namespace

QSize TxStyleZov::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                                   const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        if (const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            // These widths must agree with drawControl, which keeps 34 on the left for the tick
            // and 24 on the right for the arrow. The 62 added here covers both with 4 to spare: at
            // 96 dpi a label of 100 pixels gives 162, leaving it a zone of 104.
            const int dpi = PixelsParPouce(widget);
            if (m->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(Echelle(40, dpi), Echelle(9, dpi));
            QString libelle, raccourci;
            DecouperLibelle(m->text, libelle, raccourci);
            // A bold item (spelling suggestions) is measured bold.
            const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, m->font.bold(), dpi));
            int w = Echelle(62, dpi) + fm.horizontalAdvance(SansMarqueur(libelle));
            // The extra 24 is the gap between label and shortcut, which drawControl writes at
            // opposite ends of the same zone.
            if (!raccourci.isEmpty())
                w += Echelle(24, dpi) + fm.horizontalAdvance(raccourci);
            return QSize(w, Echelle(26, dpi));
        }
    }
    return QProxyStyle::sizeFromContents(type, option, taille, widget);
}

void TxStyleZov::drawControl(ControlElement element, const QStyleOption* option, QPainter* p, const QWidget* widget) const
{
    if (element == CE_MenuEmptyArea) {
        RemplirRect(*p, option->rect, Couleurs().Surface);
        return;
    }
    if (element != CE_MenuItem) {
        QProxyStyle::drawControl(element, option, p, widget);
        return;
    }
    const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!m) {
        QProxyStyle::drawControl(element, option, p, widget);
        return;
    }
    const TxCouleursTheme& c = Couleurs();
    const int dpi = PixelsParPouce(widget);
    const QRect r = m->rect;
    const bool actif = m->state & State_Enabled;
    // A disabled entry is not highlighted even when the mouse or the arrows rest on it.
    const bool choisi = (m->state & State_Selected) && actif;
    // The row is filled first in both states, which wipes the highlight when the selection moves
    // on.
    RemplirRect(*p, r, choisi ? c.SurfaceEnfoncee : c.Surface);
    if (m->menuItemType == QStyleOptionMenuItem::Separator) {
        const int milieu = r.top() + r.height() / 2;
        TracerLigne(*p, r.left() + Echelle(10, dpi), milieu, r.left() + r.width() - Echelle(10, dpi), milieu, c.Bordure);
        return;
    }
    const TColor texte = actif ? c.Texte : c.TexteFaible;
    // The tick sits from 8 to 30, inside the 34 kept free on the left, so labels line up whether
    // ticked or not.
    if (m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked)
        DessinerGlyphe(*p, GlypheCoche, QRect(r.left() + Echelle(8, dpi), r.top(), Echelle(22, dpi), r.height()),
                       Echelle(13, dpi), c.Accent);
    QString libelle, raccourci;
    DecouperLibelle(m->text, libelle, raccourci);
    const QRect zone(r.left() + Echelle(34, dpi), r.top(), r.width() - Echelle(34, dpi) - Echelle(24, dpi), r.height());
    PreparerPolice(*p, Polices().Nom, Polices().Taille, m->font.bold(), texte, dpi);
    EcrireTexte(*p, libelle, zone, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftRaccourci);
    if (!raccourci.isEmpty()) {
        p->setPen(VersQColor(c.TexteFaible));
        EcrireTexte(*p, raccourci, zone, Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule);
    }
    if (m->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int a = Echelle(16, dpi);
        DessinerGlyphe(*p, GlypheChevronDroite, QRect(r.left() + r.width() - a - Echelle(4, dpi), r.top(), a, r.height()),
                       Echelle(12, dpi), texte);
    }
}

void TxStyleZov::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p, const QWidget* widget) const
{
    if (element == PE_PanelMenu) {
        RemplirRect(*p, option->rect, Couleurs().Surface);
        return;
    }
    if (element == PE_FrameMenu) {
        p->save();
        p->setPen(VersQColor(Couleurs().Bordure));
        // A one-pixel pen draws the right and bottom sides one pixel outside the rectangle given,
        // hence the shrink by one to keep the frame within the menu.
        p->drawRect(option->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, p, widget);
}

void AppliquerStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The style is installed once and Qt owns it. Later calls, made on a theme change, go straight
    // to the palette.
    if (!dynamic_cast<TxStyleZov*>(QApplication::style()))
        QApplication::setStyle(new TxStyleZov);
    QApplication::setPalette(PaletteTheme());
}

// ===== Base view ============================================================

namespace {

bool PrendLaFrappe(const QWidget* w)
{
    // Several of these tests compare class names as text, so renaming one of those classes means
    // changing its string here too. Otherwise it would count as a typing control and take the
    // first focus.
    if (w->inherits("zov::TZov_Bouton") || qobject_cast<const QAbstractButton*>(w) || w->inherits("zov::TZov_Sections")
        || w->inherits("QTabBar") || w->inherits("zov::TxOnglets"))
        return false;
    // A page's scroller takes the focus only to scroll.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    // The walk starts at the control itself, so both a field and a part inside one are judged by
    // that field's read-only state. A control outside a field is taken to accept typing.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* champ = qobject_cast<const TZov_ChampBase*>(p))
            return !champ->LectureSeule();
    return true;
}

} // namespace

QWidget* PremierChamp(QWidget* racine)
{
    if (!racine)
        return nullptr;
    QWidget* bouton = nullptr;
    // Bounds the walk, in case the chain changes and does not come back to its starting window.
    int garde = 0;
    // The chain read from its window: a container keeps the place it had
    // before Tab was ordered, which may lie anywhere among its controls.
    QWidget* depart = racine->window();
    for (QWidget* w = depart->nextInFocusChain(); w && w != depart && garde < 100000; w = w->nextInFocusChain(), ++garde) {
        // Visibility is tested relative to the root, so the search also works on a view that has
        // not been shown yet.
        if (!racine->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(racine))
            continue;
        // Focus given to such a widget goes to its proxy, which has its own place in the chain.
        if (w->focusProxy())
            continue;
        if (PrendLaFrappe(w))
            return w;
        // The first control that takes focus without typing is kept as a fallback: a view made of
        // buttons alone returns its first button, and an empty one returns null.
        if (!bouton)
            bouton = w;
    }
    return bouton;
}

bool FocaliserPremierChamp(QWidget* racine)
{
    QWidget* w = PremierChamp(racine);
    if (!w)
        return false;
    // Given as a Tab arrival, which makes a line edit select its text, ready to be replaced by
    // typing.
    w->setFocus(Qt::TabFocusReason);
    return true;
}

bool FocusDansVue(const QWidget* racine)
{
    if (!racine)
        return false;
    // The window remembers its focus widget while another window is active, so the answer does not
    // turn false when the user switches away. The window itself holding the focus does not count.
    const QWidget* f = racine->window()->focusWidget();
    return f && f != racine->window() && (f == racine || racine->isAncestorOf(f));
}

namespace {

bool PrendTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled(); }

// In the order as well when off or hidden for now: Tab passes over it, and
// it stands in its place once it is on again.
bool DansLOrdre(const QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

// The controls of a panel, in its own focus chain's order.
void ControlesDuPanneau(QWidget* panneau, QWidget* racine, QVector<QWidget*>& ordre)
{
    int garde = 0;
    for (QWidget* w = panneau->nextInFocusChain(); w && w != panneau && garde < 100000; w = w->nextInFocusChain(), ++garde) {
        if (!panneau->isAncestorOf(w) || !DansLOrdre(w) || w->focusProxy())
            continue;
        // A field's inner editor stands for its field.
        QWidget* tenant = w;
        // The climb does not stop at the first match, so the outermost widget whose proxy is this
        // editor stands for it. The QLineEdit inside a TZov_Champ is thus recorded as the
        // TZov_Champ.
        for (QWidget* p = w->parentWidget(); p && p != panneau; p = p->parentWidget())
            if (p->focusProxy() == w)
                tenant = p;
        // Several inner widgets may lead to the same holder, which is entered once, at its first
        // position.
        if (!ordre.contains(tenant))
            ordre << tenant;
    }
}

} // namespace

namespace {

// A unit of reading: a control, or the controls of a panel drawn straight
// on their parent (a column of TxBlocs, marked « ZovPanneau »).
struct TxLu {
    QRect Zone;
    // True until a shown member joins. It tells whether Zone still comes from hidden controls.
    bool Cache = true;
    QVector<QWidget*> Membres;
};

void AjouterParLecture(QWidget* parent, QWidget* racine, QVector<QWidget*>& ordre);

// The controls in reading order, appended to ordre: rows by top, each row
// left to right; a unit joins the row while its top lies above the middle
// of one shown in it, or within a few pixels of the row's first (a button
// centred beside a titled field, a box a little higher, share its row); a
// control that takes the focus brings the controls it holds (a grid's
// editors, a section's pages) in their own order; a panel, drawn apart or
// on the parent, is read the same way inside.
void LireParRangees(const QVector<QWidget*>& controles, QWidget* racine, QVector<QWidget*>& ordre, bool panneaux)
{
    QVector<TxLu> lus;
    QHash<qint64, int> panneau;
    for (QWidget* w : controles) {
        // The marker is ignored when a panel's own members are being read. They all carry the same
        // key, so honouring it again would rebuild the same group without end.
        const QVariant cle = panneaux ? w->property("ZovPanneau") : QVariant();
        int i = cle.isValid() ? panneau.value(cle.toLongLong(), -1) : -1;
        if (i < 0) {
            i = int(lus.size());
            lus.append(TxLu());
            if (cle.isValid())
                panneau.insert(cle.toLongLong(), i);
        }
        TxLu& l = lus[i];
        l.Membres << w;
        // A hidden control (an overlay, a field off for now) stretches no
        // row: it counts by its top only.
        const QRect zone = w->isHidden() ? QRect(w->pos(), QSize(std::max(1, w->width()), 1)) : w->geometry();
        // The first member sets the zone, and the first shown member replaces a zone made of
        // hidden ones. After that, shown members enlarge it and hidden ones leave it alone, so an
        // invisible overlay cannot stretch a row.
        if (l.Membres.size() == 1 || (l.Cache && !w->isHidden()))
            l.Zone = zone;
        else if (!w->isHidden() || l.Cache)
            l.Zone = l.Zone.united(zone);
        l.Cache = l.Cache && w->isHidden();
    }
    const int rang = Echelle(10, PixelsParPouce(racine));
    // Stable, so controls with the same top keep the order in which they stand among the parent's
    // children.
    std::stable_sort(lus.begin(), lus.end(), [](const TxLu& a, const TxLu& b) { return a.Zone.top() < b.Zone.top(); });
    const auto milieu = [](const TxLu& l) { return l.Zone.top() + l.Zone.height() / 2; };
    for (int debut = 0; debut < lus.size();) {
        int fin = debut + 1;
        // Example at 96 dpi: a field at top 0, height 76, sets the limit to max(10, 38) = 38. A
        // button at top 30, height 34, joins the row and moves the limit to 47. A control at top
        // 80 starts the next row.
        int bas = std::max(lus[debut].Zone.top() + rang, milieu(lus[debut]));
        while (fin < lus.size() && lus[fin].Zone.top() <= bas)
            bas = std::max(bas, milieu(lus[fin++]));
        QVector<TxLu> rangee(lus.begin() + debut, lus.begin() + fin);
        std::stable_sort(rangee.begin(), rangee.end(), [](const TxLu& a, const TxLu& b) { return a.Zone.left() < b.Zone.left(); });
        for (const TxLu& l : rangee) {
            // A unit with several members is a marked panel: it is read whole, at its place in the
            // row, before the unit to its right.
            if (l.Membres.size() > 1) {
                LireParRangees(l.Membres, racine, ordre, false);
                continue;
            }
            QWidget* w = l.Membres.first();
            // A control that takes the focus is entered itself and its contents follow in chain
            // order. A plain container is not entered; its children are read by position instead.
            if (w->focusProxy() || DansLOrdre(w)) {
                if (!ordre.contains(w))
                    ordre << w;
                ControlesDuPanneau(w, racine, ordre);
            } else {
                AjouterParLecture(w, racine, ordre);
            }
        }
        debut = fin;
    }
}

void AjouterParLecture(QWidget* parent, QWidget* racine, QVector<QWidget*>& ordre)
{
    QVector<QWidget*> enfants;
    // Child windows, such as dialogs, keep a Tab order of their own and are passed over.
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            enfants << w;
    LireParRangees(enfants, racine, ordre, true);
}

} // namespace

void OrdonnerTabulationParLecture(QWidget* racine)
{
    if (!racine)
        return;
    QVector<QWidget*> ordre;
    AjouterParLecture(racine, racine, ordre);
    // Each call puts the second control right after the first, so the pairs must be linked from
    // the start to the end of the list.
    for (int i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre[i - 1], ordre[i]);
}

void FocaliserHors(QWidget* w, bool suivant)
{
    if (!w)
        return;
    QWidget* c = w;
    for (int garde = 0; garde < 100000; ++garde) {
        c = suivant ? c->nextInFocusChain() : c->previousInFocusChain();
        // Coming back to the start means that nothing outside can take the focus, which then stays
        // where it is.
        if (!c || c == w)
            return;
        // Skips the control's own descendants too, since the point is to leave it, for instance a
        // grid with its editors.
        if (w->isAncestorOf(c) || c->window() != w->window() || !PrendTab(c) || !c->isVisible() || c->focusProxy())
            continue;
        c->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

// Not virtual: no view that places its focus its own way forgets the order.
void TxVue::PrendreFocus()
{
    // The order is rebuilt before the focus is placed, because FocaliserPremierChamp follows the
    // focus chain to find the first field. It is redone on each call, so controls added or moved
    // since are counted.
    OrdonnerTabulationParLecture(this);
    FocaliserDebut();
}

void TxVue::FocaliserDebut() { FocaliserPremierChamp(this); }

TxVue::TxVue(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Tells Qt not to clear the background, so paintEvent has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(800, 500);
    TeinterEnfants(this);
}

int TxVue::Echelle(int valeur) const { return zov::Echelle(valeur, PixelsParPouce(this)); }

bool TxVue::DemanderFermeture()
{
    // The pending-exit answer comes first: 1 keeps the view open, 2 closes it without asking
    // PeutFermer. Any other value, or no callback, leaves the decision to PeutFermer.
    switch (OnSortieEnAttente ? OnSortieEnAttente() : 0) {
    case 1: return false;
    case 2: return true;
    default: return PeutFermer();
    }
}

void TxVue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RemplirRect(p, rect(), Couleurs().Fond);
}

void TxVue::Surveiller(QObject* objet)
{
    // Covers the widget and those already inside it. Descendants created later are caught through
    // their ChildAdded event, in event for direct children and in eventFilter for deeper ones.
    if (!objet->isWidgetType())
        return;
    objet->installEventFilter(this);
    for (QObject* enfant : objet->children())
        Surveiller(enfant);
}

namespace {
void Teinter(QWidget* w, TColor c);
} // namespace

bool TxVue::event(QEvent* e)
{
    if (e->type() == QEvent::ChildAdded)
        Surveiller(static_cast<QChildEvent*>(e)->child());
    else if (e->type() == QEvent::ScreenChangeInternal)
        update();
    else if (e->type() == QEvent::Show) {
        // Sent before the view's first paint, whichever way it is shown.
        if (!FMontree) {
            // Raised before the call, so a further Show event during CleConnue does not run it a
            // second time.
            FMontree = true;
            CleConnue();
        }
        // The thaw precedes the tinting: it rebuilds the palette from the view's own roles, and
        // would otherwise compare against colours that Teinter had just changed.
        Degeler();
        if (FThemeEnAttente) {
            // The theme put off while the view was hidden is applied in full: its own palette, its
            // own MajTheme, then its children, which MajThemeEnfants had skipped along with it.
            FThemeEnAttente = false;
            Teinter(this, Couleurs().Fond);
            MajTheme();
            update();
            MajThemeEnfants(this);
        }
    }
    return QWidget::event(e);
}

bool TxVue::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::ChildAdded) {
        Surveiller(static_cast<QChildEvent*>(e)->child());
    } else if (e->type() == QEvent::MouseButtonPress && OnActivite) {
        // A press that a child ignores travels up its parents: once per press.
        const auto* souris = static_cast<QMouseEvent*>(e);
        const qint64 instant = qint64(souris->timestamp());
        const bool bouton = souris->button() == Qt::LeftButton || souris->button() == Qt::RightButton ||
                            souris->button() == Qt::MiddleButton;
        // Address and timestamp are compared together. An event's address may be reused by a later
        // press, which the timestamp then tells apart; the same press seen again at a parent
        // matches on both and is not reported twice.
        if (bouton && !(e == FDernierClic && instant == FDernierInstant)) {
            FDernierClic = e;
            FDernierInstant = instant;
            OnActivite(this);
        }
    }
    // The press is observed, not consumed: it still reaches the control under the mouse.
    return QWidget::eventFilter(objet, e);
}

void TxVue::Geler()
{
    // A second freeze would save the frozen palette as the original, and Degeler could no longer
    // tell the view's own roles from inherited ones.
    if (FGelee)
        return;
    FPaletteAvant = palette();
    QPalette p = FPaletteAvant;
    // Writing each brush back with its own value changes no colour, but marks the role as set on
    // this widget. A new application palette then no longer reaches the view or the children that
    // inherit from it.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            p.setBrush(QPalette::ColorGroup(g), QPalette::ColorRole(r), p.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
    setPalette(p);
    // Read back after being set, as the reference against which Degeler detects roles changed
    // while the view was hidden.
    FPaletteGelee = palette();
    FGelee = true;
}

void TxVue::Degeler()
{
    if (!FGelee)
        return;
    FGelee = false;
    // Its own roles, and those set on it while it was hidden; the others
    // inherited again.
    const QPalette p = palette();
    // Starts with no role set. A Window colour given to the view earlier is copied over, whereas a
    // Text colour that was merely inherited is left out and so follows the current application
    // palette again.
    QPalette propre;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto groupe = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            if (FPaletteAvant.isBrushSet(groupe, role) || p.brush(groupe, role) != FPaletteGelee.brush(groupe, role))
                propre.setBrush(groupe, role, p.brush(groupe, role));
        }
    FPaletteAvant = FPaletteGelee = QPalette();
    setPalette(propre);
}

namespace {

void Teinter(QWidget* w, TColor c)
{
    // Works on a copy of the current palette, so roles other than Window and Base keep their value
    // and their inheritance.
    QPalette pal = w->palette();
    // The main window's workspace keeps its own background: set here, in the
    // one pass, rather than again over the whole window once it is themed.
    pal.setColor(QPalette::Window, VersQColor(w->property("ZovFondEspace").toBool() ? Couleurs().FondEspace : c));
    pal.setColor(QPalette::Base, VersQColor(c));
    w->setPalette(pal);
}

bool EstPanneau(QWidget* w)
{
    // Scroll areas are frames by inheritance and must be excluded, as the callers decide their
    // colour themselves. Fields are excluded because they paint their own background.
    return (qobject_cast<QFrame*>(w) && !qobject_cast<QAbstractScrollArea*>(w)) ||
           (w->autoFillBackground() && !qobject_cast<TZov_ChampBase*>(w));
}

} // namespace

void TeinterEnfants(QWidget* parent)
{
    if (!parent)
        return;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // The order of the tests matters, since a control takes the first branch that fits. Lists
        // receive the surface colour; scrollers, views and panels receive the window background.
        if (qobject_cast<QScrollArea*>(w))
            Teinter(w, Couleurs().Fond);
        else if (qobject_cast<QListView*>(w))
            Teinter(w, Couleurs().Surface);
        else if (qobject_cast<TxVue*>(w) || EstPanneau(w))
            Teinter(w, Couleurs().Fond);
        // Children are visited even when their parent matched no branch, so a panel deep inside an
        // untinted container is still reached.
        TeinterEnfants(w);
    }
}

void MajThemeEnfants(QWidget* parent)
{
    if (!parent)
        return;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (auto* champ = qobject_cast<TZov_ChampBase*>(w))
            champ->MajTheme();
        else if (qobject_cast<QScrollArea*>(w))
            Teinter(w, Couleurs().Fond);
        else if (qobject_cast<QListView*>(w))
            Teinter(w, Couleurs().Surface);
        else if (auto* vue = qobject_cast<TxVue*>(w)) {
            // Nothing of a hidden view (a tab in the back) can be seen before
            // it is shown again: it takes the theme then.
            if (vue->isHidden()) {
                // The view's whole subtree is skipped. Its Show event sees this flag and does the
                // work then, so a theme change costs little for tabs in the back.
                vue->FThemeEnAttente = true;
                continue;
            }
            // A shown view is brought up to date right here, so its next Show event has nothing
            // left to apply.
            vue->FThemeEnAttente = false;
            Teinter(w, Couleurs().Fond);
            vue->MajTheme();
        } else if (EstPanneau(w))
            Teinter(w, Couleurs().Fond);
        w->update();
        MajThemeEnfants(w);
    }
}

void MajThemeFenetres()
{
    // The hidden views, frozen before the application's palette changes (a
    // view is not searched within).
    const std::function<void(QWidget*)> geler = [&geler](QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow())
                continue;
            auto* vue = qobject_cast<TxVue*>(w);
            if (vue && vue->isHidden())
                vue->Geler();
            else
                geler(w);
        }
    };
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        geler(fenetre);
    // Must come after the freezing, or the hidden views would take the new palette at once, and
    // before the tinting, which starts from the palettes in force.
    AppliquerStyle();
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        Teinter(fenetre, Couleurs().Fond);
        // A view that is itself a window is nobody's child in the walk, so it is themed here.
        if (auto* vue = qobject_cast<TxVue*>(fenetre))
            vue->MajTheme();
        MajThemeEnfants(fenetre);
        fenetre->update();
    }
}

// ===== Menus ================================================================

void TxMenuTheme::Appliquer(QMenu* menu)
{
    if (!menu)
        return;
    // The generation goes up when the surface colour differs from the one of the previous call;
    // opening several menus under one theme leaves it unchanged.
    if (FCouleur != Couleurs().Surface) {
        FCouleur = Couleurs().Surface;
        ++FGeneration;
    }
    QPalette pal = PaletteTheme();
    pal.setColor(QPalette::Window, VersQColor(FCouleur));
    pal.setColor(QPalette::Base, VersQColor(FCouleur));
    // Submenus are reached through their action and receive the same palette, however deeply they
    // are nested.
    std::function<void(QMenu*)> teinter = [&](QMenu* m) {
        m->setPalette(pal);
        for (QAction* a : m->actions())
            if (a->menu())
                teinter(a->menu());
    };
    teinter(menu);
}

TxMenuTheme& MenuTheme()
{
    static TxMenuTheme menu;
    return menu;
}

void AppliquerThemeMenu(QMenu* menu) { MenuTheme().Appliquer(menu); }

namespace {

// Set while a button answers a key: what it opens was asked by the keyboard.
bool& GesteAuClavier()
{
    static bool auClavier = false;
    return auClavier;
}

// An entry chosen by Enter or Space is a keyboard gesture too: the menu it
// opens in turn (« Transférer » from a row menu) starts on its first entry.
class TxMenuAuClavier : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        // The key is noted and then passed on, so the menu still handles it as usual.
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
                // The entry runs within this key's handling; the menu may go with it.
                GesteAuClavier() = true;
                // Runs once control returns to the event loop, after the chosen entry has been
                // handled. The application is the timer's context, so the flag is lowered even if
                // the menu and this filter are destroyed meanwhile.
                QTimer::singleShot(0, qApp, [] { GesteAuClavier() = false; });
            }
        }
        return QObject::eventFilter(objet, e);
    }
};

} // namespace

void OuvrirMenu(QMenu* menu, int x, int y)
{
    if (!menu)
        return;
    AppliquerThemeMenu(menu);
    // The property marks a menu that already has its filter, so reopening it does not add another.
    // The filter is a child of the menu and is deleted with it.
    if (!menu->property("ZovSuitClavier").toBool()) {
        menu->setProperty("ZovSuitClavier", true);
        menu->installEventFilter(new TxMenuAuClavier(menu));
    }
    // popup returns at once, unlike exec, which lets the first usable entry be made active on the
    // menu already open.
    menu->popup(QPoint(x, y));
    if (GesteAuClavier())
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled() && a->isVisible()) {
                menu->setActiveAction(a);
                break;
            }
}

int RepartirMenuEnColonnes(QMenu* menu, int maxLignes)
{
    if (!menu)
        return 0;
    const QList<QAction*> actions = menu->actions();
    int visibles = 0;
    for (const QAction* a : actions)
        visibles += a->isVisible() ? 1 : 0;
    // Twenty visible entries with a limit of 8 need 3 columns, then (20 + 2) / 3 = 7 rows, giving
    // columns of 7, 7 and 6 rather than 8, 8 and 4. A limit below 4 is raised to 4.
    const int max = std::max(maxLignes, 4);
    const int colonnes = std::max(1, (visibles + max - 1) / max);
    const int lignes = std::max(1, (visibles + colonnes - 1) / colonnes);
    int rang = 0;
    for (QAction* a : actions) {
        // Cleared first, hidden entries included, so marks from an earlier call with other visible
        // entries do not linger.
        a->setProperty("ZovNouvelleColonne", false);
        if (!a->isVisible())
            continue;
        // Counted over visible entries alone. The first entry is not marked, since the first
        // column needs no break.
        if (colonnes > 1 && rang > 0 && rang % lignes == 0)
            a->setProperty("ZovNouvelleColonne", true);
        ++rang;
    }
    return colonnes;
}

bool DebutColonne(const QAction* action) { return action && action->property("ZovNouvelleColonne").toBool(); }

int LignesMenuMax(int hauteurTravail, int dpi)
{
    // The 26 is the entry height returned by sizeFromContents; the two must change together.
    const int ligne = std::max(1, Echelle(26, dpi));
    // At 96 dpi a work area of 400 gives (400 - 80) / 26 = 12 rows. One of 1040 would give 36 and
    // is held at 16; one of 0 gives a negative count and is raised to 6.
    return std::clamp((hauteurTravail - Echelle(80, dpi)) / ligne, 6, 16);
}

int LignesMenuMax(const QWidget* controle)
{
    // Without a control the primary screen is used; without a screen the height is 0, which ends
    // as the minimum of 6 rows.
    const QScreen* ecran = controle ? controle->screen() : QGuiApplication::primaryScreen();
    const int hauteur = ecran ? ecran->availableGeometry().height() : 0;
    return LignesMenuMax(hauteur, PixelsParPouce(controle));
}

QString ChiffresEnZeros(const QString& texte)
{
    // "12 345,67" becomes "00 000,00": length, separators and signs are kept, so texts that differ
    // by their digits alone give the same result.
    QString r = texte;
    for (QChar& c : r)
        if (c >= u'1' && c <= u'9')
            c = u'0';
    return r;
}

namespace {
QPointer<QWidget>& FenetrePrincipale()
{
    // A guarded pointer: it turns null when the main window is destroyed, and AttacherFenetre then
    // does nothing.
    static QPointer<QWidget> f;
    return f;
}
} // namespace

void DefinirFenetrePrincipale(QWidget* fenetre) { FenetrePrincipale() = fenetre; }

void AttacherFenetre(QWidget* fenetre)
{
    QWidget* principale = FenetrePrincipale();
    // Qt hides a widget whose parent changes, so a window has to be attached before it is shown.
    if (!fenetre || !principale || principale == fenetre)
        return;
    // A child window of the main window stays above it and follows it.
    fenetre->setParent(principale, fenetre->windowFlags() | Qt::Window);
}

QString CodeAffiche(const TxCodeLibelle& element) { return element.Affichage.isEmpty() ? element.Code : element.Affichage; }

// ===== Input box ============================================================

int HauteurPolice(const QFont& police, int max)
{
    const int h = QFontMetrics(police).height();
    // With a limit of 20, a font 17 high gives 17 and one 26 high gives 20; a height of zero also
    // gives the limit.
    return h > 0 && h < max ? h : max;
}

void RevenirAuDebut(QLineEdit* edit)
{
    if (!edit)
        return;
    // A text longer than its box then shows its beginning instead of the part around the last
    // caret position.
    edit->deselect();
    edit->setCursorPosition(0);
}

TColor CouleurFondParent(const QWidget* controle, TColor sansParent)
{
    const QWidget* parent = controle ? controle->parentWidget() : nullptr;
    if (!parent)
        return sansParent;
    // Views and cards paint their background themselves, in a colour their palette need not match,
    // so they are answered before the palette is read.
    if (qobject_cast<const TxVue*>(parent))
        return Couleurs().Fond;
    if (qobject_cast<const TZov_Carte*>(parent))
        return Couleurs().Surface;
    return DeQColor(parent->palette().color(parent->backgroundRole()));
}

TZov_ChampBase::TZov_ChampBase(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    const int ppp = Ppp();
    resize(Echelle(260, ppp), HauteurStandard(ppp));
}

// The 38 is the 21 that RectBoite leaves above the box for the title plus the 17 that paintEvent
// uses below it for the message.
int TZov_ChampBase::HauteurStandard(int ppp) { return Echelle(Mesures().HauteurChamp + 38, ppp); }

void TZov_ChampBase::SetTitre(const QString& v)
{
    if (Changer(FTitre, v))
        update();
}

void TZov_ChampBase::MajMessageBulle()
{
    // The detail wins over the message in the tooltip; when both are empty the tooltip is removed.
    const QString bulle = FMessageDetail.isEmpty() ? FMessage.Texte() : FMessageDetail;
    setToolTip(bulle);
}

void TZov_ChampBase::SetMessage(const QString& v) { SetMessage(TxPhrase::DuProgramme(v)); }

void TZov_ChampBase::SetMessage(const TxPhrase& v)
{
    // Sets the sentence alone. Without the error flag it is painted in the faint colour, as a
    // hint.
    if (v == FMessage)
        return;
    FMessage = v;
    MajMessageBulle();
    update();
}

void TZov_ChampBase::SetMessageDetail(const QString& v)
{
    if (v == FMessageDetail)
        return;
    FMessageDetail = v;
    MajMessageBulle();
}

void TZov_ChampBase::SetCompact(bool v)
{
    if (v == FCompact)
        return;
    FCompact = v;
    // The box moves from 21 below the top to the top itself, or back, so the inner editor has to
    // follow.
    PlacerEditeur();
    update();
}

void TZov_ChampBase::SetEnErreur(bool v)
{
    if (Changer(FEnErreur, v))
        update();
}

void TZov_ChampBase::SetObligatoire(bool v)
{
    if (Changer(FObligatoire, v))
        update();
}

void TZov_ChampBase::SetLectureSeule(bool v)
{
    if (v == FLectureSeule)
        return;
    FLectureSeule = v;
    // A read-only field leaves the Tab order and no longer takes the focus by click. The inner
    // editor is told separately, just after.
    setFocusPolicy(v ? Qt::NoFocus : Qt::StrongFocus);
    AppliquerLectureSeule();
    PlacerEditeur();
    update();
}

void TZov_ChampBase::SetGlyphe(int v)
{
    if (v == FGlyphe)
        return;
    FGlyphe = v;
    PlacerEditeur();
    update();
}

bool TZov_ChampBase::MessageEnVue() const
{
    const QRect boite = RectBoite();
    const QRect ligne(E(2), boite.top() + boite.height() + E(2), std::max(1, LargeurInterne() - E(2)), E(15));
    // One hidden pixel of the line is enough to answer no, whether the field is too short for it
    // or an ancestor clips it.
    if (ligne.bottom() >= height() || !QRegion(ligne).subtracted(visibleRegion()).isEmpty())
        return false;
    QWidget* parent = parentWidget();
    if (!parent)
        return true;
    // Siblings painted after the field (above it) hide what they cover.
    const QRect dansParent = ligne.translated(pos());
    bool dessus = false;
    for (QObject* o : parent->children()) {
        // Children are listed from the bottom of the stack to the top, so those met after this
        // field are painted over it.
        if (o == this) {
            dessus = true;
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (dessus && w && !w->isWindow() && w->isVisible() && w->geometry().intersects(dansParent))
            return false;
    }
    return true;
}

void TZov_ChampBase::Refuser(const QString& message) { Refuser(TxPhrase::DuProgramme(message)); }

void TZov_ChampBase::RefuserNomme(const TxPhrase& message)
{
    // Refuser resets FRefusNomme, so the flag has to be raised after the call.
    Refuser(message);
    FRefusNomme = true;
}

void TZov_ChampBase::Refuser(const TxPhrase& message)
{
    FMessage = message;
    FRefusNomme = false;
    FEnErreur = true;
    MajMessageBulle();
    update();
}

void TZov_ChampBase::Signaler(const QString& message)
{
    // The message is saved at the first notice alone. A second notice in a row would otherwise
    // save the first one as the message to give back.
    if (!FSignale)
        FMessageAvant = FMessage;
    FSignale = true;
    FEnErreur = false;
    FMessage = TxPhrase::DuProgramme(message);
    update();
}

void TZov_ChampBase::RetirerSignal()
{
    if (!FSignale)
        return;
    FSignale = false;
    FMessage = FMessageAvant;
    update();
}

void TZov_ChampBase::Accepter()
{
    if (!FEnErreur && Message().isEmpty())
        return;
    FEnErreur = false;
    FMessage = {};
    FSignale = false;
    update();
}

void TZov_ChampBase::MajTheme()
{
    PlacerEditeur();
    update();
}

bool TZov_ChampBase::SaisieCorrecte()
{
    if (FObligatoire && EstVide()) {
        Refuser(Traduire(QStringLiteral("Ce champ est obligatoire")));
        return false;
    }
    return true;
}

int TZov_ChampBase::HauteurBoite() const
{
    // In compact form the box takes the field's whole height, with a floor of 16 at 96 dpi.
    if (FCompact)
        return std::max(HauteurInterne(), E(16));
    return E(Mesures().HauteurChamp);
}

int TZov_ChampBase::MargeDroite() const { return E(11); }

QRect TZov_ChampBase::RectBoite() const { return QRect(0, FCompact ? 0 : E(21), LargeurInterne(), HauteurBoite()); }

TColor TZov_ChampBase::CouleurBoite() const
{
    return !isEnabled() || FLectureSeule ? Couleurs().SurfaceSurvol : Couleurs().Surface;
}

// With an icon the text starts at 11 + 22 = 33, clear of the zone from 8 to 28 where paintEvent
// draws it.
int TZov_ChampBase::MargeGauche() const { return E(11) + (FGlyphe > 0 ? E(22) : 0); }

void TZov_ChampBase::SetAFocus(bool v)
{
    if (Changer(FAFocus, v))
        update();
}

void TZov_ChampBase::NotifierChange()
{
    // An edit withdraws a notice and gives back the message it covered, whereas a refusal is
    // removed without replacement. Both happen before OnChange, so a message set by the host in
    // its handler stays.
    if (FSignale) {
        FSignale = false;
        FMessage = FMessageAvant;
        update();
    }
    if (FEnErreur) {
        FEnErreur = false;
        FMessage = {};
        update();
    }
    if (OnChange)
        OnChange(this);
}

void TZov_ChampBase::NotifierValider()
{
    if (OnValider)
        OnValider(this);
}

void TZov_ChampBase::PasserAuSuivant()
{
    // Moves on only if the focus is still in this field. An OnValider handler may have sent it
    // elsewhere, for instance to a field it refuses, and that choice is respected.
    QWidget* actif = QApplication::focusWidget();
    if (actif && (actif == this || isAncestorOf(actif)))
        focusNextPrevChild(true);
}

void TZov_ChampBase::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = Ppp();
    const int w = LargeurInterne();
    QPainter p(this);
    const TColor fond = CouleurFondParent(this, c.Surface);
    RemplirRect(p, rect(), fond);
    const QRect boite = RectBoite();
    const int r = E(Mesures().RayonPetit + 2);
    // An error outranks the focus in both colour and thickness, so a refused field stays red while
    // it is being edited.
    const TColor bord = FEnErreur ? c.Danger : FAFocus ? c.Accent : c.BordureForte;
    const float trait = FEnErreur ? 1.4f : FAFocus ? 1.6f : 1.0f;
    const QRect ligneTitre(0, 0, w, E(17));
    // The box's copy covers a pixel or two of background around it: it goes
    // before the title when they are apart, the title staying over nothing
    // of it; a compact field's title lies on its box, drawn under it.
    const bool titreSurBoite = !FTitre.isEmpty() && ligneTitre.intersects(
        boite.adjusted(-MargeBoiteArrondie, -MargeBoiteArrondie, MargeBoiteArrondie, MargeBoiteArrondie));
    if (!titreSurBoite)
        BoiteArrondieSurFond(p, boite, r, fond, CouleurBoite(), bord, trait);
    if (!FTitre.isEmpty()) {
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.TexteFaible, ppp);
        EcrireTexte(p, FTitre, ligneTitre, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
        if (FObligatoire) {
            // The required mark follows the title but is held back from the right edge: at most w
            // - 12, it ends at w - 3 and stays visible beside a shortened title.
            const int x = std::min(LargeurTexte(p, FTitre), w - E(12));
            RemplirArrondi(p, QRect(x + E(4), E(6), E(9) - E(4), E(11) - E(6)), E(3), c.Danger);
        }
    }
    if (titreSurBoite) {
        RemplirArrondi(p, boite, r, CouleurBoite());
        TracerArrondi(p, boite, r, bord, trait);
    }
    if (FGlyphe > 0)
        DessinerGlyphe(p, FGlyphe, QRect(boite.left() + E(8), boite.top(), E(28) - E(8), boite.height()), E(14),
                       FAFocus ? c.Accent : c.TexteFaible);
    DessinerInterieur(p, boite);
    if (const QString& message = Message(); !message.isEmpty()) {
        const int bas = boite.top() + boite.height();
        // A refusal reads on the field's background in every theme.
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false,
                       FEnErreur ? CouleurAlerte(CouleurFondParent(this, c.Surface)) : c.TexteFaible, ppp);
        // A hint longer than the field goes on to the lines that a taller
        // field leaves below its box.
        const QRect ligne(E(2), bas + E(2), w - E(2), E(17) - E(2));
        const QRect dessous(E(2), bas + E(2), w - E(2), height() - bas - E(2));
        // Wrapping needs both a text too wide for one line and room for two lines under the box.
        // Otherwise the message keeps to one line and is cut with an ellipsis.
        if (dessous.height() >= 2 * HauteurLigne(p) && LargeurTexte(p, message) > ligne.width())
            EcrireTexte(p, message, dessous, Qt::AlignLeft | Qt::AlignTop | ftCoupureMots);
        else
            EcrireTexte(p, message, ligne, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    }
}

void TZov_ChampBase::resizeEvent(QResizeEvent*) { PlacerEditeur(); }

void TZov_ChampBase::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // The box changes colour when the field is switched on or off, and the inner editor has
        // its own palette: repainting the field alone would leave the editor in the old shade.
        PlacerEditeur();
        update();
    }
    QWidget::changeEvent(e);
}

bool TZov_ChampBase::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal) {
        // The editor's font and geometry are in pixels of the former screen, so they are computed
        // again before the repaint.
        PlacerEditeur();
        update();
    }
    return QWidget::event(e);
}

// ----- Text field -----------------------------------------------------------

namespace {

// Upper-cases what is typed, as a character-case setting would.
class TxValidateurMajuscules : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texte, int&) const override
    {
        // Rewrites the text in place and accepts it; the line edit then keeps the rewritten text,
        // so lower-case letters are converted rather than refused.
        texte = QLocale().toUpper(texte);
        return Acceptable;
    }
};

} // namespace

TZov_Champ::TZov_Champ(QWidget* parent) : TZov_ChampBase(parent)
{
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    FEdit->installEventFilter(this);
    // This signal also fires for setText. A text set by the program therefore reaches OnChange
    // when it differs, and a host that must ignore its own writes needs a flag.
    connect(FEdit, &QLineEdit::textChanged, this, [this] { NotifierChange(); });
    // Set before the policy, because Qt hands a policy on to the focus proxy as well.
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    PlacerEditeur();
}

void TZov_Champ::Configurer(const QString& titre, const QString& indication, int glyphe, bool motDePasse)
{
    SetTitre(titre);
    SetIndication(indication);
    SetGlyphe(glyphe);
    SetMotDePasse(motDePasse);
}

QString TZov_Champ::Texte() const { return FEdit->text(); }
void TZov_Champ::SetTexte(const QString& v) { FEdit->setText(v); }

void TZov_Champ::SetIndication(const QString& v)
{
    if (v == FIndication)
        return;
    FIndication = v;
    FEdit->setPlaceholderText(v);
}

void TZov_Champ::SetMotDePasse(bool v)
{
    if (v == FMotDePasse)
        return;
    FMotDePasse = v;
    FEdit->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

// 32767 is the line edit's own default limit; outside this class it is presented as 0, meaning no
// limit, and SetLongueurMax translates back.
int TZov_Champ::LongueurMax() const { return FEdit->maxLength() == 32767 ? 0 : FEdit->maxLength(); }
void TZov_Champ::SetLongueurMax(int v) { FEdit->setMaxLength(v > 0 ? v : 32767); }

void TZov_Champ::SetMajuscules(bool v)
{
    if (v == FMajuscules)
        return;
    FMajuscules = v;
    // The line edit does not delete a validator it is given up, so the old one is deleted here;
    // deleting null does nothing.
    delete FEdit->validator();
    FEdit->setValidator(v ? new TxValidateurMajuscules(FEdit) : nullptr);
    // The validator acts on edits to come; text already present has to be converted separately.
    if (v)
        FEdit->setText(QLocale().toUpper(FEdit->text()));
}

void TZov_Champ::Focaliser()
{
    // Nothing happens while the window is hidden, the field is off or it is read-only, so callers
    // need not test these cases.
    if (window()->isVisible() && FEdit->isEnabled() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::OtherFocusReason);
}

bool TZov_Champ::EstVide() const { return Rogner(FEdit->text()).isEmpty(); }

void TZov_ChampBase::PlacerLigne(QLineEdit* edit, TColor couleurTexte)
{
    if (!edit)
        return;
    const QRect boite = RectBoite();
    QFont f = PolicePour(Polices().Nom, Polices().Taille, false, Ppp());
    edit->setFont(f);
    QPalette pal = edit->palette();
    // The editor gets the box's exact colour, since it lies over the painted box and would
    // otherwise show as a rectangle.
    pal.setColor(QPalette::Base, VersQColor(CouleurBoite()));
    pal.setColor(QPalette::Window, VersQColor(CouleurBoite()));
    pal.setColor(QPalette::Text, VersQColor(couleurTexte != clNone ? couleurTexte : Couleurs().Texte));
    pal.setColor(QPalette::PlaceholderText, VersQColor(Couleurs().TexteFaible));
    pal.setColor(QPalette::Highlight, VersQColor(Couleurs().Accent));
    pal.setColor(QPalette::HighlightedText, VersQColor(Couleurs().TexteSurAccent));
    edit->setPalette(pal);
    const int h = HauteurPolice(f, E(20));
    const int gauche = boite.left() + MargeGauche();
    // Centred in the box: an editor 20 high in a box 34 high starts 7 below its top.
    const int haut = boite.top() + (boite.height() - h) / 2;
    // A field narrower than its margins gives an editor of width 0 rather than a negative one.
    const int largeur = std::max(0, boite.width() - MargeGauche() - MargeDroite());
    edit->setGeometry(gauche, haut, largeur, h);
}

void TZov_Champ::PlacerEditeur() { PlacerLigne(FEdit); }

void TZov_Champ::AppliquerLectureSeule() { FEdit->setReadOnly(LectureSeule()); }

bool TZov_Champ::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEdit) {
        switch (e->type()) {
        case QEvent::FocusIn: SetAFocus(true); break;
        case QEvent::FocusOut:
            SetAFocus(false);
            RevenirAuDebut(FEdit);
            break;
        case QEvent::KeyPress: {
            const int touche = static_cast<QKeyEvent*>(e)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                // Validation comes before the move to the next field, so the handler still finds
                // the focus here. Returning true consumes Enter, which would otherwise travel up
                // and could press a dialog's default button.
                NotifierValider();
                PasserAuSuivant();
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return TZov_ChampBase::eventFilter(objet, e);
}

// ===== Buttons ==============================================================

TZov_Bouton::TZov_Bouton(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::StrongFocus);
    const int ppp = PixelsParPouce(this);
    resize(Echelle(120, ppp), Echelle(Mesures().HauteurBouton, ppp));
}

void TZov_Bouton::SetGenre(TxGenreBouton v)
{
    if (Changer(FGenre, v))
        update();
}

void TZov_Bouton::SetLibelle(const QString& v)
{
    if (Changer(FLibelle, v))
        update();
}

void TZov_Bouton::SetGlyphe(int v)
{
    if (Changer(FGlyphe, v))
        update();
}

void TZov_Bouton::SetDrapeauFrance(bool v)
{
    if (Changer(FDrapeau, v))
        update();
}

void TZov_Bouton::SetAvecMenu(bool v)
{
    if (Changer(FAvecMenu, v))
        update();
}

int TZov_Bouton::LargeurSouhaitee() const
{
    const int ppp = PixelsParPouce(this);
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    // A label of 60 pixels at 96 dpi gives 92, or 114 with an icon. One of 30 gives 62 and is
    // raised to the minimum of 84.
    int w = fm.horizontalAdvance(FLibelle) + Echelle(32, ppp);
    if (FGlyphe > 0 || FDrapeau)
        w += Echelle(22, ppp);
    if (FAvecMenu)
        w += Echelle(16, ppp);
    return std::max(w, Echelle(84, ppp));
}

void TZov_Bouton::Cliquer()
{
    // A dialog's main button acts on what was typed: not while one of its
    // dates does not read (its sentence shows under the field).
    if (FGenre == TxGenreBouton::gbPrimaire && qobject_cast<QDialog*>(window()) && !xDatesLisibles(window()))
        return;
    // Mouse and keyboard both end here. The callback runs first, then the signal, then the dialog
    // is closed.
    if (OnClick)
        OnClick(this);
    emit clicked();
    if (FModalResult != 0) {
        auto* dialogue = qobject_cast<QDialog*>(window());
        // Tested after the handlers, which may have closed the dialog already; it is not ended a
        // second time.
        if (dialogue && dialogue->isModal() && dialogue->isVisible())
            dialogue->done(FModalResult);
    }
}

namespace {

// clNone in a colour means that the part is not painted.
struct TxTeintesBouton {
    TColor Fond = clNone, Texte = clNone, Bord = clNone;
};

TxTeintesBouton Teintes(TxGenreBouton genre, bool survol, bool presse, bool actif)
{
    const TxCouleursTheme& c = Couleurs();
    TxTeintesBouton t;
    // Pressed outranks hovered, as the mouse is normally over a button while pressing it.
    auto choisir = [&](TColor repos, TColor dessus, TColor enfonce) { return presse ? enfonce : survol ? dessus : repos; };
    auto melange = [&](TColor teinte, float a, float b, float d) {
        return Melanger(c.Surface, teinte, presse ? d : survol ? b : a);
    };
    switch (genre) {
    case TxGenreBouton::gbPrimaire:
        t = {choisir(c.Accent, c.AccentSurvol, c.AccentEnfonce), c.TexteSurAccent, clNone};
        break;
    case TxGenreBouton::gbSecondaire:
        t = {choisir(c.Surface, c.SurfaceSurvol, c.SurfaceEnfoncee), c.Texte, c.BordureForte};
        break;
    case TxGenreBouton::gbDiscret:
        t = {choisir(clNone, c.AccentPale, c.SurfaceEnfoncee), c.Accent, clNone};
        break;
    case TxGenreBouton::gbDanger:
        t = {choisir(c.Danger, Eclaircir(c.Danger, 0.1f), Assombrir(c.Danger, 0.18f)), c.TexteSurAccent, clNone};
        break;
    case TxGenreBouton::gbAlerte: t = {melange(c.Alerte, 0.14f, 0.22f, 0.30f), c.Alerte, c.Alerte}; break;
    case TxGenreBouton::gbTeinte: t = {melange(c.Accent, 0.16f, 0.24f, 0.32f), c.Accent, c.Accent}; break;
    }
    // Applied after the choice of kind, so the kinds share one disabled look. clNone is a marker
    // and not a colour, so it must not be blended or replaced.
    if (!actif) {
        if (t.Fond != clNone)
            t.Fond = Melanger(c.Fond, t.Fond, 0.35f);
        t.Texte = c.TexteFaible;
        if (t.Bord != clNone)
            t.Bord = c.Bordure;
    }
    return t;
}

void DessinerDrapeau(QPainter& p, const QRect& r)
{
    // The middle stripe takes the remainder: a width of 19 gives sides of 6 and a middle of 7.
    const int tiers = r.width() / 3;
    RemplirRect(p, r, Hex(0xFFFFFF));
    RemplirRect(p, QRect(r.left(), r.top(), tiers, r.height()), Hex(0x0055A4));
    RemplirRect(p, QRect(r.left() + r.width() - tiers, r.top(), tiers, r.height()), Hex(0xEF4135));
}

} // namespace

void TZov_Bouton::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    QPainter p(this);
    const QRect client = rect();
    const TColor fond = CouleurFondParent(this, c.Fond);
    RemplirRect(p, client, fond);
    const int r = e(Mesures().RayonPetit + 2);
    const bool actif = isEnabled();
    // Hover and press count while the button is enabled, so one disabled under the mouse does not
    // keep its lit look.
    const TxTeintesBouton t = Teintes(FGenre, actif && FSurvol, actif && FPresse, actif);
    if (t.Fond != clNone || t.Bord != clNone)
        BoiteArrondieSurFond(p, client, r, fond, t.Fond, t.Bord, 1.0f);
    if (FAFocus) {
        // On a filled accent or danger button an accent ring would hardly show, so the ring takes
        // the text colour.
        const bool surAccent = FGenre == TxGenreBouton::gbPrimaire || FGenre == TxGenreBouton::gbDanger;
        TracerArrondi(p, client.adjusted(e(3), e(3), -e(3), -e(3)), r - e(2), surAccent ? c.TexteSurAccent : c.Accent, 1.4f, 190);
    }
    // A button with an icon and no label centres the icon and ends here, so no menu arrow is drawn
    // on it.
    if (FGlyphe > 0 && FLibelle.isEmpty()) {
        DessinerGlyphe(p, FGlyphe, client, e(14), t.Texte);
        return;
    }
    QRect contenu = client;
    const bool devant = FGlyphe > 0 || FDrapeau;
    if (FGlyphe > 0) {
        DessinerGlyphe(p, FGlyphe, QRect(client.left() + e(10), client.top(), e(30) - e(10), client.height()), e(14), t.Texte);
        contenu.setLeft(contenu.left() + e(30));
    } else if (FDrapeau) {
        const int hd = e(13);
        DessinerDrapeau(p, QRect(client.left() + e(10), (client.top() + client.top() + client.height() - hd) / 2, e(19), hd));
        contenu.setLeft(contenu.left() + e(30));
    }
    if (FAvecMenu) {
        DessinerGlyphe(p, GlypheChevronBas, QRect(client.right() + 1 - e(22), client.top(), e(16), client.height()), e(9), t.Texte);
        contenu.setRight(contenu.right() - e(16));
    }
    // Text behind an icon is left-aligned and needs its own right margin; centred text uses the
    // whole width.
    if (devant)
        contenu.setRight(contenu.right() - e(10));
    PreparerPolice(p, Polices().Nom, Polices().Taille, false, t.Texte, ppp);
    EcrireTexte(p, FLibelle, contenu,
                (devant ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

void TZov_Bouton::enterEvent(QEnterEvent*)
{
    if (!FSurvol) {
        FSurvol = true;
        update();
    }
}

void TZov_Bouton::leaveEvent(QEvent*)
{
    if (FSurvol || FPresse) {
        FSurvol = false;
        // A release that follows is then not taken for a click, since mouseReleaseEvent requires
        // this flag.
        FPresse = false;
        update();
    }
}

void TZov_Bouton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // A button that refuses the focus leaves it in the field being typed in.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    FPresse = true;
    update();
}

void TZov_Bouton::mouseReleaseEvent(QMouseEvent* e)
{
    // The pressed look is cleared before Cliquer runs, so the button does not stay drawn down
    // while its handler holds a modal box open.
    const bool etaitPresse = FPresse;
    if (FPresse) {
        FPresse = false;
        update();
    }
    // Releasing outside the button cancels the click.
    if (e->button() == Qt::LeftButton && etaitPresse && rect().contains(e->position().toPoint()))
        Cliquer();
}

void TZov_Bouton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        // OuvrirMenu reads this flag during the click to decide whether the first entry starts
        // active. The former value is put back, so a click nested in another keyboard gesture does
        // not end it.
        const bool avant = std::exchange(GesteAuClavier(), true);
        Cliquer();
        GesteAuClavier() = avant;
        return;
    }
    QWidget::keyPressEvent(e);
}

void TZov_Bouton::focusInEvent(QFocusEvent* e)
{
    FAFocus = true;
    update();
    QWidget::focusInEvent(e);
}

void TZov_Bouton::focusOutEvent(QFocusEvent* e)
{
    FAFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

void TZov_Bouton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// Moved to a monitor of another DPI: painted again at the new size (Qt sends
// this event to every widget of the window).
bool TZov_Bouton::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(e);
}

// ===== Labels ===============================================================

TZov_Etiquette::TZov_Etiquette(QWidget* parent) : QWidget(parent)
{
    const int ppp = PixelsParPouce(this);
    resize(Echelle(120, ppp), Echelle(18, ppp));
}

void TZov_Etiquette::SetTexte(const QString& v)
{
    if (Changer(FTexte, v))
        update();
}

void TZov_Etiquette::SetRole(TxRoleTexte v)
{
    if (Changer(FRole, v))
        update();
}

void TZov_Etiquette::SetCouleur(TColor v)
{
    if (Changer(FCouleur, v))
        update();
}

void TZov_Etiquette::SetAlignement(Qt::Alignment v)
{
    if (Changer(FAlignement, v))
        update();
}

void TZov_Etiquette::SetMultiligne(bool v)
{
    if (Changer(FMultiligne, v))
        update();
}

void TZov_Etiquette::SetAlerte(bool v)
{
    if (Changer(FAlerte, v))
        update();
}

QFont TZov_Etiquette::PoliceRole() const
{
    const TxPolices& po = Polices();
    const int ppp = PixelsParPouce(this);
    switch (FRole) {
    case TxRoleTexte::rtTitre: return PolicePour(po.NomTitre, po.TailleTitre, true, ppp);
    case TxRoleTexte::rtGrandTitre: return PolicePour(po.NomTitre, po.TailleGrandTitre, true, ppp);
    case TxRoleTexte::rtSurtitre: return PolicePour(po.Nom, po.TaillePetite, true, ppp);
    default: return PolicePour(po.Nom, po.Taille, false, ppp);
    }
}

int TZov_Etiquette::LargeurPour(const QString& texte) const
{
    const int ppp = PixelsParPouce(this);
    // The result is in 96-dpi units, not pixels: 150 pixels measured at 144 dpi give 100 + 6 =
    // 106.
    const int w = QFontMetrics(PoliceRole()).horizontalAdvance(texte);
    return MulDiv(w, 96, ppp) + 6;
}

void TZov_Etiquette::AjusterHauteur()
{
    // The current width is the constraint and the height the result, so the width must be set
    // before this is called. The tall rectangle leaves the wrapped text unlimited in height.
    const int largeur = std::max(1, width());
    const QRect r = QFontMetrics(PoliceRole())
                        .boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, AvecEspacesInsecables(FTexte));
    resize(width(), r.height() + Echelle(2, PixelsParPouce(this)));
}

void TZov_Etiquette::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const bool faible = FRole == TxRoleTexte::rtFaible || FRole == TxRoleTexte::rtSurtitre;
    // Alert comes first, then a colour set by the owner, then the role's own colour.
    const TColor couleur = FAlerte               ? CouleurAlerte(CouleurFondParent(this, c.Fond))
                           : FCouleur != clNone ? FCouleur
                           : faible             ? c.TexteFaible
                                                : c.Texte;
    QPainter p(this);
    QFont f = PoliceRole();
    QString texte = FTexte;
    if (FRole == TxRoleTexte::rtSurtitre) {
        // Done on a copy, so FTexte keeps the case it was given.
        texte = QLocale().toUpper(texte);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    }
    p.setFont(f);
    p.setPen(VersQColor(couleur));
    const int horizontal = int(FAlignement & Qt::AlignHorizontal_Mask);
    // Wrapped text starts at the top; a single line is centred in height and cut with an ellipsis.
    const int format = FMultiligne ? (horizontal | Qt::AlignTop | ftCoupureMots)
                                   : (horizontal | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    EcrireTexte(p, texte, rect(), format);
}

bool TZov_Etiquette::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(e);
}

void TZov_Etiquette::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OnClick(this);
    QWidget::mouseReleaseEvent(e);
}

// ===== Rules ================================================================

TZov_Filet::TZov_Filet(QWidget* parent) : QWidget(parent)
{
    const int ppp = PixelsParPouce(this);
    resize(Echelle(200, ppp), Echelle(9, ppp));
}

void TZov_Filet::SetCouleur(TColor v)
{
    if (Changer(FCouleur, v))
        update();
}

void TZov_Filet::SetVertical(bool v)
{
    if (Changer(FVertical, v))
        update();
}

void TZov_Filet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The line runs through the middle, so the rest of the widget is spacing: a height of 9 puts
    // it at 4, with about as much room on either side.
    const TColor c = FCouleur != clNone ? FCouleur : Couleurs().Bordure;
    if (FVertical)
        TracerLigne(p, width() / 2, 0, width() / 2, height(), c);
    else
        TracerLigne(p, 0, height() / 2, width(), height() / 2, c);
}

bool TZov_Filet::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(e);
}

// ===== Cards ================================================================

TZov_Carte::TZov_Carte(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(E(280), E(140));
    Realigner();
}

int TZov_Carte::HauteurEnTete() const
{
    if (FTitre.isEmpty())
        return 0;
    // At 96 dpi: 0 without a title, 44 with one, 58 with a subtitle as well. A subtitle without a
    // title takes no room.
    return FSousTitre.isEmpty() ? E(44) : E(44) + E(14);
}

// How far the header reaches into the children's area when they start under it: 44 - 6 = 38 with a
// title alone. Zero when the children begin below the header.
int TZov_Carte::EnTeteDansContenu() const { return FEnTeteRecouvert ? std::max(0, HauteurEnTete() - E(6)) : 0; }
int TZov_Carte::LigneTitreDansContenu() const { return FEnTeteRecouvert && !FTitre.isEmpty() ? E(34) - E(6) : 0; }

QRect TZov_Carte::RectEnfants() const
{
    const int m = FAvecOmbre ? E(4) : 0;
    const int pad = m + E(Mesures().MargeCarte);
    const int entete = HauteurEnTete();
    // With a shadow and a title at 96 dpi, children start at 4 + 44 = 48, or at 4 + 6 = 10 when
    // they may cover the header.
    const int haut = FEnTeteRecouvert && entete > 0 ? m + E(6) : m + entete;
    // A rectangle built from two points includes both, hence the -1 on the right and bottom.
    return QRect(QPoint(pad, haut), QPoint(width() - pad - 1, height() - pad - 1));
}

void TZov_Carte::Realigner()
{
    const QRect r = RectEnfants();
    // The rectangle is turned into margins, which a layout set on the card then respects. Anything
    // that changes RectEnfants must call this again.
    setContentsMargins(r.left(), r.top(), width() - 1 - r.right(), height() - 1 - r.bottom());
}

void TZov_Carte::SetTitre(const QString& v)
{
    if (v == FTitre)
        return;
    FTitre = v;
    Realigner();
    // Repainted along with its direct children when they may lie over the header, since what they
    // show there can depend on the title.
    update();
    if (FEnTeteRecouvert)
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->update();
}

void TZov_Carte::SetSousTitre(const QString& v)
{
    if (v == FSousTitre)
        return;
    FSousTitre = v;
    Realigner();
    update();
    if (FEnTeteRecouvert)
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->update();
}

void TZov_Carte::SetAvecOmbre(bool v)
{
    if (v == FAvecOmbre)
        return;
    FAvecOmbre = v;
    Realigner();
    update();
}

void TZov_Carte::SetEnTeteRecouvert(bool v)
{
    if (v == FEnTeteRecouvert)
        return;
    FEnTeteRecouvert = v;
    Realigner();
    update();
}

void TZov_Carte::SetRetraitEnTete(int v)
{
    // A negative inset counts as zero, so the title cannot run past the card's margin.
    v = std::max(0, v);
    if (v == FRetraitEnTete)
        return;
    FRetraitEnTete = v;
    update();
}

void TZov_Carte::SetSousTitreExterne(bool v)
{
    if (Changer(FSousTitreExterne, v))
        update();
}

void TZov_Carte::SetAttente(bool v)
{
    if (v == FAttente)
        return;
    FAttente = v;
    if (v) {
        // Created at the first wait and reused afterwards; as a child of the card it is deleted
        // with it.
        if (!FTimerAttente) {
            FTimerAttente = new QTimer(this);
            FTimerAttente->setInterval(40);
            connect(FTimerAttente, &QTimer::timeout, this, [this] { Tourner(); });
        }
        // Qt measures angles from three o'clock, counter-clockwise, so 90 starts each wait at the
        // top.
        FAngle = 90;
        FTimerAttente->start();
    } else if (FTimerAttente) {
        FTimerAttente->stop();
    }
    update();
}

QFont TZov_Carte::PoliceTitre() const
{
    return PolicePour(Polices().NomTitre, Polices().Taille + 1, true, PixelsParPouce(this));
}

QRect TZov_Carte::RectSpinner() const
{
    const int m = FAvecOmbre ? E(4) : 0;
    const QRect carte = rect().adjusted(m, m, -m, -m);
    const int cote = E(13);
    const QFontMetrics fm(PoliceTitre());
    const int debut = carte.left() + E(Mesures().MargeCarte);
    const int finTitre = carte.right() + 1 - E(Mesures().MargeCarte) - FRetraitEnTete;
    // The ring follows the title by 10 but stays within its zone. For a zone from 20 to 300 and a
    // ring of 13, a title of 100 puts it at 130, and one of 400 at 287 instead of 310.
    const int x = std::min(debut + std::min(fm.horizontalAdvance(FTitre), finTitre - debut) + E(10), finTitre - cote);
    return QRect(x, carte.top() + E(14) + E(3), cote, cote);
}

void TZov_Carte::Tourner()
{
    if (!FAttente)
        return;
    // Adding 336 modulo 360 is a step of 24 degrees clockwise without a negative angle: 90 becomes
    // 66 and 10 becomes 346. Fifteen steps of 40 ms make a turn in about 0.6 s.
    FAngle = (FAngle + 336) % 360;
    // Repaints the ring alone, widened by 3 to take in its pen and smoothed edges, instead of the
    // whole card on each tick.
    update(RectSpinner().adjusted(-E(3), -E(3), E(3), E(3)));
}

void TZov_Carte::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const TxMesuresTheme& me = Mesures();
    const int ppp = PixelsParPouce(this);
    QPainter p(this);
    RemplirRect(p, rect(), c.Fond);
    const int m = FAvecOmbre ? E(4) : 0;
    // The card is drawn inset by the shadow's width, leaving a border for the shadow to fall on.
    const QRect carte = rect().adjusted(m, m, -m, -m);
    const int rayon = E(me.RayonMoyen);
    if (FAvecOmbre) {
        // The shadow is painted first and the face covers its inner part.
        Ombre(p, carte, rayon, m, 22);
        RemplirArrondi(p, carte, rayon, c.Surface);
        TracerArrondi(p, carte, rayon, c.Bordure, 1.0f);
    } else {
        BoiteArrondieSurFond(p, carte, rayon, c.Fond, c.Surface, c.Bordure, 1.0f);
    }
    if (FTitre.isEmpty())
        return;
    const int gauche = carte.left() + E(me.MargeCarte);
    // right() is the last pixel inside, hence the +1. The inset set by the owner keeps the end of
    // the line free for its own controls.
    const QRect titre(gauche, carte.top() + E(14), carte.right() + 1 - E(me.MargeCarte) - FRetraitEnTete - gauche, E(34) - E(14));
    PreparerPolice(p, Polices().NomTitre, Polices().Taille + 1, true, c.Texte, ppp);
    EcrireTexte(p, FTitre, titre, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    if (FAttente) {
        const QRectF s = RectSpinner();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(VersQColor(c.Accent), std::max(1, E(2))));
        // Qt counts arcs in 1/16 degree, counter-clockwise as the Windows arc.
        p.drawArc(s, FAngle * 16, 270 * 16);
        p.restore();
    }
    // An external subtitle is not painted here, yet HauteurEnTete still reserves its line for
    // whoever draws it.
    if (!FSousTitre.isEmpty() && !FSousTitreExterne) {
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, ppp);
        EcrireTexte(p, FSousTitre, titre.translated(0, E(17)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    }
}

void TZov_Carte::resizeEvent(QResizeEvent*) { Realigner(); }

bool TZov_Carte::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal) {
        // The margins were scaled for the former screen, so they are computed again before the
        // repaint.
        Realigner();
        update();
    }
    return QWidget::event(e);
}

} // namespace zov
