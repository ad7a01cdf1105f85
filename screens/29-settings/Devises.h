#pragma once
// The currencies' list ("PARAM.DEVISES"): each currency with today's rate,
// the one dated on or before today, and its parity line; a currency that no
// rate applies to today is greyed. Its form is still to come.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueDevises : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueDevises(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.DEVISES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
};

void InstallerDevises();

} // namespace zov
