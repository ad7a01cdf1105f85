#pragma once
// Building a sample dossier: a new dossier from the model, flagged as a
// sample, checked for the software's rows it needs, two accounts with
// passwords drawn at random, and filled from a sample set.
#include "core/Exemple.h"

#include <QString>

namespace zov {

class TxCreationExemple {
public:
    TxCreationExemple() = delete;

    // The builder behind TxExemple::CreerDossier; the program installs it
    // at start-up, after the installers the document saves rely on.
    static void Installer();

    static TxDossierExemple CreerDossier(const QString& code, const QString& nom, const QString& jeu,
                                         const TxJournalExemple& journal = {});

    // The missing accounts "Administrateur" and "employe", with the given
    // passwords; an existing one is left as it is.
    static void CreerComptes(const QString& motAdministrateur, const QString& motEmploye, const TxJournalExemple& journal);
    static void OuvrirSessionAdministrateur();
    // The software's own rows a sample set relies on (VAT codes, sales
    // categories, FR, EUR, "ANNULE", a principal depot): EZov naming those
    // missing, nothing written.
    static void VerifierLignesDuLogiciel();
    // The company row the sample flag sits on, made when the model has none.
    static void AssurerSociete(const QString& code, const QString& nom);

    // 16 characters drawn by the system's random source, none that reads
    // like another (no 0/O, 1/l/I).
    static QString MotDePasseAleatoire();
};

} // namespace zov
