#pragma once
// The image picker's thumbnails without pictures: a bounded most-recently-
// used cache of any value, the key of a file's thumbnail, the fitting of a
// picture in its square, the JPEG scale to decode at, and the order in
// which the timer's slices make the missing thumbnails, visible tiles
// first. The pictures themselves are made by the designer's window.
#include "report/designer/DossiersImages.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace zov::report {

template <typename T>
class TxCacheRecent {
public:
    explicit TxCacheRecent(int32_t capacite) : FCapacite(std::max(1, capacite)) {}
    // True when stored (a failed picture is stored too, as an empty value);
    // a hit is the most recent after.
    bool Lire(const QString& cle, T& valeur)
    {
        valeur = T();
        const auto i = FValeurs.constFind(cle);
        if (i == FValeurs.constEnd())
            return false;
        valeur = *i;
        Toucher(cle);
        return true;
    }
    void Poser(const QString& cle, const T& valeur)
    {
        FValeurs.insert(cle, valeur);
        Toucher(cle);
        Reduire();
    }
    // A look that leaves the order as it is.
    bool Contient(const QString& cle) const { return FValeurs.contains(cle); }
    int32_t Nombre() const { return int32_t(FValeurs.size()); }
    int32_t Capacite() const { return FCapacite; }
    // Never below 1; the least recent go when it shrinks.
    void DefinirCapacite(int32_t capacite)
    {
        FCapacite = std::max(1, capacite);
        Reduire();
    }
    void Vider()
    {
        FValeurs.clear();
        FOrdre.clear();
    }

private:
    void Toucher(const QString& cle)
    {
        const qsizetype i = FOrdre.lastIndexOf(cle);
        if (i >= 0 && i == FOrdre.size() - 1)
            return;
        if (i >= 0)
            FOrdre.removeAt(i);
        FOrdre.append(cle);
    }
    void Reduire()
    {
        while (FOrdre.size() > FCapacite)
            FValeurs.remove(FOrdre.takeFirst());
    }
    int32_t FCapacite = 1;
    QHash<QString, T> FValeurs;
    QStringList FOrdre; // least recent first
};

// The file, its size, its date and the square: a changed file is a new key.
QString CleMiniature(const TxEntreeImage& entree, int32_t cote);
// Centred; small pictures grow by whole factors only.
QRect RectAjuste(const QRect& boite, int32_t largeur, int32_t hauteur);
// 1, 2, 4 or 8: the JPEG scale that still covers the thumbnail.
int32_t DiviseurJpeg(int32_t largeur, int32_t hauteur, int32_t cote);

// Room for three screens of tiles, never below 400.
int32_t CapaciteVoulue(int32_t premier, int32_t dernier);
// The tiles worth making around the visible ones, within the capacity.
void FenetrePrechargement(int32_t nombre, int32_t premier, int32_t dernier, int32_t capacite, int32_t& debut,
                          int32_t& fin);
// The visible tiles first, then those after them, then those before; -1
// when none is left to make.
int32_t ChercherAFaire(int32_t premier, int32_t dernier, int32_t debut, int32_t fin,
                       const std::function<bool(int32_t)>& aFaire);

} // namespace zov::report
