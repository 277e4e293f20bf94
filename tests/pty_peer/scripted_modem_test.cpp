// The scripted modem with the test as the computer on the slave side: the
// command mode, the call and its time line on the line's pace, and the
// ways a call ends.

#include "scripted_modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "computer_side.h"
#include "service_text.h"

namespace horodial::pty_peer {
namespace {

namespace chr = std::chrono;
using testing::ComputerSide;

constexpr chr::seconds kShift = chr::hours{2} + chr::minutes{3} + chr::seconds{17};
constexpr Nanos kAnswerTimeout = chr::seconds(2);
constexpr Nanos kCallTimeout = chr::seconds(6);

double Ms(Nanos d) { return chr::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

class ScriptedModemTest : public ::testing::Test {
 protected:
  // Dials and returns when CONNECT has arrived, with its arrival time.
  WallTime Dial() {
    const WallTime dialled = WallClock::now();
    computer.Send("ATDT1202\r\n");
    EXPECT_TRUE(computer.ReadUntil(kConnect, kCallTimeout).ends_with(kConnect));
    const WallTime connected = computer.Arrivals().back().at;
    EXPECT_GT(connected - dialled, chr::milliseconds(1800));
    EXPECT_LT(connected - dialled, chr::milliseconds(3500));
    return connected;
  }

  ScriptedModem modem{ScriptOptions{.shift = kShift}};
  ComputerSide computer{modem.SlavePath()};
};

TEST_F(ScriptedModemTest, CommandLinesAreEchoedAndAnsweredOkAtTheLinePace) {
  struct Case {
    std::string command;
    std::string reply;
  };
  const Case cases[] = {
      {"ATZ\r", "ATZ\r\r\nOK\r\n"},
      {"ATE1F1M1Q0V1S0=0\r\n", "ATE1F1M1Q0V1S0=0\r\r\nOK\r\n\n"},  // the LF after OK
      {"at\r", "at\r\r\nOK\r\n"},
  };
  for (const Case& c : cases) {
    computer.Send(c.command);
    EXPECT_EQ(computer.ReadUntil(c.reply, kAnswerTimeout), c.reply) << c.command;
  }
  // Forty characters sent at once come back one every 1/120 s.
  const std::string command = "AT" + std::string(37, 'S') + "\r";
  const std::size_t before = computer.Arrivals().size();
  computer.Send(command);
  computer.ReadUntil("\r\nOK\r\n", kAnswerTimeout);
  const auto& arrivals = computer.Arrivals();
  ASSERT_GE(arrivals.size(), before + 2 + command.size());
  const Nanos span = arrivals[before + 1 + command.size()].at - arrivals[before + 1].at;
  EXPECT_GE(Ms(span), Ms(static_cast<long>(command.size()) * kCharTime) * 0.9);
}

// Each time-signal line announces the host's UTC plus the shift at its mark,
// whose carriage return arrives at that second; characters come 1/120 s apart.
TEST_F(ScriptedModemTest, CallConnectsToTheTimeLineOnTheAnnouncedSeconds) {
  Dial();
  const std::string signOn = computer.ReadUntil(kSignOn, kAnswerTimeout);
  EXPECT_TRUE(signOn.ends_with(kSignOn)) << signOn;
  std::vector<double> markErrors;
  std::vector<double> gaps;
  for (int i = 0; i < 3; ++i) {
    const std::string line = computer.ReadUntil("UTC\r\n", kCallTimeout);
    ASSERT_TRUE(line.ends_with("UTC\r\n")) << line;
    const std::size_t lineStart = computer.Arrivals().size() - 22;
    ASSERT_EQ(computer.ReadUntil(kOnTimeMark, kAnswerTimeout), kOnTimeMark);
    const WallTime markAt = computer.Arrivals().end()[-2].at;  // its carriage return
    const auto announced = chr::round<chr::seconds>(markAt + kShift);
    EXPECT_EQ(line.substr(line.size() - 22), TimeSignalText(announced) + "\r\n");
    markErrors.push_back(Ms(markAt + kShift - announced));
    for (std::size_t k = lineStart + 1; k < computer.Arrivals().size(); ++k) {
      gaps.push_back(Ms(computer.Arrivals()[k].at - computer.Arrivals()[k - 1].at));
    }
  }
  EXPECT_NEAR(Median(gaps), Ms(kCharTime), 2.0);
  EXPECT_NEAR(Median(markErrors), 0.0, 10.0);
  // Generous for a loaded machine: a single late wake-up must not fail it.
  for (const double error : markErrors) EXPECT_LT(std::abs(error), 100.0);
  const ModemLog log = modem.Log();
  ASSERT_GE(log.marks.size(), 3u);
  for (const MarkRecord& mark : log.marks) {
    EXPECT_EQ(mark.due, WallTime(mark.announced - kShift));
    if (mark.written) {
      EXPECT_LT(std::abs(Ms(*mark.written - mark.due)), 100.0);
    }
  }
}

TEST_F(ScriptedModemTest, ControlDGetsAGoodbyeAndNoCarrier) {
  Dial();
  computer.ReadUntil(kOnTimeMark, kCallTimeout);
  computer.Send("\x04");
  const std::string end = computer.ReadUntil(kNoCarrier, kAnswerTimeout);
  EXPECT_TRUE(end.ends_with(std::string(kGoodbye) + std::string(kNoCarrier))) << end;
  EXPECT_EQ(modem.Log().mode, ModemMode::kCommand);
  computer.Send("ATH\r");
  EXPECT_EQ(computer.ReadUntil("\r\nOK\r\n", kAnswerTimeout), "ATH\r\r\nOK\r\n");
}

// "+++" between a second's silence either side returns to command mode with
// the call still up: the time line stops, and ATH ends the call.
TEST_F(ScriptedModemTest, GuardedEscapeThenHangUp) {
  Dial();
  std::this_thread::sleep_for(chr::milliseconds(1200));
  computer.Send("+++");
  const std::string escaped = computer.ReadUntil(kOk, chr::seconds(3));
  ASSERT_TRUE(escaped.ends_with(kOk)) << escaped;
  EXPECT_EQ(modem.Log().mode, ModemMode::kOnlineCommand);
  const std::size_t marks = modem.Log().marks.size();
  EXPECT_EQ(computer.ReadUntil("UTC", chr::milliseconds(1500)), "");
  computer.Send("ATH\r");
  EXPECT_EQ(computer.ReadUntil("\r\nOK\r\n", kAnswerTimeout), "ATH\r\r\nOK\r\n");
  EXPECT_EQ(modem.Log().mode, ModemMode::kCommand);
  EXPECT_EQ(modem.Log().marks.size(), marks);
}

}  // namespace
}  // namespace horodial::pty_peer
