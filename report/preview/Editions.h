#pragma once
// The types of edition of the program, the templates folder of the open
// dossier, the sample templates shipped beside the program and the choice of
// a template variant for a print. Nothing here opens a window.
#include "core/Types.h"
#include "report/language/Interfaces.h"
#include "report/templates/DossierModeles.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov::report {

// Every type a template can be written for, under its group.
QVector<TxTypeEdition> TypesEdition();
// A list screen's print type the program ships a template for (the group
// « Fichiers »): the lists offer their print for these types only.
bool EstTypeListe(const QString& code);
// The label of a type ("" for an unknown code).
QString LibelleTypeEdition(const QString& code);

// Copies each shipped template whose type and label have no factory copy
// under "Origine" yet: imported as a new variant, then its factory copy
// written. A shipped template whose text changed since its copy was made
// replaces that copy, and the variant made from it while the user has not
// edited it (its old text kept as a version); an edited, renamed or deleted
// variant is never touched. Returns the warnings, one per file that could
// not be copied (the others are copied all the same).
QStringList InstallerModelesUsine(const QString& dossier, const QString& dossierUsine);
// A parametrage made from a shipped template that changed since the text it
// last followed: what changed in each release (the factory copy under
// « Origine » holds one line « ; Changé dans la version <version> : … » per
// release), the releases that text did not know yet, and whether the
// parametrage follows the new text (it held the factory bytes, its old text
// kept as its newest version, whose lines say what it knew) or keeps the
// garage's own (its own lines say what it knew; the new text waits in
// « Origine »). A parametrage installed at its text sees nothing; one two
// releases behind, both.
struct TxChangementModele {
    QString Version;
    QString Quoi;
};
struct TxModeleLivreChange {
    QString Fichier; // the parametrage, absolute
    QVector<TxChangementModele> Changements; // oldest first
    bool Suivi = false;
};
QVector<TxModeleLivreChange> ModelesLivresChanges(const QString& dossier);
// The releases of « ; Changé dans la version … » lines of a template's text,
// oldest first.
QVector<TxChangementModele> ChangementsDuTexte(const QByteArray& texte);
// What the list of the parametrages says of it, on its line and in full.
QString MarqueModeleLivreChange(const TxModeleLivreChange& change);
QString TexteModeleLivreChange(const TxModeleLivreChange& change);
// The same once per folder and run, from DossierModelesUsine(); the
// warnings go to xAvertissementModeles when it is set.
void InstallerModelesUsineUneFois(const QString& dossier);
extern std::function<void(const QString& message)> xAvertissementModeles;
// For tests: the next InstallerModelesUsineUneFois installs again.
void OublierInstallations();

struct TxParametrages {
    QVector<int32_t> Numeros;
    QStringList Fichiers;
    QStringList Libelles;
    QString Imprimante; // "[Editions] Imprimante.<TYPE>"
    QStringList Illisibles; // the files of the folder that could not be read
};
// The numbered variants of a type in the current templates folder, in the
// catalogue's order; false when there is none.
bool ParametragesDuType(const QString& typeEdition, TxParametrages& parametrages);
// The custom print script of that number, "" when there is none.
QString FichierTraitementLibre(int32_t numero);
// The template to run: the variant of that number when there is one, else
// (for 0) the last one used ("[Editions] Dernier.<TYPE>"), else the first.
// ExReport "Aucun modèle du type %s dans %s" when the type has none.
QString ChoisirModele(const QString& typeEdition, int32_t numero, const QString& dossier);

} // namespace zov::report
