#pragma once
// Driving the settings editor through the whole program on the simulated
// world: keys pressed one at a time, each followed by a run until the
// program waits again.

#include <string>
#include <string_view>
#include <vector>

#include "support/program_runner.h"

namespace horodial::testing {

// Runs until the program waits for input that has not come.
inline void Settle(ProgramRunner& runner) {
  runner.RunUntil([](const ScreenFrame&) { return false; });
}

inline void PressAll(ProgramRunner& runner, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    runner.Press(key);
    Settle(runner);
  }
}

// Each character of the text as one key.
inline void TypeText(ProgramRunner& runner, std::string_view text) {
  for (char c : text) {
    runner.Press(std::string(1, c));
    Settle(runner);
  }
}

// Return in each of the five fields and on the zero-seconds screen.
inline const std::vector<std::string> kKeepEveryField(6, "\r");

inline const std::string kDefaultFileText =
    "\"COM1:\"\r\n\" \"\r\n\"PLS IDENTIFY\"\r\n\"ATZ\"\r\n\"ATE1F1M1Q0V1S0=0\"\r\n"
    "\"ATDT1202\"\r\n\"CONNECT\"\r\n\"NO CARRIER\"\r\n2\r\n0\r\n";

}  // namespace horodial::testing
