#pragma once
// Time calls through the real serial backend to the emulated modem, a few
// side by side, each on a pseudo-terminal pair of its own and in a process
// of its own (so its CPU time is the program's thread and the port's reader
// thread, and nothing of the modem's).

#include <string>
#include <vector>

#include "call_result.h"

namespace horodial::bench {

struct PtyRun {
  std::vector<CallResult> results;
  // How late the modem wrote the asterisk of each mark a call set
  // the clock from, against the second it announced.
  std::vector<double> markLateMs;
  std::vector<std::string> problems;
};

PtyRun RunPtyCalls(int calls, int sideBySide);

}  // namespace horodial::bench
