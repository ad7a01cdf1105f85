#pragma once
// The stored documents the assistant's proposals transfer and attach: one
// free line, paid by cheque (a mode the helper makes sure of).
#include "core/Connexion.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"

namespace zov::test {

// A numbered document of one line for the customer, or a draft; its id.
inline qint64 PieceUneLigne(const char* type, int32_t tiers, bool brouillon = false)
{
    Connexion().ExecuterIsole(
        QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('CHQ', 'Chèque') MATCHING (CODE)"));
    TxPieceVente p = TxPiecesVente::Nouvelle(QString::fromLatin1(type));
    p.IdTiers = tiers;
    p.ModeReglement = QStringLiteral("CHQ");
    TxLigneVente l;
    l.Reference = QStringLiteral("REF1");
    l.Libelle = QStringLiteral("Vidange");
    l.Quantite = 1;
    l.PrixUnitaireHt = 45;
    p.Lignes << l;
    if (brouillon)
        return TxPiecesVente::EnregistrerBrouillon(p);
    TxPiecesVente::EnregistrerValide(p);
    return p.Id;
}

} // namespace zov::test
