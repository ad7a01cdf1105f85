#pragma once
// The files a controller holds (a folder the accountant kept, every sending
// in it), checked as a whole and without the dossier: every file a closures
// file names is there, found by its digest whatever its name; the sending
// each closures file names as the one before it is there; a journal whose
// entries all follow the period of a closures file is named by one (it left
// later, when every sending carried one); and each payment line of a
// journal agrees with the yearly archive of the same set. A missing file is
// said as such, never taken for a whole set.
#include "data/payments/FichierArchive.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

struct TxFichierEnsemble {
    QString Nom; // without folder
    QByteArray Octets;
};

struct TxArchiveNommee {
    QString Nom;
    TxArchiveLue Archive;
};

struct TxVerificationEnsemble {
    QStringList Lignes;  // the verdict, one line each, the last one saying it
    QStringList Manques; // « Zov_BQ_20260101-20260131.txt, que nomme Clotures-reglements-… »
    QStringList Ecarts;
    QStringList Notes; // what the set does not cover: the sending before its earliest
    bool Complet() const { return Manques.isEmpty(); }
    bool Intact() const { return Ecarts.isEmpty() && Manques.isEmpty(); }
};

TxVerificationEnsemble VerifierEnsemble(const QVector<TxFichierEnsemble>& fichiers);

} // namespace zov
