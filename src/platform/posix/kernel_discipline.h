#pragma once
// The kernel's own view of the system clock (ntp_adjtime, read only) and
// the time daemons that run beside this program.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace horodial::posix {

// Reads the kernel's status and looks in procRoot (/proc) for a daemon.
ClockDiscipline ReadClockDiscipline(const std::string& procRoot = "/proc");

// Whether a process of this command name (as /proc/PID/comm holds it,
// cut to 15 characters) is a time daemon.
bool IsTimeDaemon(std::string_view command);

}  // namespace horodial::posix
