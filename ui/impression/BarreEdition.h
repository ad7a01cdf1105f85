#pragma once
// The toolbar of the report windows: elements named by their key, drawn by
// the bar itself (icon or letter, toggles ticked, groups, hosted controls,
// a spring), so that a window enables, ticks and labels them by name.
// A toggle flips before its handler; a disabled or hidden element never
// calls it. The buttons of these windows are the control set's (TxBouton).
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QMenu;

namespace zov {

using TxBouton = TZov_Bouton;

enum TxSorteElement : uint8_t {
    seBoutonIcone, seBoutonTexte, seBascule, seLibelle, seSeparateur, seControle, seRessort
};
enum TxStyleLettre : uint8_t { slNormal, slGras, slItalique, slSouligne };

struct TxElementBarre {
    TxSorteElement Sorte = seBoutonIcone;
    QString Nom;
    int Glyphe = 0;
    QString Lettre;
    TxStyleLettre StyleLettre = slNormal;
    QString Texte;
    QString Bulle;
    int Largeur = 0; // design pixels; 0: the element's own
    bool DebutGroupe = false;
    bool Actif = true;
    bool Coche = false;
    bool Visible = true;
    QPointer<QMenu> Menu;
    QPointer<QWidget> Controle;
    std::function<void()> SurClic;
};

TxElementBarre ElementIcone(const QString& nom, int glyphe, const QString& lettre, const QString& bulle,
                            bool debutGroupe = false);
TxElementBarre ElementBascule(const QString& nom, int glyphe, const QString& lettre, const QString& bulle,
                              bool debutGroupe = false);
TxElementBarre ElementBasculeLettre(const QString& nom, const QString& lettre, TxStyleLettre style,
                                    const QString& bulle, bool debutGroupe = false);
TxElementBarre ElementLibelle(const QString& nom, const QString& texte, int largeur, const QString& bulle,
                              bool debutGroupe = false);
TxElementBarre ElementControle(const QString& nom, int largeur, const QString& texte, const QString& bulle,
                               bool debutGroupe = false);
TxElementBarre ElementSeparateur();
TxElementBarre ElementRessort();

class TxBarre : public QWidget {
public:
    explicit TxBarre(QWidget* parent);

    void AjouterTous(const QVector<TxElementBarre>& elements);
    void DefinirClic(const QString& nom, std::function<void()> action);
    void Heberger(const QString& nom, QWidget* controle);
    void DefinirMenu(const QString& nom, QMenu* menu);
    void DefinirActif(const QString& nom, bool actif);
    void DefinirCoche(const QString& nom, bool coche);
    void DefinirVisible(const QString& nom, bool visible);
    void DefinirTexte(const QString& nom, const QString& texte);

    int Indice(const QString& nom) const;
    const TxElementBarre* Element(const QString& nom) const;
    const QVector<TxElementBarre>& Elements() const { return FElements; }
    // The element's place in the bar; empty for an unknown or hidden one.
    QRect RectElement(const QString& nom) const;
    // As a click on it: nothing when disabled or hidden.
    void Cliquer(const QString& nom);
    int Clique() const { return FClique; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    double Echelle() const;
    int Px(double v) const;
    void Disposer();
    int ElementSous(const QPoint& p) const;
    void Activer(int indice);

    QVector<TxElementBarre> FElements;
    QVector<QRect> FRects;
    int FSurvol = -1, FPresse = -1, FClique = -1;
};

} // namespace zov
