/*
 * Turns the option form of a date and time into fields and into UTC instants, and reads the host's
 * clock. Text passes a length check, a character-by-character check against the pattern, digit
 * conversion and a range check, in that order, since each step relies on the one before.
 */
#include "platform/sim/sim_utc.h"

#include <array>
#include <cstddef>

namespace horodial::sim {

namespace {

namespace chr = std::chrono;

constexpr std::string_view kForm = "YYYY-MM-DDTHH:MM:SS";
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2099;

// Where each field starts and how many digits it has.
struct Field {
  std::size_t at;
  std::size_t digits;
};
constexpr std::array<Field, 6> kFields{{{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}}};

// Indexes the text by the pattern's length, so the caller must have compared the sizes first.
bool Separators(std::string_view text) {
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = kForm[i] >= 'A' && kForm[i] <= 'Z' && kForm[i] != 'T';
    if (digit != (text[i] >= '0' && text[i] <= '9')) return false;
    if (!digit && text[i] != kForm[i]) return false;
  }
  return true;
}

// Works on characters already known to be digits, so it needs no error result and cannot give a
// negative number.
int Number(std::string_view text, Field field) {
  int value = 0;
  for (char c : text.substr(field.at, field.digits)) value = value * 10 + (c - '0');
  return value;
}

// The calendar check refuses days such as 30 February; a leap second, written as 60, is refused
// too.
bool Valid(const LocalDateTime& t) {
  const chr::year_month_day date{chr::year{t.year}, chr::month{static_cast<unsigned>(t.month)},
                                 chr::day{static_cast<unsigned>(t.day)}};
  return t.year >= kFirstYear && t.year <= kLastYear && date.ok() && t.hour <= 23 &&
         t.minute <= 59 && t.second <= 59;
}

}  // namespace

UtcTime HostUtcNow() { return chr::time_point_cast<chr::nanoseconds>(chr::system_clock::now()); }

std::optional<LocalDateTime> ParseSimDateTime(std::string_view text) {
  if (text.size() != kForm.size() || !Separators(text)) return std::nullopt;
  LocalDateTime t;
  t.year = Number(text, kFields[0]);
  t.month = Number(text, kFields[1]);
  t.day = Number(text, kFields[2]);
  t.hour = Number(text, kFields[3]);
  t.minute = Number(text, kFields[4]);
  t.second = Number(text, kFields[5]);
  t.hundredths = 0;
  if (!Valid(t)) return std::nullopt;
  return t;
}

std::optional<UtcTime> ParseSimUtc(std::string_view text) {
  const std::optional<LocalDateTime> t = ParseSimDateTime(text);
  if (!t) return std::nullopt;
  return UtcOf(*t, chr::hours{0});
}

// Does not check the fields. The offset is subtracted because local time is UTC plus offset: 12:00
// at -4 hours gives 16:00 UTC.
UtcTime UtcOf(const LocalDateTime& local, std::chrono::hours utcOffset) {
  const chr::year_month_day date{chr::year{local.year},
                                 chr::month{static_cast<unsigned>(local.month)},
                                 chr::day{static_cast<unsigned>(local.day)}};
  return UtcTime{chr::sys_days{date} + chr::hours{local.hour} + chr::minutes{local.minute} +
                 chr::seconds{local.second} + chr::milliseconds{local.hundredths * 10} - utcOffset};
}

}  // namespace horodial::sim
