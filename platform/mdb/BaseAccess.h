#pragma once
// An Access database as the migration reads it: its user tables, their
// columns by kind, the row count its definition holds, and a forward cursor
// over the rows of one table. Implemented over libmdb (BaseMdb) and over
// tables built in code (BaseMemoire).
#include "platform/rtl/Exception.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov {

// A failure to read an Access database or to run a query on it.
class EAccess : public Exception {
public:
    using Exception::Exception;
};

// The file itself is cut short or damaged (« Le fichier … est incomplet ou
// abîmé : … »): fetching it again is the remedy, not another query.
class EAccessAbime : public EAccess {
public:
    using EAccess::EAccess;
};

// How a column reads: the reader's typed reads and the query rules
// (long texts and objects are never sort nor group keys) depend on it.
enum TxCategorieAccess : uint8_t {
    caTexte,   // short text
    caMemo,    // long text
    caEntier,  // byte, integer, long integer
    caDecimal, // single, double, currency, scaled decimal
    caBooleen, // yes/no
    caDate,    // date and time
    caBinaire, // short binary, replication id (its text form)
    caObjet,   // OLE object, long binary
};

struct TxColonneAccess {
    QString Nom; // as the database spells it
    TxCategorieAccess Categorie = caTexte;
};

// One cell. Texts (and the text of a replication id) are in Texte; numbers,
// booleans (-1 for true, 0 for false, as the engine gives them) and dates
// (days since 30/12/1899) in Nombre.
struct TxCelluleAccess {
    bool Nul = true;
    double Nombre = 0;
    QString Texte;

    static TxCelluleAccess DeTexte(const QString& s);
    static TxCelluleAccess DeNombre(double d);
};

// Forward only: Suivant() before the first row too.
class IxCurseurAccess {
public:
    virtual ~IxCurseurAccess() = default;
    virtual const QVector<TxColonneAccess>& Colonnes() const = 0;
    // Moves to the next row; false past the last one.
    virtual bool Suivant() = 0;
    // A cell of the current row, i in the order of Colonnes().
    virtual const TxCelluleAccess& Cellule(int i) const = 0;
};

// Table names are matched ignoring case, as the engine does; an unknown
// table is an EAccess.
class IxBaseAccess {
public:
    virtual ~IxBaseAccess() = default;
    // User tables in the order of the catalogue, system tables left out.
    virtual QStringList Tables() = 0;
    virtual QVector<TxColonneAccess> Colonnes(const QString& table) = 0;
    // The count kept by the table's definition, not a count of the rows read.
    virtual int64_t Lignes(const QString& table) = 0;
    // Every row, every column in the order of Colonnes().
    virtual std::unique_ptr<IxCurseurAccess> Parcourir(const QString& table) = 0;
};

// The message of an unknown table, shared by the implementations.
QString MessageTableAbsente(const QString& table);

} // namespace zov
