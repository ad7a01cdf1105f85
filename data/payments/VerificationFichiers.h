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

// The kind, from the file's first bytes: the first line of the closures
// file or of an archive, else a journal's layout as the accounting transfer
// tells it (SurGenreJournal).
TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets);
// A journal's layout, by the accounting transfer that writes them.
inline std::function<TxGenreFichierTransfert(const QByteArray& octets)> SurGenreJournal;
// The check of a journal file; `nomFichier` (without folder) tells an ECR
// file's journal.
inline std::function<TxVerificationFichier(const QByteArray& octets, const QString& nomFichier)> SurVerifierJournal;
// Any of the files; an archive also against a fingerprint kept outside
// when `empreinteGardee` is not empty.
TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier,
                                               const QString& empreinteGardee = {});

// The lines of a verdict's section: its heading, then at most ten of its
// differences and the count of the rest.
void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts);
// A value as a difference tells it: « rien », a fingerprint by its first
// digits, else between quotes.
QString ValeurEcart(const QString& valeur);

} // namespace zov
