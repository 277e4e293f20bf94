// The habits of the time line and of the delivery, each in a call of its
// own with the test as the computer: what arrives, when, and what the peer
// records of each mark. On the host's time: the arrival times are what is
// checked.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "computer_side.h"
#include "pty_peer.h"

namespace horodial::pty_peer {
namespace {

namespace chr = std::chrono;
using testing::Arrival;
using testing::ComputerSide;

constexpr chr::seconds kShift = chr::hours{-3} + chr::minutes{1} + chr::seconds{9};
constexpr int kMarks = 5;  // marks of the call the test waits for
constexpr Nanos kCallTimeout = chr::seconds(30);

double Ms(Nanos d) { return chr::duration<double, std::milli>(d).count(); }

// How far from its second a mark was due.
double DueOffMs(const MarkRecord& mark) { return Ms(mark.due - WallTime(mark.announced - kShift)); }

// The second of a mark due in 14 s: the call has its marks going by then.
chr::sys_seconds SoonAnnounced() {
  return chr::floor<chr::seconds>(WallClock::now() + kShift) + chr::seconds(14);
}

struct Call {
  std::string text;               // everything that arrived
  std::vector<Arrival> arrivals;  // and when
  std::vector<MarkRecord> marks;
};

struct HabitCase {
  const char* name;
  std::function<void(PeerProfile&)> habit;
  std::function<void(const Call&, const PeerProfile&)> check;
};

void PrintTo(const HabitCase& c, std::ostream* out) { *out << c.name; }

// The arrival time of each character of the first `text` after `from`.
std::vector<WallTime> ArrivalsOf(const Call& call, const std::string& text, std::size_t from = 0) {
  std::vector<WallTime> times;
  const std::size_t at = call.text.find(text, from);
  if (at == std::string::npos) return times;
  for (std::size_t i = at; i < at + text.size(); ++i) times.push_back(call.arrivals[i].at);
  return times;
}

// The first asterisk that arrived once it had been written (the reader may
// note the time a little before the writer does).
std::size_t AsteriskWrittenAt(const Call& call, WallTime written) {
  for (std::size_t i = 0; i < call.arrivals.size(); ++i) {
    const Arrival& a = call.arrivals[i];
    if (a.ch == '*' && a.at >= written - chr::milliseconds(5)) return i;
  }
  return call.arrivals.size();
}

std::string TimeText(chr::sys_seconds second) {
  return std::to_string(second.time_since_epoch().count());
}

void ExpectOnTime(const MarkRecord& mark) {
  EXPECT_LE(std::abs(DueOffMs(mark)), Ms(kCharTime) + 0.01);
  ASSERT_TRUE(mark.written.has_value());
  EXPECT_LT(std::abs(Ms(*mark.written - mark.due)), 100.0);
}

const HabitCase kCases[] = {
    {"MissingMark", [](PeerProfile& p) { p.line.habit = MarkHabit::kMissing; },
     [](const Call& call, const PeerProfile&) {
       EXPECT_NE(call.text.find("UTC\r\n6"), std::string::npos) << call.text;
       ASSERT_GE(call.marks.size(), 3u);
       EXPECT_EQ(call.marks[2].announced - call.marks[1].announced, chr::seconds(2));
       for (const MarkRecord& mark : call.marks) ExpectOnTime(mark);
     }},
    {"NoiseBeforeTheMark", [](PeerProfile& p) { p.line.habit = MarkHabit::kNoise; },
     [](const Call& call, const PeerProfile&) {
       EXPECT_NE(call.text.find("UTC\r\n#%&*\r\n"), std::string::npos) << call.text;
       ASSERT_GE(call.marks.size(), 3u);
       for (const MarkRecord& mark : call.marks) ExpectOnTime(mark);
     }},
    {"LateMark", [](PeerProfile& p) { p.line.habit = MarkHabit::kLate; },
     [](const Call& call, const PeerProfile&) {
       ASSERT_GE(call.marks.size(), 4u);
       EXPECT_NEAR(DueOffMs(call.marks[2]), 500, Ms(kCharTime) + 0.01);
       ASSERT_TRUE(call.marks[2].written.has_value());
       EXPECT_LT(std::abs(Ms(*call.marks[2].written - call.marks[2].due)), 100.0);
       ExpectOnTime(call.marks[1]);
       ExpectOnTime(call.marks[3]);
     }},
    {"StrayMark", [](PeerProfile& p) { p.line.habit = MarkHabit::kStray; },
     [](const Call& call, const PeerProfile&) {
       EXPECT_NE(call.text.find("UTC\r\n*\r\n*\r\n"), std::string::npos) << call.text;
       ASSERT_GE(call.marks.size(), 4u);
       EXPECT_EQ(call.marks[2].announced, call.marks[3].announced);
       EXPECT_NEAR(DueOffMs(call.marks[2]), -200, Ms(kCharTime) + 0.01);
       ExpectOnTime(call.marks[3]);
     }},
    {"OldPairsAtOnce", [](PeerProfile& p) { p.delivery.holdBackFromMark = 1; },
     [](const Call& call, const PeerProfile&) {
       ASSERT_GE(call.marks.size(), 7u);
       ExpectOnTime(call.marks[0]);
       // Five seconds' marks in one write, when the fifth second is over.
       for (int i = 1; i <= 5; ++i) {
         ASSERT_TRUE(call.marks[i].written.has_value());
         EXPECT_EQ(*call.marks[i].written, *call.marks[1].written) << i;
       }
       EXPECT_NEAR(Ms(*call.marks[1].written - call.marks[1].due), 5000, 100);
       ExpectOnTime(call.marks[6]);
       const std::vector<WallTime> held = ArrivalsOf(call, "*\r\n", call.text.find("*\r\n") + 3);
       ASSERT_FALSE(held.empty());
       std::size_t together = 0;
       for (const Arrival& a : call.arrivals) together += a.at == held.front() ? 1 : 0;
       EXPECT_GE(together, 5u * 25u);
     }},
    {"MarkWithItsLineEnd", [](PeerProfile& p) { p.delivery.joinedMark = SoonAnnounced(); },
     [](const Call& call, const PeerProfile& profile) {
       // The asterisk of each mark, then its CR and LF: in one read for
       // the joined mark, a character apart for the others.
       int joined = 0;
       for (const MarkRecord& mark : call.marks) {
         ExpectOnTime(mark);
         ASSERT_TRUE(mark.written.has_value());
         const std::size_t at = AsteriskWrittenAt(call, *mark.written);
         ASSERT_LT(at + 2, call.arrivals.size());
         const bool together = call.arrivals[at + 2].at == call.arrivals[at].at;
         const bool isJoined = mark.announced == profile.delivery.joinedMark;
         EXPECT_EQ(together, isJoined) << TimeText(mark.announced);
         joined += isJoined ? 1 : 0;
       }
       EXPECT_EQ(joined, 1);
     }},
};

class PtyPeerHabitTest : public ::testing::TestWithParam<HabitCase> {};

TEST_P(PtyPeerHabitTest, ArrivesAsTheHabitSays) {
  PeerProfile profile;
  profile.shift = kShift;
  GetParam().habit(profile);
  PtyPeer peer(profile);
  ComputerSide computer(peer.SlavePath());
  computer.Send("ATDT7621594\r");
  const auto written = [](const PeerLog& log) {
    int count = 0;
    for (const MarkRecord& mark : log.marks) count += mark.written ? 1 : 0;
    return count;
  };
  const int wanted = profile.delivery.holdBackFromMark ? kMarks + 2 : kMarks;
  const auto end = WallClock::now() + kCallTimeout;
  while (written(peer.Log()) < wanted && WallClock::now() < end) {
    computer.ReadUntil("\n", chr::milliseconds(500));
  }
  computer.ReadUntil("\n", chr::milliseconds(300));
  Call call{"", computer.Arrivals(), peer.Log().marks};
  for (const Arrival& a : call.arrivals) call.text += a.ch;
  ASSERT_GE(written(peer.Log()), wanted) << call.text;
  GetParam().check(call, profile);
}

INSTANTIATE_TEST_SUITE_P(Habits, PtyPeerHabitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::pty_peer
