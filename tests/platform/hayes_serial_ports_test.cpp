/*
 * Tests the emulated serial ports as a program meets them: open a port, write, let virtual time
 * pass, read. A written character crosses the line to a modem and its echo crosses back, each way
 * at line speed, so an echo is readable two character times after a write on an idle line. Time
 * moves only when a test advances it, which allows checks just before and just after a character
 * is due. The fixture has one modem on port 1; the tests of faults and of two ports set up their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "hayes_test_constants.h"
#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/hayes_timing.h"
#include "platform/sim/virtual_time.h"

namespace horodial::sim {
namespace {

using namespace hayes_test;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

constexpr Delay kSlack = microseconds(10);  // far less than a character

// Returns 0 when the action raises no Failure, so tables can list success as a number too. An
// exception of another type passes through and fails the test.
FailureNumber FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.number;
  }
  return 0;
}

class EmulatedSerialPortsTest : public ::testing::Test {
 protected:
  // Takes a moment since the start, not a duration; it must not lie before the present.
  void AdvanceTo(Delay at) { time.Advance(at - time.Now()); }
  // Time stands still while reading, so this returns only what has already arrived.
  std::string ReadAll() {
    std::string text;
    while (ports.CharsWaiting() > 0) text += static_cast<char>(ports.ReadChar());
    return text;
  }
  // Writes the bytes and reads whatever has come back a while later.
  std::string Exchange(std::string_view bytes) {
    ports.Write(bytes);
    time.Advance(seconds(5));
    return ReadAll();
  }
  // Writes the bytes, then sleeps by NextArrivalIn until it says nothing more
  // is coming, checking each time that the character comes exactly then.
  std::string ReadByNextArrival(std::string_view bytes) {
    ports.Write(bytes);
    std::string text;
    for (Delay next = ports.NextArrivalIn(); next != kNoDeadline; next = ports.NextArrivalIn()) {
      // Zero means a character is readable now, so there is no earlier moment to check.
      if (next > Delay{0}) {
        time.Advance(next - nanoseconds(1));
        EXPECT_EQ(ports.CharsWaiting(), 0U) << "early, after " << text.size();
        time.Advance(nanoseconds(1));
      }
      EXPECT_GE(ports.CharsWaiting(), 1U) << "late, after " << text.size();
      // Reading with nothing waiting raises a device error, so a late character ends the loop
      // after the expectation above has reported it.
      if (ports.CharsWaiting() == 0) break;
      text += static_cast<char>(ports.ReadChar());
    }
    return text;
  }

  // Must stay declared before `ports`, which is constructed with it: members are initialised in
  // order of declaration.
  VirtualTime time;
  EmulatedSerialPorts ports{time, EmulatedPortSetup::Modem()};
};

TEST_F(EmulatedSerialPortsTest, ResetEchoAndResultComeAtLineSpeed) {
  ports.Open(1);
  ports.Write("ATZ\r");
  EXPECT_EQ(ports.CharsWaiting(), 0U);
  // Each echoed character crosses the line twice; the result leaves the
  // modem once the reset is over and follows at one character a time.
  std::vector<Delay> due;
  // The A reaches the modem after one character time and is back after two; the carriage return,
  // with i = 3, is back after five.
  for (int i = 0; i < 4; ++i) due.push_back(kCharacter * (i + 2));
  // The carriage return reaches the modem after four character times and the reset starts then.
  // The first character of the result needs one more character time to cross after the reset.
  for (int j = 0; j < 6; ++j) due.push_back(kCharacter * 4 + kResetDelay + kCharacter * (j + 1));
  std::string text;
  for (Delay at : due) {
    AdvanceTo(at - kSlack);
    EXPECT_EQ(ports.CharsWaiting(), 0U) << "byte " << text.size() << " early";
    AdvanceTo(at + kSlack);
    // Exactly one, because the character before has been read and the next is still on the line.
    ASSERT_EQ(ports.CharsWaiting(), 1U) << "byte " << text.size() << " late";
    text += static_cast<char>(ports.ReadChar());
  }
  EXPECT_EQ(text, "ATZ\r" + kOk);
  time.Advance(seconds(10));
  EXPECT_EQ(ports.CharsWaiting(), 0U);
}

TEST_F(EmulatedSerialPortsTest, NothingIsLostWhenTheProgramReadsLate) {
  ports.Open(1);
  std::string expected;
  // Each line has 12 characters and its answer 13 more, so 1000 characters pile up unread. The
  // value changes with each line, so a lost or swapped answer would show.
  for (int i = 0; i < 40; ++i) {
    const std::string value = std::to_string(100 + i);
    const std::string line = "ATS7=" + value + "S7?\r";
    ports.Write(line);
    expected += line + "\r\n" + value + "\r\n" + kOk;
  }
  time.Advance(seconds(600));
  EXPECT_EQ(ports.CharsWaiting(), expected.size());
  // With characters already waiting, the time to the next one is zero, not the time until
  // something new arrives.
  EXPECT_EQ(ports.NextArrivalIn(), Delay{0});
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(EmulatedSerialPortsTest, NextArrivalInIsWhenTheNextCharacterBecomesReadable) {
  ports.Open(1);
  EXPECT_EQ(ports.NextArrivalIn(), kNoDeadline);
  EXPECT_EQ(ReadByNextArrival("ATZ\r"), "ATZ\r" + kOk);
  // Without echo the first character is the result the modem has yet to send.
  EXPECT_EQ(ReadByNextArrival("ATE0\r"), "ATE0\r" + kOk);
  EXPECT_EQ(ReadByNextArrival("ATS0?\r"), "\r\n000\r\n" + kOk);
  EXPECT_EQ(ReadByNextArrival(kDialTimeLine), kNoCarrier);
  // Echo is still off from the ATE0 above while this line is typed, and Q1 hides its result, so
  // nothing comes back. The next AT shows that E1 took effect, with an echo and no OK.
  EXPECT_EQ(ReadByNextArrival("ATE1Q1\r"), "");
  EXPECT_EQ(ReadByNextArrival("AT\r"), "AT\r");
  time.Advance(seconds(3600));
  EXPECT_EQ(ports.CharsWaiting(), 0U);
}

TEST_F(EmulatedSerialPortsTest, WithoutANetworkACallNeverRaisesTheCarrier) {
  EXPECT_FALSE(ports.CarrierDetected());
  ports.Open(1);
  ports.Write(kDialTimeLine);
  // 700 steps of 100 ms make 70 seconds, longer than the 50 seconds the modem waits for a carrier.
  for (int i = 0; i < 700; ++i) {
    time.Advance(milliseconds(100));
    EXPECT_FALSE(ports.CarrierDetected());
  }
  EXPECT_EQ(ReadAll(), kDialTimeLine + kNoCarrier);
}

TEST_F(EmulatedSerialPortsTest, OnlySevenBitsCrossTheLine) {
  ports.Open(1);
  // The bytes are A, T and carriage return with the top bit set: 0xC1 without it is 0x41, the A.
  // The modem sees a plain AT, and the echo comes back in seven bits.
  EXPECT_EQ(Exchange("\xC1\xD4\x8D"), "AT\r" + kOk);
}

TEST_F(EmulatedSerialPortsTest, ClosingLosesWhatWasNotReadAndStopsThePendingResult) {
  ports.Open(1);
  ports.Write("ATZ\r");
  // After six character times the whole echo has arrived, but the reset is not over and its OK is
  // still to come.
  time.Advance(kCharacter * 6);
  ASSERT_GT(ports.CharsWaiting(), 0U);
  ports.Close();
  ports.Open(1);
  time.Advance(seconds(1));
  EXPECT_EQ(ports.CharsWaiting(), 0U);
  // Closing cancelled the reset's OK and threw the unread echo away, so nothing is due after
  // reopening.
  EXPECT_EQ(ports.NextArrivalIn(), kNoDeadline);
  EXPECT_EQ(Exchange("AT\r"), "AT\r" + kOk);
}

TEST_F(EmulatedSerialPortsTest, WhatWasWrittenBeforeClosingStillReachesTheModem) {
  ports.Open(1);
  ports.Write("ATE0\r");
  // No time has passed since the write, so the line is closed with the characters still to cross.
  // The missing echo after reopening proves that E0 was carried out.
  ports.Close();
  time.Advance(seconds(1));
  ports.Open(1);
  EXPECT_EQ(Exchange("AT\r"), kOk);
}

TEST_F(EmulatedSerialPortsTest, ClosingForgetsALineBeingTyped) {
  ports.Open(1);
  ports.Write("ATE0");
  ports.Close();
  ports.Open(1);
  // The modem echoes the carriage return but answers nothing, as the ATE0 typed before closing is
  // gone; the echo in the next exchange shows it did not run either.
  EXPECT_EQ(Exchange("\r"), "\r");
  EXPECT_EQ(Exchange("AT\r"), "AT\r" + kOk);
}

TEST_F(EmulatedSerialPortsTest, ClosingStopsTheModemsBacklog) {
  ports.Open(1);
  const std::string line = "ATS0?\r";
  const std::string answer = line + "\r\n000\r\n" + kOk;  // far more comes back than goes out
  for (int i = 0; i < 20; ++i) ports.Write(line);
  // The 20 lines are 120 characters and cross in one second. The answers, echo included, are 19
  // characters each, 380 in all, and need more than three seconds.
  time.Advance(seconds(2));  // everything has reached the modem; its answers have not all come
  ASSERT_LT(ports.CharsWaiting(), 20 * answer.size());
  ports.Close();
  ports.Open(1);
  const Delay start = time.Now();
  ports.Write("AT\r");
  // Two character times are just enough for the echo of the A on an idle line. Anything left of
  // the old answers would be ahead of it and make it late.
  AdvanceTo(start + kCharacter * 2 + kSlack);
  ASSERT_EQ(ports.CharsWaiting(), 1U);
  EXPECT_EQ(ports.ReadChar(), 'A');
}

// The line written before the drop is taken (E0) and the drop (&D2)
// cancels its OK; nothing is taken until DTR is raised.
TEST_F(EmulatedSerialPortsTest, ADroppedDtrStopsTheModemUntilItIsRaised) {
  // DTR counts as up even before the port is opened.
  EXPECT_TRUE(ports.HasDtr());
  ports.Open(1);
  ports.Write("ATE0\r");
  ports.SetDtr(false);
  time.Advance(seconds(1));
  EXPECT_EQ(ReadAll(), "ATE0\r");
  EXPECT_EQ(Exchange("AT\r"), "") << "DTR is down";
  ports.SetDtr(true);
  EXPECT_EQ(Exchange("AT\r"), kOk);
}

TEST_F(EmulatedSerialPortsTest, DtrOnAClosedPortChangesNothingAndOpeningRaisesIt) {
  ports.SetDtr(false);
  ports.Open(1);
  ports.SetDtr(false);
  ports.Close();
  ports.SetDtr(true);
  // Opening raises DTR whatever was set before; if it stayed down, the modem would ignore the AT
  // below.
  ports.Open(1);
  EXPECT_EQ(Exchange("AT\r"), "AT\r" + kOk);
}

TEST_F(EmulatedSerialPortsTest, LastReadAgeIsHowLongAgoTheLastCharacterReadArrived) {
  EXPECT_EQ(ports.LastReadAge(), Delay{0});
  ports.Open(1);
  ports.Write("AT\r");
  AdvanceTo(seconds(2));
  ports.ReadChar();  // the echoed A, readable once it has crossed the line twice
  const Delay arrival = 2 * LineTiming::DurationOf(1);
  // The age counts from when the character became readable, not from the call to ReadChar, which
  // came nearly two seconds later.
  EXPECT_EQ(ports.LastReadAge(), seconds(2) - arrival);
  time.Advance(seconds(3));
  // The other characters have been waiting all this time, but only one that is read changes the
  // age.
  EXPECT_EQ(ports.LastReadAge(), seconds(5) - arrival) << "not read since";
  ReadAll();
  ports.Write("AT\r");
  for (Delay next = ports.NextArrivalIn(); next != kNoDeadline; next = ports.NextArrivalIn()) {
    time.Advance(next);
    while (ports.CharsWaiting() > 0) ports.ReadChar();
    // Each character is read at the moment it arrives, so its age is zero.
    EXPECT_EQ(ports.LastReadAge(), Delay{0});
  }
  time.Advance(milliseconds(700));
  ports.Close();
  time.Advance(milliseconds(300));
  // The age keeps growing across the Close: 700 ms before it and 300 ms after.
  EXPECT_EQ(ports.LastReadAge(), seconds(1)) << "still known after Close";
}

TEST_F(EmulatedSerialPortsTest, OpenCloseAndTheFailuresOfALineNotOpen) {
  struct Case {
    const char* name;
    std::function<void(EmulatedSerialPorts&)> act;
    FailureNumber raised;
  };
  // Only port 1 has a modem here, so port 2 exists but cannot be opened. Where a row makes several
  // calls, the comma runs them in order and the last one is meant to fail; the final row expects
  // no failure, so closing twice is allowed.
  const Case cases[] = {
      {"port 0", [](auto& p) { p.Open(0); }, failure::kDeviceUnavailable},
      {"port 3", [](auto& p) { p.Open(3); }, failure::kDeviceUnavailable},
      {"empty port 2", [](auto& p) { p.Open(2); }, failure::kDeviceUnavailable},
      {"open twice", [](auto& p) { p.Open(1), p.Open(1); }, failure::kFileAlreadyOpen},
      {"another port while open", [](auto& p) { p.Open(1), p.Open(2); }, failure::kFileAlreadyOpen},
      {"write before open", [](auto& p) { p.Write("AT\r"); }, failure::kBadFileNumber},
      {"count before open", [](auto& p) { p.CharsWaiting(); }, failure::kBadFileNumber},
      {"read before open", [](auto& p) { p.ReadChar(); }, failure::kBadFileNumber},
      {"write after close", [](auto& p) { p.Open(1), p.Close(), p.Write("A"); },
       failure::kBadFileNumber},
      {"count after close", [](auto& p) { p.Open(1), p.Close(), p.CharsWaiting(); },
       failure::kBadFileNumber},
      {"read after close", [](auto& p) { p.Open(1), p.Close(), p.ReadChar(); },
       failure::kBadFileNumber},
      {"read with nothing waiting", [](auto& p) { p.Open(1), p.ReadChar(); },
       failure::kDeviceIoError},
      {"close twice, open again", [](auto& p) { p.Open(1), p.Close(), p.Close(), p.Open(1); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualTime fresh;
    // New ports for each row, so that one left open does not make the next Open fail.
    EmulatedSerialPorts line(fresh, EmulatedPortSetup::Modem());
    EXPECT_EQ(FailureOf([&] { c.act(line); }), c.raised);
  }
}

TEST_F(EmulatedSerialPortsTest, ALineNotOpenHasNoCarrierNoArrivalsAndNoDescriptor) {
  EXPECT_FALSE(ports.IsOpen());
  EXPECT_FALSE(ports.CarrierDetected());
  EXPECT_EQ(ports.NextArrivalIn(), kNoDeadline);
  EXPECT_EQ(ports.PollFd(), -1);
  ports.Open(1);
  EXPECT_TRUE(ports.IsOpen());
  ports.Write("AT\r");
  ports.Close();
  EXPECT_FALSE(ports.IsOpen());
  // The echo of the AT would be due soon, but a closed port reports no arrivals.
  EXPECT_EQ(ports.NextArrivalIn(), kNoDeadline);
}

TEST(EmulatedSerialPorts, EachPortHasItsOwnModem) {
  VirtualTime time;
  EmulatedSerialPorts ports(time, EmulatedPortSetup::Modem(), EmulatedPortSetup::Modem());
  ports.Open(1);
  ports.Write("ATE0V0\r");
  ports.Close();
  ports.Open(2);
  ports.Write("AT\r");
  time.Advance(seconds(1));
  std::string text;
  while (ports.CharsWaiting() > 0) text += static_cast<char>(ports.ReadChar());
  // E0 and V0 were set on the first port's modem only: the second still echoes and answers in
  // words.
  EXPECT_EQ(text, "AT\r" + kOk);
}

TEST(EmulatedSerialPortsFaults, AbsentPortCannotBeOpened) {
  VirtualTime time;
  EmulatedSerialPorts ports(time, EmulatedPortSetup::Modem({SimFault::kAbsentPort}),
                            EmulatedPortSetup::Modem());
  EXPECT_EQ(FailureOf([&] { ports.Open(1); }), failure::kDeviceUnavailable);
  // A failed Open leaves no port open, so the other port can be opened right after it.
  EXPECT_FALSE(ports.IsOpen());
  EXPECT_EQ(FailureOf([&] { ports.Open(2); }), 0);
}

TEST(EmulatedSerialPortsFaults, SilentModemNeverSendsAByte) {
  VirtualTime time;
  EmulatedSerialPorts ports(time, EmulatedPortSetup::Modem({SimFault::kSilentModem}));
  ports.Open(1);
  // The dial line is a std::string and the others are literals, so c_str() gives the list a single
  // element type.
  for (const std::string line :
       {"ATZ\r", "ATE1F1M1Q0V1S0=0\r", "ATX9\r", kDialTimeLine.c_str(), "A/"}) {
    SCOPED_TRACE(line);
    ports.Write(line);
    // The port knows at once that nothing will come, so a program sleeping by NextArrivalIn does
    // not wait for an answer.
    EXPECT_EQ(ports.NextArrivalIn(), kNoDeadline);
    time.Advance(seconds(5));
    EXPECT_EQ(ports.CharsWaiting(), 0U);
  }
}

TEST(EmulatedSerialPortsFaults, ModemWithoutEchoAnswersButNeverEchoes) {
  VirtualTime time;
  EmulatedSerialPorts ports(time, EmulatedPortSetup::Modem({SimFault::kNoEcho}));
  ports.Open(1);
  std::string text;
  for (std::string_view line : {"ATZ\r", "ATE1\r", "AT\r"}) {
    ports.Write(line);
    time.Advance(seconds(1));
    while (ports.CharsWaiting() > 0) text += static_cast<char>(ports.ReadChar());
  }
  // Three results and no echo: ATE1 is accepted with an OK but does not turn the echo on.
  EXPECT_EQ(text, kOk + kOk + kOk);
}

TEST(EmulatedSerialPortsFaults, NamesOfTheFaults) {
  const std::pair<std::string_view, SimFault> named[] = {
      {"silent-modem", SimFault::kSilentModem},
      {"no-echo", SimFault::kNoEcho},
      {"absent-port", SimFault::kAbsentPort},
      {"no-carrier", SimFault::kNoCarrier},
      {"busy", SimFault::kBusy},
      {"silent-service", SimFault::kSilentService},
      {"dropped-line", SimFault::kDroppedLine},
      {"line-noise", SimFault::kLineNoise},
      {"short-line", SimFault::kShortLine},
      {"bad-chars", SimFault::kBadChars},
      {"no-mark", SimFault::kNoMark},
      {"never-hangs-up", SimFault::kNeverHangsUp},
      {"dcd-forced", SimFault::kDcdForced},
      {"endless-line", SimFault::kEndlessLine},
      {"no-line-measure", SimFault::kNoLineMeasure},
      {"leap-warning", SimFault::kLeapWarning},
      {"unhealthy-service", SimFault::kUnhealthyService},
      {"time-line-busy", SimFault::kTimeLineBusy},
  };
  // The table must be as long as the list of faults, so a newly added fault fails here until it
  // gets a row.
  ASSERT_EQ(AllSimFaults().size(), std::size(named));
  for (const auto& [name, fault] : named) {
    SCOPED_TRACE(name);
    // The name is looked up in both directions, so the two mappings cannot drift apart.
    EXPECT_EQ(SimFaultNamed(name), fault);
    EXPECT_EQ(NameOf(fault), name);
    EXPECT_NE(std::find(AllSimFaults().begin(), AllSimFaults().end(), fault), AllSimFaults().end());
  }
  // Only the exact spelling counts: a capital, an underscore for the hyphen, a part of a name or a
  // trailing space finds nothing.
  for (std::string_view unknown : {"", "Busy", "no_carrier", "noise", "busy "}) {
    EXPECT_EQ(SimFaultNamed(unknown), std::nullopt) << unknown;
  }
}

TEST(EmulatedSerialPortsFaults, AFaultSetHoldsEachFaultAddedToIt) {
  FaultSet faults{SimFault::kNoEcho};
  EXPECT_TRUE(faults.Has(SimFault::kNoEcho));
  EXPECT_FALSE(faults.Has(SimFault::kSilentModem));
  faults.Add(SimFault::kAbsentPort);
  EXPECT_TRUE(faults.Has(SimFault::kAbsentPort));
  EXPECT_TRUE(faults.Has(SimFault::kNoEcho));
  EXPECT_FALSE(FaultSet{}.Has(SimFault::kNoEcho));
  // The fault at the end of the list shows that the set has room for all of them, and the check of
  // kBadChars that adding it does not mark another.
  faults.Add(SimFault::kEndlessLine);  // the last one
  EXPECT_TRUE(faults.Has(SimFault::kEndlessLine));
  EXPECT_FALSE(faults.Has(SimFault::kBadChars));
}

}  // namespace
}  // namespace horodial::sim
