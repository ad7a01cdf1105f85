/*
 * Turns what is known about a folder entry into the wording the image picker shows. InfoDeEntree
 * builds a TxInfoApercu from the entry, and LignesApercu, MessageValidation and EstChoisissable
 * work from that record alone. The other functions word sizes, counts and the reason for an empty
 * grid from plain values. Nothing is kept between calls, so a record whose dimensions or
 * readability change has to be passed in again for fresh texts.
 */
#include "report/designer/TextesImages.h"

#include <cmath>

namespace zov::report {

TxInfoApercu InfoDeEntree(const TxEntreeImage& e, const QString& modeles)
{
    TxInfoApercu i;
    i.Nom = e.Nom;
    if (e.Sorte != seImage) {
        i.Sorte = saDossier;
        return i;
    }
    i.Sorte = saImage;
    i.Octets = e.Octets;
    i.Format = LibelleFormat(e.Nom);
    i.CheminRendu = CheminRelatif(e.Chemin, modeles);
    // With no templates folder set, the image counts as outside it, and MessageValidation then
    // gives its warning.
    i.HorsModeles = modeles.trimmed().isEmpty() || !EstDansDossier(e.Chemin, modeles);
    i.Imprimable = EstImageImprimable(e.Nom);
    // Assumed readable from the start: with the dimensions still 0, LignesApercu shows "lecture…"
    // rather than leaving the line out.
    i.Lisible = true;
    return i;
}

QVector<TxLigneApercu> LignesApercu(const TxInfoApercu& i)
{
    QVector<TxLigneApercu> r;
    if (i.Sorte == saDossier)
        r.append({QString(), QStringLiteral("Double-clic ou Entrée pour l'ouvrir.")});
    if (i.Sorte != saImage)
        return r;
    const QString dimensions = TexteDimensions(i.Largeur, i.Hauteur);
    if (!dimensions.isEmpty())
        r.append({QStringLiteral("Dimensions"), dimensions});
    else if (i.Lisible)
        r.append({QStringLiteral("Dimensions"), QStringLiteral("lecture…")});
    r.append({QStringLiteral("Poids"), TexteOctets(i.Octets)});
    r.append({QStringLiteral("Format"), i.Format});
    if (i.Imprimable && i.Lisible)
        r.append({QStringLiteral("Chemin écrit dans le paramétrage"), i.CheminRendu});
    return r;
}

QString MessageValidation(const TxInfoApercu& i, bool& bloquant)
{
    bloquant = false;
    if (i.Sorte == saRien)
        return QStringLiteral("Choisissez une image dans la grille.");
    if (i.Sorte != saImage)
        return {};
    // Blocking is set ahead of the refusals so that each early return below carries it. The two
    // returns above leave it false, even the one that asks for an image.
    bloquant = true;
    if (!i.Imprimable)
        return QStringLiteral("Le format %1 ne s'imprime pas : choisissez un BMP, un JPG ou un PNG.").arg(i.Format);
    if (!i.Lisible && i.Tronquee)
        return QStringLiteral("Cette image JPEG est incomplète (fichier tronqué) : elle ne peut pas être choisie.");
    if (!i.Lisible)
        return QStringLiteral("Cette image ne se lit pas : elle ne peut pas être choisie.");
    // From here the text is only a warning and the image can be chosen, in agreement with
    // EstChoisissable.
    bloquant = false;
    return i.HorsModeles ? QStringLiteral("Hors du dossier des modèles.") : QString();
}

bool EstChoisissable(const TxInfoApercu& i) { return i.Sorte == saImage && i.Imprimable && i.Lisible; }

QString TexteOctets(int64_t octets)
{
    if (octets < 0)
        octets = 0;
    if (octets < 1024)
        return QStringLiteral("%1 %2").arg(octets).arg(octets <= 1 ? QStringLiteral("octet") : QStringLiteral("octets"));
    double v = 0;
    QString unite;
    if (octets < 1048576) {
        v = octets / 1024.0;
        unite = QStringLiteral("Ko");
    } else if (octets < 1073741824) {
        v = octets / 1048576.0;
        unite = QStringLiteral("Mo");
    } else {
        v = octets / 1073741824.0;
        unite = QStringLiteral("Go");
    }
    QString t;
    // From 99.95 up, one decimal would round to 100.0, so the value is written whole. Below that,
    // 1536 bytes give "1,5 Ko", and 2048 bytes give "2.0", cut to "2 Ko".
    if (v >= 99.95) {
        t = QString::number(std::round(v), 'f', 0);
    } else {
        t = QString::number(std::round(v * 10) / 10, 'f', 1);
        if (t.endsWith(QLatin1String(".0")))
            t.chop(2);
    }
    // QString::number writes a point whatever the locale; French wants a comma.
    return t.replace(u'.', u',') + u' ' + unite;
}

QString TexteDimensions(int32_t largeur, int32_t hauteur)
{
    if (largeur <= 0 || hauteur <= 0)
        return {};
    return QStringLiteral("%1 × %2 pixels").arg(largeur).arg(hauteur);
}

QString TexteNombre(int64_t nombre, const QString& singulier, const QString& pluriel)
{
    // French keeps the singular for 0 as well as for 1.
    return QStringLiteral("%1 %2").arg(nombre).arg(nombre <= 1 ? singulier : pluriel);
}

QString ResumeEntrees(const TxEntreesImages& entrees)
{
    int64_t n[3] = {0, 0, 0};
    // The entry's sort indexes n here and mots below, so the rows of mots must stay in the order
    // of that enum.
    for (const TxEntreeImage& e : entrees)
        ++n[e.Sorte];
    const char* const mots[3][2] = {{"lecteur", "lecteurs"}, {"dossier", "dossiers"}, {"image", "images"}};
    QStringList parts;
    for (int i = 0; i < 3; ++i)
        if (n[i] > 0)
            parts << TexteNombre(n[i], QString::fromLatin1(mots[i][0]), QString::fromLatin1(mots[i][1]));
    return parts.join(QStringLiteral(", "));
}

QString TexteEtatImages(const TxEntreesImages& toutes, const TxEntreesImages& vues, const QString& recherche)
{
    if (recherche.trimmed().isEmpty()) {
        const QString r = ResumeEntrees(toutes);
        return r.isEmpty() ? QStringLiteral("Aucune image") : r;
    }
    // The total counts the unfiltered entries: 1 match among 12 gives "1 résultat sur 12".
    if (!vues.isEmpty())
        return QStringLiteral("%1 sur %2")
            .arg(TexteNombre(vues.size(), QStringLiteral("résultat"), QStringLiteral("résultats")))
            .arg(toutes.size());
    return QStringLiteral("Aucun résultat sur %1").arg(toutes.size());
}

QString TexteGrilleVide(const QString& recherche, const QString& erreur, bool cePC)
{
    QString e = erreur.trimmed();
    // The sentence below adds its own full stop, so those ending the error are removed first.
    while (e.endsWith(u'.'))
        e.chop(1);
    // A read error comes before the search text: an unreadable folder is empty whatever was
    // searched.
    if (!e.isEmpty())
        return QStringLiteral("Ce dossier ne se lit pas : %1.").arg(e);
    if (!recherche.trimmed().isEmpty())
        return QStringLiteral("Aucun nom ne contient « %1 ».").arg(recherche.trimmed());
    if (cePC)
        return QStringLiteral("Aucun lecteur.");
    return QStringLiteral("Ce dossier ne contient ni image ni dossier.");
}

} // namespace zov::report
