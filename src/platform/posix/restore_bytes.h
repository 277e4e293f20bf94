#pragma once
// The bytes that put a terminal back as the shell expects it, computed at
// start so a signal handler can write them as they are.

#include <optional>
#include <string>
#include <string_view>

namespace horodial::posix {

// Terminfo strings for leaving full-screen mode; unset where the terminal
// description has none.
struct LeavingStrings {
  std::optional<std::string> exitCaMode;         // rmcup
  std::optional<std::string> exitAttributeMode;  // sgr0
  std::optional<std::string> cursorNormal;       // cnorm
  std::optional<std::string> keypadLocal;        // rmkx
};

// Leave the alternate screen if the terminal has one, attributes off,
// cursor shown, keypad back to normal. Missing strings fall back to ANSI.
std::string EmergencyRestoreBytes(const LeavingStrings& strings);

// A terminfo string without its "$<...>" padding marks.
std::string WithoutPadding(std::string_view capability);

}  // namespace horodial::posix
