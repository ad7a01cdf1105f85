#pragma once
// Which rows a purge may remove and what each cannot go without, read from
// the dossier into the node set, then closed while keeping the customer
// payment chain whole: the payments that go are an unbroken run right after
// the current anchor, the last of them becoming the new anchor. Reads only.
#include "maintenance/Purge.h"
#include "maintenance/PurgeNoeuds.h"

#include <QDate>

#include <functional>

namespace zov {

struct TxAncrePurge {
    qint64 Id = 0;
    qint64 Ordre = 0;
    QString Numero;
    QString Empreinte;
};

struct TxCandidatsPurge {
    // Inputs.
    QDate Au;
    TxParamsPurge Params;
    QStringList TypesVente;
    QStringList TypesAchat;
    int AnneeArchivee = 0;
    bool TransfererFournisseurs = false;
    // Built here.
    TxNoeuds Noeuds;
    QDate PlafondReglements; // invalid: no customer payment goes
    TxAncrePurge Ancre;
    int NbRetenuesFe = 0;
    QVector<std::pair<QString, int>> Motifs; // reason, invoices kept
    int NbPasses = 0;
};

// Why e-invoicing still holds a sales invoice; empty when it may go. The
// e-invoice side installs it; without it no invoice is held.
using TxRetenueFacture = std::function<QString(qint64 idPiece)>;
void DefinirRetenueFacture(TxRetenueFacture retenue);

// The end of the last calendar year both finished by the limit and archived.
QDate PlafondReglementsClients(const QDate& au, int anneeArchivee);

// Every step, in order, ending with the closing passes.
void ChoisirCandidats(TxCandidatsPurge& c, const TxCumulsPurge& cumuls);
// Sets the anchor on the gapless run after the current one and takes out
// every payment in after the gap; true when it took any out.
bool PoserAncre(TxCandidatsPurge& c);
// PointFixe then PoserAncre until the anchor takes nothing out.
void PassesDeCloture(TxCandidatsPurge& c);

} // namespace zov
