#pragma once
// What the tests read off the main menu: whether it is up, and its
// 24-hour clock, also against a simulated world's time.

#include <chrono>
#include <limits>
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

// A simulated world whose true UTC starts at 12:00:00, 08:00:00 Eastern
// Daylight, the start-up time standard: far enough from midnight for the
// menu clock to be read as seconds of the day; a date after every build
// date, so that its time calls are believed.
inline constexpr char kSimMorning[] = "--sim-utc=2089-07-01T12:00:00";
inline constexpr int kSimMorningSeconds = 8 * 3600;
// The shown second is rounded, and the program starts a little after the
// test notes the time.
inline constexpr double kMenuClockSlack = 1.6;

// How many seconds the menu clock reads behind the world of kSimMorning
// in a program the test started at `started`; NaN when no clock is shown.
inline double MenuClockBehindMorning(const PtyScreen& pty,
                                     std::chrono::steady_clock::time_point started) {
  const std::string text = MenuClock24(pty);
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const int shown = std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
                    std::stoi(text.substr(6, 2));
  const double since =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return kSimMorningSeconds + since - shown;
}

}  // namespace horodial::e2e
