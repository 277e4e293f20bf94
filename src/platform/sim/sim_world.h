#pragma once
// The simulated machine in one piece: virtual time, its clock, scripted keys
// and a captured display.

#include "platform/platform.h"
#include "platform/sim/captured_display.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/virtual_time.h"
#include "platform/sim/virtual_waiter.h"

namespace horodial::sim {

struct SimWorld {
  explicit SimWorld(const LocalDateTime& clockStart = {})
      : clock(time, clockStart), keyboard(time), waiter(time, keyboard) {}

  Platform platform() { return Platform{display, keyboard, clock, waiter, files}; }

  VirtualTime time;
  SimClock clock;
  ScriptedKeyboard keyboard;
  CapturedDisplay display;
  VirtualWaiter waiter;
  MemoryFiles files;
};

}  // namespace horodial::sim
