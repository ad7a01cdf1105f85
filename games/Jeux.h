#pragma once
// The small games of the login window's brand panel: their base class with
// its drawing operations, the frame that hosts one (timer, header, keys) and
// the rotation that shows every game once before any comes back.
#include "ui/foundation/Theme.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QTimer;

namespace zov {

using TxMatrice = QVector<QVector<int>>;

// The one generator of the games' random choices, seeded once per run.
// Aleatoire(n) is uniform over 0..n-1 (0 when n <= 1).
int Aleatoire(int n);
// A uniform draw in [0, 1) from the same generator (a scripted sequence gives
// v / 1000000 for its value v).
double Hasard();
// Tests fix the draws: a seed, or a scripted sequence (each call gets the
// next value, taken modulo n); an empty sequence gives the generator back.
void SemerHasard(uint32_t graine);
void DefinirSuiteHasard(std::function<int(int n)> suite);

// Virtual keys the games take.
enum TxToucheJeu : int { tjEspace = 32, tjGauche = 37, tjHaut = 38, tjDroite = 39, tjBas = 40 };

class TxJeuDemo {
public:
    TxJeuDemo(int largeur, int hauteur);
    virtual ~TxJeuDemo() = default;
    TxJeuDemo(const TxJeuDemo&) = delete;
    TxJeuDemo& operator=(const TxJeuDemo&) = delete;

    virtual void Pas() = 0;
    virtual QString Nom() const = 0;
    virtual int Intervalle() const = 0;
    virtual void Touche(int touche) { (void)touche; }
    virtual QString Etat() const { return {}; }

    // Draws the state at that offset; fond is the colour under the area.
    void Dessiner(QPainter& p, int dx, int dy, TColor fond);

    int Largeur() const { return FW; }
    int Hauteur() const { return FH; }
    int Score() const { return FScore; }
    bool Humain() const { return FHumain; }

protected:
    virtual void DessinerJeu() = 0;

    void Pave(int x, int y, int largeur, int hauteur, TColor c);
    void Disque(int x, int y, int rayon, TColor c);
    void Trait(int x1, int y1, int x2, int y2, TColor c, int epaisseur);
    void Contour(int x, int y, int largeur, int hauteur, TColor c);
    void Polygone(const QVector<QPoint>& points, TColor c);
    // One line centred in the box, bold, in the theme's face at a character
    // height in pixels, on a transparent background.
    void Ecrire(int x, int y, int largeur, int hauteur, const QString& texte, int hauteurCaractere, TColor c);

public:
    // The state, open to the tests that set a game up.
    int FW = 120;
    int FH = 120;
    int FDx = 0;
    int FDy = 0;
    int FScore = 0;
    QPainter* FCanvas = nullptr;
    TColor FFond = 0;
    bool FHumain = false;
};

// What the frame needs of a game's class: how to make one and its two class
// answers.
struct TxClasseJeu {
    std::unique_ptr<TxJeuDemo> (*Creer)(int largeur, int hauteur);
    bool AvecEntete;
    bool Jouable;
};

template <class T>
const TxClasseJeu* ClasseJeu()
{
    static const TxClasseJeu c{[](int l, int h) -> std::unique_ptr<TxJeuDemo> { return std::make_unique<T>(l, h); },
                               T::AvecEntete(), T::Jouable()};
    return &c;
}

TxMatrice Motif(const QStringList& lignes);
TxMatrice CopierMatrice(const TxMatrice& m);

// The keys of the rotation, in table order.
const QStringList& ClesJeux();
// The class of a key, compared without case; any other key gives the
// falling-blocks game.
const TxClasseJeu* ClasseDeJeu(const QString& cle);

struct TxChoixJeu {
    QString Cle;
    QStringList Vus;
};
// Picks a key not yet seen in this cycle (a new cycle once all were seen).
TxChoixJeu ChoisirJeu(const QStringList& vus);
// Reads [Poste] "JeuxVus", chooses, writes it back; failures give an empty
// list or are ignored, so the login never fails because of the rotation.
QString JeuSuivant();

class TxCadreJeu : public QWidget {
public:
    explicit TxCadreJeu(QWidget* parent = nullptr);
    ~TxCadreJeu() override;

    bool Jouable() const { return FJouable; }
    void SetJouable(bool v);

    // The next game of the rotation.
    void Lancer();
    void Lancer(const TxClasseJeu* classe, const QString& cle);
    void Arreter();

    TxJeuDemo* Jeu() const { return FJeu.get(); }
    const QString& Cle() const { return FCle; }
    const TxClasseJeu* ClasseCourante() const { return FClasseJeu; }
    QTimer* Minuterie() const { return FTimer; }
    // "Cliquez ici, puis les flèches": a playable game the player has not
    // taken over yet.
    bool IndiceVisible() const;
    // One timer step, as the timer gives it.
    void Tic();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Demarrer(const QString& cle);
    int s(int v) const;

    std::unique_ptr<TxJeuDemo> FJeu;
    QString FCle;
    const TxClasseJeu* FClasse = nullptr;    // given to Lancer
    const TxClasseJeu* FClasseJeu = nullptr; // of the running game
    QTimer* FTimer = nullptr;
    bool FJouable = false;
};

} // namespace zov
