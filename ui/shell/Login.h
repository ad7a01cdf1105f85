#pragma once
// The login window through which every session begins: the dossier chosen
// among those of this workstation (created, deleted, or a sample one), the
// account and its password, or in a dossier without an active account the
// first administrator; behind "Se connecter" the whole road to an open
// session.
//
// Qt forms: a frameless top-level dialog (Qt::Window, so that it has a
// task-bar entry), shown through MontrerModal; the brand panel drags it.
#include "core/Connexion.h"
#include "core/Types.h"

#include <QDialog>
#include <QThread>
#include <QRect>
#include <QVector>

#include <atomic>
#include <exception>
#include <memory>

namespace zov {

class TxPanneauMarque;
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Lien;
class TZov_ListeDeroulante;
class TxCadreJeu;

// A switch anywhere on the command line: "-" or "/" then the word, any case.
bool CommutateurJeu(const QStringList& arguments, const QString& mot);

struct TxBilanRattrapage;
// What the login's catch-up of the payment closures did, kept for the main
// window's start, which tries what failed again and says it once in its strip.
TxBilanRattrapage& RattrapageDeLaConnexion();

enum class TxModeLogin { mlConnexion, mlCreationAdmin };

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // True once a session is open (Session() holds the user, rights,
    // options and company); false when the user quit or an installer started.
    static bool Executer(const QString& titre);
    static QString TexteDossierFerme(const std::exception& e);
    // The dossier the start could not open, and why: the login says it
    // itself, with its remedy (nothing ends the program before the login).
    static void NoterEchecDemarrage(const QString& chemin, std::exception_ptr echec);

    TxModeLogin Mode() const { return FMode; }
    // The texts and fields of that mode (the login sets it itself).
    void SetMode(TxModeLogin v);
    const QString& DossierOuvert() const { return FDossierOuvert; }
    const QString& TitreForce() const { return FTitreForce; }
    void SetTitreForce(const QString& v) { FTitreForce = v; }
    const QVector<TxDossier>& DossiersListes() const { return FDossiers; }

    void PreparerSaisie();
    bool Connecter();
    bool CreerAdministrateur();
    bool OuvrirDossier(const QString& chemin);
    void RelireDossiers(const QString& choisir);
    bool DossierLibre(const QString& chemin, QString& message);
    bool SupprimerDossierChoisi(const QString& chemin, const QString& code, QString& message);
    QString IdentifiantSaisi() const;

    void btnValiderClick();
    // The payment years due closed before the main window opens (ten years
    // of a dossier grown at once take a while), the banner naming each.
    void RattraperClotures();
    // The administrator's one-time fill of the third parties' empty
    // accounts (thousands after an import), the banner counting them.
    void RattraperComptes();
    void btnQuitterClick();
    void lnkOubliClick();
    void NouveauDossierClick();
    void SupprimerDossierClick();
    // After the code: an administrator of the dossier signs in (login rules),
    // unless no account of it is anyone's yet; auteur is that account.
    bool AdministrateurConfirme(const QString& chemin, const QString& code, int32_t& auteur, QString& message);
    void ExempleDossierClick();
    // « Restaurer une sauvegarde… »: the listed dossier's database, damaged
    // or gone, replaced by one of its backups (ui/shell/RestaurationConnexion.h).
    void RestaurerClick();
    // The remedy offered: the listed dossier is one of the data root whose
    // file was met damaged or is not there.
    bool RestaurationProposee() const;
    void Disposer();
    // The brand panel's frame after the command line: a game of the rotation
    // with -Game or -GamePlay (playable), else the slides, still with -Images
    // or in a remote session.
    void LancerJeu(const QStringList& arguments);

    TxPanneauMarque* pnlMarque = nullptr;
    QWidget* pnlFormulaire = nullptr;
    TZov_Bouton* btnFermer = nullptr;
    TZov_Etiquette* lblTitre = nullptr;
    TZov_Etiquette* lblSousTitre = nullptr;
    TZov_Champ* edtIdentifiant = nullptr;
    TZov_Champ* edtNom = nullptr;
    TZov_Champ* edtMotDePasse = nullptr;
    TZov_Champ* edtConfirmation = nullptr;
    TZov_Case* chkSouvenir = nullptr;
    TZov_Lien* lnkOubli = nullptr;
    TZov_Etiquette* lblBanniere = nullptr;
    TZov_Bouton* btnValider = nullptr;
    TZov_Bouton* btnQuitter = nullptr;
    TZov_Case* chkVoirMdp = nullptr;
    TZov_ListeDeroulante* lstDossier = nullptr;
    TZov_ListeDeroulante* lstIdentifiant = nullptr;
    TxCadreJeu* FJeu = nullptr; // the frame of the slides or a game
    TZov_Bouton* btnNouveauDossier = nullptr;
    TZov_Bouton* btnSupprimerDossier = nullptr;
    TZov_Bouton* btnExempleDossier = nullptr;
    TZov_Bouton* btnRestaurer = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ConstruireDossiers();
    void ConstruireIdentifiants();
    void RemplirIdentifiants();
    void MajTextes();
    void PlacerJeu();
    void AjusterPanneaux();
    // alerte: a refusal the program explains, in the warning colour.
    void AfficherBanniere(const QString& texte, bool erreur, bool alerte = false);
    // The refusal of a dossier that did not open, with the line of its base
    // and, when it applies, the restore to follow.
    void AfficherEchecOuverture(const QString& chemin, const std::exception& e);
    const TxDossier* DossierListe(const QString& chemin) const;
    // Every page of the open dossier's file read in the background while
    // the person types (TxDossierAbime::InspecterEntier): what the engine of
    // this program would fall over on in the session. Connecter waits for
    // its end; the damage it finds is said at once.
    void LancerVerification();
    void AttendreVerification();
    void FinVerification(const QString& chemin);
    bool ImposerMotDePasse(TxUtilisateur& u, const QString& motDePasse);
    void DemanderNom(TxUtilisateur& u);
    bool OuvrirSession(TxUtilisateur& u, bool& recommencer);
    void DossierChange();
    void RemettreDossier();
    void Focaliser();
    void ChampValider();
    void ApresIdentifiant();
    void OrdonnerTabulation();

    TxModeLogin FMode = TxModeLogin::mlConnexion;
    bool FAvecRacine = false;
    QVector<TxDossier> FDossiers;
    QString FDossierOuvert;
    int FHauteurMini = 0;
    bool FEnAjustement = false;
    bool FChangementDossier = false;
    QString FTitreForce;
    QThread* FVerification = nullptr;
    std::shared_ptr<std::atomic<bool>> FAbandon;
};

// The work area of the monitor the login was last shown on; empty until then.
QRect ZoneEcranConnexion();
void EcrireDernierUtilisateur(bool souvenir, const QString& identifiant);
QString LireDernierUtilisateur();

} // namespace zov
