#pragma once

#include "base/entry_point.h"

namespace horodial {

struct Program;

// Runs the program from start-up to its end and returns the exit status.
// Each entry point returns the next; one loop runs them, so a run that
// redials forever keeps a constant stack.
int RunProgram(Program& program);

// The entry points of the main sequence.
EntryPoint StartUp(Program& program);
EntryPoint RestartFromSettings(Program& program);
EntryPoint ReopenLink(Program& program);
EntryPoint AfterCall(Program& program);
EntryPoint MenuEntry(Program& program);
// Acts on the key the main menu left in lastKey.
EntryPoint DispatchMenuKey(Program& program);
// The end that Esc chooses: files closed, state reset, a blank grey screen.
EntryPoint EndLikeEsc(Program& program);
void EndProgram(Program& program);

}  // namespace horodial
