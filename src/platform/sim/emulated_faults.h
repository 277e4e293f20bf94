#pragma once
// Faults the simulated world shows on demand, chosen when it is built (the
// program takes them from --sim-fault=NAME, several at once if need be). A
// new fault is one more enumerator and one more row in the name table.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace horodial::sim {

enum class SimFault : std::uint8_t {
  kSilentModem,       // takes every command and never sends a byte
  kNoEcho,            // never echoes, whatever E says
  kAbsentPort,        // no device on the port: opening it fails
  kNoCarrier,         // the service never answers: NO CARRIER
  kBusy,              // the service's lines are busy: BUSY
  kSilentService,     // the service answers and then sends nothing
  kDroppedLine,       // the line drops a few seconds into the call
  kLineNoise,         // now and then garbled characters in the time-signal lines
  kShortLine,         // time-signal lines cut short by one digit
  kBadChars,          // time-signal lines holding characters no clean one has
  kNoMark,            // the on-time mark never follows a time-signal line
  kNeverHangsUp,      // the time line ignores control-D and has no call limit
  kDcdForced,         // the modem's stored profile has &C0: DCD always on
  kEndlessLine,       // after its sign-on the time line sends characters without
                      // a line end, 120 a second, and never hangs up
  kNoLineMeasure,     // the ACTS line ignores the echoed marks: "*" and 45.0 ms only
  kLeapWarning,       // the ACTS line warns of a leap second at the month's end
  kUnhealthyService,  // the ACTS line reports itself unhealthy (H=2)
  kTimeLineBusy,      // the time line alone answers BUSY, the other lines answer
};

class FaultSet {
 public:
  FaultSet() = default;
  FaultSet(std::initializer_list<SimFault> faults);
  void Add(SimFault fault);
  bool Has(SimFault fault) const;
  bool operator==(const FaultSet&) const = default;

 private:
  std::uint32_t bits_ = 0;
};

// The option names, in kebab case: "silent-modem", "no-echo", "absent-port",
// "no-carrier", "busy", "silent-service", "dropped-line", "line-noise",
// "short-line", "bad-chars", "no-mark", "never-hangs-up", "dcd-forced",
// "endless-line", "no-line-measure", "leap-warning", "unhealthy-service",
// "time-line-busy".
std::optional<SimFault> SimFaultNamed(std::string_view name);
std::string_view NameOf(SimFault fault);
// Every fault, in the order above (for a help text).
std::span<const SimFault> AllSimFaults();

}  // namespace horodial::sim
