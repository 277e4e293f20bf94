// The program in hostile surroundings: standard descriptors closed, output
// that cannot be written or whose reader has gone, and terminals it
// cannot drive.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "hostile_run.h"
#include "program_run.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "support/case_name.h"
#include "terminal_checks.h"

namespace horodial::e2e {
namespace {

void SleepFor(Millis period) { ::poll(nullptr, 0, static_cast<int>(period.count())); }

std::string FdTarget(pid_t pid, int fd) {
  char target[PATH_MAX] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const ssize_t got = ::readlink(link.c_str(), target, sizeof target - 1);
  return got > 0 ? std::string(target, static_cast<std::size_t>(got)) : "";
}

struct HostileCase {
  std::string name;
  std::vector<std::string> arguments;
  Stream out;
  int status;
  std::string errHas;
  std::string errLacks;
  SettingsFile settings = SettingsFile::kAbsent;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

constexpr char kLost[] = "standard output could not be written: No space left on device";
constexpr char kNoSettings[] = "no settings file: looked for";

class HostileOutputTest : public ::testing::TestWithParam<HostileCase> {};

// Without a settings file the run says where it looked and ends with
// status 6; with one and a silent modem it logs the modem's
// lines and its report. Either way status 3 if the output was lost.
TEST_P(HostileOutputTest, SaysWhatHappenedToTheOutput) {
  const HostileCase& c = GetParam();
  ScratchDir dir(FilesFor(c.settings));
  HostileRun run(HorodialCommand(c.arguments), dir.Path(), Stream::kDevNull, c.out);
  const std::optional<int> status = run.Wait(Millis{15000});
  ASSERT_TRUE(status.has_value()) << "did not end; err:\n" << run.Err();
  EXPECT_EQ(*status, c.status) << run.Err();
  EXPECT_NE(run.Err().find(c.errHas), std::string::npos) << run.Err();
  if (!c.errLacks.empty()) {
    EXPECT_EQ(run.Err().find(c.errLacks), std::string::npos) << run.Err();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, HostileOutputTest,
    ::testing::Values(
        HostileCase{"RunOnDevFull",
                    {"--simulate", kFastWorld, "--verbose", "--sim-fault=silent-modem", "A"},
                    Stream::kDevFull,
                    3,
                    kLost,
                    "",
                    SettingsFile::kPresent},
        HostileCase{"HelpOnDevFull", {"--help"}, Stream::kDevFull, 3, kLost, ""},
        HostileCase{"VersionOnDevFull", {"--version"}, Stream::kDevFull, 3, kLost, ""},
        // The log stops, the run goes on to its own end.
        HostileCase{"LogReaderGone",
                    {"--simulate", "A"},
                    Stream::kReaderGone,
                    6,
                    kNoSettings,
                    "could not be written"}),
    [](const auto& info) { return info.param.name; });

// Closed, descriptors 0 and 1 would be taken by the program's own wake-up
// pipe, its rows written into it and every wait woken at once.
TEST(ClosedDescriptorsTest, RunIdlesAndStillEndsOnSigterm) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  HostileRun run(HorodialCommand({"--simulate", "--sim-fault=silent-modem", "A"}), dir.Path(),
                 Stream::kClosed, Stream::kClosed);
  SleepFor(Millis{1500});  // past the start, waiting for the modem
  EXPECT_EQ(FdTarget(run.Pid(), STDIN_FILENO), "/dev/null");
  EXPECT_EQ(FdTarget(run.Pid(), STDOUT_FILENO), "/dev/null");
  const Millis before = run.CpuTime();
  constexpr Millis kWindow{3000};
  SleepFor(kWindow);
  const Millis used = run.CpuTime() - before;
  EXPECT_LT(used, kWindow / 100) << "CPU used in " << kWindow.count() << " ms: " << used.count();
  ::kill(run.Pid(), SIGTERM);
  const std::optional<int> status = run.Wait(Millis{5000});
  ASSERT_TRUE(status.has_value()) << run.Err();
  EXPECT_EQ(*status, 128 + SIGTERM) << run.Err();
}

class UndrivableTerminalTest : public ::testing::TestWithParam<const char*> {};

// A terminal that cannot place the cursor is refused as an unknown one is,
// before anything is written to it.
TEST_P(UndrivableTerminalTest, IsRefusedWithTheTerminalUntouched) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const std::string term = GetParam();
  PtyScreen pty(HorodialCommand({"--simulate"}), 25, 80, dir.Path(), {"TERM=" + term});
  const auto status = pty.WaitForExit(kStartTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(pty.ScreenContains("cannot drive a terminal of type \"" + term + "\""))
      << pty.ScreenText();
  EXPECT_EQ(pty.Output().find('\x1b'), std::string::npos) << "the terminal was touched";
  ExpectTerminalRestored(pty);
}

// "dumb" has an entry without cursor addressing; the other has no entry.
INSTANTIATE_TEST_SUITE_P(Terminals, UndrivableTerminalTest,
                         ::testing::Values("dumb", "no-such-terminal-type"), testing::TextName{});

}  // namespace
}  // namespace horodial::e2e
