/*
 * Recognises a file by its content, hands it to the check for its kind and brings the results to
 * one verdict type.
 */
#include "screens/24-banking/data/VerificationFichiers.h"

#include "core/Langue.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/FichierArchive.h"
#include "data/payments/FichierTetes.h"
#include "data/payments/VerificationTetes.h"
#include "screens/24-banking/data/VerificationJournaux.h"

namespace zov {

TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets)
{
    // The first 4096 bytes are enough for the first line and spare decoding a large file. Trimming
    // drops the carriage return left before the line feed.
    const QString premiere = QString::fromUtf8(octets.left(4096)).section(u'\n', 0, 0).trimmed();
    if (EstPremiereLigneTetes(premiere))
        return TxGenreFichierTransfert::Tetes;
    if (EstPremiereLigneArchive(premiere))
        return TxGenreFichierTransfert::Archive;
    // Journals come last and get the whole bytes, their layout being judged by GenreJournal.
    return GenreJournal(octets);
}

TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier, const QString& empreinteGardee)
{
    TxVerificationFichier v;
    v.Genre = GenreFichierTransfert(octets);
    switch (v.Genre) {
    case TxGenreFichierTransfert::JournalFec:
    case TxGenreFichierTransfert::JournalEcr:
        return VerifierFichierJournal(octets, nomFichier);
    case TxGenreFichierTransfert::Tetes: {
        const TxVerificationFichierTetes t = VerifierFichierTetes(octets);
        v.Lignes = t.Lignes;
        v.Intact = t.Intact;
        return v;
    }
    case TxGenreFichierTransfert::Archive: {
        // The kept fingerprint serves here alone; the other kinds ignore it.
        const TxVerificationFichierArchive a = VerifierFichierArchive(octets, empreinteGardee);
        v.Lignes = a.Lignes;
        v.Intact = a.Intact;
        return v;
    }
    case TxGenreFichierTransfert::Inconnu:
        break;
    }
    // Intact keeps its initial false, so an unknown file is not reported as agreeing.
    v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas l'un de ceux que ce logiciel envoie au comptable : ni un journal d'un "
                                        "transfert (colonnes du FEC ou ECR), ni les têtes des clôtures, ni une archive des "
                                        "règlements."));
    return v;
}

} // namespace zov
