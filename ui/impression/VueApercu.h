#pragma once
// The preview's page view: one page of a rendered document at a time,
// painted by the report painter on white with its shadow, scrolled inside
// the view; a page's first showing paints only its part in sight, and the
// page shown again is kept whole as a picture at the current scale. The
// view never owns its document: Detacher forgets it before it goes.
#include "report/language/DocumentRendu.h"
#include "ui/foundation/Theme.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <functional>

class QPainter;

namespace zov {

// The drop shadow around a page rectangle, in darker tints of the
// background (echelle: pixels per millimetre).
void OmbrePage(QPainter* peintre, const QRectF& page, TColor fond, double echelle);

class TxVueApercu : public QAbstractScrollArea {
public:
    explicit TxVueApercu(QWidget* parent = nullptr);

    double FZoomMin = 0.1, FZoomMax = 8; // 1: real size
    bool FSurvolPoses = true;            // hand cursor over the placed blocks
    int32_t FPage = 0;                   // from 1; 0 without document
    QString FDossierImages;

    // The document shown from that page (none: forgets it).
    void DefinirDocument(const report::TxDocumentRendu* document, int32_t page);
    void Detacher() { DefinirDocument(nullptr, 0); }
    // Forgets it without laying the view out again: the view goes too.
    void Oublier()
    {
        FDocument = nullptr;
        FPage = FCachePage = FPeintePage = 0;
    }
    const report::TxDocumentRendu* Document() const { return FDocument; }
    void SetPage(int32_t page);
    int32_t NbPages() const { return FDocument ? FDocument->NbPages() : 0; }
    void SetAjusterALaLargeur(bool ajuster);
    void SetAjusterALaPage(bool ajuster);
    bool AjusteALaLargeur() const { return FAjustement == aLargeur; }
    void SetZoom(double zoom);
    double Zoom() const { return FZoom; }
    // Pixels per millimetre of the page shown.
    double Echelle() const;
    void SurlignerEvenement(const report::TxEvenement& evenement);
    void EffacerSurlignage();
    bool Surligne() const { return FSurlignage.isValid(); }
    // Whether the page shown has been painted at the current scale (its part
    // in sight, or the whole kept picture).
    bool PagePeinte() const
    {
        return FPage > 0 && ((FCachePage == FPage && FCacheEchelle == Echelle())
                             || (FPeintePage == FPage && FPeinteEchelle == Echelle()));
    }
    // The viewport point of a point of the page (millimetres), and back;
    // false outside the page.
    QPoint PointDe(double x, double y) const;
    bool EnMillimetres(QPoint point, double& x, double& y) const;

    std::function<void()> FOnChange; // page, zoom or document changed
    std::function<void(int32_t page, double x, double y)> FOnClicPage;
    std::function<void(int32_t page, double x, double y)> FOnDoubleClicPage;
    // The pointer moved: inside the page with its place, else dansPage false.
    std::function<void(bool dansPage, int32_t page, double x, double y)> FOnSurvol;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum TxAjustement { aAucun, aLargeur, aPage };
    QRect RectPage() const; // in viewport pixels
    int Marge() const;
    void Recalculer();
    void Changer();
    // The background and shadow around the sheet r, kept per size and colour.
    void PeindreOmbre(QPainter& p, const QRect& r, TColor fond, double echelle);
    QImage FCache;
    double FCacheEchelle = 0;
    int32_t FCachePage = 0;
    double FPeinteEchelle = 0; // the page last painted straight on the view
    int32_t FPeintePage = 0;
    const report::TxDocumentRendu* FDocument = nullptr;
    double FZoom = 1;
    TxAjustement FAjustement = aLargeur;
    QRectF FSurlignage; // millimetres
};

} // namespace zov
