// How right the clock is once set, in runs of time calls on real time.
// First to the emulated time service, each call in a world of its own:
// straight, then over a telephone circuit of 90 ms each way (2 ms jitter)
// without and with --line-delay=90, and to NIST's ACTS on the same circuit
// with the marks echoed (the service measures the line) and without the
// measurement (its standing 45 ms advance only).
// Then through the real serial backend (termios, its reader thread, poll(2)
// waits) to the emulated modem on pseudo-terminal pairs, announcing the
// host's UTC plus a shift. For each call, the difference between the true
// time and the clock as set at that moment, and the CPU time the call used;
// on the pseudo-terminals the truth is the moment the peer wrote the
// asterisk of the mark the sample came from.
//
//   bench_clock_accuracy [calls]   (default 20, for each run)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accuracy_summary.h"
#include "pty_calls.h"
#include "simulated_calls.h"

namespace {

using namespace horodial::bench;

// Real calls made at once: each mostly sleeps, and a few keep the run short
// without crowding the machine.
constexpr int kPtyCallsSideBySide = 4;

// A long-distance circuit: its one-way delay, which a caller of the time
// line must know and give as --line-delay.
const SimulatedSetup kCircuit{{std::chrono::milliseconds(90), std::chrono::milliseconds(2), 11},
                              {}};
const SimulatedSetup kCircuitWithDelayGiven{kCircuit.circuit, std::chrono::milliseconds(90)};
const SimulatedSetup kActsEchoed{kCircuit.circuit, {}, horodial::ServiceChoice::kNist, {}};
const SimulatedSetup kActsUnmeasured{
    kCircuit.circuit,
    {},
    horodial::ServiceChoice::kNist,
    horodial::sim::FaultSet{horodial::sim::SimFault::kNoLineMeasure}};

void PrintMarkLateness(std::vector<double> late) {
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  std::printf(
      "  the modem wrote those marks' asterisks late by: median %+.3f ms, "
      "least %+.3f ms, most %+.3f ms\n",
      late[late.size() / 2], late.front(), late.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  bool simulatedSet =
      PrintSummary("Simulated line", "the program's thread", RunSimulatedCalls(calls));
  simulatedSet &= PrintSummary("Simulated 90 ms circuit, USNO without --line-delay",
                               "the program's thread", RunSimulatedCalls(calls, kCircuit));
  simulatedSet &=
      PrintSummary("Simulated 90 ms circuit, USNO with --line-delay=90", "the program's thread",
                   RunSimulatedCalls(calls, kCircuitWithDelayGiven));
  simulatedSet &= PrintSummary("Simulated 90 ms circuit, ACTS with the marks echoed",
                               "the program's thread", RunSimulatedCalls(calls, kActsEchoed));
  simulatedSet &=
      PrintSummary("Simulated 90 ms circuit, ACTS without the line measured (45 ms advance)",
                   "the program's thread", RunSimulatedCalls(calls, kActsUnmeasured));
  const PtyRun pty = RunPtyCalls(calls, kPtyCallsSideBySide);
  const bool ptySet = PrintSummary("Real serial backend on pseudo-terminals",
                                   "the process: program and reader threads", pty.results);
  PrintMarkLateness(pty.markLateMs);
  for (const std::string& problem : pty.problems) std::printf("  not set: %s\n", problem.c_str());
  return simulatedSet && ptySet ? 0 : 1;
}
