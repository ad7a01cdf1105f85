#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "platform/fb/Partage.h"
#include "ui/shell/Demarrage.h"

#include <sys/prctl.h>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // A core dump would hold the clear database password: none is written.
    const struct rlimit sansVidage {0, 0};
    (void)::setrlimit(RLIMIT_CORE, &sansVidage);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Before the engine loads: the dossiers open here stay open to the other
    // processes of this workstation (its commands, backups, maintenance),
    // whoever of the data root's group runs them.
    zov::fb::PartagerMoteurEmbarque(zov::TxConnexion::RacineServeur());
    zov::TxLangue::PreparerLocaleSysteme();
    // Every write of this program is a person's, or names itself as the
    // program's: it never calls itself a tool.
    zov::DeclarerProgrammeDesPersonnes();
    return zov::Demarrer(argc, argv);
}
