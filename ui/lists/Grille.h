#pragma once
// The owner-drawn grid of every list screen. It holds no row data: it asks
// its TxSourceListe for the rows read so far, their keys and display texts,
// the groups and totals, and drains the source's reading on a main-thread
// timer so that the first rows show at once while the rest arrives. On top
// of the source it keeps the view state: first row shown, horizontal
// offset, current row, the selection (a set of row keys, so that it
// survives re-reads, sorts and filters), collapsed groups, hover, the
// in-place filter editor and the two context menus.
//
// Qt forms:
// - a painted QWidget with two TZov_Barre children; its client rectangle is
//   the widget less the bars that show (ZoneClient);
// - the reading timer is a 1 ms QTimer that takes at most 30 ms a tick;
// - the filter editor is a borderless QLineEdit child; the grid answers
//   IxVeutTouche (Enter and Escape) while it is open, so that a themed
//   dialog leaves those keys to it; arrows and characters reach a focused
//   widget in Qt without asking;
// - filter help shows as tool tips; cursors are Qt::SplitHCursor over a
//   resize grip, Qt::DragMoveCursor while dragging and Qt::ForbiddenCursor
//   when releasing would remove; the clipboard is QGuiApplication's.
// Painting lives in GrillePeinture.cpp, the header, filters, grouping,
// column operations and menus in GrilleMenus.cpp.
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QPainter;
class QTimer;

namespace zov {

class TZov_Barre;
class TxGrilleListe;

using TxEvtLigne = std::function<void(QObject* emetteur, int ligne)>;
using TxEvtMenuLigne = std::function<void(QObject* emetteur, QMenu* menu, int ligne)>;
using TxEvtCouleurLigne = std::function<void(QObject* emetteur, int ligne, TColor& fond, TColor& texte)>;
using TxListeRegles = TxListeReglesCouleur;

// Where a point of the header lies in a column.
enum class TxZoneColonne { zcMarge, zcCorps, zcPoignee };

class TxGrilleListe : public QWidget, public IxVeutTouche {
    Q_OBJECT
public:
    explicit TxGrilleListe(QWidget* parent = nullptr);
    ~TxGrilleListe() override;

    // ----- Source and reading
    TxSourceListe* Source() const { return FSource; }
    // Not owned; reads nothing (the owner calls Rafraichir).
    void SetSource(TxSourceListe* source);
    // Not owned: the list of the owner's layout, painted as it is.
    TxListeRegles* Regles() const { return FRegles; }
    void SetRegles(TxListeRegles* regles);
    int PremieresLignes() const { return FPremieresLignes; }
    void SetPremieresLignes(int v) { FPremieresLignes = v; }
    // Reads the list again, the current row kept; with a key, that row
    // becomes current once read (a record just created), else the one
    // that was.
    void Rafraichir(const QString& cleVoulue = {});
    void Reprendre();
    bool LectureEnCours() const;

    // ----- Options
    int ColonnesFigees() const { return FColonnesFigees; }
    void SetColonnesFigees(int v);
    bool AvecFiltre() const { return FAvecFiltre; }
    void SetAvecFiltre(bool v);
    bool AvecBandeau() const { return FAvecBandeau; }
    void SetAvecBandeau(bool v);
    bool AvecTotaux() const { return FAvecTotaux; }
    void SetAvecTotaux(bool v);
    bool AvecPied() const { return FAvecPied; }
    void SetAvecPied(bool v);
    bool AvecZebrage() const { return FAvecZebrage; }
    void SetAvecZebrage(bool v);
    bool AvecQuadrillage() const { return FAvecQuadrillage; }
    void SetAvecQuadrillage(bool v);
    int LignesParEnregistrement() const { return FLignesParEnregistrement; }
    void SetLignesParEnregistrement(int v);
    QString MessageVide, MessageNonLue;
    // Said instead of MessageVide when no filter and no condition narrows
    // the list: where its first row comes from. Empty: MessageVide.
    QString MessageSansCritere;
    // MessageVide ends with the filters that narrow the list, named.
    bool NommerCriteres = false;
    QString NomLigne, NomLignes;
    bool DispositionFigee = false;

    // ----- Events (any may stay empty)
    TxEvtLigne OnLigneChangee, OnActiverLigne;
    TxEvtCouleurLigne OnCouleurLigne;
    TxSurNotification OnSelectionChangee, OnEnregistrerVue, OnReinitialiser, OnExporter, OnGererVues, OnRequete,
        OnRegles, OnDispositionChangee, OnLectureFinie;
    // The owner's actions on the row (its toolbar's), first in the row menu;
    // then the grid's own entries, then what OnMenuLigne adds.
    TxEvtMenuLigne OnActionsLigne;
    TxEvtMenuLigne OnMenuLigne;

    // ----- Rows and selection
    int LigneCourante() const { return FLigneCourante; }
    QString CleCourante();
    void AllerA(int ligne);
    bool Regroupe();
    bool EstSelectionnee(int ligne);
    int NbSelection() const;
    QStringList ClesSelectionnees() const;
    void ToutDeselectionner();
    void SelectionnerLignes(const QVector<int>& lignes);

    // ----- Header, filters, grouping, columns (GrilleMenus.cpp)
    void EditerFiltre(const QString& nomColonne);
    void ViderFiltres();
    // The header menu of a visible column, built and not shown.
    // The current row's menu opened by keyboard (the Menu key, Shift+F10),
    // under the row; false without a current row.
    bool OuvrirMenuLigne();
    QMenu* MenuDuTitre(int colonneVisible);
    void AjusterLargeurs();
    void RetirerColonne(const QString& nom);
    void AjouterColonne(const QString& nom);
    void RegrouperPar(const QString& nom);
    void NePlusRegrouper(const QString& nom);
    void ReplierTout();
    void DeplierTout();
    TxOptionsListe LireOptions() const;
    void AppliquerOptions(const TxOptionsListe& options);
    // The row menu of a record row and visible column, built and not shown.
    QMenu* MenuDeCellule(int ligne, int colonneVisible);

    bool VeutTouche(int touche) const override;

    // ----- Geometry and state, public for the tests and the bench
    int E(int v) const;
    QRect ZoneClient() const;
    QRect ZoneBandeau() const;
    QRect ZoneEnTete() const;
    QRect ZoneFiltres() const;
    QRect ZoneDonnees() const;
    QRect ZoneTotaux() const;
    QRect ZonePied() const;
    int HauteurLigne() const;
    int LignesVisibles() const;
    int Marge() const;
    int LargeurColonne(int visible) const;
    int GaucheColonne(int visible) const;
    int LimiteFigee() const;
    int LargeurTotale() const;
    int LigneSous(int y);
    TxZoneColonne ColonneSous(int x, int& colonne) const;
    // The chip under a point, -1 when none; croix tells its removal cross.
    int PuceSous(const QPoint& p, bool& croix) const;
    int NbLignesAffichees();
    int LigneDeAffichage(int affichee);
    int GroupeDeAffichage(int affichee);
    int AffichageDeLigne(int ligne);
    int PremiereLigne() const { return FPremiereLigne; }
    void SetPremiereLigne(int v);
    int DecalageX() const { return FDecalageX; }
    void SetDecalageX(int v);
    bool SuitLaFin() const { return FSuivreFin; }
    bool MinuterieActive() const;
    bool EditeurFiltreOuvert() const { return FColonneEnFiltre >= 0; }
    int ColonneEnFiltre() const { return FColonneEnFiltre; }
    QLineEdit* EditeurFiltre() const { return FEditFiltre; }
    // Why the filter typed last was not taken (« … n'est pas une date »),
    // said under its cell and in the footer until a filter is taken.
    const QString& RefusFiltre() const { return FRefusFiltre; }
    // The filters that narrow the list: « Actif « Oui », Date « 3 mois » »,
    // and the selection condition; empty when none.
    QString TexteCriteres() const;
    // « Réessayer », under the list's sentence while the server does not
    // answer (nullptr until the first time).
    TZov_Bouton* BoutonReessayer() const { return FBtReessayer; }
    // The footer's strip, a child painted by the grid's painter: a count
    // that changes while the rows stay repaints it alone.
    QWidget* Pied() const { return FPied; }
    TZov_Barre* BarreV() const { return FBarreV; }
    TZov_Barre* BarreH() const { return FBarreH; }
    const QVector<QRect>& Puces() const { return FPuces; }
    const QRect& ZoneCondition() const { return FZoneCondition; }
    bool EstReplie(const QString& chemin) const { return FReplis.contains(chemin); }
    void BasculerGroupe(int groupe);
    // One tick of the reading timer.
    void TicLecture();
    // Paints the whole grid (paintEvent's work, the footer included).
    void Peindre(QPainter& p);
    // What the painting decides, public for the tests (GrillePeinture.cpp):
    // the colours of a record row after the row rules and OnCouleurLigne; a
    // cell's after its own rules; the data area's message when no row is
    // read (empty otherwise); the footer's two texts.
    void StyleLigne(int affichee, int ligne, TColor& fond, TColor& texte, bool& gras);
    void StyleCellule(int ligne, int visible, const QString& valeur, TColor& fond, TColor& texte, bool& gras) const;
    QString MessageDonnees() const;
    void TextesPied(QString& gauche, QString& droite);
    // The grid's own text of a cell for menus: trimmed, "(vide)", cut at 40.
    static QString LibelleDeMenu(const QString& texte);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    friend class TxPeintreGrille;

    // Reading
    void AttendreCle(const QString& cle);
    void RetrouverCle(const QString& cle, const QString& repli = {});
    void SuivreLecture();
    void PlacerApresLecture();
    void DemarrerMinuterie();
    void ArreterMinuterie();
    void SourceLiberee(TxSourceListe& source);
    void PoserCrochet();
    void OterCrochet();
    // Display map, scrolling, selection
    void MajAffichage();
    void ReglerBarres();
    void RendreVisible(int ligne);
    void BornerPremiereLigne();
    // defiler: the row is scrolled into view (the keyboard); a click leaves the rows where they are.
    void ChoisirLigne(int ligne, Qt::KeyboardModifiers shift, bool defiler = true);
    void SelectionnerPlage(int de, int a);
    void DeplacerCourante(int ligne);
    void BasculerCourante();
    void AllerVers(int cible, int sens, Qt::KeyboardModifiers shift);
    bool ToucheLigne(QKeyEvent* e);
    // GrilleMenus.cpp
    void AppuiMenus(QMouseEvent* e, bool& traite);
    bool DeplacementMenus(QMouseEvent* e);
    bool RelachementMenus(QMouseEvent* e);
    void OuvrirEditeurFiltre(int colonne);
    void FermerEditeurFiltre(bool garder);
    bool ToucheEditeur(QKeyEvent* e);
    void ConstruireMenuCellule();
    void ConstruireMenuEnTete();
    void AjouterMenuColonnes(QMenu* menu);
    QString ColonneDuMenu() const;
    void PoserFiltreMenu(const QString& filtre);
    void FinGlisser();

    TxSourceListe* FSource = nullptr;
    TxListeRegles* FRegles = nullptr;
    QLineEdit* FEditFiltre = nullptr;
    int FColonneEnFiltre = -1;
    QString FRefusFiltre;
    void DireRefusFiltre(const QString& texte, int colonne);
    int FPremiereLigne = 0;
    int FDecalageX = 0;
    int FLigneCourante = -1;
    int FLigneSurvol = -1;
    TZov_Bouton* FBtReessayer = nullptr;
    void PlacerReessayer();
    QWidget* CreerPied();
    void Peindre(QPainter& p, bool avecPied);
    QWidget* FPied = nullptr;
    TZov_Barre* FBarreV = nullptr;
    TZov_Barre* FBarreH = nullptr;
    int FAncre = -1;
    QSet<QString> FSelection;
    int FColRedim = -1, FXRedimDepart = 0, FLargeurDepart = 0;
    int FColDeplacee = -1, FColCible = -1, FXAppui = 0;
    bool FEnGlisser = false;
    int FXGlisser = 0, FYGlisser = 0;
    bool FRetirerEnGlisser = false;
    QMenu* FMenuCellule = nullptr;
    QMenu* FMenuEnTete = nullptr;
    int FColMenu = -1, FLigneMenu = -1;
    int FColonnesFigees = 1;
    bool FAvecFiltre = true, FAvecTotaux = false, FAvecPied = true, FAvecZebrage = true, FAvecQuadrillage = true;
    int FLignesParEnregistrement = 1;
    // Keys read before the first paint: one page, the rest on the timer.
    int FPremieresLignes = TaillePageListe;
    QTimer* FMinuterieLecture = nullptr;
    QString FCleAttendue;
    // The key asked by Rafraichir: taken wherever it lands; the row held
    // before when it never comes.
    bool FCleImposee = false;
    QString FCleRepli;
    // That key once taken: the next readings keep it wherever it lands,
    // while it stays the current row.
    QString FCleTenue;
    int FRechercheDepuis = 0;
    bool FSuivreFin = false;
    bool FLigneAAnnoncer = false;
    // Rows of the current reading painted: the view no longer moves to a
    // key that arrives later (a sort's last page, say).
    bool FLignesPeintes = false;
    // Since the refresh whose keys still come: their paints wait a moment.
    QElapsedTimer FRetenue;
    // A change of the rows shown held by that wait, painted at its end.
    bool FVueRetenue = false;
    QRect FZoneCondition;
    bool FSurvolCondition = false;
    QVector<int> FAffichage;
    QVector<int> FRangAffiche;
    int FGenerationAffichage = -1;
    QSet<QString> FReplis;
    int FGroupeMenu = -1;
    bool FAvecBandeau = true;
    QVector<QRect> FPuces;
    int FPuceSurvol = -1;
    bool FPuceCroixSurvol = false;
    int FPuceDeplacee = -1;
    bool FPuceEnGlisser = false;
    bool FRegrouperEnGlisser = false;
    bool FBandeauSurvol = false;
    QString FColonneMenuRegroupe;
    bool FCrochetPose = false;
    bool FTicEnCours = false;
    // The banner and the filter cells as painted once, by size and colours.
    QHash<QString, QImage> FFormes;
    // The painting's fonts, for the faces, sizes and dpi named by the key.
    QString FClePolices;
    std::array<QFont, 7> FPolices;
};

} // namespace zov
