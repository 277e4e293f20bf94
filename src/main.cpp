// Picks the backends from the long options and runs the program.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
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
#include "base/build_date.h"
#include "base/visible_text.h"
#include "clock/timing.h"
#include "modem/serial_line.h"
#include "platform/posix/current_dir_files.h"
#include "platform/posix/curses_terminal.h"
#include "platform/posix/file_privilege.h"
#include "platform/posix/headless_terminal.h"
#include "platform/posix/path_probe.h"
#include "platform/posix/poll_waiter.h"
#include "platform/posix/serial_device_check.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/termios_serial_port.h"
#include "platform/posix/tone_speaker.h"
#include "platform/posix/write_all.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/fast_time.h"
#include "platform/sim/fast_waiter.h"
#include "platform/sim/recording_speaker.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/time_source.h"
#include "settings/settings_place.h"
#include "settings/settings_record.h"

namespace {

using namespace horodial;

constexpr int kUsageError = 2;
constexpr int kOutputError = 3;

// Text for standard output, which may be a non-blocking pipe; the errno
// that lost it, or 0.
int Print(const std::string& text) {
  const int error = posix::WriteAll(STDOUT_FILENO, text.data(), text.size());
  return error < 0 ? EIO : error;
}

// A line on standard error. Its text may hold paths, settings or bytes from
// the line: their control characters are made visible.
void Say(const std::string& text) {
  std::fprintf(stderr, "horodial: %s\n", VisibleText(text).c_str());
}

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
  SettingsPlace settingsPlace;
  std::string endMessage;  // the program's last word, for standard error
  int outputError = 0;     // errno of the write that lost standard output
};

// The first of the time-line numbers goes into the settings; the calls
// try the rest after it.
ServiceNumbers NumbersFrom(const CommandLine& line) {
  ServiceNumbers numbers;
  numbers.timeLine =
      line.timeLines.empty() ? std::string(DefaultTimeLine(line.service)) : line.timeLines.front();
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
  program.app.commandTail = line.tail;
  program.app.serviceNumbers = machine.numbers;
  program.settings.place = machine.settingsPlace;
  program.call.options.maxCalls =
      line.maxCalls >= 0 ? line.maxCalls : (terminal ? 0 : kHeadlessMaxCalls);
  program.call.options.query = line.query;
  program.app.simulated = line.simulate && !UsesSystemClock(line);
  program.call.options.lineDelay = std::chrono::milliseconds(std::max(line.lineDelayMs, 0));
  program.call.options.lineDelayGiven = line.lineDelayMs >= 0;
  program.call.options.marksNeeded = line.marks;
  program.call.options.ifUnsynced = line.ifUnsynced;
  program.call.options.force = line.force;
  program.call.options.bounds = StepBounds{BuildDate(), std::chrono::seconds(line.maxStepSeconds)};
  program.call.options.service = line.service;
  program.call.options.timeLines = line.timeLines;
  program.line.logReplies = line.verbose;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Where the settings file is: the command line's, the one here, the
// user's, the system's. The system folder may be pointed elsewhere (for
// tests) only by a run without privileges from its file.
SettingsPlace FindSettings(const CommandLine& line) {
  SettingsLookup lookup;
  lookup.chosenFile = line.settingsFile;
  lookup.home = Environment("HOME");
  lookup.configHome = Environment("XDG_CONFIG_HOME");
  // Relative paths are not XDG's; the default stands in for them.
  if (!lookup.configHome.starts_with('/')) {
    lookup.configHome = lookup.home.starts_with('/') ? lookup.home + "/.config" : "";
  }
  lookup.stateHome = Environment("XDG_STATE_HOME");
  if (!lookup.stateHome.starts_with('/')) {
    lookup.stateHome = lookup.home.starts_with('/') ? lookup.home + "/.local/state" : "";
  }
  // A run as another user (set-user-ID) writes no copies where its caller
  // points.
  if (::getuid() != ::geteuid()) lookup.stateHome.clear();
  const char* systemDir = ::secure_getenv("HORODIAL_SYSTEM_DIR");
  lookup.systemDir = systemDir != nullptr && *systemDir != '\0' ? systemDir : "/etc/horodial";
  return FindSettingsPlace(lookup, SettingsProbe{posix::PathExists, posix::FolderWritable});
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

// The simulated service's time line and ACTS line answer the numbers that
// the dialled digits end with, whatever --time-line says: another number
// reaches nobody.
constexpr char kSimActsLine[] = "4944774";

sim::CircuitDelay CircuitOf(const CommandLine& line) {
  if (line.simLineDelayMs < 0) return {};
  return sim::CircuitDelay{std::chrono::milliseconds(line.simLineDelayMs),
                           std::chrono::milliseconds(line.simLineJitterMs), 1};
}

// The simulated machine's kernel and daemons as --sim-kernel names them.
ClockDiscipline SimDisciplineOf(const std::string& kernel) {
  ClockDiscipline discipline;
  discipline.synchronised = kernel == "synced" || kernel == "daemon";
  discipline.maxError =
      discipline.synchronised ? std::chrono::milliseconds(12) : std::chrono::milliseconds(16000);
  discipline.pll = kernel == "pll";
  if (kernel == "daemon") discipline.daemon = "chronyd";
  return discipline;
}

void Equip(const CommandLine& line, const sim::FaultSet& faults, const SimStart& start,
           Machine& machine) {
  if (line.simulate) {
    machine.service = std::make_unique<sim::TimeService>(
        sim::WorldUtc(machine.worldTime, start.utc),
        sim::TimeServiceNumbers{std::string(kTimeLineNumber), machine.numbers.infoLine,
                                kSimActsLine},
        faults, CircuitOf(line));
    machine.serial = std::make_unique<sim::EmulatedSerialPorts>(
        machine.worldTime, sim::EmulatedPortSetup::Modem(faults, machine.service.get()),
        sim::EmulatedPortSetup::Modem(faults, machine.service.get()));
  } else {
    auto port = std::make_unique<posix::TermiosSerialPort>(
        line.com1, line.com2, posix::SerialTimings{}, CarrierSourceOf(line.carrier), "/sys",
        line.lockDir);
    // The command line's devices are checked already; a settings file's
    // device is checked when it is opened.
    if (posix::HasFilePrivilege()) port->RequireSerialPorts(posix::CheckSerialDevice);
    machine.serial = std::move(port);
  }
  // The line format follows the service: ACTS answers 8 bits without parity.
  machine.serial->SetLineFormat(line.service == ServiceChoice::kNist ? LineFormat::k8N1
                                                                     : LineFormat::k7E1);
  if (UsesSystemClock(line)) {
    machine.clock = std::make_unique<posix::SystemClock>();
  } else {
    // A clock of the program's own starts at the truth unless simulated.
    const sim::UtcTime clockStart = line.simulate ? start.clock : sim::HostUtcNow();
    auto clock =
        std::make_unique<sim::SimClock>(machine.worldTime, clockStart - machine.worldTime.Now());
    if (!line.simKernel.empty()) clock->SetDiscipline(SimDisciplineOf(line.simKernel));
    machine.clock = std::move(clock);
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
  try {
    const int status = RunProgram(program);
    machine.endMessage = program.console.endMessage;
    return status;
  } catch (const EndRequested&) {
    machine.endMessage = program.console.endMessage;  // said once the terminal is restored
    throw;
  }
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
    machine.endMessage = program.console.endMessage;
    return status;
  } catch (const EndRequested& end) {
    machine.endMessage = program.console.endMessage;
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
  for (const std::string& notice : port->Notices()) Say(notice);
  if (!port->LastProblem().empty()) Say(port->LastProblem());
}

int Run(const CommandLine& line, Machine& machine) {
  try {
    return posix::HaveTerminal() ? RunOnTerminal(line, machine) : RunWithoutTerminal(line, machine);
  } catch (const EndRequested& end) {
    return 128 + end.signalNumber;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "horodial: unhandled failure %d\n", failure.number);
  } catch (const std::exception& error) {
    Say(error.what());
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
    Say(line.error);
    return kUsageError;
  }
  if (line.help) {
    std::vector<std::string_view> faults;
    for (const sim::SimFault fault : sim::AllSimFaults()) faults.push_back(sim::NameOf(fault));
    return WithOutputChecked(0, Print(UsageText(faults)));
  }
  if (line.version) {
    return WithOutputChecked(0, Print(VersionText() + "\n"));
  }
  // A settings file named on the command line is where the caller stood.
  CommandLine settled = line;
  if (!settled.settingsFile.empty()) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(settled.settingsFile, ignored);
    if (!absolute.empty()) settled.settingsFile = absolute.string();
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
  machine.settingsPlace = FindSettings(settled);
  Equip(line, faults, start, machine);
  int status = Run(line, machine);
  posix::HoldEndingSignals();  // nothing cuts the hang-up short now
  machine.serial->Close();     // hang up before saying anything more
  ReportLineProblem(machine);
  if (machine.serial->LineMayBeUp()) {
    Say(std::string(kLineMayBeUpEvent));
    if (status == 0 || status == 1) status = kExitLineMayBeUp;
  }
  if (!machine.endMessage.empty()) Say(machine.endMessage);
  return WithOutputChecked(status, machine.outputError);
}
