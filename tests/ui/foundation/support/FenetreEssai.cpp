/*
 * Hosts a view in a real window and gives tests keyboard, mouse and pixel helpers to work on it.
 * The mouse helper goes through the native window, so the control must already be shown, by
 * Montrer for instance. TxEtatUi brackets a test with the same four settings before and after.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace zov::test {

TxFenetreEssai::TxFenetreEssai(int largeur, int hauteur)
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    resize(largeur, hauteur);
}

TxVue* TxFenetreEssai::Montrer(TxVue* vue)
{
    // The window holds one view at a time and deletes the one it replaces; showing the same view
    // again keeps it. FVue is a QPointer, so a view destroyed elsewhere reads as null here.
    if (FVue && FVue != vue)
        delete FVue;
    FVue = vue;
    vue->setParent(this);
    layout()->addWidget(vue);
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    // Focus goes only to an active window (a real X server gives none by
    // itself).
    activateWindow();
    QTest::qWaitForWindowActive(this);
    return vue;
}

TxVue* TxFenetreEssai::Vue()
{
    if (!FVue)
        Montrer(new TxVue(this));
    return FVue;
}

TxEtatUi::TxEtatUi()
{
    DefinirPolicesInstallees(std::nullopt);
    ForcerPixelsParPouce(0);
    AppliquerTheme(0);
    AppliquerStyle();
}

TxEtatUi::~TxEtatUi()
{
    // The same calls as the constructor, so a theme or a DPI forced by a test does not reach the
    // next one.
    DefinirPolicesInstallees(std::nullopt);
    ForcerPixelsParPouce(0);
    AppliquerTheme(0);
    AppliquerStyle();
}

void Taper(QWidget* w, const QString& texte)
{
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < 128) {
            QTest::keyClick(w, char(u));
            continue;
        }
        // Characters from 128 up go as the text of an unknown key: "é" is 233 and takes this path,
        // "e" is 101 and took the one above.
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ClicSouris(QWidget* w, const QPoint& point)
{
    QWidget* fenetre = w->window();
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(fenetre, point));
    QCoreApplication::processEvents();
}

QImage Capture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TColor Pixel(const QImage& image, int x, int y) { return DeQColor(image.pixelColor(x, y)); }

::testing::AssertionResult Proche(TColor vu, TColor attendu, int tolerance)
{
    auto ecart = [](int a, int b) { return std::abs(a - b); };
    // With the default tolerance of 2, a channel of 200 accepts 202 and refuses 203.
    if (ecart(Rouge(vu), Rouge(attendu)) <= tolerance && ecart(Vert(vu), Vert(attendu)) <= tolerance &&
        ecart(Bleu(vu), Bleu(attendu)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << VersQColor(vu).name().toStdString() << " au lieu de "
                                         << VersQColor(attendu).name().toStdString();
}

::testing::AssertionResult SansChevauchement(const QVector<QWidget*>& widgets)
{
    // Each pair is compared once. The geometries are relative to the parent, so the widgets must
    // share one; edges that merely touch do not count as overlapping.
    for (qsizetype i = 0; i < widgets.size(); ++i)
        for (qsizetype j = i + 1; j < widgets.size(); ++j)
            if (widgets[i]->geometry().intersects(widgets[j]->geometry()))
                return ::testing::AssertionFailure()
                       << widgets[i]->metaObject()->className() << " « " << widgets[i]->objectName().toStdString()
                       << " » / " << widgets[j]->metaObject()->className() << " « "
                       << widgets[j]->objectName().toStdString() << " »";
    return ::testing::AssertionSuccess();
}

} // namespace zov::test
