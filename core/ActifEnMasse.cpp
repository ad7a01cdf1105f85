/*
 * Switches the ACTIF column of many records with a few UPDATE statements. Poser first turns the
 * listed texts into distinct integer ids, then updates them in lots inside one transaction and,
 * when at least one row changed, journals the whole as a single entry. Table and ColonneCle give
 * the names that go into the SQL text, while the flag and the ids are bound as parameters.
 */
#include "core/ActifEnMasse.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QSet>
#include <QVector>

namespace zov {

QString TxActifEnMasse::Table(TxCibleActif cible)
{
    switch (cible) {
    case caArticles:
        return QStringLiteral("ARTICLES");
    case caClients:
        return QStringLiteral("TIERS");
    case caVehicules:
        return QStringLiteral("VEHICULES");
    }
    return {};
}

QString TxActifEnMasse::ColonneCle(TxCibleActif cible)
{
    switch (cible) {
    case caArticles:
        return QStringLiteral("ID_ARTICLE");
    case caClients:
        return QStringLiteral("ID_TIERS");
    case caVehicules:
        return QStringLiteral("ID_VEHICULE");
    }
    return {};
}

QVector<int32_t> TxActifEnMasse::IdsVerifies(const QStringList& ids)
{
    QVector<int32_t> r;
    r.reserve(ids.size());
    QSet<int32_t> vus;
    vus.reserve(ids.size());
    for (const QString& brut : ids) {
        const QString s = brut.trimmed();
        bool ok = !s.isEmpty();
        // toLongLong alone would also take a sign, as in "+7", so each character has to be a digit
        // first.
        for (QChar c : s)
            ok = ok && c >= u'0' && c <= u'9';
        const qint64 v = ok ? s.toLongLong(&ok) : 0;
        // The range is tested on 64 bits, before the casts below: "2147483648" is refused here
        // instead of wrapping to a negative id.
        if (!ok || v <= 0 || v > INT32_MAX)
            throw EZov(Format(Traduire(QStringLiteral("« %s » ne désigne aucune fiche : rien n'a été modifié.")), {s}));
        // Compared as numbers, so "7" and "007" count once.
        if (!vus.contains(int32_t(v))) {
            vus.insert(int32_t(v));
            r << int32_t(v);
        }
    }
    return r;
}

TxBilanActif TxActifEnMasse::Poser(TxCibleActif cible, const QStringList& ids, bool actif, const QString& cleEcran)
{
    TxBilanActif bilan;
    const QVector<int32_t> liste = IdsVerifies(ids);
    bilan.Visees = int32_t(liste.size());
    if (liste.isEmpty())
        return bilan;

    const QString table = Table(cible);
    // IS DISTINCT FROM also matches a NULL ACTIF, and it leaves out rows already at the wanted
    // value, so these do not count as changed.
    const QString debut = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ACTIF = ? WHERE ACTIF IS DISTINCT FROM ? AND ")
                          + ColonneCle(cible) + QStringLiteral(" IN (");
    auto sqlLot = [&](int n) {
        QString s = debut;
        s.reserve(debut.size() + 2 * n + 1);
        for (int i = 0; i < n; ++i)
            s += i ? QStringLiteral(",?") : QStringLiteral("?");
        return s + u')';
    };

    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        MarquerLotAudit();
        // Full lots share one prepared statement; the last one has its own.
        std::unique_ptr<TxRequete> plein;
        // With 1200 ids the lots are 500, 500 and 200: the first two run on plein, the third on
        // dernier.
        for (qsizetype i = 0; i < liste.size(); i += TailleLot) {
            const int n = int(std::min<qsizetype>(TailleLot, liste.size() - i));
            std::unique_ptr<TxRequete> dernier;
            TxRequete* q;
            if (n == TailleLot) {
                if (!plein)
                    plein = std::make_unique<TxRequete>(c, sqlLot(n));
                q = plein.get();
            } else {
                dernier = std::make_unique<TxRequete>(c, sqlLot(n));
                q = dernier.get();
            }
            // Positions 0 and 1 both take the flag (SET, then WHERE), so the ids start at 2.
            q->Lier(0, actif);
            q->Lier(1, actif);
            for (int k = 0; k < n; ++k)
                q->Lier(k + 2, liste[i + k]);
            bilan.Changees += int32_t(q->Executer());
        }
        // The entry lists the ids aimed at, including those already in the wanted state, while its
        // count is that of the rows changed.
        if (bilan.Changees > 0) {
            QStringList premiers;
            const qsizetype nb = std::min<qsizetype>(IdsJournalises, liste.size());
            premiers.reserve(nb);
            for (qsizetype k = 0; k < nb; ++k)
                premiers << QString::number(liste[k]);
            QString detail = (actif ? QStringLiteral("Rendre actif") : QStringLiteral("Rendre inactif"))
                             + QStringLiteral(" (") + cleEcran.trimmed() + QStringLiteral(") : ") + premiers.join(u',');
            if (liste.size() > nb)
                detail += QStringLiteral("…");
            JournaliserLot(table, detail, bilan.Changees);
        }
    });
    return bilan;
}

} // namespace zov
