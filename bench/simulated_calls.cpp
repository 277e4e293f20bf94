/*
 * Runs whole time calls in threads, each with its own emulated port, time service, clock and
 * files, and measures their cost and accuracy. RunSimulatedCalls gives each thread an index, from
 * which OneCall derives its starting moment and circuit seed, so that calls differ from each other
 * but repeat from run to run. The program waits through RealTimeWaiter, which really sleeps, so
 * wall time is that of a real call.
 */
#include "simulated_calls.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/program.h"
#include "call/dialling.h"
#include "platform/sim/captured_display.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/virtual_time.h"
#include "time_call_program.h"

namespace horodial::bench {

namespace {

namespace chr = std::chrono;

// Sleeps on real time until the line's next character or the deadline.
class RealTimeWaiter final : public Waiter {
 public:
  explicit RealTimeWaiter(SerialPort& line) : line_(line) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override {
    // A wait that only keys may end ignores the line and sleeps its full length.
    const Delay next = wakeOn == WakeOn::KeysAndLine ? line_.NextArrivalIn() : kNoDeadline;
    Sleep(std::min(maxDelay, next));
  }
  void Sleep(Delay delay) override {
    if (delay <= Delay::zero()) return;
    // With no deadline and nothing due on the line, no event could end this sleep, so it throws
    // where it would otherwise hang the thread.
    if (delay == kNoDeadline) throw NoKeyCanCome{};
    std::this_thread::sleep_for(delay);
  }

 private:
  SerialPort& line_;
};

// One unattended time call, from the dial command to the clock set.
CallResult OneCall(int index, const SimulatedSetup& setup) {
  sim::RealTimeSource time;
  // Each world's UTC starts at a different moment of the second.
  const sim::UtcTime utcStart =
      chr::sys_days{chr::year{1989} / 7 / 5} + chr::hours{2} + chr::milliseconds{137 * index};
  sim::TimeService service(
      sim::WorldUtc(time, utcStart),
      sim::TimeServiceNumbers{std::string(kTimeLineNumber), std::string(kInfoLineNumber),
                              "4944774"},
      setup.faults,
      sim::CircuitDelay{setup.circuit.oneWay, setup.circuit.jitter,
                        setup.circuit.seed + static_cast<std::uint64_t>(index)});
  sim::EmulatedSerialPorts line(time, sim::EmulatedPortSetup::Modem({}, &service));
  // The clock starts 33 minutes behind the world's UTC, so the call has a real error to correct.
  sim::SimClock clock(time, utcStart - chr::minutes{33});
  sim::CapturedDisplay display;
  sim::ScriptedKeyboard keyboard(time);
  sim::MemoryFiles files;
  sim::RecordingSpeaker speaker(time);
  RealTimeWaiter waiter(line);
  Platform platform{display, keyboard, clock, waiter, files, line, speaker};
  Program program(platform);
  PrepareTimeCall(program);
  program.call.options.lineDelay = setup.lineDelay;
  program.call.options.lineDelayGiven = setup.lineDelay != Delay::zero();
  program.call.options.service = setup.service;
  program.call.numberToDial = DefaultTimeLine(setup.service);
  line.Open(1);

  CallResult result;
  // The thread's own CPU clock is read because other calls run beside this one; the process's
  // clock would add theirs in.
  const double cpuStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  const auto wallStart = chr::steady_clock::now();
  DialService(program);
  result.cpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
  result.wallMs = chr::duration<double, std::milli>(chr::steady_clock::now() - wallStart).count();
  // A call that never set the clock keeps its costs, but its result is not marked as set.
  if (clock.Sets().empty()) return result;
  const auto& set = clock.Sets().front();
  // Late (positive) or early against the world's true time at the setting.
  const auto truth = utcStart + set.at;
  // If the world stood at 12.030 s when the clock was set to 12.000 s, the error is +30 ms: the
  // clock runs late.
  result.errorMs = chr::duration<double, std::milli>(truth - set.to).count();
  result.set = true;
  return result;
}

}  // namespace

std::vector<CallResult> RunSimulatedCalls(int calls, const SimulatedSetup& setup) {
  // Sized before a thread starts, so the elements stay put and each thread writes its own without
  // a lock.
  std::vector<CallResult> results(static_cast<std::size_t>(calls));
  std::vector<std::thread> threads;
  for (int i = 0; i < calls; ++i) {
    threads.emplace_back(
        [&results, &setup, i] { results[static_cast<std::size_t>(i)] = OneCall(i, setup); });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

}  // namespace horodial::bench
