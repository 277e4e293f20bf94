#pragma once
// Faults the simulated world shows on demand, chosen when it is built (the
// program takes them from --sim-fault=NAME). A new fault is one more
// enumerator and one more row in the name table.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace horodial::sim {

enum class SimFault : std::uint8_t {
  kSilentModem,  // takes every command and never sends a byte
  kNoEcho,       // never echoes, whatever E says
  kAbsentPort,   // no device on the port: opening it fails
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

// The option names: "silent-modem", "no-echo", "absent-port".
std::optional<SimFault> SimFaultNamed(std::string_view name);
std::string_view NameOf(SimFault fault);

}  // namespace horodial::sim
