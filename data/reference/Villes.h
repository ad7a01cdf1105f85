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

    // The open dossier has table VILLES (asked once per database path).
    static bool AvecTableDossier(TxConnexion* connexion = nullptr);

    // "Cette ville n'existe plus." when the row is gone.
    static TxVilleDossier LireVille(int32_t id);
    // Another row than id has the same country, postal code and town.
    static bool Doublon(const QString& pays, const QString& codePostal, const QString& ville, int32_t id);
    // Writes the normalised values back into ville; gives the row's id.
    static int32_t EnregistrerVille(TxVilleDossier& ville);
    static void SupprimerVille(int32_t id);
};

} // namespace zov
