#pragma once
// The alignment palette: one row of 13 painted buttons, one per operation
// of the model's Aligner, and the two spacing fields in millimetres. Only
// what the selection allows can be pressed; every refusal goes to the owner
// as a message. Its routines also name the alignment reference for the
// designer's status bar and a zone's data field for the barcode palette.
//
// Qt forms: a Qt::Tool window parented to the designer, hidden on close;
// numbers read under the C locale; R rounds half to even.
#include "report/designer/Concepteur.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QImage;
class QLineEdit;
class QPainter;

namespace zov {

// Bit n stands for the operation of ordinal n.
using TxOperationsAlignement = uint16_t;
inline constexpr int NombreOperationsAlignement = 13;
inline bool Permise(TxOperationsAlignement ops, report::TxOperationAlignement op) { return ops & (1u << op); }

// Pixels, relative to the button row.
struct TxPlacesAlignement {
    std::array<QRect, NombreOperationsAlignement> Boutons;
    QRect ChampVertical, ChampHorizontal;
    QVector<int32_t> Filets;
    int32_t Largeur = 0, Hauteur = 0;
};

// Refusals and gestures told to the owner.
using TxEvenementMessage = std::function<void(QObject* sender, const QString& message)>;
using TxEvenementGeste = std::function<void(QObject* sender)>;

// Pieces of one linked frame or line count once.
int32_t NombreObjetsSelection(const report::TxConcepteur* concepteur);
TxOperationsAlignement OperationsPermises(const report::TxConcepteur* concepteur);
// Client.Nom, Client.[Nom] or Nom; empty for no zone.
QString NomChampZone(const report::TxZone* zone);
// The zone named in words: le texte « Total », la rubrique Client.Nom...
QString DesignationEnMots(const report::TxZone* zone);
QString LegendeReferenceAlignement(const report::TxConcepteur* concepteur);
// "" is 0; "," reads as "."; any finite number, negative included.
bool LireEspacement(const QString& texte, double& valeur);
TxPlacesAlignement PlacerAlignement(double echelle);
int32_t BoutonSous(const TxPlacesAlignement& places, const QPoint& p);
void DessinerIconeAlignement(QPainter& p, const QRect& bouton, report::TxOperationAlignement operation,
                             const QColor& couleur, double echelle);
QString BulleAlignement(int32_t bouton);

class TFPaletteAlignement : public QWidget {
public:
    explicit TFPaletteAlignement(QWidget* proprietaire);

    report::TxConcepteur* Concepteur() const { return FConcepteur; }
    void SetConcepteur(report::TxConcepteur* c) { FConcepteur = c; }
    TxOperationsAlignement Permises() const { return FPermises; }
    const TxPlacesAlignement& Places() const { return FPlaces; }
    QWidget* Boutons() const { return FBoutons; }
    QLineEdit* ChampVertical() const { return FChampVertical; }
    QLineEdit* ChampHorizontal() const { return FChampHorizontal; }
    int32_t Survol() const { return FSurvol; }
    int32_t Enfonce() const { return FEnfonce; }

    TxEvenementMessage OnMessage;
    TxEvenementGeste OnAvantGeste, OnApresGeste;

    void Refleter();
    void Appliquer(report::TxOperationAlignement operation);

    // The row's mouse (the button row's own events come here).
    void Appui(const QPoint& p, Qt::MouseButton bouton);
    void Deplacement(const QPoint& p);
    void Relache(const QPoint& p, Qt::MouseButton bouton);
    void Sortie();
    void Peindre(QPainter& p);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    report::TxConcepteur* FConcepteur = nullptr;
    TxPlacesAlignement FPlaces;
    TxOperationsAlignement FPermises = 0;
    int32_t FSurvol = -1, FEnfonce = -1;
    QWidget* FBoutons = nullptr;
    QLineEdit* FChampVertical = nullptr;
    QLineEdit* FChampHorizontal = nullptr;
};

} // namespace zov
