#pragma once
// The small SQL reader of the in-memory source: one table, conditions
// "=", "<>", LIKE and IN joined by AND, ORDER BY with ASC/DESC, "?" marks.
// Whatever is selected, a query returns every column of its table.
#include "report/language/Interfaces.h"
#include "report/sources/TableMemoire.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum TxSorteJetonSql : uint8_t { jsMot, jsChaine, jsNombre, jsSigne, jsFin, jsParametre };

struct TxJetonSql {
    TxSorteJetonSql Sorte = jsFin;
    QString Texte; // a parameter's 0-based number for jsParametre
};

struct TxConditionSql {
    QString Champ;
    QString Operateur; // "=", "<>", "LIKE" or "IN"
    TxValeurs Valeurs;
};

struct TxRequeteSql {
    QString Table;
    QVector<TxConditionSql> Conditions; // all to be met
    QStringList Tri;
    QVector<bool> Descendants;
};

// Every failure raises ExReport "Requête non comprise : <raison> — <texte>".
class TxAnalyseSql {
public:
    // Splits the text at once: an unclosed string fails here.
    explicit TxAnalyseSql(const QString& sql);
    // Each "?" takes the next value; another count fails.
    void Lier(const TxValeurs& valeurs);
    TxRequeteSql Analyser();

private:
    [[noreturn]] void Refuser(const QString& raison) const;
    const TxJetonSql& Jeton() const { return FJetons[FPosition]; }
    void Avancer();
    bool EstMotCle(const char* mot) const;
    bool EstSigne(const char* signe) const;
    QString LireChamp();
    TxValeur LireValeur();
    TxConditionSql LireCondition();

    QString FSql;
    QVector<TxJetonSql> FJetons;
    qsizetype FPosition = 0;
    TxValeurs FValeurs;
};

// The rows of the table that meet every condition, in insertion order. A
// condition's column that is no column of the table raises ExReport when a
// row first reaches it.
QVector<int32_t> LignesRetenues(const TxRequeteSql& requete, const TxTableMemoire& table);

// LIKE: "%" or "*" any run, "_" one character, case ignored (accents kept).
bool CorrespondLike(const QString& texte, const QString& motif);

} // namespace zov::report
