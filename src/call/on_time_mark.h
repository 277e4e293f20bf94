#pragma once
// The on-time mark: the line after a time-signal line, an asterisk that
// arrives at the second the time-signal line announced; its carriage return
// confirms the line.

#include <string_view>

namespace horodial {

// An asterisk and its carriage return, blanks aside.
bool IsOnTimeMark(std::string_view reply);

}  // namespace horodial
