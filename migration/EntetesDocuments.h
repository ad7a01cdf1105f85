#pragma once
// The headers of one old document table: kind, number, customer, dates,
// states in the chains, accounting mark, note, totals, the document's
// vehicle and a repair order's workshop state.
#include "migration/Documents.h"

namespace zov {

void ReprendreEntetes(TxContexte& contexte, const TxPaireDocuments& paire, TxIns& entetes, TxIns& vehicules, TxIns& ateliers);

// The customer of an old code, made again (inactive) from the document
// that cites it when the old product deleted it; 0 when refused.
int32_t ClientDisparu(TxContexte& contexte, const QString& code, const QString& nom, const QString& adr, const QString& adr1,
                      const QString& cp, const QString& ville);

// "HT" or "TVA" and a digit, "MONNAIEREF...", "TOTAL...".
bool EstColonneDeTotal(const QString& nom);
// The old columns of the row no rule uses, for the note.
QString ColonnesRestantesPiece(const TxLecteur& lecteur, const QMap<QString, QString>& constantes);

// The builders of the three header tables.
std::unique_ptr<TxIns> InsertionEntetes();
std::unique_ptr<TxIns> InsertionVehicules(TxIns& entetes);
std::unique_ptr<TxIns> InsertionAteliers(TxIns& entetes);

} // namespace zov
