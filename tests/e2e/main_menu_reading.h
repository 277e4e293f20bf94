#pragma once
// What the tests read off the main menu: whether it is up, and its
// 24-hour clock.

#include <string>

#include "pty_screen.h"

namespace horodial::e2e {

inline constexpr char kMenuTitle[] = " HORODIAL - Time from the U.S. Naval Observatory ";
inline constexpr char kMenuLastOption[] = "Esc to exit program";

inline bool MenuShows(const PtyScreen& pty) {
  return pty.ScreenContains(kMenuTitle) && pty.ScreenContains(kMenuLastOption);
}

// The 24-hour clock, "HH:MM:SS", that follows its label on row 3.
inline std::string MenuClock24(const PtyScreen& pty) {
  const std::string row = pty.RowText(3);
  const std::string label = "24 Hour Format ";
  const auto at = row.find(label);
  return at == std::string::npos ? "" : row.substr(at + label.size(), 8);
}

}  // namespace horodial::e2e
