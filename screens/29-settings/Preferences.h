#pragma once
// The preferences form ("PARAM.PREFERENCES"): every preference of the
// catalogue, the dossier's and the signed-in user's, grouped by theme in a
// tree, edited in the property grid. Changes made in several themes are
// written by one save, in one transaction; dossier-wide ones only with the
// modify right on "ADMIN.PREFERENCES".
#include "ui/forms/Fiche.h"

#include <QHash>
#include <QVector>

#include "core/CataloguePreferences.h"

class QScrollArea;

namespace zov {

class TxArbreThemes;
class TxGrilleProprietes;

class TxVuePreferences : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVuePreferences(QWidget* parent = nullptr);

    TxArbreThemes* Arbre() const { return FArbre; }
    QScrollArea* Defil() const { return FDefil; }
    TxGrilleProprietes* Grille() const { return FGrille; }
    TZov_Bouton* BtDefaut() const { return FBtDefaut; }
    TZov_Etiquette* EtiAide() const { return FEtiAide; }
    bool PeutDossier() const { return FPeutDossier; }
    const QHash<QString, QString>& Valeurs() const { return FValeurs; }

    void Activer() override;
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;
    QString TitreOnglet() override;
    void RevenirAuDefaut();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SuppressionPossible() override { return false; }
    bool EstNouvelle(const QString&) override { return false; }
    bool CibleHistorique(QString&, int64_t&) override { return false; }
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Disposer();
    void AjusterGrille();
    void RemplirArbre();
    void RemplirGrille();
    void MajAide();
    void ValeurChange();
    int32_t IdUtilisateur() const;

    QWidget* FPage = nullptr;
    TxArbreThemes* FArbre = nullptr;
    QScrollArea* FDefil = nullptr;
    TxGrilleProprietes* FGrille = nullptr;
    TZov_Bouton* FBtDefaut = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    QVector<TxDefinitionPreference> FDefs;
    QHash<QString, QString> FValeurs, FOrigine;
    bool FCharge = false, FPeutDossier = false;
};

} // namespace zov
