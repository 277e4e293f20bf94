#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace horodial::posix {
namespace {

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

int MinutesOfDay(const DosTime& t) { return t.hour * 60 + t.minute; }

TEST(SystemClock, ReadsLocalTimeOfTheProcessZone) {
  SystemClock clock;
  int utc = 0;
  int eastern = 0;
  {
    TimeZone zone("UTC0");
    utc = MinutesOfDay(clock.ReadTime());
  }
  {
    TimeZone zone("EST5");
    eastern = MinutesOfDay(clock.ReadTime());
  }
  const int difference = ((utc - eastern) % 1440 + 1440) % 1440;
  // Five hours, give or take a minute ticking over between the reads.
  EXPECT_GE(difference, 299);
  EXPECT_LE(difference, 301);
}

TEST(SystemClock, AgreesWithTheCLibrary) {
  TimeZone zone("UTC0");
  SystemClock clock;
  const std::time_t before = std::time(nullptr);
  const DosTime time = clock.ReadTime();
  const DosDate date = clock.ReadDate();
  std::tm parts{};
  gmtime_r(&before, &parts);
  EXPECT_GE(time.hundredths, 0);
  EXPECT_LE(time.hundredths, 99);
  const int read = time.hour * 3600 + time.minute * 60 + time.second;
  const int expected = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
  EXPECT_LE((read - expected + 86400) % 86400, 2);
  if (read >= expected) {  // not across midnight between the two reads
    EXPECT_EQ(date.year, parts.tm_year + 1900);
    EXPECT_EQ(date.month, parts.tm_mon + 1);
    EXPECT_EQ(date.day, parts.tm_mday);
    EXPECT_EQ(date.weekday, parts.tm_wday);
  }
}

}  // namespace
}  // namespace horodial::posix
