#pragma once
// What the maintenance description needs of the towns: the towns file
// beside the program ("donnees/villes-fr.txt": postal code;town;country[;place],
// read once per process) and whether the open dossier keeps towns of its
// own. The search over towns belongs to the settings' towns unit.
#include <QString>

namespace zov {

class TxConnexion;

class TxVilles {
public:
    TxVilles() = delete;

    // The path set by the program (tests), else the program's folder
    // followed by "donnees/villes-fr.txt".
    static QString CheminFichier();
    // Empty: back to the program's file. The file is read again after it.
    static void DefinirCheminFichier(const QString& chemin);
    // The key names are compared under: accents folded, upper case, runs of
    // other characters as one blank, "SAINT" words shortened.
    static QString Normaliser(const QString& texte);
    // The file is loaded and holds at least one town.
    static bool Disponible();
    // Distinct (postal code, town) pairs of the file.
    static int Nombre();
    // The open dossier has table VILLES (asked once per database path).
    static bool AvecTableDossier(TxConnexion* connexion = nullptr);
};

} // namespace zov
