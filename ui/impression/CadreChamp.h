#pragma once
// The rounded frame of the report windows' edits: it takes an existing
// edit's place (parent, bounds, layout slot, size limits, tab order,
// visibility) and hosts it without border, an optional glyph at its left.
// The frame paints the focus, so the edit keeps its own behaviour.
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace zov {

class TxCadreChamp : public QWidget {
public:
    explicit TxCadreChamp(QWidget* parent = nullptr);

    void Envelopper(QLineEdit* edit);
    QLineEdit* Edit() const { return FEdit; }
    int Glyphe() const { return FGlyphe; }
    void SetGlyphe(int code);
    // A fixed drawing scale (used with 1 in fixed-size pictures); 0: the screen's.
    double EchelleFixe() const { return FEchelleFixe; }
    void SetEchelleFixe(double echelle);
    double Echelle() const;
    // Where the edit sits inside the frame.
    QRect RectEdit() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Placer();
    QPointer<QLineEdit> FEdit;
    int FGlyphe = 0;
    double FEchelleFixe = 0;
};

} // namespace zov
