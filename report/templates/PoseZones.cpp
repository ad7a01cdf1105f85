/*
 * Turns the zones of a block into drawing primitives appended to a page. PoserZones walks the
 * zones in their stored order, which is also the order of the primitives, and gives each one its
 * lines of text, computed beforehand. A block may be placed several times for one set of lines;
 * the occurrence number decides which lines appear in which placement. Positions are the block's
 * origin plus the zone's own offsets, and problems with fonts or bar codes are collected as
 * warnings while the drawing goes on.
 */
#include "report/templates/PoseZones.h"

#include "report/language/Valeur.h"
#include "report/output/Polices.h"
#include "report/templates/AjustementZones.h"
#include "report/templates/CodesBarres.h"
#include "report/templates/DessinCodeBarre.h"
#include "report/templates/Rtf.h"

#include <cmath>

namespace zov::report {

namespace {

// Tolerance under which a length or a direction component counts as zero.
constexpr double CMarge = 0.01;
// A smaller run of a rich line sits lower on the line: 0.8 × 25.4 / 72 mm per
// point of difference with the line's largest size.
constexpr double CAbaissementParPoint = 0.2822222222222222;

bool EstZoneDeTexte(const TxZone& z)
{
    return z.Sorte == szTexte || z.Sorte == szChamp || z.Sorte == szFormule;
}

// Serves one placement of one block. It holds references to the page's primitives, the measurer,
// the block and the warnings, so all of them must outlive it.
class TxPoseur {
public:
    TxPoseur(TxPageRendue& page, IxMesure& mesure, const TxBloc& bloc, double x, double y,
             TxAvertissements& avertissements)
        : FPrimitives(page.Primitives), FMesure(mesure), FBloc(bloc), FX(x), FY(y), FAvertissements(avertissements)
    {
    }

    void Fond(const TxZone& z)
    {
        if (z.Style.Fond == SansCouleur)
            return;
        TxPrimitive p = SurLaZone(z, spRectangle);
        // Only the fill remains: with the outline colour, thickness and rounding cleared, a text
        // zone's background does not draw a frame.
        p.Style.Encre = SansCouleur;
        p.Epaisseur = 0;
        p.Arrondi = 0;
        FPrimitives.append(std::move(p));
    }

    double HauteurDeLigne(const TxZone& z, const QString& ligne, double h)
    {
        return EstLigneRiche(ligne) ? HauteurLigneRiche(ligne, z.Style, FMesure) : h;
    }

    double DecalageVertical(const TxZone& z, const QStringList& lignes, qsizetype de, qsizetype a)
    {
        if (z.Style.AligneV == avHaut || de >= a)
            return 0;
        const double h = FMesure.HauteurLigne(z.Style);
        double s = 0, derniere = 0;
        for (qsizetype k = de; k < a; ++k) {
            derniere = HauteurDeLigne(z, lignes[k], h);
            s += derniere;
        }
        // A sixth of the last line's height is not counted as text. Three lines of 6 in a zone 20
        // high make 18 - 1 = 17, so the offset is 1.5 when centred and 3 at the bottom. Text
        // taller than the zone gives a negative offset and starts above it.
        const double texte = s - derniere / 6;
        return z.Style.AligneV == avMilieu ? (z.Hauteur - texte) / 2 : z.Hauteur - texte;
    }

    double Depart(const TxZone& z, double w) const
    {
        // Text wider than the zone is not cut: centred it sticks out on both sides, right-aligned
        // on the left.
        switch (z.Style.Aligne) {
        case alCentre:
            return FX + z.X + (z.Largeur - w) / 2;
        case alDroite:
            return FX + z.X + z.Largeur - w;
        default:
            return FX + z.X;
        }
    }

    void LigneTexte(const TxZone& z, const QString& ligne, double y)
    {
        // Nothing is drawn for an empty line, but the caller still moves down by its height.
        if (ligne.isEmpty())
            return;
        TxPrimitive p;
        p.Sorte = spTexte;
        p.Hauteur = z.Hauteur;
        p.Epaisseur = z.Epaisseur;
        p.Arrondi = z.Arrondi;
        if (!EstLigneRiche(ligne)) {
            const double w = FMesure.LargeurTexte(ligne, z.Style);
            p.Texte = ligne;
            p.Style = z.Style;
            p.X = Depart(z, w);
            p.Y = FY + z.Y + y;
            p.Largeur = w;
            FPrimitives.append(std::move(p));
            AvertirPolice(z.Style);
            return;
        }
        const QVector<TxSegmentRiche> segments = SegmentsRiches(ligne);
        const double taille = TailleMaxLigneRiche(ligne, z.Style);
        // A rich line is aligned once on its total width; its runs then follow one another from
        // that start.
        double x = Depart(z, LargeurLigneRiche(ligne, z.Style, FMesure));
        for (qsizetype j = 0; j < segments.size(); ++j) {
            const TxStyle sj = StyleDuSegment(z.Style, segments[j]);
            p.Texte = segments[j].Texte;
            p.Style = sj;
            p.X = x;
            // Beside a 12 point run, one of 8 points is lowered by 4 × 0.2822, about 1.13 mm.
            p.Y = FY + z.Y + y + (taille - sj.Taille) * CAbaissementParPoint;
            p.Largeur = FMesure.LargeurTexte(p.Texte, sj);
            // Marks the runs that continue a line begun by an earlier primitive.
            p.Suite = j > 0;
            FPrimitives.append(p);
            AvertirPolice(sj);
            x += p.Largeur;
        }
    }

    void AvertirPolice(const TxStyle& style)
    {
        const QString motif = MotifPoliceRemplacee(style);
        if (motif.isEmpty())
            return;
        const QString suffixe = style.Gras && style.Italique ? QStringLiteral(" gras italique")
                                : style.Gras                 ? QStringLiteral(" gras")
                                : style.Italique             ? QStringLiteral(" italique")
                                                             : QString();
        const QString police = Rogner(style.Police);
        // The first text is a key with the font name in lower case, so spellings that differ only
        // in case share it; the second is the message shown.
        FAvertissements.append({QStringLiteral("police#%1#%2").arg(police.toLower(), suffixe),
                                QStringLiteral("police « %1 »%2 remplacée par Arial : %3").arg(police, suffixe, motif)});
    }

    void Texte(const TxZone& z, const QStringList& lignes, int32_t occurrence, int32_t nombre)
    {
        // An overflowing zone spreads its lines over the placements: occurrence 0 shows the first
        // line, occurrence 1 the second, and nothing once they run out. The vertical offset is
        // computed for that one line.
        if (z.Deborde) {
            if (occurrence < lignes.size())
                LigneTexte(z, lignes[occurrence], DecalageVertical(z, lignes, occurrence, occurrence + 1));
            return;
        }
        // Other zones put all their lines in a single placement, the first, or the last for a zone
        // at the bottom of the block: occurrence 2 when there are 3.
        if (occurrence != (z.BasDeBloc ? nombre - 1 : 0))
            return;
        const double h = FMesure.HauteurLigne(z.Style);
        double y = DecalageVertical(z, lignes, 0, lignes.size());
        for (const QString& ligne : lignes) {
            LigneTexte(z, ligne, y);
            y += HauteurDeLigne(z, ligne, h);
        }
    }

    void CodeBarre(const TxZone& z, int32_t indice, const QString& valeur)
    {
        const TxCodeBarre code = EncoderCodeBarre(z.TypeCodeBarre, valeur);
        // Invalid without a message means there is nothing to draw or report, not even the
        // background.
        if (!code.Valide && code.Erreur.isEmpty())
            return;
        Fond(z);
        // An invalid code with a message is handed to the drawing as well, and the warning
        // follows.
        FPrimitives.append(DessinerCodeBarre(code, FX + z.X, FY + z.Y, z.Largeur, z.Hauteur, z.Style,
                                             z.OrientationCodeBarre, z.TexteInclus, &FMesure));
        if (code.Valide)
            return;
        const QString reference = z.Prefixe.isEmpty() ? QLatin1Char('[') + z.Champ + QLatin1Char(']')
                                                      : z.Prefixe + QLatin1Char('.') + z.Champ;
        // The key joins block, zone index, error and full value, so the same fault on the same
        // value gives the same key; the message shortens the value.
        FAvertissements.append(
            {SansAccents(FBloc.Nom) + QLatin1Char('#') + QString::number(indice) + QLatin1Char('#') + code.Erreur
                 + QLatin1Char('#') + valeur,
             QStringLiteral("code-barres %1 du bloc %2 : %3 (valeur « %4 »)")
                 .arg(reference, FBloc.Nom, code.Erreur, Abreger(Rogner(valeur)))});
    }

    void Ligne(const TxZone& z)
    {
        TxPrimitive p;
        p.Sorte = spTrait;
        p.X = FX + z.X;
        p.Y = FY + z.Y;
        p.X2 = FX + z.X2;
        p.Y2 = FY + z.Y2;
        p.Style = z.Style;
        p.Epaisseur = z.Epaisseur;
        p.Arrondi = z.Arrondi;
        FPrimitives.append(p);
        if (!z.DoubleTrait)
            return;
        // The twin lies 0.5 mm below a horizontal line, right of a vertical one.
        const double dx = p.X2 - p.X, dy = p.Y2 - p.Y;
        const double l = std::sqrt(dx * dx + dy * dy);
        // Kept for a line of almost no length, which has no direction to divide by.
        double ox = 0, oy = 0.5;
        if (l >= CMarge) {
            ox = -dy / l * 0.5;
            oy = dx / l * 0.5;
        }
        // The perpendicular depends on the direction drawn, so it is flipped to point down, or
        // right for a vertical line. From right to left oy comes out as -0.5 and becomes 0.5; a
        // line drawn downwards has ox = -0.5 and becomes 0.5.
        if (oy < -CMarge || (std::abs(oy) <= CMarge && ox < 0)) {
            ox = -ox;
            oy = -oy;
        }
        p.X += ox;
        p.X2 += ox;
        p.Y += oy;
        p.Y2 += oy;
        FPrimitives.append(p);
    }

    // A primitive over the zone's rectangle, in its style.
    TxPrimitive SurLaZone(const TxZone& z, TxSortePrimitive sorte) const
    {
        TxPrimitive p;
        p.Sorte = sorte;
        p.X = FX + z.X;
        p.Y = FY + z.Y;
        p.Largeur = z.Largeur;
        p.Hauteur = z.Hauteur;
        p.Style = z.Style;
        p.Epaisseur = z.Epaisseur;
        p.Arrondi = z.Arrondi;
        return p;
    }

    void Cadre(const TxZone& z)
    {
        TxPrimitive p = SurLaZone(z, spRectangle);
        p.Ouvert = z.Ouvert;
        FPrimitives.append(p);
        TxPrimitive interieur;
        // A frame too small for an inner one stays single.
        if (z.DoubleTrait && CadreInterieur(p, interieur))
            FPrimitives.append(interieur);
    }

    void Image(const TxZone& z, const QStringList& lignes)
    {
        TxPrimitive p = SurLaZone(z, spImage);
        // A field image takes its key from the first line of the zone's text; otherwise the file
        // is used. With neither, no primitive is added.
        if (z.ImageDeChamp()) {
            if (lignes.isEmpty() || lignes[0].isEmpty())
                return;
            p.Cle = lignes[0];
        } else if (!z.Fichier.isEmpty()) {
            p.Fichier = z.Fichier;
        } else {
            return;
        }
        FPrimitives.append(std::move(p));
    }

private:
    QVector<TxPrimitive>& FPrimitives;
    IxMesure& FMesure;
    const TxBloc& FBloc;
    double FX, FY;
    TxAvertissements& FAvertissements;
};

} // namespace

void PoserZones(TxPageRendue& page, IxMesure& mesure, const TxBloc& bloc, TxAttributsBloc attributs,
                const QVector<QStringList>& lignes, int32_t occurrence, int32_t nombre, double x, double y,
                TxAvertissements& avertissements)
{
    TxPoseur poseur(page, mesure, bloc, x, y, avertissements);
    // This attribute holds back texts and bar codes only; backgrounds, lines, frames and images
    // are still placed.
    const bool vide = attributs.Contient(abVide);
    static const QStringList Aucune;
    for (size_t i = 0; i < bloc.Zones.size(); ++i) {
        const TxZone& z = *bloc.Zones[i];
        // A zone beyond the end of the lines counts as having none. The static list gives the
        // reference something lasting to bind to.
        const QStringList& entree = qsizetype(i) < lignes.size() ? lignes[qsizetype(i)] : Aucune;
        if (EstZoneDeTexte(z)) {
            poseur.Fond(z);
            if (!vide && !entree.isEmpty())
                poseur.Texte(z, entree, occurrence, nombre);
            continue;
        }
        switch (z.Sorte) {
        case szCodeBarre:
            // Same choice of placement as for text that does not overflow; only the first line is
            // encoded.
            if (!vide && !entree.isEmpty() && occurrence == (z.BasDeBloc ? nombre - 1 : 0))
                poseur.CodeBarre(z, int32_t(i), entree[0]);
            break;
        case szLigne:
            poseur.Ligne(z);
            break;
        case szCadre:
            poseur.Cadre(z);
            break;
        case szImage:
            poseur.Image(z, entree);
            break;
        default:
            break;
        }
    }
}

int32_t PoserBloc(TxPageRendue* page, const TxModele* modele, const TxBloc* bloc, double y,
                  const TxEvaluationZone& eval, IxMesure* mesure, TxAttributsBloc attributs)
{
    if (!page)
        throw ExReport(QStringLiteral("Pose d'un bloc : aucune page"));
    if (!modele)
        throw ExReport(QStringLiteral("Pose d'un bloc : aucun modèle"));
    if (!bloc)
        throw ExReport(QStringLiteral("Pose d'un bloc : aucun bloc"));
    if (!mesure)
        throw ExReport(QStringLiteral("Pose d'un bloc : aucune mesure de texte"));
    const qsizetype avant = page->Primitives.size();
    int32_t nombre = 1;
    const QVector<QStringList> lignes = LignesDesZones(*bloc, eval, *mesure, nullptr, nombre);
    TxAvertissements ignores;
    // The block is placed as occurrence 0 of 1 whatever number was computed, so an overflowing
    // zone shows its first line only. Warnings are dropped here.
    PoserZones(*page, *mesure, *bloc, attributs, lignes, 0, 1, modele->MargeGauche, modele->MargeHaut + y, ignores);
    return int32_t(page->Primitives.size() - avant);
}

bool CadreInterieur(const TxPrimitive& cadre, TxPrimitive& interieur)
{
    // An open side has no line to double, so the inner frame reaches the outer edge there. A 50 ×
    // 20 frame open at the bottom gets an inner one of 49 × 19.5, shifted by 0.5 both ways.
    const double a = cadre.Ouvert.Contient(bcHaut) ? 0 : 0.5;
    const double b = cadre.Ouvert.Contient(bcBas) ? 0 : 0.5;
    // On refusal the output argument is left untouched.
    if (!(cadre.Largeur > 1.01 && cadre.Hauteur > a + b + CMarge))
        return false;
    interieur = cadre;
    interieur.X = cadre.X + 0.5;
    interieur.Y = cadre.Y + a;
    interieur.Largeur = cadre.Largeur - 1;
    interieur.Hauteur = cadre.Hauteur - a - b;
    interieur.Arrondi = std::max(0.0, cadre.Arrondi - 0.5);
    // Without this the inner frame would paint the background a second time.
    interieur.Style.Fond = SansCouleur;
    return true;
}

} // namespace zov::report
