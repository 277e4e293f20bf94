/*
 * Checks which dial strings lose their trailing 202 by passing rows of inputs through DialPrefix
 * and comparing the prefix that comes back.
 */
#include "call/time_line_list.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"

namespace horodial {
namespace {

struct PrefixCase {
  const char* dialString;
  ServiceChoice service;
  Flag timeSetCall;
  const char* prefix;
};

// Only a NIST time call drops the USNO's area code, and only from the end.
TEST(DialPrefix, DropsTheUsnoAreaCodeForNistTimeCalls) {
  // ATDT1202 comes three times, so that the service and the kind of call each decide the result on
  // their own; ATDT2021 holds 202 too, but not at its end.
  const PrefixCase cases[] = {
      {"ATDT1202", ServiceChoice::kNist, kTrue, "ATDT1"},
      {"ATDT9,1202", ServiceChoice::kNist, kTrue, "ATDT9,1"},
      {"ATDT1303", ServiceChoice::kNist, kTrue, "ATDT1303"},
      {"ATDT2021", ServiceChoice::kNist, kTrue, "ATDT2021"},
      {"ATDT1202", ServiceChoice::kNist, kFalse, "ATDT1202"},
      {"ATDT1202", ServiceChoice::kUsno, kTrue, "ATDT1202"},
  };
  sim::SimWorld world;
  Platform platform = world.platform();
  testing::LinePieces run(platform);
  CallState call;
  // The rows share one run and one CallState, so all three inputs are written anew before the
  // call.
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.dialString);
    run.settings.record.dialString = c.dialString;
    call.options.service = c.service;
    call.timeSetCall = c.timeSetCall;
    EXPECT_EQ(DialPrefix(run.With(call)), c.prefix);
  }
}

}  // namespace
}  // namespace horodial
