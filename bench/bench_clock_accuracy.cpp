// How right the clock is once set: time calls on real time to the emulated
// time service, each in a world of its own (run side by side, since a call
// mostly sleeps). For each call, the difference between the clock as set
// and the world's true time at that moment, and the CPU time the call used.
//
//   bench_clock_accuracy [calls]   (default 20)

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/program.h"
#include "call/dialling.h"
#include "modem/serial_line.h"
#include "platform/sim/captured_display.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/virtual_time.h"

namespace {

using namespace horodial;
namespace chr = std::chrono;

// Sleeps on real time until the line's next character or the deadline.
class RealTimeWaiter final : public Waiter {
 public:
  explicit RealTimeWaiter(SerialPort& line) : line_(line) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override {
    const Delay next = wakeOn == WakeOn::KeysAndLine ? line_.NextArrivalIn() : kNoDeadline;
    Sleep(std::min(maxDelay, next));
  }
  void Sleep(Delay delay) override {
    if (delay <= Delay::zero()) return;
    if (delay == kNoDeadline) throw NoKeyCanCome{};
    std::this_thread::sleep_for(delay);
  }

 private:
  SerialPort& line_;
};

struct CallResult {
  bool set = false;
  double errorMs = 0;  // the true time less the time set, right after the setting
  double cpuMs = 0;
  double wallMs = 0;
};

double ThreadCpuMs() {
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

// One unattended time call, from the dial command to the clock set.
CallResult OneCall(int index) {
  sim::RealTimeSource time;
  // Each world's UTC starts at a different moment of the second.
  const sim::UtcTime utcStart =
      chr::sys_days{chr::year{1989} / 7 / 5} + chr::hours{2} + chr::milliseconds{137 * index};
  sim::TimeService service(
      sim::WorldUtc(time, utcStart),
      sim::TimeServiceNumbers{std::string(kTimeLineNumber), std::string(kInfoLineNumber)}, {});
  sim::EmulatedSerialPorts line(time, sim::EmulatedPortSetup::Modem({}, &service));
  sim::SimClock clock(time, utcStart - chr::minutes{33});
  sim::CapturedDisplay display;
  sim::ScriptedKeyboard keyboard(time);
  sim::MemoryFiles files;
  sim::RecordingSpeaker speaker(time);
  RealTimeWaiter waiter(line);
  Platform platform{display, keyboard, clock, waiter, files, line, speaker};
  Program program(platform);
  program.colours = ColourDisplayScheme();
  program.settings = DefaultSettings();
  program.trap.installed = true;
  program.state.autoMode = kTrue;
  program.state.timeSetCall = kTrue;
  program.state.numberToDial = program.settings.timeLineNumber;
  program.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
  line.Open(1);

  CallResult result;
  const double cpuStart = ThreadCpuMs();
  const auto wallStart = chr::steady_clock::now();
  DialService(program);
  result.cpuMs = ThreadCpuMs() - cpuStart;
  result.wallMs = chr::duration<double, std::milli>(chr::steady_clock::now() - wallStart).count();
  if (clock.Sets().empty()) return result;
  const auto& set = clock.Sets().front();
  // Late (positive) or early against the world's true time at the setting.
  const auto truth = utcStart + set.at;
  result.errorMs = chr::duration<double, std::milli>(truth - set.to).count();
  result.set = true;
  return result;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<CallResult> results(static_cast<std::size_t>(calls));
  std::vector<std::thread> threads;
  for (int i = 0; i < calls; ++i) {
    threads.emplace_back([&results, i] { results[static_cast<std::size_t>(i)] = OneCall(i); });
  }
  for (std::thread& thread : threads) thread.join();

  std::vector<double> errors;
  std::vector<double> cpuShare;
  for (const CallResult& r : results) {
    if (!r.set) continue;
    errors.push_back(r.errorMs);
    cpuShare.push_back(100.0 * r.cpuMs / r.wallMs);
  }
  std::printf("%zu of %d calls set the clock\n", errors.size(), calls);
  if (errors.empty()) return 1;
  const auto worst = *std::max_element(
      errors.begin(), errors.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  std::printf(
      "clock as set vs the true time (+ late, - early): median %+.3f ms, worst %+.3f ms "
      "(goal: worst under 2 ms)\n",
      Median(errors), worst);
  std::printf(
      "CPU time of a call: median %.4f%%, worst %.4f%% of its wall time (goal: under 1%%)\n",
      Median(cpuShare), *std::max_element(cpuShare.begin(), cpuShare.end()));
  return 0;
}
