#include "ui/editor/OuvrirPiece.h"

#include "core/Connexion.h"
#include "data/documents/Ventes.h"
#include "ui/foundation/Registre.h"

namespace zov {

void OuvrirPieceVente(qint64 idPiece)
{
    if (idPiece <= 0 || !SurOuvrirFiche)
        return;
    const QString type = Rogner(TxConnexion::Instance().ScalaireChaine(
        QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {idPiece}, QString()));
    QString vue;
    if (type == QLatin1String("FACCLI") || type == QLatin1String("ACOCLI"))
        vue = QStringLiteral("VENTES.FACTURES.FICHE");
    else if (type == QLatin1String("AVOCLI") || type == QLatin1String("AVACLI"))
        vue = QStringLiteral("VENTES.AVOIRS.FICHE");
    else if (!TxPiecesVente::EstTypeConnu(type) || TxPiecesVente::EstTypeAchat(type))
        return;
    else
        vue = TxPiecesVente::CleDroits(type) + QStringLiteral(".FICHE");
    SurOuvrirFiche(vue, QString::number(idPiece), TxPiecesVente::CleDroits(type));
}

void OuvrirPieceAchat(qint64 idPiece)
{
    if (idPiece <= 0 || !SurOuvrirFiche)
        return;
    const QString type = Rogner(TxConnexion::Instance().ScalaireChaine(
        QStringLiteral("SELECT TYPE_PIECE FROM PIECES_ACHAT WHERE ID_PIECE = ?"), {idPiece}, QString()));
    if (type.isEmpty())
        return;
    // The editor takes the kind from the document it loads.
    SurOuvrirFiche(QStringLiteral("ACHATS.FACTURES.FICHE"), QString::number(idPiece), TxPiecesVente::CleDroits(type));
}

} // namespace zov
