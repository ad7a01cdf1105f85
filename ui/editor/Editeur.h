#pragma once
// The one editor of every sales and purchase document, a record form opened
// under 13 view keys (the kind of a new document comes from the key, a
// stored one keeps its own). Its definitions are split by concern:
// Editeur.cpp (construction and pages), EditeurDisposition.cpp (kind
// adaptation and layout), EditeurLignes.cpp (the bridge between the lines
// sheet and the document's lines), EditeurChargement.cpp (loading, titles,
// editing state) and EditeurEnregistrement.cpp (checks and saving).
//
// Until their own screens exist: the third party is shown, not picked; the
// addresses and conditions are built and filled but their sections hidden;
// cells typed in the sheet are kept as text and read back into lines at the
// save; the charges table only shows; no vehicle band, repair-order band,
// schedule, state phrase or extension. Read-back takes only the header, the
// note, the follow-up and the sheet: every other field keeps its loaded value.
#include "data/documents/Ventes.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/Fiche.h"

#include "ui/editor/ReglesSaisie.h"

#include <QHash>

#include <functional>

class QScrollArea;
class QTimer;

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_Feuille;
class TZov_Filet;
class TZov_Lien;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;
class TZov_Tableau;
struct TxPaiementAcompte;

// Before a draft is numbered: 0 numbers it, 1 keeps it a draft, 2 saves
// nothing. Installed at start by the counters' screens; absent: 0.
inline std::function<int(const QString& typePiece, DateHeure datePiece)> SurConfirmerAnneeNumerotation;
// The payment a deposit invoice is numbered with; false when cancelled.
// Installed by the payment screens; absent, a deposit invoice is not numbered.
inline std::function<bool(const TxPieceVente& piece, TxPaiementAcompte& paiement)> SurSaisirPaiementAcompte;

// One information panel of the range dialog for a combination.
struct TxPanneauInfoGamme {
    QString Titre, Valeur, Detail;
    bool Alerte = false, Bon = false;
    int Largeur = 0; // 96-dpi pixels
};
using TxInfoCaseGamme = std::function<QVector<TxPanneauInfoGamme>(int32_t idLigne1, int32_t idLigne2, double quantite)>;
// One answer of the range dialog.
struct TxQuantiteGamme {
    int32_t Id1 = 0, Id2 = 0;
    double Quantite = 0;
};
// The range dialog (article, title, unit decimals, panels); false when
// cancelled. Installed by the ranges screens; absent: cancelled.
inline std::function<bool(int32_t idArticle, const QString& titre, int decimales, const TxInfoCaseGamme& info,
                          QVector<TxQuantiteGamme>& reponses)>
    SurSaisirQuantitesParGamme;
// Offers to create the article of a code typed on a row; true when its form
// opened. Installed with the article creation from a line; absent: false.
inline std::function<bool(int ligne, const QString& code)> SurProposerCreationArticle;

class TxVueFicheDevis : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheDevis(QWidget* parent = nullptr);
    ~TxVueFicheDevis() override;

    // The record form's opening, then the sheet follows the consultation
    // the lock may have brought.
    void Ouvrir(const QString& cleEnreg) override;
    const TxPieceVente& Piece() const { return FPiece; }
    QString TitreOnglet() override;
    bool EstAchat() const { return FPiece.EstAchat(); }
    QString LibelleDuType() const;
    // The view key's kind for a new document.
    QString TypeDeLaVue() const;

    // ----- Layout (96-dpi client size of the general page)
    void DisposerPages();
    void DisposerSur(int largeur, int hauteur);

    // ----- Lines
    void RemplirFeuille();
    void CompleterLignes();
    void LireLigneFeuille(int ligne);
    void LireFeuille();
    TxLigneFeuille LigneDeFeuille(int index);
    int DecimalesUnite(const QString& unite);
    // Types a cell as the user would: the sheet's write event, the text kept
    // when accepted; a row at the end is added first. False when refused.
    bool SaisirCellule(int ligne, int colonne, const QString& texte);
    const QHash<qint64, TxLigneVente>& Jetons() const { return FJetons; }
    // Blocks of component rows under a composed article.
    bool EstLigneCompose(int index) const;
    int FinDeBloc(int ligne) const;
    int LigneParente(int ligne) const;
    Monnaie TotalHtComposants(int index) const;
    Monnaie TotalTtcComposants(int index) const;
    // The sheet's "record behind the row": the article's own form.
    void OuvrirArticleDeLigne(int ligne);

    // ----- Typing lines (EditeurSaisie.cpp, EditeurTarif.cpp)
    // Places an article on a row from the catalogue at its tariff, keeping
    // what the row held that the user typed. No recomputation.
    bool PoserArticle(int ligne, int32_t idArticle, QString& erreur, int32_t idLigneGamme1 = 0,
                      int32_t idLigneGamme2 = 0, double quantite = 0);
    // The queued work of the reference cell, run once its edit is over.
    void RemplacementDiffere();
    void CombinaisonsDifferees(int ligne, int32_t idArticle);
    void ChoisirCombinaisons(int ligne, int32_t idArticle);
    TxInfoCaseGamme InfoCombinaison(int32_t idArticle);
    // 0 replace, 1 insert below, 2 nothing.
    int DemanderRemplacement(int ligne, int32_t idArticle);
    // Ctrl+Z of the sheet when it has no deleted rows to give back.
    void AnnulerArticle();
    // The cursor placed after a placement, an open editor moved with it.
    void PlacerCurseur(int ligne, int colonne);
    // Rows inserted or removed with their lines.
    void InsererRangee(int ligne);
    void SupprimerRangees(int debut, int fin);
    void PoserComposants(int ligne);
    void SupprimerComposants(int ligne);
    void ResumerCompose(int ligne);
    void PropagerAuxComposants(int ligne, int colonne);
    void QuantitesComposants(int ligne);
    void RepartirPrixCompose(int ligne);
    bool PrixComposeImpose(int ligne) const;
    // Tariff of one line, the pricing context, F8 and group discount.
    QString FamilleDuClient();
    bool AppliquerTarifLigne(int ligne, int colonne);
    bool TarifDonneAutrePrix(int ligne);
    void MarquerPrixTape(int ligne);
    void MajCelluleTarif(int ligne);
    QString DetailTarifLigne(int ligne);
    bool PrixTapeTarifable(int ligne);
    void ReappliquerTarif(int ligne);
    void RemiserGroupe(int ligne, int derniere, bool selection);
    bool TvaImposee();
    // The VAT regime of the sales category, cached per category.
    void CalculerTvaCategorie();
    // Items of a list cell: the "TVA" column offers the codes the category allows
    // and the row's own code.
    QVector<TxCodeLibelle> ElementsCellule(int ligne, int colonne, const QVector<TxCodeLibelle>& defaut);
    void ReprendreTvaCategorie();
    void ReprendreTvaLigne(int ligne);
    void CategorieVenteChoisie(const QString& categorie);
    // Every tariff line priced again after a change of context, on a "Oui".
    void ReprendrePrixAuTarif(const QString& raison);
    void TarifChoisi(const QString& typeTarif);
    void ClasseurChoisi(int32_t idClasseur);
    // Cells of a row.
    bool CelluleFigee(int ligne, int colonne);
    void MajCouts(int ligne, int sauf);
    void MajDimensions(int ligne);
    QVector<TxCodeLibelle> ProposerArticles(int ligne, int colonne, const QString& texte);
    int NbRecherchesArticles() const { return FNbRecherches; }
    // The stock hint under the sheet.
    void MajInfoLigne();
    void LireStockDeLaLigne();
    int ArticleDeLigne(int ligne) const;
    TxCacheStock& CacheStock() { return FStockLu; }
    int NbLecturesStock() const { return FNbLecturesStock; }
    QTimer* MinuterieStock() const { return FMinuterieStock; }
    // Representatives of lines: a line without its own follows the document.
    QString CodeRepresentant(int32_t id);
    int32_t RepresentantParCode(const QString& code);
    QString CodeRepresentantLigne(const TxLigneVente& ligne);
    void RafraichirRepresentant(int ligne);
    // Free carriage: the third party's carriage and threshold.
    void PoserConditionsPort(Monnaie port, Monnaie seuil, bool manuel);

    // ----- State
    void MajEtatControles();
    void FigerTout();
    void Relire();
    // Saves without numbering (the "Garder en brouillon" button).
    bool GarderEnBrouillon();
    QString AlertePrixLigne(int index) const;
    // What the state phrase tells: the documents issued from this one, and
    // those that took a validated delivery or return note (kept per id and
    // validation time).
    QString TexteIssus() const;
    QString TexteRepris();
    QString IntituleNet() const;
    void MajTheme() override;
    int DecimalesPrix() const { return FDecimalesPrix; }

    // ----- Controls (read by the tests and the later panels)
    QScrollArea *PageGeneral = nullptr, *PageAdresses = nullptr, *PageConditions = nullptr, *PageNote = nullptr;
    TZov_Etiquette *EtClient = nullptr, *EtDate = nullptr, *EtValidite = nullptr, *EtLivraison = nullptr,
                   *EtReference = nullptr, *EtNature = nullptr, *EtCategorie = nullptr, *EtTarif = nullptr,
                   *EtObjet = nullptr, *EtDocument = nullptr, *EtEntree = nullptr, *EtEtatAtelier = nullptr,
                   *EtAccordLe = nullptr;
    TZov_ListeDeroulante *LsClient = nullptr, *LsNature = nullptr, *LsCategorie = nullptr, *LsTarif = nullptr,
                         *LsEtatAtelier = nullptr, *LsAccordMode = nullptr;
    TZov_Date *DtDate = nullptr, *DtValidite = nullptr, *DtLivraison = nullptr, *DtDocument = nullptr,
              *DtEntree = nullptr;
    TZov_Champ *ChReference = nullptr, *ChObjet = nullptr, *ChEntreeHeure = nullptr, *ChRestitHeure = nullptr;
    TZov_Case *CbSurReleve = nullptr, *CbAccord = nullptr, *CbTvaForcee = nullptr;
    TZov_Etiquette *EtiEtat = nullptr, *EtiPayeur = nullptr;
    TZov_Lien *LnIntegrer = nullptr, *LnReglement = nullptr, *LnMode = nullptr;
    TZov_Feuille* FeLignes = nullptr;
    TZov_Etiquette *EtAcompte = nullptr, *EtBrut = nullptr, *EtHtNet = nullptr, *EtTva = nullptr, *EtTtc = nullptr,
                   *EtNet = nullptr, *EtReste = nullptr;
    TZov_Nombre *NbAcompte = nullptr, *NbAcompteTaux = nullptr, *NbBrut = nullptr, *NbHtNet = nullptr,
                *NbTva = nullptr, *NbTtc = nullptr, *NbNet = nullptr, *NbReste = nullptr;
    TZov_Bouton* BtReglement = nullptr;
    TZov_Tableau *FTabConditions = nullptr, *FTabTva = nullptr, *FTabEcheances = nullptr;
    TZov_Etiquette *EtSuivi = nullptr, *EtSuiviLe = nullptr, *EtNote = nullptr, *EtReglement = nullptr;
    TZov_ListeDeroulante* LsSuivi = nullptr;
    TZov_Memo* MeSuiviNote = nullptr;
    // Addresses page.
    TZov_Etiquette *EtTitreFact = nullptr, *EtTitreLivr = nullptr;
    TZov_ListeDeroulante *LsFAdresseClient = nullptr, *LsFCivilite = nullptr, *LsFPays = nullptr, *LsFContact = nullptr,
                         *LsLAdresseClient = nullptr, *LsLCivilite = nullptr, *LsLPays = nullptr, *LsLContact = nullptr;
    TZov_Champ *ChFNom = nullptr, *ChFCp = nullptr, *ChFVille = nullptr, *ChLNom = nullptr, *ChLCp = nullptr,
               *ChLVille = nullptr;
    TZov_Memo *MeFAdresse = nullptr, *MeLAdresse = nullptr;
    TZov_Bouton* BtAdressesClient = nullptr;
    // Conditions page.
    TZov_Etiquette *EtTitreTarif = nullptr, *EtTitreSuivi = nullptr, *EtiTitrePeriode = nullptr, *EtiPeriode = nullptr;
    TZov_ListeDeroulante *LsReglement = nullptr, *LsDevise = nullptr, *LsPayeur = nullptr, *LsRepresentant = nullptr,
                         *LsModeLivraison = nullptr, *LsTransporteur = nullptr, *LsClasseur = nullptr, *LsDepot = nullptr,
                         *LsUtilisateur = nullptr, *LsPeriodicite = nullptr, *LsCible = nullptr;
    TZov_Nombre* NbColis = nullptr;
    TZov_Date *DtProchaine = nullptr, *DtFin = nullptr;
    TZov_Filet* FiletPeriode = nullptr;
    TZov_Bouton* BtConditionsClient = nullptr;
    // Note page.
    TZov_Memo* MeNote = nullptr;

    // The controls an internal transfer hides.
    QVector<QWidget*> ControlesCession() const;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool EstNouvelle(const QString& cle) override { return EstCleNouvelle(cle); }
    bool EnregistrableSansModification() override;
    void ApresChargement() override;
    void ApresEnregistrement() override;
    bool ProposerSuite() override { return false; }
    // Deleting and cancelling come with the document actions.
    bool SuppressionPossible() override { return false; }
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterSecondaire() override { DeclencherActionSecondaire(); }
    bool SecondaireAvecMenu() override { return true; }
    bool CibleHistorique(QString& table, int64_t& id) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    QString Designation() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Construction (Editeur.cpp).
    QScrollArea* CreerPage(QWidget*& contenu);
    void CreerPageGenerale();
    void CreerPageAdresses();
    void CreerPageConditions();
    void CreerPageNote();
    QWidget* ContenuDe(QScrollArea* page) const;

    // Kind and layout (EditeurDisposition.cpp).
    void RemplirListes();
    void AdapterAuType();
    void DisposerCession();
    void PlacerModeReglement();
    void TroisiemeChamp(TZov_Etiquette*& etiquette, QWidget*& controle) const;
    void PeriodiciteChange();
    void MajInfoPeriode();

    // Lines (EditeurLignes.cpp).
    void DefinirColonnesLignes();
    qint64 NouveauJeton(const TxLigneVente& ligne);
    void RafraichirJeton(int index);
    QString TexteFige(int ligne, int colonne);
    bool EcrireCellule(int ligne, int colonne, QString& valeur, QString& message);
    void Recalculer();
    // Typing (EditeurSaisie.cpp).
    bool EcrireReference(int ligne, const QString& t, QString& valeur, QString& message, bool& finCommune);
    void OterArticle(int ligne);
    bool EcrireNombre(int ligne, int colonne, const QString& t, QString& valeur, QString& message);
    bool EcrireTva(int ligne, const QString& t, QString& valeur, QString& message);
    void FinCommune(int ligne, int colonne, const QString& t, QString& valeur, QString& message);
    void AfficherLigne(int ligne);
    void AttacherJeton(int ligne);
    bool SecoursRecalcul(QString& message);

    // Loading and state (EditeurChargement.cpp).
    void AfficherClient();
    void AfficherAdresses();
    void AfficherConditions();
    void AfficherAcompte();
    void AfficherSuivi();
    void AfficherTotaux();
    void LireReglements();
    // Electronic issue read again; the pages frozen for a frozen or paid document.
    void FigerSiFige();
    void MajUtilisateurModifiable();
    void OuvrirRetouche();
    void TravailApresOuverture();

    // Saving (EditeurEnregistrement.cpp).
    void LireFormulaire();
    bool NumeroterAcompte(QString& id);
    void AppliquerSuiteEnregistrement();

    TxPieceVente FPiece;
    // The undo record of the last placement, and the placement that waits
    // for the end of the reference cell's edit.
    int FRemplaceIndex = -1;
    int32_t FRemplaceArticle = 0;
    TxLigneFeuille FRemplaceFeuille;
    TxLigneVente FRemplaceModele;
    int FRempLigne = -1;
    int32_t FRempId = 0, FRempG1 = 0, FRempG2 = 0;
    int32_t FFamilleClientId = -1;
    QString FFamilleClient;
    QString FTexteSansProposition;
    int FNbRecherches = 0;
    QString FTvaCat;
    bool FTvaCatValide = false, FTvaImposee = false;
    QString FTvaCodeImpose;
    QVector<TxCodeLibelle> FTvaProposables;
    TxCacheStock FStockLu;
    QTimer* FMinuterieStock = nullptr;
    int FNbLecturesStock = 0;
    Monnaie FPortClient, FSeuilFranco;
    bool FPortManuel = false;
    QString FMessageRecalcul; // what the last recomputation told, for the cell's message line
    Monnaie FRegle;
    int32_t FDecimalesPrix = 4;
    bool FAvecPropositions = false;
    bool FGarderBrouillon = false;
    bool FDeposee = false;
    bool FEnDisposition = false;
    bool FCompactPose = false;
    QHash<qint64, TxLigneVente> FJetons;
    qint64 FProchainJeton = 0;
    QHash<QString, int> FDecUnites;
    QVector<TxVentilationTva> FTvaVentilation;
    QVector<TxZone> FZonesLigne; // extra fields of the lines, columns 28 and after
    DateHeure FDatePieceSuivie;
    qint64 FPrisParId = 0;
    DateHeure FPrisParVersion;
    QString FPrisPar;
    QWidget *FContenuGeneral = nullptr, *FContenuAdresses = nullptr, *FContenuConditions = nullptr,
            *FContenuNote = nullptr;

    // ----- Transfer (EditeurTransfert.cpp): the "Transférer" button and the received lines
public:
    // The transfer menu of the stored document, under the secondary button.
    void DeclencherActionSecondaire();
    // A supplier invoice takes lines of its supplier's goods receipts.
    void ClicIntegrer();

private:
    void BrancherTransfert();
};

// Registers the editor under its 13 view keys, once.
void InstallerEditeurDocuments();

} // namespace zov
