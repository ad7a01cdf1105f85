/*
 * Turns account and group numbers into names through the system's databases, and tests group
 * membership from the process's own credentials.
 */
#include "platform/rtl/Comptes.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zov {

QString NomCompte(uid_t u)
{
    const passwd* p = ::getpwuid(u);
    // Copied at once, since the next lookup may overwrite the entry.
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(u);
}

QString NomGroupe(gid_t g)
{
    const group* gr = ::getgrgid(g);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(g);
}

bool MembreDuGroupe(gid_t g)
{
    if (::geteuid() == 0 || ::getegid() == g)
        return true;
    // A size of zero only asks for the count.
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groupes(static_cast<size_t>(n));
    const int lus = ::getgroups(n, groupes.data());
    return lus > 0 && std::find(groupes.begin(), groupes.begin() + lus, g) != groupes.begin() + lus;
}

} // namespace zov
