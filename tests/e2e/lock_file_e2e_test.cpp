// The serial device's lock file as the built program keeps it: there with
// the program's PID while the line is open, gone after an ending signal.
// Against the peer, on the host's time.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "main_menu_reading.h"
#include "modem_call_run.h"
#include "program_run.h"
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
