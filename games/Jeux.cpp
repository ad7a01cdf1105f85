/*
 * Provides what the games share: random numbers, drawing helpers, the table of games with its
 * rotation, and the widget that runs one game at a time. Lancer picks a key or takes a class,
 * Demarrer creates the game at the widget's size and starts the timer, Tic calls Pas and
 * paintEvent calls Dessiner. The drawing helpers work on FCanvas, which is set only for the
 * duration of Dessiner. The keys of games already shown are kept in a setting, so a game returns
 * only once the whole table has been shown, as long as that setting can be read and written.
 */
#include "games/Jeux.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "games/Arkanoid.h"
#include "games/Billard.h"
#include "games/Demineur.h"
#include "games/Donkey.h"
#include "games/Invaders.h"
#include "games/Jeu2048.h"
#include "games/Lode.h"
#include "games/Pacman.h"
#include "games/Snake.h"
#include "games/Tetris.h"
#include "ui/foundation/Dessin.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <random>

namespace zov {

namespace {

// One generator for all the games, created on first use with a random seed; SemerHasard makes its
// sequence repeatable.
std::mt19937& Generateur()
{
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// Empty by default. Returned by reference so that DefinirSuiteHasard can replace the function that
// Aleatoire consults.
std::function<int(int)>& Suite()
{
    static std::function<int(int)> suite;
    return suite;
}

// Cle is also the text saved in the list of games seen, so a renamed key no longer matches what
// was stored. Classe is a function, called only when the game is looked up.
struct TxEntreeJeu {
    const char* Cle;
    const TxClasseJeu* (*Classe)();
};

// The rotation's table, in its order.
const TxEntreeJeu CJeux[] = {
    {"TETRIS", ClasseJeu<TxJeuTetris>},     {"INVADERS", ClasseJeu<TxJeuInvaders>}, {"GALAGA", ClasseJeu<TxJeuGalaga>},
    {"ARKANOID", ClasseJeu<TxJeuArkanoid>}, {"PACMAN", ClasseJeu<TxJeuPacman>},     {"BILLARD", ClasseJeu<TxJeuBillard>},
    {"DONKEY", ClasseJeu<TxJeuDonkey>},     {"LODERUNNER", ClasseJeu<TxJeuLode>},   {"SNAKE", ClasseJeu<TxJeuSnake>},
    {"2048", ClasseJeu<TxJeu2048>},         {"DEMINEUR", ClasseJeu<TxJeuDemineur>},
};

// Returns 0 for a key the games do not use; keyPressEvent then leaves the event to QWidget.
int CodeTouche(int cle)
{
    switch (cle) {
    case Qt::Key_Space:
        return tjEspace;
    case Qt::Key_Left:
        return tjGauche;
    case Qt::Key_Up:
        return tjHaut;
    case Qt::Key_Right:
        return tjDroite;
    case Qt::Key_Down:
        return tjBas;
    default:
        return 0;
    }
}

} // namespace

// Returns a value from 0 to n - 1, or 0 without drawing anything when n is 1 or less.
int Aleatoire(int n)
{
    if (n <= 1)
        return 0;
    if (const auto& suite = Suite()) {
        const int v = suite(n) % n;
        // The remainder keeps the sign of the dividend in C++: -3 with n = 5 gives -3, brought
        // back to 2.
        return v < 0 ? v + n : v;
    }
    return std::uniform_int_distribution<int>(0, n - 1)(Generateur());
}

// Goes from 0 to 0.999999 in steps of a millionth, never 1. It passes through Aleatoire, so a
// scripted sequence drives it too.
double Hasard()
{
    constexpr int pas = 1000000;
    return Aleatoire(pas) / double(pas);
}

void SemerHasard(uint32_t graine)
{
    Generateur().seed(graine);
}

// While a function is installed the generator is not consulted, whatever its seed; an empty
// function hands the draws back to it.
void DefinirSuiteHasard(std::function<int(int n)> suite)
{
    Suite() = std::move(suite);
}

// The floor of 120 applies whatever the caller asks for, so the games' layouts can subtract their
// margins from FW and FH.
TxJeuDemo::TxJeuDemo(int largeur, int hauteur) : FW(std::max(largeur, 120)), FH(std::max(hauteur, 120)) {}

// Sets the painter, the offset and the background that the helpers below use. They dereference
// FCanvas without a test, so they may be called only from within DessinerJeu.
void TxJeuDemo::Dessiner(QPainter& p, int dx, int dy, TColor fond)
{
    FCanvas = &p;
    FFond = fond;
    FDx = dx;
    FDy = dy;
    DessinerJeu();
    FCanvas = nullptr;
}

void TxJeuDemo::Pave(int x, int y, int largeur, int hauteur, TColor c)
{
    if (largeur > 0 && hauteur > 0)
        FCanvas->fillRect(QRect(x + FDx, y + FDy, largeur, hauteur), VersQColor(c));
}

void TxJeuDemo::Disque(int x, int y, int rayon, TColor c)
{
    FCanvas->save();
    FCanvas->setRenderHint(QPainter::Antialiasing, true);
    FCanvas->setPen(Qt::NoPen);
    FCanvas->setBrush(VersQColor(c));
    // The side of 2 * rayon + 1 centres the disc on pixel x: a radius of 7 covers x - 7 to x + 7.
    FCanvas->drawEllipse(QRectF(x - rayon + FDx, y - rayon + FDy, 2 * rayon + 1, 2 * rayon + 1));
    FCanvas->restore();
}

void TxJeuDemo::Trait(int x1, int y1, int x2, int y2, TColor c, int epaisseur)
{
    FCanvas->save();
    FCanvas->setRenderHint(QPainter::Antialiasing, true);
    // Qt treats a pen of width 0 as a cosmetic pen, so the width is kept at 1 or more.
    FCanvas->setPen(QPen(VersQColor(c), std::max(1, epaisseur)));
    FCanvas->drawLine(QPoint(x1 + FDx, y1 + FDy), QPoint(x2 + FDx, y2 + FDy));
    FCanvas->restore();
}

void TxJeuDemo::Contour(int x, int y, int largeur, int hauteur, TColor c)
{
    // The outline's pixels lie inside the box, as a Windows Rectangle does.
    if (largeur <= 0 || hauteur <= 0)
        return;
    FCanvas->save();
    FCanvas->setRenderHint(QPainter::Antialiasing, false);
    FCanvas->setPen(QPen(VersQColor(c), 1));
    FCanvas->setBrush(Qt::NoBrush);
    // A one pixel pen draws one pixel beyond the QRect's size, hence the - 1: a width of 10 fills
    // x to x + 9.
    FCanvas->drawRect(QRect(x + FDx, y + FDy, largeur - 1, hauteur - 1));
    FCanvas->restore();
}

void TxJeuDemo::Polygone(const QVector<QPoint>& points, TColor c)
{
    QPolygon poly;
    for (const QPoint& pt : points)
        poly << QPoint(pt.x() + FDx, pt.y() + FDy);
    FCanvas->save();
    FCanvas->setRenderHint(QPainter::Antialiasing, true);
    FCanvas->setPen(Qt::NoPen);
    FCanvas->setBrush(VersQColor(c));
    FCanvas->drawPolygon(poly);
    FCanvas->restore();
}

void TxJeuDemo::Ecrire(int x, int y, int largeur, int hauteur, const QString& texte, int hauteurCaractere, TColor c)
{
    FCanvas->save();
    QFont f(Polices().Nom);
    // Sized in pixels, so the text follows the cell it is written in; Qt refuses a size of 0 or
    // less.
    f.setPixelSize(std::max(1, hauteurCaractere));
    f.setBold(true);
    FCanvas->setFont(f);
    FCanvas->setPen(VersQColor(c));
    EcrireTexte(*FCanvas, texte, QRect(x + FDx, y + FDy, largeur, hauteur), Qt::AlignCenter | ftLigneSeule);
    FCanvas->restore();
}

// Turns rows of text into a matrix: the character 1 gives 1, anything else gives 0. Rows keep
// their own lengths.
TxMatrice Motif(const QStringList& lignes)
{
    TxMatrice m;
    m.reserve(lignes.size());
    for (const QString& l : lignes) {
        QVector<int> ligne;
        ligne.reserve(l.size());
        for (QChar ch : l)
            ligne << (ch == u'1' ? 1 : 0);
        m << ligne;
    }
    return m;
}

TxMatrice CopierMatrice(const TxMatrice& m)
{
    TxMatrice r;
    r.reserve(m.size());
    // Each row is rebuilt from its elements, so the copy does not share row storage with the
    // source as Qt's implicit sharing would.
    for (const auto& ligne : m)
        r << QVector<int>(ligne.begin(), ligne.end());
    return r;
}

const QStringList& ClesJeux()
{
    static const QStringList cles = [] {
        QStringList r;
        for (const auto& j : CJeux)
            r << QString::fromLatin1(j.Cle);
        return r;
    }();
    return cles;
}

// Ignores case and surrounding spaces. An unknown or empty key falls back to Tetris, so Demarrer
// needs no test of its own.
const TxClasseJeu* ClasseDeJeu(const QString& cle)
{
    const QString c = cle.trimmed();
    for (const auto& j : CJeux)
        if (c.compare(QLatin1String(j.Cle), Qt::CaseInsensitive) == 0)
            return j.Classe();
    return ClasseJeu<TxJeuTetris>();
}

// Draws among the games not yet in vus and returns the list with the choice added. Once all have
// been seen, Vus restarts with just the new choice, so the last game of a round may also open the
// next.
TxChoixJeu ChoisirJeu(const QStringList& vus)
{
    const auto vu = [&vus](const QString& cle) {
        return std::any_of(vus.begin(), vus.end(),
                           [&cle](const QString& v) { return v.trimmed().compare(cle, Qt::CaseInsensitive) == 0; });
    };
    QStringList candidats;
    for (const QString& cle : ClesJeux())
        if (!vu(cle))
            candidats << cle;
    TxChoixJeu r;
    if (candidats.isEmpty())
        candidats = ClesJeux();
    else
        r.Vus = vus;
    r.Cle = candidats[Aleatoire(int(candidats.size()))];
    r.Vus << r.Cle;
    return r;
}

QString JeuSuivant()
{
    QStringList vus;
    try {
        for (const QString& v : TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")).split(u';')) {
            const QString t = v.trimmed();
            if (!t.isEmpty())
                vus << t;
        }
    } catch (...) {
        // A failed read may leave part of the list behind, so the rotation starts afresh.
        vus.clear();
    }
    const TxChoixJeu choix = ChoisirJeu(vus);
    try {
        // Saved before the game is run: being chosen is enough to count as seen. Keys must not
        // contain the semicolon that separates them.
        TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), choix.Vus.join(u';'));
    } catch (...) {
        // The rotation is a nicety: a settings file that cannot be written
        // only shows a game again.
    }
    return choix.Cle;
}

TxCadreJeu::TxCadreJeu(QWidget* parent) : QWidget(parent), FTimer(new QTimer(this))
{
    // Qt no longer erases the background with this attribute, so paintEvent has to cover the whole
    // rectangle, even without a game.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(328, 364);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { Tic(); });
}

TxCadreJeu::~TxCadreJeu()
{
    // The timer is a child object and outlives the members, so it is stopped before the game it
    // drives is freed.
    FTimer->stop();
    FJeu.reset();
}

int TxCadreJeu::s(int v) const
{
    return Echelle(v, PixelsParPouce(this));
}

void TxCadreJeu::SetJouable(bool v)
{
    FJouable = v;
    setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void TxCadreJeu::Lancer()
{
    // Clears a class set by the other overload, which Demarrer would prefer to the key.
    FClasse = nullptr;
    Demarrer(JeuSuivant());
}

void TxCadreJeu::Lancer(const TxClasseJeu* classe, const QString& cle)
{
    FClasse = classe;
    Demarrer(cle);
}

void TxCadreJeu::Arreter()
{
    FTimer->stop();
}

// Replaces the running game. FClasseJeu is set only after Creer has returned, so if creation
// throws, the widget is left with no game, no class and a stopped timer, and paints only its
// panel.
void TxCadreJeu::Demarrer(const QString& cle)
{
    FTimer->stop();
    FJeu.reset();
    FClasseJeu = nullptr;
    FCle = cle;
    const TxClasseJeu* classe = FClasse ? FClasse : ClasseDeJeu(cle);
    const int entete = classe->AvecEntete ? s(30) : s(8);
    // Matches the offsets in paintEvent: 4 on each side, and 26 above plus 4 below with a header.
    // Unscaled, 328 x 364 gives a game of 320 x 334.
    FJeu = classe->Creer(std::max(width() - s(8), 60), std::max(height() - entete, 60));
    FClasseJeu = classe;
    FTimer->start(FJeu->Intervalle());
    update();
}

// The hint shows only for a playable game in a playable frame, and goes away once the game reports
// a human player.
bool TxCadreJeu::IndiceVisible() const
{
    return FJouable && FJeu && FClasseJeu && FClasseJeu->Jouable && !FJeu->Humain();
}

void TxCadreJeu::Tic()
{
    if (FJeu) {
        // An exception must not escape into Qt's event loop, which does not support it.
        try {
            FJeu->Pas();
        } catch (...) {
            // A game that fails stays frozen on its last picture.
            FTimer->stop();
        }
    }
    update();
}

void TxCadreJeu::keyPressEvent(QKeyEvent* e)
{
    const int code = CodeTouche(e->key());
    if (FJouable && FJeu && FClasseJeu && FClasseJeu->Jouable && code != 0) {
        FJeu->Touche(code);
        e->accept();
        // Repaints at once instead of waiting for the next tick, so a key press shows its effect
        // immediately.
        repaint();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TxCadreJeu::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (FJouable && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

void TxCadreJeu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A game's size is fixed when it is created, so a resize starts it again from the beginning.
    // Reusing FCle keeps the same game and does not advance the rotation.
    if (FJeu && !FCle.isEmpty())
        Demarrer(FCle);
}

void TxCadreJeu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const TxCouleursTheme& pal = Couleurs();
    const TColor a = pal.RailFond;
    const TColor b = Melanger(a, pal.Accent, 0.3f);
    int h = parentWidget() ? parentWidget()->height() : 1;
    if (h <= 0)
        h = 1;
    // Takes the slice of a gradient spanning the parent's height: at y = 600 and height 364 in a
    // parent of 1000, the mix runs from 0.6 to 0.964. The test above avoids a division by zero.
    const TColor haut = Melanger(a, b, std::min(1.0f, float(y()) / float(h)));
    const TColor bas = Melanger(a, b, std::min(1.0f, float(y() + height()) / float(h)));
    DegradeVertical(p, r, haut, bas);
    const TColor panneau = Melanger(haut, Hex(0x111111), 0.22f);
    RemplirArrondi(p, r, s(8), panneau, 255);
    TracerArrondi(p, r, s(8), Melanger(haut, Hex(0xFFFFFF), 0.12f));
    if (!FJeu)
        return;
    const int dpi = PixelsParPouce(this);
    if (FClasseJeu && FClasseJeu->AvecEntete) {
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, Melanger(a, pal.RailTexteFaible, 0.7f), dpi);
        const int ligne = Qt::AlignVCenter | ftLigneSeule;
        EcrireTexte(p, FJeu->Nom().toUpper(), QRect(s(12), s(6), width() / 2 - s(12), s(20)), ligne | Qt::AlignLeft);
        EcrireTexte(p, QStringLiteral("SCORE %1").arg(FJeu->Score()),
                    QRect(width() / 2, s(6), width() - s(12) - width() / 2, s(20)), ligne | Qt::AlignRight);
        // The panel colour is passed as the background, which games blend with their own colours.
        FJeu->Dessiner(p, s(4), s(26), panneau);
        // Over the game: a well or a board reaches the bottom line and
        // would hide it.
        if (IndiceVisible()) {
            PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, Melanger(a, pal.Accent, 0.8f), dpi);
            EcrireTexte(p, Traduire(QStringLiteral("Cliquez ici, puis les flèches")).toUpper(),
                        QRect(s(12), height() - s(24), width() - s(24), s(20)), ligne | Qt::AlignHCenter);
        }
    } else {
        FJeu->Dessiner(p, s(4), s(4), panneau);
    }
}

} // namespace zov
