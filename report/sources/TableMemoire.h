#pragma once
// A small table held in memory (named columns, rows of report values, named
// indexes), and the one order of values that every in-memory list, search
// and condition follows.
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

class TxTableMemoire {
public:
    // A table without columns is allowed.
    TxTableMemoire(const QString& nom, const QStringList& champs);

    const QString& Nom() const { return FNom; }
    const QStringList& Champs() const { return FChamps; }
    // In insertion order; a row's place is its number for good.
    const QVector<TxValeurs>& Lignes() const { return FLignes; }

    // The first column named so, case and accents ignored; -1 when none.
    int32_t IndiceChamp(const QString& champ) const;
    // One value per column: missing ones are empty texts, extra ones dropped.
    void Ajouter(const TxValeurs& valeurs);
    // A redeclaration replaces the columns and keeps the first spelling and
    // place. Raises ExReport for no column or an unknown one, unchanged then.
    void AjouterIndex(const QString& nomIndex, const QStringList& champs);
    QStringList SegmentsIndex(const QString& nomIndex) const; // empty when unknown
    QStringList NomsIndex() const { return FNomsIndex; }
    QString PremierIndex() const;
    // Deduced from every row: a text or date wins over numbers.
    TxSorteChamp SorteColonne(int32_t indice) const;

    // Where relative picture paths of the values are read from.
    QString Dossier;

private:
    QString FNom;
    QStringList FChamps;
    QVector<TxValeurs> FLignes;
    QStringList FNomsIndex;
    QHash<QString, QStringList> FSegments; // by folded index name
};

// Negative, 0 or positive: dates by day count, numbers exactly, texts by the
// collation of the user's locale, case ignored, accents significant.
int32_t ComparerValeurs(const TxValeur& a, const TxValeur& b);
// The same, with two numbers compared in place (sorts and conditions).
inline int32_t ComparerValeursVite(const TxValeur& a, const TxValeur& b)
{
    if (a.Sorte == svNombre && b.Sorte == svNombre)
        return a.Nombre < b.Nombre ? -1 : a.Nombre > b.Nombre ? 1 : 0;
    return ComparerValeurs(a, b);
}
// A date, or a text that reads as one.
bool ValeurEnDate(const TxValeur& valeur, DateHeure& date);
// "dd/mm/yy" or "dd/mm/yyyy" in shape.
bool RessembleADate(const QString& texte);
TxSorteChamp SorteDeValeur(const TxValeur& valeur);
// The content of the file a text "fichier:chemin" points to; empty on any
// failure.
QByteArray OctetsDeValeur(const TxValeur& valeur, const QString& dossier);

} // namespace zov::report
