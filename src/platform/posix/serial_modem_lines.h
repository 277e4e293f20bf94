#pragma once
// The modem-control lines of an open serial device. A pseudo-terminal has
// none: its ioctls fail with ENOTTY or EINVAL, which counts as "no lines",
// not as a fault of the port.

namespace horodial::posix {

enum class ModemLines {
  kReady,   // DTR on, RTS off, read back so
  kAbsent,  // the device has no modem-control lines
  kStuck,   // the lines did not follow
  kFailed,  // an ioctl failed; see the errno
};

struct ModemLineResult {
  ModemLines state;
  int error = 0;
};

// DTR on and RTS off, checked with TIOCMGET. Linux raises RTS by itself on
// open and on every speed change, so this comes after every tcsetattr.
ModemLineResult RaiseDtrLowerRts(int fd);

// The modem hangs up when DTR drops. Errors are ignored: the line is being
// given up anyway.
void DropDtr(int fd);

// The carrier-detect input; false when it cannot be read.
bool CarrierOn(int fd);

}  // namespace horodial::posix
