/*
 * Works out which thumbnails to make, in which order, at what size and under which cache key,
 * without touching a picture. CapaciteVoulue sizes the cache from the visible range,
 * FenetrePrechargement widens that range within the capacity, and ChercherAFaire picks the next
 * index to make inside it. RectAjuste gives the drawn size, from which DiviseurJpeg chooses the
 * reduced decode.
 */
#include "report/designer/CacheImages.h"

#include <cmath>

namespace zov::report {

QString CleMiniature(const TxEntreeImage& e, int32_t cote)
{
    // the path as it is: two names differing by case are two files
    return QStringLiteral("%1|%2|%3|%4")
        .arg(e.Chemin)
        .arg(e.Octets)
        .arg(e.Date.toString(QStringLiteral("yyyyMMddhhmmsszzz")))
        .arg(cote);
}

QRect RectAjuste(const QRect& boite, int32_t largeur, int32_t hauteur)
{
    if (largeur <= 0 || hauteur <= 0 || boite.isEmpty())
        return QRect(0, 0, 0, 0);
    double f = std::min(double(boite.width()) / largeur, double(boite.height()) / hauteur);
    // A 10x10 picture in a 35x35 box: f is 3.5, floored to 3, so it is drawn 30x30 at offset 2.
    if (f >= 1)
        f = std::floor(f);
    const int w = std::max(1, int(std::nearbyint(largeur * f))), h = std::max(1, int(std::nearbyint(hauteur * f)));
    return QRect(boite.left() + (boite.width() - w) / 2, boite.top() + (boite.height() - h) / 2, w, h);
}

int32_t DiviseurJpeg(int32_t largeur, int32_t hauteur, int32_t cote)
{
    const QRect r = RectAjuste(QRect(0, 0, cote, cote), largeur, hauteur);
    // A 4000x3000 picture for a side of 256 is drawn 256x192; dividing by 8 gives 500x375, which
    // still covers it.
    for (int32_t d : {8, 4, 2})
        if (largeur / d >= r.width() && hauteur / d >= r.height())
            return d;
    return 1;
}

int32_t CapaciteVoulue(int32_t premier, int32_t dernier)
{
    const int32_t n = std::max(0, dernier - premier + 1);
    return std::max(400, 3 * n);
}

void FenetrePrechargement(int32_t nombre, int32_t premier, int32_t dernier, int32_t capacite, int32_t& debut,
                          int32_t& fin)
{
    // An empty window, which ChercherAFaire answers with -1.
    debut = 0;
    fin = -1;
    if (nombre <= 0 || dernier < premier)
        return;
    premier = std::clamp(premier, 0, nombre - 1);
    dernier = std::clamp(dernier, premier, nombre - 1);
    const int32_t n = dernier - premier + 1;
    // At most one screen on each side: tiles 10 to 19 of 100 with a capacity of 400 give 0 to 29.
    const int32_t marge = std::max(0, std::min(n, (capacite - n) / 2));
    debut = std::clamp(premier - marge, 0, nombre - 1);
    fin = std::clamp(dernier + marge, 0, nombre - 1);
}

int32_t ChercherAFaire(int32_t premier, int32_t dernier, int32_t debut, int32_t fin,
                       const std::function<bool(int32_t)>& aFaire)
{
    if (fin < debut)
        return -1;
    const int32_t a = std::clamp(premier, debut, fin), b = std::clamp(dernier, debut, fin);
    for (int32_t i = a; i <= b; ++i)
        if (aFaire(i))
            return i;
    for (int32_t i = b + 1; i <= fin; ++i)
        if (aFaire(i))
            return i;
    for (int32_t i = debut; i < a; ++i)
        if (aFaire(i))
            return i;
    return -1;
}

} // namespace zov::report
