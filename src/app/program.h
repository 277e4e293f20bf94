#pragma once
// Everything one run of the program owns. Operations take it by reference;
// a test builds a fresh one on a simulated platform.

#include <memory>
#include <string>

#include "app/colour_scheme.h"
#include "base/failure.h"
#include "base/program_state.h"
#include "clock/decoded_signal.h"
#include "errors/error_trap.h"
#include "modem/serial_line.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace horodial {

// Exit status of an unattended run that could not set the clock for want
// of privilege (1: ran, clock not set; 2: usage).
inline constexpr int kExitNoPrivilege = 4;

struct Program {
  explicit Program(Platform& machine) : platform(machine) {}

  Platform& platform;
  TextScreen screen;
  ProgramState state;
  SettingsRecord settings;
  ColourScheme colours;
  StepNumber step = 0;
  std::string commandTail;  // as given; start-up reads its letters
  ErrorTrapState trap;
  SerialLineState serialLine;
  std::string replyText;
  Flag lineReceived = kFalse;
  DecodedSignal signal;
  // The status the run ends with at EndProgram: an unattended run that
  // ends without having set the clock says so.
  int exitStatus = 0;
  bool clockSetThisCall = false;
  bool firstCallNotesShown = false;
  // Said on standard error once the terminal is restored ("" for nothing).
  std::string endMessage;
  ServiceNumbers serviceNumbers;
  // Open only while the settings are being read.
  std::unique_ptr<ByteSource> settingsFile;

  void SetColour(ColourPair pair) { screen.SetColour(pair.fg, pair.bg); }
  // The settings file and the serial line; closing the line hangs up.
  void CloseAllFiles() {
    settingsFile.reset();
    platform.serial.Close();
  }
};

}  // namespace horodial
