#pragma once
// Deleted parametrages: a versions folder whose template file is gone, and
// the abandoned work of new templates of a type ("Sans nom (abandons)"),
// listed for a type and recreated from one of their versions.
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

struct TxParametrageSupprime {
    QString Fichier; // the absolute path the template file had
    QString TypeEdition;
    QString Libelle;
    bool SansNom = false;
    int32_t NbVersions = 0;
    QDateTime Derniere;
};

// The label of its newest version's header, else the file name less its
// leading number.
QString LibelleSupprime(const QString& fichier, const QString& derniereVersion);

// Sorted by label, the unnamed work last. Never raises.
QVector<TxParametrageSupprime> xParametragesSupprimes(const QString& dossier, const QString& typeEdition);
// The new file, under the first free number of the version's type.
QString RecreerParametrage(const QString& fichier, const QString& version, const QString& dossier);

} // namespace zov::report
