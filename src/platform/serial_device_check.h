#pragma once
// What a serial device's path names, as a program with privileges from its
// file must know before it opens it: only a real serial port keeps the
// caller from writing the "time service" himself.

#include <string>

namespace horodial {

enum class DeviceKind {
  kSerialPort,          // a character device that is none of the below
  kPseudoTerminal,      // its other end is any program's
  kConsole,             // /dev/tty, /dev/console, a virtual console: the user's keyboard
  kNotCharacterDevice,  // a file, a FIFO, a socket, a directory
  kReplaceable,         // in a directory that others than root may write to
  kMissing,             // nothing there, or a link to nothing
};

struct DeviceCheck {
  DeviceKind kind = DeviceKind::kMissing;
  std::string path;  // with every link resolved, where it could be
};

}  // namespace horodial
