/*
 * Sorts a set of files by what they contain, then checks them against each other. A first pass
 * gathers digests and names and parses the heads files and archives; it has to finish before the
 * checks, since a file may name another that comes later in the list. The heads files then say
 * which files and which earlier sending should be there, and the digests they name tell which
 * journals are accounted for. Findings go to Manques, Ecarts and Notes, from which the lines and
 * the verdict are built at the end.
 */
#include "screens/24-banking/data/VerificationEnsemble.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/FichierTetes.h"
#include "data/payments/FormesFichiers.h"
#include "data/payments/LignesEcarts.h"
#include "screens/24-banking/data/VerificationFichiers.h"
#include "screens/24-banking/data/VerificationJournaux.h"

#include <QHash>
#include <QSet>

namespace zov {

namespace {

// Keeps the name next to the parsed content, since the messages say which file names which.
struct TxTetesNommees {
    QString Nom;
    TxFichierTetesLu Tetes;
};

} // namespace

TxVerificationEnsemble VerifierEnsemble(const QVector<TxFichierEnsemble>& fichiers)
{
    TxVerificationEnsemble v;
    QSet<QString> empreintes; // of every file of the set
    // Used once a digest is not found, to tell a file that changed from one that is absent.
    QSet<QString> noms;
    QVector<TxTetesNommees> tetes;
    QVector<TxArchiveNommee> archives;
    // Points into the caller's list, which stays unchanged during the call.
    QVector<const TxFichierEnsemble*> journaux;
    for (const TxFichierEnsemble& f : fichiers) {
        // Taken on the raw bytes, before decoding. The lookups below put the digest they seek in
        // lower case, so this set counts on lower case too.
        empreintes.insert(EmpreinteFichier(f.Octets));
        noms.insert(f.Nom);
        switch (GenreFichierTransfert(f.Octets)) {
        case TxGenreFichierTransfert::Tetes:
            tetes.push_back({f.Nom, LireTetes(QString::fromUtf8(f.Octets))});
            break;
        case TxGenreFichierTransfert::Archive:
            archives.push_back({f.Nom, LireArchive(QString::fromUtf8(f.Octets))});
            break;
        case TxGenreFichierTransfert::JournalFec:
        case TxGenreFichierTransfert::JournalEcr:
            journaux << &f;
            break;
        // An unknown file still counts in the total and can be found by its digest or name. In a
        // set of 5 with one unknown, the three other counts add up to 4.
        case TxGenreFichierTransfert::Inconnu:
            break;
        }
    }

    // What each closures file names: found by its digest, whatever its
    // name, the accountant's software may have renamed it (« -2 »).
    QSet<QString> nommes;
    DateHeure premiereFin; // the earliest end of a period whose sending carried a closures file
    for (const TxTetesNommees& t : tetes) {
        const TxEnvoiTetes& e = t.Tetes.Envois;
        // Sendings ending 28/02 and 31/01 give 31/01. A heads file without an end date is passed
        // over, and the date stays empty when none has one.
        if (!t.Tetes.Au.EstVide() && (premiereFin.EstVide() || t.Tetes.Au < premiereFin))
            premiereFin = t.Tetes.Au;
        // What a heads file names is its own sending and, for a retransfer, the first sendings it
        // takes again.
        QVector<TxFichierEnvoye> cites = e.Envoi.Fichiers;
        for (const TxEnvoi& p : e.PremiersEnvois)
            cites += p.Fichiers;
        for (const TxFichierEnvoye& f : cites) {
            const QString empreinte = f.Empreinte.toLower();
            // Noted before the test of presence: the check of the journals further down needs each
            // digest that was named, found or not.
            nommes.insert(empreinte);
            if (empreintes.contains(empreinte))
                continue;
            // The name is there but its bytes differ: the file changed. With neither name nor
            // digest, it is missing. A file both renamed and changed therefore counts as missing.
            if (noms.contains(f.Nom))
                v.Ecarts << Format(Traduire(QStringLiteral("%s, que nomme %s, n'est plus tel qu'il est parti : aucun fichier de "
                                                           "l'ensemble ne redonne son empreinte %s")),
                                   {f.Nom, t.Nom, ValeurEcart(empreinte)});
            else
                v.Manques << Format(Traduire(QStringLiteral("%s (que nomme %s)")), {f.Nom, t.Nom});
        }
    }
    // The sending before each one, by its own closures file: missing when
    // its period ends within the set's; before every period of the set, it
    // only bounds what the set covers.
    for (const TxTetesNommees& t : tetes) {
        const TxEnvoiPrecedent& p = t.Tetes.Envois.Precedent;
        // Nothing to look for when the file does not speak of an earlier sending, names none,
        // gives no digest for it, or when that file is in the set.
        if (!p.Dit || p.Envoi.IdTransfert <= 0 || p.EmpreinteTetes.isEmpty() || empreintes.contains(p.EmpreinteTetes.toLower()))
            continue;
        const QString envoi = Format(Traduire(QStringLiteral("l'envoi du %s au %s, parti le %s")),
                                     {DateFichier(p.Envoi.Du), DateFichier(p.Envoi.Au), HorodatageFichier(p.Envoi.PartiLe)});
        // In a set starting with February's sending, a previous one ended 31/01 falls before 28/02
        // and gives a note. In a set holding January and March, March names February, whose end is
        // not before 31/01: that one is missing.
        if (p.Envoi.Au < premiereFin)
            v.Notes << Format(Traduire(QStringLiteral("%s nomme comme l'envoi qui le précède %s, avant toute période de l'ensemble : ce "
                                                      "qui le précède n'est pas vérifié ici")),
                              {t.Nom, envoi});
        else
            v.Manques << Format(Traduire(QStringLiteral("le fichier des têtes de %s (que %s nomme comme l'envoi qui le précède)")),
                                {envoi, t.Nom});
    }
    // A journal whose entries all follow the period of a sending that
    // carried a closures file left after it, and had one too: named by
    // none, its own is missing.
    for (const TxFichierEnsemble* j : journaux) {
        // A journal that a heads file names needs no further check. Without a dated heads file
        // there is no day to judge the others by.
        if (nommes.contains(EmpreinteFichier(j->Octets)) || premiereFin.EstVide())
            continue;
        const QDate debut = DebutJournal(j->Octets);
        // Strictly after: with a first end on 31/01, a journal starting 01/02 is reported. One
        // starting 15/01 is not, as it may have left before heads files existed.
        if (debut.isValid() && debut > premiereFin.VersDate())
            v.Manques << Format(Traduire(QStringLiteral("le fichier des têtes de l'envoi de %s (ses écritures suivent la période "
                                                        "d'un envoi qui en portait un)")),
                                {j->Nom});
    }
    // Each payment line of a journal against the archive of its year.
    if (!archives.isEmpty())
        for (const TxFichierEnsemble* j : journaux)
            v.Ecarts << EcartsJournalArchives(j->Octets, j->Nom, archives);

    const auto compte = [](qsizetype n, const char* un, const char* plusieurs) {
        return Denombrer(int32_t(n), QString::fromUtf8(un), QString::fromUtf8(plusieurs)).Texte();
    };
    v.Lignes << Format(Traduire(QStringLiteral("Ensemble : %s, dont %s, %s et %s.")),
                       {compte(fichiers.size(), "%d fichier", "%d fichiers"),
                        compte(tetes.size(), "%d fichier des têtes", "%d fichiers des têtes"),
                        compte(archives.size(), "%d archive", "%d archives"), compte(journaux.size(), "%d journal", "%d journaux")});
    // Notes are shown but do not weigh on the verdict, which looks at differences and missing
    // files alone.
    for (const QString& n : v.Notes)
        v.Lignes << Traduire(QStringLiteral("Note : ")) + n + u'.';
    if (!v.Manques.isEmpty()) {
        const int m = int(v.Manques.size());
        ListerEcarts(v.Lignes,
                     Format(TraduirePluriel(QStringLiteral("Manque %d fichier :"), QStringLiteral("Manquent %d fichiers :"), m), {m}),
                     v.Manques);
    }
    if (!v.Ecarts.isEmpty()) {
        const int m = int(v.Ecarts.size());
        ListerEcarts(v.Lignes, Format(TraduirePluriel(QStringLiteral("%d écart :"), QStringLiteral("%d écarts :"), m), {m}), v.Ecarts);
    }
    // A difference outranks a missing file: with one difference and two missing files, the verdict
    // speaks of the change and the missing ones appear in the list above. With three missing and
    // no difference, it names the first and says that two others are missing.
    if (!v.Ecarts.isEmpty())
        v.Lignes << Traduire(QStringLiteral("Verdict de l'ensemble : un fichier a changé depuis son départ, ou le dossier a été "
                                            "réécrit entre deux envois."));
    else if (!v.Manques.isEmpty())
        v.Lignes << Format(Traduire(QStringLiteral("Verdict de l'ensemble : non vérifié : %s manque.")), {v.Manques.first()}).Texte()
                        + (v.Manques.size() > 1
                               ? u' ' + Format(TraduirePluriel(QStringLiteral("%d autre fichier manque aussi."),
                                                               QStringLiteral("%d autres fichiers manquent aussi."),
                                                               int(v.Manques.size()) - 1),
                                               {int(v.Manques.size()) - 1})
                                           .Texte()
                               : QString());
    else
        v.Lignes << Traduire(QStringLiteral("Verdict de l'ensemble : chaque fichier qu'un autre nomme est là, et chaque journal "
                                            "s'accorde aux archives."));
    return v;
}

} // namespace zov
