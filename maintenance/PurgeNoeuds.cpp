/*
 * Keeps the purge's candidates as text keys with a requirement list and an in/out flag, and runs
 * SQL over long id lists in slices. Candidates and requirements go in first, then PointFixe
 * shrinks the set, then Ids turns the surviving keys back into numbers for the statements. The
 * counting, summing, reading and deleting helpers all go through ParcourirParLots, which cuts the
 * list and hands a ready request to a callback. SupprimerEnChaine repeats such deletions until no
 * row is left.
 */
#include "maintenance/PurgeNoeuds.h"

#include "core/Connexion.h"
#include "core/Langue.h"

namespace zov {

void TxNoeuds::Candidat(const QString& cle)
{
    // QHash::insert replaces the value of a key it already holds, so without this test a second
    // call would wipe the requirements.
    if (!FExige.contains(cle))
        FExige.insert(cle, {});
    // Sets the flag back to true even for a key taken out earlier by Retirer.
    FDedans.insert(cle, true);
}

bool TxNoeuds::EstCandidat(const QString& cle) const { return FExige.contains(cle); }

void TxNoeuds::Exiger(const QString& cle, const QString& requis)
{
    auto it = FExige.find(cle);
    if (it != FExige.end())
        it->append(requis);
}

// Make both keys candidates first. If b is not one, a still requires it and leaves at the next
// PointFixe.
void TxNoeuds::Ensemble(const QString& a, const QString& b)
{
    Exiger(a, b);
    Exiger(b, a);
}

bool TxNoeuds::Dedans(const QString& cle) const { return FDedans.value(cle, false); }

// Lowers one flag and does not follow the requirements: the nodes that need cle stay in until
// PointFixe runs.
void TxNoeuds::Retirer(const QString& cle)
{
    auto it = FDedans.find(cle);
    if (it != FDedans.end())
        *it = false;
}

// Flags only go from true to false here, so the loop ends, even on nodes that require each other.
// If V:1 needs RC:2 and RC:2 needs RC:3, which was never a candidate, RC:2 goes out, then V:1, in
// the same pass or the next.
void TxNoeuds::PointFixe()
{
    const QStringList cles = FExige.keys();
    bool change = true;
    while (change) {
        change = false;
        for (const QString& s : cles) {
            if (!Dedans(s))
                continue;
            for (const QString& r : FExige.value(s)) {
                if (!Dedans(r)) {
                    Retirer(s);
                    change = true;
                    break;
                }
            }
        }
    }
}

// Pass the prefix with its colon: "RC:" turns "RC:7" into 7. A key whose remainder is not a number
// is skipped, and the order is the hash's, so it must not be relied on.
QVector<qint64> TxNoeuds::Ids(const QString& prefixe) const
{
    QVector<qint64> ids;
    for (auto it = FDedans.cbegin(); it != FDedans.cend(); ++it)
        if (it.value() && it.key().startsWith(prefixe, Qt::CaseSensitive)) {
            bool ok = false;
            const qint64 id = QStringView(it.key()).mid(prefixe.size()).toLongLong(&ok);
            if (ok)
                ids.append(id);
        }
    return ids;
}

// Both bounds are included; premier above dernier gives an empty text.
QString ListeIds(const QVector<qint64>& ids, int premier, int dernier)
{
    QString s;
    for (int i = premier; i <= dernier; ++i) {
        if (i > premier)
            s += u',';
        s += QString::number(ids.at(i));
    }
    return s;
}

QString ListeTypes(const QStringList& types)
{
    QStringList l;
    for (const QString& t : types)
        l << u'\'' + QString(t.toUpper()).replace(u'\'', QStringLiteral("''")) + u'\'';
    return l.join(u',');
}

// An empty list never calls f. With 950 ids, f gets 0-399, 400-799 and 800-949; in parameter form
// the text is prepared twice, for 400 and then for 150 values.
void ParcourirParLots(const QString& sql, const QVector<qint64>& ids, const std::function<void(TxRequete&)>& f)
{
    static const QString liste = QStringLiteral("IN (%s)");
    static const QString bloc = QStringLiteral("EXECUTE BLOCK AS ");
    const bool parametres = sql.contains(liste, Qt::CaseInsensitive);
    const bool enBloc = parametres && sql.startsWith(bloc, Qt::CaseInsensitive);
    std::unique_ptr<TxRequete> q;
    int taille = -1;
    for (int i = 0; i < ids.size(); i += TailleLotPurge) {
        const int dernier = std::min<int>(i + TailleLotPurge, ids.size()) - 1;
        if (!parametres) {
            QString texte = sql;
            texte.replace(QStringLiteral("%s"), ListeIds(ids, i, dernier));
            TxRequete t(Connexion(), texte);
            f(t);
            continue;
        }
        const int n = dernier - i + 1;
        if (n != taille) {
            // A block takes its values as input parameters, named in its body
            // (it is sent as written: its ":L" are its own variables).
            QString marques, entrees;
            for (int k = 1; k <= n; ++k) {
                if (k > 1) {
                    marques += u',';
                    entrees += u',';
                }
                if (enBloc) {
                    marques += QStringLiteral(":ID_%1").arg(k);
                    entrees += QStringLiteral("ID_%1 BIGINT = ?").arg(k);
                } else {
                    marques += u'?';
                }
            }
            QString texte = sql;
            texte.replace(liste, QStringLiteral("IN (") + marques + u')', Qt::CaseInsensitive);
            if (enBloc) {
                // The list replaced above lies after the opening words, so they still start at
                // position 0. For two ids the text opens with "EXECUTE BLOCK (ID_1 BIGINT = ?,ID_2
                // BIGINT = ?) AS " and its list reads "IN (:ID_1,:ID_2)".
                texte.replace(0, bloc.size(), QStringLiteral("EXECUTE BLOCK (") + entrees + QStringLiteral(") AS "));
                q = std::make_unique<TxRequete>(Connexion(), Connexion().Transaction(), texte, true);
            } else {
                q = std::make_unique<TxRequete>(Connexion(), texte);
            }
            taille = n;
        }
        QVariantList valeurs;
        valeurs.reserve(n);
        for (int k = i; k <= dernier; ++k)
            valeurs << QVariant::fromValue(ids.at(k));
        // The same request serves the next slice, and a callback may leave it open, as Premiere
        // does after one row.
        q->Fermer();
        q->LierPositions(valeurs);
        f(*q);
    }
}

namespace {

// First column of the first row, or the default for no row or NULL.
template <class T, class Lire> T Premiere(TxRequete& q, T defaut, Lire lire)
{
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return lire(q.Champ(0));
}

} // namespace

qint64 ExecuterParLots(const QString& sql, const QVector<qint64>& ids)
{
    qint64 n = 0;
    ParcourirParLots(sql, ids, [&](TxRequete& q) { n += q.Executer(); });
    return n;
}

// Adds one result per slice, so the query must be a count that can be added up: a COUNT(DISTINCT)
// would count twice a value met in two slices.
qint64 CompterParLots(const QString& sql, const QVector<qint64>& ids)
{
    qint64 n = 0;
    ParcourirParLots(sql, ids, [&](TxRequete& q) { n += Premiere(q, qint64(0), [](const TxChamp& c) { return c.Entier64(); }); });
    return n;
}

Monnaie SommerParLots(const QString& sql, const QVector<qint64>& ids)
{
    Monnaie m;
    ParcourirParLots(sql, ids, [&](TxRequete& q) { m += Premiere(q, Monnaie(), [](const TxChamp& c) { return c.Devise(); }); });
    return m;
}

QVector<qint64> Restants(const QString& table, const QString& colonneId, const QVector<qint64>& ids)
{
    QVector<qint64> restants;
    // arg fills %1 and %2 and leaves "%s" for ParcourirParLots.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%s)").arg(colonneId, table);
    ParcourirParLots(sql, ids, [&](TxRequete& q) {
        for (bool ok = q.Ouvrir(); ok && !q.Eof(); q.Suivant())
            restants.append(q.Champ(0).Entier64());
    });
    return restants;
}

// If 3 cites 2 and 2 cites 1, then 3 goes first, 2 next and 1 last, and the total is 3. The list
// must also hold the rows that cite its own: one cited from outside it is never deleted.
qint64 SupprimerEnChaine(const QString& table, const QString& colonneId, const QString& colonneCitante,
                         const QVector<qint64>& ids)
{
    const QString sql =
        QStringLiteral("DELETE FROM %1 T WHERE T.%2 IN (%s) AND NOT EXISTS (SELECT 1 FROM %1 X WHERE X.%3 = T.%2)")
            .arg(table, colonneId, colonneCitante);
    QVector<qint64> restants = ids;
    qint64 total = 0;
    while (!restants.isEmpty()) {
        const qint64 n = ExecuterParLots(sql, restants);
        // No progress with ids left would loop forever. Earlier passes may already have deleted
        // rows; undoing them is left to the caller's transaction.
        if (n == 0)
            throw EZov(Traduire(
                QStringLiteral("Des règlements s'annulent en cercle : la purge s'arrête, rien n'est retiré.")));
        restants = Restants(table, colonneId, restants);
        total += n;
    }
    return total;
}

} // namespace zov
