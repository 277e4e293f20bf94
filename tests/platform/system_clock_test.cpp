// The machine's clock kept in UTC: whatever TZ says and whichever time
// standard the user chose, a whole time call sets exactly the instant the
// service announced, and leaves an exact clock where it was. The clock
// calls go to a stand-in, never to the machine's clock.

#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/system_log.h"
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
        [] { return true; },
        [this](int severity, const std::string& line) { logged.emplace_back(severity, line); },
        {}};
  }
  std::vector<std::pair<int, std::string>> logged;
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
  std::vector<std::pair<int, std::string>> logged;
  UtcInstant truthAtEnd;
  UtcInstant clockAtEnd;
};

CallResult UnattendedCall(const ZoneCase& zone, std::int16_t standard,
                          chr::nanoseconds clockError) {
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
  result.logged = standIn.logged;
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
      // Time and date in one setting.
      EXPECT_EQ(call.moves, (std::vector<chr::nanoseconds>{chr::seconds(197)}));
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
      EXPECT_EQ(call.moves, (std::vector<chr::nanoseconds>{chr::seconds(0)}));
      EXPECT_EQ(call.clockAtEnd, call.truthAtEnd);
    }
  }
}

// The step goes to the system log; settings that move nothing do not.
TEST(SystemClockCall, TheStepIsLoggedOnce) {
  const CallResult call = UnattendedCall(kZones[0], 2, -chr::milliseconds(197'250));
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(
      call.logged,
      (std::vector<std::pair<int, std::string>>{{kLogNotice, "clock stepped by +197.250 s"}}));
  EXPECT_TRUE(UnattendedCall(kZones[0], 2, chr::seconds(0)).logged.empty());
}

TEST(SystemClock, ARefusalIsLoggedAsAWarning) {
  std::vector<std::pair<int, std::string>> logged;
  SystemClock clock(SystemClockCalls{
      [](timespec* t) { return clock_gettime(CLOCK_REALTIME, t); },
      [](const timespec*) {
        errno = EPERM;
        return -1;
      },
      [] { return false; },
      [&](int severity, const std::string& line) { logged.emplace_back(severity, line); },
      {}});
  EXPECT_EQ(clock.Set(clock.Now()), ClockSetResult::NotPermitted);
  EXPECT_EQ(logged, (std::vector<std::pair<int, std::string>>{
                        {kLogWarning, "could not set the clock: that needs CAP_SYS_TIME"}}));
}

// A time the bounds refuse is never asked of the clock; the system log
// hears why.
TEST(SystemClock, ATimeNotSetIsLoggedAsAWarning) {
  StandInClock stand;
  sim::VirtualTime time;
  stand.time = &time;
  SystemClock clock(stand.Calls());
  clock.NoteNotSet("a step of +5000.000 s, more than the 1000 s allowed");
  EXPECT_TRUE(stand.moves.empty());
  EXPECT_EQ(
      stand.logged,
      (std::vector<std::pair<int, std::string>>{
          {kLogWarning, "clock not set: a step of +5000.000 s, more than the 1000 s allowed"}}));
}

// The real sender: one datagram in the system log's form on the socket.
TEST(SystemLog, SendsTheLineAsADatagram) {
  char dir[] = "/tmp/horodial-syslog-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/log";
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  SystemLog(path).Send(kLogNotice, "clock stepped by -0.250 s");
  char datagram[512] = {};
  const ssize_t got = ::recv(fd, datagram, sizeof datagram - 1, MSG_DONTWAIT);
  ::close(fd);
  ::unlink(path.c_str());
  ::rmdir(dir);
  ASSERT_GT(got, 0);
  const std::string text(datagram, static_cast<std::size_t>(got));
  EXPECT_TRUE(text.starts_with("<29>")) << text;  // daemon facility, notice
  EXPECT_TRUE(
      text.ends_with(" horodial[" + std::to_string(::getpid()) + "]: clock stepped by -0.250 s"))
      << text;
  EXPECT_EQ(text.size(), 4 + 15 + text.substr(19).size());  // "Mmm dd hh:mm:ss"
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
