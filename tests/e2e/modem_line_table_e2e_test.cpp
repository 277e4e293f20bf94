// The program without a terminal against the pseudo-terminal peer, one row
// a modem or line: how the peer plays (its profile), what the log must
// say, and how the run ends. A clock set must be within 10 ms of the marks
// the peer wrote on time: the step logged against the announced second
// less the moment the asterisk was written (the virtual clock starts at
// the host's time). The peer and the program's real serial backend run on
// the host's time, so each row takes its call's real length.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "peer_call_run.h"

namespace horodial::e2e {
namespace {

namespace chr = std::chrono;
using pty_peer::MarkHabit;
using pty_peer::PeerLog;
using pty_peer::PeerProfile;

// Within the step an unattended run makes without a second call.
constexpr chr::seconds kShift = chr::minutes{11} + chr::seconds{23};
constexpr double kOnTimeS = 0.010;

enum class Clock {
  kSetOnTime,       // stepped, within 10 ms of the true marks; status 0
  kOnTimeOrNotSet,  // if stepped, within 10 ms and status 0; else status 1
  kNotSet,          // status 1
  kEither,          // the row is about something else
};

enum class Exit { kByClock, kNonZero, kAny };

// Seconds from the dial to the first event logged.
struct Span {
  double least;
  double most;
};

struct LineCase {
  const char* name;
  std::function<void(PeerProfile&)> profile;
  Clock clock;
  std::vector<std::string> logged{};  // each in an event, in this order
  Exit exit = Exit::kByClock;
  std::string setUp{};  // of the settings; empty: the usual one
  std::vector<std::string> arguments{};
  std::optional<Span> endsWithin{};
  bool stopMidCall = false;  // SIGSTOP for 4 s a few seconds into the call
  Millis deadline{45000};
  std::vector<std::string> modemGets{};  // each in what the modem received, in this order
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// About 18 s into the run, at the first mark of the call or so.
chr::sys_seconds MeetAt() {
  return chr::floor<chr::seconds>(chr::system_clock::now()) + chr::seconds(18);
}

// A shift that brings the service to 23:59:59 UTC at `meet`: the nearer
// midnight, so the step stays under half a day.
chr::seconds MidnightShift(chr::sys_seconds meet) {
  const chr::sys_days next = chr::ceil<chr::days>(meet);
  const chr::sys_days midnight = next - meet > chr::hours(12) ? next - chr::days(1) : next;
  return chr::duration_cast<chr::seconds>(midnight - chr::seconds(1) - meet);
}

const std::vector<std::string> kOneCall{"--max-calls=1"};

const LineCase kCases[] = {
    {"EchoOffInTheProfile",
     [](PeerProfile& p) { p.modem.stored.echo = false; },
     Clock::kSetOnTime,
     {"connected"}},
    {"NumericCodes",
     [](PeerProfile& p) { p.modem.stored.verbose = false; },
     Clock::kSetOnTime,
     {"connected"},
     Exit::kByClock,
     "ATE1F1M1Q0V0S0=0"},
    {"Busy",
     [](PeerProfile& p) { p.faults.Add(sim::SimFault::kBusy); },
     Clock::kNotSet,
     {"Unable to Complete Call: BUSY"},
     Exit::kByClock,
     "",
     kOneCall,
     Span{3, 10}},
    {"NoDialtone",
     [](PeerProfile& p) { p.dial = pty_peer::DialOutcome::kNoDialtone; },
     Clock::kNotSet,
     {"Unable to Complete Call: NO DIALTONE"},
     Exit::kByClock,
     "",
     kOneCall,
     Span{1.5, 8}},
    {"NoAnswer",
     [](PeerProfile& p) { p.dial = pty_peer::DialOutcome::kNoAnswer; },
     Clock::kNotSet,
     {"Unable to Complete Call: NO ANSWER"},
     Exit::kByClock,
     "",
     kOneCall,
     Span{7, 14}},
    {"CarrierLostThreeSecondsAfterConnect",
     [](PeerProfile& p) { p.faults.Add(sim::SimFault::kDroppedLine); },
     Clock::kNotSet,
     {"connected", "carrier lost"},
     Exit::kByClock,
     "",
     kOneCall},
    // The call may go on; the answer must be in the log.
    {"ErrorToTheSetUpString",
     [](PeerProfile& p) { p.modem.refusedLine = "E1F1M1Q0V1S0=0"; },
     Clock::kEither,
     {"ERROR"},
     Exit::kAny,
     "",
     kOneCall},
    {"MissingMark",
     [](PeerProfile& p) { p.line.habit = MarkHabit::kMissing; },
     Clock::kSetOnTime,
     {"connected"}},
    {"NoiseBeforeAMark",
     [](PeerProfile& p) { p.line.habit = MarkHabit::kNoise; },
     Clock::kSetOnTime,
     {"connected"}},
    {"LateMark",
     [](PeerProfile& p) { p.line.habit = MarkHabit::kLate; },
     Clock::kSetOnTime,
     {"connected"}},
    {"StrayEarlyMark",
     [](PeerProfile& p) { p.line.habit = MarkHabit::kStray; },
     Clock::kSetOnTime,
     {"connected"}},
    // The first five seconds of lines and marks come in one write.
    {"OldPairsDeliveredAtOnce",
     [](PeerProfile& p) { p.delivery.holdBackFromMark = 0; },
     Clock::kOnTimeOrNotSet,
     {"connected"},
     Exit::kByClock,
     "",
     kOneCall},
    {"StoppedForFourSecondsMidCall",
     [](PeerProfile&) {},
     Clock::kOnTimeOrNotSet,
     {"connected"},
     Exit::kByClock,
     "",
     kOneCall,
     std::nullopt,
     true},
    {"MarkAtMidnightWithItsLineEnd",
     [](PeerProfile& p) {
       const chr::sys_seconds meet = MeetAt();
       p.shift = MidnightShift(meet);
       p.delivery.joinedMark = meet + p.shift;
     },
     Clock::kSetOnTime,
     {"connected"}},
    {"EscapeIgnored",
     [](PeerProfile& p) { p.modem.stored.registers[2] = sim::kNoEscapeChar; },
     Clock::kEither,
     {"connected", "may still be up"},
     Exit::kNonZero},
};

// Minutes long: a call that waits 45 s for NO CARRIER, and one that fails
// in its dialogue (no line is a time signal) before the redial.
const LineCase kSlowCases[] = {
    {"NoCarrierAfter45Seconds",
     [](PeerProfile& p) {
       p.faults.Add(sim::SimFault::kNoCarrier);
       p.modem.stored.registers[7] = 41;  // after 4 s of dialling
     },
     Clock::kNotSet,
     {"Unable to Complete Call: NO CARRIER"},
     Exit::kByClock,
     "",
     kOneCall,
     Span{44, 52},
     false,
     Millis{90000}},
    // The first call's lines are none of them time signals, and its time
    // line ignores the control-D: the call is still up at the redial.
    {"RedialAfterItsOwnEscapeHangUp",
     [](PeerProfile& p) {
       p.line.garbledCalls = 1;
       p.faults.Add(sim::SimFault::kNeverHangsUp);
     },
     Clock::kSetOnTime,
     {"dialling", "Time Signal NOT Received", "dialling", "clock stepped"},
     Exit::kByClock,
     "",
     {"R"},
     std::nullopt,
     false,
     Millis{120000},
     {"ATDT", "\x04", "+++", "ATH\r", "ATDT"}},
};

void ExpectLogged(const std::vector<TimedEvent>& events, const std::vector<std::string>& texts) {
  std::size_t from = 0;
  for (const std::string& text : texts) {
    while (from < events.size() && events[from].text.find(text) == std::string::npos) ++from;
    EXPECT_LT(from, events.size()) << "no \"" << text << "\" in order";
    ++from;
  }
}

// The modem takes some 7 s from a dial command to CONNECT: a call the log
// says is connected much sooner was not.
void ExpectConnectionsAfterTheirDials(const std::vector<TimedEvent>& events) {
  constexpr chr::seconds kSoonest{5};
  std::optional<TimedEvent> dial;
  for (const TimedEvent& event : events) {
    if (event.text.find("dialling") != std::string::npos) dial = event;
    if (event.text == "connected") {
      ASSERT_TRUE(dial.has_value()) << "connected before any dial";
      EXPECT_GE(event.at - dial->at, kSoonest) << "connected too soon after a dial";
    }
  }
}

void ExpectReceived(const std::string& received, const std::vector<std::string>& texts) {
  std::size_t from = 0;
  for (const std::string& text : texts) {
    from = received.find(text, from);
    ASSERT_NE(from, std::string::npos) << "the modem got no \"" << text << "\" in order";
    from += text.size();
  }
}

// Each mark: how far from its second it was due, and how late written.
std::string MarksText(const PeerLog& log, chr::seconds shift) {
  std::string text;
  for (const pty_peer::MarkRecord& mark : log.marks) {
    const auto ms = [](auto d) {
      return std::to_string(chr::duration<double, std::milli>(d).count());
    };
    text += "due " + ms(mark.due - pty_peer::WallTime(mark.announced - shift)) + " ms, written " +
            (mark.written ? ms(*mark.written - mark.due) + " ms late\n" : "never\n");
  }
  return text;
}

void ExpectClock(const LineCase& c, const PeerCallResult& result, chr::seconds shift) {
  const std::optional<double> step = LoggedStep(result.events);
  if (c.clock == Clock::kEither) return;
  if (c.clock == Clock::kNotSet) {
    EXPECT_FALSE(step.has_value()) << *step;
    return;
  }
  if (c.clock == Clock::kSetOnTime) {
    ASSERT_TRUE(step.has_value()) << "the clock was not set";
  }
  if (!step) return;
  const std::optional<double> truth = StepOfTrueMarks(result.peer, shift);
  ASSERT_TRUE(truth.has_value()) << "no mark written on time:\n" << MarksText(result.peer, shift);
  EXPECT_NEAR(*step, *truth, kOnTimeS) << "shift " << shift.count() << " s";
}

void ExpectExit(const LineCase& c, int status, bool stepped) {
  switch (c.exit) {
    case Exit::kByClock:
      if (c.clock != Clock::kEither) {
        EXPECT_EQ(status, stepped ? 0 : 1);
      }
      return;
    case Exit::kNonZero:
      EXPECT_NE(status, 0);
      return;
    case Exit::kAny:
      return;
  }
}

void ExpectEndsWithin(const LineCase& c, const std::vector<TimedEvent>& events) {
  if (!c.endsWithin) return;
  const std::optional<TimedEvent> dial = FindEvent(events, "dialling");
  const std::optional<TimedEvent> end = FindEvent(events, c.logged.front());
  ASSERT_TRUE(dial && end);
  const double took = chr::duration<double>(end->at - dial->at).count();
  EXPECT_GE(took, c.endsWithin->least);
  EXPECT_LE(took, c.endsWithin->most);
}

// SIGSTOP 3 s into the call, while the first lines and marks come, and
// SIGCONT 4 s later.
std::function<void(pid_t)> StopMidCall(pty_peer::PtyPeer& peer, std::thread& stopper) {
  return [&peer, &stopper](pid_t pid) {
    stopper = std::thread([&peer, pid] {
      if (!peer.WaitFor([](const PeerLog& log) { return log.dataMode; }, chr::seconds(30))) return;
      std::this_thread::sleep_for(chr::seconds(3));
      ::kill(pid, SIGSTOP);
      std::this_thread::sleep_for(chr::seconds(4));
      ::kill(pid, SIGCONT);
    });
  };
}

void RunCase(const LineCase& c) {
  PeerProfile profile;
  profile.shift = kShift;
  c.profile(profile);
  pty_peer::PtyPeer peer(profile);
  std::thread stopper;
  const PeerCallResult result =
      RunAgainstPeer(peer, c.setUp, c.arguments, c.deadline,
                     c.stopMidCall ? StopMidCall(peer, stopper) : std::function<void(pid_t)>{});
  if (stopper.joinable()) stopper.join();
  const std::string out = result.run.out + "---- stderr\n" + result.run.err;
  ASSERT_TRUE(result.run.exitCode.has_value())
      << "did not end within " << c.deadline.count() << " ms; log:\n"
      << out;
  ExpectExit(c, *result.run.exitCode, LoggedStep(result.events).has_value());
  ExpectLogged(result.events, c.logged);
  ExpectReceived(result.peer.received, c.modemGets);
  ExpectConnectionsAfterTheirDials(result.events);
  ExpectEndsWithin(c, result.events);
  ExpectClock(c, result, profile.shift);
  if (::testing::Test::HasFailure())
    ADD_FAILURE() << "log:\n" << out << "modem received:\n" << result.peer.received;
}

class ModemLineTableTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ModemLineTableTest, RunEndsAsTheModemAndLineCallFor) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, ModemLineTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SlowRows, ModemLineTableTest, ::testing::ValuesIn(kSlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
