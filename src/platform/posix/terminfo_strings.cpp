#include "platform/posix/terminfo_strings.h"

// term.h defines a macro for every capability name, so it stays in this file.
#include <term.h>

#include "platform/posix/curses_api.h"

namespace horodial::posix {

namespace {

std::optional<std::string> Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

}  // namespace

TerminalDescription DescribeLoadedTerminal() {
  if (cur_term == nullptr) return {};
  TerminalDescription description;
  description.entry =
      Capability("cup").has_value() ? TerminalEntry::kUsable : TerminalEntry::kNoCursorAddressing;
  description.leaving = {Capability("rmcup"), Capability("sgr0"), Capability("cnorm"),
                         Capability("rmkx")};
  return description;
}

}  // namespace horodial::posix
