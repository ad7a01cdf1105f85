#pragma once
// The document-lines sheet of quotes, orders and invoices. Unlike the
// editable table it holds its lines itself (TxLigneFeuille, copied in and
// out); it never computes an amount: computed cells come from OnTexteFige,
// and every typed value goes back to the owner. Its user keeps, per user,
// the three layout texts (ColonnesVisibles, OrdreColonnes,
// LargeursColonnes) and gives them back after DefinirColonnes, in that
// order; the sheet stores nothing.
//
// Qt forms:
// - one self-painting QWidget with a TZov_Barre child; lengths are given at
//   96 dpi and scaled with PixelsParPouce when they serve; the client width
//   excludes the bar while it shows;
// - row heights are cached per line (0 = to measure) and measured only for
//   the lines painted, hit-tested or scrolled to: plain designations with
//   QFontMetrics::boundingRect and Qt::TextWordWrap, RTF ones through the
//   sheet's renderer (TxRenduRtf);
// - the column menu is a QMenu owned by the sheet, popped up by OuvrirMenu;
// - the deletion question goes through Confirmer (SurMontrerModal in tests);
// - editing: the shared cell editor (ui/forms/EditeurCellule.h), the rich
//   TxRichCellule and a TZov_ListeDeroulante are the three in-place editors; their keys reach the sheet through event
//   filters (the list through OnToucheAvant), the sheet's own keys through
//   keyPressEvent; the sheet and its editors take arrows and characters at
//   ShortcutOverride so that the hosting window's shortcuts do not;
// - OnRecherche and OnPropositionChoisie run from queued calls, once, after
//   the editor closed; the mouse capture is Qt's implicit grab; a wheel
//   notch is 120 units of angleDelta;
// - the line clipboard is process-wide and never touches the system one;
// - text tools act on QTextCharFormat / QTextListFormat and the designation
//   goes back to RTF through the shared writer (LireRtf).
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/EditeurCellule.h"
#include "ui/forms/FeuilleRtf.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QAction;
class QTextCharFormat;

namespace zov {

class TZov_Barre;
class TZov_ListeDeroulante;
class TxPopupListe;
class TxMenuOrthographe;

enum TxTypeLigneFeuille : uint8_t { lfNormale, lfTitre, lfSousTotal, lfRemise };
enum TxTypeColonneFeuille { cfTexte, cfTexteRiche, cfNombre, cfListe, cfFige };
enum TxActionDisposition { adChoisir, adEnregistrer, adSupprimer };

struct TxLigneFeuille {
    TxTypeLigneFeuille TypeLigne = lfNormale;
    bool NonImprimable = false;
    bool NonCompris = false;
    int32_t Niveau = 0;
    QStringList Cellules;
    QString Rtf;
    int64_t Donnee = 0;

    void Vider(int nbColonnes);
    // Every cell blank once trimmed (kind, flags and RTF not looked at).
    bool EstVide() const;
    // EstVide, an ordinary line, no flag: deleted without a question.
    bool EstBlanche() const;
    QString Cellule(int index) const;
};

struct TxColonneFeuille {
    QString Cle;
    QString Titre;
    int32_t Largeur = 0; // at 96 dpi; 0 or less: automatic width
    TxTypeColonneFeuille TypeColonne = cfTexte;
    int32_t Decimales = 0;
    int32_t LongueurMax = 0;
    bool Majuscules = false;
    QVector<TxCodeLibelle> Elements;
    bool Recherche = false;
    QString Indice;
    bool Droite = false;
    bool Optionnelle = false;
    bool Cachee = false;
    QString Groupe;
    QString TitreGroupe;
    QString Rubrique;
    bool Total = false;
    bool Taux = false;
    // What a list column's drop-down says while Elements is empty.
    QString TexteVide;
};

// A column with its key, title, width at 96 dpi and kind, the rest default.
TxColonneFeuille ColonneFeuille(const QString& cle, const QString& titre, int largeur, TxTypeColonneFeuille type);

using TxEvtEcrireFeuille =
    std::function<bool(QObject* sender, int ligne, int colonne, QString& valeur, QString& message)>;
using TxEvtTexteFige = std::function<QString(QObject* sender, int ligne, int colonne)>;
using TxEvtProposerFeuille =
    std::function<QVector<TxCodeLibelle>(QObject* sender, int ligne, int colonne, const QString& texte)>;
using TxEvtRechercheFeuille = std::function<void(QObject* sender, int ligne, int colonne, const QString& texte)>;
using TxEvtPropositionFeuille =
    std::function<void(QObject* sender, int ligne, int colonne, const TxCodeLibelle& proposition)>;
using TxEvtLigneFeuille = std::function<void(QObject* sender, int ligne)>;
using TxEvtLigneOuiNon = std::function<bool(QObject* sender, int ligne)>;
using TxEvtRemiseGroupe = std::function<void(QObject* sender, int debut, int fin, bool selection)>;
using TxEvtCelluleFigee = std::function<bool(QObject* sender, int ligne, int colonne)>;
using TxEvtLigneProtegee = std::function<bool(QObject* sender, int ligne, QString& raison)>;
using TxEvtElementsFeuille = std::function<QVector<TxCodeLibelle>(QObject* sender, int ligne, int colonne,
                                                                  const QVector<TxCodeLibelle>& elements)>;
using TxEvtDisposition = std::function<void(QObject* sender, TxActionDisposition action, const QString& nom)>;

class TZov_Feuille : public QWidget, public IxVeutTouche, public IxSaisieEnCours {
    Q_OBJECT
public:
    explicit TZov_Feuille(QWidget* parent = nullptr);
    ~TZov_Feuille() override;

    // ----- Columns and layout
    void DefinirColonnes(const QVector<TxColonneFeuille>& colonnes);
    const QVector<TxColonneFeuille>& Colonnes() const { return FColonnes; }
    int IndexColonne(const QString& cle) const;
    int ColonneTaux() const;
    int ColonneTotal() const;
    int ColonneDesignation() const;
    bool EstDesignation(int c) const;
    int DerniereColonneVisible() const;
    QString ColonnesCachees() const;
    QString ColonnesVisibles() const;
    void CacherColonnes(const QString& cles);
    void MontrerColonnes(const QString& cles);
    void MontrerColonne(int c, bool visible);
    QString OrdreColonnes() const;
    void PoserOrdreColonnes(const QString& cles);
    const QVector<int>& Ordre() const { return FOrdre; }
    QString LargeursColonnes() const;
    void PoserLargeursColonnes(const QString& texte);
    void DispositionStandard();
    const QStringList& Dispositions() const { return FDispositions; }
    void SetDispositions(const QStringList& v) { FDispositions = v; }
    const QString& ColonnesInterdites() const { return FColonnesInterdites; }
    void SetColonnesInterdites(const QString& v) { FColonnesInterdites = v; }
    bool EstColonneInterdite(int c) const;
    QVector<TxCodeLibelle> ElementsDeCellule(int ligne, int c) const;

    // The column menu, built again; false when it has no entry.
    bool ConstruireMenuColonnes();
    QMenu* MenuDesColonnes();
    void OuvrirMenuColonnes(int x, int y);

    // ----- Lines (the owner's programming interface)
    void PoserLignes(const QVector<TxLigneFeuille>& lignes);
    TxLigneFeuille Lignes(int index) const;
    TxLigneFeuille GetLigne(int index) const { return Lignes(index); }
    int NbLignes() const { return int(FLignes.size()); }
    TxLigneFeuille LigneVide() const;
    void RemplacerLigne(int index, const TxLigneFeuille& ligne);
    // The owner's own row changes while a cell may be in entry (its check
    // places or removes rows): no event, no undo record; an editor open on
    // a row kept stays open with its text (outside a check, opens again
    // on the new one), the current row and the deleted
    // rows waiting for Ctrl+Z follow their rows, the scroll stays.
    void PoserRangee(int index, const TxLigneFeuille& ligne);
    void InsererRangees(int position, const QVector<TxLigneFeuille>& rangees);
    void OterRangees(int debut, int fin);
    void PoserCellule(int ligne, int c, const QString& valeur);
    void PoserRtf(int ligne, const QString& rtf);
    void PoserDonnee(int ligne, int64_t valeur);
    void PoserType(int ligne, TxTypeLigneFeuille type);
    void PoserNonImprimable(int ligne, bool valeur);
    void PoserNonCompris(int ligne, bool valeur);
    void PoserNiveau(int ligne, int niveau);
    QString Cellule(int ligne, int c) const;
    int DerniereLigneUtile() const;
    void Rafraichir();

    // ----- State
    int LigneCourante() const { return FLigne; }
    int ColonneCourante() const { return FColonne; }
    int PremiereLigne() const { return FPremiereLigne; }
    int SelectionDebut() const;
    int SelectionFin() const;
    bool EnEdition() const { return FEnEdition; }
    bool DemanderAvantSuppression() const { return FDemanderAvantSuppression; }
    void SetDemanderAvantSuppression(bool v) { FDemanderAvantSuppression = v; }
    bool PaletteVisible() const;
    TxPaletteTexte* Palette();
    const QString& MessageCourant() const { return FMessage; }
    bool MessageAlerte() const { return FMessageAlerte; }
    const QString& InfoLigne() const { return FInfoLigne; }
    bool LectureSeule() const { return FLectureSeule; }
    void SetLectureSeule(bool v);
    TZov_Barre* BarreV() const { return FBarreV; }
    TxRenduRtf& Rendu() { return *FRendu; }
    int NbPeintures() const { return FNbPeintures; }
    TColor FondRtf() const { return FFondRtf; }

    // The current cell as the owner sets it (no editor opens, no event);
    // indexes outside give none.
    void PoserCourante(int ligne, int c);
    // Leaves the cell, selects debut..fin and makes fin the current line;
    // an index outside clears the selection only.
    void SelectionnerLignes(int debut, int fin);
    void EffacerSelection();

    // ----- Editing
    void AllerA(int ligne, int c, bool lacher);
    bool ValiderSaisie();
    // Ctrl+Tab, Ctrl+Maj+Tab: the control after (before) the sheet takes
    // the focus.
    void Quitter(bool suivant);
    void AbandonnerSaisie();
    void ReprendreSaisie();
    bool VeutEchap() const;
    bool TraiterEchap();
    bool VeutTouche(int touche) const override;
    // The open cell written as Tab writes it; refused: the editor kept.
    bool TerminerSaisie() override;
    // The keyboard map; true when the key was handled.
    bool Touche(int touche, Qt::KeyboardModifiers shift);
    void SelectionnerSaisie(int debut, int longueur);
    QString RtfSaisi() const;
    void Appliquer(TxOutilFeuille outil, const QString& valeur = {});
    QString TexteSaisi() const;
    void SetTexteSaisi(const QString& texte);
    // An owner's command at the end of the line menu (never enabled,
    // disabled or checked by the sheet).
    void AjouterCommandeMenu(const QString& libelle, TxSurNotification surClic);

    // ----- Row operations
    void InsererLigne(int ligne);
    void SupprimerLignes(int debut, int fin);
    void AnnulerSuppression();
    bool PeutAnnulerSuppression() const { return FAnnuleIndex != -1; }
    void DeplacerLignes(int debut, int fin, int delta);
    void CopierLignes();
    void CouperLignes();
    void CollerLignes();
    static int PressePapierNbLignes();
    void BasculerTypeLigne(TxTypeLigneFeuille type);
    void RemiseSurGroupe();
    void BasculerNonImprimable();
    void BasculerNonCompris();
    bool LignesProtegees(int debut, int fin);
    // Delete, F10 with a selection and the menu entry: asks, then deletes.
    void SupprimerPlage();
    void PlageLignes(int& debut, int& fin) const;

    // ----- Editors and menus (made on first need)
    TxEditeurCellule* Editeur() const { return FEdit; }
    TxRichCellule* Riche() const { return FRich; }
    TZov_ListeDeroulante* ListeEditeur() const { return FListe; }
    TxPopupListe* PopupPropositions() const { return FPopup; }
    QMenu* MenuLignes();
    QMenu* MenuTexte();
    QMenu* MenuPolice();
    QMenu* MenuTaille();
    QMenu* MenuCouleur();
    TxMenuOrthographe* Orthographe() const { return FOrtho; }
    // Checks and enables the line menu's entries from the range.
    void PreparerMenuLignes();
    // The rich editor's context menu prepared for that point (editor
    // coordinates; (-1, -1): from the keyboard), as its opening does it.
    QMenu* PreparerMenuTexte(const QPoint& point);
    // Drags of the mouse as painted: column drop position and line target
    // (-1 when no drag is active).
    int CibleColonne() const { return FGlisseActif ? FGlisseCible : -1; }
    int CibleLignes() const { return FTraineActif ? FTraineCible : -1; }

    // ----- Messages
    void Dire(const QString& texte, bool alerte);
    void PoserInfoLigne(const QString& texte);
    QString TexteDeRtf(const QString& rtf);
    QString TexteAffiche(int ligne, int c) const;
    // The mark of a line's flank box, or its 1-based number.
    QString TexteDuFlanc(int ligne) const;

    // ----- Geometry (client pixels)
    int HauteurEnTete() const;
    int LargeurFlanc() const;
    int HauteurOrdinaire() const;
    int HauteurMessage() const;
    int LargeurClient() const;
    int BasUtile() const;
    int LargeurColonne(int c) const;
    int LargeurAutomatique() const;
    int XColonne(int c) const;
    int XDuRang(int rang) const;
    int RangAffiche(int c) const;
    int HauteurLigne(int ligne);
    int HautDeLigne(int ligne);
    QRect RectDeLigne(int ligne);
    QRect RectDeCellule(int ligne, int c);
    int LargeurPourTexte(int ligne, int c);
    QRect RectLoupe(int ligne, int c);
    QRect RectDuFlanc(int ligne);
    int LigneSous(int y);
    int ColonneSous(int x) const;
    bool DansFlanc(int x) const;
    bool SurLoupe(int x, int y, int& ligne, int& c);
    int BordSous(int x) const;
    bool CibleRedimension(int x, int& c, bool& inverse) const;
    int RangSous(int x) const;
    int DerniereLigneVisible();
    void RendreVisible(int ligne);
    void OublierHauteurs();
    // Where the editor of a cell goes (moved far up while its line is
    // scrolled away).
    QRect RectEditeur(int ligne, int c);

    // ----- Editing support
    bool CelluleModifiable(int ligne, int c) const;
    int PremiereColonneModifiable(int ligne) const;
    int ColonneModifiableSuivante(int ligne, int c) const;
    int ColonneModifiablePrecedente(int ligne, int c) const;
    // Asks before deleting the lines debut..fin unless they are all blank.
    bool ConfirmerSuppression(int debut, int fin) const;

    // ----- Events
    TxEvtEcrireFeuille OnEcrireCellule;
    TxEvtTexteFige OnTexteFige;
    TxEvtProposerFeuille OnProposer;
    TxEvtRechercheFeuille OnRecherche;
    TxEvtPropositionFeuille OnPropositionChoisie;
    TxEvtLigneFeuille OnLigneChangee;
    TxEvtLigneFeuille OnFiche;
    TxEvtLigneFeuille OnTarif;
    TxEvtLigneOuiNon OnTarifPossible;
    TxEvtRemiseGroupe OnRemiseGroupe;
    TxEvtCelluleFigee OnCelluleFigee;
    TxEvtLigneProtegee OnLigneProtegee;
    // True (with the reason, that the sheet says) for a line the mark « non
    // imprimable » may not hide.
    TxEvtLigneProtegee OnMasquageRefuse;
    TxEvtElementsFeuille OnElementsCellule;
    TxSurNotification OnLignesChangees;
    TxSurNotification OnColonnesChangees;
    TxEvtDisposition OnDisposition;
    TxSurNotification OnAnnuler;
    TxSurNotification OnModifiee;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Sets a flag for the length of a call, cleared even when it raises.
    template <typename F> static auto Pendant(bool& drapeau, F&& f)
    {
        struct TxGarde {
            bool& D;
            ~TxGarde() { D = false; }
        } garde{drapeau};
        drapeau = true;
        return f();
    }
    int E(int v) const;
    bool EstColonne(int c) const { return c >= 0 && c < FColonnes.size(); }
    bool EstLigne(int l) const { return l >= 0 && l < FLignes.size(); }
    bool EstSpeciale(int l) const { return EstLigne(l) && FLignes[l].TypeLigne != lfNormale; }
    void VerifierOrdre();
    int DroiteDeCellule(int ligne, int c) const;
    int CalculerHauteur(int ligne);
    void MajBarre();
    void BarreChangee();
    void ApresColonnes();
    void ClicColonneMenu(int c);
    void LigneChangeeSeule(int ligne);
    QString LibelleDeListe(int c, const QString& texte) const;
    // The flag set on the range to the opposite of its first line's.
    void BasculerDrapeau(bool TxLigneFeuille::*drapeau);

    // Editing (FeuilleSaisie.cpp)
    void CreerEditeurs();
    void OuvrirEditeur();
    void FermerEditeur();
    bool EcrireSaisie();
    bool EcrireEnSortie();
    void QuitterSaisie();
    void LacherSaisie();
    void FocaliserEditeur();
    void DonnerFocus(QWidget* w);
    void ChangerLigneCourante(int ligne);
    void SignalerModification(bool structure);
    void PlacerEditeur();
    void ReplacerEditeur();
    void PoserSelection(int debut, int fin);
    bool SaisieInchangee() const;
    void AssurerLignesLibres(int ligne);
    void CelluleSuivante();
    void CellulePrecedente();
    void AllerVerticalement(int ligne);
    bool PeutQuitterHorizontalement(bool droite) const;
    bool PeutQuitterVerticalement(bool bas) const;
    void ProposerSaisie();
    void PropositionFermee();
    void LancerRecherche(int ligne, int c);
    void LivrerRecherche();
    void LivrerProposition();
    void RouvrirEditeur();
    void RicheChange();
    int EditeurCourant() const; // 0 none, 1 plain, 2 rich, 3 list

    // Keyboard (FeuilleClavier.cpp)
    bool FiltrerFrappe(QChar& c) const;
    bool FiltrerTouche(QObject* editeur, QKeyEvent* e);
    bool ToucheDeLaCarte(int touche, Qt::KeyboardModifiers shift) const;
    void SupprimerLigneCourante();
    void InsererAuDessus();

    // Text tools and menus (FeuilleTexte.cpp)
    void CreerMenus();
    void AjusterHauteurRiche();
    void PlacerPalette();
    void OutilPalette(TxOutilFeuille outil, const QRect& rectEcran);
    void ClicMenuTexte(int tag);
    void ClicMenuLignes(int tag);
    bool SelectionAvec(const std::function<bool(const QTextCharFormat&)>& test) const;
    bool ListeAPuces() const;
    void MenuContexteRiche(QObject* objet, QContextMenuEvent* e);
    void RemplirMenuChoix(QMenu* menu);

    // Mouse (FeuilleSouris.cpp)
    int CibleTraine(int y);
    void DeposerTraine();
    void DeposerColonne(int x);
    void SurvolerA(const QPoint& pt);

    void PeindreEnTete(QPainter& p);
    void PeindreLignes(QPainter& p);
    void PeindreCellule(QPainter& p, int ligne, int c, TColor couleur, const QRect& bande);
    void PeindreNiveau(QPainter& p, int ligne, const QRect& r);
    void PeindreFlanc(QPainter& p, int ligne);
    void PeindreMessage(QPainter& p);
    void PeindreRtf(QPainter& p, const QString& rtf, const QRect& r);

    QVector<TxColonneFeuille> FColonnes, FColonnesDeclarees;
    QVector<TxLigneFeuille> FLignes;
    QVector<int> FHauteurs;
    QVector<int> FOrdre;
    int FPremiereLigne = 0;
    QStringList FDispositions;
    QString FColonnesInterdites;
    TZov_Barre* FBarreV = nullptr;
    int FLigne = -1, FColonne = -1;
    int FSelDebut = -1, FSelFin = -1, FSelAncre = -1;
    int FLigneSurvol = -1, FColSurvol = -1;
    QPoint FSurvolLoupe{-1, -1};
    bool FEnEdition = false, FEnSortie = false, FEnValidation = false, FEnMajTexte = false, FRicheModifie = false;
    // The designation chosen whole by its opening, not by the person: no text tools for it.
    bool FChoixOuverture = false;
    bool FFocusInterne = false;
    QString FTexteRiche; // the rich editor's text when proposals were last asked
    int FColonneFleche = -1;
    int FRedim = -1, FRedimX = 0, FRedimLargeur = 0;
    bool FRedimInverse = false;
    int FGlisse = -1, FGlisseDepart = 0, FGlisseCible = -1;
    bool FGlisseActif = false;
    int FTraineDebut = -1, FTraineFin = -1, FTraineLigne = -1, FTraineY = 0, FTraineCible = -1;
    bool FTraineActif = false;
    bool FSelectionSouris = false;
    int FMoletteReste = 0;
    int FRechLigne = -1, FRechCol = -1;
    QString FRechTexte;
    int FPropLigne = -1, FPropCol = -1;
    TxCodeLibelle FProposition;
    QVector<TxCodeLibelle> FPropositions;
    QVector<TxLigneFeuille> FAnnuleLignes;
    int FAnnuleIndex = -1;
    TxEditeurCellule* FEdit = nullptr;
    TxRichCellule* FRich = nullptr;
    TZov_ListeDeroulante* FListe = nullptr;
    TxPopupListe* FPopup = nullptr;
    QMenu *FMenuLignes = nullptr, *FMenuTexte = nullptr, *FMenuPolice = nullptr, *FMenuTaille = nullptr,
          *FMenuCouleur = nullptr;
    TxMenuOrthographe* FOrtho = nullptr;
    TxPaletteTexte* FPalette = nullptr;
    std::unique_ptr<TxRenduRtf> FRendu;
    TColor FFondRtf = clNone;
    QMenu* FMenuColonnes = nullptr;
    QString FMessage;
    bool FMessageAlerte = false;
    QString FInfoLigne;
    bool FLectureSeule = false;
    bool FDemanderAvantSuppression = true;
    int FNbPeintures = 0;
    // Fonts and column geometry of one paint (the columns do not change
    // while the sheet paints). The fonts stay from one paint to the next
    // while their face, sizes and resolution do: a new QFont looks its
    // engine up again at its first text.
    QFont FPolice, FPoliceGras, FPolicePetite, FPolicePetiteGras, FPoliceNumero;
    QString FClePolices;
    // Cell widths in FPolice and FPoliceGras, by text (TexteUneLigne).
    std::array<QHash<QString, int>, 2> FLargeurs;
    struct TxGeometriePeinture {
        bool Active = false;
        QVector<int> X, L;
        int Designation = -1, Total = -1, Taux = -1;
    } FGeo;
};

} // namespace zov
