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
// - the deletion question goes through Confirmer (SurMontrerModal in tests).
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/forms/FeuilleRtf.h"

#include <QPoint>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QMenu;

namespace zov {

class TZov_Barre;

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

class TZov_Feuille : public QWidget {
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

    // The current cell and the selected lines as the editing layer sets
    // them (no editor opens, no event); indexes outside give none.
    void PoserCourante(int ligne, int c);
    void SelectionnerLignes(int debut, int fin);
    void EffacerSelection();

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
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int E(int v) const;
    bool EstColonne(int c) const { return c >= 0 && c < FColonnes.size(); }
    bool EstLigne(int l) const { return l >= 0 && l < FLignes.size(); }
    bool EstSpeciale(int l) const { return EstLigne(l) && FLignes[l].TypeLigne != lfNormale; }
    void VerifierOrdre();
    int DroiteDeCellule(int ligne, int c) const;
    int CalculerHauteur(int ligne);
    void MajBarre();
    void BarreChangee();
    void FermerEditeur();
    void ApresColonnes();
    void ClicColonneMenu(int c);
    void LigneChangeeSeule(int ligne);
    QString LibelleDeListe(int c, const QString& texte) const;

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
    bool FEnEdition = false;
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
    // while the sheet paints).
    QFont FPolice, FPoliceGras, FPolicePetite, FPolicePetiteGras, FPoliceNumero;
    struct TxGeometriePeinture {
        bool Active = false;
        QVector<int> X, L;
        int Designation = -1, Total = -1, Taux = -1;
    } FGeo;
};

} // namespace zov
