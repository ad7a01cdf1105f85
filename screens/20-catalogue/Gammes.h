#pragma once
// Ranges (sizes, colours...): the list "CATALOGUE.GAMMES", the form
// "CATALOGUE.GAMMES.FICHE" with its grid of values, and the dialog that asks
// a quantity per combination of a ranged article, with its information band.
#include "data/catalogue/Gammes.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <QSize>
#include <QVector>
#include <QWidget>

namespace zov {

class TZov_Bouton;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Nombre;
class TZov_Tableau;
class TxFenetreDialogue;

class TxVueGammes : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueGammes(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_GAMME"); }
    QString CleFiche() override { return QStringLiteral("CATALOGUE.GAMMES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheGamme : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheGamme(QWidget* parent = nullptr);

    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_Tableau* TabLignes() const { return FTabLignes; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    const QVector<TxLigneGamme>& Lignes() const { return FLignes; }
    const TxGamme& Gamme() const { return FG; }

    // The grid's answers, public for the tests.
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    void RetirerValeur();

    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;
    void ApresChargement() override;

private:
    bool LigneVide(int i) const;
    void AssurerLigneVide();
    QString LireCellule(int ligne, int colonne) const;

    TZov_Champ* FChCode = nullptr;
    TZov_Champ* FChNom = nullptr;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Champ* FChCodeBarre = nullptr;
    TZov_Etiquette* FEtiLignes = nullptr;
    TZov_Tableau* FTabLignes = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TxGamme FG;
    QVector<TxLigneGamme> FLignes;
};

// ----- Quantities per combination ----------------------------------------------------------

// The dialog's size at 96 dpi for so many value columns and rows.
QSize TailleQuantitesGamme(int nbColonnes, int nbLignes, bool avecInfo);

// The band under the grid: the combination, its quantity and the caller's panels.
class TxBandeInfoGamme : public QWidget {
    Q_OBJECT
public:
    explicit TxBandeInfoGamme(QWidget* parent = nullptr);
    void Poser(const QString& combo, const QString& quantite, const QVector<TxPanneauInfoGamme>& panneaux);
    void Dire(const QString& message);
    const QString& Combo() const { return FCombo; }
    const QString& Message() const { return FMessage; }
    const QVector<TxPanneauInfoGamme>& Panneaux() const { return FPanneaux; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString FCombo, FQuantite, FMessage;
    QVector<TxPanneauInfoGamme> FPanneaux;
};

// The working state of one quantity dialog (tests and the gallery build it
// without running it).
class TxMatriceQuantites {
public:
    TxMatriceQuantites(int32_t idArticle, const QString& libelle, int decimales, const TxInfoCaseGamme& info);
    ~TxMatriceQuantites();
    TxMatriceQuantites(const TxMatriceQuantites&) = delete;
    TxMatriceQuantites& operator=(const TxMatriceQuantites&) = delete;

    // The innermost dialog alive (tests answer it).
    static TxMatriceQuantites* Courante();

    // No combination: no dialog was built.
    bool Vide() const { return FForm == nullptr; }
    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Etiquette* Resume() const { return FEti; }
    TxBandeInfoGamme* Bande() const { return FBande; }
    int NbRangees() const { return int(FLig1.size()); }
    int NbColonnesValeurs() const { return std::max<int>(1, int(FLig2.size())); }

    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    void MajInfo(int ligne, int colonne, const QString& texte, bool frappe);
    // The cells above 0, row by row then column by column.
    QVector<TxQuantiteGamme> Quantites() const;
    // Shows the dialog; false when cancelled.
    bool Executer(QVector<TxQuantiteGamme>& quantites);

private:
    void MajResume();
    int32_t Id2De(int colonne) const;
    bool LireNombre(const QString& texte, double& valeur) const;

    TxFenetreDialogue* FForm = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TxBandeInfoGamme* FBande = nullptr;
    QVector<TxCombinaisonArticle> FLig1, FLig2;
    QVector<QVector<double>> FQ;
    int FDecimales = 0;
    TxInfoCaseGamme FInfo;
    TxMatriceQuantites* FPrecedente = nullptr;
};

// False with nothing when the article has no combination (no dialog) or
// when cancelled; true with the cells typed above 0 (possibly none).
bool SaisirQuantitesParGamme(int32_t idArticle, const QString& libelle, int decimales,
                             QVector<TxQuantiteGamme>& quantites, const TxInfoCaseGamme& info);

} // namespace zov
