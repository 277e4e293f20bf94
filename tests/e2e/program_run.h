#pragma once
// The program under test, as built next to the tests, started on a
// pseudo-terminal in a scratch directory of its own; and the real-time
// limits the end-to-end tests share.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pty_screen.h"
#include "scratch_dir.h"

namespace horodial::e2e {

// Generous: the sanitizer build starts slowly on a busy two-core machine.
inline constexpr Millis kStartTimeout{5000};
inline constexpr Millis kReactTimeout{2000};

// The simulated world faster than real time, for a run whose test measures
// nothing on the wall clock: the program's waits and time-outs keep their
// length in the world's seconds, a call of a minute takes a second or two.
// Keys typed and the terminal stay real.
inline constexpr char kFastWorld[] = "--sim-speed=40";

// The program under test: the one built next to the tests, or the one
// HORODIAL_PROGRAM names (the sanitizer build's, run through these tests).
inline std::string ProgramPath() {
  const char* chosen = std::getenv("HORODIAL_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? chosen : HORODIAL_BINARY;
}

inline std::vector<std::string> HorodialCommand(std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), ProgramPath());
  return arguments;
}

// A settings file as an installed copy has it: eight quoted strings, then
// the time standard and the countdown delay, each line ending in CR LF.
// With it the start-up goes past its check for the file and keeps the
// title up.
inline constexpr char kSettingsFileName[] = "HD340.DAT";
inline constexpr char kSettingsFileText[] =
    "\"COM1:\"\r\n\" \"\r\n\"PLS IDENTIFY\"\r\n\"ATZ\"\r\n\"ATE1F1M1Q0V1S0=0\"\r\n"
    "\"ATDT1202\"\r\n\"CONNECT\"\r\n\"NO CARRIER\"\r\n2\r\n0\r\n";

enum class SettingsFile { kPresent, kAbsent };

inline ScratchDir::Files FilesFor(SettingsFile settings) {
  if (settings == SettingsFile::kAbsent) return {};
  return {{kSettingsFileName, kSettingsFileText}};
}

// On the simulated modem, so a run never depends on the machine's serial
// ports, unless the test names a device itself.
inline std::vector<std::string> Simulated(std::vector<std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--com")) return arguments;
  }
  arguments.insert(arguments.begin(), "--simulate");
  return arguments;
}

struct ProgramRun {
  explicit ProgramRun(std::vector<std::string> arguments = {}, int rows = 25, int cols = 80,
                      SettingsFile settings = SettingsFile::kPresent)
      : dir(FilesFor(settings)),
        pty(HorodialCommand(Simulated(std::move(arguments))), rows, cols, dir.Path()) {}

  ScratchDir dir;
  PtyScreen pty;
};

}  // namespace horodial::e2e
