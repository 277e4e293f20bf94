#pragma once
// Time calls on real time to the emulated time service, each in a world of
// its own, all side by side (a call mostly sleeps).

#include <vector>

#include "call_result.h"
#include "platform/platform.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/telephone_circuit.h"
#include "settings/settings_record.h"

namespace horodial::bench {

// The telephone circuit of every call, the line delay the program is told
// (--line-delay), the service called and the simulated world's faults.
struct SimulatedSetup {
  sim::CircuitDelay circuit;
  Delay lineDelay{0};
  ServiceChoice service = ServiceChoice::kUsno;
  sim::FaultSet faults{};
};

std::vector<CallResult> RunSimulatedCalls(int calls, const SimulatedSetup& setup = {});

}  // namespace horodial::bench
