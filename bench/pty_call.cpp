/*
 * Places one time call through the real serial port code on a pseudo-terminal, with a simulated
 * clock that belongs to this call alone. OnePtyCall builds the platform and measures, PlaceCall
 * runs the call and turns what it catches into text, and Record works out the step from the
 * clock's first setting. The error against the true time is not filled in here.
 */
#include "pty_call.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "app/program.h"
#include "base/entry_point.h"
#include "call/dialling.h"
#include "platform/posix/headless_terminal.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/termios_serial_port.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/time_source.h"
#include "time_base.h"
#include "time_call_program.h"

namespace horodial::bench {

namespace {

namespace chr = std::chrono;

// The clock of the program's own starts this far behind the service.
constexpr auto kClockBehind = chr::minutes{7} + chr::milliseconds{431};

// A text too long for the buffer is cut, and still ends in a null.
void SayProblem(PtyCallOutcome& outcome, const char* text) {
  std::snprintf(outcome.problem, sizeof outcome.problem, "%s", text);
}

void SayProblem(PtyCallOutcome& outcome, const char* text, int number) {
  std::snprintf(outcome.problem, sizeof outcome.problem, "%s %d", text, number);
}

// Where the rows of a run without a terminal go: nowhere.
class NullOutput {
 public:
  NullOutput() : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
  ~NullOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  NullOutput(const NullOutput&) = delete;
  NullOutput& operator=(const NullOutput&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The call from the dial command to its end; what stopped it, if anything.
void PlaceCall(Program& program, PtyCallOutcome& outcome) {
  // What is caught here ends as text in the outcome, so OnePtyCall still takes its times and
  // closes the line.
  try {
    DialService(program);
  } catch (const Failure& failure) {
    SayProblem(outcome, "failure", failure.number);
  } catch (const NoKeyCanCome&) {
    SayProblem(outcome, "waited for a key at step", program.console.step);
  } catch (const ContinueAt& next) {
    SayProblem(outcome, "left for entry point", static_cast<int>(next.point));
  } catch (const std::exception& error) {
    // Copied, as the exception's own text may not outlive this handler.
    SayProblem(outcome, error.what());
  }
}

// The step the setting made and the sample it came from.
void Record(const Program& program, const sim::SimClock& clock, UtcInstant clockStart,
            chr::nanoseconds clockAhead, PtyCallOutcome& outcome) {
  // A problem already noted is kept, since it tells why the clock was not set.
  if (clock.Sets().empty() || !program.call.sample) {
    if (outcome.problem[0] == '\0') SayProblem(outcome, "the clock was not set");
    return;
  }
  const sim::SimClock::ClockSet& set = clock.Sets().front();
  // The start plus set.at is what the clock would have shown without the setting. If that is
  // 12:00:00.000 and the clock is set to 12:07:00.431, the step is 420,431 ms.
  outcome.stepNs = (set.to - (clockStart + set.at)).count();
  outcome.announcedNs = program.call.sample->announced.time_since_epoch().count();
  outcome.clockAheadNs = clockAhead.count();
  outcome.result.set = true;
}

}  // namespace

PtyCallOutcome OnePtyCall(const std::string& slavePath, chr::seconds shift,
                          const std::string& lockDir) {
  // Locals are destroyed in reverse order, so the signal guard, time source, clock and line
  // outlast the waiter, platform and program built on them.
  posix::SignalGuard signals;
  sim::RealTimeSource time;
  const TimeBase base = TimeBase::Capture(time);
  const chr::nanoseconds clockAhead = shift - kClockBehind;
  // The clock shows its start plus the source's time, so the source's reading at the capture is
  // taken off. With a shift of 10 minutes the clock runs 179.569 s ahead of the host, which is 7
  // minutes and 431 ms behind the service.
  const UtcInstant clockStart = base.realAt + clockAhead - base.sourceAt;
  sim::SimClock clock(time, clockStart);
  posix::TermiosSerialPort line(slavePath, "", {}, posix::CarrierSource::kAuto, "/sys", lockDir);
  const NullOutput nowhere;
  posix::HeadlessTerminal terminal(nowhere.Fd());
  posix::HeadlessWaiter waiter(signals, line);
  sim::MemoryFiles files;
  sim::RecordingSpeaker silence(time);
  Platform platform{terminal, terminal, clock, waiter, files, line, silence};
  Program program(platform);
  PrepareTimeCall(program);
  PtyCallOutcome outcome;
  try {
    line.Open(1);
  } catch (const Failure& failure) {
    SayProblem(outcome, "could not open the line: failure", failure.number);
    // The result keeps its defaults: not set, and no time used.
    return outcome;
  }
  // Taken after the line is open, so opening it is not counted. The process clock includes the
  // port's reader thread, which a thread clock would miss, but also whatever else runs in this
  // process meanwhile.
  const double cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  const auto wallStart = chr::steady_clock::now();
  PlaceCall(program, outcome);
  outcome.result.cpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  outcome.result.wallMs =
      chr::duration<double, std::milli>(chr::steady_clock::now() - wallStart).count();
  Record(program, clock, clockStart, clockAhead, outcome);
  line.Close();
  return outcome;
}

}  // namespace horodial::bench
