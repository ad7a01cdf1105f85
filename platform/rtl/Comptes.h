#pragma once
// The accounts and groups of this machine as a message names them, and
// whether this process belongs to a group.
#include <QString>

#include <sys/types.h>

namespace zov {

// The account's name, else its number.
QString NomCompte(uid_t compte);
// The group's name, else its number.
QString NomGroupe(gid_t groupe);
// This process has the group's rights: root, its own group or one of its
// supplementary groups (what the session was opened with, not what
// /etc/group says since).
bool MembreDuGroupe(gid_t groupe);

} // namespace zov
