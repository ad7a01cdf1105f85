#pragma once
// The data palette: the template's dictionary, roots above and their
// fields below. A field dragged onto a block becomes a zone there (the
// designer takes the drop); a double-click or Entrée gives it to the one
// selected data, barcode or image zone; the statistics menu sets the
// function of the selected data and formula zones. Every change goes
// through the model, so it can be undone.
//
// Qt forms: a Qt::Tool window parented to the designer, hidden on close;
// the drag is a QDrag carrying the leaf's MIME form the page accepts.
#include "report/designer/Concepteur.h"
#include "report/designer/Dictionnaire.h"
#include "ui/designer/PaletteAlignement.h"

#include <QString>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QMenu;

namespace zov {

class TZov_Bouton;

report::TxRefsZones ZonesDeDonnees(const report::TxConcepteur* concepteur);
bool StatistiquePossible(const report::TxConcepteur* concepteur);
report::TxStatistique StatistiqueCourante(const report::TxConcepteur* concepteur);
// (-1, -1) unless exactly one data, image or barcode zone is selected.
report::TxRefZone ZoneDeDonneesSeule(const report::TxConcepteur* concepteur);
bool AccepteZoneImage(const report::TxFeuille& feuille);
bool AccepteZoneDonnees(const report::TxFeuille& feuille);
// The field given to the one selected zone; false with the reason (none
// when no field is chosen). The model's own refusals (ExReport) go to the
// reason too.
bool DonnerChamp(report::TxConcepteur* concepteur, const report::TxFeuille* feuille, QString& message);
QString TexteRacine(const report::TxRacine& racine);
QString TexteFeuille(const report::TxFeuille& feuille);

class TFPaletteDonnees : public QWidget {
public:
    explicit TFPaletteDonnees(QWidget* proprietaire);

    report::TxConcepteur* Concepteur() const { return FConcepteur; }
    void SetConcepteur(report::TxConcepteur* c) { FConcepteur = c; }
    const report::TxDictionnaire& Dictionnaire() const { return FDictionnaire; }
    QListWidget* ListeTables() const { return FTables; }
    QListWidget* ListeChamps() const { return FChamps; }
    TZov_Bouton* BoutonStatistiques() const { return FBouton; }
    QMenu* MenuStatistiques() const { return FMenu; }
    int32_t RacineChoisie() const { return FRacine; }

    TxEvenementMessage OnMessage;
    TxEvenementGeste OnApresGeste;

    // The chosen root is kept when the new dictionary has it still.
    void Charger(const report::TxDictionnaire& dictionnaire);
    void ChoisirRacine(int32_t racine);
    void Refleter();
    // The leaf behind a row of the fields list; false for none.
    bool Feuille(int ligne, report::TxFeuille& feuille) const;
    // The leaf pressed last, while a drag of it may start.
    bool FeuilleGlissee(report::TxFeuille& feuille) const;
    void InsererChamp();
    void ChoisirStatistique(report::TxStatistique statistique);
    void OuvrirStatistiques();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void RemplirChamps();

    report::TxConcepteur* FConcepteur = nullptr;
    report::TxDictionnaire FDictionnaire;
    int32_t FRacine = -1;
    report::TxFeuille FFeuille;
    bool FAvecFeuille = false;
    QPoint FAppui;
    QListWidget* FTables = nullptr;
    QListWidget* FChamps = nullptr;
    TZov_Bouton* FBouton = nullptr;
    QMenu* FMenu = nullptr;
};

} // namespace zov
