#pragma once
// The designer window: one template's page with its blocks, rulers and
// block strip, a toolbar and menus whose states follow the model, a message
// bar and a status bar. It only shows the model (report/designer) and turns
// the user's commands into its operations; unsaved work is never left
// without a question. Opened modally from the preview ("Modifier"), from
// the print gateway for a type without parametrage, or on the list of
// parametrages.
//
// Qt forms: a TxFenetreDialogue shown maximised by MontrerModal; the
// deferred openings after the first show are queued calls; the scroll hook
// is the scroll bars' valueChanged; the wheel an event filter (120 a notch).
#include "report/designer/Concepteur.h"
#include "report/designer/Dictionnaire.h"
#include "report/designer/ReglagesConcepteur.h"
#include "report/designer/VueConcepteur.h"
#include "report/output/Mesure.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/Impression.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Dialogues.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QMenuBar;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QMouseEvent;
class QPainter;
class QScrollArea;
class QSplitter;
class QTimer;

namespace zov {

class TxBarre;
class TFPaletteAlignement;
class TFPaletteCodeBarre;
class TFPaletteDonnees;
class TZov_Etiquette;
class TxBoiteConcepteur;
class TxVueApercu;

// The overlays of one paint, rebuilt at every paint.
struct TxSegmentMm {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    static TxSegmentMm Creer(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }
};
struct TxDecorsSurface {
    QVector<report::TxPointMm> Poignees;
    bool AvecRegion = false;
    report::TxRectMm Region;
    QVector<report::TxRepere> Reperes;
    QVector<report::TxRectMm> Fantomes;
    QVector<TxSegmentMm> Traits;
    QVector<report::TxRectMm> Erreurs;
    bool AvecJonction = false;
    double Jonction = 0;
    QString DossierImages;
    QString Message;
};

class TFConcepteur : public TxFenetreDialogue {
public:
    // Modal; true when the template was saved or a version restored. An
    // unreadable template raises before any window shows.
    static bool Concevoir(const report::TxContexteEdition& contexte, const QString& fichier,
                          const QString& typeEdition, const QString& libelleType);
    static bool Concevoir(const report::TxContexteEdition& contexte, const QString& fichier,
                          const QString& typeEdition, const QString& libelleType, int32_t ligneScript);
    static void OuvrirSurLaListe(const report::TxContexteEdition& contexte);
    ~TFConcepteur() override;

    report::TxConcepteur* Concepteur() const { return FConcepteur.get(); }
    const report::TxContexteEdition& Contexte() const { return FContexte; }
    TxOutil Outil() const { return FOutil; }
    int Zoom() const { return FZoom; }
    bool ZoomLargeur() const { return FZoomLargeur; }
    void SetZoom(int zoom);
    void ZoomLargeurPage();
    TxBarre* Barre() const { return FBarre; }
    QAction* Action(const QString& nom) const { return FActions.value(nom); }
    QMenuBar* Menus() const { return FMenus; }
    QComboBox* Polices() const { return FPolices; }
    QComboBox* Tailles() const { return FTailles; }
    const TxEcranConcepteur& Ecran() const { return FEcran; }
    const report::TxVueConcepteur* Vue() const { return FVue.get(); }
    const report::TxPageRendue* PageVue() const { return FPageVue.get(); }
    QWidget* Page() const;
    QWidget* Regle() const;
    QWidget* Marge() const;
    QWidget* BarreMessage() const;
    QScrollArea* Defilement() const { return FDefilement; }
    QString TexteMessage() const { return FMessage; }
    bool MessageErreur() const { return FMessageErreur; }
    bool MessageVisible() const;
    QString TexteEtat(int panneau) const;
    bool Enregistre() const { return FEnregistre; }
    bool ListeAOuvrir() const { return FListeAOuvrir; }
    TxDecorsSurface Decors() const;

    double EchelleDpi() const;
    int Px(double valeur) const;
    QString DossierImages() const;

    void Actualiser();
    void SelectionChangee();
    void AfficherMessage(const QString& texte, bool erreur);
    void MasquerMessage();
    void Tenter(const std::function<void()>& action);
    void SousModale(const std::function<void()>& action);
    bool ConfirmerAbandon();
    void ChoisirOutil(TxOutil outil);
    void Enregistrer();
    bool EnregistrerSous();
    void Importer();
    void Exporter();
    void Versions();
    // The file as it is now taken for the dossier's own, after a change made
    // outside the program (report/templates/EmpreintesModeles.h).
    void AccepterFichier();
    const report::TxEmpreinteModele& Empreinte() const { return FEmpreinte; }
    // The list of parametrages, then the chosen one opened.
    void OuvrirLaListe();
    void OuvrirParametrage(const QString& fichier, const QString& typeEdition, const QString& libelleType);
    // The full preview, at design time.
    void Apercu();

    // Edit commands (ConcepteurEdition.cpp)
    void AnnulerModification();
    void RetablirModification();
    void SupprimerZones();
    void CopierZones(bool couper);
    void CollerZones();
    void OrdreDeDessin(bool devant);
    void SelectionnerToutLeBloc();
    void BasculerVerrou();
    static void PlacerPressePapiers(const QString& texte);
    // The private form first, else the plain text.
    static QString LirePressePapiers();

    // Keys and the block strip (ConcepteurClavier.cpp): true when the key
    // was the window's.
    bool Touche(QKeyEvent* e);
    void Deplacer(double dx, double dy);
    static bool SaisieActive();
    double HauteurJonction() const { return FHauteurJonction; }
    // Tests: the block popup instead of its showing.
    static inline std::function<void(QMenu* menu)> SurMenuBloc;
    // Tests: the image zone's popup instead of its showing.
    static inline std::function<void(QMenu* menu)> SurMenuImage;

    // The page's mouse (ConcepteurGestes.cpp)
    TxGeste Geste() const { return FGeste; }
    report::TxPointMm VersMm(const QPoint& px) const;

    // Text typed on the page (ConcepteurEnPlace.cpp)
    QLineEdit* Editeur() const { return FEditeur; }
    bool EnPlaceActif() const { return FEnPlaceActif; }
    void PoserTexte(const report::TxPointMm& p);
    void ModifierTexte(report::TxRefZone ref);
    // Ends a pending typing and writes it; every command that reads or
    // changes the template calls it first.
    void ValiderEnPlace();
    void AnnulerEnPlace();
    // A field dropped from the data palette (its leaf's MIME form).
    static QMimeData* MimeFeuille(const report::TxFeuille& feuille);
    static bool LireMimeFeuille(const QMimeData* mime, report::TxFeuille& feuille);
    bool AccepterDepot(const QMimeData* mime, const QPoint& px) const;
    bool Deposer(const QMimeData* mime, const QPoint& px);

    // Format commands (ConcepteurFormat.cpp)
    void BasculerStyle(const QString& nom);
    void ChoisirPolice();
    // The size box's text applied; refused, said and the box put back.
    void AppliquerTaille();
    void AppliquerCouleur(bool fond, int32_t couleur);
    // 0 to 3: left, left, centre, right; 11 to 13: top, middle, bottom.
    void PositionTexte(int tag);
    void BasculerDebordement(bool basDeBloc);
    // 0 to 3: minimum, 1, 2, 3 pt.
    void Epaisseur(int niveau);
    void BasculerDoubleTrait();
    void BasculerCoinsArrondis();
    void ModifierFormatZones();

    // The side preview (ConcepteurApercu.cpp)
    bool ApercuACoteVisible() const;
    void MontrerApercuACote(bool montrer);
    // After every model change: a render 600 ms after the last one.
    void ProgrammerApercu();
    void RechargerApercuACote();
    TxBarre* BarreApercu() const { return FBarreApercu; }
    TxVueApercu* VueApercu() const { return FVueApercu; }
    QTimer* MinuterieApercuACote() const { return FMinuterieApercu; }
    QSplitter* SeparateurApercu() const { return FSeparateur; }
    QWidget* PanneauApercu() const { return FPanneauApercu; }
    const report::TxDocumentRendu* DocumentApercu() const { return FDocApercu.get(); }
    QString TexteMessageApercu() const { return FMessageApercu; }
    bool MessageApercuErreur() const { return FMessageApercuErreur; }
    bool SelectionDeLApercu() const { return FSelectionDeLApercu; }
    // Renders run since the window opened.
    int RendusApercu() const { return FRendusApercu; }

    // Palettes and the stroke and page dialogs (ConcepteurPalettes.cpp):
    // each palette is made on first use, then shown again as it was left.
    TFPaletteDonnees* PaletteDonnees() const { return FPaletteDonnees; }
    TFPaletteAlignement* PaletteAlignement() const { return FPaletteAlignement; }
    TFPaletteCodeBarre* PaletteCodeBarre() const { return FPaletteCodeBarre; }
    void MontrerPaletteDonnees();
    void MontrerPaletteAlignement();
    void MontrerPaletteCodeBarre();
    void ActualiserPalettes();
    void ModifierTrait(report::TxRefZone ref);
    void MiseEnPage();
    // The image picker: a new zone where the image tool clicked, or
    // another file for the selected image zone.
    void PoserImage(const report::TxPointMm& p);
    void ChangerImage(report::TxRefZone ref);
    // The popup of a right click on an image zone, and its two entries.
    void OuvrirMenuImage();
    void ImageDuFichier();
    void ImageDUnChamp();

    // Tests: the file of the import (exporter false) or export dialog; "" gives up.
    static inline std::function<QString(QWidget* parent, bool exporter, const QString& propose)> SurChoisirFichier;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TFConcepteur();
    void Preparer(const report::TxContexteEdition& contexte, const QString& fichier, const QString& type,
                  const QString& libelle, bool surLaListe);
    void MemoriserFormulaire();
    void Construire();
    void ConstruireBarre();
    void ConstruireCouleurs();
    void ConstruireMenus();
    QAction* Entree(QMenu* menu, const char* nom, const QString& libelle, std::function<void()> action,
                    const QKeySequence& raccourci = {});
    void ActualiserBarre();
    void ActualiserMenus();
    void GriserMenus(bool grises);
    void ActualiserEtat();
    void SignalerHorsBloc();
    bool GarderAbandonAvantDeQuitter();
    // What the dossier says of the open file, said in the band when it may not print.
    void LireEmpreinte();
    QString ChoisirFichier(bool exporter, const QString& propose);
    void OuvrirListeDifferee();
    void OuvrirScriptDiffere();
    // The script and formula editor (ConcepteurScript.cpp)
    void OuvrirScript(int32_t ligne);
    void OuvrirFormule(report::TxRefZone ref);
    void NouvelleFormule(const report::TxPointMm& p);
    report::TxDictionnaire DictionnairePalette() const;
    void ReprendreFocus();
    void PlacerPalette(QWidget* palette, int x, int y);
    // The palettes shown before a modal step, hidden meanwhile.
    QVector<QWidget*> CacherPalettes();

    void OuvrirEnPlace(const report::TxRectMm& rect, const report::TxStyle& style, const QString& texte);
    void AjusterEditeur();
    void ConstruireEditeur();
    bool ToucheEditeur(QKeyEvent* e);
    void OuvertureMenuEdition();
    void BrancherMarge();
    void BrancherPage();
    double TolerancePoignee() const;
    void AppuiPage(QMouseEvent* e);
    void AppuyerEnSelection(const report::TxPointMm& p, bool ajout);
    void DeplacementPage(QMouseEvent* e);
    void FinirGeste(const report::TxPointMm& p);
    void CommencerTrace(const report::TxPointMm& p);
    // Their editors come later: said, and the tool back to selection.
    void PoserFormuleOuImage(const report::TxPointMm& p);
    void FinirTrace(const report::TxPointMm& p);
    void ClicDroitPage(const report::TxPointMm& p);
    double YMarge(int y) const;
    void AppuiMarge(QMouseEvent* e);
    void DeplacementMarge(QMouseEvent* e);
    void RelacheMarge();
    void BasculerAttributBloc(int tag);
    void ConstruireApercuACote(QSplitter* separateur);
    void SynchroniserApercuACote();
    void MinuterieApercu();
    void AfficherMessageApercu(const QString& texte, bool erreur);
    void ActualiserBarreApercu();
    void ApercuClicPage(int32_t page, double x, double y);
    void ApercuDoubleClicPage(int32_t page, double x, double y);
    void SelectionnerDepuisApercu(const report::TxEvenement& evenement);

    // The status bar's panes (ConcepteurBarre.cpp)
    void PoserEtat(int panneau, const QString& texte);
    void DisposerBarreEtat();

    // Page, rulers and zoom (ConcepteurPage.cpp)
    void Disposer();
    void Repeindre();
    void GarderReglages();
    bool Molette(QWheelEvent* e);
    void PeindreSurface(QPainter& p, const QRect& r);
    void PeindreRegle(QPainter& p, const QRect& r);
    void PeindreMarge(QPainter& p, const QRect& r);
    void PeindreCoin(QPainter& p, const QRect& r);
    void SurvolPage(const QPoint& px);
    void AfficherPosition(const report::TxPointMm& mm);
    void PeindreMessage(QPainter& p, const QRect& r);

    report::TxContexteEdition FContexte;
    // The context previews run on: FContexte with the rows its template's
    // kind shows without its screen (PreparerApercuModele), made once per
    // kind and again at each press of « Aperçu ».
    report::TxContexteEdition FContexteApercu;
    QString FTypeApercu, FRefusApercu;
    bool FApercuPrepare = false;
    QString PreparerApercu(report::TxContexteEdition& contexte, bool renouveler);
    std::unique_ptr<report::TxConcepteur> FConcepteur;
    std::unique_ptr<report::TxMesure> FMesure;
    std::unique_ptr<report::TxVueConcepteur> FVue;
    std::unique_ptr<report::TxPageRendue> FPageVue;
    TxBarre* FBarre = nullptr;
    QMenuBar* FMenus = nullptr;
    QComboBox* FPolices = nullptr;
    QComboBox* FTailles = nullptr;
    QMenu* FEncres = nullptr;
    QMenu* FFonds = nullptr;
    QHash<QString, QAction*> FActions;
    QActionGroup* FGroupeZoom = nullptr;

    TxOutil FOutil = otSelection;
    TxGeste FGeste = gAucun;
    int32_t FJonction = -1, FDernierBloc = -1, FSourisRegleX = -1, FBlocMenu = -1;
    double FHauteurJonction = 0;
    QPoint FAppuiPx;
    report::TxPointMm FDepart, FCourant;
    double FDx = 0, FDy = 0, FRapportPoignee = 0;
    int32_t FPoignee = 0, FBlocGeste = -1;
    report::TxRefZone FRefPoignee;
    bool FAjout = false;
    QMenu* FMenuBloc = nullptr;
    QMenu* FMenuImage = nullptr;
    QLineEdit* FEditeur = nullptr;
    bool FEnPlaceActif = false, FEnPlaceNouveau = false;
    report::TxRefZone FEnPlaceRef;
    int32_t FEnPlaceBloc = -1;
    double FEnPlaceX = 0, FEnPlaceY = 0;
    report::TxStyle FEnPlaceStyle;
    int FZoom = 100;
    bool FZoomLargeur = false;
    report::TxReglagesConcepteur FReglagesGardes; // what the settings file holds
    TxEcranConcepteur FEcran;
    bool FAvecReperes = true;
    bool FEnregistre = false;
    report::TxEmpreinteModele FEmpreinte;
    bool FEnModale = false;
    bool FDetruit = false;
    QString FMessage;
    bool FMessageErreur = false, FSurvolFermer = false;
    report::TxValeurs FReponses;
    bool FFormulaireSaisi = false;
    bool FListeAOuvrir = false;
    bool FMenusGrises = false;
    int32_t FLigneAOuvrir = 0;
    bool FPremierAffichage = true;

    TxBoiteConcepteur* FBoiteMessage = nullptr;
    QWidget* FPanneauRegle = nullptr;
    TxBoiteConcepteur* FCoin = nullptr;
    TxBoiteConcepteur* FRegle = nullptr;
    TxBoiteConcepteur* FMarge = nullptr;
    QScrollArea* FDefilement = nullptr;
    TxBoiteConcepteur* FPage = nullptr;
    QWidget* FBarreEtat = nullptr;

    QSplitter* FSeparateur = nullptr;
    QWidget* FPanneauApercu = nullptr;
    TxBarre* FBarreApercu = nullptr;
    TxBoiteConcepteur* FBandeApercu = nullptr;
    TxVueApercu* FVueApercu = nullptr;
    QTimer* FMinuterieApercu = nullptr;
    std::unique_ptr<report::TxDocumentRendu> FDocApercu;
    bool FApercuOccupe = false, FFormulaireRefuseACote = false, FSelectionDeLApercu = false;
    bool FLargeurApercuPosee = false;
    QList<int> FTaillesSeparateur;
    QString FMessageApercu;
    bool FMessageApercuErreur = false;
    int FRendusApercu = 0;
    TZov_Etiquette* FEtats[3] = {nullptr, nullptr, nullptr};
    TFPaletteDonnees* FPaletteDonnees = nullptr;
    TFPaletteAlignement* FPaletteAlignement = nullptr;
    TFPaletteCodeBarre* FPaletteCodeBarre = nullptr;
    QString FScriptPalette;
};

// SurConcevoir of the preview and the print gateway, SurGererParametragesEditions
// of the settings.
void InstallerConcepteur();
void RetirerConcepteur();

} // namespace zov
