#pragma once
// What a terminal must look like once the program has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pty_screen.h"

namespace horodial::e2e {

// Application cursor-key mode (DECCKM) must not outlive the program, or
// the shell's arrow keys arrive in the other form.
inline bool CursorKeyModeLeft(const std::string& output) {
  const std::size_t set = output.rfind("\x1b[?1h");
  const std::size_t reset = output.rfind("\x1b[?1l");
  return set == std::string::npos || (reset != std::string::npos && reset > set);
}

// Normal screen, cursor shown, pen reset, cursor keys in their normal form.
inline void ExpectTerminalRestored(const PtyScreen& pty) {
  EXPECT_FALSE(pty.AltScreen());
  EXPECT_TRUE(pty.CursorVisible());
  EXPECT_TRUE(pty.PenIsDefault());
  EXPECT_TRUE(CursorKeyModeLeft(pty.Output()));
}

inline constexpr int kFrameRows = 25;

// Where the shell's prompt goes once the program has ended with its last
// frame in view: the start of the row below the frame, row 26; on a
// terminal of just 25 rows the bottom row, the frame having scrolled up one.
inline int PromptRow(const PtyScreen& pty) {
  return std::min(kFrameRows + 1, pty.Terminal().Rows());
}

inline void ExpectPromptBelowTheFrame(const PtyScreen& pty) {
  EXPECT_EQ(pty.Cursor().row, PromptRow(pty)) << pty.ScreenText();
  EXPECT_EQ(pty.Cursor().column, 1);
  EXPECT_TRUE(pty.CursorVisible());
  EXPECT_EQ(TrimRight(pty.RowText(PromptRow(pty))), "") << "the prompt's row is not free";
}

// A row of the frame as it showed before the end, to find again after it.
struct FrameRow {
  int row = 0;
  std::string text;
};

// The lowest row with text: above the prompt once the program has ended.
inline FrameRow LowestRowWithText(const PtyScreen& pty) {
  for (int row = kFrameRows; row >= 1; --row) {
    if (!TrimRight(pty.RowText(row)).empty()) return FrameRow{row, pty.RowText(row)};
  }
  return {};
}

// The row is where it was, or a row higher if the frame had to scroll up.
inline void ExpectFrameRowKept(const PtyScreen& pty, const FrameRow& before) {
  const int scrolled = kFrameRows + 1 - PromptRow(pty);
  ASSERT_GE(before.row - scrolled, 1) << "no row with text to follow from row " << before.row;
  EXPECT_EQ(pty.RowText(before.row - scrolled), before.text) << pty.ScreenText();
}

inline void ExpectBlankScreen(const PtyScreen& pty) {
  for (int row = 1; row <= pty.Terminal().Rows(); ++row) {
    EXPECT_EQ(TrimRight(pty.RowText(row)), "") << "row " << row;
  }
}

}  // namespace horodial::e2e
