#pragma once

namespace zov {

// Registers the stock screens: the movements list and the stock document form.
void InstallerEcransStock();

} // namespace zov
