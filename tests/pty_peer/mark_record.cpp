/*
 * Finds " UTC" in a line and turns the day number and time of day before it into a second.
 */
#include "mark_record.h"

#include <cstdio>
#include <string>

namespace horodial::pty_peer {

namespace chr = std::chrono;

std::optional<chr::sys_seconds> AnnouncedSecond(std::string_view line) {
  const std::size_t utc = line.find(" UTC");
  // The 16 characters are 5 + 1 + 3 + 1 + 6, digits and spaces.
  if (utc == std::string_view::npos || utc < 16) return std::nullopt;
  const std::string text(line.substr(utc - 16, 16));
  int mjd = 0, dayOfYear = 0, h = 0, m = 0, s = 0;
  char end = 0;
  // A sixth conversion would mean a leftover character, so exactly 5 is required.
  if (std::sscanf(text.c_str(), "%5d %3d %2d%2d%2d%c", &mjd, &dayOfYear, &h, &m, &s, &end) != 5) {
    return std::nullopt;
  }
  constexpr chr::sys_days kMjdEpoch{chr::year{1858} / chr::November / 17};
  return kMjdEpoch + chr::days{mjd} + chr::hours{h} + chr::minutes{m} + chr::seconds{s};
}

}  // namespace horodial::pty_peer
