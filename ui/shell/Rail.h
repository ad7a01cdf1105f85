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
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QVector>

#include <array>
#include <functional>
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

// One glyph's coverage, kept by the rail to blend it again in a new colour.
struct TxCoucheEncre {
    QRect Place; // in the rail
    QByteArray Couverture; // a byte per pixel, Place.width() per row
};

class TxRail : public QWidget {
    Q_OBJECT
public:
    explicit TxRail(QWidget* parent = nullptr);
    ~TxRail() override;

    // The items again from the tree and the rights; the offset clamped.
    void Reconstruire();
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

    // Whether paints start from a picture of the rail at rest (on by
    // default); off, every pixel is drawn again, for comparisons.
    static void DefinirImagesDeRepos(bool actif);
    // How many texts and glyphs are drawn from their kept coverage.
    int EncresGardees() const;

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
    void Fond(QPainter& p, const QRect& r) const;
    // The open heading keeps its highlight at rest.
    bool ChoisiAuRepos(int index) const;
    // Within region: a text or glyph whose rows it misses is not drawn.
    void PeindreItem(QPainter& p, int index, bool ouverte, bool repos, const QRegion& region) const;
    // The region, in the rail's present state or at rest (no highlight but
    // the open heading's, nothing hovered, no scroll bar).
    void Peindre(QPainter& p, const QRegion& region, bool repos, bool barre) const;
    void PeindreBarre(QPainter& p) const;
    // What differs from the rest: the highlighted and hovered items.
    QRegion ZonesVives() const;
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
    mutable TxFondHalos FFondHalos; // where its halos fall, at the rail's size
    mutable QImage FImageFond; // the background at the rail's size
    mutable std::array<uint32_t, 6> FCleFond{}; // size and colours
    void Pilule(QPainter& p, const QRect& r, int rayon, TColor c, uint8_t alpha) const;
    // What a kept shape is besides its place: its kind, radius, colour and
    // opacity.
    enum TxGenreForme { gfPilule, gfAllume };
    struct TxSorteForme {
        TxGenreForme Genre = gfPilule;
        int Rayon = 0;
        TColor Couleur = 0;
        int Alpha = 255;
        bool operator==(const TxSorteForme&) const = default;
    };
    // A shape drawn once per size and sort into a transparent picture (r grown
    // by marge on each side, drawn with r's own coordinates), then copied.
    void Forme(QPainter& p, const QRect& r, int marge, const TxSorteForme& sorte,
               const std::function<void(QPainter&, const QRect&)>& dessin) const;
    // A kept shape: its columns and height (drawn at any top), scale and sort.
    struct TxCleForme {
        int Gauche = 0, Largeur = 0, Hauteur = 0, Marge = 0;
        qreal Ratio = 1;
        TxSorteForme Sorte;
        bool operator==(const TxCleForme&) const = default;
        friend size_t qHash(const TxCleForme& k, size_t graine = 0)
        {
            return qHashMulti(graine, k.Gauche, k.Largeur, k.Hauteur, k.Marge, k.Ratio, int(k.Sorte.Genre), k.Sorte.Rayon,
                              k.Sorte.Couleur, k.Sorte.Alpha);
        }
    };
    mutable QHash<TxCleForme, QImage> FFormes;
    // Fonts kept between paints: a new QFont looks its engine up again.
    const QFont& Police(int genre) const;
    mutable QFont FPolices[4];
    mutable std::tuple<QString, int, int, int> FClePolices{QString(), -1, -1, -1}; // compared at each call

    // The rail at rest in the state shown, copied from the pixels a whole
    // repaint drew (so in the format and with the text rendering of what it
    // paints on); a new state waits for the next whole repaint.
    struct TxItemRepos {
        const TxNoeudNav* Noeud = nullptr;
        int Genre = 0;
        QRect Zone;
        QString Texte;
        int Glyphe = 0;
        int Etat = 0;
        bool operator==(const TxItemRepos&) const = default;
    };
    struct TxCleRepos {
        QSize Taille;
        qreal Ratio = 1;
        int Format = 0;
        int Ppp = 0;
        bool Reduit = false;
        int Offset = 0;
        std::vector<TColor> Couleurs;
        QStringList Polices;
        std::vector<int> Mesures;
        std::vector<TxItemRepos> Items; // the list's, at their content places
        std::vector<TxItemRepos> Pied;
        bool operator==(const TxCleRepos&) const = default;
        // Equal but for the list's items and offset: the brand zone and foot
        // keep their pixels, the list's rows may change.
        bool MemeCadre(const TxCleRepos& autre) const;
    };
    struct TxRepos {
        TxCleRepos Cle;
        QImage Image;
    };
    // The ink of a text or glyph does not depend on its colour: its coverage,
    // kept once per place, text and font, glyph by glyph, is blended again in
    // a new colour as Qt blends each glyph on an opaque picture (s = c × a,
    // then s over the pixel). Kept only when Qt's own drawing gave those very
    // pixels at its first paint; else, or on other pictures, drawn straight.
    struct TxCleEncre {
        int Genre = 0; // 0 text, 1 glyph
        QString Texte; // the text, or the glyphs' face
        int Code = 0, Taille = 0, Format = 0;
        QRect Zone;
        QFont Police;
        int Dpi = 0;
        bool operator==(const TxCleEncre&) const = default;
        friend size_t qHash(const TxCleEncre& k, size_t graine = 0)
        {
            return qHashMulti(graine, k.Genre, k.Texte, k.Code, k.Taille, k.Format, k.Zone.x(), k.Zone.y(), k.Zone.width(),
                              k.Zone.height(), k.Police, k.Dpi);
        }
    };
    struct TxEncre {
        QRect Boite; // all the ink, in the rail
        // Each covered pixel in drawing order: its row in Boite << 20, its
        // column << 8, its coverage.
        std::vector<uint32_t> Encre;
        bool Directe = false;
    };
    using TxDessinEncre = std::function<void(QPainter&, TColor)>;
    // The glyphs of the element one by one, from its mask drawn in white
    // (coin: the mask's top left in the rail); none when it cannot tell.
    using TxDecoupe = std::function<std::vector<TxCoucheEncre>(const QImage& masque, const QPoint& coin)>;
    // Draws with dessin (which draws the element in the colour given) or
    // from its kept ink; the ink is taken only while FSaisieEncre. Without
    // decoupe the element is one glyph.
    void Encrer(QPainter& p, const TxCleEncre& cle, TColor couleur, const TxDessinEncre& dessin,
                const TxDecoupe& decoupe = {}) const;
    TxEncre Saisir(QPainter& p, QImage& support, const QPoint& decalage, const TxCleEncre& cle, TColor couleur,
                   const TxDessinEncre& dessin, const TxDecoupe& decoupe) const;
    void EcrireEncre(QPainter& p, const QFont& police, const QString& texte, const QRect& zone, int format, TColor couleur) const;
    void GlypheEncre(QPainter& p, int code, const QRect& zone, int taille, TColor couleur) const;
    mutable QHash<TxCleEncre, TxEncre> FEncres;
    // The picture under the painter while ink can be blended into it (plain
    // RGB32, whole-pixel translation), during a paint only.
    mutable QImage* FSupportEncre = nullptr;
    mutable bool FSaisieEncre = false;
    // c × a for each a, for the colours of the paint under way.
    const std::array<uint32_t, 256>& Table(TColor couleur) const;
    mutable std::vector<std::pair<TColor, std::array<uint32_t, 256>>> FTables;
    TxCleRepos CleRepos(const QImage& support, qreal ratio) const;
    // The full-width rows where the picture at rest for avant and the one for
    // apres differ: those of the list items found in one and not the other at
    // the same shown place.
    QRegion RangeesChangees(const TxCleRepos& avant, const TxCleRepos& apres) const;
    TxRepos FRepos;
};

} // namespace zov
