#pragma once
// The payments made to suppliers and the refunds received from them
// (REGLEMENTS_FOURNISSEURS, counter "REGFOU"), and their allocations to the
// instalments of purchase documents: the twin of TxReglements without
// validation chain, compensation or payer. A payment is frozen (FIGE_LE)
// by a credit transfer or the accounting transfer; numbers may leave gaps.
#include "data/payments/FinancierFournisseurs.h"

#include <QString>
#include <QVector>

namespace zov {

namespace financier {

// The supplier write steps: only the supplier's own instalments, no
// document marked, no progress.
Monnaie ControlerPosesFournisseur(int32_t idFournisseur, const QVector<TxPose>& poses);
void EcrirePosesFournisseur(qint64 idReglement, const QVector<TxPose>& poses);
qint64 InsererReglementFournisseur(TxReglement& r);
bool FigerReglementFournisseur(qint64 id, const QString& geste);
void ControlerSaisieReglementFournisseur(TxReglement& r);
void ControlerReglementFournisseur(TxReglement& r, const QVector<TxPose>& poses);

} // namespace financier

class TxReglementsFournisseurs {
public:
    TxReglementsFournisseurs() = delete;

    static TxReglement Nouveau(int32_t idFournisseur);
    static void CompleterMoyen(TxReglement& r);
    static TxReglement Lire(qint64 id);
    static QVector<TxReglement> DuTiers(int32_t idFournisseur);
    static QVector<TxAffectation> AffectationsDuReglement(qint64 id);
    static QVector<TxAffectation> AffectationsDeLEcheance(qint64 idEcheance);
    static QVector<TxAffectation> LireAffectations(const QString& sql, qint64 valeur);
    static qint64 Enregistrer(TxReglement& r, const QVector<TxPose>& poses);
    static void Modifier(TxReglement& r, const QVector<TxPose>& poses);
    // Always removes the row; the counter never steps back.
    static void Supprimer(qint64 id);
    // "VIREMENT" or "COMPTABILITE"; the number of payments this call froze.
    static int Figer(const QVector<qint64>& ids, const QString& geste);
    static void Affecter(qint64 idReglement, const QVector<TxPose>& poses);
    static void Desaffecter(qint64 idReglement, qint64 idEcheance);
    static qint64 Annuler(qint64 idReglement, const QString& motif, DateHeure date);
    static qint64 SolderEnEcart(qint64 idEcheance);
    // The number of payments created.
    static int SolderHistorique(const QVector<qint64>& idsEcheances);
    static Monnaie Credit(int32_t idFournisseur);
    static QString ExpressionEtat();
};

} // namespace zov
