/*
 * Builds the text of a closed year's customer payments, stores it with its digest, and later
 * checks stored texts against both digest and database. Construire gathers the closure, the
 * allocations and the payments into one text; Ecrire inserts it, and EcrireManquantes repeats that
 * for each yearly closure without an archive. EcrireManquantesEnFond runs the same loop in a
 * background task, with one token telling whether it is under way. Queries go through
 * ConnexionCourante, the calling thread's connection, which lets the same code serve both threads.
 * Verifier takes the opposite path, from stored text back to payments.
 */
#include "data/payments/ArchivesReglements.h"

#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/FichierArchive.h"
#include "data/payments/FormesFichiers.h"
#include "data/payments/SocieteFichiers.h"
#include "data/payments/TetesClotures.h"

#include "platform/rtl/JournalErreurs.h"

#include <QHash>
#include <QVector>

#include <memory>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Gate shared by Construire and Ecrire: an id of 0 means the closure was not found, and a nature
// other than ANNEE is refused. Both cases raise EZov, so callers past this point hold an existing
// yearly closure.
TxTeteCloture LireCloture(qint64 idCloture)
{
    TxTeteCloture c = TxTetesClotures::Cloture(idCloture);
    if (c.Id == 0)
        throw EZov(Traduire(QStringLiteral("Cette clôture n'existe plus.")));
    if (c.Nature != u"ANNEE")
        throw EZov(Traduire(QStringLiteral("Seule une clôture d'année a une archive.")));
    return c;
}

// What each payment of the period posed, document by document.
QHash<qint64, QVector<TxDocumentPaye>> DocumentsPayes(const TxTeteCloture& c)
{
    // Keyed by payment id. The LEFT JOINs keep an allocation whose instalment or document is not
    // found, its document number then being NULL. Sorting by allocation id within a payment gives
    // the documents a fixed order in the text.
    QHash<qint64, QVector<TxDocumentPaye>> r;
    // The year's payments by their date, then their allocations: "+ 0"
    // keeps the engine from reading every allocation of every year.
    auto q = ConnexionCourante().Requete(QStringLiteral(
        "SELECT AF.ID_REGLEMENT, P.NUMERO, AF.MONTANT FROM REGLEMENTS_CLIENTS_AFFECTATIONS AF "
        "JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT + 0 = AF.ID_REGLEMENT "
        "LEFT JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = AF.ID_ECHEANCE "
        "LEFT JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "WHERE R.DATE_REGLEMENT BETWEEN ? AND ? ORDER BY AF.ID_REGLEMENT, AF.ID_AFFECTATION"));
    // BETWEEN includes both ends, so payments dated on the first and on the last day of the
    // closure count. The payment query of Construire uses the same bounds, which keeps the two
    // results about the same payments.
    q->LierPositions({c.Du.VersDate(), c.Au.VersDate()});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r[q->Champ(0).Entier64()] << TxDocumentPaye{Rogner(q->Champ(1).Texte()), q->Champ(2).Devise()};
    return r;
}

} // namespace

QString TxArchivesReglements::Nettoyer(const QString& valeur) { return NettoyerFichier(valeur); }

QString TxArchivesReglements::Montant(Monnaie montant) { return MontantFichier(montant); }

QString TxArchivesReglements::Empreinte(const QString& texte) { return EmpreinteTexte(texte); }

// Only reads and returns the text; storing it is left to Ecrire. The period comes from the
// closure, so a payment belongs to the archive by its date, whether or not it has a chain rank.
QString TxArchivesReglements::Construire(qint64 idCloture)
{
    const TxTeteCloture c = LireCloture(idCloture);
    // Read once for the whole period and looked up by payment id in the loop below, instead of one
    // query per payment.
    const QHash<qint64, QVector<TxDocumentPaye>> documents = DocumentsPayes(c);
    TxEnteteArchive entete;
    entete.Annee = c.Du.Annee();
    entete.Du = c.Du;
    entete.Au = c.Au;
    entete.IdCloture = idCloture;
    // Count, totals and fingerprint are copied from the closure, not recomputed from the rows read
    // below: the header states what the closure recorded.
    entete.Nb = c.Nb;
    entete.Total = c.Total;
    entete.Cumul = c.Cumul;
    entete.EmpreinteCloture = c.Empreinte;
    entete.Societe = SocieteDesFichiers();

    // The customer's name among its own addresses, by the index of the
    // customer, then sorted: ordered by the key alone, the engine walks
    // the addresses of every customer in key order for each payment. A
    // validated payment also gives the rendering its fingerprint covers
    // and the fingerprint before it (the purge's anchor under its rank).
    auto q = ConnexionCourante().Requete(QStringLiteral(
        "SELECT R.ID_REGLEMENT, R.ORDRE_CHAINE, R.NUMERO, R.NATURE, R.DATE_REGLEMENT, T.CODE AS CODE_CLIENT, "
        "COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = R.ID_TIERS "
        "AND A.FACTURATION_PRINCIPALE IS TRUE ORDER BY A.ID_ADRESSE + 0), T.CODE) AS NOM_CLIENT, "
        "R.MONTANT, R.MODE_REGLEMENT, R.MOYEN_NORME, R.REFERENCE, B.CODE AS CODE_BANQUE, "
        "AN.NUMERO AS NUMERO_ANNULE, R.MOTIF, R.CREE_LE, R.VALIDE_LE, R.GESTE_VALIDATION, R.EMPREINTE, "
        "CASE WHEN R.ORDRE_CHAINE IS NOT NULL THEN FN_REGLEMENT_RENDU_SELON(R.RENDU_EMPREINTE, R.ID_REGLEMENT, R.NUMERO, "
        "R.NATURE, R.ID_TIERS, R.DATE_REGLEMENT, R.MONTANT, R.ID_ANNULE, R.VALIDE_LE, R.GESTE_VALIDATION, R.SUPPRIME_LE, "
        "R.MOYEN, R.MOYEN_NORME, R.REFERENCE) END AS ECRITURE, "
        "CASE WHEN R.ORDRE_CHAINE IS NOT NULL THEN COALESCE((SELECT P.EMPREINTE FROM REGLEMENTS_CLIENTS P "
        "WHERE P.ORDRE_CHAINE = R.ORDRE_CHAINE - 1), (SELECT CH.ANCRE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE CH "
        "WHERE CH.UN = 1 AND CH.ANCRE_ORDRE = R.ORDRE_CHAINE - 1)) END AS PRECEDENTE "
        "FROM REGLEMENTS_CLIENTS R "
        "JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
        "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE "
        "LEFT JOIN REGLEMENTS_CLIENTS AN ON AN.ID_REGLEMENT = R.ID_ANNULE "
        "WHERE R.DATE_REGLEMENT BETWEEN ? AND ? ORDER BY R.ORDRE_CHAINE, R.ID_REGLEMENT"));
    q->LierPositions({c.Du.VersDate(), c.Au.VersDate()});
    QVector<TxLigneArchive> lignes;
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxLigneArchive l;
        const TxChamp ordre = q->Champ("ORDRE_CHAINE");
        // Rank 0 stands for a payment without a place in the chain. For such a row the query also
        // gives NULL for ECRITURE and PRECEDENTE.
        l.Ordre = ordre.EstNull() ? 0 : ordre.Entier64();
        l.Numero = q->Champ("NUMERO").Texte();
        l.Nature = q->Champ("NATURE").Texte();
        l.Date = q->Champ("DATE_REGLEMENT").Date();
        l.CodeClient = q->Champ("CODE_CLIENT").Texte();
        l.Client = q->Champ("NOM_CLIENT").Texte();
        l.Montant = q->Champ("MONTANT").Devise();
        l.Mode = q->Champ("MODE_REGLEMENT").Texte();
        l.Moyen = q->Champ("MOYEN_NORME").Texte();
        l.Reference = q->Champ("REFERENCE").Texte();
        l.Banque = q->Champ("CODE_BANQUE").Texte();
        l.Annule = q->Champ("NUMERO_ANNULE").Texte();
        l.Motif = q->Champ("MOTIF").Texte();
        l.SaisiLe = q->Champ("CREE_LE").Date();
        l.ValideLe = q->Champ("VALIDE_LE").Date();
        l.Geste = q->Champ("GESTE_VALIDATION").Texte();
        // A payment without allocation is absent from the hash; value() then gives an empty list
        // and its line is still written.
        l.Documents = EcrireDocumentsPayes(documents.value(q->Champ("ID_REGLEMENT").Entier64()));
        l.Empreinte = Rogner(q->Champ("EMPREINTE").Texte());
        // Fingerprint of the rank just before: for rank 8, that of the payment of rank 7, or the
        // chain's anchor when no such fingerprint is found and the anchor's rank is 7. When
        // neither exists the column is NULL.
        l.Precedente = Rogner(q->Champ("PRECEDENTE").Texte());
        l.Ecriture = q->Champ("ECRITURE").Texte();
        lignes << l;
    }
    return EcrireArchive(entete, lignes);
}

qint64 TxArchivesReglements::Ecrire(qint64 idCloture)
{
    const TxTeteCloture c = LireCloture(idCloture);
    // The text is built before the transaction opens, so the long reads stay out of it and it
    // covers the insert alone.
    const QString texte = Construire(idCloture);
    const int32_t annee = c.Du.Annee();
    qint64 id = 0;
    TxConnexion& base = ConnexionCourante();
    base.DansTransaction([&] {
        auto q = base.Requete(QStringLiteral(
            "INSERT INTO ARCHIVES_REGLEMENTS (ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, FICHIER, EMPREINTE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_ARCHIVE"));
        // The digest is taken from the very string being stored. Verifier recomputes it from the
        // stored column, so any change to the text between these two uses would make the archive
        // read as broken.
        q->LierPositions({Id64(idCloture), annee, c.Nb, QVariant::fromValue(c.Total),
                          NomFichierArchive(annee), texte, Empreinte(texte)});
        q->Executer();
        // RETURNING makes the new id available as the first field once the insert has run.
        id = q->Champ(0).Entier64();
    });
    return id;
}

QVector<int32_t> TxArchivesReglements::EcrireManquantes(const std::function<void(int32_t annee, int rang, int nombre)>& archive)
{
    // The list is read in full and the query released at the end of the block, before the first
    // Ecrire starts writing.
    QVector<std::pair<qint64, int32_t>> sansArchive;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral(
            "SELECT C.ID_CLOTURE, EXTRACT(YEAR FROM C.DU) FROM CLOTURES_REGLEMENTS C WHERE C.NATURE = 'ANNEE' "
            "AND NOT EXISTS (SELECT 1 FROM ARCHIVES_REGLEMENTS A WHERE A.ID_CLOTURE = C.ID_CLOTURE) ORDER BY C.DU"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            sansArchive.push_back({q->Champ(0).Entier64(), q->Champ(1).Entier()});
    }
    QVector<int32_t> ecrites;
    int rang = 0;
    // The stop request is tested between two years, so a year already begun is carried to its end.
    // Years not reached still lack an archive and are found again by the same query.
    for (const auto& [id, annee] : sansArchive) {
        // The program ends: the rest waits for the next catch-up.
        if (TxTacheFond::FinDemandee())
            break;
        // The rank starts at 1 and is told before the work: with three closures to archive, the
        // calls carry 1, 2, 3 out of 3.
        if (archive)
            archive(annee, ++rang, int(sansArchive.size()));
        try {
            Ecrire(id);
            // Reached only when Ecrire returned, so a year left to another workstation is missing
            // from the result.
            ecrites << annee;
        } catch (const EZov&) {
            // Refusals such as those of LireCloture go straight to the caller. This handler has to
            // stay ahead of the general one, which swallows lock conflicts, deadlocks and unique
            // key errors and moves on to the next year.
            throw;
        } catch (const std::exception& e) {
            // Written by another workstation at the same moment.
            if (!EstConflitVerrou(e) && !EstInterblocage(e) && !EstCleUnique(e))
                throw;
        }
    }
    return ecrites;
}

namespace {

// Token of the background writing, 0 when none. It is read and written on the main thread only, so
// it needs no lock.
int32_t gJetonArchives = 0;

} // namespace

void TxArchivesReglements::EcrireManquantesEnFond(std::function<void(const QVector<int32_t>& annees, const QString& echec)> fini)
{
    if (EnFond())
        return;
    // Shared by the two lambdas: the task fills the list on its own thread and the completion
    // reads it afterwards, when this function has long returned.
    auto ecrites = std::make_shared<QVector<int32_t>>();
    gJetonArchives = TxTacheFond::Lancer(
        [ecrites] {
            // The dossier's own upkeep, no person's save: what is lost is written at the next catch-up.
            const TxTenuePoste tenue;
            *ecrites = EcrireManquantes();
        },
        [ecrites, fini = std::move(fini)](const QString& echec) {
            // Cleared before fini is called, so that EnFond already answers false there and fini
            // may start another writing. A failure is logged even when no fini was given.
            gJetonArchives = 0;
            if (!echec.isEmpty())
                JournaliserErreur(QStringLiteral("Archives des règlements"), echec);
            if (fini)
                fini(*ecrites, echec);
        });
}

// A token alone is not enough: the task behind it must still be alive, otherwise a stale token
// would block every later start.
bool TxArchivesReglements::EnFond() { return gJetonArchives > 0 && TxTacheFond::Vivante(gJetonArchives); }

// Without a row the result keeps its defaults, with Existant false. The text itself is not
// selected, which spares reading a large column; Texte fetches it by archive id.
TxArchiveReglements TxArchivesReglements::DeCloture(qint64 idCloture)
{
    TxArchiveReglements a;
    auto q = ConnexionCourante().Requete(QStringLiteral(
        "SELECT ID_ARCHIVE, ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, EMPREINTE, CREE_LE FROM ARCHIVES_REGLEMENTS "
        "WHERE ID_CLOTURE = ?"));
    q->LierPositions({Id64(idCloture)});
    if (!q->Ouvrir())
        return a;
    a.Id = q->Champ("ID_ARCHIVE").Entier64();
    a.IdCloture = q->Champ("ID_CLOTURE").Entier64();
    a.Annee = q->Champ("ANNEE").Entier();
    a.Nb = q->Champ("NB").Entier();
    a.Total = q->Champ("TOTAL").Devise();
    a.NomFichier = Rogner(q->Champ("NOM_FICHIER").Texte());
    a.Empreinte = Rogner(q->Champ("EMPREINTE").Texte());
    a.CreeLe = q->Champ("CREE_LE").Date();
    a.Existant = true;
    return a;
}

QString TxArchivesReglements::Texte(qint64 idArchive)
{
    auto q = ConnexionCourante().Requete(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS WHERE ID_ARCHIVE = ?"));
    q->LierPositions({Id64(idArchive)});
    // The bytes are decoded as UTF-8, the encoding the digest is computed on.
    return q->Ouvrir() ? QString::fromUtf8(q->Champ(0).Octets()) : QString();
}

// Archives are checked from the oldest year and the first broken one ends the loop. With 2021,
// 2022 and 2023 stored and 2022 altered, Nb is 3, AnneeRompue is 2022 and 2023 is not examined.
// AnneeRompue left at 0 means that each archive passed.
TxVerificationArchives TxArchivesReglements::Verifier()
{
    struct TxLue {
        int32_t Annee;
        QString Texte;
        QString Empreinte;
        qint64 IdCloture;
    };
    // All texts are loaded and the query closed before any check, at the cost of holding every
    // archive in memory at once.
    QVector<TxLue> archives;
    {
        auto q = ConnexionCourante().Requete(
            QStringLiteral("SELECT ANNEE, FICHIER, EMPREINTE, ID_CLOTURE FROM ARCHIVES_REGLEMENTS ORDER BY ANNEE"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            archives.push_back({q->Champ(0).Entier(), QString::fromUtf8(q->Champ(1).Octets()), Rogner(q->Champ(2).Texte()),
                                q->Champ(3).Entier64()});
    }
    TxVerificationArchives v;
    v.Nb = int32_t(archives.size());
    for (const TxLue& a : archives) {
        // The digest comes first, as comparing payments makes sense only on an unaltered text.
        // Ecart stays empty here, which is how the caller tells a changed text from changed
        // payments. Letter case of the stored digest does not matter.
        if (Empreinte(a.Texte).compare(a.Empreinte, Qt::CaseInsensitive) != 0) {
            v.AnneeRompue = a.Annee;
            break;
        }
        // A payment changed with the guards off, its fingerprint left alone
        // or in the former rendering that did not cover its means.
        const QStringList ecarts = EcartsArchive(LireArchive(a.Texte), a.IdCloture, Traduire(QStringLiteral("l'archive")), 1);
        // The text is intact but no longer matches the payments in the database; the first
        // difference is kept as the explanation.
        if (!ecarts.isEmpty()) {
            v.AnneeRompue = a.Annee;
            v.Ecart = ecarts.first();
            break;
        }
    }
    return v;
}

} // namespace zov
