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
// Without an alternate screen the program's screen stays in view, so the
// cursor goes below it for the shell's prompt.
std::string EmergencyRestoreBytes(const LeavingStrings& strings);

// To the start of the row below the 80x25 screen (the terminal scrolls up
// a row when it has none), where the shell's prompt goes.
std::string CursorBelowTheScreen();

// A terminfo string without its "$<...>" padding marks.
std::string WithoutPadding(std::string_view capability);

}  // namespace horodial::posix
