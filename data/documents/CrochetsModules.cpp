/*
 * Defines the hooks the header declares; each starts empty, and calling an empty std::function
 * throws, so callers test it first, as ControlerSuivi does with xModuleAnnulation.
 */
#include "data/documents/CrochetsModules.h"

namespace zov {

std::function<void(TxPieceVente&)> xModuleApresChargement;
std::function<void(qint64, const TxPieceVente&)> xModuleEnregistrement;
std::function<void(qint64, const TxPieceVente&)> xModuleEffets;
std::function<void(qint64, const TxPieceVente&)> xModuleAnnulation;
std::function<void(qint64, qint64)> xModuleNouvelleVersion;
std::function<void(const TxPieceVente&, QString&, double&)> xModuleTvaAcompte;
std::function<void(const TxPieceVente&, const TxLigneVente&, QString&, QString&, QString&)> xModuleLigneEdition;

} // namespace zov
