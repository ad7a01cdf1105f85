#pragma once
// Master-data import from a spreadsheet already read into a grid: the five
// kinds, the catalogue of importable fields of each kind with the header
// words that name them, the folding of header texts, the guessing of which
// file column carries which field, and the mapping a user corrects, kept per
// user for files with the same headers.
#include "core/FichierTableau.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <initializer_list>

namespace zov {

enum TxQuoiImport { qiClients, qiFournisseurs, qiArticles, qiMainOeuvre, qiVehicules };

// One importable field: a row of a kind's catalogue.
struct TxChampImport {
    QString Cle;         // upper case with underscores; an extra field's column
    QString Libelle;     // translated when the catalogue is built
    bool Obligatoire = false;
    QString Synonymes;   // folded header words separated by ";"
};
using TxChampsImport = QVector<TxChampImport>;

// The mapping of one file onto one catalogue; the arrays run parallel to
// the catalogue.
struct TxCorrespondanceImport {
    QVector<int32_t> Colonnes; // 0-based file column of each field, -1 none
    bool PremiereLigneEnTete = true;
    bool MettreAJour = false;
    bool CreerFamilles = false; // vehicles: makes and models
    QStringList Fixes;          // used on every line when not blank
    QStringList Tables;         // translation rules, one per line

    // Keys compared ignoring ASCII case; the first row of the key counts.
    int32_t Colonne(const TxChampsImport& champs, const QString& cle) const;
    int Index(const TxChampsImport& champs, const QString& cle) const;
    // Not trimmed.
    QString Fixe(const TxChampsImport& champs, const QString& cle) const;
    // A column, or a fixed value that is not the empty string.
    bool Renseigne(const TxChampsImport& champs, const QString& cle) const;
    // New columns are -1, new texts empty; existing elements are kept.
    void Dimensionner(int nb);
};

// A catalogue row as the sources write it; the label is the French source
// (UTF-8), translated when the catalogue is built.
struct TxLigneCatalogue {
    const char* Cle;
    const char* Libelle;
    bool Obligatoire;
    const char* Synonymes;
};

namespace TxImport {

TxChampsImport ChampsDe(std::initializer_list<TxLigneCatalogue> lignes);
TxChampImport Champ(const QString& cle, const QString& libelle, bool obligatoire, const QString& synonymes);
// Built afresh at each call, labels translated then.
TxChampsImport Champs(TxQuoiImport quoi);
QString LibelleQuoi(TxQuoiImport quoi);
// "CLIENT", "FOURNISSEUR", or "ARTICLE" for the other kinds.
QString EmplacementZones(TxQuoiImport quoi);
// The extra fields of the kind's placement; none for vehicles or without
// the extra-field table.
TxChampsImport ChampsZones(TxQuoiImport quoi);

// Accents off, lower case, punctuation as blanks, blanks single, trimmed:
// the form in which headers, synonyms and rule values are compared.
QString Normaliser(const QString& texte);
// The mapping guessed from the headers of line 0.
TxCorrespondanceImport Deviner(TxQuoiImport quoi, const TxTableauFichier& tableau);
// Column count, "-", 32-bit FNV-1a of the folded headers in hexadecimal.
QString Signature(const TxTableauFichier& tableau);

// Kept per user in section "Import" of the settings, under the kind's label
// and the header signature.
void MemoriserCorrespondance(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr);
// The caller dimensions corr to the catalogue first; false, corr untouched,
// when nothing usable is kept (another catalogue length included).
bool RestaurerCorrespondance(TxQuoiImport quoi, const TxTableauFichier& tableau, TxCorrespondanceImport& corr);

} // namespace TxImport

} // namespace zov
