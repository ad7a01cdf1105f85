#pragma once
// The engine's work over a file that came from outside or may be damaged (a
// backup to restore, a dossier to validate before it changes, one to open
// before a program's own engine touches it) done in a process of its own,
// zov-moteur-isole, which holds nothing else: the embedded engine may fall
// over reading a damaged file, and there it takes down that process alone,
// never the person's session nor the program.
// The child speaks on its descriptor 3, one record a line: each line of the
// service, then the engine's refusal as it met it, or its end (its standard
// output is the engine's, which may ask there for a backup's next volume).
// It shares the embedded engine of the program that starts it (the root and
// lock folder it inherits, platform/fb/Partage.h).
#include "platform/fb/Services.h"

#include <functional>

namespace zov::fb {

inline constexpr char ProgrammeMoteurIsole[] = "zov-moteur-isole";

// Beside this program (build/bin, /usr/bin), else in the bin folder beside
// its folder (a build's tests and benches); empty when neither holds it.
QString CheminMoteurIsole();

// The child ended without saying how its work ended: a signal (the engine
// fell over), an exit without its report, or its silence past its bound.
class EMoteurArrete : public Exception {
public:
    EMoteurArrete(QString message, int signal, bool interrompu, bool muet = false)
        : Exception(std::move(message)), FSignal(signal), FInterrompu(interrompu), FMuet(muet)
    {
    }
    // 0 when it exited without its report.
    int Signal() const { return FSignal; }
    // Stopped from outside (killed, asked to end: its engine shut down under
    // it), not fallen over on what it read.
    bool Interrompu() const { return FInterrompu; }
    // Killed here, silent past SilenceMoteurIsoleMs.
    bool Muet() const { return FMuet; }

private:
    int FSignal;
    bool FInterrompu;
    bool FMuet;
};

// The child could not be started (not installed, not executable).
class EMoteurIntrouvable : public Exception {
public:
    using Exception::Exception;
};

// As RestaurerBase with the engine of this machine (an empty host), in the
// child: each line of the service as it comes; the engine's refusal raised
// as the child met it (EBase with its status, EPilote), EMoteurArrete when
// the child died. Both paths as this machine sees them.
void RestaurerBaseIsolee(const QString& fichier, const QString& base, const LigneService& lignes = {});
// A database backed up by the engine of the child into an existing file
// (made by the caller, written through its descriptor there, never through a
// link put at its name); raised as above.
void SauvegarderBaseIsolee(const QString& base, const QString& fichier, const LigneService& lignes = {});
// The engine's online validation of a database file, in the child: every
// line of its report, in order; raised as above.
QStringList ValiderBaseIsolee(const QString& base, int delaiVerrouSecondes);
// The database attached in the child, what every attachment reads of it
// read (its header and system tables), then detached; raised as above.
void OuvrirBaseIsolee(const QString& base);

// The tests' seam: hears the child's process id once it runs.
inline std::function<void(qint64)> SurMoteurIsoleLance;
// The longest the child may stay silent before it is taken for an engine
// that no longer answers (one that met a damaged page may wait forever) and
// killed: its work says something for each table at least. The tests
// shorten it.
inline int SilenceMoteurIsoleMs = 300000;

// The child's side: the main of zov-moteur-isole.
int ServirMoteurIsole(int argc, char** argv);

} // namespace zov::fb
