#pragma once
// Conditional colours of a list: the "Couleurs conditionnelles" dialog over
// a layout's ordered rules (worked on copies, put back on "Appliquer"), the
// editor of one rule with its preview and readability warning, and the
// swatch control that picks a tint or, through the system colour dialog,
// any other colour.
//
// Qt forms: the dialogs are TxFenetreDialogue shown through MontrerModal;
// the system colour dialog is a QColorDialog behind SurChoisirCouleur,
// which tests answer; the rule list is a TZov_Liste painted by a delegate.
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace zov {

class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Bouton;
class TZov_Liste;
class TxFenetreDialogue;

struct TxTeinte {
    QString Nom;
    TColor Couleur = clNone;
};

QVector<TxTeinte> TeintesFond();
QVector<TxTeinte> TeintesTexte();
// The contrast ratio of two colours, 1 to 21.
double Contraste(TColor a, TColor b);

// The system colour chooser: true with the chosen colour, false when
// cancelled. Replaced by tests; empty gives the QColorDialog.
inline std::function<bool(QWidget* parent, TColor& couleur)> SurChoisirCouleur;

class TxNuancier : public QWidget {
    Q_OBJECT
public:
    explicit TxNuancier(QWidget* parent = nullptr);

    void Definir(const QVector<TxTeinte>& teintes, bool encre);
    TColor Couleur() const;
    void SetCouleur(TColor v);
    // The height at 96 dpi that shows the tints and the "…" cell at a width.
    static int HauteurPour(int nbTeintes, int largeur);
    TxSurNotification OnChange;

    int NbCellules() const { return int(FTeintes.size()) + 1; }
    const QVector<TxTeinte>& Teintes() const { return FTeintes; }
    int Index() const { return FIndex; }
    int Curseur() const { return FCurseur; }
    int CellulesParLigne() const;
    QRect RectCellule(int i) const;
    int CelluleSous(const QPoint& p) const;
    // The caption line's text (hovered cell, else the cursor's).
    QString Legende() const;
    void Choisir(int i);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int E(int v) const;
    void OuvrirDialogue();
    QVector<TxTeinte> FTeintes;
    int FIndex = 0, FCurseur = 0, FSurvol = -1, FPerso = -1;
    bool FEncre = false;
};

// The driver of the one-rule editor (object names of its controls:
// "Colonne", "Condition", "Valeur", "Cible", "Valeurs", "Fond", "Texte",
// "Gras", "Active", "Apercu", "Lisible", "Valider", "Annuler").
class TxPiloteRegle {
public:
    TxPiloteRegle(TxRegleCouleur& regle, TxSourceListe* source, const QString& titre);
    ~TxPiloteRegle();
    TxFenetreDialogue* Fenetre() const { return FForm; }
    void MettreAJour();
    void RemplirValeurs();
    bool Valider();
    void Ecrire(TxRegleCouleur& regle) const;

private:
    TxFenetreDialogue* FForm = nullptr;
    TZov_ListeDeroulante* FLsColonne = nullptr;
    TZov_ListeDeroulante* FLsOperateur = nullptr;
    TZov_Champ* FChValeur = nullptr;
    TZov_ListeDeroulante* FLsCible = nullptr;
    TxNuancier* FNuFond = nullptr;
    TxNuancier* FNuTexte = nullptr;
    TZov_Etiquette* FEtiLisible = nullptr;
    TZov_Case* FCbGras = nullptr;
    TZov_Case* FCbActive = nullptr;
    QWidget* FApercu = nullptr;
    TZov_ListeDeroulante* FLsValeurs = nullptr;
    TxSourceListe* FSource = nullptr;
};

// The driver of the rules dialog (object names: "Regles", "Ajouter",
// "Modifier", "Supprimer", "Basculer", "Monter", "Descendre", "Annuler",
// "Appliquer").
class TxPiloteRegles {
public:
    TxPiloteRegles(const TxListeReglesCouleur& regles, TxSourceListe* source);
    ~TxPiloteRegles();
    TxFenetreDialogue* Fenetre() const { return FForm; }
    const TxListeReglesCouleur& Travail() const { return FTravail; }
    void Remplir(int index);
    int Selection() const;
    void Ajouter();
    void Modifier();
    void Supprimer();
    void Basculer();
    void Monter();
    void Descendre();
    // What a rule's line says.
    QString TexteRegle(const TxRegleCouleur& r) const;

private:
    TxFenetreDialogue* FForm = nullptr;
    TZov_Liste* FListe = nullptr;
    TxSourceListe* FSource = nullptr;
    TxListeReglesCouleur FTravail;
    TZov_Bouton* FBtModifier = nullptr;
    TZov_Bouton* FBtSupprimer = nullptr;
    TZov_Bouton* FBtMonter = nullptr;
    TZov_Bouton* FBtDescendre = nullptr;
};

// True when closed by "Valider" (every field of the rule written).
bool xEditerRegle(TxRegleCouleur& regle, TxSourceListe* source, const QString& titre);
// True when closed by "Appliquer": the list then holds new copies in the
// edited order; otherwise it is untouched.
bool xEditerRegles(TxListeReglesCouleur& regles, TxSourceListe* source);

} // namespace zov
