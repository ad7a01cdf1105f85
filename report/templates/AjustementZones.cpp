/*
 * Turns the zones of a block into the lines or keys that are drawn for them. A zone's value comes
 * from the evaluator, becomes rich lines if it is RTF, is split into paragraphs, and is then
 * wrapped, cut and clipped with the caller's measurer. An overflowing zone is never cut here: it
 * raises the number of occurrences of the block instead. NombreOccurrences runs the same
 * evaluation and wrapping just to get that count.
 */
#include "report/templates/AjustementZones.h"

#include "report/language/Valeur.h"
#include "report/templates/Rtf.h"

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

// Keeps rounding in the measurements from rejecting a text that fits exactly.
constexpr double CMarge = 0.01; // mm of excess every fit test accepts

bool EstZoneDeTexte(const TxZone& z)
{
    return z.Sorte == szTexte || z.Sorte == szChamp || z.Sorte == szFormule;
}

// The zone's value as paragraphs, an RTF value as rich-text lines.
QStringList Paragraphes(const TxZone& zone, const TxEvaluationZone& eval)
{
    QString valeur = EvaluerZone(zone, eval);
    if (TexteEstRtf(valeur))
        valeur = RtfEnLignesRiches(valeur, zone.Style.Taille);
    return LignesTexte(valeur);
}

QStringList Couper(const QStringList& paragraphes, const TxZone& zone, IxMesure& mesure)
{
    QStringList lignes;
    for (const QString& p : paragraphes)
        lignes << CouperTexte(p, zone.Largeur, zone.Style, mesure);
    return lignes;
}

// Overflowing zones leave early, wrapped but neither cut nor clipped, and can only raise `nombre`,
// which the caller must have initialised. The others are limited to their height and width and
// leave it alone.
QStringList LignesAjustees(const TxZone& zone, const TxEvaluationZone& eval, IxMesure& mesure, int32_t& nombre)
{
    QStringList lignes = Paragraphes(zone, eval);
    if (zone.Deborde) {
        lignes = Couper(lignes, zone, mesure);
        nombre = std::max(nombre, int32_t(lignes.size()));
        return lignes;
    }
    if (zone.Replie)
        lignes = Couper(lignes, zone, mesure);
    const double h = mesure.HauteurLigne(zone.Style);
    // At least one line is kept, even in a zone lower than a line: height 10 with lines of 4 gives
    // floor(10.01 / 4) = 2, height 3 gives 1. A line height near zero would make the division
    // meaningless, so it also gives 1.
    const qsizetype permises = h > CMarge ? std::max<qsizetype>(1, qsizetype(std::floor((zone.Hauteur + CMarge) / h))) : 1;
    if (lignes.size() > permises)
        lignes.resize(permises);
    // Rich lines may be taller: stacked until the zone is full, the first
    // line always kept.
    double total = 0;
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const double hk = EstLigneRiche(lignes[k]) ? HauteurLigneRiche(lignes[k], zone.Style, mesure) : h;
        if (k > 0 && total + hk > zone.Hauteur + CMarge) {
            lignes.resize(k);
            break;
        }
        total += hk;
    }
    // Still needed after wrapping, since a single word wider than the zone comes out of
    // CouperTexte uncut.
    for (QString& l : lignes)
        l = Ecreter(l, zone.Largeur, zone.Style, &mesure);
    return lignes;
}

} // namespace

QString EvaluationParDefaut(const TxZone& zone)
{
    return zone.Sorte == szTexte ? zone.Texte : QString();
}

QString EvaluerZone(const TxZone& zone, const TxEvaluationZone& eval)
{
    return eval ? eval(zone) : EvaluationParDefaut(zone);
}

QStringList LignesTexte(const QString& texte)
{
    QString t = texte;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QStringList CouperTexte(const QString& ligne, double largeur, const TxStyle& style, IxMesure& mesure)
{
    if (EstLigneRiche(ligne))
        return CouperLigneRiche(ligne, largeur, style, mesure);
    // A line that fits is returned untouched, so its runs of spaces survive; only a wrapped line
    // has them reduced to one.
    if (mesure.LargeurTexte(ligne, style) <= largeur + CMarge)
        return {ligne};
    QStringList lignes;
    QString courante;
    for (const QString& mot : ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (courante.isEmpty()) {
            courante = mot;
            continue;
        }
        const QString candidat = courante + QLatin1Char(' ') + mot;
        if (mesure.LargeurTexte(candidat, style) <= largeur + CMarge)
            courante = candidat;
        else {
            lignes << courante;
            courante = mot;
        }
    }
    if (!courante.isEmpty())
        lignes << courante;
    // Reached by a line made only of spaces and too wide: it has no word, yet must still count as
    // one line.
    if (lignes.isEmpty())
        return {ligne};
    return lignes;
}

QString Ecreter(const QString& texte, double largeur, const TxStyle& style, IxMesure* mesure)
{
    if (!mesure)
        throw ExReport(QStringLiteral("Écrêter : aucune mesure de texte"));
    if (EstLigneRiche(texte))
        return EcreterLigneRiche(texte, largeur, style, *mesure);
    if (mesure->LargeurTexte(texte, style) <= largeur + CMarge)
        return texte;
    qsizetype coupe = 0;
    // Widths grow with the prefix, so the first space that does not fit ends the search. If "12
    // 345 6" is the most that fits of "12 345 678", the cut falls at index 6 and leaves "12 345".
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u' ')
            continue;
        if (mesure->LargeurTexte(texte.left(i), style) <= largeur + CMarge)
            coupe = i;
        else
            break;
    }
    // No usable space was found, or only a leading one at index 0, so the cut is made inside the
    // word.
    if (coupe == 0)
        for (qsizetype i = 1; i <= texte.size(); ++i) {
            if (mesure->LargeurTexte(texte.left(i), style) <= largeur + CMarge)
                coupe = i;
            else
                break;
        }
    while (coupe > 0 && texte[coupe - 1].unicode() <= 0x20)
        --coupe;
    return texte.left(coupe);
}

QVector<QStringList> LignesDesZones(const TxBloc& bloc, const TxEvaluationZone& eval, IxMesure& mesure,
                                    const TxDocumentRendu* document, int32_t& nombre)
{
    nombre = 1;
    QVector<QStringList> r;
    r.reserve(qsizetype(bloc.Zones.size()));
    for (const auto& z : bloc.Zones) {
        const TxZone& zone = *z;
        QStringList entree;
        if (zone.ImageDeChamp()) {
            if (document) {
                const QString cle = EvaluerZone(zone, eval);
                if (!cle.isEmpty() && document->ContientImage(cle))
                    entree << cle;
            }
        } else if (zone.Sorte == szCodeBarre) {
            if (document)
                entree << EvaluerZone(zone, eval);
        } else if (EstZoneDeTexte(zone))
            entree = LignesAjustees(zone, eval, mesure, nombre);
        // Appended even when empty, so that entry i of the result belongs to zone i of the block.
        r.append(entree);
    }
    return r;
}

int32_t NombreOccurrences(const TxBloc& bloc, const TxEvaluationZone& eval, IxMesure& mesure)
{
    int32_t nombre = 1;
    // Without an evaluator the fields and formulas have no value to overflow with.
    if (!eval)
        return nombre;
    for (const auto& z : bloc.Zones)
        if (z->Deborde && EstZoneDeTexte(*z) && z->Statistique == stAucune)
            nombre = std::max(nombre, int32_t(Couper(Paragraphes(*z, eval), *z, mesure).size()));
    return nombre;
}

} // namespace zov::report
