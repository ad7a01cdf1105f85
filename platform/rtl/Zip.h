#pragma once
// A thin layer over libzip: an archive written entry by entry (deflated,
// nothing reaches the disk before Fermer), and an archive opened for
// reading (names, presence, bytes of an entry under a size cap).
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct zip;
struct zip_source;

namespace zov {

// A zip archive that does not open or whose entry is damaged.
class EZip : public Exception {
public:
    using Exception::Exception;
};

class TxZipEcriture {
public:
    // Nothing is created yet: the archive is built in memory and written at
    // Fermer as TxFichierPartage writes (a temporary file renamed over any
    // file there, never through a link).
    explicit TxZipEcriture(const QString& chemin, int niveau = 6);
    ~TxZipEcriture(); // without Fermer, discards everything
    TxZipEcriture(const TxZipEcriture&) = delete;
    TxZipEcriture& operator=(const TxZipEcriture&) = delete;

    // The bytes are kept (shared, not copied) until Fermer.
    void Ajouter(const QString& nom, const QByteArray& octets);
    void Fermer();

private:
    [[noreturn]] void Echec(const QString& action);
    struct zip* FZip = nullptr;
    struct zip_source* FTampon = nullptr;
    QString FChemin;
    int FNiveau;
    QVector<QByteArray> FOctets;
};

class TxZipLecture {
public:
    // Raises EZip with a French reason when the file is no readable archive.
    explicit TxZipLecture(const QString& chemin);
    ~TxZipLecture();
    TxZipLecture(const TxZipLecture&) = delete;
    TxZipLecture& operator=(const TxZipLecture&) = delete;

    QStringList Noms() const;
    bool Contient(const QString& nom) const; // exact name
    // The inflated bytes of an entry; false (and `octets` left empty) when
    // the archive's directory says it is larger than `plafond`, before any
    // byte is inflated, or once more than `plafond` bytes came out, counted
    // while inflating (a directory may understate it). A damaged or missing
    // entry raises EZip.
    bool Lire(const QString& nom, QByteArray& octets, qint64 plafond) const;

private:
    struct zip* FZip = nullptr;
    QString FChemin;
};

// The French reason of a libzip error code.
QString MessageZip(int code);

} // namespace zov
