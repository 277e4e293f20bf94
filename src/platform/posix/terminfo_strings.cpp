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

// An entry that cannot be driven is refused here rather than by curses,
// whose failed start leaves memory behind. Curses reads the entry once
// more when it starts; nothing else reads it.
TerminalDescription ReadTerminalDescription(int terminalFd) {
  int status = 0;
  if (setupterm(nullptr, terminalFd, &status) != OK) return {};
  TerminalDescription description;
  description.entry =
      Capability("cup").has_value() ? TerminalEntry::kUsable : TerminalEntry::kNoCursorAddressing;
  description.leaving = {Capability("rmcup"), Capability("sgr0"), Capability("cnorm"),
                         Capability("rmkx")};
  // Curses loads its own copy when it starts.
  del_curterm(cur_term);
  return description;
}

}  // namespace horodial::posix
