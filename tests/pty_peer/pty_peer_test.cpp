// The peer with the test as the computer on the slave side: the emulated
// modem's command mode as its profile has it, the call and its time line
// on the line's pace, the ways a call ends or fails to begin. The peer
// runs on the host's time: its pace and delays are what is checked.

#include "pty_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "computer_side.h"

namespace horodial::pty_peer {
namespace {

namespace chr = std::chrono;
using testing::ComputerSide;

constexpr chr::seconds kShift = chr::hours{2} + chr::minutes{3} + chr::seconds{17};
constexpr Nanos kAnswerTimeout = chr::seconds(2);
constexpr Nanos kCallTimeout = chr::seconds(12);
constexpr char kDial[] = "ATDT7621594\r";
constexpr char kConnect[] = "\r\nCONNECT 1200\r\n";
constexpr char kOk[] = "\r\nOK\r\n";

double Ms(Nanos d) { return chr::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

struct Peer {
  explicit Peer(PeerProfile profile) : peer(std::move(profile)) {}
  PtyPeer peer;
  ComputerSide computer{peer.SlavePath()};
};

PeerProfile Shifted() {
  PeerProfile profile;
  profile.shift = kShift;
  return profile;
}

TEST(PtyPeerTest, CommandLinesAreEchoedAndAnsweredAtTheLinePace) {
  Peer p(Shifted());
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
    p.computer.Send(c.command);
    EXPECT_EQ(p.computer.ReadUntil(c.reply, kAnswerTimeout), c.reply) << c.command;
  }
  // Thirty-nine characters sent at once come back one every 1/120 s.
  std::string command = "AT";
  for (int i = 0; i < 18; ++i) command += "E1";
  command += "\r";
  const std::size_t before = p.computer.Arrivals().size();
  p.computer.Send(command);
  p.computer.ReadUntil(kOk, kAnswerTimeout);
  const auto& arrivals = p.computer.Arrivals();
  ASSERT_GE(arrivals.size(), before + command.size());
  const Nanos span = arrivals[before + command.size() - 1].at - arrivals[before].at;
  EXPECT_GE(Ms(span), Ms(static_cast<long>(command.size() - 1) * kCharTime) * 0.9);
}

// What the stored profile and a refused line make of the same commands.
TEST(PtyPeerTest, TheStoredProfileSetsEchoAndResultCodesUntilTheCommandsChangeThem) {
  struct Case {
    const char* name;
    sim::HayesModemSetup modem;
    std::string commands;
    std::string reply;
  };
  sim::HayesModemSetup echoOff;
  echoOff.stored.echo = false;
  sim::HayesModemSetup numeric;
  numeric.stored.verbose = false;
  sim::HayesModemSetup refusing;
  refusing.refusedLine = "E1F1M1Q0V1S0=0";
  const Case cases[] = {
      {"echo off", echoOff, "ATZ\rATE1\rAT\r", "\r\nOK\r\n\r\nOK\r\nAT\r\r\nOK\r\n"},
      {"numeric", numeric, "ATZ\rATV1\r", "ATZ\r0\rATV1\r\r\nOK\r\n"},
      {"refused set-up", refusing, "ATZ\rATE1F1M1Q0V1S0=0\r",
       "ATZ\r\r\nOK\r\nATE1F1M1Q0V1S0=0\r\r\nERROR\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeerProfile profile;
    profile.modem = c.modem;
    Peer p(profile);
    // One line at a time: the modem ignores what comes while it answers.
    std::string got;
    std::size_t from = 0;
    for (std::size_t end = c.commands.find('\r'); end != std::string::npos;
         from = end + 1, end = c.commands.find('\r', from)) {
      p.computer.Send(c.commands.substr(from, end + 1 - from));
      got += p.computer.ReadUntil("\r\n", kAnswerTimeout);
      got += p.computer.ReadUntil("\r\n", chr::milliseconds(150));
    }
    EXPECT_EQ(got, c.reply);
  }
}

// Dials and returns when CONNECT has arrived.
void Connect(Peer& p) {
  p.computer.Send(kDial);
  const std::string got = p.computer.ReadUntil(kConnect, kCallTimeout);
  ASSERT_TRUE(got.ends_with(kConnect)) << got;
  EXPECT_TRUE(p.peer.Log().callUp);
}

// Each time-signal line announces the host's UTC plus the shift at its
// mark, whose asterisk the peer writes at that second (its carriage return
// at the most a character later); characters come 1/120 s apart.
TEST(PtyPeerTest, CallConnectsToTheTimeLineOnTheAnnouncedSeconds) {
  Peer p(Shifted());
  ASSERT_NO_FATAL_FAILURE(Connect(p));
  std::vector<double> markErrors;
  std::vector<double> gaps;
  for (int i = 0; i < 3; ++i) {
    const std::string line = p.computer.ReadUntil("UTC\r\n", kCallTimeout);
    ASSERT_TRUE(line.ends_with("UTC\r\n")) << line;
    const std::size_t lineStart = p.computer.Arrivals().size() - 22;
    ASSERT_EQ(p.computer.ReadUntil("*\r\n", kAnswerTimeout), "*\r\n");
    const WallTime asteriskAt = p.computer.Arrivals().end()[-3].at;
    const auto announced = AnnouncedSecond(line.substr(line.size() - 22));
    ASSERT_TRUE(announced.has_value()) << line;
    markErrors.push_back(Ms(asteriskAt + kShift - *announced));
    for (std::size_t k = lineStart + 1; k < p.computer.Arrivals().size(); ++k) {
      gaps.push_back(Ms(p.computer.Arrivals()[k].at - p.computer.Arrivals()[k - 1].at));
    }
  }
  EXPECT_NEAR(Median(gaps), Ms(kCharTime), 2.0);
  EXPECT_NEAR(Median(markErrors), 0.0, Ms(kCharTime) + 2.0);
  // Generous for a loaded machine: a single late wake-up must not fail it.
  for (const double error : markErrors) EXPECT_LT(std::abs(error), 100.0);
  const PeerLog log = p.peer.Log();
  ASSERT_GE(log.marks.size(), 3u);
  EXPECT_EQ(log.connections, 1);
  for (const MarkRecord& mark : log.marks) {
    EXPECT_LE(std::abs(Ms(mark.due - WallTime(mark.announced - kShift))), Ms(kCharTime) + 0.01);
    ASSERT_TRUE(mark.written.has_value());
    EXPECT_LT(std::abs(Ms(*mark.written - mark.due)), 100.0);
  }
}

TEST(PtyPeerTest, ControlDGetsAGoodbyeAndNoCarrier) {
  Peer p(Shifted());
  ASSERT_NO_FATAL_FAILURE(Connect(p));
  p.computer.ReadUntil("*\r\n", kCallTimeout);
  p.computer.Send("\x04");
  const std::string end = p.computer.ReadUntil("\r\nNO CARRIER\r\n", kAnswerTimeout);
  EXPECT_TRUE(end.ends_with("GOODBYE FROM THE TIME LINE\r\n\r\nNO CARRIER\r\n")) << end;
  EXPECT_FALSE(p.peer.Log().callUp);
}

// "+++" between a second's silence either side returns to command mode with
// the call still up: the time line stops, and ATH ends the call. With the
// escape disabled the pluses and ATH are data, and the lines go on.
TEST(PtyPeerTest, GuardedEscapeThenHangUpUnlessTheEscapeIsDisabled) {
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "disabled" : "enabled");
    PeerProfile profile = Shifted();
    if (disabled) profile.modem.stored.registers[2] = sim::kNoEscapeChar;
    Peer p(profile);
    ASSERT_NO_FATAL_FAILURE(Connect(p));
    std::this_thread::sleep_for(chr::milliseconds(1200));
    p.computer.Send("+++");
    const std::string escaped = p.computer.ReadUntil(kOk, chr::milliseconds(2500));
    EXPECT_EQ(escaped.ends_with(kOk), !disabled) << escaped;
    EXPECT_EQ(p.peer.Log().dataMode, disabled);
    p.computer.Send("ATH\r");
    const std::string after =
        p.computer.ReadUntil(disabled ? "UTC\r\n" : "ATH\r\r\nOK\r\n", chr::seconds(5));
    EXPECT_TRUE(after.ends_with(disabled ? "UTC\r\n" : "ATH\r\r\nOK\r\n")) << after;
    EXPECT_EQ(p.peer.Log().callUp, disabled);
  }
}

// Each outcome of a dial that does not reach the time line, in the time
// the modem takes over it.
struct DialCase {
  const char* name;
  std::function<void(PeerProfile&)> profile;
  std::string result;
  chr::seconds within;
};

void PrintTo(const DialCase& c, std::ostream* out) { *out << c.name; }

class PtyPeerDialTest : public ::testing::TestWithParam<DialCase> {};

TEST_P(PtyPeerDialTest, TheModemReportsTheOutcomeByName) {
  PeerProfile profile;
  GetParam().profile(profile);
  Peer p(profile);
  const auto start = WallClock::now();
  p.computer.Send(kDial);
  const std::string got = p.computer.ReadUntil(GetParam().result, GetParam().within);
  EXPECT_TRUE(got.ends_with(GetParam().result)) << got;
  EXPECT_GT(WallClock::now() - start, chr::seconds(1));
  EXPECT_EQ(got.find("CONNECT"), std::string::npos) << got;
  EXPECT_FALSE(p.peer.Log().callUp);
  EXPECT_EQ(p.peer.Log().connections, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PtyPeerDialTest,
    ::testing::Values(DialCase{"Busy", [](PeerProfile& p) { p.faults.Add(sim::SimFault::kBusy); },
                               "\r\nBUSY\r\n", chr::seconds(7)},
                      DialCase{"NoDialtone",
                               [](PeerProfile& p) { p.dial = DialOutcome::kNoDialtone; },
                               "\r\nNO DIALTONE\r\n", chr::seconds(4)},
                      DialCase{"NoAnswer", [](PeerProfile& p) { p.dial = DialOutcome::kNoAnswer; },
                               "\r\nNO ANSWER\r\n", chr::seconds(11)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PtyPeerTest, ADroppedLineSaysNoCarrierThreeSecondsAfterConnect) {
  PeerProfile profile;
  profile.faults.Add(sim::SimFault::kDroppedLine);
  Peer p(profile);
  ASSERT_NO_FATAL_FAILURE(Connect(p));
  const WallTime connected = p.computer.Arrivals().back().at;
  const std::string got = p.computer.ReadUntil("\r\nNO CARRIER\r\n", chr::seconds(5));
  ASSERT_TRUE(got.ends_with("\r\nNO CARRIER\r\n")) << got;
  EXPECT_NEAR(Ms(p.computer.Arrivals().back().at - connected), 3000, 200);
  EXPECT_FALSE(p.peer.Log().callUp);
}

}  // namespace
}  // namespace horodial::pty_peer
