/*
 * Works out, for each customer payment set against a document, the part that pays for services,
 * split by VAT rate into base and tax, and rebuilds TVA_ENCAISSEMENTS with it. Parts holds the
 * rule: it gives, rate by rate, the fraction of a document's total that services make up, once the
 * deposit invoices it deducts are taken off. PartsDeTaux offers these fractions for a single
 * document, while Calculer applies them to all the payments kept and writes the rows in batches
 * within one transaction. Both need the article natures loaded beforehand.
 */
#include "data/payments/TvaEncaissements.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/Ventes.h"
#include "data/reference/AdresseFacturation.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <memory>
#include <cmath>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Rates are doubles, so they are compared with a relative tolerance: 20 and 20.00000000001 are the
// same rate, 20 and 20.0000001 are not. A zero rate matches only zero.
bool MemeTaux(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

const QString SqlNomClient =
    QStringLiteral("COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) + QStringLiteral(", T.CODE)");

// The rows a statement of the rebuild inserts at once: one statement per
// row cost more than the rows themselves (each row stays well under the
// engine's 64 KB message at this count).
constexpr int LignesParInsertion = 40;
// The order here is the order in which Calculer queues a row's values, and the types declare the
// block's parameters. A column added, removed or moved must change in both places.
const char* const ColonnesTva[][2] = {
    {"ID_REGLEMENT", "BIGINT"}, {"NUMERO_REGLEMENT", "VARCHAR(30)"}, {"DATE_REGLEMENT", "DATE"}, {"NATURE", "VARCHAR(20)"},
    {"ID_TIERS", "INTEGER"},    {"CODE_CLIENT", "VARCHAR(30)"},      {"NOM_CLIENT", "VARCHAR(80)"}, {"ID_PIECE", "BIGINT"},
    {"PIECE", "VARCHAR(60)"},   {"POSE", "NUMERIC(18,4)"},          {"TAUX", "DOUBLE PRECISION"}, {"BASE_HT", "NUMERIC(18,4)"},
    {"TVA", "NUMERIC(18,4)"},   {"TTC", "NUMERIC(18,4)"}};

// One statement inserting n rows of TVA_ENCAISSEMENTS, its markers row after row.
QString SqlInsertions(int n)
{
    QStringList parametres, colonnes, insertions;
    for (const auto& c : ColonnesTva)
        colonnes << QLatin1String(c[0]);
    for (int i = 0; i < n; ++i) {
        QStringList valeurs;
        for (const auto& c : ColonnesTva) {
            // The row index keeps names apart, as in TAUX_0 and TAUX_1. Firebird accepts ? only in
            // the block's parameter list, so the INSERTs use the names.
            const QString nom = QStringLiteral("%1_%2").arg(QLatin1String(c[0])).arg(i);
            parametres << nom + u' ' + QLatin1String(c[1]) + QStringLiteral(" = ?");
            valeurs << u':' + nom;
        }
        insertions << QStringLiteral("INSERT INTO TVA_ENCAISSEMENTS (") + colonnes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          valeurs.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametres.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ") +
           insertions.join(u' ') + QStringLiteral(" END");
}

bool EstService(const TxLigneVente& l, const QHash<int32_t, QString>& natures)
{
    // A line without an article counts as a service.
    if (l.IdArticle <= 0)
        return true;
    const QString nature = natures.value(l.IdArticle);
    if (nature == u"SERVICE")
        return true;
    // The line's own type decides only when the article has no nature or isn't in the hash; any
    // other nature wins over PRESTATION.
    return nature.isEmpty() && Rogner(l.TypeArticle).compare(QLatin1String("PRESTATION"), Qt::CaseInsensitive) == 0;
}

QHash<int32_t, QString> Natures(const QString& sql, const QVariantList& v)
{
    QHash<int32_t, QString> r;
    auto q = Connexion().Requete(sql);
    q->LierPositions(v);
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r.insert(q->Champ(0).Entier(), Rogner(q->Champ(1).Texte()));
    return r;
}

} // namespace

Monnaie TxTvaEncaissements::Centimes(Monnaie montant) { return TxPiecesVente::ArrondiPair(montant, 2); }

// The document's own lines are enough for Parts, which takes deposit invoices by their totals per
// rate and never looks at their lines.
QHash<int32_t, QString> TxTvaEncaissements::NaturesDuDocument(qint64 idPiece)
{
    return Natures(QStringLiteral("SELECT A.ID_ARTICLE, COALESCE(A.NATURE, '') FROM ARTICLES A WHERE A.ID_ARTICLE IN "
                                  "(SELECT L.ID_ARTICLE FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = ?)"),
                   {Id64(idPiece)});
}

namespace {

// The shares of a document; `deduites` gives the deposit invoices each
// document deducts (read here when null).
QVector<TxPartTaux> Parts(qint64 idPiece, const QHash<int32_t, QString>& natures, const QMultiHash<qint64, qint64>* deduites)
{
    QVector<TxPartTaux> r;
    const TxPieceVente piece = TxPiecesVente::Charger(idPiece);
    if (!piece.Existant)
        return r;
    QVector<TxVentilationTva> v = TxPiecesVente::VentilationTva(piece);

    // The deposit invoices this one deducts come off, rate by rate.
    QVector<qint64> acomptes;
    if (deduites) {
        acomptes = deduites->values(idPiece);
        // QMultiHash returns the latest insertion first; sorting restores the id order that the
        // query below gives.
        std::sort(acomptes.begin(), acomptes.end());
    } else {
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE ID_DEDUITE_PAR = ? ORDER BY ID_PIECE + 0"));
        q->LierPositions({Id64(idPiece)});
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            acomptes.push_back(q->Champ(0).Entier64());
    }
    for (qint64 id : acomptes) {
        const TxPieceVente acompte = TxPiecesVente::Charger(id);
        if (!acompte.Existant)
            continue;
        for (const TxVentilationTva& a : TxPiecesVente::VentilationTva(acompte))
            for (TxVentilationTva& t : v)
                if (MemeTaux(t.Taux, a.Taux)) {
                    // Floored at zero rate by rate: a base of 100 less a deposit of 120 leaves 0,
                    // not -20. A deposit rate the document doesn't have takes nothing off.
                    t.Base = t.Base - a.Base < Monnaie() ? Monnaie() : t.Base - a.Base;
                    t.Tva = t.Tva - a.Tva < Monnaie() ? Monnaie() : t.Tva - a.Tva;
                }
    }

    double total = 0;
    for (const TxVentilationTva& t : v)
        total += (t.Base + t.Tva).VersDouble();
    // Nothing left to share, for instance when deposits cover the whole document; this also keeps
    // the division below from a zero total.
    if (total == 0)
        return r;
    for (const TxVentilationTva& t : v) {
        double toutes = 0;
        double services = 0;
        for (const TxLigneVente& l : piece.Lignes) {
            if (!l.Compte() || l.EstComposant() || !MemeTaux(l.TauxTva, t.Taux))
                continue;
            toutes += l.MontantHt.VersDouble();
            if (EstService(l, natures))
                services += l.MontantHt.VersDouble();
        }
        // Example: 1000 at 20% and 800 at 0% make a total of 2000 with tax. If services are 400 of
        // the 1000, the 20% fraction is 1200 / 2000 * 0.4 = 0.24. Rates without services are left
        // out, so fractions may add up to less than 1.
        if (toutes != 0 && services != 0)
            r.push_back({t.Taux, (t.Base + t.Tva).VersDouble() / total * (services / toutes)});
    }
    return r;
}

} // namespace

QVector<TxPartTaux> TxTvaEncaissements::PartsDeTaux(qint64 idPiece, const QHash<int32_t, QString>& natures)
{
    return Parts(idPiece, natures, nullptr);
}

int TxTvaEncaissements::Calculer()
{
    const QHash<int32_t, QString> natures =
        Natures(QStringLiteral("SELECT ID_ARTICLE, COALESCE(NATURE, '') FROM ARTICLES"), {});
    int n = 0;
    Connexion().DansTransaction([&] {
        // Emptied in the same transaction as the refill, so other connections don't see the table
        // empty in between.
        Connexion().Executer(QStringLiteral("DELETE FROM TVA_ENCAISSEMENTS"));
        // Which deposit invoices each document deducts, read once.
        QMultiHash<qint64, qint64> deduites;
        {
            auto d = Connexion().Requete(QStringLiteral("SELECT ID_DEDUITE_PAR, ID_PIECE FROM PIECES_VENTE WHERE ID_DEDUITE_PAR IS NOT NULL"));
            for (bool ok = d->Ouvrir(); ok; ok = d->Suivant())
                deduites.insert(d->Champ(0).Entier64(), d->Champ(1).Entier64());
        }
        // The customers' names, once each: a subquery a row read them again
        // for every payment.
        QHash<int32_t, QString> noms;
        {
            auto t = Connexion().Requete(QStringLiteral("SELECT T.ID_TIERS, %1 FROM TIERS T WHERE T.ID_TIERS IN (SELECT R.ID_TIERS "
                                                        "FROM REGLEMENTS_CLIENTS R WHERE R.SUPPRIME_LE IS NULL)")
                                             .arg(SqlNomClient));
            for (bool ok = t->Ouvrir(); ok; ok = t->Suivant())
                noms.insert(t->Champ(0).Entier(), Rogner(t->Champ(1).Texte()).left(80));
        }
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT AF.ID_REGLEMENT, R.NUMERO AS NUMERO_REGLEMENT, R.DATE_REGLEMENT, R.NATURE, R.ID_TIERS, T.CODE AS CODE_CLIENT, "
            "E.ID_PIECE, P.TYPE_PIECE, P.NUMERO AS NUMERO_PIECE, AF.MONTANT "
            "FROM REGLEMENTS_CLIENTS_AFFECTATIONS AF "
            "JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = AF.ID_REGLEMENT "
            "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = AF.ID_ECHEANCE "
            "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
            "JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
            "WHERE R.SUPPRIME_LE IS NULL AND R.NATURE IN ('ENCAISSEMENT', 'REMBOURSEMENT', 'COMPENSATION') "
            "ORDER BY R.DATE_REGLEMENT, R.ID_REGLEMENT, AF.ID_AFFECTATION"));
        // The rows go by LignesParInsertion, the last few one by one.
        auto lot = Connexion().Requete(SqlInsertions(LignesParInsertion));
        std::unique_ptr<TxRequete> seule;
        QVariantList enAttente;
        const int parLigne = int(std::size(ColonnesTva));
        // enAttente is one flat list, 14 values a row. Full batches of 40 rows go as soon as they
        // are ready; with tout, the rest follows row by row, so 95 rows make two batches and 15
        // single inserts.
        const auto ecrire = [&](bool tout) {
            while (enAttente.size() >= LignesParInsertion * parLigne) {
                lot->LierPositions(enAttente.mid(0, LignesParInsertion * parLigne));
                lot->Executer();
                enAttente.remove(0, LignesParInsertion * parLigne);
            }
            if (!tout)
                return;
            while (!enAttente.isEmpty()) {
                if (!seule)
                    seule = Connexion().Requete(SqlInsertions(1));
                seule->LierPositions(enAttente.mid(0, parLigne));
                seule->Executer();
                enAttente.remove(0, parLigne);
            }
        };
        QHash<qint64, QVector<TxPartTaux>> parts;
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            const qint64 idPiece = q->Champ("ID_PIECE").Entier64();
            auto it = parts.find(idPiece);
            // Empty shares are kept too, so a document without services is loaded only once
            // however many payments it has.
            if (it == parts.end())
                it = parts.insert(idPiece, Parts(idPiece, natures, &deduites));
            if (it->isEmpty())
                continue;
            const Monnaie pose = q->Champ("MONTANT").Devise();
            // Cut to the 60 characters of the PIECE column, since Firebird refuses a longer value.
            const QString libelle =
                (TxPiecesVente::LibelleType(Rogner(q->Champ("TYPE_PIECE").Texte())) + u' ' + Rogner(q->Champ("NUMERO_PIECE").Texte()))
                    .trimmed()
                    .left(60);
            const int32_t tiers = q->Champ("ID_TIERS").Entier();
            const QString code = Rogner(q->Champ("CODE_CLIENT").Texte());
            for (const TxPartTaux& p : *it) {
                const Monnaie ttc = Centimes(Monnaie::DepuisDouble(pose.VersDouble() * p.Fraction));
                // A share that rounds to nothing gives no row: 0.01 * 0.24 becomes 0.00.
                if (ttc.EstNul())
                    continue;
                // Only the base is rounded; the tax is the difference, so both always add up to
                // the amount with tax. With 500 paid and a fraction of 0.24, ttc is 120, base 100
                // and tax 20; a ttc of 100 at 20% gives 83.33 and 16.67.
                const Monnaie base = Centimes(Monnaie::DepuisDouble(ttc.VersDouble() / (1 + p.Taux / 100)));
                // Same order as ColonnesTva. The full amount set against the document is repeated
                // on each rate's row, so adding up POSE counts it several times.
                enAttente << q->Champ("ID_REGLEMENT").Valeur() << Rogner(q->Champ("NUMERO_REGLEMENT").Texte()) << q->Champ("DATE_REGLEMENT").Date().VersDate()
                          << Rogner(q->Champ("NATURE").Texte()) << tiers << code << noms.value(tiers, code.left(80)) << Id64(idPiece)
                          << libelle << QVariant::fromValue(pose) << p.Taux << QVariant::fromValue(base)
                          << QVariant::fromValue(ttc - base) << QVariant::fromValue(ttc);
                ++n;
            }
            ecrire(false);
        }
        // Without this last call, the rows still queued, fewer than a batch, would be counted in n
        // but never inserted.
        ecrire(true);
    });
    return n;
}

} // namespace zov
