#pragma once

#include "base/failure.h"

namespace horodial {

struct SettingsContext;

// Shows the fatal report at the cursor, waits for a key and ends the run
// (throws ProgramEnd with status 1). Never returns.
[[noreturn]] void FatalReport(SettingsContext& program, const Failure& failure, StepNumber step);

}  // namespace horodial
