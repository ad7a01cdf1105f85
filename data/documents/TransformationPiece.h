#pragma once
// Turning a stored document into a draft of another kind (quote into order,
// order into notes, invoices or a deposit invoice, deposit invoice into its
// credit note...), built in memory only: saving the draft is what credits
// the source lines. Also the origin-reminder line, the renumbering of lines,
// the date reading shared with the transfer lists and the deposits already
// invoiced along the origin chain.
#include "core/Connexion.h"
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

namespace zov {

// What to take of one source line.
struct TxChoixTransformation {
    qint64 IdLigne = 0;
    double Quantite = 0; // 0 = nothing
    bool Solder = false;   // for batch transfers; ignored by Transformer
    bool Desolder = false; // for batch transfers; ignored by Transformer
};

namespace TxPiecesVente {

// The unsaved target (no id, no number, "BROUILLON"); no choices means:
// everything that remains. Reads only; refusals are EZov.
TxPieceVente Transformer(qint64 idOrigine, const QString& cible, const QVector<TxChoixTransformation>& choix = {});
// The "- Devis n° ... du ..." text line on top, once, when the preference
// of the target's side asks for it.
void AjouterRappelOrigine(TxPieceVente& piece, const TxPieceVente& origine);
// Orders 1..n, parent links following their parent.
void RenumeroterLignes(QVector<TxLigneVente>& lignes);
// Validated, not cancelled deposit invoices issued from the document or up
// to three of its ancestors.
Monnaie AcomptesFacturesSur(qint64 idPiece);
// A date column without its time; 0 for NULL.
DateHeure LireDate(const TxChamp& champ);

} // namespace TxPiecesVente
} // namespace zov
