#pragma once
// The program's one way of waiting for several things at once: the tests
// of a pass in the order that decides which wins when several are ready,
// each giving the wait's outcome once it is over. Between passes the
// screen is shown and the program sleeps through the platform's Waiter
// until input may have come or the pass's delay has passed, so no wait
// burns the CPU.

#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/platform.h"
#include "screen/showing.h"

namespace horodial {

template <typename Outcome>
using WaitTest = std::function<std::optional<Outcome>()>;

// How long the sleep after a pass may last (asked after the pass, so a
// pass that handled a key can go on at once with zero), and what else ends
// it early.
struct WaitPause {
  std::function<Delay()> delay;
  WakeOn wakeOn = WakeOn::Keys;
};

template <typename Outcome>
Outcome AwaitFirst(Console& console, std::initializer_list<WaitTest<Outcome>> tests,
                   const WaitPause& pause) {
  for (;;) {
    for (const WaitTest<Outcome>& test : tests) {
      if (std::optional<Outcome> outcome = test()) return *outcome;
    }
    Idle(console, pause.delay(), pause.wakeOn);
  }
}

}  // namespace horodial
