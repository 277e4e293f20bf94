#pragma once
// What the program keeps about its serial line between operations.

#include <string>

namespace horodial {

// The output column and whether the last character sent was a carriage
// return, for the ASCII-mode sending rules.
struct AsciiSendState {
  int column = 0;
  bool afterCarriageReturn = false;
};

struct SerialLineState {
  std::string portSpec;  // built by the link opening, reused by the trap
  AsciiSendState sending;
  // Whether the terminal's receive handler runs while characters wait;
  // while it is off they stay waiting.
  bool receiveHandling = false;
  // Whether the modem echoes commands, as the link opening found it: a
  // modem without echo says nothing to a dial until the call is decided.
  bool commandEcho = true;
  // The last hang-up got no answer from the modem: the call may still be
  // up (a modem whose escape is disabled).
  bool lineMayBeUp = false;
};

}  // namespace horodial
