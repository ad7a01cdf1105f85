#pragma once
// Customer families ("TIERS.FAMILLES") and supplier families
// ("TIERS.FAMILLES_FOURNISSEUR"): their lists and forms. A customer family is
// a template copied into a customer's record when attached, and its form
// lists its first customers; a supplier family only classifies.
#include "data/reference/Familles.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;
class TZov_Etiquette;
class TZov_Liste;
class TZov_ListeDeroulante;
class TZov_Nombre;

// "1 client est rattaché…", "250 clients sont rattachés, les 200 premiers…".
QString TexteClientsDeFamille(bool nouvelle, int nombre, int listes);
QString TexteFournisseursDeFamille(bool nouvelle, int nombre);

// The families carry no numeric key: their code is their identity.
class TxVueFamillesClient : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueFamillesClient(QWidget* parent = nullptr);
    static QString Sql();
};

class TxVueFamillesFournisseur : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueFamillesFournisseur(QWidget* parent = nullptr);
};

class TxVueFicheFamilleClient : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheFamilleClient(QWidget* parent = nullptr);
    const TxFamilleClient& Famille() const { return FFamille; }
    const QVector<TxClientDeFamille>& Clients() const { return FClients; }
    TZov_ListeDeroulante* LsParent() const { return FLsParent; }
    TZov_ListeDeroulante* LsTypeTarif() const { return FLsTypeTarif; }
    TZov_ListeDeroulante* LsRepresentant() const { return FLsRepresentant; }
    TZov_Nombre* NbFrais() const { return FNbFrais; }
    TZov_Etiquette* EtiClients() const { return FEtiClients; }
    TZov_Liste* ListeClients() const { return FListeClients; }
    // Opens the customer of that row of the list.
    void OuvrirClient(int ligne);

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool Valider() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void Afficher();
    void MajClients();

    TxFamilleClient FFamille;
    QVector<TxClientDeFamille> FClients;
    TZov_ListeDeroulante *FLsParent = nullptr, *FLsTypeTarif = nullptr, *FLsCategorie = nullptr, *FLsReglement = nullptr,
                         *FLsRepresentant = nullptr, *FLsSecteur = nullptr;
    TZov_Nombre* FNbFrais = nullptr;
    TZov_Case *FCbFactureParBl = nullptr, *FCbFactureParCde = nullptr;
    TZov_Etiquette* FEtiClients = nullptr;
    TZov_Liste* FListeClients = nullptr;
};

class TxVueFicheFamilleFournisseur : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheFamilleFournisseur(QWidget* parent = nullptr);
    const TxFamilleFournisseur& Famille() const { return FFamille; }
    TZov_ListeDeroulante* LsParent() const { return FLsParent; }
    TZov_Etiquette* EtiFournisseurs() const { return FEtiFournisseurs; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool Valider() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void Afficher();
    TxFamilleFournisseur FFamille;
    TZov_ListeDeroulante* FLsParent = nullptr;
    TZov_Etiquette *FEtiRole = nullptr, *FEtiFournisseurs = nullptr;
};

} // namespace zov
