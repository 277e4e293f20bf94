#pragma once
// The runs of the terminal benchmark, for a build of the program and for
// the programs it is compared with: picocom (a serial terminal) against
// the same paced line, tty-clock (a clock redrawn each second) for the idle
// menu and the time from exec to the first screen.

#include <optional>
#include <string>
#include <vector>

#include "run_figures.h"

namespace horodial::bench {

// What is measured and how it is started.
struct Subject {
  enum class Kind { kProgram, kPicocom, kTtyClock };
  std::string name;
  std::string path;
  Kind kind = Kind::kProgram;
};

inline constexpr char kPicocom[] = "/usr/bin/picocom";
inline constexpr char kTtyClock[] = "/usr/bin/tty-clock";

struct TerminalFigures {
  Figures paced;
  Figures burst;
};

// The manual terminal (or picocom) at kCharsPerSecond for 20 s, then a
// burst; nothing where the run failed, with the reason printed.
std::optional<TerminalFigures> RunTerminal(const Subject& subject);

// The menus (or tty-clock) held side by side over the same 60 s, one
// figure for each subject, nothing for one that did not start.
std::vector<std::optional<Figures>> RunMenus(const std::vector<Subject>& subjects);

// The median of a few starts, from exec until the first screen shows its
// text; nothing where it never showed.
std::optional<double> StartMillis(const Subject& subject);

}  // namespace horodial::bench
