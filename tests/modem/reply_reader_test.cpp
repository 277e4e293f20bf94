// Reading replies from the line in virtual time: the three outcomes of a
// reply read, the silence time-out, and dropping the rest of an answer.

#include "modem/reply_reader.h"

#include <gtest/gtest.h>

#include "modem/serial_line.h"
#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class ReplyReaderTest : public ::testing::Test {
 protected:
  ReplyReaderTest() : platform(world.platform()), run(platform) {
    run.trap.installed = true;
    run.console.colours = ColourDisplayScheme();
    run.line.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
    // The redial count and the unattended mode start out set, so that a test can tell whether a
    // read cleared them or left them alone.
    run.console.mode.redialsLeft = 7;
    run.console.mode.autoMode = kTrue;
    line().Open(1);
    // Virtual time is no longer 0 when a test begins, so arrivals and key presses are given
    // relative to Now().
    world.time.Advance(seconds(36000));  // 22:00 on the simulated clock
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }
  Delay Now() const { return world.time.Now(); }
  double Elapsed(Delay from) const {
    return std::chrono::duration<double>(world.time.Now() - from).count();
  }

  void Read(std::int16_t timeout = 3) { end = ReadModemReply(run, reply, timeout); }

  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
  // The old text and the time-out value are there to be overwritten: a read that failed to clear
  // the reply would show "old" in the result.
  std::string reply = "old";
  ReplyEnd end = ReplyEnd::kTimeOut;
};

TEST_F(ReplyReaderTest, EchoLineEndsAtItsReturnAndLeavesTheRestWaiting) {
  line().ArriveAtLineSpeed("ATZ\r\nOK\r\n", Now());
  Read();
  EXPECT_EQ(reply, "ATZ\r");
  EXPECT_EQ(end, ReplyEnd::kLine);
  EXPECT_EQ(run.console.mode.redialsLeft, 7);
  EXPECT_EQ(run.console.mode.autoMode, kTrue);
  // The read returns at the carriage return, while the later characters are still on their way at
  // line speed. The extra second lets them arrive before they are counted.
  world.time.Advance(seconds(1));
  EXPECT_EQ(line().CharsWaiting(), 5U);  // "\nOK\r\n"
}

// A line that holds text keeps its carriage return in the reply, but a return with nothing before
// it gives an empty reply. The end is still kLine, which tells it from the empty reply of a
// time-out. Other control characters, such as \x01, stay in the text.
TEST_F(ReplyReaderTest, ReturnAloneIsAnEmptyLineAndLineFeedsNeverCount) {
  line().ArriveAtLineSpeed("\n\r", Now());
  Read();
  EXPECT_EQ(reply, "");
  EXPECT_EQ(end, ReplyEnd::kLine);
  line().ArriveAtLineSpeed(
      "A\nB\n\x01"
      "C\r",
      Now());
  Read();
  EXPECT_EQ(reply,
            "AB\x01"
            "C\r");
}

// The gaps are 2, 2, 2 and 2.5 s, each below the limit of 3 s, though the whole read takes 8.5 s.
// A limit counted from the start of the read would end it at 3 s with only "A".
TEST_F(ReplyReaderTest, SilenceLimitRestartsWithEveryCharacter) {
  const Delay start = Now();
  line().Arrive("A", start + seconds(2));
  line().Arrive("B", start + seconds(4));
  line().Arrive("C", start + seconds(6));
  line().Arrive("\r", start + milliseconds(8500));
  Read();
  EXPECT_EQ(reply, "ABC\r");
  EXPECT_NEAR(Elapsed(start), 8.5, 0.01);
}

TEST_F(ReplyReaderTest, TimeOutKeepsThePartialLine) {
  const Delay start = Now();
  line().Arrive("AB", start + seconds(1));
  Read();
  EXPECT_EQ(reply, "AB");
  EXPECT_EQ(end, ReplyEnd::kTimeOut);
  // Three seconds of silence after the last character, to the half second.
  EXPECT_GE(Elapsed(start), 1 + 2.5);
  EXPECT_LE(Elapsed(start), 1 + 3.6);
}

// The bounds follow the timeout argument, so the limit is shown to be in seconds and not fixed at
// the usual 3.
TEST_F(ReplyReaderTest, SilentLineGivesAnEmptyReplyAfterTheTimeOut) {
  struct Case {
    std::int16_t timeout;
  };
  for (std::int16_t timeout : {3, 30}) {
    const Delay start = Now();
    Read(timeout);
    EXPECT_EQ(reply, "") << timeout;
    EXPECT_EQ(end, ReplyEnd::kTimeOut);
    EXPECT_GE(Elapsed(start), timeout - 0.5);
    EXPECT_LE(Elapsed(start), timeout + 0.6);
  }
}

// The x is taken from the keyboard and ignored; the Esc at 1 s ends the read, sets the redials to
// 0 and turns the unattended mode off. No key is left waiting afterwards.
TEST_F(ReplyReaderTest, EscStopsTheReadAndTheUnattendedRun) {
  world.keyboard.Press("x", Now() + milliseconds(100));
  world.keyboard.Press("\x1B", Now() + seconds(1));
  run.console.lastKey = "A";
  Read();
  EXPECT_EQ(reply, "");
  EXPECT_EQ(end, ReplyEnd::kEsc);
  EXPECT_EQ(run.console.mode.redialsLeft, 0);
  EXPECT_EQ(run.console.mode.autoMode, kFalse);
  EXPECT_EQ(run.console.lastKey, "A");  // keys read here never reach lastKey
  EXPECT_FALSE(world.keyboard.KeyReady());
}

// Characters that are already waiting are read before the keyboard is looked at. The reply is
// complete before the Esc is seen, so the key stays in the keyboard for whoever reads it next.
TEST_F(ReplyReaderTest, EscWaitsUntilTheReaderHasCaughtUp) {
  world.keyboard.Press("\x1B");
  line().Arrive("OK\r", Now());
  Read();
  EXPECT_EQ(reply, "OK\r");
  EXPECT_EQ(run.console.mode.autoMode, kTrue);
  EXPECT_TRUE(world.keyboard.KeyReady());
}

TEST_F(ReplyReaderTest, ClosedLineIsReopenedAndTheReadGoesOn) {
  line().Close();
  line().Arrive("OK\r", Now() + seconds(1));
  Read();
  EXPECT_EQ(reply, "OK\r");
  // One opening is the fixture's own, the other the reader's.
  EXPECT_EQ(line().OpenCount(), 2);
  EXPECT_EQ(run.console.step, 0);  // the reader's own step is not left in force
}

// The answer comes at 3 s and "late" a second after it, inside the pause that must pass before the
// wait ends. So both are dropped, and the call returns between 4.5 and 5.6 s after the start.
TEST_F(ReplyReaderTest, AwaitModemDataDropsEverythingAfterAPause) {
  const Delay start = Now();
  line().ArriveAtLineSpeed("\r\nOK\r\n", start + seconds(3));
  line().Arrive("late", start + seconds(4));
  AwaitModemData(run);
  EXPECT_EQ(line().CharsWaiting(), 0U);
  EXPECT_GE(Elapsed(start), 3 + 1.5);
  EXPECT_LE(Elapsed(start), 3 + 2.6);
}

// Unlike a reply read, this wait hands its Esc on in lastKey. The first call ends by itself and
// leaves lastKey empty; the second ends as soon as the key comes at 4 s.
TEST_F(ReplyReaderTest, AwaitModemDataGivesUpAfterFifteenSecondsOrOnEsc) {
  Delay start = Now();
  AwaitModemData(run);
  EXPECT_GE(Elapsed(start), 14.5);
  EXPECT_LE(Elapsed(start), 15.6);
  EXPECT_EQ(run.console.lastKey, "");
  start = Now();
  world.keyboard.Press("\x1B", start + seconds(4));
  AwaitModemData(run);
  EXPECT_NEAR(Elapsed(start), 4, 0.01);
  EXPECT_EQ(run.console.lastKey, "\x1B");
}

}  // namespace
}  // namespace horodial
