#pragma once
// The customer payments (REGLEMENTS_CLIENTS) and their allocations to the
// instalments of sales documents: a new payment with its defaults, reading,
// saving, changing and deleting a provisional one (numbers never leave a
// gap), validation, cancellation by a counter-payment, later allocation,
// compensation, write-off, the settling of history and the check of the
// chain of validated payments. Operations of Reglements.cpp and
// ReglementsValidation.cpp; the write steps are in EtapesReglements.h.
#include "data/payments/Financier.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

class TxReglements {
public:
    TxReglements() = delete;

    static TxReglement Nouveau(int32_t idTiers);
    static void CompleterMoyen(TxReglement& r);
    static TxReglement Lire(qint64 id);
    static QVector<TxReglement> DuTiers(int32_t idTiers);
    static QVector<TxAffectation> AffectationsDuReglement(qint64 id);
    static QVector<TxAffectation> AffectationsDeLEcheance(qint64 idEcheance);
    static QVector<TxAffectation> LireAffectations(const QString& sql, qint64 valeur);
    // A new provisional payment; the record gets what the save completed.
    static qint64 Enregistrer(TxReglement& r, const QVector<TxPose>& poses);
    // A provisional payment changed; the record becomes the stored one.
    static void Modifier(TxReglement& r, const QVector<TxPose>& poses);
    // True when the row was removed (last of its series, the counter steps
    // back), false when it is kept at zero.
    static bool Supprimer(qint64 id, const QString& motif);
    static QString MotifBlocage(const TxReglement& r);
    static QString LibelleGeste(const QString& geste);
    // Received and not set against instalments.
    static Monnaie Credit(int32_t idTiers);
    static QString ExpressionEtat();

    // Normalises and checks a record before its save (no database).
    static void ControlerSaisieReglement(TxReglement& r);
    // Inside the saving transaction: customer, requests, terms, means, bank.
    static void ControlerReglement(TxReglement& r, const QVector<TxPose>& poses);
    // "RC-000012" gives "RC" and 12; a value that is no number gives -1.
    static void DecomposerNumero(const QString& numero, QString& prefixe, qint64& valeur);

    // The number of payments this call validated.
    static int Valider(const QVector<qint64>& ids, const QString& geste);
    static qint64 Annuler(qint64 idReglement, const QString& motif, DateHeure date);
    static void Affecter(qint64 idReglement, const QVector<TxPose>& poses);
    static void Desaffecter(qint64 idReglement, qint64 idEcheance);
    static qint64 CompenserPoses(int32_t idTiers, const QVector<TxPose>& poses, DateHeure date);
    static Monnaie SeuilEcart();
    static qint64 SolderEnEcart(qint64 idEcheance);
    static int SolderHistorique(const QVector<qint64>& idsEcheances, const std::function<void(const QString&)>& dire = {});
    static TxVerificationReglements VerifierChaine();
    // Joins the caller's transaction: the kept totals' rows
    // (REGLEMENTS_CLIENTS_CUMULS, one a write) replaced by their sum, as a
    // month's closure does. A writer of a whole history in one transaction
    // (a migration, a purge) ends with it, so that its rows are not left
    // for the first closure of a login.
    static void RegrouperCumuls();
};

} // namespace zov
