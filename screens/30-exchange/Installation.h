#pragma once
// The installer of the exchange screens.

namespace zov {

// Registers "ADMIN.IMPORT" and "ADMIN.EXPORT".
void InstallerEcransEchanges();

} // namespace zov
