// The emulated modem placing calls into a telephone network of the test's
// own: how long dialling takes, what each answer of the network gives, data
// mode while connected, and the ways a call ends.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hayes_test_network.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

using namespace hayes_test;

constexpr Delay kLong = seconds(200);  // longer than any call set-up

// The network belongs to the fixture, so it outlives the modems that a test body creates with a
// pointer to it. Its answer and script are set before the modem dials.
class HayesDialTest : public ::testing::Test {
 protected:
  // Dials, and returns the time of the answer to the dial (the end of the
  // command line counts as 0).
  Delay DialAnswer(std::string_view line, HayesModem& modem) {
    const Delay end = SendLine(modem, line, Delay{0});
    modem.TakeOutput();
    const std::optional<Delay> due = modem.NextOutputAt();
    EXPECT_TRUE(due.has_value()) << line;
    // The fallback keeps a failed expectation from dereferencing an empty optional.
    return due.value_or(Delay{0}) - end;
  }

  TestNetwork network;
};

// Looks at the modem one tick before the answer and again at it, to show that the result text and
// the carrier come at the same moment and not earlier.
TEST_F(HayesDialTest, AToneDialOfElevenDigitsConnectsAfterAFewSeconds) {
  HayesModem modem({}, &network);
  const Delay end = SendLine(modem, "ATDT15555550140\r", Delay{0});
  // The echo has not been taken yet, but this gives the time of the result still to come, seconds
  // after the line has ended.
  const std::optional<Delay> due = modem.NextOutputAt();
  ASSERT_TRUE(due.has_value());
  EXPECT_GE(*due - end, seconds(3));
  EXPECT_LE(*due - end, seconds(8));
  modem.RunUntil(*due - kTick);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATDT15555550140\r");
  EXPECT_FALSE(modem.CarrierAt(*due - kTick));
  modem.RunUntil(*due);
  const std::vector<TimedByte> answer = modem.TakeOutput();
  EXPECT_EQ(Text(answer), kConnect);
  for (const TimedByte& b : answer) EXPECT_EQ(b.at, *due);
  EXPECT_TRUE(modem.CarrierAt(*due));
  EXPECT_EQ(network.reached, std::vector<std::string>{"15555550140"});
  EXPECT_EQ(network.connectedAt, std::vector<Delay>{*due});
}

// With V0 the result is a digit and a carriage return, without the line breaks that surround a
// result in words.
TEST_F(HayesDialTest, NumericResultOfAConnection) {
  HayesModem modem({}, &network);
  const Delay end = SendLine(modem, "ATV0DT5\r", Delay{0});
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATV0DT5\r5\r");
}

// The plain tone dial is the measure, and a row gives only the time its line adds. Times count
// from the end of the command line, so the extra characters of a longer line do not matter. With
// S8=7 the three commas of "5,55,,0140" add 3 * 7 = 21 seconds, and S6=5 adds 5 - 2 = 3.
TEST_F(HayesDialTest, PulseTakesLongerThanToneAndTheModifiersTakeTheirTime) {
  HayesModem modem({}, &network);
  const Delay tone = DialAnswer(kDialTimeLine, modem);
  HayesModem pulseModem({}, &network);
  EXPECT_GT(DialAnswer("ATDP5550140\r", pulseModem), tone + seconds(5));

  struct Case {
    std::string_view line;
    Delay more;  // than "ATDT5550140"
  };
  const Case cases[] = {
      {"ATDT (555) 01-40\r", Delay{0}},       // blanks, - ( ) take no time
      {"ATDT555,0140\r", seconds(2)},         // a comma waits S8 seconds
      {"ATS8=7DT555,0140\r", seconds(7)},     //
      {"ATS8=7DT5,55,,0140\r", seconds(21)},  //
      {"ATS6=5DT5550140\r", seconds(3)},      // S6: the dial tone wait, 2 at first
      {"ATDT555W0140\r", kSecondDialToneWait}, {"ATDT555@0140\r", kQuietAnswerWait},
      {"ATDT!5550140\r", kHookFlash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new modem for each row, so that S6 or S8 set by one line does not lengthen the next.
    HayesModem each({}, &network);
    EXPECT_EQ(DialAnswer(c.line, each), tone + c.more);
  }
}

TEST_F(HayesDialTest, TheMethodOfTheLastDialStaysForTheNext) {
  HayesModem first({}, &network);
  const Delay pulse = DialAnswer("ATD5550140\r", first);  // pulse at first
  HayesModem modem({}, &network);
  const Delay tone = DialAnswer(kDialTimeLine, modem);
  // If both methods took equally long, the comparisons below would prove nothing.
  ASSERT_NE(pulse, tone);
  // By now the first call is connected, and characters would go to the far end. Dropping DTR
  // brings the modem back to command mode before the next line; the times passed in keep growing
  // from step to step.
  modem.DropDtr(kLong);
  const Delay end = SendLine(modem, "ATD5550140\r", kLong);
  modem.TakeOutput();
  EXPECT_EQ(modem.NextOutputAt(), end + tone);
  modem.DropDtr(2 * kLong);
  SendLine(modem, "ATZ\r", 2 * kLong);
  const Delay again = SendLine(modem, "ATD5550140\r", 3 * kLong);
  modem.TakeOutput();
  EXPECT_EQ(modem.NextOutputAt(), again + pulse);  // Z: pulse again
}

// The same answer of the network can give different results, depending on S7. A phone that rings
// unanswered is NO ANSWER if the modem waits long enough, but NO CARRIER if S7=5 runs out first.
// With S7=2 even a call that would be answered is given up, and the network must then have noted
// no connection.
TEST_F(HayesDialTest, WhatTheNetworkSaysIsWhatTheModemReports) {
  struct Case {
    const char* name;
    TelephoneNetwork::Answer answer;
    const char* setUp;
    std::string result;
    bool carrier;
  };
  const Case cases[] = {
      {"answered", TelephoneNetwork::Answer::kConnect, "", kConnect, true},
      {"busy", TelephoneNetwork::Answer::kBusy, "", kBusy, false},
      {"nobody", TelephoneNetwork::Answer::kNobody, "", kNoCarrier, false},
      {"rings unanswered", TelephoneNetwork::Answer::kNoAnswer, "", kNoAnswer, false},
      {"rings longer than the modem waits", TelephoneNetwork::Answer::kNoAnswer, "S7=5", kNoCarrier,
       false},
      {"busy, numeric", TelephoneNetwork::Answer::kBusy, "V0", "7\r", false},
      {"rings unanswered, numeric", TelephoneNetwork::Answer::kNoAnswer, "V0", "8\r", false},
      {"nobody, numeric", TelephoneNetwork::Answer::kNobody, "V0", "3\r", false},
      {"answered after the modem gave up", TelephoneNetwork::Answer::kConnect, "S7=2", kNoCarrier,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A network of its own for each case, so that connectedAt counts the connections of this case
    // alone.
    TestNetwork net;
    net.answer = c.answer;
    HayesModem modem({}, &net);
    const std::string line = std::string("AT") + c.setUp + "DT5550140\r";
    const Delay end = SendLine(modem, line, Delay{0});
    modem.RunUntil(end + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), line + c.result);
    EXPECT_EQ(modem.CarrierAt(end + kLong), c.carrier);
    EXPECT_EQ(net.connectedAt.size(), c.carrier ? 1U : 0U);
  }
}

// S7 counts seconds, so lowering it from 50 to 20 brings the answer exactly 30 seconds forward. A
// busy line is reported without waiting for S7 to run out.
TEST_F(HayesDialTest, NobodyAnsweringTakesTheCarrierWaitOfS7) {
  network.answer = TelephoneNetwork::Answer::kNobody;
  HayesModem modem({}, &network);
  const Delay waited = DialAnswer(kDialTimeLine, modem);
  EXPECT_GT(waited, seconds(50));  // S7 is 50 at first, after the dialling
  EXPECT_LT(waited, seconds(60));
  HayesModem shorter({}, &network);
  EXPECT_EQ(DialAnswer("ATS7=20DT5550140\r", shorter), waited - seconds(30));
  network.answer = TelephoneNetwork::Answer::kBusy;
  HayesModem busy({}, &network);
  EXPECT_LT(DialAnswer(kDialTimeLine, busy), seconds(10));
}

// A dead line: NO DIALTONE once the S6 seconds of waiting for a tone are
// over, and nothing dialled.
TEST_F(HayesDialTest, WithoutADialToneNothingIsDialled) {
  network.dialTone = false;
  for (const std::string_view setUp : {"", "S6=4"}) {
    SCOPED_TRACE(setUp);
    HayesModem modem({}, &network);
    const Delay end = SendLine(modem, "AT" + std::string(setUp) + "DT5550140\r", Delay{0});
    modem.TakeOutput();
    EXPECT_EQ(modem.NextOutputAt(), end + seconds(setUp.empty() ? 2 : 4));
    modem.RunUntil(end + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), kNoDialtone);
    EXPECT_FALSE(modem.CarrierAt(end + kLong));
  }
  // Both modems shared this network, so the check covers both passes of the loop.
  EXPECT_TRUE(network.reached.empty());
}

// The command line itself is accepted, X and all; the error comes when the dial string is read,
// before a call is placed.
TEST_F(HayesDialTest, ABadDialStringIsAnErrorAndReachesNobody) {
  HayesModem modem({}, &network);
  const Delay end = SendLine(modem, "ATDT555X\r", Delay{0});
  modem.RunUntil(end + seconds(1));
  EXPECT_EQ(Text(modem.TakeOutput()), "ATDT555X\r\r\nERROR\r\n");
  EXPECT_TRUE(network.reached.empty());
}

// The modem reports OK instead of a connection, and the number is not handed to the network as a
// call. The second line is answered as a command, which shows that data mode was not entered.
TEST_F(HayesDialTest, ASemicolonDialsAndStaysInCommandMode) {
  HayesModem modem({}, &network);
  const Delay end = SendLine(modem, "ATDT5550140;\r", Delay{0});
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATDT5550140;\r" + kOk);
  EXPECT_FALSE(modem.CarrierAt(end + kLong));
  EXPECT_TRUE(network.reached.empty());
  SendLine(modem, "AT\r", end + kLong);
  modem.RunUntil(end + 2 * kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "AT\r" + kOk);
}

TEST_F(HayesDialTest, ACharacterWhileDiallingEndsTheCallBeforeItConnects) {
  HayesModem modem({}, &network);
  const Delay end = SendLine(modem, kDialTimeLine, Delay{0});
  // Read before the key is sent, since this is the moment at which the call would have connected.
  const Delay connectAt = *modem.NextOutputAt();
  // The dial tone wait of S6, 2 seconds at first, is still running here. The x only ends the call:
  // it is neither echoed nor kept as the start of a command.
  modem.Receive('x', end + seconds(1));
  modem.RunUntil(connectAt + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), kDialTimeLine + kNoCarrier);
  EXPECT_FALSE(modem.CarrierAt(connectAt));
}

// Neither side's text is taken as a command: ATH and +++ sent from here do not hang up, and the
// ATZ of the far end does not reset the modem. Script times count from the connection.
TEST_F(HayesDialTest, OnlineEverythingGoesToTheFarEndAndBackUnchanged) {
  network.script.sends = {{seconds(1), "HELLO\r\n"}, {seconds(2), "ATZ\r"}};
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem);
  const Delay end = SendLine(modem, "ATH\r+++", connectAt + milliseconds(100));
  modem.RunUntil(connectAt + seconds(5));
  std::vector<TimedByte> sent = modem.TakeOutput();
  EXPECT_EQ(Text(sent), "HELLO\r\nATZ\r");  // no echo, no result, no command run
  // Seven characters of "HELLO" with its line end and four of "ATZ" with its own.
  ASSERT_EQ(sent.size(), 11U);
  EXPECT_EQ(sent.front().at, connectAt + seconds(1));
  EXPECT_EQ(sent.back().at, connectAt + seconds(2));
  EXPECT_EQ(Text(network.received), "ATH\r+++");
  ASSERT_FALSE(network.received.empty());
  EXPECT_EQ(network.received.back().at, end);
  EXPECT_TRUE(modem.CarrierAt(connectAt + seconds(5)));
}

// F0 adds an echo of what is sent while connected, and the far end still gets the same characters.
// Without it, as in the test before, nothing is echoed online.
TEST_F(HayesDialTest, HalfDuplexEchoesWhatGoesOnline) {
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem, "F0");
  SendLine(modem, "ok\r", connectAt);
  EXPECT_EQ(Text(modem.TakeOutput()), "ok\r");
  EXPECT_EQ(Text(network.received), "ok\r");
}

// NextOutputAt first names the far end's text and, once that is out, the moment of hanging up,
// because NO CARRIER is output too. The AT afterwards is answered by the modem and does not show
// up in what the far end received, so data mode is over.
TEST_F(HayesDialTest, TheFarEndHangingUpDropsTheCarrierThenAndEndsDataMode) {
  const Delay hangUpAfter = seconds(4);
  network.script.sends = {{seconds(1), "BYE\r\n"}};
  network.script.hangUpAfter = hangUpAfter;
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem);
  const Delay hangUp = connectAt + hangUpAfter;
  EXPECT_EQ(modem.NextOutputAt(), connectAt + seconds(1));
  modem.RunUntil(hangUp - kTick);
  EXPECT_EQ(modem.NextOutputAt(), hangUp);
  EXPECT_TRUE(modem.CarrierAt(hangUp - kTick));
  modem.RunUntil(hangUp);
  const std::vector<TimedByte> sent = modem.TakeOutput();
  EXPECT_EQ(Text(sent), "BYE\r\n" + kNoCarrier);
  EXPECT_EQ(sent.back().at, hangUp);
  EXPECT_FALSE(modem.CarrierAt(hangUp));
  const Delay end = SendLine(modem, "AT\r", hangUp + seconds(1));
  modem.RunUntil(end + seconds(1));
  EXPECT_EQ(Text(modem.TakeOutput()), "AT\r" + kOk);
  EXPECT_TRUE(network.received.empty());
}

// Characters written now reach the modem later, so it runs ahead of the
// present; the carrier it reports is still that of the time asked about.
TEST_F(HayesDialTest, TheCarrierIsThatOfTheTimeAskedAboutWhenTheModemRanAhead) {
  network.script.hangUpAfter = seconds(4);
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem);
  const Delay hangUp = connectAt + seconds(4);
  // Of the 200 characters 120 pass in the second before the far end hangs up. At that rate the
  // whole line takes about 1.7 seconds and so ends after the hang-up, which the next assertion
  // makes sure of.
  const Delay end = SendLine(modem, std::string(200, 'x'), connectAt + seconds(3));
  ASSERT_GT(end, hangUp);
  EXPECT_TRUE(modem.CarrierAt(connectAt + seconds(3)));
  EXPECT_TRUE(modem.CarrierAt(hangUp - kTick));
  EXPECT_FALSE(modem.CarrierAt(hangUp));
  ASSERT_FALSE(network.received.empty());
  EXPECT_LT(network.received.back().at, hangUp);  // nothing reaches a far end that hung up
  EXPECT_EQ(network.received.size(), 120U);       // the ones of the second before
}

// Unlike a far end that hangs up, a drop of DTR gives no NO CARRIER. The text the far end had
// planned for a second later is dropped with the call, so no output is left to wait for.
TEST_F(HayesDialTest, DroppingDtrHangsUpAtOnce) {
  network.script.sends = {{seconds(3), "LATE\r\n"}};
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem);
  const Delay drop = connectAt + seconds(2);
  modem.DropDtr(drop);
  EXPECT_TRUE(modem.CarrierAt(drop - kTick));
  EXPECT_FALSE(modem.CarrierAt(drop));
  EXPECT_EQ(modem.NextOutputAt(), std::nullopt);
  modem.RunUntil(drop + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "");
  const Delay end = SendLine(modem, "AT\r", drop + kLong);
  modem.RunUntil(end + seconds(1));
  EXPECT_EQ(Text(modem.TakeOutput()), "AT\r" + kOk);
}

// Q1 holds back the result of the call, so the next output is the far end's first text, one second
// after the connection. The network has already noted that connection although the test has not
// yet called RunUntil, so the modem works out the call ahead of time.
TEST_F(HayesDialTest, AQuietModemStillSaysWhenTheFarEndWillTalk) {
  network.script.sends = {{seconds(1), "SIGN-ON\r\n"}};
  HayesModem modem({}, &network);
  SendLine(modem, "ATQ1DT5550140\r", Delay{0});
  modem.TakeOutput();
  ASSERT_TRUE(modem.NextOutputAt().has_value());
  const Delay first = *modem.NextOutputAt();
  ASSERT_EQ(network.connectedAt.size(), 1U);
  EXPECT_EQ(first, network.connectedAt.front() + seconds(1));
  modem.RunUntil(first);
  EXPECT_EQ(Text(modem.TakeOutput()), "SIGN-ON\r\n");
  EXPECT_TRUE(modem.CarrierAt(first));
}

// With this fault there is no echo, no result and no text from the far end, and NextOutputAt
// promises none. The carrier is the only sign that the call went through.
TEST_F(HayesDialTest, ASilentModemConnectsButPassesNothingOn) {
  network.script.sends = {{seconds(1), "SIGN-ON\r\n"}};
  HayesModem modem({SimFault::kSilentModem}, &network);
  const Delay end = SendLine(modem, kDialTimeLine, Delay{0});
  EXPECT_EQ(modem.NextOutputAt(), std::nullopt);
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "");
  EXPECT_TRUE(modem.CarrierAt(end + kLong));
}

// A modem built without a network still accepts the dial command and ends in NO CARRIER, not in
// ERROR or NO DIALTONE.
TEST(HayesDial, WithoutANetworkNobodyAnswers) {
  HayesModem modem;
  const Delay end = SendLine(modem, "ATDT15555550140\r", Delay{0});
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATDT15555550140\r" + kNoCarrier);
  EXPECT_FALSE(modem.CarrierAt(end + kLong));
}

}  // namespace
}  // namespace horodial::sim
