#pragma once
// Installers of the shared update folder: the download (its own thread, or
// the caller's), the digest and signature checks that make a file ready,
// the newest ready installer, and the start of an installer from a private
// copy that is checked again, so that what runs is what was checked. The
// operations are class operations of TxMiseAJour (maintenance/MiseAJour.h).
#include "maintenance/MiseAJour.h"

#include <functional>

namespace zov {

// The download itself, shared by the thread and TelechargerIci: the final
// path or "", the error text in `erreur`. The hook sees each received chunk
// (bytes so far, announced length) and may stop the transfer.
using TxSurRecu = std::function<bool(qint64 recus, qint64 annonces)>;
QString FaireTelechargement(const TxInfoVersion& info, const QString& dossier, QString& erreur,
                            const TxSurRecu& surRecu = {});

// The maker's certificate (PEM file) and expected name, read from the
// configuration file only.
QString CertificatEditeur();
QString EditeurAttendu();

} // namespace zov
