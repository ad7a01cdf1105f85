#pragma once
// Helpers of the user-interface tests: a host window that shows a view, the
// state every test starts from, and pixel probes.
#include "ui/foundation/Controles.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace zov::test {

// A top-level window that shows one view filling it.
class TxFenetreEssai : public QWidget {
public:
    explicit TxFenetreEssai(int largeur = 800, int hauteur = 500);
    // Takes the view, shows the window and waits until it is exposed.
    TxVue* Montrer(TxVue* vue);
    // A bare view for controls made by the test.
    TxVue* Vue();

private:
    QPointer<TxVue> FVue;
};

// Classique at the screen's DPI with the installed fonts while the test
// runs, and again afterwards.
class TxEtatUi {
public:
    TxEtatUi();
    ~TxEtatUi();
};

// Types the text key by key as a keyboard would, accented letters included
// (QTest::keyClicks knows ASCII only).
void Taper(QWidget* w, const QString& texte);
// A left click at that point of the control as the mouse gives it: through
// its window, to the child under the pointer, which keeps it until the release.
void ClicSouris(QWidget* w, const QPoint& point);

// The control painted as on screen.
QImage Capture(QWidget* w);
TColor Pixel(const QImage& image, int x, int y);
// Each channel within tolerance of the colour.
::testing::AssertionResult Proche(TColor vu, TColor attendu, int tolerance = 2);
// No two of the widgets overlap; the first pair that does is named.
::testing::AssertionResult SansChevauchement(const QVector<QWidget*>& widgets);

} // namespace zov::test
