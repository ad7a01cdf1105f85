#pragma once
// The editable table of record forms and dialogs. It keeps no cell data:
// the owner declares the columns and the row count, answers OnLireCellule
// with each visible cell's text at every paint, and accepts or refuses each
// typed value in OnEcrireCellule (a refusal stays in the editor with the
// owner's message as an alert in the message line).
//
// Qt forms:
// - one self-painting QWidget with two TZov_Barre children; lengths are
//   given at 96 dpi and scaled with PixelsParPouce at the moment they serve;
// - the cell editor is the shared one (TxEditeurCellule,
//   ui/forms/EditeurCellule.h); the table's filter on it keeps Tab and the
//   arrows (ShortcutOverride, Tab before the focus chain sees it) and ends
//   the cell when the editor loses the focus;
// - the table answers IxVeutTouche, so that a dialog leaves it Enter while
//   an editor is open and Escape while VeutEchap holds, and IxSaisieEnCours,
//   so that F2 or Ctrl+S of its window (a form's, a dialog's save) ends the
//   open cell first; the table has no F2 of its own, and only Space ticks a
//   check box;
// - the search request is a queued call on the table, dropped when the
//   table is gone; column tooltips go through setToolTip and
//   QToolTip::hideText.
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/forms/EditeurCellule.h"
#include "ui/foundation/Dialogues.h"

#include <QFont>
#include <QLineEdit>
#include <QPoint>
#include <QVector>

#include <functional>

namespace zov {

class TZov_Barre;
class TZov_ListeDeroulante;
class TxPopupListe;
class TZov_Tableau;

enum TxTypeCellule { ceTexte, ceNombre, ceMontant, ceListe, ceFige, ceCase };

struct TxColonneTableau {
    QString Cle;
    QString Titre;
    int Largeur = 100;
    TxTypeCellule TypeCellule = ceTexte;
    int Decimales = 0;
    double Minimum = 0;
    double Maximum = 0;
    int LongueurMax = 0;
    bool Majuscules = false;
    QVector<TxCodeLibelle> Elements;
    bool Fixe = false;
    bool Recherche = false;
    QString Indice;
    bool Droite = false;
    bool SansVide = false;
    bool AvecCode = false;
    QString Bulle;
};

// A column with its key, title, width at 96 dpi and kind, the rest default.
TxColonneTableau ColonneTableau(const QString& cle, const QString& titre, int largeur, TxTypeCellule type);

using TxEvtLireCellule = std::function<QString(QObject* sender, int ligne, int colonne)>;
using TxEvtEcrireCellule =
    std::function<bool(QObject* sender, int ligne, int colonne, const QString& valeur, QString& message)>;
using TxEvtCelluleTableauFigee = std::function<bool(QObject* sender, int ligne, int colonne)>;
using TxEvtNouvelleLigne = std::function<bool(QObject* sender)>;
using TxEvtLigneTableau = std::function<void(QObject* sender, int ligne)>;
using TxEvtCouleurLigneTableau = std::function<void(QObject* sender, int ligne, TColor& texte)>;
using TxEvtClicDroitTableau = std::function<void(QObject* sender, int ligne, int x, int y)>;
using TxEvtColonneTableau = std::function<void(QObject* sender, int colonne)>;
using TxEvtProposerTableau =
    std::function<QVector<TxCodeLibelle>(QObject* sender, int ligne, int colonne, const QString& texte)>;
using TxEvtRechercheTableau = std::function<void(QObject* sender, int ligne, int colonne, const QString& texte)>;
using TxEvtLigneVideTableau = std::function<bool(QObject* sender, int ligne)>;
using TxEvtCelluleTableau = std::function<void(QObject* sender, int ligne, int colonne)>;
using TxEvtFrappeTableau = std::function<void(QObject* sender, int ligne, int colonne, const QString& texte)>;

// dd/mm/yyyy, or dd/mm/yyyy hh:nn.
bool RessembleADate(const QString& s);

class TZov_Etiquette;
class TxVue;

// The layout of a screen that prepares lines: a top panel of that height
// (96 dpi) for its controls, a faint banner, then a grid without free lines
// filling the rest. The panel is returned; banner and grid are set.
QWidget* xDisposerPanneauBandeauTableau(TxVue* vue, int hauteurPanneau, TZov_Etiquette*& bandeau, TZov_Tableau*& tableau);

class TZov_Tableau : public QWidget, public IxVeutTouche, public IxSaisieEnCours {
    Q_OBJECT
public:
    explicit TZov_Tableau(QWidget* parent = nullptr);
    ~TZov_Tableau() override;

    // ----- Columns, rows, settings
    void DefinirColonnes(const QVector<TxColonneTableau>& colonnes);
    bool MemesColonnes(const QVector<TxColonneTableau>& colonnes) const;
    const QVector<TxColonneTableau>& Colonnes() const { return FColonnes; }
    int NbLignes() const { return FNbLignes; }
    void SetNbLignes(int valeur);
    bool LignesLibres() const { return FLignesLibres; }
    void SetLignesLibres(bool v) { FLignesLibres = v; }
    bool EntreeAvance() const { return FEntreeAvance; }
    void SetEntreeAvance(bool v) { FEntreeAvance = v; }
    bool LectureSeule() const { return FLectureSeule; }
    void SetLectureSeule(bool v);
    const QString& MessageVide() const { return FMessageVide; }
    void SetMessageVide(const QString& v);
    bool LignesFantomes() const { return FLignesFantomes; }
    void SetLignesFantomes(bool v);

    int LigneCourante() const { return FLigne; }
    int ColonneCourante() const { return FColonne; }
    bool EnEdition() const { return FEnEdition; }
    int DecalageX() const { return FDecalageX; }
    int PremiereLigne() const { return FPremiereLigne; }
    const QString& MessageCourant() const { return FMessage; }
    bool MessageAlerte() const { return FMessageAlerte; }
    TxEditeurCellule* Editeur() const { return FEdit; }
    TZov_ListeDeroulante* ListeEditeur() const { return FListe; }
    TZov_Barre* BarreH() const { return FBarreH; }
    TZov_Barre* BarreV() const { return FBarreV; }

    // ----- Geometry (device pixels of the control)
    // Height at 96 dpi that shows that many rows.
    static int HauteurDessin(int nbLignes, bool barreH, bool message);
    int HEnTete() const;
    int HLigne() const;
    int HauteurMessage() const;
    bool BesoinBarreH() const;
    int LargeurColonne(int c) const;
    int NbFixes() const;
    int XColonne(int c) const;
    int FinFixes() const;
    int LargeurContenu() const;
    QRect RectClient() const;
    QRect RectDeCellule(int r, int c) const;
    QRect RectLoupe(int r, int c) const;
    int NbLignesVisibles() const;
    int LigneSous(int y) const;
    int ColonneSous(int x) const;
    bool SurLoupe(int x, int y, int& r, int& c) const;
    QString BulleEn(int x, int y) const;
    bool ColonneModifiable(int c) const;

    // ----- Scrolling and messages
    void DefilerXVers(int x);
    void Dire(const QString& texte, bool alerte);
    void Rafraichir();
    int NbPeintures() const { return FNbPeintures; }

    // ----- Editing
    void AllerA(int ligne, int colonne, bool lacher);
    bool ValiderSaisie();
    void AbandonnerSaisie();
    void ReprendreSaisie();
    bool VeutEchap() const;
    bool TraiterEchap();
    QString TexteSaisi() const;
    void SetTexteSaisi(const QString& texte);
    bool VeutTouche(int touche) const override;
    // The open cell written as Tab writes it; refused: the editor kept.
    bool TerminerSaisie() override;

    // ----- Events
    TxEvtLireCellule OnLireCellule;
    TxEvtEcrireCellule OnEcrireCellule;
    TxEvtCelluleTableauFigee OnCelluleFigee;
    TxEvtNouvelleLigne OnNouvelleLigne;
    TxEvtLigneTableau OnLigneChangee;
    TxEvtCouleurLigneTableau OnCouleurLigne;
    TxEvtClicDroitTableau OnClicDroit;
    TxSurNotification OnDoubleClic;
    TxEvtColonneTableau OnEnTeteClic;
    TxEvtProposerTableau OnProposer;
    TxEvtRechercheTableau OnRecherche;
    TxEvtLigneVideTableau OnLigneVide;
    TxEvtCelluleTableau OnCelluleChangee;
    TxEvtFrappeTableau OnFrappe;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    int E(int v) const;
    void MajBarreH();
    void MajBarreV();
    void DefilerV();
    void RendreColonneVisible(int c);
    void RendreLigneVisible(int r);
    void PeindreEnTete(QPainter& p, const QRect& client);
    void PeindreLignes(QPainter& p, const QRect& client);
    void PeindreCellule(QPainter& p, const QRect& client, int r, int c, TColor couleur);
    void PeindreMessage(QPainter& p, const QRect& client);
    QString Lire(int r, int c) const;

    void CreerEditeurs();
    void OuvrirEditeur();
    void FermerEditeur();
    void DonnerFocus(QWidget* w);
    void FocaliserEditeur();
    bool EcrireSaisie();
    void LacherSaisie();
    void QuitterSaisie();
    // EcrireSaisie while FEnSortie guards the write on leaving.
    bool EcrireEnSortie();
    int PremiereColonneModifiable() const;
    int ColonneModifiableSuivante(int c) const;
    int ColonneModifiablePrecedente(int c) const;
    int DerniereColonneModifiable() const;
    void Avancer();
    // Enter: on like Tab when the table advances, else down its column;
    // on the last row the value written.
    void Entree();
    void AjouterLigne();
    void BasculerCase(int r, int c);
    bool FiltrerFrappe(QChar& c) const;
    // The editor's keys before its own, and its leaving.
    bool eventFilter(QObject* objet, QEvent* e) override;
    void EditeurChange();
    void ProposerSaisie();
    void PropositionFermee();
    void LancerRecherche(int r, int c);
    void LivrerRecherche();
    // True when the key was consumed.
    bool TouchesEditeur(QKeyEvent* e);
    void MontrerBulle(const QString& t);
    bool EstColonne(int c) const { return c >= 0 && c < FColonnes.size(); }
    bool EstLigne(int r) const { return r >= 0 && r < FNbLignes; }

    QVector<TxColonneTableau> FColonnes;
    int FNbLignes = 0;
    int FLigne = -1, FColonne = -1;
    int FPremiereLigne = 0;
    int FLigneSurvol = -1;
    TZov_Barre* FBarreH = nullptr;
    TZov_Barre* FBarreV = nullptr;
    bool FLignesLibres = true, FEntreeAvance = false, FEnEdition = false, FEnSortie = false, FLectureSeule = false;
    QString FMessage;
    bool FMessageAlerte = false;
    QString FMessageVide;
    TxEditeurCellule* FEdit = nullptr;
    TZov_ListeDeroulante* FListe = nullptr;
    int FDecalageX = 0;
    TxPopupListe* FPopup = nullptr;
    QVector<TxCodeLibelle> FPropositions;
    bool FEnMajTexte = false, FEnValidation = false, FCurseurFin = false, FLignesFantomes = false;
    QPoint FSurvolLoupe{-1, -1};
    QString FBulleMontree;
    QString FBulleAvant;
    bool FBulleAvantMontree = false;
    int FRechLigne = -1, FRechCol = -1;
    QString FRechTexte;
    int FNbPeintures = 0;
    QFont FPolice; // the cells' font, set at each paint
};

} // namespace zov
