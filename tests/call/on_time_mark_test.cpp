// The on-time mark as a line: an asterisk and its return, nothing else.

#include "call/on_time_mark.h"

#include <gtest/gtest.h>

#include <string>

namespace horodial {
namespace {

TEST(OnTimeMark, NoOtherCharacterAloneIsTheMark) {
  ASSERT_TRUE(IsOnTimeMark("*\r"));
  ASSERT_TRUE(IsOnTimeMark(" * \r"));
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    if (c == '*') continue;
    EXPECT_FALSE(IsOnTimeMark(std::string{c, '\r'})) << "code " << code;
    EXPECT_FALSE(IsOnTimeMark(std::string{' ', c, ' ', '\r'})) << "code " << code;
  }
}

}  // namespace
}  // namespace horodial
