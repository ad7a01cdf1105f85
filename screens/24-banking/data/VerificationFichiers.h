#pragma once
// A file the accountant received from this dossier, checked against the
// dossier as it is now: a journal of a transfer (FEC columns or ECR,
// VerificationJournaux.h), the closures file (data/payments/VerificationTetes.h)
// or a yearly payment archive (data/payments/EcartsArchives.h). Each
// difference is named by the number of its payment (RC-…) or document, with
// the file's value and the dossier's: what the file holds is what went, and
// a rewrite of the dossier made after it left, even one that recomputed
// every fingerprint, shows. Every format is seen from here.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zov {

enum class TxGenreFichierTransfert { Inconnu, JournalFec, JournalEcr, Tetes, Archive };

struct TxVerificationFichier {
    TxGenreFichierTransfert Genre = TxGenreFichierTransfert::Inconnu;
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

// The kind, from the file's first bytes: the first line of the closures
// file or of an archive, else a journal's layout.
TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets);
// Any of the files; `nomFichier` (without folder) tells an ECR file's
// journal; an archive also against a fingerprint kept outside when
// `empreinteGardee` is not empty.
TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier,
                                               const QString& empreinteGardee = {});

} // namespace zov
