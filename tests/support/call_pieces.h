#pragma once
// What a call's test builds: a simulated world, the pieces of a run up to
// the line with the error trap, and the call's own state beside them.

#include "call/call_state.h"
#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"

namespace horodial::testing {

struct CallPieces {
  explicit CallPieces(const sim::LocalDateTime& clockStart = {})
      : world(clockStart), platform(world.platform()), run(platform) {}

  CallRun TheCall() { return run.With(call); }

  sim::SimWorld world;
  Platform platform;
  LinePieces run;
  CallState call;
};

}  // namespace horodial::testing
