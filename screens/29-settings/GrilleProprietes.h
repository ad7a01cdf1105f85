#pragma once
// A painted two-column grid of named settings: caption on the left, value on
// the right, one row each. A value with allowed codes opens the themed pick
// list under its cell, a number opens a compact number field over it. Rows
// may be read-only one by one or all together. The grid is as tall as its
// rows and lets the scroll box around it scroll it.
#include "screens/29-settings/data/TextesReglages.h"
#include "ui/foundation/Controles.h"

#include <QVector>
#include <QWidget>

namespace zov {

class TxPopupListe;
class TZov_Nombre;

class TxGrilleProprietes : public QWidget {
    Q_OBJECT
public:
    explicit TxGrilleProprietes(QWidget* parent = nullptr);

    void Definir(const QVector<TxLignePreference>& lignes);
    int NbLignes() const { return int(FLignes.size()); }
    // A copy; an empty row out of range.
    TxLignePreference Ligne(int index) const;
    // Nothing out of range or for the same value (any case); else OnChange.
    void PoserValeur(int index, const QString& valeur);
    void Derouler();
    void Enrouler();
    bool EstDeroule() const;
    int HauteurSouhaitee() const;
    int Index() const { return FIndex; }
    void SetIndex(int valeur);
    bool LectureSeule() const { return FLectureSeule; }
    void SetLectureSeule(bool v);

    int HauteurEntete() const;
    int HauteurRangee() const;
    int LargeurLibelles() const;
    QRect RectLigne(int index) const;
    QRect RectValeur(int index) const;
    int LigneEn(int y) const;
    bool LigneModifiable(int index) const;
    TxPopupListe* Popup() const { return FPopup; }
    TZov_Nombre* Editeur() const { return FEditeur; }
    int Survol() const { return FSurvol; }

    TxSurNotification OnSelection, OnChange;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    void EditerNombre();
    void PlacerEditeur();
    void FinEdition();
    void EditeurChange();
    void PopupFerme();

    QVector<TxLignePreference> FLignes;
    int FIndex = -1, FSurvol = -1;
    TxPopupListe* FPopup = nullptr;
    bool FLectureSeule = false, FClicValeur = false, FEnEdition = false;
    TZov_Nombre* FEditeur = nullptr;
};

} // namespace zov
