#pragma once
// The date input of every screen and its month calendar. The user types a
// short form (day only, day and month, digits without separators, or
// d/m, d/m/yy, d/m/yyyy with ".", "-" or "/") or picks a day in the calendar
// shown under the box. Dates show as dd/mm/yyyy with French month and day
// names, whatever the workstation's locale.
#include "data/reference/Periodicites.h"
#include "platform/rtl/DateHeure.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Popups.h"

#include <QDate>
#include <QPointer>

class QLineEdit;

namespace zov {

// Today for the date fields and calendars; a test sets another day (an
// invalid date gives back the real one).
QDate JourCourant();
void DefinirJourCourant(const QDate& jour);

// "dd/mm/yyyy"; empty for an invalid date.
QString FormaterDateCourte(const QDate& jour);

// Before what a screen writes from its date fields: every date the user can
// change in the container (shown, enabled, not read-only) reads and keeps
// within its bounds; the first that does not shows its sentence under the
// field, takes the focus, and false comes back. A date that does not read is
// refused, never replaced by the one the field held before.
bool xDatesLisibles(QWidget* conteneur);

// "lu" for Monday (1) ... "di" for Sunday (7); the month names are
// NomMois of the reference data ("mars").
QString InitialesJour(int jourSemaine);

class TxPopupCalendrier : public TxPopup {
    Q_OBJECT
public:
    explicit TxPopupCalendrier(QWidget* proprietaire);

    static constexpr int LargeurJour = 32, HauteurSemaine = 30, Marge = 8;

    // Bounds: an invalid date leaves that side open. The month shown is the
    // date's, else today's.
    void Preparer(const QDate& date, const QDate& min, const QDate& max);
    // The selection (today when none) moved by days, when allowed.
    void Deplacer(int jours);
    void ChangerMois(int n);
    int LargeurSouhaitee() const;
    int HauteurSouhaitee() const;
    const QDate& Selection() const { return FSelection; }
    bool Permise(const QDate& jour) const;
    QDate PremierJourGrille() const;
    // The day under a point of the grid, invalid elsewhere.
    QDate JourEn(int x, int y) const;
    int Mois() const { return FMois; }
    int Annee() const { return FAnnee; }

    QRect RectEnTete() const;
    QRect RectPrecedent() const;
    QRect RectSuivant() const;
    QRect RectJoursSemaine() const;
    QRect RectGrille() const;
    QRect RectAujourdhui() const;
    QRect RectJour(const QDate& jour) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    int FMois = 1, FAnnee = 2000;
    QDate FSelection, FSurvol, FMin, FMax;
};

class TZov_Date : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_Date(QWidget* parent = nullptr);
    ~TZov_Date() override;

    // A day without time; 0: no date. The day the text says as soon as it
    // reads (typed, pasted, picked), else the last one it said. Writing a
    // new date fires OnChange.
    DateHeure Valeur() const { return FValeur; }
    void SetValeur(DateHeure v);
    // The last change came from the keyboard (typed or pasted), not from
    // SetValeur nor the calendar: a view that acts on a pick waits for the
    // end of typing.
    bool ChangeTape() const { return FTapee; }
    DateHeure Minimum() const { return FMinimum; }
    void SetMinimum(DateHeure v) { FMinimum = v.SansHeure(); }
    DateHeure Maximum() const { return FMaximum; }
    void SetMaximum(DateHeure v) { FMaximum = v.SansHeure(); }
    // The start of the period this date ends (« Du » of an « Au »): a day
    // before the one it reads is refused under this field, never swapped
    // nor made one day.
    TZov_Date* Debut() const { return FDebut; }
    void SetDebut(TZov_Date* du) { FDebut = du; }
    QString Texte() const;
    // A text that reads sets the value; any other shows as it is.
    void SetTexte(const QString& v);
    // The date being typed, else the value.
    DateHeure ValeurSaisie() const;
    // The reader of typed dates; an empty text is no date (true).
    static bool Interpreter(const QString& texte, DateHeure& date);

    void Derouler();
    void Enrouler();
    bool EstDeroule() const;
    TxPopupCalendrier* Calendrier() const { return FPopup; }
    QLineEdit* Edit() const { return FEdit; }
    QRect RectBouton() const;

    void Focaliser() override;
    bool EstVide() const override;
    bool SaisieCorrecte() override;
    // A date refused, its field named when it has a name (NomDuChamp):
    // « Du : date attendue ».
    void RefuserDate(const QString& phrase);

protected:
    void PlacerEditeur() override;
    void AppliquerLectureSeule() override;
    int MargeDroite() const override;
    void DessinerInterieur(QPainter& p, const QRect& boite) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Afficher();
    void EditSortie();
    bool EditToucheBas(QKeyEvent* e);
    void CalendrierFerme();
    QLineEdit* FEdit = nullptr;
    DateHeure FValeur, FMinimum, FMaximum;
    QPointer<TZov_Date> FDebut;
    DateHeure FValeurMontree; // the day the box last showed written out
    TxPopupCalendrier* FPopup = nullptr;
    bool FSurvolBouton = false, FClicBouton = false;
    bool FSansNotification = false;
    bool FEnAffichage = false, FTapee = false;
};

} // namespace zov
