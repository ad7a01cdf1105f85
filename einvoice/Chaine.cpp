/*
 * Finds the documents that the electronic form of a sales document has to cite, along with the
 * delivery notes it took over and the nature of what it came from. LiensDe follows the links in
 * the database and completes them with those kept in FE_CHAINE and FE_CHAINE_PIECES;
 * PoserCitations turns the result into entries of the invoice context. FigerLesChaines fills these
 * two tables for the documents whose links run through a given set of ids. It reads the links
 * through LiensDe, so it has to run while the documents of that set can still be read.
 */
#include "einvoice/Chaine.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/OriginesPiece.h"

#include <QSet>

#include <algorithm>

namespace zov {

// One entry per number; the first one stays, with its date. LiensDe adds the live links before the
// kept ones, so the live date wins.
void TxLiensChaine::Citer(const QString& numero, DateHeure date)
{
    for (const TxRefChaine& r : std::as_const(Citees))
        if (r.Numero == numero)
            return;
    Citees << TxRefChaine{numero, date};
}

// Stricter than Citer: only the same number with the same date is a duplicate. Two entries that
// share a number but differ in date both stay, and both dates count for the delivery period.
void TxLiensChaine::Reprendre(const QString& numero, DateHeure date)
{
    for (const TxRefChaine& r : std::as_const(Bons))
        if (r.Numero == numero && r.Date == date)
            return;
    Bons << TxRefChaine{numero, date};
}

// Looks at the number alone. LiensDe uses it to pass over a kept delivery note that the live links
// already gave, even when the dates differ.
bool TxLiensChaine::AUnBon(const QString& numero) const
{
    for (const TxRefChaine& r : Bons)
        if (r.Numero == numero)
            return true;
    return false;
}

// References without a number do not count, in line with FigerLesChaines, which does not store
// them. Otherwise a document could get a row in FE_CHAINE that says nothing.
bool TxLiensChaine::EstVide() const
{
    if (!NatureOrigine.isEmpty())
        return false;
    for (const QVector<TxRefChaine>* refs : {&Citees, &Bons})
        for (const TxRefChaine& r : *refs)
            if (!r.Numero.isEmpty())
                return false;
    return true;
}

namespace TxFactureElectronique {

namespace {

// Ids go to the database at most this many in one IN list (Firebird 3 takes 1,500).
constexpr qsizetype TailleLot = 500;

using TxIds = QSet<qint64>;

// The ids from debut up to but not including fin, as "12,15,18". They are put into the SQL text
// itself, which works without quoting because they are integers.
QString Liste(const QVector<qint64>& ids, qsizetype debut, qsizetype fin)
{
    QStringList t;
    t.reserve(fin - debut);
    for (qsizetype i = debut; i < fin; ++i)
        t << QString::number(ids[i]);
    return t.join(u',');
}

// Runs the query once per batch of ids, every "%s" replaced by the batch;
// the non-null values of the first column, in the order read.
QVector<qint64> ParLots(const QString& sql, const QVector<qint64>& ids)
{
    QVector<qint64> r;
    // With 1,200 ids the batches are 0 to 499, 500 to 999 and 1,000 to 1,199. No ids means no
    // query at all, which also avoids an empty IN (), a syntax error in SQL.
    for (qsizetype debut = 0; debut < ids.size(); debut += TailleLot) {
        const QString lot = Liste(ids, debut, qMin(debut + TailleLot, ids.size()));
        // The replacement works on a copy, since the template is needed again for the next batch.
        // Both halves of a UNION receive the same batch.
        auto q = Connexion().Requete(QString(sql).replace(QStringLiteral("%s"), lot));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            if (!q->Champ(0).EstNull())
                r << q->Champ(0).Entier64();
    }
    return r;
}

// A QSet has no stable order; sorting makes the batches, and so the results, come in the same
// order from run to run.
QVector<qint64> Trie(const TxIds& ids)
{
    QVector<qint64> v(ids.cbegin(), ids.cend());
    std::sort(v.begin(), v.end());
    return v;
}

// The documents that name one of the ids as their origin, in the header or on a line. One found in
// several batches appears once, thanks to the set.
TxIds Enfants(const TxIds& ids)
{
    const QVector<qint64> r =
        ParLots(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE ID_PIECE_ORIGINE IN (%s) "
                               "UNION SELECT ID_PIECE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE_ORIGINE IN (%s)"),
                Trie(ids));
    return TxIds(r.cbegin(), r.cend());
}

// The opposite step: the origins named by the header or the lines of the given documents. Null
// origins are dropped by ParLots.
TxIds Parents(const TxIds& ids)
{
    const QVector<qint64> r =
        ParLots(QStringLiteral("SELECT ID_PIECE_ORIGINE FROM PIECES_VENTE WHERE ID_PIECE IN (%s) "
                               "UNION SELECT ID_PIECE_ORIGINE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE IN (%s)"),
                Trie(ids));
    return TxIds(r.cbegin(), r.cend());
}

// Adds ids to the candidates, except those of the given set itself, for which no links are to be
// kept.
void Joindre(TxIds& candidats, const TxIds& ids, const TxIds& purges)
{
    for (qint64 id : ids)
        if (!purges.contains(id))
            candidats.insert(id);
}

// The origins of a document: its header's, then its lines', each once.
QVector<qint64> Origines(const TxPieceVente& piece)
{
    QVector<qint64> r;
    const auto noter = [&](qint64 id) {
        // Zero or less means no origin. The list is searched rather than replaced by a set because
        // the order matters: the header's origin must stay first.
        if (id > 0 && !r.contains(id))
            r << id;
    };
    noter(piece.IdPieceOrigine);
    for (const TxLigneVente& l : piece.Lignes)
        noter(l.IdPieceOrigine);
    return r;
}

// The numbered, not cancelled customer invoices that took over lines of the
// document, in id order. The issued ids go in batches: there may be more
// than one IN list holds.
QVector<qint64> FacturesIssuesDe(qint64 idPiece)
{
    const QVector<qint64> issues = TxPiecesVente::PiecesIssuesParLignes(idPiece);
    return ParLots(QStringLiteral("SELECT P.ID_PIECE FROM PIECES_VENTE P WHERE P.ID_PIECE IN (%s) AND P.TYPE_PIECE = 'FACCLI' "
                                  "AND P.NUMERO IS NOT NULL AND COALESCE(P.SUIVI, '') <> 'ANNULE' ORDER BY P.ID_PIECE"),
                   issues);
}

// Adds an earlier invoice to the context, once per number. A document without a number cannot be
// cited, so it is noted as a gap instead of being dropped in silence.
void Citer(TxFeContexte& c, const TxRefChaine& r)
{
    if (r.Numero.isEmpty()) {
        c.NoterManque(QStringLiteral("document cité sans numéro (BT-25)"));
        return;
    }
    for (const TxFeFactureAnterieure& fa : std::as_const(c.FacturesAnterieures))
        if (fa.Numero == r.Numero)
            return;
    c.FacturesAnterieures << TxFeFactureAnterieure{r.Numero, r.Date};
}

QString Texte(Monnaie m) { return FormaterAuPlus(m.VersDouble(), 4); }

} // namespace

bool LirePieceCitee(qint64 id, TxPieceCitee& piece)
{
    // Cleared first, because callers reuse one variable in their loops: after a failed read it
    // must not still hold the previous document.
    piece = TxPieceCitee();
    if (id <= 0)
        return false;
    auto q = Connexion().Requete(QStringLiteral("SELECT TYPE_PIECE, NUMERO, COALESCE(INDICE, 1), DATE_PIECE, DATE_LIVRAISON, "
                                                "COALESCE(ID_PIECE_ORIGINE, 0), TOTAL_TTC FROM PIECES_VENTE WHERE ID_PIECE = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    if (!q->Ouvrir())
        return false;
    piece.Id = id;
    piece.TypePiece = Rogner(q->Champ(0).Texte());
    piece.Numero = Rogner(q->Champ(1).Texte());
    const int indice = q->Champ(2).Entier();
    // A revision above 1 becomes part of the number, on two digits: number F100 with revision 3
    // reads "F100.03". Revision 1, or none, adds nothing, and a blank number stays blank so that
    // the tests for a missing number still work.
    if (!piece.Numero.isEmpty() && indice > 1)
        piece.Numero += QStringLiteral(".%1").arg(indice, 2, 10, QLatin1Char('0'));
    piece.DatePiece = q->Champ(3).Date().SansHeure();
    piece.DateLivraison = q->Champ(4).Date().SansHeure();
    piece.IdOrigine = q->Champ(5).Entier64();
    piece.TotalTtc = q->Champ(6).Devise();
    return true;
}

// "B" for goods, "S" for services, "M" for both. Empty when there is no id, no such document, or
// neither kind in it.
QString NatureDe(qint64 id)
{
    if (id <= 0)
        return {};
    const TxPieceVente p = TxPiecesVente::Charger(id);
    if (!p.Existant)
        return {};
    bool biens = false, services = false;
    NaturesPiece(p, NaturesArticles(p), biens, services);
    if (biens && services)
        return QStringLiteral("M");
    if (services)
        return QStringLiteral("S");
    if (biens)
        return QStringLiteral("B");
    return {};
}

// Gathers the links according to the type of the document, then fills the gaps from the kept rows.
// Live links come first on purpose, as the kept ones are there for documents that can no longer be
// followed.
TxLiensChaine LiensDe(const TxPieceVente& piece)
{
    TxLiensChaine l;
    const QVector<qint64> origines = Origines(piece);
    TxPieceCitee o;
    if (piece.EstAvoir()) {
        for (qint64 id : origines) {
            if (!LirePieceCitee(id, o))
                continue;
            if (o.TypePiece == u"FACCLI") {
                l.Citer(o.Numero, o.DatePiece);
            } else if (o.TypePiece == u"BRCLI") {
                // A BRCLI origin is not an invoice, so the way leads through its lines to the
                // documents they came from, then to the invoices issued from those. If its lines
                // came from document 12, invoiced by 30 and 31, the credit note cites both.
                QVector<qint64> bons;
                {
                    auto q = Connexion().Requete(QStringLiteral("SELECT DISTINCT ID_PIECE_ORIGINE FROM PIECES_VENTE_LIGNES "
                                                                "WHERE ID_PIECE = :ID AND ID_PIECE_ORIGINE IS NOT NULL"));
                    q->Lier(QStringLiteral("ID"), id);
                    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
                        bons << q->Champ(0).Entier64();
                }
                TxPieceCitee f;
                for (qint64 bon : std::as_const(bons))
                    for (qint64 facture : FacturesIssuesDe(bon))
                        if (LirePieceCitee(facture, f))
                            l.Citer(f.Numero, f.DatePiece);
            }
        }
    } else if (piece.EstAvoirAcompte()) {
        for (qint64 id : origines)
            if (LirePieceCitee(id, o) && o.TypePiece == u"ACOCLI") {
                l.Citer(o.Numero, o.DatePiece);
                // The nature is that of the document behind the deposit invoice, not of the
                // deposit itself. With several deposits, the first one that gives a nature
                // decides.
                if (l.NatureOrigine.isEmpty())
                    l.NatureOrigine = NatureDe(o.IdOrigine);
            }
    } else if (piece.EstAcompte()) {
        l.NatureOrigine = NatureDe(piece.IdPieceOrigine);
    } else if (piece.EstFacture()) {
        // An invoice cites nothing here; it takes over its BLCLI origins, each with its delivery
        // date or, failing that, the date of the document.
        for (qint64 id : origines)
            if (LirePieceCitee(id, o) && o.TypePiece == u"BLCLI")
                l.Reprendre(o.Numero, o.DateLivraison.EstVide() ? o.DatePiece : o.DateLivraison);
    }

    // A document not yet saved has no id and so no kept links. The LEFT JOIN still returns one row
    // when only a nature was kept; its SORTE is null, and the loop then reads the nature and moves
    // on.
    if (piece.Id > 0) {
        auto q = Connexion().RequeteGardee(QStringLiteral("SELECT C.NATURE_ORIGINE, P.SORTE, P.NUMERO, P.DATE_PIECE FROM FE_CHAINE C "
                                                    "LEFT JOIN FE_CHAINE_PIECES P ON P.ID_PIECE = C.ID_PIECE "
                                                    "WHERE C.ID_PIECE = :ID ORDER BY P.ORDRE"));
        q->Lier(QStringLiteral("ID"), piece.Id);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            if (l.NatureOrigine.isEmpty() && !q->Champ(0).EstNull())
                l.NatureOrigine = Rogner(q->Champ(0).Texte());
            if (q->Champ(1).EstNull())
                continue;
            const TxRefChaine r{Rogner(q->Champ(2).Texte()), q->Champ(3).Date().SansHeure()};
            if (Rogner(q->Champ(1).Texte()) == u"C")
                l.Citer(r.Numero, r.Date);
            else if (!l.AUnBon(r.Numero))
                l.Bons << r;
        }
    }
    return l;
}

// Carries the links into the context. Differences that a person should look at are added as noted
// gaps; nothing here stops the document.
void PoserCitations(const TxPieceVente& piece, TxFeContexte& contexte)
{
    const TxLiensChaine l = LiensDe(piece);
    if (piece.EstAvoir()) {
        for (const TxRefChaine& r : l.Citees)
            Citer(contexte, r);
    } else if (piece.EstAvoirAcompte()) {
        for (const TxRefChaine& r : l.Citees)
            Citer(contexte, r);
        // A nature already set in the context is respected here, whereas the deposit invoice below
        // overwrites it.
        if (contexte.NatureOrigine.isEmpty())
            contexte.NatureOrigine = l.NatureOrigine;
    } else if (piece.EstAcompte()) {
        contexte.NatureOrigine = l.NatureOrigine;
    } else if (piece.EstFacture()) {
        if (!piece.AcomptesFactures.EstNul()) {
            QVector<TxPieceCitee> acomptes;
            TxPieceCitee a;
            for (qint64 id : TxPiecesVente::AcomptesDeduits(piece.Id))
                if (LirePieceCitee(id, a))
                    acomptes << a;
            // The document deducts deposits but none can be found, so the gap is noted with the
            // amount deducted.
            if (acomptes.isEmpty()) {
                contexte.NoterManque(QStringLiteral("factures d'acompte déduites (%1) : aucune ne désigne cette facture, aucune citée (BT-25)")
                                         .arg(Texte(piece.AcomptesFactures)));
            } else {
                Monnaie somme;
                for (const TxPieceCitee& c : std::as_const(acomptes))
                    somme += c.TotalTtc;
                // Deposits of 300 and 200 found for a deduction of 600 give a noted gap of 500
                // against 600. Both are still cited, since a partial list tells more than none.
                if (!MontantsEgaux(somme, piece.AcomptesFactures))
                    contexte.NoterManque(QStringLiteral("factures d'acompte citées pour %1 TTC, le document en déduit %2")
                                             .arg(Texte(somme), Texte(piece.AcomptesFactures)));
                for (const TxPieceCitee& c : std::as_const(acomptes))
                    Citer(contexte, TxRefChaine{c.Numero, c.DatePiece});
            }
        }
        QVector<DateHeure> dates;
        for (const TxRefChaine& b : l.Bons)
            if (!b.Date.EstVide() && !dates.contains(b.Date))
                dates << b.Date;
        // The context has room for one delivery note number, so it is set only when there is
        // exactly one note.
        if (l.Bons.size() == 1)
            contexte.BonLivraison = l.Bons.first().Numero;
        // Equal dates count once and undated notes not at all. Two notes of 3 March give that
        // single date; notes of 3, 3 and 10 March give the period from 3 to 10 March. Without any
        // date the context is left as it was.
        if (dates.size() == 1) {
            contexte.DateLivraison = dates.first();
        } else if (dates.size() > 1) {
            contexte.LivraisonDu = *std::min_element(dates.cbegin(), dates.cend());
            contexte.LivraisonAu = *std::max_element(dates.cbegin(), dates.cend());
        }
    }
}

// Stores the links of the documents that depend on the given ids, and returns how many got a row.
// Documents already deposited, cancelled or taken over are left as they are.
int FigerLesChaines(const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return 0;
    const TxIds purges(ids.cbegin(), ids.cend());
    TxIds candidats;
    // Two steps down. A credit note on a deposit takes its nature from the origin of that deposit,
    // so if order 5 is in the set, deposit 8 made from it and credit note 9 made from 8 are both
    // concerned.
    const TxIds enfants = Enfants(purges);
    Joindre(candidats, enfants, purges);
    if (!enfants.isEmpty())
        Joindre(candidats, Enfants(enfants), purges);
    // Up one step and down two, for credit notes that reach an invoice through a BRCLI. If invoice
    // 30 came from document 12, and BRCLI 20 also came from 12, credit note 40 made from 20 cites
    // invoice 30 and must be found when 30 is in the set.
    const TxIds parents = Parents(purges);
    if (!parents.isEmpty()) {
        const TxIds freres = Enfants(parents);
        if (!freres.isEmpty())
            Joindre(candidats, Enfants(freres), purges);
    }
    if (candidats.isEmpty())
        return 0;

    // A document taken over carries a non-blank REPRISE, as the context reads it.
    const QVector<qint64> retenus = ParLots(
        QStringLiteral("SELECT P.ID_PIECE FROM PIECES_VENTE P WHERE P.ID_PIECE IN (%s) "
                       "AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI', 'ACOCLI', 'AVACLI') AND COALESCE(P.SUIVI, '') <> 'ANNULE' "
                       "AND TRIM(COALESCE(P.REPRISE, '')) = '' AND NOT EXISTS (SELECT 1 FROM FE_FLUX X "
                       "WHERE X.ID_PIECE = P.ID_PIECE AND X.DEPOSE_LE IS NOT NULL)"),
        Trie(candidats));

    int figes = 0;
    Connexion().DansTransaction([&] {
        // Set again inside the block, so that running it a second time would not add to an earlier
        // count.
        figes = 0;
        for (qint64 id : retenus) {
            const TxPieceVente p = TxPiecesVente::Charger(id);
            if (!p.Existant)
                continue;
            // Must come before the DELETE: LiensDe also reads the rows kept earlier, and these may
            // be the last trace of links that no longer exist elsewhere.
            const TxLiensChaine l = LiensDe(p);
            Connexion().Executer(QStringLiteral("DELETE FROM FE_CHAINE WHERE ID_PIECE = ?"), {id});
            if (l.EstVide())
                continue;
            Connexion().Executer(QStringLiteral("INSERT INTO FE_CHAINE (ID_PIECE, NATURE_ORIGINE) VALUES (?, ?)"),
                                 {id, TexteOuNull(l.NatureOrigine)});
            int ordre = 0;
            // The order number runs on through both calls, so two citations take 1 and 2 and the
            // first delivery note 3; LiensDe reads the rows back in that order. It tells them
            // apart by the letters, "C" for a citation and "L" for a delivery note.
            const auto ecrire = [&](const QVector<TxRefChaine>& refs, const char* sorte) {
                for (const TxRefChaine& r : refs)
                    if (!r.Numero.isEmpty())
                        Connexion().Executer(QStringLiteral("INSERT INTO FE_CHAINE_PIECES (ID_PIECE, ORDRE, SORTE, NUMERO, DATE_PIECE) "
                                                            "VALUES (?, ?, ?, ?, ?)"),
                                             {id, ++ordre, QString::fromLatin1(sorte), r.Numero.left(40), DateOuNull(r.Date)});
            };
            ecrire(l.Citees, "C");
            ecrire(l.Bons, "L");
            ++figes;
        }
    });
    return figes;
}

} // namespace TxFactureElectronique
} // namespace zov
