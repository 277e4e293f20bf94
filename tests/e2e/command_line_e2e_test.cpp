// Options that end the program before it takes over the terminal: plain
// lines of text, the right exit status and not one escape sequence.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_screen.h"

namespace horodial::e2e {
namespace {

struct OptionCase {
  std::string name;
  std::vector<std::string> arguments;
  int status;
  std::vector<std::string> shows;  // each on some row
  int lines;                       // non-blank rows; 0: any number
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

int NonBlankRows(const PtyScreen& pty) {
  int count = 0;
  for (int row = 1; row <= pty.Terminal().Rows(); ++row)
    count += !TrimRight(pty.RowText(row)).empty();
  return count;
}

class CommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, PrintsPlainTextAndEnds) {
  const OptionCase& c = GetParam();
  ProgramRun run(c.arguments);
  PtyScreen& pty = run.pty;
  const auto status = pty.WaitForExit(kStartTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, c.status);
  for (const std::string& text : c.shows) EXPECT_TRUE(pty.ScreenContains(text)) << text;
  if (c.lines > 0) {
    EXPECT_EQ(NonBlankRows(pty), c.lines) << pty.ScreenText();
  }
  EXPECT_EQ(pty.Output().find('\x1b'), std::string::npos) << "the terminal was touched";
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        OptionCase{"Help", {"--help"}, 0, {"Usage: horodial", "--show-keys", "--version"}, 0},
        OptionCase{"Version", {"--version"}, 0, {"3.41"}, 1},
        OptionCase{"VersionWithLetters", {"/a", "--version", "r"}, 0, {"3.41"}, 1},
        OptionCase{"UnknownOption", {"--bogus"}, 2, {"--bogus"}, 1},
        OptionCase{"UnknownAfterKnown", {"--show-keys", "--nonsense"}, 2, {"--nonsense"}, 1},
        // Echoed raw, these would clear the screen, ring and start a CSI.
        OptionCase{"UnknownWithControls",
                   {"--x\x1b[2J\x07\x9b\xc2\x9b\xc3\xa9"},
                   2,
                   {"--x^[[2J^G\\x9B\\xC2\\x9B\u00e9"},
                   1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace horodial::e2e
