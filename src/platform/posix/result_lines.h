#pragma once
// Received characters gathered into lines, each line's result code told
// when the line ends: a numeric code is known only then ("1" CR), and a
// time-signal line that opens with digits is none.

#include <optional>
#include <string>

#include "base/modem_results.h"

namespace horodial::posix {

class ResultLines {
 public:
  // The result code of the line this character ends, where it ends one
  // that holds a code.
  std::optional<ModemResult> Take(char c);

 private:
  std::string line_;  // the start of the line being received
};

}  // namespace horodial::posix
