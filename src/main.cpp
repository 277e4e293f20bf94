// Picks the backends from the long options and runs the program.

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/key_viewer.h"
#include "app/main_sequence.h"
#include "app/privilege_refusal.h"
#include "app/program.h"
#include "app/usage_text.h"
#include "clock/timing.h"
#include "modem/serial_line.h"
#include "platform/posix/current_dir_files.h"
#include "platform/posix/curses_terminal.h"
#include "platform/posix/file_privilege.h"
#include "platform/posix/headless_terminal.h"
#include "platform/posix/poll_waiter.h"
#include "platform/posix/serial_device_check.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/termios_serial_port.h"
#include "platform/posix/tone_speaker.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/fast_time.h"
#include "platform/sim/fast_waiter.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/time_source.h"
#include "settings/settings_record.h"

namespace {

using namespace horodial;

constexpr int kUsageError = 2;
constexpr int kOutputError = 3;

// The devices outside the terminal, chosen by the options.
struct Machine {
  explicit Machine(int simSpeed)
      : fast(simSpeed != 1),
        fastTime(simSpeed),
        worldTime(fast ? static_cast<const sim::TimeSource&>(fastTime) : realTime) {}
  bool fast;  // --sim-speed: the world runs faster than real time
  sim::RealTimeSource realTime;
  sim::FastTime fastTime;
  const sim::TimeSource& worldTime;
  std::unique_ptr<sim::TimeService> service;
  std::unique_ptr<SerialPort> serial;
  std::unique_ptr<DosClock> clock;
  ServiceNumbers numbers;
  std::string endMessage;  // the program's last word, for standard error
  int outputError = 0;     // errno of the write that lost standard output
};

ServiceNumbers NumbersFrom(const CommandLine& line) {
  ServiceNumbers numbers;
  if (!line.timeLine.empty()) numbers.timeLine = line.timeLine;
  if (!line.infoLine.empty()) numbers.infoLine = line.infoLine;
  return numbers;
}

posix::CarrierSource CarrierSourceOf(CarrierChoice choice) {
  switch (choice) {
    case CarrierChoice::Dcd:
      return posix::CarrierSource::kDcd;
    case CarrierChoice::Replies:
      return posix::CarrierSource::kReplies;
    case CarrierChoice::Auto:
      break;
  }
  return posix::CarrierSource::kAuto;
}

// A program for the run, with what the command line says.
// Without a terminal an unattended run is bounded unless told otherwise:
// a cron job must not pile up runs that never end.
constexpr int kHeadlessMaxCalls = 10;

void Prepare(Program& program, const CommandLine& line, const Machine& machine, bool terminal) {
  program.commandTail = line.tail;
  program.serviceNumbers = machine.numbers;
  program.options.maxCalls =
      line.maxCalls >= 0 ? line.maxCalls : (terminal ? 0 : kHeadlessMaxCalls);
  program.options.query = line.query;
  program.simulated = line.simulate && !UsesSystemClock(line);
  program.options.lineDelay = std::chrono::milliseconds(line.lineDelayMs);
  program.options.marksNeeded = line.marks;
  program.logReplies = line.verbose;
}

// The simulated computer starts this far behind the truth, so the first
// report shows a real adjustment.
constexpr auto kSimClockBehind = std::chrono::seconds(197);

struct SimStart {
  sim::UtcTime utc;
  sim::UtcTime clock;  // what the computer's clock reads, kept in UTC
};

std::optional<sim::UtcTime> SimInstantOption(const std::string& name, const std::string& value) {
  const auto instant = sim::ParseSimUtc(value);
  if (!instant) {
    std::fprintf(stderr, "horodial: %s wants YYYY-MM-DDTHH:MM:SS (UTC), not '%s'\n", name.c_str(),
                 VisibleText(value).c_str());
  }
  return instant;
}

// --sim-utc and --sim-clock, or their defaults; false (with a message) for
// a malformed one.
bool SimStartFrom(const CommandLine& line, SimStart& start) {
  start.utc = sim::HostUtcNow();
  if (!line.simUtc.empty()) {
    const auto utc = SimInstantOption("--sim-utc", line.simUtc);
    if (!utc) return false;
    start.utc = *utc;
  }
  start.clock = start.utc - kSimClockBehind;
  if (!line.simClock.empty()) {
    const auto clock = SimInstantOption("--sim-clock", line.simClock);
    if (!clock) return false;
    start.clock = *clock;
  }
  return true;
}

// Faults by name; false (with a message) for an unknown one.
bool FaultsFrom(const CommandLine& line, sim::FaultSet& faults) {
  for (const std::string& name : line.simFaults) {
    const auto fault = sim::SimFaultNamed(name);
    if (!fault) {
      std::fprintf(stderr, "horodial: unknown --sim-fault '%s' (try --help)\n",
                   VisibleText(name).c_str());
      return false;
    }
    faults.Add(*fault);
  }
  return true;
}

void Equip(const CommandLine& line, const sim::FaultSet& faults, const SimStart& start,
           Machine& machine) {
  if (line.simulate) {
    machine.service = std::make_unique<sim::TimeService>(
        sim::WorldUtc(machine.worldTime, start.utc),
        sim::TimeServiceNumbers{machine.numbers.timeLine, machine.numbers.infoLine}, faults);
    machine.serial = std::make_unique<sim::EmulatedSerialPorts>(
        machine.worldTime, sim::EmulatedPortSetup::Modem(faults, machine.service.get()),
        sim::EmulatedPortSetup::Modem(faults, machine.service.get()));
  } else {
    machine.serial = std::make_unique<posix::TermiosSerialPort>(
        line.com1, line.com2, posix::SerialTimings{}, CarrierSourceOf(line.carrier), "/sys",
        line.lockDir);
  }
  if (UsesSystemClock(line)) {
    machine.clock = std::make_unique<posix::SystemClock>();
  } else {
    // A clock of the program's own starts at the truth unless simulated.
    const sim::UtcTime clockStart = line.simulate ? start.clock : sim::HostUtcNow();
    machine.clock =
        std::make_unique<sim::SimClock>(machine.worldTime, clockStart - machine.worldTime.Now());
  }
}

// The waiter the program uses: the real one, or one that paces a world
// faster than real time.
struct ProgramWaiter {
  ProgramWaiter(Waiter& real, Machine& machine)
      : fast(real, machine.realTime, *machine.serial, machine.fastTime),
        chosen(machine.fast ? static_cast<Waiter&>(fast) : real) {}
  sim::FastWaiter fast;
  Waiter& chosen;
};

int RunOnTerminal(const CommandLine& line, Machine& machine) {
  posix::SignalGuard signals;
  posix::CurrentDirFiles files;
  posix::CursesTerminal terminal;
  posix::ToneSpeaker speaker;  // after the terminal: silent before it is restored
  posix::PollWaiter realWaiter(terminal, signals, *machine.serial);
  ProgramWaiter pacing(realWaiter, machine);
  Waiter& waiter = pacing.chosen;
  Platform platform{terminal, terminal, *machine.clock, waiter, files, *machine.serial, speaker};
  Program program(platform);
  Prepare(program, line, machine, true);
  if (line.showKeys) {
    RunKeyViewer(program);
    return 0;
  }
  const int status = RunProgram(program);
  machine.endMessage = program.endMessage;
  return status;
}

// A world faster than real time stamps the log in its own seconds, from
// the host's time when the world began, so the log reads as at real speed.
void StampInWorldTime(posix::HeadlessTerminal& terminal, const Machine& machine) {
  if (!machine.fast) return;
  const sim::TimeSource& worldTime = machine.worldTime;
  const auto worldBegan = std::chrono::system_clock::now() - worldTime.Now();
  terminal.StampWith([worldBegan, &worldTime] {
    return worldBegan +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(worldTime.Now());
  });
}

// Without a terminal: rows go to standard output as lines, and a wait for
// a key, which can never come, ends the run with a message.
int RunWithoutTerminal(const CommandLine& line, Machine& machine) {
  if (line.showKeys) {
    std::fputs("horodial: --show-keys needs a terminal\n", stderr);
    return kUsageError;
  }
  // A log reader that goes away stops the lines, not the call.
  posix::SignalGuard signals(posix::BrokenPipe::kIgnored);
  posix::CurrentDirFiles files;
  posix::HeadlessTerminal terminal(STDOUT_FILENO, line.verbose);
  StampInWorldTime(terminal, machine);
  posix::HeadlessWaiter realWaiter(signals, *machine.serial);
  ProgramWaiter pacing(realWaiter, machine);
  Waiter& waiter = pacing.chosen;
  sim::RecordingSpeaker silence(machine.worldTime);
  Platform platform{terminal, terminal, *machine.clock, waiter, files, *machine.serial, silence};
  Program program(platform);
  Prepare(program, line, machine, false);
  const struct NoteOutputError {
    const posix::HeadlessTerminal& terminal;
    Machine& machine;
    ~NoteOutputError() { machine.outputError = terminal.OutputError(); }
  } noteOutputError{terminal, machine};
  try {
    const int status = RunProgram(program);
    machine.endMessage = program.endMessage;
    return status;
  } catch (const EndRequested& end) {
    // Closing the line after this hangs up; say so in the log first.
    terminal.LogEvent("ended by signal " + std::to_string(end.signalNumber) +
                      (machine.serial->IsOpen() ? "; hanging up" : ""));
    throw;
  } catch (const NoKeyCanCome&) {
    ShowScreen(program);
    std::fprintf(stderr,
                 "horodial: stopped: waiting for a key, which cannot come without a terminal "
                 "(screen: %s)\n",
                 terminal.ScreenSummary().c_str());
    return 1;
  }
}

// What the serial device had to say, once the terminal is the user's again.
void ReportLineProblem(const Machine& machine) {
  const auto* port = dynamic_cast<const posix::TermiosSerialPort*>(machine.serial.get());
  if (port == nullptr) return;
  for (const std::string& notice : port->Notices()) {
    std::fprintf(stderr, "horodial: %s\n", notice.c_str());
  }
  if (!port->LastProblem().empty()) {
    std::fprintf(stderr, "horodial: %s\n", port->LastProblem().c_str());
  }
}

int Run(const CommandLine& line, Machine& machine) {
  try {
    return posix::HaveTerminal() ? RunOnTerminal(line, machine) : RunWithoutTerminal(line, machine);
  } catch (const EndRequested& end) {
    return 128 + end.signalNumber;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "horodial: unhandled failure %d\n", failure.number);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "horodial: %s\n", error.what());
  } catch (...) {
    std::fputs("horodial: unexpected error\n", stderr);
  }
  return 1;
}

// Standard output that could not be written is said on standard error and
// in the status, unless the run ended for a worse reason.
int WithOutputChecked(int status, int outputError) {
  if (std::fflush(stdout) != 0 && outputError == 0) outputError = errno;
  if (outputError == 0 || outputError == EPIPE) return status;
  std::fprintf(stderr, "horodial: standard output could not be written: %s\n",
               std::strerror(outputError));
  return status == 0 || status == 1 ? kOutputError : status;
}

}  // namespace

int main(int argc, char** argv) {
  // Closed standard descriptors would be taken by the next ones opened.
  posix::FillClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Everything on the command line is checked before anything is opened.
  const CommandLine line =
      ReadCommandLine(arguments, PrivilegeSeam{posix::HasFilePrivilege, posix::CheckSerialDevice});
  if (!line.error.empty()) {
    std::fprintf(stderr, "horodial: %s\n", line.error.c_str());
    return kUsageError;
  }
  if (line.help) {
    std::vector<std::string_view> faults;
    for (const sim::SimFault fault : sim::AllSimFaults()) faults.push_back(sim::NameOf(fault));
    std::fputs(UsageText(faults).c_str(), stdout);
    return WithOutputChecked(0, 0);
  }
  if (line.version) {
    std::printf("%s\n", VersionText().c_str());
    return WithOutputChecked(0, 0);
  }
  if (!line.directory.empty() && ::chdir(line.directory.c_str()) != 0) {
    std::fprintf(stderr, "horodial: cannot work in '%s': %s\n", VisibleText(line.directory).c_str(),
                 std::strerror(errno));
    return kUsageError;
  }
  sim::FaultSet faults;
  SimStart start;
  if (!FaultsFrom(line, faults) || !SimStartFrom(line, start)) return kUsageError;
  Machine machine(line.simSpeed);
  machine.numbers = NumbersFrom(line);
  Equip(line, faults, start, machine);
  int status = Run(line, machine);
  posix::HoldEndingSignals();  // nothing cuts the hang-up short now
  machine.serial->Close();     // hang up before saying anything more
  ReportLineProblem(machine);
  if (machine.serial->LineMayBeUp()) {
    std::fprintf(stderr, "horodial: %s\n", std::string(kLineMayBeUpEvent).c_str());
    if (status == 0 || status == 1) status = kExitLineMayBeUp;
  }
  if (!machine.endMessage.empty())
    std::fprintf(stderr, "horodial: %s\n", machine.endMessage.c_str());
  return WithOutputChecked(status, machine.outputError);
}
