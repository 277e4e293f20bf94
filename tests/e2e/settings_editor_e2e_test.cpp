// A first start in an empty directory: the missing-settings screen, the
// settings editor with typed values, the time-standard screen, then the
// main menu showing them and the settings file on disk.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_screen.h"

namespace horodial::e2e {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The input bar's cells as the terminal shows them.
std::string DarkShades(int count) {
  std::string shades;
  for (int i = 0; i < count; ++i) shades += "\u2593";
  return shades;
}

class EditorRun {
 public:
  EditorRun() : run_({kFastWorld}, 25, 80, SettingsFile::kAbsent) {}

  // Types the keys, then waits for the text to show.
  void Answer(std::string_view keys, std::string_view text) {
    run_.pty.Type(keys);
    ASSERT_TRUE(run_.pty.WaitForText(text, kReactTimeout))
        << "waiting for " << text << "; screen:\n"
        << run_.pty.ScreenText();
  }

  PtyScreen& Pty() { return run_.pty; }
  // A new file goes to the user's config folder.
  std::string SavedFile() const {
    return ReadWholeFile(run_.dir.Path() + "/" + kConfigHomeFolder + "/horodial/HD340.DAT");
  }
  bool MadeHere() const { return std::ifstream(run_.dir.Path() + "/HD340.DAT").good(); }

 private:
  ProgramRun run_;
};

TEST(SettingsEditorTest, FirstStartWritesTheTypedSettingsAndTheMenuShowsThem) {
  EditorRun editor;
  PtyScreen& pty = editor.Pty();
  ASSERT_TRUE(pty.WaitForText("Return to create /", kStartTimeout)) << pty.ScreenText();
  ASSERT_NO_FATAL_FAILURE(editor.Answer("\r", "Enter new string..(Return for no change)"));
  // The frame may arrive in more than one piece.
  EXPECT_TRUE(
      pty.WaitUntil([&] { return TrimRight(pty.RowText(25)) == DarkShades(70); }, kReactTimeout))
      << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("IDENTIFICATION STRING - (All Caps)")) << pty.ScreenText();
  // Each answer with what shows once the program has taken it.
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"jj smith/a.b.c./anytown us", "JJ SMITH/A.B.C./ANYTOWN US\u2593"},
      {"\r", "Current: JJ SMITH/A.B.C./ANYTOWN US"},
      {"\r", "MODEM WAKE-UP STRING - (Resets Modem)"},
      {"\r", "MODEM SET-UP STRING - (Sets modem defaults)"},
      {"\r", "MODEM DIAL STRING - (Incl Long Distance access codes)"},
      {"ATDT9,13033", "ATDT9,13033\u2593"},
      {"\x7f", "ATDT9,1303\u2593\u2593"},  // the terminal's Backspace
      {"\r", "Current: ATDT9,1303"},
      {"\r", "COMMUNICATIONS PORT NUMBER (COM1 to COM2)"},
      {"2", "Current: COM2:"},
      {"\r", "Does your Computer need 'Zero' seconds setting ? (Y/N)"},
      {"y", "Current: Countdown Delay is ACTIVE"},
      {"\r", "Press Number of Time-Standard you Desire"},
  };
  for (const auto& [keys, shown] : answers) ASSERT_NO_FATAL_FAILURE(editor.Answer(keys, shown));
  pty.Type("5");
  // The save, the pause and the modem set-up on the simulated line.
  const auto menuShowsTheSettings = [&] {
    return MenuShows(pty) && pty.ScreenContains("Mountain Standard Time") &&
           pty.ScreenContains("Modem Port COM2:") && pty.ScreenContains("Dial Prefix ATDT9,1303") &&
           pty.ScreenContains("Countdown Delay ACTIVE");
  };
  ASSERT_TRUE(pty.WaitUntil(menuShowsTheSettings, Millis{12000})) << pty.ScreenText();
  EXPECT_EQ(
      editor.SavedFile(),
      "\"COM2:\"\r\n\"JJ SMITH/A.B.C./ANYTOWN US\"\r\n\"PLS IDENTIFY\"\r\n\"ATZ\"\r\n"
      "\"ATE1F1M1Q0V1S0=0\"\r\n\"ATDT9,1303\"\r\n\"CONNECT\"\r\n\"NO CARRIER\"\r\n5\r\n-1\r\n");

  pty.Type("\x1b");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_EQ(status->code, 0);
}

TEST(SettingsEditorTest, ReturnOnEveryScreenWritesTheStartUpValues) {
  EditorRun editor;
  PtyScreen& pty = editor.Pty();
  ASSERT_TRUE(pty.WaitForText("Return to create /", kStartTimeout)) << pty.ScreenText();
  // The missing-settings screen, five fields, zero seconds, time standard.
  pty.Type(std::string(8, '\r'));
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{12000})) << pty.ScreenText();
  EXPECT_EQ(editor.SavedFile(), kSettingsFileText);
  EXPECT_FALSE(editor.MadeHere());
}

}  // namespace
}  // namespace horodial::e2e
