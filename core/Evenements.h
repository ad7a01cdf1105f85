#pragma once
// Listens, on the process-wide attachment, for the Firebird events that the
// audit ("TR_AUD_") and event ("TR_EVT_") triggers post under the name of
// their table, and calls back on the main thread with that name, once per
// delivery (the server may merge several posts into one).
#include "core/Connexion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zov {

class TxEvenements {
public:
    TxEvenements();
    ~TxEvenements(); // stops listening
    TxEvenements(const TxEvenements&) = delete;
    TxEvenements& operator=(const TxEvenements&) = delete;

    // Main thread. Replaces any previous listening. Nothing is listened to
    // when the list is empty or the process-wide connection is closed.
    // Closing that connection stops the listening first.
    void Ecouter(const QStringList& tables, std::function<void(const QString&)> surTable);
    void Arreter();
    // Listening, on the attachment the process-wide connection still has.
    bool Actif() const;

    // The tables that carry audit or event triggers, each once, sorted;
    // empty when the connection (none = the process-wide one) is closed.
    static QStringList TablesAuditees(TxConnexion* connexion = nullptr);

private:
    struct Seance;
    void ArreterAlerteur();
    std::unique_ptr<fb::Evenements> FAlerteur;
    std::function<void(const QString&)> FSurTable;
    QStringList FTables;
    std::shared_ptr<Seance> FSeance;    // the current listening, for queued deliveries
    std::shared_ptr<TxEvenements*> FSoi; // what the close hook reaches
    int FGeneration = 0;                 // of the connection listened on
    bool FCrochetPose = false;
};

// The process-wide listener.
TxEvenements& Evenements();

} // namespace zov
