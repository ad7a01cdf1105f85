#pragma once
// The barcode palette: the type, the orientation of the bars and the plain
// text of the first selected data zone, a change applied to every selected
// data zone through the model. A list's choice made with the keyboard waits
// for Entrée, the list's closing or leaving it; Échap takes it back.
//
// Qt forms: a Qt::Tool window parented to the designer, hidden on close;
// OnSelect is the lists' activated signal, close-up and drop-down their
// overridden hidePopup and showPopup; the arrow keys and the wheel on a
// closed list also emit activated, FParClavier tells them apart.
#include "report/designer/Concepteur.h"
#include "ui/designer/PaletteAlignement.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;

namespace zov {

struct TxEtatCodeBarre {
    bool Actif = false;
    int32_t Zones = 0;
    report::TxRefZone Reference;
    int32_t IndiceType = 0; // -1: a stored name none of the list's
    int32_t IndiceOrientation = 0;
    bool TexteInclus = false;
    QString Message;
};

enum TxEvenementListe : uint8_t { elChoix, elFermeture, elEntree, elEchap, elSortie };
enum TxDecisionListe : uint8_t { dlRien, dlAttendre, dlAppliquer, dlRevenir };

// "Normal", "Gauche", "Droite", "Inversé".
const QStringList& LibellesSensBarres();
report::TxRefsZones ZonesDeDonneesSelectionnees(const report::TxConcepteur* concepteur);
TxEtatCodeBarre EtatCodeBarre(const report::TxConcepteur* concepteur);
void AppliquerReglageCodeBarre(report::TxConcepteur* concepteur, report::TxReglageCodeBarre reglage, int32_t indiceType,
                               int32_t indiceOrientation, bool texteInclus);
TxDecisionListe DecisionListe(TxEvenementListe evenement, bool deroulee, bool parClavier, bool enAttente);

// A drop-down list that tells its owner when it opens and closes.
class TxListeDeroulante : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnOuverture, OnFermeture;
    bool Deroulee() const { return FDeroulee; }
    void showPopup() override;
    void hidePopup() override;

private:
    bool FDeroulee = false;
};

class TFPaletteCodeBarre : public QWidget {
public:
    explicit TFPaletteCodeBarre(QWidget* proprietaire);

    report::TxConcepteur* Concepteur() const { return FConcepteur; }
    void SetConcepteur(report::TxConcepteur* c) { FConcepteur = c; }
    const TxEtatCodeBarre& Etat() const { return FEtat; }
    TxListeDeroulante* ListeType() const { return FListeType; }
    TxListeDeroulante* ListeOrientation() const { return FListeOrientation; }
    QCheckBox* CaseTexte() const { return FCaseTexte; }
    QLabel* LibelleEtat() const { return FLibelleEtat; }
    QComboBox* EnAttente() const { return FEnAttente; }

    TxEvenementMessage OnMessage;
    TxEvenementGeste OnAvantGeste, OnApresGeste;

    void Refleter();
    void Appliquer(report::TxReglageCodeBarre reglage, bool rendreClavier);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Evenement(TxListeDeroulante* liste, TxEvenementListe evenement);

    report::TxConcepteur* FConcepteur = nullptr;
    TxEtatCodeBarre FEtat;
    bool FReflet = false;
    QComboBox* FEnAttente = nullptr;
    bool FParClavier = false;
    QLabel* FLibelleType = nullptr;
    QLabel* FLibelleOrientation = nullptr;
    TxListeDeroulante* FListeType = nullptr;
    TxListeDeroulante* FListeOrientation = nullptr;
    QCheckBox* FCaseTexte = nullptr;
    QLabel* FLibelleEtat = nullptr;
};

} // namespace zov
