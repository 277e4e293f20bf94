// The machine's clock kept in UTC: whatever TZ says and whichever time
// standard the user chose, a whole time call sets exactly the instant the
// service announced, and leaves an exact clock where it was. The clock
// calls go to a stand-in, never to the machine's clock.

#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/program_runner.h"

namespace horodial::posix {
namespace {

namespace chr = std::chrono;

// Sets TZ for one test and puts the old value back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (saved_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", saved_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string saved_;
};

// A system clock that runs with the simulated world's time and records
// how far each setting moved it.
struct StandInClock {
  const sim::TimeSource* time = nullptr;
  UtcInstant atZero;  // what it reads when the world's time is zero
  std::vector<chr::nanoseconds> moves;

  UtcInstant Read() const { return atZero + time->Now(); }
  SystemClockCalls Calls() {
    return SystemClockCalls{
        [this](timespec* t) {
          const auto since = Read().time_since_epoch();
          const auto seconds = chr::floor<chr::seconds>(since);
          *t = timespec{static_cast<std::time_t>(seconds.count()),
                        static_cast<long>((since - seconds).count())};
          return 0;
        },
        [this](const timespec* t) {
          const UtcInstant wanted{chr::seconds{t->tv_sec} + chr::nanoseconds{t->tv_nsec}};
          moves.push_back(wanted - Read());
          atZero += moves.back();
          return 0;
        },
        [] { return true; }};
  }
};

struct ZoneCase {
  const char* tz;
  sim::LocalDateTime worldStart;  // read as Eastern Daylight: UTC - 4
  chr::seconds machineOffset;
};

// POSIX rules, so the cases need no time-zone database.
const ZoneCase kZones[] = {
    {"UTC0", {2026, 1, 14, 22, 30, 40, 0}, chr::hours(0)},
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 14, 22, 30, 40, 0}, chr::hours(-5)},  // New York, winter
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 14, 22, 30, 40, 0}, chr::hours(-4)},  // and summer
    {"IST-5:30", {2026, 7, 14, 22, 30, 40, 0}, chr::minutes(330)},             // Kolkata
};

// An unattended call with this clock and standard; what the clock did.
struct CallResult {
  std::optional<int> status;
  std::vector<chr::nanoseconds> moves;
  UtcInstant truthAtEnd;
  UtcInstant clockAtEnd;
};

CallResult UnattendedCall(const ZoneCase& zone, std::int16_t standard, chr::seconds clockError) {
  StandInClock standIn;
  SystemClock clock(standIn.Calls());
  testing::ProgramRunner runner("A", zone.worldStart, clock);
  sim::SimWorld& world = runner.World();
  standIn.time = &world.time;
  standIn.atZero = world.utcStart + clockError;
  SettingsRecord settings = DefaultSettings();
  settings.timeStandard = standard;
  runner.PutSettingsFile(settings);
  CallResult result;
  result.status = runner.RunToEnd();
  result.moves = standIn.moves;
  result.truthAtEnd = world.utcStart + world.time.Now();
  result.clockAtEnd = standIn.Read();
  return result;
}

TEST(SystemClockCall, SetsTheAnnouncedInstantInEveryZoneAndStandard) {
  for (const ZoneCase& zone : kZones) {
    TimeZone tz(zone.tz);
    for (std::int16_t standard = 0; standard <= 8; ++standard) {
      SCOPED_TRACE(std::string(zone.tz) + " standard " + std::to_string(standard));
      const CallResult call = UnattendedCall(zone, standard, -chr::seconds(197));
      EXPECT_EQ(call.status, 0);
      ASSERT_EQ(call.moves.size(), 2U);  // the time, then the date
      EXPECT_EQ(call.moves[0], chr::seconds(197));
      EXPECT_EQ(call.moves[1], chr::seconds(0));
      EXPECT_EQ(call.clockAtEnd, call.truthAtEnd);
    }
  }
}

TEST(SystemClockCall, AnExactClockIsNotMoved) {
  for (const ZoneCase& zone : kZones) {
    TimeZone tz(zone.tz);
    for (std::int16_t standard = 0; standard <= 8; ++standard) {
      SCOPED_TRACE(std::string(zone.tz) + " standard " + std::to_string(standard));
      const CallResult call = UnattendedCall(zone, standard, chr::seconds(0));
      EXPECT_EQ(call.status, 0);
      EXPECT_EQ(call.moves, (std::vector<chr::nanoseconds>{chr::seconds(0), chr::seconds(0)}));
      EXPECT_EQ(call.clockAtEnd, call.truthAtEnd);
    }
  }
}

TEST(SystemClock, MachineZoneOffsetFollowsTz) {
  for (const ZoneCase& zone : kZones) {
    TimeZone tz(zone.tz);
    SystemClock clock;
    const UtcInstant at = sim::SimWorld::AsEasternDaylight(zone.worldStart);
    EXPECT_EQ(clock.MachineZoneOffset(at), zone.machineOffset) << zone.tz;
  }
}

TEST(SystemClock, ReadsTheMachineClockInUtc) {
  TimeZone tz("IST-5:30");
  SystemClock clock;
  const auto before = chr::system_clock::now();
  const UtcInstant read = clock.Now();
  const auto after = chr::system_clock::now();
  EXPECT_GE(read, before);
  EXPECT_LE(read, after);
}

}  // namespace
}  // namespace horodial::posix
