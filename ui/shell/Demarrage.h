#pragma once
// The program from process start to its end: the command-line modes run
// before any window, the opening of the database of an interactive start,
// the login, the main window and the exit.
//
// Qt forms: the start-up boxes are QMessageBox with the texts as they stand
// (they are shown before any themed window), through BoiteDemarrage, which
// tests answer; the process ended at once is std::_Exit(0).
#include "core/Exemple.h"
#include "core/MessageBoite.h"
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace zov {

// Whether argument number `numero` (1: the first after the program) is the
// switch: trimmed of blanks and control characters, lower-cased, any
// leading "-" and "/" removed, then equal to the word.
bool EstCommutateur(const QStringList& arguments, int numero, const QString& mot);

// Runs a command-line mode and gives the exit code, or -1 when the first
// argument names no such mode (the program then starts its windows).
int ExecuterModeLigneDeCommande(const QStringList& arguments);

// The hooks every mode needs (the sample builder saves documents with
// vehicles and instalments), then every screen and hook of the windows, as
// the start installs them; the walk of the navigation tree calls the same.
void InstallerAppuisDuProgramme();
void InstallerEcransDuProgramme();

// The arguments of main() as text.
QStringList ArgumentsDe(int argc, char** argv);
// Whether the first argument names a mode run with no display: the
// connection check, the check of transfer files, the configuration's
// protection and a silent sample.
bool EstModeLigneDeCommande(const QStringList& arguments);

// ----- The sample mode
// The builder the mode calls (tests put theirs); empty: TxExemple's.
inline std::function<TxDossierExemple(const QString& code, const QString& nom, const QString& sorte,
                                      const std::function<void(const QString&)>& journal)>
    SurCreerDossierExemple;
// "exemple [silencieux] [code] [sorte...]": builds the dossier, writes
// "exemple.log" beside the configuration; 0 built, 3 for a damaged model
// (nothing made of it), 1 failed otherwise.
int CreerDossierExemple(const QStringList& arguments);
int VerifierConnexion(QStringList arguments);
// "verifier-transfert FICHIER... [--dossier=BASE] [--empreinte=HEX]": each
// file the accountant received checked against the dossier of the
// configuration (or that base), its verdict on the output; 0 when every
// file holds, 1 when one differs or cannot be checked, 2 for a wrong call.
int VerifierTransfert(QStringList arguments);

// ----- Boxes of the start, before any themed window
// bdAlerte: a refusal the program explains (a dossier another program holds).
enum class TxBoiteDemarrage { bdInformation, bdErreur, bdQuestion, bdAlerte };
// Answers a box instead of showing it (true: Yes), given its text
// (TxMessageBoite::Texte); empty: a QMessageBox, the message's heading,
// explanation and detail in its three places.
inline std::function<bool(TxBoiteDemarrage genre, const QString& texte)> SurBoiteDemarrage;
bool BoiteDemarrage(TxBoiteDemarrage genre, const TxMessageBoite& message);

// The database of an interactive start: the configuration (with the offer
// to restore its saved copy), the user's last dossier tried first, then the
// configured one. True when the login is to open: connected, or the
// configured dossier's failure noted for the login to say with its remedy
// (TfrmLogin::NoterEchecDemarrage). False only without a configuration to
// work from, told in a box.
bool OuvrirBaseAuDemarrage();

// The exit: the connection closed, a requested installer started, then at
// most that many milliseconds for the background list readers; when some
// still run, the process ends at once with 0.
void TerminerApplication(int attenteMs = 2000);
// Ends the process at once (tests put theirs); empty: std::_Exit.
inline std::function<void(int code)> SurFinImmediate;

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
// The language of this user's "Poste"/"Langue" setting, loaded.
void ChargerLangueDuPoste();

// The whole program: a command-line mode under a core application, else the
// windows under TxApplication; the exit code.
int Demarrer(int argc, char** argv);

} // namespace zov
