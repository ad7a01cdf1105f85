#pragma once
// The installer of the assistant screens.

namespace zov {

// Registers "OUTILS.ASSISTANT" and its history "OUTILS.ASSISTANT_HISTORIQUE", and gives the home screen its panel.
void InstallerEcransAssistant();

} // namespace zov
