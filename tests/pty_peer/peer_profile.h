#pragma once
// What the peer plays: the emulated modem as it comes out of the box, the
// faults of the simulated world (a busy service, a dropped line...), what a
// dial brings, and the habits of the time line and of the delivery to the pseudo-terminal that
// only the peer shows.

#include <chrono>
#include <optional>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem_setup.h"

namespace horodial::pty_peer {

// What dialling the service brings besides what the world's faults make
// of it (busy, no-carrier): a dead line, or lines that ring unanswered.
enum class DialOutcome { kAsTheServiceAnswers, kNoDialtone, kNoAnswer };

// What happens to one on-time mark of a call.
enum class MarkHabit {
  kNone,
  kMissing,  // its "*" CR LF left out
  kNoise,    // three noise characters on its line before the "*"
  kLate,     // it comes half a second late
  kStray,    // a "*" line 0.2 s before it, after the time-signal line
};

struct LineHabits {
  MarkHabit habit = MarkHabit::kNone;
  int habitMark = 2;  // the mark of the call it happens to, counted from 0
  // The time-signal lines of the first calls come in lower case, so that
  // no line of theirs is a time signal.
  int garbledCalls = 0;
};

struct DeliveryHabits {
  // From the asterisk of this mark of the peer's life (counted from 0), five
  // seconds of what the modem sends are held back, then written at once.
  std::optional<int> holdBackFromMark;
  // The mark announcing this second goes out with its CR LF in one write.
  std::optional<std::chrono::sys_seconds> joinedMark;
};

inline constexpr std::chrono::seconds kHoldBack{5};

struct PeerProfile {
  // The service's UTC less the host's.
  std::chrono::seconds shift{0};
  sim::HayesModemSetup modem{};
  sim::FaultSet faults{};
  DialOutcome dial = DialOutcome::kAsTheServiceAnswers;
  LineHabits line{};
  DeliveryHabits delivery{};
};

}  // namespace horodial::pty_peer
