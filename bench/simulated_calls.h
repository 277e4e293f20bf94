#pragma once
// Time calls on real time to the emulated time service, each in a world of
// its own, all side by side (a call mostly sleeps).

#include <vector>

#include "call_result.h"

namespace horodial::bench {

std::vector<CallResult> RunSimulatedCalls(int calls);

}  // namespace horodial::bench
