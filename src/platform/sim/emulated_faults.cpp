#include "platform/sim/emulated_faults.h"

#include <array>
#include <utility>

namespace horodial::sim {

namespace {

constexpr std::array<std::pair<SimFault, std::string_view>, 3> kNames{{
    {SimFault::kSilentModem, "silent-modem"},
    {SimFault::kNoEcho, "no-echo"},
    {SimFault::kAbsentPort, "absent-port"},
}};

std::uint32_t BitOf(SimFault fault) { return std::uint32_t{1} << static_cast<unsigned>(fault); }

}  // namespace

FaultSet::FaultSet(std::initializer_list<SimFault> faults) {
  for (SimFault fault : faults) Add(fault);
}

void FaultSet::Add(SimFault fault) { bits_ |= BitOf(fault); }

bool FaultSet::Has(SimFault fault) const { return (bits_ & BitOf(fault)) != 0; }

std::optional<SimFault> SimFaultNamed(std::string_view name) {
  for (const auto& [fault, text] : kNames) {
    if (text == name) return fault;
  }
  return std::nullopt;
}

std::string_view NameOf(SimFault fault) {
  for (const auto& [each, text] : kNames) {
    if (each == fault) return text;
  }
  return "";
}

}  // namespace horodial::sim
