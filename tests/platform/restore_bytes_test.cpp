/*
 * Checks the bytes that put a terminal back in order, built from four optional strings in a fixed
 * sequence with ANSI defaults for those missing, and the removal of terminfo padding marks from
 * such strings.
 */
#include "platform/posix/restore_bytes.h"

#include <gtest/gtest.h>

namespace horodial::posix {
namespace {

TEST(EmergencyRestoreBytes, UsesTheTerminalsOwnStringsInOrder) {
  const LeavingStrings xterm{"\x1b[?1049l\x1b[23;0;0t", "\x1b(B\x1b[m", "\x1b[?12l\x1b[?25h",
                             "\x1b[?1l\x1b>"};
  EXPECT_EQ(EmergencyRestoreBytes(xterm),
            "\x1b[?1049l\x1b[23;0;0t\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1l\x1b>");
}

// Without an alternate screen to leave, the program's screen stays in
// view and the cursor goes to the start of the row below it.
TEST(EmergencyRestoreBytes, FallsBackToAnsiWhereStringsAreMissing) {
  EXPECT_EQ(EmergencyRestoreBytes(LeavingStrings{}), "\x1b[0m\x1b[25;1H\n\x1b[?25h\x1b[?1l\x1b>");
  // Only the last string is missing, so only the keypad default is added, and no cursor move
  // appears because the first string is present.
  LeavingStrings noKeypad{"\x1b[?1049l", "\x1b[m", "\x1b[?25h", std::nullopt};
  EXPECT_EQ(EmergencyRestoreBytes(noKeypad), "\x1b[?1049l\x1b[m\x1b[?25h\x1b[?1l\x1b>");
  LeavingStrings linuxConsole{std::nullopt, "\x1b[m\x0f", "\x1b[?25h\x1b[?0c", std::nullopt};
  EXPECT_EQ(EmergencyRestoreBytes(linuxConsole),
            "\x1b[m\x0f\x1b[25;1H\n\x1b[?25h\x1b[?0c\x1b[?1l\x1b>");
}

TEST(WithoutPadding, DropsPaddingMarksOnly) {
  // A mark runs from "$<" to the next ">". A lone "$" or an unclosed "$<" is ordinary text and
  // stays.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"\x1b[m$<2>", "\x1b[m"}, {"$<5*/>\x1b[H\x1b[2J", "\x1b[H\x1b[2J"}, {"a$<1>b$<20>c", "abc"},
      {"cost $5", "cost $5"},   {"open $<no end", "open $<no end"},       {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(WithoutPadding(in), out) << in;
}

}  // namespace
}  // namespace horodial::posix
