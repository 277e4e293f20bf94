#pragma once
// The settings file's presence test, loading and saving.

#include <string_view>

#include "base/entry_point.h"

namespace horodial {

struct SettingsRun;

// Raises 53 when the file is absent; a present file raises nothing.
void TestSettingsFile(SettingsRun run);
// Fills the ten stored fields and zoneName; raises 53, 62 or 39.
void LoadSettings(SettingsRun run);
// keyText: "0" to "8", or the current number with its leading blank (" 2").
// Writes the file, then the run restarts from the settings.
EntryPoint SaveSettings(SettingsRun run, std::string_view keyText);

}  // namespace horodial
