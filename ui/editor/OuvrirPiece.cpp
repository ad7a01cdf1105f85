#include "ui/editor/OuvrirPiece.h"

#include "core/Connexion.h"
#include "data/documents/Ventes.h"
#include "ui/foundation/Registre.h"

namespace zov {

QString CleFichePieceVente(const QString& typePiece)
{
    const QString t = typePiece.trimmed().toUpper();
    if (t == QLatin1String("FACCLI") || t == QLatin1String("ACOCLI"))
        return QStringLiteral("VENTES.FACTURES.FICHE");
    if (t == QLatin1String("AVOCLI") || t == QLatin1String("AVACLI"))
        return QStringLiteral("VENTES.AVOIRS.FICHE");
    const QString droits = TxPiecesVente::CleDroits(t);
    // An unknown kind gets the quotes' key: it opens nothing.
    const bool connu = t == QLatin1String("DEVCLI") || droits != QLatin1String("VENTES.DEVIS");
    if (!connu || !droits.startsWith(QLatin1String("VENTES.")))
        return {};
    return droits + QStringLiteral(".FICHE");
}

void OuvrirPieceVente(qint64 idPiece)
{
    if (idPiece <= 0 || !SurOuvrirFiche)
        return;
    QString type;
    try {
        type = Connexion().ScalaireChaine(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                          {idPiece}, {});
    } catch (const std::exception&) {
        // A document gone or unreadable opens nothing.
        return;
    }
    const QString cle = CleFichePieceVente(type);
    if (cle.isEmpty())
        return;
    SurOuvrirFiche(cle, QString::number(idPiece), TxPiecesVente::CleDroits(type.trimmed().toUpper()));
}

} // namespace zov
