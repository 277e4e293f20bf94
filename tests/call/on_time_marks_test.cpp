// The marks a time call believes: scripted streams of time-signal lines and
// on-time marks, with the habits of real lines and modems, in virtual time.
// Whatever the stream, the clock is either set to the truth or not set.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "call/dialling.h"
#include "clock/dos_clock_services.h"
#include "platform/sim/sim_world.h"
#include "support/call_pieces.h"
#include "support/call_setup.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// What happens to one second of the service's stream.
enum class Habit {
  kClean,
  kNoMark,       // its "*" line left out
  kNoise,        // three noise bytes before its "*"
  kLate,         // its "*" half a second late
  kStrayEarly,   // a stray "*" line a fifth of a second before the mark
  kHeldBack,     // held back with the others so marked, then delivered at once
  kLateEachOdd,  // (for a whole stream) every other mark 100 ms late
};

constexpr Delay kCharTime = std::chrono::microseconds(1'000'000 / 120);

UtcInstant On4July1989At(int hour, int minute, int second) {
  return std::chrono::sys_days{std::chrono::year{1989} / 7 / 4} + std::chrono::hours{hour} +
         std::chrono::minutes{minute} + seconds{second};
}

class MarksTest : public ::testing::Test, protected testing::CallPieces {
 protected:
  // The computer at 22:29:58 on 4 July 1989, Eastern Daylight Time; the
  // sample is the median of three marks.
  MarksTest() : CallPieces({1989, 7, 4, 22, 29, 58, 0}) {
    testing::SetUpForCall(run, world.scriptedSerial);
    run.settings.record.zoneOffset = 20;
    call.timeSetCall = kTrue;
    world.display.RecordFrames();
  }

  // Second i announces 02:30:(40 + i) UTC; its line ends 300 ms before its
  // asterisk, which is due at i + 1 seconds.
  void Second(int i, Habit habit, int hour = 2, int minute = 30, int first = 40) {
    const int s = first + i;
    char text[32];
    std::snprintf(text, sizeof text, "47711 185 %02d%02d%02d UTC\r\n",
                  hour + (minute + s / 60) / 60, (minute + s / 60) % 60, s % 60);
    std::string burst = text;
    const Delay due = seconds(i + 1);
    Delay markAt = due;
    if (habit == Habit::kLate) markAt += milliseconds(500);
    if (habit == Habit::kLateEachOdd && i % 2 == 1) markAt += milliseconds(100);
    if (habit == Habit::kHeldBack) {
      held_ += burst + "*\r\n";
      return;
    }
    AtLineSpeedEndingAt(burst, due - milliseconds(300));
    if (habit == Habit::kStrayEarly) AtLineSpeedEndingAt("*\r\n", due - milliseconds(200));
    if (habit == Habit::kNoMark) return;
    if (habit == Habit::kNoise) AtLineSpeedEndingAt("\x13~U", markAt - kCharTime);
    world.scriptedSerial.Arrive("*", markAt);
    world.scriptedSerial.ArriveAtLineSpeed("\r\n", markAt);
  }

  // What was held back arrives at this moment, all at once.
  void DeliverHeld(Delay at) {
    world.scriptedSerial.Arrive(held_, at);
    held_.clear();
  }

  void AtLineSpeedEndingAt(const std::string& text, Delay end) {
    world.scriptedSerial.ArriveAtLineSpeed(text, end - kCharTime * static_cast<int>(text.size()));
  }

  void Call() {
    world.keyboard.Press("x", seconds(120));
    ServiceConnected(TheCall());
  }

  bool Shows(std::string_view text) {
    return testing::AnyFrameShows(world.display.Recorded(), text);
  }

  std::string held_;
};

struct StreamCase {
  const char* name;
  std::vector<Habit> habits;  // second by second, then clean seconds
  int heldUntil;              // seconds: when what was held back arrives (0: nothing held)
  const char* shownSecond;    // of the line shown in the report; "" when not set
  const char* why;            // the reason shown when not set
};

class StreamTest : public MarksTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamTest, SetsTheTruthOrNothing) {
  const StreamCase& c = GetParam();
  for (int i = 0; i < 14; ++i) {
    const bool given = i < static_cast<int>(c.habits.size());
    Second(i, given
                  ? c.habits[static_cast<std::size_t>(i)]
                  : (c.habits.back() == Habit::kLateEachOdd ? Habit::kLateEachOdd : Habit::kClean));
  }
  if (c.heldUntil > 0) DeliverHeld(seconds(c.heldUntil));
  Call();
  if (*c.shownSecond == '\0') {
    EXPECT_TRUE(world.clock.Sets().empty());
    EXPECT_TRUE(Shows(c.why)) << c.why;
    EXPECT_TRUE(Shows("Time Signal NOT Received"));
    const auto& events = world.display.Events();
    EXPECT_NE(
        std::find(events.begin(), events.end(), std::string("Time Signal NOT Received: ") + c.why),
        events.end());
    return;
  }
  ASSERT_EQ(world.clock.Sets().size(), 1U);
  const auto& set = world.clock.Sets().front();
  // 02:30:40 UTC came with the mark at 1 s.
  EXPECT_EQ(set.to, On4July1989At(2, 30, 39) + set.at);
  EXPECT_EQ(call.signal.secondText, c.shownSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamTest,
    ::testing::Values(
        StreamCase{"Clean", {Habit::kClean}, 0, "42", ""},
        StreamCase{"OneMarkMissing", {Habit::kClean, Habit::kNoMark}, 0, "43", ""},
        StreamCase{"NoiseBeforeOneMark", {Habit::kClean, Habit::kNoise}, 0, "43", ""},
        StreamCase{"OneMarkHalfASecondLate", {Habit::kClean, Habit::kLate}, 0, "44", ""},
        StreamCase{"StrayAsteriskBeforeOneMark", {Habit::kClean, Habit::kStrayEarly}, 0, "44", ""},
        // Five seconds held back, then delivered at once: none is taken.
        StreamCase{"OldPairsDeliveredAtOnce",
                   {Habit::kHeldBack, Habit::kHeldBack, Habit::kHeldBack, Habit::kHeldBack,
                    Habit::kHeldBack},
                   5,
                   "47",
                   ""},
        StreamCase{"MarksThatNeverAgree",
                   {Habit::kLateEachOdd},
                   0,
                   "",
                   "Only 1 of 3 on-time marks agreed within 20 ms"}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Everything of a minute delivered at once: no mark is believed.
TEST_F(MarksTest, NothingButHeldBackLinesSetsNothing) {
  for (int i = 0; i < 25; ++i) Second(i, Habit::kHeldBack);
  DeliverHeld(seconds(25));
  Call();
  EXPECT_TRUE(world.clock.Sets().empty());
  EXPECT_TRUE(Shows("No usable on-time mark: "));
}

// The modem's NO CARRIER, textual or numeric, ends the call at once.
class CarrierLostTest : public MarksTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CarrierLostTest, EndsTheCallAtOnce) {
  Second(0, Habit::kClean);
  AtLineSpeedEndingAt(GetParam(), milliseconds(1500));
  world.keyboard.Press("x", seconds(4));
  world.keyboard.Press("y", seconds(100));  // for a call that went on
  ServiceConnected(TheCall());
  EXPECT_TRUE(world.clock.Sets().empty());
  const auto& events = world.display.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "Time Signal NOT Received: carrier lost"),
            events.end());
  // Ended at the first key, not after the dialogue's limit and its read.
  EXPECT_TRUE(Shows("Disconnected - Press any key to Continue"));
  EXPECT_LT(world.time.Now(), seconds(5));
}

INSTANTIATE_TEST_SUITE_P(Results, CarrierLostTest, ::testing::Values("\r\nNO CARRIER\r\n", "3\r"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.index == 0 ? "Verbose" : "Numeric";
                         });

// Time and date change together: a sample taken at 23:59:59 leaves the
// date right however long the report takes after it.
TEST_F(MarksTest, AMarkJustBeforeMidnightSetsTheDateRight) {
  run.settings.record.timeStandard = 0;  // Universal Time
  run.settings.record.zoneOffset = 0;
  for (int i = 0; i < 6; ++i) Second(i, Habit::kClean, 23, 59, 57);
  Call();
  ASSERT_EQ(world.clock.Sets().size(), 1U);
  const auto& set = world.clock.Sets().front();
  EXPECT_EQ(set.to, On4July1989At(23, 59, 56) + set.at);
  EXPECT_EQ(call.signal.secondText, "59");
  EXPECT_TRUE(Shows("Computer date set to: 07-04-1989"));
  // Past midnight by now, and the clock knows it.
  EXPECT_EQ(world.clock.Now(), On4July1989At(23, 59, 56) + world.time.Now());
  EXPECT_EQ(DateText(TheCall()), "07-05-1989");
}

// The report's step, the log's and the query's offset are one figure.
TEST(OneSample, ReportLogAndQueryShowTheSameFigure) {
  std::string figures[3];
  for (const bool query : {false, true}) {
    testing::ProgramRunner runner("A");
    runner.PutDefaultSettingsFile();
    runner.TheProgram().call.options.query = query;
    sim::SimWorld& world = runner.World();
    world.clock.Set(world.clock.Now() - milliseconds(197'250));
    world.display.RecordFrames();
    ASSERT_EQ(runner.RunToEnd(), 0);
    const std::string label = query ? "Offset from USNO time:   " : "Clock moved by:          ";
    for (const ScreenFrame& frame : world.display.Recorded()) {
      for (int row = 1; row <= kScreenRows; ++row) {
        const std::string text = testing::TrimRight(testing::RowText(frame, row));
        if (text.starts_with(label)) figures[query ? 2 : 0] = text.substr(label.size());
      }
    }
    const std::string logged = query ? "offset " : "clock stepped by ";
    for (const std::string& event : world.display.Events()) {
      if (event.starts_with(logged) && !query) figures[1] = event.substr(logged.size());
    }
  }
  EXPECT_EQ(figures[0], "+197.250 s");
  EXPECT_EQ(figures[1], figures[0]);
  EXPECT_EQ(figures[2], figures[0] + ", not set");
}

}  // namespace
}  // namespace horodial
