#pragma once
// Article families: the list (CATALOGUE.FAMILLES) and the record form
// (CATALOGUE.FAMILLES.FICHE), keyed on CODE. The form holds the defaults a
// new article of the family copies, and per VAT code the accounts the family
// imposes on its articles; family and accounts are written together.
#include "data/reference/Familles.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

class QScrollArea;

namespace zov {

class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

class TxVueFamillesArticle : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueFamillesArticle(QWidget* parent = nullptr);
};

// The refusal of a family that articles carry, empty when it may go.
QString xRefusSuppressionFamilleArticle(const QString& code);

class TxVueFicheFamilleArticle : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheFamilleArticle(QWidget* parent = nullptr);

    const TxFamilleArticle& Famille() const { return FFamille; }
    const QVector<TxCompteFamille>& ComptesFamille() const { return FComptes; }
    TZov_ListeDeroulante* LsParent() const { return FLsParent; }
    TZov_ListeDeroulante* LsValorisation() const { return FLsValorisation; }
    TZov_ListeDeroulante* LsUniteVente() const { return FLsUniteVente; }
    TZov_ListeDeroulante* LsUniteStockage() const { return FLsUniteStockage; }
    TZov_Nombre* NbEquivalence() const { return FNbEquivalence; }
    TZov_Nombre* NbCoefficient() const { return FNbCoefficient; }
    TZov_Nombre* NbCoeffFacturation() const { return FNbCoeffFacturation; }
    TZov_Case* CbGestionStock() const { return FCbGestionStock; }
    TZov_Etiquette* EtiArticles() const { return FEtiArticles; }
    TZov_Tableau* TableauComptes() const { return FTableauComptes; }
    QString SousTitreFiche() override;
    // "Publier sur les articles…": the stored accounts pushed onto the articles.
    void Publier();

    // Called between the family and its accounts, inside the one transaction.
    static inline std::function<void()> SurAvantComptes;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterSecondaire() override { Publier(); }

private:
    QString LireCompte(int r, int c) const;
    bool EcrireCompte(int r, int c, const QString& texte, QString& message);
    void MajArticles();
    void FigerCode(bool fige);

    QScrollArea *FPageGeneral = nullptr, *FPageComptes = nullptr;
    TZov_ListeDeroulante *FLsParent = nullptr, *FLsValorisation = nullptr, *FLsUniteVente = nullptr,
                         *FLsUniteStockage = nullptr;
    TZov_Nombre *FNbEquivalence = nullptr, *FNbCoefficient = nullptr, *FNbCoeffFacturation = nullptr;
    TZov_Case* FCbGestionStock = nullptr;
    TZov_Etiquette* FEtiArticles = nullptr;
    TZov_Tableau* FTableauComptes = nullptr;
    TxFamilleArticle FFamille;
    QVector<TxCompteFamille> FComptes;
};

} // namespace zov
