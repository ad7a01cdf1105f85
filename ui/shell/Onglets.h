#pragma once
// The tab strip under the header bar: one tab per view of the work area,
// drawn by the program. It lays the tabs out, shows a list button from five
// tabs on, lets the user activate, close (cross or middle button) and pin a
// preview tab (double click), and raises events; it never creates, shows
// or frees a view.
#include "ui/foundation/Controles.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

namespace zov {

class TxOnglet {
public:
    QString Cle;
    QString Titre;
    QPointer<QObject> Vue; // not owned
    bool Fermable = true;
    int Glyphe = 0; // 0 or less: none
    bool Apercu = false; // preview tab, reused by the next screen opened
    QRect Zone;
    QRect ZoneFermer; // empty when not Fermable
};

// A tab about to close: permettre false keeps it.
using TxEvtFermeture = std::function<void(QObject* sender, int index, bool& permettre)>;

class TxOnglets : public QWidget {
    Q_OBJECT
public:
    explicit TxOnglets(QWidget* parent = nullptr);
    ~TxOnglets() override;

    int Nombre() const { return int(FListe.size()); }
    TxOnglet* Onglet(int index) const;
    int IndexActif() const { return FActif; }

    // The new index; the active tab does not change.
    int Ajouter(const QString& cle, const QString& titre, QObject* vue, bool fermable, int glyphe, bool apercu);
    void Remplacer(int index, const QString& cle, const QString& titre, QObject* vue, int glyphe);
    int IndexApercu() const;
    void Epingler(int index);
    int IndexDe(const QString& cle) const;
    TxOnglet* Actif() const;
    void Activer(int index);
    void Renommer(int index, const QString& titre);
    void Retirer(int index);
    void DemanderFermeture(int index);
    void Suivant(int pas);

    QRect ZoneListe() const { return FZoneListe; }

    TxSurNotification OnChangement;
    TxEvtFermeture OnFermeture;
    TxSurNotification OnListe;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int E(int v) const;
    // The dots per inch, fixed during a paint.
    int Ppp() const;
    mutable int FPppFige = 0;
    bool Valide(int index) const { return index >= 0 && index < Nombre(); }
    // Disposer, true when every tab kept its place.
    bool DisposerEtComparer();
    void Disposer();
    int OngletSous(const QPoint& p, bool& surCroix) const;
    void Presser(QMouseEvent* e, bool double_);
    // Fonts kept between paints (a new QFont looks its engine up again);
    // genre: bit 0 bold (active), bit 1 italic (preview).
    const QFont& Police(int genre) const;
    // A tab's shapes under its glyph and title, its glyph, its title, its
    // cross; the strip's bottom line, open under the active tab.
    void PeindreFond(QPainter& p, const TxOnglet& o, bool actif, bool survol) const;
    void PeindreGlyphe(QPainter& p, const TxOnglet& o, bool actif) const;
    void PeindreTitre(QPainter& p, const TxOnglet& o, bool actif) const;
    void PeindreCroix(QPainter& p, const TxOnglet& o, bool actif, bool survol) const;
    void PeindreLigne(QPainter& p) const;
    // The region within the active tab alone, painted from the picture of
    // its shapes, glyph and cross; false when it cannot be.
    bool PeindreActifCopie(QPainter& p, const QRegion& region) const;

    std::vector<std::unique_ptr<TxOnglet>> FListe;
    int FActif = -1;
    int FLargeurTitres = 0; // what the longest title asks, at 96 dpi
    int FSurvol = -1;
    bool FSurvolFermer = false;
    QRect FZoneListe;
    bool FSurvolListe = false;
    mutable QFont FPolices[4];
    mutable std::tuple<QString, int, int> FClePolices{QString(), -1, -1};
    // What the active tab's picture depends on: its frame, zone and cross
    // relative to the zone, the bottom line's row, the scale, the corner
    // radius, the glyphs' face, the tab's glyph, the format painted on and
    // the colours.
    struct TxCleActif {
        QRect Cadre;
        QSize Taille;
        QRect Croix;
        int Ligne = 0;
        int Ppp = 0;
        int Rayon = 0;
        QString Glyphes;
        int Glyphe = 0;
        int Format = 0;
        std::array<TColor, 5> Couleurs{};
        bool operator==(const TxCleActif&) const = default;
    };
    mutable TxCleActif FCleActif;
    mutable QImage FImageActif;
};

} // namespace zov
