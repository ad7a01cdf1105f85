/*
 * Opens a stored document by reading its kind with one query, then handing the shell's hook a view
 * key, the id as text and the kind's rights key. Sales derive the view from the kind; purchases
 * share one fixed view.
 */
#include "ui/editor/OuvrirPiece.h"

#include "core/Connexion.h"
#include "data/documents/Ventes.h"
#include "ui/foundation/Registre.h"

namespace zov {

QString CleFichePieceVente(const QString& typePiece)
{
    const QString type = Rogner(typePiece).toUpper();
    // Deposit invoices share the invoices' view, as deposit credit notes share the credit notes':
    // " acocli " is trimmed and uppercased, then gives VENTES.FACTURES.FICHE.
    if (type == QLatin1String("FACCLI") || type == QLatin1String("ACOCLI"))
        return QStringLiteral("VENTES.FACTURES.FICHE");
    if (type == QLatin1String("AVOCLI") || type == QLatin1String("AVACLI"))
        return QStringLiteral("VENTES.AVOIRS.FICHE");
    // Purchase kinds are stopped here, before a key is built from their rights key.
    if (!TxPiecesVente::EstTypeConnu(type) || TxPiecesVente::EstTypeAchat(type))
        return {};
    return TxPiecesVente::CleDroits(type) + QStringLiteral(".FICHE");
}

void OuvrirPieceVente(qint64 idPiece)
{
    if (idPiece <= 0 || !SurOuvrirFiche)
        return;
    const QString type = Rogner(TxConnexion::Instance().ScalaireChaine(
        QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {idPiece}, QString()));
    const QString vue = CleFichePieceVente(type);
    if (vue.isEmpty())
        return;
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
