#pragma once
// "ADMIN.MISE_A_JOUR": the update of the whole installation in four steps
// (the version announced, the installer fetched into the shared folder and
// checked, the workstations, the dossier), and a journal of each action.
//
// The answers of the version check and the download's progress and end
// reach the screen through a QPointer: once the screen is gone they are
// dropped, and the download goes on to its end in the shared folder.
#include "maintenance/MiseAJour.h"
#include "core/Postes.h"
#include "ui/foundation/Controles.h"

#include <functional>

namespace zov {

class TZov_Tableau;
class TZov_Memo;

// Ends the program once the new version is installed (default: every window closed).
inline std::function<void()> SurFermerLeLogiciel;

// Installs the file (TxMiseAJour::Installer) behind the progress window
// "Installation de la mise à jour": the installer waited for on the
// window's thread, its steps shown; the update screen's and the login's.
TxIssueInstallation InstallerAvecSuivi(const QString& chemin);
// The outcome's box, its title saying it: « Mise à jour installée »,
// « Mise à jour refusée » or « Mise à jour non installée ».
void DireIssueInstallation(const TxIssueInstallation& r);

class TxVueMiseAJour : public TxVue {
    Q_OBJECT
public:
    explicit TxVueMiseAJour(QWidget* parent = nullptr);

    void Activer() override;
    bool TailleFenetre(int& largeur, int& hauteur) override;

    TZov_Etiquette* Quoi() const { return FEtiQuoi; }
    TZov_Etiquette* Version() const { return FEtiVersion; }
    TZov_Etiquette* Fichier() const { return FEtiFichier; }
    TZov_Etiquette* Postes() const { return FEtiPostes; }
    TZov_Tableau* Table() const { return FTab; }
    TZov_Bouton* BoutonVerifier() const { return FBtVerifier; }
    TZov_Bouton* BoutonRecuperer() const { return FBtRecuperer; }
    TZov_Bouton* BoutonOuvrirDossier() const { return FBtOuvrirDossier; }
    TZov_Bouton* BoutonInstaller() const { return FBtInstaller; }
    TZov_Bouton* BoutonActualiser() const { return FBtActualiser; }
    TZov_Bouton* BoutonDetails() const { return FBtDetails; }
    QStringList LignesJournal() const;
    QString Cellule(int ligne, int colonne) const;
    bool EnCours() const { return FEnCours; }

    void ActualiserEcran();
    void ClicVerifier();
    void ClicRecuperer();
    void ClicOuvrirDossier();
    void ClicInstaller();
    void ClicActualiser();
    void ClicDetails();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Construire();
    void Placer();
    void ChargerPostes();
    void NoterJournal(const QString& texte);
    void Occuper(bool oui);
    // The current installer file and its version (both "" when none).
    QString FichierCourant(QString& version) const;

    TZov_Etiquette* FEtiQuoi = nullptr;
    TZov_Etiquette* FEti1 = nullptr;
    TZov_Etiquette* FEtiVersion = nullptr;
    TZov_Bouton* FBtVerifier = nullptr;
    TZov_Etiquette* FEti2 = nullptr;
    TZov_Etiquette* FEtiFichier = nullptr;
    TZov_Bouton* FBtRecuperer = nullptr;
    TZov_Bouton* FBtOuvrirDossier = nullptr;
    TZov_Etiquette* FEti3 = nullptr;
    TZov_Etiquette* FEtiPostes = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtInstaller = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    TZov_Etiquette* FEti4 = nullptr;
    TZov_Etiquette* FEtiDossier = nullptr;
    TZov_Memo* FJournal = nullptr;
    TZov_Bouton* FBtDetails = nullptr;
    QVector<TxPosteSession> FPostes;
    TxEtatFichier FEtat;
    QString FFichier;
    bool FEnCours = false;
};

} // namespace zov
