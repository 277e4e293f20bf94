#pragma once

namespace horodial {

struct SettingsRun;

// Asks whether the computer needs the zero-seconds setting: "Y" and "N" set
// the countdown delay and show it at once; Return ends the screen.
void ZeroSecondsScreen(SettingsRun run);

}  // namespace horodial
