#include "platform/posix/restore_bytes.h"

#include "base/screen_frame.h"

namespace horodial::posix {

namespace {

std::string OrElse(const std::optional<std::string>& capability, std::string_view fallback) {
  return capability ? WithoutPadding(*capability) : std::string(fallback);
}

}  // namespace

std::string WithoutPadding(std::string_view capability) {
  std::string text;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.substr(i, 2) == "$<") {
      const std::size_t end = capability.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    text += capability[i];
  }
  return text;
}

// A line feed from the bottom row scrolls; from any other it only moves down.
std::string CursorBelowTheScreen() { return "\x1b[" + std::to_string(kScreenRows) + ";1H\n"; }

std::string EmergencyRestoreBytes(const LeavingStrings& strings) {
  // The attributes go off before the line feed, which may scroll in a row
  // of the current background.
  const std::string below = strings.exitCaMode ? "" : CursorBelowTheScreen();
  return OrElse(strings.exitCaMode, "") + OrElse(strings.exitAttributeMode, "\x1b[0m") + below +
         OrElse(strings.cursorNormal, "\x1b[?25h") + OrElse(strings.keypadLocal, "\x1b[?1l\x1b>");
}

}  // namespace horodial::posix
