#include "ui/shell/Fenetre.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/RetourClavier.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/Fiche.h"
#include "ui/forms/FenetreFiche.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zov {

namespace {
// In the order they were made: the order they are asked to close.
QVector<QPointer<TxFenetreEcran>>& Ouvertes()
{
    static QVector<QPointer<TxFenetreEcran>> o;
    return o;
}
} // namespace

// ----- Key preview -----------------------------------------------------------

TxApercuTouches::TxApercuTouches(QWidget* fenetre, TxSurTouche surTouche)
    : QObject(fenetre), FFenetre(fenetre), FSurTouche(std::move(surTouche))
{
    qApp->installEventFilter(this);
}

TxApercuTouches::~TxApercuTouches()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TxApercuTouches::eventFilter(QObject* objet, QEvent* e)
{
    // A press has gone all the way up once its release comes: the next press
    // may be built at the same address, and is a key of its own.
    if (e->type() == QEvent::KeyRelease) {
        FDernier = nullptr;
        FDernierObjet = nullptr;
        return false;
    }
    if (e->type() != QEvent::KeyPress || !objet->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(objet);
    // Keys reach the controls of the active window only.
    if (w->window() != FFenetre)
        return false;
    // A key nobody took goes on to the parents: it was previewed already.
    if (e == FDernier && FDernierObjet && objet != FDernierObjet && w->isAncestorOf(static_cast<QWidget*>(FDernierObjet.data()))) {
        FDernierObjet = objet;
        return false;
    }
    FDernier = e;
    FDernierObjet = objet;
    auto* k = static_cast<QKeyEvent*>(e);
    int touche = k->key();
    FSurTouche(touche, k->modifiers() & ~Qt::KeypadModifier);
    return touche == 0;
}

// ----- Size ------------------------------------------------------------------

QSize TailleClientFenetre(bool souhait, int largeur, int hauteur, int dpi, const QRect& zone)
{
    if (!souhait) {
        largeur = 1040;
        hauteur = 680;
    }
    int l = MulDiv(largeur, dpi, 96);
    int h = MulDiv(hauteur, dpi, 96);
    if (!zone.isEmpty()) {
        l = std::min(l, zone.width() - Echelle(40, dpi));
        h = std::min(h, zone.height() - Echelle(60, dpi));
    }
    const QSize mini = TailleMinimaleFenetre(dpi);
    return {std::max(l, mini.width()), std::max(h, mini.height())};
}

QSize TailleMinimaleFenetre(int dpi) { return {Echelle(560, dpi), Echelle(360, dpi)}; }

// ----- Window ----------------------------------------------------------------

TxFenetreEcran::TxFenetreEcran(TxVue* vue, const QString& cle, bool fiche)
    : QWidget(nullptr, Qt::Window), FVue(vue), FCle(cle), FFiche(fiche)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Ouvertes().removeAll(nullptr);
    Ouvertes() << this;
    AttacherFenetre(this);
    const int dpi = PixelsParPouce(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    pal.setColor(QPalette::WindowText, VersQColor(Couleurs().Texte));
    setPalette(pal);
    setWindowTitle(vue ? vue->Titre() : QString());
    QFont police(Polices().Nom);
    police.setPointSize(Polices().Taille > 0 ? Polices().Taille : 9);
    police.setBold(false);
    setFont(police);

    int l = 0, h = 0;
    const bool souhait = vue && vue->TailleFenetre(l, h);
    QWidget* ref = parentWidget() ? parentWidget() : QApplication::activeWindow();
    const QPoint centre = ref ? ref->geometry().center() : QPoint(0, 0);
    const QRect zone = ZoneDeTravail(centre);
    setMinimumSize(TailleMinimaleFenetre(dpi));
    const QSize taille = TailleClientFenetre(souhait, l, h, dpi, zone);
    resize(taille);
    // Centred on the window it comes from, never beyond the screen.
    if (ref && ref != this)
        setGeometry(DansLaZone(this, QRect(centre - QPoint(taille.width() / 2, taille.height() / 2), taille), zone));

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (vue) {
        vue->setParent(this);
        disposition->addWidget(vue);
        vue->show();
    }
    new TxApercuTouches(this, [this](int& t, Qt::KeyboardModifiers s) { Touche(t, s); });
    ArrondirCoinsFenetre(this, true);
}

TxFenetreEcran* TxFenetreEcran::CreerPour(TxVue* vue, const QString& cle)
{
    auto* f = new TxFenetreEcran(vue, cle, false);
    return f;
}

void TxFenetreEcran::Touche(int& touche, Qt::KeyboardModifiers shift)
{
    if (FVue && FVue->TraiterTouche(touche, shift))
        return;
    if (touche == Qt::Key_F5 && shift == Qt::NoModifier) {
        touche = 0;
        if (FVue)
            FVue->Rafraichir();
    } else if (touche == Qt::Key_Escape && shift == Qt::NoModifier && !TxPopup::UneOuverte()) {
        touche = 0;
        close();
    }
}

void TxFenetreEcran::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && FVue)
        FVue->Activer();
    QWidget::changeEvent(e);
}

void TxFenetreEcran::closeEvent(QCloseEvent* e)
{
    if (FVue && !FVue->DemanderFermeture()) {
        e->ignore();
        return;
    }
    e->accept();
    FFermetureAcceptee = true;
    // Closed while it held the keyboard: the window it came from takes it
    // back, once this one is gone, unless another window took it meanwhile.
    if (QApplication::activeWindow() == this || !QApplication::activeWindow())
        RendreClavierA(FOrigine);
    // Dialogs opened from this window outlive it, above the main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->parentWidget() == this) {
            const bool visible = w->isVisible();
            AttacherFenetre(w);
            ArrondirCoinsFenetre(w, true);
            if (visible)
                w->show();
        }
    }
}

void TxFenetreEcran::MontrerDevant()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!FOrigine)
        FOrigine = FenetreDOrigine(this);
    show();
    raise();
    activateWindow();
    // Once shown and active, the typing goes to the view's first field, with
    // or without a window manager; a window brought back keeps the field it
    // had. Not at once: a focus given to a window not yet active asks for
    // its activation, over the window the caller may have made active since.
    auto focaliser = [](TxFenetreEcran* f) {
        if (f->FVue && !FocusDansVue(f->FVue))
            f->FVue->PrendreFocus();
    };
    const QString cle = FCle;
    const bool fiche = FFiche;
    // Once the event that opened it has returned, it takes the focus again.
    QTimer::singleShot(0, qApp, [cle, fiche, focaliser] {
        TxFenetreEcran* f = TrouverGenre(cle, fiche);
        if (!f)
            return;
        if (QApplication::activeWindow() != f) {
            f->raise();
            if (!f->isVisible() || !f->isEnabled())
                return;
            f->activateWindow();
        }
        focaliser(f);
        if (!f->focusWidget())
            f->setFocus();
    });
}

QVector<TxFenetreEcran*> TxFenetreEcran::ToutesGenre(bool fiche)
{
    QVector<TxFenetreEcran*> r;
    for (const QPointer<TxFenetreEcran>& f : Ouvertes())
        if (f && f->FFiche == fiche)
            r << f;
    return r;
}

TxFenetreEcran* TxFenetreEcran::TrouverGenre(const QString& cle, bool fiche)
{
    if (cle.isEmpty())
        return nullptr;
    for (TxFenetreEcran* f : ToutesGenre(fiche))
        if (f->FCle.compare(cle, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TxFenetreEcran* TxFenetreEcran::DeGenre(const QObject* vue, bool fiche)
{
    if (!vue)
        return nullptr;
    for (TxFenetreEcran* f : ToutesGenre(fiche))
        if (f->FVue == vue)
            return f;
    return nullptr;
}

bool TxFenetreEcran::ToutFermerGenre(bool fiche)
{
    QVector<QPointer<TxFenetreEcran>> a;
    for (TxFenetreEcran* f : ToutesGenre(fiche))
        if (!f->FFermetureAcceptee)
            a << f;
    for (const QPointer<TxFenetreEcran>& f : a) {
        if (!f)
            continue;
        f->close();
        if (f && !f->FFermetureAcceptee) {
            f->MontrerDevant();
            return false;
        }
    }
    return true;
}

TxFenetreEcran* TxFenetreEcran::Trouver(const QString& cle) { return TrouverGenre(cle, false); }

void PoserCrochetsFenetres()
{
    SurFenetreOuverte = [](const QString& cle) -> TxVue* {
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        if (!f)
            return nullptr;
        f->MontrerDevant();
        return f->Vue();
    };
    SurOuvrirEnFenetre = [](TxVue* vue, const QString& cle, const std::function<void()>& demarrer) {
        QPointer<TxVue> garde(vue);
        TxFenetreEcran* f = nullptr;
        try {
            f = TxFenetreEcran::CreerPour(vue, cle);
        } catch (...) {
            delete garde.data();
            throw;
        }
        try {
            if (demarrer)
                demarrer();
        } catch (...) {
            delete f;
            delete garde.data();
            throw;
        }
        if (garde)
            f->setWindowTitle(garde->Titre());
        f->MontrerDevant();
    };
}
TxFenetreEcran* TxFenetreEcran::De(const QObject* vue) { return DeGenre(vue, false); }
bool TxFenetreEcran::ToutFermer() { return ToutFermerGenre(false); }
QVector<TxFenetreEcran*> TxFenetreEcran::Toutes() { return ToutesGenre(false); }

// ----- Record window ---------------------------------------------------------

TxFenetreFiche::TxFenetreFiche(TxVueFiche* vue, const QString& cle) : TxFenetreEcran(vue, cle, true)
{
    if (!vue)
        return;
    Ajuster(true);
    QPointer<TxFenetreFiche> garde(this);
    vue->OnTitreChange = [garde](QObject*) {
        if (garde) {
            garde->MajTitre();
            garde->Ajuster(false);
        }
    };
    MajTitre();
    // Square corners: no window manager here draws them otherwise.
    ArrondirCoinsFenetre(this, false);
}

void TxFenetreFiche::Ajuster(bool premiere)
{
    TxVueFiche* vue = Fiche();
    if (!vue)
        return;
    const int dpi = PixelsParPouce(this);
    QWidget* principale = parentWidget() ? parentWidget() : QApplication::activeWindow();
    const QRect zone = ZoneDeTravail(principale && principale != this ? principale->geometry().center()
                                                                      : geometry().center());
    QSize taille = TailleClientFiche(*vue, dpi, zone);
    if (!premiere) {
        // The loaded record may need more room than the empty form; the
        // window never shrinks or jumps under the user's eyes.
        if (vue->Elastique() || (taille.width() <= width() && taille.height() <= height()))
            return;
        taille = taille.expandedTo(size());
        setFixedSize(taille);
        return;
    }
    setMinimumSize(0, 0);
    resize(taille);
    // Centred on the main window, never beyond the screen it opens on.
    if (principale && principale != this)
        setGeometry(DansLaZone(
            this, QRect(principale->geometry().center() - QPoint(taille.width() / 2, taille.height() / 2), taille), zone));
    if (vue->Elastique()) {
        // The user may enlarge it, never shrink it below its natural size.
        setMinimumSize(taille);
        QRect g;
        // Saved on a bigger screen, it comes back within this one.
        if (LirePlacementFiche(PlacementMemorise(*vue), minimumSize(), g))
            setGeometry(DansLaZone(this, g, ZoneDeTravail(g.center())));
    } else {
        setFixedSize(taille);
    }
}

void TxFenetreFiche::MajTitre()
{
    TxVueFiche* f = Fiche();
    if (!f)
        return;
    setWindowTitle(f->LibelleFenetre());
    if (!f->CleEnreg().isEmpty())
        DefinirCle(f->Cle() + u'#' + f->CleEnreg());
}

void TxFenetreFiche::closeEvent(QCloseEvent* e)
{
    TxFenetreEcran::closeEvent(e);
    if (e->isAccepted())
        if (TxVueFiche* f = Fiche())
            MemoriserPlacement(*f, this);
}

TxFenetreFiche* TxFenetreFiche::CreerPour(TxVueFiche* vue, const QString& cle) { return new TxFenetreFiche(vue, cle); }
TxFenetreFiche* TxFenetreFiche::Trouver(const QString& cle) { return static_cast<TxFenetreFiche*>(TrouverGenre(cle, true)); }
TxFenetreFiche* TxFenetreFiche::De(const QObject* vue) { return static_cast<TxFenetreFiche*>(DeGenre(vue, true)); }
bool TxFenetreFiche::ToutFermer() { return ToutFermerGenre(true); }
QVector<TxFenetreFiche*> TxFenetreFiche::Toutes()
{
    QVector<TxFenetreFiche*> r;
    for (TxFenetreEcran* f : ToutesGenre(true))
        r << static_cast<TxFenetreFiche*>(f);
    return r;
}
TxVueFiche* TxFenetreFiche::Fiche() const { return qobject_cast<TxVueFiche*>(Vue()); }

} // namespace zov
