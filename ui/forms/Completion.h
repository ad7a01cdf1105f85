#pragma once
// The drop-down of proposals that follows typing in an editor (postal code
// and town fields, SQL editor). The caller owns the editor and the caret: it
// opens the list at a screen point, passes it the keys and characters the
// editor receives and asks which proposal is highlighted. Proposals are
// filtered by the word typed, those beginning with it first, the typed part
// drawn bold, a faint mention at the right.
//
// Qt forms: the popup is a frameless tool window (Qt::ToolTip, as TxPopup)
// that stays on top, is shown without activation and never takes the focus
// (Qt::WindowDoesNotAcceptFocus, WA_ShowWithoutActivating); in SansFocus mode its list takes no focus either
// and the mouse works on it through a filter of the list's viewport.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

namespace zov {

class TZov_Liste;

struct TxChoix {
    QString Mot;     // proposed and inserted
    QString Mention; // shown at the right, may be empty
};

// "$", digits, A to Z, "_" and a to z (code points up to 255 only).
bool xEstCaractereIdentifiant(QChar c);

class TxFicheCompletion : public QWidget {
    Q_OBJECT
public:
    TxFicheCompletion();
};

class TxListeCompletion : public QObject {
    Q_OBJECT
public:
    TxListeCompletion();
    ~TxListeCompletion() override;

    // Raised with the list as sender when a proposal is chosen with the mouse.
    std::function<void(QObject*)> OnValider;

    void Ouvrir(const QVector<TxChoix>& choix, const QPoint& point, const QString& prefixe);
    void Fermer();
    // A key of the editor while open; true when used.
    bool Touche(int& touche, Qt::KeyboardModifiers shift);
    // Extends the typed word; true when used (the editor still inserts it).
    bool Caractere(QChar c);
    // Scrolls by wheel notches (angle delta of the editor's wheel event).
    void Roulette(int angle);

    QString MotCourant() const;
    int IndexCourant() const;
    bool EstMaFenetre(const QWidget* fenetre) const;
    int PremiereVisible() const;
    int HauteurLigne() const;
    QRect RectBarre() const;
    bool FenetreAffichee() const;
    bool ListeAffichee() const;
    int NbVisibles() const;

    const QVector<TxChoix>& Filtres() const { return FFiltres; }
    const QString& Prefixe() const { return FPrefixe; }
    bool Ouverte() const { return FOuverte; }
    int Survol() const { return FSurvol; }
    bool SansPreselection() const { return FSansPreselection; }
    void SetSansPreselection(bool v) { FSansPreselection = v; }
    bool SansFocus() const { return FSansFocus; }
    void SetSansFocus(bool v);
    int Largeur() const { return FLargeur; }
    void SetLargeur(int v) { FLargeur = v; }
    // Characters of the row drawn bold: the typed word's length when the
    // proposal begins with it.
    int LongueurGras(int index) const;

    TxFicheCompletion* Fenetre() const { return FForm; }
    TZov_Liste* Liste() const { return FListe; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Filtrer();
    void Dimensionner();
    void Pointer(int index);
    int LigneEn(const QPoint& p) const;

    TxFicheCompletion* FForm = nullptr;
    TZov_Liste* FListe = nullptr;
    QVector<TxChoix> FTous, FFiltres;
    QString FPrefixe;
    bool FOuverte = false, FSansPreselection = false, FSansFocus = false;
    int FSurvol = -1;
    int FCourant = -1;
    int FLargeur = 0;
};

} // namespace zov
