// Picks the backends from the long options and runs the program.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/key_viewer.h"
#include "app/main_sequence.h"
#include "app/program.h"
#include "platform/posix/current_dir_files.h"
#include "platform/posix/curses_terminal.h"
#include "platform/posix/poll_waiter.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/tone_speaker.h"
#include "platform/sim/scripted_serial_port.h"

namespace {

constexpr int kUsageError = 2;

int RunOnTerminal(const horodial::CommandLine& line) {
  using namespace horodial;
  posix::SignalGuard signals;
  posix::CursesTerminal terminal;
  posix::SystemClock clock;
  posix::PollWaiter waiter(terminal, signals);
  posix::CurrentDirFiles files;
  // The sequence does not reach the line yet; a silent one stands in until
  // the device backends are wired.
  sim::RealTimeSource lineTime;
  sim::ScriptedSerialPort serial(lineTime);
  posix::ToneSpeaker speaker;  // after the terminal: silent before it is restored
  Platform platform{terminal, terminal, clock, waiter, files, serial, speaker};
  Program program(platform);
  program.commandTail = line.tail;
  if (line.showKeys) {
    RunKeyViewer(program);
    return 0;
  }
  return RunProgram(program);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const horodial::CommandLine line = horodial::ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "horodial: %s\n", line.error.c_str());
    return kUsageError;
  }
  if (line.help) {
    std::fputs(horodial::UsageText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("HORODIAL %s\n", horodial::kVersion);
    return 0;
  }
  try {
    return RunOnTerminal(line);
  } catch (const horodial::EndRequested& end) {
    return 128 + end.signalNumber;
  } catch (const horodial::Failure& failure) {
    std::fprintf(stderr, "horodial: unhandled failure %d\n", failure.number);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "horodial: %s\n", error.what());
  } catch (...) {
    std::fputs("horodial: unexpected error\n", stderr);
  }
  return 1;
}
