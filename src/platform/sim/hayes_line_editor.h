#pragma once
// Gathers a Hayes command line from received characters: it starts with "AT"
// (either case; what comes before is ignored), the backspace character edits
// it, the carriage-return character ends it, and "A/" asks for the last line
// again. Echo is the modem's business, not this one's.

#include <cstddef>
#include <string>

namespace horodial::sim {

class HayesLineEditor {
 public:
  enum class Event {
    kNone,
    kLine,    // a line ended: line() holds the text after "AT"
    kRepeat,  // "A/": run the last line again
  };
  // Longer lines answer ERROR; the characters over the limit are dropped.
  static constexpr std::size_t kLongestLine = 40;

  Event Take(char c, char carriageReturn, char backspace);
  const std::string& line() const { return body_; }
  bool overflowed() const { return overflowed_; }
  // Forgets a line being typed.
  void Clear();

 private:
  enum class State { kBeforeA, kAfterA, kInLine };
  Event AfterA(char c);
  Event InLine(char c, char carriageReturn, char backspace);

  State state_ = State::kBeforeA;
  std::string body_;
  bool overflowed_ = false;
};

}  // namespace horodial::sim
