#pragma once
// Brand marks drawn from vector outlines: the mark (the brand initial), the
// letters of the rest of the brand word, and the product words that follow
// them in a wordmark. Outlines are path texts of M, L, C and Z commands in
// glyph units (size 100, baseline y = 0, y downwards).
#include "platform/rtl/Marques.h"
#include "ui/foundation/Theme.h"

#include <QPointF>
#include <QString>
#include <QVector>

class QPainter;
class QPainterPath;

namespace zov {

struct TxCommande {
    QChar Code; // 'M', 'L', 'C' or 'Z'
    QPointF P[3];
};

QVector<TxCommande> LireChemin(const QString& texte);
void AjouterCommandes(QPainterPath& chemin, const QVector<TxCommande>& commandes, double x, double y, double echelle);

// Draws the mark at left x on baseline y at that size, and with avecMot the
// letters and the word when it is a table word; the width drawn in pixels.
double DessinerLogo(QPainter& p, bool avecMot, const QString& mot, double x, double y, double taille,
                    TColor couleurSigle, TColor couleurLettres, TColor couleurMot);
double DessinerMotMarque(QPainter& p, const QString& mot, double x, double y, double taille, TColor couleurSigle,
                         TColor couleurLettres, TColor couleurMot);
double DessinerSigle(QPainter& p, double x, double y, double taille, TColor couleur);

double LargeurSigle(double taille);
double LargeurMotMarque(const QString& mot, double taille);
bool EstMotMarque(const QString& mot);
int BaseMarque(int haut, int hauteur, double taille);
QString CheminGlyphe(const QString& cle);

} // namespace zov
