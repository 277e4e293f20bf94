#pragma once

#include "base/entry_point.h"

namespace horodial {

struct LineRun;

// Opens the serial line, wakes and sets up the modem, then the sequence goes
// on at AfterCall. On the first pass nothing is drawn, so the title stays.
EntryPoint OpenLink(LineRun run);

}  // namespace horodial
