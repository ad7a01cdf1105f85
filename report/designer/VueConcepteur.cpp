/*
 * Walks a template's blocks from top to bottom with a running height and records where each block
 * and zone lies on the sheet. For each block, PoserBloc lays out the zones with TexteSubstitution
 * standing in for the data, then the loop adds grey frames and, for images and barcodes, a text
 * primitive from PrimitiveTexte. Widths come from the measurer the caller passes. VueDuModele
 * throws without a template or a measurer, whereas TexteSubstitution and PrimitiveSubstitution
 * answer a null zone with an empty result.
 */
#include "report/designer/VueConcepteur.h"

#include "report/designer/GeometrieZones.h"
#include "report/language/Valeur.h"
#include "report/templates/AjustementZones.h"
#include "report/templates/PoseZones.h"

#include <algorithm>

namespace zov::report {

namespace {

// A text wider than the room by no more than ToleranceMm still counts as fitting.
bool TientDans(const QString& texte, double largeur, const TxStyle& style, IxMesure& mesure)
{
    return mesure.LargeurTexte(texte, style) <= largeur + ToleranceMm;
}

// Capitals and digits in order: PiedDePage2 gives PDP2.
QString Initiales(const QString& nom)
{
    QString r;
    for (const QChar c : nom)
        if (c.isUpper() || (c >= u'0' && c <= u'9'))
            r += c;
    return r;
}

// Tries the full name, then its initials, then gives up with an empty label. The text's width is
// compared with the block's height, which is the room a margin label has.
QString LibelleMarge(const QString& nom, double hauteur, IxMesure* mesure)
{
    if (!mesure)
        throw ExReport(QStringLiteral("Libellé de marge : aucune mesure de texte"));
    const TxStyle petit = StylePetit();
    if (TientDans(nom, hauteur, petit, *mesure))
        return nom;
    const QString i = Initiales(nom);
    if (!i.isEmpty() && TientDans(i, hauteur, petit, *mesure))
        return i;
    return {};
}

QString SansBlancsDevant(QString t)
{
    // Drops control characters as well as spaces, and only at the front; the end of the text is
    // left as it is.
    qsizetype n = 0;
    while (n < t.size() && t.at(n).unicode() <= 0x20)
        ++n;
    return t.mid(n);
}

// Keeps the part of the text that the zone's alignment shows.
QString AjusterTexte(const QString& texte, double largeur, const TxStyle& style, IxMesure* mesure)
{
    if (!mesure || TientDans(texte, largeur, style, *mesure))
        return texte;
    // Characters go alternately from the end and the start, so the middle stays: "ABCDE" is tried
    // as "ABCD", "BCD", "BC", then "C".
    if (style.Aligne == alCentre) {
        qsizetype debut = 0, fin = texte.size();
        bool parLaFin = true;
        while (debut < fin) {
            if (parLaFin)
                --fin;
            else
                ++debut;
            parLaFin = !parLaFin;
            const QString milieu = texte.mid(debut, fin - debut);
            if (TientDans(milieu, largeur, style, *mesure))
                return Rogner(milieu);
        }
        return {};
    }
    if (style.Aligne == alDroite) {
        // Right-aligned text loses its beginning. Cuts are tried just after each space, from the
        // left, so the longest tail that starts on a word boundary wins.
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (texte.at(i) != u' ')
                continue;
            const QString reste = texte.mid(i + 1);
            if (TientDans(reste, largeur, style, *mesure))
                return SansBlancsDevant(reste);
        }
        // Reached when no cut at a space fits, for instance with a single long word: characters
        // then go one by one from the front.
        for (qsizetype i = 1; i <= texte.size(); ++i) {
            const QString reste = texte.mid(i);
            if (TientDans(reste, largeur, style, *mesure))
                return SansBlancsDevant(reste);
        }
        return {};
    }
    return Ecreter(texte, largeur, style, mesure);
}

QString PremiereLigne(const QString& texte)
{
    for (const QString& l : LignesTexte(texte)) {
        const QString t = Rogner(l);
        if (!t.isEmpty())
            return t;
    }
    return {};
}

QString LibelleChamp(const TxZone& z)
{
    return z.Crochets ? u'[' + z.Champ + u']' : z.Champ;
}

TxPrimitive CadreDeZone(const TxRectMm& r)
{
    TxPrimitive p;
    p.Sorte = spRectangle;
    p.X = r.X;
    p.Y = r.Y;
    p.Largeur = r.Largeur;
    p.Hauteur = r.Hauteur;
    p.Style = TxStyle::ParDefaut();
    p.Style.Encre = 0xC0C0C0;
    p.Epaisseur = 0.1;
    return p;
}

TxPrimitive PrimitiveTexte(const TxZone& z, const TxRectMm& r, const QString& texte, IxMesure& mesure)
{
    const bool image = z.Sorte == szImage;
    TxStyle style = z.Style;
    // An image's label shrinks a point at a time until it fits both ways, but never goes below 6:
    // size 9 can become 8, 7 or 6. Ecreter then deals with what is still too wide. A barcode's
    // text keeps its size.
    if (image)
        while (style.Taille - 1 >= 6
               && (mesure.LargeurTexte(texte, style) > r.Largeur + ToleranceMm
                   || mesure.HauteurLigne(style) > r.Hauteur + ToleranceMm))
            style.Taille -= 1;
    TxPrimitive p;
    p.Sorte = spTexte;
    p.Style = style;
    p.Texte = Ecreter(texte, r.Largeur, style, &mesure);
    // Measured after the cut, since the alignment places what is really shown: in a zone 40 mm
    // wide, a 10 mm text starts 15 mm in when centred and 30 mm in when right-aligned.
    const double l = mesure.LargeurTexte(p.Texte, style);
    if (image || style.Aligne == alCentre)
        p.X = r.X + (r.Largeur - l) / 2;
    else if (style.Aligne == alDroite)
        p.X = r.X + r.Largeur - l;
    else
        p.X = r.X;
    p.Largeur = l;
    p.Y = r.Y;
    p.Hauteur = r.Hauteur;
    if (image) {
        p.Hauteur = mesure.HauteurLigne(style);
        // The lower bound keeps a line taller than the zone at the zone's top instead of above it.
        p.Y = r.Y + std::max(0.0, (r.Hauteur - p.Hauteur) / 2);
    }
    return p;
}

} // namespace

TxStyle StylePetit()
{
    TxStyle s = TxStyle::ParDefaut();
    s.Police = QStringLiteral("Arial");
    s.Taille = 7;
    return s;
}

// An inch is 25.4 mm, so 25.4 mm at 96 dpi gives 96 pixels.
double MmEnPixels(double mm, double dpi) { return mm * dpi / 25.4; }

QString LibelleImageZone(const TxZone* zone)
{
    const QString rien = QStringLiteral("Pas d'image");
    if (!zone)
        return rien;
    // A file name wins over a field: the field is shown only when Fichier is empty.
    if (zone->Fichier.isEmpty() && !zone->Champ.isEmpty())
        return zone->Prefixe.isEmpty() ? LibelleChamp(*zone) : zone->Prefixe + u'.' + LibelleChamp(*zone);
    const QString f = Rogner(zone->Fichier);
    // lastIndexOf gives -1 when a separator is absent, so a bare file name is kept from index 0. A
    // path that ends with a separator leaves an empty name and falls back to "Pas d'image".
    const qsizetype i = std::max({f.lastIndexOf(u'\\'), f.lastIndexOf(u'/'), f.lastIndexOf(u':')});
    const QString nom = f.mid(i + 1);
    return nom.isEmpty() ? rien : nom;
}

QString TexteSubstitution(const TxZone* zone, IxMesure* mesure)
{
    if (!zone)
        return {};
    switch (zone->Sorte) {
    case szTexte:
        return zone->Texte;
    case szChamp:
        return LibelleChamp(*zone);
    case szFormule:
        // Only a formula is fitted to the zone's width here, and only its first non-blank line is
        // used. Without a measurer that line comes back uncut.
        return AjusterTexte(PremiereLigne(zone->Formule), zone->Largeur, zone->Style, mesure);
    case szImage:
        return LibelleImageZone(zone);
    case szCodeBarre:
        return QStringLiteral("|||| ") + LibelleChamp(*zone);
    case szLigne:
    case szCadre:
        break;
    }
    return {};
}

TxPrimitive PrimitiveSubstitution(const TxZone* zone, const TxRectMm& rect, IxMesure* mesure)
{
    if (!zone || !mesure || (zone->Sorte != szImage && zone->Sorte != szCodeBarre))
        return TxPrimitive{};
    return PrimitiveTexte(*zone, rect, TexteSubstitution(zone, mesure), *mesure);
}

TxVueConcepteur VueDuModele(const TxModele* modele, IxMesure* mesure)
{
    if (!modele)
        throw ExReport(QStringLiteral("Vue du concepteur : aucun modèle"));
    if (!mesure)
        throw ExReport(QStringLiteral("Vue du concepteur : aucune mesure de texte"));
    TxVueConcepteur v;
    v.LargeurPage = modele->LargeurPage;
    const TxEvaluationZone eval = [mesure](const TxZone& z) { return TexteSubstitution(&z, mesure); };
    double y = 0;
    for (size_t i = 0; i < modele->Blocs.size(); ++i) {
        const TxBloc& b = *modele->Blocs[i];
        // y is counted from below the top margin, haut from the top of the sheet. With a 10 mm
        // margin and a first block of 20 mm, the second block has y = 20 and haut = 30. PoserBloc
        // is given y, not haut.
        const double haut = modele->MargeHaut + y;
        v.Blocs.append({int32_t(i), b.Nom, haut, b.Hauteur, LibelleMarge(b.Nom, b.Hauteur, mesure),
                        b.Attributs.Contient(abNonImprime)});
        PoserBloc(&v.Page, modele, &b, y, eval, mesure, {});
        for (size_t j = 0; j < b.Zones.size(); ++j) {
            const TxZone& z = *b.Zones[j];
            TxRectMm r = RectangleDeZone(z);
            // RectangleDeZone is relative to the block; the left margin and haut bring it to sheet
            // coordinates.
            r.X += modele->MargeGauche;
            r.Y += haut;
            // The reference is a pair of indices, so it matches the template only until blocks or
            // zones are added, removed or reordered.
            v.Zones.append({{int32_t(i), int32_t(j)}, z.Sorte, z.Lien, r});
            switch (z.Sorte) {
            case szTexte:
            case szChamp:
            case szFormule:
                v.Page.Primitives.append(CadreDeZone(r));
                break;
            case szImage:
            case szCodeBarre:
                v.Page.Primitives.append(CadreDeZone(r));
                v.Page.Primitives.append(PrimitiveTexte(z, r, TexteSubstitution(&z, mesure), *mesure));
                break;
            // Lines and frames get neither grey frame nor placeholder, but they are listed in
            // v.Zones like the others.
            case szLigne:
            case szCadre:
                break;
            }
        }
        y += b.Hauteur;
    }
    v.HauteurPage = modele->MargeHaut + y + modele->MargeBas;
    return v;
}

TxVueConcepteur TxConcepteur::Vue(IxMesure* mesure) const
{
    ExigerModele();
    return VueDuModele(FModele.get(), mesure);
}

} // namespace zov::report
