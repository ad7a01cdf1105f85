// The embedded engine in a process that holds nothing else: the programs
// hand it the work over a file that came from outside or may be damaged (a
// backup to restore, a dossier to validate or to open first), which a
// damaged file may make it fall over in. Started by the programs themselves
// (platform/fb/MoteurIsole.h), never by hand.
//   zov-moteur-isole restaurer SAUVEGARDE.fbk BASE.fdb
//   zov-moteur-isole valider BASE.fdb ATTENTE_VERROU
//   zov-moteur-isole ouvrir BASE.fdb
// Exit code 0 done, 1 refused by the engine, 2 for a wrong command line.
#include "platform/fb/MoteurIsole.h"

#include <sys/prctl.h>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // What a fallen engine held is a dossier's data: no core dump keeps it.
    const struct rlimit sansVidage {0, 0};
    (void)::setrlimit(RLIMIT_CORE, &sansVidage);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    return zov::fb::ServirMoteurIsole(argc, argv);
}
