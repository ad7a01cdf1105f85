#pragma once
// A top-level window hosting one view: the screens that open outside the
// tabs (settings, bulk edits, histories, anything opened "in front"). It is
// found again by its key, sizes itself from the view's wish within the work
// area, and asks the view before closing.
//
// Qt forms: a QWidget window attached to the main window (AttacherFenetre);
// keys are previewed by an application event filter (keys reach the active window only);
// the window deletes itself (WA_DeleteOnClose) once it accepted to close.
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

#include <functional>

namespace zov {

// Previews the keys of every control of a window, before the control gets
// them, while that window is active. The handler sets the key to 0 when it
// took it. A key going up the parent chain is seen once.
class TxApercuTouches : public QObject {
public:
    using TxSurTouche = std::function<void(int& touche, Qt::KeyboardModifiers shift)>;
    TxApercuTouches(QWidget* fenetre, TxSurTouche surTouche);
    ~TxApercuTouches() override;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QWidget* FFenetre;
    TxSurTouche FSurTouche;
    const QEvent* FDernier = nullptr;
    QPointer<QObject> FDernierObjet;
};

// The client size of a separate window: the wish (1040 × 680 without one)
// scaled from 96 dpi, within the work area less 40 × 60 scaled.
QSize TailleClientFenetre(bool souhait, int largeur, int hauteur, int dpi, const QRect& zone);
// The smallest client size, scaled.
QSize TailleMinimaleFenetre(int dpi);

// Fills SurFenetreOuverte and SurOuvrirEnFenetre (ui/foundation/Registre.h)
// with these windows; the main window calls it, tests too.
void PoserCrochetsFenetres();

class TxFenetreEcran : public QWidget {
    Q_OBJECT
public:
    // Builds the window around the view (not shown); an exception destroys
    // the half-built window and propagates.
    static TxFenetreEcran* CreerPour(TxVue* vue, const QString& cle);

    void MontrerDevant();
    TxVue* Vue() const { return FVue; }
    const QString& Cle() const { return FCle; }
    bool FermetureAcceptee() const { return FFermetureAcceptee; }

    // Open windows of this kind (record windows are another kind).
    static TxFenetreEcran* Trouver(const QString& cle);
    static TxFenetreEcran* De(const QObject* vue);
    static bool ToutFermer();
    static QVector<TxFenetreEcran*> Toutes();

protected:
    TxFenetreEcran(TxVue* vue, const QString& cle, bool fiche);
    static TxFenetreEcran* TrouverGenre(const QString& cle, bool fiche);
    static TxFenetreEcran* DeGenre(const QObject* vue, bool fiche);
    static bool ToutFermerGenre(bool fiche);
    static QVector<TxFenetreEcran*> ToutesGenre(bool fiche);

    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void DefinirCle(const QString& cle) { FCle = cle; }

private:
    void Touche(int& touche, Qt::KeyboardModifiers shift);
    QPointer<TxVue> FVue;
    // The window the keyboard was in when this one first showed: closed
    // while active, this one hands the keyboard back to it (nothing else
    // does without a window manager).
    QPointer<QWidget> FOrigine;
    QString FCle;
    bool FFiche;
    bool FFermetureAcceptee = false;
};

} // namespace zov
