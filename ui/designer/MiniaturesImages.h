#pragma once
// The image picker's thumbnails: a bounded most-recently-used cache shared
// by every picker of the process, the fitting of a picture in its square,
// its rendering and loading, and the order in which the timer's slices
// make the missing ones, visible tiles first.
//
// Qt forms: decoding by QImageReader, a JPEG at 1/8, 1/4 or 1/2 by
// setScaledSize when that still covers the thumbnail; SVG drawn by the
// engine's own painter, so the thumbnail shows what prints; alpha
// flattened on the background; enlarging Qt::FastTransformation,
// shrinking smooth. A failed picture is stored as a null image.
#include "report/designer/DossiersImages.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace zov {

class TxCacheMiniatures {
public:
    explicit TxCacheMiniatures(int32_t capacite);
    // True when stored, the image null for a failed picture; a hit is the
    // most recent after.
    bool Lire(const QString& cle, QImage& image);
    void Poser(const QString& cle, const QImage& image);
    bool Contient(const QString& cle) const { return FValeurs.contains(cle); }
    int32_t Nombre() const { return int32_t(FValeurs.size()); }
    int32_t Capacite() const { return FCapacite; }
    void DefinirCapacite(int32_t capacite);
    void Vider();

private:
    void Toucher(const QString& cle);
    void Reduire();
    int32_t FCapacite = 1;
    QHash<QString, QImage> FValeurs;
    QStringList FOrdre; // least recent first
};

// The process's cache, made with room for 400 on first use.
TxCacheMiniatures& CacheMiniatures();
QString CleMiniature(const report::TxEntreeImage& entree, int32_t cote);

// Centred; small pictures grow by whole factors only.
QRect RectAjuste(const QRect& boite, int32_t largeur, int32_t hauteur);
// 1, 2, 4 or 8: the JPEG scale that still covers the thumbnail.
int32_t DiviseurJpeg(int32_t largeur, int32_t hauteur, int32_t cote);
QImage RendreMiniature(const QImage& image, int32_t cote, const QColor& fond);
// Null, with 0 × 0, when the file does not read.
QImage ChargerMiniature(const QString& fichier, int32_t cote, const QColor& fond, int32_t& largeur, int32_t& hauteur);

int32_t CapaciteVoulue(int32_t premier, int32_t dernier);
void FenetrePrechargement(int32_t nombre, int32_t premier, int32_t dernier, int32_t capacite, int32_t& debut,
                          int32_t& fin);
// The visible tiles first, then those after them, then those before.
int32_t ChercherAFaire(int32_t premier, int32_t dernier, int32_t debut, int32_t fin,
                       const std::function<bool(int32_t)>& aFaire);

} // namespace zov
