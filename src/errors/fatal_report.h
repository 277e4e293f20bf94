#pragma once

#include "base/failure.h"

namespace horodial {

struct SettingsRun;

// Shows the fatal report at the cursor, waits for a key and ends the run
// (throws ProgramEnd with status 1). Never returns.
[[noreturn]] void FatalReport(SettingsRun run, const Failure& failure, StepNumber step);

}  // namespace horodial
