#pragma once
// The page layout of one run: the print statements of a script become the
// pages of a rendered document. Blocks are laid one under the other from the
// top margin; every page gets the top and bottom blocks defined when it
// started; a page ends when a block does not fit, or before or after a block
// that asks for it; the first bottom-anchored block of a page stretches down
// to the page bottom. Pairs of heading and closing blocks keep the room of
// their closing blocks at the bottom of every page; at a page break one open
// pair prints its closing blocks on the ending page and lays its heads again
// on the next. Each placed occurrence, page end and warning goes into the
// document's journal, and a callback after each finished page may stop it.
//
// Lengths are millimetres; every fit test accepts 0.01 mm of excess. The
// engine owns its document; a caller that keeps it copies it first.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"
#include "report/templates/PoseZones.h"

#include "platform/rtl/Exception.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov::report {

// Raised when the page callback answers false, once its page is complete
// and journalled.
class ExArretMiseEnPage : public Exception {
public:
    using Exception::Exception;
};

class TxMiseEnPage final : public IxMiseEnPage {
public:
    // Refuses (ExReport) a missing template or measurer. The template is not
    // owned: it outlives the engine and keeps its blocks during the run.
    TxMiseEnPage(const TxModele* modele, PxMesure mesure);
    ~TxMiseEnPage() override;
    TxMiseEnPage(const TxMiseEnPage&) = delete;
    TxMiseEnPage& operator=(const TxMiseEnPage&) = delete;

    // Called after each finished page with its number; false stops the layout.
    TxRappelPage RappelPage;

    void PageDef(const QString& haut, const QString& bas) override;
    void Imprimer(const QString& nom, const TxEvaluationZone& eval) override;
    void ImprimerGroupe(const QVector<TxBlocDemande>& blocs, const TxEvaluationZone& eval) override;
    void ImprimerPaire(const QString& debut, const QString& fin, const TxEvaluationZone& eval) override;
    void ImprimerPaires(const QVector<TxBlocDemande>& debuts, const QStringList& fins, const TxEvaluationZone& eval,
                        const TxEvaluationZone& evalFin, bool surPage) override;
    void FermerPaires() override;
    void PageDefs(const QStringList& hauts, const QStringList& bas) override;
    void EjectePage() override;
    void ModifBloc(const QString& nom, const QString& attributs) override;
    bool EspaceSuffisant(const QStringList& noms, const TxEvaluationZone& eval) override;
    int32_t Page() override;
    void Terminer() override;
    TxDocumentRendu* Document() override { return FDocument.get(); }

private:
    struct TxBlocPose {
        const TxBloc* Bloc = nullptr;
        double YHaut = 0;
        double Hauteur = 0;
        bool Elastique = false;
        int32_t Premiere = 0;
        int32_t Nombre = 0;
        int32_t Evenement = -1;
    };
    struct TxAttributsTemp {
        TxAttributsBloc Ajoutes;
        TxAttributsBloc Retires;
    };
    // What the run changed of a block's attributes. Blocks are known by their
    // first position under their folded name, which every lookup returns.
    struct TxEtatBloc {
        bool Modifie = false;
        TxAttributsBloc Attributs; // lasting, when Modifie
        bool EnAttente = false;
        TxAttributsTemp Temp; // for the next printing, when EnAttente
    };
    struct TxDebutPaire {
        const TxBloc* Bloc = nullptr;
        bool Reserve = false;
    };
    struct TxPaire {
        QVector<TxDebutPaire> Debuts;
        QVector<const TxBloc*> Fins;
        TxEvaluationZone Eval;
        TxEvaluationZone EvalFin;
        bool SurPage = false;
        int32_t CorpsDe = 0;
        int32_t CorpsA = 0;
        bool Reservee = false;
        bool Reposer = false;
        int32_t PageReposee = 0;
        int32_t LigneAttente = 0;
    };
    using TxBlocs = QVector<const TxBloc*>;
    using TxLignes = QVector<QStringList>;
    class TxMesureRetenue;

    // ---- blocks and attributes
    const TxBloc* BlocNomme(const QString& nom) const;
    const TxBloc* BlocDuModele(const QString& nom) const; // null when none
    int32_t Position(const TxBloc* bloc) const;
    TxAttributsBloc AttributsDeBase(const TxBloc* bloc) const;
    TxAttributsBloc AttributsEffectifs(const TxBloc* bloc) const;
    TxAttributsBloc PrendreAttributs(const TxBloc* bloc);
    bool EstImprimable(const TxBloc* bloc) const;
    static void LireAttributsModif(const QString& texte, TxAttributsBloc& ajoutes, TxAttributsBloc& retires,
                                   bool& temporaire);

    // ---- space
    const TxBlocs& HautsCourants() const { return FPage ? FHautsPage : FHautsDef; }
    const TxBlocs& BasCourants() const { return FPage ? FBasPage : FBasDef; }
    double HauteurReserveeBas() const;
    double EspaceRestant() const;

    // ---- placing
    void ImprimerNomme(const QString& nom, const TxEvaluationZone& eval, TxCauseEvenement cause);
    void ImprimerSelonAttributs(const TxBloc* bloc, TxAttributsBloc attributs, const TxEvaluationZone& eval);
    void ImprimerBloc(const TxBloc* bloc, const TxEvaluationZone& eval);
    void PoserAvecSaut(const TxBloc* bloc, TxAttributsBloc attributs, const TxLignes& lignes, int32_t i, int32_t n,
                       bool elastique);
    void PoserOccurrences(const TxBloc* bloc, TxAttributsBloc attributs, const TxEvaluationZone& eval,
                          bool elastique);
    void PoserOccurrence(const TxBloc* bloc, TxAttributsBloc attributs, const TxLignes& lignes, int32_t i, int32_t n,
                         bool elastique);
    void CommencerPage();
    void TerminerPage(bool enchainer, TxCauseEvenement cause, const TxBloc* bloc);
    void EtirerPose(qsizetype k, double d);

    // ---- pairs
    int32_t PaireDeFin(const TxBloc* bloc) const;
    int32_t PremierePaireDeFin(const TxBlocs& blocs) const;
    int32_t PaireHorsCorps(const TxBloc* bloc) const;
    int32_t PaireSurPage() const;
    static bool MemesDebuts(const TxPaire& paire, const QVector<TxDebutPaire>& debuts);
    void ImprimerFins(const TxPaire& paire);
    void FermerPaire(qsizetype i);
    void FermerPairesDepuis(qsizetype a, TxCauseEvenement cause);
    void ReprendrePaire(qsizetype a, const TxEvaluationZone& eval, const TxEvaluationZone& evalFin, bool surPage);

    // ---- journal
    int32_t NoterPose(const TxBloc* bloc, int32_t i, int32_t n, int32_t premiere, int32_t nombre);
    void NoterFinDePage(TxCauseEvenement cause, const TxBloc* bloc);
    void NoterAvertissements(const TxAvertissements& avertissements);

    const TxModele* FModele;
    PxMesure FMesure;
    // The measurer with the last widths kept: a line is measured when it is
    // fitted to its zone, then again when it is placed.
    std::unique_ptr<TxMesureRetenue> FRetenue;
    std::unique_ptr<TxDocumentRendu> FDocument;
    TxPageRendue* FPage = nullptr;
    double FY = 0;
    bool FEntamee = false;
    QVector<TxBlocPose> FPoses;
    QHash<QString, int32_t> FIndexBlocs; // folded name -> first position
    mutable QHash<QString, int32_t> FNomsVus; // names as the script writes them -> position
    QHash<const TxBloc*, int32_t> FPositions;
    QVector<TxEtatBloc> FEtats; // by position
    TxBlocs FHautsDef, FBasDef, FHautsPage, FBasPage;
    TxEvaluationZone FDernierEval;
    QVector<TxPaire> FPaires;
    bool FEnEjection = false;
    TxCauseEvenement FCause = cePoseImprimer;
    int32_t FLigneAttente = 0;
    int32_t FLignePageDef = 0;
    int32_t FLignePageDefPage = 0;
    QSet<QString> FAvertisCodes;
};

} // namespace zov::report
