#pragma once
// The program's main window: the side rail, and on its right the header,
// the tab strip and the host of the screen shown. It opens every screen by
// its key after the right check, in a tab, a separate window or a record
// window, installs the process-wide hooks through which screens open one
// another, and runs the start after each login, the placement, the themes,
// the live refresh from database events and the logout.
//
// Qt forms: keys are previewed by an application event filter while the
// window is active (Ctrl+K is taken before a QLineEdit gets it); a view
// "freed later" is deleteLater(); the placement is normalGeometry() and
// isMaximized(); the burst of database events is a restarted 400 ms QTimer.
#include "maintenance/MiseAJour.h"
#include "ui/foundation/APropos.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTimer;

namespace zov {

class TxBandeauConnexion;
class TxEnTete;
class TxOnglets;
class TxPaletteCommandes;
class TxRail;
class TxNoeudNav;
class TxVueFiche;
struct TxIssueConfiee;
struct TxBilanRattrapage;

// "Firebird 3.0.11, local": set at each start, read by the incident context.
QString& DescriptionServeur();
// ", local" for an empty, "localhost" or "127.0.0.1" server, else ", reseau".
QString SuffixeServeur(const QString& serveur);

// Placement. The work area of the monitor showing the largest part of the
// rectangle, empty when none shows a quarter of it.
QRect ZoneDeTravailVisibleParmi(const QRect& rect, const QVector<QRect>& zones);
// Test seam: the monitors' work areas; empty gives back the screens'.
void ForcerZonesEcrans(const QVector<QRect>& zones);
// The restored rectangle for a "Rectangle" and "Maximise" setting within
// the zones, the login's zone as fallback, fitted to the zone it shows most
// in (DansLaZone); maximise set as read. Empty when the window is to be
// maximised with no zone at all.
QRect PlacementRestaure(const QString& rectangle, const QString& maximise, const QVector<QRect>& zones,
                        const QRect& zoneConnexion, bool& maximiser);
QRect RectangleParDefaut(const QRect& zone);
// The chosen theme is written to the workstation's settings on a worker
// thread, in the order chosen; returns once every choice so far is written.
void AttendreThemeEcrit();

// The about window's version form: "1.3.2" whole, "1.3.0" as "1.3".
QString VersionAfficheeDe(const QString& complete);
// The logo colour over a background: #002060 on light, #F2F2F2 on dark.
TColor CouleurLogo(TColor fond);
TxCouleursAPropos CouleursAPropos();
TxContexteIncident ContexteIncident();
QString InfosTechniques();

// Set by the login: runs the login dialog with that title, true once a
// user is signed in again; the password change of the signed-in user; the
// work area where the login was shown.
inline std::function<bool(const QString& titre)> SurConnexion;
inline std::function<void()> SurChangerMotDePasse;
inline std::function<QRect()> SurZoneEcranConnexion;

class TfrmShell : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShell(QWidget* parent = nullptr);
    ~TfrmShell() override;

    // ----- Opening
    void Ouvrir(const QString& cle, bool nouvelOnglet = false);
    void OuvrirDevant(const QString& cle);
    void OuvrirFiche(const QString& cleVue, const QString& cleEnreg, const QString& cleDroit = {});
    void FermerVue(QObject* vue);
    TxVue* CreerVue(const QString& cle, const QString& titre, bool dansHote);
    void ListerOnglets();

    // ----- Start
    void Demarrer();
    bool SocieteARenseigner();

    // ----- Placement and themes
    void EnregistrerPlacement();
    void RestaurerPlacement();
    void ConstruireMenuTheme();
    void AppliquerThemeChoisi(int id);
    void BasculerTheme(int sens);
    void MontrerAPropos();
    void ClicDemande();
    void TraiterException(const std::exception& e, const QString& message);

    // ----- Events and logout
    void EcouterEnDirect();
    // The process-wide connection is attached again after its server came
    // back: events, locks and lists follow, and the header says so.
    void ConnexionRetablie();
    void ConnexionPerdue();
    // The account changed since the login (a save was refused): the strip
    // says it until the session ends, « Se reconnecter » signs out.
    void PoserCrochetCompteModifie();
    void CompteModifie();
    void NotifierDonneesChangees(const QString& cle);
    void OuvrirHistorique(const QString& table, int64_t id, const QString& libelle);
    void Deconnecter(const QString& titre);
    void ChangerDeDossier();
    void ToutFermer();
    // The end of « Quitter » once its questions are answered: the placement
    // kept (unless the display is gone), the database events stopped, the
    // records' locks released.
    void FinirSession(bool garderPlacement = true);
    // Before a way out that ends the session (« Se déconnecter », « Changer de
    // dossier », « Quitter », the window's close box): while saves may have
    // landed, one question, Enter waiting; quandMeme names the other choice,
    // which hands them all to the next session on this dossier.
    bool DemanderSortieSession(const QString& quandMeme);
    // What a save whose window closed turned out to be, in the strip.
    void MontrerIssueConfiee(const TxIssueConfiee& issue);
    // What the catch-up of the payment closures did, on the strip.
    void MontrerRattrapage(const TxBilanRattrapage& rattrapage);
    // What the event burst has gathered so far.
    QStringList TablesEnAttente() const { return FEvtTables; }
    QTimer* MinuteurEvenements() const { return FEvtTimer; }
    void DistribuerEvenements();
    // One database event (the listener's callback).
    void Evenement(const QString& table);

    TxRail* railNav = nullptr;
    QWidget* pnlTravail = nullptr;
    TxEnTete* entete = nullptr;
    // The strip of the forms, under the header, while the server is away
    // and once it is back.
    TxBandeauConnexion* bandeauConnexion = nullptr;
    TxOnglets* onglets = nullptr;
    QWidget* pnlHote = nullptr;
    TxPaletteCommandes* palCommandes = nullptr;
    QMenu* mnuUtilisateur = nullptr;
    QMenu* miTheme = nullptr;
    QAction *miSociete = nullptr, *miMotDePasse = nullptr, *miAPropos = nullptr, *miDeconnexion = nullptr,
            *miQuitter = nullptr;

    bool FichesEnOnglet() const { return FFichesEnOnglet; }
    void SetFichesEnOnglet(bool v) { FFichesEnOnglet = v; }
    bool OngletApercu() const { return FOngletApercu; }
    bool Maximiser() const { return FMaximiser; }
    // The view of the active tab; nullptr when none.
    TxVue* VueActive() const;
    // The key handling of the window (the key set to 0 when taken).
    void Touche(int& touche, Qt::KeyboardModifiers shift);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void MajTitre();
    void MajCouleurs();
    void MajEnTete();
    void OngletsChangement();
    void OngletsFermeture(int index, bool& permettre);
    void PoserCrochets();
    void RetirerCrochets();
    void SurVersion(const TxInfoVersion& info);
    void ClicAnnonce();
    void ConfigurerLesIncidents();
    void OffrirMiseANiveau();
    void Liberer(TxVue* vue);

    bool FFichesEnOnglet = false;
    int FCompteurNouveaux = 0; // two new records in one tick stay apart
    bool FOngletApercu = true;
    bool FForcerFenetre = false;
    // Where a view bound for a window of its own is built, never shown: it
    // cannot draw over the main window before its window takes it.
    QWidget* FPepiniere = nullptr;
    bool FClocheSonnee = false;
    bool FDetruite = false;
    bool FMaximiser = false;
    bool FPlacementApplique = false;
    QRect FRectNormal;
    QStringList FEvtTables; // sorted, each once
    QTimer* FEvtTimer = nullptr;
};

} // namespace zov
