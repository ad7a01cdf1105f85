#pragma once
// Whole data sets of a dossier (customers, suppliers, articles with their
// technical data, families, vehicles, the stock situation, and for a period
// documents, lines, stock movements and customer payments) written one file
// each, as an Excel workbook or a ";" CSV.
#include "core/Connexion.h"
#include "data/lists/Export.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

namespace zov {

struct TxJeuExport {
    QString Cle;          // upper case
    QString Libelle;      // translated; the workbook's sheet name
    QString Sql;          // complete SELECT
    bool AvecPeriode = false; // parameters DU and AU, the period in the file name
    QString Fichier;      // base name, lower case
    QString Emplacement;  // extra fields titled by their label; empty none
};

// The most data rows a set writes to a workbook (a sheet's rows less the
// heading); beyond, the export is refused. Tests lower it.
extern int32_t MaxLignesExportClasseur;

// The twelve sets, built afresh: titles in the current language, extra
// columns as the dossier has them now.
QVector<TxJeuExport> JeuxExport();
// ", alias.ZS_..." for each extra field of the placement; empty without the
// extra-field table.
QString SqlZonesEmplacement(const QString& emplacement, const QString& alias);
// The full path of the file written; nbLignes the data rows written. Reads
// in a read-only transaction of its own.
QString ExporterJeu(const TxJeuExport& jeu, TxFormatExport format, const QString& dossier, DateHeure du, DateHeure au,
                    int& nbLignes);
TxTypeColonne TypeColonneChamp(const TxChamp& champ);

} // namespace zov
