/*
 * Reads, shows and checks a day that the user types or picks from a drop-down month calendar. Text
 * goes through Interpreter, and the text handler of the line edit keeps FValeur in step with it at
 * each change; Afficher goes the other way and writes the value back as dd/mm/yyyy. The calendar
 * works on plain QDate values, where an invalid one stands for no day or no limit, and hands its
 * choice back through OnFerme. Limits and the order of a period are tested in SaisieCorrecte
 * alone, so a value can be readable and still out of range until then. Everything that needs today
 * asks JourCourant, which can be replaced.
 */
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace zov {

namespace {

// The day that stands in for today. It starts invalid, which makes JourCourant use the system
// date; giving DefinirJourCourant an invalid QDate returns to that.
QDate& JourInjecte()
{
    static QDate j;
    return j;
}

// Accepts 0 to 9 only, not the digits of other scripts. An empty text is refused, and Interpreter
// relies on it to reject a missing part, as in "5//2025".
bool QueDesChiffres(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A two-digit year (or one below 100) in the hundred years that end 50
// years after today.
int Siecle(int annee)
{
    if (annee >= 100)
        return annee;
    // With today in 2025, 75 becomes 2075 and stays, being exactly 50 years ahead, while 76
    // becomes 2076 and drops back to 1976.
    const int aujourdhui = JourCourant().year();
    annee += aujourdhui / 100 * 100;
    if (annee > aujourdhui + 50)
        annee -= 100;
    return annee;
}

// Refuses days that do not exist, such as 31/02, and leaves date untouched when it does. The year
// limits keep the text at four digits.
bool Former(int annee, int mois, int jour, DateHeure& date)
{
    const QDate d(annee, mois, jour);
    if (!d.isValid() || annee < 1 || annee > 9999)
        return false;
    date = DateHeure::Depuis(d);
    return true;
}

// Turns an empty date into an invalid QDate, which the calendar takes as no selection or no limit.
QDate VersJour(DateHeure d) { return d.EstVide() ? QDate() : d.VersDate(); }

} // namespace

QDate JourCourant() { return JourInjecte().isValid() ? JourInjecte() : QDate::currentDate(); }
void DefinirJourCourant(const QDate& jour) { JourInjecte() = jour; }

QString FormaterDateCourte(const QDate& jour)
{
    if (!jour.isValid())
        return {};
    return QString::asprintf("%02d/%02d/%04d", jour.day(), jour.month(), jour.year());
}

// Stops at the first field that fails, so one refusal is shown at a time. SaisieCorrecte has by
// then put its message on the field. A null container passes.
bool xDatesLisibles(QWidget* conteneur)
{
    if (!conteneur)
        return true;
    for (TZov_Date* d : conteneur->findChildren<TZov_Date*>()) {
        // Visibility is taken relative to the container, so fields still count when the container
        // itself is not on screen. Those the user cannot see or change are not tested.
        if (!d->isVisibleTo(conteneur) || !d->isEnabled() || d->LectureSeule())
            continue;
        if (!d->SaisieCorrecte()) {
            MontrerRefusChamp(d);
            return false;
        }
    }
    return true;
}

// Days count from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek; another number gives an
// empty text.
QString InitialesJour(int jourSemaine)
{
    // The first two characters of the short names "lun.", "mar."...
    static const char* const noms[] = {"lu", "ma", "me", "je", "ve", "sa", "di"};
    return jourSemaine >= 1 && jourSemaine <= 7 ? QString::fromLatin1(noms[jourSemaine - 1]) : QString();
}

// ===== Calendar =============================================================

TxPopupCalendrier::TxPopupCalendrier(QWidget* proprietaire) : TxPopup(proprietaire) { setMouseTracking(true); }

// Must run before each opening, since it resets the limits, the selection and the hover left by
// the previous one. Without a valid date nothing is selected and the month of today is shown.
void TxPopupCalendrier::Preparer(const QDate& date, const QDate& min, const QDate& max)
{
    FMin = min;
    FMax = max;
    FSelection = date;
    FSurvol = QDate();
    const QDate montre = date.isValid() ? date : JourCourant();
    FMois = montre.month();
    FAnnee = montre.year();
}

// Both limits are included, and an invalid limit does not restrict.
bool TxPopupCalendrier::Permise(const QDate& jour) const
{
    return !((FMin.isValid() && jour < FMin) || (FMax.isValid() && jour > FMax));
}

// With no selection yet, the first move lands on today whatever the step. A move past a limit is
// ignored, not shortened to reach the limit. The month shown follows the selection.
void TxPopupCalendrier::Deplacer(int jours)
{
    const QDate d = FSelection.isValid() ? FSelection.addDays(jours) : JourCourant();
    if (!d.isValid() || !Permise(d))
        return;
    FSelection = d;
    FMois = d.month();
    FAnnee = d.year();
    update();
}

void TxPopupCalendrier::ChangerMois(int n)
{
    // Counted from the 1st, a day that every month has. Only the page changes: the selection stays
    // where it was, and the limits do not stop the paging.
    const QDate d = QDate(FAnnee, FMois, 1).addMonths(n);
    if (!d.isValid())
        return;
    FMois = d.month();
    FAnnee = d.year();
    update();
}

QDate TxPopupCalendrier::PremierJourGrille() const
{
    const QDate premier(FAnnee, FMois, 1);
    // Goes back to the Monday on or before the 1st. August 2025 starts on a Friday, day 5, so the
    // grid goes back 4 days and starts on 28 July; a month that starts on a Monday has its 1st in
    // the first cell.
    return premier.addDays(-(premier.dayOfWeek() - 1));
}

int TxPopupCalendrier::LargeurSouhaitee() const { return 2 * E(Marge) + 7 * E(LargeurJour); }

int TxPopupCalendrier::HauteurSouhaitee() const
{
    // Header, weekday names, six weeks and the line for today. Each part is scaled alone, as in
    // the rectangles stacked below, so that rounding cannot make the total differ from their sum.
    // Six weeks hold every month: at most 6 days before the 1st plus 31 make 37 of the 42 cells.
    return 2 * E(Marge) + E(32) + E(20) + 6 * E(HauteurSemaine) + E(HauteurSemaine);
}

QRect TxPopupCalendrier::RectEnTete() const { return QRect(E(Marge), E(Marge), width() - 2 * E(Marge), E(32)); }

QRect TxPopupCalendrier::RectPrecedent() const
{
    const QRect t = RectEnTete();
    return QRect(t.left(), t.top(), E(30), t.height());
}

QRect TxPopupCalendrier::RectSuivant() const
{
    const QRect t = RectEnTete();
    return QRect(t.left() + t.width() - E(30), t.top(), E(30), t.height());
}

QRect TxPopupCalendrier::RectJoursSemaine() const
{
    const QRect t = RectEnTete();
    return QRect(E(Marge), t.top() + t.height(), 7 * E(LargeurJour), E(20));
}

QRect TxPopupCalendrier::RectGrille() const
{
    const QRect j = RectJoursSemaine();
    return QRect(E(Marge), j.top() + j.height(), 7 * E(LargeurJour), 6 * E(HauteurSemaine));
}

QRect TxPopupCalendrier::RectAujourdhui() const
{
    const QRect g = RectGrille();
    return QRect(E(Marge), g.top() + g.height(), width() - 2 * E(Marge), E(HauteurSemaine));
}

// Also returns the days of the neighbouring months that fill the grid, so they can be hovered and
// picked. Outside the grid the result is invalid, which clears the hover in mouseMoveEvent.
QDate TxPopupCalendrier::JourEn(int x, int y) const
{
    const QRect g = RectGrille();
    if (!g.contains(x, y))
        return {};
    const int colonne = (x - g.left()) / E(LargeurJour);
    const int rangee = (y - g.top()) / E(HauteurSemaine);
    if (colonne < 0 || colonne > 6 || rangee < 0 || rangee > 5)
        return {};
    return PremierJourGrille().addDays(rangee * 7 + colonne);
}

// The inverse of JourEn, on the same cell sizes: day number 9 of the grid, counted from 0, is in
// column 2 of row 1. The two must change together, or clicks would land on another day than the
// one painted.
QRect TxPopupCalendrier::RectJour(const QDate& jour) const
{
    const qint64 n = PremierJourGrille().daysTo(jour);
    if (n < 0 || n >= 42)
        return {};
    const QRect g = RectGrille();
    return QRect(g.left() + int(n % 7) * E(LargeurJour), g.top() + int(n / 7) * E(HauteurSemaine), E(LargeurJour),
                 E(HauteurSemaine));
}

void TxPopupCalendrier::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const TxPolices& po = Polices();
    const int ppp = Ppp();
    QPainter p(this);
    RemplirRect(p, rect(), c.Surface);
    TracerArrondi(p, rect(), E(Mesures().RayonPetit + 2), c.BordureForte, 1.0f);
    PreparerPolice(p, po.NomTitre, po.Taille, true, c.Texte, ppp);
    EcrireTexte(p, QStringLiteral("%1 %2").arg(NomMois(FMois)).arg(FAnnee), RectEnTete(), Qt::AlignCenter | ftLigneSeule);
    DessinerGlyphe(p, GlypheFlecheGauche, RectPrecedent(), E(12), c.TexteFaible);
    DessinerGlyphe(p, GlypheFlecheDroite, RectSuivant(), E(12), c.TexteFaible);
    const QRect js = RectJoursSemaine();
    PreparerPolice(p, po.Nom, po.TaillePetite, true, c.TexteFaible, ppp);
    for (int j = 0; j < 7; ++j)
        EcrireTexte(p, InitialesJour(j + 1), QRect(js.left() + j * E(LargeurJour), js.top(), E(LargeurJour), js.height()),
                    Qt::AlignCenter | ftLigneSeule);
    const QDate aujourdhui = JourCourant();
    const QDate premier = PremierJourGrille();
    const int rayon = E(Mesures().RayonPetit);
    for (int n = 0; n < 42; ++n) {
        const QDate d = premier.addDays(n);
        const QRect cellule = RectJour(d);
        const QRect r = cellule.adjusted(E(2), E(2), -E(2), -E(2));
        // The selection wins over the hover, and the outline of today is drawn on top of either,
        // so today stays marked even when selected.
        const bool choisi = d == FSelection;
        if (choisi)
            RemplirArrondi(p, r, rayon, c.Accent);
        else if (d == FSurvol)
            RemplirArrondi(p, r, rayon, c.AccentPale);
        if (d == aujourdhui)
            TracerArrondi(p, r, rayon, c.Accent, 1.2f);
        // The border colour marks days outside the limits. Permitted days of the neighbouring
        // months are only fainter, since they can be picked.
        TColor teinte = c.Bordure;
        if (choisi)
            teinte = c.TexteSurAccent;
        else if (Permise(d))
            teinte = d.month() == FMois ? c.Texte : c.TexteFaible;
        PreparerPolice(p, po.Nom, po.Taille, choisi, teinte, ppp);
        EcrireTexte(p, QString::number(d.day()), cellule, Qt::AlignCenter | ftLigneSeule);
    }
    const QRect a = RectAujourdhui();
    TracerLigne(p, a.left(), a.top(), a.left() + a.width(), a.top(), c.Bordure);
    PreparerPolice(p, po.Nom, po.Taille, false, c.Accent, ppp);
    EcrireTexte(p, Format(Traduire(QStringLiteral("Aujourd'hui : %s")), {FormaterDateCourte(aujourdhui)}), a,
                Qt::AlignCenter | ftLigneSeule);
}

void TxPopupCalendrier::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    const QDate d = JourEn(pt.x(), pt.y());
    if (d != FSurvol) {
        FSurvol = d;
        update();
    }
}

void TxPopupCalendrier::leaveEvent(QEvent*)
{
    if (FSurvol.isValid()) {
        FSurvol = QDate();
        update();
    }
}

// The arrows turn the page and keep the calendar open; a permitted day closes it as a choice. A
// click on a forbidden day, or on today when it is forbidden, does nothing. FSelection is set
// before Fermer so that the choice is in place when the field handles the closing.
void TxPopupCalendrier::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Ouvert())
        return;
    const QPoint pt = e->position().toPoint();
    if (RectPrecedent().contains(pt)) {
        ChangerMois(-1);
        return;
    }
    if (RectSuivant().contains(pt)) {
        ChangerMois(1);
        return;
    }
    if (RectAujourdhui().contains(pt)) {
        if (Permise(JourCourant())) {
            FSelection = JourCourant();
            Fermer(true);
        }
        return;
    }
    const QDate d = JourEn(pt.x(), pt.y());
    if (d.isValid() && Permise(d)) {
        FSelection = d;
        Fermer(true);
    }
}

// ===== Date field ===========================================================

TZov_Date::TZov_Date(QWidget* parent) : TZov_ChampBase(parent)
{
    // Without tracking, moves would arrive only with a button held, and the calendar button would
    // not light up under the pointer.
    setMouseTracking(true);
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] {
        // The value is what the text says whenever it reads, whatever the
        // focus did since (a refusal box, no window manager): a form saves
        // the day it shows. A text that does not read leaves the day last
        // shown, never a day half typed.
        DateHeure d;
        FValeur = Interpreter(FEdit->text(), d) ? d : FValeurMontree;
        // True only for a text that did not come from Afficher. FValeur is already set at this
        // point, so whoever is told of the change below reads the new day.
        FTapee = !FEnAffichage;
        if (!FSansNotification)
            NotifierChange();
    });
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    FPopup = new TxPopupCalendrier(this);
    FPopup->OnFerme = [this](QObject*) { CalendrierFerme(); };
    PlacerEditeur();
}

TZov_Date::~TZov_Date()
{
    // Unhooked first, so that a closing during the deletion cannot call back into a field being
    // destroyed.
    FPopup->OnFerme = nullptr;
    delete FPopup;
    FPopup = nullptr;
}

// True means that the text reads, and an empty text does: it gives an empty date, so callers must
// test EstVide before using the day. On failure the date is left empty too.
bool TZov_Date::Interpreter(const QString& texte, DateHeure& date)
{
    date = DateHeure();
    QString t = Rogner(texte);
    if (t.isEmpty())
        return true;
    const QDate aujourdhui = JourCourant();
    const int n = int(t.size());
    // Digits without separators are cut by length. With today in June 2025, "5" is 05/06/2025,
    // "0503" is 05/03/2025 and "050325" is the same day. Other lengths fall through and fail below
    // for want of a separator. "31" is refused in June, which has no such day.
    if (QueDesChiffres(t) && (n == 1 || n == 2 || n == 4 || n == 6 || n == 8)) {
        const int jour = t.left(std::min(n, 2)).toInt();
        const int mois = n >= 4 ? t.mid(2, 2).toInt() : aujourdhui.month();
        int annee = aujourdhui.year();
        if (n == 6)
            annee = t.mid(4, 2).toInt();
        else if (n == 8)
            annee = t.mid(4, 4).toInt();
        return Former(Siecle(annee), mois, jour, date);
    }
    // d/m, d/m/yy or d/m/yyyy, with ".", "-" or "/".
    t.replace(u'.', u'/');
    // All separators become one, so a mixed "5-3.25" reads as well.
    t.replace(u'-', u'/');
    const QStringList parties = t.split(u'/');
    if (parties.size() < 2 || parties.size() > 3)
        return false;
    for (const QString& partie : parties)
        if (!QueDesChiffres(partie))
            return false;
    // The length limits keep toInt far from overflow and stop a text that starts with the year,
    // such as "2025/3/5".
    if (parties[0].size() > 2 || parties[1].size() > 2)
        return false;
    int annee = aujourdhui.year();
    if (parties.size() == 3) {
        if (parties[2].size() > 4)
            return false;
        annee = Siecle(parties[2].toInt());
    }
    return Former(annee, parties[1].toInt(), parties[0].toInt(), date);
}

void TZov_Date::SetValeur(DateHeure v)
{
    v = v.SansHeure();
    // FValeur already follows the typing, so after "5/3" the same day can come in here with the
    // short text still in the box. It is rewritten in full without telling a change that did not
    // happen.
    if (v == FValeur) {
        // The same day over a text that does not say it: shown, no change told.
        const QString texte = v.EstVide() ? QString() : FormaterDateCourte(v.VersDate());
        if (FEdit->text() != texte) {
            FSansNotification = true;
            Afficher();
            FSansNotification = false;
        }
        return;
    }
    // Set before Afficher, which reads it. The change is told by the text handler when the box
    // text changes, hence no NotifierChange here.
    FValeur = v;
    Afficher();
    update();
}

QString TZov_Date::Texte() const { return FEdit->text(); }

// A text that does not read is put in the box as it is, so that SaisieCorrecte can refuse it where
// the user sees it.
void TZov_Date::SetTexte(const QString& v)
{
    DateHeure d;
    if (Interpreter(v, d))
        SetValeur(d);
    else
        FEdit->setText(v);
}

DateHeure TZov_Date::ValeurSaisie() const
{
    DateHeure d;
    return Interpreter(FEdit->text(), d) ? d : FValeur;
}

void TZov_Date::Afficher()
{
    // Set before the text, because the handler falls back on it. FTapee is cleared here as well,
    // since setText with an identical text emits no textChanged.
    FValeurMontree = FValeur;
    FTapee = false;
    if (FEdit) {
        FEnAffichage = true;
        FEdit->setText(FValeur.EstVide() ? QString() : FormaterDateCourte(FValeur.VersDate()));
        FEnAffichage = false;
    }
}

// Stays one pixel inside the box so that the hover fill does not cover its border. Its width of 30
// matches MargeDroite, which keeps the typed text clear of the button.
QRect TZov_Date::RectBouton() const
{
    const QRect b = RectBoite();
    return QRect(b.left() + b.width() - E(30), b.top() + 1, E(30) - 1, b.height() - 2);
}

int TZov_Date::MargeDroite() const { return E(30); }

void TZov_Date::PlacerEditeur() { PlacerLigne(FEdit); }

void TZov_Date::AppliquerLectureSeule()
{
    FEdit->setReadOnly(LectureSeule());
    // Without a focus policy the editor is also skipped by Focaliser.
    FEdit->setFocusPolicy(LectureSeule() ? Qt::NoFocus : Qt::StrongFocus);
}

void TZov_Date::DessinerInterieur(QPainter& p, const QRect&)
{
    const TxCouleursTheme& c = Couleurs();
    const bool actif = isEnabled() && !LectureSeule();
    if (FSurvolBouton && actif)
        RemplirArrondi(p, RectBouton(), E(Mesures().RayonPetit), c.AccentPale);
    DessinerGlyphe(p, GlypheCalendrier, RectBouton(), E(13), actif ? c.TexteFaible : c.Bordure);
}

void TZov_Date::Focaliser()
{
    if (window()->isVisible() && FEdit->isEnabled() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::OtherFocusReason);
}

// Judged on the text, not the value: a text that does not read is not empty.
bool TZov_Date::EstVide() const { return Rogner(FEdit->text()).isEmpty(); }

bool TZov_Date::EstDeroule() const { return FPopup && FPopup->Ouvert(); }

void TZov_Date::Derouler()
{
    if (!isEnabled() || LectureSeule() || EstDeroule())
        return;
    // Opens on the day as typed, even if the field has not been left yet. Preparer comes first
    // because the opening shows what it sets.
    FPopup->Preparer(VersJour(ValeurSaisie()), VersJour(FMinimum), VersJour(FMaximum));
    FPopup->Ouvrir(this, RectBoite(), FPopup->LargeurSouhaitee(), FPopup->HauteurSouhaitee());
    update();
}

void TZov_Date::Enrouler()
{
    if (EstDeroule())
        FPopup->Fermer(false);
}

// Runs at each closing, cancelled ones included; only a confirmed and valid selection changes the
// field. Picking the day already held still tells a change.
void TZov_Date::CalendrierFerme()
{
    if (FPopup->Valide() && FPopup->Selection().isValid()) {
        FValeur = DateHeure::Depuis(FPopup->Selection());
        // One OnChange for the choice, not one more for the box text.
        FSansNotification = true;
        Afficher();
        FSansNotification = false;
        Accepter();
        NotifierChange();
    }
    update();
}

void TZov_Date::EditSortie()
{
    SetAFocus(false);
    // Closed as a cancel: leaving the field does not take the day highlighted in the calendar.
    Enrouler();
    DateHeure d;
    if (Interpreter(FEdit->text(), d)) {
        // Rewrites what was typed in full, so "5/3" becomes "05/03/2025" in 2025. Limits are not
        // tested on the way out, only whether the text reads.
        FValeur = d;
        Afficher();
    } else {
        RefuserDate(Traduire(QStringLiteral("Date attendue")));
    }
}

void TZov_Date::RefuserDate(const QString& phrase)
{
    // One form wherever it is read, under the field, on a line of its own
    // or in a box: the field named, « Du : date attendue ».
    const QString nom = NomDuChamp(this);
    if (nom.isEmpty()) {
        Refuser(phrase);
        return;
    }
    RefuserNomme(PhraseAvecRaison(TxPhrase::DuProgramme(nom), TxPhrase::DuProgramme(phrase)));
}

// True means the key is used up and the line edit does not see it, because eventFilter returns
// this result. Escape and the page keys are kept only while the calendar is open, so they keep
// their usual effect otherwise.
bool TZov_Date::EditToucheBas(QKeyEvent* e)
{
    const bool ouvert = EstDeroule();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the calendar open, Enter only confirms the day; validating and moving to the next
        // field takes another Enter.
        if (ouvert)
            FPopup->Fermer(true);
        else {
            NotifierValider();
            PasserAuSuivant();
        }
        return true;
    case Qt::Key_Escape:
        if (!ouvert)
            return false;
        Enrouler();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!ouvert)
            return false;
        // Four whole weeks rather than a month, so the weekday stays the same.
        FPopup->Deplacer(e->key() == Qt::Key_PageUp ? -28 : 28);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up means later in the box but higher in the grid, hence the sign change. From
        // 05/03/2025, Up gives 06/03/2025 when closed and 26/02/2025 when open. An empty box
        // counts from today, so Up gives tomorrow.
        const int sens = e->key() == Qt::Key_Up ? 1 : -1;
        if (ouvert) {
            FPopup->Deplacer(-7 * sens);
            return true;
        }
        DateHeure d;
        if (LectureSeule() || !Interpreter(FEdit->text(), d))
            return false;
        const QDate base = d.EstVide() ? JourCourant() : d.VersDate();
        SetValeur(DateHeure::Depuis(base.addDays(sens)));
        // The box shows the new day even when the value already held it.
        if (FEdit->text() != FormaterDateCourte(FValeur.VersDate()))
            Afficher();
        return true;
    }
    case Qt::Key_F4:
        if (ouvert)
            Enrouler();
        else
            Derouler();
        return true;
    default: return false;
    }
}

bool TZov_Date::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != FEdit)
        return TZov_ChampBase::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // The editor handles the focus event first and true then keeps it from being delivered a
        // second time. This order lets selectAll, and EditSortie on the way out, act after the
        // editor's own handling.
        FEdit->event(e);
        SetAFocus(true);
        FEdit->selectAll();
        return true;
    case QEvent::FocusOut:
        FEdit->event(e);
        EditSortie();
        return true;
    case QEvent::KeyPress: return EditToucheBas(static_cast<QKeyEvent*>(e));
    default: return false;
    }
}

void TZov_Date::mouseMoveEvent(QMouseEvent* e)
{
    const bool survol = RectBouton().contains(e->position().toPoint());
    if (survol != FSurvolBouton) {
        FSurvolBouton = survol;
        update();
    }
}

void TZov_Date::leaveEvent(QEvent*)
{
    if (FSurvolBouton) {
        FSurvolBouton = false;
        update();
    }
}

void TZov_Date::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && RectBouton().contains(e->position().toPoint())) {
        Focaliser();
        // The calendar opens on release, and only if the press was on the button too; releasing
        // elsewhere gives up the click.
        FClicBouton = true;
    }
}

void TZov_Date::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !FClicBouton)
        return;
    FClicBouton = false;
    if (!RectBouton().contains(e->position().toPoint()))
        return;
    if (EstDeroule())
        Enrouler();
    else
        Derouler();
}

// Stops at the first failure, so the field shows one reason. An empty text reads as an empty date
// and skips the limits and the period test.
bool TZov_Date::SaisieCorrecte()
{
    if (!TZov_ChampBase::SaisieCorrecte())
        return false;
    DateHeure d;
    if (!Interpreter(FEdit->text(), d)) {
        RefuserDate(Traduire(QStringLiteral("Date attendue")));
        return false;
    }
    if (!d.EstVide() && !FMinimum.EstVide() && d < FMinimum) {
        RefuserDate(Format(Traduire(QStringLiteral("Date attendue à partir du %s")), {FormaterDateCourte(FMinimum.VersDate())}));
        return false;
    }
    if (!d.EstVide() && !FMaximum.EstVide() && d > FMaximum) {
        RefuserDate(Format(Traduire(QStringLiteral("Date attendue jusqu'au %s")), {FormaterDateCourte(FMaximum.VersDate())}));
        return false;
    }
    // The start as typed, when it reads: its own refusal is its field's.
    DateHeure debut;
    // The text of the start field is read rather than its value, which would still hold an older
    // day when the text does not read. Hours are dropped and equality passes: a period may start
    // and end on 05/03/2025, but an end on 04/03/2025 is refused.
    if (!d.EstVide() && FDebut && FDebut->isEnabled() && Interpreter(FDebut->FEdit->text(), debut) && !debut.EstVide()
        && d.SansHeure() < debut.SansHeure()) {
        RefuserDate(Format(Traduire(QStringLiteral("Date attendue à partir du %s, où commence la période")),
                           {FormaterDateCourte(debut.VersDate())}));
        return false;
    }
    return true;
}

} // namespace zov
