#pragma once
// The machine's settings that only root writes: what an administrator of the
// machine decided (/etc/zovrivura/zovrivura.ini), else what the package
// ships beside the program (zovrivura.ini of its files' folder). The common
// configuration is written by every member of the group, so what decides
// what runs as root (the update's trust anchor) or what every new dossier
// starts from (its model) is read here only. A file that an account other
// than root (or the one running) could change, itself or through a folder
// above it, is refused, and the refusal is said.
//   [MiseAJour] Adresse (a file, or an http(s) address), CertificatEditeur (a file), Editeur
//   [Dossiers]  Modele (a file)
// Each key that names a file is read by LireChemin, never by Lire.
#include <QString>

namespace zov {

struct TxReglageSysteme {
    QString Valeur;  // empty when no file sets it, or on refusal
    QString Fichier; // the file that set it, or that was refused
    QString Refus;   // why that file is not followed, in French
};

// Begins with "http://" or "https://", any case.
bool EstAdresseWeb(const QString& texte);

class TxReglagesSysteme {
public:
    TxReglagesSysteme() = delete;

    // The administrator's file first (a refused one stops there: its choice
    // is never silently replaced by the package's), then the package's.
    static TxReglageSysteme Lire(const QString& section, const QString& cle);
    // A setting that names a file, as an absolute path: written absolute, or
    // a bare name taken in its settings file's folder. A relative path with a
    // folder would be read from wherever the program runs (the person's own
    // folder): refused, naming the file and the key. `adresseWeb`: an
    // http(s) address is kept as it is.
    static TxReglageSysteme LireChemin(const QString& section, const QString& cle, bool adresseWeb = false);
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
