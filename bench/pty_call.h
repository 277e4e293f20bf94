#pragma once
// One unattended time call through the real serial backend, on the slave
// of a pseudo-terminal pair whose master holds the emulated modem: the
// program's own thread, the port's reader thread and real poll(2) waits,
// with a clock of the program's own that starts minutes off the truth.

#include <chrono>
#include <cstdint>
#include <string>

#include "call_result.h"

namespace horodial::bench {

// The call's own figures; how right the setting was is worked out by the
// caller against the moment the peer wrote the sample's asterisk.
struct PtyCallOutcome {
  CallResult result;
  std::int64_t announcedNs = 0;   // the sample's announced second, ns of UTC since 1970
  std::int64_t stepNs = 0;        // how far the setting moved the clock
  std::int64_t clockAheadNs = 0;  // the clock less the host's UTC before the setting
  char problem[160] = {};         // why the clock was not set
};

// shift: the service's UTC less the host's; lockDir: where the port's lock
// file goes. CPU time counts every thread of the process, so the call
// should have a process of its own.
PtyCallOutcome OnePtyCall(const std::string& slavePath, std::chrono::seconds shift,
                          const std::string& lockDir);

}  // namespace horodial::bench
