#pragma once
// POSIX file work the dossiers need and Qt does not offer.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zov {

// The system's text for an errno value.
QString MessageSysteme(int erreur);

// Copies `source` to a new file `cible` (never replaced, made as
// CreerFichierExclusif makes it: 0660, and the group's in a group's folder)
// and syncs it to disk, holding an exclusive, non-blocking flock() on the
// source meanwhile.
// Firebird keeps a flock() on every database it has open (exclusive for the
// embedded engine and SuperServer, shared for Classic), so the lock fails
// exactly when an attachment is there: `occupe` then says so and nothing is
// copied. Held during the copy, it also keeps engines out until the copy is
// complete. Otherwise false gives the system's reason in `erreur`.
bool CopierSousVerrou(const QString& source, const QString& cible, QString& erreur, bool& occupe);

// rename() would replace an empty folder of the same name: refuse instead
// (errno EEXIST).
bool DeplacerSansRemplacer(const QString& source, const QString& cible);

// The most bytes a template reads from one file it names (a picture, a
// "fichier:" value).
inline constexpr qint64 PlafondFichierEdition = qint64(64) << 20;

// How a bounded read of an outside file ended.
enum TxIssueLecture : uint8_t { ilLu, ilAbsent, ilPasUnFichier, ilTropGros, ilIllisible };

struct TxLectureBornee {
    TxIssueLecture Issue = ilIllisible;
    QByteArray Octets; // the whole content, when read
    QString Raison;    // the system's reason, when unreadable
    bool Lu() const { return Issue == ilLu; }
};

// Reads a file that a user chose or a template names. Only a regular file
// is read (a link is followed): a device, a pipe, a socket or a folder is
// refused before anything is read. The file is opened without blocking, so
// a pipe put in its place meanwhile is refused too, and never more than
// `plafond` bytes are read: a larger file, or one that grows past the bound
// while it is read, is refused.
TxLectureBornee LireFichierBorne(const QString& chemin, qint64 plafond);

// The same check, the file left open for the caller's own reads: ilLu and
// `fd` (blocking again, closed by the caller), or the refusal and -1.
TxIssueLecture OuvrirFichierOrdinaire(const QString& chemin, qint64 plafond, int& fd, QString& raison);

// The French refusal of a failed read, naming the file by `nom`; empty
// when it was read.
QString MessageLectureBornee(const TxLectureBornee& lecture, const QString& nom, qint64 plafond);

// A size as the refusals give it: "20 Mo", "64 Ko", "12 octets".
QString TexteTaille(qint64 octets);

} // namespace zov
