#pragma once
// The outgoing-mail settings ("PARAM.MESSAGERIE"): the dossier's, shared by
// every workstation and changed only with the modify right on
// "ADMIN.MESSAGERIE", and the signed-in user's own, which override them
// field by field. A live line tells where the user's messages leave from;
// each page sends a test message with the values on screen.
#include "data/reference/Messagerie.h"
#include "ui/forms/Fiche.h"

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxVueMessagerie : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueMessagerie(QWidget* parent = nullptr);

    const TxReglagesMessagerie& Dossier() const { return FD; }
    const TxReglagesMessagerie& Compte() const { return FU; }
    bool PeutDossier() const { return FPeutDossier; }
    TZov_Champ* ChServeur() const { return FChServeur; }
    TZov_Nombre* NbPort() const { return FNbPort; }
    TZov_ListeDeroulante* LsSecurite() const { return FLsSecurite; }
    TZov_Champ* ChIdentifiant() const { return FChIdentifiant; }
    TZov_Champ* ChMdp() const { return FChMdp; }
    TZov_Champ* ChExpediteur() const { return FChExpediteur; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Case* CbCopie() const { return FCbCopie; }
    TZov_Bouton* BtEssai() const { return FBtEssai; }
    TZov_Champ* ChServeurU() const { return FChServeurU; }
    TZov_Nombre* NbPortU() const { return FNbPortU; }
    TZov_ListeDeroulante* LsSecuriteU() const { return FLsSecuriteU; }
    TZov_Champ* ChIdentifiantU() const { return FChIdentifiantU; }
    TZov_Champ* ChMdpU() const { return FChMdpU; }
    TZov_Champ* ChExpediteurU() const { return FChExpediteurU; }
    TZov_Champ* ChNomU() const { return FChNomU; }
    TZov_ListeDeroulante* LsCopieU() const { return FLsCopieU; }
    TZov_Etiquette* EtiEffectif() const { return FEtiEffectif; }
    TZov_Bouton* BtEssaiCompte() const { return FBtEssaiCompte; }

    // The settings as typed, and what the user's messages would leave with.
    TxReglagesMessagerie ReglagesDossier() const;
    TxReglagesMessagerie ReglagesCompte() const;
    TxReglagesMessagerie ReglagesEffectifs() const;
    void EssaiDossier();
    void EssaiCompte();

    void Activer() override;
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SuppressionPossible() override { return false; }
    bool EstNouvelle(const QString&) override { return false; }
    // Saved, the form stays open: its test buttons serve right after.
    bool ProposerSuite() override { return false; }
    bool CibleHistorique(QString& table, int64_t& id) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void ConstruirePageDossier(QWidget* p);
    void ConstruirePageCompte(QWidget* p);
    void ChampChange();
    void MajEffectif();
    void EnvoyerEssai(const TxReglagesMessagerie& reglages);

    TxReglagesMessagerie FD, FU;
    bool FCharge = false, FPeutDossier = false;
    TZov_Champ *FChServeur = nullptr, *FChIdentifiant = nullptr, *FChMdp = nullptr, *FChExpediteur = nullptr,
               *FChNom = nullptr;
    TZov_Nombre* FNbPort = nullptr;
    TZov_ListeDeroulante* FLsSecurite = nullptr;
    TZov_Case* FCbCopie = nullptr;
    TZov_Etiquette* FEtiDossier = nullptr;
    TZov_Bouton* FBtEssai = nullptr;
    TZov_Etiquette* FEtiCompte = nullptr;
    TZov_Champ *FChServeurU = nullptr, *FChIdentifiantU = nullptr, *FChMdpU = nullptr, *FChExpediteurU = nullptr,
               *FChNomU = nullptr;
    TZov_Nombre* FNbPortU = nullptr;
    TZov_ListeDeroulante *FLsSecuriteU = nullptr, *FLsCopieU = nullptr;
    TZov_Etiquette* FEtiEffectif = nullptr;
    TZov_Bouton* FBtEssaiCompte = nullptr;
};

} // namespace zov
