#pragma once
// The termios modes of the modem line.

#include <termios.h>

#include "platform/serial_port.h"

namespace horodial::posix {

// 1200 bit/s both ways, 7 data bits with even parity or 8 without (the
// format), 1 stop bit, raw, no flow
// control, carrier ignored (CLOCAL), DTR dropped on the last close (HUPCL).
// Characters with bad parity are kept as they came, unmarked. Reads return
// as soon as one character is there (VMIN 1, VTIME 0): with a non-blocking
// descriptor "no data" is then EAGAIN, never a read of 0 bytes.
void MakeLineModes(termios& modes, LineFormat format = LineFormat::k7E1);

// Reads the device's modes, applies MakeLineModes and reads them back. 0, or
// the errno of the failed call (EINVAL: the device kept other modes than
// 8 bits without parity in place of 7 with even parity).
int ApplyLineModes(int fd, LineFormat format = LineFormat::k7E1);

}  // namespace horodial::posix
