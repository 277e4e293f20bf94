/*
 * Ties each fault to its option name through one table, from which the lookups both ways and the
 * list of faults are derived, and keeps a set of faults as one bit each in a single word. The
 * order of the rows is checked while compiling, so the list needs no sorting.
 */
#include "platform/sim/emulated_faults.h"

#include <array>
#include <utility>

namespace horodial::sim {

namespace {

constexpr std::array<std::pair<SimFault, std::string_view>, 18> kNames{{
    {SimFault::kSilentModem, "silent-modem"},
    {SimFault::kNoEcho, "no-echo"},
    {SimFault::kAbsentPort, "absent-port"},
    {SimFault::kNoCarrier, "no-carrier"},
    {SimFault::kBusy, "busy"},
    {SimFault::kSilentService, "silent-service"},
    {SimFault::kDroppedLine, "dropped-line"},
    {SimFault::kLineNoise, "line-noise"},
    {SimFault::kShortLine, "short-line"},
    {SimFault::kBadChars, "bad-chars"},
    {SimFault::kNoMark, "no-mark"},
    {SimFault::kNeverHangsUp, "never-hangs-up"},
    {SimFault::kDcdForced, "dcd-forced"},
    {SimFault::kEndlessLine, "endless-line"},
    {SimFault::kNoLineMeasure, "no-line-measure"},
    {SimFault::kLeapWarning, "leap-warning"},
    {SimFault::kUnhealthyService, "unhealthy-service"},
    {SimFault::kTimeLineBusy, "time-line-busy"},
}};

constexpr std::array<SimFault, kNames.size()> FaultsOfTable() {
  std::array<SimFault, kNames.size()> faults{};
  for (std::size_t i = 0; i < kNames.size(); ++i) faults[i] = kNames[i].first;
  return faults;
}

constexpr std::array<SimFault, kNames.size()> kAll = FaultsOfTable();

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    if (static_cast<std::size_t>(kAll[i]) != i) return false;
  }
  return true;
}
// Raising the array's size without adding a row leaves a value-initialised last row, whose fault
// is number 0, so this fails there as well as on swapped rows.
static_assert(RowsInEnumOrder(), "one row per fault, in the order of the enumeration");

// The enumerator's number is its bit: kAbsentPort, number 2, gives 4. Numbers must stay below 32,
// the width of bits_.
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

// The span points into a table of static storage, so it stays valid after the call.
std::span<const SimFault> AllSimFaults() { return kAll; }

}  // namespace horodial::sim
