#pragma once
// The exchange screens: import of master data from a spreadsheet and export
// of the dossier's whole data sets.
#include "screens/30-exchange/Installation.h"
#include "screens/30-exchange/data/Export.h"
#include "screens/30-exchange/data/ImportBilan.h"
#include "ui/foundation/Controles.h"

#include <QStringList>
#include <QTime>
#include <QVector>

#include <functional>

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Tableau;

// Documents + "Zov Rorade/Exports".
QString DossierExportParDefaut();

// A run in progress: the window repaints but takes no click, and the
// screen cannot close.
class TxRunEchange {
public:
    explicit TxRunEchange(bool& enCours);
    ~TxRunEchange();
    TxRunEchange(const TxRunEchange&) = delete;
    TxRunEchange& operator=(const TxRunEchange&) = delete;

private:
    bool& FEnCours;
};

// The controls both exchange screens build alike: a drop-down of fixed
// choices (no empty one, no codes shown) and the read-only log "Journal".
TZov_ListeDeroulante* ListeEchange(QWidget* vue, const QString& nom, const QString& titre);
TZov_Memo* JournalEchange(QWidget* vue);

// The clock of the exchange logs (tests and the gallery fix it).
std::function<QTime()>& HorlogeJournalEchange();
// "hh:mm:ss  texte" added to the log, then the window repaints.
void JournaliserEchange(TZov_Memo* journal, const QString& texte);

class TxVueExport : public TxVue {
    Q_OBJECT
public:
    explicit TxVueExport(QWidget* parent = nullptr);
    void Activer() override;
    bool PeutFermer() override { return !FEnCours; }

    TZov_ListeDeroulante* ListeFormat() const { return FListeFormat; }
    TZov_Date* DtDu() const { return FDtDu; }
    TZov_Date* DtAu() const { return FDtAu; }
    TZov_Champ* ChDossier() const { return FChDossier; }
    TZov_Bouton* BtDossier() const { return FBtDossier; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Bouton* BtUn() const { return FBtUn; }
    TZov_Bouton* BtTous() const { return FBtTous; }
    TZov_Bouton* BtOuvrir() const { return FBtOuvrir; }
    TZov_Memo* Journal() const { return FJournal; }
    const QVector<TxJeuExport>& Jeux() const { return FJeux; }
    QString Cellule(int ligne, int colonne) const;

    void ExporterChoisi();
    void ToutExporter();
    void ChoisirDossier();
    void OuvrirDossier();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TxFormatExport FormatChoisi() const;
    QString DossierEffectif() const;
    bool PeriodeLue(DateHeure& du, DateHeure& au) const;
    void Memoriser();
    void ExporterUn(const TxJeuExport& jeu, DateHeure du, DateHeure au);
    void Disposer();
    void Occuper(bool occupe);

    TZov_Etiquette* FEtiIntro = nullptr;
    TZov_ListeDeroulante* FListeFormat = nullptr;
    TZov_Date* FDtDu = nullptr;
    TZov_Date* FDtAu = nullptr;
    TZov_Champ* FChDossier = nullptr;
    TZov_Bouton* FBtDossier = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtUn = nullptr;
    TZov_Bouton* FBtTous = nullptr;
    TZov_Bouton* FBtOuvrir = nullptr;
    TZov_Memo* FJournal = nullptr;
    QVector<TxJeuExport> FJeux;
    bool FPrepare = false;
    bool FEnCours = false;
};

class TxVueImport : public TxVue {
    Q_OBJECT
public:
    explicit TxVueImport(QWidget* parent = nullptr);
    bool PeutFermer() override { return !FEnCours; }

    TZov_ListeDeroulante* ListeQuoi() const { return FListeQuoi; }
    TZov_Champ* ChFichier() const { return FChFichier; }
    TZov_Bouton* BtParcourir() const { return FBtParcourir; }
    TZov_Bouton* BtAnalyser() const { return FBtAnalyser; }
    TZov_Case* CaseEnTete() const { return FCaseEnTete; }
    TZov_Case* CaseMaj() const { return FCaseMaj; }
    TZov_Case* CaseFamilles() const { return FCaseFamilles; }
    TZov_Etiquette* EtiFichier() const { return FEtiFichier; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Bouton* BtImporter() const { return FBtImporter; }
    TZov_Memo* Journal() const { return FJournal; }
    bool Charge() const { return FCharge; }
    const TxChampsImport& ChampsImport() const { return FChamps; }
    const TxCorrespondanceImport& Correspondance() const { return FCorr; }
    TxQuoiImport Quoi() const;
    QString Cellule(int ligne, int colonne) const;
    // A cell written as the grid writes it; false with the refusal.
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);

    void Parcourir();
    void Analyser();
    void Importer();
    // The rules editor of the field of that grid row.
    void EditerRegles(int ligne);
    // What the import will do, shown before it: true when « Importer ».
    bool ConfirmerSynthese(const TxBilanImport& bilan);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void QuoiChange();
    void ReconstruireTableau();
    void Occuper(bool occupe);
    void Disposer();
    QString NomFichier() const;

    TZov_Etiquette* FEtiIntro = nullptr;
    TZov_ListeDeroulante* FListeQuoi = nullptr;
    TZov_Champ* FChFichier = nullptr;
    TZov_Bouton* FBtParcourir = nullptr;
    TZov_Bouton* FBtAnalyser = nullptr;
    TZov_Case* FCaseEnTete = nullptr;
    TZov_Case* FCaseMaj = nullptr;
    TZov_Case* FCaseFamilles = nullptr;
    TZov_Etiquette* FEtiFichier = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtImporter = nullptr;
    TZov_Memo* FJournal = nullptr;
    TxTableauFichier FTableau;
    bool FCharge = false;
    TxChampsImport FChamps;
    TxCorrespondanceImport FCorr;
    QStringList FSyntheseLignes;
    int FSyntheseNbChangements = 0;
    QString FFichierAnalyse;
    bool FEnCours = false;
};

} // namespace zov
