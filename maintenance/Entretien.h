#pragma once
// Upkeep of the open dossier's database: a sweep and an online validation
// done by the server through its services manager, the selectivity of every
// user index recomputed, and the description the maintenance screen shows.
// The account is the open connection's, never the signed-in user.
#include "core/Types.h"
#include "platform/fb/Services.h"

#include <QVector>

namespace zov {

class TxEntretien {
public:
    TxEntretien() = delete;

    // The services manager of the dossier's server with the connection's
    // account; in this process for a blank account on this machine.
    static fb::ParametresService PreparerService(const TxDossier& dossier);
    static void Balayer(const TxDossier& dossier);
    // The server's report, its non-blank lines trimmed; empty when it said nothing.
    static QString Verifier(const TxDossier& dossier);
    // Before anything changes the dossier (an upgrade, a base named): every
    // page of its file read here (platform/fb/Pages.h), then by the
    // engine's online validation with the account of params, then its
    // counters against the rows they number (core/IdentitesDossier.h). A
    // damaged one is marked (core/DossierAbime.h) and refused by
    // EDossierAbime; the report's lines go to the error log.
    static void VerifierAvantChangement(const TxDossier& dossier, const TxParamsConnexion& params);
    // The number of user indices whose statistics were recomputed.
    static int32_t Statistiques();
    // Label (Code) and value (Libelle) lines.
    static QVector<TxCodeLibelle> Informations(const TxDossier& dossier);
    // Forced writes of a closed database file, on or off: off while a
    // program writes a whole database at once (the model, a dossier of the
    // measures), without a flush of the disk at every commit; on again once
    // it is written, as every dossier keeps them.
    static void PoserEcrituresForcees(const QString& chemin, bool forcees);
};

} // namespace zov
