#pragma once
// Four small painted controls: the check box, a clickable text in the
// accent colour, the indicator card of the dashboard and a progress gauge;
// and FormaterQuantite, a quantity with as few decimals as it needs.
#include "ui/foundation/Controles.h"

namespace zov {

class TZov_Case : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Case(QWidget* parent = nullptr);

    bool Coche() const { return FCoche; }
    // A change repaints and fires OnChange, from code as from the user.
    void SetCoche(bool v);
    const QString& Libelle() const { return FLibelle; }
    void SetLibelle(const QString& v);
    bool CocheADroite() const { return FCocheADroite; }
    void SetCocheADroite(bool v);
    // Takes the focus when it can, toggles, then OnClick.
    void Cliquer();
    QRect RectCase() const;
    bool AFocus() const { return FAFocus; }

    TxSurNotification OnChange, OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent* e) override;

private:
    bool FCoche = false, FCocheADroite = false, FSurvol = false, FAFocus = false, FPresse = false;
    QString FLibelle;
};

class TZov_Lien : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Lien(QWidget* parent = nullptr);
    const QString& Texte() const { return FTexte; }
    // The width stays.
    void SetTexte(const QString& v);
    void AjusterLargeur();
    bool Survol() const { return FSurvol; }
    TxSurNotification OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Reached by Tab like a button: Space or Enter follows it.
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString FTexte;
    bool FSurvol = false;
};

enum class TxTonKpi { tkNeutre, tkPositif, tkAlerte, tkNegatif };
TColor CouleurTon(TxTonKpi ton);

class TZov_CarteKpi : public QWidget {
    Q_OBJECT
public:
    explicit TZov_CarteKpi(QWidget* parent = nullptr);

    const QString& Libelle() const { return FLibelle; }
    void SetLibelle(const QString& v);
    // A text already formatted by the owner.
    const QString& Valeur() const { return FValeur; }
    void SetValeur(const QString& v);
    const QString& Detail() const { return FDetail; }
    void SetDetail(const QString& v);
    int Glyphe() const { return FGlyphe; }
    void SetGlyphe(int v);
    TxTonKpi Ton() const { return FTon; }
    void SetTon(TxTonKpi v);
    // The screen key the owner opens on a click; empty: not clickable.
    const QString& CleCible() const { return FCleCible; }
    void SetCleCible(const QString& v) { FCleCible = v; }
    void Definir(const QString& libelle, const QString& valeur, const QString& detail, int glyphe, TxTonKpi ton);
    // The height (pixels) the card asks at that width: one line more when
    // its title needs two.
    int HauteurPour(int largeur) const;
    bool Survol() const { return FSurvol; }
    TxSurNotification OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString FLibelle, FValeur, FDetail, FCleCible;
    int FGlyphe = 0;
    TxTonKpi FTon = TxTonKpi::tkNeutre;
    bool FSurvol = false;
};

class TZov_Jauge : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Jauge(QWidget* parent = nullptr);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    int Total() const { return FTotal; }
    void SetTotal(int v);
    const QString& Texte() const { return FTexte; }
    void SetTexte(const QString& v);
    // Both stored, repainted at once: work on the main thread shows its
    // progress.
    void Avancer(int position, int total);
    // The text drawn: Texte, else "position / total" while a total is set.
    QString TexteAffiche() const;
    // The filled part, empty below 6 px.
    QRect RectBarre() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int FPosition = 0, FTotal = 0;
    QString FTexte;
};

// As few decimals as the value needs, from the minimum up to 4; a negative
// minimum: "#,##0.####".
QString FormaterQuantite(double valeur, int minDecimales);

} // namespace zov
