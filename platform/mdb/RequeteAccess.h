#pragma once
// A query on one table of an Access database, built from its parts instead
// of Jet SQL text, and evaluated here by the engine's rules: texts compared
// and grouped ignoring case, NULL before any value, equal keys left in the
// table's order, long texts and objects refused as sort or group keys, TOP
// keeping the rows tied with the last one under an ORDER BY. Names are
// matched ignoring case; no text of a query ever reaches an SQL parser.
#include "platform/mdb/BaseAccess.h"
#include "platform/rtl/DateHeure.h"

namespace zov {

class TxRequeteAccess {
public:
    explicit TxRequeteAccess(QString table);

    // Items of the SELECT, in the order given; without any, every column (*).
    TxRequeteAccess& Colonnes(const QStringList& noms);
    TxRequeteAccess& Min(const QString& colonne, const QString& alias = {});
    TxRequeteAccess& Max(const QString& colonne, const QString& alias = {});
    // COUNT(*) without a column, else COUNT([colonne]) (its non-NULL values).
    TxRequeteAccess& Compter(const QString& colonne = {}, const QString& alias = {});
    // WHERE [colonne] IS NOT NULL
    TxRequeteAccess& NonNul(const QString& colonne);
    // WHERE [colonne] >= #mm/dd/yyyy#
    TxRequeteAccess& DepuisLe(const QString& colonne, DateHeure jour);
    TxRequeteAccess& Grouper(const QStringList& cles);
    TxRequeteAccess& Trier(const QStringList& cles); // ascending
    TxRequeteAccess& Premieres(int n);               // TOP n

    const QString& Table() const { return FTable; }
    // The Jet SQL text of the query, for journals and messages.
    QString Jet() const;
    // EAccess for an unknown table or column, a long sort or group key, a
    // plain column neither grouped nor aggregated, a date criterion on text.
    std::unique_ptr<IxCurseurAccess> Executer(IxBaseAccess& base) const;

    enum TxFonction : uint8_t { fColonne, fMin, fMax, fCompte };
    struct TxElement {
        TxFonction Fonction = fColonne;
        QString Colonne; // empty for COUNT(*)
        QString Alias;
    };
    struct TxCondition {
        QString Colonne;
        bool Depuis = false; // else IS NOT NULL
        DateHeure Jour;
    };

private:
    QString FTable;
    QVector<TxElement> FElements;
    QVector<TxCondition> FConditions;
    QStringList FGroupes;
    QStringList FTri;
    int FPremieres = 0;
};

} // namespace zov
