/*
 * Advances the scene one tick per Pas: barrels roll first, then the climber either climbs or
 * dodges, is tested for a hit, walks and looks for a ladder. Heights come from HauteurPlateforme,
 * which turns an x into a y on a slope, so walking, leaving a ladder and drawing agree. Barrels go
 * down the platform indices from 4 to 0 while the climber goes up them. A jump and a climb never
 * overlap: a ladder is taken only with FMSaut at 0, and a climbing tick ends before Esquiver.
 */
#include "games/Donkey.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

constexpr double CVitesseTonneau = 2.4;
constexpr double CMarche = 1.2;
constexpr double CMontee = 1.6;
constexpr int CDureeSaut = 18;
constexpr double CHauteurSaut = 22;
// Serves twice: as the half width of a hit in pixels, and in Esquiver as the ticks of warning
// before a barrel arrives.
constexpr double CPortee = 9;

} // namespace

TxJeuDonkey::TxJeuDonkey(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    for (int i = 0; i < 5; ++i) {
        TPlateforme& p = FPlats[i];
        // With FH = 300 the raised ends lie at y = 270, 222, 174, 126 and 78.
        p.Y = FH - 30 - i * ((FH - 60) / 5);
        p.Pente = i % 2 == 0 ? 0.06 : -0.06;
        p.X1 = i == 4 ? 90 : 16;
        p.X2 = FW - 16;
    }
    FEchelles = {QPoint(FW - 60, 0), QPoint(60, 1), QPoint(FW - 60, 2), QPoint(60, 3)};
    Recommencer();
}

double TxJeuDonkey::HauteurPlateforme(int p, double x) const
{
    const TPlateforme& pl = FPlats[p];
    // The raised end is X1 when y grows with x and X2 otherwise, so the added term is never
    // negative between the two ends.
    return pl.Y + (x - (pl.Pente > 0 ? pl.X1 : pl.X2)) * pl.Pente;
}

void TxJeuDonkey::Recommencer()
{
    FMx = 30;
    FMPlat = 0;
    FMDir = 1;
    FMSaut = 0;
    FGrimpe = false;
    FMy = HauteurPlateforme(0, 30);
    FScore = 0;
}

void TxJeuDonkey::Rouler()
{
    for (int i = 0; i < FTonneaux.size();) {
        TTonneau& t = FTonneaux[i];
        t.X += t.Dir * CVitesseTonneau;
        const TPlateforme& p = FPlats[t.Plat];
        if (t.X >= p.X1 + 6 && t.X <= p.X2 - 6) {
            ++i;
            continue;
        }
        if (t.Plat == 0) {
            FTonneaux.removeAt(i);
            continue;
        }
        --t.Plat;
        t.Dir = -t.Dir;
        const TPlateforme& dessous = FPlats[t.Plat];
        // Lands inside the 6 pixel margin tested above, or the barrel would drop again on the next
        // tick: leaving platform 1 at x = 21, it restarts at 24.
        t.X = std::clamp(t.X, double(dessous.X1 + 8), double(dessous.X2 - 8));
        ++i;
    }
}

// A climbing figure only climbs: no barrel hits it and it does not jump.
bool TxJeuDonkey::Grimper()
{
    if (!FGrimpe)
        return false;
    FMy -= CMontee;
    if (FMy <= HauteurPlateforme(FMPlat + 1, FMx)) {
        ++FMPlat;
        FGrimpe = false;
        // The top platform has no ladder, so this default holds there.
        FMDir = -1;
        for (const QPoint& e : FEchelles)
            if (e.y() == FMPlat)
                FMDir = e.x() < FMx ? -1 : 1;
    }
    FBras = FTick % 80 < 10;
    return true;
}

void TxJeuDonkey::Esquiver()
{
    bool danger = false;
    for (const TTonneau& t : FTonneaux) {
        if (t.Plat != FMPlat || (t.X - FMx) * t.Dir >= 0)
            continue;
        // Closing speed per tick: 2.4 when the jump is made on the spot, 2.4 + 1.2 = 3.6 head on.
        // The jump thus starts within 21.6 or 32.4 pixels.
        const double c = t.Dir == FMDir ? CVitesseTonneau : 3.6;
        if (std::abs(t.X - FMx) < CPortee * c) {
            danger = true;
            if (FMSaut == 0)
                FSautSurPlace = t.Dir == FMDir;
        }
    }
    if (danger && FMSaut == 0)
        FMSaut = CDureeSaut;
}

bool TxJeuDonkey::Heurte() const
{
    // FMSaut counts down from 18; between 15 and 4 the figure is at least 11 pixels up and barrels
    // pass below.
    if (FMSaut >= 4 && FMSaut <= 15)
        return false;
    for (const TTonneau& t : FTonneaux)
        if (t.Plat == FMPlat && std::abs(t.X - FMx) < CPortee)
            return true;
    return false;
}

void TxJeuDonkey::Pas()
{
    ++FTick;
    if (FTick % 80 == 0)
        FTonneaux << TTonneau{double(FPlats[4].X1 + 12), 4, 1};
    Rouler();
    if (Grimper())
        return;
    if (FMSaut > 0)
        --FMSaut;
    Esquiver();
    if (Heurte()) {
        Recommencer();
        FTonneaux.clear();
        return;
    }
    // Walking along with the barrel would keep it within reach for 15 ticks, longer than the 12
    // protected ones; standing still cuts that to about 8.
    if (!(FMSaut > 0 && FSautSurPlace))
        FMx += FMDir * CMarche;
    // The 3 pixel tolerance exceeds the 1.2 pixel step, so a walking figure cannot step over a
    // ladder.
    if (FMSaut == 0)
        for (const QPoint& e : FEchelles)
            if (e.y() == FMPlat && std::abs(e.x() - FMx) < 3) {
                FGrimpe = true;
                FMx = e.x();
            }
    if (FMPlat == 4 && FMx < 110) {
        // Recommencer zeroes the score, so it is carried across by hand; the barrels keep rolling.
        const int score = FScore + 500;
        Recommencer();
        FScore = score;
    }
    const TPlateforme& p = FPlats[FMPlat];
    if (FMx < p.X1 + 8)
        FMDir = 1;
    if (FMx > p.X2 - 8)
        FMDir = -1;
    FMy = HauteurPlateforme(FMPlat, FMx) - (FMSaut > 0 ? CHauteurSaut * std::sin(M_PI * FMSaut / CDureeSaut) : 0);
    FBras = FTick % 80 < 10;
}

void TxJeuDonkey::DessinerJeu()
{
    const auto h = [this](int p, double x) { return int(std::lround(HauteurPlateforme(p, x))); };
    for (int p = 0; p < 5; ++p)
        Trait(FPlats[p].X1, h(p, FPlats[p].X1), FPlats[p].X2, h(p, FPlats[p].X2), Hex(0xFF0000), 5);
    const TColor echelle = Hex(0x5FD6E6);
    for (const QPoint& e : FEchelles) {
        const int x = e.x(), p = e.y();
        const int bas = h(p, x), haut = h(p + 1, x);
        Trait(x - 5, bas, x - 5, haut, echelle, 1);
        Trait(x + 5, bas, x + 5, haut, echelle, 1);
        for (int y = haut + 8; y < bas; y += 10)
            Trait(x - 5, y, x + 5, y, echelle, 1);
    }
    const int y4 = FPlats[4].Y;
    const TColor brun = Hex(0x8A5A2B);
    Pave(26, y4 - 40, 44, 34, brun);
    Pave(36, y4 - 30, 24, 14, Melanger(brun, Hex(0xFFE066), 0.4f));
    const int a = FBras ? 26 : 8;
    Pave(14, y4 - 22 - a, 12, 20, brun);
    Pave(70, y4 - 22 - a, 12, 20, brun);
    Pave(110, y4 - 26, 12, 20, Hex(0xFF44AA));
    Pave(109, y4 - 32, 14, 7, Hex(0xFFE066));
    const TColor bande = Melanger(brun, Hex(0xFFFFFF), 0.5f);
    for (const TTonneau& t : FTonneaux) {
        const int x = int(std::lround(t.X)), y = h(t.Plat, t.X) - 7;
        Disque(x, y, 7, brun);
        Trait(x - 7, y, x + 7, y, bande, 1);
    }
    const int x = int(std::lround(FMx)), y = int(std::lround(FMy));
    Pave(x - 5, y - 18, 10, 8, Hex(0xFF0000));
    Pave(x - 5, y - 10, 10, 10, Hex(0x4AA3FF));
    Pave(x - 4, y - 14, 8, 5, Hex(0xF0C8A0));
}

} // namespace zov
