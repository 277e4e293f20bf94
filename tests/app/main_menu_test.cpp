// The main menu on the simulated machine: its screen cell by cell, the
// running clocks, the seconds marker, the ticks and the keys.

#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "clock/tone_table.h"
#include "platform/sim/sim_world.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::RowText;

std::string Rep(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }

// Runs MainMenu directly on a simulated world. Start builds world, platform and program; then keys
// are queued, MainMenu runs until a command key, and the test reads the last frame, the tones or
// the recorded frames.
class MainMenuTest : public ::testing::Test {
 protected:
  // Builds everything anew, so a test may start several times, each with its own clock and an
  // empty list of tones. Settings are filled in by hand, as no file is read here.
  void Start(const sim::LocalDateTime& at) {
    world = std::make_unique<sim::SimWorld>(at);
    platform = std::make_unique<Platform>(world->platform());
    program = std::make_unique<Program>(*platform);
    program->console.colours = ColourDisplayScheme();
    program->settings.record = DefaultSettings();
    program->settings.record.zoneName = "Eastern Daylight";
    program->trap.installed = true;
    program->console.screen.SetWindowWhole();  // as the menu is entered
  }

  // Runs the menu until the key, pressed after the delay, returns from it.
  std::string RunWithKeyAfter(Delay after, std::string key = "A") {
    // The key is queued before the call because MainMenu does not return until one ends it. The
    // delay is added to the simulated time, so it counts from entry to the menu.
    world->keyboard.Press(std::move(key), world->time.Now() + after);
    MainMenu(*program);
    return program->console.lastKey;
  }

  const ScreenFrame& Frame() { return program->console.screen.Frame(); }

  std::unique_ptr<sim::SimWorld> world;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Program> program;
};

TEST_F(MainMenuTest, ScreenAtNoonCellByCell) {
  Start({1989, 7, 4, 12, 0, 0, 0});
  RunWithKeyAfter(milliseconds(100));
  const ScreenFrame& f = Frame();
  const std::string side = "\xB3" + Rep(77, ' ') + "\xB3 ";
  const std::string title = " HORODIAL - Time from the U.S. Naval Observatory ";
  EXPECT_EQ(RowText(f, 1), "\xD5" + Rep(14, '\xCD') + title + Rep(14, '\xCD') + "\xB8 ");
  EXPECT_EQ(RowText(f, 2), side);
  // This layout puts the 24-hour time at column 25 and the 12-hour time at column 62, the columns
  // the later tests read.
  EXPECT_EQ(RowText(f, 3), "\xB3" + Rep(8, ' ') + "24 Hour Format 12:00:00" + Rep(14, ' ') +
                               "12 Hour Format 12:00:00 PM" + Rep(6, ' ') + "\xB3 ");
  EXPECT_EQ(RowText(f, 5, 1, 20), "\xB3        0    5    1");
  EXPECT_EQ(RowText(f, 5, 69, 72), " 60 ");
  // Second n of the scale stands at column 10 + n: 0 at 10, 5 at 15, 60 at 70. Every fifth second
  // has the mark 0x18, the others 0x16.
  EXPECT_EQ(RowText(f, 6, 10, 21), "\x18\x16\x16\x16\x16\x18\x16\x16\x16\x16\x18\x16");
  EXPECT_EQ(RowText(f, 6, 70, 71), "\x18 ");
  EXPECT_EQ(RowText(f, 8),
            "\xB3" + Rep(23, ' ') + "Today is -   Tuesday 07-04-1989" + Rep(23, ' ') + "\xB3 ");
  EXPECT_EQ(RowText(f, 10, 5, 36),
            "\xD5" + Rep(9, '\xCD') + "\x11 Options \x10" + Rep(10, '\xCD') + "\xB8");
  EXPECT_EQ(RowText(f, 10, 44, 75),
            "\xD5" + Rep(6, '\xCD') + "\x11 Configuration \x10" + Rep(7, '\xCD') + "\xB8");
  EXPECT_EQ(RowText(f, 11, 5, 36), "\xB3   Automatic Dialup/Time-set  \xB3");
  EXPECT_EQ(RowText(f, 11, 44, 75), "\xB3   Eastern Daylight Time      \xB3");
  EXPECT_EQ(RowText(f, 13, 44, 75), "\xB3   Modem Port COM1:           \xB3");
  // The prefix field is 15 columns wide and padded with blanks, so the default prefix must not be
  // longer.
  EXPECT_EQ(RowText(f, 15, 44, 75),
            "\xB3   Dial Prefix " + program->settings.record.dialString +
                Rep(15 - static_cast<int>(program->settings.record.dialString.size()), ' ') +
                "\xB3");
  EXPECT_EQ(RowText(f, 17, 44, 75), "\xB3   Countdown Delay NOT ACTIVE \xB3");
  EXPECT_EQ(RowText(f, 19, 5, 36), "\xB3   Esc to exit program        \xB3");
  EXPECT_EQ(RowText(f, 19, 44, 75), "\xB3   [S]ound ON                 \xB3");
  EXPECT_EQ(RowText(f, 20, 5, 36), "\xD4" + Rep(30, '\xCD') + "\xBE");
  EXPECT_EQ(RowText(f, 25), "\xC0" + Rep(77, '\xC4') + "\xD9 ");
  EXPECT_FALSE(f.cursorVisible);

  // Colours by role.
  const ColourScheme c = ColourDisplayScheme();
  auto colour = [&](int row, int column) {
    return ColourPair{f.At(row, column).fg, f.At(row, column).bg};
  };
  // The scheme's background may hold the blink bit as well; the frame shows only the low three
  // bits.
  const ColourPair shownNormal{c.normalColour.fg, c.normalColour.bg & 7};
  EXPECT_EQ(colour(1, 1), c.highlightColour);
  EXPECT_EQ(colour(2, 40), c.highlightColour);
  EXPECT_EQ(colour(25, 80), c.highlightColour);  // the cleared screen takes the highlight
  EXPECT_EQ(colour(3, 10), shownNormal);
  EXPECT_EQ(colour(3, 25), c.clockColour);
  EXPECT_EQ(colour(3, 62), c.clockColour);
  EXPECT_EQ(colour(8, 25), shownNormal);
  EXPECT_EQ(colour(8, 38), c.clockColour);
  EXPECT_EQ(colour(10, 15), (ColourPair{c.highlightColour.fg, 1}));
  EXPECT_EQ(colour(11, 9), c.clockColour);  // the key letter
  EXPECT_EQ(colour(11, 10), c.highlightColour);
  EXPECT_EQ(colour(19, 9), c.clockColour);
  EXPECT_EQ(colour(19, 11), c.clockColour);  // "Esc"
  EXPECT_EQ(colour(19, 12), c.highlightColour);
  EXPECT_EQ(colour(10, 51), c.panelColour);
  EXPECT_EQ(colour(15, 60), c.panelColour);
  EXPECT_EQ(colour(6, 10), c.inverseColour);
  EXPECT_EQ(colour(6, 11), shownNormal);
  EXPECT_EQ(colour(5, 15), shownNormal);
  EXPECT_EQ(colour(22, 40), c.creditColour);
  EXPECT_EQ(colour(24, 40), c.creditColour);
}

// The colours each role shows on the menu, on a colour and on a monochrome
// display: a cell of each role against the colours the screen must have.
TEST_F(MainMenuTest, RolesShowTheirColoursOnBothDisplays) {
  struct Case {
    const char* role;
    int row;
    int column;
    ColourPair colour;
    ColourPair mono;
  };
  // The colours are written out as numbers, not taken from the scheme, so a changed scheme fails
  // here, though the cell by cell test, which reads the scheme, could still pass.
  const Case cases[] = {
      {"normal (blink bit not shown)", 3, 10, {14, 1}, {7, 0}},
      {"inverse", 6, 10, {0, 7}, {0, 7}},
      {"highlight", 1, 1, {14, 4}, {15, 0}},
      {"panel", 10, 51, {11, 5}, {7, 0}},
      {"clock", 3, 25, {15, 4}, {7, 0}},
      {"credit", 22, 40, {11, 4}, {7, 0}},
  };
  for (const bool monochrome : {false, true}) {
    Start({1989, 7, 4, 12, 0, 0, 0});
    program->console.colours = monochrome ? MonochromeScheme() : ColourDisplayScheme();
    RunWithKeyAfter(milliseconds(100));
    for (const Case& c : cases) {
      const Cell& cell = Frame().At(c.row, c.column);
      EXPECT_EQ((ColourPair{cell.fg, cell.bg}), monochrome ? c.mono : c.colour)
          << c.role << (monochrome ? " monochrome" : " colour");
    }
  }
}

TEST_F(MainMenuTest, ClockTextsAtTheTurnsOfTheDay) {
  struct Case {
    sim::LocalDateTime at;
    const char* text24;
    const char* text12;
  };
  // Noon is 12 PM and the hour after midnight is 12 AM; 13 becomes 01 with its leading zero, and
  // 22 becomes 10.
  const Case cases[] = {
      {{1989, 7, 4, 12, 0, 0, 0}, "12:00:00", "12:00:00 PM"},
      {{1989, 7, 4, 0, 30, 0, 0}, "00:30:00", "12:30:00 AM"},
      {{1989, 7, 4, 23, 59, 59, 0}, "23:59:59", "11:59:59 PM"},
      {{1989, 7, 4, 13, 5, 7, 0}, "13:05:07", "01:05:07 PM"},
      {{1989, 7, 4, 22, 5, 7, 0}, "22:05:07", "10:05:07 PM"},
      {{1989, 7, 4, 9, 5, 7, 0}, "09:05:07", "09:05:07 AM"},
      {{1989, 7, 4, 11, 59, 59, 49}, "11:59:59", "11:59:59 AM"},  // 49 hundredths round down
  };
  for (const Case& c : cases) {
    Start(c.at);
    // A key after 1 ms leaves the last row at 59.491 seconds, still below the half at which the
    // shown second would change.
    RunWithKeyAfter(milliseconds(1));
    EXPECT_EQ(RowText(Frame(), 3, 25, 32), c.text24);
    EXPECT_EQ(RowText(Frame(), 3, 62, 72), c.text12);
  }
}

TEST_F(MainMenuTest, MarkerFillsFromTheSecondOfEntryAndResetsAtTheMinute) {
  Start({1989, 7, 4, 12, 0, 40, 0});
  RunWithKeyAfter(milliseconds(6200));  // to 12:00:46.2
  const ScreenFrame& f = Frame();
  // Entered at second 40 and left in second 46, the marker fills columns 50 to 56. Earlier seconds
  // stay unfilled, since the menu was not running then, and column 57 is second 47, not yet
  // reached.
  for (int column = 11; column <= 49; ++column) EXPECT_EQ(f.At(6, column).bg, 1) << column;
  for (int column = 50; column <= 56; ++column) EXPECT_EQ(f.At(6, column).bg, 7) << column;
  EXPECT_EQ(f.At(6, 57).bg, 1);
  EXPECT_EQ(f.At(6, 55).ch, 0x18);  // second 45
  EXPECT_EQ(f.At(6, 54).ch, 0x16);

  Start({1989, 7, 4, 12, 0, 58, 0});
  RunWithKeyAfter(milliseconds(3200));  // to 12:01:01.2
  const ScreenFrame& g = Frame();
  // 58 + 3.2 runs to 61.2, so seconds 0 and 1 are filled, and columns 68 and 69, which stand for
  // seconds 58 and 59, must be clear again.
  EXPECT_EQ(g.At(6, 10).bg, 7);
  EXPECT_EQ(g.At(6, 11).bg, 7);  // second 1 of the new minute
  for (int column = 12; column <= 70; ++column) EXPECT_EQ(g.At(6, column).bg, 1) << column;
}

TEST_F(MainMenuTest, TicksEverySecondWithTheToneOfTheSecond) {
  Start({1989, 7, 4, 12, 0, 13, 0});
  RunWithKeyAfter(seconds(48));  // 12:00:13 to 12:01:01
  const auto& tones = world->speaker.Tones();
  ASSERT_EQ(tones.size(), 49U);  // the second of entry, 14 to 59, 0 and 1
  // Turns the frequency back into the timer divisor. Adding 0.5 before the cast rounds to the
  // nearest whole number, so a tiny error in the division does not yield one less.
  auto divisorAt = [&](std::size_t i) {
    return static_cast<int>(kTimerInputHz / tones[i].frequencyHz + 0.5);
  };
  // Tone i belongs to second 13 + i, so 47 is second 60, shown as 0. Seconds 15 and 30 share one
  // tone, the full minute has another, and 13 and 1 take the plain one.
  EXPECT_EQ(divisorAt(0), ToneFor(0).Divisor());   // second 13
  EXPECT_EQ(divisorAt(2), ToneFor(1).Divisor());   // second 15
  EXPECT_EQ(divisorAt(17), ToneFor(1).Divisor());  // second 30
  EXPECT_EQ(divisorAt(47), ToneFor(2).Divisor());  // second 0
  EXPECT_EQ(tones[47].length, ToneFor(2).Length());
  EXPECT_EQ(divisorAt(48), ToneFor(0).Divisor());
  // One tick a second, each as the displayed second changes.
  const auto apart = tones[48].startedAt - tones[47].startedAt;
  // A second apart, give or take the hundredth by which a half goes to the
  // even neighbour.
  EXPECT_NEAR(std::chrono::duration<double>(apart).count(), 1.0, 0.0125);
  EXPECT_FALSE(world->speaker.Sounding());
}

// A machine with nothing to sound on: the ticks cost no sleep, so the menu
// waits once a second and nothing more.
TEST_F(MainMenuTest, WithoutASoundDeviceTheTicksTakeNoSleep) {
  // Sounds tells the menu that no tone can be heard; StartTone only counts, which lets the test
  // show it was never called.
  struct SilentSpeaker final : Speaker {
    void StartTone(double, Delay) override { ++started; }
    void StopTone() override {}
    bool Sounds() override { return false; }
    int started = 0;
  } silent;
  struct WaitCounter final : sim::WaitObserver {
    void OnWait(bool) override { ++waits; }
    int waits = 0;
  } counter;
  Start({1989, 7, 4, 12, 0, 13, 0});
  // The same simulated parts with the speaker replaced. The program was built on the old platform,
  // so it has to be built again and set up by hand as in Start.
  platform =
      std::make_unique<Platform>(Platform{world->display, world->keyboard, world->clock,
                                          world->waiter, world->files, world->serial, silent});
  program = std::make_unique<Program>(*platform);
  program->console.colours = ColourDisplayScheme();
  program->settings.record = DefaultSettings();
  program->trap.installed = true;
  program->console.screen.SetWindowWhole();
  world->waiter.SetObserver(&counter);
  RunWithKeyAfter(seconds(10) + milliseconds(200));
  EXPECT_EQ(silent.started, 0);
  // The seconds 13 to 23 and the one with the key.
  EXPECT_LE(counter.waits, 12);
  // The lower limit shows that the menu still waits through the seconds and does not drop the wait
  // together with the tones.
  EXPECT_GE(counter.waits, 10);
  EXPECT_NE(RowText(Frame(), 3).find("12:00:23"), std::string::npos) << "the clock still runs";
}

TEST_F(MainMenuTest, SoundKeyTogglesTheTicksAndOnlyTheSoundLine) {
  Start({1989, 7, 4, 12, 0, 0, 0});
  // The time given to Press counts from Start; 1100 ms lies after the tick of second 1 and before
  // second 2.
  world->keyboard.Press("s", milliseconds(1100));
  RunWithKeyAfter(seconds(3));  // second 1 ticked; 2 and 3 were silent
  EXPECT_EQ(RowText(Frame(), 19, 48, 58), "[S]ound 0FF");
  EXPECT_EQ(world->speaker.Tones().size(), 1U);
  EXPECT_EQ(Frame().At(6, 12).bg, 7);  // the marker goes on without sound
  EXPECT_EQ(RowText(Frame(), 17, 48, 69), "Countdown Delay NOT AC");

  // Entered again, the menu starts with sound on; S twice brings it back.
  world->keyboard.Press("S", seconds(4) + milliseconds(100));
  // The first run ended at 3 seconds, so the off key at 4.1, this on key at 5.1 and the A at 7.1
  // all fall in the second run.
  world->keyboard.Press("s", seconds(5) + milliseconds(100));
  // Tones gather over both runs of the menu, so only the increase counts.
  const std::size_t before = world->speaker.Tones().size();
  world->keyboard.Press("A", seconds(7) + milliseconds(100));
  MainMenu(*program);
  EXPECT_EQ(RowText(Frame(), 19, 48, 58), "[S]ound ON ");
  // Ticks at entry (second 3) and at 4, then silence at 5, then 6 and 7.
  EXPECT_EQ(world->speaker.Tones().size() - before, 4U);
}

TEST_F(MainMenuTest, CommandKeysReturnAndOthersOnlyBeep) {
  const std::pair<std::string, std::string> keys[] = {{"a", "A"}, {"g", "G"},       {"m", "M"},
                                                      {"r", "R"}, {"\x1B", "\x1B"}, {"A", "A"}};
  for (const auto& [pressed, returned] : keys) {
    Start({1989, 7, 4, 12, 0, 0, 0});
    EXPECT_EQ(RunWithKeyAfter(milliseconds(10), pressed), returned);
  }
  Start({1989, 7, 4, 12, 0, 0, 0});
  // The length 2 is needed for the keys that begin with a zero byte; without it the string would
  // end before its first character. Such a key is two bytes but one press.
  for (const std::string& other :
       std::vector<std::string>{"x", "1", std::string("\0;", 2), std::string("\0H", 2), "\r"}) {
    world->keyboard.Press(other, milliseconds(100));
  }
  RunWithKeyAfter(milliseconds(200), "G");
  // Five presses, five beeps: a two-byte key beeps once, and G, which returns, does not beep.
  EXPECT_EQ(Frame().bellCount, 5U);
}

TEST_F(MainMenuTest, DateChangesJustAfterMidnight) {
  Start({1989, 7, 4, 23, 59, 58, 0});
  world->display.RecordFrames();
  RunWithKeyAfter(seconds(4));
  // The weekday starts at column 38 whatever its length, so Wednesday pushes the date right and
  // column 56 cuts off the last digit of the year.
  EXPECT_EQ(RowText(Frame(), 8, 38, 56), "Wednesday 07-05-198");
  EXPECT_EQ(RowText(Frame(), 3, 25, 32), "00:00:02");
  // The old date must show in at least one frame, and no frame at 00:00:02 may still show it. The
  // two seconds before that are left open, so the date may follow the clock a little late.
  bool sawOldDate = false;
  for (const ScreenFrame& shown : world->display.Recorded()) {
    if (RowText(shown, 8, 38, 44) == "Tuesday") sawOldDate = true;
    if (RowText(shown, 3, 25, 32) == "00:00:02") {
      EXPECT_EQ(RowText(shown, 8, 38, 46), "Wednesday");
    }
  }
  EXPECT_TRUE(sawOldDate);
}

TEST_F(MainMenuTest, LongDialPrefixRunsOnPastTheEdge) {
  Start({1989, 7, 4, 12, 0, 0, 0});
  program->settings.record.dialString = "ATDT" + Rep(36, '9');
  program->settings.record.countdownDelay = -1;
  RunWithKeyAfter(milliseconds(10));
  // 4 + 36 = 40 characters from column 60: 21 fit up to column 80, ATDT and 17 nines, and the
  // other 19 run on at the start of row 16.
  EXPECT_EQ(RowText(Frame(), 15, 60, 80), "ATDT" + Rep(17, '9'));
  EXPECT_EQ(RowText(Frame(), 16, 1, 19), Rep(19, '9'));
  EXPECT_EQ(RowText(Frame(), 17, 48, 69), "Countdown Delay ACTIVE");
}

// Steps of 599 seconds, one short of ten minutes, vary the seconds as well as the minutes and
// hours. Eleven is 8 for the time, a blank and AM or PM.
TEST(MenuClockText, TwelveHourFormAlwaysTakesElevenColumns) {
  for (std::int32_t t = 0; t < 86400; t += 599) EXPECT_EQ(Clock12Text(t).size(), 11U) << t;
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

// On the simulated world the credits say that nothing real is touched.
TEST(MainMenuCredits, SayWhenTheWorldIsSimulated) {
  for (const bool simulated : {false, true}) {
    testing::ProgramRunner runner;
    runner.PutDefaultSettingsFile();
    // Set before the run, so that the menu draws its credits by it.
    runner.TheProgram().app.simulated = simulated;
    ASSERT_TRUE(runner.RunUntilText("Esc to exit program"));
    const std::string credit = testing::RowText(runner.Screen(), 24);
    EXPECT_NE(
        credit.find(simulated
                        ? "Simulated modem and time service: this machine's clock is not touched"
                        : "Runs on a real modem, or on the built-in simulator"),
        std::string::npos)
        << credit;
  }
}

}  // namespace
}  // namespace horodial
