#pragma once
// The dark left band of the login window: the wordmark, a subtitle, the
// selling points and a footer over a vertical gradient; a left press drags
// the borderless window.
//
// Qt forms: the drag is QWindow::startSystemMove(), followed by hand when
// the platform refuses it.
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace zov {

class TxPanneauMarque : public QWidget {
    Q_OBJECT
public:
    explicit TxPanneauMarque(QWidget* parent = nullptr);

    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v);
    const QString& AccentTitre() const { return FAccentTitre; }
    void SetAccentTitre(const QString& v);
    const QString& SousTitre() const { return FSousTitre; }
    void SetSousTitre(const QString& v);
    const QString& Pied() const { return FPied; }
    void SetPied(const QString& v);
    const QStringList& Arguments() const { return FArguments; }
    void SetArguments(const QStringList& v);
    bool Deplacable() const { return FDeplacable; }
    void SetDeplacable(bool v) { FDeplacable = v; }
    // Device pixels; 0: the defaults (180 and 42 at 96 dpi).
    int DebutArguments() const { return FDebutArguments; }
    void SetDebutArguments(int v);
    int EspacementArguments() const { return FEspacementArguments; }
    void SetEspacementArguments(int v);

    // The wordmark drawn: accent, a blank and title, trimmed.
    QString TexteMarque() const;
    // The text box of selling point i.
    QRect RectArgument(int i) const;
    // Whether a press is moving the window by hand (the platform refused).
    bool DeplacementManuel() const { return FManuel; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int S(int n) const;
    QString FTitre, FAccentTitre, FSousTitre, FPied;
    QStringList FArguments;
    bool FDeplacable = true;
    int FDebutArguments = 0, FEspacementArguments = 0;
    bool FManuel = false;
    QPoint FDecalage;
};

} // namespace zov
