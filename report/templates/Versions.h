#pragma once
// Saved versions of template files, kept in "Versions/<file name>" beside the
// file: the names and order of version files, writing with a limit on how
// many are kept, restoring one over a template, and the versions folders
// that follow a file when it changes name or is deleted. Factory templates
// have none. A date that is not valid stands for now.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

struct TxVersion {
    QString Fichier; // absolute
    QDateTime Date;  // the stamp of its name, to the second
    int64_t Taille = -1;
    bool Abandonnee = false;
};

struct TxVersionRangee {
    TxVersion Version;
    int32_t Rang = 1; // second and later versions of one second: 2, 3...
};

// The name of a version file (without extension) read: false when it is none.
bool LireNomVersion(const QString& nom, QDateTime* date = nullptr, int32_t* rang = nullptr, bool* abandon = nullptr);

QString DossierVersions(const QString& fichier);
// Newest first.
QVector<TxVersionRangee> VersionsRangees(const QString& fichier);
QVector<TxVersion> VersionsModele(const QString& fichier);
// The first free file name (with extension, without folder) for that date.
QString NomVersionLibre(const QString& dossierVersions, const QDateTime& date, bool abandon);

// The version file written, or empty for a factory template. An abandoned
// text already kept as the same bytes gives that version back.
QString EcrireVersion(const QString& fichier, const QByteArray& octets, int32_t garder, const QDateTime& date = {});
QString EcrireVersionAbandon(const QString& fichier, const QByteArray& octets, int32_t garder,
                             const QDateTime& date = {});
QString VersionnerFichier(const QString& fichier, int32_t garder, const QDateTime& date = {});
// The version that now holds the former content, or empty when nothing changed.
QString RevenirAVersion(const QString& fichier, const QString& version, int32_t garder, const QString& texteCourant,
                        const QDateTime& date = {});

// Renames the versions folder of a file that no longer exists to "<name> (n)".
QString MettreDeCoteVersions(const QString& fichier);
// Never raises.
void DeplacerVersions(const QStringList& sources, const QStringList& cibles);

QString FichierSansNom(const QString& dossier, const QString& typeEdition);
bool EstDossierAbandons(const QString& chemin);

// The file read as a template under its own name; a reader's failure is
// worded as a version that does not read.
struct TxIdentiteVersion {
    QByteArray Octets;
    QString TypeEdition;
    int32_t Numero = 0;
    QString Libelle;
};
TxIdentiteVersion LireVersion(const QString& version);
// Refuses a version that does not lie in the versions folder of the file,
// or is missing; gives its absolute path.
QString VersionDe(const QString& fichier, const QString& version);

} // namespace zov::report
