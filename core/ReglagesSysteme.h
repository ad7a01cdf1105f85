#pragma once
// The machine's settings that only root writes: what an administrator of the
// machine decided (/etc/zovrivura/zovrivura.ini), else what the package
// ships beside the program (zovrivura.ini of its files' folder). The common
// configuration is written by every member of the group, so what decides
// what runs as root (the update's trust anchor) or what every new dossier
// starts from (its model) is read here only. A file that an account other
// than root (or the one running) could change, itself or through a folder
// above it, is refused, and the refusal is said.
//   [MiseAJour] Adresse, CertificatEditeur, Editeur
//   [Dossiers]  Modele
#include <QString>

namespace zov {

struct TxReglageSysteme {
    QString Valeur;  // empty when no file sets it, or on refusal
    QString Fichier; // the file that set it, or that was refused
    QString Refus;   // why that file is not followed, in French
};

class TxReglagesSysteme {
public:
    TxReglagesSysteme() = delete;

    // The administrator's file first (a refused one stops there: its choice
    // is never silently replaced by the package's), then the package's.
    static TxReglageSysteme Lire(const QString& section, const QString& cle);
    // The path a setting names, read from the folder of its file when relative.
    static QString Chemin(const TxReglageSysteme& reglage);
    // Empty when only root or this account can change `chemin` (a regular
    // file) and every folder above it (a sticky folder counts as closed);
    // otherwise the French refusal, naming what is at fault.
    static QString RefusFichier(const QString& chemin);

    static QString FichierAdministrateur();
    static QString FichierPaquet();
    // Test seam: the folder that stands for /etc/zovrivura; empty restores it.
    static void DefinirDossierAdministrateur(const QString& dossier);
};

} // namespace zov
