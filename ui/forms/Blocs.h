#pragma once
// The layout of the ordinary pages that forms build in code: equal columns,
// a caption on the left and a field on the right, a current row per column.
// Each column, down to the next alignment of the rows, is a panel that Tab
// reads whole before the next one (« ZovPanneau »).
// Lengths are 96-dpi units, scaled as each control is placed. The tool
// owns nothing: the controls it makes belong to the owner given.
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>

class QObject;
class QWidget;

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
enum class TxGenreBouton;

// A field with its title above and its message below.
inline constexpr int HauteurChampTitre = 72;

struct TxColonneBloc {
    int32_t X = 0;
    int32_t Largeur = 0;
    int32_t LargeurEti = 0;
    int32_t XChamp = 0;
    int32_t LargeurChamp = 0;
    int32_t Y = 0;
    int32_t Dernier = 0; // top of the last field placed, 0 until one is
};

class TxRangeeBoutons;

class TxBlocs {
public:
    TxBlocs(QObject* proprio, QWidget* page, int nbColonnes, int largeur, int largeurEti);
    // Columns drawn one by one (caption, field and title widths of their
    // own), rows `pas` apart.
    TxBlocs(QObject* proprio, QWidget* page, const QVector<TxColonneBloc>& colonnes, int pas);

    // Columns of unequal needs: one whose captions are short or whose
    // fields hold long texts takes its own place; set before anything is
    // placed in it.
    void DefinirColonne(int colonne, int x, int largeur, int largeurEti);
    // The title and its rule join `bloc` when given (a block shown or moved
    // as a whole).
    void Groupe(int colonne, const QString& titre, QVector<QWidget*>* bloc = nullptr);
    TZov_Etiquette* Eti(int colonne, const QString& texte);
    // `largeur` 0: the column's field width.
    void Poser(int colonne, QWidget* controle, const QString& texte, bool avancer, int largeur = 0);
    void PoserCase(int colonne, TZov_Case* caseACocher);
    TZov_Champ* Champ(int colonne, const QString& texte, int longueurMax, bool avancer);
    TZov_Nombre* Nombre(int colonne, const QString& texte, int decimales, bool avancer);
    TZov_ListeDeroulante* Liste(int colonne, const QString& texte);
    TZov_Case* Case_(int colonne, const QString& texte);
    // A control that keeps its own height (a field titled above, a grid, a
    // text) on the current row of a column, `decalage` below it; `largeur`
    // 0: the column's width. The rows do not move.
    QWidget* PoserEnBloc(int colonne, QWidget* controle, int hauteur, int largeur = 0, int decalage = 0) const;
    template <class C>
    C* PoserEnBloc(int colonne, C* controle, int hauteur, int largeur = 0, int decalage = 0) const
    {
        PoserEnBloc(colonne, static_cast<QWidget*>(controle), hauteur, largeur, decalage);
        return controle;
    }
    // A titled field named `nom` on the current row of a column.
    template <class C>
    C* TitreEnBloc(int colonne, C* champ, const char* nom, const QString& titre, int largeur = 0) const
    {
        PoserEnBloc(colonne, champ, HauteurChampTitre, largeur);
        champ->setObjectName(QString::fromLatin1(nom));
        champ->SetTitre(titre);
        return champ;
    }
    // Buttons side by side on the current row of a column, from its left,
    // `ecart` apart, `decalage` below the row; one alone by Bouton.
    TxRangeeBoutons RangeeBoutons(int colonne, int ecart, int decalage = 0) const;
    TZov_Bouton* Bouton(int colonne, const char* nom, const QString& libelle, int largeur, TxGenreBouton genre,
                        int glyphe, int decalage = 0) const;
    void Aligner();
    void Descendre(int pixels);
    void Avancer(int colonne, int pixels);
    int Bas() const;

    const QVector<TxColonneBloc>& Colonnes() const { return FColonnes; }

private:
    TxColonneBloc& Col(int colonne);
    const TxColonneBloc& Col(int colonne) const;
    // The key of a column's panel in the current band; the control joins it.
    QVariant Panneau(int colonne) const;
    QWidget* Marquer(int colonne, QWidget* controle) const;
    qint64 FPanneaux = 0; // this tool's first panel key
    int FBande = 0;       // rows aligned across the columns so far
    QObject* FProprio;
    QWidget* FPage;
    QVector<TxColonneBloc> FColonnes;
    int FPas;
};

class TxRangeeBoutons {
public:
    TxRangeeBoutons() = default;

    TZov_Bouton* Ajouter(const char* nom, const QString& libelle, int largeur, TxGenreBouton genre, int glyphe);
    // Where the next button goes, in 96-dpi units.
    int XSuivant() const { return FX; }
    int Y() const { return FY; }

private:
    friend class TxBlocs;
    TxRangeeBoutons(QWidget* page, int x, int y, int ecart, QVariant panneau)
        : FPage(page), FX(x), FY(y), FEcart(ecart), FPanneau(std::move(panneau))
    {
    }
    QWidget* FPage = nullptr;
    int FX = 0, FY = 0, FEcart = 0;
    QVariant FPanneau;
};

} // namespace zov
