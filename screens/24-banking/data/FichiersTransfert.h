#pragma once
// The files of an accounting transfer, one per journal, built wholly in
// memory: the tab-separated file with the 18 columns of the French FEC
// layout (ISO-8859-15, CR LF), and the fixed-width ECR file that the
// accounting software reads from its own folder (records of 1282 characters
// and CR LF, Windows-1252); a character the code page cannot hold is
// written "?". Text in, bytes out: DepotFichiersTransfert.h places them in
// a folder.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"
#include "screens/24-banking/data/TransfertCompta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

// --- FEC columns

QByteArray EcrireFichierFec(const QVector<TxEcriture>& ecritures, DateHeure dateValidation);
// The 18 column names of its first line, in order.
const QStringList& ColonnesFec();
// Whether the bytes begin with that first line.
bool EstContenuFec(const QByteArray& octets);
// "Zov_VE_20250101-20250131.txt".
QString NomFichierFec(const QString& journal, DateHeure du, DateHeure au);
// Two decimals, comma, no grouping, no sign: "1234,50", "0,00".
QString MontantFec(Monnaie montant);
// "yyyymmdd"; empty for no date.
QString DateFec(DateHeure date);
// TAB, CR and LF as blanks, characters up to the blank trimmed at both ends.
QString NettoyerFec(const QString& texte);

// --- ECR

QByteArray EcrireFichierEcr(const QVector<TxEcriture>& ecritures, const QString& nomDossier);
// The characters of a record, CR LF not counted.
constexpr qsizetype LongueurEnregistrementEcr = 1282;
// Whether the bytes are records of that length, each signed by this program.
bool EstContenuEcr(const QByteArray& octets);
// "ECRVE.DAT": the code upper-cased, only 0-9 and A-Z kept.
QString NomFichierEcr(const QString& journal);
// Trimmed, upper case; digits only and shorter than 9: zeros up to 9.
QString CompteEcr(const QString& compte);
// At most 8 characters: separators dropped, leading zeros of the final
// number dropped, then the last 8 kept.
QString PieceEcr(const QString& numero);
// TAB, CR and LF as blanks, cut or filled with blanks to the width; one
// character per byte of the file.
QString ZoneEcr(const QString& texte, int largeur);
// 20 blanks for 0, else "00000000000001234.50".
QString MontantEcr(Monnaie montant);
// The database file name without folder and extension, upper-cased.
QString NomDossierEcr(const QString& cheminBase);

// --- An ECR file by its name

// The extension ".DAT" and the first three characters "ECR", either case.
bool EstFichierEcr(const QString& nomFichier);

} // namespace zov
