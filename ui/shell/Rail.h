#pragma once
// The side rail of the main window, drawn by the program: a brand zone with
// the collapse button, the headings of the navigation tree with the entries
// of the one open heading (scrolling when taller than the room), and a foot
// of four fixed entries with the version line. It owns no screen: a chosen
// node goes to OnSelection, and the main window says which key is active.
//
// Qt forms: a QWidget painting itself (opaque, double-buffered by Qt); the
// rail's width is fixed at its scaled width; touch panning is Qt's pan
// gesture; the paging of a held press in the track is a QTimer.
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/shell/Navigation.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QVector>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

class QTimer;

namespace zov {

enum TxGenreItem { giRubrique, giEntree, giSeparateur };

struct TxItemRail {
    TxNoeudNav* Noeud = nullptr; // not owned
    TxGenreItem Genre = giEntree;
    // List items: content coordinates (shown moved up by the offset); foot
    // items: control coordinates.
    QRect Zone;
};

class TxRail : public QWidget {
    Q_OBJECT
public:
    explicit TxRail(QWidget* parent = nullptr);
    ~TxRail() override;

    // The items again from the tree and the rights; the offset clamped.
    void Reconstruire();
    // The commands of its foot (À propos, Changer de dossier, Se déconnecter,
    // Quitter), which the tree does not hold.
    QVector<TxNoeudNav*> NoeudsPied() const;
    // Opens the key's section alone, makes it active and scrolls it into view.
    void Reveler(const QString& cle);

    const QString& CleActive() const { return FCleActive; }
    void SetCleActive(const QString& cle);
    bool Reduit() const { return FReduit; }
    void SetReduit(bool reduit);
    // Ctrl was held at the last left press.
    bool CtrlAuClic() const { return FCtrlAuClic; }

    bool Depasse() const;
    QRect ZoneMenu() const;
    QRect ZoneBarre() const;
    QRect ZoneCurseur() const;
    QRect ZoneBascule() const;
    // The shown zone of the key's first list item; empty when none.
    QRect ZoneDe(const QString& cle) const;

    const QVector<TxItemRail>& Items() const { return FItems; }
    const QVector<TxItemRail>& Pied() const { return FPied; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int offset);
    int HauteurContenu() const { return FHauteurContenu; }
    int HauteurPied() const;

    TxEvtNoeud OnSelection;
    TxSurNotification OnBasculeReduit;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // Reconstruire without the repaint.
    void Disposer();
    // Whether each list item shows the highlight (the active key, the open
    // heading), and the repaint of those whose highlight changed since avant.
    bool SectionOuverte() const;
    bool Choisi(int index, bool ouverte) const;
    QVector<bool> Choisis() const;
    void MajActifs(const QVector<bool>& avant);
    int E(int v) const;
    // The dots per inch, fixed during a paint.
    int Ppp() const;
    mutable int FPppFige = 0;
    int HauteurMarque() const;
    int HautPied() const;
    int HauteurVisible() const;
    int LargeurBarre() const;
    int Pas() const;
    bool EstSection(const TxNoeudNav* n) const;
    int ItemSous(const QPoint& p) const;
    int PiedSous(const QPoint& p) const;
    void MontrerPlage(int haut, int bas);
    void RevelerSection(const TxNoeudNav* rubrique);
    void RevelerCle(const QString& cle);
    void Paginer();
    // The background's pixels of r, from a picture kept per size and theme.
    void Fond(QPainter& p, const QRect& r) const;
    void PeindreItem(QPainter& p, int index, bool ouverte) const;
    void PeindreBarre(QPainter& p) const;
    void Ecrire(QPainter& p, int genre, const QString& texte, const QRect& zone, int format, TColor couleur) const;
    void Survoler(const QPoint& p);

    QVector<TxItemRail> FItems;
    int FSurvol = -1;
    QString FCleActive;
    bool FReduit = false;
    int FOffsetY = 0;
    bool FSurvolBascule = false;
    int FHauteurContenu = 0;
    bool FCtrlAuClic = false;
    std::vector<std::unique_ptr<TxNoeudNav>> FNoeudsPied;
    QVector<TxItemRail> FPied;
    int FSurvolPied = -1;
    bool FSurvolBarre = false;
    bool FTraineBarre = false;
    int FDepartSouris = 0;
    int FDepartOffset = 0;
    QTimer* FTimerPiste = nullptr;
    int FSensPiste = 0;
    mutable QPixmap FFond; // the background at the rail's size
    mutable std::array<uint32_t, 6> FCleFond{}; // size and colours
    // Fonts kept between paints: a new QFont looks its engine up again.
    const QFont& Police(int genre) const;
    mutable QFont FPolices[4];
    mutable std::tuple<QString, int, int, int> FClePolices{QString(), -1, -1, -1}; // compared at each call
    mutable QStaticText FVersion;
    mutable QFont FPoliceVersion;
};

} // namespace zov
