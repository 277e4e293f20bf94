#pragma once
// What a terminal must look like once the program has ended.

#include <gtest/gtest.h>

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

inline void ExpectBlankScreen(const PtyScreen& pty) {
  for (int row = 1; row <= pty.Terminal().Rows(); ++row) {
    EXPECT_EQ(TrimRight(pty.RowText(row)), "") << "row " << row;
  }
}

}  // namespace horodial::e2e
