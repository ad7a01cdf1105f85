#pragma once
// The stock-taking list "STOCKS.INVENTAIRES": every stock-taking with its
// depot, state and progress, newest first; only those in progress delete.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueInventaires : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueInventaires(QWidget* parent = nullptr);

    // Public for the tests.
    bool SupprimerCle(const QString& cle) override;

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_INVENTAIRE"); }
    QString CleFiche() override { return QStringLiteral("STOCKS.INVENTAIRES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
};

} // namespace zov
