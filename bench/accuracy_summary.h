#pragma once
// The figures of a benchmark run: how many calls set the clock, the median
// and worst signed error, and the median and worst CPU share.

#include <vector>

#include "call_result.h"

namespace horodial::bench {

// Prints the run's figures under its title; false when no call set the clock.
bool PrintSummary(const char* title, const char* cpuMeasured,
                  const std::vector<CallResult>& results);

}  // namespace horodial::bench
