#include "data/payments/VerificationFichiers.h"

#include "core/Langue.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/TetesClotures.h"

namespace zov {

namespace {

// The column line of a FEC-column file, as its writer puts it first.
const QByteArray EnteteFec = "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\tCompAuxLib\t"
                             "PieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\tValidDate\tMontantdevise\t"
                             "Idevise\r\n";
constexpr qsizetype LongueurEcr = 1282;

// Records of 1282 characters and CR LF, each signed by this program.
bool EstEcr(const QByteArray& octets)
{
    if (octets.isEmpty() || octets.size() % (LongueurEcr + 2) != 0)
        return false;
    for (qsizetype p = 0; p < octets.size(); p += LongueurEcr + 2)
        if (octets.mid(p + 922, 9) != "ZovRivura" || octets.mid(p + LongueurEcr, 2) != "\r\n")
            return false;
    return true;
}

} // namespace

TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets)
{
    if (octets.startsWith(EnteteFec))
        return TxGenreFichierTransfert::JournalFec;
    if (EstEcr(octets))
        return TxGenreFichierTransfert::JournalEcr;
    const QString premiere = QString::fromUtf8(octets.left(4096)).section(u'\n', 0, 0).trimmed();
    if (premiere.startsWith(u'#') && premiere.contains(QStringLiteral(" - têtes des clôtures des règlements clients, transfert du ")))
        return TxGenreFichierTransfert::Tetes;
    if (premiere.startsWith(u'#') && premiere.contains(QStringLiteral(" - archive des règlements clients de l'année ")))
        return TxGenreFichierTransfert::Archive;
    return TxGenreFichierTransfert::Inconnu;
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
    v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas l'un de ceux que ce logiciel envoie au comptable : ni un journal d'un "
                                        "transfert (colonnes du FEC ou ECR), ni les têtes des clôtures, ni une archive des "
                                        "règlements."));
    return v;
}

} // namespace zov
