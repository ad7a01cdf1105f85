/*
 * Removes the records of a dossier up to a limit date, in one transaction, or counts what would go
 * by doing the same deletions and rolling them back. Executer checks the parameters, sorts the
 * ticked kinds by side and opens the transaction; Corps then has ChoisirCandidats settle the set
 * of records that go, and deletes them table by table, what refers to a record before the record
 * itself. TxCumulsPurge travels through the whole run: it holds the rows removed per table for the
 * audit lines, and the TxBilanPurge whose Texte() gives the summary. Since it lives outside the
 * transaction, the result of a counting run survives the rollback.
 */
#include "maintenance/Purge.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "maintenance/PurgeCandidats.h"
#include "maintenance/PurgeStock.h"

#include "data/documents/Ventes.h"
#include "data/payments/Reglements.h"
#include "data/reference/Comptabilite.h"
#include "einvoice/Chaine.h"

#include <algorithm>

namespace zov {

TxSortePurge SortePurge(const QString& table, const QString& typePiece, const QString& libelle, bool achat,
                        bool financiere)
{
    return TxSortePurge{table, typePiece, libelle, achat, financiere};
}

// --- Parameters

bool TxParamsPurge::Coche(const QString& typePiece) const
{
    return Types.contains(typePiece, Qt::CaseInsensitive);
}

void TxParamsPurge::Cocher(const QString& typePiece, bool oui)
{
    // Removed before the append, so ticking a kind twice still leaves one entry: with "faccli" in
    // the list, Cocher("FACCLI", true) ends with "FACCLI" alone.
    Types.removeIf([&](const QString& t) { return t.compare(typePiece, Qt::CaseInsensitive) == 0; });
    if (oui)
        Types.append(typePiece.toUpper());
}

void TxParamsPurge::Tout()
{
    Types.clear();
    // Goes through Sortes(), so a kind added to that list is ticked here without another change.
    // The element options below have no such list: a new one must be added by hand here and in
    // RienDeCoche().
    for (const TxSortePurge& s : TxPurge::Sortes())
        Cocher(s.TypePiece, true);
    TransferesSeulement = Stock = ReglementsClients = Remises = Prelevements = Relances = TvaEncaissements =
        ReglementsFournisseurs = Virements = TransfertsCompta = Journal = Assistant = true;
}

bool TxParamsPurge::RienDeCoche() const
{
    // TransferesSeulement is left out on purpose: it only narrows what the other choices select,
    // and ticked alone it would give a run with nothing to remove.
    return Types.isEmpty() && !(Stock || ReglementsClients || Remises || Prelevements || Relances ||
                                TvaEncaissements || ReglementsFournisseurs || Virements || TransfertsCompta ||
                                Journal || Assistant);
}

// --- Result

void TxBilanPurge::Ajouter(const QString& cle, const QString& libelle, int nb, int nbLignes, int retenues, bool feminin)
{
    // For a sales document code the caller's feminin is ignored, the gender comes from the kind;
    // the argument counts for the other lines only.
    const bool piece = TxPiecesVente::TypesConnus().contains(cle, Qt::CaseInsensitive);
    Comptes.append(TxComptePurge{cle, libelle, nb, nbLignes, retenues, piece ? TxPiecesVente::EstFeminin(cle.toUpper()) : feminin});
}

TxComptePurge TxBilanPurge::Compte(const QString& cle) const
{
    for (const TxComptePurge& c : Comptes)
        if (c.Cle.compare(cle, Qt::CaseInsensitive) == 0)
            return c;
    // A key never added gives zeros under that key, so a caller can read Nb or Retenues without
    // testing first.
    TxComptePurge vide;
    vide.Cle = cle;
    return vide;
}

QString TxBilanPurge::Texte() const
{
    const QString crlf = QStringLiteral("\r\n");
    // Each count takes its own number, and each kind's « gardés » its gender (« Factures : 2 gardées »).
    const auto n = [](int nombre, const char* singulier, const char* pluriel) {
        return QString::number(nombre) + u' '
               + TraduirePluriel(QString::fromUtf8(singulier), QString::fromUtf8(pluriel), nombre);
    };
    const auto gardes = [&n](const TxComptePurge& c) {
        return c.Feminin ? n(c.Retenues, "gardée", "gardées") : n(c.Retenues, "gardé", "gardés");
    };
    // The participle agrees with documents and lines together: 1 document without lines makes 1
    // and stays singular, 1 document with 3 lines makes 4 and takes the plural.
    QString s = n(NbPieces, "document", "documents") + Traduire(QStringLiteral(" et ")) + n(NbLignes, "ligne", "lignes")
                + u' ' + TraduirePluriel(QStringLiteral("retiré"), QStringLiteral("retirés"), NbPieces + NbLignes) + QStringLiteral(" ; ")
                + n(NbRetenues, "document d'avant la date gardé", "documents d'avant la date gardés") + QStringLiteral(" ; ")
                + n(NbAutres, "autre élément retiré", "autres éléments retirés") + u'.';
    for (const TxComptePurge& c : Comptes) {
        // An option that was ticked but found nothing has its entry in Comptes all the same; it is
        // dropped here, from the text only.
        if (c.Nb <= 0 && c.Retenues <= 0)
            continue;
        s += crlf;
        // Nothing removed but some kept: the line gives the kept count alone, as in "  Factures :
        // 2 gardées", instead of starting with a zero.
        if (c.Nb == 0) {
            s += Format(QStringLiteral("  %s : %s"), {c.Libelle, gardes(c)});
            continue;
        }
        s += Format(QStringLiteral("  %s : %d"), {c.Libelle, c.Nb});
        if (c.NbLignes > 0)
            s += Format(QStringLiteral(" (%s)"), {n(c.NbLignes, "ligne", "lignes")});
        // With 7 removed, 20 lines and 3 kept, a feminine kind reads "  Factures : 7 (20 lignes) ;
        // 3 gardées".
        if (c.Retenues > 0)
            s += Format(QStringLiteral(" ; %s"), {gardes(c)});
    }
    // Empty unless the run moved the anchor. A counting run fills it too, and so announces where
    // the anchor would be posed.
    if (!AncreNumero.isEmpty())
        s += crlf + Format(Traduire(QStringLiteral("  Chaîne des règlements : ancre posée sur %s.")), {AncreNumero});
    return s;
}

// --- Run tallies

void TxCumulsPurge::CompterTable(const QString& table, int nb)
{
    // A table where nothing went gets no entry, and therefore no audit line at the end of Corps.
    if (nb <= 0)
        return;
    for (auto& p : FParTable)
        if (p.first == table) {
            // The same table can be counted from several deletes: FE_ENCAISSEMENTS is, once by
            // payment and once by document, and both add up in one entry.
            p.second += nb;
            return;
        }
    FParTable.append({table, nb});
}

int TxCumulsPurge::ParTable(const QString& table) const
{
    for (const auto& p : FParTable)
        if (p.first == table)
            return p.second;
    return 0;
}

void TxCumulsPurge::AjouterAutre(const QString& cle, const QString& libelle, int nb)
{
    // Adds the line even for zero, and raises NbAutres rather than NbPieces: the first line of the
    // summary counts documents and other elements apart.
    Bilan.Ajouter(cle, libelle, nb, 0, 0);
    Bilan.NbAutres += nb;
}

void TxCumulsPurge::Journaliser(const QString& texte) const
{
    // The callback may be empty, as it is in a counting run; calling an empty std::function would
    // throw.
    if (FJournal)
        FJournal(texte);
}

// --- Kinds

QVector<TxSortePurge> TxPurge::Sortes()
{
    const QString v = QStringLiteral("PIECES_VENTE");
    const QString a = QStringLiteral("PIECES_ACHAT");
    // Labels are translated at each call rather than kept in a static list, so they are not frozen
    // in the language of the first call.
    auto t = [](const char* s) { return Traduire(QString::fromUtf8(s)); };
    // The order of this list is also the order of the kinds in the result, since Corps walks it to
    // add their lines.
    return {
        SortePurge(v, QStringLiteral("DEVCLI"), t("Devis"), false, false),
        SortePurge(v, QStringLiteral("ORCLI"), t("Ordres de réparation"), false, false),
        SortePurge(v, QStringLiteral("CDECLI"), t("Commandes clients"), false, false),
        SortePurge(v, QStringLiteral("BLCLI"), t("Bons de livraison"), false, false),
        SortePurge(v, QStringLiteral("BRCLI"), t("Bons de retour"), false, false),
        SortePurge(v, QStringLiteral("FACCLI"), t("Factures"), false, true),
        SortePurge(v, QStringLiteral("AVOCLI"), t("Avoirs"), false, true),
        SortePurge(v, QStringLiteral("ACOCLI"), t("Factures d'acompte"), false, true),
        SortePurge(v, QStringLiteral("AVACLI"), t("Avoirs d'acompte"), false, true),
        SortePurge(a, QStringLiteral("DEMPRX"), t("Demandes de prix"), true, false),
        SortePurge(a, QStringLiteral("CDEFOU"), t("Commandes fournisseurs"), true, false),
        SortePurge(a, QStringLiteral("BRFOU"), t("Bons de réception"), true, false),
        SortePurge(a, QStringLiteral("RMFOU"), t("Renvois fournisseurs"), true, false),
        SortePurge(a, QStringLiteral("FACFOU"), t("Factures fournisseurs"), true, true),
        SortePurge(a, QStringLiteral("AVOFOU"), t("Avoirs fournisseurs"), true, true),
        SortePurge(a, QStringLiteral("ACOFOU"), t("Factures d'acompte fournisseurs"), true, true),
        SortePurge(a, QStringLiteral("AVAFOU"), t("Avoirs d'acompte fournisseurs"), true, true),
    };
}

// --- Run

namespace {
// Starts out invalid, which makes DateMaximale() read the system clock until a date is set.
QDate GAujourdhui;
}

void TxPurge::DefinirAujourdhui(const QDate& jour) { GAujourdhui = jour; }

QDate TxPurge::DateMaximale() { return GAujourdhui.isValid() ? GAujourdhui : QDate::currentDate(); }

int TxPurge::DerniereAnneeArchivee()
{
    // Gives 0 when no year has been archived; PlafondReglementsClients then returns no date, and
    // no customer payment becomes a candidate.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ANNEE), 0) FROM ARCHIVES_REGLEMENTS"), {}, 0);
}

namespace {

QString Tr(const char* s) { return Traduire(QString::fromUtf8(s)); }

bool TableExiste(const QString& table)
{
    // The engine keeps unquoted names in upper case, so table must be given that way. The system
    // column is padded with blanks, which the comparison ignores.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table}, 0) > 0;
}

// The documents of one side that go, after their successors have kept the
// origin's number and lost their links to them.
void SupprimerPieces(const QString& table, const QVector<qint64>& ids, int& pieces, int& lignes)
{
    // Set before the early return: with an empty list the caller reads two zeros, not what its
    // variables held.
    pieces = lignes = 0;
    if (ids.isEmpty())
        return;
    const QString lt = table + QStringLiteral("_LIGNES");
    // Must come before the link is cleared, as ID_PIECE_ORIGINE both selects the successors and
    // finds the origin. The index is written only above 1: number FA100 with index 3 is kept as
    // FA100.03, with index 1 or none as FA100.
    ExecuterParLots(QStringLiteral("UPDATE %1 D SET D.ORIGINE_PURGEE = (SELECT COALESCE(O.NUMERO, '') ||"
                                   " CASE WHEN COALESCE(O.INDICE, 1) > 1 THEN '.' || LPAD(O.INDICE, 2, '0') ELSE '' END"
                                   " FROM %1 O WHERE O.ID_PIECE = D.ID_PIECE_ORIGINE) WHERE D.ID_PIECE_ORIGINE IN (%s)")
                        .arg(table),
                    ids);
    ExecuterParLots(QStringLiteral("UPDATE %1 SET ID_PIECE_ORIGINE = NULL WHERE ID_PIECE_ORIGINE IN (%s)").arg(table), ids);
    // Lines carry their own link to the origin document, apart from the one in the header, and it
    // is cleared in the same way.
    ExecuterParLots(QStringLiteral("UPDATE %1 SET ID_PIECE_ORIGINE = NULL WHERE ID_PIECE_ORIGINE IN (%s)").arg(lt), ids);
    // Driven from the lines that go, each link found through its index: an
    // IN (SELECT ...) would read the whole line table for every slice.
    const QString delier = QStringLiteral("EXECUTE BLOCK AS DECLARE L BIGINT; BEGIN FOR SELECT ID_LIGNE FROM %1"
                                          " WHERE ID_PIECE IN (%s) INTO :L DO UPDATE %1 SET ID_LIGNE_ORIGINE = NULL"
                                          " WHERE ID_LIGNE_ORIGINE = :L; END")
                               .arg(lt);
    ExecuterParLots(delier, ids);
    // Counted ahead of the delete below, whose own row count tells documents only.
    lignes = int(CompterParLots(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PIECE IN (%s)").arg(lt), ids));
    pieces = int(ExecuterParLots(QStringLiteral("DELETE FROM %1 WHERE ID_PIECE IN (%s)").arg(table), ids));
}

// A delete listing ids, counted against its table and as an element line.
int Supprimer(TxCumulsPurge& cumuls, const QString& table, const QString& sql, const QVector<qint64>& ids)
{
    const int n = int(ExecuterParLots(sql, ids));
    cumuls.CompterTable(table, n);
    return n;
}

// Runs inside the transaction opened by Executer, for a real purge and for a counting run alike,
// so both go through the same choice and the same deletes. They part only near the end, where the
// simulation throws before the audit lines are written.
void Corps(TxCandidatsPurge& c, TxCumulsPurge& cumuls, bool simulation)
{
    TxBilanPurge& bilan = cumuls.Bilan;
    // The purge's own token, in its transaction, before the journal is held
    // back: the guards let only it remove what only it removes, up to its
    // date, and its row stays in the journal of the purges and the events.
    Connexion().Executer(QStringLiteral("INSERT INTO PURGES (DATE_LIMITE) VALUES (?)"), {c.Au});
    MarquerLotAudit();

    // From here on the set is closed: the code below only reads it. The deletes may therefore
    // remove rows the choice was based on, such as the accounting transfer elements, without
    // changing what goes.
    ChoisirCandidats(c, cumuls);
    const TxNoeuds& n = c.Noeuds;
    // In id order: each slice then reaches neighbouring pages, not the
    // whole file in the set's order.
    const auto ids = [&](const char* prefixe) {
        // The colon is part of the prefix and keeps sale V:12 and transfer batch VIR:12 apart.
        QVector<qint64> l = n.Ids(QString::fromLatin1(prefixe));
        std::sort(l.begin(), l.end());
        return l;
    };
    const QVector<qint64> v = ids("V:");
    const QVector<qint64> a = ids("A:");
    const QVector<qint64> rc = ids("RC:");
    const QVector<qint64> rf = ids("RF:");
    const QVector<qint64> rem = ids("REM:");

    // Removed per kind: one read per slice, through the key (a condition on
    // the kind would lead the engine to its index and every document of
    // it), grouped by an expression of the kind, which never walks the
    // kind's index in its order.
    QHash<QString, int> parSorte;
    const QVector<TxSortePurge> sortes = TxPurge::Sortes();
    const std::pair<QString, const QVector<qint64>*> tables[] = {{QStringLiteral("PIECES_VENTE"), &v},
                                                                 {QStringLiteral("PIECES_ACHAT"), &a}};
    // Counted while the documents are still there; parSorte is read again only at the end, when
    // the result lines are built.
    for (const auto& [table, ids] : tables)
        ParcourirParLots(QStringLiteral("SELECT TYPE_PIECE || '', COUNT(*) FROM %1 WHERE ID_PIECE IN (%s) GROUP BY 1").arg(table),
                         *ids, [&](TxRequete& q) {
                             // The callback runs for each slice, hence the addition: 40 FACCLI in
                             // one slice and 15 in the next make 55.
                             for (bool ok = q.Ouvrir(); ok && !q.Eof(); q.Suivant())
                                 parSorte[q.Champ(0).Texte()] += q.Champ(1).Entier();
                         });

    // Has to run while the documents and their FE_FLUX and FE_STATUTS rows can still be read, as
    // all three are deleted further down.
    if (!v.isEmpty())
        TxFactureElectronique::FigerLesChaines(v);

    const QVector<qint64> rel = ids("REL:");
    if (!rel.isEmpty()) {
        // The lines leave before the reminders they belong to and are not tallied; the result
        // counts reminders.
        ExecuterParLots(QStringLiteral("DELETE FROM RELANCES_CLIENTS_LIGNES WHERE ID_RELANCE IN (%s)"), rel);
        cumuls.AjouterAutre(QStringLiteral("RELANCES"), Tr("Relances"),
                            Supprimer(cumuls, QStringLiteral("RELANCES_CLIENTS"),
                                      QStringLiteral("DELETE FROM RELANCES_CLIENTS WHERE ID_RELANCE IN (%s)"), rel));
    }
    if (c.Params.TvaEncaissements) {
        // Chosen by date alone. These rows are not nodes of the candidate set, so a payment that
        // stays does not hold them back.
        const int k = Connexion().Executer(QStringLiteral("DELETE FROM TVA_ENCAISSEMENTS WHERE DATE_REGLEMENT <= ?"), {c.Au});
        cumuls.CompterTable(QStringLiteral("TVA_ENCAISSEMENTS"), k);
        cumuls.AjouterAutre(QStringLiteral("TVA_ENC"), Tr("TVA sur les encaissements"), k);
    }
    if (c.Params.TransfertsCompta) {
        // Ids are unique only within their own table: sale 12 and purchase 12 can both exist. Each
        // list is therefore paired with its nature, and deleting by ID_ELEMENT alone would take
        // the other's row.
        const std::pair<const char*, const QVector<qint64>*> natures[] = {
            {"VENTE", &v}, {"ACHAT", &a}, {"REG_CLIENT", &rc}, {"REG_FOU", &rf}, {"REMISE", &rem}};
        // This clears the elements of records that go even when their transfer stays, for instance
        // because it also holds a document that is kept.
        for (const auto& [nature, ids] : natures)
            ExecuterParLots(QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = '%1' AND ID_ELEMENT IN (%s)")
                                .arg(QLatin1String(nature)),
                            *ids);
        const QVector<qint64> trf = ids("TRF:");
        int k = 0;
        if (!trf.isEmpty()) {
            ExecuterParLots(QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_TRANSFERT IN (%s)"), trf);
            // Takes the elements still attached to a transfer that goes, such as those whose
            // record had disappeared before this run and which the loop above could not reach.
            ExecuterParLots(QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_ELEMENTS WHERE ID_TRANSFERT IN (%s)"), trf);
            k = Supprimer(cumuls, QStringLiteral("TRANSFERTS_COMPTA"),
                          QStringLiteral("DELETE FROM TRANSFERTS_COMPTA WHERE ID_TRANSFERT IN (%s)"), trf);
        }
        cumuls.AjouterAutre(QStringLiteral("TRANSFERTS"), Tr("Transferts comptables"), k);
    }
    // Receipts reported to e-invoicing cite both the payment and the file.
    Supprimer(cumuls, QStringLiteral("FE_ENCAISSEMENTS"),
              QStringLiteral("DELETE FROM FE_ENCAISSEMENTS WHERE ID_REGLEMENT IN (%s)"), rc);
    // Rows already removed through their payment are gone by now and are not counted twice. It
    // also has to precede the delete of FE_FLUX, which the subquery reads to find the files.
    Supprimer(cumuls, QStringLiteral("FE_ENCAISSEMENTS"),
              QStringLiteral("DELETE FROM FE_ENCAISSEMENTS WHERE ID_FLUX IN (SELECT ID_FLUX FROM FE_FLUX WHERE ID_PIECE IN (%s))"), v);
    if (!rc.isEmpty()) {
        // Summed while the payments still exist. The total goes into ANCRE_CUMUL, so the amount of
        // the removed payments stays known after their rows have gone.
        const Monnaie total = SommerParLots(
            QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT IN (%s)"), rc);
        // The anchor moves first: the guards let a validated payment, and
        // what it posed, go only once it lies at or before the anchor.
        if (c.Ancre.Id > 0) {
            // The date of the anchor never moves back: with 31/12/2022 stored and a ceiling of
            // 31/12/2021, it stays at 2022. COALESCE is needed because MAXVALUE yields NULL as
            // soon as one argument is NULL, which would leave a first anchor without a date. The
            // ceiling is bound twice, once for each placeholder.
            Connexion().Executer(
                QStringLiteral("UPDATE REGLEMENTS_CLIENTS_CHAINE SET ANCRE_ORDRE = ?, ANCRE_ID = ?, ANCRE_NUMERO = ?,"
                               " ANCRE_EMPREINTE = ?, ANCRE_AU = MAXVALUE(COALESCE(ANCRE_AU, CAST(? AS DATE)), CAST(? AS DATE)),"
                               " ANCRE_CUMUL = ANCRE_CUMUL + ? WHERE UN = 1"),
                {c.Ancre.Ordre, c.Ancre.Id, c.Ancre.Numero, c.Ancre.Empreinte, c.PlafondReglements, c.PlafondReglements,
                 QVariant::fromValue(total)});
            bilan.AncreNumero = c.Ancre.Numero;
        }
    }
    // Allocations tie a payment to a due date of a document, so they leave before both.
    ExecuterParLots(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT IN (%s)"), rc);
    ExecuterParLots(QStringLiteral("DELETE FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT IN (%s)"), rf);
    if (!v.isEmpty()) {
        // Statuses are found through FE_FLUX and so must go first; once the files were deleted the
        // subquery would match nothing. The received invoices below follow the same order, VAT and
        // lines before the header.
        ExecuterParLots(QStringLiteral("DELETE FROM FE_STATUTS WHERE ID_FLUX IN (SELECT ID_FLUX FROM FE_FLUX WHERE ID_PIECE IN (%s))"), v);
        Supprimer(cumuls, QStringLiteral("FE_FLUX"), QStringLiteral("DELETE FROM FE_FLUX WHERE ID_PIECE IN (%s)"), v);
    }
    if (!a.isEmpty()) {
        ExecuterParLots(QStringLiteral("DELETE FROM FACTURES_RECUES_TVA WHERE ID_FACTURE_RECUE IN (SELECT ID_FACTURE_RECUE"
                                       " FROM FACTURES_RECUES WHERE ID_PIECE IN (%s))"), a);
        ExecuterParLots(QStringLiteral("DELETE FROM FACTURES_RECUES_LIGNES WHERE ID_FACTURE_RECUE IN (SELECT ID_FACTURE_RECUE"
                                       " FROM FACTURES_RECUES WHERE ID_PIECE IN (%s))"), a);
        Supprimer(cumuls, QStringLiteral("FACTURES_RECUES"), QStringLiteral("DELETE FROM FACTURES_RECUES WHERE ID_PIECE IN (%s)"), a);
    }
    const std::pair<QString, const QVector<qint64>*> cotes[] = {{QStringLiteral("PIECES_VENTE"), &v},
                                                               {QStringLiteral("PIECES_ACHAT"), &a}};
    for (const auto& [table, ids] : cotes) {
        int d = 0, l = 0;
        SupprimerPieces(table, *ids, d, l);
        cumuls.CompterTable(table, d);
        cumuls.CompterTable(table + QStringLiteral("_LIGNES"), l);
        // The totals gather both sides, whereas the per-table tallies keep sales and purchases
        // apart for the audit.
        bilan.NbPieces += d;
        bilan.NbLignes += l;
    }
    if (!rc.isEmpty()) {
        // A payment can refer to another of the same table through ID_ANNULE, so the link column
        // is handed over with the ids instead of running a plain delete.
        const int k = int(SupprimerEnChaine(QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REGLEMENT"),
                                            QStringLiteral("ID_ANNULE"), rc));
        cumuls.CompterTable(QStringLiteral("REGLEMENTS_CLIENTS"), k);
        cumuls.AjouterAutre(QStringLiteral("REG_CLIENTS"), Tr("Règlements clients"), k);
        // One row of the kept totals for each payment and allocation removed: folded here.
        TxReglements::RegrouperCumuls();
    }
    // Deposits go after the payments, which name them through ID_REMISE. The direct debit and
    // transfer batches follow the same order with ID_PRELEVEMENT and ID_VIREMENT.
    if (!rem.isEmpty())
        cumuls.AjouterAutre(QStringLiteral("REMISES"), Tr("Remises de chèques"),
                            Supprimer(cumuls, QStringLiteral("REMISES_BANQUE"),
                                      QStringLiteral("DELETE FROM REMISES_BANQUE WHERE ID_REMISE IN (%s)"), rem));
    const QVector<qint64> pre = ids("PRE:");
    if (!pre.isEmpty())
        cumuls.AjouterAutre(QStringLiteral("PRELEVEMENTS"), Tr("Prélèvements"),
                            Supprimer(cumuls, QStringLiteral("LOTS_PRELEVEMENT"),
                                      QStringLiteral("DELETE FROM LOTS_PRELEVEMENT WHERE ID_LOT IN (%s)"), pre));
    if (!rf.isEmpty()) {
        const int k = int(SupprimerEnChaine(QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_REGLEMENT"),
                                            QStringLiteral("ID_ANNULE"), rf));
        cumuls.CompterTable(QStringLiteral("REGLEMENTS_FOURNISSEURS"), k);
        cumuls.AjouterAutre(QStringLiteral("REG_FOU"), Tr("Règlements fournisseurs"), k);
    }
    const QVector<qint64> vir = ids("VIR:");
    if (!vir.isEmpty())
        cumuls.AjouterAutre(QStringLiteral("VIREMENTS"), Tr("Virements"),
                            Supprimer(cumuls, QStringLiteral("LOTS_VIREMENT"),
                                      QStringLiteral("DELETE FROM LOTS_VIREMENT WHERE ID_LOT IN (%s)"), vir));
    if (c.Params.Stock)
        PhotographierStock(c.Au, cumuls);
    // Timestamps are compared with "<" against the next midnight, so the whole limit day is
    // included: for 31/12/2023 the bound is 01/01/2024 00:00, and an event of 31/12 at 23:59 goes.
    const QDateTime lendemain(c.Au.addDays(1), QTime(0, 0));
    if (c.Params.Journal) {
        // Only what is older than a day leaves the journal, through its
        // procedure: the workstations' account may not remove one row.
        const int k = Connexion().ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_PURGER_JOURNAL(?)"), {lendemain}, 0);
        cumuls.CompterTable(QStringLiteral("JOURNAL_AUDIT"), k);
        cumuls.AjouterAutre(QStringLiteral("JOURNAL"), Tr("Journal des événements"), k);
        // The keys of the saves of that time: long told, none waits for them.
        cumuls.CompterTable(QStringLiteral("ENREGISTREMENTS_FAITS"),
                            Connexion().Executer(QStringLiteral("DELETE FROM ENREGISTREMENTS_FAITS WHERE FAIT_LE < ?"), {lendemain}));
    }
    // The assistant's exchanges may be absent from an older dossier.
    if (c.Params.Assistant && TableExiste(QStringLiteral("ASSISTANT_ECHANGES"))) {
        const int k = Connexion().Executer(QStringLiteral("DELETE FROM ASSISTANT_ECHANGES WHERE DEMANDE_LE < ?"), {lendemain});
        cumuls.CompterTable(QStringLiteral("ASSISTANT_ECHANGES"), k);
        cumuls.AjouterAutre(QStringLiteral("ASSISTANT"), Tr("Échanges de l'assistant"), k);
    }
    for (const TxSortePurge& s : sortes)
        if (c.Params.Coche(s.TypePiece)) {
            // Asked after the deletes, so whatever is still dated up to the limit is what was
            // kept: of 10 invoices with 7 removed, 3 remain. The code is written into the SQL
            // because it comes from the fixed list of Sortes(), not from the user.
            const int restent = Connexion().ScalaireEntier(
                QStringLiteral("SELECT COUNT(*) FROM %1 P WHERE P.TYPE_PIECE = '%2' AND P.DATE_PIECE <= ?").arg(s.Table, s.TypePiece),
                {c.Au}, 0);
            // Lines are passed as 0 because they are counted per side, not per kind. A kind with
            // nothing removed is absent from parSorte and reads as 0.
            bilan.Ajouter(s.TypePiece, s.Libelle, parSorte.value(s.TypePiece), 0, restent);
        }
    // Summed before the e-invoicing line is added: those invoices are already among the kept
    // documents of their kind and would count twice.
    for (const TxComptePurge& l : bilan.Comptes)
        bilan.NbRetenues += l.Retenues;
    if (c.NbRetenuesFe > 0)
        bilan.Ajouter(QStringLiteral("FE_RETENUES"),
                      Tr("Factures gardées par la facturation électronique, pas encore déposées"), 0, 0, c.NbRetenuesFe, true);
    // Thrown once the result is complete, and before the audit lines. Moving it up would leave the
    // counting run with missing figures.
    if (simulation)
        throw ExSimulationPurge();
    // One audit line per table, with its own row count, and none for tables where nothing was
    // removed.
    const QString texte = Format(Tr("Purge jusqu'au %s"), {c.Au.toString(QStringLiteral("dd/MM/yyyy"))});
    for (const auto& [table, nb] : cumuls.ParTable())
        JournaliserLot(table,
                       texte + QStringLiteral(" : ")
                           + Denombrer(nb, QStringLiteral("%d ligne retirée"), QStringLiteral("%d lignes retirées")),
                       nb);
}

} // namespace

TxBilanPurge TxPurge::Executer(const TxParamsPurge& params, bool simulation, const TxJournalPurge& journal)
{
    const QDate au = params.DateLimite;
    const QDate max = DateMaximale();
    // The limit day itself may be today but not later; an invalid date is refused with the same
    // message.
    if (!au.isValid() || au > max)
        throw EZov(Format(Tr("La purge ne va pas au-delà de l'archive faite d'abord : au plus le %s."),
                          {max.toString(QStringLiteral("dd/MM/yyyy"))}));
    if (params.RienDeCoche())
        throw EZov(Tr("Cochez au moins une sorte de documents."));
    // Only the outermost level commits or rolls back: a counting run inside
    // another transaction would commit what it removed.
    if (Connexion().DansUneTransaction())
        throw EZov(Tr("La purge se lance seule, hors de toute transaction ouverte."));

    TxCandidatsPurge c;
    c.Au = au;
    c.Params = params;
    // Each side has its own table and its own query, so the ticked codes are split here; codes in
    // params.Types that Sortes() does not know are ignored.
    for (const TxSortePurge& s : Sortes())
        if (params.Coche(s.TypePiece))
            (s.Achat ? c.TypesAchat : c.TypesVente) << s.TypePiece;
    c.AnneeArchivee = DerniereAnneeArchivee();
    c.TransfererFournisseurs = TxComptabilite::Lire().TransfererFournisseurs;

    // A counting run gets an empty callback: the caller's journal receives nothing for a purge
    // that does not take place.
    TxCumulsPurge cumuls(simulation ? TxJournalPurge() : journal);
    // What the archiving page asks of a purge, read again by the database.
    const TxDroitNomme droit(QStringLiteral("ADMIN.ARCHIVAGE"), dSupprimer);
    // Only the exception that ends a counting run is swallowed. Any other one, from the database
    // or from the choice, leaves this method after the transaction and reaches the caller, so no
    // partial result is returned.
    try {
        Connexion().DansTransaction([&] { Corps(c, cumuls, simulation); });
    } catch (const ExSimulationPurge&) {
    }
    return cumuls.Bilan;
}

TxBilanPurge TxPurge::Simuler(const TxParamsPurge& params) { return Executer(params, true, {}); }

TxBilanPurge TxPurge::Purger(const TxParamsPurge& params, const TxJournalPurge& journal)
{
    return Executer(params, false, journal);
}

} // namespace zov
