#pragma once
// The program on a terminal of its own with COM1 on the peer's
// pseudo-terminal pair and a virtual clock, and the steps of a time call
// made from the main menu, with what each step must show.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_peer.h"
#include "pty_screen.h"
#include "scratch_dir.h"

namespace horodial::e2e {

// The time service's UTC runs this far ahead of the host's, so the clock
// the call sets differs visibly from the one the program starts with;
// within the step a call from the menu makes without asking.
inline constexpr std::chrono::seconds kServiceShift =
    std::chrono::minutes{13} + std::chrono::seconds{17};
// The start-up time standard, Eastern Daylight: UTC - 4 h.
inline constexpr std::chrono::hours kEasternDaylight{-4};

inline constexpr Millis kMenuTimeout{20000};
inline constexpr Millis kCallTimeout{20000};

class ModemCallRun {
 public:
  // The program's environment gets TZ set to the zone.
  explicit ModemCallRun(const std::string& zone);

  // Waits for the main menu, whose clock must read the host's UTC plus the
  // shift in Eastern Daylight time (to a second).
  void ExpectMenuClock(std::chrono::seconds shift);
  void PressA() { pty.Type("A"); }
  // Waits for the report of the clock set, and gives the time it says it
  // set, "HH:MM:SS".
  void AwaitTimeSet(std::string& set);
  // A key at the end of the call, then the menu again.
  void ContinueToMenu();

  pty_peer::PtyPeer modem{pty_peer::PeerProfile{.shift = kServiceShift}};
  ScratchDir dir;
  PtyScreen pty;
};

// The marks' announced seconds as Eastern Daylight times of day, "HH:MM:SS",
// of the marks written between the two moments.
std::vector<std::string> MarkTimes(const pty_peer::PeerLog& log,
                                   pty_peer::WallTime from = pty_peer::WallTime::min(),
                                   pty_peer::WallTime to = pty_peer::WallTime::max());

}  // namespace horodial::e2e
