#pragma once
// The program's hints: one themed frameless window (surface colour, border,
// the UI face at 9 points, word-wrapped within 480 pixels at 96 dpi, padding
// 10) that replaces the platform tooltip of every control. An application
// event filter answers each tooltip request; the theme and the display
// option "Infobulles" are read at each hint, so a change applies to the next.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QTimer;

namespace zov {

// Stays longer for longer texts: 70 ms a character, between 4 s and 25 s.
int DelaiInfobulle(const QString& texte);
// The window's size for the text; largeurMax above 0 narrows the limit.
// A word wider than the limit is not broken: the size grows to hold it.
QSize TailleInfobulle(const QString& texte, int largeurMax, int dpi);

class TxInfobulle : public QWidget {
    Q_OBJECT
public:
    // The one window of the process, made on first use.
    static TxInfobulle* Instance();
    ~TxInfobulle() override;

    // Shows the text near a screen point (kept inside the work area) and
    // hides it after its delay; largeurMax as for TailleInfobulle.
    void Montrer(const QString& texte, const QPoint& point, int largeurMax = 0);
    void Cacher();
    const QString& Texte() const { return FTexte; }
    QTimer* Minuterie() const { return FMinuterie; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TxInfobulle();
    QString FTexte;
    QTimer* FMinuterie = nullptr;
};

// The application filter that shows every control's hint themed, or none
// when the display option is off. Called once by the program's start.
void InstallerInfobulles();
void RetirerInfobulles();
bool InfobullesInstallees();

} // namespace zov
