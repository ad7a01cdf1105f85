#pragma once
// The outgoing e-invoice files: a numbered invoice, credit note or deposit
// invoice becomes a CII, UBL or Factur-X file kept byte for byte with its
// SHA-256 digest, is handed to the dossier's platform, and gathers its
// statuses. An issued file is never rebuilt: a new one is issued only after
// the platform refused the last.
//
// Same names as the receipts' reads (data/payments/EncaissementsFe.h): one
// record, one holder.
#include "data/payments/EncaissementsFe.h"
#include "einvoice/Modele.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace zov {

enum class TxFormatFacture { ffCII, ffUBL, ffFacturX };

struct TxPreparationFacture {
    TxFacture Facture;
    QStringList Bloquants;
    QStringList Remarques;
    QString RepriseDe; // the earlier program a taken-over document comes from

    bool PeutPartir() const { return Bloquants.isEmpty(); }
};

// Document id, CII bytes, specification identifier (BT-24): the printed
// document as a PDF/A-3 carrying that XML. Installed at start-up by the
// module that owns the print gateway; empty otherwise.
using TxFabriqueFacturX = std::function<QByteArray(qint64 idPiece, const QByteArray& xml, const QString& profil)>;
TxFabriqueFacturX& FabriqueFacturX();

// The checks run before a Factur-X issue, and its validation (committed on
// its own) when the document is not validated yet.
void ValiderPourFacturX(qint64 idPiece);

namespace TxFluxFactures {

TxPreparationFacture Preparer(qint64 idPiece);
// Issues the file (validating the document when needed) and returns its id.
int32_t Emettre(qint64 idPiece, TxFormatFacture format, const QString& plateforme);
QByteArray AssemblerFacturX(qint64 idPiece, const TxPreparationFacture& preparation);
// Hands the stored file to the dossier's platform; the platform's id.
QString Envoyer(int32_t idFlux);
// The stored bytes, checked against their digest.
QByteArray Fichier(int32_t idFlux);
QString NomExport(const TxFluxFacture& flux);
QString TexteConfirmation(const QString& typeCode, bool dejaValidee);
QString CodeFormat(TxFormatFacture format);
QString NomFichier(const QString& numero, TxFormatFacture format);
QString Empreinte(const QByteArray& octets);

} // namespace TxFluxFactures

} // namespace zov
