#include "platform/posix/restore_bytes.h"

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

std::string EmergencyRestoreBytes(const LeavingStrings& strings) {
  return OrElse(strings.exitCaMode, "") + OrElse(strings.exitAttributeMode, "\x1b[0m") +
         OrElse(strings.cursorNormal, "\x1b[?25h") + OrElse(strings.keypadLocal, "\x1b[?1l\x1b>");
}

}  // namespace horodial::posix
