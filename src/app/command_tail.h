#pragma once

#include <string>
#include <string_view>

#include "base/program_state.h"

namespace horodial {

// Leading blanks removed, letters a to z raised to upper case.
std::string NormaliseCommandTail(std::string_view tail);
// "A" anywhere sets autoMode; "R" anywhere allows ten redials.
void ApplyCommandTail(ProgramState& state, std::string_view tail);

}  // namespace horodial
