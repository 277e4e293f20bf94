#pragma once
// The run with its serial line: the line's state and the last reply read.

#include <string>

#include "base/run_mode.h"
#include "modem/serial_line.h"
#include "modem/serial_line_state.h"
#include "platform/serial_port.h"
#include "settings/settings_context.h"

namespace horodial {

struct LineContext : SettingsContext {
  using SettingsContext::SettingsContext;
  SerialLineState serialLine;
  std::string replyText;
  // Set by the reply reader when a carriage return ends a reply and
  // cleared on Esc; a time-out leaves it. The information call clears it at
  // the start of each phase and sets it itself.
  Flag lineReceived = kFalse;
  // The modem's reply lines go to the log as well (--verbose).
  bool logReplies = false;
  // Until the first link opening: its status screens are not shown.
  Flag firstPass = kFalse;

  // The settings file and the serial line; closing the line hangs up.
  void CloseAllFiles() {
    settingsFile.reset();
    CloseLine(*this);
  }
};

}  // namespace horodial
