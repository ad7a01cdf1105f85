/*
 * Gives the report windows their common look: fonts with fallbacks, a light palette, centring,
 * button rows, message boxes and the information or error band. Font names pass through a cached
 * lookup and a substitute before a QFont is built, and the painting functions take their scale
 * from the caller, so they also work outside a window. The band is split into measuring, close box
 * and painting, which share the same margins and must change together.
 */
#include "ui/impression/FenetresEdition.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Polices.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

// The faces are tried in order of preference; the last resort is returned without checking that it
// is installed.
QString Premiere(std::initializer_list<const char*> faces, const char* sinon)
{
    for (const char* f : faces)
        if (PoliceInstallee(QString::fromLatin1(f)))
            return QString::fromLatin1(f);
    return QString::fromLatin1(sinon);
}

int Px(double v, double echelle) { return int(std::nearbyint(v * echelle)); }

} // namespace

// Asking the font database walks fontconfig's substitutions each time: the
// answers are kept per name for the life of the program.
static bool FamillePresente(const QString& nom)
{
    static QHash<QString, bool> reponses;
    // Family names are matched without regard to case, so the lower-case key lets all spellings
    // share one answer.
    const QString cle = nom.toLower();
    const auto i = reponses.constFind(cle);
    if (i != reponses.constEnd())
        return *i;
    const bool r = QFontDatabase::hasFamily(nom);
    reponses.insert(cle, r);
    return r;
}

bool PoliceInstallee(const QString& nom)
{
    const QString n = Rogner(nom);
    if (n.isEmpty())
        return false;
    if (FamillePresente(n))
        return true;
    // A face also counts as installed through its substitute, which PoserPolice then uses in its
    // place.
    const QString substitut = SubstitutPolice(n);
    return !substitut.isEmpty() && FamillePresente(substitut);
}

QString PoliceTexte()
{
    // Chosen at the first call and kept, so later calls cost no font lookup.
    static const QString f = Premiere({"Segoe UI Variable Text", "Segoe UI"}, "Tahoma");
    return f;
}
QString PoliceTitre()
{
    static const QString f = Premiere({"Segoe UI Variable Display", "Segoe UI Semibold", "Segoe UI"}, "Tahoma");
    return f;
}
QString PoliceCode()
{
    static const QString f = Premiere({"Cascadia Mono", "Consolas"}, "Courier New");
    return f;
}

void PoserPolice(QFont& police, const QString& nom, double points, bool gras, double echelle)
{
    const QString substitut = SubstitutPolice(nom);
    // The requested name is kept when it is present or has no substitute; Qt then picks the
    // nearest font itself.
    police = QFont(FamillePresente(nom) || substitut.isEmpty() ? nom : substitut);
    // Points become pixels at 96 dpi, then are scaled: 9 points give 12 pixels, or 15 at scale
    // 1.25. Qt refuses a pixel size of 0, hence the minimum of 1.
    police.setPixelSize(std::max(1, int(std::lround(points * 96 / 72 * echelle))));
    police.setBold(gras);
}

void PoserPolice(QPainter& p, const QString& nom, double points, bool gras, TColor couleur, double echelle)
{
    QFont f;
    PoserPolice(f, nom, points, gras, echelle);
    p.setFont(f);
    p.setPen(VersQColor(couleur));
}

void PeindreGlyphe(QPainter& p, int code, const QRect& r, TColor couleur, double echelle)
{
    DessinerGlyphe(p, code, r, std::max(1, Px(16, echelle)), couleur);
}

void HabillerFenetre(QWidget* fenetre, TColor fond)
{
    // the report windows stay light whatever the theme: their page is paper
    QPalette pal(QColor(0xF3, 0xF4, 0xF6), VersQColor(fond));
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(r, QColor(0x1B, 0x23, 0x2E));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xFA, 0xFB, 0xFC));
    pal.setColor(QPalette::Highlight, QColor(0xD6, 0xE6, 0xF8));
    pal.setColor(QPalette::HighlightedText, QColor(0x1B, 0x23, 0x2E));
    // setColor without a group writes all groups, so the disabled inks must be set after the
    // normal ones or they would be overwritten.
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, r, QColor(0xA7, 0xB0, 0xBB));
    fenetre->setPalette(pal);
    fenetre->setAutoFillBackground(true);
    QFont f;
    PoserPolice(f, PoliceTexte(), 9, false, PixelsParPouce(fenetre) / 96.0);
    fenetre->setFont(f);
}

void CentrerFenetre(QWidget* fenetre)
{
    QWidget* parent = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    const QRect zone = ZoneDeTravail(parent ? parent->geometry().center() : QCursor::pos());
    QRect r = fenetre->frameGeometry();
    r.moveCenter(parent ? parent->geometry().center() : zone.center());
    // A window larger than the work area would give clamp an upper bound below the lower one,
    // which is undefined. The max prevents it: with an area from 0 to 1919 and a width of 2200,
    // both bounds become 0 and the left edge stays visible.
    r.moveLeft(std::clamp(r.left(), zone.left(), std::max(zone.left(), zone.right() - r.width())));
    r.moveTop(std::clamp(r.top(), zone.top(), std::max(zone.top(), zone.bottom() - r.height())));
    fenetre->move(r.topLeft());
}

// Lays the row out from its right edge but returns the rectangles in the order of the widths.
// Widths 100 and 80 with droite 400 and ecart 10 put the second at x = 320 and the first at 400 -
// 90 - 100 = 210.
QVector<QRect> DisposerBoutons(const QVector<int>& largeurs, int droite, int haut, int hauteur, int ecart)
{
    QVector<QRect> r(largeurs.size());
    int bord = droite;
    for (qsizetype i = largeurs.size() - 1; i >= 0; --i) {
        r[i] = QRect(bord - largeurs[i], haut, largeurs[i], hauteur);
        bord -= largeurs[i] + ecart;
    }
    return r;
}

void MontrerMessage(const TxMessageBoite& message, const QString& titre, TxSorteQuestion sorte)
{
    switch (sorte) {
    case sqErreur:
        // Only the error case fills in a blank title here; the others pass it on as it is.
        AfficherErreur(message, titre.isEmpty() ? Traduire(QStringLiteral("Erreur")) : titre);
        break;
    case sqAlerte:
        Alerter(message, titre);
        break;
    default:
        Informer(message, titre);
        break;
    }
}

bool DemanderConfirmation(const TxMessageBoite& boite, const QString& titre, bool nonParDefaut, TxSorteQuestion sorte,
                          TxGenreBouton genreOui)
{
    const QString message = boite.Texte();
    static const TxGenreDialogue genres[] = {TxGenreDialogue::gdInfo, TxGenreDialogue::gdQuestion,
                                             TxGenreDialogue::gdAlerte, TxGenreDialogue::gdErreur};
    // The table is indexed by the value of sorte, so its order must follow that enum; values above
    // 3 fall on the error kind.
    const TxGenreDialogue genre = genres[std::min<int>(sorte, 3)];
    // The text wraps at 380 and its height sets the window's: 24 above it, 24 between it and the
    // buttons, and 20 below them.
    const int h = std::max(HauteurTexte(message, 380), 40);
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(titre.isEmpty() ? TitreParDefaut(genre) : titre, 480, h + Mesures().HauteurBouton + 68));
    auto* pastille = new TxPastilleDialogue(f.get());
    pastille->SetGenre(genre);
    const int ppp = PixelsParPouce(f.get());
    pastille->setGeometry(Echelle(24, ppp), Echelle(22, ppp), Echelle(44, ppp), Echelle(44, ppp));
    AjouterEtiquette(f.get(), message, 76, 24, 380, TxRoleTexte::rtCorps);
    const int y = h + 48;
    TZov_Bouton* oui = AjouterBouton(f.get(), Traduire(QStringLiteral("Oui")), 460 - 120, y, 120, genreOui);
    oui->SetModalResult(mrYes);
    oui->setObjectName(QStringLiteral("oui"));
    // Its right edge is at 220 + 110 = 330, which leaves 10 before "Oui" at 340.
    TZov_Bouton* non = AjouterBouton(f.get(), Traduire(QStringLiteral("Non")), 460 - 240, y, 110,
                                     TxGenreBouton::gbSecondaire);
    non->SetModalResult(mrNo);
    non->setObjectName(QStringLiteral("non"));
    f->SetTag(nonParDefaut ? mrNo : mrYes);
    (nonParDefaut ? non : oui)->setFocus();
    // Any result other than mrYes counts as a refusal. The window is freed with its children on
    // return.
    return MontrerModal(f.get()) == mrYes;
}

QRect RectFermerBandeau(const QRect& r, double echelle)
{
    const int c = Px(24, echelle);
    // With a band of 400 from x = 0 at scale 1, the box covers 368 to 391, leaving 8 pixels at its
    // right.
    return QRect(r.right() - Px(8, echelle) - c + 1, r.top() + Px(8, echelle), c, c);
}

int HauteurBandeau(int largeur, const QString& texte, double echelle)
{
    QFont f;
    PoserPolice(f, PoliceTexte(), 9, false, echelle);
    const QFontMetrics fm(f);
    // The room PeindreBandeau takes beside the text: 12 + 20 + 10 for the glyph at the left, 8 +
    // 24 + 8 for the close box at the right.
    const int utile = std::max(1, largeur - Px(42 + 40, echelle));
    const QRect r = fm.boundingRect(QRect(0, 0, utile, 100000), Qt::TextWordWrap, texte);
    // A text 16 high would need 36 and gets the minimum of 40; one 30 high gets 50.
    return std::max(Px(40, echelle), r.height() + Px(20, echelle));
}

TColor FondBandeau(bool erreur) { return erreur ? Hex(0xFDE7E7) : Hex(0xE8F1FB); }

void PeindreBandeau(QPainter& p, const QRect& r, const QString& texte, bool erreur, bool survolFermer, double echelle,
                    bool avecFermer, const QString& lien, bool survolLien)
{
    p.fillRect(r, VersQColor(FondBandeau(erreur)));
    const TColor encre = erreur ? Hex(0x8A1C1C) : Hex(0x1B4F8A);
    const QRect glyphe(r.left() + Px(12, echelle), r.top() + Px(10, echelle), Px(20, echelle), Px(20, echelle));
    PeindreGlyphe(p, erreur ? GlypheErreur : GlypheInfo, glyphe, encre, echelle);
    // The right limit of what is still free: the close box, then the link, each move it left, and
    // the text takes what remains.
    int droite = r.right() - Px(12, echelle);
    if (avecFermer) {
        const QRect f = RectFermerBandeau(r, echelle);
        if (survolFermer)
            p.fillRect(f, VersQColor(Assombrir(FondBandeau(erreur), 0.08f)));
        PeindreGlyphe(p, GlypheAnnuler, f, encre, echelle * 0.8);
        droite = f.left() - Px(8, echelle);
    }
    PoserPolice(p, PoliceTexte(), 9, false, encre, echelle);
    if (!lien.isEmpty()) {
        QFont f = p.font();
        f.setUnderline(survolLien);
        p.setFont(f);
        const int l = p.fontMetrics().horizontalAdvance(lien);
        p.drawText(QRect(droite - l, r.top(), l, r.height()), Qt::AlignVCenter, lien);
        droite -= l + Px(12, echelle);
        // The underline belongs to the hovered link only and is removed before the text is drawn
        // with the same font.
        f.setUnderline(false);
        p.setFont(f);
    }
    const QRect t(glyphe.right() + Px(10, echelle), r.top() + Px(10, echelle),
                  droite - glyphe.right() - Px(10, echelle), r.height() - Px(20, echelle));
    p.drawText(t, Qt::TextWordWrap | Qt::AlignVCenter, texte);
}

} // namespace zov
