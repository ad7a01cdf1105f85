#include "data/documents/OriginesPiece.h"

#include "core/Langue.h"

namespace zov::TxPiecesVente {

QString TexteOrigines(const QVector<TxOrigineDe>& origines, bool defini)
{
    QStringList types;
    for (const auto& o : origines)
        if (!types.contains(o.TypePiece))
            types << o.TypePiece;
    QString r;
    for (int i = 0; i < types.size(); ++i) {
        QStringList numeros;
        for (const auto& o : origines)
            if (o.TypePiece == types[i])
                numeros << o.Numero;
        if (i > 0)
            r += QLatin1Char(' ') + Traduire(QStringLiteral("et")) + QLatin1Char(' ');
        const bool plusieurs = numeros.size() > 1;
        const uint8_t forme = defini ? (plusieurs ? 2 : 0) : (plusieurs ? 3 : 1);
        r += NomType(types[i], forme) + QLatin1Char(' ') + numeros.join(QStringLiteral(", "));
    }
    return r;
}

} // namespace zov::TxPiecesVente
