#pragma once
// The numeric input of every screen. Out of the focus it shows the value
// with digit grouping, a fixed number of decimals and a unit; while typing,
// the bare number; it also takes a small calculation ("=12*3", "4,5*2"),
// computed when the field is left. LireNombre is the reader of typed numbers
// that other screens and grids share.
#include "ui/foundation/Controles.h"

#include <QVariant>

class QLineEdit;

namespace zov {

// A typed number or calculation: blanks and (narrow) no-break spaces
// dropped; an empty text is 0; "." and "," are the decimal separator, except
// dots that group thousands before a decimal comma ("1.234,50"). False (and
// 0) for anything else or a value that is not finite; "-0" is 0.
bool LireNombre(const QString& texte, double& valeur);

// Grouped thousands and at most that many decimals, trailing zeros
// dropped ("#,##0.###" for 3).
QString FormaterAuPlusGroupe(double valeur, int decimales);

class TZov_Nombre : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_Nombre(QWidget* parent = nullptr);

    // The largest value the field keeps.
    static constexpr double ValeurMax = 9999999.99;

    // 0 when the box is empty: AValeur and ValeurOuNulle tell the two apart.
    double Valeur() const { return FValeur; }
    // Fires nothing; a value that is not finite is ignored.
    void SetValeur(double v);
    // An empty box is no value, never zero: the caller stores NULL or
    // refuses it (a required field refuses it in SaisieCorrecte). It stays
    // empty when it loses the focus.
    bool AValeur() const { return !EstVide(); }
    QVariant ValeurOuNulle() const { return AValeur() ? QVariant(FValeur) : QVariant(); }
    // Empties the box; fires nothing.
    void Vider();
    int Decimales() const { return FDecimales; }
    void SetDecimales(int v);
    const QString& Unite() const { return FUnite; }
    void SetUnite(const QString& v);
    // Both 0: no bound; a maximum not above the minimum: no upper bound.
    double Minimum() const { return FMinimum; }
    void SetMinimum(double v) { FMinimum = v; }
    double Maximum() const { return FMaximum; }
    void SetMaximum(double v) { FMaximum = v; }
    bool AvecGroupes() const { return FAvecGroupes; }
    void SetAvecGroupes(bool v);
    bool ZeroVide() const { return FZeroVide; }
    void SetZeroVide(bool v);
    // An amount in the dossier's money: its decimals (for 2) and symbol.
    bool EstMontant() const { return FEstMontant; }
    void SetEstMontant(bool v);
    TColor CouleurTexte() const { return FCouleurTexte; }
    void SetCouleurTexte(TColor v);
    // The editor's text as shown; writing a text that does not read
    // changes nothing.
    QString Texte() const;
    void SetTexte(const QString& v);
    QLineEdit* Edit() const { return FEdit; }
    bool EnFrappe() const { return FEnFrappe; }

    QString TexteMisEnForme() const;
    QString TexteDeFrappe() const;
    // The box text without the unit, trimmed.
    QString TexteSaisi() const;
    QString UniteAffichee() const;

    void Focaliser() override;
    bool EstVide() const override;
    bool SaisieCorrecte() override;

protected:
    void PlacerEditeur() override;
    void AppliquerLectureSeule() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Afficher();
    int DecimalesAffichees() const;
    void EditChange();
    void EditEntree();
    void EditSortie();
    // True when the key is refused or handled here.
    bool EditCaractere(QKeyEvent* e);
    QLineEdit* FEdit = nullptr;
    double FValeur = 0;
    int FDecimales = 2;
    QString FUnite;
    double FMinimum = 0, FMaximum = 0;
    bool FAvecGroupes = true, FZeroVide = false, FEnFrappe = false, FMaj = false, FEstMontant = false, FVide = false;
    TColor FCouleurTexte = clNone;
};

} // namespace zov
