#pragma once
// Tells a real serial port from a device that the caller could feed: looks
// at the path only (realpath and stat), it opens nothing.

#include <string>

#include "platform/serial_device_check.h"

namespace horodial::posix {

// The path with its links resolved, what it is, and whether its directory is
// root's alone (so nobody else can put another file in its place between
// this check and the open of the resolved path).
DeviceCheck CheckSerialDevice(const std::string& path);

// A character device by its numbers: pseudo-terminals (majors 136 to 143,
// and 2 and 3 of the old BSD kind), consoles (major 5: /dev/tty,
// /dev/console, /dev/ptmx; major 4 below minor 64: virtual consoles; major
// 7: their screen memories); anything else counts as a serial port.
DeviceKind KindOfCharacterDevice(unsigned major, unsigned minor);

}  // namespace horodial::posix
