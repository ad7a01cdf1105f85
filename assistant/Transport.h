#pragma once
// Carries one request body of the conversation to the messages endpoint
// and brings back the status, the body and the wait the service asks for,
// with at most three attempts; never raises. The key travels only in the
// "x-api-key" header, and only to an https address or a loopback one.
#include "assistant/ConfigAssistant.h"

#include <QString>

#include <functional>
#include <memory>

namespace zov {

struct TxReponseHttp {
    int Statut = 0;     // 0: no answer came
    QString Corps;      // UTF-8 decoded; empty without answer
    QString Erreur;     // the failure when no answer came
    int AttenteSec = 0; // "retry-after" as whole seconds, 0 when missing or not an integer
};

// Reference-counted: the caller hands it to a worker thread.
using TxTransport = std::shared_ptr<const std::function<TxReponseHttp(const QString& corps)>>;

// Captures the address and the key now.
TxTransport xTransportHttp(const TxConfigAssistant& config);
TxReponseHttp xPosterJson(const QString& adresse, const QString& cle, const QString& beta, const QString& corps);
bool xStatutARetenter(int statut);

// Test seam: the waits between attempts (seconds) go through this instead
// of sleeping (empty: the thread sleeps).
void DefinirAttenteTransport(std::function<void(int secondes)> attente);

} // namespace zov
