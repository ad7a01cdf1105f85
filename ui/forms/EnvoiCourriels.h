#pragma once
// E-mail sent off the main thread: one message or a batch, each checked on
// the main thread (the sample dossier, the settings, the addresses), then
// sent one after the other by a thread of its own while a window says which
// one goes and for how long, and offers « Arrêter »: the message under way
// is aborted, the next ones do not leave. The program keeps answering
// meanwhile; each message has an overall bound (net::DureeMaxParDefautS).
#include "data/reference/Messagerie.h"

#include <QString>
#include <QVector>

#include <exception>
#include <functional>

namespace zov {

struct TxEnvoiCourriel {
    TxReglagesMessagerie Reglages;
    TxCourriel Courriel;
    // What the window names while it goes: « la facture FA00012 à … ».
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
};

// The outcome of each message, in the order given. apres, when given, runs
// on the main thread as each message ends (a sent letter marked at once).
QVector<TxIssueCourriel> xEnvoyerCourriels(const QString& titre, const QVector<TxEnvoiCourriel>& envois,
                                           const std::function<void(int, const TxIssueCourriel&)>& apres = {});

// The window of a run while it shows (tests drive its « Arrêter »).
class TZov_Bouton;
TZov_Bouton* BoutonArreterEnvoi(QWidget* fenetre);

} // namespace zov
