#include "data/documents/SoldePiece.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/StockPiece.h"
#include "data/documents/SuiviPiece.h"

#include <QHash>

namespace zov::TxPiecesVente {

namespace {

constexpr double Tolerance = 0.00005;

bool Considere(const TxLigneVente& l) { return l.EstArticle() && l.OrdreParent == 0; }

TxPieceVente ChargerPourSolde(qint64 idPiece, bool solder)
{
    TxPieceVente p = Charger(idPiece);
    if (!p.Existant)
        throw EZov(Traduire(QStringLiteral("Le document n'existe plus.")));
    if (p.EstBrouillon() || p.EstRemplacee() || Rogner(p.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
        throw EZov(solder ? Traduire(QStringLiteral("Un brouillon, un document remplacé ou annulé ne se solde pas."))
                          : Traduire(QStringLiteral("Un brouillon, un document remplacé ou annulé ne se dé-solde pas.")));
    ExigerProprietaire(idPiece);
    return p;
}

// The lines whose rest moves, each with the components that belong to it:
// lines that name it as parent, else the lines with a parent right under it
// (a component follows the last top-level article before it). The
// backorder update derives a kit's components from these alone, so nothing
// else of the document is counted, and settling and reopening move the same
// quantities.
QVector<TxLigneVente> LignesConcernees(const TxPieceVente& p, const QVector<qint64>& ids)
{
    QHash<int32_t, bool> parents; // order of each top-level article line: is it concerned
    for (const TxLigneVente& l : p.Lignes)
        if (Considere(l))
            parents.insert(l.Ordre, ids.contains(l.Id));
    QVector<TxLigneVente> r;
    bool suitUneConcernee = false;
    for (const TxLigneVente& l : p.Lignes) {
        if (Considere(l)) {
            suitUneConcernee = ids.contains(l.Id);
            if (suitUneConcernee) {
                TxLigneVente c = l;
                c.Solde = false; // its rest is what moves
                r << c;
            }
        } else if ((l.EstArticle() || l.EstComposant()) && l.OrdreParent > 0) {
            const auto parent = parents.constFind(l.OrdreParent);
            if (parent != parents.constEnd() ? parent.value() : suitUneConcernee)
                r << l;
        }
    }
    return r;
}

// One write of the row, so that the version moves by one; the hook then
// reads the document as it now stands.
void Apres(const TxPieceVente& p, qint64 idPiece, const char* nouvelEtat)
{
    Connexion().Executer(QStringLiteral("UPDATE ") + TableDeId(idPiece)
                             + QStringLiteral(" SET MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1")
                             + (nouvelEtat ? QStringLiteral(", ETAT = '%1'").arg(QLatin1String(nouvelEtat)) : QString())
                             + QStringLiteral(" WHERE ID_PIECE = ?"),
                         {idPiece});
    if (!p.EstAchat() && xModuleEffets)
        xModuleEffets(idPiece, Charger(idPiece));
}

bool CommandeOuverte(const TxPieceVente& p)
{
    return p.EstCommande() && (p.Etat == QLatin1String("VALIDE") || p.Etat == QLatin1String("TRANSFORME"));
}

} // namespace

void SolderLignes(qint64 idPiece, const QVector<qint64>& idsLignes)
{
    if (idsLignes.isEmpty())
        return;
    TxPieceVente p = ChargerPourSolde(idPiece, true);
    Connexion().DansTransaction([&] {
        QVector<qint64> soldees;
        for (TxLigneVente& l : p.Lignes) {
            if (!Considere(l) || !idsLignes.contains(l.Id) || l.Solde || l.Reste() <= Tolerance)
                continue;
            Connexion().Executer(QStringLiteral("UPDATE ") + TableLignesDeId(idPiece)
                                     + QStringLiteral(" SET SOLDE = TRUE WHERE ID_LIGNE = ?"),
                                 {l.Id});
            soldees << l.Id;
        }
        if (soldees.isEmpty())
            return;
        // The rests are taken before the flags go up on the record.
        if (CommandeOuverte(p))
            AjusterReliquats(p, LignesConcernees(p, soldees), -1);
        for (TxLigneVente& l : p.Lignes)
            if (soldees.contains(l.Id))
                l.Solde = true;
        const bool fini = p.ResteATransformer() <= Tolerance && p.Etat == QLatin1String("VALIDE");
        Apres(p, idPiece, fini ? "TRANSFORME" : nullptr);
    });
}

void DesolderLignes(qint64 idPiece, const QVector<qint64>& idsLignes)
{
    if (idsLignes.isEmpty())
        return;
    TxPieceVente p = ChargerPourSolde(idPiece, false);
    Connexion().DansTransaction([&] {
        QVector<qint64> rouvertes;
        for (TxLigneVente& l : p.Lignes) {
            if (!Considere(l) || !idsLignes.contains(l.Id) || !l.Solde)
                continue;
            Connexion().Executer(QStringLiteral("UPDATE ") + TableLignesDeId(idPiece)
                                     + QStringLiteral(" SET SOLDE = FALSE WHERE ID_LIGNE = ?"),
                                 {l.Id});
            l.Solde = false;
            rouvertes << l.Id;
        }
        if (rouvertes.isEmpty())
            return;
        if (CommandeOuverte(p))
            AjusterReliquats(p, LignesConcernees(p, rouvertes), 1);
        bool rouverte = false;
        if (p.Etat == QLatin1String("TRANSFORME")) {
            const QString table = TableDeId(idPiece);
            const int vivantes = Connexion().ScalaireEntier(
                QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" P WHERE ")
                    + ConditionIssuesDe(idPiece, QStringLiteral("P"))
                    + QStringLiteral(" AND P.ID_PIECE <> ? AND P.ETAT <> 'BROUILLON' "
                                     "AND UPPER(TRIM(COALESCE(P.SUIVI, ''))) <> 'ANNULE'"),
                {idPiece}, 0);
            rouverte = vivantes == 0;
        }
        Apres(p, idPiece, rouverte ? "VALIDE" : nullptr);
    });
}

} // namespace zov::TxPiecesVente
