// Started where there is no settings file, the program says so after its
// title and Esc leaves it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

constexpr char kMissingFileLine[] = "A script (ASCII) file named 'HD340.DAT' must";
constexpr char kEscLine[] = "Esc to exit HORODIAL";

TEST(MissingSettingsTest, SaysSoAndEscEndsOnABlankScreen) {
  ProgramRun run({}, 25, 80, SettingsFile::kAbsent);
  PtyScreen& pty = run.pty;
  // The frame may arrive in more than one piece: wait for its first and last lines.
  ASSERT_TRUE(pty.WaitUntil(
      [&] { return pty.ScreenContains(kMissingFileLine) && pty.ScreenContains(kEscLine); },
      kStartTimeout))
      << pty.ScreenText();
  EXPECT_FALSE(pty.ScreenContains(kTitleTagLine));

  pty.Type("\x1b");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  ExpectBlankScreen(pty);
}

// A huge settings file (sparse: 20 GB of nothing but zeros) is read only as
// far as its bound: the missing-settings screen comes at once, and the file
// is kept as the backup, not deleted.
TEST(MissingSettingsTest, HugeFileIsReadWithinItsBoundAndKept) {
  ScratchDir dir(ScratchDir::Files{});
  const std::string settings = dir.Path() + "/HD340.DAT";
  const int fd = ::open(settings.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 20LL << 30), 0);
  ::close(fd);
  const auto started = std::chrono::steady_clock::now();
  PtyScreen pty(HorodialCommand({"--simulate"}), 25, 80, dir.Path());
  ASSERT_TRUE(pty.WaitUntil([&] { return pty.ScreenContains(kEscLine); }, kStartTimeout))
      << pty.ScreenText();
  // The title's own pause is 3 s; reading the whole file took minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  struct stat backup {};
  ASSERT_EQ(::stat((dir.Path() + "/HD340.BAK").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_size, 20LL << 30);
  EXPECT_NE(::access(settings.c_str(), F_OK), 0);
  pty.Type("\x1b");
  ASSERT_TRUE(pty.WaitForExit(kReactTimeout).has_value());
}

}  // namespace
}  // namespace horodial::e2e
