/*
 * Gives the migrated invoices and credit notes their payment schedules, then makes each schedule
 * add up to the net of its document. ChargerEcheances attaches the old rows to documents through
 * the Pieces map, so the headers must be taken over first, and creates one instalment at the net
 * where the old product had none. AjusterEcheances then compares the stored sums with the stored
 * nets and corrects those that differ. Both rely on one sign rule: a credit note has a positive
 * net and negative instalments.
 */
#include "migration/EcheancesDocuments.h"

#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Documents.h"
#include "migration/Fiches.h"

#include <algorithm>

namespace zov {

namespace {

const QString Marque = QStringLiteral("VELCOR");

// The document of an old schedule row: its own letter first, then the
// letters under which the old product may have filed the same number.
const TxPiece* PieceDeLEcheance(const TxEtatDocuments& e, const QString& lettre, const QString& numero)
{
    // The result points into the hash, so it holds only as long as Pieces is not changed.
    auto it = e.Pieces.constFind(ClePiece(lettre, numero));
    if (it != e.Pieces.constEnd())
        return &*it;
    // A row marked F for number 120 whose document was filed as E|120 misses F and A, then finds
    // E. The first hit wins, and its letter may differ from the row's, so the caller looks at the
    // kind of the document found.
    for (const char* autre : {"F", "A", "E", "K"}) {
        it = e.Pieces.constFind(ClePiece(QString::fromLatin1(autre), numero));
        if (it != e.Pieces.constEnd())
            return &*it;
    }
    return nullptr;
}

} // namespace

void TrierEcheances(QVector<TxEch>& l)
{
    // Numbers are compared as text, so "10" comes before "9". That does no harm: what matters is
    // that the rows of one document stand together in the order of NLigne, because they are
    // renumbered in that order. Rows equal on all three keys stay as they were read.
    std::stable_sort(l.begin(), l.end(), [](const TxEch& a, const TxEch& b) {
        if (a.TypeDoc != b.TypeDoc)
            return a.TypeDoc < b.TypeDoc;
        // Upper-cased as in ClePiece, so two spellings of one number are sorted as one document.
        const QString na = xMajuscules(a.Numero), nb = xMajuscules(b.Numero);
        if (na != nb)
            return na < nb;
        return a.NLigne < b.NLigne;
    });
}

void ChargerEcheances(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    TxSource& s = c.Source;
    TxEtatDocuments& e = EtatDocuments(c);
    // The list of types follows p0 to p5, and poser fills the same positions by index; a change to
    // the columns must be made in all three places.
    TxIns lot(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) "
                             "VALUES (:p0, :p1, :p2, :p3, :p4, :p5)"),
              {tpGrandEntier, tpEntier, tpEntier, tpDate, tpMontant, tpTexte});
    QSet<int64_t> avecEcheance;
    // The last instalment number given to each document id.
    QHash<int64_t, int32_t> dernier;
    int64_t sautees = 0;

    const auto poser = [&](const TxPiece& p, int32_t numero, Monnaie montant, DateHeure date) {
        lot.Entier(0, p.Id);
        lot.Entier(1, numero);
        lot.Entier(2, p.IdTiers);
        lot.DateH(3, date);
        // A credit note's 120.00 is stored as -120.00, and an amount that is already negative is
        // kept, so it is not turned back to positive.
        lot.Montant(4, p.Avoir && montant > Monnaie() ? -montant : montant);
        // The columns read from the old schedule hold no payment mode, so each instalment takes
        // the document's.
        lot.Chaine(5, p.ModeReglement, 20);
        lot.Suivante();
        ++e.NbEcheances;
    };

    const QString table = QStringLiteral("EcheancierDocument");
    // Without the old table, each invoice or credit note with a net gets its single instalment
    // from the second loop.
    if (s.ATable(s.Gestion(), table)) {
        QVector<TxEch> echeances;
        std::unique_ptr<TxLecteur> l = s.Lire(
            s.Gestion(),
            TxRequeteAccess(table).Colonnes({QStringLiteral("TypeDoc"), QStringLiteral("NumeroDoc"), QStringLiteral("NLigne"),
                                             QStringLiteral("MontantEcheance"), QStringLiteral("DateEcheance")}),
            table);
        for (; !l->Fin(); l->Suivant()) {
            TxEch x;
            x.TypeDoc = xMajuscules(l->S(QStringLiteral("TypeDoc")));
            x.Numero = l->S(QStringLiteral("NumeroDoc"));
            x.NLigne = l->E(QStringLiteral("NLigne"));
            // Rounding row by row can move the sum away from the net: three instalments of 33.333
            // become 99.99 for a net of 100.00. AjusterEcheances then raises the last one to
            // 33.34.
            x.Montant = xArrondirCentime(l->N(QStringLiteral("MontantEcheance")));
            x.Date = l->D(QStringLiteral("DateEcheance"));
            echeances << x;
        }
        l->Fermer();
        TrierEcheances(echeances);
        for (const TxEch& x : echeances) {
            if (!EstFactureOuAvoir(TypePieceDeLettre(x.TypeDoc))) {
                ++sautees;
                continue;
            }
            const TxPiece* p = PieceDeLEcheance(e, x.TypeDoc, x.Numero);
            if (!p || !EstFactureOuAvoir(p->TypeZov)) {
                r.Avertir(QStringLiteral("échéance du document ") + x.TypeDoc + u' ' + x.Numero + QStringLiteral(" : document absent"));
                continue;
            }
            // Numbered from 1 instead of taking NLigne over, so old numbers 3, 3 and 7 become 1, 2
            // and 3, with no gap or duplicate within a document.
            const int32_t numero = dernier.value(p->Id, 0) + 1;
            dernier.insert(p->Id, numero);
            // A row without a date falls due on the document's own date.
            poser(*p, numero, x.Montant, x.Date.Jours() != 0 ? x.Date : p->DatePiece);
            avecEcheance.insert(p->Id);
        }
        s.Classer(s.Gestion(), table,
                  QStringLiteral("échéances des factures et des avoirs (celles des devis : non reprises, un devis n'a pas d'échéance)"), true);
    }

    // A net of zero is left without a schedule, which the final check accepts because a missing
    // sum counts as 0. The order of the hash does not matter, since each document gets one row
    // numbered 1.
    for (const TxPiece& p : std::as_const(e.Pieces)) {
        if (!EstFactureOuAvoir(p.TypeZov) || avecEcheance.contains(p.Id) || p.Net.EstNul())
            continue;
        poser(p, 1, p.Net, p.DatePiece);
        ++e.NbEcheancesAuNet;
    }
    // Sends the rows still waiting in the batch, which would otherwise be missing from the sums
    // AjusterEcheances reads.
    lot.Poser();
    if (sautees > 0)
        r.Noter(xAccorder(sautees,
                          QStringLiteral("  %d échéance de devis, de bons de livraison ou d'ordres de réparation non reprise (seule une "
                                         "facture ou un avoir a des échéances)"),
                          QStringLiteral("  %d échéances de devis, de bons de livraison ou d'ordres de réparation non reprises (seule une "
                                         "facture ou un avoir a des échéances)"),
                          {QString::number(sautees)}));
}

void AjusterEcheances(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    TxEtatDocuments& e = EtatDocuments(c);
    struct TxEcart {
        int64_t Id;
        QString Type;
        QString Numero;
        Monnaie Net;
        Monnaie Somme;
        Monnaie Derniere;
    };
    QVector<TxEcart> ecarts;
    {
        // The differences are copied to a list and the query is released at the end of this block,
        // before the updates touch the table it reads. The join leaves out documents without
        // instalments. The net is read with its sign changed for a credit note, to compare with
        // negative amounts.
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, IIF(P.TYPE_PIECE = 'AVOCLI', -P.NET_A_PAYER, P.NET_A_PAYER),  SUM(E.MONTANT), "
            "(SELECT FIRST 1 X.MONTANT FROM PIECES_VENTE_ECHEANCES X WHERE X.ID_PIECE = P.ID_PIECE ORDER BY X.NUMERO DESC)  "
            "FROM PIECES_VENTE P JOIN PIECES_VENTE_ECHEANCES E ON E.ID_PIECE = P.ID_PIECE  "
            "WHERE P.REPRISE = :R AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI')  GROUP BY P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.NET_A_PAYER  "
            "HAVING SUM(E.MONTANT) <> IIF(P.TYPE_PIECE = 'AVOCLI', -P.NET_A_PAYER, P.NET_A_PAYER)"));
        q->Lier(QStringLiteral("R"), Marque);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ecarts.push_back({q->Champ(0).Entier64(), q->Champ(1).Texte().trimmed(), q->Champ(2).Texte().trimmed(), q->Champ(3).Devise(),
                              q->Champ(4).Devise(), q->Champ(5).Devise()});
    }
    for (const TxEcart& x : ecarts) {
        // For a net of 120.00 and instalments of 50.00 and 50.00, the last becomes 50.00 + 20.00 =
        // 70.00.
        const Monnaie nouvelle = x.Derniere + (x.Net - x.Somme);
        // For a net of 90.00 and instalments of 100.00 and 20.00, the last would become -10.00,
        // against the sign of the net, so the schedule is rebuilt. A last instalment brought to
        // zero is refused as well.
        const bool memeSigne = !nouvelle.EstNul() && ((nouvelle.Unites() > 0) == (x.Net.Unites() > 0));
        const QVariant id = QVariant::fromValue(qlonglong(x.Id));
        if (memeSigne) {
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = ? WHERE ID_PIECE = ? AND NUMERO = (SELECT MAX(X.NUMERO) "
                                                "FROM PIECES_VENTE_ECHEANCES X WHERE X.ID_PIECE = ?)"),
                                 {QVariant::fromValue(nouvelle), id, id});
            r.Avertir(xFormat(QStringLiteral("%s %s : échéancier de %s pour un net de %s, la dernière échéance absorbe l'écart"),
                              {x.Type, x.Numero, xFormaterMontant(x.Somme), xFormaterMontant(x.Net)}));
        } else {
            // The lowest-numbered instalment stays and keeps its date. It is then the document's
            // only row, so the next update needs no test on NUMERO.
            Connexion().Executer(QStringLiteral("DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? AND NUMERO > (SELECT MIN(X.NUMERO) FROM "
                                                "PIECES_VENTE_ECHEANCES X WHERE X.ID_PIECE = ?)"),
                                 {id, id});
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = ? WHERE ID_PIECE = ?"), {QVariant::fromValue(x.Net), id});
            r.Avertir(xFormat(QStringLiteral("%s %s : échéancier de %s pour un net de %s, refait en une échéance au net"),
                              {x.Type, x.Numero, xFormaterMontant(x.Somme), xFormaterMontant(x.Net)}));
        }
        ++e.NbEcheancesAjustees;
    }
    // Counted again because a rebuilt schedule may have lost rows since poser counted them.
    e.NbEcheances = xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES"));
    // Run after the corrections, so a deleted instalment cannot supply the earliest date. A
    // document without instalments gets NULL.
    Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE P SET DATE_ECHEANCE = (SELECT MIN(E.DATE_ECHEANCE) FROM PIECES_VENTE_ECHEANCES E "
                                        "WHERE E.ID_PIECE = P.ID_PIECE) WHERE P.REPRISE = ? AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI')"),
                         {Marque});
}

} // namespace zov
