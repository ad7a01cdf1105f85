#pragma once
// A painted box of the designer window (page, ruler, corner, strip, message
// bar): it hands its paint and mouse to the window, which owns every state.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace zov {

class TxBoiteConcepteur : public QWidget {
public:
    explicit TxBoiteConcepteur(QWidget* parent) : QWidget(parent)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(QPainter&, const QRect&)> Peindre;
    std::function<void(QMouseEvent*)> Appui, Deplacement, Relache;
    std::function<void()> Sortie;
    // Drops, only from a drag started in this program.
    std::function<bool(const QMimeData*, const QPoint&)> AccepterDepot, Deposer;
    // The part being painted: what lies outside is not drawn.
    QRect Expose;

private:
    void Examiner(QDragMoveEvent* e)
    {
        if (e->source() && AccepterDepot && AccepterDepot(e->mimeData(), e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        Expose = e->rect();
        QPainter p(this);
        if (Peindre)
            Peindre(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (Appui)
            Appui(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (Deplacement)
            Deplacement(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (Relache)
            Relache(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { Examiner(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { Examiner(e); }
    void dropEvent(QDropEvent* e) override
    {
        if (e->source() && Deposer && Deposer(e->mimeData(), e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void leaveEvent(QEvent*) override
    {
        if (Sortie)
            Sortie();
    }
};

} // namespace zov
