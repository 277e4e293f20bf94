// The time line of the emulated time service, reached through the emulated
// modem: dialling, the time-signal lines and their on-time marks read back
// against the world's true UTC, and the ways a call ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/time_line_text.h"
#include "time_service_test_caller.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;
using namespace hayes_test;
using testing::ReceivedLine;
using testing::TestCaller;
using testing::Utc;

// A time-signal line read the way a reader of the service would: five
// digits, blank, three digits, blank, six digits, blank, "UTC".
struct Decoded {
  int mjd;
  // Kept apart from `second`, which does not depend on it, so that the two can be checked against
  // each other.
  int dayOfYear;
  std::chrono::sys_seconds second;  // from the MJD and the time of day
};

std::optional<Decoded> Decode(const std::string& line) {
  // A 9 stands for any digit; the other characters must match as they are.
  const std::string form = "99999 999 999999 UTC";
  if (line.size() != form.size()) return std::nullopt;
  for (std::size_t i = 0; i < form.size(); ++i) {
    // The cast is needed because isdigit is undefined for negative values, which a garbled
    // character can have where char is signed.
    if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != form[i]) {
      return std::nullopt;
    }
  }
  // The form has been checked by now, so stoi sees nothing but digits here and cannot throw.
  const auto number = [&line](std::size_t at, std::size_t n) {
    return std::stoi(line.substr(at, n));
  };
  using namespace std::chrono;
  // Day 0 is 17 November 1858, so 47711 gives 4 July 1989. The ranges of hour, minute and second
  // are not checked; a value too large would run on into the next unit.
  const sys_days day = sys_days{1858y / November / 17} + days{number(0, 5)};
  const sys_seconds second =
      day + hours{number(10, 2)} + minutes{number(12, 2)} + seconds{number(14, 2)};
  return Decoded{number(0, 5), number(6, 3), second};
}

int DayOfYearOf(std::chrono::sys_seconds second) {
  using namespace std::chrono;
  const sys_days day = floor<days>(second);
  // The days since 1 January, plus one, as the count starts at 1. For 4 July 1989 that is 184 + 1
  // = 185.
  return static_cast<int>((day - sys_days{year_month_day{day}.year() / January / 1}).count()) + 1;
}

// The lines of a call that has run for a while, from the first
// time-signal line on, in pairs: the signal and the mark after it.
struct Signal {
  ReceivedLine line;
  Decoded decoded;
  // Whatever line follows, mark or not, so that a missing mark shows up as a wrong text. It is
  // empty for a signal that ends the list.
  std::optional<ReceivedLine> next;
};

std::vector<Signal> Signals(const std::vector<ReceivedLine>& lines) {
  std::vector<Signal> signals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines that are not in the exact form, such as the sign-on and the marks, start no pair.
    const std::optional<Decoded> decoded = Decode(lines[i].text);
    if (!decoded) continue;
    std::optional<ReceivedLine> next;
    if (i + 1 < lines.size()) next = lines[i + 1];
    signals.push_back(Signal{lines[i], *decoded, next});
  }
  return signals;
}

// Dials the time line and lets the call run for `span` after the carrier.
void CallTimeLine(TestCaller& caller, Delay span = 20s) {
  caller.Dial(kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(span);
}

TEST(TimeServiceText, TimeSignalLinesOfKnownDates) {
  struct Case {
    UtcTime utc;
    std::string_view line;
  };
  // The rows cover the padding with zeros (day 00000, day of year 001), both lengths of year (365
  // and 366), and 1 March, which is day 61 in 2024 but day 60 in 2023.
  const Case cases[] = {
      {Utc(1989, 7, 4, 2, 30, 45), "47711 185 023045 UTC"},
      {Utc(1993, 1, 1, 1, 30, 0), "48988 001 013000 UTC"},
      {Utc(1858, 11, 17, 0, 0, 0), "00000 321 000000 UTC"},
      {Utc(2000, 1, 1, 12, 0, 0), "51544 001 120000 UTC"},
      {Utc(1992, 12, 31, 23, 59, 59), "48987 366 235959 UTC"},
      {Utc(1993, 12, 31, 23, 59, 59), "49352 365 235959 UTC"},
      {Utc(2024, 2, 29, 0, 0, 0), "60369 060 000000 UTC"},
      {Utc(2024, 3, 1, 0, 0, 1), "60370 061 000001 UTC"},
      {Utc(2023, 3, 1, 9, 8, 7), "60004 060 090807 UTC"},
      {Utc(2099, 12, 31, 23, 59, 59), "88068 365 235959 UTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TimeSignalText(std::chrono::floor<std::chrono::seconds>(c.utc)), c.line);
  }
}

TEST(TimeServiceTimeLine, TheCarrierRisesWithConnect1200AFewSecondsAfterTheDial) {
  TestCaller caller;
  const std::string dial = "ATDT15555550140\r";
  caller.Write(dial);
  const Delay sent = caller.Now();
  std::string echo;
  // Time jumps from one arrival to the next, so when the loop ends it is exactly the moment the
  // last echoed character came.
  while (echo.size() < dial.size()) {
    caller.time.Advance(caller.ports.NextArrivalIn());
    echo += static_cast<char>(caller.ports.ReadChar());
  }
  EXPECT_EQ(echo, dial);
  // Found by asking for the next arrival without moving the time, so the moments before it can
  // still be looked at.
  const Delay firstResultChar = caller.Now() + caller.ports.NextArrivalIn();
  const Delay rise = firstResultChar - LineTiming::DurationOf(1);  // it leaves the modem then
  EXPECT_GE(rise - sent, 3s);
  EXPECT_LE(rise - sent, 8s);
  // RunUntil looks every few milliseconds, too coarse to pin down the rise. Here time is set one
  // nanosecond before it, where the carrier must be off, and then moved on by that nanosecond.
  caller.time.Advance(rise - 1ns - caller.Now());
  EXPECT_FALSE(caller.ports.CarrierDetected());
  EXPECT_EQ(caller.ports.CharsWaiting(), 0U);
  caller.time.Advance(1ns);
  EXPECT_TRUE(caller.ports.CarrierDetected());
  caller.RunFor(1s);
  // The echo was read straight from the port and is not in the caller's text, so CONNECT has to be
  // at its very start.
  EXPECT_EQ(caller.Text().substr(0, kConnect.size()), kConnect);
  EXPECT_TRUE(caller.ports.CarrierDetected());
}

TEST(TimeServiceTimeLine, ALineAnswersWhenTheDigitsDialledEndWithItsNumber) {
  struct Case {
    std::string_view dial;
    bool answers;
  };
  // The end of the digits dialled decides. Prefixes, commas, blanks and brackets do no harm, but a
  // digit too many at the end (`...01401`) or too few (`555014`) does. With tone dialling a #
  // counts as sent and breaks up the number; with pulse it is left out and the digits close up.
  const Case cases[] = {
      {"ATDT15555550140\r", true},    {"ATDT5550140\r", true},
      {"ATDP15555550140\r", true},    {"atdt9,1 (555) 555-0140\r", true},
      {"ATD T1555 555 0140\r", true}, {"ATDT15555550159\r", true},
      {"ATDT15555550199\r", false},   {"ATDT155555501401\r", false},
      {"ATDT555014\r", false},        {"ATDT\r", false},
      {"ATDT1555555#0140\r", false},  {"ATDP1555555#0140\r", true},  // pulse skips the #
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial);
    TestCaller caller;
    caller.Write(c.dial);
    const Delay sent = caller.Now();
    // The limit has to be longer than the modem's wait for a carrier, as NO CARRIER is expected
    // within it and the five seconds after.
    EXPECT_EQ(caller.RunUntilCarrier(60s), c.answers);
    caller.RunFor(5s);
    const std::string text = caller.Text();
    if (c.answers) {
      EXPECT_NE(text.find(kConnect), std::string::npos);
      ASSERT_FALSE(caller.carrierChanges.empty());
      EXPECT_LT(caller.carrierChanges.front().seenAt - sent, 30s);
    } else {
      EXPECT_NE(text.find(kNoCarrier), std::string::npos);
      EXPECT_TRUE(caller.carrierChanges.empty());
    }
  }
}

TEST(TimeServiceTimeLine, TheServiceAnswersTheNumbersItIsGivenAndNoOthers) {
  struct Case {
    TimeServiceNumbers numbers;
    std::string_view dial;
    std::string_view signOn;  // empty: nobody answers
  };
  // The numbers are, in order, those of the time line, the information line and the ACTS line.
  // Hyphens do not count, so `1-444-5678` asks for the digits 14445678.
  const TimeServiceNumbers other{"4441234", "1-444-5678", "303-494-4774"};
  // Both numbers fit a dial that ends in 5550140, and the longer must win although the shorter
  // stands first. 1230140 fits the shorter alone.
  const TimeServiceNumbers nested{"0140", "5550140", ""};
  // In the row with empty numbers nobody answers: every dial string ends with the empty one, so
  // the service must treat it as a line that does not exist.
  const Case cases[] = {
      {other, "ATDT4441234\r", "TIME LINE"},
      {other, "ATDT14441234\r", "TIME LINE"},
      {other, "ATDT1 444 5678\r", "INFORMATION LINE"},
      {other, "ATDT4445678\r", ""},  // the 1 is part of the number given
      {other, "ATDT5550140\r", ""},
      {other, "ATDT5550159\r", ""},
      {other, "ATDT1444\r", ""},
      {nested, "ATDT5550140\r", "INFORMATION LINE"},
      {nested, "ATDT1230140\r", "TIME LINE"},
      {{"", "5550159", ""}, "ATDT5550140\r", ""},
      {other, "ATDT13034944774\r", "COMPUTER TIME SERVICE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dial) + " to " + c.numbers.timeLine + "/" + c.numbers.infoLine);
    TestCaller caller({}, Utc(1989, 7, 4, 2, 30, 0), c.numbers);
    caller.Write(c.dial);
    EXPECT_EQ(caller.RunUntilCarrier(60s), !c.signOn.empty());
    caller.RunFor(2s);
    const std::string text = caller.Text();
    if (c.signOn.empty()) {
      EXPECT_NE(text.find(kNoCarrier), std::string::npos);
    } else {
      EXPECT_NE(text.find(std::string(" - ") + std::string(c.signOn)), std::string::npos) << text;
    }
  }
}

TEST(TimeServiceTimeLine, EverySecondALineAnnouncingItThenTheMarksAsteriskAtIt) {
  // The odd fractions make sure that the marks follow the true second of UTC and not the whole
  // seconds of virtual time, which starts at zero wherever UTC stands. The last three calls run
  // over a midnight.
  const UtcTime starts[] = {
      Utc(1989, 7, 4, 2, 30, 0),
      Utc(1992, 12, 31, 23, 59, 45, 123'456'789ns),  // into 1993 from a day 366
      Utc(2024, 2, 28, 23, 59, 48, 999'999'999ns),   // into a leap day
      Utc(2023, 12, 31, 23, 59, 50, 1ns),            // into a leap year
  };
  for (const UtcTime& start : starts) {
    SCOPED_TRACE(TimeSignalText(std::chrono::floor<std::chrono::seconds>(start)));
    TestCaller caller({}, start);
    CallTimeLine(caller);
    const std::vector<ReceivedLine> lines = caller.Lines();
    const std::vector<Signal> signals = Signals(lines);
    ASSERT_GE(signals.size(), 15U);
    for (std::size_t i = 0; i < signals.size(); ++i) {
      const Signal& s = signals[i];
      SCOPED_TRACE(s.line.text);
      // The line gives the date twice, as a day count and as a day of the year; both must name the
      // same day, also right after midnight.
      EXPECT_EQ(s.decoded.dayOfYear, DayOfYearOf(s.decoded.second));
      if (!s.next) {
        EXPECT_EQ(i + 1, signals.size()) << "only the last may still await its mark";
        continue;
      }
      EXPECT_EQ(s.next->text, "*");
      // The asterisk arrives at the second; its return one character later.
      const Delay asteriskToReturn = s.next->endedAt - caller.utc.WorldTimeAt(s.decoded.second);
      EXPECT_NEAR(std::chrono::duration<double>(asteriskToReturn).count(),
                  std::chrono::duration<double>(LineTiming::DurationOf(1)).count(), 1e-9);
      if (i > 0) {
        // No second may be left out or announced twice, across midnight and the change of year as
        // well.
        EXPECT_EQ(s.decoded.second - signals[i - 1].decoded.second, 1s);
      }
    }
  }
}

TEST(TimeServiceTimeLine, NewYearsEveAndALeapDayAsTheLinesSayThem) {
  struct Case {
    UtcTime start;
    std::vector<std::string> consecutive;
  };
  // Each start is 14 s before the last second of the day, which leaves time for the dial and the
  // sign-on before the line that matters.
  const Case cases[] = {
      {Utc(1992, 12, 31, 23, 59, 45), {"48987 366 235959 UTC", "*", "48988 001 000000 UTC"}},
      {Utc(2024, 2, 28, 23, 59, 45), {"60368 059 235959 UTC", "*", "60369 060 000000 UTC"}},
      {Utc(2024, 2, 29, 23, 59, 45), {"60369 060 235959 UTC", "*", "60370 061 000000 UTC"}},
      {Utc(2023, 12, 31, 23, 59, 45), {"60309 365 235959 UTC", "*", "60310 001 000000 UTC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.consecutive.front());
    TestCaller caller({}, c.start);
    CallTimeLine(caller);
    std::vector<std::string> texts;
    for (const ReceivedLine& line : caller.Lines()) texts.push_back(line.text);
    // search wants the three texts directly one after the other, so an extra line between them
    // fails as much as a wrong one.
    EXPECT_NE(std::search(texts.begin(), texts.end(), c.consecutive.begin(), c.consecutive.end()),
              texts.end());
  }
}

TEST(TimeServiceTimeLine, TheSignOnComesFirstAndNeverSaysUtc) {
  TestCaller caller;
  CallTimeLine(caller, 10s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  std::size_t firstSignal = 0;
  while (firstSignal < lines.size() && !Decode(lines[firstSignal].text)) ++firstSignal;
  ASSERT_LT(firstSignal, lines.size());
  std::size_t signOnLines = 0;
  for (std::size_t i = 0; i < firstSignal; ++i) {
    // Decode wants the whole form, so a sign-on line with a stray UTC would not end the search
    // above. It is caught here, since a reader that goes by UTC could take it for a time signal.
    EXPECT_EQ(lines[i].text.find("UTC"), std::string::npos) << lines[i].text;
    if (lines[i].text.size() > 10 && lines[i].text != "CONNECT 1200") ++signOnLines;
  }
  EXPECT_GE(signOnLines, 2U);
}

TEST(TimeServiceTimeLine, AControlDGetsAGoodbyeAndTheHangUp) {
  TestCaller caller;
  CallTimeLine(caller, 6s);
  caller.Forget();
  const Delay sent = caller.Now();
  caller.Write("\x04\r");
  caller.RunFor(5s);
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  EXPECT_FALSE(caller.carrierChanges.back().up);
  EXPECT_LT(caller.carrierChanges.back().seenAt - sent, 2s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  ASSERT_FALSE(lines.empty());
  // Stays set once the goodbye is seen. Time signals may still come before it, but none may come
  // from there on.
  bool goodbye = false;
  for (const ReceivedLine& line : lines) {
    if (line.text.find("GOODBYE") != std::string::npos) goodbye = true;
    if (goodbye) {
      EXPECT_FALSE(Decode(line.text)) << line.text;
    }
  }
  EXPECT_TRUE(goodbye);
  EXPECT_NE(caller.Text().find(kNoCarrier), std::string::npos);
  caller.Forget();
  // An exact echo and OK show that the modem has left data mode by itself and that the service
  // sends nothing more.
  caller.Write("AT\r");  // command mode again
  caller.RunFor(1s);
  EXPECT_EQ(caller.Text(), "AT\r" + kOk);
}

TEST(TimeServiceTimeLine, ACallLeftOpenIsEndedAfterAMinute) {
  TestCaller caller;
  caller.Dial(kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  const Delay connected = caller.carrierChanges.front().seenAt;
  caller.RunFor(90s);
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  const Delay dropped = caller.carrierChanges.back().seenAt - connected;
  // The two seconds of play leave room for the goodbye and the hang-up after the minute is over.
  EXPECT_GE(dropped, 60s);
  EXPECT_LE(dropped, 62s);
  const std::vector<Signal> signals = Signals(caller.Lines());
  ASSERT_FALSE(signals.empty());
  // Time signals have to go on until shortly before the end, so a service that fell silent early
  // and hung up on time would fail.
  EXPECT_GE(signals.back().line.endedAt - connected, 58s);
  EXPECT_NE(caller.Text().find(kNoCarrier), std::string::npos);
}

TEST(TimeServiceTimeLine, ClosingThePortHangsUp) {
  TestCaller caller;
  CallTimeLine(caller, 5s);
  ASSERT_TRUE(caller.ports.CarrierDetected());
  caller.ports.Close();
  // Closing takes the call down at once, with no time passing. Opening the port again must not
  // bring it back.
  EXPECT_FALSE(caller.ports.CarrierDetected());
  caller.ports.Open(1);
  EXPECT_FALSE(caller.ports.CarrierDetected());
  caller.Forget();
  caller.Write("AT\r");
  caller.RunFor(10s);
  // Ten seconds with nothing but the echo and OK: the old call sends no more time signals into the
  // reopened port.
  EXPECT_EQ(caller.Text(), "AT\r" + kOk);
  // The caller notes the carrier while it runs, so the fall is recorded by the RunFor after the
  // reopening and not by Close.
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  EXPECT_FALSE(caller.carrierChanges.back().up);
}

}  // namespace
}  // namespace horodial::sim
