#include "platform/posix/result_lines.h"

namespace horodial::posix {

namespace {

// Result codes are short; of a longer line only its start matters.
constexpr std::size_t kKeptOfALine = 64;

}  // namespace

std::optional<ModemResult> ResultLines::Take(char c) {
  if (c != '\r' && c != '\n') {
    if (line_.size() < kKeptOfALine) line_ += c;
    return std::nullopt;
  }
  const std::optional<ModemResult> result = ResultCodeOf(line_);
  line_.clear();
  return result;
}

}  // namespace horodial::posix
