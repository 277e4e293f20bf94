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
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/virtual_time.h"
#include "platform/sim/virtual_waiter.h"

namespace horodial::sim {

struct SimWorld {
  // The computer's clock starts at clockStart read as Eastern Daylight
  // Time (the start-up standard); the world's UTC is the same instant, so
  // the two agree until a test says otherwise.
  explicit SimWorld(const LocalDateTime& clockStart = {})
      : utcStart(AsEasternDaylight(clockStart)),
        clock(time, utcStart),
        keyboard(time),
        scriptedSerial(time),
        serial(scriptedSerial),
        speaker(time),
        waiter(time, keyboard, serial) {}

  // Puts emulated modems on COM1 and COM2, with the time service on the
  // telephone network behind them (over the circuit given), in place of the
  // scripted line.
  void UseEmulatedModems(FaultSet faults = {},
                         const TimeServiceNumbers& numbers = {kTimeLine, kInfoLine, kActsLine},
                         CircuitDelay circuit = {}) {
    auto newService =
        std::make_unique<TimeService>(WorldUtc(time, utcStart), numbers, faults, circuit);
    auto modems = std::make_unique<EmulatedSerialPorts>(
        time, EmulatedPortSetup::Modem(faults, newService.get()),
        EmulatedPortSetup::Modem(faults, newService.get()));
    serial.PlugIn(*modems);
    emulated = std::move(modems);
    service = std::move(newService);
  }

  // The time service's numbers, as the program dials them.
  static constexpr const char* kTimeLine = "7621594";
  static constexpr const char* kInfoLine = "5550159";
  static constexpr const char* kActsLine = "4944774";
  static UtcTime AsEasternDaylight(const LocalDateTime& local) {
    return UtcOf(local, std::chrono::hours{-4});
  }

  Platform platform() { return Platform{display, keyboard, clock, waiter, files, serial, speaker}; }

  UtcTime utcStart;  // the world's true UTC when it began
  VirtualTime time;
  SimClock clock;
  ScriptedKeyboard keyboard;
  CapturedDisplay display;
  MemoryFiles files;
  ScriptedSerialPort scriptedSerial;
  std::unique_ptr<TimeService> service;
  std::unique_ptr<EmulatedSerialPorts> emulated;
  // The line the program talks on; a test may plug in another.
  SerialSwitch serial;
  RecordingSpeaker speaker;
  VirtualWaiter waiter;
};

}  // namespace horodial::sim
