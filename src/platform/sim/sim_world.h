#pragma once
// The simulated machine in one piece: virtual time, its clock, scripted keys
// and a captured display.

#include "platform/platform.h"
#include "platform/sim/captured_display.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/scripted_serial_port.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/virtual_time.h"
#include "platform/sim/virtual_waiter.h"

namespace horodial::sim {

struct SimWorld final : SerialSource {
  explicit SimWorld(const LocalDateTime& clockStart = {})
      : clock(time, clockStart),
        keyboard(time),
        scriptedSerial(time),
        speaker(time),
        waiter(time, keyboard, *this) {}

  SerialPort& Serial() override { return *serial; }

  Platform platform() { return Platform{display, keyboard, clock, waiter, files, *serial, speaker}; }

  VirtualTime time;
  SimClock clock;
  ScriptedKeyboard keyboard;
  CapturedDisplay display;
  MemoryFiles files;
  ScriptedSerialPort scriptedSerial;
  // The line the program talks on; a test may put another in its place.
  SerialPort* serial = &scriptedSerial;
  RecordingSpeaker speaker;
  VirtualWaiter waiter;
};

}  // namespace horodial::sim
