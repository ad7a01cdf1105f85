#pragma once
// The stock situation ("STOCKS.SITUATION"): one line per stock row, today's
// quantities or the physical stock of a past evening read back from the
// movements; a row opens its movements. The day typed applies once typing
// pauses.
#include "core/Types.h"
#include "screens/21-stock/LignesStock.h"

class QTimer;

namespace zov {

class TZov_Date;
class TZov_Etiquette;

// The day a typed text asks for: false when the text reads as no date
// (nothing changes); an empty text, today, or a later day give 0 (today).
bool LireJourSituation(const QString& texte, DateHeure aujourdhui, DateHeure& jour);
// The line that says which situation shows; a day of 0 is today.
QString ModeSituation(DateHeure jour);

class TxVueSituationStock : public TxVueLignesStock {
    Q_OBJECT
public:
    explicit TxVueSituationStock(QWidget* parent = nullptr);

    // The pause between typing a date and applying it.
    static constexpr int DelaiDate = 600;

    TZov_Date* DtDate() const { return FDtDate; }
    TZov_Etiquette* EtiMode() const { return FEtiMode; }
    QTimer* Minuterie() const { return FMinuterie; }
    DateHeure AuSoir() const { return FAuSoir; }
    void AppliquerDate(DateHeure jour);
    // What the timer does when it fires.
    void DateSaisie();
    bool ExecuterAction(const QString& cle) override;

protected:
    QString SqlListe() override;
    // The keys read no movement: only the rows a page shows do.
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    void PlacerEntete(const QRect& rect) override;

private:
    void MajMode();

    TZov_Date* FDtDate = nullptr;
    TZov_Etiquette* FEtiMode = nullptr;
    QTimer* FMinuterie = nullptr;
    DateHeure FAuSoir;
};

} // namespace zov
