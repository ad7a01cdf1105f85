#pragma once
// Questions and ideas written to the support: the day's count kept on the
// workstation in "demandes.txt" of the incidents folder, and the send of one
// request. A problem does not leave from here: it goes through the report.
#include "maintenance/EnvoiIncidents.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace zov {

inline constexpr int32_t DemandesParJour = 5;

struct TxDemandesDuJour {
    int32_t Faites = 0;
    int32_t RestantIp = -1; // -1: the site gave no count
    bool DuJour = false;
};

// Under VerrouIncidents. A file that exists but cannot be read raises.
TxDemandesDuJour LireDemandesDuJour();
int32_t DemandesRestantes();
QString TexteDemandesRestantes(int32_t restantes);
// The counts after one attempt; the file is rewritten whole.
void NoterEnvoiDemande(const TxResultatEnvoi& resultat);
// Blocking: call it on a worker. The record's Numero is filled on success.
TxResultatEnvoi EnvoyerDemande(TxIncident& incident);

} // namespace zov
