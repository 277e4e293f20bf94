/*
 * Reduces the calls of one run to signed clock errors and CPU shares, and prints them under the
 * run's title. A call that did not set the clock counts in the first line's total but adds nothing
 * to the other figures.
 */
#include "accuracy_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace horodial::bench {

namespace {

// Sorts its own copy, so the caller's order stays. Needs at least one value. An even count gives
// the upper middle one: 1, 2, 3, 4 gives index 2, which is 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The value farthest from zero, with its sign.
double Worst(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end(),
                           [](double a, double b) { return std::abs(a) < std::abs(b); });
}

}  // namespace

bool PrintSummary(const char* title, const char* cpuMeasured,
                  const std::vector<CallResult>& results) {
  std::vector<double> errors;
  std::vector<double> cpuShare;
  for (const CallResult& r : results) {
    if (!r.set) continue;
    errors.push_back(r.errorMs);
    cpuShare.push_back(100.0 * r.cpuMs / r.wallMs);
  }
  std::printf("%s: %zu of %zu calls set the clock\n", title, errors.size(), results.size());
  // Median and the maxima below read an element without checking, so an empty run must leave here.
  if (errors.empty()) return false;
  std::printf(
      "  clock as set vs the true time (+ late, - early): median %+.3f ms, worst %+.3f ms "
      "(goal: worst under 2 ms)\n",
      Median(errors), Worst(errors));
  std::printf(
      "  CPU time of a call (%s): median %.4f%%, worst %.4f%% of its wall time "
      "(goal: under 1%%)\n",
      cpuMeasured, Median(cpuShare), *std::max_element(cpuShare.begin(), cpuShare.end()));
  return true;
}

}  // namespace horodial::bench
