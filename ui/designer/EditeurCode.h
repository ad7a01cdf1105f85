#pragma once
// The window in which the designer's user writes the template's script
// ("Script d'édition") or one zone's formula ("Formule de calcul"): the code
// coloured as one types, the first error underlined 400 ms after typing
// stops, the structure around the caret paired, a messages band and a
// status bar under the text, the data dictionary on the right. "Valider"
// applies the text through the designer model's operations; a refusal stays
// in the window.
//
// Qt forms: the code view is a QPlainTextEdit whose QSyntaxHighlighter
// colours each block from its own text (formats never enter the undo
// history); the error underline and the pairing are extra selections. The
// model counts 1-based positions in the text with CR LF breaks; document
// positions count a break as one character: PositionDe, PositionEtendue,
// PositionCaret and TexteCourant are the only place where the two meet.
// The check is a single-shot QTimer restarted on each change; the journal
// line is a queued call after the first show; the key preview is an event
// filter on the window.
#include "report/designer/CompletionScript.h"
#include "report/designer/Concepteur.h"
#include "report/designer/Dictionnaire.h"
#include "report/designer/StructuresScript.h"
#include "report/language/Valeur.h"
#include "ui/designer/ReglesEditeurCode.h"
#include "ui/foundation/Dialogues.h"

#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QHelpEvent;
class QListWidget;
class QSplitter;
class QTimer;

namespace zov {

class TFCadreDictionnaire;
class TxCadreSaisie;
class TxInterrupteur;
class TZov_Bouton;
class TxColorationCode;
class TxVueCode;

// A toggle badge of the find bar ("Casse", "Mot entier").
class TxPastille : public QWidget {
public:
    explicit TxPastille(QWidget* parent = nullptr);
    const QString& Libelle() const { return FLibelle; }
    void SetLibelle(const QString& libelle);
    bool Coche() const { return FCoche; }
    void SetCoche(bool valeur);
    int LargeurSouhaitee() const;
    std::function<void()> OnChange;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString FLibelle;
    bool FCoche = false;
    bool FSurvol = false;
};

// Rebuilds the dictionary from a script text (may raise the parser's error).
using TxRebatirDictionnaire = std::function<report::TxDictionnaire(const QString& script)>;

class TFEditeurCode : public TxFenetreDialogue {
public:
    static bool ModifierScript(report::TxConcepteur* concepteur, const report::TxDictionnaire& dictionnaire);
    static bool ModifierScript(report::TxConcepteur* concepteur, const report::TxDictionnaire& dictionnaire,
                               const TxRebatirDictionnaire& rebatir, int ligne);
    static bool ModifierFormule(report::TxConcepteur* concepteur, report::TxRefZone ref,
                                const report::TxDictionnaire& dictionnaire);
    static bool PoserFormule(report::TxConcepteur* concepteur, int bloc, double x, double y,
                             const report::TxDictionnaire& dictionnaire);
    // Forgets the placements remembered in this run (tests).
    static void OublierPlacements();
    ~TFEditeurCode() override;

    void Preparer(report::TxConcepteur* concepteur, TxModeEditeur mode, report::TxRefZone ref,
                  const report::TxDictionnaire& dictionnaire);
    void ChargerTexte(const QString& texte);

    // Status and band
    void PoserMessage(const QString& message, TxSorteMessage sorte);
    void MontrerBande(const QStringList& messages, TxSorteMessage sorte);
    void CacherBande();
    void MontrerErreur(const report::ExReport& e);
    void AllerALaLigne(int ligne);
    void MontrerLigneDuJournal(int ligne);
    bool ConfirmerModification(const QString& question, bool defautNon);
    bool ConfirmerSuppressionBlocs(const QStringList& blocs);
    void InsererTexte(const QString& texte);

    // Apply, restore, check
    void Valider();
    void RestaurerOrigine();
    void VerifierTexte();
    void RelancerVerification();
    void Echap();
    // Entrée: the break with the structures' indentation, one undo step.
    void NouvelleLigne();
    // After a check: the frame's dictionary built again when the script's
    // lists changed, or when it was last built from a wrong script.
    void RebatirDictionnaire(bool erreur);
    int Reconstructions() const { return FReconstructions; }

    // Find
    void OuvrirRecherche();
    void FermerRecherche();
    void Rechercher(bool versLAvant, bool depuisDebut);
    QWidget* BarreRecherche() const { return FBarreRecherche; }
    TxCadreSaisie* SaisieRecherche() const { return FSaisieRecherche; }
    TxPastille* PastilleCasse() const { return FPastilleCasse; }
    TxPastille* PastilleMot() const { return FPastilleMot; }
    TZov_Bouton* BoutonPrecedent() const { return FBoutonPrecedent; }
    TZov_Bouton* BoutonSuivant() const { return FBoutonSuivant; }

    // Completion and bubbles
    void Completer();
    bool ListeVisible() const;
    void FermerListe();
    void DeplacerChoix(int delta);
    void InsererChoix();
    QWidget* CadreListe() const { return FCadreListe; }
    QListWidget* Liste() const { return FListe; }
    const QVector<report::TxProposition>& Propositions() const { return FPropositions; }
    // The last bubble shown (empty when none) and the rectangle it was shown for.
    const QString& TexteBulle() const { return FTexteBulle; }
    const QRect& RectBulle() const { return FRectBulle; }

    // Gutter, caret line, guide
    QWidget* Gouttiere() const;
    TxEtatGouttiere EtatGouttiere() const;
    // The guide's x in the viewport, -1 when column 80 is out of view.
    int XRepere() const;
    int LargeurCar() const { return FLargeurCar; }

    // Positions
    int PositionDe(int ligne, int colonne) const;
    int PositionEtendue(const report::TxEtendue& e) const { return PositionDe(e.Ligne, e.Colonne); }
    int LigneCaret() const;
    int PositionCaret() const;
    const QString& TexteCourant() const;
    const QVector<report::TxStructure>& StructuresCourantes() const;

    bool Applique() const { return FApplique; }
    TxModeEditeur Mode() const { return FMode; }
    const QString& Titre() const { return FTitre; }
    const QString& SousTitre() const { return FSousTitre; }
    const TxEtatEditeur& Etat() const { return FEtat; }
    const report::TxErreurDirecte& Erreur() const { return FErreur; }
    bool Souligne() const { return FSouligne; }
    // (document position, length) of each pairing span.
    const QVector<QPoint>& Surlignes() const { return FSurlignes; }
    QPlainTextEdit* Editeur() const { return FEditeur; }
    TFCadreDictionnaire* Cadre() const { return FCadre; }
    QListWidget* Bande() const { return FBande; }
    QWidget* BarreEtat() const { return FBarreEtat; }
    QTimer* Minuterie() const { return FMinuterie; }
    TZov_Bouton* BoutonValider() const { return FBoutonValider; }
    TZov_Bouton* BoutonAnnuler() const { return FBoutonAnnuler; }
    TZov_Bouton* BoutonOrigine() const { return FBoutonOrigine; }
    TZov_Bouton* BoutonRechercher() const { return FBoutonRechercher; }
    TxInterrupteur* BasculeVue() const { return FBasculeVue; }
    // The row tag of the band: line × 8 + kind.
    static int EtiquetteBande(const QListWidget* bande, int ligne);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit TFEditeurCode(TxModeEditeur mode);
    static bool Montrer(TFEditeurCode* f);
    void Construire();
    void DisposerEnTete();
    void DisposerPied();
    void PlacerFenetre();
    void MemoriserPlacement();
    void EditeurChange();
    void SelectionChange();
    void ActualiserAppariement();
    void ActualiserSelections();
    void ActualiserCaret();
    void Souligner(const report::TxErreurDirecte& e);
    void EffacerSoulignement();
    bool PeutFermer();
    void ValiderScript();
    void ValiderFormule();
    void PeindreEnTete(QPainter& p, const QRect& r) const;
    void PeindreGouttiere(QPainter& p, const QRect& r) const;
    void PeindreRepere(QPainter& p) const;
    void AjusterGouttiere();
    void DisposerRecherche();
    void ChangementRecherche();
    void ActualiserListe();
    QVector<report::TxProposition> PropositionsIci() const;
    void RemplirListe(const QVector<report::TxProposition>& propositions, const QString& garder);
    void PlacerListe();
    bool MontrerBulle(QHelpEvent* e);
    void PeindrePied(QPainter& p, const QRect& r) const;
    void PeindreBarreEtat(QPainter& p, const QRect& r) const;
    void DoubleClicBarreEtat();
    void DoubleClicBande();
    double Ech() const;
    int Px(double v) const;

    report::TxConcepteur* FConcepteur = nullptr;
    TxModeEditeur FMode = meScript;
    report::TxRefZone FRef;
    bool FNeuve = false;
    int FBlocNeuf = -1;
    double FXNeuf = 0, FYNeuf = 0;
    bool FApplique = false;
    bool FFermetureValidee = false;
    TxRebatirDictionnaire FRebatir;
    QString FSignatureDico;
    bool FDicoComplet = true;
    int FReconstructions = 0;
    bool FEnFrappe = false;
    int FLargeurCar = 0;
    QString FMotCherche;
    QString FTextePlat; // the text with one character per break, for the find
    int FVersionPlat = 0;
    QWidget* FCadreListe = nullptr;
    QListWidget* FListe = nullptr;
    QVector<report::TxProposition> FPropositions;
    report::TxMotACompleter FMotListe;
    QString FTexteBulle;
    QRect FRectBulle;
    int FLigneAMontrer = 0;
    bool FPremierAffichage = true;

    QString FScriptOrigine;
    bool FAvecOrigine = false;
    QString FTitre, FSousTitre;
    TxEtatEditeur FEtat;
    QString FTexteInitial;

    bool FEnColoration = false;
    int FNbLignes = 0;
    int FVersion = 1;
    mutable QString FTexte;
    mutable int FVersionTexte = 0;
    mutable QVector<report::TxStructure> FStructures;
    mutable int FVersionStructures = 0;
    report::TxErreurDirecte FErreur;
    bool FSouligne = false;
    QVector<QPoint> FSurlignes;
    report::TxAppariement FAppariement;

    QWidget* FEnTete = nullptr;
    QWidget* FPied = nullptr;
    QSplitter* FSeparateur = nullptr;
    TxVueCode* FVue = nullptr;
    QPlainTextEdit* FEditeur = nullptr;
    QWidget* FGouttiere = nullptr;
    QWidget* FBarreRecherche = nullptr;
    QWidget* FFiletRecherche = nullptr;
    TxCadreSaisie* FSaisieRecherche = nullptr;
    TZov_Bouton* FBoutonPrecedent = nullptr;
    TZov_Bouton* FBoutonSuivant = nullptr;
    TZov_Bouton* FBoutonFermerRecherche = nullptr;
    TxPastille* FPastilleCasse = nullptr;
    TxPastille* FPastilleMot = nullptr;
    TxColorationCode* FColoration = nullptr;
    QWidget* FFiletBande = nullptr;
    QListWidget* FBande = nullptr;
    QWidget* FBarreEtat = nullptr;
    TFCadreDictionnaire* FCadre = nullptr;
    QTimer* FMinuterie = nullptr;
    TZov_Bouton* FBoutonRechercher = nullptr;
    TZov_Bouton* FBoutonOrigine = nullptr;
    TZov_Bouton* FBoutonAnnuler = nullptr;
    TZov_Bouton* FBoutonValider = nullptr;
    TxInterrupteur* FBasculeVue = nullptr;
};

} // namespace zov
