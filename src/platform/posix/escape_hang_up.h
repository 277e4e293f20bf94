#pragma once
// Ending a call on a line without DTR (a pseudo-terminal, a three-wire
// cable): the modem's own way, a guard time of silence, "+++", another
// guard time, then "ATH".

#include "platform/platform.h"

namespace horodial::posix {

// guard: the silence each side of "+++"; drain: how long each part may
// take to leave the line. Write errors are ignored: the line is being given
// up anyway. A signal does not cut the guard times short, so the modem
// still hangs up.
void EscapeAndHangUp(int fd, Delay guard, Delay drain);

}  // namespace horodial::posix
