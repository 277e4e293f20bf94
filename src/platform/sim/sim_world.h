#pragma once
// The simulated machine in one piece: virtual time, its clock, scripted keys
// and a captured display.

#include <memory>

#include "platform/platform.h"
#include "platform/sim/captured_display.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/scripted_serial_port.h"
#include "platform/sim/serial_switch.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/virtual_time.h"
#include "platform/sim/virtual_waiter.h"

namespace horodial::sim {

struct SimWorld final : SerialSource {
  explicit SimWorld(const LocalDateTime& clockStart = {})
      : clock(time, clockStart),
        keyboard(time),
        scriptedSerial(time),
        serial(scriptedSerial),
        speaker(time),
        waiter(time, keyboard, *this) {}

  SerialPort& Serial() override { return serial; }

  // Puts an emulated modem on COM1 (and COM2) in place of the scripted line.
  void UseEmulatedModems(FaultSet faults = {}) {
    auto modems = std::make_unique<EmulatedSerialPorts>(time, EmulatedPortSetup::Modem(faults),
                                                        EmulatedPortSetup::Modem(faults));
    serial.PlugIn(*modems);
    emulated = std::move(modems);
  }

  Platform platform() { return Platform{display, keyboard, clock, waiter, files, serial, speaker}; }

  VirtualTime time;
  SimClock clock;
  ScriptedKeyboard keyboard;
  CapturedDisplay display;
  MemoryFiles files;
  ScriptedSerialPort scriptedSerial;
  std::unique_ptr<EmulatedSerialPorts> emulated;
  // The line the program talks on; a test may plug in another.
  SerialSwitch serial;
  RecordingSpeaker speaker;
  VirtualWaiter waiter;
};

}  // namespace horodial::sim
