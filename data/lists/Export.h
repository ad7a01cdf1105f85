#pragma once
// Writes a list, or a table a screen prepared itself, to a file a
// spreadsheet opens: CSV (";" separators, UTF-8 with its byte order mark),
// a JSON array (list sources only) or an XLSX workbook written part by part
// as XML into a zip container.
#include "core/LitteralSql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <cstdint>

namespace zov {

class TxSourceListe;

enum TxFormatExport { feCsv, feJson, feXlsx };

struct TxColonneExport {
    QString Titre;
    TxTypeColonne TypeColonne = tcTexte;
    int32_t Largeur = 0; // pixels at 96 dpi
};

// A spreadsheet's 1,048,576 rows less the heading row.
inline constexpr int32_t MaxLignesClasseur = 1048575;

class TxExportListe {
public:
    TxExportListe() = delete;

    static QString Extension(TxFormatExport format);
    static QString LibelleFormat(TxFormatExport format);
    static QString FiltreDialogue();
    // The file a save dialog's answer names, and its format: an extension
    // typed that one of `offerts` has wins over the filter chosen (« .csv »
    // under the workbook's filter writes a CSV); any other name takes the
    // format of the filter at `indexFiltre` (the first when out of range)
    // and its extension.
    static QString FichierDuFormat(const QString& fichier, const QVector<TxFormatExport>& offerts, int indexFiltre,
                                   TxFormatExport& format);
    static TxColonneExport ColonneExport(const QString& titre, TxTypeColonne type, int32_t largeur);

    // The visible columns, in display order, of the rows with these keys
    // (every row that passes the filters when there is none); at most
    // maxLignes rows when above 0, and never more than MaxLignesClasseur in
    // a workbook. Returns the number of data rows written.
    static int Exporter(TxSourceListe& source, const QString& fichier, TxFormatExport format,
                        const QStringList& cles = {}, int maxLignes = 0);
    // A prepared table (CSV or XLSX): one value per column in each row;
    // missing trailing values are empty, extra ones ignored. An empty sheet
    // name takes the file's base name. Returns the number of rows written.
    static int EcrireTableau(const QString& fichier, TxFormatExport format, const QVector<TxColonneExport>& colonnes,
                             const QVector<QVariantList>& lignes, const QString& nomFeuille = {});

    // The letters of column n counted from 1 (1 A, 27 AA, 703 AAA).
    static QString LettresColonne(int n);
    // A name spreadsheets accept for a sheet: 31 characters at most, none
    // of \ / ? * [ ] :, "Feuille1" when empty.
    static QString NomFeuilleValide(const QString& nom);
};

} // namespace zov
