#pragma once
// The data-dictionary frame: the roots ("Tables") and the leaves of the
// chosen root ("Champs") in two drawn lists, filtered by a rounded search
// box, shown by plain names or by references. A field is inserted by
// double-click or Entrée (OnInserer with its script text). The three small
// controls it is made of serve the script editor too.
//
// Qt forms: the lists are QListWidgets whose rows a delegate paints; the
// search box a QLineEdit inside a painted frame; the panes a QSplitter.
#include "report/designer/Dictionnaire.h"
#include "ui/designer/ReglesEditeurCode.h"

#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QSplitter;

namespace zov {

// The scale of a control: its pixels per inch over 96.
double EchelleControle(const QWidget* w);
// A face at a size in points and the scale, semi-bold (600) or regular.
QFont PoliceEchelle(const QString& face, double points, bool demiGras, double echelle);

// A strip painted by its owner, double-clicks handed to it.
class TxDessin : public QWidget {
public:
    TxDessin(QWidget* parent, std::function<void(QPainter&, const QRect&)> peindre);
    std::function<void()> OnDoubleClic;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    std::function<void(QPainter&, const QRect&)> FPeindre;
};

class TxListeDictionnaire : public QListWidget {
public:
    explicit TxListeDictionnaire(QWidget* parent = nullptr);
    int Survol() const { return FSurvol; }
    int Selected() const;
    int GetNodeAt(int x, int y) const;
    std::function<void()> OnFinGlisse;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    int FSurvol = -1;
};

class TxInterrupteur : public QWidget {
public:
    explicit TxInterrupteur(QWidget* parent = nullptr);
    void DefinirLibelles(const QStringList& libelles);
    const QStringList& Libelles() const { return FLibelles; }
    int LargeurSouhaitee() const;
    int Choix() const { return FChoix; }
    void SetChoix(int valeur);
    std::function<void()> OnChange;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    int Segment(const QPoint& p) const;
    QStringList FLibelles;
    int FChoix = 0;
    int FSurvol = -1;
};

class TxCadreSaisie : public QWidget {
public:
    explicit TxCadreSaisie(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return FEdit; }
    QString Texte() const;
    void SetTexte(const QString& texte);
    QString Indication() const;
    void SetIndication(const QString& texte);
    bool AFocus() const { return FAFocus; }
    std::function<void()> OnChange;
    QRect RectEffacer() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Disposer();
    QLineEdit* FEdit = nullptr;
    bool FAFocus = false;
    bool FSurvolEffacer = false;
};

class TFCadreDictionnaire : public QWidget {
public:
    explicit TFCadreDictionnaire(QWidget* parent = nullptr);

    void Charger(const report::TxDictionnaire& dictionnaire);
    void Vider();
    void ChoisirRacine(int racine);
    bool Feuille(int indice, int& racine, int& feuille) const;
    QString TexteInsertion(int indice) const;
    QString TexteSelectionne() const;
    bool EstSource(const QObject* source) const { return source == FListeChamps; }
    // What a field dragged from the list carries (its script text).
    static QString TypeMime() { return QStringLiteral("application/x-zov-dictionary-field"); }
    // The script text of the field being dragged, empty when none.
    const QString& TexteGlisse() const { return FTexteGlisse; }
    bool EffacerFiltre();
    bool FiltreAFocus() const;
    void AllerAuFiltre();

    const report::TxDictionnaire& Dictionnaire() const { return FDictionnaire; }
    const QVector<TxRacineVue>& Vue() const { return FVue; }
    const QVector<int32_t>& ChampsVus() const { return FChampsVus; }
    int RacineChoisie() const { return FRacineChoisie; }
    TxListeDictionnaire* ArbreTables() const { return FListeTables; }
    TxListeDictionnaire* ArbreChamps() const { return FListeChamps; }
    TxCadreSaisie* SaisieFiltre() const { return FFiltre; }
    TxInterrupteur* Bascule() const { return FBascule; }
    bool VueReferences() const { return FReferences; }
    void SetVueReferences(bool valeur);
    bool Empile() const { return FEmpile; }
    void SetEmpile(bool valeur);
    bool AvecBascule() const { return FAvecBascule; }
    void SetAvecBascule(bool valeur);
    QString Filtre() const;
    void SetFiltre(const QString& texte);

    std::function<void(const QString& texte)> OnInserer;
    std::function<void()> OnVueChange;

    // Painting of a row (also for the lists' delegate).
    void PeindreLigne(QPainter& p, const QRect& r, bool tables, int ligne, bool selectionne, bool focus,
                      bool survol) const;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Refiltrer();
    void RemplirArbres();
    void RemplirChamps();
    void Inserer();
    void Disposer();
    void PeindreTitre(QPainter& p, const QRect& r, bool tables) const;

    report::TxDictionnaire FDictionnaire;
    bool FReferences = false;
    int FRacineChoisie = -1;
    bool FEmpile = false, FAvecBascule = true;
    QVector<TxRacineVue> FVue;
    QVector<int32_t> FChampsVus;
    QWidget* FPanneauHaut = nullptr;
    QWidget* FLigneBascule = nullptr;
    QSplitter* FSeparateur = nullptr;
    QWidget* FVoletTables = nullptr;
    QWidget* FVoletChamps = nullptr;
    QWidget* FTitreTables = nullptr;
    QWidget* FTitreChamps = nullptr;
    TxListeDictionnaire* FListeTables = nullptr;
    TxListeDictionnaire* FListeChamps = nullptr;
    TxCadreSaisie* FFiltre = nullptr;
    TxInterrupteur* FBascule = nullptr;
    bool FRemplissage = false;
    QString FTexteGlisse;
};

} // namespace zov
