#pragma once
// The strip a record form in a window of its own shows over the lower line
// of its banner while the server of the program's connection is away, then
// once it is back: that window hides the main one, whose header says it.
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace zov {

class TxBandeauConnexion : public QWidget {
    Q_OBJECT
public:
    explicit TxBandeauConnexion(QWidget* parent = nullptr);
    static int HauteurStandard(int ppp);

    // The server away: the strip stays until it is back.
    void MontrerPerte();
    // Back: said until the next save, at most DureeRetour.
    void MontrerRetour();
    // What a save whose answer was lost turned out to be, once the server
    // answered: said until the next save (alerte: it did not land).
    void MontrerIssue(const QString& texte, bool alerte);
    void Effacer();
    bool Perte() const { return FPerte; }
    const QString& Texte() const { return FTexte; }

    static constexpr int DureeRetour = 30000;

    // After it showed or hid itself: its owner places it.
    std::function<void()> OnVisibilite;

    static QString TextePerte();
    static QString TexteRetour();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Poser(const QString& texte, bool perte);
    QString FTexte;
    bool FPerte = false;
    bool FAlerte = false;
    QTimer* FMinuterie = nullptr;
};

} // namespace zov
