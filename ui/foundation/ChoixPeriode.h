#pragma once
// The period chooser of the home screen, its drill-downs and the stock
// movements: a drop-down of period kinds and, for free dates, two date fields
// on its left. It holds the period, recomputes it when the user picks a kind
// or validates a date with Enter (or the host asks, AppliquerSaisie), saves
// it as the user's home period when asked to, and tells its host through
// OnChange. A date that does not read is refused, the field named (« Du :
// date attendue. »): on the host's line when it has one (OnRefus), else in a
// box. It never sizes itself: the host lays it out at LargeurSouhaitee.
#include "core/Periode.h"
#include "ui/foundation/Controles.h"

namespace zov {

class TZov_Date;
class TZov_ListeDeroulante;

class TZov_ChoixPeriode : public QWidget {
    Q_OBJECT
public:
    explicit TZov_ChoixPeriode(QWidget* parent = nullptr);

    const TxPeriode& Periode() const { return FPeriode; }
    // Shown as the program chose it: no event, nothing saved.
    void SetPeriode(const TxPeriode& periode);
    TColor Fond() const { return FFond; }
    void SetFond(TColor c);
    bool Memoriser = false;
    bool AvecSixMois() const { return FAvecSixMois; }
    void SetAvecSixMois(bool v);
    TxSurNotification OnChange;
    // The refusal changed (said or withdrawn): the host shows TexteRefus
    // under the fields; without it, a refusal is said in a box.
    TxSurNotification OnRefus;
    // « Du : date attendue. », empty while both dates read.
    const QString& TexteRefus() const { return FTexteRefus; }
    // The typed dates become the period (OnChange when it changes); false,
    // the refusal said and the keyboard on the field, when one does not read
    // or is empty: nothing is computed from the period held before.
    bool AppliquerSaisie();

    // 200 at 96 dpi, plus both date fields and their gaps for free dates.
    int LargeurSouhaitee() const;
    void MajTheme();

    TZov_ListeDeroulante* Liste() const { return FListe; }
    TZov_Date* Du() const { return FDu; }
    TZov_Date* Au() const { return FAu; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    void RemplirListe();
    void Disposer();
    void ListeSelection();
    void DateValidee();
    void PoserDates();
    void SignalerChangement();

    TZov_ListeDeroulante* FListe = nullptr;
    TZov_Date* FDu = nullptr;
    TZov_Date* FAu = nullptr;
    TxPeriode FPeriode;
    QString FTexteRefus;
    void PoserRefus(const QString& texte);
    bool FEnPose = false;
    TColor FFond = 0;
    bool FAvecSixMois = false;
};

} // namespace zov
