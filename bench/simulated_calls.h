#pragma once
// Time calls on real time to the emulated time service, each in a world of
// its own, all side by side (a call mostly sleeps).

#include <vector>

#include "call_result.h"
#include "platform/platform.h"
#include "platform/sim/telephone_circuit.h"

namespace horodial::bench {

// The telephone circuit of every call, and the line delay the program is
// told (--line-delay).
struct SimulatedSetup {
  sim::CircuitDelay circuit;
  Delay lineDelay{0};
};

std::vector<CallResult> RunSimulatedCalls(int calls, const SimulatedSetup& setup = {});

}  // namespace horodial::bench
