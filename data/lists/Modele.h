#pragma once
// A list layout: columns shown with their order and widths, sorts, grouping,
// column filters and SQL condition, display options and colour rules. It is
// taken from a list source and put back onto one, and kept as a compact
// ASCII JSON text.
#include "data/lists/Source.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace zov {

enum TxPorteeDisposition { pdEtat, pdNommee, pdMaison };
enum TxOperateurRegle { orEgal, orDifferent, orContient, orCommencePar, orSuperieur, orInferieur, orVide, orNonVide };
enum TxCibleRegle { crLigne, crCellule };

// Colours are $00BBGGRR; this one leaves the colour as it is.
inline constexpr int32_t SansCouleur = 0x1FFFFFFF;

// Two text colours of older layouts give way to more readable ones.
int32_t CouleurTexteLisible(int32_t couleur);

class TxRegleCouleur {
public:
    QString Colonne;
    // Stored as a number and read without a range check: a number outside
    // the operators never matches.
    int Operateur = orEgal;
    QString Valeur;
    int32_t Fond = SansCouleur;
    int32_t Texte = SansCouleur;
    bool Gras = false;
    int Cible = crLigne;
    bool Active = true;

    // Against the text the list shows in the rule's column.
    bool Correspond(const QString& valeurAffichee) const;
    QString Libelle() const;
};

// A layout's ordered rules, owned by the list.
using TxListeReglesCouleur = std::vector<std::unique_ptr<TxRegleCouleur>>;

struct TxOptionsListe {
    int32_t ColonnesFigees = 1;
    bool AvecTotaux = false;
    bool AvecZebrage = true;
    bool AvecQuadrillage = true;
    int32_t LignesParEnregistrement = 1;
    static TxOptionsListe Defaut() { return {}; }
};

struct TxEtatColonne {
    QString Nom;
    int32_t Largeur = 0; // 0 keeps the column's own width
    bool Visible = true;
};

class TxDispositionListe {
public:
    TxDispositionListe() = default;
    TxDispositionListe(const TxDispositionListe&) = delete;
    TxDispositionListe& operator=(const TxDispositionListe&) = delete;

    const TxListeReglesCouleur& Regles() const { return FRegles; }
    // The list the grid paints and the rules dialog replaces.
    TxListeReglesCouleur& Regles() { return FRegles; }
    TxOptionsListe Options;
    QString Nom;
    TxPorteeDisposition Portee = pdEtat;
    QString Requete;
    QStringList Regroupement;

    void Capturer(const TxSourceListe& source, bool avecFiltres);
    // Puts the layout onto the source; reads nothing.
    void Appliquer(TxSourceListe& source, bool avecFiltres);
    QString VersJson() const;
    // False (the layout unchanged) for an empty or invalid text or a newer
    // version; raises for JSON that is not an object or an array element
    // that is not one.
    bool DepuisJson(const QString& json);
    void AjouterRegle(std::unique_ptr<TxRegleCouleur> regle);
    int NbTris() const { return int(FTris.size()); }

private:
    QVector<TxEtatColonne> FColonnes;
    QVector<TxTriListe> FTris;
    QVector<std::pair<QString, QString>> FFiltres;
    std::vector<std::unique_ptr<TxRegleCouleur>> FRegles;
};

} // namespace zov
