/*
 * A drop-down field made of a line editor and a popup list around one shared state: FIndex, the
 * chosen item or -1; FTexteLibre, typed text that is not a choice; FIndexAvant, the choice to come
 * back to. Value setters change that state, then Afficher writes it into the editor. Typing
 * returns through EditChange, keys and mouse through FiltreEditeur, and the popup's closing
 * through PopupFermee. The popup also serves proposals fetched while typing, and FEnPropositions
 * tells which rows it holds. A search handler, when set, opens in place of the list.
 */
#include "ui/foundation/ListeDeroulante.h"
#include "core/Langue.h"
#include "platform/rtl/Plier.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace zov {

// Ignores case for the letters a to z only, with no locale: "ab1" equals "AB1", but "é" and "É"
// differ. Codes are compared this way; typed text goes through the wider folding of IndexDuTexte.
bool MemeTexte(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

TZov_ListeDeroulante::TZov_ListeDeroulante(QWidget* parent) : TZov_ChampBase(parent)
{
    setMouseTracking(true);
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    FEdit->setCursor(Qt::ArrowCursor);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    // Focus given to the field goes to the editor, so focus and key events are met in the editor's
    // event filter and not in the field's own handlers.
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    FPopup = new TxPopupListe(this);
    FPopup->OnFerme = [this](QObject*) { PopupFermee(); };
    PlacerEditeur();
    MajCurseur();
}

TZov_ListeDeroulante::~TZov_ListeDeroulante()
{
    // The list goes first, without calling back into a field half destroyed.
    FPopup->OnFerme = nullptr;
    delete FPopup;
    // EstDeroule tests this pointer, so it answers false from here on.
    FPopup = nullptr;
}

// ----- Items ----------------------------------------------------------------

void TZov_ListeDeroulante::Vider()
{
    FElements.clear();
    FIndex = -1;
    FIndexAvant = -1;
    FTexteLibre.clear();
    Afficher();
}

void TZov_ListeDeroulante::Ajouter(const QString& code, const QString& libelle, int32_t donnee)
{
    FElements.append(TxCodeLibelle{code, libelle, donnee, QString()});
}

// A separator is an ordinary entry with a reserved code. It takes an index like any item, which is
// why code that walks the list to choose something has to skip it.
void TZov_ListeDeroulante::AjouterSeparateur(const QString& titre) { Ajouter(QString(CodeSeparateur), titre, 0); }

bool TZov_ListeDeroulante::SansElement() const
{
    // An empty list and a list made only of separators both count as having no item.
    return std::none_of(FElements.begin(), FElements.end(), [](const TxCodeLibelle& e) { return !EstSeparateur(e); });
}

void TZov_ListeDeroulante::Definir(const QVector<TxCodeLibelle>& elements)
{
    // The value is read before the list is replaced, since Valeur looks it up by index in the old
    // list. The choice then follows its code: "B" at index 1 is found again at 4 if the new list
    // has it there. Nothing is notified.
    const QString valeur = Valeur();
    FElements = elements;
    FIndex = IndexDuCode(valeur);
    if (FIndex < 0 && !FModifiable)
        FTexteLibre.clear();
    FIndexAvant = FIndex;
    Afficher();
}

TxCodeLibelle TZov_ListeDeroulante::Element(int index) const
{
    if (index < 0 || index >= NbElements())
        return {};
    return FElements[index];
}

int TZov_ListeDeroulante::IndexDuCode(const QString& code) const
{
    // Codes are compared trimmed, an empty code finds nothing, and the first of two equal codes
    // wins.
    const QString c = Rogner(code);
    if (c.isEmpty())
        return -1;
    for (int i = 0; i < NbElements(); ++i)
        if (MemeTexte(FElements[i].Code, c))
            return i;
    return -1;
}

int TZov_ListeDeroulante::IndexDuTexte(const QString& texte) const
{
    // Typed as a person types it: case and accents aside.
    const QString t = PlierTexte(Rogner(texte));
    if (t.isEmpty())
        return -1;
    for (int i = 0; i < NbElements(); ++i) {
        const TxCodeLibelle& e = FElements[i];
        if (EstSeparateur(e))
            continue;
        // Each item is tried under its code, its label, its displayed code and its full shown text
        // before the next item is looked at. So the label of item 0 wins over the code of item 3
        // when both match.
        for (const QString& forme : {e.Code, e.Libelle, CodeAffiche(e), TexteElement(i)})
            if (PlierTexte(Rogner(forme)) == t)
                return i;
    }
    return -1;
}

QString TZov_ListeDeroulante::TexteElement(int index) const
{
    if (index < 0 || index >= NbElements())
        return {};
    const TxCodeLibelle& e = FElements[index];
    const QString c = CodeAffiche(e);
    // With FSaisieParCode the code stands alone. Otherwise code "FR" and label "France" give "FR -
    // France" when FAvecCode is on and "France" when it is off; a label that only repeats the code
    // is shown once.
    if (FSaisieParCode && !c.isEmpty())
        return c;
    if (e.Libelle.isEmpty())
        return c;
    if (FAvecCode && !c.isEmpty() && !MemeTexte(c, e.Libelle))
        return c + QStringLiteral(" - ") + e.Libelle;
    return e.Libelle;
}

// ----- Value ----------------------------------------------------------------

QString TZov_ListeDeroulante::Valeur() const
{
    // A chosen item gives its code. Without one, only a modifiable field gives its typed text;
    // elsewhere the value is empty while the person is still typing.
    if (FIndex >= 0 && FIndex < NbElements())
        return FElements[FIndex].Code;
    return FModifiable ? Rogner(FTexteLibre) : QString();
}

void TZov_ListeDeroulante::SetValeur(const QString& valeur)
{
    // Sets the value without notifying, unlike ChoisirCode. A value missing from the list is kept
    // as free text in a modifiable field and empties any other.
    FIndex = IndexDuCode(valeur);
    if (FIndex < 0 && FModifiable)
        FTexteLibre = valeur;
    else
        FTexteLibre.clear();
    FIndexAvant = FIndex;
    Afficher();
}

bool TZov_ListeDeroulante::ChoisirCode(const QString& code)
{
    const int i = IndexDuCode(code);
    if (i < 0)
        return false;
    // Choosing the current item again succeeds without raising any event. An unknown code, above,
    // returns false and leaves the choice as it was.
    if (i == FIndex)
        return true;
    FIndex = i;
    FTexteLibre.clear();
    FIndexAvant = FIndex;
    Afficher();
    // The handlers run last, once index, text and display agree, so they can read the new value
    // from the field.
    NotifierChange();
    if (OnSelection)
        OnSelection(this);
    return true;
}

QString TZov_ListeDeroulante::Libelle() const { return FIndex >= 0 ? FElements[FIndex].Libelle : QString(); }

int32_t TZov_ListeDeroulante::DonneeCourante() const { return FIndex >= 0 ? FElements[FIndex].Donnee : 0; }

bool TZov_ListeDeroulante::ChoisirDonnee(int32_t donnee)
{
    // A data value of 0 means no choice: it clears the field and returns true. Another value that
    // no item carries clears it too, but returns false.
    if (donnee != 0)
        for (int i = 0; i < NbElements(); ++i)
            if (FElements[i].Donnee == donnee && !EstSeparateur(FElements[i])) {
                SetIndexElement(i);
                return true;
            }
    SetIndexElement(-1);
    return donnee == 0;
}

void TZov_ListeDeroulante::SetIndexElement(int valeur)
{
    // An index out of range counts as -1, no choice. No event is raised.
    if (valeur < -1 || valeur >= NbElements())
        valeur = -1;
    if (valeur == FIndex)
        return;
    FIndex = valeur;
    FTexteLibre.clear();
    FIndexAvant = FIndex;
    Afficher();
}

QString TZov_ListeDeroulante::TexteRecherche() const
{
    // Text typed but not yet chosen comes before the value, which would be empty in a field that
    // is not modifiable.
    if (FIndex < 0 && !Rogner(FEdit->text()).isEmpty())
        return Rogner(FEdit->text());
    return Valeur();
}

bool TZov_ListeDeroulante::EstVide() const { return Rogner(Valeur()).isEmpty(); }

bool TZov_ListeDeroulante::SaisieCorrecte()
{
    if (!TZov_ChampBase::SaisieCorrecte())
        return false;
    // Text left in the editor without an item behind it is refused, unless the field is
    // modifiable, where it is a value in its own right.
    if (FIndex < 0 && !FModifiable && !Rogner(FEdit->text()).isEmpty()) {
        Refuser(Traduire(QStringLiteral("Valeur absente de la liste")));
        return false;
    }
    return true;
}

// ----- Settings -------------------------------------------------------------

void TZov_ListeDeroulante::SetModifiable(bool v)
{
    if (v == FModifiable)
        return;
    FModifiable = v;
    // Free text is a value only while the field is modifiable, so it is dropped before the display
    // is refreshed.
    if (!v && FIndex < 0)
        FTexteLibre.clear();
    MajCurseur();
    Afficher();
}

void TZov_ListeDeroulante::SetAvecCode(bool v)
{
    if (v == FAvecCode)
        return;
    FAvecCode = v;
    Afficher();
}

void TZov_ListeDeroulante::SetSaisieParCode(bool v)
{
    if (v == FSaisieParCode)
        return;
    FSaisieParCode = v;
    Afficher();
}

void TZov_ListeDeroulante::SetIndication(const QString& v)
{
    if (v == FIndication)
        return;
    FIndication = v;
    FEdit->setPlaceholderText(v);
}

void TZov_ListeDeroulante::SetOnProposer(TxEvtProposerListe evenement)
{
    FOnProposer = std::move(evenement);
    // The cursor shape and the editor's read-only state depend on which handlers are set, so they
    // are worked out again after each change, including when a handler is removed.
    MajCurseur();
    AppliquerLectureSeule();
    update();
}

void TZov_ListeDeroulante::SetOnRechercher(TxSurNotification evenement)
{
    FOnRechercher = std::move(evenement);
    MajCurseur();
    AppliquerLectureSeule();
}

void TZov_ListeDeroulante::SetOnGerer(TxSurNotification evenement)
{
    FOnGerer = std::move(evenement);
    // The room kept on the right grows from 30 to 58 units with this second button, so the editor
    // is placed again.
    PlacerEditeur();
    update();
}

// The I-beam and select-all on entry where the text is typed freely.
void TZov_ListeDeroulante::MajCurseur()
{
    const bool libre = FModifiable || Tapable();
    FEdit->setCursor(libre ? Qt::IBeamCursor : Qt::ArrowCursor);
    // A box that only shows a choice hides its caret.
    FEdit->setProperty("ZovCurseurCache", !libre);
    FEdit->update();
}

// ----- Layout and painting --------------------------------------------------

int TZov_ListeDeroulante::MargeDroite() const { return E(FOnGerer ? 58 : 30); }

QRect TZov_ListeDeroulante::RectBouton() const
{
    const QRect b = RectBoite();
    // Computed from left + width because QRect::right() is one less. For a box 200 wide at x = 0
    // and 96 dpi, the button covers 170 to 198 and leaves column 199 and the top and bottom rows
    // to the border.
    const int droite = b.left() + b.width();
    return QRect(droite - E(30), b.top() + 1, E(30) - 1, b.height() - 2);
}

QRect TZov_ListeDeroulante::RectGerer() const
{
    const QRect b = RectBoite();
    const int droite = b.left() + b.width();
    // In the same box this button covers 142 to 169, ending just where the drop-down button
    // begins.
    return QRect(droite - E(58), b.top() + 1, E(58) - E(30), b.height() - 2);
}

void TZov_ListeDeroulante::PlacerEditeur()
{
    PlacerLigne(FEdit);
    // The ellipsis follows the width.
    if (FIndex >= 0 && !FEdit->hasFocus() && FEdit->text() != TexteMontre()) {
        // setText emits textChanged. The flag makes EditChange ignore it; without it, a resize
        // would pass for typing and drop the chosen item.
        FEnMaj = true;
        FEdit->setText(TexteMontre());
        FEdit->setCursorPosition(0);
        FEnMaj = false;
    }
}

void TZov_ListeDeroulante::AppliquerLectureSeule()
{
    // In search mode the editor refuses text but still takes the focus, so its keys can start a
    // search. A read-only field does not take the focus at all.
    FEdit->setReadOnly(LectureSeule() || ModeRecherche());
    FEdit->setFocusPolicy(LectureSeule() ? Qt::NoFocus : Qt::StrongFocus);
}

void TZov_ListeDeroulante::DessinerInterieur(QPainter& p, const QRect&)
{
    const TxCouleursTheme& c = Couleurs();
    const bool actif = isEnabled() && !LectureSeule();
    const int rayon = E(Mesures().RayonPetit);
    if (FSurvolBouton && actif)
        RemplirArrondi(p, RectBouton(), rayon, c.AccentPale);
    const TColor icone = actif ? c.TexteFaible : c.Bordure;
    DessinerGlyphe(p, Tapable() ? GlypheLoupe : GlypheChevronBas, RectBouton(), E(12), icone);
    if (FOnGerer) {
        if (FSurvolGestion && actif)
            RemplirArrondi(p, RectGerer(), rayon, c.AccentPale);
        // The icon follows the choice: add when no item is chosen, modify when one is.
        DessinerGlyphe(p, FIndex < 0 ? GlypheAjouter : GlypheModifier, RectGerer(), E(12), icone);
    }
}

// ----- Box text -------------------------------------------------------------

void TZov_ListeDeroulante::Afficher()
{
    if (!FEdit)
        return;
    // Raised around each write to the editor made by the code, so that EditChange reacts only to
    // the person's typing.
    FEnMaj = true;
    FEdit->setText(TexteMontre());
    // Out of the focus a text wider than the box shows its beginning.
    if (!FEdit->hasFocus())
        FEdit->setCursorPosition(0);
    FEnMaj = false;
    CacherCurseur();
    update();
}

QString TZov_ListeDeroulante::TexteMontre() const
{
    const QString complet = FIndex < 0 ? FTexteLibre : TexteElement(FIndex);
    // A chosen item wider than the box ends in an ellipsis while the box
    // has not the focus; the editor gets the whole text back on entry.
    if (FIndex < 0 || FEdit->hasFocus() || FEdit->width() <= 0)
        return complet;
    const QMargins m = FEdit->textMargins();
    // An editor 100 pixels wide with text margins of 2 and 2 leaves 90 for the text.
    // LargeurPourAvance adds the same 6 back, so the two must change together.
    const int largeur = FEdit->width() - m.left() - m.right() - 6;
    return FEdit->fontMetrics().elidedText(complet, Qt::ElideRight, std::max(0, largeur));
}

int TZov_ListeDeroulante::LargeurPourAvance(int avance) const
{
    // The room TexteMontre leaves the text, and the margins around it; one
    // pixel more for the fraction the rounded advance leaves out.
    const QMargins m = FEdit->textMargins();
    const int px = MargeGauche() + MargeDroite() + m.left() + m.right() + 6 + avance + 1;
    // Converts device pixels to units at 96 dpi, rounding up so the text never loses a pixel: 301
    // pixels at 144 dpi are 200.67 units and give 201.
    return (px * 96 + Ppp() - 1) / Ppp();
}

int TZov_ListeDeroulante::LargeurPour(const QString& texte) const
{
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, Ppp()));
    return LargeurPourAvance(fm.horizontalAdvance(texte));
}

int TZov_ListeDeroulante::LargeurPourTous() const
{
    // One font for all the items: the width grows with the advance.
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, Ppp()));
    int avance = 0;
    // Separators are not skipped, so a long title widens the result too. An empty list leaves an
    // advance of 0, that is, the margins alone.
    for (int i = 0; i < NbElements(); ++i)
        avance = std::max(avance, fm.horizontalAdvance(TexteElement(i)));
    return LargeurPourAvance(avance);
}

void TZov_ListeDeroulante::MontrerTexteComplet()
{
    if (FIndex < 0)
        return;
    const QString complet = TexteElement(FIndex);
    // Nothing is written when the editor already holds the whole text, which leaves the caret
    // where it is.
    if (FEdit->text() == complet)
        return;
    FEnMaj = true;
    FEdit->setText(complet);
    FEdit->setCursorPosition(0);
    FEnMaj = false;
}

void TZov_ListeDeroulante::CacherCurseur()
{
    // The caret itself is hidden by the style (property set in MajCurseur);
    // a repaint takes the change.
    if (!FModifiable && !Tapable() && FEdit->hasFocus())
        FEdit->update();
}

// ----- List -----------------------------------------------------------------

bool TZov_ListeDeroulante::EstDeroule() const { return FPopup && FPopup->Ouvert(); }

int TZov_ListeDeroulante::ElementPointe() const { return EstDeroule() ? FPopup->ElementPointe() : -1; }

void TZov_ListeDeroulante::Derouler()
{
    // An open list is left alone, so a caller that wants other rows in it must close it first.
    if (!isEnabled() || LectureSeule() || EstDeroule())
        return;
    // With a search handler the popup is not used: every way of opening the list, by click, Down,
    // F4 or a letter, leads to the handler.
    if (FOnRechercher) {
        FOnRechercher(this);
        return;
    }
    // An empty list says where its first item is made, on its one row.
    const bool vide = !FTexteVide.isEmpty() && SansElement();
    // The popup is shared with the proposals, so its rows are set again at each opening.
    FPopup->Definir(vide ? QVector<TxCodeLibelle>() : FElements, FAvecCode, FAvecVide && !vide);
    FPopup->SetMessageVide(FTexteVide);
    // What was typed and not yet chosen stays the filter (Down after typing).
    if (FIndex < 0 && !Rogner(FTexteLibre).isEmpty() && !Tapable()) {
        FPopup->Filtrer(FTexteLibre);
        FPopup->PointerNommee(FTexteLibre);
    } else {
        FPopup->Filtrer(QString());
        FPopup->Pointer(FIndex);
    }
    const QRect boite = RectBoite();
    // As wide as its longest item, within reason: a label is read whole.
    const int largeur = std::max({E(220), boite.width(), std::min(FPopup->LargeurSouhaitee(), E(560))});
    FPopup->Ouvrir(this, boite, largeur, FPopup->HauteurSouhaitee());
    update();
}

void TZov_ListeDeroulante::Enrouler()
{
    if (EstDeroule())
        FPopup->Fermer(false);
}

void TZov_ListeDeroulante::Focaliser()
{
    // A read-only field has the NoFocus policy, set in AppliquerLectureSeule, so a click does not
    // bring the focus to it.
    if (window()->isVisible() && FEdit->isEnabled() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::OtherFocusReason);
}

void TZov_ListeDeroulante::Basculer()
{
    Focaliser();
    if (EstDeroule()) {
        Enrouler();
        // Where Tapable holds, the rows on show may be proposals, so the click goes on to open the
        // field's own list. Elsewhere a second click only closes the list.
        if (!Tapable())
            return;
    }
    Derouler();
}

// ----- Typing ---------------------------------------------------------------

void TZov_ListeDeroulante::EditChange()
{
    if (FEnMaj)
        return;
    if (Tapable()) {
        FTexteLibre = FEdit->text();
        // The typed text is no longer the chosen item. FIndexAvant is left untouched, so
        // EditSortie can still bring the earlier choice back.
        FIndex = -1;
        ActualiserPropositions();
        return;
    }
    if (ModeRecherche())
        return;
    // Set before Derouler, which uses this text as the filter of the list it opens.
    FTexteLibre = FEdit->text();
    FIndex = -1;
    const bool ouvrir = !EstDeroule();
    if (ouvrir)
        Derouler();
    // The list opened by a keystroke already shows what is typed, the row
    // the text names pointed (the only match, its code or its label): Enter
    // takes no row the person has not named or moved to.
    if (EstDeroule()) {
        FPopup->Filtrer(FTexteLibre);
        FPopup->PointerNommee(FTexteLibre);
    }
    NotifierChange();
}

void TZov_ListeDeroulante::ActualiserPropositions()
{
    if (!Tapable() || !isEnabled() || LectureSeule())
        return;
    const QString t = Rogner(FEdit->text());
    FPropositions.clear();
    if (!t.isEmpty()) {
        try {
            FPropositions = FOnProposer(this, t);
        } catch (...) {
            // A failing search leaves no proposal.
            FPropositions.clear();
        }
    }
    if (FPropositions.isEmpty()) {
        // With no proposal, the list from the previous keystroke is closed, so no outdated row can
        // be chosen.
        FermerPropositions();
        return;
    }
    // From here PopupFermee reads the pointed row as an index into FPropositions, not into
    // FElements.
    FEnPropositions = true;
    FPopup->Definir(FPropositions, true, false);
    FPopup->Filtrer(QString());
    FPopup->PointerPremier();
    if (window()->isVisible() && isVisible()) {
        const QRect boite = RectBoite();
        const int w = std::max(E(440), boite.width());
        // A list already open is resized in place while the person goes on typing, and is not
        // opened anew at each keystroke.
        if (EstDeroule())
            FPopup->Redimensionner(w, FPopup->HauteurSouhaitee());
        else
            FPopup->Ouvrir(this, boite, w, FPopup->HauteurSouhaitee());
        FPopup->update();
    }
}

void TZov_ListeDeroulante::FermerPropositions()
{
    // The flag is still up while the popup closes, so that closing is handled as one of proposals;
    // it is lowered afterwards in any case.
    if (FEnPropositions && EstDeroule())
        FPopup->Fermer(false);
    FEnPropositions = false;
}

int TZov_ListeDeroulante::PropositionCourante() const
{
    if (!FEnPropositions || FPropositions.isEmpty())
        return -1;
    // Open, the list gives the pointed row; closed, the first proposal that is not a separator
    // stands for it. With a separator at 0 and proposals at 1 and 2, the closed case gives 1.
    int p = -1;
    if (EstDeroule())
        p = FPopup->ElementPointe();
    else
        for (int i = 0; i < FPropositions.size(); ++i)
            if (!EstSeparateur(FPropositions[i])) {
                p = i;
                break;
            }
    if (p < 0 || p >= FPropositions.size() || EstSeparateur(FPropositions[p]))
        return -1;
    return p;
}

bool TZov_ListeDeroulante::PropositionNommee()
{
    if (PropositionCourante() < 0)
        return false;
    if (EstDeroule())
        return FPopup->NommeeOuDesignee(FEdit->text());
    QStringList codes;
    // Separators become empty strings instead of being left out, so a position in codes remains a
    // position in FPropositions.
    for (const TxCodeLibelle& p : std::as_const(FPropositions))
        codes << (EstSeparateur(p) ? QString() : p.Code);
    return LigneNommee(FEdit->text(), codes) == PropositionCourante();
}

void TZov_ListeDeroulante::ChoisirProposition()
{
    const int p = PropositionCourante();
    if (p < 0)
        return;
    // When the list is open, closing it as accepted is enough: PopupFermee picks up the row and
    // posts it. The lines below do the same work for a closed list.
    if (EstDeroule()) {
        FPopup->Fermer(true);
        return;
    }
    FEnPropositions = false;
    FPropositionChoisie = FPropositions[p];
    PoserProposition();
}

// Handed over once the key or click that chose it has been handled.
void TZov_ListeDeroulante::PoserProposition()
{
    FPropositionAttend = true;
    // The queued call has this object as its context, so Qt drops it if the field is destroyed
    // first. If two proposals are posted before it runs, the handler is called once, with the
    // later one.
    QMetaObject::invokeMethod(this, [this] { TraiterProposition(); }, Qt::QueuedConnection);
}

void TZov_ListeDeroulante::TraiterProposition()
{
    if (FPropositionAttend) {
        // Lowered before the handler runs, so a second queued call does not hand the same proposal
        // over again.
        FPropositionAttend = false;
        if (OnProposition)
            OnProposition(this, FPropositionChoisie);
    }
    if (FIndex < 0 && !FTexteLibre.isEmpty()) {
        // The handler set no value: the previous choice comes back.
        FIndex = FIndexAvant >= 0 && FIndexAvant < NbElements() ? FIndexAvant : -1;
        FTexteLibre.clear();
        Afficher();
    }
}

void TZov_ListeDeroulante::PopupFermee()
{
    if (FEnPropositions) {
        FEnPropositions = false;
        const int p = FPopup->ElementPointe();
        // Only an accepted closing counts, and the row must exist in FPropositions; any other
        // closing just repaints.
        if (FPopup->Valide() && p >= 0 && p < FPropositions.size()) {
            FPropositionChoisie = FPropositions[p];
            PoserProposition();
        }
        update();
        return;
    }
    if (FPopup->Valide()) {
        const int p = FPopup->ElementPointe();
        // Accepting the row already chosen restores its text but raises no event. Another row is
        // stored completely before the handlers are told.
        if (p == FIndex)
            Afficher();
        else {
            FIndex = p;
            FTexteLibre.clear();
            FIndexAvant = p;
            Afficher();
            NotifierChange();
            if (OnSelection)
                OnSelection(this);
        }
        FEdit->setCursorPosition(int(FEdit->text().size()));
        return;
    }
    update();
}

// ----- Focus ----------------------------------------------------------------

void TZov_ListeDeroulante::EditEntree()
{
    SetAFocus(true);
    // Remembers the choice at entry: typing sets FIndex to -1, and leaving with text that names no
    // item comes back to this one.
    FIndexAvant = FIndex;
}

void TZov_ListeDeroulante::EffacerChoix()
{
    FIndex = -1;
    // The earlier choice is forgotten too, otherwise leaving the field would restore it. Unlike
    // Vider, this keeps the items and notifies.
    FIndexAvant = -1;
    FTexteLibre.clear();
    Afficher();
    NotifierChange();
    if (OnSelection)
        OnSelection(this);
}

void TZov_ListeDeroulante::EditSortie()
{
    SetAFocus(false);
    if (Tapable()) {
        FermerPropositions();
        // Emptying the text clears the choice only if the field accepts an empty value and had a
        // choice. In the other cases the typed text is dropped: with FIndexAvant at 3, leaving
        // after "xy" shows item 3 again.
        if (Rogner(FEdit->text()).isEmpty() && FAvecVide && FIndexAvant >= 0) {
            EffacerChoix();
        } else {
            if (FIndex < 0)
                FIndex = FIndexAvant >= 0 && FIndexAvant < NbElements() ? FIndexAvant : -1;
            FTexteLibre.clear();
            FIndexAvant = FIndex;
            Afficher();
        }
        RevenirAuDebut(FEdit);
        return;
    }
    // Read before Afficher, which may replace the text by its shortened form. Text that names an
    // item chooses it, empty text means no choice, and unknown text stays only in a modifiable
    // field; any other goes back to FIndexAvant.
    const int i = IndexDuTexte(FEdit->text());
    if (i >= 0) {
        FIndex = i;
        FTexteLibre.clear();
    } else if (Rogner(FEdit->text()).isEmpty()) {
        FIndex = -1;
        FTexteLibre.clear();
    } else if (!FModifiable) {
        FIndex = FIndexAvant >= 0 && FIndexAvant < NbElements() ? FIndexAvant : -1;
        FTexteLibre.clear();
    }
    Enrouler();
    FIndexAvant = FIndex;
    Afficher();
    RevenirAuDebut(FEdit);
}

// ----- Keys -----------------------------------------------------------------

namespace {

// The key, once another window than `fenetre` holds the keyboard, sent to
// its focus; tried again a few times while that window takes it.
void RetaperDansLaRecherche(QPointer<QWidget> fenetre, int cle, QString texte, int essais)
{
    // The first try, with 25 left, runs as soon as the event loop is free; each later one waits 20
    // ms, which gives the new window about half a second to take the keyboard. The retries end
    // early if the starting window is destroyed.
    QTimer::singleShot(essais < 25 ? 20 : 0, qApp, [fenetre, cle, texte, essais] {
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() == fenetre) {
            if (essais > 0 && fenetre)
                RetaperDansLaRecherche(fenetre, cle, texte, essais - 1);
            return;
        }
        QKeyEvent frappe(QEvent::KeyPress, cle, Qt::NoModifier, texte);
        QCoreApplication::sendEvent(f, &frappe);
    });
}

} // namespace

// Returns true when the key has been dealt with and must not reach the editor. The field knows
// three behaviours, tested in this order: proposals while typing, search mode, then the plain
// list.
bool TZov_ListeDeroulante::EditToucheBas(QKeyEvent* e)
{
    int touche = e->key();
    const Qt::KeyboardModifiers shift = e->modifiers();
    if (OnToucheAvant) {
        OnToucheAvant(this, touche, shift);
        // A handler that sets the key to 0 has consumed it; any other value it leaves there is the
        // key handled below.
        if (touche == 0)
            return true;
    }
    const bool ouvert = EstDeroule();
    if (Tapable()) {
        const bool montrees = FEnPropositions && ouvert;
        switch (touche) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // No typed text and a chosen item means the editor shows that item. Selecting it all
            // makes the editor, which still gets the key, erase it whole and not one letter at a
            // time.
            if (FTexteLibre.isEmpty() && FIndex >= 0 && !FEdit->isReadOnly())
                FEdit->selectAll();
            return false;
        case Qt::Key_Tab:
            // Tab takes a proposal only when the typed text names it; otherwise it keeps its usual
            // role.
            if (PropositionNommee()) {
                ChoisirProposition();
                PasserAuSuivant();
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // What was typed names no single proposal: the list opens
            // filtered on it, never its first row taken unseen.
            if (PropositionNommee())
                ChoisirProposition();
            else if (!Rogner(FTexteLibre).isEmpty()) {
                // The proposals are closed first because Derouler does nothing while a list is
                // open.
                FermerPropositions();
                Derouler();
            } else {
                NotifierValider();
                PasserAuSuivant();
            }
            return true;
        case Qt::Key_Escape:
            // Escape is consumed only if it closed something; otherwise it goes on, for instance
            // to a dialog that closes on it.
            if (montrees) {
                FermerPropositions();
                return true;
            }
            return false;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (montrees) {
                FPopup->Deplacer(touche == Qt::Key_PageUp ? -10 : 10);
                return true;
            }
            return false;
        case Qt::Key_Up:
            if (montrees) {
                FPopup->Deplacer(-1);
                return true;
            }
            return false;
        case Qt::Key_Down:
            // Down moves within the proposals shown, asks for them again if some text is typed,
            // and opens the field's own list when nothing is.
            if (montrees)
                FPopup->Deplacer(1);
            else if (!Rogner(FTexteLibre).isEmpty())
                ActualiserPropositions();
            else
                Derouler();
            return true;
        case Qt::Key_F4:
            FermerPropositions();
            Derouler();
            return true;
        default: return false;
        }
    }
    if (ModeRecherche() && (touche == Qt::Key_Backspace || touche == Qt::Key_Delete)) {
        // The editor is read-only in search mode and cannot erase anything itself, so these keys
        // clear the choice directly.
        if (FIndex >= 0)
            EffacerChoix();
        return true;
    }
    // A letter typed on a search box starts its search, and is typed again
    // into the window the search opens once it holds the keyboard (never
    // back into this box).
    const bool lettre = !e->text().isEmpty() && e->text()[0].unicode() > 32
        && !(shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (ModeRecherche() && lettre) {
        // Scheduled before Derouler, because the search handler may run an event loop of its own
        // and return only after its window has closed.
        if (!LectureSeule() && isEnabled() && !EstDeroule())
            RetaperDansLaRecherche(window(), e->key(), e->text(), 25);
        Derouler();
        return true;
    }
    switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ouvert) {
            // A typed text that names no row keeps the list open on it,
            // unless the person moved to one (the empty entry included).
            if (FIndex < 0 && !Rogner(FTexteLibre).isEmpty() && !FPopup->Designee()
                && !FPopup->NommeeOuDesignee(FTexteLibre))
                return true;
            FPopup->Fermer(true);
        } else {
            NotifierValider();
            PasserAuSuivant();
        }
        return true;
    case Qt::Key_Escape:
        if (ouvert) {
            Enrouler();
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (ouvert) {
            FPopup->Deplacer(touche == Qt::Key_PageUp ? -10 : 10);
            return true;
        }
        return false;
    case Qt::Key_Up:
        // Up is consumed even when the list is closed, where it does nothing; only Down and F4
        // open it.
        if (ouvert)
            FPopup->Deplacer(-1);
        return true;
    case Qt::Key_Down:
        if (ouvert)
            FPopup->Deplacer(1);
        else
            Derouler();
        return true;
    case Qt::Key_F4:
        if (ouvert)
            Enrouler();
        else
            Derouler();
        return true;
    default: return false;
    }
}

// What the editor does with its events: typing over a shown item replaces
// it, and a box that only shows a choice answers the mouse as a button.
bool TZov_ListeDeroulante::FiltreEditeur(QEvent* e)
{
    const bool libre = FModifiable || Tapable();
    switch (e->type()) {
    case QEvent::FocusIn: {
        MontrerTexteComplet();
        // The editor handles the event here, by a direct call that does not pass through the
        // filter again. Returning true then keeps it from handling it twice. The whole text must
        // be in place before, and the entry steps need the focus already taken.
        FEdit->event(e);
        EditEntree();
        if (!libre)
            FEdit->deselect();
        CacherCurseur();
        return true;
    }
    case QEvent::FocusOut:
        // The editor loses its focus first, so that the display refreshed in EditSortie is the one
        // for a field without focus, shortened if needed.
        FEdit->event(e);
        EditSortie();
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (EditToucheBas(k))
            return true;
        // A freely modifiable field keeps normal editing. In the others the first character
        // replaces the shown item: "b" typed over "France" gives "b".
        if (LectureSeule() || (FModifiable && !Tapable()))
            return false;
        const bool caractere = !k->text().isEmpty() && k->text()[0].unicode() >= 32 &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if ((caractere || k->matches(QKeySequence::Paste)) && FTexteLibre.isEmpty() && !FEdit->isReadOnly())
            FEdit->selectAll();
        return false;
    }
    default: break;
    }
    // Past this point only a field that shows a choice remains, and its editor must not place a
    // caret, select text or open its menu.
    if (libre || LectureSeule())
        return false;
    switch (e->type()) {
    case QEvent::ContextMenu: return true;
    // A drag with the left button held would select text, so it is kept from the editor; plain
    // moves go through.
    case QEvent::MouseMove: return (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton) != 0;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && isEnabled()) {
            Focaliser();
            FClicEdit = true;
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The list toggles on release, and only if the press began here. In a double click the
        // second press arrives as MouseButtonDblClick, which sets no flag, so its release does
        // nothing and the list toggles once.
        if (m->button() == Qt::LeftButton && FClicEdit) {
            FClicEdit = false;
            if (isEnabled())
                Basculer();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

bool TZov_ListeDeroulante::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEdit)
        return FiltreEditeur(e);
    return TZov_ChampBase::eventFilter(objet, e);
}

// ----- Mouse on the frame ---------------------------------------------------

void TZov_ListeDeroulante::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const bool bouton = RectBouton().contains(p);
    const bool gerer = FOnGerer && RectGerer().contains(p);
    // Repaints only when the pointer enters or leaves a button, not at each move.
    if (bouton != FSurvolBouton || gerer != FSurvolGestion) {
        FSurvolBouton = bouton;
        FSurvolGestion = gerer;
        update();
    }
}

void TZov_ListeDeroulante::leaveEvent(QEvent*)
{
    if (FSurvolBouton || FSurvolGestion) {
        FSurvolBouton = false;
        FSurvolGestion = false;
        update();
    }
}

void TZov_ListeDeroulante::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() != Qt::LeftButton || !RectBoite().contains(p))
        return;
    if (FOnGerer && RectGerer().contains(p)) {
        if (isEnabled() && !LectureSeule()) {
            // The manage button acts on the press, after closing the list, so the handler finds no
            // popup open over the field.
            Enrouler();
            FOnGerer(this);
        }
        return;
    }
    Focaliser();
    FClicCadre = true;
}

void TZov_ListeDeroulante::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !FClicCadre)
        return;
    FClicCadre = false;
    const QPoint p = e->position().toPoint();
    // Letting go outside the box abandons the click.
    if (!RectBoite().contains(p))
        return;
    // Where the person types, a click on the frame only gives the focus; the list opens from the
    // button alone.
    if (Tapable() && !RectBouton().contains(p))
        return;
    Basculer();
}

void TZov_ListeDeroulante::wheelEvent(QWheelEvent* e)
{
    if (!EstDeroule()) {
        TZov_ChampBase::wheelEvent(e);
        return;
    }
    // Outside the popup the wheel still scrolls it, by a fixed number of rows per event, whatever
    // the size of the turn. Over the popup nothing is scrolled from here, and the event is
    // accepted in both cases so that the page behind does not move.
    if (!FPopup->geometry().contains(e->globalPosition().toPoint()))
        FPopup->Defiler(e->angleDelta().y() <= 0 ? LignesParCran() : -LignesParCran());
    e->accept();
}

} // namespace zov
