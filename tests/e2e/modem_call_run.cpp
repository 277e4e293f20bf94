/*
 * Runs the program on a pseudo-terminal against a scripted modem peer and checks the times it
 * shows against the host's clock. The constructor joins the two through the peer's slave path;
 * after that a test waits for the menu clock, starts a call, reads the time the report shows and
 * returns to the menu. Times are compared as Eastern Daylight seconds of the day, so dates play no
 * part. MarkTimes gives the peer's side of the same call, in the same HH:MM:SS form.
 */
#include "modem_call_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "main_menu_reading.h"
#include "program_run.h"

namespace horodial::e2e {

namespace {

namespace chr = std::chrono;

constexpr char kTimeSetLabel[] = "Computer Time set to:    ";
constexpr char kContinuePrompt[] = "Press any key to continue..";
constexpr double kSecondsPerDay = 86400;

std::string TimeOfDayText(chr::sys_seconds time) {
  const chr::hh_mm_ss<chr::seconds> t{time - chr::floor<chr::days>(time)};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t.hours().count()),
                static_cast<int>(t.minutes().count()), static_cast<int>(t.seconds().count()));
  return text;
}

// Nothing unless the text is eight characters long and parses, so the empty text of a menu without
// a clock is refused.
std::optional<double> SecondsOfDay(const std::string& hhmmss) {
  int h = 0, m = 0, s = 0;
  if (hhmmss.size() != 8 || std::sscanf(hhmmss.c_str(), "%2d:%2d:%2d", &h, &m, &s) != 3) {
    return std::nullopt;
  }
  return h * 3600.0 + m * 60.0 + s;
}

// Eastern Daylight time of day, in seconds, of the host's UTC now plus the shift.
double ShiftedEasternNow(chr::seconds shift) {
  const auto local = chr::system_clock::now() + shift + kEasternDaylight;
  const double seconds = chr::duration<double>(local - chr::floor<chr::days>(local)).count();
  return std::fmod(seconds, kSecondsPerDay);
}

// a - b between two times of day, across midnight the short way.
double DayDifference(double a, double b) {
  // fmod keeps the sign of a - b, so both directions need folding: 00:00:10 against 23:59:50 is 10
  // - 86390 = -86380, which becomes +20.
  double d = std::fmod(a - b, kSecondsPerDay);
  if (d > kSecondsPerDay / 2) d -= kSecondsPerDay;
  if (d < -kSecondsPerDay / 2) d += kSecondsPerDay;
  return d;
}

// The text after the label on the first row that has it.
std::string AfterLabel(const PtyScreen& pty, const std::string& label, std::size_t length) {
  for (int row = 1; row <= pty.Terminal().Rows(); ++row) {
    const std::string text = pty.RowText(row);
    const std::size_t at = text.find(label);
    if (at != std::string::npos) return text.substr(at + label.size(), length);
  }
  return "";
}

}  // namespace

// The command line uses modem and dir, so both must be declared before pty in the class.
ModemCallRun::ModemCallRun(const std::string& zone)
    : dir(FilesFor(SettingsFile::kPresent)),
      pty(HorodialCommand(
              {"--com1=" + modem.SlavePath(), "--lock-dir=" + dir.Path(), "--clock=virtual"}),
          25, 80, dir.Path(), {"TZ=" + zone}) {}

void ModemCallRun::ExpectMenuClock(chr::seconds shift) {
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kMenuTimeout)) << pty.ScreenText();
  // Read just after a change of the shown second, which comes half a
  // second before the second itself (the reading is rounded).
  const std::string before = MenuClock24(pty);
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuClock24(pty) != before; }, Millis{2500}))
      << pty.ScreenText();
  const double expected = ShiftedEasternNow(shift);
  const std::optional<double> shown = SecondsOfDay(MenuClock24(pty));
  ASSERT_TRUE(shown.has_value()) << pty.ScreenText();
  // A second first shows about 0.5 s early, so the difference starts near +0.5 and the limit
  // leaves some 1.5 s for the screen to be read.
  EXPECT_LE(std::abs(DayDifference(*shown, expected)), 1.0)
      << "menu clock " << MenuClock24(pty) << ", expected " << expected << " s into the day\n"
      << pty.ScreenText();
}

// The time comes back through a parameter because ASSERT_TRUE needs a void function; on a timeout
// it is left unchanged.
void ModemCallRun::AwaitTimeSet(std::string& set) {
  ASSERT_TRUE(pty.WaitForText(kTimeSetLabel, kCallTimeout))
      << pty.ScreenText() << "modem received:\n"
      << modem.Log().received;
  set = AfterLabel(pty, kTimeSetLabel, 8);
}

void ModemCallRun::ContinueToMenu() {
  ASSERT_TRUE(pty.WaitForText(kContinuePrompt, kCallTimeout)) << pty.ScreenText();
  pty.Type(" ");
  ASSERT_TRUE(pty.WaitUntil([&] { return !pty.ScreenContains(kContinuePrompt); }, kReactTimeout))
      << pty.ScreenText();
}

std::vector<std::string> MarkTimes(const pty_peer::PeerLog& log, pty_peer::WallTime from,
                                   pty_peer::WallTime to) {
  std::vector<std::string> times;
  for (const pty_peer::MarkRecord& mark : log.marks) {
    // Marks never written are skipped; both ends of the span count.
    if (mark.written && *mark.written >= from && *mark.written <= to) {
      times.push_back(TimeOfDayText(mark.announced + kEasternDaylight));
    }
  }
  return times;
}

}  // namespace horodial::e2e
