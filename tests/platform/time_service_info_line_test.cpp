// The information line of the emulated time service, reached through the
// emulated modem: sign-on, the request for an identification, the echo,
// the acknowledgement and the notices, and the hang-up.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "time_service_test_caller.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;
using namespace hayes_test;
using testing::ReceivedLine;
using testing::TestCaller;

// Dials the information line; returns when the carrier came.
Delay CallInfoLine(TestCaller& caller) {
  caller.Dial(kInfoNumber);
  EXPECT_TRUE(caller.RunUntilCarrier());
  // The carrier is looked at every few milliseconds, so this can be later than the real rise by up
  // to kCarrierLook.
  return caller.Now();
}

std::vector<std::string> Texts(const std::vector<ReceivedLine>& lines) {
  std::vector<std::string> texts;
  for (const ReceivedLine& line : lines) texts.push_back(line.text);
  return texts;
}

// The index of the first line holding `part`, or the number of lines.
std::size_t Find(const std::vector<ReceivedLine>& lines, std::string_view part) {
  // When nothing matches, the result is one past the last index. Callers check it against the size
  // before using it as an index, and a missing line can never compare as earlier than one that was
  // found.
  std::size_t i = 0;
  while (i < lines.size() && lines[i].text.find(part) == std::string::npos) ++i;
  return i;
}

TEST(TimeServiceInfoLine, SignsOnThenAsksTheCallerToIdentify) {
  TestCaller caller;
  const Delay connected = CallInfoLine(caller);
  caller.RunFor(10s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  const std::size_t request = Find(lines, "PLS IDENTIFY");
  ASSERT_LT(request, lines.size());
  EXPECT_EQ(lines[request].text, "PLS IDENTIFY");
  EXPECT_GE(lines[request].endedAt - connected, 3s);  // after a caller's pause for the modem's talk
  EXPECT_LT(lines[request].endedAt - connected, 6s);
  EXPECT_LT(Find(lines, "INFORMATION LINE"), request);
  // The request is the last finished line even after ten seconds, so nothing more comes until the
  // caller answers.
  EXPECT_EQ(request + 1, lines.size());  // then it waits
  EXPECT_TRUE(caller.ports.CarrierDetected());
}

TEST(TimeServiceInfoLine, EchoesTheIdentificationThenAcknowledgesItAndSendsTheNotices) {
  struct Case {
    std::string sent;
    std::string echo;
    std::string hello;
  };
  // The echo gives back what was typed, blanks included, while the greeting uses the name with the
  // blanks at both ends removed; a name of blanks leaves a bare HELLO. A backspace is echoed as
  // back, blank, back to wipe the character, so `AB`, backspace, `C` is greeted as AC.
  const Case cases[] = {
      {"HORODIAL USER\r", "HORODIAL USER", "HELLO HORODIAL USER"},
      {" \r", " ", "HELLO"},
      {"  W6XYZ \r", "  W6XYZ ", "HELLO W6XYZ"},
      {"AB\bC\r", "AB\b \bC", "HELLO AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hello);
    TestCaller caller;
    CallInfoLine(caller);
    caller.RunFor(6s);
    caller.Forget();
    const Delay sent = caller.Now();
    caller.Write(c.sent);
    caller.RunFor(10s);
    const std::vector<ReceivedLine> lines = caller.Lines();
    // Also keeps the unsigned subtraction of 3 further down from wrapping round.
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[0].text, c.echo);
    EXPECT_EQ(lines[1].text, c.hello);
    EXPECT_LT(lines[1].endedAt - sent, 1s);
    EXPECT_NE(lines[2].text.find('*'), std::string::npos) << lines[2].text;
    EXPECT_EQ(Find(lines, "*"), 2U);  // the first asterisk comes with the acknowledgement
    EXPECT_GE(lines.size() - 3, 5U) << "the notices";
    EXPECT_TRUE(caller.ports.CarrierDetected());
  }
}

TEST(TimeServiceInfoLine, OnlyTheFirstLineIsAcknowledged) {
  TestCaller caller;
  CallInfoLine(caller);
  caller.RunFor(6s);
  caller.Write("ME\r");
  caller.RunFor(10s);
  caller.Forget();
  caller.Write("AGAIN\r");
  caller.RunFor(5s);
  // The second line is still echoed, but the exact comparison leaves no room for another greeting
  // or a repeat of the notices.
  EXPECT_EQ(Texts(caller.Lines()), std::vector<std::string>{"AGAIN"});
}

TEST(TimeServiceInfoLine, AnAnswerBeforeTheRequestIsAcknowledgedAfterIt) {
  TestCaller caller;
  CallInfoLine(caller);
  // The request comes three seconds after the carrier at the earliest, so this answer is written
  // well before it.
  caller.RunFor(1s);
  caller.Write("EARLY\r");
  caller.RunFor(10s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  const std::size_t request = Find(lines, "PLS IDENTIFY");
  const std::size_t hello = Find(lines, "HELLO EARLY");
  ASSERT_LT(hello, lines.size());
  // Were the request missing, its index would be the number of lines and this would fail too.
  EXPECT_LT(request, hello);
}

TEST(TimeServiceInfoLine, AControlDGetsAGoodbyeAndTheHangUp) {
  TestCaller caller;
  CallInfoLine(caller);
  caller.RunFor(6s);
  caller.Write("ME\r");
  caller.RunFor(8s);
  caller.Forget();
  const Delay sent = caller.Now();
  caller.Write("\x04\r");
  caller.RunFor(5s);
  const std::vector<ReceivedLine> lines = caller.Lines();
  EXPECT_LT(Find(lines, "GOODBYE"), lines.size());
  EXPECT_LT(Find(lines, "NO CARRIER"), lines.size());
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  // Counted from the write, so the goodbye and the hang-up together have to fit into two seconds.
  EXPECT_LT(caller.carrierChanges.back().seenAt - sent, 2s);
}

TEST(TimeServiceInfoLine, ACallLeftOpenIsEndedAfterAWhile) {
  TestCaller caller;
  const Delay connected = CallInfoLine(caller);
  // Twice the longest time allowed below, so a call that outlived its limit would show a wrong
  // span or no second change at all.
  caller.RunFor(10min);
  ASSERT_EQ(caller.carrierChanges.size(), 2U);
  const Delay open = caller.carrierChanges.back().seenAt - connected;
  EXPECT_GE(open, 1min);
  EXPECT_LE(open, 5min);
}

}  // namespace
}  // namespace horodial::sim
