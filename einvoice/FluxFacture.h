#pragma once
// The outgoing e-invoice files: a numbered invoice, credit note or deposit
// invoice becomes a CII, UBL or Factur-X file kept byte for byte with its
// SHA-256 digest, is handed to the dossier's platform, and gathers its
// statuses. An issued file is never rebuilt: a new one is issued only after
// the platform refused the last.
//
// Same names as the receipts' reads (data/payments/EncaissementsFe.h): one
// record, one holder.
#include "data/documents/Ventes.h"
#include "data/payments/EncaissementsFe.h"
#include "einvoice/Modele.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace zov {

enum class TxFormatFacture { ffCII, ffUBL, ffFacturX };

struct TxPreparationFacture {
    // The document as read, which a Factur-X prints: read once per use.
    TxPieceVente Piece;
    TxFacture Facture;
    QStringList Bloquants;
    QStringList Remarques;
    QString RepriseDe; // the earlier program a taken-over document comes from

    bool PeutPartir() const { return Bloquants.isEmpty(); }
};

// The document as loaded, CII bytes, specification identifier (BT-24): the
// printed document as a PDF/A-3 carrying that XML, printed from that record
// (never read again). Installed at start-up by the module that owns the
// print gateway; empty otherwise.
using TxFabriqueFacturX = std::function<QByteArray(const TxPieceVente& piece, const QByteArray& xml, const QString& profil)>;
TxFabriqueFacturX& FabriqueFacturX();

namespace TxFluxFactures {

TxPreparationFacture Preparer(qint64 idPiece);
// Issues the file and returns its id, in one transaction: the document read
// under its lock, validated when it is not yet, its file made (a Factur-X
// printed once, from the validated record) and stored. Any failure rolls
// the whole back, the validation with it. preparation, when given, receives
// the document as issued, for a caller that shows it next.
int32_t Emettre(qint64 idPiece, TxFormatFacture format, const QString& plateforme,
                TxPreparationFacture* preparation = nullptr);
// The Factur-X of the prepared document, checked; refused when it does not
// hold together.
QByteArray AssemblerFacturX(const TxPreparationFacture& preparation);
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
