#pragma once
// The settings' state: the record in memory, where the settings file is
// and, while it is being read, the file; and the part of a run that the
// settings and the clock work with.

#include <chrono>
#include <memory>

#include "platform/files.h"
#include "screen/console.h"
#include "settings/settings_place.h"
#include "settings/settings_record.h"

namespace horodial {

struct SettingsState {
  SettingsRecord record;
  SettingsPlace place;               // where the settings file and the capture go
  std::unique_ptr<ByteSource> file;  // open only while the settings are read
  // How far the clock's settings have moved it since this was last cleared.
  std::chrono::nanoseconds clockMoved{0};
};

// The console and the settings, as the settings' and the clock's
// operations take them.
struct SettingsRun {
  Console& console;
  SettingsState& settings;

  operator Console&() const { return console; }
};

}  // namespace horodial
