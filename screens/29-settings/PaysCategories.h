#pragma once
// Countries ("PARAM.PAYS") and sales categories ("PARAM.CATEGORIES"): their
// lists and forms. A country carries its zone, its VAT prefix and its
// e-invoicing circuit; a category its VAT rule and zone, and the ones the
// software lays keep their code and VAT rule.
#include "data/reference/TablesReference.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;

class TxVuePays : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVuePays(QWidget* parent = nullptr);
};

class TxVueFichePays : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFichePays(QWidget* parent = nullptr);
    const TxPays& Pays() const { return FP; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_ListeDeroulante* LdZone() const { return FLdZone; }
    TZov_Champ* ChPrefixe() const { return FChPrefixe; }
    TZov_ListeDeroulante* LdCircuit() const { return FLdCircuit; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiCategorie() const { return FEtiCategorie; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString SousTitreFiche() override;
    TxIdentiteReference Identite() override { return {FP.Existant, FP.Code, FP.Nom}; }

private:
    void Afficher();
    void MajCategorie();
    TxPays FP;
    TZov_Champ *FChNom = nullptr, *FChPrefixe = nullptr;
    TZov_ListeDeroulante *FLdZone = nullptr, *FLdCircuit = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiCategorie = nullptr;
};

// The sales category a customer of that zone is offered, as a sentence.
QString CategorieProposeePourZone(const QString& zone);

class TxVueCategoriesVente : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueCategoriesVente(QWidget* parent = nullptr);
};

class TxVueFicheCategorieVente : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheCategorieVente(QWidget* parent = nullptr);
    const TxCategorieVente& Categorie() const { return FC; }
    TZov_Case* CbSoumis() const { return FCbSoumis; }
    TZov_ListeDeroulante* LdTva() const { return FLdTva; }
    TZov_ListeDeroulante* LdZone() const { return FLdZone; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString SousTitreFiche() override;
    TxIdentiteReference Identite() override { return {FC.Existant, FC.Code, FC.Libelle}; }

private:
    void Afficher();
    void MajTva();
    TxCategorieVente FC;
    TZov_Case* FCbSoumis = nullptr;
    TZov_ListeDeroulante *FLdTva = nullptr, *FLdZone = nullptr;
};

} // namespace zov
