#pragma once
// The engine's work over a file that came from outside (a backup to
// restore) done in a process of its own, zov-moteur-isole, which holds
// nothing else: the embedded engine may fall over reading a damaged file,
// and there it takes down that process alone, never the person's session.
// The child speaks on its standard output, one record a line: each line of
// the service, then the engine's refusal as it met it, or its end.
#include "platform/fb/Services.h"

#include <functional>

namespace zov::fb {

inline constexpr char ProgrammeMoteurIsole[] = "zov-moteur-isole";

// Beside this program (build/bin, /usr/bin), else in the bin folder beside
// its folder (a build's tests and benches); empty when neither holds it.
QString CheminMoteurIsole();

// The child ended without saying how its work ended: a signal (the engine
// fell over) or an exit without its report.
class EMoteurArrete : public Exception {
public:
    EMoteurArrete(QString message, int signal) : Exception(std::move(message)), FSignal(signal) {}
    int Signal() const { return FSignal; }

private:
    int FSignal;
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

// The tests' seam: hears the child's process id once it runs.
inline std::function<void(qint64)> SurMoteurIsoleLance;

// The child's side: the main of zov-moteur-isole.
int ServirMoteurIsole(int argc, char** argv);

} // namespace zov::fb
