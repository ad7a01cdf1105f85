#pragma once
// The sales and purchase statistics screen (STATS.CLIENTS, STATS.ARTICLES,
// STATS.FOURNISSEURS, STATS.REPRESENTANTS, STATS.GEO): choices on the left,
// the result grid and a chart on the right, a group's documents by a
// double click or a click on the chart, a document opened from there, and
// the grid exported as shown. The screen key presets the direction and the
// axis. Every change of the request recomputes in one background task at a
// time (its own connection); an unchanged request computes nothing.
#include "screens/28-statistics/Installation.h"
#include "screens/28-statistics/Graphiques.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <array>
#include <functional>

class QTimer;

namespace zov {

class TZov_Case;
class TZov_Date;
class TZov_Lien;
class TZov_ListeDeroulante;
class TZov_Tableau;

enum TxGraphiqueStat { gsHistogramme, gsCamembert, gsCourbe };
enum TxColonneStat { ckRang, ckDate, ckCode, ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart, ckP1, ckEvolution };

// The key a request is compared with before computing again.
QString SignatureStat(const TxDemandeStat& demande);
// "#,##0.##" in the program's number format.
QString FormaterQuantiteStat(double valeur);

class TxVueStatistiques : public TxVue {
    Q_OBJECT
public:
    explicit TxVueStatistiques(QWidget* parent = nullptr);
    ~TxVueStatistiques() override;

    void Activer() override;
    void Rafraichir() override;
    void MajTheme() override;

    void Calculer();
    // A grid row in display order; the totals row and rows outside are ignored.
    void ActiverLigne(int index);
    // The grid as shown: titles without arrows, rows in display order, no totals row.
    void Exportables(QStringList& titres, QVector<QVariantList>& lignes) const;

    TZov_Case* CasePiece(TxPieceStat piece) const { return FCases[piece]; }
    TZov_Bouton* BoutonSens(bool achat) const { return FBtSens[achat ? 1 : 0]; }
    TZov_Bouton* BoutonGraphique(TxGraphiqueStat g) const { return FBtGraph[g]; }
    int NbColonnes() const { return int(FColonnes.size()); }
    TxColonneStat Colonne(int index) const { return FColonnes.value(index, ckRang); }

    const TxDemandeStat& Demande() const { return FDemande; }
    const TxResultatStat& Resultat() const { return FResultat; }
    bool Achat() const { return FAchat; }
    TxGraphiqueStat Graphique() const { return FGraph; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Carte* CarteListe() const { return FCarteListe; }
    TZov_Carte* CarteGraphique() const { return FCarteGraph; }
    TZov_Barres* Barres() const { return FBarres; }
    TZov_Anneau* Anneau() const { return FAnneau; }
    TZov_Courbe* Courbe() const { return FCourbe; }
    TZov_Case* CaseP1() const { return FCaseP1; }
    TZov_Case* CaseProvisoires() const { return FCaseProvisoires; }
    TZov_Case* CaseQuantite() const { return FCaseQuantite; }
    TZov_Case* CaseMontant() const { return FCaseMontant; }
    TZov_ListeDeroulante* ListePeriode() const { return FLsPeriode; }
    TZov_ListeDeroulante* ListeAxe() const { return FLsAxe; }
    TZov_ListeDeroulante* ListeTiers() const { return FLsTiers; }
    TZov_ListeDeroulante* ListeArticle() const { return FLsArticle; }
    TZov_ListeDeroulante* ListeFamille() const { return FLsFamille; }
    TZov_ListeDeroulante* ListeRepresentant() const { return FLsRepresentant; }
    TZov_ListeDeroulante* ListeClasseur() const { return FLsClasseur; }
    TZov_Etiquette* EtiquetteTiers() const { return FEtiTiers; }
    TZov_Etiquette* EtiquetteRepresentant() const { return FEtiRepresentant; }
    TZov_Etiquette* EtiquetteClasseur() const { return FEtiClasseur; }
    TZov_Lien* LienEffacer() const { return FLienEffacer; }
    TZov_Date* ChampDu() const { return FDu; }
    TZov_Date* ChampAu() const { return FAu; }
    // The sentence of a free period's date that does not read, under the pair.
    TZov_Etiquette* RefusDates() const { return FEtiRefusDates; }
    TZov_Bouton* BoutonRetour() const { return FBtRetour; }
    TZov_Bouton* BoutonExcel() const { return FBtExcel; }
    TZov_Bouton* BoutonActualiser() const { return FBtActualiser; }
    bool SurPlace() const { return FSurPlace; }
    void SetSurPlace(bool v) { FSurPlace = v; }

    // ----- Seen by the tests and the bench
    // Calculations started since creation (on the spot or in the background).
    int NbCalculs() const { return FNbCalculs; }
    // The share of a long calculation read so far, in percent; -1 when
    // none is under way or it is read in one go.
    int Progression() const { return FProgression; }
    bool EnCalcul() const { return FJeton != 0; }
    const QString& Erreur() const { return FErreur; }
    int TriColonne() const { return FTriColonne; }
    bool TriDecroissant() const { return FTriDecroissant; }
    const QVector<int>& Ordre() const { return FOrdre; }
    const QVector<int>& LignesGraphique() const { return FLignesGraph; }
    int NbRetours() const { return int(FPile.size()); }
    QString LireCellule(int ligne, int colonne) const;
    void EnTeteClic(int colonne);
    void ChoisirGraphique(TxGraphiqueStat g);
    // A result shown as if computed for the current request (the measures).
    void AfficherResultat(const TxResultatStat& resultat);
    // Run first in each calculation's work, on its thread, with its request
    // (tests slow it or make it fail).
    static void DefinirAvantTravail(std::function<void(const TxDemandeStat&)> avant);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    struct TxTache;
    int E(int v) const { return Echelle(v); }
    bool EnQuantite() const { return FAvecQuantite && !FAvecMontant; }
    void Construire();
    void AppliquerCle();
    void RemplirChoix();
    void LireChoix();
    void MontrerChoix();
    void ChargerTiers(int32_t id);
    void ChargerArticle(int32_t id);
    void Placer();
    void ChoixChange(QObject* emetteur);
    void CaseMesureChange(QObject* emetteur);
    void DateChange(TZov_Date* champ);
    // The free period's dates read (or the period is not free); otherwise
    // the first that does not says why under the pair, and has the focus
    // when asked.
    bool DatesLisibles(bool focaliser);
    void Actualiser();
    void EffacerFiltres();
    void ChangerSens(bool achat);
    void ChercherTiers();
    void ChercherArticle();
    void Fini(TxTache& tache, const QString& erreur);
    void Afficher();
    void PoserMessageVide(const QString& texte);
    void PoserTitres(bool avecTotaux);
    void PoserColonnes();
    QString TitreColonne(TxColonneStat kind) const;
    QString TexteCellule(const TxLigneStat& l, TxColonneStat kind, int rang) const;
    QString TexteTotal(TxColonneStat kind) const;
    QString LibelleLigne(const TxLigneStat& l) const;
    QString LibelleAxe(TxAxeStat axe) const;
    void Trier();
    void PoserGraphique();
    void AnimerGraphique();
    void TicAnimation();
    void Detailler(int index);
    void Revenir();
    void OuvrirPiece(const TxLigneStat& l);
    void Exporter();

    // Controls
    std::array<TZov_Bouton*, 2> FBtSens{};
    TZov_Etiquette* FEtiPieces = nullptr;
    std::array<TZov_Case*, 5> FCases{};
    TZov_Case* FCaseProvisoires = nullptr;
    TZov_Etiquette* FEtiPeriode = nullptr;
    TZov_ListeDeroulante* FLsPeriode = nullptr;
    TZov_Date *FDu = nullptr, *FAu = nullptr;
    TZov_Etiquette* FEtiRefusDates = nullptr;
    TZov_Case* FCaseP1 = nullptr;
    TZov_Etiquette* FEtiAxe = nullptr;
    TZov_ListeDeroulante* FLsAxe = nullptr;
    TZov_Case *FCaseQuantite = nullptr, *FCaseMontant = nullptr;
    TZov_Etiquette* FEtiFiltres = nullptr;
    TZov_Etiquette *FEtiTiers = nullptr, *FEtiArticle = nullptr, *FEtiFamille = nullptr, *FEtiRepresentant = nullptr,
                   *FEtiClasseur = nullptr;
    TZov_ListeDeroulante *FLsTiers = nullptr, *FLsArticle = nullptr, *FLsFamille = nullptr, *FLsRepresentant = nullptr,
                         *FLsClasseur = nullptr;
    TZov_Lien* FLienEffacer = nullptr;
    TZov_Bouton *FBtRetour = nullptr, *FBtActualiser = nullptr, *FBtExcel = nullptr;
    TZov_Carte* FCarteListe = nullptr;
    TZov_Tableau* FTab = nullptr;
    std::array<TZov_Bouton*, 3> FBtGraph{};
    TZov_Carte* FCarteGraph = nullptr;
    TZov_Barres* FBarres = nullptr;
    TZov_Anneau* FAnneau = nullptr;
    TZov_Courbe* FCourbe = nullptr;
    QTimer* FTimer = nullptr;

    // State
    bool FSensLibre = false;
    bool FAvecQuantite = true, FAvecMontant = true;
    qint64 FDebutAnim = 0;
    bool FAchat = false;
    bool FPret = false;
    bool FSync = false;
    TxDemandeStat FDemande;
    TxResultatStat FResultat;
    QVector<TxColonneStat> FColonnes;
    QVector<int> FOrdre;
    int FTriColonne = -1;
    bool FTriDecroissant = false;
    TxGraphiqueStat FGraph = gsHistogramme;
    int32_t FJeton = 0;
    bool FSurPlace = false;
    QString FSignature;
    int FLargeurPosee = 0;
    QString FErreur;
    QVector<TxDemandeStat> FPile;
    QVector<int> FLignesGraph;
    bool FActive = false;
    int FNbCalculs = 0;
    int FProgression = -1;
};

} // namespace zov
