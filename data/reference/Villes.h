#pragma once
// Towns and postal codes. Two sources: the towns file beside the program
// ("donnees/villes-fr.txt": postal code;town;country[;place], France, its
// overseas territories and Monaco, read once per process and kept in
// memory), and the dossier's own towns, table VILLES (CEDEX codes, other
// countries, towns users chose to remember).
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

class TxConnexion;

// One row of table VILLES as its form edits it.
struct TxVilleDossier {
    int32_t Id = 0;
    QString Pays;
    QString CodePostal;
    QString Ville;

    bool Existant() const { return Id > 0; }
};

// One town proposed while typing.
struct TxVilleProposee {
    QString CodePostal;
    QString Ville;
    QString Pays;
    QString Mention;        // a place name, a country code, "personnalisée"...
    bool DuDossier = false; // from table VILLES rather than the file

    // Postal code, two blanks, town; trimmed.
    QString Texte() const;
};

class TxVilles {
public:
    TxVilles() = delete;

    // One town of the file (DuDossier false) or of the dossier.
    struct TxEntree {
        QString CodePostal;
        QString Ville;
        QString Pays;
        QString Ligne5;    // a place inside the town, fifth line of an address
        QString CleVille;  // Normaliser(Ville)
        QString CleLigne5; // Normaliser(Ligne5), empty without Ligne5
        bool DuDossier = false;
    };

    // The path set by DefinirCheminFichier, else the program's folder
    // followed by "donnees/villes-fr.txt".
    static QString CheminFichier();
    // Empty: back to the program's file. The file is read again after it.
    static void DefinirCheminFichier(const QString& chemin);

    // The key names are compared under: accents folded, upper case, runs of
    // other characters as one blank, "SAINT" words shortened.
    static QString Normaliser(const QString& texte);
    // One of the countries the file covers (trimmed, any case).
    static bool PaysCouvert(const QString& pays);

    // The file is loaded and holds at least one town.
    static bool Disponible();
    // Distinct (postal code, town) pairs of the file.
    static int Nombre();
    // The file's towns in file order (loading it when needed).
    static QVector<TxEntree> EntreesFichier();
    // The pair is in the file (as a town or a place name) for a covered country.
    static bool DansFichier(const QString& codePostal, const QString& ville, const QString& pays);

    // The open dossier has table VILLES (asked once per database path; a
    // new path also drops the dossier's towns read so far).
    static bool AvecTableDossier(TxConnexion* connexion = nullptr);
    // The dossier's towns, read again when the last reading is 30 s old
    // (monotonic clock); a failed reading gives none for that time.
    static QVector<TxEntree> VillesDossier();
    // The next search reads table VILLES again.
    static void OublierCacheDossier();

    // Proposals while typing: by postal code (2 characters at least), or by
    // town (a key of 2 characters, or without key a code of 4), the
    // dossier's towns first at equal rank, best first, at most maximum.
    static QVector<TxVilleProposee> Chercher(const QString& codePostal, const QString& ville, const QString& pays,
                                             bool parVille, int maximum);
    // The postal code names a single town (for that country filter).
    static bool VilleUniqueDuCode(const QString& codePostal, const QString& pays, TxVilleProposee& ville);
    // The town name has a single postal code.
    static bool CodeUniqueDeVille(const QString& ville, const QString& pays, TxVilleProposee& proposee);
    // The pair is known: in the file (empty or covered country) or among the
    // dossier's towns of a matching country.
    static bool Connue(const QString& codePostal, const QString& ville, const QString& pays);
    // Adds the town to VILLES when the dossier has the table and the pair is
    // not known yet; nothing otherwise.
    static void Retenir(const QString& codePostal, const QString& ville, const QString& pays);
    // Removes that town from VILLES (nothing without the table).
    static void Oublier(const QString& codePostal, const QString& ville, const QString& pays);

    // "Cette ville n'existe plus." when the row is gone.
    static TxVilleDossier LireVille(int32_t id);
    // Another row than id has the same country, postal code and town.
    static bool Doublon(const QString& pays, const QString& codePostal, const QString& ville, int32_t id);
    // Writes the normalised values back into ville; gives the row's id.
    static int32_t EnregistrerVille(TxVilleDossier& ville);
    static void SupprimerVille(int32_t id);
};

} // namespace zov
