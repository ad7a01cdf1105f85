/*
 * Recognises a file by its first bytes, sends it to the check for its kind and brings the answer
 * back as one TxVerificationFichier. Closures heads and payment archives are checked by their own
 * functions, whose lines and verdict are copied over. Journals go through two hooks,
 * SurGenreJournal and SurVerifierJournal, which may both be unset, so each is tested before use.
 * ListerEcarts and ValeurEcart give the differences one common wording.
 */
#include "data/payments/VerificationFichiers.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/FichierArchive.h"
#include "data/payments/TetesClotures.h"
#include "data/payments/VerificationTetes.h"

#include <QRegularExpression>

namespace zov {

TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets)
{
    // The first line alone decides here, so at most 4096 bytes are decoded however large the file
    // is; trimming also drops the carriage return of a CRLF ending.
    const QString premiere = QString::fromUtf8(octets.left(4096)).section(u'\n', 0, 0).trimmed();
    if (TxTetesClotures::EstPremiereLigne(premiere))
        return TxGenreFichierTransfert::Tetes;
    if (EstPremiereLigneArchive(premiere))
        return TxGenreFichierTransfert::Archive;
    // Calling an empty std::function throws, hence the test; the hook gets the whole file, not the
    // cut first line.
    return SurGenreJournal ? SurGenreJournal(octets) : TxGenreFichierTransfert::Inconnu;
}

TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier, const QString& empreinteGardee)
{
    TxVerificationFichier v;
    v.Genre = GenreFichierTransfert(octets);
    switch (v.Genre) {
    case TxGenreFichierTransfert::JournalFec:
    case TxGenreFichierTransfert::JournalEcr:
        if (SurVerifierJournal)
            return SurVerifierJournal(octets, nomFichier);
        v.Lignes << Traduire(QStringLiteral("Ce journal d'un transfert comptable ne se compare au dossier qu'avec le transfert "
                                            "comptable installé."));
        return v;
    case TxGenreFichierTransfert::Tetes: {
        const TxVerificationFichierTetes t = VerifierFichierTetes(octets);
        v.Lignes = t.Lignes;
        v.Intact = t.Intact;
        return v;
    }
    case TxGenreFichierTransfert::Archive: {
        const TxVerificationFichierArchive a = VerifierFichierArchive(octets, empreinteGardee);
        v.Lignes = a.Lignes;
        v.Intact = a.Intact;
        return v;
    }
    case TxGenreFichierTransfert::Inconnu:
        break;
    }
    // Without the hook a journal also ends up as Inconnu, so this message must not claim that the
    // file is none of the known kinds.
    if (!SurGenreJournal) {
        v.Lignes << Traduire(QStringLiteral("Ce fichier n'est ni les têtes des clôtures ni une archive des règlements ; un journal d'un "
                                            "transfert comptable ne se reconnaît qu'avec le transfert comptable installé."));
        return v;
    }
    v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas l'un de ceux que ce logiciel envoie au comptable : ni un journal d'un "
                                        "transfert (colonnes du FEC ou ECR), ni les têtes des clôtures, ni une archive des "
                                        "règlements."));
    return v;
}

void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts)
{
    constexpr int Montres = 10;
    lignes << titre;
    const int n = int(ecarts.size());
    for (int i = 0; i < n && i < Montres; ++i)
        lignes << QStringLiteral("- ") + ecarts[i];
    // With 13 differences, ten are listed and the last line counts the other 3; with exactly 10 no
    // such line is added.
    if (n > Montres)
        lignes << Format(TraduirePluriel(QStringLiteral("- et %d autre."), QStringLiteral("- et %d autres."), n - Montres),
                         {n - Montres});
}

QString ValeurEcart(const QString& v)
{
    if (v.isEmpty())
        return Traduire(QStringLiteral("rien"));
    // Exactly 64 hexadecimal digits count as a fingerprint and are cut to 12; any other text is
    // quoted whole.
    static const QRegularExpression empreinte(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (empreinte.match(v).hasMatch())
        return QStringLiteral("« %1… »").arg(v.left(12));
    return QStringLiteral("« %1 »").arg(v);
}

} // namespace zov
