#pragma once
// What a --query on the simulated modem leaves without a terminal when it
// works: status 0, nothing on standard error, a log of well-formed lines
// from the dial to the offset, which starts 197 s, and no clock step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "piped_run.h"

namespace horodial::e2e {

inline void ExpectQueryLogged(const PipedResult& run) {
  using ::testing::Contains;
  using ::testing::HasSubstr;
  using ::testing::IsEmpty;
  using ::testing::Not;
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.malformed, IsEmpty());
  ASSERT_FALSE(log.events.empty()) << run.out;
  EXPECT_EQ(log.events.front(), "time call: dialling ATDT12027621594");
  EXPECT_EQ(log.events.back(), "offset +197.000 s, not set") << run.out;
  EXPECT_THAT(log.events, Not(Contains(HasSubstr("clock stepped")))) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

}  // namespace horodial::e2e
