#pragma once
// An Access database held in memory, its tables built in code: the tests'
// stand-in for a real file, and the baseline of the reader's measures.
#include "platform/mdb/BaseAccess.h"

#include <QVariant>

namespace zov {

struct TxTableMemoire {
    QString Nom;
    QVector<TxColonneAccess> Colonnes;
    QVector<QVector<TxCelluleAccess>> Lignes;
    // The definition's count; -1 gives the number of rows (a damaged table
    // has a count above the rows it gives).
    int64_t Compte = -1;
    bool Systeme = false; // left out of Tables()

    // A row from values in column order: an invalid QVariant is NULL, a
    // DateHeure or QDate a date, a bool -1/0, a number its value, any
    // other its text. Missing values are NULL.
    TxTableMemoire& Ajouter(const QVariantList& valeurs);
};

class TxBaseMemoire : public IxBaseAccess {
public:
    // Replaces a table of the same name (ignoring case).
    TxTableMemoire& AjouterTable(const QString& nom, const QVector<TxColonneAccess>& colonnes);
    TxTableMemoire* Table(const QString& nom);

    QStringList Tables() override;
    QVector<TxColonneAccess> Colonnes(const QString& table) override;
    int64_t Lignes(const QString& table) override;
    std::unique_ptr<IxCurseurAccess> Parcourir(const QString& table) override;

private:
    const TxTableMemoire& Exiger(const QString& nom);
    QVector<std::shared_ptr<TxTableMemoire>> FTables;
};

} // namespace zov
