#include "data/documents/OrdreNumeros.h"
#include "core/Connexion.h"
#include "core/Types.h"

namespace zov::TxPiecesVente {

bool NumerosChronologiques(const QString& typePiece)
{
    const QString t = Rogner(typePiece).toUpper();
    return t == u"FACCLI" || t == u"AVOCLI" || t == u"ACOCLI" || t == u"AVACLI";
}

TxDernierNumero DernierNumerote(const QString& typePiece, qint64 idExclu)
{
    TxDernierNumero r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 NUMERO, DATE_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE = ? AND NUMERO IS NOT NULL AND NUMERO <> '' "
        "AND ETAT <> 'BROUILLON' AND ID_PIECE <> ? ORDER BY CAST(DATE_PIECE AS DATE) DESC, ID_PIECE DESC"));
    q->LierPositions({Rogner(typePiece).toUpper(), QVariant::fromValue<qlonglong>(idExclu)});
    if (q->Ouvrir()) {
        r.Numero = Rogner(q->Champ(0).Texte());
        r.Date = q->Champ(1).Date().SansHeure();
    }
    return r;
}

} // namespace zov::TxPiecesVente
