#pragma once
// Manual stock documents: entries, exits and depot transfers. A document is
// prepared in memory and validated in one go: the validation numbers it,
// stores its header and records its movements, which are its lines (no line
// table: reading a document rebuilds its lines from its movements). A
// validated document never changes: it is cancelled, or corrected by a new
// document validated in the transaction that cancels it.
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// One entry of a line's breakdown into batches, serial numbers and places.
struct TxVentilation {
    int32_t IdEmplacement = 0; // where an entry puts its batch or serial; 0 = none
    QString CodeEmplacement;
    int64_t IdLot = 0;         // existing batch taken from (exits, transfers)
    QString NumeroLot;         // batch brought in (entries)
    DateHeure Peremption;
    int64_t IdSerie = 0;       // existing serial (exits, transfers)
    QString NumeroSerie;       // serial brought in (entries)
    double Quantite = 0;
    bool Annulee = false;      // its movement was cancelled (set when reading)
};

struct TxLignePiece {
    int32_t IdArticle = 0;
    QString CodeArticle;
    QString LibelleArticle; // with " - " and the combination's label when there is one
    QString TypeArticle;
    QString Valorisation;
    QString UniteStockage;
    bool AGammes = false;   // a combination is required
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString LibelleGamme;
    QString CodeBarre;
    double Quantite = 0;    // in the stock unit
    Monnaie PrixUnitaire;   // unit cost of an entry
    Monnaie DernierPrixAchat;
    Monnaie Pamp;
    int32_t IdFournisseur = 0; // supplier of an entry; 0 = none
    QString CodeFournisseur;
    QString NomFournisseur;
    Monnaie PrixFournisseur;
    bool AvaitUnFournisseur = false;
    int32_t IdPrincipal = 0;
    QString CodePrincipal;
    QString NomPrincipal;
    bool FournisseurDejaLie = false;
    bool DevenirPrincipal = false;
    QVector<TxVentilation> Ventilation;
    int64_t IdMouvement = 0; // the last movement recorded for the line
    Monnaie CoutUnitaire;
    double StockApres = 0;
    QString Etat;            // "BROUILLON", "VALIDE" or "ANNULE"
    double StockAvant = 0;   // kept by the screen
    bool StockPhoto = false;

    void Vider() { *this = TxLignePiece(); }
    bool SuiviLot() const;
    bool Serialise() const;
    double QuantiteVentilee() const;
    double QuantiteValide() const;
    Monnaie CoutPropose() const;
    double StockProjete(int32_t sens) const { return StockAvant + sens * Quantite; }
    Monnaie Total() const;
};

struct TxPieceStock {
    int64_t Id = 0;
    QString TypePiece;
    QString Numero;
    DateHeure DatePiece;
    int32_t IdDepot = 0;
    QString CodeDepot;
    int32_t IdDepotDestination = 0;
    QString CodeDepotDestination;
    QString Motif;
    QString Description;
    QString Etat = QStringLiteral("BROUILLON");
    QVector<TxLignePiece> Lignes;
    bool Existant = false;
    int64_t IdPieceCorrigee = 0;
    QString NumeroCorrige;
    QString NumeroOrigine;    // read: the document this one corrected
    QString NumeroCorrection; // read: the latest correction of this one
    // The key the validation writes in its row (a lost answer looked up by
    // it); kept by the caller until the validation is known to have landed.
    QString CleEnregistrement;

    void Vider() { *this = TxPieceStock(); }
    int32_t Sens() const;
    QString TypeMvt() const;
    bool EstTransfert() const;
};

namespace TxPiecesStock {

QStringList TypesManuels();
bool EstTypeManuel(const QString& type);
// The stock test of lines and lookups: stock managed, and neither a
// service, a composed article nor a nomenclature built on demand.
bool GereLeStock(bool gestionStock, const QString& type, bool fabricationPrealable);

TxPieceStock Nouvelle(const QString& type);
// Raises EZov for an unknown article or one that holds no stock.
TxLignePiece NouvelleLigne(int32_t idArticle, int32_t idLigneGamme1 = 0, int32_t idLigneGamme2 = 0);
TxPieceStock Lire(int64_t id);
// Checks everything before writing; then numbers, stores and moves in one
// transaction (joining the caller's). The record is updated only on success.
int64_t Valider(TxPieceStock& piece, bool memoriserPa);
TxPieceStock PreparerCorrection(int64_t id);
void Annuler(int64_t id, const QString& motif);

// Inside the caller's transaction.
void PoserEmplacement(int64_t idMouvement, int32_t idArticle, int32_t idEmplacement);
void LierFournisseur(int32_t idArticle, int32_t idTiers, Monnaie prix, bool memoriserPa, bool devenirPrincipal);

} // namespace TxPiecesStock

} // namespace zov
