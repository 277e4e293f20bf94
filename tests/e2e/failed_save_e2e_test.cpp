// Saves on a full file system keep what was to be saved: the settings
// typed in the editor and the captured text of an information call, with a
// second try and a copy in the state folder offered; and a hang-up in the
// terminal saves the capture there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "main_menu_reading.h"
#include "private_mount.h"
#include "program_run.h"

namespace horodial::e2e {
namespace {

constexpr Millis kCallTimeout{30000};

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The program on a full tmpfs holding the start-up settings file.
class FullDiskRun {
 public:
  FullDiskRun()
      : dir_(ScratchDir::Files{{"seed/HD340.DAT", kSettingsFileText}}),
        unavailable_(PrivateMountUnavailable(dir_.Path())) {
    std::filesystem::create_directories(dir_.Path() + "/full");
    if (!unavailable_.empty()) return;
    pty_.emplace(InPrivateMount(dir_.Path() + "/full", dir_.Path() + "/seed/HD340.DAT",
                                MountState::kFull, HorodialCommand({"--simulate"})),
                 25, 80, dir_.Path());
  }
  const std::string& Unavailable() const { return unavailable_; }
  PtyScreen& Pty() { return *pty_; }
  std::string OnTheDisk(const std::string& name) const { return InCwdOf(pty_->Pid(), name); }
  std::string StateCopy(const std::string& name) const {
    return dir_.Path() + "/" + kStateHomeFolder + "/horodial/" + name;
  }

 private:
  ScratchDir dir_;
  std::string unavailable_;
  std::optional<PtyScreen> pty_;
};

// The information call from the menu, its text captured in the terminal.
void CaptureTheInformationCall(PtyScreen& pty) {
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  pty.Type("G");
  ASSERT_TRUE(pty.WaitForText("SEND CONTROL-D TO HANG UP.", kCallTimeout)) << pty.ScreenText();
  ASSERT_TRUE(pty.WaitForQuiet(Millis{500}, kReactTimeout));  // its line end too
}

void ExpectTheQuestion(const PtyScreen& pty, const std::string& what, const std::string& file,
                       const std::string& copy) {
  EXPECT_TRUE(pty.ScreenContains(what + " not saved: Disk full")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("in '" + file + "'")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("R to try again")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("S to save it in '" + copy + "'")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Esc to go on without saving")) << pty.ScreenText();
}

TEST(FailedSaveE2e, SettingsOnAFullDiskAreKeptAndTheCopyIsUsed) {
  FullDiskRun run;
  if (!run.Unavailable().empty()) GTEST_SKIP() << run.Unavailable();
  PtyScreen& pty = run.Pty();
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  pty.Type("r");
  ASSERT_TRUE(pty.WaitForText("IDENTIFICATION STRING", kReactTimeout)) << pty.ScreenText();
  pty.Type("new/x/y");
  ASSERT_TRUE(pty.WaitForText("NEW/X/Y", kReactTimeout)) << pty.ScreenText();
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitForText("Current: NEW/X/Y", kReactTimeout)) << pty.ScreenText();
  pty.Type(std::string(6, '\r'));  // the other fields and the zero seconds as they were
  ASSERT_TRUE(pty.WaitForText("Press Number of Time-Standard", kReactTimeout)) << pty.ScreenText();
  pty.Type("4");
  ASSERT_TRUE(pty.WaitForText("Settings not saved: Disk full", kReactTimeout)) << pty.ScreenText();
  const std::string copy = run.StateCopy("HD340.DAT");
  ExpectTheQuestion(pty, "Settings", "HD340.DAT", copy);
  pty.Type("r");  // the disk is still full: asked again
  ASSERT_TRUE(pty.WaitForQuiet(Millis{300}, kReactTimeout));
  ExpectTheQuestion(pty, "Settings", "HD340.DAT", copy);
  pty.Type("s");
  ASSERT_TRUE(pty.WaitForText("Settings saved in '" + copy + "'", kReactTimeout))
      << pty.ScreenText();
  // The restart loads the copy: the menu shows the standard typed.
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Central Daylight")) << pty.ScreenText();
  const std::string saved = FileText(copy);
  EXPECT_NE(saved.find("\"NEW/X/Y\"\r\n"), std::string::npos) << saved;
  EXPECT_TRUE(saved.ends_with("\r\n4\r\n0\r\n")) << saved;
  EXPECT_EQ(FileText(run.OnTheDisk("HD340.DAT")), kSettingsFileText);
  // No temporary file is left on the disk.
  EXPECT_EQ(Names(run.OnTheDisk("")), (std::set<std::string>{"HD340.DAT", "fill"}));
  pty.Type("\x1b");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << pty.ScreenText();
  EXPECT_EQ(status->code, 0);
}

// The capture of an information call: the save fails, the disk gets room,
// and the second try writes the capture where it belongs.
TEST(FailedSaveE2e, CaptureOnAFullDiskIsKeptUntilTheSecondTry) {
  FullDiskRun run;
  if (!run.Unavailable().empty()) GTEST_SKIP() << run.Unavailable();
  PtyScreen& pty = run.Pty();
  ASSERT_NO_FATAL_FAILURE(CaptureTheInformationCall(pty));
  pty.Type("\x1B");
  ASSERT_TRUE(pty.WaitForText(" Save Capture Buffer to Disk ? (Y/N) ", kReactTimeout));
  pty.Type("y");
  ASSERT_TRUE(pty.WaitForText("Captured data not saved: Disk full", kReactTimeout))
      << pty.ScreenText();
  ExpectTheQuestion(pty, "Captured data", "usnocap1.txt", run.StateCopy("usnocap1.txt"));
  ASSERT_EQ(::unlink(run.OnTheDisk("fill").c_str()), 0);
  pty.Type("r");
  ASSERT_TRUE(pty.WaitForText(" Captured data saved in 'usnocap1.txt' ", kReactTimeout))
      << pty.ScreenText();
  const std::string file = FileText(run.OnTheDisk("usnocap1.txt"));
  EXPECT_TRUE(file.starts_with("Recorded - ")) << file;
  EXPECT_TRUE(file.ends_with("\r\nSEND CONTROL-D TO HANG UP.\r\n")) << file;
  EXPECT_FALSE(std::filesystem::exists(run.StateCopy("usnocap1.txt")));
}

TEST(FailedSaveE2e, HangUpInTheTerminalSavesTheCaptureInTheStateFolder) {
  ProgramRun run;
  PtyScreen& pty = run.pty;
  ASSERT_NO_FATAL_FAILURE(CaptureTheInformationCall(pty));
  pty.Signal(SIGHUP);
  const auto status = pty.WaitForExit(kCallTimeout);
  ASSERT_TRUE(status.has_value()) << pty.ScreenText();
  EXPECT_EQ(status->code, 128 + SIGHUP);
  const std::string copy = run.dir.Path() + "/" + kStateHomeFolder + "/horodial/usnocap1.txt";
  const std::string file = FileText(copy);
  EXPECT_TRUE(file.starts_with("Recorded - ")) << file;
  EXPECT_NE(file.find("\r\nNOTICES\r\n"), std::string::npos) << file;
  EXPECT_TRUE(file.ends_with("\r\nSEND CONTROL-D TO HANG UP.\r\n")) << file;
  EXPECT_NE(pty.Output().find("horodial: ended by signal 1; captured data saved in '" + copy + "'"),
            std::string::npos)
      << pty.ScreenText();
  EXPECT_FALSE(std::filesystem::exists(run.dir.Path() + "/usnocap1.txt"));
}

}  // namespace
}  // namespace horodial::e2e
