#pragma once
// The header bar of the work area, drawn by the program: heading and title
// of the active screen, the wordmark with its request pill centred on the
// window, the search box that opens the command palette, the announcement
// pill, the theme button, the weather and the user zone. It keeps the
// texts the main window gives it and raises events for clicks.
//
// Qt forms: hints are tool tips (setToolTip); the extra pixel between the
// characters of the heading is QFont::setLetterSpacing; the clock and the
// weather refresh run on a QTimer.
#include "ui/foundation/Controles.h"

#include <QFont>
#include <QHash>
#include <QRect>

#include <array>
#include <tuple>

class QTimer;

namespace zov {

// What the announcement pill says: a newer version, or the server back.
enum class TxGenreAnnonce { gaVersion, gaConnexion };

// +1 for the next theme, -1 for the previous one.
using TxEvtTheme = std::function<void(QObject* sender, int sens)>;

class TxEnTete : public QWidget {
    Q_OBJECT
public:
    explicit TxEnTete(QWidget* parent = nullptr);
    ~TxEnTete() override;

    // Both texts, repainted even when unchanged.
    void Definir(const QString& rubrique, const QString& titre);
    const QString& Rubrique() const { return FRubrique; }
    void SetRubrique(const QString& v);
    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v);
    const QString& NomUtilisateur() const { return FNomUtilisateur; }
    void SetNomUtilisateur(const QString& v);
    const QString& Initiales() const { return FInitiales; }
    void SetInitiales(const QString& v);
    const QString& InfoSociete() const { return FInfoSociete; }
    void SetInfoSociete(const QString& v);
    const QString& Demande() const { return FDemande; }
    void SetDemande(const QString& v);
    const QString& Annonce() const { return FAnnonce; }
    TxGenreAnnonce GenreAnnonce() const { return FGenreAnnonce; }
    void SetAnnonce(const QString& v, TxGenreAnnonce genre = TxGenreAnnonce::gaVersion);

    // The wordmark and request pill, computed from the texts of the moment.
    QRect ZoneMarque();
    QRect ZoneRecherche() const { return FZoneRecherche; }
    bool RechercheMontree() const { return FRechercheMontree; }
    QRect ZoneUtilisateur() const { return FZoneUtilisateur; }
    QRect ZoneMeteo() const { return FZoneMeteo; }
    QRect ZoneTheme() const { return FZoneTheme; }
    QRect ZoneAnnonce() const { return FZoneAnnonce; }
    // The zone of the last paint.
    QRect ZoneDemande() const { return FZoneDemande; }
    QTimer* Minuteur() const { return FMinuteur; }

    TxSurNotification OnRecherche, OnUtilisateur, OnAnnonce, OnDemande;

    TxEvtTheme OnTheme;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int E(int v) const;
    // The dots per inch, fixed during a paint or a layout.
    int Ppp() const;
    mutable int FPppFige = 0;
    void Disposer();
    void MeteoPubliee();
    void TicMinuteur();
    void PeindreMeteo(QPainter& p) const;
    // The heading in its zone, over the bar's background.
    void PeindreRubrique(QPainter& p, const QRect& zone) const;
    int CentreFenetre() const;
    // Fonts and widths kept between paints: a new QFont looks its engine up
    // again, and measuring a text lays it out once more.
    // Genres: 0 title, 1 heading as drawn (spaced), 2 heading measured, 3 request.
    const QFont& Police(int genre) const;
    int LargeurDe(int genre, const QString& texte) const;

    QString FRubrique, FTitre, FNomUtilisateur, FInitiales, FInfoSociete, FDemande;
    QString FRubriqueMajuscules; // FRubrique as drawn
    void PoserRubrique(const QString& rubrique);
    QRect FZoneDemande;
    int FLargeurMarque = 0;
    std::tuple<QString, int, int> FCleLargeurMarque{QString(), -1, -1};
    bool FSurvolDemande = false;
    QRect FZoneRecherche;
    bool FRechercheMontree = false;
    QRect FZoneUtilisateur, FZoneMeteo, FZoneTheme, FZoneAnnonce;
    QString FAnnonce;
    TxGenreAnnonce FGenreAnnonce = TxGenreAnnonce::gaVersion;
    bool FSurvolAnnonce = false;
    QTimer* FMinuteur = nullptr;
    bool FSurvolRecherche = false, FSurvolUtilisateur = false, FSurvolTheme = false;
    mutable QFont FPolices[4];
    mutable std::tuple<QString, QString, int, int, int, int> FClePolices{QString(), QString(), -1, -1, -1, -1};
    mutable std::array<QHash<QString, int>, 4> FLargeurs; // by genre
};

} // namespace zov
