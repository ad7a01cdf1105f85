#pragma once
// The numbered variants (parametrages) of a type of edition: up to nine per
// type, each the file "<type>/<n> <libellé>.modele" of the templates folder
// whose header carries the same type, number and label. Every check runs
// before the first change on disk; every path returned is absolute.
#include "report/templates/Catalogue.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zov::report {

constexpr int32_t NumerosParType = 9;

// The label of a listed template, or its file name without extension.
QString LibelleFiche(const TxFicheModele& fiche);

int32_t NumeroLibre(const QString& dossier, const QString& typeEdition);
// Joined from the arguments, not made absolute.
QString FichierParametrage(const QString& dossier, const QString& typeEdition, int32_t numero, const QString& libelle);

QString RenommerParametrage(const QString& fichier, const QString& dossier, const QString& libelle);
QString DupliquerParametrage(const QString& fichier, const QString& dossier, const QString& libelle);
// One place up (-1) or down (+1) among the type's parametrages.
QString DeplacerParametrage(const QString& fichier, const QString& dossier, int32_t sens);
// The content is kept as a version first (none for a factory template).
void SupprimerParametrage(const QString& fichier, const QDateTime& date = {});
QString ImporterParametrage(const QString& fichierSource, const QString& dossier, const QString& typeEdition);

} // namespace zov::report
