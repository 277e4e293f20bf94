#pragma once

#include "base/entry_point.h"

namespace horodial {

struct Program;

// The last screen of the settings editor: a digit 0 to 8 chooses the time
// standard, Return keeps it; either way the settings are saved.
EntryPoint SelectTimeStandard(Program& program);

}  // namespace horodial
