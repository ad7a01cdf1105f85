#include "data/documents/NouvellePiece.h"

#include "core/Preferences.h"

#include <QDateTime>

namespace zov::TxPiecesVente {

namespace {

DateHeure& MaintenantImpose()
{
    static DateHeure d;
    return d;
}

} // namespace

void DefinirMaintenant(DateHeure maintenant) { MaintenantImpose() = maintenant; }

DateHeure MaintenantPieces()
{
    const DateHeure d = MaintenantImpose();
    return d.EstVide() ? DateHeure::Maintenant() : d;
}

TxPieceVente Nouvelle(const QString& typePiece)
{
    TxPieceVente p;
    p.Vider();
    p.TypePiece = typePiece;
    const DateHeure maintenant = MaintenantPieces();
    p.DatePiece = maintenant.SansHeure();
    const QString vente = TypeEquivalentVente(typePiece);
    if (vente == QLatin1String("DEVCLI"))
        p.DateValidite = p.DatePiece + 30;
    if (vente == QLatin1String("AVOCLI"))
        p.NatureAvoir = QStringLiteral("MARCHANDISE");
    if (EstTypeAchat(typePiece))
        p.ModeLivraison = QStringLiteral("SOCIETE");
    if (vente == QLatin1String("BLCLI") || vente == QLatin1String("BRCLI"))
        p.DateLivraison = p.DatePiece;
    if (typePiece == QLatin1String("ORCLI")) {
        // Entry to the minute: seconds and milliseconds dropped.
        QDateTime dt = maintenant.VersDateHeure();
        const QTime h = dt.time();
        dt.setTime(QTime(h.hour(), h.minute(), 0, 0));
        p.Reparation.EntreeLe = DateHeure::Depuis(dt);
    }
    if (typePiece == QLatin1String("DEVCLI"))
        p.AcompteTaux = TxPreferences::AcompteDefaut();
    return p;
}

} // namespace zov::TxPiecesVente
