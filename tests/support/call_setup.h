#pragma once
// The pieces of a run ready to place or take a call on the simulated machine's
// scripted line: the colour scheme, the start-up settings, the trap, the
// line open on COM1 and the whole screen as the window.

#include "modem/serial_line.h"
#include "platform/sim/scripted_serial_port.h"
#include "support/line_pieces.h"

namespace horodial::testing {

inline void SetUpForCall(LinePieces& run, sim::ScriptedSerialPort& line) {
  run.console.colours = ColourDisplayScheme();
  run.settings.record = DefaultSettings();
  run.trap.installed = true;
  run.line.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
  line.Open(1);
  run.console.screen.SetWindowWhole();
}

}  // namespace horodial::testing
