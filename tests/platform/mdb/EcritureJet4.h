#pragma once
// A small Jet 4 (.mdb of Access 2000 and after) and Jet 3 (Access 97)
// writer for the tests, from mdbtools' notes on the format: page 0, the
// catalogue (MSysObjects), one definition page and enough data pages per
// table, type-0 usage maps. No index, no long value page: texts and memos
// stay short, in their row (UCS-2 in Jet 4, code page 1252 in Jet 3, whose
// rows stay under 256 bytes).
#include "platform/mdb/BaseAccess.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

namespace zov::test {

// Column types as the file stores them.
enum TxTypeJet : uint8_t {
    tjBooleen = 0x01,
    tjOctet = 0x02,
    tjEntier = 0x03,
    tjEntierLong = 0x04,
    tjMonnaie = 0x05,
    tjSimple = 0x06,
    tjDouble = 0x07,
    tjDate = 0x08,
    tjTexte = 0x0a,
    tjMemo = 0x0c,
    tjNumerique = 0x10,
};

struct TxColonneJet {
    QString Nom;
    TxTypeJet Type;
    int Echelle = 0; // scaled decimals
};

// Values: an invalid QVariant is NULL; booleans bool; numbers as double
// (money and scaled decimals in units of the scale: qlonglong); dates as
// days since 30/12/1899 (double); texts QString.
struct TxTableJet {
    QString Nom;
    QVector<TxColonneJet> Colonnes;
    QVector<QVariantList> Lignes;
    int64_t Compte = -1; // the definition's count; -1 gives the rows written
    // Its row of the catalogue (MSysObjects): the fields written NULL among
    // "Id", "Name" and "Type", and its flags (0x80000002 marks a system table,
    // 0x800A0000 the hidden tables a recent Access adds).
    QStringList NulsAuCatalogue;
    qlonglong Drapeaux = 0;
};

QByteArray EcrireJet4(const QVector<TxTableJet>& tables);
QByteArray EcrireJet3(const QVector<TxTableJet>& tables);

} // namespace zov::test
