#pragma once
// The one editor of every sales and purchase document, a record form opened
// under 13 view keys (the kind of a new document comes from the key, a
// stored one keeps its own). Its definitions are split by concern:
// Editeur.cpp (construction and pages), EditeurDisposition.cpp (kind
// adaptation and layout), EditeurLignes.cpp (the bridge between the lines
// sheet and the document's lines), EditeurChargement.cpp (loading, titles,
// editing state) and EditeurEnregistrement.cpp (checks and saving).
//
// EditeurTiers.cpp, EditeurAdresses.cpp and EditeurReunion.cpp hold the third
// party, the address blocks and conditions, and the page that gathers
// addresses, conditions and note. The footer lives in EditeurPied.cpp, the
// schedule in EditeurEcheances.cpp, the owner and column layouts in
// EditeurUtilisateur.cpp, the vehicle band in EditeurVehicules.cpp, the
// workshop, extension and sections in EditeurAtelier.cpp and
// EditeurSections.cpp, the document's actions in EditeurActions.cpp.
#include "core/EnregistrementIncertain.h"
#include "data/documents/Ventes.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Fiche.h"

#include "ui/editor/ReglesPied.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/editor/ReglesTiers.h"
#include "ui/editor/ReglesEcheances.h"

#include <QHash>

#include <functional>
#include <optional>

class QMenu;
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
class TxBandeVehiculesDocument;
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
    // After a change of the client, the header's lists or the addresses:
    // lays the pages out again only when the width of one of their texts
    // moved, not at every keystroke or load step.
    void DisposerSiTextesChanges();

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
    // False when the server is away: the line keeps its empty code, given
    // again at the server's return and at the save (ReprendreTvaManquantes).
    bool ReprendreTvaLigne(int ligne);
    // Every priced line without a VAT code takes the one the rules give.
    void ReprendreTvaManquantes();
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
    // A draft that the save button numbers (its own questions aside).
    bool NumeroteEnEnregistrant() const;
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
    bool PrepareeAilleurs() override { return EstCleEnAttente(CleEnreg()); }
    bool EnregistrableSansModification() override;
    bool ConfirmerEnregistrementParTouche() override;
    QString QuestionFermeture() override;
    bool EnregistrerAvantFermeture() override;
    void ApresChargement() override;
    void ApresEnregistrement() override;
    bool ProposerSuite() override { return false; }
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterSecondaire() override { DeclencherActionSecondaire(); }
    bool SecondaireAvecMenu() override { return true; }
    bool CibleHistorique(QString& table, int64_t& id) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;
    TxObjet ObjetEnregistrement() override;
    // The document found landed, read again: its kind and number.
    TxObjet ObjetAbouti() override { return ObjetDocument(FPiece); }
    TxObjet ObjetEnAttente() override;
    TxObjet ObjetSupprime() override { return ObjetDocumentNomme(FPiece); }
    // An act on the stored document (validate, reopen…), named for its wait.
    TxGesteEnregistrement GesteSurDocument(TxVerbeEnregistrement verbe);
    QString CleDroitFiche() override;
    void EnregistrementAbouti(qint64 id) override;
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
    // totauxCalcules: the totals of the lines as they are were just computed.
    void Recalculer(bool totauxCalcules = false);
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
    // What follows a written document in this form (its statement flag).
    void ApresEcriture(qint64 id);
    QString EcrireDocument(bool numeroter);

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
    // The text widths the last layout was made for (-1: none yet).
    QVector<int> FLargeursPosees;
    int FBesoinAdressesPose = -1;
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

    // ----- Document actions, deletion, printing, records saved elsewhere (EditeurActions.cpp)
public:
    void Imprimer() override;
    void DonneesChangeesAilleurs(const QString& cle) override;
    void ConnexionRevenue() override;
    // A failure said on the lines' (or the schedule's) message line; one of
    // the lost server goes at its return.
    void DireEchecLignes(const std::exception& e);
    void DireEchecEcheances(const std::exception& e);
    // Read again when saved elsewhere since it was shown unchanged; true then.
    bool RelireSiChange();
    void RendreModifiable();
    void CreerNouvelleVersion();
    void ValiderDocument();
    void OuvrirFactureElectronique();
    bool EmissionPossible() const;
    bool MenuValidationPropose() const;
    void PreparerMenuValider();
    void OuvrirMenuValider();
    void MenuValiderClic();
    void MenuValiderEmettreClic();
    QMenu* MenuValider() const { return FMenuValider; }
    // A third party awaited from its form, and the article awaited for a line.
    void RepererTiersCree(const QString& cle);
    bool ProposerCreationArticle(int ligne, const QString& code);
    void AttendreTiers() { FTiersAttendu = true; }
    bool TiersAttendu() const { return FTiersAttendu; }
    const QString& ArticleAttendu() const { return FArticleAttendu; }
    int LigneAttendue() const { return FLigneAttend; }

protected:
    bool BoutonAction(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterAction() override;
    bool ActionAvecMenu() override { return MenuValidationPropose(); }
    bool SuppressionPossible() override;
    bool ConfirmerSuppression() override;
    bool SupprimerFiche() override;
    bool ImpressionPossible() override;
    bool ImpressionSiNouvelle() override { return true; }
    bool DemandeImpression(TxDemandeImpression& demande) override;

private:
    bool Stockee() const { return FPiece.Existant && FPiece.Id > 0; }
    bool Proprietaire() const;
    void DefigerTout();
    QMenu* FMenuValider = nullptr;
    bool FImpressionEnCours = false;
    bool FTiersAttendu = false;
    QString FArticleAttendu;
    int FLigneAttend = -1;
    // ----- Footer: charges, totals, deposit, forced VAT, state phrase, payment (EditeurPied.cpp)
public:
    QString LireCondition(int ligne, int colonne);
    bool EcrireCondition(int ligne, int colonne, const QString& texte, QString& message);
    bool ConditionFigee(int ligne, int colonne);
    void ConditionChoisie(int ligne);
    void ConditionDoubleClic();
    void EditerIngredients();
    void SurveillerIngredients();
    TxPlaceIngredients PlaceIngredients() const;
    void MajTotaux();
    void MajTvaForcee();
    QString LireTva(int ligne, int colonne) const;
    void AcompteChange(QObject* source);
    void TvaForceeChange();
    void TotalTvaChange();
    void MajPhraseEtat();
    QString PhraseEtat() const { return EtiEtat->Texte(); }
    bool AvecReglement() const;
    void MajReglement();
    void ClicReglement();
    bool AvertirEncours();
    Monnaie Regle() const { return FRegle; }

protected:
    QString TableZones() override;
    QString SousTypeZones() override;

private:
    void LierPied();
    // The sheet's pending cell written before a save; false when refused.
    bool ValiderCelluleEnCours();
    // Package articles that do not fit the date or the vehicles: saved only
    // when the user says so.
    bool ControlerForfaits();
    // A VAT exemption whose conditions fail: refused on what numbers for
    // good, asked about on the others.
    bool ControlerExonerations();
    QString FIngredientsVus;
    bool FIngredientsSansPlaceDit = false, FAideConditions = false;
    Monnaie FTtcEnregistre;
    int FTvaNombre = 1;
    // ----- Third party, address blocks, conditions and the merged page (EditeurTiers.cpp, EditeurAdresses.cpp, EditeurReunion.cpp)
public:
    bool ChoisirTiers(int32_t& id);
    // True when the document's third party changed.
    bool PrendreClient(int32_t idTiers);
    void RetirerClient();
    void RechercherClient();
    QVector<TxCodeLibelle> ProposerTiers(const QString& texte);
    void PropositionTiers(const TxCodeLibelle& element);
    void SelectionClient();
    void GererClient();
    void ClientDuVehicule(int32_t idClient);
    void ChercherPayeur();
    void ClicPayeur();
    void ClicAdressesClient();
    void ClicConditionsClient();
    void LireConditionsPort(bool reprise);
    void RepresentantChoisi(int32_t idRepresentant);
    void AlignerRepresentantLignes();
    int32_t TiersRetire() const { return FTiersRetire; }
    Monnaie PortClient() const { return FPortClient; }
    Monnaie SeuilFranco() const { return FSeuilFranco; }
    bool PortManuel() const { return FPortManuel; }
    // Address blocks.
    void MajClient();
    void ChargerAdressesClient();
    QString LibelleClient() const;
    void AfficherAdresse(const TxAdressePiece& adresse, bool facturation);
    void LireAdresse(bool facturation, TxAdressePiece& adresse);
    void LireAdresses();
    void LireConditions();
    void AfficherPayeur();
    void ChoisirAdresseClient(bool facturation);
    void NomFacturationChange();
    const QVector<TxAdresseTiers>& AdressesClient() const { return FAdressesClient; }
    // The merged page.
    bool Reunie() const { return FReunir; }
    void ReunirChamps();
    void DisposerReunion(int largeur, int hauteur);
    QVector<int> LargeursEnTete() const;
    int BesoinAdresses() const;
    void DisposerReunionSurSaPage(int largeur, int hauteur);
    // The side label of a gathered field; nullptr when none.
    TZov_Etiquette* EtiquetteReunie(QWidget* champ) const { return FEtisReunies.value(champ, nullptr); }
    // The gathered fields in their tab order.
    QVector<QWidget*> ChampsReunis() const;
    TZov_Etiquette* EtTitreNote = nullptr;
    TZov_Filet *FiletFact = nullptr, *FiletLivr = nullptr, *FiletTarif = nullptr, *FiletSuivi = nullptr,
              *FiletNote = nullptr, *FiletVAdresses = nullptr, *FiletVConditions = nullptr, *FiletVNote = nullptr;

private:
    void CreerLiensTiers();
    // The vehicle band told of the customer.
    void BandeClientChange();
    void BandeClientChoisi();
    bool BandePrendreLaMain();
    TxPieceVente PieceAvecTiers() const;
    void PlacerReunion(QWidget* champ, int x, int y, int largeurEtiquette, int largeurChamp, int hauteur = 24);
    int LargeurEtiquettes(const QVector<QWidget*>& champs, int mini, int maxi) const;

    int32_t FTiersRetire = 0;
    QString FCodeRetire, FNomRetire;
    QVector<TxAdresseTiers> FAdressesClient;
    QVector<TxContactTiers> FContactsFact, FContactsLivr;
    bool FReunir = false, FReuniPret = false;
    QHash<QWidget*, TZov_Etiquette*> FEtisReunies;
    // ----- Vehicles of the document: the band and its seams (EditeurVehicules.cpp)
public:
    TxBandeVehiculesDocument* BandeVehicules() const { return FBandeVehicules; }
    // Shown for sales documents to a user who may see the vehicle file.
    bool BandeVehiculesVoulue() const;
    // The registration the "VEHICULE" column shows for a row.
    QString VehiculeDeLigne(int ligne) const;
    // A record form saved elsewhere: the vehicle created from the band taken.
    void FicheEnregistreeVehicules(const QString& cleVue);
    // The owner of a vehicle chosen on a document without customer.
    void PrendreClientDuVehicule(int32_t idClient);

private:
    void CreerBandeVehicules();
    void MontrerBandeVehicules();
    void LireBandeVehicules();
    // The third row at y 72 (extension, band, repair-order row); its height.
    int DisposerTroisiemeRangee(int largeur, int x, int g);
    void VehiculesChanges();
    // The extension's part of the third row (its width), and whether it hides the band.
    int DisposerExtensionRangee(int x, int y);
    bool ExtensionCacheVehicules() const;
    TxBandeVehiculesDocument* FBandeVehicules = nullptr;
    // ----- Workshop: repair-order band, extension and module mode, vehicle
    // sections, several articles at once, warranty payer (EditeurAtelier.cpp,
    // EditeurSections.cpp)
public:
    void AfficherReparation();
    // False when a field is refused: it shows why and has the focus.
    bool LireReparation();
    void AfficherAccord();
    void AccordChange();
    int DisposerReparation(int y);
    // The extension's API.
    class TxExtensionDocument* Extension() const { return FExtension; }
    TxPieceVente PieceCourante() const;
    bool PieceModifiable() const;
    void PoserModeModule(const QString& mode, bool garderLignes);
    void AjouterLignesModule(const QVector<TxLigneVente>& lignes);
    void MontrerExtension();
    void RemplacerParLigneModule(int index);
    // Called by the print request once filled.
    void AvantImpressionExtension(struct TxDemandeImpression& demande);
    // Lines.
    void RechercherArticles(int ligne, int colonne, const QString& texte);
    void PoserArticlesChoisis(int ligne, const QVector<int32_t>& ids);
    int PoserUnArticle(int ligne, int32_t id);
    int FinDesLignesArticle(int ligne) const;
    void PropositionChoisie(int ligne, int colonne, const TxCodeLibelle& proposition);
    void LignesChangees();
    bool LigneProtegee(int ligne, QString& message);
    // A line with an amount of the total keeps printing (TxPiecesVente::LigneImprimee).
    bool MasquageRefuse(int ligne, QString& message);
    bool TitreVehiculeDeLigne(int ligne, QString& titre) const;
    // Sections now, or queued after the sheet's own event.
    void RangerSections(const QVector<TxPlaceSection>& places, bool lire);
    void DemanderSections(const QVector<TxPlaceSection>& places);
    bool SectionsEnAttente() const { return FSectionsDemandees; }
    // The vehicle band's events: after the document's vehicles changed (sections
    // rearranged, warranty payer proposed), whether they may change, a
    // vehicle's identity key renamed.
    void VehiculesModifies();
    // The document's vehicles replaced, then VehiculesModifies.
    void PoserVehiculesDocument(const QVector<TxVehiculeDePiece>& vehicules);
    bool VehiculesModifiables() const;
    void CleVehiculeRenommee(const QString& ancienne, const QString& nouvelle);
    void ProposerPayeurDeGarantie();
    // The band's vehicles (the document's copy follows each of its changes),
    // and whether it shows.
    QVector<TxVehiculeDePiece> VehiculesDeLaBande() const;
    bool BandeVehiculesMontree() const;
    int DecalageBande() const { return FDecalageBande; }

private:
    void BrancherAtelier();
    void LibererExtension();
    void PreparerAtelier();
    QVector<QWidget*> ControlesReparation() const;
    QVector<TxCodeLibelle> ProposerExtension(const QString& texte);
    bool LigneDeReferenceExtension(int ligne, const QString& texte, QString& valeur);
    bool AvantNumeroAcompteExtension();
    void ApresEnregistrementExtension();
    void SectionsDemandees();
    void AfficherPayeurAtelier();
    class TxExtensionDocument* FExtension = nullptr;
    TxLigneVente FLigneModule;
    QVector<TxPlaceSection> FPlacesSections;
    bool FSectionsDemandees = false;
    bool FLignesSansServeur = false, FEcheancesSansServeur = false;
    int32_t FPayeurGarantieVu = 0;
    bool FReparationEnMontre = false;
    int FDecalageBande = 0;
    int FDroiteReparation = 0; // right end of the repair-order row, 96-dpi units
    // ----- Payment schedule, document owner and saved column layouts
    // (EditeurEcheances.cpp, EditeurUtilisateur.cpp)
public:
    // The due date again (from the payment mode and dates being typed when
    // `modeChange`), then the grid.
    void RecalculerEcheances(bool modeChange);
    void RafraichirEcheancier();
    void RafraichirTableauEcheances();
    void DefinirColonnesEcheances(int largeur);
    QString LireCelluleEcheance(int ligne, int colonne) const;
    bool CelluleEcheanceFigee(int ligne, int colonne) const;
    bool EcrireCelluleEcheance(int ligne, int colonne, const QString& texte, QString& message);
    bool EcheancesModifiables() const;
    bool AvecPlanSaisi() const { return FPiece.EcheancesSaisies.size() > 1; }
    QVector<TxEcheanceSaisie> PlanEnCours() const;
    bool AppliquerPlan(const QVector<TxEcheanceSaisie>& plan, QString& message);
    bool EcrireDateEcheance(int ligne, const QString& texte, QString& message);
    bool EcrireMontantEcheance(int ligne, const QString& texte, QString& message);
    void RevenirAuModeDeReglement();
    void ClicRevenirAuMode();
    void ModeReglementChange();
    void DateChange(QObject* champ);
    void SuivreDateLivraison();
    const QVector<TxEcheancePiece>& EcheancesMontrees() const { return FEcheances; }
    bool PlanPerime() const { return FPlanPerime; }
    bool ColonneRegle() const { return FColonneRegle; }
    // The owner list, filled and set; a choice hands the stored document over.
    void ChargerUtilisateurs();
    void UtilisateurChange();
    // Named column layouts of the lines sheet, in the per-user settings.
    int NbDispositions() const;
    QString CleDisposition(int i, const QString& partie) const;
    void ListerDispositions();
    int ChercherDisposition(const QString& nom) const;
    void GererDisposition(TxActionDisposition action, const QString& nom);
    void EnregistrerColonnes();
    // The paint-ingredients box on the document; true when it changed it
    // (the totals are then computed again and the form marked modified).
    bool OuvrirIngredients();

private:
    void BrancherEcheancier();
    // The stored instalments read again, then the due date.
    void ChargerEcheancier();
    // The schedule's checks before a save; false refuses it.
    bool ControlerEcheancier();
    // The vehicle band's day follows the document date.
    void SuivreJourBandeVehicules();
    QVector<TxEcheancePiece> FEcheances, FEcheancesPosees;
    bool FEcheancesPrevues = false, FColonneRegle = false, FPlanPerime = false;
    int FLignesEcheances = 4;
    QString FModeDuPlan;
    bool FMontreUtilisateur = false;
    // ----- Transfer (EditeurTransfert.cpp): the "Transférer" button and the received lines
public:
    // The transfer menu of the stored document, under the secondary button.
    void DeclencherActionSecondaire();
    // A supplier invoice takes lines of its supplier's goods receipts.
    void ClicIntegrer();

private:
    void BrancherTransfert();
};

// Every "|", "=", carriage return and line feed a space, then trimmed of
// blanks and control characters: a value of a prefill key.
QString NettoyerValeurCle(const QString& valeur);

// Registers the editor under its 13 view keys, once.
void InstallerEditeurDocuments();

} // namespace zov
