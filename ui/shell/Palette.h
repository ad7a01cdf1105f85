#pragma once
// The command palette: a layer over the whole main window (a still image
// of it under a translucent veil) with a centred card holding a search box
// and up to nine screens found by the navigation search, or the shortcut
// screens while the box is empty. Enter or a click opens the highlighted
// screen (Enter only when it matches what was typed or was chosen with the
// arrows); a screen the user may not open is listed as reserved and says
// so when chosen; Escape or a click outside the card closes it.
//
// Qt forms: the still image is window()->grab() of the palette's area,
// taken before the palette shows, with the veil laid on it once; the
// card's area before its rows (shadow, card, icon, rule) is drawn once per
// card height; the search box is a frameless QLineEdit whose keys pass through an
// event filter; the palette follows its parent's size while it shows (Qt
// has no anchors).
#include "ui/foundation/Controles.h"
#include "ui/shell/Navigation.h"

#include <QPixmap>
#include <QPointer>
#include <QVector>

#include <array>

class QLineEdit;
class QPainter;

namespace zov {

class TxPaletteCommandes : public QWidget {
    Q_OBJECT
public:
    explicit TxPaletteCommandes(QWidget* parent = nullptr);
    ~TxPaletteCommandes() override;

    void Afficher();
    void Masquer();
    // Commands outside the tree (the rail's foot: « Se déconnecter »…),
    // found by their title before the screens; not owned.
    void SetCommandes(const QVector<TxNoeudNav*>& commandes) { FCommandes = commandes; }

    QLineEdit* Edit() const { return FEdit; }
    const QVector<TxResultatRecherche>& Resultats() const { return FResultats; }
    int IndexSurligne() const { return FIndex; }
    // Whether Enter opens the highlighted row now.
    bool EntreeOuvre() const;
    bool AUneImage() const { return !FFond.isNull(); }
    // The card for the current size and results.
    QRect Carte() const;
    int HauteurLigne() const;

    // Fired with the chosen node once the palette is hidden.
    TxEvtNoeud OnChoix;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int E(int v) const;
    void Disposer();
    void Filtrer();
    void Choisir();
    int LigneSous(const QPoint& p) const;
    QPixmap ImageVoilee() const;
    QRect ZoneCarte() const;
    void PeindreFond(QPainter& p, const QRect& zone) const;
    const QPixmap& Cadre();

    QLineEdit* FEdit = nullptr;
    // Where the keyboard was when the palette showed: it goes back there.
    QPointer<QWidget> FFocusAvant;
    QVector<TxNoeudNav*> FCommandes;
    QPixmap FFond; // veil included
    struct TxCadre {
        QRect Zone;
        std::array<TColor, 6> Teintes;
        QPixmap Image;
    };
    QVector<TxCadre> FCadres;
    QVector<TxResultatRecherche> FResultats;
    int FIndex = 0;
    bool FChoisie = false; // the highlight was moved by the user
};

} // namespace zov
