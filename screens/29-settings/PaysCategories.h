#pragma once
// Countries ("PARAM.PAYS") and sales categories ("PARAM.CATEGORIES"): their
// lists and forms. A country carries its zone, its VAT prefix and its
// e-invoicing circuit; a category its VAT rule and zone, and the ones the
// software lays keep their code and VAT rule.
#include "data/reference/TablesReference.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;

class TxVuePays : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVuePays(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.PAYS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFichePays : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFichePays(QWidget* parent = nullptr);
    const TxPays& Pays() const { return FP; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_ListeDeroulante* LdZone() const { return FLdZone; }
    TZov_Champ* ChPrefixe() const { return FChPrefixe; }
    TZov_ListeDeroulante* LdCircuit() const { return FLdCircuit; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiCategorie() const { return FEtiCategorie; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    void Afficher();
    void MajCategorie();
    TxPays FP;
    TZov_Champ *FChCode = nullptr, *FChNom = nullptr, *FChPrefixe = nullptr;
    TZov_ListeDeroulante *FLdZone = nullptr, *FLdCircuit = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiCategorie = nullptr;
};

// The sales category a customer of that zone is offered, as a sentence.
QString CategorieProposeePourZone(const QString& zone);

class TxVueCategoriesVente : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueCategoriesVente(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.CATEGORIES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheCategorieVente : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheCategorieVente(QWidget* parent = nullptr);
    const TxCategorieVente& Categorie() const { return FC; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Case* CbSoumis() const { return FCbSoumis; }
    TZov_ListeDeroulante* LdTva() const { return FLdTva; }
    TZov_ListeDeroulante* LdZone() const { return FLdZone; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    void Afficher();
    void MajTva();
    TxCategorieVente FC;
    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr;
    TZov_Case* FCbSoumis = nullptr;
    TZov_ListeDeroulante *FLdTva = nullptr, *FLdZone = nullptr;
};

} // namespace zov
