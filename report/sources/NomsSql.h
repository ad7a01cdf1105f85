#pragma once
// Small SQL text helpers of the report sources: quoting of names, plain
// identifiers, the sort columns of a SELECT, the order of values read from
// the database, the kinds of catalogue columns, the key of a plain-language
// name and the choice of the foreign key that links a table to its master.
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

// "table|champ", both folded and trimmed.
QString CleNomEnClair(const QString& table, const QString& champ);
// Trimmed; "\"a\"\"b\"" gives a"b.
QString SansGuillemets(const QString& nom);
QString EntreGuillemets(const QString& nom);
// ASCII letter, "_" or "$" first, then letters, digits, "_" or "$".
bool EstIdentifiant(const QString& texte);
// Empty for no name, else " ORDER BY \"A\", \"B\"".
QString ClauseOrdre(const QStringList& noms);
// The columns of the last ORDER BY outside parentheses and quotes; empty
// when it sorts on anything but plain columns.
QStringList ColonnesDeTri(const QString& sql);
// The kind of a column from RDB$FIELD_TYPE and RDB$FIELD_SUB_TYPE.
TxSorteChamp SorteDeTypeFirebird(int32_t type, int32_t sousType);
// Numbers and dates with a relative tolerance of 1e-12, texts folded and
// compared code unit by code unit.
int32_t ComparerValeurLue(const TxValeur& a, const TxValeur& b);
// At least 10 characters, a digit first, "-" 5th and 8th.
bool EstDateIso(const QString& texte);
// Same non-zero length, same names in order, ASCII case ignored.
bool MemesNomsColonnes(const QStringList& a, const QStringList& b);

struct TxCleEtrangere {
    QString Nom;
    QString Parent;
    QStringList Filles; // columns of the referring table, in key order
    QStringList Meres;  // referenced columns of the parent
};

// The key whose columns are the child's own primary key, else the only key,
// else the only key whose columns bear their parent's names; -1 otherwise.
int32_t CleEtrangereDuMaitre(const QVector<TxCleEtrangere>& cles, const QStringList& colonnes);
// "FK_A (ID_TIERS), FK_B (ID_PAYEUR)".
QString TexteClesEtrangeres(const QVector<TxCleEtrangere>& cles);

} // namespace zov::report
