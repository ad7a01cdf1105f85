#pragma once
// The left-hand chooser of two-pane windows: coded entries grouped under
// headings drawn in small capitals with an icon. Headings cannot be
// selected; the owner reads the code of the selected entry.
#include "ui/foundation/Controles.h"

#include <QVector>

namespace zov {

struct TxEntreeArbre {
    bool Branche = false; // a heading
    QString Code;
    QString Libelle;
    int Glyphe = 0; // drawn for headings only
};

class TxArbreThemes : public QWidget {
    Q_OBJECT
public:
    explicit TxArbreThemes(QWidget* parent = nullptr);

    static constexpr int HauteurRangee = 30, Haut = 6;

    // Nothing selected nor hovered afterwards; OnSelection does not fire.
    void Definir(const QVector<TxEntreeArbre>& entrees);
    const QVector<TxEntreeArbre>& Entrees() const { return FEntrees; }
    // The first entry that is not a heading, -1 when none.
    int PremierTheme() const;
    QString CodeChoisi() const;
    // The first entry (not a heading) of that code, any case.
    void Choisir(const QString& code);
    int Index() const { return FIndex; }
    // Headings are skipped forwards; out of range: -1.
    void SetIndex(int valeur);
    // The row under a client y; -1 above the first or below the last.
    int IndiceAuPoint(int y) const;
    int Survol() const { return FSurvol; }
    QRect RectRangee(int index) const;

    TxSurNotification OnSelection, OnDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    QVector<TxEntreeArbre> FEntrees;
    int FIndex = -1, FSurvol = -1;
};

} // namespace zov
