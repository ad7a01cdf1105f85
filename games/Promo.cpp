/*
 * Plays a looping slide show: an animated opening, then one slide after another, all derived from
 * the single counter FTick. Pas advances the counter, DessinerJeu turns it into an opening tick or
 * a slide index with a tick inside that slide, and the two drawing methods compute zoom and fade
 * from that alone, so any tick can be drawn without the ones before it. When ImagesFixes is set,
 * each Pas jumps to the next settled picture instead.
 */
#include "games/Promo.h"

#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Marque.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Both are lengths in ticks. The limits 29, 100, 30 and 155 in the drawing methods and the
// constants in TicImage are tied to them and must change together.
constexpr int COuverture = 125;
constexpr int CDureeDiapo = 175;

int Arrondi(double v) { return int(std::lround(v)); }

} // namespace

// Returns a reference to the one shared flag, so callers switch the mode by assigning to the
// result.
bool& ImagesFixes()
{
    static bool fixes = false;
    return fixes;
}

TxDiapo Diapo(int glyphe, const QString& titre, const QString& texte)
{
    return {glyphe, titre, texte};
}

double Borner(double x) { return std::clamp(x, 0.0, 1.0); }

// Fast at first, then slowing down: 0.5 gives 1 - 0.125 = 0.875.
double Adoucir(double x) { return 1 - std::pow(1 - Borner(x), 3); }

// A damped swing around 1. It starts at 0.06, peaks near 1.27 at x = 0.25, and is within half a
// percent of 1 at 0.85, where it is cut to exactly 1.
double Rebond(double x)
{
    const double c = Borner(x);
    if (c >= 0.85)
        return 1;
    return 1 - 0.94 * std::exp(-5 * c) * std::cos(4 * M_PI * c);
}

// Picks the last tick before a fade-out begins. The opening fades from 100, hence 99; for k = 1
// the result is 279, which is 125 + 154, and slides fade from 154 + 1.
int TicImage(int k) { return k <= 0 ? 99 : CDureeDiapo * k + 104; }

TxJeuPromo::TxJeuPromo(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // The texts are translated here and stored, so a slide keeps the language in use when the game
    // was made.
    FDiapos = {
        Diapo(0xEC4A, Traduire(QStringLiteral("La puissance")),
              Traduire(QStringLiteral("De 1 à 50 utilisateurs et plus, plusieurs sociétés, éprouvé sur 34 millions de "
                                      "lignes : les listes s'ouvrent en moins de 2 secondes."))),
        Diapo(0xE8A5, Traduire(QStringLiteral("La facture électronique")),
              Traduire(QStringLiteral("Factur-X, UBL et CII, dépôt sur la plateforme agréée : prêt pour 2027."))),
        Diapo(0xE7BF, Traduire(QStringLiteral("La chaîne des ventes")),
              Traduire(QStringLiteral("Devis, commandes, bons de livraison, factures et avoirs : chaque document naît "
                                      "du précédent."))),
        Diapo(0xE806, Traduire(QStringLiteral("Les achats")),
              Traduire(QStringLiteral("Demandes de prix, commandes fournisseurs, réceptions, factures reçues pointées "
                                      "contre les bons."))),
        Diapo(0xE7B8, Traduire(QStringLiteral("Les articles")),
              Traduire(QStringLiteral("Familles, gammes, conditionnements, tarifs par client, codes-barres, "
                                      "composants : tout votre catalogue."))),
        Diapo(0xE81E, Traduire(QStringLiteral("Les stocks")),
              Traduire(QStringLiteral("Plusieurs dépôts, emplacements, inventaires, fabrications, réapprovisionnement."))),
        Diapo(0xE99A, Traduire(QStringLiteral("L'assistant IA")),
              Traduire(QStringLiteral("Posez vos questions sur vos données, en français : il répond avec vos chiffres."))),
        Diapo(0xE825, Traduire(QStringLiteral("Le financier")),
              Traduire(QStringLiteral("Échéanciers, règlements, relances, remises de chèques, prélèvements et "
                                      "virements SEPA."))),
        Diapo(0xE7EF, Traduire(QStringLiteral("Les droits")),
              Traduire(QStringLiteral("Comptes, groupes, droits par écran, prix d'achat cachés, remise maximale."))),
        Diapo(0xE790, Traduire(QStringLiteral("À votre image")),
              Traduire(QStringLiteral("Cinq langues, six thèmes, vos éditions paramétrables."))),
    };
    PreparerIcone();
    FImage = 0;
    FTick = ImagesFixes() ? TicImage(0) : 0;
}

// The program's icon is its brand mark: drawn once into a transparent,
// premultiplied square, then only scaled while it plays.
void TxJeuPromo::PreparerIcone()
{
    const int l = std::max(32, Arrondi(0.42 * std::min(FW, FH)));
    QImage image(l, l, QImage::Format_ARGB32_Premultiplied);
    // A null image means the allocation failed; the opening then plays with its text alone.
    if (image.isNull()) {
        FIcone = QImage();
        return;
    }
    // A new QImage has undefined pixels, so it must be cleared before the mark is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double sigle = l * 0.8;
    DessinerSigle(p, (l - LargeurSigle(sigle)) / 2, l * 0.82, sigle, Hex(0xFF0000));
    p.end();
    FIcone = image;
}

// Gives 0 during the opening, then the slide number from 1: tick 124 gives 0, 125 to 299 give 1,
// and 300 gives 2.
int TxJeuPromo::Phase() const
{
    if (FTick < COuverture)
        return 0;
    return (FTick - COuverture) / CDureeDiapo + 1;
}

// At a width of 280 the title is 20 pixels high at full zoom and 15 at 0.75; the floor of 10 keeps
// narrow areas legible.
int TxJeuPromo::HauteurTitre(double zoom) const { return std::max(10, Arrondi(FW / 14.0 * zoom)); }

int TxJeuPromo::HauteurPhrase(double zoom) const { return std::max(8, Arrondi(FW / 22.0 * zoom)); }

void TxJeuPromo::Pas()
{
    if (ImagesFixes()) {
        // The cycle has one picture more than there are slides, because picture 0 is the opening.
        FImage = (FImage + 1) % (NbDiapos() + 1);
        FTick = TicImage(FImage);
        return;
    }
    ++FTick;
    // With ten slides the counter returns to 0 at 125 + 1750 = 1875.
    if (FTick >= COuverture + CDureeDiapo * NbDiapos())
        FTick = 0;
}

void TxJeuPromo::DessinerJeu()
{
    FCanvas->save();
    FCanvas->setBrush(Qt::NoBrush);
    // The upper bound keeps the slide index inside the list if FTick is set past the end; such a
    // tick draws the end of the opening instead.
    if (FTick >= COuverture && (FTick - COuverture) / CDureeDiapo < NbDiapos())
        DessinerDiapo((FTick - COuverture) / CDureeDiapo, (FTick - COuverture) % CDureeDiapo);
    else
        DessinerOuverture(std::min(FTick, COuverture - 1));
    FCanvas->restore();
}

void TxJeuPromo::DessinerOuverture(int a)
{
    double s = 1, o = 1;
    // The icon is fully opaque from tick 9 while it is still bouncing. From tick 100 it fades over
    // 25 ticks, so tick 124 still shows 4 percent.
    if (a <= 29) {
        s = Rebond(a / 30.0);
        o = Borner(a / 9.0);
    } else if (a >= 100) {
        o = Borner(1 - (a - 100) / 25.0);
    }
    QPainter& p = *FCanvas;
    if (!FIcone.isNull() && o > 0) {
        const int d = std::max(2, Arrondi(FIcone.width() * s));
        const int gauche = FW / 2 - d / 2;
        const int haut = (FH / 2 - FH / 12) - d / 2;
        p.save();
        p.setOpacity(Arrondi(o * 255) / 255.0);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Calls made straight on the painter must add FDx and FDy themselves, whereas Pave and
        // Disque are given coordinates without them.
        p.drawImage(QRect(gauche + FDx, haut + FDy, d, d), FIcone);
        p.restore();
    }
    if (a < 30)
        return;
    // The line fades in over ticks 30 to 50, then shares the icon's fade-out. Its fade is a colour
    // mixed with the background, not an opacity.
    const double w = a < 100 ? Borner((a - 30) / 20.0) : o;
    QFont f(Polices().Nom);
    f.setPixelSize(std::max(8, FW / 22));
    p.setFont(f);
    p.setPen(VersQColor(Melanger(FFond, Couleurs().RailTexteFaible, float(w))));
    const int haut = FH / 2 + FH / 6;
    EcrireTexte(p, Traduire(QStringLiteral("Gestion de garage")),
                QRect(FW / 10 + FDx, haut + FDy, FW - 2 * (FW / 10), FH / 8), Qt::AlignHCenter | Qt::AlignVCenter | ftLigneSeule);
}

void TxJeuPromo::DessinerDiapo(int i, int t)
{
    double z = 1, v = 1;
    // Zoom and fade enter together: at t = 15 the easing gives 0.875, so the zoom is about 0.97.
    // The exit only fades, reaching one half at t = 165.
    if (t < 30) {
        const double e = Adoucir(t / 30.0);
        z = 0.75 + 0.25 * e;
        v = e;
    } else if (t >= 155) {
        v = Borner(1 - (t - 155) / 20.0);
    }
    // True on the first tick of a slide, where the easing is still 0.
    if (v <= 0)
        return;
    QPainter& p = *FCanvas;
    const TxCouleursTheme& pal = Couleurs();
    const TColor c = Melanger(FFond, pal.RailTexte, float(v));
    const TxDiapo& d = FDiapos[i];
    // The glyph's box keeps its full size while only the character zooms, so the bar below stays
    // at the same height during the entry.
    const int g = CoteGlyphe();
    DessinerGlyphe(p, d.Glyphe, QRect(FW / 2 - g + FDx, FH / 5 + FDy, 2 * g, g), std::max(8, Arrondi(g * z)), c);
    int y = FH / 5 + g + FH / 30;
    const int b = Arrondi(FW / 6.0 * z);
    Pave(FW / 2 - b / 2, y, b, std::max(2, FH / 120), Melanger(FFond, pal.Accent, float(v)));
    y += FH / 24;
    const int h = HauteurTitre(z);
    QFont titre(Polices().NomTitre);
    titre.setPixelSize(h);
    titre.setBold(true);
    p.setFont(titre);
    p.setPen(VersQColor(c));
    EcrireTexte(p, d.Titre, QRect(FW / 12 + FDx, y + FDy, FW - 2 * (FW / 12), 2 * h + 4),
                Qt::AlignHCenter | Qt::AlignTop | ftCoupureMots);
    // Two title lines are reserved even for a short title. Since h follows the zoom, the phrase
    // slides down a little as the slide enters.
    y += 2 * h + FH / 30;
    QFont phrase(Polices().Nom);
    phrase.setPixelSize(HauteurPhrase(z));
    p.setFont(phrase);
    p.setPen(VersQColor(Melanger(FFond, Melanger(pal.RailFond, pal.RailTexte, 0.82f), float(v))));
    // The box ends an eighth of the height above the bottom, clear of the dots, and its height is
    // held at 0 when a low area leaves no room.
    EcrireTexte(p, d.Texte, QRect(FW / 10 + FDx, y + FDy, FW - 2 * (FW / 10), std::max(0, FH - FH / 8 - y)),
                Qt::AlignHCenter | Qt::AlignTop | ftCoupureMots);
    const int n = NbDiapos();
    const int ecart = EcartPoints(), rayon = RayonPoints();
    const int yp = FH - std::max(10, FH / 18);
    // The row is centred: ten dots 12 pixels apart run from 54 left of the middle to 54 right of
    // it. The current slide's dot is the strongest, and all fade with the slide.
    for (int k = 0; k < n; ++k)
        Disque(FW / 2 - ((n - 1) * ecart) / 2 + k * ecart, yp, rayon,
               Melanger(FFond, pal.RailTexte, float(k == i ? v : 0.3 * v)));
}

} // namespace zov
