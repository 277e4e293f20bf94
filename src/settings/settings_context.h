#pragma once
// The run with its settings: the record in memory and, while it is being
// read, the settings file.

#include <chrono>
#include <memory>

#include "platform/files.h"
#include "screen/console.h"
#include "settings/settings_place.h"
#include "settings/settings_record.h"

namespace horodial {

struct SettingsContext : Console {
  using Console::Console;
  SettingsRecord settings;
  SettingsPlace settingsPlace;               // where the settings file and the capture go
  std::unique_ptr<ByteSource> settingsFile;  // open only while the settings are read
  // How far the clock's settings have moved it since this was last cleared.
  std::chrono::nanoseconds clockMoved{0};
};

}  // namespace horodial
