#pragma once
// The arguments as a Linux command line: options as getopt_long reads
// them, and a command tail of the words A, R, AR, RA, /A and /R.

#include <string>
#include <string_view>
#include <vector>

#include "base/run_mode.h"
#include "settings/settings_record.h"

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
  std::string settingsFile;           // -f: the settings file, "" to look for it
  ClockChoice clock = ClockChoice::Default;
  CarrierChoice carrier = CarrierChoice::Auto;
  int maxCalls = -1;  // -1: not given
  bool query = false;
  bool verbose = false;       // without a terminal: the screen's rows too
  int lineDelayMs = -1;       // -1: not given
  int marks = 3;              // on-time marks whose median sets the clock
  int maxStepSeconds = 1000;  // the largest step made unasked; 0 for no limit
  ServiceChoice service = ServiceChoice::kUsno;
  // Digits, tried in order; empty: the service's own number.
  std::vector<std::string> timeLines;
  std::string infoLine;
  std::vector<std::string> simFaults;  // names, checked by the simulated world
  std::string simUtc;                  // YYYY-MM-DDTHH:MM:SS, checked by the simulated world
  std::string simClock;
  int simLineDelayMs = -1;  // -1: not given
  int simLineJitterMs = 0;
  std::string simKernel;    // synced, unsynced, pll or daemon; "" for none
  int simSpeed = 1;         // simulated seconds to each real second
  bool ifUnsynced = false;  // call only when the kernel's clock is unsynchronised
  bool force = false;       // step even a clock that another program keeps
  std::string tail;         // the tail's words joined by blanks
  std::string error;        // non-empty: a one-line message for an unusable argument
};

// Reads the arguments; the first unusable one is said in error. --query
// makes the time call by itself, as if A were given.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The command tail: leading blanks removed, letters a to z raised to upper
// case; "A" in it sets autoMode, "R" allows ten redials. The parser lets
// only the words A, R, AR, RA, /A and /R into it.
std::string NormaliseCommandTail(std::string_view tail);
void ApplyCommandTail(RunMode& mode, std::string_view tail);

// Whether the computer clock is the system's own: --clock decides, else it
// is virtual exactly when the world is simulated.
bool UsesSystemClock(const CommandLine& line);

}  // namespace horodial
