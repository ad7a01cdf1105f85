#pragma once
// Data behind the home screen's drill-downs: one customer or the others, one
// article or the others, the overdue invoices, the quotes of a period; and
// the SQL of their lists, built from integer keys only.
#include "screens/28-statistics/data/Accueil.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

namespace zov {

struct TxDetailTiers {
    int32_t Id = 0;
    QString Nom;
    TxPeriode Periode;
    Monnaie Total;
    int32_t NbPieces = 0;
    QVector<Monnaie> CaParMois;
    QStringList MoisLibelles;
    QVector<TxPart> Repartition;

    void Vider() { *this = TxDetailTiers(); }
};

struct TxDetailRetards {
    int32_t NbFactures = 0;
    Monnaie Total;
    std::array<Monnaie, 4> ParTranche{};
    std::array<int32_t, 4> NbParTranche{};
    QVector<TxPart> ParClient;

    void Vider() { *this = TxDetailRetards(); }
};

struct TxDetailDevis {
    TxPeriode Periode;
    int32_t NbDevis = 0;
    Monnaie Total;
    QVector<Monnaie> ParMois;
    QStringList MoisLibelles;
    int32_t Acceptes = 0;
    int32_t EnAttente = 0;
    int32_t Refuses = 0;

    void Vider() { *this = TxDetailDevis(); }
};

TxDetailTiers xDetailTiers(int32_t idTiers, const TxPeriode& periode);
TxDetailTiers xDetailAutresClients(const QVector<int32_t>& exclus, const TxPeriode& periode);
TxDetailTiers xDetailArticle(int32_t idArticle, const TxPeriode& periode);
TxDetailTiers xDetailAutresArticles(const QVector<int32_t>& exclus, const TxPeriode& periode);
TxDetailRetards xDetailRetards();
TxDetailDevis xDetailDevis(const TxPeriode& periode);
QString xNomTiers(int32_t idTiers);
QString xNomArticle(int32_t idArticle);

QString xSqlPiecesTiers(int32_t idTiers, const TxPeriode& periode, const QString& conditionLignes);
QString xSqlPiecesAutresClients(const QVector<int32_t>& exclus, const TxPeriode& periode, const QString& conditionLignes);
QString xSqlLignesArticle(int32_t idArticle, const TxPeriode& periode, const QString& condition);
QString xSqlLignesAutresArticles(const QVector<int32_t>& exclus, const TxPeriode& periode, const QString& condition);
// Band 0 to 3; any other value lists every overdue invoice.
QString xSqlRetards(int tranche, const QString& condition);
// The follow-up code may be empty (all quotes of the period).
QString xSqlDevis(const TxPeriode& periode, const QString& suivi);

// " AND expr = id" for a slice, " AND expr NOT IN (ids)" for "Autres",
// empty outside the array.
QString xFiltrePart(const QString& expression, const QVector<TxPart>& parts, int index);
QVector<int32_t> xIdsParts(const QVector<TxPart>& parts);

// Shared pieces of the list SQL, for a table prefix ("" or "P.").
QString xSqlLettre(const QString& prefixe);
QString xSqlNature(const QString& prefixe);
QString xSqlNumero(const QString& prefixe);
QString xSqlDatesPeriode(const TxPeriode& periode, const QString& prefixe);

} // namespace zov
