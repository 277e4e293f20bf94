// Idle cost of the program: started in an 80x25 pseudo-terminal on the
// simulated modem and watched while it holds one screen. Reports the CPU
// time the child used and the bytes it wrote to the terminal, in total and
// second by second with what the screen showed; for the menu, also how soon
// each new second shows.
//
//   bench_title_hold [title|missing|menu]
//     title    the title, from its first frame to the end of the pause
//     missing  the screen for a missing settings file, held 10 s
//     menu     the main menu, held 10 s

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_screen.h"
#include "title_picture.h"

namespace {

using horodial::e2e::MenuClock24;
using horodial::e2e::Millis;
using horodial::e2e::PtyScreen;
using Clock = std::chrono::steady_clock;

constexpr Millis kTitleTimeout{10000};
constexpr Millis kTitlePause{2400};
constexpr Millis kMenuTimeout{15000};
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

// One line a second (the last one shorter when the hold is not whole
// seconds), so a burst of output shows where it falls; the CPU time from
// the scheduler's nanoseconds, as a second holds only a few clock ticks.
void HoldSecondBySecond(PtyScreen& pty, Millis hold) {
  int second = 0;
  for (Millis left = hold; left > Millis::zero(); left -= kStep) {
    const Millis step = std::min(left, kStep);
    const auto cpu = ScheduledMillis(pty.Pid());
    const std::size_t bytes = pty.BytesRead();
    pty.ReadFor(step);
    const auto cpuAfter = ScheduledMillis(pty.Pid());
    const double used = cpu && cpuAfter ? *cpuAfter - *cpu : -1;
    std::printf("  second %2d (%4lld ms): %5zu bytes, %7.3f ms CPU, screen: %s\n", ++second,
                static_cast<long long>(step.count()), pty.BytesRead() - bytes, used,
                Headline(pty).c_str());
  }
}

// The shown second is the clock's reading in hundredths rounded to the
// nearest second, a half going to the even neighbour: an even second shows
// from .50 into the second before it, an odd one from .51. How long after
// that moment each change reaches the terminal, over some changes.
void MeasureSecondChanges(PtyScreen& pty, int changes) {
  std::vector<double> lags;
  for (int i = 0; i < changes; ++i) {
    const std::string shown = MenuClock24(pty);
    if (!pty.WaitUntil([&] { return MenuClock24(pty) != shown; }, Millis{2000})) break;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double intoSecond = static_cast<double>(now.tv_nsec) / 1e9;
    const std::string text = MenuClock24(pty);
    const int second = text.size() == 8 ? std::atoi(text.c_str() + 6) : 0;
    const double changesAt = second % 2 == 0 ? 0.50 : 0.51;
    lags.push_back(std::fmod(intoSecond - changesAt + 1.0, 1.0) * 1000.0);
  }
  if (lags.empty()) {
    std::printf("the menu clock did not change\n");
    return;
  }
  std::sort(lags.begin(), lags.end());
  std::printf(
      "new second shown %.1f ms (median) / %.1f ms (worst) after the rounded reading "
      "changes, over %zu changes (goal under 20 ms)\n",
      lags[lags.size() / 2], lags.back(), lags.size());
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

void ReportHold(PtyScreen& pty, Millis hold) {
  const auto cpuBefore = CpuMillis(pty.Pid());
  const auto schedBefore = ScheduledMillis(pty.Pid());
  const std::size_t bytesBefore = pty.BytesRead();
  const auto holdStart = Clock::now();
  HoldSecondBySecond(pty, hold);
  const double held = Seconds(Clock::now() - holdStart);
  const std::size_t bytes = pty.BytesRead() - bytesBefore;
  std::printf("held %.1f s\n", held);
  ReportCpu("utime+stime", cpuBefore, CpuMillis(pty.Pid()), held);
  ReportCpu("schedstat", schedBefore, ScheduledMillis(pty.Pid()), held);
  std::printf("bytes written to the terminal: %zu, %.0f a second\n", bytes, bytes / held);
}

bool Wait(PtyScreen& pty, const char* text, Millis timeout) {
  if (pty.WaitForText(text, timeout)) return true;
  std::printf("'%s' did not show; screen:\n%s", text, pty.ScreenText().c_str());
  return false;
}

int Run(const std::string& screen) {
  using horodial::e2e::ProgramRun;
  using horodial::e2e::SettingsFile;
  const bool missing = screen == "missing";
  // A clock of its own: the machine's clock is never set.
  ProgramRun run({"--clock=virtual"}, 25, 80,
                 missing ? SettingsFile::kAbsent : SettingsFile::kPresent);
  PtyScreen& pty = run.pty;
  if (screen == "title") {
    if (!Wait(pty, horodial::e2e::kTitleTagLine, kTitleTimeout)) return 1;
    ReportHold(pty, kTitlePause);
  } else if (missing) {
    if (!Wait(pty, "Esc to exit HORODIAL", kTitleTimeout)) return 1;
    ReportHold(pty, kHold);
  } else {
    if (!Wait(pty, "Esc to exit program", kMenuTimeout)) return 1;
    pty.ReadFor(kStep);
    ReportHold(pty, kHold);
    MeasureSecondChanges(pty, 20);
  }
  EndProgram(pty);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screen = argc > 1 ? argv[1] : "menu";
  if (screen != "title" && screen != "missing" && screen != "menu") {
    std::fprintf(stderr, "usage: bench_title_hold [title|missing|menu]\n");
    return 2;
  }
  return Run(screen);
}
