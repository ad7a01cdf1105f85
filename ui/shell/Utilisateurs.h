#pragma once
// The list screen of the dossier's accounts ("ADMIN.UTILISATEURS"): role,
// group and state of each, and the account actions that need no record
// form: deactivate or reactivate, a new password, unlock, rights, groups,
// the password rule. Accounts are never deleted here.
#include "core/Utilisateurs.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;

class TxVueUtilisateurs : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueUtilisateurs(QWidget* parent = nullptr);

    void Activer() override;
    TZov_Bouton* BoutonGroupes() const { return FBtGroupe; }
    TZov_Bouton* BoutonDroits() const { return FBtDroits; }
    TZov_Bouton* BoutonRegleMdp() const { return FBtRegleMdp; }
    TZov_Etiquette* EtiquetteDossier() const { return FEtiDossier; }
    TZov_Etiquette* EtiquetteDroits() const { return FEtiDroits; }

    void ClicActif();
    void ClicMotDePasse();
    void ClicDeverrouiller();
    void ClicDroits();
    void ClicRegleMdp();
    void ClicGroupes();

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_UTILISATEUR"); }
    QString CleFiche() override { return QStringLiteral("ADMIN.UTILISATEURS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    bool AvecFiche() override { return false; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString&) override { return false; }
    void AjouterBoutonsActions() override;
    int HauteurEntete() override;
    void PlacerEntete(const QRect& r) override;

private:
    bool LireChoisi(TxFicheUtilisateur& fiche);
    QString CleDroits() const;
    // The note on rights under the buttons, over the whole width: its height.
    int HauteurNoteDroits() const;

    TZov_Bouton* FBtCreer = nullptr;
    TZov_Bouton* FBtActif = nullptr;
    TZov_Bouton* FBtMdp = nullptr;
    TZov_Bouton* FBtDeverrouiller = nullptr;
    TZov_Etiquette* FEtiDossier = nullptr;
    TZov_Etiquette* FEtiDroits = nullptr;
    TZov_Bouton* FBtGroupe = nullptr;
    TZov_Bouton* FBtDroits = nullptr;
    TZov_Bouton* FBtRegleMdp = nullptr;
};

// Registers the screen under "ADMIN.UTILISATEURS"; called at start-up.
void InstallerEcranUtilisateurs();

} // namespace zov
