#pragma once
// Documents that leave by e-mail: the report engine's mail callback that the
// shell installs (a printed document's PDF attached, recipient, subject and
// text drawn from the print request, sent through the send dialog), and the
// sending of a batch of documents, one message per customer with its
// documents attached, as the dunning letters go.
#include "data/reference/Messagerie.h"
#include "report/preview/Passerelle.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class QWidget;

namespace zov {

// The message of a printed document, its PDF attached: To from the
// request's address, else the document's own (billing contact, else the
// customer's first contact with an e-mail); subject and text naming the
// document's kind and number and the company. Lookups that fail leave
// their part empty.
TxCourriel CourrielDocument(const report::TxDemandeEdition& demande, const QString& fichierPdf, const QString& titre);

// The signed-in user's effective settings name a server; false when they
// cannot be read.
bool MessagerieReglee();

// The callback for a request: in a sample dossier it refuses (EZov) before
// any dialog; else the send dialog, true once the message is on its way. Empty for the dunning
// letters, which the dunning screen sends and marks itself.
report::TxRappelCourriel RappelCourrielDemande(const report::TxDemandeEdition& demande);

// One stored document rendered with its type's template and handed to the
// mail callback (the send dialog), as a list's print menu offers it; true
// once the message is on its way. Errors are shown.
bool xEnvoyerPieceParCourriel(qint64 id, QWidget* proprietaire);

// What happened to each document of a batch, in the order given.
struct TxEnvoiPiece {
    qint64 IdPiece = 0;
    QString Numero;
    QString Client;
    QString Adresse; // empty: the customer has no e-mail address
    bool Envoye = false;
    QString Erreur;  // why it did not leave
};

// The outcome of each document, once the last message has ended (main thread).
using TxFinEnvoiPieces = std::function<void(const QVector<TxEnvoiPiece>&)>;

// The documents grouped by customer, each group in one message (each PDF
// rendered with its type's template, then removed) with the given
// settings, sent off the main thread (xEnvoyerCourriels: its panel says how
// far it is, offers « Arrêter » and keeps the outcome); a customer without
// address, a failed or stopped message, leaves its documents unsent with
// the reason, in the panel's journal too. Returns once the messages are on
// their way; `fin` follows the last. Nothing asked of the user.
void EnvoyerPiecesParCourriel(const TxReglagesMessagerie& reglages, const QVector<qint64>& ids,
                              const TxFinEnvoiPieces& fin = {});

// One line per document: sent to whom, or why not.
QStringList LignesEnvoi(const QVector<TxEnvoiPiece>& envois);

// What a batch's confirmation adds for its provisional documents (their
// AvisProvisoire, the first eight named): empty for none, else a blank line
// and one line each.
QString TexteProvisoires(const QStringList& avis);

// The batch asked from a screen: the count to confirm (how many leave by
// e-mail, how many have no address, which still provisional), then the
// sending while the person works on, its report one line per document in
// the sends' panel. False when nothing was asked or the user declined.
bool xEnvoyerPiecesParCourriel(const QVector<qint64>& ids, QWidget* proprietaire);

// report::SurRappelCourriel and the preview's mail-server question.
void InstallerCourrielEditions();
void RetirerCourrielEditions();

} // namespace zov
