// The scripted time line's time-signal lines against the emulated
// service's: the same text for the same second.

#include "service_text.h"

#include <gtest/gtest.h>

#include "platform/sim/time_line_text.h"

namespace horodial::pty_peer {
namespace {

namespace chr = std::chrono;

TEST(ServiceTextTest, TimeSignalLinesMatchTheEmulatedService) {
  const chr::sys_seconds worked =
      chr::sys_days{chr::year{1989} / 7 / 4} + chr::hours{2} + chr::minutes{30} + chr::seconds{45};
  EXPECT_EQ(TimeSignalText(worked), "47711 185 023045 UTC");
  const chr::sys_seconds seconds[] = {
      chr::sys_days{chr::year{1858} / 11 / 17} + chr::seconds{0},
      chr::sys_days{chr::year{2024} / 12 / 31} + chr::hours{23} + chr::minutes{59} +
          chr::seconds{59},
      chr::sys_days{chr::year{2000} / 2 / 29} + chr::hours{12} + chr::seconds{7},
      chr::floor<chr::seconds>(chr::system_clock::now()),
  };
  for (const chr::sys_seconds second : seconds) {
    EXPECT_EQ(TimeSignalText(second), sim::TimeSignalText(second));
  }
}

}  // namespace
}  // namespace horodial::pty_peer
