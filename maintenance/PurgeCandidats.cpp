/*
 * Decides which records a purge may remove, without deleting any. SQL queries propose candidates
 * by date and state, others lay down what each record requires, and TxNoeuds reduces the whole to
 * a set that holds together. ChoisirCandidats drives this in order: documents, invoices held by
 * e-invoicing, payments, batches, reminders and accounting transfers, then the closing passes.
 * These alternate the fixed point with PoserAncre, since customer payments may leave only as an
 * unbroken run from the chain's current anchor. Records are named by a prefix and an id, such as
 * V:12, and the result stays in TxCandidatsPurge.
 */
#include "maintenance/PurgeCandidats.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

namespace zov {

namespace {

// Asked for each candidate sales invoice: an empty answer lets it go, a text is the reason it
// stays. While no function is set, none is held back.
TxRetenueFacture GRetenue;

// Kinds missing from these two lists are judged as ordinary documents by CandidatsPieces, without
// having to be validated or settled.
const QStringList FinancieresVente = {QStringLiteral("FACCLI"), QStringLiteral("AVOCLI"), QStringLiteral("ACOCLI"),
                                      QStringLiteral("AVACLI")};
const QStringList FinancieresAchat = {QStringLiteral("FACFOU"), QStringLiteral("AVOFOU"), QStringLiteral("ACOFOU"),
                                      QStringLiteral("AVAFOU")};

// Names the tables and key prefixes of one side, so the same queries serve sales and purchases.
// Vente() and Achat() fill it by position, and as the fields are all strings the compiler would
// not notice two of them exchanged.
struct TxCote {
    QString Table, Prefixe, Nature, Echeances, Reglements, PrefixeReglement, Affectations;
};

TxCote Vente()
{
    return {QStringLiteral("PIECES_VENTE"), QStringLiteral("V:"), QStringLiteral("VENTE"),
            QStringLiteral("PIECES_VENTE_ECHEANCES"), QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("RC:"),
            QStringLiteral("REGLEMENTS_CLIENTS_AFFECTATIONS")};
}

TxCote Achat()
{
    return {QStringLiteral("PIECES_ACHAT"), QStringLiteral("A:"), QStringLiteral("ACHAT"),
            QStringLiteral("PIECES_ACHAT_ECHEANCES"), QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("RF:"),
            QStringLiteral("REGLEMENTS_FOU_AFFECTATIONS")};
}

QString Cle(const QString& prefixe, qint64 id) { return prefixe + QString::number(id); }

// Written into the text, as in '2023-12-31', because the payment condition is inserted into a
// query whose only placeholder is already taken by the limit date.
QString Litteral(const QDate& d) { return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\''; }

// Each row of sql, its first column made a candidate of prefixe.
void Candidats(TxNoeuds& n, const QString& prefixe, const QString& sql, const QVariantList& params = {})
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(params);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        n.Candidat(Cle(prefixe, q->Champ(0).Entier64()));
}

// Each row (a, b): a requires b, or both ways when ensemble.
void Liens(TxNoeuds& n, const QString& pa, const QString& pb, const QString& sql, bool ensemble,
           const QVariantList& params = {})
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(params);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        const QString a = Cle(pa, q->Champ(0).Entier64());
        const QString b = Cle(pb, q->Champ(1).Entier64());
        if (ensemble)
            n.Ensemble(a, b);
        else
            n.Exiger(a, b);
    }
}

void CandidatsPieces(TxCandidatsPurge& c, const TxCote& cote, const QStringList& types, const QStringList& financieres)
{
    // With no kind ticked on this side, no document becomes a candidate and the deposit links are
    // not needed either.
    if (types.isEmpty())
        return;
    const bool transferes = c.Params.TransferesSeulement;
    const QString lignes = cote.Table + QStringLiteral("_LIGNES");
    QStringList nonFin;
    for (const QString& t : types)
        if (!financieres.contains(t))
            nonFin << t;
    // Stands in when only invoices are ticked: the filter becomes (FALSE OR b) and remains valid
    // SQL.
    QString a = QStringLiteral("FALSE");
    if (!nonFin.isEmpty()) {
        // This half names the non-financial kinds only, so an invoice can enter through the second
        // half alone.
        a = QStringLiteral("(P.TYPE_PIECE IN (%1)").arg(ListeTypes(nonFin));
        // Passed on in full means something was transformed and no top-level article line has a
        // remainder above 0.00005. With 10 ordered and 4 transformed, 6 remain and the document
        // stays; with 9.99998 transformed, the 0.00002 left is ignored. Lines marked SOLDE or
        // NON_COMPRIS do not hold it back.
        if (transferes)
            a += QStringLiteral(
                     " AND (P.ETAT = 'TRANSFORME' OR EXISTS (SELECT 1 FROM %1 L WHERE L.ID_PIECE = P.ID_PIECE"
                     " AND L.QUANTITE_TRANSFORMEE > 0.00005))"
                     " AND NOT EXISTS (SELECT 1 FROM %1 L WHERE L.ID_PIECE = P.ID_PIECE AND L.TYPE_LIGNE = 'ARTICLE'"
                     " AND COALESCE(L.ORDRE_PARENT, 0) = 0 AND L.NON_COMPRIS IS NOT TRUE AND L.SOLDE IS NOT TRUE"
                     " AND COALESCE(L.QUANTITE, 0) - COALESCE(L.QUANTITE_TRANSFORMEE, 0) > 0.00005)")
                     .arg(lignes);
        a += u')';
    }
    // Validated, numbered and settled. IS DISTINCT FROM also catches a missing REGLE: NULL against
    // 100 counts as unpaid, where a plain "<>" would give NULL and let the document through. A
    // document without any due date passes this test.
    QString b = QStringLiteral("(P.VALIDEE_LE IS NOT NULL AND COALESCE(P.NUMERO, '') <> ''"
                               " AND NOT EXISTS (SELECT 1 FROM %1 E WHERE E.ID_PIECE = P.ID_PIECE"
                               " AND E.REGLE IS DISTINCT FROM E.MONTANT)")
                    .arg(cote.Echeances);
    if (transferes)
        b += QStringLiteral(" AND EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS T WHERE T.NATURE = '%1'"
                            " AND T.ID_ELEMENT = P.ID_PIECE)")
                 .arg(cote.Nature);
    b += u')';
    Candidats(c.Noeuds, cote.Prefixe,
              QStringLiteral("SELECT P.ID_PIECE FROM %1 P WHERE P.DATE_PIECE <= ? AND P.TYPE_PIECE IN (%2)"
                             " AND (%3 OR %4)")
                  .arg(cote.Table, ListeTypes(types), a, b),
              {c.Au});
    // A deposit invoice and the invoice deducting it go or stay together.
    Liens(c.Noeuds, cote.Prefixe, cote.Prefixe,
          QStringLiteral("SELECT ID_PIECE, ID_DEDUITE_PAR FROM %1 WHERE ID_DEDUITE_PAR IS NOT NULL AND DATE_PIECE <= ?")
              .arg(cote.Table),
          true, {c.Au});
}

void RetenuesFacturation(TxCandidatsPurge& c, const TxCumulsPurge& cumuls)
{
    // Runs before the closure, so that records tied to a held invoice are kept along with it.
    const QVector<qint64> ids = c.Noeuds.Ids(QStringLiteral("V:"));
    if (ids.isEmpty() || !GRetenue)
        return;
    QVector<qint64> factures;
    const QString sql = QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE IN (%1) AND ID_PIECE IN (%s)")
                            .arg(ListeTypes(FinancieresVente));
    ParcourirParLots(sql, ids, [&](TxRequete& q) {
        for (bool ok = q.Ouvrir(); ok && !q.Eof(); q.Suivant())
            factures << q.Champ(0).Entier64();
    });
    for (qint64 id : factures) {
        const QString motif = GRetenue(id);
        if (motif.isEmpty())
            continue;
        c.Noeuds.Retirer(Cle(QStringLiteral("V:"), id));
        ++c.NbRetenuesFe;
        // Reasons are grouped by their exact text in the order first met: three invoices held for
        // the same reason give one journal line with the number 3.
        auto it = std::find_if(c.Motifs.begin(), c.Motifs.end(), [&](const auto& p) { return p.first == motif; });
        if (it == c.Motifs.end())
            c.Motifs.append({motif, 1});
        else
            ++it->second;
    }
    for (const auto& [motif, nb] : c.Motifs)
        cumuls.Journaliser(Format(TraduirePluriel(QStringLiteral("%d facture retenue : %s"), QStringLiteral("%d factures retenues : %s"), nb),
                                  {nb, motif}));
}

void CandidatsReglements(TxCandidatsPurge& c, const TxCote& cote, bool option, const QString& condition)
{
    // An option left unticked or an empty condition adds no candidate, but the links below are
    // laid all the same. They are what keeps documents whose payments stay: if payment RC:7
    // settles V:12 and is not a candidate, V:12 must not go.
    if (option && !condition.isEmpty())
        Candidats(c.Noeuds, cote.PrefixeReglement,
                  QStringLiteral("SELECT R.ID_REGLEMENT FROM %1 R WHERE R.DATE_REGLEMENT <= ? AND %2")
                      .arg(cote.Reglements, condition),
                  {c.Au});
    // No date filter here: a payment made after the limit must still hold the older document it
    // settles.
    Liens(c.Noeuds, cote.PrefixeReglement, cote.Prefixe,
          QStringLiteral("SELECT A.ID_REGLEMENT, E.ID_PIECE FROM %1 A JOIN %2 E ON E.ID_ECHEANCE = A.ID_ECHEANCE")
              .arg(cote.Affectations, cote.Echeances),
          true);
    // One way only: a document named by a payment needs that payment to go, while the payment may
    // go without the document.
    Liens(c.Noeuds, cote.Prefixe, cote.PrefixeReglement,
          QStringLiteral("SELECT ID_PIECE, ID_REGLEMENT FROM %1 WHERE ID_PIECE IS NOT NULL").arg(cote.Reglements), false);
    // A payment and the one that cancels it leave together or not at all; one without the other
    // would distort the totals.
    Liens(c.Noeuds, cote.PrefixeReglement, cote.PrefixeReglement,
          QStringLiteral("SELECT ID_ANNULE, ID_REGLEMENT FROM %1 WHERE ID_ANNULE IS NOT NULL").arg(cote.Reglements),
          true);
}

void CandidatsLots(TxCandidatsPurge& c, const QString& prefixe, const QString& table, const QString& id,
                   const QString& date, const QString& reglements, const QString& lien, const QString& prefixeReg)
{
    Candidats(c.Noeuds, prefixe, QStringLiteral("SELECT %1 FROM %2 WHERE %3 <= ?").arg(id, table, date), {c.Au});
    // The batch requires each of its payments, not the reverse: a payment may go while its batch
    // stays, but a batch never goes while one of its payments remains.
    Liens(c.Noeuds, prefixe, prefixeReg,
          QStringLiteral("SELECT %1, ID_REGLEMENT FROM %2 WHERE %1 IS NOT NULL").arg(lien, reglements), false);
}

void CandidatsRelances(TxCandidatsPurge& c)
{
    // Outer joins keep a reminder that has no line, or whose documents no longer exist: it comes
    // back with a NULL document and is a candidate with no requirement.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT R.ID_RELANCE, P.ID_PIECE FROM RELANCES_CLIENTS R"
        " LEFT JOIN RELANCES_CLIENTS_LIGNES L ON L.ID_RELANCE = R.ID_RELANCE"
        " LEFT JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE"
        " WHERE R.PREPAREE_LE < ? ORDER BY R.ID_RELANCE"));
    q->Lier(0, QDateTime(c.Au.addDays(1), QTime(0, 0)));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        const QString r = Cle(QStringLiteral("REL:"), q->Champ(0).Entier64());
        c.Noeuds.Candidat(r);
        // A reminder covering several documents returns one row for each and collects a
        // requirement from each, so one kept document is enough to keep it.
        if (!q->Champ(1).EstNull())
            c.Noeuds.Exiger(r, Cle(QStringLiteral("V:"), q->Champ(1).Entier64()));
    }
}

void CandidatsTransferts(TxCandidatsPurge& c)
{
    // The count tells whether the element's record still exists. A transfer holding sale 12, still
    // there, and sale 9, already gone, must wait for V:12 only.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.ID_TRANSFERT, TRIM(E.NATURE), E.ID_ELEMENT,"
        " CASE TRIM(E.NATURE)"
        "  WHEN 'VENTE' THEN (SELECT COUNT(*) FROM PIECES_VENTE X WHERE X.ID_PIECE = E.ID_ELEMENT)"
        "  WHEN 'ACHAT' THEN (SELECT COUNT(*) FROM PIECES_ACHAT X WHERE X.ID_PIECE = E.ID_ELEMENT)"
        "  WHEN 'REG_CLIENT' THEN (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS X WHERE X.ID_REGLEMENT = E.ID_ELEMENT)"
        "  WHEN 'REG_FOU' THEN (SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS X WHERE X.ID_REGLEMENT = E.ID_ELEMENT)"
        "  WHEN 'REMISE' THEN (SELECT COUNT(*) FROM REMISES_BANQUE X WHERE X.ID_REMISE = E.ID_ELEMENT)"
        "  ELSE 0 END"
        " FROM TRANSFERTS_COMPTA T LEFT JOIN TRANSFERTS_COMPTA_ELEMENTS E ON E.ID_TRANSFERT = T.ID_TRANSFERT"
        " WHERE T.DATE_AU <= ? ORDER BY T.ID_TRANSFERT"));
    q->Lier(0, c.Au);
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("VENTE"), QStringLiteral("V:")},       {QStringLiteral("ACHAT"), QStringLiteral("A:")},
        {QStringLiteral("REG_CLIENT"), QStringLiteral("RC:")}, {QStringLiteral("REG_FOU"), QStringLiteral("RF:")},
        {QStringLiteral("REMISE"), QStringLiteral("REM:")}};
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        const QString t = Cle(QStringLiteral("TRF:"), q->Champ(0).Entier64());
        c.Noeuds.Candidat(t);
        // Covers a transfer without elements, a record that has disappeared and an unknown nature,
        // which the query counts as 0. The transfer is already a candidate at this point, and such
        // a row adds no requirement.
        if (q->Champ(2).EstNull() || q->Champ(3).Entier64() <= 0)
            continue;
        const QString p = prefixes.value(q->Champ(1).Texte());
        if (!p.isEmpty())
            c.Noeuds.Exiger(t, Cle(p, q->Champ(2).Entier64()));
    }
}

} // namespace

void DefinirRetenueFacture(TxRetenueFacture retenue) { GRetenue = std::move(retenue); }

// The last 31 December that is both within the limit and in an archived year. A limit of
// 15/06/2024 with 2023 archived gives 31/12/2023; 31/12/2024 with 2022 archived gives 31/12/2022.
// An invalid date means that no customer payment may go.
QDate PlafondReglementsClients(const QDate& au, int anneeArchivee)
{
    if (anneeArchivee <= 0 || !au.isValid())
        return {};
    int y = au.year();
    if (QDate(y, 12, 31) > au)
        --y;
    y = std::min(y, anneeArchivee);
    return y >= 1900 ? QDate(y, 12, 31) : QDate();
}

// Walks the validated payments that follow the current anchor, in chain order, and moves the
// future anchor along as long as they are in the set. After an anchor at 10, with 11, 12 and 14
// selected but not 13, it stops at 12 and withdraws 14. Returns true when it withdrew something,
// as the set must then be closed again.
bool PoserAncre(TxCandidatsPurge& c)
{
    // Reset at each call: an earlier pass may have reached further than the set now allows.
    c.Ancre = {};
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT R.ID_REGLEMENT, R.ORDRE_CHAINE, TRIM(R.NUMERO), TRIM(R.EMPREINTE) FROM REGLEMENTS_CLIENTS R"
        " WHERE R.VALIDE_LE IS NOT NULL AND R.ORDRE_CHAINE >"
        " (SELECT ANCRE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1) ORDER BY R.ORDRE_CHAINE"));
    bool continu = true;
    bool retire = false;
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        const QString cle = Cle(QStringLiteral("RC:"), q->Champ(0).Entier64());
        if (continu && c.Noeuds.Dedans(cle)) {
            c.Ancre = {q->Champ(0).Entier64(), q->Champ(1).Entier64(), q->Champ(2).Texte(), q->Champ(3).Texte()};
            continue;
        }
        // The first payment that stays ends the run for good; those selected after it are
        // withdrawn, since the anchor cannot pass over a kept one.
        continu = false;
        if (c.Noeuds.Dedans(cle)) {
            c.Noeuds.Retirer(cle);
            retire = true;
        }
    }
    return retire;
}

void PassesDeCloture(TxCandidatsPurge& c)
{
    // Each pass after the first takes a payment out, so the loop ends.
    c.NbPasses = 0;
    // Withdrawing a payment can bring back the invoice it settles, and with it another payment
    // lower in the chain, which shortens the run again. The set and the anchor agree only once
    // PoserAncre withdraws nothing.
    do {
        ++c.NbPasses;
        c.Noeuds.PointFixe();
    } while (PoserAncre(c));
}

void ChoisirCandidats(TxCandidatsPurge& c, const TxCumulsPurge& cumuls)
{
    CandidatsPieces(c, Vente(), c.TypesVente, FinancieresVente);
    CandidatsPieces(c, Achat(), c.TypesAchat, FinancieresAchat);
    if (c.Params.TransferesSeulement)
        RetenuesFacturation(c, cumuls);
    c.PlafondReglements = PlafondReglementsClients(c.Au, c.AnneeArchivee);

    // Left empty when there is no ceiling, which CandidatsReglements takes as no customer payment
    // at all, even with the option ticked.
    QString condClients;
    if (c.PlafondReglements.isValid()) {
        condClients = QStringLiteral("R.VALIDE_LE IS NOT NULL AND R.DATE_REGLEMENT <= %1").arg(Litteral(c.PlafondReglements));
        // A customer payment also counts as transferred when the bank deposit it belongs to was,
        // even if it has no element of its own.
        if (c.Params.TransferesSeulement)
            condClients += QStringLiteral(
                " AND (EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS T WHERE T.NATURE = 'REG_CLIENT'"
                " AND T.ID_ELEMENT = R.ID_REGLEMENT) OR (R.ID_REMISE IS NOT NULL AND EXISTS (SELECT 1 FROM"
                " TRANSFERTS_COMPTA_ELEMENTS T WHERE T.NATURE = 'REMISE' AND T.ID_ELEMENT = R.ID_REMISE)))");
    }
    CandidatsReglements(c, Vente(), c.Params.ReglementsClients, condClients);
    QString condFou = QStringLiteral("TRUE");
    // TransfererFournisseurs decides whether the restriction reaches supplier payments. Without it
    // the limit date alone selects them; the archived-year ceiling does not apply to them in
    // either case.
    if (c.Params.TransferesSeulement && c.TransfererFournisseurs)
        condFou = QStringLiteral("EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS T WHERE T.NATURE = 'REG_FOU'"
                                 " AND T.ID_ELEMENT = R.ID_REGLEMENT)");
    CandidatsReglements(c, Achat(), c.Params.ReglementsFournisseurs, condFou);

    if (c.Params.Remises)
        CandidatsLots(c, QStringLiteral("REM:"), QStringLiteral("REMISES_BANQUE"), QStringLiteral("ID_REMISE"),
                      QStringLiteral("DATE_REMISE"), QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REMISE"),
                      QStringLiteral("RC:"));
    if (c.Params.Prelevements)
        CandidatsLots(c, QStringLiteral("PRE:"), QStringLiteral("LOTS_PRELEVEMENT"), QStringLiteral("ID_LOT"),
                      QStringLiteral("DATE_PRELEVEMENT"), QStringLiteral("REGLEMENTS_CLIENTS"),
                      QStringLiteral("ID_PRELEVEMENT"), QStringLiteral("RC:"));
    if (c.Params.Virements)
        CandidatsLots(c, QStringLiteral("VIR:"), QStringLiteral("LOTS_VIREMENT"), QStringLiteral("ID_LOT"),
                      QStringLiteral("DATE_EXECUTION"), QStringLiteral("REGLEMENTS_FOURNISSEURS"),
                      QStringLiteral("ID_VIREMENT"), QStringLiteral("RF:"));
    if (c.Params.Relances)
        CandidatsRelances(c);
    if (c.Params.TransfertsCompta)
        CandidatsTransferts(c);
    // Comes last, once the candidates and links are all known: a link added afterwards would not
    // be taken into account.
    PassesDeCloture(c);
}

} // namespace zov
