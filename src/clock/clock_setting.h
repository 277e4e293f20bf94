#pragma once
// Setting the clock from an accepted time-signal line, and the report.

#include "app/entry_point.h"

namespace horodial {

struct Program;

// Decodes the line, takes the on-time mark (or counts down to the minute),
// sets the time, derives the date, reports and sets the date; every value
// out of range or refused ends in the formulation-failure dump.
EntryPoint SetClockFromSignal(Program& program);

// The dump of the working values; notPermitted adds a line saying the
// system would not let the program set its clock.
EntryPoint FormulationFailure(Program& program, bool notPermitted = false);

}  // namespace horodial
