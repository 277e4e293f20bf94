#pragma once
// The port's own long options, taken out of the arguments before the rest
// is joined into the command tail.

#include <string>
#include <vector>

namespace horodial {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool simulate = false;
  bool showKeys = false;
  std::string tail;   // the other arguments joined by blanks
  std::string error;  // non-empty: a one-line message for an unusable option
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
inline constexpr const char* kVersion = "3.41";

}  // namespace horodial
