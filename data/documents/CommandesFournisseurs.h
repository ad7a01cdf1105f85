#pragma once
// From needs to draft supplier orders: what to buy for stored customer
// orders (net of the stock available unless the goods go straight to the
// customer), or what brings stock rows back to zero, their minimum or their
// maximum; then one draft supplier order per principal supplier.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxPropositionAchat {
    int32_t IdArticle = 0;
    QString Reference;
    QString Libelle;
    QString Unite;
    int32_t IdFournisseur = 0; // 0 = no principal supplier
    QString CodeFournisseur;
    QString NomFournisseur;
    qint64 IdCommande = 0;
    QString NumeroCommande;
    qint64 IdLigne = 0;
    int32_t IdTiersClient = 0;
    int32_t IdDepot = 0;
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    double Commande = 0; // still to deliver, or to order for replenishment
    double Stock = 0;
    double Propose = 0; // sales units for orders, storage units for replenishment
};

namespace TxPiecesVente {

// "SOCIETE", "CLIENT" or "FOURNISSEUR" as printed.
QString LibelleModeLivraison(const QString& mode);
// The principal supplier of an article (the smallest principal row); 0 when none.
int32_t FournisseurPrincipal(int32_t idArticle);

// Raises EZov for a bad mode or order before anything is proposed; the
// articles without a principal supplier are listed once in `sansFournisseur`.
QVector<TxPropositionAchat> ProposerAchatsCommandes(const QVector<qint64>& idsCommandes, const QString& mode,
                                                    QVector<TxCodeLibelle>& sansFournisseur);
// The ids of the draft supplier orders saved, in the order the suppliers
// were first met; a failing save stops the run, earlier orders stay.
QVector<qint64> CreerCommandesFournisseurs(const QVector<TxPropositionAchat>& propositions, const QString& mode);
QVector<qint64> CommanderPourCommandes(const QVector<qint64>& idsCommandes, const QString& mode,
                                       QVector<TxCodeLibelle>& sansFournisseur);

// Mode 0: physical stock below 0; 1: theoretical stock below 0; 2: below the
// minimum; 3 and above: below the maximum. A depot or supplier of 0 sets no
// condition.
QString SqlReappro(int32_t mode, int32_t idDepot, int32_t idFournisseur);
QVector<TxPropositionAchat> PropositionsReappro(int32_t mode, int32_t idDepot, int32_t idFournisseur);
QVector<qint64> CreerCommandesReappro(const QVector<TxPropositionAchat>& propositions);

} // namespace TxPiecesVente
} // namespace zov
