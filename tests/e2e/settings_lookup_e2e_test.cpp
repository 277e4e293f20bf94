// Where a run finds its settings file: the one named with -f, else the
// one in the current directory, else the user's config folder, else the
// system's; and a device path in it as the modem's port.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "main_menu_reading.h"
#include "piped_run.h"
#include "program_run.h"
#include "pty_peer.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

// A settings file whose port no program knows: the run stops at the link
// opening and names the port on standard error, which tells the files
// apart.
std::string SettingsNamingPort(const std::string& port) {
  std::string text = kSettingsFileText;
  text.replace(text.find("COM1:"), 5, port);
  return text;
}

const std::string kConfigFile = std::string(kConfigHomeFolder) + "/horodial/HD340.DAT";
const std::string kSystemFile = std::string(kSystemFolder) + "/HD340.DAT";

struct LookupCase {
  const char* name;
  ScratchDir::Files files;  // each file's port tells it apart
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* portRead;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class SettingsLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SettingsLookupTest, TheFirstPlaceThatHasTheFileIsRead) {
  const LookupCase& c = GetParam();
  ScratchDir dir(c.files);
  std::vector<std::string> arguments{"--simulate", kFastWorld};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  arguments.push_back("A");
  const PipedResult run =
      RunPiped(HorodialCommand(arguments), dir.Path(), Millis{15000}, {}, {}, c.environment);
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_NE(run.err.find(std::string("names the port \"") + c.portRead + "\""), std::string::npos)
      << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsLookupTest,
    ::testing::Values(
        LookupCase{"HereBeforeTheOthers",
                   {{"HD340.DAT", SettingsNamingPort("HERE")},
                    {kConfigFile, SettingsNamingPort("CONFIG")},
                    {kSystemFile, SettingsNamingPort("SYSTEM")}},
                   {},
                   {},
                   "HERE"},
        LookupCase{"ConfigFolderBeforeTheSystems",
                   {{kConfigFile, SettingsNamingPort("CONFIG")},
                    {kSystemFile, SettingsNamingPort("SYSTEM")}},
                   {},
                   {},
                   "CONFIG"},
        LookupCase{
            "SystemFolderLast", {{kSystemFile, SettingsNamingPort("SYSTEM")}}, {}, {}, "SYSTEM"},
        // A relative HOME stands for no home folder.
        LookupCase{"RelativeHomeIsNoConfigFolder",
                   {{"home/.config/horodial/HD340.DAT", SettingsNamingPort("HOME")},
                    {kSystemFile, SettingsNamingPort("SYSTEM")}},
                   {},
                   {"XDG_CONFIG_HOME=", "HOME=home"},
                   "SYSTEM"},
        LookupCase{"ChosenFileBeforeEveryPlace",
                   {{"HD340.DAT", SettingsNamingPort("HERE")},
                    {"station/mine.dat", SettingsNamingPort("CHOSEN")}},
                   {"-f", "station/mine.dat"},
                   {},
                   "CHOSEN"},
        LookupCase{"ChosenFileIsWhereTheCallerStood",
                   {{"sub/HD340.DAT", SettingsNamingPort("SUB")},
                    {"mine.dat", SettingsNamingPort("CHOSEN")}},
                   {"--settings=mine.dat", "-C", "sub"},
                   {},
                   "CHOSEN"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without XDG_CONFIG_HOME the config folder is HOME's .config.
TEST(SettingsLookupTest, HomeConfigFolderWhenXdgConfigHomeIsUnset) {
  ScratchDir dir({{"home/.config/horodial/HD340.DAT", SettingsNamingPort("HOME")},
                  {kSystemFile, SettingsNamingPort("SYSTEM")}});
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "A"}), dir.Path(), Millis{15000}, {}, {},
               {"XDG_CONFIG_HOME=", "HOME=" + dir.Path() + "/home"});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_NE(run.err.find("names the port \"HOME\""), std::string::npos) << run.err;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file of the Part's form in the current directory is saved where it is,
// byte for byte what it was when nothing was changed, and no other is made.
TEST(SettingsLookupTest, ComOneFileIsSavedInPlaceUnchanged) {
  ProgramRun run;
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{12000})) << pty.ScreenText();
  pty.Type("r");
  ASSERT_TRUE(pty.WaitForText("IDENTIFICATION STRING", kReactTimeout)) << pty.ScreenText();
  pty.Type(std::string(6, '\r'));  // five fields and the zero-seconds screen
  ASSERT_TRUE(pty.WaitForText("Press Number of Time-Standard", kReactTimeout)) << pty.ScreenText();
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{12000})) << pty.ScreenText();
  EXPECT_EQ(ReadWholeFile(run.dir.Path() + "/HD340.DAT"), kSettingsFileText);
  EXPECT_FALSE(std::ifstream(run.dir.Path() + "/" + kConfigFile).good());
  pty.Type("\x1b");
  ASSERT_TRUE(pty.WaitForExit(kReactTimeout).has_value());
}

// The settings file's port may be a device path: the call goes to it with
// no --com1 on the command line.
TEST(SettingsLookupTest, DevicePathInTheSettingsFileIsTheModemsPort) {
  pty_peer::PtyPeer peer;
  ScratchDir dir({{"HD340.DAT", SettingsNamingPort(peer.SlavePath())}});
  const PipedResult run = RunPiped(
      HorodialCommand({"--lock-dir=" + dir.Path(), "--carrier=replies", "--clock=virtual", "A"}),
      dir.Path(), Millis{60000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out << run.err;
  EXPECT_EQ(*run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("clock stepped by"), std::string::npos) << run.out;
  EXPECT_FALSE(peer.Log().received.empty());
}

}  // namespace
}  // namespace horodial::e2e
