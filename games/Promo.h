#pragma once
// The login panel's slideshow: an opening with the brand mark and
// "Gestion de garage", then ten slides, each a glyph, a title, an accent
// bar, a sentence and progress dots; animated every 30 ms, or still pictures
// every 2 s for a remote session.
#include "games/Jeux.h"

#include <QImage>

namespace zov {

// Still pictures instead of the animation; set before the slideshow starts.
bool& ImagesFixes();

struct TxDiapo {
    int Glyphe = 0;
    QString Titre;
    QString Texte;
};
TxDiapo Diapo(int glyphe, const QString& titre, const QString& texte);

double Borner(double x);
double Adoucir(double x);
double Rebond(double x);
int TicImage(int k);

class TxJeuPromo : public TxJeuDemo {
public:
    TxJeuPromo(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Promotion"); }
    int Intervalle() const override { return ImagesFixes() ? 2000 : 30; }
    static bool AvecEntete() { return false; }
    static bool Jouable() { return false; }

    int Image() const { return FImage; }
    int NbDiapos() const { return int(FDiapos.size()); }
    int Phase() const;
    int Tick() const { return FTick; }
    // Tests and the gallery hold the slideshow at one step.
    void DefinirTick(int tick) { FTick = tick; }
    const QVector<TxDiapo>& Diapos() const { return FDiapos; }
    const QImage& Icone() const { return FIcone; }

    // Sizes of a slide at full zoom, in game pixels.
    int CoteGlyphe() const { return std::max(16, FW / 7); }
    int HauteurTitre(double zoom = 1) const;
    int HauteurPhrase(double zoom = 1) const;
    int EcartPoints() const { return std::max(8, FW / 28); }
    int RayonPoints() const { return std::max(2, FW / 110); }

protected:
    void DessinerJeu() override;

private:
    void PreparerIcone();
    void DessinerOuverture(int a);
    void DessinerDiapo(int i, int t);

    int FTick = 0;
    int FImage = 0;
    QVector<TxDiapo> FDiapos;
    QImage FIcone; // premultiplied, null when it could not be made
};

} // namespace zov
