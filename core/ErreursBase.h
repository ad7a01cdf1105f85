#pragma once
// Engine errors told apart by their codes, never by the engine's English text:
// data units recognise a lock conflict or a broken key through these alone.
// An exception raised over an engine's error (Exception::Cause) answers as
// its cause.
#include <QString>

#include <exception>

namespace zov {

// Raised by the database engine (not by the client library or the program).
bool EstErreurBase(const std::exception& e);

// Another transaction holds the row: lock conflict, update conflict, lock time-out.
bool EstConflitVerrou(const std::exception& e);
bool EstInterblocage(const std::exception& e);
// The object is used by another attachment (DDL against a table in use).
bool EstObjetUtilise(const std::exception& e);

// A primary or unique key refused the row; `contrainte` receives its name.
bool EstCleUnique(const std::exception& e, QString* contrainte = nullptr);
// A foreign key refused the insert, update or delete; `contrainte` receives its name.
bool EstCleEtrangere(const std::exception& e, QString* contrainte = nullptr);
// A CHECK constraint refused the row; `contrainte` receives its name.
bool EstContrainteCheck(const std::exception& e, QString* contrainte = nullptr);

// The attachment to the server was lost (network error, server stopped,
// attachment or database shut down): the engine's kind ekServerGone.
bool EstServeurPerdu(const std::exception& e);
// A lost server met by a commit: the transaction may have committed
// (EValidationIncertaine, core/EnregistrementIncertain.h).
bool EstValidationIncertaine(const std::exception& e);

// The server refused the account or its password at the attachment.
bool EstCompteRefuse(const std::exception& e);
// The account may not do this to the dossier: a privilege of SQL it was not
// given (a table's structure, a database created), or a service the server
// keeps for the dossier's owner (a backup). The file's own rights aside
// (EstEcritureBaseInterdite).
bool EstPrivilegeRefuse(const std::exception& e);

// The engine may not open the database file for writing (the file's mode
// or its folder's keep this account, or the server's, out); `chemin`
// receives the file the engine named.
bool EstEcritureBaseInterdite(const std::exception& e, QString* chemin = nullptr);

// The disk that holds the database is full: the engine could not write its file.
bool EstDisquePlein(const std::exception& e);
// Another process's engine holds the file in a mode that shuts this one out.
bool EstBaseOuverteAilleurs(const std::exception& e);
// The database file is not where its path says (no such file or folder).
bool EstFichierBaseAbsent(const std::exception& e);
// Any other read or write failure of the database file on the server.
bool EstErreurFichierBase(const std::exception& e);
// The dossier's file is damaged: no longer a database, a consistency check
// or a page the engine refuses, an encryption flag no dossier carries, or a
// file shorter than its pages (cut). `chemin` receives the file the engine
// named, when it did.
bool EstDossierAbime(const std::exception& e, QString* chemin = nullptr);
// A text longer than its column or parameter; `limite` receives the length
// the engine allowed when it tells it, else 0.
bool EstTexteTropLong(const std::exception& e, int* limite = nullptr);
// A number beyond what its column or parameter holds.
bool EstNombreHorsLimites(const std::exception& e);
// A date or a timestamp outside the engine's years (1 to 9999).
bool EstDateHorsLimites(const std::exception& e);
// A text that does not read as the number or date it stands for.
bool EstConversionImpossible(const std::exception& e);
// A write asked of a read-only transaction (a condition that calls a
// procedure which writes, for one).
bool EstEcritureEnLectureSeule(const std::exception& e);
// Two columns a query names alike: a name two of its tables share
// (ambiguous), or one given twice to the columns of a derived table.
bool EstNomDeColonneEnDouble(const std::exception& e);

// A custom exception raised by PSQL ("E_STOCK_NEGATIF"), compared without case.
bool EstExceptionBase(const std::exception& e, const QString& nom);
// The name of the custom exception the engine raised, empty for any other error.
QString NomExceptionBase(const std::exception& e);

} // namespace zov
