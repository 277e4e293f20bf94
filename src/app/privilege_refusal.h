#pragma once
// A run with privileges given by the program's file (file capabilities or
// set-user-ID) sets the clock for whoever starts it, so nothing on its
// command line may choose the time it sets.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/serial_device_check.h"

namespace horodial {

// How the run learns its privilege and what a device path names; main
// passes the real ones, tests their own.
struct PrivilegeSeam {
  bool (*privileged)();
  DeviceCheck (*checkDevice)(const std::string& path);
};

// The most --line-delay a privileged run accepts.
inline constexpr int kPrivilegedLineDelayLimitMs = 1000;
// A privileged run may narrow the step limit, never widen or lift it.
inline constexpr int kPrivilegedMaxStepSeconds = 1000;

// The first refusal, or "" when there is none (always for an unprivileged
// run). A privileged run's serial devices are then their resolved paths,
// so the port opened is the one checked.
std::string PrivilegeRefusal(CommandLine& line, const PrivilegeSeam& seam);

// The arguments read and checked: a usage error or a refusal is in error,
// and main ends with status 2 before it opens anything.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const PrivilegeSeam& seam);

}  // namespace horodial
