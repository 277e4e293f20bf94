// Idle cost of the program: started in an 80x25 pseudo-terminal, watched
// for ten seconds from the end of the title's first pause. Reports the CPU
// time the child used and the bytes it wrote to the terminal, in total and
// second by second with what the screen showed.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_screen.h"
#include "title_picture.h"

namespace {

using horodial::e2e::Millis;
using horodial::e2e::PtyScreen;
using Clock = std::chrono::steady_clock;

constexpr Millis kTitleTimeout{10000};
constexpr Millis kFirstPause{3500};
constexpr Millis kHold{10000};
constexpr Millis kStep{1000};
constexpr double kCpuGoalPercent = 1.0;

// User plus system CPU time of a process, from /proc/<pid>/stat.
std::optional<double> CpuMillis(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  // After the name: state is field 3, utime field 14, stime field 15.
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::vector<std::string> after{std::istream_iterator<std::string>(fields),
                                 std::istream_iterator<std::string>()};
  if (after.size() < 13) return std::nullopt;
  const double ticks = std::stod(after[11]) + std::stod(after[12]);
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Time on the CPU in nanoseconds where the kernel keeps scheduler
// statistics; finer than the clock ticks of /proc/<pid>/stat.
std::optional<double> ScheduledMillis(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  if (!(file >> nanoseconds)) return std::nullopt;
  return nanoseconds / 1e6;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The first row with text, to say what the screen shows.
std::string Headline(const PtyScreen& pty) {
  for (int row = 1; row <= pty.Terminal().Rows(); ++row) {
    std::string text = horodial::e2e::TrimRight(pty.RowText(row));
    const std::size_t start = text.find_first_not_of(' ');
    if (start != std::string::npos) return text.substr(start);
  }
  return "(blank)";
}

// One line a second, so a burst of output shows where it falls.
void HoldSecondBySecond(PtyScreen& pty) {
  for (int second = 1; second <= kHold / kStep; ++second) {
    const auto cpu = CpuMillis(pty.Pid());
    const std::size_t bytes = pty.BytesRead();
    pty.ReadFor(kStep);
    const auto cpuAfter = CpuMillis(pty.Pid());
    const double used = cpu && cpuAfter ? *cpuAfter - *cpu : -1;
    std::printf("  second %2d: %5zu bytes, %4.0f ms CPU, screen: %s\n", second,
                pty.BytesRead() - bytes, used, Headline(pty).c_str());
  }
}

void ReportCpu(const char* source, std::optional<double> before, std::optional<double> after,
               double held) {
  if (!before || !after) {
    std::printf("child CPU (%s): not readable (did the program end?)\n", source);
    return;
  }
  const double used = *after - *before;
  std::printf("child CPU (%s): %.3f ms, %.4f%% of one core (goal under %.0f%%)\n", source, used,
              used / (held * 10.0), kCpuGoalPercent);
}

void EndProgram(PtyScreen& pty) {
  pty.Signal(SIGTERM);
  const auto status = pty.WaitForExit(Millis{3000});
  if (status && status->exited) std::printf("ended on SIGTERM with status %d\n", status->code);
  if (status && status->signalled) std::printf("killed by signal %d\n", status->signal);
  if (!status) std::printf("still running 3 s after SIGTERM\n");
}

int Run() {
  const auto start = Clock::now();
  horodial::e2e::ProgramRun run;
  PtyScreen& pty = run.pty;
  if (!pty.WaitForText(horodial::e2e::kTitleTagLine, kTitleTimeout)) {
    std::printf("title did not show within %.0f s; screen:\n%s", Seconds(kTitleTimeout),
                pty.ScreenText().c_str());
    return 1;
  }
  std::printf("title shown after %.0f ms, %zu bytes\n", Seconds(Clock::now() - start) * 1000,
              pty.BytesRead());
  pty.ReadFor(kFirstPause);

  const auto cpuBefore = CpuMillis(pty.Pid());
  const auto schedBefore = ScheduledMillis(pty.Pid());
  const std::size_t bytesBefore = pty.BytesRead();
  const auto holdStart = Clock::now();
  HoldSecondBySecond(pty);
  const double held = Seconds(Clock::now() - holdStart);

  std::printf("held %.1f s, from %.1f s after the title\n", held, Seconds(kFirstPause));
  ReportCpu("utime+stime", cpuBefore, CpuMillis(pty.Pid()), held);
  ReportCpu("schedstat", schedBefore, ScheduledMillis(pty.Pid()), held);
  std::printf("bytes written to the terminal: %zu (goal 0 while nothing changes)\n",
              pty.BytesRead() - bytesBefore);
  EndProgram(pty);
  return 0;
}

}  // namespace

int main() { return Run(); }
