#pragma once
// The stock document form "STOCKS.MOUVEMENTS.FICHE": an entry, an exit or a
// transfer between depots, prepared in memory and validated in one go into
// movements; a validated document is corrected or cancelled, never changed.
#include "data/catalogue/PiecesStock.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"

#include <QVector>

class QScrollArea;

namespace zov {

class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

// Whether an article has suppliers and its main one, the lines above counted.
struct TxEtatFournisseur {
    bool AFournisseurs = false;
    int32_t IdPrincipal = 0;
    QString CodePrincipal;
    QString NomPrincipal;
};

class TxVueFichePieceStock : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFichePieceStock(QWidget* parent = nullptr);

    TZov_ListeDeroulante* LsType() const { return FLsType; }
    TZov_Date* DtDate() const { return FDtDate; }
    TZov_ListeDeroulante* LsDepot() const { return FLsDepot; }
    TZov_ListeDeroulante* LsDepotDest() const { return FLsDepotDest; }
    TZov_ListeDeroulante* LsMotif() const { return FLsMotif; }
    TZov_Champ* ChDescription() const { return FChDescription; }
    TZov_Etiquette* EtiEtat() const { return FEtiEtat; }
    TZov_Tableau* TabLignes() const { return FTabLignes; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    TZov_Bouton* BtVentiler() const { return FBtVentiler; }
    const TxPieceStock& Piece() const { return FPiece; }
    const QVector<QString>& ClesColonnes() const { return FCles; }

    // The grid's answers, public for the tests.
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    QString LireCellule(int ligne, int colonne) const;
    void RetirerLigne();
    // The completion of the article and supplier cells.
    QVector<TxCodeLibelle> Proposer(int colonne, const QString& texte);
    TxEtatFournisseur EtatFournisseur(int ligne) const;
    QString ExplicationFournisseur(int ligne) const;
    bool FixerFournisseur(int ligne, const QString& code, QString& message);
    // The hint and check box of the supplier search (F4) of a line.
    TxOptionsChoix OptionsFournisseur(int ligne) const;
    // F4 on the article and supplier cells; the "Ajouter un article" button.
    void ChercherArticle(int ligne, const QString& texte);
    void ChercherFournisseur(int ligne, const QString& texte);
    void AjouterArticle();
    // The articles a stock document moves, as a condition over the alias A.
    static QString FiltreArticles();
    // The user's choice of the grid's columns (right click).
    void ChoisirColonnesSaisie();
    static QString CleColonnes() { return QStringLiteral("STOCKS.MOUVEMENTS.FICHE.LIGNES"); }
    // The batches and serials dialog of a line.
    void Ventiler(int ligne);
    int ColonneDe(const QString& cle) const { return int(FCles.indexOf(cle)); }

    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    void ApresEnregistrement() override;
    bool ProposerSuite() override { return false; }
    bool BoutonAction(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterAction() override;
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
    QString TableZones() override { return QStringLiteral("PIECE_STOCK"); }

private:
    void RemplirTypes();
    void AppliquerType();
    void ChangerType();
    void ChangerDepot();
    void RemplirDepotsArrivee(int32_t choisi);
    QVector<TxColonneTableau> Catalogue() const;
    void DefinirColonnes();
    bool LigneVide(int i) const;
    void AssurerLigneVide();
    void RetirerLignesVides();
    void CalculerStockAvant(TxLignePiece& l) const;
    void RecalculerStocks();
    void ProposerVentilation(TxLignePiece& l) const;
    void VentilerPlusTard(int ligne, bool toujours);
    bool PoserArticle(int ligne, const QString& texte, QString& message);
    void AfficherEtat();
    void MajBoutonsLignes();
    void Figer(bool fige);
    QString LibelleType(const QString& code) const;

    QScrollArea* FPageGeneral = nullptr;
    TZov_ListeDeroulante* FLsType = nullptr;
    TZov_Date* FDtDate = nullptr;
    TZov_ListeDeroulante* FLsDepot = nullptr;
    TZov_ListeDeroulante* FLsDepotDest = nullptr;
    TZov_ListeDeroulante* FLsMotif = nullptr;
    TZov_Champ* FChDescription = nullptr;
    TZov_Etiquette* FEtiEtat = nullptr;
    TZov_Tableau* FTabLignes = nullptr;
    TZov_Bouton* FBtAjouter = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TZov_Bouton* FBtVentiler = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    TxPieceStock FPiece;
    TxPieceStock FAncienne;
    QVector<TxCodeLibelle> FDepots;
    bool FMultiDepot = false;
    QVector<QString> FCles;
    bool FEnPose = false;
    QString FTexteSansProposition;
};

} // namespace zov
