#pragma once
// E-mail sent while the person works: one message or a batch, each checked
// on the main thread (the sample dossier, the settings, the addresses), then
// sent one after the other by a thread of its own. Nothing waits for it: the
// call returns at once, and the sends' panel (a small window over the main
// one, never modal) says which message goes and since when, offers
// « Arrêter » (the message under way is cut, the next ones do not leave),
// and keeps the outcome of each message of the session, sent or failed with
// its reason, where the person finds it later (the panel reopens from the
// user menu). Each message has a bound per step and an overall one
// (net::TxEnvoiSmtp).
#include "data/reference/Messagerie.h"

#include <QString>
#include <QVector>

#include <exception>
#include <functional>

class QWidget;

namespace zov {

class TZov_Bouton;
class TZov_Memo;

struct TxEnvoiCourriel {
    TxReglagesMessagerie Reglages;
    TxCourriel Courriel;
    // What the panel names while it goes: « la facture FA00012 à … ».
    QString Libelle;
};

struct TxIssueCourriel {
    bool Envoye = false;
    // « Arrêter » came first: not sent.
    bool Arrete = false;
    // Why it did not leave, in French; empty when sent or stopped.
    QString Erreur;
    // The failure itself, for a box of its own (MontrerException).
    std::exception_ptr Exception;
    // The attachments as the run copied them (see GarderEnEchec).
    QStringList Pieces;
};

// What the panel offers once a run has ended: a follow-up the person starts
// when he chooses (a question asked then, never in the middle of his work).
struct TxSuiteEnvoi {
    QString Libelle; // empty: none
    std::function<void()> Action;
};

struct TxOptionsEnvoi {
    // On the main thread as each message ends (a letter marked sent at
    // once); what it returns is added to the message's line of the journal
    // (« envoyée, mais … »).
    std::function<QString(int, const TxIssueCourriel&)> Apres;
    // On the main thread once every message has ended, with the outcome of
    // each in the order given; its follow-up, if any, shows in the panel.
    std::function<TxSuiteEnvoi(const QVector<TxIssueCourriel>&)> Fin;
    // The copies of the attachments of a message that did not leave stay
    // until the end of the program, to take it up again; otherwise they go
    // with the run.
    bool GarderEnEchec = false;
};

// Starts a run and returns at once. A message the checks refuse ends at
// once (Apres, its line in the journal); the others leave on the run's
// thread. The attachments are copied first: the caller may remove its own
// files when this returns. Returns how many messages left for the thread;
// with none, Fin has already run.
int xEnvoyerCourriels(const QString& titre, const QVector<TxEnvoiCourriel>& envois, const TxOptionsEnvoi& options = {});

// A line of the journal of the sends (what a run's caller adds: a document
// that had no message, say).
void NoterEnvoi(const QString& ligne);

// Runs whose messages are still going.
int EnvoisEnCours();
// « Arrêter » for every run.
void ArreterEnvois();
// Lets events through until no run goes, at most `ms`; true when none goes.
bool AttendreEnvois(int ms);

// The sends' panel, shown (and made when it never was).
void xMontrerEnvois();
// The panel, nullptr until a first run or showing; tests drive its parts.
QWidget* PanneauEnvois();
TZov_Bouton* BoutonArreterEnvoi(QWidget* panneau = PanneauEnvois());
TZov_Bouton* BoutonSuiteEnvoi(QWidget* panneau = PanneauEnvois());
// The state line (« Envoi 2 sur 5 : … », « Terminé : … ») and the journal.
QString EtatEnvois();
QStringList JournalEnvois();
// Tests and the gallery: the ended runs, the journal and the follow-up
// forgotten (nothing happens while a run goes).
void OublierEnvois();

} // namespace zov
