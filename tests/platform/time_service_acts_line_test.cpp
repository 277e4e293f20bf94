// The ACTS line of the emulated time service: its time codes, the mark's
// advance, the measurement of an echoing caller's circuit, and its faults;
// and the telephone circuit's delay.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "clock/acts_time_code.h"
#include "platform/sim/acts_line_text.h"
#include "platform/sim/emulated_line_timing.h"
#include "time_service_test_caller.h"

namespace horodial::sim {
namespace {

namespace chr = std::chrono;
using namespace std::chrono_literals;
using testing::ReceivedLine;
using testing::TestCaller;
using testing::Utc;

const UtcTime kStart = Utc(2024, 7, 4, 12, 0, 0);
const Delay kChar = LineTiming::DurationOf(1);

struct Code {
  ActsTimeCode code;
  Delay markArrived;  // the mark's character, one before the CR
};

// The time codes of a call that has run for the span.
std::vector<Code> CallActs(TestCaller& caller, Delay span) {
  caller.Dial(hayes_test::kActsNumber);
  EXPECT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(span);
  std::vector<Code> codes;
  for (const ReceivedLine& line : caller.Lines()) {
    const ActsDecoding d = DecodeActsTimeCode(line.text);
    if (d.check == ActsCheck::kAccepted) codes.push_back(Code{d.code, line.endedAt - kChar});
  }
  return codes;
}

// How far from its announced second a mark arrived.
Delay Lateness(const TestCaller& caller, const Code& c) {
  return caller.utc.At(c.markArrived) - UtcTime{c.code.Utc()};
}

TEST(TimeServiceActsLine, EverySecondACodeWhoseMarkIsSentFortyFiveMillisecondsEarly) {
  TestCaller caller({}, kStart);
  const std::vector<Code> codes = CallActs(caller, 10s);
  ASSERT_GE(codes.size(), 5u);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(codes[i].code.advanceTenthsMs, 450);
    EXPECT_FALSE(codes[i].code.measured);
    EXPECT_EQ(codes[i].code.daylightCode, 50);  // July
    EXPECT_EQ(codes[i].code.health, std::nullopt);
    EXPECT_EQ(chr::round<chr::microseconds>(Lateness(caller, codes[i])), -45ms) << i;
    if (i > 0) {
      EXPECT_EQ(codes[i].code.Utc() - codes[i - 1].code.Utc(), 1s);
    }
  }
  EXPECT_NE(caller.Text().find("COMPUTER TIME SERVICE"), std::string::npos);
}

// On a circuit of 90 ms each way (2 ms jitter), a caller that echoes has
// the line measured: "#" marks, advanced by about the one-way delay, arrive
// within the jitter of their second. Without the echo they stay 45 ms
// early and arrive 45 ms late.
TEST(TimeServiceActsLine, AnEchoingCallerHasTheLineMeasured) {
  const CircuitDelay circuit{90ms, 2ms, 7};
  for (const bool echo : {true, false}) {
    TestCaller caller({}, kStart, {"", "", std::string(hayes_test::kActsNumber)}, circuit);
    caller.echoMarks = echo;
    const std::vector<Code> codes = CallActs(caller, 12s);
    ASSERT_GE(codes.size(), 8u);
    const Code& last = codes.back();
    EXPECT_EQ(last.code.measured, echo);
    if (echo) {
      EXPECT_NEAR(last.code.advanceTenthsMs, 900, 25);
      EXPECT_LE(chr::abs(Lateness(caller, last)), 5ms);
    } else {
      EXPECT_EQ(last.code.advanceTenthsMs, 450);
      const double lateMs = chr::duration<double, std::milli>(Lateness(caller, last)).count();
      EXPECT_NEAR(lateMs, 45.0, 2.5);
    }
  }
}

TEST(TimeServiceActsLine, FaultsOfItsOwn) {
  const struct {
    SimFault fault;
    bool measured;
    ActsLeapWarning leap;
    std::optional<int> health;
  } cases[] = {
      {SimFault::kNoLineMeasure, false, ActsLeapWarning::kNone, std::nullopt},
      {SimFault::kLeapWarning, true, ActsLeapWarning::kSecondAdded, std::nullopt},
      {SimFault::kUnhealthyService, true, ActsLeapWarning::kNone, 2},
  };
  for (const auto& c : cases) {
    TestCaller caller({c.fault}, kStart);
    caller.echoMarks = true;
    const std::vector<Code> codes = CallActs(caller, 8s);
    ASSERT_FALSE(codes.empty()) << NameOf(c.fault);
    EXPECT_EQ(codes.back().code.measured, c.measured) << NameOf(c.fault);
    EXPECT_EQ(codes.back().code.leap, c.leap) << NameOf(c.fault);
    EXPECT_EQ(codes.back().code.health, c.health) << NameOf(c.fault);
  }
}

TEST(TimeServiceActsText, DaylightCodesCountDownToTheChanges) {
  using chr::sys_days;
  const struct {
    sys_days day;
    int code;
  } cases[] = {
      {sys_days{chr::year{2024} / 1 / 15}, 0},  {sys_days{chr::year{2024} / 3 / 1}, 60},
      {sys_days{chr::year{2024} / 3 / 9}, 52},  {sys_days{chr::year{2024} / 3 / 10}, 50},
      {sys_days{chr::year{2024} / 7 / 4}, 50},  {sys_days{chr::year{2024} / 11 / 1}, 3},
      {sys_days{chr::year{2024} / 11 / 2}, 2},  {sys_days{chr::year{2024} / 11 / 3}, 0},
      {sys_days{chr::year{2024} / 12 / 25}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaylightCode(c.day), c.code) << c.day.time_since_epoch().count();
  }
}

TEST(TelephoneCircuit, DelaysEachWayWithinItsJitterAndKeepsTheOrder) {
  const CircuitDelay circuit{90ms, 2ms, 3};
  std::vector<Delay> seen;
  for (int second = 0; second < 200; ++second) {
    for (const int direction : {0, 1}) {
      const Delay d = CircuitDelayAt(circuit, chr::seconds(second), direction);
      EXPECT_GE(d, 88ms);
      EXPECT_LE(d, 92ms);
      seen.push_back(d);
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_LT(seen.front(), 89ms);  // the jitter is used, not a constant
  EXPECT_GT(seen.back(), 91ms);
  EXPECT_EQ(CircuitDelayAt(circuit, 5s, 0), CircuitDelayAt(CircuitDelay{90ms, 2ms, 3}, 5s, 0));
  EXPECT_EQ(CircuitDelayAt(CircuitDelay{40ms, {}, 3}, 5s, 1), 40ms);
}

// The time line's marks arrive late by the circuit's delay: what a caller
// that trusts them without a line delay sets its clock by.
TEST(TelephoneCircuit, TheTimeLinesMarksArriveLateByTheDelay) {
  TestCaller caller({}, Utc(1989, 7, 4, 2, 30, 0), {std::string(hayes_test::kTimeNumber), "", ""},
                    CircuitDelay{90ms, {}, 1});
  caller.Dial(hayes_test::kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(8s);
  int marks = 0;
  const std::vector<ReceivedLine> lines = caller.Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].text != "*" || lines[i - 1].text.size() != 20) continue;
    const UtcTime asterisk = caller.utc.At(lines[i].endedAt - kChar);
    const Delay late = asterisk - chr::ceil<chr::seconds>(asterisk - 500ms);
    EXPECT_EQ(chr::round<chr::microseconds>(late), 90ms);
    ++marks;
  }
  EXPECT_GE(marks, 3);
}

}  // namespace
}  // namespace horodial::sim
