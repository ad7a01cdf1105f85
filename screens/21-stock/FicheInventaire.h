#pragma once
// The stock-taking form "STOCKS.INVENTAIRES.FICHE": a depot's articles put
// on the list (one, a family, the whole depot) are blocked, counted once it
// passes to counting, and the validation books the differences as
// movements dated by their count; a validated one is cancelled, never changed.
#include "data/catalogue/Inventaires.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Theme.h"

#include <QStringList>

class QScrollArea;

namespace zov {

class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;
struct TxColonneTableau;

// " Écarts : …" over the counted lines; empty without difference.
QString ResumeEcarts(const TxInventaire& inventaire, const QString& devise);
// The file the count sheet goes to: ".csv" or ".xlsx" as chosen, any other
// extension replaced by the chosen filter's (1 = CSV, else XLSX).
QString FichierDuFormat(const QString& fichier, int indexFiltre, bool& csv);

class TxVueFicheInventaire : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheInventaire(QWidget* parent = nullptr);

    TZov_ListeDeroulante* LsDepot() const { return FLsDepot; }
    TZov_Date* DtDate() const { return FDtDate; }
    TZov_Etiquette* EtiEtat() const { return FEtiEtat; }
    TZov_Tableau* TabLignes() const { return FTabLignes; }
    TZov_Bouton* BtArticle() const { return FBtArticle; }
    TZov_Bouton* BtFamille() const { return FBtFamille; }
    TZov_Bouton* BtTout() const { return FBtTout; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    TZov_Bouton* BtLiberer() const { return FBtLiberer; }
    TZov_Bouton* BtComptage() const { return FBtComptage; }
    TZov_Bouton* BtValider() const { return FBtValider; }
    TZov_Bouton* BtAnnuler() const { return FBtAnnuler; }
    TZov_Bouton* BtExporter() const { return FBtExporter; }
    TZov_Bouton* BtImporter() const { return FBtImporter; }
    const TxInventaire& Inventaire() const { return FInv; }
    int ColonneDe(const QString& cle) const { return int(FAffichees.indexOf(cle)); }
    static QString CleColonnes() { return QStringLiteral("STOCKS.INVENTAIRES.FICHE.LIGNES"); }

    // The grid's and the buttons' answers, public for the tests.
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    void AjouterArticle();
    void AjouterFamille();
    void AjouterTout();
    void RetirerLigne();
    void LibererArticle();
    void PasserAuComptage();
    void ValiderInventaire();
    void AnnulerInventaire();
    void ChoisirColonnesSaisie();
    void ExporterComptage();
    void ImporterComptage();

    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool ProposerSuite() override { return false; }
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;
    TxObjet ObjetAbouti() override;
    TxObjet ObjetEnAttente() override;

private:
    QVector<TxColonneTableau> Catalogue() const;
    void DefinirColonnes();
    bool Ouvert() const { return !FInv.Existant || FInv.EnCours(); }
    bool AssurerEnregistre();
    void Relire();
    void PoserValidation();
    void MajEtat();
    void MajBoutons();
    void DireLignesAjoutees(int n);
    const TxLigneInventaire* LigneCourante() const;

    QScrollArea* FPageGeneral = nullptr;
    TZov_ListeDeroulante* FLsDepot = nullptr;
    TZov_Date* FDtDate = nullptr;
    TZov_Champ* FChDescription = nullptr;
    TZov_Etiquette* FEtiEtat = nullptr;
    TZov_Tableau* FTabLignes = nullptr;
    TZov_Bouton* FBtArticle = nullptr;
    TZov_Bouton* FBtFamille = nullptr;
    TZov_Bouton* FBtTout = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TZov_Bouton* FBtLiberer = nullptr;
    TZov_Bouton* FBtComptage = nullptr;
    TZov_Bouton* FBtValider = nullptr;
    TZov_Bouton* FBtAnnuler = nullptr;
    TZov_Bouton* FBtExporter = nullptr;
    TZov_Bouton* FBtImporter = nullptr;
    TxInventaire FInv;
    bool FMultiDepot = false;
    QStringList FAffichees;
};

} // namespace zov
