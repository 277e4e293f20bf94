// The serial device's lock file as the built program keeps it: there with
// the program's PID while the line is open, gone after an ending signal;
// and lock files as other programs write them. Against the peer, on the
// host's time.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "main_menu_reading.h"
#include "modem_call_run.h"
#include "piped_run.h"
#include "program_run.h"
#include "pty_peer.h"
#include "scratch_dir.h"
#include "terminal_checks.h"

namespace horodial::e2e {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LockFileTest, HeldWithThePidWhileOpenAndGoneAfterSigterm) {
  ModemCallRun run("UTC");
  const std::string slave = run.modem.SlavePath();
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  const fs::path lock = fs::path(run.dir.Path()) / ("LCK..pts_" + slave.substr(9));
  ASSERT_TRUE(run.pty.WaitUntil([&] { return MenuShows(run.pty); }, kMenuTimeout))
      << run.pty.ScreenText();
  run.PressA();
  ASSERT_TRUE(run.pty.WaitUntil([&] { return fs::exists(lock); }, kCallTimeout))
      << run.pty.ScreenText();
  const std::string pid = std::to_string(run.pty.Pid());
  EXPECT_EQ(Contents(lock), std::string(10 - pid.size(), ' ') + pid + "\n");

  run.pty.Signal(SIGTERM);
  const auto status = run.pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << run.pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 128 + SIGTERM);
  ExpectTerminalRestored(run.pty);
  EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// A PID that names no process: a child that has ended and been reaped.
pid_t EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string Binary(pid_t pid) {
  const std::int32_t value = pid;
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string Padded(pid_t pid) {
  const std::string digits = std::to_string(pid);
  return std::string(10 - std::min<std::size_t>(10, digits.size()), ' ') + digits;
}

struct LockFormatCase {
  const char* name;
  std::string (*contents)();  // made when the test runs
  bool held;                  // by a running process: the port is in use
};

void PrintTo(const LockFormatCase& c, std::ostream* out) { *out << c.name; }

class LockFormatTest : public ::testing::TestWithParam<LockFormatCase> {};

// Lock files as other serial programs write them: a live holder keeps the
// port from the program, a dead one's lock is taken over.
TEST_P(LockFormatTest, ALiveHolderKeepsThePortADeadOneDoesNot) {
  const LockFormatCase& c = GetParam();
  pty_peer::PtyPeer peer;
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const std::string slave = peer.SlavePath();
  const std::string lock =
      dir.Path() + "/LCK..pts_" + slave.substr(std::string("/dev/pts/").size());
  const std::string written = c.contents();
  dir.WriteFile(fs::path(lock).filename().string(), written);
  const PipedResult run =
      RunPiped(HorodialCommand({"--com1=" + slave, "--lock-dir=" + dir.Path(), "--carrier=replies",
                                "--clock=virtual", "--query"}),
               dir.Path(), Millis{60000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  if (c.held) {
    EXPECT_NE(*run.exitCode, 0) << run.out;
    EXPECT_NE(run.err.find("the device is in use by another program"), std::string::npos)
        << run.err;
    EXPECT_EQ(Contents(lock), written) << "the holder's lock was touched";
    EXPECT_TRUE(peer.Log().received.empty()) << "the port was used: " << peer.Log().received;
  } else {
    EXPECT_EQ(*run.exitCode, 0) << run.out << run.err;
    EXPECT_FALSE(fs::exists(lock)) << "the program's own lock is gone at its end";
    EXPECT_FALSE(peer.Log().received.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LockFormatTest,
    ::testing::Values(LockFormatCase{"TenDigitsOfALiveProcess",
                                     [] { return Padded(::getpid()) + "\n"; }, true},
                      LockFormatCase{"WithProgramAndUser",
                                     [] { return Padded(::getpid()) + " minicom root\n"; }, true},
                      LockFormatCase{"LeadingBlanksNoLineEnd",
                                     [] { return "   " + std::to_string(::getpid()); }, true},
                      LockFormatCase{"FourBytesBinary", [] { return Binary(::getpid()); }, true},
                      LockFormatCase{"OfAnEndedProcess",
                                     [] { return Padded(EndedPid()) + " minicom root\n"; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
