#pragma once
// The settings file's presence test, loading and saving.

#include <string_view>

#include "base/entry_point.h"

namespace horodial {

struct SettingsContext;

// Raises 53 when the file is absent; a present file raises nothing.
void TestSettingsFile(SettingsContext& program);
// Fills the ten stored fields and zoneName; raises 53, 62 or 39.
void LoadSettings(SettingsContext& program);
// keyText: "0" to "8", or the current number with its leading blank (" 2").
// Writes the file, then the run restarts from the settings.
EntryPoint SaveSettings(SettingsContext& program, std::string_view keyText);

}  // namespace horodial
