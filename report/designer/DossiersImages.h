#pragma once
// The image picker's file-system model: one browsable entry, a folder or
// the mounted file systems read, which files show, how they sort, and the
// path rules (normal form, parent, root, containment, relative and absolute
// forms) the picker works with. No routine raises: listing errors come back
// as a text.
//
// Linux forms: paths are POSIX, "/" the only root beside "::CePC"; "Ce PC"
// lists the mounted file systems of a mounts file (/proc/self/mounts, a
// fixture in tests) without touching them (no stat, no statvfs), so a dead
// network share cannot freeze the designer; hidden means a leading dot;
// folders compare exactly (two folders differing by case are two folders);
// names sort by QCollator, numeric and case ignored, ties ordinal.
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

inline const QString CePC = QStringLiteral("::CePC");

enum TxSorteEntree : uint8_t { seLecteur, seDossier, seImage };

struct TxEntreeImage {
    TxSorteEntree Sorte = seImage;
    QString Nom;    // as found; a mount's label
    QString Chemin; // the mount point for a mount
    int64_t Octets = 0;
    QDateTime Date;
};
using TxEntreesImages = QVector<TxEntreeImage>;

enum TxSorteLecteur : uint8_t { slLocal, slAmovible, slReseau, slOptique, slMemoire };

QString ExtensionMinuscule(const QString& nom);
// BMP, JPG, JPEG, PNG, SVG print; a GIF is listed but cannot be chosen.
bool EstImageImprimable(const QString& nom);
bool EstImageListee(const QString& nom);
// "JPG" for .jpeg and .jpg.
QString LibelleFormat(const QString& nom);

// Trimmed, "." and ".." resolved, no trailing "/" but for "/" itself;
// "" and "::CePC" unchanged. "\" reads as a separator.
QString NormaliserDossier(const QString& chemin);
bool MemeDossier(const QString& a, const QString& b);
bool EstDansDossier(const QString& chemin, const QString& dossier);
bool EstRacine(const QString& chemin);
// "/" and "" give "::CePC".
QString DossierParent(const QString& chemin);
QString CheminAbsolu(const QString& chemin, const QString& base);
// Relative inside the base's own mount, full path on another one.
QString CheminRelatif(const QString& chemin, const QString& base);
// Two file names in the picker's order: numbers by value, case ignored,
// ties ordinal (not the French order of names the dossier's lists use).
int ComparerNomsFichiers(const QString& a, const QString& b);
// Drives first, then folders, then images, each by ComparerNomsFichiers.
TxEntreesImages TrierEntrees(const TxEntreesImages& entrees);

// "%s (%s)": the label, else the kind's name, then the mount point.
QString LibelleLecteur(const QString& pointMontage, TxSorteLecteur sorte, const QString& etiquette);
// The kind by file system type and place.
TxSorteLecteur SorteDeMontage(const QString& type, const QString& pointMontage);
// One line of a mounts file read; false for pseudo file systems.
struct TxMontage {
    QString Peripherique, PointMontage, Type;
};
QVector<TxMontage> LireMontages(const QString& fichierMontages);
// The mounts file and the folder of labels (/dev/disk/by-label) may be
// given by tests; empty means the machine's own.
void DefinirSourcesMontages(const QString& fichierMontages, const QString& dossierEtiquettes);
TxEntreesImages ListerLecteurs();
// Never raises: a missing folder gives "ce dossier n'existe pas".
TxEntreesImages ListerDossier(const QString& dossier, QString& erreur);

enum TxDossierConnu : uint8_t { dcImages, dcBureau, dcDocuments };
// Empty when the folder does not exist.
QString DossierConnu(TxDossierConnu dossier);

} // namespace zov::report
