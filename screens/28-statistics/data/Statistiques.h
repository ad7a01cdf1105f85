#pragma once
// Sales and purchase statistics: for a period, document kinds and filters,
// validated documents grouped by one axis, with per group the documents, the
// quantity, the amount excluding tax, the margin and, on request, the same
// for the comparison period "P-1"; a month series and totals. Reads through
// the calling thread's connection, in a read-only transaction; writes
// nothing.
#include "core/Periode.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <utility>

namespace zov {

enum TxAxeStat {
    asArticle, asFamilleArticle, asTiers, asRepresentant, asClasseur, asCategorie, asPays, asDepartement, asMois, asCompose,
    asPiece, asAtelier, asNature
};

enum TxPieceStat { psFactures, psAvoirs, psCommandes, psLivraisons, psDevis };
using TxPiecesStat = QVector<TxPieceStat>;

struct TxDemandeStat {
    bool Achat = false;
    TxPiecesStat Pieces{psFactures, psAvoirs};
    bool AvecProvisoires = false;
    TxPeriode Periode = TxPeriode::DouzeMois();
    bool ComparerP1 = true;
    bool QuantiteSeule = false;
    TxAxeStat Axe = asArticle;
    int32_t IdTiers = 0;
    int32_t IdArticle = 0;
    int32_t IdRepresentant = 0;
    QString Famille;
    int32_t IdClasseur = 0;
    int32_t IdCompose = 0;
    int32_t IdAtelier = 0;
    QString Nature;

    void Vider() { *this = TxDemandeStat(); }
    bool A(TxPieceStat p) const { return Pieces.contains(p); }
};

struct TxLigneStat {
    QString Cle;
    QString Code;
    QString Libelle;
    double Quantite = 0;
    Monnaie Ca;
    Monnaie Marge;
    Monnaie CaP1;
    double QuantiteP1 = 0;
    double Pieces = 0;
    double PiecesP1 = 0;
    DateHeure DatePiece;
    QString TypePiece;

    // Percent against P-1; unknown (0) when CaP1 is 0.
    double Evolution(bool& connue) const;
    double EvolutionQuantite(bool& connue) const;
};

struct TxResultatStat {
    QVector<TxLigneStat> Lignes;
    double TotalQuantite = 0;
    double TotalQuantiteP1 = 0;
    double TotalPieces = 0;
    double TotalPiecesP1 = 0;
    Monnaie TotalCa;
    Monnaie TotalMarge;
    Monnaie TotalCaP1;
    QStringList MoisLibelles;
    QVector<Monnaie> CaMois;
    QVector<Monnaie> CaMoisP1;
    QVector<double> QteMois;
    QVector<double> QteMoisP1;
    QVector<double> PiecesMois;
    QVector<double> PiecesMoisP1;
    DateHeure P1Du;
    DateHeure P1Au;
    bool SurLignes = false;
    bool SurComposes = false;

    void Vider() { *this = TxResultatStat(); }
};

inline constexpr int MaxTranchesStat = 48;
inline constexpr int MoisMinParTranche = 3;
// An axis read from the lines pays each run's keys again (their codes and
// labels): its runs are whole years.
inline constexpr int MoisMinParTrancheLignes = 12;

class TxStatistiques {
public:
    TxStatistiques() = delete;

    // Over more than two years (P-1 included), read by runs of months
    // (Tranches), each told to the background task as it ends
    // (TxTacheFond::Etape: the runs read, the runs to read).
    static TxResultatStat Calculer(const TxDemandeStat& demande);
    static void Classer(TxResultatStat& resultat, TxAxeStat axe, bool quantite);
    static QVector<TxAxeStat> Axes(bool achat);
    static bool SurComposes(const TxDemandeStat& demande);
    static bool SurLignes(const TxDemandeStat& demande, TxAxeStat axe);
    // The period of the same length just before.
    static void PeriodeP1(const TxPeriode& periode, DateHeure& du, DateHeure& au);
    // "('FACCLI', 'ACOCLI', ...)", "('-')" for none; credit notes only when asked.
    static QString TypesPieces(const TxDemandeStat& demande, bool avoirsSeuls = false);
    // The composed articles' ids joined by ", ", "*" beyond 1000, empty for none.
    static QString Composes();
    // The query of one axis; with trancheDu and trancheAu, of the
    // documents dated between them only.
    static QString Sql(const TxDemandeStat& demande, TxAxeStat axe, DateHeure p1Du, DateHeure p1Au, bool colonnesP1,
                       const QString& composes, DateHeure trancheDu = {}, DateHeure trancheAu = {});
    // Whether the request's axis is summed by document as its months are:
    // one read then gives both (SqlAvecMois), each key by month.
    static bool MoisAvecAxe(const TxDemandeStat& demande);
    // The axis's query grouped by key and month (MOIS, and COUT1 the cost
    // of P-1); empty unless MoisAvecAxe.
    static QString SqlAvecMois(const TxDemandeStat& demande, DateHeure p1Du, DateHeure p1Au, bool colonnesP1, const QString& composes,
                               DateHeure trancheDu = {}, DateHeure trancheAu = {});
    // The slices of dates a calculation reads: the whole (empty bounds) up
    // to two years from the first day read to the last, runs of whole
    // months beyond, moisMin months at least and MaxTranchesStat runs at
    // most.
    static QVector<std::pair<DateHeure, DateHeure>> Tranches(const TxPeriode& periode, DateHeure p1Du, DateHeure p1Au,
                                                             int moisMin = MoisMinParTranche);
    // The months of a run at least for the request: MoisMinParTrancheLignes
    // when its axis or a filter reads the lines.
    static int MoisMinTranches(const TxDemandeStat& demande);
};

} // namespace zov
