#pragma once
// The drill-downs the home screen's rings open: one customer or article, the
// customers or articles outside the named ones, the quotes of a follow-up,
// the overdue invoices of an age band. Each lives in a separate window of
// the shell under its window key ("ACCUEIL.CLIENT#12"…), never in a tab:
// a second request for an open key only brings its window forward.
//
// The frame owns the controls and their layout, the two background reads
// (figures, list), the entry animation, the ring-slice filter of the list
// and the opening of a listed document; the four views say what is read and
// shown.
#include "core/Periode.h"
#include "screens/28-statistics/data/DetailsAccueil.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace zov {

class TZov_Anneau;
class TZov_Barres;
class TZov_Bouton;
class TZov_Carte;
class TZov_ChoixPeriode;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TxGrilleListe;
class TxSourceListe;

// The record form and the rights key of a document key (kind letter, id,
// optionally "-" and anything); false under 2 characters.
struct TxCibleDocument {
    QString CleFiche, CleEnreg, CleDroit;
};
bool xCibleDocument(const QString& cle, TxCibleDocument& cible);

class TxVueDetailAccueil : public TxVue {
    Q_OBJECT
public:
    explicit TxVueDetailAccueil(QWidget* parent = nullptr);
    ~TxVueDetailAccueil() override;

    // ----- Entry points of the home screen (they say nothing on refusal)
    static void OuvrirClient(int32_t idTiers, const TxPeriode& periode);
    static void OuvrirClientsAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
    static void OuvrirArticle(int32_t idArticle, const TxPeriode& periode);
    static void OuvrirArticlesAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
    // suivi: "ACCEPTE", "ATTENTE", "REFUSE" or empty.
    static void OuvrirDevis(const QString& suivi, const TxPeriode& periode);
    // tranche: 0 to 3, -1 for all.
    static void OuvrirRetards(int tranche);

    void Activer() override;
    void Rafraichir() override;
    void MajTheme() override;
    QString TitreOnglet() override { return Titre(); }

    virtual void Construire();
    virtual void Disposer();
    void OuvrirDocument(const QString& cle);

    // ----- Seen by the tests and the gallery
    const TxPeriode& Periode() const { return FPeriode; }
    const QVector<int32_t>& Exclus() const { return FExclus; }
    bool Construit() const { return FConstruit; }
    bool Etroite() const;
    bool LectureFigures() const { return FJeton != 0; }
    bool LectureListe() const { return FJetonListe != 0; }
    bool Occupee() const { return FJeton != 0 || FJetonListe != 0; }
    int NbLecturesListe() const { return FNbLecturesListe; }
    int IndexFiltrePart() const { return FFiltreIndex; }
    TZov_Etiquette* Nom() const { return lblNom; }
    TZov_Etiquette* Resume() const { return lblResume; }
    TZov_Etiquette* Vide() const { return lblVide; }
    TZov_ChoixPeriode* Choix() const { return FChoix; }
    TZov_ListeDeroulante* Filtre() const { return FFiltre; }
    TZov_Bouton* BoutonAction() const { return btnAction; }
    TZov_Carte* CarteBarres() const { return FCarteBarres; }
    TZov_Carte* CarteAnneau() const { return FCarteAnneau; }
    TZov_Carte* CarteListe() const { return FCarteListe; }
    TZov_Barres* Barres() const { return FBarres; }
    TZov_Anneau* Anneau() const { return FAnneau; }
    TxGrilleListe* Grille() const { return FGrille; }
    TxSourceListe* Source() const { return FSource.get(); }
    void ClicAnneau(int index);
    void ClicAction();
    // Test seam: run first in each background work (0 figures, 1 list).
    static void DefinirAvantTravail(std::function<void(int genre)> avant);

protected:
    virtual QString SqlListe() = 0;
    virtual void Charger() = 0;
    virtual bool AvecPeriode() const { return true; }
    virtual QString LibelleAction() const { return {}; }
    virtual void ExecuterAction() {}
    virtual void PartCliquee(int) {}
    virtual void FiltreChange() {}
    virtual QString PrefixeCle() const { return {}; }

    void Demarrer();
    void LireAPart(std::function<void()> travail, std::function<void()> poser);
    // The sales of a customer or an article (or of the others), read apart
    // by lire into detail: titre until then, the name read, resume's wording
    // (period, total, currency, count, the documents' noun), months and ring.
    void ChargerVentes(const QString& titre, TxDetailTiers& detail, std::function<TxDetailTiers()> lire,
                       const QString& resume);
    void RechargerListe();
    void PoserBarres(const QVector<Monnaie>& valeurs, const QStringList& libelles);
    void PoserAnneau(const QVector<TxPart>& parts, const QString& centre, const QString& sousCentre,
                     const QVector<TColor>& couleurs = {});
    void FiltrerSurPart(const QVector<TxPart>& parts, int index, const QString& expression);
    void OterFiltrePart();
    void PoserFiltre(const QString& valeur);
    static QString DeviseSociete();
    void resizeEvent(QResizeEvent* e) override;

    TxPeriode FPeriode;
    bool FConstruit = false;
    QString FFiltreCond;
    int FFiltreIndex = -1;
    QString FSousTitreListe;
    QVector<int32_t> FExclus;
    TZov_Etiquette *lblNom = nullptr, *lblResume = nullptr, *lblVide = nullptr;
    TZov_ChoixPeriode* FChoix = nullptr;
    TZov_ListeDeroulante* FFiltre = nullptr;
    TZov_Bouton* btnAction = nullptr;
    TZov_Carte *FCarteBarres = nullptr, *FCarteAnneau = nullptr, *FCarteListe = nullptr;
    TZov_Barres* FBarres = nullptr;
    TZov_Anneau* FAnneau = nullptr;
    // Shared with a running list read, which frees it when the view is gone.
    std::shared_ptr<TxSourceListe> FSource;
    TxGrilleListe* FGrille = nullptr;
    int32_t FJeton = 0;
    int32_t FJetonListe = 0;
    bool FRelireListe = false;

private:
    int S(int v) const;
    void Animer();
    void Montrer();
    void PasAnimation();
    void ListeLue(const QString& erreur);

    QTimer* FTimer = nullptr;
    qint64 FDebutAnim = 0;
    bool FAMontrer = false;
    bool FPose = false;
    int FNbLecturesListe = 0;
};

// One customer (or the others): turnover per month, best articles, documents.
class TxVueDetailTiers : public TxVueDetailAccueil {
    Q_OBJECT
public:
    using TxVueDetailAccueil::TxVueDetailAccueil;
    void Ouvrir(int32_t idTiers, const TxPeriode& periode);
    void OuvrirAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
    void Construire() override;
    const TxDetailTiers& Detail() const { return FDetail; }
    int32_t IdTiers() const { return FIdTiers; }

protected:
    QString SqlListe() override;
    void Charger() override;
    QString LibelleAction() const override;
    void ExecuterAction() override;
    void PartCliquee(int index) override;

private:
    int32_t FIdTiers = 0;
    TxDetailTiers FDetail;
};

// One article (or the others): sales per month, best customers, lines.
class TxVueDetailArticle : public TxVueDetailAccueil {
    Q_OBJECT
public:
    using TxVueDetailAccueil::TxVueDetailAccueil;
    void Ouvrir(int32_t idArticle, const TxPeriode& periode);
    void OuvrirAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
    void Construire() override;
    const TxDetailTiers& Detail() const { return FDetail; }

protected:
    QString SqlListe() override;
    void Charger() override;
    QString LibelleAction() const override;
    void ExecuterAction() override;
    void PartCliquee(int index) override;

private:
    int32_t FIdArticle = 0;
    TxDetailTiers FDetail;
};

// Today's overdue invoices by age band; "Règlement…" pays the chosen ones.
class TxVueDetailRetards : public TxVueDetailAccueil {
    Q_OBJECT
public:
    using TxVueDetailAccueil::TxVueDetailAccueil;
    void Ouvrir(int tranche);
    void Filtrer(int tranche);
    void Construire() override;
    int Tranche() const { return FTranche; }
    const TxDetailRetards& Detail() const { return FDetail; }

protected:
    QString SqlListe() override;
    void Charger() override;
    bool AvecPeriode() const override { return false; }
    QString LibelleAction() const override;
    void ExecuterAction() override;
    void PartCliquee(int index) override;
    void FiltreChange() override;
    QString PrefixeCle() const override { return QStringLiteral("F"); }

private:
    int FTranche = -1;
    TxDetailRetards FDetail;
};

// The quotes of a period by follow-up; a slice or the drop-down filters.
class TxVueDetailDevis : public TxVueDetailAccueil {
    Q_OBJECT
public:
    using TxVueDetailAccueil::TxVueDetailAccueil;
    void Ouvrir(const QString& suivi, const TxPeriode& periode);
    void Filtrer(const QString& suivi);
    void Construire() override;
    const QString& Suivi() const { return FSuivi; }
    const QStringList& CodesParts() const { return FCodesParts; }

protected:
    QString SqlListe() override;
    void Charger() override;
    QString LibelleAction() const override;
    void ExecuterAction() override;
    void PartCliquee(int index) override;
    void FiltreChange() override;

private:
    QString FSuivi;
    TxDetailDevis FDetail;
    QStringList FCodesParts;
};

} // namespace zov
