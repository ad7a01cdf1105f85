#include "ui/shell/Demarrage.h"

#include <sys/prctl.h>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // A core dump would hold the clear database password: none is written.
    const struct rlimit sansVidage {0, 0};
    (void)::setrlimit(RLIMIT_CORE, &sansVidage);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    return zov::Demarrer(argc, argv);
}
