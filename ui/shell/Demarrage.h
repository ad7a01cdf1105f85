#pragma once
// The program's command-line modes, run before any window exists.
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zov {

// The first argument trimmed, lower-cased, without its leading "-" and "/".
QString ModeLigneDeCommande(const QStringList& arguments);

// Runs a command-line mode and gives the exit code, or -1 when the first
// argument names no such mode (the program then starts its windows).
int ExecuterModeLigneDeCommande(const QStringList& arguments);

// The arguments of main() as text.
QStringList ArgumentsDe(int argc, char** argv);
// Whether the first argument names a command-line mode (run with no display).
bool EstModeLigneDeCommande(const QStringList& arguments);

// The window of the program until the main window exists: it hosts the view
// of one screen key, the placeholder when the key has no registered class.
class TxPremiereFenetre : public QWidget {
public:
    explicit TxPremiereFenetre(QWidget* parent = nullptr);
    TxVue* OuvrirVue(const QString& cle);
    TxVue* Vue() const { return FVue; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<TxVue> FVue;
};

// The theme id of this user's "Poste"/"Theme" setting (default "CLASSIQUE").
int ThemeDuPoste();

// The whole program: a command-line mode under a core application, else the
// windows under TxApplication; the exit code.
int Demarrer(int argc, char** argv);

} // namespace zov
