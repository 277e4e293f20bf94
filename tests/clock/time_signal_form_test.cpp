#include "clock/time_signal_form.h"

#include <gtest/gtest.h>

#include "clock/time_signal.h"

namespace horodial {
namespace {

struct FormCase {
  const char* code;
  const char* line;
};

// The ACTS code's day and time in the time line's form, the day of the
// year counted in leap years too; the time line's decoder takes it.
TEST(TimeSignalForm, ActsCodeAsTheTimeLinesLine) {
  const FormCase cases[] = {
      {"61395 26-12-21 15:21:50 00 0 -.2 045.0 UTC(NIST) *", "61395 355 152150 UTC\r"},
      {"60675 24-12-31 23:59:59 00 0 +.1 087.4 UTC(NIST) #", "60675 366 235959 UTC\r"},
      {"60310 24-01-01 00:00:00 00 0 -.2 0 045.0 UTC(NIST) *", "60310 001 000000 UTC\r"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.code);
    const ActsDecoding decoding = DecodeActsTimeCode(c.code);
    ASSERT_EQ(decoding.check, ActsCheck::kAccepted);
    const std::string line = TimeSignalLineOf(decoding.code);
    EXPECT_EQ(line, c.line);
    DecodedSignal signal;
    ASSERT_EQ(DecodeTimeSignal(line, 0, 0, signal), SignalCheck::kAccepted);
    EXPECT_EQ(AnnouncedUtc(signal), decoding.code.Utc());
  }
}

}  // namespace
}  // namespace horodial
