// Idle cost of the title screen: the program in an 80x25 pseudo-terminal,
// held on its title after the first pause. Reports the CPU time the child
// used and the bytes it wrote to the terminal while nothing changed.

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
  pty.ReadFor(kHold);
  const double held = Seconds(Clock::now() - holdStart);
  const auto cpuAfter = CpuMillis(pty.Pid());
  const auto schedAfter = ScheduledMillis(pty.Pid());
  const std::size_t bytes = pty.BytesRead() - bytesBefore;

  std::printf("held on the title for %.1f s\n", held);
  if (cpuBefore && cpuAfter) {
    const double used = *cpuAfter - *cpuBefore;
    std::printf("child CPU (utime+stime): %.0f ms, %.2f%% of one core (goal under %.0f%%)\n", used,
                used / (held * 10.0), kCpuGoalPercent);
  } else {
    std::printf("child CPU: /proc/%d/stat not readable (did the program end?)\n", pty.Pid());
  }
  if (schedBefore && schedAfter) {
    const double used = *schedAfter - *schedBefore;
    std::printf("child CPU (schedstat): %.3f ms, %.4f%% of one core\n", used, used / (held * 10.0));
  }
  std::printf("bytes written to the terminal: %zu (goal 0)\n", bytes);

  pty.Signal(SIGTERM);
  const auto status = pty.WaitForExit(Millis{3000});
  if (status && status->exited) std::printf("ended on SIGTERM with status %d\n", status->code);
  if (status && status->signalled) std::printf("killed by signal %d\n", status->signal);
  if (!status) std::printf("still running 3 s after SIGTERM\n");
  return 0;
}

}  // namespace

int main() { return Run(); }
