#pragma once
// The base of the incident windows and their three drawn controls. They use
// none of the themed controls: they must still work when an unexpected
// error has left the rest of the interface in doubt. Sizes are given at
// 96 dpi and scaled by Px.
#include "maintenance/Incidents.h"
#include "ui/foundation/APropos.h"
#include "ui/foundation/Theme.h"

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace zov {

TxCouleursAPropos CouleursParDefaut();
// The palette the windows read when they are built and when they paint.
const TxCouleursAPropos& CouleursIncidents();
void AppliquerCouleurs(const TxCouleursAPropos& couleurs);
bool CouleurSombre(TColor couleur);
// The windows' face in pixels: PoliceUI, else the interface font.
QFont PoliceIncident(int pixels, bool gras = false);

class TxFenetreIncident;

class TxBoutonIncident : public QWidget {
    Q_OBJECT
public:
    TxBoutonIncident(TxFenetreIncident* fenetre, const QString& texte, bool principal);
    const QString& Texte() const { return FTexte; }
    void PoserTexte(const QString& texte);
    bool Principal() const { return FPrincipal; }
    void PoserPrincipal(bool principal);
    // The fill colour of the moment (what the paint uses).
    TColor CouleurFond() const;
    TColor CouleurTexte() const;
signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TxFenetreIncident* FFenetre;
    QString FTexte;
    bool FPrincipal;
    bool FSurvol = false;
    bool FEnfonce = false;
};

class TxCaseIncident : public QWidget {
    Q_OBJECT
public:
    TxCaseIncident(TxFenetreIncident* fenetre, const QString& texte);
    bool Cochee() const { return FCochee; }
    void PoserCochee(bool c);
    const QString& Texte() const { return FTexte; }
signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TxFenetreIncident* FFenetre;
    QString FTexte;
    bool FCochee = false;
};

// A slim scroll bar beside a memo whose own bars are off: it reads and
// drives the memo's hidden vertical bar, whose units are lines.
class TxBarreRapport : public QWidget {
    Q_OBJECT
public:
    explicit TxBarreRapport(TxFenetreIncident* fenetre);
    void Brancher(QPlainTextEdit* memo);
    int NombreLignes() const;
    int LignesVisibles() const;
    int PremiereLigne() const;
    QRect Curseur() const; // empty when everything is visible
    void AllerALigne(int ligne);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QScrollBar* Barre() const;
    TxFenetreIncident* FFenetre;
    QPointer<QPlainTextEdit> FMemo;
    bool FSurvol = false;
    bool FTraine = false;
    int FDepartY = 0;
    int FDepartLigne = 0;
};

class TxFenetreIncident : public QDialog {
    Q_OBJECT
public:
    TxFenetreIncident(QWidget* proprietaire, const TxIncident& incident);
    // Design pixels to real ones, rounded to the nearest (halves away from 0).
    int Px(double taille) const;
    static int PxPour(double taille, int ppp);
    int Ppp() const { return FPpi; }
    const TxIncident& Incident() const { return FIncident; }
    TxIncident& Incident() { return FIncident; }

    QLabel* NouvelleEtiquette(const QString& texte, int x, int y, int largeur, int points, TColor couleur, bool gras,
                              int lignes);
    TxBoutonIncident* NouveauBouton(const QString& texte, int x, int y, int largeur, const std::function<void()>& clic,
                                    bool principal);
    QLineEdit* NouveauChamp(int x, int y, int largeur);
    // A framed read-only or editable text zone with its bar (13 px face).
    QPlainTextEdit* AjouterZoneTexte(int x, int y, int largeur, int hauteur, bool lectureSeule, int pixelsPolice = 13);
    void TailleClient(int largeur, int hauteur);
    static void Colorer(QLabel* etiquette, TColor couleur);

    QVector<QRect>& Cadres() { return FCadres; }
    void done(int r) override;

protected:
    // False refuses every close, Escape included.
    virtual bool PeutFermer() const { return true; }
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    TxIncident FIncident;

private:
    int FPpi = 96;
    QVector<QRect> FCadres;
};

} // namespace zov
