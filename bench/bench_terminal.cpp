// The cost of the manual terminal and of the menu: the program in an 80x25
// pseudo-terminal on the real terminal backend, its serial port the slave
// of a pseudo-terminal pair whose master this benchmark drives. A small
// responder answers the modem commands of the start with OK; then, in the
// terminal, varied 60-character lines arrive at 120 characters a second
// for 20 s, then a burst at full speed. For each part: CPU % of a core,
// bytes written to the user's terminal per received character, wakeups a
// second and per character, system calls per character. The program runs
// on a clock of its own: the machine's clock is never set.
//
//   bench_terminal [terminal|menu|all] [PROGRAM]
//     PROGRAM  another build of the program to measure, for a before and
//              after (the one built beside the benchmark by default)

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "process_figures.h"
#include "program_run.h"
#include "pty_pair.h"
#include "pty_screen.h"

namespace {

using horodial::bench::ProcessFigures;
using horodial::bench::ReadProcessFigures;
using horodial::bench::SyscallCount;
using horodial::e2e::Millis;
using horodial::e2e::PtyScreen;
using horodial::e2e::ScratchDir;
using Clock = std::chrono::steady_clock;

constexpr int kCharsPerSecond = 120;
constexpr int kLineLength = 60;
constexpr Millis kPacedFor{20000};
constexpr Millis kMenuFor{60000};
constexpr int kBurstLines = 40;
constexpr Millis kStartTimeout{15000};

std::string gProgram = HORODIAL_BINARY;

// The program with a settings file, its port the pair's slave, on a clock
// of its own.
struct Run {
  explicit Run(const std::string& port)
      : dir(horodial::e2e::FilesFor(horodial::e2e::SettingsFile::kPresent)),
        pty({gProgram, "--clock=virtual", "--com1=" + port}, 25, 80, dir.Path()) {}
  ScratchDir dir;
  PtyScreen pty;
};

// Answers every command line the program sends with OK, until stopped.
class Responder {
 public:
  explicit Responder(int masterFd) : fd_(masterFd), thread_([this] { Run(); }) {}
  ~Responder() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    char buffer[256];
    while (!stop_) {
      pollfd fds{fd_, POLLIN, 0};
      if (poll(&fds, 1, 50) <= 0) continue;
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\r') (void)!write(fd_, "\r\nOK\r\n", 6);
      }
    }
  }

  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Line n of the received text: 58 characters that differ from line to
// line, then CR LF.
std::string Line(int n) {
  static const std::string kWords =
      "time signal UTC mark seconds modem carrier line offset day year ";
  std::string text = std::to_string(n) + " ";
  for (std::size_t i = static_cast<std::size_t>(n) * 7; text.size() < kLineLength - 2; ++i) {
    text += kWords[i % kWords.size()];
  }
  return text + "\r\n";
}

void WriteAll(int fd, std::string_view bytes, PtyScreen& pty) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    } else {
      pty.ReadFor(Millis{1});  // the slave's input is full: let the program read
    }
  }
}

struct Figures {
  double seconds = 0;
  double cpuMillis = 0;
  long long wakeups = 0;
  long long preempted = 0;
  std::size_t bytes = 0;
  std::optional<long long> syscalls;
};

class Window {
 public:
  explicit Window(PtyScreen& pty)
      : pty_(pty), syscalls_(pty.Pid()), start_(Clock::now()), bytes_(pty.BytesRead()) {
    before_ = ReadProcessFigures(pty.Pid()).value_or(ProcessFigures{});
  }
  Figures Close() {
    const ProcessFigures after = ReadProcessFigures(pty_.Pid()).value_or(before_);
    Figures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    figures.cpuMillis = after.cpuMillis - before_.cpuMillis;
    figures.wakeups = after.wakeups - before_.wakeups;
    figures.preempted = after.preempted - before_.preempted;
    figures.bytes = pty_.BytesRead() - bytes_;
    figures.syscalls = syscalls_.Stop();
    return figures;
  }

 private:
  PtyScreen& pty_;
  SyscallCount syscalls_;
  Clock::time_point start_;
  std::size_t bytes_;
  ProcessFigures before_;
};

void Report(const char* what, const Figures& f, std::size_t chars) {
  std::printf("%s: %.1f s\n", what, f.seconds);
  std::printf("  CPU: %.1f ms, %.2f%% of one core\n", f.cpuMillis, f.cpuMillis / f.seconds / 10.0);
  std::printf("  wakeups: %lld, %.1f a second", f.wakeups, f.wakeups / f.seconds);
  if (chars > 0) std::printf(", %.2f per received character", double(f.wakeups) / chars);
  std::printf(" (and %lld times put off the CPU)", f.preempted);
  std::printf("\n  bytes to the terminal: %zu", f.bytes);
  if (chars > 0) {
    std::printf(", %.2f per received character (%zu received)", double(f.bytes) / chars, chars);
  }
  std::printf("\n  system calls: ");
  if (!f.syscalls) {
    std::printf("not counted (perf unavailable)\n");
  } else if (chars > 0) {
    std::printf("%lld, %.2f per received character\n", *f.syscalls, double(*f.syscalls) / chars);
  } else {
    std::printf("%lld, %.1f a second\n", *f.syscalls, *f.syscalls / f.seconds);
  }
}

bool WaitForMenu(PtyScreen& pty) {
  if (pty.WaitForText("Esc to exit program", kStartTimeout)) return true;
  std::printf("the menu did not show; screen:\n%s", pty.ScreenText().c_str());
  return false;
}

// Paced lines: each character at its own moment, the program's output read
// meanwhile.
std::size_t SendPaced(PtyScreen& pty, int fd, Millis length) {
  const auto start = Clock::now();
  const auto gap = std::chrono::nanoseconds(1'000'000'000 / kCharsPerSecond);
  std::size_t sent = 0;
  for (int n = 0; Clock::now() - start < length; ++n) {
    for (char c : Line(n)) {
      const auto due = start + gap * static_cast<long long>(sent);
      const auto wait = std::chrono::ceil<Millis>(due - Clock::now());
      if (wait > Millis::zero()) pty.ReadFor(wait);
      WriteAll(fd, std::string_view(&c, 1), pty);
      ++sent;
    }
  }
  pty.ReadFor(Millis{300});
  return sent;
}

int RunTerminal() {
  horodial::pty_peer::PtyPair line;
  Responder responder(line.MasterFd());
  Run run(line.SlavePath());
  PtyScreen& pty = run.pty;
  if (!WaitForMenu(pty)) return 1;
  pty.Type("M");
  if (!pty.WaitForText("to Close Terminal", kStartTimeout)) {
    std::printf("the terminal did not open; screen:\n%s", pty.ScreenText().c_str());
    return 1;
  }
  responder.Stop();
  pty.ReadFor(Millis{500});
  std::printf("manual terminal, %d characters a second of %d-character lines:\n", kCharsPerSecond,
              kLineLength);
  Window paced(pty);
  const std::size_t chars = SendPaced(pty, line.MasterFd(), kPacedFor);
  Report("paced", paced.Close(), chars);
  std::string burst;
  for (int n = 0; n < kBurstLines; ++n) burst += Line(1000 + n);
  Window fast(pty);
  WriteAll(line.MasterFd(), burst, pty);
  const std::string last = Line(1000 + kBurstLines - 1).substr(0, 20);
  const bool shown = pty.WaitForText(last, Millis{10000});
  pty.ReadFor(Millis{300});
  Report("burst at full speed", fast.Close(), burst.size());
  if (!shown) std::printf("  the burst's last line did not show\n");
  std::printf(
      "goals: under 3 bytes and at most 1.2 wakeups a received character, under 1.5%% "
      "of a core\n");
  pty.Signal(SIGTERM);
  pty.WaitForExit(Millis{5000});
  return 0;
}

int RunMenu() {
  horodial::pty_peer::PtyPair line;
  Responder responder(line.MasterFd());
  Run run(line.SlavePath());
  PtyScreen& pty = run.pty;
  if (!WaitForMenu(pty)) return 1;
  pty.ReadFor(Millis{1500});
  Window menu(pty);
  pty.ReadFor(kMenuFor);
  Report("menu", menu.Close(), 0);
  std::printf("goal: one wakeup a second\n");
  pty.Signal(SIGTERM);
  pty.WaitForExit(Millis{5000});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "all";
  if (argc > 2) gProgram = argv[2];
  if (part != "terminal" && part != "menu" && part != "all") {
    std::fprintf(stderr, "usage: bench_terminal [terminal|menu|all] [PROGRAM]\n");
    return 2;
  }
  int status = 0;
  if (part != "menu") status |= RunTerminal();
  if (part != "terminal") status |= RunMenu();
  return status;
}
