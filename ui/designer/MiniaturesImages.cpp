#include "ui/designer/MiniaturesImages.h"

#include "report/output/Svg.h"
#include "report/preview/Peintre.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

using namespace report;

TxCacheMiniatures::TxCacheMiniatures(int32_t capacite) : FCapacite(std::max(1, capacite)) {}

void TxCacheMiniatures::Toucher(const QString& cle)
{
    const qsizetype i = FOrdre.lastIndexOf(cle);
    if (i == FOrdre.size() - 1 && i >= 0)
        return;
    if (i >= 0)
        FOrdre.removeAt(i);
    FOrdre.append(cle);
}

void TxCacheMiniatures::Reduire()
{
    while (FOrdre.size() > FCapacite)
        FValeurs.remove(FOrdre.takeFirst());
}

bool TxCacheMiniatures::Lire(const QString& cle, QImage& image)
{
    image = QImage();
    const auto i = FValeurs.constFind(cle);
    if (i == FValeurs.constEnd())
        return false;
    image = *i;
    Toucher(cle);
    return true;
}

void TxCacheMiniatures::Poser(const QString& cle, const QImage& image)
{
    FValeurs.insert(cle, image);
    Toucher(cle);
    Reduire();
}

void TxCacheMiniatures::Vider()
{
    FValeurs.clear();
    FOrdre.clear();
}

void TxCacheMiniatures::DefinirCapacite(int32_t capacite)
{
    FCapacite = std::max(1, capacite);
    Reduire();
}

TxCacheMiniatures& CacheMiniatures()
{
    static TxCacheMiniatures cache(400);
    return cache;
}

QString CleMiniature(const TxEntreeImage& e, int32_t cote)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(e.Chemin.toLower())
        .arg(e.Octets)
        .arg(e.Date.toString(QStringLiteral("yyyyMMddhhmmsszzz")))
        .arg(cote);
}

QRect RectAjuste(const QRect& boite, int32_t largeur, int32_t hauteur)
{
    if (largeur <= 0 || hauteur <= 0 || boite.isEmpty())
        return QRect(0, 0, 0, 0);
    double f = std::min(double(boite.width()) / largeur, double(boite.height()) / hauteur);
    if (f >= 1)
        f = std::floor(f);
    const int w = std::max(1, int(std::nearbyint(largeur * f))), h = std::max(1, int(std::nearbyint(hauteur * f)));
    return QRect(boite.left() + (boite.width() - w) / 2, boite.top() + (boite.height() - h) / 2, w, h);
}

int32_t DiviseurJpeg(int32_t largeur, int32_t hauteur, int32_t cote)
{
    const QRect r = RectAjuste(QRect(0, 0, cote, cote), largeur, hauteur);
    for (int32_t d : {8, 4, 2})
        if (largeur / d >= r.width() && hauteur / d >= r.height())
            return d;
    return 1;
}

QImage RendreMiniature(const QImage& image, int32_t cote, const QColor& fond)
{
    if (image.isNull() || cote <= 0)
        return {};
    const QRect r = RectAjuste(QRect(0, 0, cote, cote), image.width(), image.height());
    if (r.isEmpty())
        return {};
    QImage resultat(r.size(), QImage::Format_RGB32);
    resultat.fill(fond);
    QPainter p(&resultat);
    QImage source = image;
    if (image.hasAlphaChannel()) {
        if (qint64(image.width()) * image.height() > 24000000) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(resultat.rect(), image);
            return resultat;
        }
        source = QImage(image.size(), QImage::Format_RGB32);
        source.fill(fond);
        QPainter a(&source);
        a.drawImage(0, 0, image);
    }
    const bool agrandir = r.width() >= source.width() && r.height() >= source.height();
    p.drawImage(0, 0, source.scaled(r.size(), Qt::IgnoreAspectRatio,
                                    agrandir ? Qt::FastTransformation : Qt::SmoothTransformation));
    return resultat;
}

QImage ChargerMiniature(const QString& fichier, int32_t cote, const QColor& fond, int32_t& largeur, int32_t& hauteur)
{
    largeur = hauteur = 0;
    if (ExtensionMinuscule(fichier) == QLatin1String(".svg")) {
        QFile f(fichier);
        TxDessinSvg dessin;
        if (!f.open(QIODevice::ReadOnly) || !LireSvg(f.readAll(), dessin) || dessin.Largeur <= 0 || dessin.Hauteur <= 0)
            return {};
        const int w = std::max(1, int(std::lround(dessin.Largeur))), h = std::max(1, int(std::lround(dessin.Hauteur)));
        const QRect r = RectAjuste(QRect(0, 0, cote, cote), w, h);
        if (r.isEmpty())
            return {};
        QImage resultat(r.size(), QImage::Format_RGB32);
        resultat.fill(fond);
        // one picture on a page of the engine, one pixel a millimetre
        TxPageRendue page(1);
        TxPrimitive image;
        image.Sorte = spImage;
        image.Fichier = fichier;
        image.Largeur = r.width();
        image.Hauteur = r.height();
        page.Primitives.append(image);
        try {
            QPainter p(&resultat);
            p.setRenderHint(QPainter::Antialiasing, true);
            PeindrePage(&p, &page, 1, QPointF(0, 0), QString());
        } catch (const std::exception&) {
            return {};
        }
        largeur = w;
        hauteur = h;
        return resultat;
    }
    QImageReader lecteur(fichier);
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty())
        return {};
    if (lecteur.format() == "jpeg") {
        const int32_t d = DiviseurJpeg(taille.width(), taille.height(), cote);
        if (d > 1)
            lecteur.setScaledSize(QSize(taille.width() / d, taille.height() / d));
    }
    const QImage lue = lecteur.read();
    const QImage r = RendreMiniature(lue, cote, fond);
    if (r.isNull())
        return {};
    largeur = taille.width();
    hauteur = taille.height();
    return r;
}

int32_t CapaciteVoulue(int32_t premier, int32_t dernier)
{
    const int32_t n = std::max(0, dernier - premier + 1);
    return std::max(400, 3 * n);
}

void FenetrePrechargement(int32_t nombre, int32_t premier, int32_t dernier, int32_t capacite, int32_t& debut,
                          int32_t& fin)
{
    debut = 0;
    fin = -1;
    if (nombre <= 0 || dernier < premier)
        return;
    premier = std::clamp(premier, 0, nombre - 1);
    dernier = std::clamp(dernier, premier, nombre - 1);
    const int32_t n = dernier - premier + 1;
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

} // namespace zov
