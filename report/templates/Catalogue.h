#pragma once
// The file layer of a dossier's templates folder: where template files lie,
// their identity read from the header alone, the listings by type of edition,
// the factory copies under "Origine" and the file primitives the other
// catalogue units rest on. No state: every call reads the disk afresh.
//
// The folder is shared with other workstations and was laid out for a
// case-insensitive file system: a name "exists" when its folder holds a file
// of that name ignoring letter case, and no creation or move ever replaces a
// file (see DeplacerSansRemplacer).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

// The identity of a template file, as its header gives it.
struct TxFicheModele {
    QString Fichier; // as passed or as the folder listing gave it
    QString TypeEdition;
    int32_t Numero = 0;
    QString Libelle;
};

// The keyword of a template line: before any ";", trimmed, its first word,
// folded by SansAccents.
QString MotCleLigne(const QString& ligne);

// The catalogue's order and equality of names: a to z count as A to Z, every
// other character by its code.
int ComparerSansCasse(const QString& a, const QString& b);
bool MemeTexteSansCasse(const QString& a, const QString& b);

// The path with every part that exists under another letter case spelled as
// on disk; the parts that do not exist stay as given.
QString CheminSurDisque(const QString& chemin);
// A file or folder of that name, letter case ignored.
bool Existe(const QString& chemin);
// Absolute and cleaned, without touching the disk.
QString CheminAbsolu(const QString& chemin);

TxFicheModele FicheModele(const QString& fichier);
// "*.modele" directly in the folder, sorted ignoring letter case.
QStringList FichiersModele(const QString& dossier);
QVector<TxFicheModele> xListerModeles(const QString& dossier, const QString& typeEdition,
                                      QStringList* erreurs = nullptr);
QStringList xTypesEdition(const QString& dossier, QStringList* erreurs = nullptr);

QString CheminOrigine(const QString& fichier, const QString& dossierModeles);
bool EstDansOrigine(const QString& fichier, const QString& dossierModeles);

// Rewrites the type, numero and libelle lines of the header; every other
// byte stays. The file is replaced whole or not at all.
void ReecrireEntete(const QString& fichier, const QString& typeEdition, int32_t numero, const QString& libelle);
// The same rewrite of a template's bytes, `nom` the file name its messages give.
QByteArray EnteteReecrite(const QByteArray& octets, const QString& nom, const QString& typeEdition, int32_t numero,
                          const QString& libelle);

bool MemeFichier(const QString& a, const QString& b);
// Moves a file, never over another one; a change of letter case alone works.
void RenommerFichier(const QString& source, const QString& cible);
// Creates the file only when no file of that name exists; true when created.
bool EcrireSiAbsent(const QString& fichier, const QByteArray& octets);

// Helpers shared by the catalogue units.
QByteArray LireOctets(const QString& fichier);  // raises when unreadable
void RemplacerOctets(const QString& fichier, const QByteArray& octets); // whole or nothing
QString TexteUtf8(const QByteArray& octets);     // a leading byte-order mark skipped
QString NomFichier(const QString& chemin);       // the last part
QString NomSansExtension(const QString& chemin); // last part less its last extension
QString DossierDe(const QString& chemin);        // absolute folder of the path
void CreerDossier(const QString& dossier);       // with its parents; raises on failure

} // namespace zov::report
