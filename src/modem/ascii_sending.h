#pragma once
// What goes out on the line for text sent in ASCII mode: CR ends a line and
// swallows the LF after it, tabs expand to multiples of 8, backspace moves
// the output column back.

#include <string>
#include <string_view>

#include "modem/serial_line_state.h"

namespace horodial {

std::string AsciiModeBytes(std::string_view text, AsciiSendState& state);

}  // namespace horodial
