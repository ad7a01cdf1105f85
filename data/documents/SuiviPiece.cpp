#include "data/documents/SuiviPiece.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"

namespace zov::TxPiecesVente {

QString LibelleSuivi(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return {};
    for (const auto& e : TxReferences::EtatsSuivi())
        if (QString::compare(Rogner(e.Code), c, Qt::CaseInsensitive) == 0)
            return e.Libelle;
    auto q = Connexion().Requete(QStringLiteral("SELECT LIBELLE FROM ETATS_SUIVI WHERE CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return c;
    return Rogner(q->Champ(0).Texte());
}

bool SuiviBloqueTransfert(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT 1 FROM ETATS_SUIVI WHERE CODE = ? AND BLOQUE_TRANSFERT = TRUE"), {c}, 0) == 1;
}

} // namespace zov::TxPiecesVente
