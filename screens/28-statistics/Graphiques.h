#pragma once
// The owner-drawn charts of the home screen, its drill-downs and the
// statistics: bars of amounts, a curve with an optional dashed comparison,
// and a ring of parts with its legend that can take over a card's header.
// They hold no data source: the host hands them values and labels, sets a
// growth fraction and listens to clicks. The palette is read at each paint,
// so a theme change needs only a repaint. Lengths are at 96 dpi.
#include "platform/rtl/Monnaie.h"
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zov {

struct TxPartGraphique {
    QString Libelle;
    double Valeur = 0;
    TColor Couleur = 0;
};

using TxEvtPart = std::function<void(QObject* emetteur, int index)>;

// The colour of part `index` of a chart of `nombre` parts; the last of
// several is the grey of the hosts' "others" part.
TColor CouleurPart(int index, int nombre);
// A legend label "CODE  Name": the code (before the first double blank) in
// bold, then the rest trimmed; false and the whole label without one.
bool CodeEtNom(const QString& libelle, QString& code, QString& nom);
// Every double blank made single (the hovered total block).
QString LibelleSimple(QString libelle);
// "#,##0", then a blank and the unit when there is one.
QString TexteValeurGraphique(double valeur, const QString& unite);

class TZov_Barres : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Barres(QWidget* parent = nullptr);

    void Definir(const QVector<Monnaie>& valeurs, const QStringList& libelles, const QString& unite);
    double Progression() const { return FProgression; }
    void SetProgression(double v);
    QString Vide = QStringLiteral("Aucune facture sur la période");
    bool Uniforme = false;
    TxEvtPart OnBarreClic;

    int Survol() const { return FSurvol; }
    int NbValeurs() const { return int(FValeurs.size()); }
    const QStringList& Libelles() const { return FLibelles; }
    // Hit and label rectangle of bar i (whole plot height).
    QRect RectBarre(int i) const;
    QRect RectTrace() const;
    // Height of bar i at the present growth fraction.
    int HauteurBarre(int i) const;
    TColor CouleurBarre(int i) const;
    int BarreSous(int x) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    QVector<Monnaie> FValeurs;
    QStringList FLibelles;
    QString FUnite;
    double FProgression = 1;
    int FSurvol = -1;
};

class TZov_Courbe : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Courbe(QWidget* parent = nullptr);

    void Definir(const QVector<Monnaie>& valeurs, const QVector<Monnaie>& avant, const QStringList& libelles,
                 const QString& unite, const QString& legende, const QString& legendeAvant);
    double Progression() const { return FProgression; }
    void SetProgression(double v);
    QString Vide;

    int Survol() const { return FSurvol; }
    QRect RectTrace() const;
    // The scale: both bounds hold 0; comparison values past the main
    // series are left out.
    void Echelle(double& min, double& max) const;
    int XPoint(int i) const;
    int YValeur(double v) const;
    int PointSous(int x) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    int E(int v) const { return zov::Echelle(v, PixelsParPouce(this)); }
    QVector<Monnaie> FValeurs, FAvant;
    QStringList FLibelles;
    QString FUnite, FLegende, FLegendeAvant;
    double FProgression = 1;
    int FSurvol = -1;
};

enum class TxDispoAnneau { daLarge, daSous, daAngle, daListe };

class TZov_Anneau : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Anneau(QWidget* parent = nullptr);

    void Definir(const QVector<TxPartGraphique>& parts, const QString& centre, const QString& sousCentre);
    double Progression() const { return FProgression; }
    void SetProgression(double v);
    // The ring takes over the card: child filling it, header shared.
    void LogerDans(TZov_Carte* carte);
    QString Vide = QStringLiteral("Aucune donnée");
    TxEvtPart OnPartClic;

    TxDispoAnneau Disposition() const { return FDispo; }
    QRect ZoneAnneau() const { return FCarre; }
    QRect ZoneTotal() const { return FBloc; }
    QRect ZoneDegagee() const { return FTrou; }
    const QVector<TxPartGraphique>& Parts() const { return FParts; }
    int Survol() const { return FSurvol; }
    int NbLignesLegende() const { return FLegNb; }
    // The part under a point by the geometry of the last paint; -1 for none.
    int PartSous(const QPoint& p) const;
    void Disposer();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    double Total() const;
    QString Pourcent(int i) const;
    void AppliquerZoneDegagee();
    QVector<TxPartGraphique> FParts;
    QString FCentre, FSousCentre;
    double FProgression = 1;
    int FSurvol = -1;
    int FCentreX = 0, FCentreY = 0, FRayon = 0, FEpaisseur = 0;
    int FLegGauche = 0, FLegHaut = 0, FLegHauteur = 0, FLegNb = 0;
    QPointer<TZov_Carte> FCarte;
    TxDispoAnneau FDispo = TxDispoAnneau::daLarge;
    int FEnTete = 0;
    QRect FCarre, FBloc, FSousTitreR, FTrou, FTrouPose;
    QSize FTaillePosee{-1, -1};
};

} // namespace zov
