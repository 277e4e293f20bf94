#pragma once
// The run with its serial line: the line's state and the last reply read.

#include <string>

#include "modem/serial_line_state.h"
#include "platform/serial_port.h"
#include "settings/settings_context.h"

namespace horodial {

struct LineContext : SettingsContext {
  using SettingsContext::SettingsContext;
  SerialLineState serialLine;
  std::string replyText;

  // The settings file and the serial line; closing the line hangs up.
  void CloseAllFiles() {
    settingsFile.reset();
    platform.serial.Close();
  }
};

}  // namespace horodial
