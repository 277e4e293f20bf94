// The settings file where it is unusual: on a read-only file system, as a
// link to nothing or to the real file, and with a byte-order mark.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "main_menu_reading.h"
#include "piped_run.h"
#include "private_mount.h"
#include "program_run.h"
#include "query_log.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

constexpr Millis kCallTimeout{30000};

// Nothing is written for a query, so a read-only place is fine.
TEST(SettingsFileE2e, QueryRunsInAFolderOnAReadOnlyMount) {
  ScratchDir dir(ScratchDir::Files{{"seed/HD340.DAT", kSettingsFileText}});
  if (const std::string why = PrivateMountUnavailable(dir.Path()); !why.empty())
    GTEST_SKIP() << why;
  std::filesystem::create_directories(dir.Path() + "/ro");
  const PipedResult run = RunPiped(
      InPrivateMount(dir.Path() + "/ro", dir.Path() + "/seed/HD340.DAT", MountState::kReadOnly,
                     HorodialCommand({"--simulate", kFastWorld, "--query"})),
      dir.Path(), kCallTimeout);
  ExpectQueryLogged(run);
}

// A mark an editor put at the start is passed over: the first item is
// still the port.
TEST(SettingsFileE2e, FileStartingWithAByteOrderMarkReadsAsWithout) {
  ScratchDir dir(
      ScratchDir::Files{{kSettingsFileName, std::string("\xEF\xBB\xBF") + kSettingsFileText}});
  ExpectQueryLogged(
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "--query"}), dir.Path(), kCallTimeout));
}

// A link to nothing is no settings file: the screen that says so comes,
// on a screen cleared of the title.
TEST(SettingsFileE2e, LinkToNothingShowsTheMissingSettingsScreen) {
  ScratchDir dir;
  std::filesystem::create_symlink("nowhere/HD340.DAT", dir.Path() + "/HD340.DAT");
  PtyScreen pty(HorodialCommand({"--simulate"}), 25, 80, dir.Path());
  ASSERT_TRUE(pty.WaitUntil(
      [&] {
        return pty.ScreenContains("A script (ASCII) file named 'HD340.DAT' must") &&
               pty.ScreenContains("Esc to exit HORODIAL");
      },
      kStartTimeout))
      << pty.ScreenText();
  EXPECT_FALSE(pty.ScreenContains(kTitleTagLine)) << pty.ScreenText();
  for (int row : {1, 2, 3, 4, 16, 20, 25}) {
    EXPECT_EQ(TrimRight(pty.RowText(row)), "") << row << "\n" << pty.ScreenText();
  }
  pty.Type("\x1b");
  ASSERT_TRUE(pty.WaitForExit(kReactTimeout).has_value());
}

// A save through a link writes the file it points to and keeps the link.
TEST(SettingsFileE2e, SaveThroughALinkWritesItsTarget) {
  ScratchDir dir(ScratchDir::Files{{"real/settings.dat", kSettingsFileText}});
  const std::string link = dir.Path() + "/HD340.DAT";
  std::filesystem::create_symlink("real/settings.dat", link);
  PtyScreen pty(HorodialCommand({"--simulate"}), 25, 80, dir.Path());
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  pty.Type("r");
  ASSERT_TRUE(pty.WaitForText("IDENTIFICATION STRING", kReactTimeout)) << pty.ScreenText();
  pty.Type(std::string(6, '\r'));  // five fields and the zero-seconds screen
  ASSERT_TRUE(pty.WaitForText("Press Number of Time-Standard", kReactTimeout)) << pty.ScreenText();
  pty.Type("4");
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Central Daylight")) << pty.ScreenText();
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/settings.dat");
  EXPECT_TRUE(FileText(dir.Path() + "/real/settings.dat").ends_with("\r\n4\r\n0\r\n"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() + "/real"),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left beside it
  pty.Type("\x1b");
  ASSERT_TRUE(pty.WaitForExit(kReactTimeout).has_value());
}

}  // namespace
}  // namespace horodial::e2e
