/*
 * Decodes one ACTS line into its fields and words the notices drawn from them. DecodeActsTimeCode
 * splits the line at spaces, lets Place assign the fields by position, converts each text to a
 * number and only then tests the values against each other and their ranges. The helpers return
 * nothing for text of the wrong shape, which leaves the check at kMalformed. The code member may
 * be partly or wholly filled even when the line is refused, so callers must look at check first.
 */
#include "clock/acts_time_code.h"

#include <array>
#include <charconv>
#include <vector>

namespace horodial {

namespace {

namespace chr = std::chrono;

// MJD 40587 is 1970-01-01, the first day of the system clock.
constexpr int kMjdOfUnixEpoch = 40587;
constexpr std::string_view kLabel = "UTC(NIST)";

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    // Skipping whole runs of spaces means that doubled or leading blanks make no empty fields.
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = line.find(' ', start);
    // For the last field end is npos; substr then stops at the end of the line, and the next line
    // moves at there to finish the loop.
    fields.push_back(line.substr(start, end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return fields;
}

bool AllDigits(std::string_view text) {
  // The test for empty text is needed because find_first_not_of finds nothing wrong in it.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> Number(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "NN-NN-NN" or "NN:NN:NN" as its three numbers.
std::optional<std::array<int, 3>> Triple(std::string_view text, char separator) {
  if (text.size() != 8 || text[2] != separator || text[5] != separator) return std::nullopt;
  std::array<int, 3> parts{};
  for (int i = 0; i < 3; ++i) {
    // The parts start at 0, 3 and 6, just past the separators tested above. A sign or blank inside
    // a part fails in Number.
    const auto part = Number(text.substr(static_cast<std::size_t>(i) * 3, 2));
    if (!part) return std::nullopt;
    parts[static_cast<std::size_t>(i)] = *part;
  }
  return parts;
}

// DUT1 as sent: a sign, then tenths ("+.3", "-.2", "+0.1").
std::optional<int> Dut1Tenths(std::string_view text) {
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  std::string_view rest = text.substr(1);
  // Both spellings are brought to one form: "+0.1" becomes ".1" and gives 1, "-.2" gives -2.
  if (rest.starts_with("0.")) rest.remove_prefix(1);
  if (rest.size() != 2 || rest[0] != '.') return std::nullopt;
  const auto tenths = Number(rest.substr(1));
  if (!tenths) return std::nullopt;
  return text[0] == '-' ? -*tenths : *tenths;
}

// msADV: three digits, a point, one digit ("045.0").
std::optional<int> AdvanceTenths(std::string_view text) {
  if (text.size() != 5 || text[3] != '.') return std::nullopt;
  const auto whole = Number(text.substr(0, 3));
  const auto tenth = Number(text.substr(4, 1));
  if (!whole || !tenth) return std::nullopt;
  // Tenths keep the value whole: "045.0" gives 45 * 10 + 0 = 450.
  return *whole * 10 + *tenth;
}

// These are views into the received line, so they hold only while its text does. An empty dut1 or
// health means the field was not sent.
struct Parsed {
  std::string_view mjd, date, time, daylight, leap, advance, mark;
  std::string_view dut1, health;  // either may be missing
};

// The fields in their places: 9 of them with DUT1 or H, 10 with both.
std::optional<Parsed> Place(const std::vector<std::string_view>& f) {
  if (f.size() != 9 && f.size() != 10) return std::nullopt;
  const std::size_t n = f.size();
  if (f[n - 2] != kLabel) return std::nullopt;
  // The advance, label and mark are counted from the end, since the optional fields before them
  // shift their places: the advance is f[6] of 9 fields but f[7] of 10.
  Parsed p{f[0], f[1], f[2], f[3], f[4], f[n - 3], f[n - 1], {}, {}};
  if (n == 10) {
    p.dut1 = f[5];
    p.health = f[6];
  } else if (f[5].size() == 1) {
    // The length tells the two apart: a health digit is one character, while DUT1 needs at least
    // three.
    p.health = f[5];
  } else {
    p.dut1 = f[5];
  }
  return p;
}

ActsCheck CheckRanges(const ActsTimeCode& c) {
  // A field that was not sent counts as 0 here and so passes.
  const auto dut1 = c.dut1Tenths.value_or(0);
  const bool ok = c.daylightCode <= 99 && dut1 >= -8 && dut1 <= 8 && c.health.value_or(0) <= 9;
  return ok ? ActsCheck::kAccepted : ActsCheck::kFieldOutOfRange;
}

}  // namespace

ActsDecoding DecodeActsTimeCode(std::string_view line) {
  ActsDecoding result;
  const std::optional<Parsed> p = Place(Fields(line));
  if (!p || p->mjd.size() != 5 || (p->mark != "*" && p->mark != "#")) return result;
  const auto mjd = Number(p->mjd);
  const auto date = Triple(p->date, '-');
  const auto time = Triple(p->time, ':');
  const auto daylight = Number(p->daylight);
  const auto leap = Number(p->leap);
  const auto advance = AdvanceTenths(p->advance);
  // A missing field stands in as 0 to get past the test for unreadable ones; it is stored further
  // down only if it was sent, so the code keeps "not sent" apart from "0".
  const auto dut1 = p->dut1.empty() ? std::optional<int>(0) : Dut1Tenths(p->dut1);
  const auto health = p->health.empty() ? std::optional<int>(0) : Number(p->health);
  if (!mjd || !date || !time || !daylight || p->daylight.size() != 2 || !leap || *leap > 2 ||
      !advance || !dut1 || !health) {
    return result;
  }
  ActsTimeCode& c = result.code;
  c.mjd = *mjd;
  // The date is taken from the day number, which also settles the century: 60000 - 40587 = 19413
  // days after 1970-01-01 is 2023-02-25.
  c.date = chr::year_month_day{chr::sys_days{chr::days{*mjd - kMjdOfUnixEpoch}}};
  // Second 60 is a leap second, and only at the last minute of a day.
  const bool leapSecond = (*time)[2] == 60 && (*time)[0] == 23 && (*time)[1] == 59;
  if ((*time)[0] > 23 || (*time)[1] > 59 || ((*time)[2] > 59 && !leapSecond)) {
    result.check = ActsCheck::kFieldOutOfRange;
    return result;
  }
  // 23:59:60 gives 86400 seconds, which Utc() turns into midnight of the next day.
  c.timeOfDay = chr::hours((*time)[0]) + chr::minutes((*time)[1]) + chr::seconds((*time)[2]);
  c.daylightCode = *daylight;
  // The cast relies on the test above, which held leap to 0 to 2, and on the order of the
  // enumerators.
  c.leap = static_cast<ActsLeapWarning>(*leap);
  if (!p->dut1.empty()) c.dut1Tenths = dut1;
  if (!p->health.empty()) c.health = health;
  c.advanceTenthsMs = *advance;
  c.measured = p->mark == "#";
  // The line sends two digits of the year, so only those can be compared: 2023 must match "23".
  const int yearInCentury = static_cast<int>(c.date.year()) % 100;
  if (yearInCentury != (*date)[0] ||
      static_cast<unsigned>(c.date.month()) != unsigned((*date)[1]) ||
      static_cast<unsigned>(c.date.day()) != unsigned((*date)[2])) {
    result.check = ActsCheck::kDateDisagrees;
    return result;
  }
  result.check = CheckRanges(c);
  return result;
}

std::string ActsNotice(const ActsTimeCode& code) {
  std::string notice;
  // The separator goes in only before a second or later part, so a lone notice stands without one.
  const auto add = [&](const std::string& part) { notice += (notice.empty() ? "" : "; ") + part; };
  if (code.leap == ActsLeapWarning::kSecondAdded) {
    add("a leap second will be added at the end of the month");
  } else if (code.leap == ActsLeapWarning::kSecondRemoved) {
    add("a leap second will be taken away at the end of the month");
  }
  const auto days = [](int n) {
    return n == 0 ? std::string("today") : "in " + std::to_string(n) + (n == 1 ? " day" : " days");
  };
  // The count ends at 1, so code 1 says "today" and 3 "in 2 days"; in the branch below it ends at
  // 51, so 52 says "in 1 day". Codes 0 and 50 add nothing.
  if (code.daylightCode >= 1 && code.daylightCode < 50) {
    add("daylight saving time ends " + days(code.daylightCode - 1));
  } else if (code.daylightCode > 50) {
    add("daylight saving time begins " + days(code.daylightCode - 51));
  }
  // A health digit that was not sent counts as 0, so inside the branch the optional surely holds a
  // value.
  if (code.health.value_or(0) != 0) {
    add("the service reports itself unhealthy (H=" + std::to_string(*code.health) + ")");
  }
  return notice;
}

}  // namespace horodial
