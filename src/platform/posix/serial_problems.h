#pragma once
// What went wrong with the serial device: the failure number the program
// sees and a sentence for the user, printed once the terminal is restored.

#include <string>

#include "base/failure.h"

namespace horodial::posix {

struct SerialProblem {
  FailureNumber number;
  std::string text;
  bool lineGone = false;  // the device hung up or went away
};

// The device could not be opened, claimed or set up (errno of the call).
SerialProblem OpenProblem(const std::string& path, int error);
// Opening a device that went away while open failed (errno of the call):
// unplugged rather than misnamed, where the device is no longer there.
SerialProblem ReopenProblem(const std::string& path, int error);
// Another program holds the device.
SerialProblem InUseProblem(const std::string& path);
// A running process holds the device's lock file (owner 0: unknown).
SerialProblem LockedProblem(const std::string& path, const std::string& lockPath, int owner);
// No lock file could be made (why: what stood in the way); a notice, not a
// failure.
std::string NoLockNotice(const std::string& lockPath, const std::string& why);
// A run with privileges from its file opens real serial ports only.
SerialProblem NotASerialPortProblem(const std::string& path);
// DTR and RTS did not follow.
SerialProblem StuckLinesProblem(const std::string& path);

// A read or a write on the open line failed (errno of the call).
SerialProblem LineProblem(const std::string& path, int error);
// The line hung up or the adapter went away.
SerialProblem GoneProblem(const std::string& path);
// Output stood still for longer than a write waits.
SerialProblem StalledProblem(const std::string& path);
// The device lost received characters (its overrun count grew).
SerialProblem OverflowProblem(const std::string& path);

}  // namespace horodial::posix
