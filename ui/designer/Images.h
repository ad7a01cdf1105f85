#pragma once
// The image picker, "Choisir une image": shortcuts on the left, a
// breadcrumb and a search box above, the grid of thumbnails in the middle,
// the selection's preview and details on the right. It returns the chosen
// file relative to the templates folder. Its geometry is plain functions,
// tested without the window.
//
// Qt forms: the grid is a QAbstractScrollArea whose viewport paints the
// visible tiles only; thumbnails are made on the interface thread in slices
// of 30 ms every 15 ms (a QTimer), which tests drive by Tick and
// ProchaineMiniature, never by time; the mouse's back button is
// Qt::BackButton. Mounted disks come from the model's mounts file.
#include "report/designer/DossiersImages.h"
#include "report/designer/LieuxImages.h"
#include "report/designer/TextesImages.h"
#include "ui/foundation/Dialogues.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QFontMetrics;
class QLineEdit;
class QTimer;

namespace zov {

class TZov_Bouton;

int Mesurer(int n, double echelle);

struct TxMesuresGrille {
    int Colonnes = 1, LargeurTuile = 0, HauteurTuile = 0, Marge = 0, Ecart = 0, Cote = 0, HautImage = 0;
    QRect RectTuile(int indice, int defilement) const;
    int HauteurContenu(int nombre) const;
    int TuileSous(int x, int y, int defilement, int nombre) const;
    void TuilesVisibles(int nombre, int defilement, int hauteur, int& premier, int& dernier) const;
    int BornerDefilement(int nombre, int defilement, int hauteur) const;
    int DefilementPourVoir(int indice, int nombre, int defilement, int hauteur) const;
};
TxMesuresGrille MesuresGrille(int largeur, double echelle);
int IndiceApresTouche(int courant, int nombre, int colonnes, int lignes, int touche);

struct TxDispositionImages {
    QRect Haut, Bas, Raccourcis, Apercu, Grille, Remonter, Fil, Recherche, SaisieRecherche, Etat, Annuler, Valider;
};
TxDispositionImages DisposerImages(const QRect& client, double echelle);

struct TxPlaceFil {
    int Premier = 0;
    QVector<QRect> Segments, Chevrons;
    QRect Ellipse;
};
int PremierSegmentVisible(const QVector<int>& largeurs, int disponible, int ellipse, int chevron);
// The segments' texts measured with the given metrics (semibold 9 pt).
TxPlaceFil PlacerFil(const QFontMetrics& mesure, const QRect& boite, const QVector<report::TxSegmentFil>& segments,
                     double echelle);
// -2 the parent button, -3 the ellipsis, a segment, -1 nothing.
int ElementHautSous(const TxDispositionImages& d, const TxPlaceFil& fil, const QPoint& p);
// The folder to open (empty: nothing) and the one to select in it.
QString CibleHaut(int element, const TxPlaceFil& fil, const QVector<report::TxSegmentFil>& segments,
                  const QString& dossier, QString& aChoisir);
QVector<QRect> RectsRaccourcis(const QRect& colonne, const QVector<report::TxRaccourci>& raccourcis, double echelle);
int RaccourciSous(const QVector<QRect>& lignes, const QPoint& p);
QRect RectApercu(const QRect& colonne, double echelle);
QStringList CouperLignes(const QFontMetrics& mesure, const QString& texte, int largeur, int lignes);

// The grid of tiles: it knows entries, not files.
class TxGrilleImages : public QAbstractScrollArea {
public:
    explicit TxGrilleImages(QWidget* parent);

    void Definir(const report::TxEntreesImages& entrees, int choisi, const QString& texteVide);
    void Choisir(int indice);
    int Choisi() const { return FChoisi; }
    int Defilement() const { return FDefilement; }
    void Visibles(int& premier, int& dernier) const;
    void InvaliderTuile(int indice);
    TxMesuresGrille Mesures() const { return MesuresGrille(viewport()->width(), FEchelle); }
    double Echelle() const { return FEchelle; }
    void SetEchelle(double e) { FEchelle = e; }
    const QString& TexteVide() const { return FTexteVide; }

    // The thumbnail of an index, null for none; echec: the picture failed.
    std::function<QImage(int indice, bool& echec)> MiniatureDe;
    std::function<void()> OnChoix, OnOuvrir, OnRemonter, OnDefile;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void MajBarre();
    void Defiler(int position);
    void PeindreTuile(QPainter& p, const QRect& r, const TxMesuresGrille& m, int indice);

    report::TxEntreesImages FEntrees;
    int FChoisi = -1, FSurvol = -1, FDefilement = 0;
    double FEchelle = 1;
    QString FTexteVide;
    bool FMontrerChoix = false, FDansBarre = false;
};

class TFImages : public TxFenetreDialogue {
public:
    // True with the file relative to the templates folder ("/" written);
    // never raises for a missing folder or an unreadable file.
    static bool Choisir(const QString& dossierModeles, const QString& fichierActuel, QString& fichier);

    TFImages();
    ~TFImages() override;

    TxGrilleImages* Grille() const { return FGrille; }
    QLineEdit* Recherche() const { return FRecherche; }
    TZov_Bouton* Valider() const { return FValider; }
    TZov_Bouton* Annuler() const { return FAnnuler; }
    const QString& Dossier() const { return FDossier; }
    const report::TxEntreesImages& Vue() const { return FVue; }
    const report::TxInfoApercu& Info() const { return FInfo; }
    const QVector<report::TxRaccourci>& Raccourcis() const { return FRaccourcis; }
    const QVector<report::TxSegmentFil>& Fil() const { return FFil; }
    const TxDispositionImages& Disposition() const { return FDisposition; }
    QString TexteBas() const;
    QTimer* Minuterie() const { return FMinuterie; }
    QWidget* PeintHaut() const { return FHaut; }
    QWidget* PeintRaccourcis() const { return FColonne; }

    void Ouvrir(const QString& dossier, const QString& aChoisir);
    void Remonter();
    int ProchaineMiniature();
    // One slice of the background work.
    void Tick();
    // The designer's forgetting between tests.
    static void Oublier();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Preparer(const QString& dossierModeles, const QString& fichierActuel);
    void Disposer();
    void Filtrer(const QString& aChoisir);
    void MajChoix();
    void FaireApercu();
    void ValiderClic();
    void Ouvrir();
    const report::TxEntreeImage* EntreeChoisie() const;
    void PeindreHaut(QPainter& p);
    void PeindreRaccourcis(QPainter& p);
    void PeindreApercu(QPainter& p);
    void PeindreBas(QPainter& p);

    double FEchelle = 1;
    QString FDossierModeles, FDossier, FErreurDossier, FChoisiFichier;
    report::TxEntreesImages FTout, FVue;
    QVector<report::TxRaccourci> FRaccourcis;
    QVector<report::TxSegmentFil> FFil;
    int FSurvolRaccourci = -1, FSurvolHaut = -1;
    report::TxInfoApercu FInfo;
    bool FApercuAFaire = false, FSansFiltre = false;
    QImage FApercu;
    QString FApercuCle;
    TxDispositionImages FDisposition;
    TxGrilleImages* FGrille = nullptr;
    QLineEdit* FRecherche = nullptr;
    TZov_Bouton* FValider = nullptr;
    TZov_Bouton* FAnnuler = nullptr;
    QWidget* FHaut = nullptr;
    QWidget* FBas = nullptr;
    QWidget* FColonne = nullptr;
    QWidget* FApercuVue = nullptr;
    QTimer* FMinuterie = nullptr;
};

} // namespace zov
