#pragma once
// The arguments as a Linux command line: options as getopt_long reads
// them, and a command tail of the words A, R, AR, RA, /A and /R.

#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"

namespace horodial {

enum class ClockChoice { Default, System, Virtual };
// How the serial port learns that a call is up: the modem's carrier-detect
// line, its result codes on the line, or DCD unless the port has no modem
// lines or the modem holds DCD on while no call is up.
enum class CarrierChoice { Auto, Dcd, Replies };

struct CommandLine {
  bool help = false;
  bool version = false;
  bool simulate = false;
  bool showKeys = false;
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  std::string lockDir = "/run/lock";  // where the serial device's lock file goes
  std::string directory;              // -C: where the run works, "" for here
  ClockChoice clock = ClockChoice::Default;
  CarrierChoice carrier = CarrierChoice::Auto;
  int maxCalls = -1;  // -1: not given
  bool query = false;
  bool verbose = false;  // without a terminal: the screen's rows too
  int lineDelayMs = 0;
  int marks = 3;         // on-time marks whose median sets the clock
  std::string timeLine;  // digits; empty: the start-up number
  std::string infoLine;
  std::vector<std::string> simFaults;  // names, checked by the simulated world
  std::string simUtc;                  // YYYY-MM-DDTHH:MM:SS, checked by the simulated world
  std::string simClock;
  int simSpeed = 1;   // simulated seconds to each real second
  std::string tail;   // the tail's words joined by blanks
  std::string error;  // non-empty: a one-line message for an unusable argument
};

// Reads the arguments; the first unusable one is said in error. --query
// makes the time call by itself, as if A were given.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The command tail: leading blanks removed, letters a to z raised to upper
// case; "A" in it sets autoMode, "R" allows ten redials. The parser lets
// only the words A, R, AR, RA, /A and /R into it.
std::string NormaliseCommandTail(std::string_view tail);
void ApplyCommandTail(ProgramState& state, std::string_view tail);

// Whether the computer clock is the system's own: --clock decides, else it
// is virtual exactly when the world is simulated.
bool UsesSystemClock(const CommandLine& line);

// The text with its control characters made visible for a message: ^[ for
// Esc, ^? for Delete, \x9B for a byte that is no part of UTF-8 text or a
// C1 control.
std::string VisibleText(std::string_view text);

}  // namespace horodial
