/*
 * Reads a journal file, FEC or ECR, back into entries and compares them with the dossier of today,
 * with the first sending kept in it, or with the yearly archives. The dossier's entries are
 * written in the file's layout and read by the same reader, so a cut or a rounding made by the
 * layout is not taken for a difference. VerifierFichierJournal leads: it finds the period from the
 * entries, prepares it again, matches by number, then turns to the first sending. The entries read
 * from the dossier keep pointers to the prepared ones, so the preparations must live as long as
 * they do.
 */
#include "screens/24-banking/data/VerificationJournaux.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/payments/FichierArchive.h"
#include "data/payments/FormesFichiers.h"
#include "data/payments/JournalPurges.h"
#include "data/payments/LignesEcarts.h"
#include "data/payments/TetesClotures.h"
#include "platform/rtl/PagesCode.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

constexpr qsizetype LongueurEcr = LongueurEnregistrementEcr;

// One line of an entry as the file carries it.
struct TxLigneLue {
    QString Compte; // the general account; in ECR, the auxiliary one when there is one
    // This label and the two auxiliary fields stay empty in ECR, whose reader fills a single
    // account.
    QString CompteLib;
    QString CompteAux;
    QString CompteAuxLib;
    QString Libelle;
    Monnaie Debit;
    Monnaie Credit;
    QString Piece; // ECR: the line's piece (the document a payment's bank line names)
};

// A run of consecutive lines with the same number, and the same journal in FEC. Source does not
// own the prepared entry: it supplies the kinds of line and the elements, which a file does not
// carry, and is null when the dossier has no match.
struct TxEcritureLue {
    QString Journal; // empty in ECR
    QString Numero;
    QDate Date;
    QVector<TxLigneLue> Lignes;
    // The dossier's side only.
    const TxEcriture* Source = nullptr;
};

// Valide false with an empty Erreur means another layout; with a text, the layout was recognised
// but a line is wrong. The entries read before that line stay in the list.
struct TxJournalLu {
    bool Valide = false;
    QString Erreur;
    QVector<TxEcritureLue> Ecritures;
};

// A blank amount is zero, since a line leaves its unused side empty. The decimal comma becomes a
// point before reading: « 1234,50 » is read as 1234.50.
Monnaie MontantLu(QString t)
{
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    t.replace(u',', u'.');
    Monnaie m;
    Monnaie::Lire(t, m);
    return m;
}

// An invalid date gives an empty text, which Valeur then shows as « rien ».
QString EnDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

TxJournalLu LireFec(const QByteArray& octets)
{
    TxJournalLu r;
    const QString texte = DepuisPageCode(octets, pcIso885915);
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    // The heading must match column for column: the fields below are taken by position.
    if (lignes.isEmpty() || lignes.first() != ColonnesFec().join(u'\t'))
        return r;
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        // A file that ends with a line break leaves one empty item at the end of the split.
        if (lignes[i].isEmpty())
            continue;
        const QStringList c = lignes[i].split(u'\t');
        if (c.size() != ColonnesFec().size()) {
            r.Erreur = Format(Traduire(QStringLiteral("Sa ligne %d n'a pas les %d colonnes du FEC.")), {int(i + 1), int(ColonnesFec().size())});
            return r;
        }
        const QString journal = c[0];
        const QString numero = c[2];
        // The lines of an entry have to follow each other: a change of journal or number opens a
        // new one. BQ 7, BQ 7, VT 7 gives two entries, of two lines and one. The date is taken
        // from the first line.
        if (r.Ecritures.isEmpty() || r.Ecritures.last().Journal != journal || r.Ecritures.last().Numero != numero) {
            TxEcritureLue e;
            e.Journal = journal;
            e.Numero = numero;
            e.Date = QDate::fromString(c[3], QStringLiteral("yyyyMMdd"));
            r.Ecritures << e;
        }
        r.Ecritures.last().Lignes << TxLigneLue{c[4], c[5], c[6], c[7], c[10], MontantLu(c[11]), MontantLu(c[12]), QString()};
    }
    r.Valide = true;
    return r;
}

TxJournalLu LireEcr(const QByteArray& octets)
{
    TxJournalLu r;
    if (!EstContenuEcr(octets))
        return r;
    const QString texte = DepuisPageCode(octets, pcWindows1252);
    // Each step passes a record and the two characters of its line break. The code page has one
    // byte per character, so offsets in the text equal offsets in the file. The last record may
    // lack its line break, and a tail shorter than a record is not read.
    for (qsizetype p = 0; p + LongueurEcr <= texte.size(); p += LongueurEcr + 2) {
        const QString l = texte.mid(p, LongueurEcr);
        // Here 1252 is a position in the record; it has nothing to do with the code page of the
        // same number.
        const QString numero = l.mid(1252, 30).trimmed();
        // The mark opens an entry even when the number is the same as the one before; without the
        // mark, a change of number does, and so does the first record.
        if (l.at(871) == u'1' || r.Ecritures.isEmpty() || r.Ecritures.last().Numero != numero) {
            TxEcritureLue e;
            e.Numero = numero;
            // The year has two digits and is read in the 2000s: 310126 becomes 31012026, then 31
            // January 2026.
            const QString d = l.mid(17, 6);
            e.Date = QDate::fromString(d.left(4) + QStringLiteral("20") + d.mid(4, 2), QStringLiteral("ddMMyyyy"));
            r.Ecritures << e;
        }
        // Fixed positions padded with spaces, hence the trimming. Labels and the auxiliary account
        // are left empty, and the journal too, because the records are not read for one.
        r.Ecritures.last().Lignes << TxLigneLue{l.mid(8, 9).trimmed(), QString(), QString(), QString(), l.mid(23, 60).trimmed(),
                                                 MontantLu(l.mid(83, 20)), MontantLu(l.mid(103, 20)), l.mid(0, 8).trimmed()};
    }
    r.Valide = true;
    return r;
}

// The entries the dossier gives now, written and read back exactly as a
// file of that layout: both sides are compared in the same forms. Each
// read entry points to the one it was written from.
QVector<TxEcritureLue> EcrituresDuDossier(const QVector<TxEcriture>& ecritures, bool ecr)
{
    // An entry without lines writes nothing and would shift the pairing by index below. The
    // sources point into the caller's list, not into this local copy, which is gone on return.
    QVector<TxEcriture> pleines;
    QVector<const TxEcriture*> sources;
    for (const TxEcriture& e : ecritures)
        if (!e.Lignes.isEmpty()) {
            pleines << e;
            sources << &e;
        }
    TxJournalLu lu = ecr ? LireEcr(EcrireFichierEcr(pleines, NomDossierBase())) : LireFec(EcrireFichierFec(pleines, DateHeure()));
    // Read and written entries are paired by position. If the counts differ, the pairing would
    // give wrong sources, so no entry is returned.
    if (lu.Ecritures.size() != pleines.size())
        return {};
    for (qsizetype i = 0; i < pleines.size(); ++i) {
        lu.Ecritures[i].Source = sources[i];
        // The ECR reader leaves the journal empty; the prepared entry supplies it, for the search
        // of entries the file lacks.
        if (ecr)
            lu.Ecritures[i].Journal = sources[i]->Journal;
    }
    return lu.Ecritures;
}

Monnaie TotalDebit(const TxEcritureLue& e)
{
    Monnaie t;
    for (const TxLigneLue& l : e.Lignes)
        t += l.Debit;
    return t;
}

// The account a line names, with its label: « 411DUPONT (Jean Dupont) ».
QString Compte(const TxLigneLue& l)
{
    // The auxiliary account, when there is one, says who the third party is, where the general
    // account is shared by many. The label follows the same choice.
    const QString numero = l.CompteAux.isEmpty() ? l.Compte : l.CompteAux;
    const QString libelle = l.CompteAux.isEmpty() ? l.CompteLib : l.CompteAuxLib;
    return libelle.isEmpty() ? numero : QStringLiteral("%1 (%2)").arg(numero, libelle);
}

QString Valeur(const QString& v) { return v.isEmpty() ? Traduire(QStringLiteral("rien")) : QStringLiteral("« %1 »").arg(v); }

// The file's value comes first, then the other side's with its name: « date « 05/01/2026 » dans le
// fichier, « 06/01/2026 » dans le dossier ».
QString Difference(const QString& quoi, const QString& fichier, const QString& autre, const QString& cote)
{
    return Format(Traduire(QStringLiteral("%s %s dans le fichier, %s %s")), {quoi, Valeur(fichier), Valeur(autre), cote});
}

// Empty when the payment is no longer there; the difference is then given without a cheque number.
QString NumeroReglement(qint64 id)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                             {Id64(id)}, QString()));
}

// How an entry of the file differs from the other side's (the dossier's,
// or the first sending's), named by `cote`; empty when alike.
QStringList Ecarts(const TxEcritureLue& f, const TxEcritureLue& d, const QString& cote)
{
    QStringList r;
    // Serves the wording and the kind of each line, not the values compared. When it is null the
    // third party is called « client », and accounts are reported under the general wording.
    const TxEcriture* s = d.Source;
    const QString tiers = s && s->TypePiece.contains(QLatin1String("FOU")) ? Traduire(QStringLiteral("fournisseur"))
                                                                            : Traduire(QStringLiteral("client"));
    // The ECR reader gives no journal, so there is nothing to compare on that side.
    if (!f.Journal.isEmpty() && f.Journal != d.Journal)
        r << Difference(Traduire(QStringLiteral("journal")), f.Journal, d.Journal, cote);
    if (f.Date != d.Date)
        r << Difference(Traduire(QStringLiteral("date")), EnDate(f.Date), EnDate(d.Date), cote);
    const bool totalChange = TotalDebit(f) != TotalDebit(d);
    if (totalChange)
        r << Difference(Traduire(QStringLiteral("montant")), MontantFec(TotalDebit(f)), MontantFec(TotalDebit(d)), cote);
    // Lines are compared by position, which means nothing once their counts differ: the comparison
    // stops here, with 2 against 3 lines said as such.
    if (f.Lignes.size() != d.Lignes.size()) {
        r << Difference(Traduire(QStringLiteral("lignes")), QString::number(f.Lignes.size()), QString::number(d.Lignes.size()), cote);
        return r;
    }
    // At most one third-party account and one other account are reported per entry, so that a
    // change repeated on many lines is said once.
    bool tiersVu = false;
    bool compteVu = false;
    QString libelle;
    for (qsizetype k = 0; k < f.Lignes.size(); ++k) {
        const TxLigneLue& a = f.Lignes[k];
        const TxLigneLue& b = d.Lignes[k];
        // The bound is needed because Source is today's entry, even when d comes from the first
        // sending: it may have fewer lines than the file.
        const bool estTiers = s && k < s->Lignes.size() && s->Lignes[k].Tiers;
        // A cheque of a deposit is its own line: named by its payment.
        QString cheque;
        if (s && s->TypePiece == u"REMISE" && s->Elements.size() == s->Lignes.size() && k > 0
            && s->Elements[k].Nature == u"REG_CLIENT")
            cheque = NumeroReglement(s->Elements[k].Id);
        const QString prefixe = cheque.isEmpty() ? QString() : Format(Traduire(QStringLiteral("chèque %s, ")), {cheque});
        // The text compared holds the label too, so an account renamed under the same number shows
        // as a difference.
        if (Compte(a) != Compte(b)) {
            if (estTiers && !tiersVu) {
                r << prefixe + Difference(tiers, Compte(a), Compte(b), cote);
                tiersVu = true;
            } else if (!estTiers && !compteVu) {
                // A payment's other line is its bank's or its means' account.
                const bool reglement = s && (s->TypePiece == u"REGCLI" || s->TypePiece == u"REGFOU");
                r << prefixe + Difference(reglement ? Traduire(QStringLiteral("compte de la banque ou du moyen"))
                                                    : Traduire(QStringLiteral("compte")),
                                          Compte(a), Compte(b), cote);
                compteVu = true;
            }
        }
        // When the total changed, it was reported above and the line amounts would only repeat it.
        // When it did not, an amount moved between lines: 100 and 20 turned into 90 and 30 still
        // make 120, and only this test shows it. A cheque's amount is given in both cases, as it
        // concerns one payment.
        if (!totalChange || !cheque.isEmpty()) {
            if (a.Debit != b.Debit)
                r << prefixe + Difference(Format(Traduire(QStringLiteral("débit du compte %s")), {Compte(b)}), MontantFec(a.Debit),
                                          MontantFec(b.Debit), cote);
            if (a.Credit != b.Credit)
                r << prefixe + Difference(Format(Traduire(QStringLiteral("crédit du compte %s")), {Compte(b)}), MontantFec(a.Credit),
                                          MontantFec(b.Credit), cote);
        }
        // Only the first label that differs is kept.
        if (a.Libelle != b.Libelle && libelle.isEmpty())
            libelle = prefixe + Difference(Traduire(QStringLiteral("libellé")), a.Libelle, b.Libelle, cote);
    }
    // The label last: it repeats what changed (means, reference, name).
    if (!libelle.isEmpty())
        r << libelle;
    return r;
}

// The date the dossier gives now to an entry of that number, if it has one.
QDate DateDuNumero(const QString& numero)
{
    // The tables are tried in turn and the first one holding the number with a date gives the
    // answer. An invalid date means that none does.
    for (const char* sql : {"SELECT DATE_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?",
                            "SELECT DATE_REMISE FROM REMISES_BANQUE WHERE NUMERO = ?",
                            "SELECT DATE_PIECE FROM PIECES_VENTE WHERE NUMERO = ?",
                            "SELECT DATE_REGLEMENT FROM REGLEMENTS_FOURNISSEURS WHERE NUMERO = ?"}) {
        auto q = Connexion().Requete(QString::fromLatin1(sql));
        q->LierPositions({numero});
        if (q->Ouvrir() && !q->Champ(0).EstNull())
            return q->Champ(0).Date().VersDate();
    }
    return {};
}



// The entries of the first sendings of these journals over these days,
// read back from the files the dossier keeps as they left.
struct TxPremierEnvoiLu {
    QHash<QString, TxEcritureLue> Ecritures; // by journal and number, the first sent
    QHash<QString, QString> Envois;          // the same key: « n° 3, parti le … »
    QString Identique;                       // the sending whose file it is, byte for byte
};

TxPremierEnvoiLu LirePremiersEnvois(const QByteArray& octets, bool ecr, const QString& nomEcr, const QStringList& journaux,
                                    const QDate& du, const QDate& au)
{
    TxPremierEnvoiLu r;
    // A sending counts when its period overlaps the file's: it starts no later than the file's
    // last day and ends no earlier than its first, hence the binding in the order au, du. For a
    // file from 10/01 to 20/01, a sending from 01/01 to 31/01 qualifies. Retransfers, archives and
    // heads files are left out, and the oldest transfers come first.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT F.JOURNAL, F.NOM_FICHIER, F.FICHIER, T.DATE_DU, T.DATE_AU, T.CREE_LE FROM TRANSFERTS_COMPTA_FICHIERS F "
        "JOIN TRANSFERTS_COMPTA T ON T.ID_TRANSFERT = F.ID_TRANSFERT WHERE T.REPRISE IS FALSE AND T.DATE_DU <= ? "
        "AND T.DATE_AU >= ? AND F.ID_ARCHIVE IS NULL AND NOT ") + TxTetesClotures::ConditionFichierTetes()
        + QStringLiteral(" ORDER BY T.ID_TRANSFERT, F.ID_FICHIER"));
    q->LierPositions({au, du});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const QString journal = Rogner(q->Champ(0).Texte());
        // The ECR reader finds no journal in the file, so the file's name decides: the name stored
        // with the sending, or the one its journal gives now. In FEC the journal code is compared
        // exactly.
        const bool sien = ecr ? Rogner(q->Champ(1).Texte()).compare(nomEcr, Qt::CaseInsensitive) == 0
                                    || NomFichierEcr(journal).compare(nomEcr, Qt::CaseInsensitive) == 0
                              : journaux.contains(journal);
        if (!sien)
            continue;
        const QByteArray contenu = q->Champ(2).Octets();
        const QString envoi = Format(Traduire(QStringLiteral("du %s au %s parti le %s")),
                                     {EnDate(q->Champ(3).Date().VersDate()), EnDate(q->Champ(4).Date().VersDate()),
                                      q->Champ(5).Date().VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))});
        // The first sending with the same bytes is kept. Reading goes on, though the caller stops
        // at this match and leaves the entries aside.
        if (contenu == octets && r.Identique.isEmpty())
            r.Identique = envoi;
        const TxJournalLu lu = ecr ? LireEcr(contenu) : LireFec(contenu);
        for (TxEcritureLue e : lu.Ecritures) {
            if (ecr)
                e.Journal = journal;
            // In FEC the key is « BQ|12 », in ECR « |12 », since the checked file's entries have
            // no journal there. ComparerAuPremierEnvoi builds its key the same way; changing one
            // without the other would find nothing.
            const QString cle = (ecr ? QString() : e.Journal) + u'|' + e.Numero;
            // Transfers are read oldest first, so the first to bring a number keeps it, and a
            // later one does not replace it.
            if (!r.Ecritures.contains(cle)) {
                r.Ecritures.insert(cle, e);
                r.Envois.insert(cle, envoi);
            }
        }
    }
    return r;
}

// No first sending of the file's entries left in the dossier: a purge took
// it, which says so, or an element of it is recorded as gone with a transfer
// whose files the dossier no longer keeps, taken outside the program. False
// then.
bool PremierEnvoiParti(const TxJournalLu& fichier, const QDate& du, const QDate& au,
                       const std::function<const TxEcriture*(const TxEcritureLue&)>& source, QStringList& lignes)
{
    if (!du.isValid())
        return true;
    // A purge reaching the file's last day accounts for the absence: it is said in a line, but
    // does not count against the file.
    if (const TxPurgeFaite purge = PurgeJusqua(DateHeure::Depuis(au)); purge.Id > 0) {
        lignes << Format(Traduire(QStringLiteral("Premier envoi : le dossier ne garde plus le premier envoi de ces écritures : %s "
                                                 "l'a retiré, et ce fichier ne se compare qu'au dossier d'aujourd'hui.")),
                         {NommerPurge(purge)});
        return true;
    }
    // Finds the transfer an element left with when no journal file of it remains. Archives and
    // heads files are excluded, as they do not hold the entries.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 E.ID_TRANSFERT FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = ? AND E.ID_ELEMENT = ? "
        "AND E.ID_TRANSFERT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_FICHIERS F "
        "WHERE F.ID_TRANSFERT = E.ID_TRANSFERT AND F.ID_ARCHIVE IS NULL AND NOT ")
                                 + TxTetesClotures::ConditionFichierTetes() + QStringLiteral(")"));
    for (const TxEcritureLue& f : fichier.Ecritures) {
        // Without a match in the dossier the entry's elements are unknown, so it can prove nothing
        // here.
        const TxEcriture* s = source(f);
        if (!s)
            continue;
        for (const TxElementTransfert& el : s->Elements) {
            q->LierPositions({el.Nature, Id64(el.Id)});
            // The query is closed before it is bound again for the next element.
            if (!q->Ouvrir()) {
                q->Fermer();
                continue;
            }
            lignes << Format(Traduire(QStringLiteral("Premier envoi : le transfert qui a emporté %s n'est plus dans le dossier, et "
                                                     "aucune purge ne l'a retiré : ses fichiers ont été supprimés hors du "
                                                     "logiciel.")),
                             {f.Numero});
            // One case is enough: the caller then takes Intact away. If the loops end without one,
            // nothing shows an earlier sending and no line is added.
            return false;
        }
    }
    return true;
}

// The file's entries that left before against their first sending: a
// retransfer made after a rewrite agrees with the dossier, not with what
// left first. False when one differs.
bool ComparerAuPremierEnvoi(const QByteArray& octets, const TxJournalLu& fichier, bool ecr, const QString& nomEcr,
                            const QStringList& journaux, const QDate& du, const QDate& au,
                            const std::function<const TxEcriture*(const TxEcritureLue&)>& source, QStringList& lignes)
{
    const TxPremierEnvoiLu premiers = LirePremiersEnvois(octets, ecr, nomEcr, journaux, du, au);
    // Equal bytes settle the matter, so the entries need no comparison one by one.
    if (!premiers.Identique.isEmpty()) {
        lignes << Format(Traduire(QStringLiteral("Premier envoi : c'est, octet pour octet, le fichier du transfert %s, que le dossier "
                                                 "garde tel qu'il est parti.")),
                         {premiers.Identique});
        return true;
    }
    QStringList ecarts;
    int repris = 0;
    for (const TxEcritureLue& f : fichier.Ecritures) {
        const QString cle = (ecr ? QString() : f.Journal) + u'|' + f.Numero;
        const auto it = premiers.Ecritures.constFind(cle);
        // An entry absent from the first sendings is no difference here. Of 10 entries, 7 may have
        // left before, and the message speaks of those 7.
        if (it == premiers.Ecritures.cend())
            continue;
        ++repris;
        // A copy, so that it can take today's source. The source only helps to name accounts and
        // cheques; the values compared remain those of the first sending.
        TxEcritureLue premier = *it;
        premier.Source = source(f);
        const QStringList e =
            Ecarts(f, premier, Format(Traduire(QStringLiteral("au premier envoi (transfert %s)")), {premiers.Envois.value(cle)}));
        if (!e.isEmpty())
            ecarts << f.Numero + QStringLiteral(" : ") + e.join(QStringLiteral(" ; "));
    }
    // With no entry found, the question becomes why: PremierEnvoiParti tells a purge from files
    // removed in another way.
    if (repris == 0)
        return PremierEnvoiParti(fichier, du, au, source, lignes);
    if (ecarts.isEmpty()) {
        lignes << Format(TraduirePluriel(QStringLiteral("Premier envoi : %d écriture déjà partie, telle qu'elle est partie la "
                                                        "première fois."),
                                         QStringLiteral("Premier envoi : %d écritures déjà parties, chacune telle qu'elle est partie "
                                                        "la première fois."),
                                         repris),
                         {repris});
        return true;
    }
    const int n = int(ecarts.size());
    ListerEcarts(lignes,
                 Format(TraduirePluriel(QStringLiteral("Premier envoi : %d écriture n'est plus celle qui est partie la première fois :"),
                                        QStringLiteral("Premier envoi : %d écritures ne sont plus celles qui sont parties la première "
                                                       "fois :"),
                                        n),
                        {n}),
                 ecarts);
    return false;
}

} // namespace

QStringList EcartsJournalArchives(const QByteArray& octets, const QString& nomFichier, const QVector<TxArchiveNommee>& archives)
{
    const TxGenreFichierTransfert genre = GenreJournal(octets);
    if (genre == TxGenreFichierTransfert::Inconnu)
        return {};
    const bool ecr = genre == TxGenreFichierTransfert::JournalEcr;
    const TxJournalLu journal = ecr ? LireEcr(octets) : LireFec(octets);
    struct TxLigneArchivee {
        // These pointers go into the caller's archives and last no longer than this call.
        const QStringList* Champs;
        const QString* Archive;
    };
    // A line too short to reach the documents column is left out, since that column is read below.
    // When two archives hold the same number, the later one in the list replaces the earlier.
    QHash<QString, TxLigneArchivee> parNumero;
    for (const TxArchiveNommee& a : archives)
        for (const QStringList& l : a.Archive.Lignes)
            if (l.size() > caDocuments)
                parNumero.insert(l[caNumero], {&l, &a.Nom});
    QStringList r;
    for (const TxEcritureLue& e : journal.Ecritures) {
        // Sales, purchases and payments of a year without an archive find no line here and are
        // passed over, so a journal without client payments gives an empty list.
        const auto it = parNumero.constFind(e.Numero);
        if (it == parNumero.cend())
            continue;
        const QStringList& a = *it->Champs;
        const auto difference = [&](const QString& quoi, const QString& journal, const QString& archive) {
            return Format(Traduire(QStringLiteral("%s %s dans %s, %s dans %s")),
                          {quoi, Valeur(journal), nomFichier, Valeur(archive), *it->Archive})
                .Texte();
        };
        QStringList ecarts;
        // The dates are compared as text, so the archive's column has to use the dd/MM/yyyy form
        // that EnDate gives.
        if (EnDate(e.Date) != a[caDate])
            ecarts << difference(Traduire(QStringLiteral("date")), EnDate(e.Date), a[caDate]);
        // A payment's entry opens on its bank's (or its means') line: its
        // debit less its credit is the payment's amount, signed.
        const Monnaie montant = e.Lignes.isEmpty() ? Monnaie() : e.Lignes.first().Debit - e.Lignes.first().Credit;
        // A first line with 50 on its credit side reads as -50 and agrees only with a negative
        // amount in the archive.
        if (montant != LireMontantFichier(a[caMontant]))
            ecarts << difference(Traduire(QStringLiteral("montant")), MontantFichier(montant), a[caMontant]);
        // The one document an ECR bank line names, when it names one.
        if (ecr && !e.Lignes.isEmpty() && e.Lignes.first().Piece != PieceEcr(e.Numero)) {
            // Both sides go through PieceEcr, because the record holds the piece in that form and
            // not the full number. For a payment of three documents, a match with one of them is
            // enough.
            bool paye = false;
            for (const TxDocumentPaye& d : LireDocumentsPayes(a[caDocuments]))
                paye = paye || PieceEcr(d.Numero) == e.Lignes.first().Piece;
            if (!paye)
                ecarts << difference(Traduire(QStringLiteral("document payé")), e.Lignes.first().Piece, a[caDocuments]);
        }
        if (!ecarts.isEmpty())
            r << e.Numero + QStringLiteral(" : ") + ecarts.join(QStringLiteral(" ; "));
    }
    return r;
}

QDate DebutJournal(const QByteArray& octets)
{
    const TxGenreFichierTransfert genre = GenreJournal(octets);
    if (genre == TxGenreFichierTransfert::Inconnu)
        return {};
    // Takes the earliest date whatever the order of the entries. The result stays invalid when no
    // entry has a date, and the caller tests for it.
    QDate debut;
    for (const TxEcritureLue& e : (genre == TxGenreFichierTransfert::JournalEcr ? LireEcr(octets) : LireFec(octets)).Ecritures)
        if (e.Date.isValid() && (!debut.isValid() || e.Date < debut))
            debut = e.Date;
    return debut;
}

TxGenreFichierTransfert GenreJournal(const QByteArray& octets)
{
    if (EstContenuFec(octets))
        return TxGenreFichierTransfert::JournalFec;
    return EstContenuEcr(octets) ? TxGenreFichierTransfert::JournalEcr : TxGenreFichierTransfert::Inconnu;
}

TxVerificationFichier VerifierFichierJournal(const QByteArray& octets, const QString& nomFichier)
{
    TxVerificationFichier v;
    v.Genre = GenreFichierTransfert(octets);
    const bool ecr = v.Genre == TxGenreFichierTransfert::JournalEcr;
    const TxJournalLu fichier = ecr ? LireEcr(octets) : LireFec(octets);
    // An unknown kind goes through the FEC reader, which turns it down at its heading and leaves
    // Erreur empty. A damaged line gives its own message instead. In both cases Intact stays
    // false.
    if (!fichier.Valide || fichier.Ecritures.isEmpty()) {
        v.Lignes << (fichier.Erreur.isEmpty()
                         ? Traduire(QStringLiteral("Ce fichier n'est pas un journal d'un transfert comptable, ou il n'a aucune "
                                                   "écriture."))
                         : Format(Traduire(QStringLiteral("Ce fichier n'est pas un journal d'un transfert comptable : %s")),
                                  {fichier.Erreur}));
        return v;
    }
    // The period comes from the entries themselves: 05/01, 20/01 and 12/01 give 05/01 to 20/01.
    // Undated entries do not widen it.
    QDate du;
    QDate au;
    QStringList journaux;
    for (const TxEcritureLue& e : fichier.Ecritures) {
        if (e.Date.isValid()) {
            du = du.isValid() ? std::min(du, e.Date) : e.Date;
            au = au.isValid() ? std::max(au, e.Date) : e.Date;
        }
        if (!e.Journal.isEmpty() && !journaux.contains(e.Journal))
            journaux << e.Journal;
    }
    // Without a single date there is no period to prepare, and so nothing to compare with.
    if (!du.isValid()) {
        v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas un journal d'un transfert comptable : ses écritures n'ont pas de "
                                            "date."));
        return v;
    }
    const int nb = int(fichier.Ecritures.size());
    v.Lignes << Format(TraduirePluriel(ecr ? QStringLiteral("Fichier : %s, fichier ECR, %d écriture du %s au %s.")
                                           : QStringLiteral("Fichier : journal %s aux colonnes du FEC, %d écriture du %s au %s."),
                                       ecr ? QStringLiteral("Fichier : %s, fichier ECR, %d écritures du %s au %s.")
                                           : QStringLiteral("Fichier : journal %s aux colonnes du FEC, %d écritures du %s au %s."),
                                       nb),
                       {ecr ? nomFichier : journaux.join(QStringLiteral(", ")), nb, EnDate(du), EnDate(au)});

    // What the dossier gives today for the period, everything that went
    // included, and for an entry that moved out of it, its own day. Both
    // containers keep their elements in place: the read entries point into
    // the preparations, and the lookups into the read entries.
    std::deque<TxPreparationTransfert> preparations;
    std::deque<TxEcritureLue> dossier;
    const auto ajouter = [&](DateHeure debut, DateHeure fin) {
        // The preparation is stored before its entries are read, since Source points into it; a
        // temporary would leave these pointers dangling.
        preparations.push_back(TxTransfertsCompta::Preparer(debut, fin, true));
        for (const TxEcritureLue& e : EcrituresDuDossier(preparations.back().Ecritures, ecr))
            dossier.push_back(e);
    };
    ajouter(DateHeure::Depuis(du), DateHeure::Depuis(au));
    // Number and journal together win. Failing that, in FEC, the same number in another journal is
    // accepted, so an entry moved between journals is reported as one difference and not as one
    // lost and one added. In ECR the number alone decides.
    const auto trouver = [&](const TxEcritureLue& f) -> const TxEcritureLue* {
        const TxEcritureLue* autre = nullptr;
        for (const TxEcritureLue& d : dossier) {
            if (d.Numero != f.Numero)
                continue;
            if (ecr || d.Journal == f.Journal)
                return &d;
            if (!autre)
                autre = &d;
        }
        return autre;
    };

    QStringList ecarts;
    // Holds addresses within dossier, which remain good when ajouter adds entries at its end.
    QSet<const TxEcritureLue*> vues;
    // Days already loaded outside the period: loading one twice would put its entries in dossier
    // twice.
    QSet<QDate> jours;
    for (const TxEcritureLue& f : fichier.Ecritures) {
        const TxEcritureLue* d = trouver(f);
        if (!d) {
            // For a January file, a payment now dated 03/02 is not found at first. Its day is
            // loaded, the entry is matched, and the date is what gets reported. A day inside the
            // period was already prepared, so loading it again would bring nothing.
            const QDate jour = DateDuNumero(f.Numero);
            if (jour.isValid() && (jour < du || jour > au) && !jours.contains(jour)) {
                jours.insert(jour);
                ajouter(DateHeure::Depuis(jour), DateHeure::Depuis(jour));
                d = trouver(f);
            }
        }
        if (!d) {
            ecarts << Format(Traduire(QStringLiteral("%s : dans le fichier, plus dans le dossier (supprimé, ou il ne passe plus en "
                                                     "comptabilité)")),
                             {f.Numero});
            continue;
        }
        vues.insert(d);
        const QStringList e = Ecarts(f, *d, Traduire(QStringLiteral("dans le dossier")));
        if (!e.isEmpty())
            ecarts << f.Numero + QStringLiteral(" : ") + e.join(QStringLiteral(" ; "));
    }
    // The dossier's entries of the file's journals and days that it lacks.
    const QString nomEcr = nomFichier.section(u'/', -1);
    for (const TxEcritureLue& d : dossier) {
        // Days loaded to follow a moved entry bring their other entries along. They lie outside
        // the file's period, and this test keeps them from being reported as lacking.
        if (vues.contains(&d) || !d.Date.isValid() || d.Date < du || d.Date > au)
            continue;
        // An ECR file is tied to its journal by its name alone, which is why a renamed one finds
        // no entry it lacks.
        const bool memeJournal = ecr ? NomFichierEcr(d.Journal).compare(nomEcr, Qt::CaseInsensitive) == 0 : journaux.contains(d.Journal);
        if (memeJournal)
            ecarts << Format(Traduire(QStringLiteral("%s : dans le dossier, daté du %s, pas dans le fichier")), {d.Numero, EnDate(d.Date)});
    }
    // Intact becomes true here and nowhere else in this method; the comparison with the first
    // sending can still take it back.
    if (ecarts.isEmpty()) {
        v.Lignes << Format(TraduirePluriel(QStringLiteral("Écritures : %d dans le fichier, telle que le dossier la donne aujourd'hui."),
                                           QStringLiteral("Écritures : %d dans le fichier, chacune telle que le dossier la donne "
                                                          "aujourd'hui."),
                                           nb),
                           {nb});
        v.Intact = true;
    } else {
        const int n = int(ecarts.size());
        ListerEcarts(v.Lignes,
                     Format(TraduirePluriel(QStringLiteral("Écritures : %d diffère du fichier :"),
                                            QStringLiteral("Écritures : %d diffèrent du fichier :"), n),
                            {n}),
                     ecarts);
    }
    // Goes through trouver again, so entries reached by an extra day are found too. Null when the
    // dossier no longer has the entry.
    const auto source = [&](const TxEcritureLue& f) {
        const TxEcritureLue* d = trouver(f);
        return d ? d->Source : nullptr;
    };
    // Runs even when the dossier already differs, so both comparisons appear in the lines. A true
    // result does not restore Intact: a file like its first sending but unlike today's dossier
    // stays false.
    if (!ComparerAuPremierEnvoi(octets, fichier, ecr, nomEcr, journaux, du, au, source, v.Lignes))
        v.Intact = false;
    return v;
}

} // namespace zov
