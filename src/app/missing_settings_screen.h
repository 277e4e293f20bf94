#pragma once
// The screen shown when the settings file is missing.

#include "base/entry_point.h"

namespace horodial {

struct Program;

EntryPoint MissingSettingsScreen(Program& program);

}  // namespace horodial
