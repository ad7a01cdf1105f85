#pragma once
// Message, question and small input windows, built in code in the look of
// the control set; the kit other units build their own dialogs with; the
// progress window of background work; search folding and the rights checks
// of the interface. Lengths are at 96 dpi, scaled to the screen for windows
// and to the parent for controls.
//
// Qt forms:
// - Every dialog is a TxFenetreDialogue, a QDialog without default buttons;
//   TxTouchesDialogue sees its keys before the focused control (an
//   application event filter while the dialog shows, as a key preview):
//   Escape gives mrCancel, Enter the dialog's Tag, unless an open popup, an
//   open drop-down list, a control answering IxVeutTouche, or (Enter) a text
//   editor keeps the key. F2 and Ctrl+S press the dialog's save button
//   (SetBoutonEnregistrer), the cell being typed in a grid ended first as
//   Tab ends it; without one they do nothing: no control of a dialog (a
//   grid's cell, a check box) ever takes them for itself.
// - Open popups are closed before a dialog shows; a dialog is shown through
//   SurMontrerModal when assigned, else exec().
// - "An exception being handled" is std::current_exception() in the
//   caller's handler; only a fault (ClasserEchec, core/Echecs.h) is offered
//   for reporting.
// - ExecuterAvecSuivi runs the job on a QThread whose callbacks queue to the
//   window (Qt::QueuedConnection); the cursor is Qt::BusyCursor meanwhile;
//   the clock can be replaced by tests.
#include "core/MessageBoite.h"
#include "core/Types.h"
#include "maintenance/Incidents.h"
#include "ui/foundation/Controles.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <exception>
#include <functional>

class QTimer;

namespace zov {

class TZov_Etiquette;

enum class TxGenreDialogue { gdInfo, gdQuestion, gdAlerte, gdErreur };
// bdNePasEnregistrer: the same three buttons as bdEnregistrer, « Ne pas
// enregistrer » the default (a question about an empty new record).
enum class TxBoutonsDialogue { bdOk, bdOuiNon, bdEnregistrer, bdNePasEnregistrer };

// Modal results, as the screens name them.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6, mrNo = 7;

// A control that wants Enter or Escape for itself while it (or a child) has
// the focus: a dialog then leaves the key to it.
class IxVeutTouche {
public:
    virtual ~IxVeutTouche() = default;
    virtual bool VeutTouche(int touche) const = 0;
};

// A grid whose open cell a key that records ends first, as Tab ends it.
class IxSaisieEnCours {
public:
    virtual ~IxSaisieEnCours() = default;
    // False when the cell refuses its value: the editor stays open, the
    // keyboard back in it.
    virtual bool TerminerSaisie() = 0;
};
// The grid that holds the keyboard in the window (up to `fenetre`) ends
// its open cell; false when it refused.
bool TerminerSaisieEnCours(QWidget* fenetre);

// ----- Incident reporting ----------------------------------------------------------
// The record and its configuration are maintenance/Incidents; the set-up here
// also installs the stack capture and tells the record the active window.
// Incident reporting is configured once the product is named.
void ConfigurerIncidents(const TxConfigIncidents& config);
bool IncidentsConfigures();
// A new incident of kind giException: the exception's class, message and stack.
void IncidentDeException(TxIncident& incident, const std::exception& e);
// Hands the incident and its owner to SurSignalerIncident, which shows the
// report window.
void SignalerIncident(QWidget* proprietaire, const TxIncident& incident);

// Process-wide hooks, empty by default.
inline std::function<int(QDialog*)> SurMontrerModal;
inline std::function<void(QWidget*, const TxIncident&)> SurSignalerIncident;

// ----- Dialog kit ----------------------------------------------------------------

class TxFenetreDialogue : public QDialog {
    Q_OBJECT
public:
    explicit TxFenetreDialogue(QWidget* parent = nullptr);
    ~TxFenetreDialogue() override;

    // The result Enter gives (0: Enter leaves the dialog open).
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    // The button F2 and Ctrl+S press: the one that records what the dialog
    // holds (« Enregistrer », « Valider »…); none: the keys do nothing.
    TZov_Bouton* BoutonEnregistrer() const { return FBoutonEnregistrer; }
    void SetBoutonEnregistrer(TZov_Bouton* bouton) { FBoutonEnregistrer = bouton; }
    // Asked before every closing; false keeps the dialog open.
    std::function<bool()> OnPeutFermer;
    // Asked once before a closing that drops what was typed (Escape, a
    // button closing with mrCancel, the window's close button); false keeps
    // the dialog open.
    std::function<bool()> OnAbandon;
    // At every showing.
    std::function<void()> OnMontre;
    // Asked first on a way out (Escape, a button closing with mrCancel, the
    // close box) while a save of the dialog may have landed: 0 nothing
    // waits (OnAbandon and OnPeutFermer as ever), 1 the dialog stays, 2 it
    // closes with no other question.
    std::function<int()> OnSortieEnAttente;
    // Offered Enter and Escape before the dialog acts on them (the
    // chooser reads what was just typed first); true when it took the key.
    std::function<bool(int touche)> OnTouche;

    void done(int resultat) override;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool AbandonAccorde();
    int FTag = 0;
    QPointer<TZov_Bouton> FBoutonEnregistrer;
    bool FFiltre = false;
    bool FAbandonAccorde = false;
};

// The button F2 and Ctrl+S press in its dialog (SetBoutonEnregistrer of
// the TxFenetreDialogue it is in); the button back, for a chain.
TZov_Bouton* ToucheEnregistrer(TZov_Bouton* bouton);

class TxTouchesDialogue {
public:
    TxTouchesDialogue() = delete;
    // The dialog's handling of a key; touche becomes 0 when it took it.
    static void Touche(QWidget* sender, int& touche, Qt::KeyboardModifiers shift);
    // F2 with no modifier, or Ctrl+S.
    static bool EstToucheEnregistrer(int touche, Qt::KeyboardModifiers shift);
};

// The round badge of a message box.
class TxPastilleDialogue : public QWidget {
    Q_OBJECT
public:
    explicit TxPastilleDialogue(QWidget* parent = nullptr);
    TxGenreDialogue Genre() const { return FGenre; }
    void SetGenre(TxGenreDialogue v);
    static TColor CouleurGenre(TxGenreDialogue g);
    static int GlypheGenre(TxGenreDialogue g);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TxGenreDialogue FGenre = TxGenreDialogue::gdInfo;
};

// A dialog with no owner (the caller frees it), centred on the active
// window, in the theme's background and font.
TxFenetreDialogue* CreerFenetreDialogue(const QString& titre, int largeur, int hauteur);
TZov_Etiquette* AjouterEtiquette(QWidget* parent, const QString& texte, int x, int y, int largeur, TxRoleTexte role);
TZov_Bouton* AjouterBouton(QWidget* parent, const QString& libelle, int x, int y, int largeur, TxGenreBouton genre);
// The same controls for a screen that places them itself: a multi-line
// label of its role, a button bound to its click.
TZov_Etiquette* CreerEtiquette(QWidget* parent, TxRoleTexte role, const QString& texte = {});
TZov_Bouton* CreerBouton(QWidget* parent, const QString& libelle, int glyphe, TxGenreBouton genre, std::function<void()> clic);
// Width of the text in the theme font at 96 dpi.
int LargeurLibelle(const QString& texte);
// Height of the text wrapped at that width, in the theme font at 96 dpi.
int HauteurTexte(const QString& texte, int largeur);
// The open popups closed, then SurMontrerModal or exec(): the raw result.
int MontrerModal(QDialog* fenetre);
// The message boxes on screen (Dialogue and those built on it), the first
// shown first: an outcome known later closes the box that spoke of an
// earlier one, instead of stacking over it.
const QVector<QPointer<TxFenetreDialogue>>& BoitesOuvertes();

// ----- Message boxes -------------------------------------------------------------

// Every box says a TxMessageBoite (core/MessageBoite.h): its heading and its
// explanation in one text, its detail, when it has one, in a read-only field
// under them.
QString TitreParDefaut(TxGenreDialogue genre);
int Dialogue(const TxMessageBoite& message, const QString& titre, TxGenreDialogue genre, TxBoutonsDialogue boutons,
             TxGenreBouton genrePremier);
// A field's refusal where the person looks: the field takes the focus and
// its message shows under it; when that line is not on screen (no room, a
// control over it), a warning box says it, named by the field's title or the
// caption on its left.
void MontrerRefusChamp(TZov_ChampBase* champ);
// The name a person reads for a field: its title, else its accessible name
// (a compact field), else the caption placed on its left (a form's rows).
QString NomDuChamp(const TZov_ChampBase* champ);
// Where a save box opens: the person's documents (else the home folder),
// never the program's working folder.
QString DossierDocuments();
int Informer(const TxMessageBoite& message, const QString& titre = {});
int Alerter(const TxMessageBoite& message, const QString& titre = {});
// An action whose hook nobody filled says so (« Action « … » à brancher. »),
// as a warning where the user waited for a result.
void ActionABrancher(const QString& action, bool alerte = false);
int AfficherErreur(const TxMessageBoite& message, const QString& titre = {});
// A question opens with « Non » focused, and Enter and Space answer « Non »
// (gbDanger): its « Oui » may delete, send, number, freeze, transfer or lose
// someone's work. Only a question whose « Oui » can be taken back names
// gbPrimaire, and Enter then answers « Oui ».
bool Confirmer(const TxMessageBoite& message, const QString& titre = {}, TxGenreBouton genreOui = TxGenreBouton::gbDanger);
int DemanderEnregistrer(const TxMessageBoite& message, const QString& titre = {});
// The same question whose default (Enter) is « Ne pas enregistrer ».
int DemanderEnregistrerSansDefaut(const TxMessageBoite& message, const QString& titre = {});
// Closing what only a validation that cannot be taken back saves (a stock
// or manufacturing document): « Valider… » (mrYes, its own question to
// follow), « Fermer sans valider » (mrNo), « Annuler » (mrCancel, the
// default: Enter never validates nor drops what is typed; vide: typed into,
// then emptied again, Enter closes).
int DemanderAvantFermetureNonValide(const TxPhrase& constat, bool vide);
// defaut names the button Enter gives, each call its own: when the first
// button deletes, sends or freezes, the default is the safe one, and the
// first is then drawn as a danger.
int ChoisirParmi(const TxMessageBoite& message, const QStringList& boutons, TxGenreDialogue genre, const QString& titre,
                 int defaut);
bool SaisirTexte(const QString& titre, const QString& libelle, QString& texte, int longueurMax = 0,
                 bool motDePasse = false);
// An information whose detail (a log, a report) is read in the field under it.
void AfficherDetails(const QString& titre, const TxMessageBoite& message);

// ----- Search and rights -----------------------------------------------------------

QString NormaliserRecherche(const QString& texte);
bool ContientTexte(const QString& texte, const QString& recherche);
bool Autorise(const QString& cle, TxDroit droit);
// True when granted; otherwise the one refusal box (MontrerRefusDroit).
bool ExigerDroit(const QString& cle, TxDroit droit);
// The one refusal of a right a person meets, before anything opens or is
// asked, whatever the way in: TexteRefusDroit (core/DroitsEnVigueur.h), the
// screen named by its title, never its key, and the remedy. Every entry
// point shows it, and only it, for a right refused.
void MontrerRefusDroit(const QString& cle, TxDroit droit);

// ----- Progress of background work ---------------------------------------------------

using TxDireAvancement = std::function<void(const QString&)>;
// The job: its first callback adds a log line, the second shows a step.
using TxTravailSuivi = std::function<void(const TxDireAvancement& ligne, const TxDireAvancement& etape)>;
using TxTraducteurErreur = std::function<QString(const std::exception&)>;

// Milliseconds of the clock the progress window reads (tests replace it).
inline std::function<qint64()> HorlogeSuivi;

class TxSuiviTravail : public QObject {
    Q_OBJECT
public:
    explicit TxSuiviTravail(QObject* parent) : QObject(parent) {}

    TZov_Etiquette* EtiEtape = nullptr;
    TZov_Etiquette* EtiDuree = nullptr;
    qint64 Debut = 0; // ms of HorlogeSuivi; 0 until started
    bool Fini = false;
    bool Reussi = false;
    QString Journal, Erreur;
    TxTravailSuivi Travail;
    TxTraducteurErreur TraduireErreur; // may be empty
    QThread* Fil = nullptr;

    void Demarrer();
    void Tic();
    bool PeutFermer() const { return Fini; }
    void Etape(const QString& ligne);
    void Ligne(const QString& ligne);
    void Terminer(bool reussi, const QString& erreur);
    static QString TexteDuree(qint64 secondes);
};

bool ExecuterAvecSuivi(const QString& titre, const QString& texte, const TxTravailSuivi& travail,
                       const TxTraducteurErreur& traduire, QString& journal, QString& erreur);

} // namespace zov
