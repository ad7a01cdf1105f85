/*
 * Draws and drives a strip of section tabs with its pages below, a scroll bar in the theme's
 * colours, and a list box that wears that bar. The strip keeps its sections in a list and its
 * choice in FIndex, which SetIndexActif alone writes here; clicks, keys and Alt+letters lead
 * there, and MajPages then shows the right page. Letters are shared out once the strip has been
 * shown, since they depend on the other controls of the window. The bar knows a total, a page and
 * a position: Regler and SetPosition set them silently, while Deplacer, used by the mouse, also
 * calls OnChange. Text editors and the list keep Qt's own scroll bar as the true position, and the
 * drawn bar mirrors it.
 */
#include "ui/foundation/Sections.h"
#include "ui/foundation/Dessin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace zov {

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Arrondi(double v) { return int(std::lround(v)); }

} // namespace

// ===== Section tabs =========================================================

TZov_Sections::TZov_Sections(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the widget before painting, so paintEvent must cover its whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(E(600), E(300));
}

// The pointers are guarded: a shortcut already destroyed with its host reads as null here, and
// deleting null does nothing.
TZov_Sections::~TZov_Sections()
{
    // The keys live on the host view, which outlives the strip.
    for (const QPointer<QObject>& t : std::as_const(FTouches) + std::as_const(FTouchesAlt))
        delete t.data();
}

void TZov_Sections::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Must come before ChoisirLettres, which gives up as long as FTouches is empty.
    BrancherTouches();
    // Controls of the window may have come or gone since the last show.
    ChoisirLettres();
}

// Climbs from the parent to the first TxVue or window and stops there. A strip without a parent is
// its own host, hence the const_cast.
QWidget* TZov_Sections::Hote() const
{
    QWidget* hote = const_cast<TZov_Sections*>(this);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        hote = w;
        if (qobject_cast<TxVue*>(w) || w->isWindow())
            break;
    }
    return hote;
}

// The keys go on the closest view holding the strip (its form), the window
// at most, so that they work from the header's fields too.
void TZov_Sections::BrancherTouches()
{
    // Later shows find the keys in place. A second pair on the same host would make Qt see the
    // sequences as ambiguous, and activated would no longer fire.
    if (!FTouches.isEmpty())
        return;
    QWidget* hote = Hote();
    for (const auto& [touche, pas] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* raccourci = new QShortcut(QKeySequence(Qt::ControlModifier | touche), hote);
        raccourci->setContext(Qt::WidgetWithChildrenShortcut);
        // The host can be on screen while the strip is not, so visibility is tested when the key
        // fires. The capture pas = pas is needed because a C++17 lambda cannot capture a
        // structured binding by its name.
        connect(raccourci, &QShortcut::activated, this, [this, pas = pas] {
            if (isVisible())
                Parcourir(pas);
        });
        FTouches << raccourci;
    }
}

// Canonical decomposition splits an accented letter into its base and its accent, and the base is
// kept: é gives E. Digits, signs and letters outside A to Z give a null QChar.
QChar LettreDeBase(QChar c)
{
    const QString base = QString(c).normalized(QString::NormalizationForm_D);
    const QChar l = base.isEmpty() ? QChar() : base[0].toUpper();
    return l >= u'A' && l <= u'Z' ? l : QChar();
}

namespace {

// The index of the first letter of the title free of taken: the initials of
// its words first, then its other letters; -1 when none is free.
int LettreLibre(const QString& titre, const QSet<QChar>& prises)
{
    QVector<int> initiales, autres;
    for (int i = 0; i < titre.size(); ++i) {
        if (LettreDeBase(titre[i]).isNull())
            continue;
        // Any character that is neither letter nor digit starts a new word, so the a of "l'aide"
        // counts as an initial too.
        const bool initiale = i == 0 || !titre[i - 1].isLetterOrNumber();
        (initiale ? initiales : autres) << i;
    }
    // With M taken, "Mode avancé" has its initials at 0 and 5: M is refused, A is free, and the
    // result is 5. The index refers to the title as written, accents included.
    for (int i : initiales + autres)
        if (!prises.contains(LettreDeBase(titre[i])))
            return i;
    return -1;
}

// Alt+letter of a key sequence, null for any other.
QChar LettreDeTouche(const QKeySequence& s)
{
    if (s.isEmpty())
        return {};
    // The first combination of the sequence is the one that counts.
    const QKeyCombination k = s[0];
    // The modifiers must be Alt exactly, so Alt+Shift+A is not a match. The range test also
    // guarantees that the sum below lands between A and Z.
    if (k.keyboardModifiers() != Qt::AltModifier || k.key() < Qt::Key_A || k.key() > Qt::Key_Z)
        return {};
    return QChar(u'A' + (int(k.key()) - Qt::Key_A));
}

// The title with the mnemonic mark before its letter, its own ampersands
// doubled.
QString TitreMarque(const QString& titre, int lettre)
{
    // For "R&D" with the letter at 2 the result is "R&&&D": the title's own ampersand doubled,
    // then the mark before D. An index of -1 matches no position, so the title gets no mark.
    QString t;
    for (int i = 0; i < titre.size(); ++i) {
        if (i == lettre)
            t += u'&';
        t += titre[i];
        if (titre[i] == u'&')
            t += u'&';
    }
    return t;
}

// Whether a key living on `porteur` under that context may act while the
// keyboard is in `vue`.
bool Atteint(const QWidget* porteur, Qt::ShortcutContext contexte, const QWidget* vue)
{
    if (!porteur)
        return false;
    // These two contexts do not depend on which widget has the focus, so sharing the window is
    // enough.
    if (contexte == Qt::ApplicationShortcut || contexte == Qt::WindowShortcut)
        return porteur->window() == vue->window();
    // A carrier inside the view counts as well: the keyboard may be in that part of the view.
    return porteur == vue || porteur->isAncestorOf(vue) || vue->isAncestorOf(porteur);
}

} // namespace

// Collects the Alt+letters in use around a view, each with the object that holds it and a readable
// description. One letter may appear several times, once per holder. ChoisirLettres takes the
// letters as the set to avoid.
QVector<TxLettreAlt> LettresAlt(QWidget* vue)
{
    QVector<TxLettreAlt> lettres;
    if (!vue)
        return lettres;
    QWidget* fenetre = vue->window();
    for (TZov_Sections* s : fenetre->findChildren<TZov_Sections*>()) {
        // A strip's letters work within its host, so a strip whose host is neither the view, nor
        // above it, nor inside it is left out.
        if (!Atteint(s->Hote(), Qt::WidgetWithChildrenShortcut, vue))
            continue;
        for (int i = 0; i < s->NbRubriques(); ++i)
            if (const QChar l = s->Lettre(i); !l.isNull())
                lettres.append({l, s, QStringLiteral("onglet « ") + s->GetRubrique(i).Libelle + QStringLiteral(" »")});
    }
    // Others than the strips': a mnemonic acts while its control shows.
    const auto montre = [&](const QWidget* w) { return vue->isAncestorOf(w) || w->isVisibleTo(fenetre); };
    for (QObject* o : fenetre->findChildren<QObject*>()) {
        if (auto* r = qobject_cast<QShortcut*>(o)) {
            // Shortcuts marked ZovOnglet were already counted through Lettre above. Disabled ones
            // cannot act, among them those ChoisirLettres has switched off and that still await
            // deletion.
            if (r->property("ZovOnglet").toBool() || !r->isEnabled())
                continue;
            for (const QKeySequence& s : r->keys())
                if (const QChar l = LettreDeTouche(s); !l.isNull() && Atteint(r->parentWidget(), r->context(), vue))
                    lettres.append({l, r, QStringLiteral("raccourci ") + s.toString()});
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        // findChildren also goes down into dialogs that have this window as their ancestor; their
        // controls belong to another window and are skipped.
        if (!w || w->window() != fenetre)
            continue;
        for (QAction* a : w->actions())
            for (const QKeySequence& s : a->shortcuts())
                if (const QChar l = LettreDeTouche(s); !l.isNull() && Atteint(w, a->shortcutContext(), vue))
                    lettres.append({l, a, QStringLiteral("action « ") + a->text() + QStringLiteral(" »")});
        // Three kinds of control carry a mnemonic in their text. A label counts when it has a
        // buddy, since its mnemonic serves to move the focus there.
        QString texte;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texte = b->text();
        else if (auto* e = qobject_cast<QLabel*>(w); e && e->buddy())
            texte = e->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texte = g->title();
        // mnemonic turns "&Ouvrir" into Alt+O and gives an empty sequence for a text without a
        // mark, which LettreDeTouche turns into a null letter.
        if (!texte.isEmpty() && montre(w))
            if (const QChar l = LettreDeTouche(QKeySequence::mnemonic(texte)); !l.isNull())
                lettres.append({l, w, QStringLiteral("« ") + texte + QStringLiteral(" »")});
        // The titles of a menu bar are actions, so their mnemonics are read from the action texts
        // and not from the widget.
        if (auto* barre = qobject_cast<QMenuBar*>(w))
            for (QAction* a : barre->actions())
                if (const QChar l = LettreDeTouche(QKeySequence::mnemonic(a->text())); !l.isNull())
                    lettres.append({l, a, QStringLiteral("menu « ") + a->text() + QStringLiteral(" »")});
    }
    return lettres;
}

QChar TZov_Sections::Lettre(int index) const
{
    // Null for a bad index, for a title that found no free letter, and while no strip is drawn.
    // FRubriques[index].Lettre is a position in the title, not the letter itself.
    if (index < 0 || index >= NbRubriques() || FRubriques[index].Lettre < 0 || HauteurBandeau() == 0)
        return {};
    return LettreDeBase(FRubriques[index].Libelle[FRubriques[index].Lettre]);
}

// Once shown: a letter per title, free of every other Alt+letter that
// reaches the host view, and its key there.
void TZov_Sections::ChoisirLettres()
{
    // Before the first show there is nothing to do: showEvent calls again once the keys are hooked
    // up. Ajouter and Renommer can therefore call this at any time.
    if (FTouches.isEmpty())
        return;
    // Possibly called from one of them: put off, and off at once.
    for (const QPointer<QObject>& t : std::as_const(FTouchesAlt))
        if (auto* r = qobject_cast<QShortcut*>(t.data())) {
            // Disabling takes effect now, while deleteLater waits for the event loop. Without it
            // the old key could clash with a new one on the same letter.
            r->setEnabled(false);
            r->deleteLater();
        }
    FTouchesAlt.clear();
    // Cleared before LettresAlt runs, otherwise this strip's former letters would count as taken
    // and each title would be driven off its own.
    for (TxRubrique& r : FRubriques)
        r.Lettre = -1;
    if (HauteurBandeau() == 0)
        return;
    QWidget* hote = Hote();
    QSet<QChar> prises;
    for (const TxLettreAlt& l : LettresAlt(hote))
        prises.insert(l.Lettre);
    // Earlier titles choose first, and each choice joins the taken set at once. With nothing else
    // in the window, "Général" gets G and "Grille" then falls back to R. Hidden sections receive a
    // letter too, but Joindre refuses them while they are hidden.
    for (int i = 0; i < NbRubriques(); ++i) {
        TxRubrique& r = FRubriques[i];
        r.Lettre = LettreLibre(r.Libelle, prises);
        if (r.Lettre < 0)
            continue;
        const QChar l = LettreDeBase(r.Libelle[r.Lettre]);
        prises.insert(l);
        // The Qt letter keys follow one another as the characters do: C is 2 past A, so the key is
        // Key_A + 2.
        auto* raccourci = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key(Qt::Key_A + (l.unicode() - u'A'))), hote);
        raccourci->setContext(Qt::WidgetWithChildrenShortcut);
        // The mark by which LettresAlt tells these keys from the other shortcuts of the window.
        raccourci->setProperty("ZovOnglet", true);
        // Holding the index is enough: Ajouter appends at the end, so earlier sections keep
        // theirs, and it has the letters redone.
        connect(raccourci, &QShortcut::activated, this, [this, i] {
            if (isVisible())
                Joindre(i);
        });
        FTouchesAlt << raccourci;
    }
    update();
}

void TZov_Sections::Parcourir(int pas)
{
    const int n = NbRubriques();
    if (n < 2)
        return;
    int j = FIndex;
    for (int k = 0; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the second one. With 4
        // sections, from 0 and a step of -1: -1, then 3, the last section. At most n steps are
        // taken, so the loop ends even if every section is hidden.
        j = ((j + pas) % n + n) % n;
        if (!FRubriques[j].Masquee)
            break;
    }
    if (j == FIndex || FRubriques[j].Masquee)
        return;
    Joindre(j);
}

void TZov_Sections::Joindre(int index)
{
    // A hidden section is refused here, so its Alt+letter does nothing.
    if (index < 0 || index >= NbRubriques() || FRubriques[index].Masquee)
        return;
    SetIndexActif(index);
    // The keyboard in the page, at its first field; a page that builds its
    // controls as it shows (a list) has them once its events are through.
    QPointer<QWidget> page = FRubriques[index].Page;
    // SetIndexActif has run callbacks that may have destroyed the page; the guarded pointer shows
    // it.
    if (!page)
        return;
    if (QWidget* c = PremierChamp(page)) {
        c->setFocus(Qt::TabFocusReason);
        return;
    }
    // The strip holds the keyboard until the page has a field to offer.
    setFocus(Qt::TabFocusReason);
    // Runs after the pending events. The focus test leaves the keyboard alone if it has moved
    // elsewhere meanwhile, and having the strip as context drops the call if the strip is
    // destroyed first.
    QTimer::singleShot(0, this, [this, page] {
        if (page && page->isVisible() && hasFocus())
            if (QWidget* c = PremierChamp(page))
                c->setFocus(Qt::TabFocusReason);
    });
}

void MontrerPageDe(QWidget* controle)
{
    // Whenever the parent is a strip, w is a candidate for one of its pages, and that section is
    // activated. The climb goes on to the window, so with nested strips each level is opened, the
    // innermost first. A null control does nothing.
    for (QWidget* w = controle; w && !w->isWindow(); w = w->parentWidget()) {
        auto* sections = qobject_cast<TZov_Sections*>(w->parentWidget());
        if (!sections)
            continue;
        for (int i = 0; i < sections->NbRubriques(); ++i)
            if (sections->GetRubrique(i).Page == w && sections->IndexActif() != i)
                sections->SetIndexActif(i);
    }
}

// Zero means no strip at all: a single section leaves the full height to its page. Hidden sections
// still count, so hiding one does not make the strip vanish.
int TZov_Sections::HauteurBandeau() const { return FRubriques.size() < 2 ? 0 : Echelle(30, PixelsParPouce(this)); }

int TZov_Sections::Ajouter(const QString& cle, const QString& libelle, QWidget* page, int glyphe)
{
    TxRubrique r;
    r.Cle = cle;
    r.Libelle = libelle;
    r.Glyphe = glyphe;
    r.Page = page;
    // A section may have no page: its tab works and the area below stays bare.
    if (page) {
        if (auto* defilement = qobject_cast<QScrollArea*>(page)) {
            QPalette pal = defilement->palette();
            pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
            defilement->setPalette(pal);
            defilement->setAutoFillBackground(true);
        }
        // The strip becomes the Qt parent and so destroys the page with itself. The page is hidden
        // until MajPages decides which one shows.
        page->setParent(this);
        page->hide();
    }
    FRubriques.append(r);
    const int index = int(FRubriques.size()) - 1;
    // The first section added becomes the active one without any call from outside.
    if (index == 0)
        SetIndexActif(0);
    else {
        MajPages();
        update();
    }
    // Needed for the earlier pages too: the second section brings the strip from no height to its
    // full one, and the first page must move down.
    Placer();
    ChoisirLettres();
    return index;
}

// Keys compare without regard to case. Of two equal keys, the first one added is found.
int TZov_Sections::IndexDe(const QString& cle) const
{
    for (int i = 0; i < NbRubriques(); ++i)
        if (FRubriques[i].Cle.compare(cle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TZov_Sections::Activer(const QString& cle)
{
    const int i = IndexDe(cle);
    if (i >= 0)
        SetIndexActif(i);
}

void TZov_Sections::SetIndexActif(int valeur)
{
    // -1 is accepted and means no active section. Asking for the current index does nothing, so
    // the callbacks do not run for it.
    if (valeur < -1 || valeur >= NbRubriques() || valeur == FIndex)
        return;
    // Written before anything else, so that OnPageActive, called from MajPages, and then
    // OnChangement already read the new index.
    FIndex = valeur;
    MajPages();
    update();
    if (OnChangement)
        OnChangement(this);
}

void TZov_Sections::Renommer(const QString& cle, const QString& libelle)
{
    const int i = IndexDe(cle);
    if (i < 0 || FRubriques[i].Libelle == libelle)
        return;
    FRubriques[i].Libelle = libelle;
    // The old letter was a position in the old title and may not even exist in the new one.
    ChoisirLettres();
    update();
}

void TZov_Sections::Montrer(const QString& cle, bool visible)
{
    const int i = IndexDe(cle);
    // Already in the state asked for, or an unknown key: nothing to do.
    if (i < 0 || FRubriques[i].Masquee == !visible)
        return;
    FRubriques[i].Masquee = !visible;
    // When the active section is hidden, the first visible one from the left takes over. If none
    // is left, FIndex stays where it is and MajPages hides its page; the next section to be shown
    // then takes over here.
    if (FIndex >= 0 && FRubriques[FIndex].Masquee) {
        for (int j = 0; j < NbRubriques(); ++j)
            if (!FRubriques[j].Masquee) {
                SetIndexActif(j);
                break;
            }
    }
    MajPages();
    update();
}

// Returns a copy, an empty one for a bad index, so callers may ask without testing first.
TxRubrique TZov_Sections::GetRubrique(int index) const
{
    if (index < 0 || index >= NbRubriques())
        return {};
    return FRubriques[index];
}

QString TZov_Sections::CleActive() const { return FIndex >= 0 ? FRubriques[FIndex].Cle : QString(); }

void TZov_Sections::MajPages()
{
    for (int i = 0; i < NbRubriques(); ++i)
        if (QWidget* page = FRubriques[i].Page)
            page->setVisible(i == FIndex && !FRubriques[i].Masquee);
    // Called at each refresh, not just at a change: Ajouter and Montrer come through here too, so
    // the same page may be announced several times in a row.
    if (OnPageActive && FIndex >= 0 && FIndex < NbRubriques() && FRubriques[FIndex].Page && !FRubriques[FIndex].Masquee)
        OnPageActive(FRubriques[FIndex].Page);
}

// Hidden pages get the same rectangle as the visible one, so switching between them needs no new
// placement.
void TZov_Sections::Placer()
{
    const int h = HauteurBandeau();
    for (const TxRubrique& r : FRubriques)
        if (r.Page)
            r.Page->setGeometry(0, h, width(), std::max(0, height() - h));
}

void TZov_Sections::resizeEvent(QResizeEvent*) { Placer(); }

bool TZov_Sections::event(QEvent* e)
{
    // Another screen may have another DPI, which changes the height of the strip and so the top of
    // the pages.
    if (e->type() == QEvent::ScreenChangeInternal) {
        Placer();
        update();
    }
    return QWidget::event(e);
}

// Tab rectangles: as wide as their bold captions with room at the sides and
// for the glyph, narrowed step by step until the strip fits.
void TZov_Sections::Disposer()
{
    const int ppp = PixelsParPouce(this);
    const int hb = HauteurBandeau();
    // Measured in bold for all tabs although only the active one is drawn so; otherwise the tabs
    // would shift with each change of section.
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, true, ppp));
    int somme = 0, n = 0, g = 0;
    QVector<int> largeurs(NbRubriques(), 0);
    for (int i = 0; i < NbRubriques(); ++i) {
        if (FRubriques[i].Masquee)
            continue;
        largeurs[i] = fm.horizontalAdvance(FRubriques[i].Libelle);
        somme += largeurs[i];
        ++n;
        g += FRubriques[i].Glyphe > 0 ? 1 : 0;
    }
    int p = E(32);
    const int q = E(22);
    bool glyphes = true, compresser = false;
    // Captures by reference, so each call judges the current values of p and glyphes.
    auto tropLarge = [&] { return n * p + somme + (glyphes ? g * q : 0) > width(); };
    // Room is given up in order: sides from 32 to 16, then the glyphs, then sides of 8, and last
    // the captions. At 96 DPI, 3 tabs with 200 of captions and 2 glyphs need 96 + 200 + 44 = 340;
    // in a width of 300 the first step suffices, with 48 + 200 + 44 = 292.
    if (n > 0 && tropLarge()) {
        p = E(16);
        if (tropLarge()) {
            glyphes = false;
            if (tropLarge()) {
                p = E(8);
                compresser = tropLarge();
            }
        }
    }
    const int disponible = width() - n * p;
    int x = 0;
    for (int i = 0; i < NbRubriques(); ++i) {
        TxRubrique& r = FRubriques[i];
        if (r.Masquee) {
            // An empty rectangle contains no point, so a hidden tab can be neither clicked nor
            // hovered.
            r.Zone = QRect();
            continue;
        }
        int w = largeurs[i];
        // Each caption gets its share of what the sides leave: with 300 available for captions
        // totalling 400, one of 200 gets 150. The floor of E(24) wins over the fit, so a very
        // narrow strip may still run past the right edge.
        if (compresser)
            w = std::max(somme > 0 ? MulDiv(disponible, largeurs[i], somme) : 0, E(24));
        const int largeur = w + p + (glyphes && r.Glyphe > 0 ? q : 0);
        // One row short of the strip, which leaves the last row to the border line.
        r.Zone = QRect(x, 0, largeur, std::max(0, hb - 1));
        x += largeur;
    }
    // Kept for paintEvent, which must draw with the same choices as the rectangles were computed
    // with.
    FCote = p;
    FGlyphes = glyphes;
    FCompresse = compresser;
}

void TZov_Sections::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    QPainter p(this);
    RemplirRect(p, rect(), c.Fond);
    const int hb = HauteurBandeau();
    if (hb == 0)
        return;
    TracerLigne(p, 0, hb - 1, width(), hb - 1, c.Bordure);
    RemplirRect(p, QRect(0, hb, width(), height() - hb), c.Fond);
    // Before any Zone is read: titles, hidden sections or the width may have changed since the
    // last layout.
    Disposer();
    const bool glyphes = FGlyphes;
    const bool compresser = FCompresse;
    const int cote = FCote;
    const int q = E(22);
    for (int i = 0; i < NbRubriques(); ++i) {
        const TxRubrique& r = FRubriques[i];
        if (r.Masquee)
            continue;
        const QRect z = r.Zone;
        const bool actif = i == FIndex;
        const bool survol = i == FSurvol && !actif;
        if (actif)
            RemplirRect(p, z, c.Surface);
        else if (survol)
            RemplirRect(p, z, c.SurfaceEnfoncee);
        const TColor teinte = actif ? c.Accent : survol ? c.Texte : c.TexteFaible;
        int gauche = z.left() + cote / 2;
        if (glyphes && r.Glyphe > 0) {
            // A QRect built from two points includes both, hence the -1 on the right side.
            DessinerGlyphe(p, r.Glyphe, QRect(QPoint(gauche - E(4), z.top()), QPoint(gauche + E(14) - 1, z.bottom())), E(14),
                           teinte);
            gauche += q;
        }
        PreparerPolice(p, Polices().Nom, Polices().Taille, actif, teinte, ppp);
        EcrireTexte(p, TitreMarque(r.Libelle, r.Lettre), QRect(QPoint(gauche, z.top()), QPoint(z.right() - cote / 2, z.bottom())),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftRaccourci | (compresser ? int(ftEllipse) : 0));
        // The accent bar goes down to the last row of the strip and covers the border line under
        // the active tab.
        if (actif)
            RemplirRect(p, QRect(z.left(), hb - E(3), z.width(), E(3)), c.Accent);
    }
}

void TZov_Sections::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A click can arrive before the repaint that follows a change, so the rectangles are computed
    // afresh.
    Disposer();
    const QPoint pt = e->position().toPoint();
    if (pt.y() >= HauteurBandeau())
        return;
    for (int i = 0; i < NbRubriques(); ++i)
        if (FRubriques[i].Zone.contains(pt)) {
            // Respects a focus policy of NoFocus set from outside: the tab changes and the
            // keyboard stays where it was.
            if (focusPolicy() != Qt::NoFocus)
                setFocus(Qt::MouseFocusReason);
            SetIndexActif(i);
            return;
        }
}

void TZov_Sections::mouseMoveEvent(QMouseEvent* e)
{
    Disposer();
    const QPoint pt = e->position().toPoint();
    int survol = -1;
    if (pt.y() < HauteurBandeau())
        for (int i = 0; i < NbRubriques(); ++i)
            if (FRubriques[i].Zone.contains(pt))
                survol = i;
    // Repaints when the hovered tab changes, not at every move of the mouse.
    if (survol != FSurvol) {
        FSurvol = survol;
        update();
    }
}

void TZov_Sections::leaveEvent(QEvent*)
{
    if (FSurvol != -1) {
        FSurvol = -1;
        update();
    }
}

void TZov_Sections::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Home: SetIndexActif(0); break;
    case Qt::Key_End: SetIndexActif(NbRubriques() - 1); break;
    case Qt::Key_Left:
        if (FIndex >= 1)
            SetIndexActif(FIndex - 1);
        break;
    case Qt::Key_Right:
        if (FIndex < NbRubriques() - 1)
            SetIndexActif(FIndex + 1);
        break;
    // Returns before the accept below, so the base class can leave the key to the parent.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// ===== Scroll bar ===========================================================

TZov_Barre::TZov_Barre(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Dragging the bar must not take the keyboard from the text or list it scrolls.
    setFocusPolicy(Qt::NoFocus);
    resize(Epaisseur(96), 100);
}

// 14 pixels at 96 DPI, so 21 at 144.
int TZov_Barre::Epaisseur(int ppp) { return MulDiv(14, ppp, 96); }

void TZov_Barre::SetOrientation(TxOrientationBarre v)
{
    if (v == FOrientation)
        return;
    FOrientation = v;
    update();
}

// Brings the three values into range, page before position since the limit depends on it: a total
// of 100, a page of 20 and a position of 95 give 80. Returns whether there is something to scroll,
// which callers use to show or hide the bar. OnChange is not called, so mirroring a view does not
// scroll it in return.
bool TZov_Barre::Regler(int total, int page, int position)
{
    total = std::max(0, total);
    page = std::max(1, page);
    position = std::clamp(position, 0, std::max(0, total - page));
    if (total != FTotal || page != FPage || position != FPosition) {
        FTotal = total;
        FPage = page;
        FPosition = position;
        update();
    }
    return page < total;
}

void TZov_Barre::SetPosition(int valeur)
{
    valeur = std::clamp(valeur, 0, std::max(0, FTotal - FPage));
    if (valeur == FPosition)
        return;
    FPosition = valeur;
    update();
}

// The counterpart of SetPosition that reports: OnChange runs if the clamped position really
// differs, which also lets Repeter notice that an end is reached.
void TZov_Barre::Deplacer(int position)
{
    position = std::clamp(position, 0, std::max(0, FTotal - FPage));
    if (position == FPosition)
        return;
    FPosition = position;
    update();
    if (OnChange)
        OnChange(this);
}

int TZov_Barre::Longueur() const { return FOrientation == TxOrientationBarre::obVerticale ? height() : width(); }

int TZov_Barre::Coordonnee(const QPointF& p) const
{
    return int(FOrientation == TxOrientationBarre::obVerticale ? p.y() : p.x());
}

int TZov_Barre::LongueurPouce() const
{
    const int l = Longueur();
    if (FTotal <= 0)
        return l;
    // In proportion to the visible part: a length of 200 with 20 lines out of 100 gives 40. The
    // minimum is itself limited to l, because std::clamp requires its lower bound not to exceed
    // the upper one.
    return std::clamp(Arrondi(double(l) * FPage / FTotal), std::min(l, E(16)), l);
}

QRect TZov_Barre::RectPouce() const
{
    // Also protects the division below, whose divisor is zero when page and total are equal.
    if (FPage >= FTotal)
        return {};
    const int a = E(2);
    const int lp = LongueurPouce();
    // Scales the position to the free track: 200 - 40 leaves 160, so position 40 out of 80 puts
    // the thumb at 80.
    const int o = Arrondi(double(Longueur() - lp) * FPosition / (FTotal - FPage));
    if (FOrientation == TxOrientationBarre::obVerticale)
        return QRect(a, o, width() - 2 * a, lp);
    return QRect(o, a, lp, height() - 2 * a);
}

void TZov_Barre::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    QPainter p(this);
    RemplirRect(p, rect(), c.SurfaceSurvol);
    if (FOrientation == TxOrientationBarre::obVerticale)
        TracerLigne(p, 0, 0, 0, height(), c.Bordure);
    else
        TracerLigne(p, 0, 0, width(), 0, c.Bordure);
    if (FPage < FTotal) {
        const QRect pouce = RectPouce();
        const TColor teinte = FTraine ? c.AccentEnfonce : FSurvol ? c.Accent : c.BordureForte;
        RemplirArrondi(p, pouce, std::max(1, std::min(pouce.width(), pouce.height()) / 2), teinte);
    }
}

void TZov_Barre::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || FPage >= FTotal)
        return;
    const QRect pouce = RectPouce();
    if (pouce.contains(e->position().toPoint())) {
        FTraine = true;
        // The drag is measured from this starting point and not from the previous move, so
        // rounding errors do not add up.
        FDepartSouris = Coordonnee(e->position());
        FDepartPosition = FPosition;
        update();
        return;
    }
    const int debut = FOrientation == TxOrientationBarre::obVerticale ? pouce.top() : pouce.left();
    // Beside the thumb: the side clicked gives the direction, kept in FSensPiste for the repeats,
    // and the first page is turned at once.
    FSensPiste = Coordonnee(e->position()) < debut ? -1 : 1;
    Deplacer(FPosition + FSensPiste * FPage);
    if (!FTimerPiste) {
        FTimerPiste = new QTimer(this);
        connect(FTimerPiste, &QTimer::timeout, this, [this] { Repeter(); });
    }
    // A longer wait before the first repeat; Repeter then shortens the interval to 60 ms. It is
    // set again at each press because the last series left it short.
    FTimerPiste->setInterval(350);
    FTimerPiste->start();
}

void TZov_Barre::Repeter()
{
    FTimerPiste->setInterval(60);
    // A button held without moving sends no mouse events, so the pointer is asked for directly.
    const QPoint souris = mapFromGlobal(QCursor::pos());
    // Outside the bar the timer keeps running, so paging resumes if the pointer comes back with
    // the button still down.
    if (FPage >= FTotal || !rect().contains(souris))
        return;
    const QRect pouce = RectPouce();
    const int m = Coordonnee(souris);
    const bool vertical = FOrientation == TxOrientationBarre::obVerticale;
    const int debut = vertical ? pouce.top() : pouce.left();
    // Just past the thumb, computed from the size because QRect's bottom and right are the last
    // pixel inside.
    const int fin = vertical ? pouce.top() + pouce.height() : pouce.left() + pouce.width();
    // The thumb has reached the pointer; going on would carry it beyond.
    if ((FSensPiste < 0 && m >= debut) || (FSensPiste > 0 && m < fin)) {
        FTimerPiste->stop();
        return;
    }
    const int avant = FPosition;
    Deplacer(FPosition + FSensPiste * FPage);
    if (FPosition == avant)
        FTimerPiste->stop();
}

void TZov_Barre::mouseMoveEvent(QMouseEvent* e)
{
    if (!FTraine)
        return;
    const int libre = Longueur() - LongueurPouce();
    if (libre <= 0)
        return;
    const int ecart = Coordonnee(e->position()) - FDepartSouris;
    // The reverse of RectPouce: with 160 free pixels for 80 positions, a move of 10 pixels gives
    // 5. Deplacer clamps what goes past the ends.
    Deplacer(FDepartPosition + Arrondi(double(ecart) * (FTotal - FPage) / libre));
}

void TZov_Barre::mouseReleaseEvent(QMouseEvent*)
{
    // The timer exists only after a first click beside the thumb.
    if (FTimerPiste)
        FTimerPiste->stop();
    if (FTraine) {
        FTraine = false;
        update();
    }
}

void TZov_Barre::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TZov_Barre::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

// ----- Coupling with a text editor ------------------------------------------

void TZov_Barre::PlacerAvecEditeur(TZov_Barre* barre, QWidget* editeur, const QRect& zone, int ecart, int ppp)
{
    // isHidden tells whether the bar itself was hidden, even while the window is not shown yet;
    // isVisible would be false then and no room would be kept.
    const int occupe = barre && !barre->isHidden() ? barre->width() + ecart : 0;
    const int hauteur = std::max(0, zone.height());
    editeur->setGeometry(zone.left(), zone.top(), std::max(0, zone.width() - occupe), hauteur);
    if (barre)
        barre->setGeometry(editeur->geometry().right() + 1 + ecart, editeur->y(), Epaisseur(ppp), hauteur);
}

void TZov_Barre::SuivreTexte(TZov_Barre* barre, QAbstractScrollArea* editeur, bool& enCours,
                             const std::function<void()>& placer)
{
    // enCours belongs to the caller and stops re-entry: showing the bar or resizing the editor can
    // send events that lead back here.
    if (enCours || !barre || !editeur)
        return;
    enCours = true;
    const int ligne = std::max(1, QFontMetrics(editeur->font()).lineSpacing());
    const bool visible = barre->ReglerSurTexte(editeur, ligne);
    // Equal means the bar's state is the opposite of what is needed.
    if (visible == barre->isHidden()) {
        barre->setVisible(visible);
        // Lifted while placer runs, so that a call it makes back to this method is not dropped.
        enCours = false;
        placer();
        enCours = true;
        // The editor's new width can wrap the text differently, so the line count is taken again.
        barre->ReglerSurTexte(editeur, ligne);
    }
    enCours = false;
}

bool TZov_Barre::ReglerSurTexte(QAbstractScrollArea* editeur, int hauteurLigne)
{
    // Before Qt has created the widget its measures mean nothing yet; the answer is then that no
    // bar is needed.
    if (!editeur || !editeur->testAttribute(Qt::WA_WState_Created))
        return false;
    const int ligne = std::max(1, hauteurLigne);
    const QScrollBar* sb = editeur->verticalScrollBar();
    const int page = std::max(1, editeur->viewport()->height() / ligne);
    if (auto* simple = qobject_cast<QPlainTextEdit*>(editeur))
        // The plain editor scrolls by lines.
        return Regler(simple->document()->lineCount(), page, sb->value());
    // For an editor of another kind, the scroll range plus one page gives the height of the
    // contents in pixels.
    int hauteur = sb->maximum() + sb->pageStep();
    if (auto* riche = qobject_cast<QTextEdit*>(editeur))
        hauteur = int(std::ceil(riche->document()->size().height()));
    // Rounds up so that a last partial line counts: 101 pixels in lines of 20 give 6.
    const int total = (hauteur + ligne - 1) / ligne;
    return Regler(total, page, Arrondi(double(sb->value()) / ligne));
}

void DefilerALaLigne(QAbstractScrollArea* editeur, int ligne, int hauteurLigne)
{
    if (!editeur || !editeur->testAttribute(Qt::WA_WState_Created))
        return;
    QScrollBar* sb = editeur->verticalScrollBar();
    if (qobject_cast<QPlainTextEdit*>(editeur))
        sb->setValue(ligne);
    else
        sb->setValue(ligne * std::max(1, hauteurLigne));
}

bool MessageDeplacantTexte(QEvent::Type type)
{
    switch (type) {
    case QEvent::Resize:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FontChange:
    case QEvent::Show: return true;
    default: return false;
    }
}

// ===== List box =============================================================

TZov_Liste::TZov_Liste(QWidget* parent) : QListWidget(parent)
{
    // Hidden, Qt's bars still keep their range and value; FBarre reads and drives the vertical
    // one.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical value then counts rows, the unit MajBarre uses for total and page.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFont(PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this)));
    // The background as a theme change gives it (MajThemeEnfants); the text
    // colours follow the application's palette.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    setPalette(pal);
    FBarre = new TZov_Barre(this);
    FBarre->hide();
    FBarre->OnChange = [this](QObject*) {
        // Items are laid out lazily; the scroll range must be there first.
        executeDelayedItemsLayout();
        verticalScrollBar()->setValue(FBarre->Position());
        MajBarre();
    };
    // Whatever changes the rows or the scroll position, from the keyboard or from code, ends in
    // the same refresh of the bar.
    auto suivre = [this] { MajBarre(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, suivre);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, suivre);
    connect(model(), &QAbstractItemModel::modelReset, this, suivre);
    connect(model(), &QAbstractItemModel::layoutChanged, this, suivre);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, suivre);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, suivre);
}

// Qt deletes the model and the scroll bars after this destructor, and the
// model resets as it goes: the list, half destroyed, no longer follows them.
TZov_Liste::~TZov_Liste()
{
    disconnect(model(), nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
}

// The first row stands for all of them, and an empty list uses the font. The result is a divisor
// in MajBarre, hence at least 1.
int TZov_Liste::HauteurElement() const
{
    const int h = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    return std::max(1, h);
}

void TZov_Liste::MajBarre()
{
    // The flag stops re-entry while the bar is being placed. The null test serves the constructor,
    // where setFont can send a FontChange before the bar exists.
    if (FEnBarre || !FBarre)
        return;
    FEnBarre = true;
    const QRect client = viewport()->geometry();
    const int total = std::max(0, count());
    // Whole rows only: 105 pixels with rows of 20 make a page of 5.
    const int page = std::max(1, client.height() / HauteurElement());
    const int position = std::max(0, verticalScrollBar()->value());
    const bool besoin = FBarre->Regler(total, page, position);
    const int epaisseur = TZov_Barre::Epaisseur(PixelsParPouce(this));
    // The bar is a child of the list and not of the viewport, so the viewport's geometry is
    // already in its coordinates. It lies over the right edge of the rows.
    FBarre->setGeometry(client.left() + client.width() - epaisseur, client.top(), epaisseur, client.height());
    FBarre->setVisible(besoin);
    FEnBarre = false;
}

void TZov_Liste::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    MajBarre();
}

void TZov_Liste::changeEvent(QEvent* e)
{
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        MajBarre();
}

bool TZov_Liste::event(QEvent* e)
{
    // On a monitor of another DPI: the font and the bar at the new size.
    if (e->type() == QEvent::ScreenChangeInternal)
        setFont(PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this)));
    return QListWidget::event(e);
}

bool TZov_Liste::viewportEvent(QEvent* e)
{
    // The base class goes first, so that MajBarre reads the state the event has led to.
    const bool r = QListWidget::viewportEvent(e);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Resize: MajBarre(); break;
    default: break;
    }
    return r;
}

void TZov_Liste::wheelEvent(QWheelEvent* e)
{
    if (!FBarre->isVisible()) {
        QListWidget::wheelEvent(e);
        return;
    }
    // Rows added a moment ago may not be laid out yet, and setValue would be cut to the old range.
    executeDelayedItemsLayout();
    int pas = QApplication::wheelScrollLines();
    // A setting of zero or less would leave the wheel without effect.
    if (pas <= 0)
        pas = 3;
    const int haut = verticalScrollBar()->value();
    const int max = std::max(0, FBarre->Total() - FBarre->Page());
    // The sign decides and the size does not: each event moves by pas rows. From row 39 of 50 with
    // a page of 10 and a step of 3, the limit gives 40 and not 42.
    const int delta = e->angleDelta().y();
    if (delta < 0)
        verticalScrollBar()->setValue(std::min(haut + pas, max));
    else if (delta > 0)
        verticalScrollBar()->setValue(std::max(haut - pas, 0));
    // Accepted even at either end, so that an enclosing scroll area does not start moving instead.
    e->accept();
    MajBarre();
}

} // namespace zov
