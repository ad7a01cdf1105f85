#pragma once
// Read-only lists behind the transfer screens: documents of a kind that still
// have something to transfer, drafts already issued from a source, and the
// open lines of a supplier's receiving slips.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxPieceATransferer {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // with ".NN" above the first version
    DateHeure DatePiece;
    int32_t IdTiers = 0;
    QString CodeClient;
    QString NomClient;
    Monnaie TotalTtc;
    double Reste = 0;
    QString Etat;
    QString NumeroOrigine;
    DateHeure DateLivraison;
    QString Periodicite;
    QString LibellePeriodicite;
};

struct TxBrouillonIssu {
    qint64 IdPiece = 0;
    QString TypePiece;
    DateHeure DatePiece;
    int32_t NbLignes = 0;
    QString Libelle;
};

struct TxLigneRecue {
    qint64 IdPiece = 0;
    QString NumeroPiece;
    DateHeure DatePiece;
    qint64 IdLigne = 0;
    int32_t IdArticle = 0;
    QString Reference;
    QString Libelle;
    QString Unite;
    double Quantite = 0;
    double Transformee = 0;
    double Reste = 0;
    Monnaie PrixUnitaireHt;
};

namespace TxPiecesVente {

// Dates of 0 set no bound; a blank code or periodicity no condition.
QVector<TxPieceATransferer> PiecesATransferer(const QString& typePiece, DateHeure du, DateHeure au,
                                              const QString& codeClient, bool sansTransferes,
                                              const QString& periodicite);
// The drafts issued from a source that block a transfer to `typeCible`: a
// deposit draft blocks only another deposit transfer, any other draft any
// other transfer.
QVector<TxBrouillonIssu> BrouillonsIssus(qint64 idOrigine, const QString& typeCible);
QVector<TxLigneRecue> LignesRecues(int32_t idFournisseur, DateHeure du, DateHeure au);

} // namespace TxPiecesVente
} // namespace zov
