#pragma once
// Text from outside the program (the command line, the settings file, the
// line, paths) made safe to print or log: no byte of it can act on the
// terminal or the log reader that shows it.

#include <string>
#include <string_view>

namespace horodial {

// The text with its control characters made visible: ^[ for Esc, ^? for
// Delete, \x9B for a byte that is no part of UTF-8 text or a C1 control.
// Printable UTF-8 is kept, so the result shows the same made visible again.
std::string VisibleText(std::string_view text);

}  // namespace horodial
