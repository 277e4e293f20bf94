// Fuzz target: any text as the value of --sim-utc. What is taken is the
// one form, YYYY-MM-DDTHH:MM:SS, of a date that exists in 1900 to 2099 and
// a time of day, and it reads back to the same text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/sim/sim_utc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace chr = std::chrono;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto utc = horodial::sim::ParseSimUtc(text);
  if (!utc) return 0;
  const auto seconds = chr::floor<chr::seconds>(*utc);
  if (seconds != *utc) __builtin_trap();
  const auto day = chr::floor<chr::days>(seconds);
  const chr::year_month_day date{day};
  const chr::hh_mm_ss time{seconds - day};
  const int year = static_cast<int>(date.year());
  if (year < 1900 || year > 2099) __builtin_trap();
  char again[32];
  std::snprintf(again, sizeof again, "%04d-%02u-%02uT%02d:%02d:%02d", year,
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  if (text != again) __builtin_trap();
  return 0;
}
