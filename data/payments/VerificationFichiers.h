#pragma once
// A file the accountant received from this dossier, checked against the
// dossier as it is now: a journal of a transfer (FEC columns or ECR), the
// closures file (TetesClotures.h) or a yearly payment archive
// (EcartsArchives.h). Each difference is named by the number of its
// payment (RC-…) or document, with the file's value and the dossier's:
// what the file holds is what went, and a rewrite of the dossier made
// after it left, even one that recomputed every fingerprint, shows. The
// journals are compared by the accounting transfer, which knows how they
// are written (SurVerifierJournal, set by its installation).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zov {

enum class TxGenreFichierTransfert { Inconnu, JournalFec, JournalEcr, Tetes, Archive };

struct TxVerificationFichier {
    TxGenreFichierTransfert Genre = TxGenreFichierTransfert::Inconnu;
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

// The kind, from the file's first bytes: the FEC column line, ECR records
// written by this program, the first line of the closures file or of an
// archive.
TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets);
// The check of a journal file; `nomFichier` (without folder) tells an ECR
// file's journal.
inline std::function<TxVerificationFichier(const QByteArray& octets, const QString& nomFichier)> SurVerifierJournal;
// Any of the files; an archive also against a fingerprint kept outside
// when `empreinteGardee` is not empty.
TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier,
                                               const QString& empreinteGardee = {});

} // namespace zov
