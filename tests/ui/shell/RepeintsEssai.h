#pragma once
// What a widget is asked to repaint, and whether repainting only that gives
// the pixels of a whole repaint.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace zov::test {

class TxReleveRepeints : public QObject {
public:
    QRegion Repeint;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Repeint += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// The whole widget rendered on white, as a paint of the window would draw it.
inline QImage Rendu(QWidget* w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

// The first pixel where two pictures of one size differ outside ignorer, or
// (-1, -1).
inline QPoint PremierEcart(const QImage& a, const QImage& b, const QRect& ignorer = {})
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!ignorer.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return {x, y};
    return {-1, -1};
}

// The widget's pixels before changer(), repainted only where it then asks,
// against a whole render after it: the first pixel that differs outside
// ignorer, or (-1, -1). repeint receives what was asked.
inline QPoint PremierEcartApresRepeint(QWidget* w, const std::function<void()>& changer, const QRect& ignorer = {},
                                       QRegion* repeint = nullptr)
{
    QApplication::processEvents();
    QImage partiel(w->size(), QImage::Format_RGB32);
    partiel.fill(Qt::white);
    w->render(&partiel);
    TxReleveRepeints releve;
    w->installEventFilter(&releve);
    changer();
    QApplication::processEvents();
    w->removeEventFilter(&releve);
    if (!releve.Repeint.isEmpty())
        w->render(&partiel, releve.Repeint.boundingRect().topLeft(), releve.Repeint); // the region lands at the offset
    QImage entier(w->size(), QImage::Format_RGB32);
    entier.fill(Qt::white);
    w->render(&entier);
    if (repeint)
        *repeint = releve.Repeint;
    return PremierEcart(partiel, entier, ignorer);
}

} // namespace zov::test
