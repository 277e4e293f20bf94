#pragma once
// A program made ready for an unattended time call on an open line, with
// the start-up settings, as the benchmarks place their calls.

#include "app/program.h"

namespace horodial::bench {

void PrepareTimeCall(Program& program);

}  // namespace horodial::bench
