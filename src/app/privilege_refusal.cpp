/*
 * Holds a privileged run's command line to fixed limits: the options are judged first, then the
 * two serial devices through the seam's check. The first objection ends the checking and travels
 * back as text, with an empty string for none. ReadCommandLine puts that text in the same error
 * field that a usage error fills, so its caller has one place to look.
 */
#include "app/privilege_refusal.h"

#include "base/visible_text.h"

namespace horodial {

namespace {

std::string Refused(const std::string& what, const std::string& why) {
  return what + " is refused: " + why +
         " (the program runs with privileges from its file; see horodial(1))";
}

const char* WhyNotAPort(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::kPseudoTerminal:
      return "a pseudo-terminal, whose other end any program may write, is no serial port";
    case DeviceKind::kConsole:
      return "a console or terminal of the machine is no serial port";
    case DeviceKind::kNotCharacterDevice:
      return "it is a file, a FIFO or a socket, not a serial port";
    case DeviceKind::kReplaceable:
      return "its directory may be written by others than root";
    case DeviceKind::kMissing:
      return "it does not exist";
    case DeviceKind::kSerialPort:
      break;
  }
  // Reached only for kSerialPort, which CheckDevice never asks about. With no default case, a
  // compiler that checks switches over enums can point out a kind added later.
  return "";
}

// A device given on the command line, or its default; a missing default
// stays (nobody but root can put one in its place).
std::string CheckDevice(std::string& device, const std::string& option,
                        const std::string& defaultPath, const PrivilegeSeam& seam) {
  const DeviceCheck check = seam.checkDevice(device);
  if (check.kind == DeviceKind::kMissing && device == defaultPath) return "";
  if (check.kind != DeviceKind::kSerialPort) {
    return Refused(option + "=" + VisibleText(device), WhyNotAPort(check.kind));
  }
  device = check.path;
  return "";
}

std::string OptionRefusal(const CommandLine& line) {
  // A fresh CommandLine holds the defaults, so the lock directory below is compared with whatever
  // the struct currently says.
  const CommandLine defaults;
  if (line.simulate && UsesSystemClock(line)) {
    return Refused("--simulate with --clock=system",
                   "the simulated world's time would set the system clock");
  }
  if (line.lineDelayMs > kPrivilegedLineDelayLimitMs) {
    return Refused("--line-delay=" + std::to_string(line.lineDelayMs),
                   "more than " + std::to_string(kPrivilegedLineDelayLimitMs) +
                       " ms would move the clock at will");
  }
  // 0 stands for no limit and would pass the comparison with the maximum, so it is tested by
  // itself: 1000 is accepted, 0 and 1001 are refused.
  if (line.maxStepSeconds == 0 || line.maxStepSeconds > kPrivilegedMaxStepSeconds) {
    return Refused("--max-step=" + std::to_string(line.maxStepSeconds),
                   "no limit, or one above " + std::to_string(kPrivilegedMaxStepSeconds) +
                       " s, would let the line move the clock at will");
  }
  if (line.lockDir != defaults.lockDir) {
    return Refused("--lock-dir", "the lock file goes in " + defaults.lockDir + " only");
  }
  if (!line.directory.empty()) {
    return Refused("-C/--directory", "the settings file read there could name another device");
  }
  if (!line.settingsFile.empty()) {
    return Refused("-f/--settings", "a settings file of the caller's choice could name any line");
  }
  return "";
}

}  // namespace

std::string PrivilegeRefusal(CommandLine& line, const PrivilegeSeam& seam) {
  if (!seam.privileged()) return "";
  std::string refusal = OptionRefusal(line);
  // A simulated run returns here even without a refusal, so its device paths are neither checked
  // nor replaced.
  if (!refusal.empty() || line.simulate) return refusal;
  const CommandLine defaults;
  refusal = CheckDevice(line.com1, "--com1", defaults.com1, seam);
  // COM2 is looked at only once COM1 has passed; by then com1 may already hold its resolved path,
  // even if COM2 is refused.
  if (refusal.empty()) refusal = CheckDevice(line.com2, "--com2", defaults.com2, seam);
  return refusal;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const PrivilegeSeam& seam) {
  CommandLine line = ParseCommandLine(arguments);
  // A usage error takes precedence: such a line skips the privilege check, and its device paths
  // stay as typed.
  if (line.error.empty()) line.error = PrivilegeRefusal(line, seam);
  return line;
}

}  // namespace horodial
