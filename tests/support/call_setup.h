#pragma once
// A program ready to place or take a call on the simulated machine's
// scripted line: the colour scheme, the start-up settings, the trap, the
// line open on COM1 and the whole screen as the window.

#include "app/program.h"
#include "modem/serial_line.h"
#include "platform/sim/scripted_serial_port.h"

namespace horodial::testing {

inline void SetUpForCall(Program& program, sim::ScriptedSerialPort& line) {
  program.console.colours = ColourDisplayScheme();
  program.settings.record = DefaultSettings();
  program.trap.installed = true;
  program.line.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
  line.Open(1);
  program.console.screen.SetWindowWhole();
}

}  // namespace horodial::testing
