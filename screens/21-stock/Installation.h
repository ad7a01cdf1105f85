#pragma once

namespace zov {

// Registers the stock screens: movements and stock documents, manufacturing,
// stock-taking, depots, storage locations and movement reasons.
void InstallerEcransStock();

} // namespace zov
