#pragma once
// The manufacturing form "STOCKS.FABRICATIONS.FICHE": an order or a slip
// prepared in memory (nomenclatures, quantities, the components' lots and
// the product's lot) and validated in one go; a stored one is read-only and
// only cancels.
#include "screens/21-stock/data/Fabrication.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Theme.h"

class QScrollArea;

namespace zov {

class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

QVector<TxCodeLibelle> xTypesFabrication();
QString xLibelleTypeFabrication(const QString& code);
QString xFormatQuantite(double quantite);

struct TxCleFicheFabrication {
    QString TypePiece = QStringLiteral("ORDFAB");
    int64_t IdPiece = 0;  // a stored document
    int64_t IdOrdre = 0;  // the order a new slip is made from
    bool Nouvelle = true;
};
TxCleFicheFabrication LireCleFicheFabrication(const QString& cle);

class TxVueFicheFabrication : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheFabrication(QWidget* parent = nullptr);

    TZov_ListeDeroulante* LsType() const { return FLsType; }
    TZov_Date* DtDate() const { return FDtDate; }
    TZov_ListeDeroulante* LsDepot() const { return FLsDepot; }
    TZov_Champ* ChDescription() const { return FChDescription; }
    TZov_Etiquette* EtiEtat() const { return FEtiEtat; }
    TZov_Tableau* TabLignes() const { return FTabLignes; }
    TZov_Tableau* TabBesoins() const { return FTabBesoins; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    TZov_Bouton* BtVentiler() const { return FBtVentiler; }
    const TxPieceFabrication& Piece() const { return FPiece; }
    bool Verrouillee() const { return FPiece.Existant || FPiece.IdPieceOrigine > 0; }

    // The grids' answers, public for the tests.
    QString LireLigne(int ligne, int colonne) const;
    bool EcrireLigne(int ligne, int colonne, const QString& texte, QString& message);
    QString LireBesoin(int ligne, int colonne) const;
    TColor CouleurBesoin(int ligne) const;
    void AjouterNomenclature();
    void RetirerLigne();
    void VentilerComposante();
    void ChangerType(const QString& type);
    static int Colonne(const char* cle);

    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    void ApresEnregistrement() override;
    bool ProposerSuite() override { return false; }
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    // F2 and Ctrl+S validate only after asking.
    bool ConfirmerEnregistrementParTouche() override;
    // Closing never validates: « Valider… » asks F2's question first.
    int DemanderAvantFermeture(bool vide) override;
    bool EnregistrerAvantFermeture() override { return ConfirmerEnregistrementParTouche() && Enregistrer(); }
    TxObjet Designation() override;
    TxObjet ObjetAbouti() override;
    TxObjet ObjetEnAttente() override;

private:
    void MajEtat();
    void MajBesoins();
    void MajCommandes();
    const TxLigneFabrication* LigneCourante() const;

    QScrollArea* FPageGeneral = nullptr;
    TZov_ListeDeroulante* FLsType = nullptr;
    TZov_Date* FDtDate = nullptr;
    TZov_ListeDeroulante* FLsDepot = nullptr;
    TZov_Champ* FChDescription = nullptr;
    TZov_Etiquette* FEtiEtat = nullptr;
    TZov_Tableau* FTabLignes = nullptr;
    TZov_Bouton* FBtAjouter = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TZov_Tableau* FTabBesoins = nullptr;
    TZov_Bouton* FBtVentiler = nullptr;
    TxPieceFabrication FPiece;
    bool FMultiDepot = false;
    bool FEnPose = false;
};

} // namespace zov
