#pragma once
// The dossier's own towns: the list "PARAM.VILLES" and its record form
// "PARAM.VILLES.FICHE". The towns of the file beside the program are not
// listed: the table only keeps what the file lacks (a CEDEX, another country).
#include "data/reference/Villes.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

class QScrollArea;

namespace zov {

class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;

class TxVueVilles : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueVilles(QWidget* parent = nullptr);
    TZov_Etiquette* EtiInfo() const { return FEtiInfo; }

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_VILLE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.VILLES.FICHE"); }
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool SupprimerCle(const QString& cle) override;
    int HauteurEntete() override { return 40; }
    void PlacerEntete(const QRect& r) override;

private:
    TZov_Etiquette* FEtiInfo = nullptr;
};

class TxVueFicheVille : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheVille(QWidget* parent = nullptr);

    TZov_Champ* ChCodePostal() const { return FChCodePostal; }
    TZov_Champ* ChVille() const { return FChVille; }
    TZov_ListeDeroulante* LsPays() const { return FLsPays; }
    TZov_Etiquette* EtiInfo() const { return FEtiInfo; }
    const TxVilleDossier& Ville() const { return FV; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;

private:
    QScrollArea* FPageGeneral = nullptr;
    TZov_Champ* FChCodePostal = nullptr;
    TZov_Champ* FChVille = nullptr;
    TZov_ListeDeroulante* FLsPays = nullptr;
    TZov_Etiquette* FEtiInfo = nullptr;
    TxVilleDossier FV;
};

// Registers both screens in the view registry.
void InstallerEcransVilles();

} // namespace zov
