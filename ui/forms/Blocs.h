#pragma once
// The layout of the ordinary pages that forms build in code: equal columns,
// a caption on the left and a field on the right, a current row per column.
// Lengths are 96-dpi units; every control goes through xPlacer. The tool
// owns nothing: the controls it makes belong to the owner given.
#include <QString>
#include <QVector>

#include <cstdint>

class QObject;
class QWidget;

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

struct TxColonneBloc {
    int32_t X = 0;
    int32_t Largeur = 0;
    int32_t LargeurEti = 0;
    int32_t XChamp = 0;
    int32_t LargeurChamp = 0;
    int32_t Y = 0;
    int32_t Dernier = 0; // top of the last field placed, 0 until one is
};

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
    void Aligner();
    void Descendre(int pixels);
    void Avancer(int colonne, int pixels);
    int Bas() const;

    const QVector<TxColonneBloc>& Colonnes() const { return FColonnes; }

private:
    TxColonneBloc& Col(int colonne);
    QObject* FProprio;
    QWidget* FPage;
    QVector<TxColonneBloc> FColonnes;
    int FPas;
};

} // namespace zov
