#pragma once
// The on-time mark: the line after a time-signal line, an asterisk whose
// carriage return arrives at the second the time-signal line announced.

#include <chrono>
#include <string>
#include <string_view>

namespace horodial {

struct CallContext;

enum class MarkOutcome {
  kMark,     // the mark, just arrived: the clock may be set
  kStale,    // the mark, but it waited while the program was held up
  kMissing,  // another line or silence: the time is not set
  kStopped,  // Esc while waiting for it
};

// How long ago a line may have ended for it still to count as the present
// one: older lines waited in the receive buffer while the program was held
// up, and what they announce has passed.
inline constexpr std::chrono::seconds kFreshLine{3};

// An asterisk and its carriage return, blanks aside.
bool IsOnTimeMark(std::string_view reply);

// Reads the next line (30 seconds of silence at most) into `mark`, shows
// it, and says whether it is the mark.
MarkOutcome ReadOnTimeMark(CallContext& program, std::string& mark);

// Whether the last character read from the line arrived within kFreshLine.
bool LastLineFresh(CallContext& program);

}  // namespace horodial
