// The world's true UTC and the date-and-time form of the options.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/sim/sim_utc.h"
#include "platform/sim/virtual_time.h"

namespace horodial::sim {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Expected parts of one text, in reading order. Hundredths have no place here because the text
// form carries none, and the test expects the parser to set them to 0.
struct Fields {
  int year, month, day, hour, minute, second;
};

// Each text runs through both parsers, so the field form and the UTC form must agree. The cases
// include both ends of the accepted years, 1900 and 2099, and two leap days; 2000-02-29 exists
// because 2000 divides by 400.
TEST(SimUtc, ReadsTheOptionFormIntoItsFields) {
  struct Case {
    std::string_view text;
    Fields fields;
  };
  const Case cases[] = {
      {"1989-07-04T02:30:45", {1989, 7, 4, 2, 30, 45}},
      {"2024-02-29T23:59:59", {2024, 2, 29, 23, 59, 59}},
      {"2000-02-29T00:00:00", {2000, 2, 29, 0, 0, 0}},
      {"1992-12-31T12:00:00", {1992, 12, 31, 12, 0, 0}},
      {"1900-01-01T00:00:00", {1900, 1, 1, 0, 0, 0}},
      {"2099-12-31T23:59:59", {2099, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<LocalDateTime> t = ParseSimDateTime(c.text);
    ASSERT_TRUE(t.has_value());
    const Fields& f = c.fields;
    EXPECT_EQ(
        std::make_tuple(t->year, t->month, t->day, t->hour, t->minute, t->second, t->hundredths),
        std::make_tuple(f.year, f.month, f.day, f.hour, f.minute, f.second, 0));
    const std::optional<UtcTime> utc = ParseSimUtc(c.text);
    ASSERT_TRUE(utc.has_value());
    // Builds the expected moment from calendar types, independently of the parser: whole days
    // first, then the time of day added on top.
    const sys_days date{year{f.year} / month(f.month) / day(f.day)};
    EXPECT_EQ(*utc, date + hours{f.hour} + minutes{f.minute} + seconds{f.second});
  }
}

// The form is fixed in width, separators and letter case, and a zone suffix or trailing blank
// spoils it. Well-formed texts still fail on the calendar (1900 was no leap year), on the clock
// (hour 24, second 60) or one second outside the years 1900 to 2099.
TEST(SimUtc, RefusesAnythingElse) {
  for (std::string_view text : {
           "",
           "1989-07-04",
           "1989-07-04T02:30",
           "1989-07-04T02:30:45Z",
           "1989-07-04 02:30:45",
           "1989-07-04t02:30:45",
           "1989/07/04T02:30:45",
           "1989-7-04T02:30:45",
           "89-07-04T02:30:45",
           "1989-07-04T2:30:45",
           "1989-07-04T02:30:4x",
           "+989-07-04T02:30:45",
           "1989-07-04T02:30:45 ",
           "1989-13-01T00:00:00",
           "1989-00-01T00:00:00",
           "1989-01-00T00:00:00",
           "1989-04-31T00:00:00",
           "2023-02-29T00:00:00",
           "1900-02-29T00:00:00",
           "1989-07-04T24:00:00",
           "1989-07-04T23:60:00",
           "1989-07-04T23:59:60",
           "1899-12-31T23:59:59",
           "2100-01-01T00:00:00",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseSimDateTime(text).has_value());
    EXPECT_FALSE(ParseSimUtc(text).has_value());
  }
}

TEST(SimUtc, TheWorldsUtcRunsWithItsTimeSource) {
  VirtualTime time;
  // Half a second before the new year, so that a 700 ms step carries into the second, day and year
  // at once and leaves 200 ms.
  const UtcTime start = sys_days{1992y / December / 31} + 23h + 59min + 59s + 500ms;
  const WorldUtc utc(time, start);
  EXPECT_EQ(utc.Now(), start);
  time.Advance(700ms);
  EXPECT_EQ(utc.Now(), UtcTime{sys_days{1993y / January / 1} + 200ms});
  // At() counts from the start of the world, not from the present: the 700 ms already passed do
  // not enter into it.
  EXPECT_EQ(utc.At(3s), start + 3s);
  EXPECT_EQ(utc.WorldTimeAt(sys_days{1993y / January / 1}), 500ms);
  // WorldTimeAt() undoes At() to the nanosecond, so neither may round to a coarser unit.
  EXPECT_EQ(utc.WorldTimeAt(utc.At(123456789ns)), 123456789ns);
}

TEST(SimUtc, TheHostsClockIsTheSystemClock) {
  // The host's reading must fall between two readings of the system clock, which holds as long as
  // nobody sets that clock back in between.
  const auto before = system_clock::now();
  const UtcTime host = HostUtcNow();
  const auto after = system_clock::now();
  EXPECT_GE(host, time_point_cast<nanoseconds>(before));
  EXPECT_LE(host, time_point_cast<nanoseconds>(after));
}

}  // namespace
}  // namespace horodial::sim
