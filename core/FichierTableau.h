#pragma once
// A user's spreadsheet file (.xlsx workbook, or delimited text .csv/.txt)
// read into a plain grid of texts for the import screens: row 0 is the
// file's first line or the sheet's row 1. Messages are French and not
// translated: nothing here touches the database or the screen.
#include "platform/rtl/Exception.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

class EFichierTableau : public Exception {
public:
    using Exception::Exception;
};

// The most rows a workbook may have (a cell beyond fails the read).
inline constexpr int MaxLignesFichierTableau = 500000;
// The most bytes one entry of a workbook may inflate to (tests lower it).
extern qint64 PlafondDecompresseTableau;

struct TxTableauFichier {
    // A row holds its cells up to its last one only: Cellule and NbColonnes
    // read the grid as if every row were padded to NbColonnes.
    QVector<QStringList> Lignes;
    int32_t NbColonnes = 0;
    QString Format;   // "csv" or "xlsx"
    QChar Separateur; // ';', ',' or TAB; null for a workbook

    int NbLignes() const { return int(Lignes.size()); }
    // Empty outside the grid.
    QString Cellule(int ligne, int colonne) const;
    // Outside the grid, or every cell blank.
    bool LigneVide(int ligne) const;
    // 0 gives A, 25 Z, 26 AA; below 0 the empty text.
    static QString LettreColonne(int colonne);
};

// Bytes read as Windows-1252 (the five unassigned bytes keep their C1 code).
QString DepuisWindows1252(const QByteArray& b);

// By extension: ".xlsx" a workbook, ".xls" refused, anything else text.
TxTableauFichier LireFichierTableau(const QString& chemin);

// A number as users type it in spreadsheets ("1 234,50", "1.234,50",
// "1,234.50", "12'500"); 0 when it fails.
bool EssayerNombre(const QString& texte, double& valeur);

// The first heading that begins with one of the synonyms (tried in their
// order), ignoring case, accents and extra blanks; -1 when none does.
int ColonneSelonEntetes(const QStringList& entetes, const QStringList& synonymes);

} // namespace zov
