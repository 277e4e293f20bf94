#pragma once
// The serial line's state: the line itself, the last reply read and what
// the reader noted of it; and the part of a run that the line works with.

#include <string>

#include "base/run_mode.h"
#include "modem/serial_line_state.h"
#include "settings/settings_state.h"

namespace horodial {

struct LineState {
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
};

// The console, the settings (the port, the strings sent) and the line.
struct LineRun {
  Console& console;
  SettingsState& settings;
  LineState& line;

  operator Console&() const { return console; }
  operator SettingsRun() const { return {console, settings}; }
};

}  // namespace horodial
