#pragma once
// The run as a call sees it: everything below, the error trap's state, the
// decoded time signal and how the run ends.

#include "clock/decoded_signal.h"
#include "errors/error_trap.h"

namespace horodial {

struct CallContext : TrapContext {
  using TrapContext::TrapContext;
  DecodedSignal signal;
  // The status the run ends with at EndProgram: an unattended run that
  // ends without having set the clock says so.
  int exitStatus = 0;
  bool clockSetThisCall = false;
  bool firstCallNotesShown = false;
};

}  // namespace horodial
