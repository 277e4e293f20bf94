#pragma once
// The manual terminal: keys go out on the serial line as typed, what
// arrives shows in rows 1 to 24, row 25 is the status line. Esc closes it.

#include <string>

#include "base/entry_point.h"

namespace horodial {

struct TerminalRun;

// " <Alt-C>apture On " or " <Alt-C>apture Off ", for the flag.
std::string CaptureText(bool captureOn);

// Runs the terminal until Esc, then hangs up, offers to save what was
// captured and goes on at RestartFromSettings.
EntryPoint ManualTerminal(TerminalRun run);

}  // namespace horodial
