#pragma once
// A whole call in virtual time on the endless line of a fuzz input, the
// line up from the start. A key is pressed every few seconds, so that no
// question or prompt waits for ever; a call still going after kCallBound
// of virtual time is a phase that never ends, and traps.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_line.h"
#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"

namespace horodial::fuzz {

// Far more than the longest call that ends: its phases, the countdown, the
// report and the prompt after it.
inline constexpr Delay kCallBound = std::chrono::minutes(10);
inline constexpr Delay kKeyEvery = std::chrono::seconds(7);

class BoundedTime final : public sim::WaitObserver {
 public:
  explicit BoundedTime(const sim::VirtualTime& time) : time_(time) {}
  void OnWait(bool idle) override {
    if (idle || time_.Now() > kCallBound) __builtin_trap();
  }

 private:
  const sim::VirtualTime& time_;
};

// Runs a part of the call; an end through the error trap (a continuation
// elsewhere or the end of the program) is an end too.
template <typename Part>
void RunToItsEnd(Part&& part) {
  try {
    part();
  } catch (const ContinueAt&) {
  } catch (const ProgramEnd&) {
  }
}

struct FuzzCall {
  explicit FuzzCall(std::string_view lineBytes)
      : line(world.time, LineScript(lineBytes)),
        platform(world.platform()),
        pieces(platform),
        bound(world.time) {
    world.serial.PlugIn(line);
    world.waiter.SetObserver(&bound);
    pieces.console.colours = ColourDisplayScheme();
    pieces.settings.record = DefaultSettings();
    pieces.trap.installed = true;
    line.Open(1);
    pieces.console.screen.SetWindowWhole();
    for (Delay at = kKeyEvery; at < kCallBound; at += kKeyEvery) world.keyboard.Press("x", at);
  }

  sim::SimWorld world;
  EndlessLine line;
  Platform platform;
  testing::LinePieces pieces;
  CallState callState;
  CallRun Run() { return pieces.With(callState); }
  BoundedTime bound;
};

}  // namespace horodial::fuzz
