#pragma once
// What the main window calls of units that come later: the history of a
// record, the numbering year, the start printer and the support requests. Each has a plain behaviour until its owner
// replaces it.
#include "maintenance/Incidents.h" // NoterAction: the trail of incident reports
#include "maintenance/MiseAJour.h"
#include "platform/rtl/DateHeure.h"
#include "ui/foundation/Controles.h"

#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>

namespace zov {

class TZov_Etiquette;

// The change history of one record, shown in a separate window.
class TxVueHistorique : public TxVue {
    Q_OBJECT
public:
    // "HISTORIQUE#" table "#" id.
    static QString CleFenetre(const QString& table, int64_t id);
    static TxVueHistorique* CreerPour(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle);
    const QString& Table() const { return FTable; }
    int64_t Id() const { return FId; }

private:
    TxVueHistorique(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle);
    QString FTable;
    int64_t FId = 0;
    TZov_Etiquette* FMessage = nullptr;
};

// Offers to roll the numbering over to the next year (nothing yet).
void VerifierAnneeSuivante(DateHeure date);
// The printer chosen for the start of this workstation (nothing yet).
void AppliquerImprimanteEnregistree();


// The incident window for an unexpected exception (the error box until the
// support unit comes).
void SignalerException(QWidget* proprietaire, const std::exception& e);
// The request to the support, with the technical text as its annex.
using TxSurAnnexeIncident = std::function<QString()>;
void DemanderAuSupport(QWidget* proprietaire, const TxSurAnnexeIncident& annexe);

// The update check of the main window's start: the maker's announcement
// unless replaced (tests).
inline std::function<void(const TxSurVersion& sur)> SurVerifierVersion;
void VerifierVersionEnLigne(const TxSurVersion& sur);
// The notification sound of a new version: QApplication::beep() unless replaced.
inline std::function<void()> SurSonnerie;
void Sonner();

} // namespace zov
