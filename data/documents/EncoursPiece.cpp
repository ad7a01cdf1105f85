/*
 * Works out how much of a sales document is new to the customer's outstanding and passes that
 * share to an installed check. Lines whose origin is already counted are left out, and without a
 * check the default answer is returned.
 */
#include "data/documents/EncoursPiece.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/catalogue/Ingredients.h" // ArrondiCentime

namespace zov::TxPiecesVente {

namespace {

TxFonctionEncours& Controle()
{
    static TxFonctionEncours f;
    return f;
}

// Lines taken from an order, a repair order or a delivery note are already
// in the outstanding.
bool DejaDansLEncours(qint64 idLigneOrigine)
{
    if (idLigneOrigine <= 0)
        return false;
    const QString type = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT P.TYPE_PIECE FROM ") + TableLignesDeId(idLigneOrigine) + QStringLiteral(" L JOIN ")
            + TableDeId(idLigneOrigine) + QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE WHERE L.ID_LIGNE = ?"),
        {idLigneOrigine}, {}));
    const QString vente = TypeEquivalentVente(type);
    return vente == QLatin1String("CDECLI") || type == QLatin1String("BLCLI");
}

} // namespace

void DefinirControleEncours(const TxFonctionEncours& controle) { Controle() = controle; }

TxReponseEncours ControlerEncours(const TxPieceVente& piece)
{
    TxReponseEncours r;
    const QString& t = piece.TypePiece;
    if (piece.EstAchat() || piece.IdTiers <= 0
        || !(t == QLatin1String("CDECLI") || t == QLatin1String("ORCLI") || t == QLatin1String("BLCLI")
             || t == QLatin1String("FACCLI")))
        return r;
    // Totals are recalculated on a copy, which leaves the caller's document unchanged.
    TxPieceVente copie = piece;
    copie.CalculerTotaux();
    Monnaie total;
    Monnaie nouveau;
    for (const auto& l : copie.Lignes) {
        if (!l.Compte())
            continue;
        total += l.MontantTtc;
        // The recovery indemnity counts in the total but not in the new part.
        if (l.IdArticle == 0 && Rogner(l.Reference).compare(QLatin1String("INDEMNITE-RECOUVREMENT"), Qt::CaseInsensitive) == 0)
            continue;
        if (!DejaDansLEncours(l.IdLigneOrigine))
            nouveau += l.MontantTtc;
    }
    const Monnaie base = t == QLatin1String("FACCLI") ? copie.NetAPayer : copie.TotalTtc;
    // The base is shared in proportion to the new lines: with 200 in total, 50 new and 180 to pay,
    // the share is 45. A zero total would divide by zero, so the whole base is taken.
    const Monnaie part = total.EstNul() ? base : ArrondiCentime(base.VersDouble() * nouveau.VersDouble() / total.VersDouble());
    if (Controle())
        r = Controle()(piece.IdTiers, piece.Id, part);
    return r;
}

} // namespace zov::TxPiecesVente
