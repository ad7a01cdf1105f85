/*
 * Keeps the look of the whole process in one state object: live palette, metrics, font faces, and
 * the values tests force for DPI, work area and installed families. AppliquerTheme fills that
 * state from the constant palettes and a font lookup; the accessors return references into it, so
 * painting code sees whatever was applied last. The screen helpers answer from a forced value
 * first and from Qt otherwise. DansLaZone builds on them through Echelle, which turns 96 dpi
 * lengths into device pixels.
 */
#include "ui/foundation/Theme.h"
#include "core/Types.h"
#include "platform/rtl/Polices.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Role values of the six themes, $00BBGGRR, roles in the order of
// TxCouleursTheme.
constexpr TxCouleursTheme CPalettes[6] = {
    // Classique
    {
        0x00F8F6F4, 0x00F8F6F4, 0x00FFFFFF, 0x00FCFBFA, 0x00F9F3EE, 0x00EDE8E4, 0x00DAD1C9,
        0x002E231B, 0x0085766A, 0x00FFFFFF, 0x00C46F1F, 0x00D8802C, 0x00A65C17, 0x00FBF1E8,
        0x00281E16, 0x003B2D22, 0x00F2ECE7, 0x00A6978A, 0x00382A1F, 0x001A130E, 0x00C46F1F,
        0x004E871D, 0x000462B3, 0x002828C9, 0x0023170F, 0x00E8E8FD,
    },
    // Cryo
    {
        0x00201209, 0x00201209, 0x003A2316, 0x00462B1B, 0x005A3A25, 0x00442A1C, 0x00704A2F,
        0x00EBE7E5, 0x00D6C4B8, 0x00FFFFFF, 0x00E09E4A, 0x00E8AE63, 0x00C4853A, 0x00482E1C,
        0x00170C06, 0x003A2316, 0x00EBE7E5, 0x00B59D8E, 0x00301B0E, 0x000D0603, 0x00E09E4A,
        0x005EC522, 0x0008B3EA, 0x001A00E2, 0x00000000, 0x00E8E8FD,
    },
    // Zov Dark
    {
        0x00000000, 0x00000000, 0x00141211, 0x001C1917, 0x0025211F, 0x00201C1A, 0x00332D2A,
        0x00F3F2F2, 0x00BFB8B5, 0x00FFFFFF, 0x00E09E4A, 0x00E8AE63, 0x00C4853A, 0x002F2315,
        0x00000000, 0x00141211, 0x00F3F2F2, 0x008F8580, 0x00221E1C, 0x00000000, 0x00AAA29C,
        0x005EC522, 0x0008B3EA, 0x001A00E2, 0x00000000, 0x00E8E8FD,
    },
    // Sakura
    {
        0x00EEE3FF, 0x00EEE3FF, 0x00FAF6FF, 0x00EEE4FB, 0x00E0D0F8, 0x00D6C4F0, 0x00B592E8,
        0x0030124A, 0x0056307A, 0x00FFFFFF, 0x005B18C2, 0x006E30D0, 0x004E12A8, 0x00E3D5F8,
        0x0030124A, 0x0045255E, 0x00EEE3FF, 0x00C0A6D9, 0x003E1C5C, 0x00200A33, 0x005B18C2,
        0x003D8015, 0x000953B4, 0x00601BD8, 0x0030124A, 0x00E8E8FD,
    },
    // Synthwave
    {
        0x00EEE3FF, 0x00191022, 0x00FAF6FF, 0x00EEE4FB, 0x00E0D0F8, 0x00D6C4F0, 0x00B592E8,
        0x0030124A, 0x0056307A, 0x00FFFFFF, 0x005B18C2, 0x006E30D0, 0x004E12A8, 0x00E3D5F8,
        0x00100A14, 0x0022152A, 0x00CCB4E8, 0x00907AA0, 0x001D1224, 0x0008040A, 0x005B18C2,
        0x003D8015, 0x000953B4, 0x00601BD8, 0x00000000, 0x00E8E8FD,
    },
    // Vampire
    {
        0x00140A1A, 0x00140A1A, 0x0028163A, 0x002E1942, 0x0040255A, 0x00382044, 0x004F3070,
        0x00EFE7F5, 0x00CEB8E0, 0x00FFFFFF, 0x009948EC, 0x00AE6AF0, 0x008033D0, 0x00361E4A,
        0x00100610, 0x0020102A, 0x00EFE7F5, 0x00A58EC0, 0x001E0C22, 0x00080208, 0x009948EC,
        0x005EC522, 0x0008B3EA, 0x005A18E2, 0x00000000, 0x00E8E8FD,
    },
};

// Starts on palette 1, so colours can be read before any theme is applied; the font names stay
// empty and the sizes 0 until AppliquerTheme.
struct TxEtatTheme {
    TxCouleursTheme Couleurs = CPalettes[1];
    TxMesuresTheme Mesures;
    TxPolices Polices;
    uint8_t Theme = 1;
    int DpiForce = 0;
    QRect ZoneForcee;
    // Without a value the system's font database answers. A list that is set but empty means that
    // no family is installed.
    std::optional<QStringList> Installees;
};

TxEtatTheme& Etat()
{
    // Created at the first call, so the state exists for whichever caller comes first, whatever
    // the order of static initialisation.
    static TxEtatTheme etat;
    return etat;
}

const char* const CNoms[6] = {"Classique", "Cryo", "Zov Dark", "Sakura", "Synthwave", "Vampire"};
const char* const CCles[6] = {"CLASSIQUE", "CRYO", "ZOVDARK", "SAKURA", "SYNTHWAVE", "VAMPIRE"};

// Maps an id onto a row of the tables: 0 to 5 stay as they are, anything else, such as -1 or 7,
// becomes 1.
int Colonne(int id) { return id >= 0 && id <= 5 ? id : 1; }

bool FamilleInstallee(const QString& famille)
{
    if (famille.isEmpty())
        return false;
    // A list set by a test replaces the system's altogether; both are asked without regard to case
    // on the test's side.
    const auto& injectees = Etat().Installees;
    if (injectees)
        return injectees->contains(famille, Qt::CaseInsensitive);
    return QFontDatabase::hasFamily(famille);
}

// Qt resolves a face through its substitutions, so a QFont naming "Segoe UI"
// draws with the stand-in.
void InstallerSubstitutions()
{
    // Qt keeps substitutions for the whole process, so one pass serves every later theme change.
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const QString& face : FacesSubstituees())
        QFont::insertSubstitution(face, SubstitutPolice(face));
}

} // namespace

// Red sits in the low byte: 0x00C46F1F gives red 0x1F, green 0x6F and blue 0xC4.
QColor VersQColor(TColor c, int alpha) { return QColor(Rouge(c), Vert(c), Bleu(c), alpha); }
// Alpha is dropped, as a TColor has no room for it.
TColor DeQColor(const QColor& c) { return Rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

TxCouleursTheme& Couleurs() { return Etat().Couleurs; }
TxMesuresTheme& Mesures() { return Etat().Mesures; }
TxPolices& Polices() { return Etat().Polices; }
uint8_t ThemeCourant() { return Etat().Theme; }
// Reads the constant table, not the live state, so another theme's colours can be shown without
// switching to it.
const TxCouleursTheme& PaletteDuTheme(int id) { return CPalettes[Colonne(id)]; }

QString NomTheme(int id) { return QString::fromLatin1(CNoms[Colonne(id)]); }
QString CleTheme(int id) { return QString::fromLatin1(CCles[Colonne(id)]); }

// Compares without regard to case. CLAIR and DOUX are also accepted and give theme 0; an unknown
// or empty key gives 1.
int ThemeDeCle(const QString& cle)
{
    const QString c = Rogner(cle);
    for (int id = 0; id < 6; ++id)
        if (c.compare(QLatin1String(CCles[id]), Qt::CaseInsensitive) == 0)
            return id;
    if (c.compare(QLatin1String("CLAIR"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("DOUX"), Qt::CaseInsensitive) == 0)
        return 0;
    return 1;
}

// The palette is copied, so changes made through Couleurs() last until the next choice of theme.
void ChoisirTheme(int id)
{
    Etat().Theme = uint8_t(id);
    Etat().Couleurs = CPalettes[Colonne(id)];
}

void AppliquerTheme(int id)
{
    ChoisirTheme(id);
    InstallerSubstitutions();
    // Back to the defaults of the struct, still in 96 dpi units; callers scale them when they use
    // them.
    Etat().Mesures = TxMesuresTheme();
    TxPolices& p = Etat().Polices;
    // The faces are looked up again at each call, which is how a list given to
    // DefinirPolicesInstallees takes effect.
    p.Nom = PremierePoliceDisponible({QStringLiteral("Segoe UI")}, QStringLiteral("Tahoma"));
    p.NomTitre = PremierePoliceDisponible({QStringLiteral("Segoe UI Semibold"), QStringLiteral("Segoe UI")}, QStringLiteral("Tahoma"));
    p.NomIcones = PremierePoliceDisponible({QStringLiteral("Segoe Fluent Icons"), QStringLiteral("Segoe MDL2 Assets")},
                                           QStringLiteral("Segoe UI Symbol"));
    p.NomMono = PremierePoliceDisponible({QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas")}, QStringLiteral("Courier New"));
    p.Taille = 9;
    p.TaillePetite = 8;
    p.TailleTitre = 12;
    p.TailleGrandTitre = 19;
}

bool PoliceDisponible(const QString& face)
{
    return FamilleInstallee(Rogner(face)) || FamilleInstallee(SubstitutPolice(face));
}

QString PremierePoliceDisponible(const QStringList& faces, const QString& defaut)
{
    for (const QString& f : faces)
        if (PoliceDisponible(f))
            return f;
    return defaut;
}

// Faces already held in Polices() stay as they are until AppliquerTheme runs again.
void DefinirPolicesInstallees(const std::optional<QStringList>& familles) { Etat().Installees = familles; }

// Takes the forced value, then the control's screen, then the primary one for a null control. A
// reading of 119.7 is rounded to 120; no screen or a zero reading gives 96, so callers can scale
// with the result directly.
int PixelsParPouce(const QWidget* controle)
{
    if (Etat().DpiForce > 0)
        return Etat().DpiForce;
    const QScreen* ecran = controle ? controle->screen() : QGuiApplication::primaryScreen();
    const int dpi = ecran ? int(std::lround(ecran->logicalDotsPerInch())) : 0;
    return dpi > 0 ? dpi : 96;
}

void ForcerPixelsParPouce(int dpi) { Etat().DpiForce = dpi > 0 ? dpi : 0; }

QRect ZoneDeTravail(const QPoint& point)
{
    if (!Etat().ZoneForcee.isEmpty())
        return Etat().ZoneForcee;
    // Null when the point lies on no screen, for instance in the gap beside a smaller monitor.
    const QScreen* ecran = QGuiApplication::screenAt(point);
    if (!ecran) {
        // Outside every monitor: the one whose edge lies nearest.
        qint64 meilleur = -1;
        for (const QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            // QRect::right() is the last column inside. For a 1920 x 1080 screen at the origin,
            // the point (2019, 500) has dx = 2019 - 1919 = 100 and dy = 0, so d is 10000. On a tie
            // the first screen of the list is kept.
            const qint64 dx = point.x() < g.left() ? g.left() - point.x() : point.x() > g.right() ? point.x() - g.right() : 0;
            const qint64 dy = point.y() < g.top() ? g.top() - point.y() : point.y() > g.bottom() ? point.y() - g.bottom() : 0;
            const qint64 d = dx * dx + dy * dy;
            if (meilleur < 0 || d < meilleur) {
                meilleur = d;
                ecran = s;
            }
        }
    }
    // An empty rectangle when there is no screen at all; DansLaZone then leaves its rectangle
    // unchanged.
    return ecran ? ecran->availableGeometry() : QRect();
}

void ForcerZoneDeTravail(const QRect& zone) { Etat().ZoneForcee = zone; }

QRect DansLaZone(const QWidget* fenetre, const QRect& rect, const QRect& zone)
{
    if (zone.isEmpty() || rect.isEmpty())
        return rect;
    QMargins cadre;
    // The real frame is known once the platform window exists and its two geometries differ.
    // Before that a framed window gets an estimate, and a frameless one keeps zero margins.
    if (fenetre && fenetre->testAttribute(Qt::WA_WState_Created) && fenetre->frameGeometry() != fenetre->geometry()) {
        const QRect f = fenetre->frameGeometry(), g = fenetre->geometry();
        cadre = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    } else if (!fenetre || !(fenetre->windowFlags() & Qt::FramelessWindowHint)) {
        const int ppp = PixelsParPouce(fenetre);
        cadre = QMargins(Echelle(8, ppp), Echelle(30, ppp), Echelle(8, ppp), Echelle(8, ppp));
    }
    // With a 1920 x 1040 area at the origin, 96 dpi and the estimated frame, the inside is 1904 x
    // 1002 at (8, 30). A client area 2000 wide at x = 100 becomes 1904 wide at x = 8.
    const QRect dedans = zone.marginsRemoved(cadre);
    const int l = std::min(rect.width(), dedans.width()), h = std::min(rect.height(), dedans.height());
    // The size is cut first, so the upper bound cannot fall below the lower one, which std::clamp
    // requires. The + 1 makes up for right() being the last column inside.
    const int x = std::clamp(rect.left(), dedans.left(), dedans.right() + 1 - l);
    const int y = std::clamp(rect.top(), dedans.top(), dedans.bottom() + 1 - h);
    return {x, y, l, h};
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return int(std::llround(double(int64_t(a) * b) / c));
}

// At 96 dpi the value comes back untouched; at 120 dpi a length of 34 is 42.5 and becomes 43.
int Echelle(int valeur, int dpi) { return dpi == 96 ? valeur : MulDiv(valeur, dpi, 96); }

// Setting 0 tints rows 1, 3, 5, setting 1 tints rows 0, 2, 4, and any other value tints none.
bool LigneColoree(int index)
{
    switch (Affichage().LignesColorees) {
    case 0: return index % 2 == 1;
    case 1: return index % 2 == 0;
    default: return false;
    }
}

} // namespace zov
