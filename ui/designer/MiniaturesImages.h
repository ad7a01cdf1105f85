#pragma once
// The image picker's thumbnails as pictures: the cache shared by every
// picker of the process, a thumbnail's rendering and loading.
//
// Qt forms: decoding by QImageReader, a JPEG at 1/8, 1/4 or 1/2 by
// setScaledSize when that still covers the thumbnail; SVG drawn by the
// engine's own painter, so the thumbnail shows what prints; alpha
// flattened on the background; enlarging Qt::FastTransformation,
// shrinking smooth. A failed picture is stored as a null image.
#include "report/designer/CacheImages.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace zov {

using TxCacheMiniatures = report::TxCacheRecent<QImage>;

// The process's cache, made with room for 400 on first use.
TxCacheMiniatures& CacheMiniatures();

QImage RendreMiniature(const QImage& image, int32_t cote, const QColor& fond);
// Null, with 0 × 0, when the file does not read; `tronquee` tells a JPEG
// cut short.
QImage ChargerMiniature(const QString& fichier, int32_t cote, const QColor& fond, int32_t& largeur, int32_t& hauteur,
                        bool* tronquee = nullptr);

using report::CapaciteVoulue;
using report::ChercherAFaire;
using report::CleMiniature;
using report::DiviseurJpeg;
using report::FenetrePrechargement;
using report::RectAjuste;

} // namespace zov
