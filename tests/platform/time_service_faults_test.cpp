// The faults of the emulated time service, each seen the way a caller sees
// it through the emulated modem.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/sim/time_line_faults.h"
#include "time_service_test_caller.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;
using namespace hayes_test;
using testing::ReceivedLine;
using testing::TestCaller;

// The asterisk is not among these, so a mark is not clean, while an empty text is.
constexpr std::string_view kCleanChars = "0123456789UTC \r\n";

bool Clean(std::string_view text) { return text.find_first_not_of(kCleanChars) == text.npos; }

// What a reader taking time-signal lines accepts: 20 characters or more
// before the carriage return, "UTC" in it, and clean.
bool Acceptable(const std::string& text) {
  // A whole line such as `47711 185 023045 UTC` has 5+1+3+1+6+1+3 = 20 characters and just reaches
  // the limit; with one character lost it has 19 and is turned down. The order of the fields is
  // not looked at.
  return text.size() >= 20 && text.find("UTC") != std::string::npos && Clean(text);
}

// The lines a time-line call brings after its sign-on, in order: every line
// that mentions UTC or holds a character a clean line never has, and the
// marks.
struct TimeLineCall {
  // Spoilt lines are in here too, so an index counts the time signals sent since the sign-on, good
  // or bad.
  std::vector<ReceivedLine> signals;  // without the marks
  // These start with the echo of the dial command and include the sign-on.
  std::vector<ReceivedLine> lines;    // all of them
};

// Dials and lets the call run for `span` after the carrier came.
void Connect(TestCaller& caller, std::string_view number, Delay span) {
  caller.Dial(number);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(span);
}

// Places a fresh call with the given faults and sorts what came. The default span stays well
// inside the minute after which the service ends a call by itself.
TimeLineCall CallTimeLine(FaultSet faults, Delay span = 25s) {
  TestCaller caller(faults);
  caller.Dial(kTimeNumber);
  // The ASSERT macros return without a value, so a function with a result has to use EXPECT and
  // carry on.
  EXPECT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(span);
  TimeLineCall call;
  call.lines = caller.Lines();
  bool afterSignOn = false;
  for (const ReceivedLine& line : call.lines) {
    if (!afterSignOn) {
      // The line that sets the flag is skipped as well, so the first entry in `signals` is the
      // first line after the sign-on. Should that line fail to come, `signals` stays empty and the
      // callers' counts fail.
      afterSignOn = line.text.find("CONTROL-D") != std::string::npos;  // its last line
      continue;
    }
    if (line.text == "*" || line.text.empty()) continue;
    call.signals.push_back(line);
  }
  return call;
}

// After the first acceptable line, the next line is the mark, and its
// carriage return arrives exactly at the second the line announced.
void ExpectTheFirstAcceptableLineMarkedExactly(FaultSet faults) {
  // A caller of its own, so this can be used from a test whose own call is still going on.
  TestCaller caller(faults);
  caller.Dial(kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(25s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  std::size_t i = 0;
  while (i < lines.size() && !Acceptable(lines[i].text)) ++i;
  // If no line was acceptable, `i` equals the number of lines and this fails. It also guards the
  // look at the line after the one found.
  ASSERT_LT(i + 1, lines.size());
  EXPECT_EQ(lines[i + 1].text, "*");
  const std::string& t = lines[i].text;
  using namespace std::chrono;
  // Day 0 of the count is 17 November 1858. For `47711 185 023045 UTC` the parts taken are 47711,
  // 02, 30 and 45, which give 4 July 1989 at 02:30:45. The day of the year at position 6 is not
  // used.
  const sys_seconds announced = sys_days{1858y / November / 17} + days{std::stoi(t.substr(0, 5))} +
                                hours{std::stoi(t.substr(10, 2))} +
                                minutes{std::stoi(t.substr(12, 2))} +
                                seconds{std::stoi(t.substr(14, 2))};
  EXPECT_EQ(lines[i + 1].endedAt, caller.utc.WorldTimeAt(announced));
}

TEST(TimeServiceFaults, NoCarrierAndBusyKeepBothLinesFromAnswering) {
  struct Case {
    SimFault fault;
    std::string_view number;
    std::string_view result;
    // A busy line is reported soon, while a missing carrier shows after the modem has waited for
    // one, hence the longer span.
    Delay within;  // from the dial command
  };
  const Case cases[] = {
      {SimFault::kNoCarrier, kTimeNumber, kNoCarrier, 60s},
      {SimFault::kNoCarrier, kInfoNumber, kNoCarrier, 60s},
      {SimFault::kBusy, kTimeNumber, kBusy, 10s},
      {SimFault::kBusy, kInfoNumber, kBusy, 10s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.fault)) + " " + std::string(c.number));
    TestCaller caller({c.fault});
    caller.Dial(c.number);
    caller.RunFor(c.within);
    const std::string text = caller.Text();
    EXPECT_NE(text.find(c.result), std::string::npos) << text;
    EXPECT_EQ(text.find("CONNECT"), std::string::npos);
    // Another minute rules out a carrier that comes late. The caller starts out with the carrier
    // noted as off, so an empty list means it was not seen up.
    caller.RunFor(60s);
    EXPECT_TRUE(caller.carrierChanges.empty());
  }
}

TEST(TimeServiceFaults, ASilentServiceConnectsAndSaysNothingEver) {
  for (std::string_view number : {kTimeNumber, kInfoNumber}) {
    SCOPED_TRACE(number);
    TestCaller caller({SimFault::kSilentService});
    caller.Dial(number);
    ASSERT_TRUE(caller.RunUntilCarrier());
    caller.RunFor(1s);
    EXPECT_NE(caller.Text().find("CONNECT 1200"), std::string::npos);
    caller.Forget();
    // An identification and a control-D, either of which would get an answer from a service that
    // talks.
    caller.Write("ME\r\x04\r");
    // Longer than the minute after which an ordinary time-line call is ended, so the hang-up is
    // silenced along with the text.
    caller.RunFor(5min);
    EXPECT_EQ(caller.Text(), "");
    EXPECT_TRUE(caller.ports.CarrierDetected());
    // With no arrival scheduled, the silence does not just happen to outlast the five minutes.
    EXPECT_EQ(caller.ports.NextArrivalIn(), kNoDeadline);
  }
}

TEST(TimeServiceFaults, ADroppedLineGoesDeadAfterTheSignOn) {
  for (std::string_view number : {kTimeNumber, kInfoNumber}) {
    SCOPED_TRACE(number);
    TestCaller caller({SimFault::kDroppedLine});
    caller.Dial(number);
    ASSERT_TRUE(caller.RunUntilCarrier());
    const Delay connected = caller.Now();
    caller.RunFor(30s);
    // One rise and one fall: the line goes dead once, and the modem does not connect again.
    ASSERT_EQ(caller.carrierChanges.size(), 2U);
    const Delay open = caller.carrierChanges.back().seenAt - connected;
    EXPECT_GE(open, 2s);
    EXPECT_LE(open, 5s);
    const std::string text = caller.Text();
    EXPECT_NE(text.find("TIME SERVICE"), std::string::npos) << "the sign-on came";
    EXPECT_NE(text.find(kNoCarrier), std::string::npos);
    // The two texts that would follow the sign-on, a time signal on one line and the request on
    // the other, must both be missing, which places the drop between them and the sign-on.
    EXPECT_EQ(text.find("UTC"), std::string::npos);
    EXPECT_EQ(text.find("PLS IDENTIFY"), std::string::npos);
  }
}

TEST(TimeServiceFaults, EachLineFaultSpoilsTheFirstLinesThenCleanOnesCome) {
  struct Case {
    FaultSet faults;
    // What a spoilt line looks like.
    bool (*spoilt)(const std::string&);
  };
  const Case cases[] = {
      {{SimFault::kShortLine},
       [](const std::string& t) {
         // In a whole line the blank before UTC is at index 16. With one character missing ahead
         // of it, the line has 19 characters and that blank moves to index 15.
         return t.size() == 19 && t.ends_with(" UTC") && Clean(t) && t[15] == ' ';
       }},
      {{SimFault::kBadChars},
       [](const std::string& t) { return t.size() >= 20 && t.find("UTC") != t.npos && !Clean(t); }},
      {{SimFault::kLineNoise}, [](const std::string& t) { return !Clean(t); }},
  };
  for (const Case& c : cases) {
    const TimeLineCall call = CallTimeLine(c.faults);
    // The margin of ten makes the indexes used below valid and shows that the call goes on after
    // the spoilt lines.
    ASSERT_GE(call.signals.size(), static_cast<std::size_t>(kFaultyLines) + 10);
    for (int i = 0; i < kFaultyLines; ++i) {
      const std::string& text = call.signals[i].text;
      EXPECT_TRUE(c.spoilt(text)) << text;
      EXPECT_FALSE(Acceptable(text)) << text;
    }
    // Counting from 0, this index is the first line after the spoilt ones, so the fault must end
    // exactly there and not a line later.
    EXPECT_TRUE(Acceptable(call.signals[kFaultyLines].text)) << call.signals[kFaultyLines].text;
    ExpectTheFirstAcceptableLineMarkedExactly(c.faults);
  }
}

TEST(TimeServiceFaults, SeveralLineFaultsTakeTurns) {
  const FaultSet faults{SimFault::kShortLine, SimFault::kBadChars, SimFault::kLineNoise};
  const TimeLineCall call = CallTimeLine(faults);
  ASSERT_GT(call.signals.size(), static_cast<std::size_t>(kFaultyLines));
  int shortLines = 0;
  int colons = 0;
  for (int i = 0; i < kFaultyLines; ++i) {
    const std::string& text = call.signals[i].text;
    EXPECT_FALSE(Acceptable(text)) << text;
    // A line spoilt by bad characters or noise is not clean, so a clean one of 19 characters comes
    // from the short-line fault.
    if (text.size() == 19 && Clean(text)) ++shortLines;
    // A colon is not a clean character, so no line is counted both here and as a short one.
    if (text.find(':') != text.npos) ++colons;
  }
  EXPECT_GE(shortLines, 1);
  EXPECT_GE(colons, 1);
  EXPECT_TRUE(Acceptable(call.signals[kFaultyLines].text));
  ExpectTheFirstAcceptableLineMarkedExactly(faults);
}

TEST(TimeServiceFaults, LineNoiseComesBackNowAndThen) {
  // Long enough for the noise to return several times, yet still short of the one-minute limit of
  // a call.
  const TimeLineCall call = CallTimeLine({SimFault::kLineNoise}, 50s);
  int garbled = 0;
  int clean = 0;
  for (std::size_t i = kFaultyLines; i < call.signals.size(); ++i) {
    (Acceptable(call.signals[i].text) ? clean : garbled) += 1;
  }
  EXPECT_GE(garbled, 3);
  // At least two good lines for each garbled one: with 3 garbled, 6 or more must be clean.
  EXPECT_GE(clean, 2 * garbled);
  // The last line is left out, as the call may have been cut off before its mark came.
  for (std::size_t i = 0; i + 1 < call.lines.size(); ++i) {
    if (!Acceptable(call.lines[i].text)) continue;
    EXPECT_EQ(call.lines[i + 1].text, "*") << "after " << call.lines[i].text;
  }
}

TEST(TimeServiceFaults, NoMarkEverFollowsATimeSignalLine) {
  const TimeLineCall call = CallTimeLine({SimFault::kNoMark});
  ASSERT_GE(call.signals.size(), 15U);
  for (const ReceivedLine& line : call.lines) EXPECT_NE(line.text, "*");
  // Each line is compared with the one before, so the first serves just as the start of the first
  // interval.
  for (std::size_t i = 1; i < call.signals.size(); ++i) {
    EXPECT_TRUE(Acceptable(call.signals[i].text)) << call.signals[i].text;
    const Delay apart = call.signals[i].endedAt - call.signals[i - 1].endedAt;
    // Leaving out the marks must not shift the lines themselves: they keep to the second.
    EXPECT_EQ(apart, 1s);
  }
}

TEST(TimeServiceFaults, NeverHangsUpIgnoresControlDAndGoesOnUntilTheCallerHangsUp) {
  TestCaller caller({SimFault::kNeverHangsUp});
  Connect(caller, kTimeNumber, 6s);
  caller.Write("\x04\r");
  caller.RunFor(3min);  // three times the call limit
  EXPECT_EQ(caller.carrierChanges.size(), 1U) << "still up";
  const std::string text = caller.Text();
  EXPECT_EQ(text.find("GOODBYE"), std::string::npos);
  EXPECT_EQ(text.find("NO CARRIER"), std::string::npos);
  std::vector<ReceivedLine> signals;
  for (const ReceivedLine& line : caller.Lines()) {
    if (Acceptable(line.text)) signals.push_back(line);
  }
  // The call has run for 186 s by now, sign-on included, so 180 signals leave a few seconds for
  // the sign-on.
  ASSERT_GE(signals.size(), 180U);
  for (std::size_t i = 1; i < signals.size(); ++i) {
    EXPECT_EQ(signals[i].endedAt - signals[i - 1].endedAt, 1s) << signals[i].text;
  }
  // Even spacing alone would also hold for a service that stopped early; this shows it was still
  // sending at the end.
  EXPECT_LT(caller.Now() - signals.back().endedAt, 2s);
  ExpectTheFirstAcceptableLineMarkedExactly({SimFault::kNeverHangsUp});
  // With the service deaf to control-D, the caller's own modem has to end the call, and it does so
  // without time passing.
  caller.ports.SetDtr(false);
  EXPECT_FALSE(caller.ports.CarrierDetected());
}

TEST(TimeServiceFaults, NeverHangsUpLeavesTheInformationLineAlone) {
  TestCaller caller({SimFault::kNeverHangsUp});
  Connect(caller, kInfoNumber, 5s);
  // The information line acts on the control-D itself; no carriage return follows it.
  caller.Write("\x04");
  caller.RunFor(5s);
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  EXPECT_FALSE(caller.carrierChanges.back().up);
}

TEST(TimeServiceFaults, DcdForcedIsOnBeforeDuringAndAfterACall) {
  TestCaller caller({SimFault::kDcdForced});
  EXPECT_TRUE(caller.ports.CarrierDetected());
  caller.Write("ATZ\r");
  caller.RunFor(1s);
  EXPECT_TRUE(caller.ports.CarrierDetected()) << "Z restores the stored profile";
  caller.Dial(kTimeNumber);
  // RunUntilCarrier would return at once here, since the signal is already on. A fixed span is
  // used to get through the dial and the sign-on.
  caller.RunFor(15s);
  EXPECT_NE(caller.Text().find("CONNECT 1200"), std::string::npos);
  caller.Write("\x04\r");
  caller.RunFor(5s);
  EXPECT_NE(caller.Text().find("NO CARRIER"), std::string::npos);
  EXPECT_TRUE(caller.ports.CarrierDetected());
  // The caller starts with the carrier noted as off, so its first look records one rise. A drop at
  // any later look would add a second entry.
  ASSERT_EQ(caller.carrierChanges.size(), 1U) << "on from the first look, never off";
  // &C1 makes the signal follow the real carrier, which is gone by now. That it goes off shows the
  // forcing to be a modem setting that a command can override.
  caller.Write("AT&C1\r");
  caller.RunFor(1s);
  EXPECT_FALSE(caller.ports.CarrierDetected());
}

TEST(TimeServiceFaults, FaultsOfTheModemStillWorkWithTheService) {
  TestCaller caller({SimFault::kNoEcho});
  Connect(caller, kTimeNumber, 6s);
  const std::string text = caller.Text();
  // The dial command is the one thing sent, so its absence from the text means that the echo is
  // off.
  EXPECT_EQ(text.find("ATDT"), std::string::npos);
  EXPECT_NE(text.find("UTC"), std::string::npos);
}

}  // namespace
}  // namespace horodial::sim
