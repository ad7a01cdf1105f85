#pragma once
// What an e-invoice takes from outside a sales document's own lines: the
// seller from the company record, the customer's status, identifier, VAT
// number and electronic address, the billing zone and circuit, the take-over
// origin, the sandbox flag, payment terms and due date, the VAT codes and
// units of the dossier, the natures of the document's articles, the cited
// documents and the legal mentions. Everything the dossier lacks becomes a
// fixed French note in Manques (never translated here); the context only
// reads, and raises nothing but database errors.
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/reference/MotifsTva.h"
#include "einvoice/Modele.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// A row of TVA with its norm category, VATEX code and exemption reason; all
// trimmed, read as the print reads it.
using TxFeCodeTva = TxCodeTvaMotif;

// A legal mention to consider for the invoice notes, kept as the print keeps
// it (TxMentions::Applicable). Quand: "TOUJOURS", empty, "AUTOLIQUIDATION",
// "FRANCHISE" or "EXONERATION"; Code: the system code, empty for the
// garage's own.
struct TxFeMentionContexte {
    QString Texte;
    QString CodeNote; // UNTDID 4451
    QString Quand;
    QString Code;
};

struct TxFeContexte {
    TxFePartie Vendeur;
    QString ClientStatut; // "PARTICULIER", "ENTREPRISE", "ADMINISTRATION"
    // 1 SIRET, 2 EU outside France, 3 outside the EU, 4 RIDET, 5 Tahiti,
    // 6 other, 7 private person, 8 DUNS.
    int32_t ClientTypeIdentifiant = 0;
    QString ClientIdentifiant;
    bool ClientAssujetti = false;
    QString ClientNumeroTva;
    TxFeIdentifiant ClientAdresseElectronique;
    bool ClientAdresseInactive = false;
    QString ZoneFacturation; // "FR", "UE", "DOM_TOM", "HORS_UE"; empty for an unknown country
    QString CircuitFe;       // "FACTURE", "EREPORTING" or empty
    QString Reprise;         // the program a taken-over document comes from
    bool BacASable = false;
    QString LibelleReglement;
    DateHeure DateEcheance;
    QString MoyenPaiement; // UNTDID 4461
    QString Iban;
    QString Bic;
    DateHeure DateLivraison;
    DateHeure LivraisonDu;
    DateHeure LivraisonAu;
    QString BonLivraison;
    bool OptionDebits = false;
    QString TypeCode; // forced type code; never filled here
    QVector<TxFeFactureAnterieure> FacturesAnterieures;
    QString NatureOrigine; // "B", "S", "M" of a deposit document's origin
    QVector<TxCodeLibelle> LibellesTva;
    QVector<TxFeCodeTva> Tvas;
    QVector<TxCodeLibelle> Unites;  // Code: the dossier's unit; Libelle: its norm code
    QVector<TxCodeLibelle> Natures; // Code: the nature; Donnee: the article id
    QVector<TxFeMentionContexte> Mentions;
    QString RegimeTva; // "FRANCHISE": small-business exemption
    QStringList Manques;

    // Each text once (exact comparison), in the order found.
    void NoterManque(const QString& texte);
};

namespace TxFactureElectronique {

// The context of a sales document as TxPiecesVente::Charger loads it; an
// unsaved document (Id 0) is accepted. Reads through the current connection.
TxFeContexte Contexte(const TxPieceVente& piece);

// Gives the printed document the customer's e-invoice identifiers (SIREN,
// SIRET, electronic address and scheme) from the document's context.
void InstallerIdentifiantsEdition();

// The natures of the document's articles: one entry per distinct article
// that has one, in the order of the lines.
QVector<TxCodeLibelle> NaturesArticles(const TxPieceVente& piece);

// The due date: the date plus the days, then the end of that month when
// asked, then the payment day (1 to 31) of that month or of the next one
// when it is already past, brought back to the month's last day. Without time.
DateHeure DateEcheanceDe(DateHeure date, int jours, bool finDeMois, int jourPaiement);

// Goods or services of the line at `index`; true when either flag is set.
bool NatureLigne(const TxPieceVente& piece, const QVector<TxCodeLibelle>& natures, qsizetype index, bool& service,
                 bool& bien);
// The flags combined over the counting article lines with an amount.
void NaturesPiece(const TxPieceVente& piece, const QVector<TxCodeLibelle>& natures, bool& biens, bool& services);

} // namespace TxFactureElectronique
} // namespace zov
