#pragma once
// Where the vehicle trade plugs into the life of a sales document. The
// vehicle-trade data installs these procedures when the program starts; the
// document store calls each one only when it is set, and never for a
// purchase document.
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

// Last step of loading a document, once it and all its children are read.
extern std::function<void(TxPieceVente& piece)> xModuleApresChargement;
// Inside the saving transaction, once the document and its children are
// written (lines with their stored ids), before its effects.
extern std::function<void(qint64 idPiece, const TxPieceVente& piece)> xModuleEnregistrement;
// Inside the transaction, at the end of the effects of a validated document,
// when a validated order is saved again as a draft, and after lines are
// settled or reopened.
extern std::function<void(qint64 idPiece, const TxPieceVente& piece)> xModuleEffets;
// When a document is cancelled, and when a provisional document is deleted.
extern std::function<void(qint64 idPiece, const TxPieceVente& piece)> xModuleAnnulation;
// Once a new version of a document is created and its lines copied.
extern std::function<void(qint64 idAncienne, qint64 idNouvelle)> xModuleNouvelleVersion;
// When a deposit invoice is built from a document, before its amount without
// VAT is computed from the code and rate.
extern std::function<void(const TxPieceVente& source, QString& codeTva, double& tauxTva)> xModuleTvaAcompte;
// Once per line of a printed sales document: the vehicle description in two
// columns and the energy label.
extern std::function<void(const TxPieceVente& piece, const TxLigneVente& ligne, QString& gauche, QString& droite,
                          QString& etiquetteEnergie)>
    xModuleLigneEdition;

} // namespace zov
