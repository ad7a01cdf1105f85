#pragma once
// Stock: the one call that records a movement through the dossier's stock
// procedure, the way back from a movement to its document, and the stock
// levels, thresholds, batches, serial numbers and storage places of an
// article. The program never writes stock rows itself: the procedure does.
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <cstdint>

namespace zov {

// One call of the stock procedure; a cleared record is the starting point.
struct TxAppelMouvement {
    int32_t IdArticle = 0;
    int32_t IdDepot = 0;
    int32_t IdLigneGamme1 = 0; // 0 = none
    int32_t IdLigneGamme2 = 0;
    QString TypeMvt;           // "ENTREE", "SORTIE" or "TRANSFERT"
    int32_t Sens = 0;          // 1 entry, -1 exit
    QString Motif;
    DateHeure DateMvt;
    double Quantite = 0;       // positive, in Unite
    QString Unite;             // "STOCK" or "VENTE"; blank means "STOCK"
    Monnaie Valorisation;      // unit value of an entry; 0 = valued by the procedure
    QString TypeDoc;
    int64_t IdDoc = 0;
    int64_t IdLigne = 0;
    int64_t IdLot = 0;
    QString NumeroLot;
    DateHeure Peremption;
    int64_t IdSerie = 0;
    QString NumeroSerie;
    int64_t MvtLie = 0;        // the exit of a transfer, for its arrival
    bool MajReliquat = false;
    bool MemoriserPa = false;

    void Vider() { *this = TxAppelMouvement(); }
};

struct TxResultatMouvement {
    int64_t IdMouvement = 0;
    Monnaie CoutUnitaire;
    double StockApres = 0;
};

// The document behind a movement.
struct TxPieceDuMouvement {
    QString TypeDoc;
    int64_t IdPiece = 0;
    QString Numero;          // stock documents only
    QString Etat;            // stock documents only
    int32_t NbLignesValides = 0;

    // Manual stock documents and manufacturing notes only, whatever their state.
    bool Annulable() const;
};

struct TxStockDepot {
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString LibelleDepot;
    bool Principal = false;
    bool Actif = false;
    double Physique = 0;
    double ReliquatClient = 0;
    double ReliquatFournisseur = 0;
    double Reserve = 0;
    double Theorique = 0;
    double Disponible = 0;
    bool AvecSeuils = false;
    double StockMinimum = 0;
    double StockMaximum = 0;
};

struct TxStockCombinaison {
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString Libelle;
    QString CodeBarre;
    double Physique = 0;
    double ReliquatClient = 0;
    double ReliquatFournisseur = 0;
    double Reserve = 0;
    double Theorique = 0;
    double Disponible = 0;
};

struct TxSituationArticle {
    bool Gere = false;
    double Physique = 0;
    double ReliquatClient = 0;
    double ReliquatFournisseur = 0;
    QString Unite;
    // Depot by depot, when the reader asks (TxStocks::ParDepot).
    QVector<TxStockDepot> Depots;
};

struct TxLotEnStock {
    int64_t IdLot = 0;
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString NumeroLot;
    double Restante = 0;
    double QuantiteEntree = 0;
    bool Solde = false;
    DateHeure Peremption;
    Monnaie PrixAchat;
};

struct TxSerieEnStock {
    int64_t IdSerie = 0;
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString NumeroSerie;
    DateHeure DateEntree;
    bool Sorti = false;
    DateHeure DateSortie;
    Monnaie PrixAchat;
};

struct TxEmplacementArticle {
    int32_t IdEmplacement = 0;
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString Code;
    QString Libelle;
};

class TxStocks {
public:
    TxStocks() = delete;

    // The 27 values sent to the procedure, in its order (typed NULLs where
    // nothing applies). Reads nothing.
    static QVariantList Parametres(const TxAppelMouvement& appel);
    // Opens no transaction: the caller's transaction holds every movement
    // of a document. Refusals of the procedure pass through unchanged.
    static TxResultatMouvement Mouvementer(const TxAppelMouvement& appel);
    static bool SourceDuMouvement(int64_t idMouvement, QString& typeDoc, int64_t& idDoc);
    static bool PieceDuMouvement(int64_t idMouvement, TxPieceDuMouvement& piece);

    static QVector<TxStockDepot> ParDepot(int32_t idArticle);
    // Raises EZov when the minimum is above a maximum set (RefusSeuils).
    static void EnregistrerSeuils(int32_t idArticle, int32_t idDepot, bool avecSeuils, double minimum, double maximum);
    // Why these thresholds cannot stand: a minimum above the maximum (a
    // maximum of 0 sets none); empty when they can.
    static QString RefusSeuils(double minimum, double maximum);
    static QVector<TxLotEnStock> Lots(int32_t idArticle, bool avecEpuises);
    static QVector<TxSerieEnStock> Series(int32_t idArticle, bool avecSortis);
    static QVector<TxLotEnStock> LotsDuDepot(int32_t idArticle, int32_t idDepot);
    static QVector<TxSerieEnStock> SeriesDuDepot(int32_t idArticle, int32_t idDepot);
    static QVector<TxEmplacementArticle> Emplacements(int32_t idArticle);
    static void LierEmplacement(int32_t idArticle, int32_t idEmplacement);
    static void DelierEmplacement(int32_t idArticle, int32_t idEmplacement);
    static double PhysiqueDepot(int32_t idArticle, int32_t idDepot);
    static double PhysiqueCombinaison(int32_t idArticle, int32_t idDepot, int32_t idLigneGamme1, int32_t idLigneGamme2);
    // idDepot 0 or less: all depots.
    static QVector<TxStockCombinaison> ParCombinaison(int32_t idArticle, int32_t idDepot);
    static TxSituationArticle Situation(int32_t idArticle);
};

} // namespace zov
