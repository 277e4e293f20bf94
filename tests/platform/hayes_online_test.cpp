// The emulated modem at the end of a call: the escape from data mode to
// online command mode, what it takes there, what a DTR drop does under
// each &D, and the carrier-detect output under &C.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hayes_test_network.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {
namespace {

using namespace hayes_test;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// S12 counts fiftieths of a second and starts at 50, which makes one second.
constexpr Delay kGuard = seconds(1);  // S12 at first
constexpr Delay kLong = seconds(5);   // more than any guard time

// A write of the test: how long after the one before it begins, and what.
struct Write {
  Delay after;
  std::string text;
};

// Brings a modem into a call over a scripted network and, with Escape, on into online command
// mode. Tests with a single call use the shared network and may change its script before
// connecting; table tests make a network for each case, so that the received bytes and the dial
// counts start from nothing.
class HayesOnlineTest : public ::testing::Test {
 protected:
  // Connects, then hands the writes to the modem; returns when the last
  // character arrived. What the modem sent until then is left to take.
  Delay ConnectAndWrite(HayesModem& modem, const std::vector<Write>& writes,
                        std::string_view setUp = "") {
    Delay at = Connect(modem, setUp);
    // Each pause counts from the last character of the write before, and the first one from the
    // connection, so the times chain through `at`.
    for (const Write& write : writes) at = SendLine(modem, write.text, at + write.after);
    return at;
  }
  // Escapes to online command mode after the connection; returns when the
  // OK came.
  Delay Escape(HayesModem& modem, std::string_view setUp = "") {
    const Delay third = ConnectAndWrite(modem, {{kLong, "+++"}}, setUp);
    // RunUntil includes the moment it is given, so an OK due exactly one guard time after the
    // third plus is already out.
    modem.RunUntil(third + kGuard);
    EXPECT_EQ(Text(modem.TakeOutput()), kOk);
    return third + kGuard;
  }

  TestNetwork network;
};

TEST_F(HayesOnlineTest, TheEscapeNeedsItsGuardTimesOtherwiseItIsData) {
  struct Case {
    const char* name;
    std::string setUp;
    std::vector<Write> writes;
    bool escapes;
    std::string farEndGets;
  };
  // SendLine lets a character time pass before the first character arrives, so the silence before
  // a write is its pause plus one character. A pause of kGuard - kCharacter therefore gives
  // exactly one guard time and escapes, while one kTick less leaves the pluses as data. S12=10
  // makes the guard time 200 ms, which a pause of 250 ms satisfies.
  const Case cases[] = {
      {"guard before and after", "", {{kLong, "+++"}}, true, ""},
      {"right after other data", "", {{kLong, "x"}, {Delay{0}, "+++"}}, false, "x+++"},
      {"just short of the guard before",
       "",
       {{kLong, "x"}, {kGuard - kCharacter - kTick, "+++"}},
       false,
       "x+++"},
      {"the guard before exactly", "", {{kLong, "x"}, {kGuard - kCharacter, "+++"}}, true, "x"},
      {"data right after", "", {{kLong, "+++y"}}, false, "+++y"},
      {"a fourth plus", "", {{kLong, "++++"}}, false, "++++"},
      {"two pluses only", "", {{kLong, "++"}}, false, "++"},
      {"a pause between the pluses", "", {{kLong, "+"}, {kGuard + kTick, "++"}}, false, "+++"},
      {"in a line of data", "", {{kLong, "a+++b"}}, false, "a+++b"},
      {"S2 is the escape character", "S2=64", {{kLong, "@@@"}}, true, ""},
      {"the plus is data under another S2", "S2=64", {{kLong, "+++"}}, false, "+++"},
      {"S12 is the guard time", "S12=10", {{milliseconds(250), "+++"}}, true, ""},
      {"S2 above 127 disables the escape", "S2=200", {{kLong, "+++"}, {kLong, "x"}}, false, "+++x"},
      {"a command line is data", "", {{kLong, kDialTimeLine}}, false, kDialTimeLine},
      {"so is a hang-up", "", {{kLong, "ATH0\r"}}, false, "ATH0\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestNetwork net;
    HayesModem modem({}, &net);
    const Delay end = ConnectAndWrite(modem, c.writes, c.setUp);
    // Five seconds without typing settle the matter: pluses the modem was holding back have by
    // then either brought the OK or gone on to the far end.
    modem.RunUntil(end + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), c.escapes ? kOk : "");
    // Pluses that form an escape are not passed on; those that fail to are delivered in full and
    // in order.
    EXPECT_EQ(Text(net.received), c.farEndGets);
    EXPECT_TRUE(modem.CarrierAt(end + kLong));
    // A dial line typed in data mode must reach the far end as text and not start another call.
    EXPECT_EQ(net.reached.size(), 1U) << "only the first dial went out";
  }
}

TEST_F(HayesOnlineTest, TheOkComesAGuardTimeAfterTheThirdEscapeCharacter) {
  // The escape is complete a little over 6 seconds after the connection, so this text at 8 seconds
  // falls in command mode.
  network.script.sends = {{seconds(8), "LATE\r\n"}};
  HayesModem modem({}, &network);
  const Delay third = ConnectAndWrite(modem, {{kLong, "+++"}});
  EXPECT_EQ(modem.NextOutputAt(), third + kGuard);
  modem.RunUntil(third + kGuard - kTick);
  EXPECT_EQ(Text(modem.TakeOutput()), "");
  modem.RunUntil(third + kGuard);
  const std::vector<TimedByte> ok = modem.TakeOutput();
  EXPECT_EQ(Text(ok), kOk);
  for (const TimedByte& b : ok) EXPECT_EQ(b.at, third + kGuard);
  modem.RunUntil(third + seconds(30));
  EXPECT_EQ(Text(modem.TakeOutput()), "") << "the far end is not heard in command mode";
  // The far end's text was dropped, not kept for later, so nothing is left to send.
  EXPECT_EQ(modem.NextOutputAt(), std::nullopt);
}

TEST_F(HayesOnlineTest, OnlineCommandModeTakesCommandsWithTheCallUp) {
  struct Case {
    std::string line;
    std::string reply;  // after the echo
    bool carrier;
  };
  // A second dial or an answer is refused while a call is up, and the call survives the ERROR. H
  // and Z end it, and O returns to it with a new CONNECT.
  const Case cases[] = {
      {"ATH\r", kOk, false},
      {"ATH0\r", kOk, false},
      {"ATZ\r", kOk, false},
      {"AT\r", kOk, true},
      {"ATS12?\r", "\r\n050\r\n" + kOk, true},
      {kDialTimeLine, kError, true},
      {"ATA\r", kError, true},
      {"ATO\r", kConnect, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestNetwork net;
    HayesModem modem({}, &net);
    const Delay escaped = Escape(modem);
    const Delay end = SendLine(modem, c.line, escaped + seconds(1));
    EXPECT_TRUE(modem.CarrierAt(end - kTick));
    // The carrier falls when the carriage return arrives, not later when the OK is sent.
    EXPECT_EQ(modem.CarrierAt(end), c.carrier);
    modem.RunUntil(end + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), c.line + c.reply);
    EXPECT_EQ(Text(net.received), "") << "commands are not data";
    // The refused dial line never got as far as the network.
    EXPECT_EQ(net.reached.size(), 1U);
  }
}

TEST_F(HayesOnlineTest, AfterAHangUpInOnlineCommandModeTheModemCanDialAgain) {
  HayesModem modem({}, &network);
  const Delay escaped = Escape(modem);
  const Delay hungUp = SendLine(modem, "ATH\r", escaped);
  modem.RunUntil(hungUp + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATH\r" + kOk);
  // After the hang-up the same line that gets ERROR during a call dials normally, and the network
  // counts a second connection.
  const Delay dialled = SendLine(modem, kDialTimeLine, hungUp + kLong);
  modem.RunUntil(dialled + seconds(60));
  EXPECT_EQ(Text(modem.TakeOutput()), kDialTimeLine + kConnect);
  EXPECT_EQ(network.connectedAt.size(), 2U);
  EXPECT_TRUE(modem.CarrierAt(dialled + seconds(60)));
}

TEST_F(HayesOnlineTest, OGoesBackToDataModeBothWays) {
  HayesModem modem({}, &network);
  const Delay escaped = Escape(modem);
  const Delay end = SendLine(modem, "ATO\r", escaped);
  // Data mode begins when CONNECT goes out, a command delay after the line ends, so the data that
  // follows is sent from this moment.
  const Delay online = end + kCommandDelay;
  network.script = {};
  modem.RunUntil(online);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATO\r" + kConnect);
  SendLine(modem, "hello", online);
  EXPECT_EQ(Text(network.received), "hello");
  EXPECT_EQ(Text(modem.TakeOutput()), "") << "no echo in data mode";
  // The escape needs its silence again after new data: five seconds after "hello" are more than
  // enough.
  const Delay again = SendLine(modem, "+++", online + kLong);
  modem.RunUntil(again + kGuard);
  EXPECT_EQ(Text(modem.TakeOutput()), kOk) << "the escape works again";
}

TEST_F(HayesOnlineTest, WhatTheFarEndSaysComesThroughOnlyInDataMode) {
  // The times count from the connection. The pluses sent at 3 seconds bring command mode at about
  // 4, and ATO at 11 seconds ends it, so only the text at 6 seconds falls in between and is lost.
  network.script.sends = {
      {seconds(2), "ONE\r\n"}, {seconds(6), "LOST\r\n"}, {seconds(12), "TWO\r\n"}};
  HayesModem modem({}, &network);
  const Delay connectAt = Connect(modem);
  const Delay third = SendLine(modem, "+++", connectAt + seconds(3));
  modem.RunUntil(third + kGuard);
  EXPECT_EQ(Text(modem.TakeOutput()), "ONE\r\n" + kOk);
  const Delay end = SendLine(modem, "ATO\r", connectAt + seconds(11));
  modem.RunUntil(end + seconds(5));
  EXPECT_EQ(Text(modem.TakeOutput()), "ATO\r" + kConnect + "TWO\r\n");
}

TEST_F(HayesOnlineTest, TheFarEndHangingUpInOnlineCommandModeEndsTheCall) {
  network.script.hangUpAfter = seconds(10);
  HayesModem modem({}, &network);
  const Delay escaped = Escape(modem);
  const Delay hangUp = network.connectedAt.front() + seconds(10);
  // The test means something only if the modem is in command mode before the far end hangs up.
  ASSERT_LT(escaped, hangUp);
  modem.RunUntil(hangUp);
  EXPECT_EQ(Text(modem.TakeOutput()), kNoCarrier);
  EXPECT_FALSE(modem.CarrierAt(hangUp));
  const Delay end = SendLine(modem, "ATO\r", hangUp + seconds(1));
  modem.RunUntil(end + kLong);
  // With the call gone, O has nothing to return to and answers NO CARRIER.
  EXPECT_EQ(Text(modem.TakeOutput()), "ATO\r" + kNoCarrier);
}

TEST_F(HayesOnlineTest, ADtrDropInDataModeDoesWhatAmpersandDSays) {
  struct Case {
    std::string setUp;  // E0 throughout: &D3 brings the echo back
    std::string onDrop;
    bool carrier;
    std::string afterRaise;  // what "AT\r" then gets back
    std::string farEndGets;
  };
  // &D0 ignores the drop, so the later AT goes to the far end as data and nothing comes back. &D1
  // changes to online command mode with an OK and keeps the call. &D2 hangs up without a word. &D3
  // hangs up and resets as well, which shows in the echo that E0 had turned off.
  const Case cases[] = {
      {"E0&D0", "", true, "", "AT\r"},        {"E0&D1", kOk, true, kOk, ""},
      {"E0&D2", "", false, kOk, ""},          {"E0", "", false, kOk, ""},  // &D2 at first
      {"E0&D3", "", false, "AT\r" + kOk, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setUp);
    TestNetwork net;
    HayesModem modem({}, &net);
    const Delay drop = Connect(modem, c.setUp) + seconds(2);
    modem.SetDtr(false, drop);
    EXPECT_TRUE(modem.CarrierAt(drop - kTick));
    // Where the drop ends the call, the carrier is gone at that very moment, while one tick
    // earlier it was still up.
    EXPECT_EQ(modem.CarrierAt(drop), c.carrier);
    modem.RunUntil(drop + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), c.onDrop);
    // DTR has to be up again before typing, since a modem that obeys the drop takes nothing while
    // DTR is down.
    modem.SetDtr(true, drop + kLong);
    const Delay end = SendLine(modem, "AT\r", drop + kLong);
    modem.RunUntil(end + kLong);
    EXPECT_EQ(Text(modem.TakeOutput()), c.afterRaise);
    EXPECT_EQ(Text(net.received), c.farEndGets);
  }
}

TEST_F(HayesOnlineTest, WhileDtrIsDownTheModemIgnoresTheComputer) {
  HayesModem modem({}, &network);
  modem.SetDtr(false, seconds(1));
  // This line is neither echoed nor kept: the same line sent after DTR is back brings just one
  // echo and one OK.
  const Delay end = SendLine(modem, "AT\r", seconds(2));
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "");
  modem.SetDtr(true, end + kLong);
  const Delay again = SendLine(modem, "AT\r", end + kLong);
  modem.RunUntil(again + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "AT\r" + kOk);
}

TEST_F(HayesOnlineTest, UnderAmpersandD1TheCallCanBeHungUpOnceDtrIsBack) {
  HayesModem modem({}, &network);
  const Delay drop = Connect(modem, "&D1") + seconds(2);
  // The second plus arrives two character times after this start, so less than a guard time has
  // passed at the drop and the modem still holds both back as a possible escape. The drop settles
  // that they are data, and they go to the far end.
  SendLine(modem, "++", drop - seconds(1));
  modem.SetDtr(false, drop);
  modem.RunUntil(drop);
  EXPECT_EQ(Text(modem.TakeOutput()), kOk);
  EXPECT_EQ(Text(network.received), "++") << "escape characters held back are data";
  modem.SetDtr(true, drop + seconds(1));
  const Delay end = SendLine(modem, "ATH\r", drop + seconds(1));
  // &D1 left the modem in online command mode, so ATH is taken as a command and not sent as data.
  EXPECT_FALSE(modem.CarrierAt(end));
  modem.RunUntil(end + kLong);
  EXPECT_EQ(Text(modem.TakeOutput()), "ATH\r" + kOk);
}

TEST_F(HayesOnlineTest, DcdUnderAmpersandCBeforeDuringAndAfterACall) {
  struct Case {
    const char* name;
    FaultSet faults;
    std::string setUp;
    bool before, during, after;
  };
  // Under &C1 the output follows the call, and under &C0 it is on throughout. The dcd-forced fault
  // behaves like a stored profile with &C0: Z brings it back even after &C1 on the same line,
  // while &C1 by itself or &F puts the output back to following the call.
  const Case cases[] = {
      {"factory", {}, "", false, true, false},
      {"&C1", {}, "&C1", false, true, false},
      {"&C0", {}, "&C0", true, true, true},
      {"&C0 then Z", {}, "&C0Z", false, true, false},
      {"dcd-forced", {SimFault::kDcdForced}, "", true, true, true},
      {"dcd-forced, Z keeps it", {SimFault::kDcdForced}, "&C1Z", true, true, true},
      {"dcd-forced, &C1", {SimFault::kDcdForced}, "&C1", false, true, false},
      {"dcd-forced, &F", {SimFault::kDcdForced}, "&F", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestNetwork net;
    net.script.hangUpAfter = seconds(10);
    HayesModem modem(c.faults, &net);
    const Delay end = SendLine(modem, "AT" + c.setUp + "\r", Delay{0});
    modem.RunUntil(end + seconds(1));
    EXPECT_EQ(modem.CarrierAt(end + seconds(1)), c.before);
    const Delay dialled = SendLine(modem, kDialTimeLine, end + seconds(1));
    // Dialling alone does not change the output; only the connection does.
    EXPECT_EQ(modem.CarrierAt(dialled), c.before) << "while dialling";
    modem.RunUntil(dialled + seconds(30));
    // Stops here without a connection, because front() on an empty list is undefined.
    ASSERT_EQ(net.connectedAt.size(), 1U);
    const Delay connectAt = net.connectedAt.front();
    EXPECT_EQ(modem.CarrierAt(connectAt + seconds(5)), c.during);
    // The far end hangs up at exactly 10 seconds, and that moment already counts as after the
    // call.
    EXPECT_EQ(modem.CarrierAt(connectAt + seconds(10)), c.after);
    EXPECT_EQ(modem.CarrierAt(dialled + seconds(30)), c.after);
  }
}

TEST_F(HayesOnlineTest, AnAmpersandCTakesEffectAtTheEndOfItsLine) {
  HayesModem modem;
  const Delay end = SendLine(modem, "AT&C0\r", Delay{0});
  // The second line ends 50 ms after it starts, so at one second &C0 still holds and at two
  // seconds &C1 does. CarrierAt must therefore answer for moments the modem has already passed,
  // not just give its latest state.
  SendLine(modem, "AT&C1\r", end + seconds(1));  // the modem runs ahead of what is asked
  EXPECT_FALSE(modem.CarrierAt(end - kTick));
  EXPECT_TRUE(modem.CarrierAt(end));
  EXPECT_TRUE(modem.CarrierAt(end + seconds(1)));
  EXPECT_FALSE(modem.CarrierAt(end + seconds(2)));
}

}  // namespace
}  // namespace horodial::sim
