#pragma once
// The vehicle list "VEHICULES.FICHIER" over V_VEHICULES: holder, identity,
// readings, due dates and warranties; active vehicles by default, inactive
// ones muted, bulk activation from the row menu.
#include "screens/19-vehicles/Installation.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TxMenuActif;

class TxVueVehicules : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueVehicules(QWidget* parent = nullptr);
    void Activer() override;
    TxMenuActif* MenuActif() const { return FMenuActif; }

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_VEHICULE"); }
    QString CleFiche() override { return QStringLiteral("VEHICULES.FICHIER.FICHE"); }
    bool RechargerAChaqueActivation() override { return false; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;

private:
    TxMenuActif* FMenuActif = nullptr;
    bool FVuesCreees = false;
};

} // namespace zov
