// A time call from the connected screen on: the dialogue's acceptance rule,
// setting the clock at the on-time mark, the report, the countdown and the
// dump, against a line whose lines are scripted in virtual time.

#include "call/clock_setting.h"

#include <gtest/gtest.h>

#include "base/ascii_text.h"
#include "call/dialling.h"
#include "call/on_time_mark.h"
#include "call/time_call_dialogue.h"
#include "clock/dos_clock_services.h"
#include "clock/standard_time.h"
#include "clock/timing.h"
#include "platform/sim/sim_world.h"
#include "support/call_pieces.h"
#include "support/call_setup.h"
#include "support/case_name.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::RowText;

using testing::TrimRight;

// A UTC instant on 4 July 1989, the day of the scripted time signals
// (Modified Julian Date 47711, day 185).
UtcInstant On4July1989At(int hour, int minute, int second) {
  return std::chrono::sys_days{std::chrono::year{1989} / 7 / 4} + std::chrono::hours{hour} +
         std::chrono::minutes{minute} + seconds{second};
}

// The local time of an instant in Eastern Daylight Time, with hundredths.
std::string EasternTimeAt(UtcInstant instant) {
  const DosTime t = TimeOfDayIn(instant, 20);
  return TimeOfDayText(DosTime{t.hour, t.minute, t.second, 0}) + "." + ZeroPadded(t.hundredths, 2);
}

class TimeCallTest : public ::testing::Test, protected testing::CallPieces {
 protected:
  // The computer at 22:29:58 on 4 July 1989, Eastern Daylight Time.
  TimeCallTest() : CallPieces({1989, 7, 4, 22, 29, 58, 0}) {
    testing::SetUpForCall(run, line());
    run.settings.record.zoneOffset = 20;
    call.timeSetCall = kTrue;
    // The first plausible mark sets the clock, as in a call with --marks=1.
    call.options.marksNeeded = 1;
    run.console.SetColour(run.console.colours.highlightColour);
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }

  // A line, each character at 1200 bit/s, ending at the given time.
  void LineEndingAt(const std::string& text, Delay end) {
    line().ArriveAtLineSpeed(text, end - std::chrono::microseconds(1'000'000 / 120) * text.size());
  }

  // The on-time mark, its asterisk arriving exactly then.
  void MarkAt(Delay at) {
    line().Arrive("*", at);
    line().ArriveAtLineSpeed("\r\n", at);
  }

  bool AnyFrameShows(std::string_view text) {
    return testing::AnyFrameShows(world.display.Recorded(), text);
  }

  std::vector<std::string> Rows(int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row)
      rows.push_back(TrimRight(RowText(run.console.screen.Frame(), row)));
    return rows;
  }

  int RowOf(std::string_view text) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (RowText(run.console.screen.Frame(), row).starts_with(text)) return row;
    }
    return 0;
  }
};

TEST_F(TimeCallTest, WorkedExampleSetsTheClockAtTheMarkAndReports) {
  LineEndingAt("USNO sign-on\r\n", milliseconds(500));
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));  // the mark: 02:30:45 UTC exactly now
  world.keyboard.Press("x", seconds(20));
  EXPECT_EQ(ServiceConnected(TheCall()), EntryPoint::RestartFromSettings);

  // Set at the mark to 22:30:45 on the previous day; running on since.
  EXPECT_EQ(DateText(TheCall()), "07-03-1989");
  EXPECT_EQ(call.signal.computerTimeBefore, "22:29:59");
  const DosTime now = ClockTimeOfDay(TheCall());
  const double since = std::chrono::duration<double>(world.time.Now() - seconds(1)).count();
  EXPECT_NEAR(SecondsOfDay(now) - (22 * 3600 + 30 * 60 + 45), since, 0.011);
  EXPECT_EQ(line().Sent(), "");  // nothing is sent to the time line
  EXPECT_FALSE(line().IsOpen());
}

TEST_F(TimeCallTest, ReportRowByRow) {
  run.console.screen.SetColour(14, 4);
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.display.RecordFrames();
  world.keyboard.Press("x", seconds(20));
  ServiceConnected(TheCall());
  // The screen as it stood at the Disconnected prompt.
  const ScreenFrame* prompt = nullptr;
  for (const ScreenFrame& f : world.display.Recorded()) {
    if (testing::ScreenShows(f, "Press any key to continue..")) prompt = &f;
  }
  ASSERT_NE(prompt, nullptr);
  int first = 0;
  for (int row = 1; row <= 25; ++row) {
    if (RowText(*prompt, row).starts_with("Computer time was:")) first = row - 1;
  }
  ASSERT_GT(first, 1);
  std::vector<std::string> rows;
  for (int row = first; row <= first + 14; ++row) rows.push_back(TrimRight(RowText(*prompt, row)));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "",
                      "Computer time was:       22:29:59",
                      "Adjusted USNO time is:   22:30:45",
                      "Computer Time set to:    22:30:45",
                      "",
                      "Days & Dates Adjusted to Local Time",
                      "",
                      "Modified Julian Date is: 47710",
                      "Day of this year is:     184",
                      "Computer Date was:    07-04-1989",
                      "Adjusted USN Date is: 07-03-1989",
                      "Computer date set to: 07-03-1989",
                      // The step the setting made: back to the day before.
                      "Clock moved by:          -86354.000 s",
                      "",
                      "       Disconnected",
                  }));
  EXPECT_EQ(prompt->At(first + 5, 1), (Cell{'D', 14, 4}));    // the heading in highlight
  EXPECT_EQ(prompt->At(first + 1, 1), (Cell{'C', 14, 1}));    // the rest in normal colours
  EXPECT_EQ(prompt->At(first + 14, 1), (Cell{' ', 0, 7}));    // the inverse bar
  EXPECT_EQ(prompt->At(first + 14, 28), (Cell{' ', 14, 4}));  // the call's highlight background
  EXPECT_GE(prompt->bellCount, 1U);
  // The banner stays on row 1 above the call's window.
  EXPECT_EQ(TrimRight(RowText(*prompt, 1)),
            std::string(18, '*') + "  Connected to US Naval Observatory " + std::string(17, '*'));
}

struct AcceptanceCase {
  const char* name;
  std::string line;
  bool accepted;
};

class AcceptanceTest : public TimeCallTest, public ::testing::WithParamInterface<AcceptanceCase> {};

TEST_P(AcceptanceTest, OnlyCleanLongLinesAreTaken) {
  LineEndingAt(GetParam().line, milliseconds(900));
  MarkAt(seconds(1));
  LineEndingAt("47711 185 023047 UTC\r\n", milliseconds(2900));
  MarkAt(seconds(3));
  world.keyboard.Press("x", seconds(60));
  ServiceConnected(TheCall());
  EXPECT_EQ(call.signal.secondText, GetParam().accepted ? "45" : "47") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptanceTest,
    ::testing::Values(AcceptanceCase{"Clean", "47711 185 023045 UTC\r\n", true},
                      AcceptanceCase{"NineteenAndReturn", "47711 185 02304 UTC\r\n", false},
                      AcceptanceCase{"Colon", "47711 185 02:30:45 UTC\r\n", false},
                      AcceptanceCase{"LowerCase", "47711 185 023045 utc x\r\n", false},
                      AcceptanceCase{"NoUtc", "47711 185 023045 XYZW\r\n", false}),
    [](const ::testing::TestParamInfo<AcceptanceCase>& info) {
      return std::string(info.param.name);
    });

// A clean line that lost its return to the silence limit is taken, but a
// mark more than 30 seconds after its line is not its mark.
TEST_F(TimeCallTest, CleanLineEndedBySilenceIsTakenButNotAMarkThatLate) {
  world.display.RecordFrames();
  LineEndingAt("47711 185 023045 UTC", milliseconds(900));  // no line end: taken after 30 s
  MarkAt(seconds(32));
  world.keyboard.Press("x", seconds(200));
  ServiceConnected(TheCall());
  EXPECT_TRUE(world.clock.Sets().empty());
  EXPECT_TRUE(
      AnyFrameShows("No usable on-time mark: 1 came faster than the line runs or too late"));
}

TEST_F(TimeCallTest, SilentServiceGivesUpAfterItsReadAndSendsEndOfTransmission) {
  world.keyboard.Press("x", seconds(100));
  EXPECT_EQ(ServiceConnected(TheCall()), EntryPoint::AfterCall);
  EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), "Time Signal NOT Received"));
  EXPECT_TRUE(
      testing::ScreenShows(run.console.screen.Frame(), "Disconnected - Press any key to Continue"));
  EXPECT_EQ(line().Sent(), "\x04\r");
  EXPECT_TRUE(line().IsOpen());  // a failed dialogue leaves the line open
  EXPECT_EQ(DateText(TheCall()), "07-04-1989");
}

struct CountdownCase {
  const char* announced;  // HHMMSS UTC
  const char* setTo;
  double waitAfterMark;  // seconds from the mark until the clock is set
};

class CountdownTest : public TimeCallTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, SetsSecondZeroOfTheNextMinuteAfterTheCount) {
  run.settings.record.countdownDelay = -1;
  world.display.RecordFrames();
  LineEndingAt(std::string("47711 185 ") + GetParam().announced + " UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.keyboard.Press("x", seconds(200));
  ServiceConnected(TheCall());
  EXPECT_EQ(call.signal.secondText, "00");
  ASSERT_EQ(world.clock.Sets().size(), 1U);  // time and date in one setting
  const auto& set = world.clock.Sets().front();
  // The whole minute falls at the mark (1 s) plus the count; the clock set
  // reads that minute at that moment, however late the count ended.
  const Delay minuteAt = seconds(1) + seconds(static_cast<int>(GetParam().waitAfterMark));
  EXPECT_EQ(EasternTimeAt(set.to - (set.at - minuteAt)), GetParam().setTo + std::string(".00"));
  // Set when the count ran out, to the half second the rounding allows.
  EXPECT_NEAR(std::chrono::duration<double>(set.at).count(), 1 + GetParam().waitAfterMark, 0.55);
  EXPECT_FALSE(line().IsOpen());
  bool counted = false;
  for (const ScreenFrame& f : world.display.Recorded()) {
    if (testing::ScreenShows(f, "Communications Line Disconnected") &&
        testing::ScreenShows(f, "Seconds to TIME-SET ")) {
      counted = true;
    }
  }
  EXPECT_TRUE(counted);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, CountdownTest,
    ::testing::Values(CountdownCase{"023045", "22:31:00", 15},
                      CountdownCase{"023059", "22:31:00", 1},
                      // Second 00 waits the whole minute to the minute it advanced to.
                      CountdownCase{"023000", "22:31:00", 60}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) {
      return std::string("Announced") + info.param.announced;
    });

TEST_F(TimeCallTest, ClockSetRightAtTheMarkWithoutTheCountdown) {
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.keyboard.Press("x", seconds(20));
  ServiceConnected(TheCall());
  ASSERT_EQ(world.clock.Sets().size(), 1U);  // time and date in one setting
  const auto& set = world.clock.Sets().front();
  // Set once the return after the asterisk confirmed the mark, to the
  // instant announced (02:30:45 UTC on 4 July 1989) plus the time since.
  EXPECT_GT(set.at, seconds(1));
  EXPECT_LT(set.at, milliseconds(1010));
  EXPECT_EQ(set.to, On4July1989At(2, 30, 45) + (set.at - seconds(1)));
  EXPECT_EQ(EasternTimeAt(set.to), "22:30:45.00");
}

TEST_F(TimeCallTest, LineDelayIsAddedAtTheMark) {
  call.options.lineDelay = milliseconds(120);
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.keyboard.Press("x", seconds(20));
  ServiceConnected(TheCall());
  ASSERT_FALSE(world.clock.Sets().empty());
  const auto& set = world.clock.Sets().front();
  EXPECT_EQ(set.to, On4July1989At(2, 30, 45) + milliseconds(120) + (set.at - seconds(1)));
}

TEST_F(TimeCallTest, RefusedTimeEndsInTheDumpWithTheClockUntouched) {
  run.settings.record.zoneOffset = 0;
  world.display.RecordFrames();
  // Hour 48 is 24 local: past the decoding check, refused by the clock.
  LineEndingAt("47711 185 483045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.keyboard.Press("x", seconds(60));
  ServiceConnected(TheCall());
  EXPECT_TRUE(AnyFrameShows("Hours = 24"));
  EXPECT_TRUE(AnyFrameShows("Time or Date Formulation Failed due to incorrect data"));
  EXPECT_TRUE(world.clock.Sets().empty());
  EXPECT_EQ(DateText(TheCall()), "07-04-1989");
}

TEST_F(TimeCallTest, MissingPrivilegeIsSaidInsteadOfTheDump) {
  world.clock.DenySetting();
  run.console.mode.redialsLeft = 5;
  world.display.RecordFrames();
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.keyboard.Press("x", seconds(20));
  ServiceConnected(TheCall());
  bool said = false;
  for (const ScreenFrame& f : world.display.Recorded()) {
    for (int row = 2; row < 25; ++row) {
      if (!RowText(f, row).starts_with(kNotPermittedLine)) continue;
      said = true;
      EXPECT_EQ(f.At(row, 1).bg, 4);  // in the highlight colours
    }
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(AnyFrameShows("Time or Date Formulation Failed"));
  EXPECT_FALSE(AnyFrameShows("Hours = "));
  EXPECT_EQ(run.console.mode.redialsLeft, 0);  // a repeat would be refused the same way
  EXPECT_EQ(DateText(TheCall()), "07-04-1989");
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

struct NoMarkCase {
  const char* name;
  std::int16_t countdownDelay;
  const char* afterLine;  // what comes where the mark should, 0.1 s after the line
  bool escBeforeMark;
  const char* ending;  // what the screen says at the end of the call
};

class NoMarkTest : public TimeCallTest, public ::testing::WithParamInterface<NoMarkCase> {};

// Without a real on-time mark the clock is left alone and the call ends as
// a failed one; Esc ends it as stopped by the user.
TEST_P(NoMarkTest, LeavesTheClockAndFailsTheCall) {
  const NoMarkCase& c = GetParam();
  run.settings.record.countdownDelay = c.countdownDelay;
  world.display.RecordFrames();
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  if (*c.afterLine != '\0') LineEndingAt(c.afterLine, seconds(1));
  if (c.escBeforeMark) world.keyboard.Press("\x1B", milliseconds(950));
  world.keyboard.Press("x", seconds(200));
  ServiceConnected(TheCall());
  EXPECT_TRUE(world.clock.Sets().empty());
  EXPECT_TRUE(AnyFrameShows(c.ending));
  EXPECT_FALSE(AnyFrameShows("Computer Time set to:"));
  EXPECT_FALSE(AnyFrameShows("Seconds to TIME-SET"));
  if (!c.escBeforeMark) {
    EXPECT_EQ(line().Sent(), "\x04\r");  // the failed call's goodbye
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, NoMarkTest,
    ::testing::Values(NoMarkCase{"NextLineInsteadOfTheMark", 0, "47711 185 023046 UTC\r\n", false,
                                 "Time Signal NOT Received"},
                      NoMarkCase{"Silence", 0, "", false, "Time Signal NOT Received"},
                      NoMarkCase{"MarkWithoutItsReturn", 0, "*", false, "Time Signal NOT Received"},
                      NoMarkCase{"EscBeforeTheMark", 0, "", true, "Stopped by User"},
                      NoMarkCase{"CountdownNextLine", -1, "47711 185 023046 UTC\r\n", false,
                                 "Time Signal NOT Received"},
                      NoMarkCase{"CountdownSilence", -1, "", false, "Time Signal NOT Received"},
                      NoMarkCase{"CountdownEsc", -1, "", true, "Stopped by User"}),
    [](const ::testing::TestParamInfo<NoMarkCase>& info) { return std::string(info.param.name); });

TEST(OnTimeMark, OnlyAnAsteriskLineWithItsReturn) {
  const std::pair<std::string_view, bool> cases[] = {
      {"*\r", true}, {" * \r", true}, {"*", false},    {"**\r", false},
      {"\r", false}, {"", false},     {"x*\r", false}, {"47711 185 023046 UTC\r", false}};
  for (const auto& [reply, mark] : cases) EXPECT_EQ(IsOnTimeMark(reply), mark) << reply;
}

struct LateReadCase {
  const char* name;
  Delay heldUp;  // the program comes to the line this late
};

class LateReadTest : public TimeCallTest, public ::testing::WithParamInterface<LateReadCase> {
 protected:
  // Twelve seconds of lines and marks, from 02:30:40 UTC with its mark at 1 s.
  void TwelveSeconds() {
    for (int second = 0; second < 12; ++second) {
      LineEndingAt("47711 185 0230" + std::to_string(40 + second) + " UTC\r\n",
                   seconds(second) + milliseconds(900));
      MarkAt(seconds(second + 1));
    }
  }

  // The clock as set reads the truth at the moment it was set.
  void ExpectTruth() {
    ASSERT_EQ(world.clock.Sets().size(), 1U);
    const auto& set = world.clock.Sets().front();
    EXPECT_EQ(set.to, On4July1989At(2, 30, 39) + set.at);
  }
};

// Held up while the service went on sending, the program takes the first
// mark all the same: its arrival was stamped when it came, and the clock is
// set to what it announced plus the time since.
TEST_P(LateReadTest, SetsTheTimeAsOfTheMarksArrival) {
  TwelveSeconds();
  world.time.Advance(GetParam().heldUp);
  world.keyboard.Press("x", seconds(60));
  ServiceConnected(TheCall());
  EXPECT_EQ(call.signal.secondText, "40");
  ExpectTruth();
}

INSTANTIATE_TEST_SUITE_P(HeldUp, LateReadTest,
                         ::testing::Values(LateReadCase{"NotAtAll", seconds(0)},
                                           LateReadCase{"TwoAndAHalfSeconds", milliseconds(2500)},
                                           LateReadCase{"EightSeconds", seconds(8)}),
                         [](const ::testing::TestParamInfo<LateReadCase>& info) {
                           return std::string(info.param.name);
                         });

// Held up between the line and its mark.
class HeldUpAfterTheLine : public sim::WaitObserver {
 public:
  explicit HeldUpAfterTheLine(sim::SimWorld& world) : world_(world) {}
  void OnWait(bool) override {
    if (done_ || world_.time.Now() < milliseconds(950)) return;
    done_ = true;
    world_.time.Advance(seconds(5));
  }

 private:
  sim::SimWorld& world_;
  bool done_ = false;
};

TEST_F(LateReadTest, AMarkReadLateStillCountsFromItsArrival) {
  TwelveSeconds();
  HeldUpAfterTheLine holdUp(world);
  world.waiter.SetObserver(&holdUp);
  world.keyboard.Press("x", seconds(60));
  EXPECT_EQ(ServiceConnected(TheCall()), EntryPoint::RestartFromSettings);
  EXPECT_EQ(call.signal.secondText, "40");
  ExpectTruth();
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

// A call from the menu whose step is over the limit: the report, then the
// question on the row after it, and only Y makes the step.
struct QuestionCase {
  const char* name;
  const char* answer;
  const char* lastRow;
  const char* dateAfter;
};

class LargeStepQuestionTest : public TimeCallTest,
                              public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(LargeStepQuestionTest, AsksBeforeTheStep) {
  const QuestionCase& c = GetParam();
  // The worked example: the computer's date a day ahead of the service's.
  call.options.bounds = StepBounds{{}, seconds(1000)};
  LineEndingAt("47711 185 023045 UTC\r\n", milliseconds(900));
  MarkAt(seconds(1));
  world.display.RecordFrames();
  world.keyboard.Press(c.answer, seconds(20));
  world.keyboard.Press("x", seconds(40));
  EXPECT_EQ(ServiceConnected(TheCall()), EntryPoint::RestartFromSettings);
  EXPECT_EQ(DateText(TheCall()), c.dateAfter);
  // The screen as it stood at the Disconnected prompt.
  const ScreenFrame* prompt = nullptr;
  for (const ScreenFrame& f : world.display.Recorded()) {
    if (testing::ScreenShows(f, "Press any key to continue..")) prompt = &f;
  }
  ASSERT_NE(prompt, nullptr);
  int question = 0;
  for (int row = 2; row < kScreenRows; ++row) {
    if (RowText(*prompt, row)
            .starts_with("Step the clock by -86354.000 s? Y sets it, any other "
                         "key leaves it")) {
      question = row;
    }
  }
  ASSERT_GT(question, 1) << testing::ScreenText(*prompt);
  EXPECT_EQ(TrimRight(RowText(*prompt, question - 1)), "Computer date set to: 07-03-1989");
  EXPECT_EQ(TrimRight(RowText(*prompt, question + 1)), c.lastRow);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LargeStepQuestionTest,
    ::testing::Values(QuestionCase{"Yes", "y", "Clock moved by:          -86354.000 s",
                                   "07-03-1989"},
                      QuestionCase{"No", "n", "Clock not set", "07-04-1989"},
                      QuestionCase{"Esc", "\x1B", "Clock not set", "07-04-1989"}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) {
      return std::string(info.param.name);
    });

// Another character alone on its line where the mark should be is no mark,
// with or without the countdown; '#' is stamped as a mark's arrival is.
INSTANTIATE_TEST_SUITE_P(
    OtherCharacters, NoMarkTest,
    ::testing::Values(NoMarkCase{"Hash", 0, "#\r\n", false, "Time Signal NOT Received"},
                      NoMarkCase{"Letter", 0, "x\r\n", false, "Time Signal NOT Received"},
                      NoMarkCase{"CountdownHash", -1, "#\r\n", false, "Time Signal NOT Received"}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
