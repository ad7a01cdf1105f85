/*
 * Builds the program's dialogs and message boxes, runs them modally, and adds the incident,
 * rights, search and background-job helpers that use them. A box starts from CreerFenetreDialogue,
 * gives its buttons modal results, sets Tag to the result Enter gives, and goes through
 * MontrerModal. Keys reach the dialog through an application-wide event filter and
 * TxTouchesDialogue; closings pass through done() or closeEvent(), where the dialog's hooks may
 * refuse. Positions and sizes are reckoned in 96 dpi units and scaled as controls are placed. The
 * interface is used from the main thread; the worker of a followed job reaches it only through
 * queued calls.
 */
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/RetourClavier.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/DroitsEnVigueur.h"
#include "core/Session.h"
#include "core/Types.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace zov {

// ===== Incident reporting ===========================================================

namespace {

// The active window and focused control, and the screen's density (main thread).
TxEtatInterface EtatInterface()
{
    TxEtatInterface e;
    // Class names lose their namespace: "zov::TZov_Champ" is kept as "TZov_Champ". Without an
    // active window, a focused control or a screen, the matching field keeps its initial value.
    if (QWidget* f = QApplication::activeWindow())
        e.Fenetre = QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
    if (QWidget* c = QApplication::focusWidget())
        e.Controle = Rogner(QString::fromLatin1(c->metaObject()->className()).section(QStringLiteral("::"), -1) + u' ' + c->objectName());
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        e.PointsParPouce = qRound(ecran->logicalDotsPerInch());
    return e;
}

} // namespace

void ConfigurerIncidents(const TxConfigIncidents& config)
{
    PoserConfigIncidents(config);
    InstallerCapturePile();
    SurEtatInterface = &EtatInterface;
}

// A blank product name means that reporting is off: ExceptionASignaler then returns false and a
// box offers no report button.
bool IncidentsConfigures() { return !Rogner(ConfigIncidents().Produit).isEmpty(); }

void IncidentDeException(TxIncident& incident, const std::exception& e) { incident = IncidentDepuisException(e); }

// Without a SurSignalerIncident hook the call does nothing, so the incident is dropped.
void SignalerIncident(QWidget* proprietaire, const TxIncident& incident)
{
    if (SurSignalerIncident)
        SurSignalerIncident(proprietaire, incident);
}

// ===== Dialog kit ========================================================================

TxFenetreDialogue::TxFenetreDialogue(QWidget* parent) : QDialog(parent) {}

// A dialog destroyed while visible is hidden by its base class destructor, when this class's
// hideEvent no longer runs, so the filter is taken off here as well.
TxFenetreDialogue::~TxFenetreDialogue()
{
    if (FFiltre)
        qApp->removeEventFilter(this);
}

// Ends the dialog with a result, or returns with it still open when a check refuses. The checks
// run in this order: readable dates, a pending exit, the consent to abandon, then OnPeutFermer.
// mrNone and mrCancel count as abandoning; mrNo skips both the dates and the abandon question but
// still asks OnPeutFermer.
void TxFenetreDialogue::done(int resultat)
{
    // A closing that goes on with what was typed (anything but a cancel or a
    // no) needs its dates readable: the dialog stays, the sentence under the field.
    if (resultat != mrNone && resultat != mrCancel && resultat != mrNo && !xDatesLisibles(this))
        return;
    if ((resultat == mrNone || resultat == mrCancel) && OnSortieEnAttente) {
        // 1 keeps the dialog open, 2 closes it at once without the questions below, and another
        // value goes on to them.
        const int sortie = OnSortieEnAttente();
        if (sortie == 1)
            return;
        if (sortie == 2) {
            QDialog::done(resultat);
            return;
        }
    }
    if ((resultat == mrNone || resultat == mrCancel) && !AbandonAccorde())
        return;
    if (OnPeutFermer && !OnPeutFermer())
        return;
    QDialog::done(resultat);
}

// A yes is remembered until the next showing, because one closing can ask twice:
// QDialog::closeEvent rejects a visible dialog, which comes back through done(). A refusal is not
// remembered, so the next attempt asks again. Without OnAbandon the answer is yes.
bool TxFenetreDialogue::AbandonAccorde()
{
    if (FAbandonAccorde || !OnAbandon)
        return true;
    FAbandonAccorde = OnAbandon();
    return FAbandonAccorde;
}

void TxFenetreDialogue::showEvent(QShowEvent* e)
{
    // A dialog shown again starts with its abandon question unanswered. The FFiltre flag keeps the
    // filter installed once between a show and the matching hide.
    FAbandonAccorde = false;
    if (!FFiltre) {
        qApp->installEventFilter(this);
        FFiltre = true;
    }
    QDialog::showEvent(e);
    if (OnMontre)
        OnMontre();
}

void TxFenetreDialogue::hideEvent(QHideEvent* e)
{
    if (FFiltre) {
        qApp->removeEventFilter(this);
        FFiltre = false;
    }
    QDialog::hideEvent(e);
}

// The filter sits on the application and sees the events of every window, hence the test on
// window(). Returning true swallows the key before its control gets it; otherwise the control
// handles it as usual.
bool TxFenetreDialogue::eventFilter(QObject* objet, QEvent* e)
{
    // Keys of this dialog's controls come here first, as a key preview.
    if (e->type() == QEvent::KeyPress && objet->isWidgetType() && static_cast<QWidget*>(objet)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        int touche = k->key();
        // The Enter of the numeric pad carries KeypadModifier; left in, it would look like a
        // modified key and Touche would ignore it.
        const Qt::KeyboardModifiers shift = k->modifiers() & ~Qt::KeypadModifier;
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape) {
            // Touche takes the key by reference and sets it to 0 once it has dealt with it; a key
            // left as it was goes on to the control.
            TxTouchesDialogue::Touche(this, touche, shift);
            if (touche == 0)
                return true;
        }
        // The save key is the dialog's, whatever control has the keyboard.
        if (TxTouchesDialogue::EstToucheEnregistrer(touche, shift)) {
            // The entry in progress is ended last, only when the button can really answer, since
            // that call may change the control. The key is swallowed even when nothing is saved,
            // so that it doesn't reach the control as typing.
            if (!TxPopup::UneOuverte() && FBoutonEnregistrer && FBoutonEnregistrer->isVisible()
                && FBoutonEnregistrer->isEnabled() && TerminerSaisieEnCours(this))
                FBoutonEnregistrer->Cliquer();
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}

void TxFenetreDialogue::keyPressEvent(QKeyEvent* e)
{
    // No default button and no closing of its own: TxTouchesDialogue decides.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing by the window itself counts as abandoning, so the dates are not checked. The hooks are
// asked in the same order as in done(), and ignoring the event is what keeps the window open.
void TxFenetreDialogue::closeEvent(QCloseEvent* e)
{
    if (OnSortieEnAttente) {
        const int sortie = OnSortieEnAttente();
        if (sortie == 1) {
            e->ignore();
            return;
        }
        if (sortie == 2) {
            QDialog::closeEvent(e);
            return;
        }
    }
    if (!AbandonAccorde() || (OnPeutFermer && !OnPeutFermer())) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool TxTouchesDialogue::EstToucheEnregistrer(int touche, Qt::KeyboardModifiers shift)
{
    // Other modifier bits, such as the keypad one, are dropped before the comparison. Ctrl+S
    // saves; Ctrl+Shift+S does not, because the modifiers must match exactly.
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (touche == Qt::Key_F2 && shift == Qt::NoModifier) || (touche == Qt::Key_S && shift == Qt::ControlModifier);
}

// Returns its argument, so the call can wrap the creation of a button. The button must already be
// inside its dialog, since the dialog is found through window(); a null button or another kind of
// window changes nothing.
TZov_Bouton* ToucheEnregistrer(TZov_Bouton* bouton)
{
    if (auto* d = bouton ? qobject_cast<TxFenetreDialogue*>(bouton->window()) : nullptr)
        d->SetBoutonEnregistrer(bouton);
    return bouton;
}

// Walks from the focused control up to the window, which is not itself asked, and lets the first
// control with an entry in progress answer. False means that the entry could not be ended, and the
// save key then does not click. With nothing to end the answer is true.
bool TerminerSaisieEnCours(QWidget* fenetre)
{
    for (QWidget* w = QApplication::focusWidget(); w && w != fenetre; w = w->parentWidget())
        if (auto* grille = dynamic_cast<IxSaisieEnCours*>(w))
            return grille->TerminerSaisie();
    return true;
}

// Decides what a plain Enter or Escape does. The controls come first, then the dialog's OnTouche,
// then the default effect. Returning with touche unchanged leaves the key to the control; 0 tells
// eventFilter to swallow it. A modifier, a mouse button held down or an open popup leaves the key
// alone.
void TxTouchesDialogue::Touche(QWidget* sender, int& touche, Qt::KeyboardModifiers shift)
{
    auto* fenetre = qobject_cast<TxFenetreDialogue*>(sender);
    if (!fenetre || shift != Qt::NoModifier || QApplication::mouseButtons() != Qt::NoButton)
        return;
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    if (!entree && touche != Qt::Key_Escape)
        return;
    if (TxPopup::UneOuverte())
        return;
    // A focused control in another window has no say here; the key is then treated as if nothing
    // in the dialog had the focus.
    QWidget* actif = QApplication::focusWidget();
    if (actif && actif->window() != fenetre)
        actif = nullptr;
    // From the focused control up to the dialog, included, an unrolled list or a control that
    // wants the key keeps it. Without this, Escape in an open list would cancel the whole dialog.
    for (QWidget* w = actif; w; w = w->parentWidget()) {
        if (auto* liste = qobject_cast<TZov_ListeDeroulante*>(w); liste && liste->EstDeroule())
            return;
        if (auto* veut = dynamic_cast<IxVeutTouche*>(w); veut && veut->VeutTouche(touche))
            return;
        if (w == fenetre)
            break;
    }
    if (fenetre->OnTouche && fenetre->OnTouche(touche)) {
        touche = 0;
        return;
    }
    if (!entree) {
        // The key counts as used even if done() refuses to close, so it doesn't go on to the
        // control.
        touche = 0;
        fenetre->done(mrCancel);
        return;
    }
    // In a multi-line editor Enter is left to the control, which makes a new line of it.
    if (qobject_cast<QTextEdit*>(actif) || qobject_cast<QPlainTextEdit*>(actif))
        return;
    touche = 0;
    // The button the keyboard is on answers, as Space would; elsewhere, the
    // dialog's default (a box opens on it).
    if (auto* bouton = qobject_cast<TZov_Bouton*>(actif); bouton && bouton->isEnabled() && bouton->ModalResult() != mrNone) {
        bouton->Cliquer();
        return;
    }
    // A Tag of 0 means no default: Enter is swallowed and nothing closes. Otherwise the result
    // goes straight to done(), without clicking a button.
    if (fenetre->Tag() != 0)
        fenetre->done(fenetre->Tag());
}

TxPastilleDialogue::TxPastilleDialogue(QWidget* parent) : QWidget(parent) {}

void TxPastilleDialogue::SetGenre(TxGenreDialogue v)
{
    if (v == FGenre)
        return;
    FGenre = v;
    update();
}

TColor TxPastilleDialogue::CouleurGenre(TxGenreDialogue g)
{
    switch (g) {
    case TxGenreDialogue::gdAlerte: return Couleurs().Alerte;
    case TxGenreDialogue::gdErreur: return Couleurs().Danger;
    default: return Couleurs().Accent;
    }
}

int TxPastilleDialogue::GlypheGenre(TxGenreDialogue g)
{
    switch (g) {
    case TxGenreDialogue::gdQuestion:
    case TxGenreDialogue::gdAlerte: return GlypheAttention;
    case TxGenreDialogue::gdErreur: return GlypheFermer;
    default: return GlypheDocument;
    }
}

void TxPastilleDialogue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The parent's background is painted first because the disc leaves the corners of the square
    // uncovered.
    if (parentWidget())
        RemplirRect(p, rect(), DeQColor(parentWidget()->palette().color(parentWidget()->backgroundRole())));
    const TColor c = CouleurGenre(FGenre);
    const int w = width();
    const QRect carre(0, 0, w, w);
    // A radius of half the width makes the square a disc. At 44 pixels the radius is 22 and the
    // icon is 44 * 5 / 11 = 20 pixels high.
    RemplirArrondi(p, carre, w / 2, Melanger(Couleurs().Surface, c, 0.14f));
    DessinerGlyphe(p, GlypheGenre(FGenre), carre, MulDiv(w, 5, 11), c);
}

namespace {

// Texts are measured with this 96 dpi font, so the results are in the same unit as the positions
// and sizes, which Echelle later converts to the screen's density.
QFont Police96() { return PolicePour(Polices().Nom, Polices().Taille, false, 96); }

// A modal dialog comes before the active window, so that a box opened from a dialog belongs to
// that dialog. The result is null when the program has neither.
QWidget* FenetreHote()
{
    if (QWidget* modale = QApplication::activeModalWidget())
        return modale;
    return QApplication::activeWindow();
}

} // namespace

// Takes its size in 96 dpi units and fixes it. The host window becomes the Qt parent, but callers
// here hold the dialog in a unique_ptr; deleting it first also takes it off its parent. Tag starts
// at 0, so Enter has no default until the caller sets one.
TxFenetreDialogue* CreerFenetreDialogue(const QString& titre, int largeur, int hauteur)
{
    // Centred on the window that asks (the main one, or the dialog that
    // opens another); nobody else owns it.
    auto* f = new TxFenetreDialogue(FenetreHote());
    f->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    f->setWindowTitle(titre);
    f->setModal(true);
    const int ppp = PixelsParPouce(nullptr);
    f->setFixedSize(Echelle(largeur, ppp), Echelle(hauteur, ppp));
    QPalette pal = PaletteTheme();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    pal.setColor(QPalette::WindowText, VersQColor(Couleurs().Texte));
    f->setPalette(pal);
    f->setAutoFillBackground(true);
    f->setFont(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    f->SetTag(0);
    return f;
}

TZov_Etiquette* AjouterEtiquette(QWidget* parent, const QString& texte, int x, int y, int largeur, TxRoleTexte role)
{
    TZov_Etiquette* l = CreerEtiquette(parent, role, texte);
    const int ppp = PixelsParPouce(parent);
    l->setGeometry(Echelle(x, ppp), Echelle(y, ppp), Echelle(largeur, ppp), Echelle(20, ppp));
    // The 20 given above is only a starting height; the label then adjusts it to its text at this
    // width. ExecuterAvecSuivi reads the resulting height to place what follows.
    l->AjusterHauteur();
    return l;
}

TZov_Bouton* AjouterBouton(QWidget* parent, const QString& libelle, int x, int y, int largeur, TxGenreBouton genre)
{
    auto* b = new TZov_Bouton(parent);
    b->SetLibelle(libelle);
    b->SetGenre(genre);
    const int ppp = PixelsParPouce(parent);
    b->setGeometry(Echelle(x, ppp), Echelle(y, ppp), Echelle(largeur, ppp), Echelle(Mesures().HauteurBouton, ppp));
    return b;
}

TZov_Etiquette* CreerEtiquette(QWidget* parent, TxRoleTexte role, const QString& texte)
{
    auto* l = new TZov_Etiquette(parent);
    l->SetRole(role);
    l->SetMultiligne(true);
    l->SetTexte(texte);
    return l;
}

TZov_Bouton* CreerBouton(QWidget* parent, const QString& libelle, int glyphe, TxGenreBouton genre, std::function<void()> clic)
{
    auto* b = new TZov_Bouton(parent);
    b->SetLibelle(libelle);
    b->SetGlyphe(glyphe);
    b->SetGenre(genre);
    // The function is called without a test, so an empty one would throw std::bad_function_call at
    // the click.
    b->OnClick = [clic = std::move(clic)](QObject*) { clic(); };
    return b;
}

int LargeurLibelle(const QString& texte) { return QFontMetrics(Police96()).horizontalAdvance(texte); }

// Height in 96 dpi units of the text wrapped at this width. The no-break spaces are put in first
// because they can move a line break, and so change the number of lines; a width of 0 or less is
// measured as 1.
int HauteurTexte(const QString& texte, int largeur)
{
    const QFontMetrics fm(Police96());
    return fm.boundingRect(QRect(0, 0, std::max(1, largeur), 1 << 20), Qt::TextWordWrap, AvecEspacesInsecables(texte))
        .height();
}

// Shows a dialog modally and returns its result. The tab order is set before the hook is tried, so
// it holds there too; SurMontrerModal, when set, replaces all the rest, including the focus and
// placement steps.
int MontrerModal(QDialog* fenetre)
{
    // An open popup would make TxTouchesDialogue ignore Enter and Escape in the new dialog.
    if (TxPopup* p = TxPopup::PopupOuverte(); p && p->Ouvert())
        p->Fermer(false);
    // Tab goes as a dialog of the kit reads, whatever order its controls
    // were made in (a box's buttons left to right); a window that sets its
    // own order (the login) keeps it.
    if (qobject_cast<TxFenetreDialogue*>(fenetre))
        OrdonnerTabulationParLecture(fenetre);
    if (SurMontrerModal)
        return SurMontrerModal(fenetre);
    // Found before exec(), while the asking window can still be told from the dialog.
    QWidget* origine = FenetreDOrigine(fenetre);
    // Shown, the dialog is the active window and its first field takes the
    // typing, with or without a window manager; a field it chose keeps it.
    QPointer<QDialog> garde(fenetre);
    // A delay of 0 runs this once exec() has shown the dialog and entered its event loop. The
    // dialog may have gone or been hidden by then, hence the guarded pointer and the visibility
    // test.
    QTimer::singleShot(0, fenetre, [garde] {
        if (!garde || !garde->isVisible())
            return;
        // Within the work area, its frame counted: the title bar is never
        // cut at the top of the screen (a tall dialog under a window manager).
        const QRect g = garde->geometry();
        // geometry() leaves the frame out while pos() and move() count it, so only the difference
        // is applied. A top that has to go from 5 to 30 moves the window down by 25.
        const QRect dans = DansLaZone(garde, g, ZoneDeTravail(g.center()));
        if (dans.topLeft() != g.topLeft())
            garde->move(garde->pos() + (dans.topLeft() - g.topLeft()));
        if (QApplication::activeWindow() != garde)
            garde->activateWindow();
        // A box that already put the focus on a button, as Dialogue does for a dangerous « Oui »,
        // is left as it is.
        if (!garde->focusWidget() || garde->focusWidget() == garde)
            FocaliserPremierChamp(garde);
    });
    const int r = fenetre->exec();
    // Closed, the keyboard goes back to the window it came from.
    if (origine != fenetre)
        RendreClavierA(origine);
    return r;
}

// ===== Message boxes =======================================================================

QString TitreParDefaut(TxGenreDialogue genre)
{
    switch (genre) {
    case TxGenreDialogue::gdQuestion: return Traduire(QStringLiteral("Confirmation"));
    case TxGenreDialogue::gdAlerte: return Traduire(QStringLiteral("Attention"));
    case TxGenreDialogue::gdErreur: return Traduire(QStringLiteral("Erreur"));
    default: return Traduire(QStringLiteral("Information"));
    }
}

namespace {

// The exception being handled by the caller, when it is one to offer for
// reporting.
bool ExceptionASignaler(TxIncident& incident)
{
    // Not null only while a catch block is running, so the report is offered when the box is
    // opened from inside the handler. Rethrowing is the way to learn the type of the exception;
    // one not derived from std::exception is not offered.
    const std::exception_ptr courante = std::current_exception();
    if (!courante || !IncidentsConfigures())
        return false;
    try {
        std::rethrow_exception(courante);
    } catch (const std::exception& e) {
        // What the program explains is no fault to report.
        if (ClasserEchec(e).Explique())
            return false;
        IncidentDeException(incident, e);
        return true;
    } catch (...) {
        return false;
    }
}

// The read-only field of a box's detail: its height, and the field at y.
constexpr int HauteurDetail = 240;

void AjouterDetail(QWidget* f, const QString& detail, int y, int largeur)
{
    auto* memo = new TZov_Memo(f);
    const int ppp = PixelsParPouce(f);
    memo->setGeometry(Echelle(24, ppp), Echelle(y, ppp), Echelle(largeur, ppp), Echelle(HauteurDetail, ppp));
    memo->SetAvecDefilement(true);
    memo->SetTexte(detail);
    memo->SetLectureSeule(true);
}

// The badge and the message of a box; a message taller than the box may
// show (hDefile > 0, at 96 dpi) in a read-only field that scrolls.
void Entete(QWidget* f, TxGenreDialogue genre, const QString& message, int largeurTexte, int hDefile = 0)
{
    auto* pastille = new TxPastilleDialogue(f);
    pastille->SetGenre(genre);
    const int ppp = PixelsParPouce(f);
    pastille->setGeometry(Echelle(24, ppp), Echelle(22, ppp), Echelle(44, ppp), Echelle(44, ppp));
    if (hDefile <= 0) {
        AjouterEtiquette(f, message, 76, 24, largeurTexte, TxRoleTexte::rtCorps);
        return;
    }
    auto* memo = new TZov_Memo(f);
    memo->setGeometry(Echelle(76, ppp), Echelle(24, ppp), Echelle(largeurTexte, ppp), Echelle(hDefile, ppp));
    memo->SetAvecDefilement(true);
    memo->SetTexte(message);
    memo->SetLectureSeule(true);
}

// The tallest message a box shows whole, at 96 dpi: the work area of the
// window that asks, less the box's frame, detail and buttons.
int PlaceDuMessage(int autres)
{
    const QWidget* hote = FenetreHote();
    const QRect zone = ZoneDeTravail(hote ? hote->geometry().center() : QPoint());
    const int ppp = std::max(1, PixelsParPouce(nullptr));
    // Screen pixels are turned back into 96 dpi units. A work area 1560 pixels high at 144 dpi
    // gives 1560 * 96 / 144 = 1040; with 100 for the other parts, 860 remain for the message.
    return zone.height() * 96 / ppp - autres - 80; // the title bar and a margin
}

} // namespace

namespace {

// Boxes of Dialogue now on screen, outermost first. The guarded pointers turn null if a box is
// destroyed before it is taken off the list.
QVector<QPointer<TxFenetreDialogue>>& Boites()
{
    static QVector<QPointer<TxFenetreDialogue>> v;
    return v;
}

} // namespace

const QVector<QPointer<TxFenetreDialogue>>& BoitesOuvertes() { return Boites(); }

// Builds a message box, shows it and returns the result of its button. A box closed without one
// gives mrCancel. The report button never shows in the result: the caller gets mrOk, as if OK had
// been pressed.
int Dialogue(const TxMessageBoite& boite, const QString& titre, TxGenreDialogue genre, TxBoutonsDialogue boutons,
             TxGenreBouton genrePremier)
{
    const QString message = boite.Texte();
    TxIncident incident;
    // The exception is looked at last, only for an OK box that warns or tells of an error, and it
    // fills the incident before the box opens. Questions do not offer a report.
    const bool support = boutons == TxBoutonsDialogue::bdOk &&
                         (genre == TxGenreDialogue::gdAlerte || genre == TxGenreDialogue::gdErreur) &&
                         ExceptionASignaler(incident);
    if (support)
        incident.Contexte.Annexe = QStringLiteral("Message affiche : ") + message;
    // At least 40, which keeps the buttons below the badge: the badge ends at 22 + 44 = 66 and the
    // buttons then start at 40 + 48 = 88.
    int h = std::max(HauteurTexte(message, 340), 40);
    // The field's height and a gap of 12. It lies from h + 40 to h + 280, and the buttons start at
    // h + 252 + 48 = h + 300.
    const int hDetail = boite.Detail().isEmpty() ? 0 : HauteurDetail + 12;
    // Never taller than the screen: a long message scrolls, its buttons stay in sight.
    const int place = std::max(120, PlaceDuMessage(hDetail + Mesures().HauteurBouton + 68));
    const bool defile = h > place;
    if (defile)
        h = place;
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre.isEmpty() ? TitreParDefaut(genre) : titre, 440,
                                                              h + hDetail + Mesures().HauteurBouton + 68));
    Entete(f.get(), genre, message, 340, defile ? h : 0);
    if (hDetail > 0)
        AjouterDetail(f.get(), boite.Detail(), h + 40, 392);
    int bord = 420;
    const int y = h + hDetail + 48;
    // Buttons are laid from right to left, 10 apart, so the first one created is the rightmost.
    // With OK 110 wide, it covers 310 to 420 and the next one ends at 300.
    auto bouton = [&](const QString& libelle, int largeur, TxGenreBouton g, int resultat) {
        TZov_Bouton* b = AjouterBouton(f.get(), libelle, bord - largeur, y, largeur, g);
        b->SetModalResult(resultat);
        bord -= largeur + 10;
        return b;
    };
    switch (boutons) {
    case TxBoutonsDialogue::bdOk:
        bouton(Traduire(QStringLiteral("OK")), 110, TxGenreBouton::gbPrimaire, mrOk);
        if (support)
            bouton(Traduire(QStringLiteral("Signaler au support")), 170, TxGenreBouton::gbSecondaire, mrRetry);
        f->SetTag(mrOk);
        break;
    case TxBoutonsDialogue::bdOuiNon: {
        bouton(Traduire(QStringLiteral("Oui")), 120, genrePremier, mrYes);
        TZov_Bouton* non = bouton(Traduire(QStringLiteral("Non")), 110, TxGenreBouton::gbSecondaire, mrNo);
        // A « Oui » that deletes or loses someone's work is never the
        // default: Enter and Space answer « Non ».
        if (genrePremier == TxGenreBouton::gbDanger) {
            non->setFocus(Qt::OtherFocusReason);
            f->SetTag(mrNo);
        } else {
            f->SetTag(mrYes);
        }
        break;
    }
    case TxBoutonsDialogue::bdEnregistrer:
        bouton(Traduire(QStringLiteral("Enregistrer")), 120, genrePremier, mrYes);
        bouton(Traduire(QStringLiteral("Ne pas enregistrer")), 140, TxGenreBouton::gbSecondaire, mrNo);
        bouton(Traduire(QStringLiteral("Annuler")), 100, TxGenreBouton::gbSecondaire, mrCancel);
        f->SetTag(mrYes);
        break;
    case TxBoutonsDialogue::bdNePasEnregistrer:
        bouton(Traduire(QStringLiteral("Enregistrer")), 120, TxGenreBouton::gbSecondaire, mrYes);
        // The focus on the default too: Space does what Enter does.
        bouton(Traduire(QStringLiteral("Ne pas enregistrer")), 140, genrePremier, mrNo)->setFocus(Qt::OtherFocusReason);
        bouton(Traduire(QStringLiteral("Annuler")), 100, TxGenreBouton::gbSecondaire, mrCancel);
        f->SetTag(mrNo);
        break;
    }
    // The box is listed only while MontrerModal runs, so BoitesOuvertes shows what is waiting for
    // an answer.
    Boites() << QPointer<TxFenetreDialogue>(f.get());
    int r = MontrerModal(f.get());
    Boites().removeAll(QPointer<TxFenetreDialogue>(f.get()));
    // The box is destroyed before the report opens, so that FenetreHote finds the window beneath
    // it and not a closed box.
    f.reset();
    if (r == 0)
        r = mrCancel;
    if (support && r == mrRetry) {
        r = mrOk;
        SignalerIncident(FenetreHote(), incident);
    }
    return r;
}

// Looks for a name in three places: the field's title, its accessible name, then the nearest
// visible label to its left in the same parent. Empty when none of them gives one.
QString NomDuChamp(const TZov_ChampBase* champ)
{
    if (!Rogner(champ->Titre()).isEmpty())
        return Rogner(champ->Titre());
    // A compact field without a title names itself for the person who
    // cannot see where it stands (a screen reader reads it too).
    if (!Rogner(champ->accessibleName()).isEmpty())
        return Rogner(champ->accessibleName());
    QWidget* parent = champ->parentWidget();
    if (!parent)
        return {};
    const QRect g = champ->geometry();
    const TZov_Etiquette* proche = nullptr;
    int ecart = 0;
    for (const TZov_Etiquette* e : parent->findChildren<TZov_Etiquette*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = e->geometry();
        // A label counts only if it ends at or before the field's left edge and shares some height
        // with it. With the field at 200 and labels ending at 90 and 180, the gaps are 110 and 20
        // and the second wins.
        if (e->isHidden() || r.right() > g.left() || r.bottom() < g.top() || r.top() > g.bottom())
            continue;
        if (!proche || g.left() - r.right() < ecart) {
            proche = e;
            ecart = g.left() - r.right();
        }
    }
    QString nom = proche ? Rogner(proche->Texte()) : QString();
    // "Nom :" loses its colon, then the space before it, and becomes "Nom", ready to stand in a
    // sentence.
    while (nom.endsWith(u':'))
        nom = Rogner(nom.chopped(1));
    return nom;
}

// Puts the keyboard on the refused field, and opens a box only when the field is visible and its
// message is not in view. The field gets the focus again after the box.
void MontrerRefusChamp(TZov_ChampBase* champ)
{
    if (!champ)
        return;
    // A field on a page not shown: its page first, so that it takes the keyboard.
    MontrerPageDe(champ);
    champ->Focaliser();
    const TxPhrase message = champ->PhraseMessage().Rognee();
    if (message.Texte().isEmpty() || !champ->isVisible() || champ->MessageEnVue())
        return;
    const QString nom = champ->RefusNomme() ? QString() : NomDuChamp(champ);
    const TxPhrase phrase = nom.isEmpty() ? message : PhraseAvecRaison(nom, message);
    const QString& t = phrase.Texte();
    // The message gets a full stop unless it already ends with a sign that closes a sentence. The
    // new phrase takes over TeteValeur, which would otherwise be lost with the old one.
    Alerter(t.endsWith(u'.') || t.endsWith(u'?') || t.endsWith(u'!') ? phrase : TxPhrase(t + u'.', phrase.TeteValeur()));
    champ->Focaliser();
}

QString DossierDocuments()
{
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return d.isEmpty() ? QDir::homePath() : d;
}

int Informer(const TxMessageBoite& message, const QString& titre)
{
    return Dialogue(message, titre, TxGenreDialogue::gdInfo, TxBoutonsDialogue::bdOk, TxGenreBouton::gbPrimaire);
}

int Alerter(const TxMessageBoite& message, const QString& titre)
{
    return Dialogue(message, titre, TxGenreDialogue::gdAlerte, TxBoutonsDialogue::bdOk, TxGenreBouton::gbPrimaire);
}

int AfficherErreur(const TxMessageBoite& message, const QString& titre)
{
    return Dialogue(message, titre, TxGenreDialogue::gdErreur, TxBoutonsDialogue::bdOk, TxGenreBouton::gbPrimaire);
}

// True for « Oui » alone; « Non », Escape and a closed box all give false. With gbDanger as
// genreOui, Enter answers « Non ».
bool Confirmer(const TxMessageBoite& message, const QString& titre, TxGenreBouton genreOui)
{
    return Dialogue(message, titre, TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdOuiNon, genreOui) == mrYes;
}

int DemanderEnregistrer(const TxMessageBoite& message, const QString& titre)
{
    return Dialogue(message, titre, TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdEnregistrer,
                    TxGenreBouton::gbPrimaire);
}

// Same three answers as DemanderEnregistrer, but Enter and Space leave without saving.
int DemanderEnregistrerSansDefaut(const TxMessageBoite& message, const QString& titre)
{
    return Dialogue(message, titre, TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdNePasEnregistrer,
                    TxGenreBouton::gbPrimaire);
}

// Turns the index of ChoisirParmi into a modal result: 0 gives mrYes, 1 gives mrNo, while 2 and -1
// both give mrCancel. By default Enter closes without validating when vide is true, and cancels
// otherwise.
int DemanderAvantFermetureNonValide(const TxPhrase& constat, bool vide)
{
    const int r = ChoisirParmi(TxPhrase(constat.Texte() + u' ' + Traduire(QStringLiteral("Le valider avant de fermer ?")),
                                        constat.TeteValeur()),
                               {Traduire(QStringLiteral("Valider…")), Traduire(QStringLiteral("Fermer sans valider")),
                                Traduire(QStringLiteral("Annuler"))},
                               TxGenreDialogue::gdQuestion, {}, vide ? 1 : 2);
    return r == 0 ? mrYes : r == 1 ? mrNo : mrCancel;
}

// Returns the index of the chosen button, or -1 when the box is closed without a choice or the
// list is empty. The first button is drawn as primary when it is the default, and as dangerous
// when another one is.
int ChoisirParmi(const TxMessageBoite& boite, const QStringList& boutons, TxGenreDialogue genre, const QString& titre, int defaut)
{
    if (boutons.isEmpty())
        return -1;
    const QString message = boite.Texte();
    // A default out of range falls on the nearest button: 5 among three buttons becomes 2, and -1
    // becomes 0.
    defaut = std::clamp(defaut, 0, int(boutons.size()) - 1);
    QVector<int> largeurs;
    int somme = 0;
    for (const QString& b : boutons) {
        largeurs << std::max(LargeurLibelle(b) + 44, 110);
        somme += largeurs.back() + 10;
    }
    // The sum holds a gap of 10 after every button, the last included, so adding 30 leaves margins
    // of 20 on both sides. Below 560 the box keeps that width and the buttons stay at the right.
    const int w = std::max(somme + 30, 560);
    const int h = std::max(HauteurTexte(message, w - 100), 40);
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(titre.isEmpty() ? TitreParDefaut(genre) : titre, w, h + Mesures().HauteurBouton + 68));
    Entete(f.get(), genre, message, w - 100);
    int bord = w - 20;
    for (int i = 0; i < boutons.size(); ++i) {
        const TxGenreBouton g = i != 0 ? TxGenreBouton::gbSecondaire
                                       : (defaut == 0 ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbDanger);
        TZov_Bouton* b = AjouterBouton(f.get(), boutons[i], bord - largeurs[i], h + 48, largeurs[i], g);
        // The offset keeps index 0 apart from 0, the result of a rejected dialog. Button 1 ends
        // with 101, and the return below takes the 100 off again.
        b->SetModalResult(100 + i);
        // The keyboard on the button Enter answers.
        if (i == defaut)
            b->setFocus(Qt::OtherFocusReason);
        bord -= largeurs[i] + 10;
    }
    f->SetTag(100 + defaut);
    const int r = MontrerModal(f.get());
    return r >= 100 && r < 100 + boutons.size() ? r - 100 : -1;
}

// texte is both the starting value and the result; it is changed only when the box is validated. A
// maximum length of 0 or less sets no limit.
bool SaisirTexte(const QString& titre, const QString& libelle, QString& texte, int longueurMax, bool motDePasse)
{
    // A prompt longer than the field's title line goes whole above it, on
    // as many lines as it needs; the box grows by them.
    const bool long_ = LargeurLibelle(libelle) > 370;
    const int hLibelle = long_ ? HauteurTexte(libelle, 380) : 0;
    // How far the field, the buttons and the foot of the box move down. A prompt 40 high gives 40
    // + 6 - 21 = 25: the field goes from 16 to 41 and the box grows from 150 to 175.
    const int decalage = long_ ? hLibelle + 6 - 21 : 0;
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 420, 150 + decalage));
    auto* champ = new TZov_Champ(f.get());
    const int ppp = PixelsParPouce(f.get());
    champ->setGeometry(Echelle(20, ppp), Echelle(16 + decalage, ppp), Echelle(380, ppp), TZov_ChampBase::HauteurStandard(ppp));
    if (long_) {
        auto* eti = AjouterEtiquette(f.get(), libelle, 20, 16, 380, TxRoleTexte::rtCorps);
        eti->setObjectName(QStringLiteral("Invite"));
        eti->SetMultiligne(true);
        eti->setFixedHeight(Echelle(hLibelle, ppp));
    } else {
        champ->SetTitre(libelle);
    }
    if (longueurMax > 0)
        champ->SetLongueurMax(longueurMax);
    champ->SetMotDePasse(motDePasse);
    champ->SetTexte(texte);
    AjouterBouton(f.get(), Traduire(QStringLiteral("Annuler")), 180, 100 + decalage, 110, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire(QStringLiteral("Valider")), 300, 100 + decalage, 100, TxGenreBouton::gbPrimaire)
        ->SetModalResult(mrOk);
    f->SetTag(mrOk);
    // Everything is selected, so typing replaces the old value; Enter in the field validates
    // through the Tag.
    champ->Edit()->selectAll();
    champ->Edit()->setFocus(Qt::OtherFocusReason);
    if (MontrerModal(f.get()) != mrOk)
        return false;
    texte = Rogner(champ->Texte());
    return true;
}

void AfficherDetails(const QString& titre, const TxMessageBoite& boite)
{
    const QString message = boite.Texte();
    const int h = std::max(HauteurTexte(message, 500), 40);
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 600, h + Mesures().HauteurBouton + 320));
    Entete(f.get(), TxGenreDialogue::gdInfo, message, 500);
    AjouterDetail(f.get(), boite.Detail(), h + 40, 552);
    AjouterBouton(f.get(), Traduire(QStringLiteral("OK")), 470, h + 300, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    f->SetTag(mrOk);
    MontrerModal(f.get());
}

// ===== Search and rights ==================================================================

QString NormaliserRecherche(const QString& texte)
{
    // The two strings are read by the same position, so they must keep the same length and order:
    // a letter added to one needs its plain form at the same place in the other.
    static const QString accents = QStringLiteral("àáâäãåçèéêëìíîïñòóôöõùúûüýÿÀÁÂÄÃÅÇÈÉÊËÌÍÎÏÑÒÓÔÖÕÙÚÛÜÝ");
    static const QString simples = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyyAAAAAACEEEEIIIINOOOOOUUUUY");
    QString r;
    r.reserve(texte.size());
    for (QChar c : texte) {
        // Plain, no-break and narrow no-break spaces all go, so "1 234" is found by "1234"
        // whichever space groups its digits. With the accents, "Hélène 12" becomes "helene12".
        if (c == u' ' || c == u'\u00A0' || c == u'\u202F')
            continue;
        // The first accented letter of the table is at 0xC0, so characters below it skip the
        // search.
        const qsizetype i = c.unicode() >= 0xC0 ? accents.indexOf(c) : -1;
        r += i >= 0 ? simples[i] : c;
    }
    return QLocale().toLower(r);
}

// A blank search matches every text, so an empty filter hides nothing. Both sides are normalised
// alike before they are compared.
bool ContientTexte(const QString& texte, const QString& recherche)
{
    if (Rogner(recherche).isEmpty())
        return true;
    return NormaliserRecherche(texte).contains(NormaliserRecherche(recherche));
}

// With no open session, or with an empty key, the answer is yes. ExigerDroit makes the same test
// but also tells the user of a refusal, so Autorise suits a silent check.
bool Autorise(const QString& cle, TxDroit droit)
{
    return !Session().EstOuverte() || cle.isEmpty() || Session().A(cle, droit);
}

bool ExigerDroit(const QString& cle, TxDroit droit)
{
    if (!Session().EstOuverte() || cle.isEmpty() || Session().A(cle, droit))
        return true;
    MontrerRefusDroit(cle, droit);
    return false;
}

void MontrerRefusDroit(const QString& cle, TxDroit droit) { Alerter(TxPhrase::DuProgramme(TexteRefusDroit(cle, droit))); }

// ===== Progress of background work ==========================================================

namespace {

// Milliseconds, from the HorlogeSuivi hook when it is set and from the system clock otherwise.
qint64 Maintenant() { return HorlogeSuivi ? HorlogeSuivi() : QDateTime::currentMSecsSinceEpoch(); }

// The override cursor set for the run, taken off however the run ends.
struct TxCurseurOccupe {
    TxCurseurOccupe() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TxCurseurOccupe() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString TxSuiviTravail::TexteDuree(qint64 s)
{
    if (s < 60)
        return Format(Traduire(QStringLiteral("En cours depuis %d s")), {s});
    // Seconds are padded to two digits: 125 gives 2 min 05 s.
    return Format(Traduire(QStringLiteral("En cours depuis %d min %.2d s")), {s / 60, s % 60});
}

void TxSuiviTravail::Tic()
{
    if (!EtiDuree)
        return;
    // The system clock may be set back during the job; the count then stays at 0 instead of going
    // negative.
    const qint64 s = std::max<qint64>(0, (Maintenant() - Debut) / 1000);
    EtiDuree->SetTexte(TexteDuree(s));
}

void TxSuiviTravail::Etape(const QString& ligne)
{
    if (!Fini && EtiEtape)
        EtiEtape->SetTexte(ligne);
}

// The log takes the line even once the job has ended; only the label on screen stops changing.
void TxSuiviTravail::Ligne(const QString& ligne)
{
    Journal += ligne + QStringLiteral("\r\n");
    Etape(ligne);
}

// The outcome is stored before done(), because done() asks OnPeutFermer, which ExecuterAvecSuivi
// ties to this object's own state.
void TxSuiviTravail::Terminer(bool reussi, const QString& erreur)
{
    Fini = true;
    Reussi = reussi;
    Erreur = erreur;
    if (auto* f = qobject_cast<QDialog*>(parent()))
        f->done(mrOk);
}

void TxSuiviTravail::Demarrer()
{
    // Debut also serves as the started flag, so a window shown a second time does not start a
    // second worker. The minimum of 1 below keeps a clock that reads 0 from looking like a job not
    // started.
    if (Debut != 0)
        return;
    Debut = std::max<qint64>(1, Maintenant());
    Tic();
    const TxTravailSuivi travail = Travail;
    const TxTraducteurErreur traduire = TraduireErreur;
    QPointer<TxSuiviTravail> moi(this);
    // Calls from the worker queue to this object on the main thread, in
    // their order, and never wait.
    auto ligne = [moi](const QString& s) {
        QMetaObject::invokeMethod(moi, [moi, s] { if (moi) moi->Ligne(s); }, Qt::QueuedConnection);
    };
    auto etape = [moi](const QString& s) {
        QMetaObject::invokeMethod(moi, [moi, s] { if (moi) moi->Etape(s); }, Qt::QueuedConnection);
    };
    // The thread works on copies of the job, the translator and the two callbacks. No exception
    // may leave it, since that would end the program: each becomes a text, and a translator that
    // throws in turn falls back on TexteException.
    Fil = QThread::create([=] {
        bool reussi = true;
        QString erreur;
        try {
            if (travail)
                travail(ligne, etape);
        } catch (const std::exception& e) {
            reussi = false;
            try {
                erreur = traduire ? traduire(e) : TexteException(e);
            } catch (...) {
                erreur = TexteException(e);
            }
        } catch (...) {
            reussi = false;
            erreur = zov::Traduire(QStringLiteral("Erreur inattendue."));
        }
        // Posted last from the worker, so the lines and steps it sent before are handled first and
        // the log is complete when the dialog closes.
        QMetaObject::invokeMethod(moi, [moi, reussi, erreur] { if (moi) moi->Terminer(reussi, erreur); },
                                  Qt::QueuedConnection);
    });
    Fil->setParent(this);
    Fil->start();
}

// Runs the job on a worker while a modal window shows its steps and its duration, and returns
// whether it succeeded. The log and the error text are emptied first, then filled when the job has
// ended.
bool ExecuterAvecSuivi(const QString& titre, const QString& texte, const TxTravailSuivi& travail,
                       const TxTraducteurErreur& traduire, QString& journal, QString& erreur)
{
    journal.clear();
    erreur.clear();
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 620, 200));
    // No close box: the window ends with the job.
    f->setWindowFlags((f->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                      ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    TxCurseurOccupe curseur;
    auto* suivi = new TxSuiviTravail(f.get());
    suivi->Travail = travail;
    suivi->TraduireErreur = traduire;
    TZov_Etiquette* intro = AjouterEtiquette(f.get(), texte, 20, 16, 580, TxRoleTexte::rtCorps);
    const int ppp = PixelsParPouce(f.get());
    // The label's height is in screen pixels and goes back to 96 dpi units. At 144 dpi, 60 pixels
    // give 40, and the step starts at 40 + 32 = 72.
    const int y = intro->height() * 96 / ppp + 32;
    // A step names its script and what it does: room for three lines of
    // it, which the longest fill.
    suivi->EtiEtape = AjouterEtiquette(f.get(), Traduire(QStringLiteral("Préparation…")), 20, y, 580, TxRoleTexte::rtCorps);
    suivi->EtiEtape->resize(suivi->EtiEtape->width(), QFontMetrics(suivi->EtiEtape->PoliceRole()).lineSpacing() * 3 + Echelle(2, ppp));
    const int duree = y + suivi->EtiEtape->height() * 96 / ppp + 12;
    suivi->EtiDuree = AjouterEtiquette(f.get(), QString(), 20, duree, 580, TxRoleTexte::rtFaible);
    f->setFixedHeight(Echelle(duree + 32, PixelsParPouce(nullptr)));
    auto* minuterie = new QTimer(f.get());
    minuterie->setInterval(1000);
    // Never early: a coarse tick a few milliseconds before the second shows
    // the same count again, and the counter then stands still two seconds.
    minuterie->setTimerType(Qt::PreciseTimer);
    QObject::connect(minuterie, &QTimer::timeout, suivi, [suivi] { suivi->Tic(); });
    f->OnPeutFermer = [suivi] { return suivi->PeutFermer(); };
    // The job starts only once its window is shown, so its first lines find the labels and the
    // window in place.
    f->OnMontre = [suivi, minuterie] {
        suivi->Demarrer();
        minuterie->start();
    };
    MontrerModal(f.get());
    // A window closed by a hook before the job ended: the job still runs to
    // its end before anything it reads goes.
    if (suivi->Fil) {
        // Blocking the main thread here cannot lock up on the callbacks, since the worker only
        // posts them. They are then delivered by hand, because no event loop is running to do it;
        // without that, the last lines and the outcome would be missing below.
        suivi->Fil->wait();
        QCoreApplication::sendPostedEvents(suivi);
    }
    // Copied out before the dialog goes, since the dialog owns the follow-up object.
    journal = suivi->Journal;
    erreur = suivi->Erreur;
    return suivi->Reussi;
}

void ActionABrancher(const QString& action, bool alerte)
{
    const TxPhrase message = Format(Traduire("Action « %s » à brancher."), {action});
    if (alerte)
        Alerter(message);
    else
        Informer(message);
}

} // namespace zov
