#pragma once
// The fixed parts of the main menu's screen.

#include "base/program_state.h"

namespace horodial {

struct Program;

void DrawMenuFrame(Program& program);
void DrawOptionsBox(Program& program);
// partial: only the sound line on row 19.
void DrawConfigPanel(Program& program, Flag soundOn, Flag partial, std::int16_t countdownDelay);
void DrawDateLine(Program& program);
void DrawSecondsScale(Program& program);
void DrawTickRow(Program& program);
// Everything, in the order the screen is built.
void DrawMenuScreen(Program& program, Flag soundOn);

}  // namespace horodial
