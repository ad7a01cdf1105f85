/*
 * Prepares an accounting transfer, records it and reads back what was recorded. A preparation is
 * built before the transaction opens and may be stale when it is sent, so Transferer checks its
 * elements again while recording them. Inside the transaction the transfer's row comes first,
 * because files and elements carry its id; then come the journals' files, the elements, the
 * validations, the closures, the archives, the heads and last the totals. That order counts: the
 * heads file, for one, gives the digests of files already recorded. The history side shares one
 * column list, SqlHistorique, read by position in LireTransfertFait.
 */
#include "screens/24-banking/data/TransfertsCompta.h"

#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/FigeagePiece.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/payments/TetesClotures.h"
#include "screens/24-banking/data/FichiersTransfert.h"

#include <QDate>
#include <QVector>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// The text is a translation key. Format runs only when there are values, so a text without them is
// thrown as translated. What is thrown is an EZov, which the catch blocks below let through before
// they look at locks and duplicates.
[[noreturn]] void Refuser(const char* texte, const QVariantList& valeurs = {})
{
    const QString t = Traduire(QString::fromUtf8(texte));
    throw EZov(valeurs.isEmpty() ? t : Format(t, valeurs));
}

// The order of the columns is a contract with LireTransfertFait, which reads them by position. The
// text starts and ends with a space, since the callers put SELECT or SELECT FIRST 1 before it and
// a WHERE or ORDER BY after it. The LEFT JOIN keeps a transfer whose user has no row.
const QString SqlHistorique = QStringLiteral(
    " T.ID_TRANSFERT, T.DATE_DU, T.DATE_AU, T.JOURNAUX, T.NB_ECRITURES, T.TOTAL_DEBIT, T.CREE_LE, COALESCE(U.NOM, U.CODE, ''), "
    "COALESCE(T.POSTE, ''), T.REPRISE FROM TRANSFERTS_COMPTA T LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = T.ID_UTILISATEUR ");

// An element is known by its nature and id together: ids come from several tables, so a sale 12
// and a client payment 12 are two elements.
int NbDejaParti(const TxElementTransfert& el)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = ? AND ID_ELEMENT = ?"),
                                      {el.Nature, Id64(el.Id)}, 0);
}

// The yearly archives that no transfer carried yet go with this one, byte
// for byte as stored, each header giving its closure's fingerprint: outside
// the dossier the accountant keeps every closed year, and a later rewrite
// of the dossier shows against that copy. An archive whose text no longer
// gives its digest stays behind, for the integrity check to name.
void JoindreArchives(qint64 idTransfert)
{
    struct TxArchiveAJoindre {
        qint64 Id;
        int32_t Annee;
        QString Nom;
        QString Texte;
        QString Empreinte;
    };
    QVector<TxArchiveAJoindre> archives;
    {
        // The rows are read into memory and the query goes out of scope before the inserts start,
        // because they write to the very table this NOT EXISTS looks at. It does not look at
        // REPRISE: an archive carried by a retransfer counts as carried.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT A.ID_ARCHIVE, A.ANNEE, A.NOM_FICHIER, A.FICHIER, A.EMPREINTE FROM ARCHIVES_REGLEMENTS A "
            "WHERE NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_ARCHIVE = A.ID_ARCHIVE) ORDER BY A.ANNEE"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            archives.push_back({q->Champ(0).Entier64(), q->Champ(1).Entier(), Rogner(q->Champ(2).Texte()),
                                QString::fromUtf8(q->Champ(3).Octets()), Rogner(q->Champ(4).Texte())});
    }
    for (const TxArchiveAJoindre& a : archives) {
        // An archive skipped here gets no file row, so the selection above finds it again at the
        // next transfer.
        if (TxArchivesReglements::Empreinte(a.Texte).compare(a.Empreinte, Qt::CaseInsensitive) != 0)
            continue;
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, LIBELLE, NOM_FICHIER, "
                                                    "FICHIER, NB_ECRITURES, TOTAL_DEBIT, ID_ARCHIVE) VALUES (?, '', ?, ?, ?, 0, 0, ?)"));
        // ID_ARCHIVE is what keeps the next transfer from taking this archive again. The counts
        // are 0 and the journal empty, so the file adds nothing to the transfer's totals.
        q->LierPositions({Id64(idTransfert),
                          Format(Traduire(QStringLiteral("Archive des règlements clients de %d")), {a.Annee}).Texte().left(60), a.Nom,
                          a.Texte.toUtf8(), Id64(a.Id)});
        q->Executer();
    }
}

// The months over since the last opening close with the transfer, after
// its own validations: it carries their heads, and a year just closed its
// archive. A closure that meets another workstation's payment or closure
// leaves nothing and waits for the next opening or transfer.
void CloturerLesMoisFinis(DateHeure aujourdhui)
{
    // The savepoint undoes the closure alone, leaving the transfer's own rows in place. An EZov is
    // caught first and passed on, so a refusal undoes the whole transfer; so does an error that is
    // neither a lock conflict, a deadlock nor a duplicate key.
    try {
        Connexion().DansPointDeReprise([&] { TxClotures::Rattraper(aujourdhui); });
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        if (!EstConflitVerrou(e) && !EstInterblocage(e) && !EstCleUnique(e))
            throw;
    }
}

// Every closure's head leaves with every transfer, the first one, before
// any closure, included: the new ones since the last transfer as the
// earlier ones, with the payment chain as it stands after this transfer's
// validations, the digest of each file of this sending, the sending before
// it and, for a retransfer, each file of the first sending it takes again:
// a rewrite made after this file left shows against the accountant's copy,
// and a sending missing from the accountant's set shows by the next one.
void JoindreTetes(qint64 idTransfert, DateHeure du, DateHeure au)
{
    // Read after the closures of this transfer, so that one made a moment ago is counted. 0 means
    // that the dossier has no closure yet, and is stored as NULL below.
    const qint64 derniere =
        Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(MAX(ID_CLOTURE), 0) FROM CLOTURES_REGLEMENTS"), {}, 0);
    // EnvoisDuTransfert takes the files of this transfer from what is recorded under its id: the
    // journals' and archives' rows must be there before this call.
    const QString texte =
        TxTetesClotures::Construire(du, au, TxTetesClotures::DerniereSortie(), TxTetesClotures::EnvoisDuTransfert(idTransfert));
    auto q = Connexion().Requete(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, LIBELLE, NOM_FICHIER, "
                                                "FICHIER, NB_ECRITURES, TOTAL_DEBIT, ID_CLOTURE, TETES) VALUES (?, '', ?, ?, ?, 0, 0, ?, "
                                                "TRUE)"));
    q->LierPositions({Id64(idTransfert), Traduire(QStringLiteral("Têtes des clôtures des règlements clients")).left(60),
                      NomFichierTetes(du, au), texte.toUtf8(), derniere > 0 ? Id64(derniere) : QVariant()});
    q->Executer();
}

} // namespace

TxPreparationTransfert TxTransfertsCompta::Preparer(DateHeure du, DateHeure au, bool reprendre)
{
    // Days are compared without their hours, so a period of a single day is accepted even when its
    // end carries an earlier hour than its start.
    if (du.SansHeure() > au.SansHeure())
        Refuser("La fin de la période précède son début.");
    TxPreparationTransfert r;
    {
        TxPreparateur p(du, au, reprendre);
        r = p.Executer();
    }
    // Counts entries, not elements: the break leaves the entry at its first element gone. A
    // deposit with three elements of which two went adds 1. Without a retransfer the count stays
    // 0.
    r.NbDejaParties = 0;
    if (reprendre)
        for (const TxEcriture& e : r.Ecritures)
            for (const TxElementTransfert& el : e.Elements)
                if (NbDejaParti(el) > 0) {
                    ++r.NbDejaParties;
                    break;
                }
    return r;
}

qint64 TxTransfertsCompta::Transferer(const TxPreparationTransfert& preparation, const QStringList& journaux, const QString& cle)
{
    // aEnvoyer keeps pointers to the entries of this copy. It is const, so iterating over it does
    // not detach its list, and it outlives the transaction that reads them.
    const TxPreparationTransfert p = preparation;
    // A preparation that cannot go without giving an error simply has nothing to send. Otherwise
    // the message lists its first twelve errors and leaves the rest out.
    if (!p.PeutPartir()) {
        if (p.Erreurs.isEmpty())
            Refuser("Rien à transférer sur cette période.");
        throw EZov(Traduire(QStringLiteral("Le transfert ne part pas :")) + QStringLiteral("\r\n- ")
                   + p.Erreurs.mid(0, 12).join(QStringLiteral("\r\n- ")));
    }
    // The ticked codes are matched whatever their case, but kept as the preparation spells them: «
    // bq » ticked gives « BQ ». The exact comparisons with e.Journal below rely on that. A ticked
    // code that the preparation does not have is dropped.
    QStringList codes;
    for (const TxJournalTransfert& j : p.Journaux)
        if (journaux.contains(j.Code, Qt::CaseInsensitive))
            codes << j.Code;
    QVector<const TxEcriture*> aEnvoyer;
    for (const TxEcriture& e : p.Ecritures)
        if (codes.contains(e.Journal))
            aEnvoyer << &e;
    // Refused before the transaction opens, so nothing has to be undone.
    if (aEnvoyer.isEmpty())
        Refuser("Cochez au moins un journal qui a des écritures.");

    // Layout, dossier name and day are read once, so the files of one transfer agree with each
    // other even when it runs past midnight.
    const bool ecr = TxComptabilite::Lire().Ecr();
    const QString dossier = ecr ? NomDossierBase() : QString();
    const DateHeure aujourdhui = AujourdhuiTransfert();
    qint64 id = 0;
    // A lost answer is looked up by the key of the transfer's row.
    const QString k = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("TRANSFERTS_COMPTA"), QStringLiteral("ID_TRANSFERT"), k}, [&] {
    Connexion().DansTransaction([&] {
        // Asked inside the transaction and held until the end of it, before the first row is
        // written.
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"), dCreer);
        {
            // The entry count and the total are left out here: they are known once the files are
            // written, and the last statement of the transaction sets them.
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, REPRISE, CLE_ENREGISTREMENT) VALUES (:DU, :AU, :J, "
                ":R, :CLE) RETURNING ID_TRANSFERT"));
            q->Lier(QStringLiteral("CLE"), k);
            q->Lier(QStringLiteral("DU"), p.Du.VersDate());
            q->Lier(QStringLiteral("AU"), p.Au.VersDate());
            q->Lier(QStringLiteral("J"), codes.join(QStringLiteral(", ")).left(250));
            q->Lier(QStringLiteral("R"), p.Reprise);
            q->Ouvrir();
            id = q->Champ(0).Entier64();
        }

        // Summed over the files actually written: journals of 12 and 5 entries give 17.
        int32_t nbTotal = 0;
        Monnaie debitTotal;
        for (const QString& code : codes) {
            QVector<TxEcriture> ecritures;
            Monnaie debit;
            for (const TxEcriture* e : aEnvoyer)
                if (e->Journal == code) {
                    ecritures << *e;
                    debit += e->TotalDebit();
                }
            // A ticked journal without entries makes no file, though its code stays in the row's
            // list of journals.
            if (ecritures.isEmpty())
                continue;
            const QByteArray contenu = ecr ? EcrireFichierEcr(ecritures, dossier) : EcrireFichierFec(ecritures, aujourdhui);
            const QString nom = ecr ? NomFichierEcr(code) : NomFichierFec(code, p.Du, p.Au);
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, LIBELLE, NOM_FICHIER, "
                                                        "FICHIER, NB_ECRITURES, TOTAL_DEBIT) VALUES (:T, :J, :L, :N, :F, :NB, :TD)"));
            q->Lier(QStringLiteral("T"), Id64(id));
            q->Lier(QStringLiteral("J"), code.left(20));
            q->Lier(QStringLiteral("L"), ecritures.last().JournalLib.left(60));
            q->Lier(QStringLiteral("N"), nom);
            q->Lier(QStringLiteral("F"), contenu);
            q->Lier(QStringLiteral("NB"), int(ecritures.size()));
            q->Lier(QStringLiteral("TD"), QVariant::fromValue(debit));
            q->Executer();
            nbTotal += int32_t(ecritures.size());
            debitTotal += debit;
        }

        QVector<qint64> clients;
        QVector<qint64> fournisseurs;
        // One statement serves the whole loop, bound again for each element.
        auto inserer = Connexion().Requete(
            QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) VALUES (?, ?, ?, ?)"));
        for (const TxEcriture* e : aEnvoyer)
            for (const TxElementTransfert& el : e->Elements) {
                // The preparation may be older than another transfer, hence this second look. A
                // retransfer passes over what already went, which gets neither a second row nor a
                // second validation; an element that had not gone yet is recorded and validated
                // even there. Rows inserted earlier in this loop count too, so in an ordinary
                // transfer an element must belong to one entry only.
                if (NbDejaParti(el) > 0) {
                    if (p.Reprise)
                        continue;
                    Refuser("%s vient de partir en comptabilité par un autre transfert : relancez la préparation.", {e->Numero});
                }
                // The unique key on (NATURE, ID_ELEMENT) holds the element
                // against a transfer of another workstation not yet committed.
                try {
                    inserer->LierPositions({el.Nature, Id64(el.Id), Id64(id), e->Journal.left(20)});
                    inserer->Executer();
                } catch (const EZov&) {
                    throw;
                } catch (const std::exception& x) {
                    // Either error means that another transaction got to the element first, so the
                    // user gets the same message as for one already committed. Other errors go up
                    // as they are and undo the transfer.
                    if (EstCleUnique(x) || EstConflitVerrou(x))
                        Refuser("%s vient de partir en comptabilité par un autre transfert : relancez la préparation.", {e->Numero});
                    throw;
                }
                // The element is recorded as gone in both cases; this flag decides only whether it
                // is also made final.
                if (!el.AValider)
                    continue;
                // Sales and purchase documents are frozen one by one here, while payments are
                // gathered and handed over in one call per kind after the loop.
                if (el.Nature == u"VENTE" || el.Nature == u"ACHAT")
                    TxPiecesVente::Figer(el.Id);
                else if (el.Nature == u"REG_CLIENT")
                    clients << el.Id;
                else if (el.Nature == u"REG_FOU")
                    fournisseurs << el.Id;
            }
        if (!clients.isEmpty())
            TxReglements::Valider(clients, QStringLiteral("COMPTABILITE"));
        if (!fournisseurs.isEmpty())
            TxReglementsFournisseurs::Figer(fournisseurs, QStringLiteral("COMPTABILITE"));
        // The order matters: closing may produce the archive that the next call picks up, and the
        // heads come last because they describe the closures and files recorded so far.
        CloturerLesMoisFinis(aujourdhui);
        JoindreArchives(id);
        JoindreTetes(id, p.Du, p.Au);

        Connexion().Executer(QStringLiteral("UPDATE TRANSFERTS_COMPTA SET NB_ECRITURES = ?, TOTAL_DEBIT = ? WHERE ID_TRANSFERT = ?"),
                             {nbTotal, QVariant::fromValue(debitTotal), Id64(id)});
    });
    });
    return id;
}

// The ECR files sent and those rebuilt by VerificationJournaux both take the dossier's name from
// here, so the two sides are written alike.
QString NomDossierBase()
{
    const TxConnexion& c = Connexion();
    return c.EstOuverte() ? NomDossierEcr(c.Params().Chemin) : QString();
}

// The query must stand on a row. The period's bounds lose their hours, while the creation date
// keeps its own.
TxTransfertFait LireTransfertFait(const TxRequete& q)
{
    TxTransfertFait t;
    t.Id = q.Champ(0).Entier64();
    t.Du = q.Champ(1).Date().SansHeure();
    t.Au = q.Champ(2).Date().SansHeure();
    t.Journaux = Rogner(q.Champ(3).Texte());
    t.NbEcritures = q.Champ(4).Entier();
    t.TotalDebit = q.Champ(5).Devise();
    t.CreeLe = q.Champ(6).Date();
    t.Utilisateur = Rogner(q.Champ(7).Texte());
    t.Poste = Rogner(q.Champ(8).Texte());
    t.Reprise = q.Champ(9).Booleen();
    return t;
}

QVector<TxTransfertFait> TxTransfertsCompta::Historique()
{
    QVector<TxTransfertFait> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT") + SqlHistorique + QStringLiteral("ORDER BY T.ID_TRANSFERT DESC"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        r << LireTransfertFait(*q);
    return r;
}

TxTransfertFait TxTransfertsCompta::DernierTransfert()
{
    // Retransfers are left out because they take an old period again. After a transfer up to 31/03
    // and a retransfer of January, the last one is still March's, and the next period is proposed
    // from 01/04.
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1") + SqlHistorique
                                 + QStringLiteral("WHERE NOT T.REPRISE ORDER BY T.ID_TRANSFERT DESC"));
    return q->Ouvrir() ? LireTransfertFait(*q) : TxTransfertFait();
}

DateHeure TxTransfertsCompta::DebutPropose()
{
    // Id 0 means that no transfer was made yet. Then a day such as 17/05 gives 01/05.
    const TxTransfertFait t = DernierTransfert();
    if (t.Id > 0)
        return t.Au + 1;
    const QDate d = AujourdhuiTransfert().VersDate();
    return DateHeure::Depuis(d.year(), d.month(), 1);
}

QVector<TxFichierTransfert> TxTransfertsCompta::Fichiers(qint64 idTransfert)
{
    QVector<TxFichierTransfert> r;
    // The heads condition is spliced in as a CASE, giving 1 or 0 in the last column. Adding 0 to
    // ID_FICHIER makes the sort key an expression, so the sort does not follow that column's
    // index.
    auto q = Connexion().Requete(QStringLiteral("SELECT JOURNAL, COALESCE(LIBELLE, ''), NOM_FICHIER, FICHIER, NB_ECRITURES, TOTAL_DEBIT, "
                                                "COALESCE(ID_ARCHIVE, 0), COALESCE(ID_CLOTURE, 0), CASE WHEN ")
                                 + TxTetesClotures::ConditionFichierTetes()
                                 + QStringLiteral(" THEN 1 ELSE 0 END FROM TRANSFERTS_COMPTA_FICHIERS F WHERE ID_TRANSFERT = :T "
                                                  "ORDER BY ID_FICHIER + 0"));
    q->Lier(QStringLiteral("T"), Id64(idTransfert));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxFichierTransfert f;
        f.Journal = Rogner(q->Champ(0).Texte());
        f.Libelle = Rogner(q->Champ(1).Texte());
        f.NomFichier = Rogner(q->Champ(2).Texte());
        f.Contenu = q->Champ(3).Octets();
        f.NbEcritures = q->Champ(4).Entier();
        f.TotalDebit = q->Champ(5).Devise();
        f.IdArchive = q->Champ(6).Entier64();
        f.IdCloture = q->Champ(7).Entier64();
        // This flag is what tells a heads file: one written before the first closure has IdCloture
        // 0, as a journal's file has.
        f.Tetes = q->Champ(8).Entier() == 1;
        r << f;
    }
    return r;
}

} // namespace zov
