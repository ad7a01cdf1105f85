#pragma once
// The home view (screen ACCUEIL), opened by the shell after login: a
// greeting, three view buttons, then the dashboard (four indicator cards and
// five charts of a period), the documents waiting for an action, or the
// assistant's panel, and the "Créer" row of quick buttons at the bottom.
//
// A load runs five background tasks at once, each on its own connection;
// their results reach the cards one by one on the main thread, grow in with
// an animation, and a complete result is reused for 10 minutes per period.
// The to-do list is read by a sixth task while the grid is detached from its
// source. Clicks open screens and forms through the shell's hooks, which
// check the rights.
#include "screens/28-statistics/Installation.h"
#include "screens/28-statistics/Graphiques.h"
#include "screens/28-statistics/data/Accueil.h"
#include "screens/28-statistics/data/DetailsAccueil.h"
#include "ui/foundation/Controles.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTime>

#include <array>
#include <memory>

class QTimer;

namespace zov {

class TZov_Barre;

class TZov_CarteKpi;
class TZov_ChoixPeriode;
class TZov_Lien;
class TxGrilleListe;
class TxPanneauAssistantHote;
class TxSourceListe;

// The clock of the greeting; tests fix it (an empty date gives back the real one).
DateHeure MaintenantAccueil();
void DefinirHorlogeAccueil(DateHeure instant);

// "Bonjour" before 18:00, else "Bonsoir", and the first word of the name.
QString SalutationAccueil(const QString& nom, DateHeure instant);
// The right to the assistant view and an installed panel.
bool xAssistantAutorise();

class TxVueAccueil : public TxVue {
    Q_OBJECT
public:
    explicit TxVueAccueil(QWidget* parent = nullptr);
    ~TxVueAccueil() override;

    void Activer() override;
    void Rafraichir() override;
    // F5 does what « Actualiser » does: the dates as typed.
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;
    void MajTheme() override;

    void Recharger(bool forcer);
    void ChoisirVue(int vue, bool enregistrer);
    void OuvrirDocument(int ligne);
    void Disposer();

    // ----- Seen by the tests and the gallery
    bool Construit() const { return FConstruit; }
    int Vue() const { return FVue; }
    const TxPeriode& Periode() const { return FPeriode; }
    const TxIndicateurs& Indicateurs() const { return FIndicateurs; }
    bool ActualiserPret() const { return FActualiserPret; }
    // The last load met a server that did not answer (lost, or silent past
    // the bound of the windows): the cards say so instead of any figure,
    // with « Réessayer »; the shell reads the home again at the return.
    bool ServeurAbsent() const { return FServeurAbsent; }
    // How long « Nouvel essai… » waits for the retry before reading again.
    static constexpr int DureeEssaiServeur = 3000;
    // That state shown without a load (the gallery's sheet).
    void MontrerServeurAbsent() { ServeurSansReponse(); }
    bool Etroite() const;
    bool Chargement() const;
    bool LectureATraiter() const { return FJetonATraiter != 0; }
    // Whether the home is still reading (its figures or its to-do list).
    bool EnLecture() const { return Chargement() || LectureATraiter(); }
    int NbLecturesATraiter() const { return FNbLecturesATraiter; }
    // The waiting quotes past the follow-up's months, counted with the to-do list.
    int NbDevisLaisses() const { return FNbDevisLaisses; }
    double ProgressionParts(int partie) const;
    bool AnimationActive() const;
    // The monotonic clock of the animations; tests step it.
    static void DefinirHorlogeAnimation(std::function<qint64()> millisecondes);
    // Test seam: run first in each load task's work, with the part's index.
    static void DefinirAvantTravail(std::function<void(int partie)> avant);
    TxIndicateurs& IndicateursEssai() { return FIndicateurs; }
    // A complete result shown as if loaded (the gallery's sheets).
    void AfficherResultat(const TxIndicateurs& resultat);

    TZov_Etiquette* Salutation() const { return FLblSalutation; }
    TZov_Etiquette* LigneDate() const { return FLblDate; }
    TZov_CarteKpi* Kpi(int i) const { return FKpi[i]; }
    TZov_Carte* CarteDe(int partie) const { return FCartes[partie]; }
    TZov_Barres* Barres() const { return FBarres; }
    TZov_Anneau* Anneau(int partie) const { return FAnneaux[partie]; }
    TZov_Carte* CarteATraiter() const { return FCarteInfo; }
    TZov_Etiquette* Info() const { return FLblInfo; }
    TxGrilleListe* GrilleATraiter() const { return FGrille; }
    TxSourceListe* SourceATraiter() const { return FSource.get(); }
    TZov_ChoixPeriode* ChoixPeriode() const { return FChoix; }
    TZov_Lien* LienActualiser() const { return FLnActualiser; }
    // « Du : date attendue. » under the period's dates, hidden while they read.
    TZov_Etiquette* RefusPeriode() const { return FLblRefusPeriode; }
    TZov_Bouton* BoutonVue(int i) const { return FBtVues[i]; }
    TZov_Bouton* BoutonAction(int i) const { return FBtActions[i]; }
    QWidget* PanneauIndicateurs() const { return FPnlIndicateurs; }
    QWidget* PanneauGraphiques() const { return FPnlGraphiques; }
    QWidget* PanneauActions() const { return FPnlActions; }
    TZov_Carte* CarteAssistant() const { return FCarteAssistant; }
    // The amount as the cards write it: "#,##0 " and the company's currency.
    static QString MontantAffiche(Monnaie montant);

    void PoserIndicateurs(double progression);
    void PoserATraiter();
    void PasAnimation();

signals:
    // Its figures and its to-do list are read, each time they have all
    // arrived; not after a server that did not answer.
    void Posee();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    struct TxChargement;
    int E(int v) const { return zov::Echelle(v, PixelsParPouce(this)); }
    // The tallest the indicator cards ask at that width.
    int HauteurKpi(int largeur) const;
    void Construire();
    QString CleCache() const;
    void AbandonnerTaches();
    void TacheFinie(int partie, const QString& erreur);
    void AfficherPartie(int partie);
    void AnimerPartie(int partie);
    void AppliquerProgression(int partie, double p);
    void AnimerTout();
    void AfficherTout();
    void PoserGraphiques();
    void PoserBarresCa();
    void PoserAnneauParts(TZov_Anneau* anneau, const QVector<TxPart>& parts);
    void PoserAnneauDevis();
    void PoserAnneauRetards();
    void LectureATraiterFinie(const QString& erreur);
    void SignalerSiPosee();
    void ServeurSansReponse();
    QString VideDe(int partie) const;
    static std::shared_ptr<TxSourceListe> NouvelleSourceATraiter();
    void AfficherNbATraiter(int n);
    void SetActualiserPret(bool pret);
    void OuvrirEcran(const QString& cle);
    void Creer(const QString& cle);
    bool Detachee() const;
    void AnneauClic(int partie, int index);

    bool FConstruit = false, FEnConstruction = false;
    QWidget* FPlan = nullptr;
    TZov_Barre* FBarreV = nullptr;
    TZov_Etiquette *FLblSalutation = nullptr, *FLblDate = nullptr, *FLblTitreIndicateurs = nullptr,
                   *FLblTitreActions = nullptr, *FLblInfo = nullptr;
    QWidget *FPnlIndicateurs = nullptr, *FPnlGraphiques = nullptr, *FPnlActions = nullptr;
    std::array<TZov_CarteKpi*, 4> FKpi{};
    int FHauteurKpi = 0; // the cards' height at the last layout
    std::array<TZov_Bouton*, 6> FBtActions{};
    std::array<TZov_Bouton*, 3> FBtVues{};
    std::array<TZov_Carte*, 5> FCartes{};
    TZov_Barres* FBarres = nullptr;
    std::array<TZov_Anneau*, 5> FAnneaux{}; // [0] unused
    TZov_Carte* FCarteInfo = nullptr;
    TZov_Carte* FCarteAssistant = nullptr;
    TxPanneauAssistantHote* FAssistant = nullptr;
    TZov_ChoixPeriode* FChoix = nullptr;
    TZov_Lien* FLnActualiser = nullptr;
    TZov_Etiquette* FLblRefusPeriode = nullptr;
    std::shared_ptr<TxSourceListe> FSource;
    TxGrilleListe* FGrille = nullptr;
    int FVue = 0;

    TxIndicateurs FIndicateurs;
    TxPeriode FPeriode;
    std::array<int32_t, 5> FJetons{};
    int FArrives = 0;
    bool FErreur = false;
    // The parts whose reading failed: they say so, never « none ».
    std::array<bool, 5> FEnErreur{};
    QHash<QString, TxIndicateurs> FCache;
    QHash<QString, DateHeure> FCacheQuand;
    bool FActualiserPret = false;
    double FProgression = 1;
    std::array<double, 5> FProgressions{1, 1, 1, 1, 1};
    std::array<qint64, 5> FDebuts{};
    QTimer* FTimer = nullptr;
    // The bound of a load: past it without every part, the server hangs.
    QTimer* FBorne = nullptr;
    bool FServeurAbsent = false;
    // When « Réessayer » last tried (its answer said beside it).
    QTime FEssaiServeur;
    // What each chart says when it has nothing to show.
    std::array<QString, 5> FVides;
    QStringList FSuivisParts;
    QVector<int> FTranchesParts;
    int32_t FJetonATraiter = 0;
    bool FRelireATraiter = false;
    int FNbLecturesATraiter = 0;
    int FNbDevisLaisses = 0;
};

} // namespace zov
