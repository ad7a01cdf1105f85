#pragma once
// A user's spreadsheet file (.xlsx workbook, or delimited text .csv/.txt)
// read into a plain grid of texts for the import screens: row 0 is the
// file's first line or the sheet's row 1. Messages are French and not
// translated: nothing here touches the database or the screen.
#include "platform/rtl/Exception.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <cstdint>

namespace zov {

class EFichierTableau : public Exception {
public:
    using Exception::Exception;
    // More rows than a grid holds: the message is the stock count's, and
    // every other import says it in its own words.
    bool TropDeLignes = false;
};

// The most rows a file may have (a workbook cell or a text line beyond
// fails the read).
inline constexpr int MaxLignesFichierTableau = 500000;
// Cells from column IW on (index 256) are ignored, in both kinds of file.
inline constexpr int32_t MaxColonnesFichierTableau = 256;
// The most non-empty cells, and characters of text, a grid may hold: with
// the row cap they bound what any file costs in memory (about 16 bytes a
// cell and 2 a character).
inline constexpr int MaxCellulesFichierTableau = 6000000;
inline constexpr int MaxCaracteresFichierTableau = 64 << 20;
// The largest text file read, checked before reading it.
inline constexpr qint64 MaxOctetsFichierTexte = qint64(64) << 20;
// The most bytes one entry of a workbook may inflate to (tests lower it).
extern qint64 PlafondDecompresseTableau;

// The rows of a grid, kept sparse: only the cells that hold a text, their
// texts end to end in one buffer, so a cell far to the right or a run of
// empty cells costs nothing.
class TxLignesTableau {
public:
    qsizetype size() const { return FNbLignes; }
    bool isEmpty() const { return FNbLignes == 0; }
    // Appends a row (its empty cells are not kept).
    void push_back(const QStringList& cellules);
    // A row up to its last non-empty cell.
    QStringList operator[](qsizetype ligne) const;

    // Empty outside the grid.
    QString Cellule(qsizetype ligne, qsizetype colonne) const;
    // Outside the grid, or every cell blank.
    bool LigneVide(qsizetype ligne) const;
    qsizetype NbCellules() const { return FCases.size(); }
    qsizetype NbCaracteres() const { return FTextes.size(); }

    // For the readers. Garder stores a text and returns where it begins;
    // Poser sets a cell to a stored text (the last one set at a place
    // wins), in any order, the grid growing to its row; Ranger puts the
    // cells in order once they are all set.
    qsizetype Garder(QStringView texte);
    void Poser(int32_t ligne, int32_t colonne, qsizetype debut, qsizetype taille);
    void Etendre(qsizetype nbLignes);
    void Ranger();
    // Room for this many characters of text, taken once.
    void Reserver(qsizetype caracteres);

private:
    struct Case {
        int32_t Ligne;
        int32_t Colonne;
        int32_t Debut;
        int32_t Taille;
    };
    QVector<Case>::const_iterator Premiere(qsizetype ligne) const;
    QString Texte(const Case& c) const { return FTextes.mid(c.Debut, c.Taille); }

    QString FTextes;
    QVector<Case> FCases; // by row, then column, once put in order
    qsizetype FNbLignes = 0;
    bool FEnOrdre = true;
};

struct TxTableauFichier {
    // Cellule and NbColonnes read the grid as if every row were padded to
    // NbColonnes.
    TxLignesTableau Lignes;
    int32_t NbColonnes = 0;
    QString Format;   // "csv" or "xlsx"
    QChar Separateur; // ';', ',' or TAB; null for a workbook
    // A text file whose quote never closes: the line (from 1) where that
    // quote opened, and how many lines from it to the end went into its
    // one cell; 0 otherwise.
    int32_t LigneGuillemetNonFerme = 0;
    int32_t NbLignesNonSeparees = 0;
    // The import report's warning for it, empty when there is none.
    QString Avertissement() const;

    int NbLignes() const { return int(Lignes.size()); }
    // Empty outside the grid.
    QString Cellule(int ligne, int colonne) const;
    // Outside the grid, or every cell blank.
    bool LigneVide(int ligne) const;
    // 0 gives A, 25 Z, 26 AA; below 0 the empty text.
    static QString LettreColonne(int colonne);
};

// A text that a spreadsheet would take for a formula (it begins, after
// any ', with = + - @ TAB or CR) is written to a CSV with a leading ';
// the CSV reader drops that one ' again, so an export reads back as it was.
bool CelluleCsvAProteger(QStringView texte);
QString ProtegerCelluleCsv(const QString& texte);

// By extension: ".xlsx" a workbook, ".xls" refused, anything else text.
TxTableauFichier LireFichierTableau(const QString& chemin);

// A number as users type it in spreadsheets ("1 234,50", "1.234,50",
// "1,234.50", "12'500"); 0 when it fails.
bool EssayerNombre(const QString& texte, double& valeur);

// The first heading that begins with one of the synonyms (tried in their
// order), ignoring case, accents and extra blanks; -1 when none does.
int ColonneSelonEntetes(const QStringList& entetes, const QStringList& synonymes);

} // namespace zov
