// The information call of the demo: G at the menu, the service's text in
// the terminal, Esc, the save question, and the capture file on disk.

#include <gtest/gtest.h>

#include <string>

#include "main_menu_reading.h"
#include "program_run.h"

namespace horodial::e2e {
namespace {

constexpr Millis kCallTimeout{30000};

TEST(InfoCallE2e, TerminalShowsTheServiceThenTheCaptureIsSaved) {
  ProgramRun run({kFastWorld});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  pty.Type("G");
  ASSERT_TRUE(pty.WaitForText(" <Esc> to Close Terminal ", kCallTimeout)) << pty.ScreenText();
  EXPECT_NE(pty.RowText(25).find(" <Alt-C>apture On "), std::string::npos) << pty.RowText(25);
  ASSERT_TRUE(pty.WaitForText("SEND CONTROL-D TO HANG UP.", kCallTimeout)) << pty.ScreenText();
  ASSERT_TRUE(pty.WaitForQuiet(Millis{500}, kReactTimeout));  // its line end too
  pty.Type("\x1B");
  ASSERT_TRUE(pty.WaitForText(" Save Capture Buffer to Disk ? (Y/N) ", kReactTimeout))
      << pty.ScreenText();
  pty.Type("y");
  ASSERT_TRUE(pty.WaitForText(" Captured data saved in 'usnocap1.txt' ", kReactTimeout))
      << pty.ScreenText();
  const std::string file = FileText(run.dir.Path() + "/usnocap1.txt");
  EXPECT_TRUE(file.starts_with("Recorded - ")) << file;
  EXPECT_EQ(file.find("\r\n"), std::string("Recorded - HH:MM:SS MM-DD-YYYY").size()) << file;
  EXPECT_NE(file.find("\r\nNOTICES\r\n"), std::string::npos) << file;
  EXPECT_TRUE(file.ends_with("\r\nSEND CONTROL-D TO HANG UP.\r\n")) << file;
}

}  // namespace
}  // namespace horodial::e2e
