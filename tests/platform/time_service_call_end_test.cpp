// Ending a call to the time service without closing the port, the way a
// program that redials does: by the escape and H, or by dropping DTR.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "time_service_test_caller.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;
using namespace hayes_test;
using testing::TestCaller;

// An empty `part` is found in any text, so a caller has to pass something that can be missing.
bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Connected to the time line and a few time signals in.
void CallTimeLine(TestCaller& caller, std::string_view setUp = "") {
  // The set-up goes out as a command line of its own, directly ahead of the dial command. Its echo
  // and result therefore stand in the received text until the test calls Forget.
  if (!setUp.empty()) caller.Write("AT" + std::string(setUp) + "\r");
  caller.Dial(kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(6s);
  // A finished time-signal line shows that the call is past the sign-on. A failed ASSERT leaves
  // this helper but not the test that called it.
  ASSERT_TRUE(Has(caller.Text(), " UTC\r\n"));
}

TEST(TimeServiceCallEnd, TheEscapeAndHEndTheCallAndTheModemRedials) {
  TestCaller caller;
  CallTimeLine(caller);
  // The modem takes `+++` as the escape when the line from the caller is quiet before and after
  // it. These two seconds are the pause before, and the two after the write are the pause behind.
  caller.RunFor(2s);
  caller.Forget();
  caller.Write("+++");
  caller.RunFor(2s);
  EXPECT_TRUE(Has(caller.Text(), kOk));
  // The escape changes the mode and leaves the call up; hanging up is the work of the H that
  // follows.
  EXPECT_TRUE(caller.ports.CarrierDetected());
  caller.RunFor(3s);
  caller.Forget();
  caller.Write("ATH\r");
  caller.RunFor(1s);
  // Comparing the whole text, not a part of it, is what makes a time signal arriving in this
  // second fail the test.
  EXPECT_EQ(caller.Text(), "ATH\r" + kOk) << "no time signal while in command mode";
  EXPECT_FALSE(caller.ports.CarrierDetected());
  // With the first call's text gone, the CONNECT and UTC looked for below can come from the second
  // call alone.
  caller.Forget();
  caller.Dial(kTimeNumber);
  ASSERT_TRUE(caller.RunUntilCarrier());
  caller.RunFor(6s);
  EXPECT_TRUE(Has(caller.Text(), "CONNECT 1200"));
  EXPECT_TRUE(Has(caller.Text(), " UTC\r\n"));
}

TEST(TimeServiceCallEnd, ARedialIntoACallStillUpGoesNowhere) {
  TestCaller caller;
  CallTimeLine(caller);
  caller.Forget();
  caller.Dial(kTimeNumber);
  caller.RunFor(10s);
  const std::string text = caller.Text();
  EXPECT_FALSE(Has(text, "ATDT")) << "no echo: it went to the time line";
  EXPECT_FALSE(Has(text, "CONNECT"));
  EXPECT_TRUE(Has(text, " UTC\r\n")) << "the first call goes on";
  // The one change is the rise of the first call: the dial string neither dropped the carrier nor
  // raised it anew.
  EXPECT_EQ(caller.carrierChanges.size(), 1U);
}

TEST(TimeServiceCallEnd, DroppingDtrEndsOrKeepsTheCallAsAmpersandDSays) {
  struct Case {
    std::string setUp;
    bool carrier;  // after the drop
    std::string reply;
  };
  // The first two rows expect the same, so a modem with no set-up behaves as under &D2.
  const Case cases[] = {
      {"", false, ""},
      {"&D2", false, ""},
      {"&D1", true, kOk},
      {"&D0", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setUp);
    TestCaller caller;
    CallTimeLine(caller, c.setUp);
    caller.ports.SetDtr(false);
    // No virtual time passes between the drop and this look. With nothing left to send, the modem
    // acts on DTR at once.
    EXPECT_EQ(caller.ports.CarrierDetected(), c.carrier);
    EXPECT_TRUE(caller.ports.IsOpen());
    caller.RunFor(3s);
    ASSERT_TRUE(caller.ports.IsOpen());
    caller.ports.SetDtr(true);
    caller.Forget();
    caller.Write("ATH\r");
    caller.RunFor(1s);
    if (c.setUp == "&D0") {
      EXPECT_FALSE(Has(caller.Text(), "ATH")) << "still in data mode";
      continue;
    }
    // Under &D1 this H ends the call that the drop kept. Under &D2 the call is already over, and H
    // still answers OK.
    EXPECT_EQ(caller.Text(), "ATH\r" + kOk);
    EXPECT_FALSE(caller.ports.CarrierDetected());
  }
}

TEST(TimeServiceCallEnd, ADtrDropComesAfterWhatWasWritten) {
  TestCaller caller;
  CallTimeLine(caller);
  // At 1200 bits a second and ten bits a character the line carries 120 characters a second, so
  // 240 take 2 s. The looks at 1.9 s and 2.1 s close in on that moment from both sides.
  caller.Write(std::string(240, 'x'));  // two seconds on the line
  caller.ports.SetDtr(false);
  caller.time.Advance(1900ms);
  EXPECT_TRUE(caller.ports.CarrierDetected());
  caller.time.Advance(200ms);
  EXPECT_FALSE(caller.ports.CarrierDetected());
}

TEST(TimeServiceCallEnd, UnderAmpersandD1TheOkOfTheDropComesOverThePort) {
  TestCaller caller;
  CallTimeLine(caller, "&D1");
  caller.RunFor(100ms);  // between two time signals
  caller.Forget();
  caller.ports.SetDtr(false);
  caller.RunFor(3s);
  // The exact comparison also shows that no time signal gets through during these three seconds,
  // although the call is still up.
  EXPECT_EQ(caller.Text(), kOk);
  EXPECT_TRUE(caller.ports.CarrierDetected());
}

}  // namespace
}  // namespace horodial::sim
