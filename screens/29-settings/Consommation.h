#pragma once
// The assistant's usage log: every exchange with its tokens and estimated
// cost, newest first, failed ones in red; a row opens its question and
// answer, "Totaux du mois…" the month's totals. It only reads the journal.
#include "ui/lists/Fichier.h"

#include <QDate>

#include <functional>

namespace zov {

class TxVueConsommationIA : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueConsommationIA(QWidget* parent = nullptr);

    // Today's date for the month's totals; tests set it (empty: the system's).
    static inline std::function<QDate()> Horloge;
    // The month's totals from its first day to that day.
    static QString TexteTotaux(const QDate& aujourdhui);
    // The box's text of an exchange; false when it is gone.
    static bool TexteEchange(qint64 id, QString& texte);

    bool ExecuterAction(const QString& cle) override;
    void OuvrirSansFiche(int ligne) override;

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_ECHANGE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
};

} // namespace zov
