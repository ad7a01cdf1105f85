/*
 * Writes one customer payment per call and offers two short readers for single values. The payment
 * hangs on a third party created beforehand, and its returned id is what allocations and
 * cancellations refer to.
 */
#pragma once
// Customer payments written by SQL for the closure, archive and receipt
// tests, as the payment save leaves them: provisional, or validated with a
// gesture (the database then chains them).
#include "core/Connexion.h"
#include "tests/data/payments/PaiementsDeTest.h"

namespace zov::test {

// The defaults give a provisional receipt of 100. IdTiers has to be set by the test; IdAnnule
// names the payment that a cancellation reverses, and 0 is stored as NULL.
struct TxReglementEcrit {
    const char* Montant = "100";
    DateHeure Date = J(2025, 1, 15);
    QString Geste; // empty: provisional
    QString Nature = QStringLiteral("ENCAISSEMENT");
    int32_t IdTiers = 0;
    QString Reference;
    QString Motif;
    qint64 IdAnnule = 0;
    QString Moyen; // empty: none
};

inline qint64 ReglementEcrit(const TxReglementEcrit& r)
{
    // Shared by the whole test program and never reset, so numbers do not repeat but depend on the
    // tests run before. Read NUMERO back instead of expecting a fixed one. The first is RC-000001.
    static int numero = 0;
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, REFERENCE, MOTIF, ID_ANNULE, "
            "VALIDE_LE, GESTE_VALIDATION, MOYEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_REGLEMENT"));
        // The validation time and the gesture are set together or both left NULL. A validated
        // payment is stamped at noon on its own date, a value tests can predict.
        q->LierPositions({QStringLiteral("RC-%1").arg(++numero, 6, 10, QChar(u'0')), r.Nature, r.IdTiers, r.Date.VersDate(),
                          QVariant::fromValue(M(r.Montant)), r.Reference.isEmpty() ? QVariant() : QVariant(r.Reference),
                          r.Motif.isEmpty() ? QVariant() : QVariant(r.Motif),
                          r.IdAnnule > 0 ? QVariant::fromValue<qlonglong>(r.IdAnnule) : QVariant(),
                          r.Geste.isEmpty() ? QVariant() : QVariant(QDateTime(r.Date.VersDate(), QTime(12, 0))),
                          r.Geste.isEmpty() ? QVariant() : QVariant(r.Geste),
                          r.Moyen.isEmpty() ? QVariant() : QVariant(r.Moyen)});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

inline qint64 Entier64Lu(const QString& sql, const QVariantList& v = {})
{
    return Connexion().ScalaireInt64(sql, v, -1);
}

inline QString TexteLu(const QString& sql, const QVariantList& v = {})
{
    return Connexion().ScalaireChaine(sql, v, QString());
}

} // namespace zov::test
