#pragma once
// The article record form "CATALOGUE.ARTICLES.FICHE": the header (code,
// barcode, garage nature, fiscal nature, label, family), the general page
// with the live price chain, stock and units, and the save of the article
// with its garage data in one transaction. The key reading and the layout a
// type imposes are plain functions, tested on their own.
#include "data/catalogue/Article.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Stocks.h"
#include "data/catalogue/Tarifs.h"
#include "data/catalogue/Technique.h"
#include "ui/forms/Fiche.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

class TxEnteteArticle;
class TxPageComposantesArticle;
class TxPageComptesArticle;
class TxPageDesignationArticle;
class TxPageGammesArticle;
class TxPageGeneraleArticle;
class TxPageListeArticle;
class TxPagesStockArticle;
class TxPagesTechniqueArticle;
class TxPageTarifsArticle;

// What the opening key asks: an id, a copy, or a new article preset.
struct TxCleFicheArticle {
    int32_t Id = 0;      // an article to open (or to copy)
    bool Copie = false;  // "COPIER:<id>"
    QString Nature;      // garage nature, upper case, empty when unknown
    QString Code;
    QString Libelle;
    QString Unite;
    QString CodeTva;
    bool AvecPrix = false; // PU given as a plain positive number with a dot
    double PrixHt = 0;
};

// "123", "COPIER:12", "NOUVEAU:NATURE=MO", "NOUVEAU:CODE=..|LIB=..|UNITE=..|PU=..|TVA=..";
// keywords in any case, an unknown garage nature dropped, a price written
// otherwise than 12.5 or not above 0 ignored.
TxCleFicheArticle LireCleFicheArticle(const QString& cle);

// What a type shows of the form.
struct TxDispositionArticle {
    bool PageGenerale = true;
    bool CodeBarre = true;
    bool Famille = true;
    bool Composantes = false;
    bool Epaisseur = false;     // VOLUME only
    bool Dimensions = false;    // SURFACE or VOLUME
    bool Stock = true;          // stocked types
};
TxDispositionArticle DispositionDuType(const QString& typeArticle);

// The checks of a save, in their order; the first that refuses stops.
enum class TxControleArticle {
    caCode,
    caCodeFige,
    caLibelle,
    caPoids,
    caSeuils,
    caTechnique,
    caTarifs,
    caComposantes,
    caReactivation
};

struct TxDepotAZero;
// The question asked when a stored article gets its stock management back,
// from the depots that still hold quantities.
QString TexteReactivationStock(const QVector<TxDepotAZero>& depots);
QVector<TxControleArticle> OrdreControlesArticle();
// A VAT rate as the lists show it: "20 %", "5,5 %".
QString TexteTaux(double taux);

class TxVueFicheArticle : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheArticle(QWidget* parent = nullptr);

    // A later write step of the save (tests put a failing one here).
    static std::function<void(const TxArticle&)> xEtapeEnregistrement;

    const TxArticle& Article() const { return FArticle; }
    const TxArticleRivura& Rivura() const { return FRivura; }

    const QVector<TxCompteArticle>& LignesComptes() const;

    // The accounting table's cells (public for the tests).
    QString ComptesLire(int ligne, int colonne) const;
    bool ComptesEcrire(int ligne, int colonne, const QString& texte, QString& message);
    void RemplirComptes();
    // A family chosen: offers the family's accounts.
    void FamilleChange();

    // Technical pages: the tyre size put in its standard form on leaving.
    void DimensionPneuSortie();
    // False for a non-empty size that does not read; the record keeps what was read.
    bool ReleverTechnique(TxTechniqueArticle& t) const;
    const TxTechniqueArticle& Technique() const { return FTechnique; }

    // Components page.
    QString CompoLire(int ligne, int colonne) const;
    bool CompoEcrire(int ligne, int colonne, const QString& texte, QString& message);
    // Puts an article on a line; false with the reason.
    bool PoserComposante(int ligne, int32_t idArticle, QString& message);
    void CompoRetirer();
    // The composed-article block: its own VAT code, accounts and prices,
    // and the seven totals under the grid.
    bool EstCompose() const;
    double TauxCompoTva() const;

    // Suppliers and packagings pages.
    QString FournLire(int ligne, int colonne) const;
    bool FournEcrire(int ligne, int colonne, const QString& texte, QString& message);
    QString CondLire(int ligne, int colonne) const;
    bool CondEcrire(int ligne, int colonne, const QString& texte, QString& message);
    // Through the entry dialogs: add (after the supplier pick), change the
    // current row, mark it, remove it.
    void FournAjouter();
    bool FournAjouterTiers(int32_t idTiers, const QString& code, const QString& nom);
    void FournModifier();
    void FournPrincipal();
    void FournRetirer();
    bool CondAjouter();
    void CondModifier();
    void CondDefaut();
    void CondRetirer();

    // Stock pages (their own object): depots with their thresholds, written
    // at once, locations linked or removed.
    const QVector<TxStockDepot>& Stocks() const;
    void MontrerStock();
    QString DepotsLire(int ligne, int colonne) const;
    bool DepotsEcrire(int ligne, int colonne, const QString& texte, QString& message);
    QString EmplLire(int ligne, int colonne) const;
    QString SqlEmplacementsLibres() const;
    bool LierEmplacement(int32_t idEmplacement);
    void EmplRetirer();

    // Prices by price type: one line per type (and combination), written
    // with the article.
    const QVector<TxLigneTarif>& Tarifs() const { return FTarifs; }
    QString TarifsLire(int ligne, int colonne) const;
    bool TarifsEcrire(int ligne, int colonne, const QString& texte, QString& message);
    bool TarifFige(int ligne, int colonne);
    void ChargerTarifs();
    void RangerTarifs();
    int LigneDeTarif(int ligne, bool creer);
    void CombinaisonTarifCourante(int32_t& id1, int32_t& id2) const;
    Monnaie CoutDeBaseFiche() const;
    TxReglesTarif ReglesEffectives(const TxReglesTarif& regles, int ligne) const;
    QString FormaterPrix(Monnaie m) const;
    void OuvrirGrillePaliers();
    // "Exceptions tarifaires…": the article's exceptions, written at once.
    void OuvrirExceptions();
    void RetirerTarif();

    // "Gammes": the two ranges, the matrix of combination prices (one price
    // type at a time) or barcodes; written with the article.
    const QVector<TxCombinaisonArticle>& Combos() const { return FCombos; }
    void ChargerGammes();
    void ConstruireMatrice();
    int IndexCombinaison(int32_t id1, int32_t id2) const;
    int LigneTarifCombinaison(const QString& type, int32_t id1, int32_t id2, bool creer);
    QString MatriceLire(int ligne, int colonne) const;
    bool MatriceEcrire(int ligne, int colonne, const QString& texte, QString& message);
    void MajEtiMarge(int ligne, int colonne, const QString* frappe);
    void MajMessageAffichage();
    void MajInverser();
    void AffichageChange();
    void GammeChange();
    void RetablirGammes();
    void InverserGammes();
    void GenererCodesBarres();
    // The combinations' barcodes, checked against every other article.
    void EnregistrerCodesBarres(int32_t idArticle) const;

    double TauxTvaChoisi() const;
    TxPrixArticle LirePrix() const;
    void AfficherPrix(const TxPrixArticle& prix);
    // Recomputes the chain from the field the mode names.
    void Recalculer(uint8_t mode);
    void AppliquerType();
    // An empty "Dimensions et poids" block hides and "Facturation" moves up
    // into its place; the expiry field shows only when it is of use.
    void AppliquerRetraitsRivura();
    // The current cost price becomes the reference cost price.
    void RecalculerReference();
    void MajCoutApproche();
    // The other rates under the TTC price, and the "TTC par taux" items.
    void MajAutresTaux();
    void TtcParTauxChange();
    void EtatChange();
    void CoutHoraireChange();
    // The active workshops, and the chosen one even when inactive.
    void RemplirAteliers(int32_t idChoisi);
    void DonneesChangeesAilleurs(const QString& cle) override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;
    bool EstNouvelle(const QString& cle) override;
    bool EnregistrableSansModification() override { return !FArticle.Existant; }
    bool BoutonAction(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterAction() override;
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterSecondaire() override;

private:
    void ConstruireEntete();
    void ConstruireGeneral();
    void ConstruirePageGammes();
    void ConstruireComptes();
    void ConstruireTechnique();
    void MontrerTechnique();
    void AppliquerNature();
    void ConstruireComposantes();
    void ChargerComposantes();
    void AssurerComposanteVide();
    void CompoTotaux();
    void ConstruireFournisseurs();
    void ConstruireStock();
    void ConstruirePageTarifs();
    void MajBoutonsTarif();
    void MajDetailTarif();
    void EnregistrerTarifs(int32_t idArticle) const;
    void RemplirCombinaisonsTarif();
    void ChargerCompose();
    void ReleverCompose(TxArticle& a) const;
    void AfficherComptesCompo();
    void CompoTvaChange();
    void CompoHtChange();
    void CompoTtcChange();
    void ChargerFournisseurs();
    void RemplirListes();
    void RemplirValorisations(const QString& actuelle);
    void PrixChange(QObject* sender);
    void NatureRivuraChange(QObject* sender);
    void Afficher();
    void Rassembler(TxArticle& a, TxArticleRivura& r) const;

    TxArticle FArticle;
    TxArticleRivura FRivura;
    struct TxTauxConnu {
        QString Code, Libelle;
        double Taux = 0;
    };
    QVector<TxTauxConnu> FTaux;
    int FDecimalesPrix = 2;
    bool FRecalculEnCours = false;
    bool FPrixVisibles = true;
    bool FStockAuChargement = false;

    TxEnteteArticle* FEnteteArticle = nullptr;
    TxPageGeneraleArticle* FGenerale = nullptr;
    TxPageDesignationArticle* FDesignation = nullptr;
    bool FNatureEnCours = false;
    bool FCompoSync = false;
    QString FCompoCodeTva;
    TxPagesStockArticle* FStock = nullptr;
    TxPageTarifsArticle* FPageTarifs = nullptr;
    QVector<TxCodeLibelle> FTypesTarif;
    QVector<bool> FTypesTtc;
    QStringList FTypesArrondi;
    QVector<TxLigneTarif> FTarifs;
    QVector<int> FTarifsRangs;
    QVector<int32_t> FTarifsSupprimes;
    QVector<TxCombinaisonGamme> FCombinaisons;
    QString FGammeTarifMontree;
    TxPageGammesArticle* FGammes = nullptr;
    QVector<TxLigneGamme> FLignesG1, FLignesG2;
    QVector<TxCombinaisonArticle> FCombos;
    int32_t FGammeCourante1 = 0, FGammeCourante2 = 0;
    bool FGammesFigees = false;
    bool FEnGammeChange = false;
    int FDecalageFacturation = 0;       // pixels the invoicing block is moved up
    TxPageComptesArticle* FComptes = nullptr;
    TxTechniqueArticle FTechnique;
    TxPageComposantesArticle* FComposantes = nullptr;
    TxPageListeArticle *FFournisseurs = nullptr, *FConditionnements = nullptr;
    TxPagesTechniqueArticle* FPagesTechnique = nullptr;
};

} // namespace zov
