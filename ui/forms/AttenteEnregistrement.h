#pragma once
// The wait of a window whose save lost its answer (EValidationIncertaine):
// the one path of every commit a person's gesture makes, the record forms'
// saves (Enregistrer), the actions on a stored record (Agir: validate,
// delete, reopen…) and, for a commit no window held, the window in front
// (InstallerAttenteValidation). The window draws one key per save (Cle),
// which the commit writes (core/EnregistrementIncertain.h); the answer
// lost, the key named by the exception is kept, the window's typing frozen,
// and nothing is saved again before the key has been looked up: at the
// server's return (core/RechercheEnregistrement.h) and at the next press of
// the save. Found, the window shows the save that landed (OnAbouti); absent,
// it gets its typing back (OnPasAbouti).
//
// From the commit's sending the window says it waits, with the seconds,
// its commands grey until the key is known; every way out of it asks one
// question while it waits (Enter waiting), and closed anyway its wait goes
// to the session (core/SuiviEnregistrements.h), which says at the server's
// return what became of it.
#include "core/EnregistrementIncertain.h"
#include "core/Objet.h"
#include "core/RechercheEnregistrement.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace zov {

// The typing of a window made read-only (fields, boxes, tables, sheets)
// and given back; what was read-only already stays so when it thaws. The
// mark names the freeze: a form's consultation and a save's wait each thaw
// only what they froze.
void FigerSaisie(QWidget* conteneur, const char* marque = "ZovFige");
void DefigerSaisie(QWidget* conteneur, const char* marque = "ZovFige");

class TxFenetreDialogue;

// What one save of a window does, as its wait and its outcome name it
// (« La facture FA-000008 a été validée avant la coupure du serveur »);
// left empty, the window's own (Objet, OnAbouti, OnPasAbouti).
struct TxGesteEnregistrement {
    TxObjet Objet;
    TxVerbeEnregistrement Verbe = TxVerbeEnregistrement::veEnregistre;
    // The stored row it acts on: its table, id column (empty: the table's
    // key) and id; what names it once landed.
    QString Table;
    QString ColonneId;
    qint64 Id = 0;
    std::function<void(qint64 id)> OnAbouti;
    std::function<void()> OnPasAbouti;
};

// What a way out of a window whose save waits comes to (DemanderSortie):
// nothing waits any more (the closing goes on as ever), the window stays
// with its wait, or the wait went to the session and the window closes
// with no other question.
enum class TxSortieAttente { saLibre, saAttendre, saConfiee };

// Where a window's save stands.
enum class TxEtatAttente {
    eaLibre,           // nothing waits: the next save is a new one
    eaEnvoi,           // its commit left, its answer not come yet
    eaIncertaine,      // its answer lost: its key waits for the server
    eaRetour,          // the same, the server back: the lookup is due
    eaAboutiNonMontre, // it landed, and the window could not show it
    eaAboutiBoucle,    // it landed while its loop's dialog was not asking
    eaConfiee          // handed to the session on a way out
};

class TxAttenteEnregistrement : public QObject {
    Q_OBJECT
public:
    // fenetre: what freezes while a save waits; it also owns the helper. A
    // dialog's ways out (Escape, a cancel, its close box) ask the truth
    // while it waits (TxFenetreDialogue::OnSortieEnAttente).
    explicit TxAttenteEnregistrement(QWidget* fenetre);
    // A wait still active when its window goes without being asked is
    // handed to the session: never dropped.
    ~TxAttenteEnregistrement() override;

    // What the save makes, singular (« l'entrée en stock »): the way-out
    // question and the session's line name it, with its number once found.
    TxObjet Objet;
    // The form that shows what landed, opened on its id (the session's
    // « Ouvrir »); empty: none.
    QString CleVue;
    QString CleDroit;

    // The key of the window's save: drawn once, kept until that save is
    // known to have landed and the window has shown it (Oublier), or not.
    QString Cle();
    // The save that landed is shown: the window's next save is another one.
    void Oublier();
    TxEtatAttente Etat() const { return FEtat; }
    QWidget* Fenetre() const { return FFenetre; }
    // A save whose answer was lost waits for its key to be looked up.
    bool Active() const { return FEtat == TxEtatAttente::eaIncertaine || FEtat == TxEtatAttente::eaRetour; }
    const EValidationIncertaine& Echec() const { return *FEchec; }
    // The server came back while it waited: Resoudre asks (the payment
    // dialog closes itself for its loop to do so).
    bool RetourArrive() const { return FEtat == TxEtatAttente::eaRetour; }
    // The wait went to the session on a way out (Confier).
    bool Confiee() const { return FEtat == TxEtatAttente::eaConfiee; }
    // The save turned out landed and the window could not show it (its
    // reading failed): what it holds is saved, its key kept.
    bool AboutiNonMontre() const { return FEtat == TxEtatAttente::eaAboutiNonMontre; }

    // Runs the window's save under its key (a row that carries the key
    // writes Cle()): landed, the key is given up; its answer lost, the
    // window waits and freezes; the exception goes on either way. While the
    // commit waits for its answer the window says so at once, with the
    // seconds, its commands disabled. geste: the stored record it changes.
    void Enregistrer(const std::function<void(const QString& cle)>& enregistrer, const TxGesteEnregistrement& geste = {});
    // Another action of the person that commits (validate, delete, reopen,
    // cancel, a new version…), held the same under a key of its own and
    // named by geste; its failure said (echec names what did not happen; a
    // lost answer, the wait's box). true when it landed; false, the action
    // not run, while an earlier save of the window still waits for the
    // server. Without its own outcomes, the window is read again and the
    // outcome said (DireIssue).
    bool Agir(const TxGesteEnregistrement& geste, const std::function<void()>& action, const QString& echec);
    // The outcome of the save said where the window says it (a form's
    // strip, else a box), its object numbered once it landed (id).
    void DireIssue(bool abouti, qint64 id);
    // The window reads again what it shows (a form its record, a list).
    void Relire();
    // What the window does with a save of Agir or one it held for nobody,
    // found landed: read again and said; a form whose record went, closed.
    void Aboutir(qint64 id);
    // The object and the verb of the save now held or waiting.
    TxObjet ObjetCourant() const;
    TxVerbeEnregistrement VerbeCourant() const { return FGeste.Verbe; }
    // A lost answer met by the window's own save path; false (nothing
    // waits) when the exception names no key.
    bool Poser(const EValidationIncertaine& e);
    // The box of a lost answer, over the window (a loop's dialog shown
    // again under it): once per wait, the window's strip saying it after;
    // an outcome known while it shows closes it and takes its place. A
    // lost answer that wrote no key: its box as ever.
    void MontrerIncertain(const EValidationIncertaine& e);
    bool BoiteOuverte() const { return FBoite == TxEtatBoite::ebOuverte; }
    // Before anything is saved again: true when nothing waits or the save
    // did not land (the typing given back); false when it landed (OnAbouti
    // shown) or the server cannot tell yet (the window still says so).
    bool AvantEnregistrement();
    // Looks the key up. Known: the wait ends, the window thaws and
    // OnAbouti (the row's id) or OnPasAbouti runs.
    TxIssueEnregistrement Resoudre();
    // What landed as the row of id, named with its number.
    TxObjet NommerAbouti(qint64 id) const;
    // The key of the row the last save that landed made or acted on, as its
    // form opens it (an id, or a code); empty when none is known.
    const QString& LigneAboutie() const { return FDernier.Ligne; }
    // What the wait's outcome says in a box (OnAbouti, OnPasAbouti of a
    // dialog): in place of the lost answer's box when that one shows.
    void Dire(const QString& texte);

    // A way out of the window (« Fermer », Escape, its close box, its tab):
    // the server asked first; still not known, one question, Enter waiting,
    // « Fermer quand même » handing the wait to the session (Confier).
    TxSortieAttente DemanderSortie();
    // Hands the wait to the session (core/SuiviEnregistrements.h), which
    // says at the server's return what it became; the window's own wait
    // ends without a word.
    void Confier();

    // The waits of the windows open now; the session's ways out ask for
    // them all at once, and hand them over (ConfierToutes).
    static QVector<TxAttenteEnregistrement*> Actives();
    static void ConfierToutes();

    // A dialog whose loop acts on the button it closed with (the payment
    // entry, the bank batches): at the server's return it closes itself with
    // mrRetour, and Choix asks the server before the loop acts.
    static constexpr int mrRetour = 104;
    // How long a commit waits for its answer before its window says so.
    static constexpr int DelaiAvisMs = 400;
    void FermerAuRetour(QDialog* dialogue);
    // The dialog's closing result (mrRetour when the server came back
    // meanwhile), the waiting save asked first: -1 when the loop shows the
    // dialog again; fini when the save turned out landed (OnAbouti said
    // so). enregistre: the results that save, which run with the dialog
    // shown. Closed on a way out while it waits, the wait went to the
    // session (Confiee): the loop ends without another question.
    int Choix(QDialog* dialogue, const std::function<bool(int)>& enregistre, bool& fini);

    // At the server's return while it waits; empty: Resoudre.
    std::function<void()> SurRetour;
    std::function<void(qint64 id)> OnAbouti;
    std::function<void()> OnPasAbouti;

private:
    friend void ValiderEnAttendant(const std::function<void()>& valider);
    friend class TxTenueImplicite;
    void Tenir(const TxGesteEnregistrement& geste, const QString& cle, const std::function<void(const QString& cle)>& enregistrer);
    // Where the lost answer's box stands in this wait: not shown yet, on
    // screen, shown, or closed by the outcome that takes its place.
    enum class TxEtatBoite { ebAucune, ebOuverte, ebDite, ebRemplacee };
    void Revenir();
    // The commit waits past DelaiAvisMs: the window says so, its commands
    // disabled, painted at once (the main thread waits for the commit).
    void MontrerAttenteEnvoi();
    void PeindreAttente();
    void Figer(bool figer);
    // The window says it waits (the commit sent, or its answer lost), with
    // the seconds since the commit left; FinirAttente takes it back.
    void MontrerAttente();
    void FinirAttente();
    // Closes the lost answer's box when it shows (its outcome takes its
    // place); true then.
    bool FermerBoite();

    QPointer<QWidget> FFenetre;
    TxEtatAttente FEtat = TxEtatAttente::eaLibre;
    // The save held now, or the last one.
    TxGesteEnregistrement FGeste;
    TxEtatBoite FBoite = TxEtatBoite::ebAucune;
    QString FCle;
    // The lost answer, while it waits.
    std::optional<EValidationIncertaine> FEchec;
    TxRechercheEnregistrement FRecherche;
    int FRangBoite = 0;
    QPointer<QDialog> FBoiteFermee;
    // The key of the last wait, once known: names what landed.
    TxEnregistrementEnAttente FDernier;
    TxIssueEnregistrement FDerniereIssue = TxIssueEnregistrement::ieInconnue;
    QPointer<QDialog> FDialogueBoucle;
    // The loop's dialog while Choix shows it.
    QPointer<QDialog> FChoixMontre;
    qint64 FDebut = 0;
    QTimer* FSecondes = nullptr;
};

// The wait of a dialog that closes with mrOk once its save is done (a cheque
// deposit, a booked invoice): what the save turned out to be said in a box;
// found landed, its id given to retenir and the dialog closed with mrOk.
// objet: what the save makes (its number follows it in the box).
TxAttenteEnregistrement* AttenteDeDialogue(TxFenetreDialogue* dialogue, const TxObjet& objet,
                                           std::function<void(qint64 id)> retenir);

// The wait of a window, made when it has none (a list, a dialog): its ways
// out then ask while it waits (TxVue::OnSortieEnAttente,
// TxFenetreDialogue::OnSortieEnAttente).
TxAttenteEnregistrement* AttenteDe(QWidget* fenetre);

// The commit of the program's connection runs off the main thread, the
// main one saying within a second, in the window whose save it is, that it
// waits for the server, with the seconds (TxConnexion's SurValidation); a
// write no window held is held by the window in front (SurTenirValidation).
// The program with windows installs both at its start.
void InstallerAttenteValidation();
void ValiderEnAttendant(const std::function<void()>& valider);

// The end the system asks (SIGTERM at a logout or a shutdown, SIGINT,
// SIGHUP) met while the main thread waits for a commit's answer: the
// program with windows installs what ends it then (ui/shell/FinDuProgramme.h).
inline std::function<void(int signal)> SurFinPendantValidation;
// The save whose commit waits for its answer now, handed to the session as
// a lost one: written at once in the user's file, which the next session on
// the dossier looks up (the program about to end without waiting).
void ConfierValidationEnCours();

// Test seam: each time a window paints its wait while the main thread
// waits for the commit (the window, what its strip says).
inline std::function<void(QWidget* fenetre, const QString& texte)> SurAttentePeinte;

// What a window says while its commit waits for the server, and once its
// answer is lost until the server tells, with the seconds since it left.
QString TexteAttenteValidation(int secondes);
QString TexteAttenteIncertaine(int secondes);

// The window's commands (buttons that save, close, change or print)
// disabled while its save waits, and given back; the mark names the wait.
void DesactiverCommandes(QWidget* fenetre);
void ReactiverCommandes(QWidget* fenetre);

} // namespace zov
